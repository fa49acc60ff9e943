#pragma once

#include <cstddef>
#include <optional>
#include <string>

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

struct TextError {
  TextFault fault = TextFault::kEmpty;
  // Counted in characters (code points) from 0: the offending character, or, when there is
  // none (the text ended too early), where one was missing.
  std::size_t position = 0;
  std::optional<char32_t> character;
  std::string message;  // English, lower case, without the position
};

}  // namespace orvik
