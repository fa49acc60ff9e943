#include "whole_rom_code_text.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <orvik/core/byte_text.h>
#include <orvik/core/hex_groups.h>
#include <orvik/core/rom_crc.h>

#include "rom_code_reading.h"

namespace orvik {
namespace {

constexpr std::size_t kIdBytes = kRomCodeDataBytes - 1;  // after the family code
constexpr std::size_t kLinuxIdDigits = kIdBytes * kByteTextLength;
constexpr std::size_t kNumberDigits = kRomCodeBytes * kByteTextLength;
constexpr std::size_t kNumberDigitsWithoutCheck = kRomCodeDataBytes * kByteTextLength;
constexpr std::u32string_view kLinuxSeparators = U"-.";

using Bytes = std::vector<std::uint8_t>;

constexpr bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

struct ReadBytes {
  Bytes bytes;  // wire order as the notation gives it
  RomCodeNotation notation;
  bool may_reverse;     // a plain run of bytes, which some tools print backwards
  bool dotted = false;  // family.ID[.check], which OWFS and the kernel both print
  bool lower = false;   // its letters' case
  bool upper = false;
};
using ReadResult = std::variant<ReadBytes, TextError>;

TextError Fault(TextFault fault, std::size_t position, std::optional<char32_t> character,
                std::string message) {
  return {fault, position, character, std::move(message)};
}

const std::string& ByteCountRule() {
  static const std::string rule = "; a ROM code has " + std::to_string(kRomCodeDataBytes) +
                                  ", or " + std::to_string(kRomCodeBytes) + " with its check byte";
  return rule;
}

TextError TooFewBytes(std::size_t count, std::size_t position) {
  return Fault(TextFault::kTooFewBytes, position, std::nullopt,
               std::to_string(count) + (count == 1 ? " byte" : " bytes") + ByteCountRule());
}

TextError TooManyBytes(std::size_t position, char32_t character) {
  return Fault(TextFault::kTooManyBytes, position, character,
               "more than " + std::to_string(kRomCodeBytes) + " bytes" + ByteCountRule());
}

// Two digits a byte, first pair first.
Bytes Pairs(std::u32string_view digits) {
  Bytes bytes;
  for (std::size_t i = 0; i + kByteTextLength <= digits.size(); i += kByteTextLength) {
    bytes.push_back(TypedHexByte(digits.substr(i, kByteTextLength)));
  }
  return bytes;
}

char32_t FirstCharacter(const HexGroup& group) {
  return group.prefixed ? U'0' : group.digits.front();
}

std::string Describe(const HexSeparator& separator) {
  if (separator.blank) return "a blank";
  return std::string("'") + static_cast<char>(separator.character) + "'";
}

std::optional<TextError> MixedSeparator(const HexGroups& text) {
  for (const HexSeparator& separator : text.separators) {
    const HexSeparator& first = text.separators.front();
    if (!separator.SameKind(first)) {
      return Fault(TextFault::kMixedSeparators, separator.position, separator.character,
                   "not the same separator as the first one, " + Describe(first));
    }
  }
  return std::nullopt;
}

ReadResult ReadContinuous(const HexGroup& group) {
  const std::size_t digits = group.digits.size();
  if (digits % kByteTextLength != 0) return OddDigitCount(group);
  if (digits > kNumberDigits) {
    return TooManyBytes(group.DigitPosition(kNumberDigits), group.digits[kNumberDigits]);
  }
  if (digits < kNumberDigitsWithoutCheck) return TooFewBytes(digits / kByteTextLength, group.End());
  return ReadBytes{Pairs(group.digits), RomCodeNotation::kContinuous, true};
}

// The number's least significant byte is the family code: the pairs in reverse.
ReadResult ReadNumber(const HexGroup& group) {
  const std::size_t digits = group.digits.size();
  const std::string rule = "; a ROM code as a number has " + std::to_string(kNumberDigits) +
                           " digits, or " + std::to_string(kNumberDigitsWithoutCheck) +
                           " without its check byte";
  if (digits > kNumberDigits) {
    return Fault(TextFault::kNumberLength, group.DigitPosition(kNumberDigits),
                 group.digits[kNumberDigits],
                 "more than " + std::to_string(kNumberDigits) + " digits after 0x" + rule);
  }
  if (digits != kNumberDigits && digits != kNumberDigitsWithoutCheck) {
    return Fault(TextFault::kNumberLength, group.End(), std::nullopt,
                 std::to_string(digits) + " digits after 0x" + rule);
  }
  Bytes bytes = Pairs(group.digits);
  std::reverse(bytes.begin(), bytes.end());
  return ReadBytes{std::move(bytes), RomCodeNotation::kNumber, true};
}

// Family, the 48-bit ID most significant byte first, and in the kernel log the check byte.
bool IsLinuxName(const HexGroups& text) {
  const auto& groups = text.groups;
  if (text.braced || groups.size() < 2 || groups.size() > 3) return false;
  if (text.separators.front().blank ||
      kLinuxSeparators.find(text.separators.front().character) == std::u32string_view::npos) {
    return false;
  }
  for (const HexGroup& group : groups) {
    if (group.prefixed) return false;
  }
  return groups[0].digits.size() == kByteTextLength && groups[1].digits.size() == kLinuxIdDigits &&
         (groups.size() == 2 || groups[2].digits.size() == kByteTextLength);
}

ReadResult ReadLinuxName(const HexGroups& text) {
  Bytes bytes = {TypedHexByte(text.groups[0].digits)};
  const Bytes id = Pairs(text.groups[1].digits);
  bytes.insert(bytes.end(), id.begin(), id.end());
  if (text.groups.size() == 3) bytes.push_back(TypedHexByte(text.groups[2].digits));
  ReadBytes read{std::move(bytes), RomCodeNotation::kLinuxName, false};
  read.dotted = text.separators.front().character == U'.';
  for (const HexGroup& group : text.groups) {
    for (char32_t c : group.digits) {
      read.lower = read.lower || (c >= U'a' && c <= U'f');
      read.upper = read.upper || (c >= U'A' && c <= U'F');
    }
  }
  return read;
}

ReadResult ReadSeparated(const HexGroups& text) {
  const HexGroup& first = text.groups.front();
  Bytes bytes;
  for (std::size_t k = 0; k < text.groups.size(); ++k) {
    const HexGroup& group = text.groups[k];
    if (k == kRomCodeBytes) return TooManyBytes(group.position, FirstCharacter(group));
    if (text.braced && !group.prefixed) {
      return Fault(TextFault::kPrefix, group.position, FirstCharacter(group),
                   "every byte of a C array needs 0x");
    }
    if (group.prefixed != first.prefixed) {
      return Fault(TextFault::kPrefix, group.position, FirstCharacter(group),
                   group.prefixed ? "0x here, but not on the first byte"
                                  : "no 0x here, but on the first byte");
    }
    if (group.digits.size() > kByteTextLength) {
      return Fault(TextFault::kLongByte, group.DigitPosition(kByteTextLength),
                   group.digits[kByteTextLength], "a separated byte has at most two digits");
    }
    bytes.push_back(TypedHexByte(group.digits));
  }
  if (bytes.size() < kRomCodeDataBytes) return TooFewBytes(bytes.size(), text.groups.back().End());
  return ReadBytes{std::move(bytes),
                   text.braced ? RomCodeNotation::kCArray : RomCodeNotation::kSeparated, true};
}

ReadResult ReadNotation(const HexGroups& text) {
  const HexGroup& first = text.groups.front();
  if (text.groups.size() == 1 && !text.braced) {
    if (!first.prefixed) return ReadContinuous(first);
    if (first.digits.size() > kByteTextLength) return ReadNumber(first);
  }
  if (IsLinuxName(text)) return ReadLinuxName(text);
  return ReadSeparated(text);
}

FoundRomCode MakeRomCode(const ReadBytes& read) {
  const auto& bytes = read.bytes;
  if (read.notation == RomCodeNotation::kLinuxName) {
    // The ID as written, most significant byte first in the kernel's names.
    const auto id = std::span(bytes).subspan(1, kIdBytes);
    const auto check = std::span(bytes).subspan(kRomCodeDataBytes);
    if (!read.dotted) {
      const RomCodeReading kernel = FamilyAndNumber(bytes[0], id, check, read.notation);
      return DecideReading(std::span(&kernel, 1));
    }
    const ReadingPair pair = DottedNameReadings({bytes[0], id, check, read.lower, read.upper});
    return DecideReading(std::span(pair.readings).first(pair.count));
  }
  ReadingPair pair = WrittenOrBackwards(bytes, read.notation);
  if (!read.may_reverse) pair.count = 1;
  return DecideReading(std::span(pair.readings).first(pair.count));
}

}  // namespace

std::variant<FoundRomCode, TextError> ReadWholeRomCodeText(std::u16string_view text) {
  if (text.size() > kMaxRomCodeTextLength) {
    // The limit counts UTF-16 units; the position, like every other, characters.
    std::size_t position = kMaxRomCodeTextLength;
    for (std::size_t i = 1; i < kMaxRomCodeTextLength; ++i) {
      if (IsLowSurrogate(text[i]) && IsHighSurrogate(text[i - 1])) {
        --position;
        ++i;
      }
    }
    return Fault(TextFault::kTooLong, position, std::nullopt,
                 "longer than " + std::to_string(kMaxRomCodeTextLength) + " characters");
  }
  auto split = SplitHexGroups(text);
  if (const auto* error = std::get_if<TextError>(&split)) return *error;
  const HexGroups& groups = std::get<HexGroups>(split);
  if (auto error = MixedSeparator(groups)) return *std::move(error);
  auto read = ReadNotation(groups);
  if (auto* error = std::get_if<TextError>(&read)) return std::move(*error);
  FoundRomCode found = MakeRomCode(std::get<ReadBytes>(read));
  found.length = text.size();
  return found;
}

}  // namespace orvik
