/*
 * Computes a ROM code's check byte, judges a stored one against it, and writes codes as hex text,
 * as read or with the computed byte.
 */
#include <orvik/core/rom_code.h>

#include <algorithm>
#include <cassert>
#include <cstring>

#include <orvik/core/rom_crc.h>
#include <orvik/core/text_characters.h>

namespace orvik {

std::uint8_t RomCode::RightCheckByte() const {
  return ComputeRomCrc(bytes);
}

CheckByteVerdict RomCode::Verdict() const {
  if (!check_byte) return CheckByteVerdict::kAbsent;
  return *check_byte == RightCheckByte() ? CheckByteVerdict::kRight : CheckByteVerdict::kWrong;
}

std::array<std::uint8_t, kRomCodeBytes> RomCode::DeviceBytes() const {
  return DeviceBytes(RightCheckByte());
}

// Write fills chars_ while size_ is being initialised, so chars_ must not be initialised after it.
HexBytesText::HexBytesText(std::span<const std::uint8_t> bytes) : size_(Write(bytes, chars_)) {}

HexBytesText TextOf(const RomCode& code) {
  std::array<std::uint8_t, kRomCodeBytes> bytes{};
  std::copy(code.bytes.begin(), code.bytes.end(), bytes.begin());
  // Without this return the zero fill in the last place would be written as a check byte.
  if (!code.check_byte) return HexBytesText(std::span(bytes).first(kRomCodeDataBytes));
  bytes.back() = *code.check_byte;
  return HexBytesText(bytes);
}

HexBytesText DeviceTextOf(const RomCode& code) {
  return HexBytesText(code.DeviceBytes());
}

}  // namespace orvik
