#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvik {

// What is wrong with a text of hexadecimal bytes.
enum class TextFault {
  kEmpty,            // nothing but blanks
  kTooLong,          // longer than any notation can be
  kStrayCharacter,   // neither a digit, nor a separator, nor a brace
  kBrace,            // a brace that does not enclose the whole list
  kMissingByte,      // a separator with no byte on one side, or 0x with no digits
  kMixedSeparators,  // a separator other than the first one
  kLongByte,         // a separated byte of more than two digits
  kOddDigitCount,    // digits in a row that do not make whole bytes
  kTooFewBytes,
  kTooManyBytes,
  kNumberLength,  // a 0x number of neither 14 nor 16 digits
  kPrefix,        // 0x on some bytes and not on others, or missing in braces
  kNoCode,        // words without a ROM code among them
  kBareId,        // a 48-bit ID of 12 digits, which needs a family code given with it
  kTwoCodes,      // two different ROM codes where one was meant
};

// A message in fixed room, so that an error costs no allocation: a batch of unreadable
// lines is answered as fast as one of codes. No message comes near the room; longer text
// would be cut.
class TextMessage {
 public:
  static constexpr std::size_t kRoom = 160;

  // Not `= default`: a message is made for every line that holds no code, and only its first
  // size_ characters are ever read, so its room is left as it is rather than cleared.
  TextMessage() {}
  TextMessage(std::string_view text) { Append(text); }  // NOLINT: from literals and strings
  TextMessage(const char* text) : TextMessage(std::string_view(text)) {}
  TextMessage(const std::string& text) : TextMessage(std::string_view(text)) {}

  TextMessage& Append(std::string_view text);
  TextMessage& Append(std::size_t number);

  std::string_view view() const { return {chars_.data(), size_}; }
  operator std::string_view() const { return view(); }
  operator std::string() const { return std::string(view()); }
  bool empty() const { return size_ == 0; }
  bool operator==(std::string_view other) const { return view() == other; }

 private:
  std::array<char, kRoom> chars_;  // the first size_ hold the message
  std::size_t size_ = 0;
};

// The words of an error's message, as a key, so that the window can say them in the user's
// language; FaultMessage gives them in English.
enum class FaultWords : std::uint8_t {
  kNothingToRead,
  kNoBytesInBrackets,
  kStray,
  kBracketFollowed,
  kBracketInside,
  kBracketUnopened,
  kBracketUnclosed,
  kBracketNotUsed,
  kTwoSeparators,
  kSeparatorFirst,
  kSeparatorLast,
  kNoDigitsAfterPrefix,
  kMixedSeparators,  // number: the first separator's mark, or 0 for a blank
  kLongByte,
  kLongPrefixedByte,
  kShortByte,
  kDecimalByte,
  kOddDigits,    // number: the digits
  kTooFewBytes,  // number: the bytes
  kTooManyBytes,
  kNumberLength,  // number: the digits, or 0 for more than a code has
  kEveryBytePrefixed,
  kPrefixNotFirst,
  kPrefixOnlyFirst,
  kQuotes,
  kBareId,
  kNoCode,
  kTooLong,   // number: the most characters a text of one code may have
  kTwoCodes,  // the message goes on with the two codes
};
inline constexpr std::size_t kFaultWordsCount = static_cast<std::size_t>(FaultWords::kTwoCodes) + 1;

// The words in English, lower case, as romcrc prints them.
TextMessage FaultMessage(FaultWords words, std::size_t number);

struct TextError {
  TextFault fault = TextFault::kEmpty;
  // Counted in characters (code points) from 0: the offending character, or, when there is
  // none (the text ended too early), where one was missing.
  std::size_t position = 0;
  std::optional<char32_t> character;
  TextMessage message;                            // English, lower case, without the position
  FaultWords words = FaultWords::kNothingToRead;  // the message's, as a key
  std::size_t number = 0;                         // the number the words hold, if any
};

}  // namespace orvik
