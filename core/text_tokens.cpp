#include "text_tokens.h"

#include <orvik/core/byte_text.h>
#include <orvik/core/hex_digit.h>
#include <orvik/core/rom_code_candidates.h>
#include <orvik/core/rom_code_text.h>
#include <orvik/core/utf16.h>

namespace orvik {
namespace {

enum class CharClass : std::uint8_t {
  kWord,
  kMark,
  kBlank,
  kLineBreak,
  kOpen,
  kClose,
  kQuote,
  kOther
};

// The dashes and the minus that web pages put where a program printed '-'.
constexpr bool IsDash(char16_t c) {
  return (c >= 0x2010 && c <= 0x2015) || c == 0x2212;
}

// No-break, zero-width and the other Unicode spaces, and the byte-order mark.
constexpr bool IsUnicodeBlank(char16_t c) {
  return c == 0x00A0 || (c >= 0x2000 && c <= 0x200D) || c == 0x202F || c == 0x205F || c == 0x2060 ||
         c == 0x3000 || c == 0xFEFF;
}

// Quotation marks of other scripts and typography, which stand around codes in web text.
constexpr bool IsUnicodeQuote(char16_t c) {
  return c == 0x00AB || c == 0x00BB || (c >= 0x2018 && c <= 0x201F) || c == 0x2039 || c == 0x203A;
}

// Latin-1 signs (° ± ·), general punctuation and CJK punctuation end a word; any other
// character beyond ASCII is taken as a letter of some script, which glues to digits beside it.
constexpr bool IsUnicodePunctuation(char16_t c) {
  return (c >= 0x00A1 && c <= 0x00BF) || c == 0x00D7 || c == 0x00F7 ||
         (c >= 0x2016 && c <= 0x206F) || (c >= 0x3001 && c <= 0x303F);
}

constexpr CharClass AsciiClass(char16_t c) {
  if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
      c == u'_') {
    return CharClass::kWord;
  }
  switch (c) {
    case u':':
    case u'.':
    case u',':
    case u'-':
      return CharClass::kMark;
    case u' ':
    case u'\t':
    case u'\v':
    case u'\f':
      return CharClass::kBlank;
    case u'\n':
    case u'\r':
      return CharClass::kLineBreak;
    case u'(':
    case u'[':
    case u'{':
      return CharClass::kOpen;
    case u')':
    case u']':
    case u'}':
      return CharClass::kClose;
    case u'\'':
    case u'"':
    case u'`':
      return CharClass::kQuote;
    default:
      return CharClass::kOther;
  }
}

constexpr auto kAsciiClasses = [] {
  std::array<CharClass, 128> classes{};
  for (char16_t c = 0; c < classes.size(); ++c) classes[c] = AsciiClass(c);
  return classes;
}();

constexpr CharClass Classify(char16_t c) {
  if (c < kAsciiClasses.size()) return kAsciiClasses[c];
  if (IsDash(c)) return CharClass::kMark;
  if (IsUnicodeBlank(c)) return CharClass::kBlank;
  if (IsUnicodeQuote(c)) return CharClass::kQuote;
  if (c == 0x2028 || c == 0x2029) return CharClass::kLineBreak;
  if (IsUnicodePunctuation(c)) return CharClass::kOther;
  return CharClass::kWord;
}

constexpr TokenKind KindOf(CharClass c) {
  switch (c) {
    case CharClass::kWord:
      return TokenKind::kWord;
    case CharClass::kMark:
      return TokenKind::kMark;
    case CharClass::kBlank:
      return TokenKind::kBlank;
    case CharClass::kLineBreak:
      return TokenKind::kLineBreak;
    case CharClass::kOpen:
      return TokenKind::kOpen;
    case CharClass::kClose:
      return TokenKind::kClose;
    case CharClass::kQuote:
      return TokenKind::kQuote;
    case CharClass::kOther:
      break;
  }
  return TokenKind::kOther;
}

// Python writes a byte as itself when it is printable ASCII, else as one of these escapes.
std::optional<std::uint8_t> EscapedByte(char16_t c) {
  switch (c) {
    case u'\\':
      return '\\';
    case u'\'':
      return '\'';
    case u'"':
      return '"';
    case u't':
      return '\t';
    case u'n':
      return '\n';
    case u'r':
      return '\r';
    default:
      return std::nullopt;
  }
}

// What an ASCII character makes of the word it is in; 0 for one that ends a word.
constexpr std::uint8_t kDigitBit = 1;
constexpr std::uint8_t kLowerHexBit = 2;
constexpr std::uint8_t kUpperHexBit = 4;
constexpr std::uint8_t kOtherBit = 8;  // a letter past F, '_', or any letter beyond ASCII

constexpr auto kWordBits = [] {
  std::array<std::uint8_t, 128> bits{};
  for (char16_t c = 0; c < bits.size(); ++c) {
    if (c >= u'0' && c <= u'9') {
      bits[c] = kDigitBit;
    } else if (c >= u'a' && c <= u'f') {
      bits[c] = kLowerHexBit;
    } else if (c >= u'A' && c <= u'F') {
      bits[c] = kUpperHexBit;
    } else if (AsciiClass(c) == CharClass::kWord) {
      bits[c] = kOtherBit;
    }
  }
  return bits;
}();

constexpr std::size_t kPrefixLength = 2;  // 0x

constexpr char16_t kFirstPrintable = u' ';
constexpr char16_t kLastPrintable = u'~';
constexpr std::size_t kEscapedHexDigits = 2;  // \xNN

}  // namespace

void TextTokens::Advance() {
  // A surrogate pair is one character; a lone surrogate is one of its own.
  if (IsHighSurrogate(text_[at_]) && at_ + 1 < text_.size() && IsLowSurrogate(text_[at_ + 1])) {
    ++at_;
  }
  ++at_;
  ++position_;
}

