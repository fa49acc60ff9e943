#include <orvik/core/plain_rom_code.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include <orvik/core/byte_text.h>
#include <orvik/core/hex_digit.h>
#include <orvik/core/rom_crc.h>

#include "text_fault_messages.h"

namespace orvik {
namespace {

constexpr std::uint8_t kNoDigit = 0xFF;
// A letter that no hex digit is, such as the O of a typo for 0. Not x, which makes 0x.
constexpr std::uint8_t kTypo = 0xFE;
constexpr std::string_view kSeparators = " :.,-";
constexpr std::size_t kPairStride = kByteTextLength + 1;  // two digits and a separator

constexpr bool IsEndBlank(char c) {
  return c == ' ' || c == '\t';
}

constexpr bool IsAsciiLetter(unsigned c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr std::array<std::uint8_t, 256> MakeDigitValues() {
  std::array<std::uint8_t, 256> values{};
  for (unsigned c = 0; c < values.size(); ++c) {
    values[c] = HexDigitValue(c).value_or(kNoDigit);
    if (values[c] == kNoDigit && IsAsciiLetter(c) && c != 'x' && c != 'X') values[c] = kTypo;
  }
  return values;
}
constexpr std::array<std::uint8_t, 256> kDigitValues = MakeDigitValues();

std::uint8_t ValueOf(char c) {
  return kDigitValues[static_cast<unsigned char>(c)];
}

bool IsTypo(char c) {
  return ValueOf(c) == kTypo;
}

// The text without the blanks at either end, and where it starts; nothing when it is all
// blanks, or longer than the full reader reads.
struct Trimmed {
  std::string_view text;
  std::size_t first = 0;
};

std::optional<Trimmed> Trim(std::string_view ascii) {
  if (ascii.size() > kMaxRomCodeTextLength) return std::nullopt;  // the full reader's to refuse
  std::size_t first = 0;
  std::size_t end = ascii.size();
  while (first < end && IsEndBlank(ascii[first])) ++first;
  while (end > first && IsEndBlank(ascii[end - 1])) --end;
  if (first == end) return std::nullopt;
  return Trimmed{ascii.substr(first, end - first), first};
}

// Seven or eight pairs between single separators of one kind, or in a row, as the text's
// length and its first separator say; the pairs and the other separators are for the reader
// of the pairs to look at.
struct Layout {
  std::size_t count = 0;
  std::size_t stride = kByteTextLength;

  // The separator after pair i is the first one's, or there is none.
  bool SeparatorFits(std::string_view text, std::size_t i) const {
    return stride == kByteTextLength || i + 1 == count ||
           text[i * stride + kByteTextLength] == text[kByteTextLength];
  }
};

std::optional<Layout> PlainLayout(std::string_view text) {
  Layout layout;
  if (text.size() > kByteTextLength && kSeparators.find(text[kByteTextLength]) != text.npos) {
    layout.stride = kPairStride;
  }
  const std::size_t stride = layout.stride;
  layout.count = (text.size() + stride - kByteTextLength) / stride;
  if ((layout.count != kRomCodeDataBytes && layout.count != kRomCodeBytes) ||
      (layout.count - 1) * stride + kByteTextLength != text.size()) {
    return std::nullopt;
  }
  return layout;
}

// The byte of the two digits at text[at]; with kNoDigit's bits above it when either is none.
unsigned PairAt(std::string_view text, std::size_t at) {
  const unsigned high = ValueOf(text[at]);
  const unsigned low = ValueOf(text[at + 1]);
  return (high << 4 | low) | ((high | low) & 0xF0u) << 8;
}

using Bytes = std::array<std::uint8_t, kRomCodeBytes>;

bool ReadBytes(std::string_view text, const Layout& layout, Bytes& bytes) {
  for (std::size_t i = 0; i < layout.count; ++i) {
    const unsigned pair = PairAt(text, i * layout.stride);
    if (pair > 0xFF || !layout.SeparatorFits(text, i)) return false;
    bytes[i] = static_cast<std::uint8_t>(pair);
  }
  return true;
}

bool CheckByteIsRight(const Bytes& bytes) {
  return ComputeRomCrc(std::span(bytes).first(kRomCodeDataBytes)) == bytes[kRomCodeDataBytes];
}

// A bit for each pair with a typo in it; nothing when a pair holds anything but digits and
// typos.
std::optional<unsigned> FindTypos(std::string_view text, const Layout& layout) {
  const auto digit_or_typo = [](char c) { return ValueOf(c) < kHexBase || IsTypo(c); };
  unsigned typos = 0;
  for (std::size_t i = 0; i < layout.count; ++i) {
    const std::size_t at = i * layout.stride;
    if (!digit_or_typo(text[at]) || !digit_or_typo(text[at + 1]) ||
        !layout.SeparatorFits(text, i)) {
      return std::nullopt;
    }
    if (IsTypo(text[at]) || IsTypo(text[at + 1])) typos |= 1u << i;
  }
  return typos;
}

// Seven of the first `count` bytes in a row with their bit set.
bool HasSevenInARow(unsigned bytes, std::size_t count) {
  constexpr unsigned kSeven = (1u << kRomCodeDataBytes) - 1;
  for (std::size_t shift = 0; shift + kRomCodeDataBytes <= count; ++shift) {
    if (((bytes >> shift) & kSeven) == kSeven) return true;
  }
  return false;
}

// Pairs between separators are words to the full reader, and pairs in a row one word that is
// no hex: only seven right pairs in a row can make a code among words, which is left to it.
// A typo with a letter beside it makes a word of letters, and the text words without a code;
// otherwise the whole text is read, and its first typo is where it stops being hex.
std::optional<TextError> ReadLetterTypos(std::string_view line, const Trimmed& trimmed,
                                         const Layout& layout, unsigned typos) {
  const std::string_view text = trimmed.text;
  const unsigned bytes = ~typos & ((1u << layout.count) - 1);
  if (layout.stride == kPairStride && HasSevenInARow(bytes, layout.count)) return std::nullopt;
  std::optional<std::size_t> first_typo;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsTypo(text[i])) continue;
    if ((i > 0 && IsAsciiLetter(static_cast<unsigned char>(text[i - 1]))) ||
        (i + 1 < text.size() && IsAsciiLetter(static_cast<unsigned char>(text[i + 1])))) {
      return TextError{TextFault::kNoCode, line.size(), std::nullopt, kNoRomCodeMessage};
    }
    if (!first_typo) first_typo = i;
  }
  return TextError{TextFault::kStrayCharacter, trimmed.first + *first_typo,
                   char32_t(text[*first_typo]), kStrayCharacterMessage};
}

// Up to eight bytes of one to three hex digits between single separators of one kind, some
// of three (28 44 200 82 ...). Each is a word to the full reader, which finds a code among
// them in seven bytes in a row of at most two digits, or of three decimal ones (a list);
// otherwise it reads the whole text as separated bytes and stops at the first of three.
std::optional<TextError> ReadLongBytes(const Trimmed& trimmed) {
  const std::string_view text = trimmed.text;
  unsigned bytes = 0;     // a bit for each of at most two digits
  unsigned decimals = 0;  // and for each of decimal digits only
  std::optional<std::size_t> first_long;
  std::size_t count = 0;
  char separator = 0;
  for (std::size_t i = 0;; ++i) {
    const std::size_t begin = i;
    bool decimal = true;
    for (; i < text.size() && ValueOf(text[i]) < kHexBase; ++i) decimal = decimal && text[i] <= '9';
    const std::size_t digits = i - begin;
    if (digits == 0 || digits > kMaxDecimalByteDigits || count == kRomCodeBytes) {
      return std::nullopt;
    }
    if (digits <= kByteTextLength) bytes |= 1u << count;
    if (decimal) decimals |= 1u << count;
    if (digits > kByteTextLength && !first_long) first_long = begin + kByteTextLength;
    ++count;
    if (i == text.size()) break;
    if (kSeparators.find(text[i]) == text.npos || (separator != 0 && text[i] != separator)) {
      return std::nullopt;
    }
    separator = text[i];
  }
  if (!first_long || count < 2 || HasSevenInARow(bytes, count) || HasSevenInARow(decimals, count)) {
    return std::nullopt;
  }
  return TextError{TextFault::kLongByte, trimmed.first + *first_long, char32_t(text[*first_long]),
                   kLongByteMessage};
}

}  // namespace

