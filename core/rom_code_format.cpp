/*
 * Joins a code's bytes with single spaces, data first, then the check byte only where one is
 * stored.
 */
#include <orvik/core/rom_code_format.h>

#include <orvik/core/byte_text.h>

namespace orvik {

std::u16string FormatRomCode(const RomCode& code) {
  std::u16string text;
  for (std::uint8_t byte : code.bytes) {
    if (!text.empty()) text += u' ';
    text += FormatByteText(byte);
  }
  if (code.check_byte) text += u' ' + FormatByteText(*code.check_byte);
  return text;
}

}  // namespace orvik
