/*
 * Turns the reader's fault codes and notations into translated text. WhyNoCode builds the whole
 * message around what Words says of the fault, adding the character and its position where the
 * error has one; Tool works apart from them and names who writes a notation. Both switches go
 * without a default branch, which lets a compiler warn of an enumerator that has no case.
 */
#include "reader_words.h"

#include <orvik/core/rom_code.h>

namespace orvik {
namespace {

constexpr std::size_t kDataDigits = kRomCodeDataBytes * 2;
constexpr std::size_t kCodeDigits = kRomCodeBytes * 2;

}  // namespace

QString ReaderWords::WhyNoCode(const TextError& error) {
  // Handled first, since the usual form would say the same thing twice: "No ROM code: no ROM code
  // in the text".
  if (error.words == FaultWords::kNoCode) return tr("No ROM code in the text");
  const QString words = Words(error.words, error.number);
  // Without a character there is no place to point to. With one, position 9 is shown as character
  // 10, and the character and the words go in through one arg call, so neither is searched for
  // place markers.
  if (!error.character) return tr("No ROM code: %1").arg(words);
  // Positions count from 1, as romcrc says them.
  return tr("No ROM code: character %1 '%2': %3")
      .arg(error.position + 1)
      .arg(QString::fromUcs4(&*error.character, 1), words);
}

// What number means depends on the fault: a count of digits or bytes, a length limit, or the
// UTF-16 unit of a separator; many faults ignore it. For kMixedSeparators and kNumberLength, zero
// has a meaning of its own.
QString ReaderWords::Words(FaultWords words, std::size_t number) {
  const auto n = static_cast<int>(number);
  // Each arg call fills the lowest marker left, so the order is the count, the bytes without the
  // check byte, then all bytes.
  const auto count_rule = [](const QString& count) {
    return tr("%1; a ROM code has %2, or %3 with its check byte")
        .arg(count)
        .arg(kRomCodeDataBytes)
        .arg(kRomCodeBytes);
  };
  switch (words) {
    case FaultWords::kNothingToRead:
      return tr("nothing to read");
    case FaultWords::kNoBytesInBrackets:
      return tr("no bytes between the braces");
    case FaultWords::kStray:
      return tr("not a hexadecimal digit or separator");
    case FaultWords::kBracketFollowed:
      return tr("nothing may follow the closing brace");
    case FaultWords::kBracketInside:
      return tr("a brace may only open the whole list");
    case FaultWords::kBracketUnopened:
      return tr("a closing brace without an opening one");
    case FaultWords::kBracketUnclosed:
      return tr("the opening brace is never closed");
    case FaultWords::kBracketNotUsed:
      return tr("no notation of a ROM code writes its bytes in these brackets");
    case FaultWords::kTwoSeparators:
      return tr("no byte between two separators");
    case FaultWords::kSeparatorFirst:
      return tr("no byte before this separator");
    case FaultWords::kSeparatorLast:
      return tr("no byte after this separator");
    case FaultWords::kNoDigitsAfterPrefix:
      return tr("no digits after 0x");
    case FaultWords::kMixedSeparators:
      // Zero stands for a blank, which would be hard to see between quotes; 44 gives ','.
      return number == 0 ? tr("not the same separator as the first one, a blank")
                         : tr("not the same separator as the first one, '%1'")
                               .arg(QChar(static_cast<char16_t>(number)));
    case FaultWords::kLongByte:
      return tr("a separated byte has at most two digits");
    case FaultWords::kLongPrefixedByte:
      return tr("a byte after 0x has at most two digits");
    case FaultWords::kShortByte:
      return tr("between dots or hyphens every byte has two digits");
    case FaultWords::kDecimalByte:
      return tr("a byte in decimal is at most 255, without 0x");
    case FaultWords::kOddDigits:
      return tr("%n digits in a row; without separators every byte needs two digits", nullptr, n);
    case FaultWords::kTooFewBytes:
      // With no translation loaded, tr fills in %n but picks no plural form, so one byte needs a
      // source text of its own.
      return count_rule(number == 1 ? tr("%n byte", nullptr, n) : tr("%n bytes", nullptr, n));
    case FaultWords::kTooManyBytes:
      // Only the limit is told here; number is not used.
      return count_rule(tr("more than %1 bytes").arg(kRomCodeBytes));
    case FaultWords::kNumberLength:
      // Zero means more digits than a code can have, without an exact count. Either branch fills
      // its own %1 and leaves %2 and %3 to the two calls they share: 15 gives "15 digits after
      // 0x", followed by the two valid lengths.
      return (number == 0 ? tr("more than %1 digits after 0x; a ROM code as a number has %2 "
                               "digits, or %3 without its check byte")
                                .arg(kCodeDigits)
                          : tr("%1 digits after 0x; a ROM code as a number has %2 digits, or %3 "
                               "without its check byte")
                                .arg(number))
          .arg(kCodeDigits)
          .arg(kDataDigits);
    case FaultWords::kEveryBytePrefixed:
      return tr("every byte of a C array needs 0x");
    case FaultWords::kPrefixNotFirst:
      return tr("0x here, but not on the first byte");
    case FaultWords::kPrefixOnlyFirst:
      return tr("no 0x here, but on the first byte");
    case FaultWords::kQuotes:
      return tr("quotes around some bytes but not others");
    case FaultWords::kBareId:
      return tr("a 48-bit ID without its family code");
    case FaultWords::kNoCode:
      return tr("no ROM code in the text");
    case FaultWords::kTooLong:
      return tr("longer than %1 characters").arg(number);
    case FaultWords::kTwoCodes:
      return tr("two different ROM codes");
  }
  // Reached only by a value that has no case above; WhyNoCode would then end with nothing after
  // its last colon.
  return {};
}

QString ReaderWords::Tool(RomCodeNotation notation) {
  switch (notation) {
    case RomCodeNotation::kSeparated:
      return tr("1-Wire libraries");
    case RomCodeNotation::kContinuous:
      return tr("DigiTemp");
    case RomCodeNotation::kCArray:
      return tr("Arduino");
    case RomCodeNotation::kLinuxName:
      return tr("Linux kernel");
    case RomCodeNotation::kNumber:
      return tr("ESPHome");
    case RomCodeNotation::kOwfsName:
      return tr("OWFS");
    case RomCodeNotation::kBytesRepr:
      return tr("MicroPython");
    case RomCodeNotation::kHexStringList:
      return tr("CircuitPython");
    case RomCodeNotation::kDecimalList:
      return tr("Python");
    // Two notations share this name, so the result does not tell them apart.
    case RomCodeNotation::kBareId:
    case RomCodeNotation::kTasmotaJson:
      return tr("Tasmota");
  }
  return {};
}

}  // namespace orvik
