#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <orvik/core/rom_code.h>
#include <orvik/core/text_characters.h>

// The words, marks and blanks of a text, as the ROM-code reader sees them. Each character's
// kind comes from the one character table (text_characters.h); a token keeps what the
// shapes ask of it, so that nothing after the tokenizer reads the text itself, in UTF-8 or
// UTF-16 alike.
namespace orvik {

enum class TokenKind : std::uint8_t {
  kEnd,           // past the end of the text
  kWord,          // digits and letters of any script, '_'
  kMark,          // one of : . , - between bytes or in names (a dash counts as '-')
  kBlank,         // a run of blanks
  kLineBreak,     // one line break: a code never spans lines, except in brackets
  kOpen,          // ( [ {
  kClose,         // ) ] }
  kQuote,         // ' " ` and the quotation marks of typography
  kOther,         // any other character: / ; = # and the like; or a line passed over whole
  kBytesLiteral,  // a Python bytes literal, b'...' or b"...", of at most kMaxLiteralBytes
};

inline constexpr std::size_t kMaxLiteralBytes = kRomCodeBytes + 1;  // one too many for a code
inline constexpr std::size_t kHexPrefixLength = 2;                  // 0x
inline constexpr std::size_t kValueDigits = 16;                     // what hex_value holds

struct Token {
  TokenKind kind = TokenKind::kEnd;
  char32_t character = 0;  // marks (MarkOf), brackets, quotes, others: the character
  std::size_t begin = 0;   // code units from the start of the text
  std::size_t end = 0;
  std::size_t position = 0;  // characters (code points) from the start of the text
  std::size_t length = 0;    // in characters

  // Words. The digits are what follows a 0x prefix, or the whole word.
  bool prefixed = false;        // 0x or 0X, then a hex digit
  bool hex = false;             // every digit is a hex digit
  bool decimal = false;         // 0-9 only, and no prefix
  bool lower = false;           // has one of a-f
  bool upper = false;           // has one of A-F (a typed letter counts as upper)
  bool ascii_digit = false;     // has one of 0-9
  bool plain = false;           // a letter that no hex digit is beside another letter: a word
  bool of_a_code = false;       // only characters some notation of a code is written with
  bool lowercase = false;       // has a lower-case ASCII letter
  bool typed_letter = false;    // has one of ф и с в у а
  std::size_t digits = 0;       // characters after the prefix
  std::size_t first_bad = 0;    // digits before the first that is no hex digit; `digits` if none
  char32_t bad = 0;             // that character
  std::size_t zero_likes = 0;   // hex digits and the letter O (the usual typo for 0)
  std::uint64_t hex_value = 0;  // of the first kValueDigits hex digits, when `hex`
  unsigned decimal_value = 0;   // when `decimal` and of at most kMaxDecimalDigits digits

  // A word of ASCII alone, as written, up to the room (labels, part numbers, the digit a
  // fault names); empty for any other.
  std::array<char, 20> word_text{};
  std::uint8_t word_text_size = 0;

  // Bytes literals.
  std::uint8_t byte_count = 0;
  std::array<std::uint8_t, kMaxLiteralBytes> bytes{};

  static constexpr std::size_t kMaxDecimalDigits = 4;

  bool Is(TokenKind k, char32_t c) const { return kind == k && character == c; }
  std::string_view WordText() const { return {word_text.data(), word_text_size}; }
  // The digit `index` after the prefix, where the word's text holds it.
  std::optional<char32_t> DigitAt(std::size_t index) const {
    const std::size_t at = (prefixed ? kHexPrefixLength : 0) + index;
    if (at >= word_text_size) return std::nullopt;
    return static_cast<char32_t>(word_text[at]);
  }
  std::size_t End() const { return position + length; }
  std::size_t DigitsPosition() const { return position + (prefixed ? kHexPrefixLength : 0); }
  // The byte of hex digit pair `pair`, counted from the first digits.
  std::uint8_t Pair(std::size_t pair) const {
    return static_cast<std::uint8_t>(hex_value >> ((digits - kByteTextDigits * (pair + 1)) * 4));
  }

  static constexpr std::size_t kByteTextDigits = 2;
};

struct TokenOptions {
  // The keys A-F under the Russian layout are hex digits: a text meant as one code alone.
  bool typed_letters = false;
  // A line, or the start of one, that cannot hold a code (RomCodeSearchStart finds no place for
  // one before) is one kOther token: most lines of a log are read once, in a tight loop, and
  // never cut into tokens.
  bool pass_over_lines_without_code = false;
  // A family code is given apart, so a bare 48-bit ID is a code too: a line with one is no
  // line to pass over.
  bool family_given = false;
};

// Cuts UTF-16 or UTF-8 text into tokens one at a time, in one pass, without allocating.
template <typename Unit>
class TextTokens {
 public:
  using Text = std::basic_string_view<Unit>;

  TextTokens(Text text, const TokenOptions& options) : text_(text), options_(options) {}
  // The next token, written over `token`.
  void Next(Token& token);

 private:
  CodePoint At(std::size_t at) const { return CodePointAt(text_, at); }
  void ReadWord(Token& token);
  bool ReadBytesLiteral(Token& token);
  bool PassOverTextWithoutCode();

  Text text_;
  TokenOptions options_;
  std::size_t at_ = 0;        // code units
  std::size_t position_ = 0;  // characters
  bool line_start_ = true;    // past a line break, where a line's test is due
};

extern template class TextTokens<char>;
extern template class TextTokens<char16_t>;

}  // namespace orvik
