/*
 * Reads a whole text as one ROM code. The splitter fills a fixed-room collector with hex groups
 * and separators, the shape of those groups picks one notation, and that notation's reader either
 * gathers the bytes or returns the error that ends the call. The bytes then become one or more
 * readings, from which DecideReading makes the result. The collector keeps only the first few
 * groups, so the split's own count decides how many the text has. Length is checked before
 * splitting, and mixed separators before a notation is chosen.
 */
#include "whole_rom_code_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <orvik/core/byte_text.h>
#include <orvik/core/hex_groups.h>
#include <orvik/core/rom_crc.h>
#include <orvik/core/utf16.h>

#include "hex_split.h"
#include "rom_code_reading.h"
#include "text_fault_messages.h"

namespace orvik {
namespace {

constexpr std::size_t kIdBytes = kRomCodeDataBytes - 1;  // after the family code
constexpr std::size_t kLinuxIdDigits = kIdBytes * kByteTextLength;
constexpr std::size_t kNumberDigits = kRomCodeBytes * kByteTextLength;
constexpr std::size_t kNumberDigitsWithoutCheck = kRomCodeDataBytes * kByteTextLength;
// The marks that may join a name's family and ID. Groups of 2 and 12 digits joined by another mark
// go to ReadSeparated, which refuses the long group.
constexpr std::u32string_view kLinuxSeparators = U"-.";

// The bytes a notation gave, in fixed room: no notation gives more than a code has.
struct Bytes {
  std::array<std::uint8_t, kRomCodeBytes> values{};
  std::size_t count = 0;

  // Has no bound check: each reader limits its digits or groups first, so at most eight bytes
  // arrive.
  void Add(std::uint8_t byte) { values[count++] = byte; }
  std::span<const std::uint8_t> view() const { return std::span(values).first(count); }
};

// Only ReadLinuxName sets dotted, lower and upper; for the other notations they stay false and
// MakeRomCode doesn't look at them.
struct ReadBytes {
  Bytes bytes;  // wire order as the notation gives it
  RomCodeNotation notation;
  bool may_reverse;     // a plain run of bytes, which some tools print backwards
  bool dotted = false;  // family.ID[.check], which OWFS and the kernel both print
  bool lower = false;   // its letters' case
  bool upper = false;
};
using ReadResult = std::variant<ReadBytes, TextError>;

// What the reader needs of the groups of a text: the first few (no notation has more than
// a code's bytes, and one more shows that there are too many), and of the separators the
// first one and the first of another kind. Fixed room, whatever the text.
class WholeTextGroups {
 public:
  static constexpr std::size_t kKept = kRomCodeBytes + 1;

  void Group(const HexGroup& group) {
    // Further groups are dropped silently. A ninth is kept because ReadSeparated needs its
    // position and first character to report too many bytes.
    if (kept_ < kKept) groups_[kept_++] = group;
  }
  void Separator(const HexSeparator& separator) {
    if (!first_separator_) {
      // Only the earliest separator that differs is kept, so the error points there: in
      // 28-FF:64.1E the first is the hyphen, mixed is the colon, and the dot is ignored.
      first_separator_ = separator;
    } else if (!mixed_ && !separator.SameKind(*first_separator_)) {
      mixed_ = separator;
    }
  }

  // The first groups, at most kKept of them; split.groups tells how many there are.
  std::span<const HexGroup> groups() const { return std::span(groups_).first(kept_); }
  // Only when there are two groups or more.
  const HexSeparator& first_separator() const { return *first_separator_; }
  const std::optional<HexSeparator>& mixed() const { return mixed_; }