// At b' or b": reads the literal up to its closing quote, or gives up (and the b is a word)
// as soon as it cannot be a ROM code's bytes, so each attempt looks at a few characters only.
bool TextTokens::ReadBytesRepr(Token& token) {
  std::size_t i = at_ + 1;
  const char16_t quote = text_[i++];
  std::uint8_t count = 0;
  while (i < text_.size()) {
    const char16_t c = text_[i];
    if (c == quote) break;
    if (count == kMaxReprBytes) return false;
    if (c == u'\\') {
      if (i + 1 >= text_.size()) return false;
      const char16_t escaped = text_[i + 1];
      if (escaped == u'x') {
        if (i + 2 + kEscapedHexDigits > text_.size()) return false;
        const auto high = HexDigitValue(text_[i + 2]);
        const auto low = HexDigitValue(text_[i + 3]);
        if (!high || !low) return false;
        token.bytes[count++] = static_cast<std::uint8_t>(*high * kHexBase + *low);
        i += 2 + kEscapedHexDigits;
        continue;
      }
      const auto byte = EscapedByte(escaped);
      if (!byte) return false;
      token.bytes[count++] = *byte;
      i += 2;
      continue;
    }
    if (c < kFirstPrintable || c > kLastPrintable) return false;
    token.bytes[count++] = static_cast<std::uint8_t>(c);
    ++i;
  }
  if (i >= text_.size()) return false;
  // All of it is ASCII, so characters and UTF-16 units agree.
  token.kind = TokenKind::kBytesRepr;
  token.byte_count = count;
  token.end = i + 1;
  token.length = token.end - token.begin;
  position_ += token.length;
  at_ = token.end;
  return true;
}

void TextTokens::Next(Token& token) {
  // Every field but the bytes of a literal, which only a literal's count makes readable.
  token.kind = TokenKind::kEnd;
  token.character = 0;
  token.begin = at_;
  token.end = at_;
  token.position = position_;
  token.length = 0;
  token.hex = token.prefixed = token.decimal = token.lower = token.upper = false;
  token.digits = 0;
  token.byte_count = 0;
  if (at_ >= text_.size()) return;
  if (skip_lines_ && line_start_) {
    line_start_ = false;
    if (SkipLineWithoutCode()) {
      token.kind = TokenKind::kOther;
      token.end = at_;
      token.length = position_ - token.position;
      if (token.length > 0) return;
    }
  }

  const char16_t first = text_[at_];
  const CharClass first_class = Classify(first);
  token.kind = KindOf(first_class);
  token.character = IsDash(first) ? u'-' : first;

  if (first_class == CharClass::kWord) {
    if ((first == u'b' || first == u'B') && at_ + 1 < text_.size() &&
        (text_[at_ + 1] == u'\'' || text_[at_ + 1] == u'"') && ReadBytesRepr(token)) {
      return;
    }
    const bool prefixed = first == u'0' && at_ + 2 < text_.size() &&
                          (text_[at_ + 1] == u'x' || text_[at_ + 1] == u'X') &&
                          HexDigitValue(text_[at_ + 2]).has_value();
    if (prefixed) {
      at_ += kPrefixLength;
      position_ += kPrefixLength;
    }
    const std::size_t digits_begin = at_;
    const std::uint8_t seen = ReadWord();
    token.hex = (seen & kOtherBit) == 0;
    token.prefixed = prefixed && token.hex;
    token.decimal = !prefixed && seen == kDigitBit;
    token.lower = (seen & kLowerHexBit) != 0;
    token.upper = (seen & kUpperHexBit) != 0;
    token.digits = token.hex ? at_ - digits_begin : 0;
  } else if (first_class == CharClass::kBlank) {
    while (at_ < text_.size() && Classify(text_[at_]) == CharClass::kBlank) Advance();
  } else if (first_class == CharClass::kLineBreak) {
    if (first == u'\r' && at_ + 1 < text_.size() && text_[at_ + 1] == u'\n') Advance();
    Advance();
    line_start_ = true;
  } else {
    Advance();
  }
  token.end = at_;
  token.length = position_ - token.position;
}

// Reads the line up to its break when it cannot hold a code, and says so; leaves it unread
// otherwise. The test is RomCodeSearchStart's, which never passes over a line with a code.
bool TextTokens::SkipLineWithoutCode() {
  std::size_t end = at_;
  while (end < text_.size() && Classify(text_[end]) != CharClass::kLineBreak) ++end;
  const std::u16string_view line = text_.substr(at_, end - at_);
  if (RomCodeSearchStart(line) != line.size()) return false;
  // Only ASCII passes, so characters and UTF-16 units agree.
  position_ += line.size();
  at_ = end;
  return true;
}

// The rest of a word, in a loop of its own: most of free text is words.
std::uint8_t TextTokens::ReadWord() {
  std::uint8_t seen = 0;
  std::size_t i = at_;
  std::size_t pairs = 0;  // surrogate pairs, two units for one character
  const std::size_t size = text_.size();
  while (i < size) {
    const char16_t c = text_[i];
    if (c < kWordBits.size()) {
      const std::uint8_t bits = kWordBits[c];
      if (bits == 0) break;
      seen |= bits;
      ++i;
      continue;
    }
    if (Classify(c) != CharClass::kWord) break;
    seen |= kOtherBit;
    if (IsHighSurrogate(c) && i + 1 < size && IsLowSurrogate(text_[i + 1])) {
      ++i;
      ++pairs;
    }
    ++i;
  }
  position_ += i - at_ - pairs;
  at_ = i;
  return seen;
}

}  // namespace orvik
