/*
 * Converts bytes to capital hex digits and back, the high half of each byte first, with DigitValue
 * rejecting any other character by an exception.
 */
#include "hex.h"

#include <stdexcept>

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEF";

int DigitValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  throw std::invalid_argument("no hex digit: " + std::string(1, digit));
}

}  // namespace

std::string Hex(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    // 0x3C gives digits 3 and 12, hence "3C".
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

std::string Hex(std::string_view bytes) {
  return Hex(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string FromHex(std::string_view digits) {
  if (digits.size() % 2 != 0) throw std::invalid_argument("an odd number of hex digits");
  std::string bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    // The shift binds before the OR: "2f" becomes 2 << 4 | 15, which is 47.
    bytes += static_cast<char>(DigitValue(digits[i]) << 4 | DigitValue(digits[i + 1]));
  }
  return bytes;
}
