#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The one character table of every reader of text: the ROM-code reader, the candidate search
// of romcrc --scan, romcrc's blank lines and --data. ASCII is listed here; beyond it the
// character's Unicode category decides (letters and digits of every script glue into words,
// signs end them), from the table that scripts/unicode/make_char_kinds.py writes.
namespace orvik {

enum class CharKind : std::uint8_t {
  kOther,        // / ; = # ° and every other sign, emoji, a lone surrogate
  kDigit,        // 0-9
  kHexLetter,    // a-f, A-F
  kLetter,       // any other letter, digit or mark of any script, and '_'
  kTypedLetter,  // ф и с в у а in either case: the keys A-F under the Russian layout
  kBlank,        // spaces, tabs, no-break and zero-width spaces, other format characters
  kLineBreak,    // \n, \r, U+0085, U+2028, U+2029
  kMark,         // : . , and the hyphen, with every Unicode dash and the minus
  kOpen,         // ( [ {
  kClose,        // ) ] }
  kQuote,        // ' " ` and the quotation marks of typography
};

inline constexpr char32_t kFirstNonAscii = 0x80;

namespace characters_detail {

constexpr CharKind AsciiKind(char32_t c) {
  if (c >= U'0' && c <= U'9') return CharKind::kDigit;
  if ((c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F')) return CharKind::kHexLetter;
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_') return CharKind::kLetter;
  switch (c) {
    case U' ':
    case U'\t':
    case U'\v':
    case U'\f':
      return CharKind::kBlank;
    case U'\n':
    case U'\r':
      return CharKind::kLineBreak;
    case U':':
    case U'.':
    case U',':
    case U'-':
      return CharKind::kMark;
    case U'(':
    case U'[':
    case U'{':
      return CharKind::kOpen;
    case U')':
    case U']':
    case U'}':
      return CharKind::kClose;
    case U'\'':
    case U'"':
    case U'`':
      return CharKind::kQuote;
    default:
      return CharKind::kOther;
  }
}

inline constexpr auto kAsciiKinds = [] {
  std::array<CharKind, kFirstNonAscii> kinds{};
  for (char32_t c = 0; c < kinds.size(); ++c) kinds[c] = AsciiKind(c);
  return kinds;
}();

CharKind NonAsciiKind(char32_t c);

}  // namespace characters_detail

inline CharKind KindOf(char32_t c) {
  return c < kFirstNonAscii ? characters_detail::kAsciiKinds[c]
                            : characters_detail::NonAsciiKind(c);
}

// Characters that make words: digits and letters of any script.
constexpr bool IsWordKind(CharKind kind) {
  return kind == CharKind::kDigit || kind == CharKind::kHexLetter || kind == CharKind::kLetter ||
         kind == CharKind::kTypedLetter;
}

// Blanks and line breaks: what may stand around a code, and all a blank line holds.
constexpr bool IsSpaceKind(CharKind kind) {
  return kind == CharKind::kBlank || kind == CharKind::kLineBreak;
}

// The mark a kMark character stands for: the hyphen for every dash and the minus.
constexpr char32_t MarkOf(char32_t c) {
  return c < kFirstNonAscii ? c : U'-';
}

// --- Hexadecimal digits ---

inline constexpr int kHexBase = 16;

// Deliberately ASCII only: box text and free text must not read other scripts' digits.
constexpr std::optional<std::uint8_t> HexDigitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<std::uint8_t>(c - U'0');
  if (c >= U'A' && c <= U'F') return static_cast<std::uint8_t>(c - U'A' + 10);
  if (c >= U'a' && c <= U'f') return static_cast<std::uint8_t>(c - U'a' + 10);
  return std::nullopt;
}

inline constexpr std::uint8_t kNotAHexDigit = 0xFF;

namespace characters_detail {

inline constexpr auto kAsciiHexValues = [] {
  std::array<std::uint8_t, kFirstNonAscii> values{};
  for (char32_t c = 0; c < values.size(); ++c) values[c] = HexDigitValue(c).value_or(kNotAHexDigit);
  return values;
}();

}  // namespace characters_detail

// HexDigitValue of a code unit, by table, for the loops that read a character at a time:
// kNotAHexDigit for anything else, every unit beyond ASCII included.
constexpr std::uint8_t AsciiHexValue(char32_t unit) {
  return unit < kFirstNonAscii ? characters_detail::kAsciiHexValues[unit] : kNotAHexDigit;
}

// With the mapping of typing: the Russian-layout letters count as A-F (the key filter's table).
std::optional<std::uint8_t> TypedHexDigitValue(char32_t c);

inline constexpr std::string_view kUpperHexDigits = "0123456789ABCDEF";
static_assert([] {
  for (unsigned value = 0; value < kHexBase; ++value) {
    if (HexDigitValue(kUpperHexDigits[value]) != value) return false;
  }
  return kUpperHexDigits.size() == kHexBase;
}());

// The upper-case digit of a value 0-15.
constexpr char HexDigitChar(unsigned value) {
  return kUpperHexDigits[value];
}

// --- Code points in UTF-16 and UTF-8 ---

inline constexpr char16_t kHighSurrogateFirst = 0xD800;
inline constexpr char16_t kLowSurrogateFirst = 0xDC00;
inline constexpr char32_t kFirstSupplementary = 0x10000;
inline constexpr int kSurrogateBits = 10;  // of the character each surrogate carries
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t c) {
  return c >= kHighSurrogateFirst && c < kLowSurrogateFirst;
}
constexpr bool IsLowSurrogate(char32_t c) {
  return c >= kLowSurrogateFirst && c <= 0xDFFF;
}

// One character of a text and the code units it takes.
struct CodePoint {
  char32_t c = 0;
  std::uint8_t units = 1;
};

// UTF-16 as the readers count it: a surrogate pair is one character, and a lone surrogate a
// character of its own, which no rule accepts.
constexpr CodePoint CodePointAt(std::u16string_view text, std::size_t at) {
  const char32_t unit = text[at];
  if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
    return {kFirstSupplementary + ((unit - kHighSurrogateFirst) << kSurrogateBits) +
                (text[at + 1] - kLowSurrogateFirst),
            2};
  }
  return {unit, 1};
}

// The bytes of a UTF-8 character its lead byte announces; 0 for a byte that leads none.
std::size_t Utf8Length(std::uint8_t lead);

// UTF-8 leniently, for free text: a byte that starts or continues no valid sequence (RFC 3629:
// no overlong form, no surrogate, nothing beyond U+10FFFF) is U+FFFD on its own.
CodePoint NonAsciiCodePointAt(std::string_view text, std::size_t at);
inline CodePoint CodePointAt(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  return byte < kFirstNonAscii ? CodePoint{byte, 1} : NonAsciiCodePointAt(text, at);
}

// Where UTF-8 stops being valid: the characters before the first byte that does not fit, and
// that byte; nothing for valid UTF-8.
struct Utf8Fault {
  std::size_t character = 0;
  std::uint8_t byte = 0;
};
std::optional<Utf8Fault> FindUtf8Fault(std::string_view bytes);

// Characters (code points), as every position in an error or a find counts them.
std::size_t CharacterCount(std::u16string_view text);
std::size_t CharacterCount(std::string_view text);

}  // namespace orvik
