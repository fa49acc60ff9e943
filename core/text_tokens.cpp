#include "text_tokens.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#include <orvik/core/rom_code_reader.h>

namespace orvik {
namespace {

constexpr TokenKind TokenKindOf(CharKind kind) {
  switch (kind) {
    case CharKind::kDigit:
    case CharKind::kHexLetter:
    case CharKind::kLetter:
    case CharKind::kTypedLetter:
      return TokenKind::kWord;
    case CharKind::kBlank:
      return TokenKind::kBlank;
    case CharKind::kLineBreak:
      return TokenKind::kLineBreak;
    case CharKind::kMark:
      return TokenKind::kMark;
    case CharKind::kOpen:
      return TokenKind::kOpen;
    case CharKind::kClose:
      return TokenKind::kClose;
    case CharKind::kQuote:
      return TokenKind::kQuote;
    case CharKind::kOther:
      break;
  }
  return TokenKind::kOther;
}

constexpr bool IsPrefixX(char32_t c) {
  return c == U'x' || c == U'X';
}

// Characters that some notation of a whole code is written with: what a text meant as one code
// alone holds. Quotes, brackets but braces, and signs say the text is more than a code.
constexpr bool IsOfACode(char32_t c, CharKind kind) {
  switch (kind) {
    case CharKind::kDigit:
    case CharKind::kHexLetter:
    case CharKind::kTypedLetter:
    case CharKind::kBlank:
    case CharKind::kLineBreak:
    case CharKind::kMark:
      return true;
    case CharKind::kOpen:
    case CharKind::kClose:
      return c == U'{' || c == U'}';
    default:
      return IsPrefixX(c);
  }
}

constexpr char32_t kLetterO = U'O';
constexpr char32_t kSmallLetterO = U'o';

// What an ASCII character makes of the word it is in, as bits, from the character table: the
// word loop looks at every character of most of a text.
enum WordBit : std::uint16_t {
  kDigitBit = 1 << 0,
  kLowerHexBit = 1 << 1,
  kUpperHexBit = 1 << 2,
  kOtherLetterBit = 1 << 3,  // a letter past F, or '_'
  kLowerCaseBit = 1 << 4,
  kZeroLikeBit = 1 << 5,  // the letter O, the usual typo for 0
  kOfACodeBit = 1 << 6,
  kTypedLetterBit = 1 << 7,  // ф и с в у а where typing does not count: a letter, no plain one
  kZeroLikeCountBit = 1 << 8,  // a hex digit or the letter O: counted as the word is read
};
using WordBits = std::uint16_t;
constexpr WordBits kHexBits = kDigitBit | kLowerHexBit | kUpperHexBit;
constexpr WordBits kZeroLikeBits = kHexBits | kZeroLikeBit;
constexpr unsigned kZeroLikeCountShift = 8;
static_assert(kZeroLikeCountBit == 1 << kZeroLikeCountShift);
constexpr WordBits kLetterBits = kLowerHexBit | kUpperHexBit | kOtherLetterBit | kTypedLetterBit;

// For every code unit up to 255, so that one test ends the word loop: none beyond ASCII,
// where the characters are decoded and looked up instead.
constexpr auto kAsciiWordBits = [] {
  std::array<WordBits, 256> bits{};
  for (char32_t c = 0; c < kFirstNonAscii; ++c) {
    const CharKind kind = characters_detail::AsciiKind(c);
    if (!IsWordKind(kind)) continue;
    if (kind == CharKind::kDigit) bits[c] = kDigitBit;
    if (kind == CharKind::kHexLetter) bits[c] = c >= U'a' ? kLowerHexBit : kUpperHexBit;
    if (kind == CharKind::kLetter) bits[c] = kOtherLetterBit;
    if (c >= U'a' && c <= U'z') bits[c] |= kLowerCaseBit;
    if (c == kLetterO || c == kSmallLetterO) bits[c] |= kZeroLikeBit;
    if (IsOfACode(c, kind)) bits[c] |= kOfACodeBit;
    if (bits[c] & kZeroLikeBits) bits[c] |= kZeroLikeCountBit;
  }
  return bits;
}();

template <typename Unit>
WordBits AsciiWordBitsOf(Unit unit) {
  const auto code = static_cast<std::make_unsigned_t<Unit>>(unit);
  return kAsciiWordBits[std::min<std::size_t>(code, kAsciiWordBits.size() - 1)];
}

// Python writes a byte as itself when it is printable ASCII, else as one of these escapes.
constexpr int EscapedByte(char32_t c) {
  switch (c) {
    case U'\\':
      return '\\';
    case U'\'':
      return '\'';
    case U'"':
      return '"';
    case U't':
      return '\t';
    case U'n':
      return '\n';
    case U'r':
      return '\r';
    default:
      return -1;
  }
}

constexpr char32_t kFirstPrintable = U' ';
constexpr char32_t kLastPrintable = U'~';
constexpr std::size_t kEscapedHexDigits = 2;  // \xNN

// Up to the first \n or \r: the line breaks that RomCodeSearchStart looks before; past any
// other, it finds nothing to pass over. UTF-8 by memchr, as most logs are read.
std::size_t LineLength(std::string_view text) {
  if (text.empty()) return 0;
  const char* const newline = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
  const std::size_t length = newline ? std::size_t(newline - text.data()) : text.size();
  const char* const carriage = static_cast<const char*>(std::memchr(text.data(), '\r', length));
  return carriage ? std::size_t(carriage - text.data()) : length;
}

std::size_t LineLength(std::u16string_view text) {
  return std::size_t(
      std::find_if(text.begin(), text.end(), [](char16_t c) { return c == u'\n' || c == u'\r'; }) -
      text.begin());
}

}  // namespace

template <typename Unit>
void TextTokens<Unit>::Next(Token& token) {
  // What every token has; a word's own fields are its reader's to write, and shapes read them
  // of words only.
  token.kind = TokenKind::kEnd;
  token.character = 0;
  token.begin = token.end = at_;
  token.position = position_;
  token.length = 0;
  token.plain = token.typed_letter = false;
  token.of_a_code = true;
  token.byte_count = 0;
  if (at_ >= text_.size()) return;
  if (options_.pass_over_lines_without_code && line_start_) {
    line_start_ = false;
    if (PassOverTextWithoutCode()) {
      token.kind = TokenKind::kOther;
      token.of_a_code = false;
      token.end = at_;
      token.length = position_ - token.position;
      if (token.length > 0) return;
    }
  }

  const CodePoint first = At(at_);
  const CharKind kind = KindOf(first.c);
  token.kind = TokenKindOf(kind);
  token.character = kind == CharKind::kMark ? MarkOf(first.c) : first.c;
  token.of_a_code = IsOfACode(first.c, kind);
  if (token.kind == TokenKind::kWord) {
    if ((first.c == U'b' || first.c == U'B') && at_ + 1 < text_.size() &&
        (text_[at_ + 1] == '\'' || text_[at_ + 1] == '"') && ReadBytesLiteral(token)) {
      return;
    }
    ReadWord(token);
  } else if (token.kind == TokenKind::kBlank) {
    do {
      at_ += At(at_).units;
      ++position_;
    } while (at_ < text_.size() && KindOf(At(at_).c) == CharKind::kBlank);
  } else {
    if (first.c == U'\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') {
      ++at_;
      ++position_;
    }
    at_ += first.units;
    ++position_;
    line_start_ = token.kind == TokenKind::kLineBreak;
  }
  token.end = at_;
  token.length = position_ - token.position;
}

namespace {

// Whether a letter that no hex digit is stands beside another letter: a word of words.
constexpr bool PlainPair(WordBits previous, WordBits bits) {
  return (previous & kLetterBits) && (bits & kLetterBits) && ((previous | bits) & kOtherLetterBit);
}

}  // namespace

// The word at at_, and what the shapes ask of it. Most of free text is words, and most of
// them ASCII: those are read by table in a loop that only gathers bits, and their values are
// worked out after, from the digits, for the words whose values count.
template <typename Unit>
void TextTokens<Unit>::ReadWord(Token& token) {
  const bool typed = options_.typed_letters;
  const std::size_t size = text_.size();
  std::size_t begin = at_;
  std::size_t prefix = 0;
  token.prefixed = false;
  // 0x, when a hex digit follows.
  if (text_[begin] == '0' && begin + 2 < size && IsPrefixX(text_[begin + 1])) {
    const char32_t after = At(begin + 2).c;
    if (typed ? TypedHexDigitValue(after) : HexDigitValue(after)) {
      token.prefixed = true;
      token.word_text[0] = '0';
      token.word_text[1] = static_cast<char>(text_[begin + 1]);
      begin += kHexPrefixLength;
      prefix = kHexPrefixLength;
    }
  }
  // Kept in locals until the end: the word's text is written as chars, which may alias
  // anything, so a field of the token would be stored and loaded again for each character.
  char* const word_text = token.word_text.data();
  const std::size_t room = token.word_text.size();
  WordBits seen = 0;        // the bits of every character
  WordBits every = 0xFFFF;  // the bits all characters have
  WordBits previous = 0;
  bool plain = false;
  std::size_t zero_likes = 0;
  const auto take = [&](WordBits bits) {
    plain |= PlainPair(previous, bits);
    previous = bits;
    seen |= bits;
    every &= bits;
    zero_likes += bits >> kZeroLikeCountShift;
  };
  // ASCII, written into the word's text while it has room, and on past it.
  std::size_t i = begin;
  const std::size_t written_end = std::min(size, begin + (room - prefix));
  for (WordBits bits; i < written_end && (bits = AsciiWordBitsOf(text_[i])) != 0; ++i) {
    word_text[prefix + (i - begin)] = static_cast<char>(text_[i]);
    take(bits);
  }
  if (i == written_end) {
    for (WordBits bits; i < size && (bits = AsciiWordBitsOf(text_[i])) != 0; ++i) take(bits);
  }
  std::size_t digits = i - begin;
  bool ascii = true;
  bool typed_letter = false;
  if (i < size && static_cast<std::make_unsigned_t<Unit>>(text_[i]) >= kFirstNonAscii) {
    // Beyond ASCII: each character decoded and looked up; the word goes on from here.
    for (std::size_t units = 0; i < size; i += units, ++digits) {
      const CodePoint point = At(i);
      units = point.units;
      const CharKind kind = KindOf(point.c);
      WordBits bits = 0;
      if (point.c < kFirstNonAscii) {
        bits = kAsciiWordBits[point.c];
        if (bits == 0) break;
        if (prefix + digits < room) word_text[prefix + digits] = static_cast<char>(point.c);
      } else {
        if (!IsWordKind(kind)) break;
        ascii = false;
        bits = kOtherLetterBit;
        if (kind == CharKind::kTypedLetter) {
          typed_letter = true;
          bits = typed ? kUpperHexBit | kOfACodeBit | kZeroLikeCountBit
                       : kTypedLetterBit | kOfACodeBit;
        }
      }
      take(bits);
    }
  }
  // The values, from the digits again: hex up to the first that is none, decimal when all are.
  std::uint64_t hex_value = 0;
  std::size_t hex_digits = 0;
  char32_t bad = 0;
  for (std::size_t at = begin; hex_digits < digits; ++hex_digits) {
    const auto unit = static_cast<std::make_unsigned_t<Unit>>(text_[at]);
    char32_t c = unit;
    std::uint8_t value = AsciiHexValue(unit);
    if (unit < kFirstNonAscii) {
      ++at;
    } else {
      const CodePoint point = At(at);
      at += point.units;
      c = point.c;
      if (typed) value = TypedHexDigitValue(c).value_or(kNotAHexDigit);
    }
    if (value == kNotAHexDigit) {
      bad = c;
      break;
    }
    if (hex_digits < kValueDigits) hex_value = hex_value * kHexBase + value;
  }
  const bool hex = hex_digits == digits;
  const bool decimal =
      !token.prefixed && (seen & ~(kDigitBit | kOfACodeBit | kZeroLikeCountBit)) == 0;
  unsigned decimal_value = 0;
  if (decimal) {
    for (std::size_t k = 0; k < std::min(digits, Token::kMaxDecimalDigits); ++k) {
      decimal_value = decimal_value * 10 + static_cast<unsigned>(text_[begin + k] - '0');
    }
  }
  const std::size_t characters = prefix + digits;
  token.hex = hex;
  token.decimal = decimal;
  token.lower = (seen & kLowerHexBit) != 0;
  token.upper = (seen & kUpperHexBit) != 0;
  token.ascii_digit = (seen & kDigitBit) != 0;
  token.lowercase = (seen & kLowerCaseBit) != 0;
  token.plain = plain;
  token.of_a_code = token.of_a_code && (every & kOfACodeBit);
  token.typed_letter = typed_letter;
  token.digits = digits;
  token.zero_likes = zero_likes;
  token.first_bad = hex_digits;
  token.bad = bad;
  token.hex_value = hex ? hex_value : 0;
  token.decimal_value = decimal_value;
  token.word_text_size = ascii && characters <= room ? static_cast<std::uint8_t>(characters) : 0;
  at_ = i;
  position_ += characters;
}

// At b' or b": reads the literal up to its closing quote, or gives up (and the b is a word)
// as soon as it cannot be a ROM code's bytes, so each attempt looks at a few characters only.
template <typename Unit>
bool TextTokens<Unit>::ReadBytesLiteral(Token& token) {
  std::size_t i = at_ + 1;
  const Unit quote = text_[i++];
  std::uint8_t count = 0;
  while (i < text_.size()) {
    const char32_t c = static_cast<std::make_unsigned_t<Unit>>(text_[i]);
    if (c == static_cast<std::make_unsigned_t<Unit>>(quote)) break;
    if (count == kMaxLiteralBytes) return false;
    if (c == U'\\') {
      if (i + 1 >= text_.size()) return false;
      const char32_t escaped = static_cast<std::make_unsigned_t<Unit>>(text_[i + 1]);
      if (escaped == U'x') {
        if (i + 2 + kEscapedHexDigits > text_.size()) return false;
        const auto high = HexDigitValue(static_cast<std::make_unsigned_t<Unit>>(text_[i + 2]));
        const auto low = HexDigitValue(static_cast<std::make_unsigned_t<Unit>>(text_[i + 3]));
        if (!high || !low) return false;
        token.bytes[count++] = static_cast<std::uint8_t>(*high * kHexBase + *low);
        i += 2 + kEscapedHexDigits;
        continue;
      }
      const int byte = EscapedByte(escaped);
      if (byte < 0) return false;
      token.bytes[count++] = static_cast<std::uint8_t>(byte);
      i += 2;
      continue;
    }
    if (c < kFirstPrintable || c > kLastPrintable) return false;
    token.bytes[count++] = static_cast<std::uint8_t>(c);
    ++i;
  }
  if (i >= text_.size()) return false;
  // All of it is ASCII, so characters and code units agree.
  token.kind = TokenKind::kBytesLiteral;
  token.of_a_code = false;
  token.byte_count = count;
  token.end = i + 1;
  token.length = token.end - token.begin;
  position_ += token.length;
  at_ = token.end;
  return true;
}

// Reads the line up to where a code can first stand (RomCodeSearchStart, which never passes
// over one), the whole line when it can hold none, and says whether it read any.
template <typename Unit>
bool TextTokens<Unit>::PassOverTextWithoutCode() {
  const Text line = text_.substr(at_, LineLength(text_.substr(at_)));
  const std::size_t start = RomCodeSearchStart(line, options_.family_given);
  if (start == 0) return false;
  // Only ASCII is passed over, so characters and code units agree.
  position_ += start;
  at_ += start;
  return true;
}

template class TextTokens<char>;
template class TextTokens<char16_t>;

}  // namespace orvik
