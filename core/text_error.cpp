/*
 * Builds the wording of text errors in fixed room. TextMessage appends text and numbers one after
 * another, and FaultMessage turns a fault's words and its one number into a sentence, so a reader
 * can carry those two values and have the text made later. What the number means depends on the
 * words it comes with.
 */
#include <orvik/core/text_error.h>

#include <algorithm>
#include <cassert>

#include <orvik/core/decimal_text.h>
#include <orvik/core/rom_code.h>

namespace orvik {

TextMessage& TextMessage::Append(std::string_view text) {
  // Every message the readers write fits with room to spare; one that did not would be
  // cut short, which the debug builds of the tests must not let pass.
  assert(text.size() <= kRoom - size_ && "a text error's message outgrew its room");
  // Without the assertion, only what still fits is copied. The size therefore never passes kRoom,
  // and the subtraction can't wrap below zero.
  const std::size_t taken = std::min(text.size(), kRoom - size_);
  std::copy_n(text.begin(), taken, chars_.begin() + static_cast<std::ptrdiff_t>(size_));
  size_ += taken;
  // Returns the message itself, so that calls can be chained.
  return *this;
}

TextMessage& TextMessage::Append(std::size_t number) {
  // The temporary DecimalText lives until the end of this statement, by which time its characters
  // have been copied.
  return Append(DecimalText(number).view());
}

namespace {

constexpr std::size_t kByteDigits = 2;
constexpr std::size_t kDataDigits = kRomCodeDataBytes * kByteDigits;
constexpr std::size_t kCodeDigits = kRomCodeBytes * kByteDigits;

}  // namespace

// The number is a count of digits or bytes, a length limit or a separator's character code, and
// the cases that don't need it ignore it. Zero has a meaning of its own for mixed separators and
// for the length of a number.
TextMessage FaultMessage(FaultWords words, std::size_t number) {
  TextMessage message;
  // Appends to the message above by reference, so it must be called after the count it completes.
  const auto byte_count_rule = [&] {
    message.Append("; a ROM code has ")
        .Append(kRomCodeDataBytes)
        .Append(", or ")
        .Append(kRomCodeBytes)
        .Append(" with its check byte");
  };
  // There is no default, so words without a case would give an empty message; a new value of
  // FaultWords needs its case here.
  switch (words) {
    case FaultWords::kNothingToRead:
      message.Append("nothing to read");
      break;
    case FaultWords::kNoBytesInBrackets:
      message.Append("no bytes between the braces");
      break;
    case FaultWords::kStray:
      message.Append("not a hexadecimal digit or separator");
      break;
    case FaultWords::kBracketFollowed:
      message.Append("nothing may follow the closing brace");
      break;
    case FaultWords::kBracketInside:
      message.Append("a brace may only open the whole list");
      break;
    case FaultWords::kBracketUnopened:
      message.Append("a closing brace without an opening one");
      break;
    case FaultWords::kBracketUnclosed:
      message.Append("the opening brace is never closed");
      break;
    case FaultWords::kBracketNotUsed:
      message.Append("no notation of a ROM code writes its bytes in these brackets");
      break;
    case FaultWords::kTwoSeparators:
      message.Append("no byte between two separators");
      break;
    case FaultWords::kSeparatorFirst:
      message.Append("no byte before this separator");
      break;
    case FaultWords::kSeparatorLast:
      message.Append("no byte after this separator");
      break;
    case FaultWords::kNoDigitsAfterPrefix:
      message.Append("no digits after 0x");
      break;
    case FaultWords::kMixedSeparators:
      message.Append("not the same separator as the first one, ");
      // Zero stands for a blank, as no mark has that code; 58 gives ':' in quotes.
      if (number == 0) {
        message.Append("a blank");
      } else {
        // The cast keeps a single char, so the mark has to be ASCII. The array isn't terminated,
        // hence the explicit length below.
        const char mark[] = {'\'', static_cast<char>(number), '\''};
        message.Append({mark, sizeof mark});
      }
      break;
    case FaultWords::kLongByte:
      message.Append("a separated byte has at most two digits");
      break;
    case FaultWords::kLongPrefixedByte:
      message.Append("a byte after 0x has at most two digits");
      break;
    case FaultWords::kShortByte:
      message.Append("between dots or hyphens every byte has two digits");
      break;
    case FaultWords::kDecimalByte:
      message.Append("a byte in decimal is at most 255, without 0x");
      break;
    case FaultWords::kOddDigits:
      // The number is how many digits were found: 15 gives "15 digits in a row".
      message.Append(number).Append(
          " digits in a row; without separators every byte needs two digits");
      break;
    case FaultWords::kTooFewBytes:
      // Whole bytes found: 1 gives "1 byte", while 0 and 5 take the plural.
      message.Append(number).Append(number == 1 ? " byte" : " bytes");
      byte_count_rule();
      break;
    case FaultWords::kTooManyBytes:
      // The number isn't used: the limit is said, not how many bytes there were.
      message.Append("more than ").Append(kRomCodeBytes).Append(" bytes");
      byte_count_rule();
      break;
    case FaultWords::kNumberLength:
      // Zero means too many digits, so just the limit of 16 is named. Otherwise the number is the
      // count found: 12 gives "12 digits after 0x", followed by the two lengths allowed.
      if (number == 0) {
        message.Append("more than ").Append(kCodeDigits);
      } else {
        message.Append(number);
      }
      message.Append(" digits after 0x; a ROM code as a number has ")
          .Append(kCodeDigits)
          .Append(" digits, or ")
          .Append(kDataDigits)
          .Append(" without its check byte");
      break;
    case FaultWords::kEveryBytePrefixed:
      message.Append("every byte of a C array needs 0x");
      break;
    case FaultWords::kPrefixNotFirst:
      message.Append("0x here, but not on the first byte");
      break;
    case FaultWords::kPrefixOnlyFirst:
      message.Append("no 0x here, but on the first byte");
      break;
    case FaultWords::kQuotes:
      message.Append("quotes around some bytes but not others");
      break;
    case FaultWords::kBareId:
      message.Append("a 48-bit ID without its family code");
      break;
    case FaultWords::kNoCode:
      message.Append("no ROM code in the text");
      break;
    case FaultWords::kTooLong:
      // Here the number is the limit that was passed, not the length of the text.
      message.Append("longer than ").Append(number).Append(" characters");
      break;
    case FaultWords::kTwoCodes:
      message.Append("two different ROM codes");
      break;
  }
  return message;
}

}  // namespace orvik
