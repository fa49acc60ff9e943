#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <orvik/core/rom_code_text.h>

// The words, marks and blanks of free text, as the ROM-code finder sees them: ASCII digits
// and letters only (the letters of typing are for whole-code text alone), Unicode dashes as
// '-', no-break and zero-width spaces as blanks.
namespace orvik {

enum class TokenKind : std::uint8_t {
  kEnd,        // past the end of the text
  kWord,       // letters, digits, '_' and letters of other scripts
  kMark,       // one of : . , - between bytes or in names
  kBlank,      // a run of blanks
  kLineBreak,  // one line break: a code never spans lines, except in brackets
  kOpen,       // ( [ {
  kClose,      // ) ] }
  kQuote,      // ' " `
  kOther,      // any other character: / ; = # and the like
  kBytesRepr,  // a Python bytes literal, b'...' or b"...", of at most kMaxReprBytes bytes
};

inline constexpr std::size_t kMaxReprBytes = kRomCodeBytes + 1;  // one too many for a code

struct Token {
  TokenKind kind = TokenKind::kEnd;
  char16_t character = 0;  // marks, brackets, quotes, others: the character ('-' for dashes)
  std::size_t begin = 0;   // UTF-16 units from the start of the text
  std::size_t end = 0;
  std::size_t position = 0;  // characters (code points) from the start of the text
  std::size_t length = 0;    // in characters

  // Words: every character after an optional 0x is an ASCII hexadecimal digit.
  bool hex = false;
  bool prefixed = false;   // 0x or 0X before the digits
  bool decimal = false;    // 0-9 only, and no prefix
  bool lower = false;      // has one of a-f
  bool upper = false;      // has one of A-F
  std::size_t digits = 0;  // hex words: the digits after the prefix

  // Bytes literals.
  std::uint8_t byte_count = 0;
  std::array<std::uint8_t, kMaxReprBytes> bytes{};

  std::size_t DigitsBegin() const { return end - digits; }
  bool Is(TokenKind k, char16_t c) const { return kind == k && character == c; }
};

// Cuts text into tokens one at a time, in one pass, without allocating.
class TextTokens {
 public:
  // With `skip_lines`, a line that cannot hold a code (RomCodeSearchStart finds no place
  // for one) is one kOther token: most lines of a log are read once, in a tight loop, and
  // never cut into tokens.
  explicit TextTokens(std::u16string_view text, bool skip_lines = false)
      : text_(text), skip_lines_(skip_lines) {}
  // The next token, written over `token`.
  void Next(Token& token);

 private:
  void Advance();           // one character
  std::uint8_t ReadWord();  // what kinds of characters it had
  bool ReadBytesRepr(Token& token);
  bool SkipLineWithoutCode();

  // Past a line break, where a line's test is due.
  bool line_start_ = true;

  std::u16string_view text_;
  bool skip_lines_;
  std::size_t at_ = 0;        // UTF-16 units
  std::size_t position_ = 0;  // characters
};

}  // namespace orvik
