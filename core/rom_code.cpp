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
  std::array<std::uint8_t, kRomCodeBytes> device{};
  std::copy(bytes.begin(), bytes.end(), device.begin());
  device.back() = RightCheckByte();
  return device;
}

namespace {

// Each byte's two digits and the blank after it, written three at a time.
constexpr auto kByteTexts = [] {
  std::array<std::array<char, 3>, 256> texts{};
  for (unsigned byte = 0; byte < texts.size(); ++byte) {
    texts[byte] = {HexDigitChar(byte / kHexBase), HexDigitChar(byte % kHexBase), ' '};
  }
  return texts;
}();

}  // namespace

HexBytesText::HexBytesText(std::span<const std::uint8_t> bytes) {
  assert(bytes.size() <= kRomCodeBytes && "no more bytes than a ROM code has");
  const std::size_t count = std::min(bytes.size(), kRomCodeBytes);
  for (std::size_t k = 0; k < count; ++k) {
    std::memcpy(chars_.data() + 3 * k, kByteTexts[bytes[k]].data(), 3);
  }
  size_ = count == 0 ? 0 : 3 * count - 1;  // no blank after the last
}

HexBytesText TextOf(const RomCode& code) {
  std::array<std::uint8_t, kRomCodeBytes> bytes{};
  std::copy(code.bytes.begin(), code.bytes.end(), bytes.begin());
  if (!code.check_byte) return HexBytesText(std::span(bytes).first(kRomCodeDataBytes));
  bytes.back() = *code.check_byte;
  return HexBytesText(bytes);
}

HexBytesText DeviceTextOf(const RomCode& code) {
  return HexBytesText(code.DeviceBytes());
}

}  // namespace orvik