std::optional<FoundRomCode> ReadPlainRomCode(std::string_view ascii) {
  const auto trimmed = Trim(ascii);
  if (!trimmed) return std::nullopt;
  const std::string_view text = trimmed->text;
  const auto layout = PlainLayout(text);
  Bytes bytes{};
  if (!layout || !ReadBytes(text, *layout, bytes)) return std::nullopt;

  FoundRomCode found;
  RomCode& code = found.code;
  code.notation = layout->stride == kByteTextLength ? RomCodeNotation::kContinuous
                                                    : RomCodeNotation::kSeparated;
  if (layout->count == kRomCodeBytes) {
    found.verdict = CheckByteIsRight(bytes) ? CheckByteVerdict::kRight : CheckByteVerdict::kWrong;
    // Some tools print the code backwards; only a check byte that is right decides so.
    Bytes reversed = bytes;
    std::reverse(reversed.begin(), reversed.end());
    if (found.verdict == CheckByteVerdict::kWrong && CheckByteIsRight(reversed)) {
      bytes = reversed;
      code.reversed = true;
      found.verdict = CheckByteVerdict::kRight;
    }
    code.check_byte = bytes[kRomCodeDataBytes];
  }
  std::copy_n(bytes.begin(), kRomCodeDataBytes, code.bytes.begin());
  found.position = trimmed->first;
  found.length = text.size();
  return found;
}

std::optional<TextError> ReadPlainRomCodeTypos(std::string_view ascii) {
  const auto trimmed = Trim(ascii);
  if (!trimmed) return std::nullopt;
  if (const auto layout = PlainLayout(trimmed->text)) {
    const auto typos = FindTypos(trimmed->text, *layout);
    if (typos && *typos == 0) return std::nullopt;  // a code, the plain reader's to read
    if (typos) return ReadLetterTypos(ascii, *trimmed, *layout, *typos);
  }
  return ReadLongBytes(*trimmed);
}

}  // namespace orvik