 private:
  std::array<HexGroup, kKept> groups_{};
  std::size_t kept_ = 0;
  std::optional<HexSeparator> first_separator_;
  std::optional<HexSeparator> mixed_;
};

struct SplitText {
  // A reference to the collector, which must outlive this; ReadWholeRomCodeText holds it on its
  // stack until the bytes are read.
  const WholeTextGroups& groups;
  HexSplit split;
};

TextError Fault(TextFault fault, std::size_t position, std::optional<char32_t> character,
                TextMessage message) {
  return {fault, position, character, message};
}

TextMessage& AddByteCountRule(TextMessage& message) {
  return message.Append("; a ROM code has ")
      .Append(kRomCodeDataBytes)
      .Append(", or ")
      .Append(kRomCodeBytes)
      .Append(" with its check byte");
}

// The text ended too soon, so there is no character to show and callers pass the position just
// after the last digit.
TextError TooFewBytes(std::size_t count, std::size_t position) {
  TextMessage message;
  message.Append(count).Append(count == 1 ? " byte" : " bytes");
  return Fault(TextFault::kTooFewBytes, position, std::nullopt, AddByteCountRule(message));
}

TextError TooManyBytes(std::size_t position, char32_t character) {
  TextMessage message;
  message.Append("more than ").Append(kRomCodeBytes).Append(" bytes");
  return Fault(TextFault::kTooManyBytes, position, character, AddByteCountRule(message));
}

// Two digits a byte, first pair first.
void AddPairs(std::u16string_view digits, Bytes& bytes) {
  // A last odd digit would be left out, so callers pass even counts only: ReadContinuous refuses
  // odd ones, and the number and name readers require exact lengths.
  for (std::size_t i = 0; i + kByteTextLength <= digits.size(); i += kByteTextLength) {
    bytes.Add(TypedHexByte(digits.substr(i, kByteTextLength)));
  }
}

// The digits leave out the 0x, so a prefixed group is reported by its 0.
char32_t FirstCharacter(const HexGroup& group) {
  return group.prefixed ? U'0' : group.digits.front();
}

std::optional<TextError> MixedSeparator(const WholeTextGroups& groups) {
  const auto& separator = groups.mixed();
  if (!separator) return std::nullopt;
  TextMessage message("not the same separator as the first one, ");
  // Safe to ask for here: a mixed separator is recorded only after a first one.
  const HexSeparator& first = groups.first_separator();
  if (first.blank) {
    message.Append("a blank");
  } else {
    // Marks are ASCII.
    const char mark[] = {'\'', static_cast<char>(first.character), '\''};
    // The array has no terminating zero, so its length of three is passed along.
    message.Append({mark, sizeof mark});
  }
  return Fault(TextFault::kMixedSeparators, separator->position, separator->character, message);
}

ReadResult ReadContinuous(const HexGroup& group) {
  const std::size_t digits = group.digits.size();
  // Checked before the length, so 17 digits are reported as an odd count, while 18 are too many
  // bytes, reported at the 17th digit. Twelve digits give 6 bytes, too few.
  if (digits % kByteTextLength != 0) return OddDigitCount(group);
  if (digits > kNumberDigits) {
    return TooManyBytes(group.DigitPosition(kNumberDigits), group.digits[kNumberDigits]);
  }
  if (digits < kNumberDigitsWithoutCheck) return TooFewBytes(digits / kByteTextLength, group.End());
  ReadBytes read{{}, RomCodeNotation::kContinuous, true};
  AddPairs(group.digits, read.bytes);
  return read;
}

// The number's least significant byte is the family code: the pairs in reverse.
ReadResult ReadNumber(const HexGroup& group) {
  const std::size_t digits = group.digits.size();
  // Just 14 or 16 digits pass. A longer number is reported at its 17th digit, a shorter one or one
  // of 15 at its end.
  if (digits != kNumberDigits && digits != kNumberDigitsWithoutCheck) {
    TextMessage message;
    if (digits > kNumberDigits) {
      message.Append("more than ").Append(kNumberDigits);
    } else {
      message.Append(digits);
    }
    message.Append(" digits after 0x; a ROM code as a number has ")
        .Append(kNumberDigits)
        .Append(" digits, or ")
        .Append(kNumberDigitsWithoutCheck)
        .Append(" without its check byte");
    if (digits > kNumberDigits) {
      return Fault(TextFault::kNumberLength, group.DigitPosition(kNumberDigits),
                   group.digits[kNumberDigits], message);
    }
    return Fault(TextFault::kNumberLength, group.End(), std::nullopt, message);
  }
  ReadBytes read{{}, RomCodeNotation::kNumber, true};
  AddPairs(group.digits, read.bytes);
  // 0x00000456789A28 gives the pairs 00 00 04 56 78 9A 28, which turn into 28 9A 78 56 04 00 00,
  // family first. Only the filled part is reversed: without a check byte, reversing all eight
  // would put the unused zero in the family's place.
  std::reverse(read.bytes.values.begin(), read.bytes.values.begin() + read.bytes.count);
  return read;
}

// Family, the 48-bit ID most significant byte first, and in the kernel log the check byte.
bool IsLinuxName(const SplitText& text) {
  const auto groups = text.groups.groups();
  // Must come before first_separator(), which has a value only from two groups on. With at most
  // three groups, none was dropped by the collector, so the indexing below is sound.
  if (text.split.braced || text.split.groups < 2 || text.split.groups > 3) return false;
  const HexSeparator& separator = text.groups.first_separator();
  if (separator.blank || kLinuxSeparators.find(separator.character) == std::u32string_view::npos) {
    return false;
  }
  for (const HexGroup& group : groups) {
    if (group.prefixed) return false;
  }
  // 28-00000456789A has groups of 2 and 12 digits and is a name; 28-00-04 has 2, 2 and 2 and is
  // left to ReadSeparated.
  return groups[0].digits.size() == kByteTextLength && groups[1].digits.size() == kLinuxIdDigits &&
         (groups.size() == 2 || groups[2].digits.size() == kByteTextLength);
}

ReadResult ReadLinuxName(const SplitText& text) {
  const auto groups = text.groups.groups();
  ReadBytes read{{}, RomCodeNotation::kLinuxName, false};
  for (const HexGroup& group : groups) {
    // The ID stays as written, most significant byte first; MakeRomCode passes it on as a number,
    // not as wire bytes.
    AddPairs(group.digits, read.bytes);
    for (char16_t c : group.digits) {
      // An ID without letters leaves both flags false, and one of mixed case sets both.
      read.lower = read.lower || (c >= u'a' && c <= u'f');
      read.upper = read.upper || (c >= u'A' && c <= u'F');
    }
  }
  read.dotted = text.groups.first_separator().character == U'.';
  return read;
}

ReadResult ReadSeparated(const SplitText& text) {
  const auto groups = text.groups.groups();
  const HexGroup& first = groups.front();
  const bool braced = text.split.braced;
  Bytes bytes;
  // Goes left to right and stops at the first fault, so a bad third byte is reported before a
  // ninth one.
  for (std::size_t k = 0; k < groups.size(); ++k) {
    const HexGroup& group = groups[k];
    if (k == kRomCodeBytes) return TooManyBytes(group.position, FirstCharacter(group));
    // Comes before the comparison with the first byte, so a list in braces gets the message about
    // C arrays even when its first byte is the one without 0x.
    if (braced && !group.prefixed) {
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
                   group.digits[kByteTextLength], kLongByteMessage);
    }
    bytes.Add(TypedHexByte(group.digits));
  }
  // Seven bytes, without the check byte, or eight get past this point.
  if (bytes.count < kRomCodeDataBytes) return TooFewBytes(bytes.count, groups.back().End());
  return ReadBytes{bytes, braced ? RomCodeNotation::kCArray : RomCodeNotation::kSeparated, true};
}

ReadResult ReadNotation(const SplitText& text) {
  const HexGroup& first = text.groups.groups().front();
  // A lone 0x28 is too short for a number and falls through to ReadSeparated, which reports one
  // byte. A group in braces goes there too, however long it is.
  if (text.split.groups == 1 && !text.split.braced) {
    if (!first.prefixed) return ReadContinuous(first);
    if (first.digits.size() > kByteTextLength) return ReadNumber(first);
  }
  // Tried before ReadSeparated, which would refuse the 12-digit ID as a byte of too many digits.
  if (IsLinuxName(text)) return ReadLinuxName(text);
  return ReadSeparated(text);
}

FoundRomCode MakeRomCode(const ReadBytes& read) {
  const std::span<const std::uint8_t> bytes = read.bytes.view();
  if (read.notation == RomCodeNotation::kLinuxName) {
    // The ID as written, most significant byte first in the kernel's names.
    const auto id = bytes.subspan(1, kIdBytes);
    // Empty when the name has no third group, since only seven bytes were read.
    const auto check = bytes.subspan(kRomCodeDataBytes);
    // A hyphen leaves one reading, the kernel's. A dotted name may come from more than one tool,
    // so its letters' case goes along as evidence.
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

// Gives either the code or the first error met, in the order of the steps below.
std::variant<FoundRomCode, TextError> ReadWholeRomCodeText(std::u16string_view text) {
  if (text.size() > kMaxRomCodeTextLength) {
    // The limit counts UTF-16 units; the position, like every other, characters.
    const std::size_t position = CharacterCount(text.substr(0, kMaxRomCodeTextLength));
    TextMessage message;
    message.Append("longer than ").Append(kMaxRomCodeTextLength).Append(" characters");
    return Fault(TextFault::kTooLong, position, std::nullopt, message);
  }
  WholeTextGroups groups;
  // Fills the collector during the call, so groups may be read only after it. An error of the
  // splitter wins over a mixed separator, even one earlier in the text.
  auto split = SplitHexGroups(text, groups);
  if (auto* error = std::get_if<TextError>(&split)) return std::move(*error);
  if (auto error = MixedSeparator(groups)) return *std::move(error);
  auto read = ReadNotation({groups, std::get<HexSplit>(split)});
  if (auto* error = std::get_if<TextError>(&read)) return std::move(*error);
  FoundRomCode found = MakeRomCode(std::get<ReadBytes>(read));
  // The code spans the whole text, counted in UTF-16 units, unlike the positions in errors.
  found.length = text.size();
  return found;
}

}  // namespace orvik
