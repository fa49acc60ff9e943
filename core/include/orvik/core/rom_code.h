#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include <orvik/core/text_characters.h>

// The one value of a ROM code that romcrc, the bus and the window all hold: the seven bytes
// the check byte covers, the check byte as it came, how it was written, its verdict, its text.
namespace orvik {

// The family code and the six ID bytes: what the check byte is computed over.
inline constexpr std::size_t kRomCodeDataBytes = 7;
// The same with the check byte.
inline constexpr std::size_t kRomCodeBytes = 8;
// The 48-bit ID (the serial number) after the family code.
inline constexpr std::size_t kRomCodeIdBytes = kRomCodeDataBytes - 1;
// A byte in a list of decimals, such as Python prints: up to 255.
inline constexpr std::size_t kMaxDecimalByteDigits = 3;

enum class CheckByteVerdict {
  kAbsent,  // the code came without one: seven bytes, or a sysfs name
  kRight,
  kWrong,  // a typo, a noisy bus, a fake part, a key touched too briefly
};

// How a code was written: the key of the table of notations, defined with it
// (rom_code_notations.h), so that a new notation is one record there.
enum class RomCodeNotation : std::uint8_t;

struct RomCode {
  // Wire order: the family code, then the 48-bit ID least significant byte first.
  std::array<std::uint8_t, kRomCodeDataBytes> bytes{};
  // The eighth byte, when the code came with one; right or not.
  std::optional<std::uint8_t> check_byte;
  // The text gave the bytes the other way round (check byte first).
  bool reversed = false;
  RomCodeNotation notation{};  // the table's first: bytes one by one

  std::uint8_t family() const { return bytes.front(); }
  // The CRC-8/MAXIM of the seven bytes: the check byte a device holds.
  std::uint8_t RightCheckByte() const;
  CheckByteVerdict Verdict() const;
  // The eight bytes a device holds, with the right check byte.
  std::array<std::uint8_t, kRomCodeBytes> DeviceBytes() const;
  // The same, given the right check byte where it is known already.
  std::array<std::uint8_t, kRomCodeBytes> DeviceBytes(std::uint8_t right_check_byte) const {
    std::array<std::uint8_t, kRomCodeBytes> device;
    // By memcpy of a size known here, which is inlined where std::copy's is a call.
    static_assert(sizeof bytes + 1 == sizeof device);
    std::memcpy(device.data(), bytes.data(), sizeof bytes);
    device.back() = right_check_byte;
    return device;
  }

  // The same bytes and the same check byte as given, however written.
  bool SameCode(const RomCode& other) const {
    return bytes == other.bytes && check_byte == other.check_byte;
  }
};

// Bytes as text in fixed room, so that answering costs no allocation: two upper-case hex
// digits a byte with blanks between, "28 1D 3C 6B 05 00 00 9B".
class HexBytesText {
 public:
  static constexpr std::size_t kRoom = kRomCodeBytes * 3;  // with a blank after the last

  explicit HexBytesText(std::span<const std::uint8_t> bytes);
  // Valid while the text is: keep the text, not a temporary's view.
  std::string_view view() const { return {chars_.data(), size_}; }

  // The same text written straight into room of the caller's, for a line put together
  // there; returns its length.
  static std::size_t Write(std::span<const std::uint8_t> bytes, std::span<char, kRoom> out);

 private:
  std::array<char, kRoom> chars_{};
  std::size_t size_ = 0;
};

namespace rom_code_detail {

// Each byte's two digits and the blank after it, in four characters so that one store
// writes them; the fourth is written over by the next byte's first digit.
inline constexpr std::size_t kByteText = 3;
inline constexpr auto kByteTexts = [] {
  std::array<std::array<char, kByteText + 1>, 256> texts{};
  for (unsigned byte = 0; byte < texts.size(); ++byte) {
    texts[byte] = {HexDigitChar(byte / kHexBase), HexDigitChar(byte % kHexBase), ' ', ' '};
  }
  return texts;
}();
// Four characters fit at every byte but the last of a whole code.
static_assert((kRomCodeBytes - 2) * kByteText + kByteTexts[0].size() <= HexBytesText::kRoom);

}  // namespace rom_code_detail

// Inline, so that a caller's count of bytes unrolls the loop: every answer starts so.
inline std::size_t HexBytesText::Write(std::span<const std::uint8_t> bytes,
                                       std::span<char, kRoom> out) {
  using rom_code_detail::kByteText;
  using rom_code_detail::kByteTexts;
  assert(bytes.size() <= kRomCodeBytes && "no more bytes than a ROM code has");
  const std::size_t count = std::min(bytes.size(), kRomCodeBytes);
  std::size_t k = 0;
  for (; k + 1 < count; ++k) {
    std::memcpy(out.data() + kByteText * k, kByteTexts[bytes[k]].data(), kByteTexts[0].size());
  }
  if (k < count) std::memcpy(out.data() + kByteText * k, kByteTexts[bytes[k]].data(), kByteText);
  return count == 0 ? 0 : kByteText * count - 1;  // no blank after the last
}

// A code's canonical text: its bytes in wire order with the check byte as given, when there
// is one, last. Every reader reads it back to the same code.
HexBytesText TextOf(const RomCode& code);
// The code as a device holds it, with the right check byte.
HexBytesText DeviceTextOf(const RomCode& code);

}  // namespace orvik
