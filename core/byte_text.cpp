/*
 * Converts between a byte and its hexadecimal text, reading leniently and writing a fixed width.
 */
#include <orvik/core/byte_text.h>

#include <orvik/core/text_characters.h>

namespace orvik {

std::uint8_t ParseBoxByte(std::u16string_view text) {
  unsigned value = 0;
  for (char16_t c : text.substr(0, kByteTextLength)) {
    const auto digit = HexDigitValue(c);
    // Keeps what was read so far: "4G" gives 0x04, not 0x40.
    if (!digit) break;
    value = value * kHexBase + *digit;
  }
  return static_cast<std::uint8_t>(value);
}

std::u16string FormatByteText(std::uint8_t value) {
  return {static_cast<char16_t>(HexDigitChar(value / kHexBase)),
          static_cast<char16_t>(HexDigitChar(value % kHexBase))};
}

}  // namespace orvik
