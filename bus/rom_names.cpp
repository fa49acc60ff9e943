/*
 * Reads the kernel's and OWFS's spellings of a device into a RomCode, or gives nullopt for text
 * that departs from the form in length, separator or digits. Both name forms go through ReadName
 * and differ in separator and byte order; ReadHexPairs reads the digits of all three forms.
 */
#include "rom_names.h"

#include <algorithm>
#include <array>
#include <span>

#include <orvik/core/rom_code_notations.h>
#include <orvik/core/text_characters.h>

namespace orvik::bus {
namespace {

constexpr std::size_t kDigitsPerByte = 2;
constexpr std::size_t kFamilyDigits = kDigitsPerByte;
constexpr std::size_t kIdBytes = kRomCodeDataBytes - 1;
// 2 family digits, the separator and 12 ID digits: 15 characters.
constexpr std::size_t kNameLength = kFamilyDigits + 1 + kIdBytes * kDigitsPerByte;
constexpr char kSysfsSeparator = '-';
constexpr char kOwfsSeparator = '.';

// Reads DIGITS, two to a byte, into BYTES, which they must fill exactly.
bool ReadHexPairs(std::string_view digits, std::span<std::uint8_t> bytes) {
  // Checked first, so that the indexes below stay inside DIGITS. On a bad digit later, BYTES may
  // already be partly filled.
  if (digits.size() != bytes.size() * kDigitsPerByte) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto high = HexDigitValue(static_cast<unsigned char>(digits[i * kDigitsPerByte]));
    const auto low = HexDigitValue(static_cast<unsigned char>(digits[i * kDigitsPerByte + 1]));
    if (!high || !low) return false;
    bytes[i] = static_cast<std::uint8_t>(*high * kHexBase + *low);
  }
  return true;
}

// The family code and the six ID bytes as written, around SEPARATOR.
std::optional<RomCode> ReadName(std::string_view name, char separator, RomCodeNotation notation) {
  RomCode code;
  code.notation = notation;
  // The length is tested before the separator, so a short or empty name is never indexed.
  if (name.size() != kNameLength || name[kFamilyDigits] != separator) return std::nullopt;
  if (!ReadHexPairs(name.substr(0, kFamilyDigits), std::span(code.bytes).first(1)) ||
      !ReadHexPairs(name.substr(kFamilyDigits + 1), std::span(code.bytes).subspan(1))) {
    return std::nullopt;
  }
  return code;
}

}  // namespace

std::optional<RomCode> ParseSysfsName(std::string_view name) {
  auto code = ReadName(name, kSysfsSeparator, RomCodeNotation::kLinuxName);
  // The family byte stays in front: 28 00 00 05 6B 3C 1D becomes 28 1D 3C 6B 05 00 00, the same
  // bytes ParseOwfsName gives for that device.
  if (code) std::reverse(code->bytes.begin() + 1, code->bytes.end());
  return code;
}

std::optional<RomCode> ParseOwfsName(std::string_view name) {
  return ReadName(name, kOwfsSeparator, RomCodeNotation::kOwfsName);
}

std::optional<RomCode> ParseOwfsAddress(std::string_view text) {
  // Eight bytes are read here first, since a RomCode keeps the check byte apart from its seven
  // others. It is stored as written, not compared with them.
  std::array<std::uint8_t, kRomCodeBytes> bytes{};
  if (!ReadHexPairs(text, bytes)) return std::nullopt;
  RomCode code;
  std::copy_n(bytes.begin(), kRomCodeDataBytes, code.bytes.begin());
  code.check_byte = bytes.back();
  code.notation = RomCodeNotation::kContinuous;
  return code;
}

}  // namespace orvik::bus
