/*
 * Reads a list of hexadecimal bytes, with or without separators, 0x prefixes and enclosing braces,
 * and returns either the bytes or the error that stopped it. ReadHexBytes takes one token at a
 * time and carries a small state between them: the braces seen, a separator still waiting for its
 * byte, and whether a byte came since the last separator. ByteOf converts digits only after their
 * word has passed the checks.
 */
#include <orvik/core/hex_bytes.h>

#include <optional>

#include <orvik/core/text_characters.h>

#include "text_tokens.h"

namespace orvik {
namespace {

constexpr std::size_t kByteDigits = Token::kByteTextDigits;

TextError Fault(TextFault fault, std::size_t position, std::optional<char32_t> character,
                TextMessage message) {
  return {fault, position, character, message};
}

// The value of the digits of a word of hex, as typing reads them, from the text itself: a word
// of --data may hold any number of bytes.
std::uint8_t ByteOf(std::u16string_view digits) {
  unsigned value = 0;
  // The digit's value is used without a test, so callers may pass only digits of a word already
  // found to be hex. "3F" gives 3 * 16 + 15 = 63.
  for (char16_t digit : digits) value = value * kHexBase + *TypedHexDigitValue(digit);
  return static_cast<std::uint8_t>(value);
}

}  // namespace

std::variant<std::vector<std::uint8_t>, TextError> ReadHexBytes(std::u16string_view text) {
  std::vector<std::uint8_t> bytes;
  TextTokens<char16_t> tokens(text, {.typed_letters = true});
  Token token;
  bool braced = false;
  bool closed = false;
  // A separator with no byte after it yet.
  struct Mark {
    std::size_t position = 0;
    char32_t character = 0;
  };
  std::optional<Mark> mark;
  bool byte_before = false;  // a byte since the start or the last separator
  for (tokens.Next(token); token.kind != TokenKind::kEnd; tokens.Next(token)) {
    // Blanks leave the state alone, so "12 34" and "12 , 34" give the same two bytes.
    if (token.kind == TokenKind::kBlank || token.kind == TokenKind::kLineBreak) continue;
    if (closed) {
      return Fault(TextFault::kBrace, token.position, token.character,
                   "nothing may follow the closing brace");
    }
    if (token.Is(TokenKind::kOpen, U'{')) {
      // Each condition covers a case of its own: after a separator byte_before is false again, and
      // directly after a first brace only braced is set.
      if (byte_before || mark || braced) {
        return Fault(TextFault::kBrace, token.position, token.character,
                     "a brace may only open the whole list");
      }
      braced = true;
      continue;
    }
    if (token.Is(TokenKind::kClose, U'}')) {
      if (!braced) {
        return Fault(TextFault::kBrace, token.position, token.character,
                     "a closing brace without an opening one");
      }
      // As in C, a comma may end the list.
      if (mark && mark->character != U',') {
        return Fault(TextFault::kMissingByte, mark->position, mark->character,
                     "no byte after this separator");
      }
      // Otherwise the comma just accepted in "{12,}" would be reported as an error after the loop.
      mark.reset();
      closed = true;
      continue;
    }
    if (token.kind == TokenKind::kMark) {
      // Tested before byte_before, which is also false after a separator; in the other order
      // "12,,34" would be reported as having no byte before the separator.
      if (mark) {
        return Fault(TextFault::kMissingByte, token.position, token.character,
                     "no byte between two separators");
      }
      if (!byte_before) {
        return Fault(TextFault::kMissingByte, token.position, token.character,
                     "no byte before this separator");
      }
      mark = Mark{token.position, token.character};
      byte_before = false;
      continue;
    }
    if (token.kind != TokenKind::kWord || !token.hex) {
      const bool word = token.kind == TokenKind::kWord;
      // In a word the error points at the first bad character, counted from after any prefix; for
      // another token it points at the token itself.
      return Fault(TextFault::kStrayCharacter,
                   word ? token.DigitsPosition() + token.first_bad : token.position,
                   word ? token.bad : token.character, "not a hexadecimal digit or separator");
    }
    // Counting back from the end of the word leaves out a 0x prefix.
    const std::u16string_view digits =
        text.substr(token.end - token.digits, token.digits);  // the digits are single units
    // For "0x123" the error points at the 3, the first digit too many.
    if (token.prefixed && digits.size() > kByteDigits) {
      return Fault(TextFault::kLongByte, token.DigitsPosition() + kByteDigits, digits[kByteDigits],
                   "a byte after 0x has at most two digits");
    }
    // A single digit is a byte of its own; longer runs are read in pairs.
    const std::size_t step = digits.size() == 1 ? 1 : kByteDigits;
    // "1234" gives 0x12 and 0x34, while "123" leaves a digit over and is refused, since it could
    // be split in two ways.
    if (digits.size() % step != 0) {
      TextMessage message;
      message.Append(digits.size())
          .Append(" digits in a row; without separators every byte needs two digits");
      return Fault(TextFault::kOddDigitCount, token.End(), std::nullopt, message);
    }
    for (std::size_t i = 0; i < digits.size(); i += step)
      bytes.push_back(ByteOf(digits.substr(i, step)));
    mark.reset();
    byte_before = true;
  }
  // Comes before the test for a pending separator, so "{12," is reported for its brace, not its
  // comma.
  if (braced && !closed) {
    return Fault(TextFault::kBrace, token.position, std::nullopt,
                 "the opening brace is never closed");
  }
  if (mark) {
    return Fault(TextFault::kMissingByte, mark->position, mark->character,
                 "no byte after this separator");
  }
  // Blank text and "{}" both end here, as neither breaks an earlier rule.
  if (bytes.empty())
    return Fault(TextFault::kEmpty, token.position, std::nullopt, "nothing to read");
  return bytes;
}

}  // namespace orvik
