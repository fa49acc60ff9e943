#include "rom_names.h"

#include <algorithm>

#include <orvik/core/text_characters.h>

namespace orvik::bus {
namespace {

constexpr std::size_t kDigitsPerByte = 2;
constexpr std::size_t kFamilyDigits = kDigitsPerByte;
constexpr std::size_t kIdBytes = kRomCodeDataBytes - 1;
constexpr std::size_t kNameLength = kFamilyDigits + 1 + kIdBytes * kDigitsPerByte;
constexpr char kSysfsSeparator = '-';
constexpr char kOwfsSeparator = '.';

// Reads DIGITS, two to a byte, into BYTES, which they must fill exactly.
bool ReadHexPairs(std::string_view digits, std::span<std::uint8_t> bytes) {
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
std::optional<RomData> ReadName(std::string_view name, char separator) {
  RomData data{};
  if (name.size() != kNameLength || name[kFamilyDigits] != separator) return std::nullopt;
  if (!ReadHexPairs(name.substr(0, kFamilyDigits), std::span(data).first(1)) ||
      !ReadHexPairs(name.substr(kFamilyDigits + 1), std::span(data).subspan(1))) {
    return std::nullopt;
  }
  return data;
}

}  // namespace

std::optional<RomData> ParseSysfsName(std::string_view name) {
  auto data = ReadName(name, kSysfsSeparator);
  if (data) std::reverse(data->begin() + 1, data->end());
  return data;
}

std::optional<RomData> ParseOwfsName(std::string_view name) {
  return ReadName(name, kOwfsSeparator);
}

std::optional<RomBytes> ParseOwfsAddress(std::string_view text) {
  RomBytes bytes{};
  if (!ReadHexPairs(text, bytes)) return std::nullopt;
  return bytes;
}

std::string HexBytesText(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += HexDigitChar(byte / kHexBase);
    text += HexDigitChar(byte % kHexBase);
  }
  return text;
}

}  // namespace orvik::bus
