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

// Each byte's two digits and the blank after it, in four characters so that one store
// writes them; the fourth is written over by the next byte's first digit.
constexpr std::size_t kByteText = 3;
constexpr auto kByteTexts = [] {
  std::array<std::array<char, kByteText + 1>, 256> texts{};
  for (unsigned byte = 0; byte < texts.size(); ++byte) {
    texts[byte] = {HexDigitChar(byte / kHexBase), HexDigitChar(byte % kHexBase), ' ', ' '};
  }
  return texts;
}();
// Four characters fit at every byte but the last of a whole code.
static_assert((kRomCodeBytes - 2) * kByteText + kByteTexts[0].size() <= HexBytesText::kRoom);

}  // namespace

HexBytesText::HexBytesText(std::span<const std::uint8_t> bytes) : size_(Write(bytes, chars_)) {}

std::size_t HexBytesText::Write(std::span<const std::uint8_t> bytes, std::span<char, kRoom> out) {
  assert(bytes.size() <= kRomCodeBytes && "no more bytes than a ROM code has");
  const std::size_t count = std::min(bytes.size(), kRomCodeBytes);
  std::size_t k = 0;
  for (; k + 1 < count; ++k) {
    std::memcpy(out.data() + kByteText * k, kByteTexts[bytes[k]].data(), kByteTexts[0].size());
  }
  if (k < count) std::memcpy(out.data() + kByteText * k, kByteTexts[bytes[k]].data(), kByteText);
  return count == 0 ? 0 : kByteText * count - 1;  // no blank after the last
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
