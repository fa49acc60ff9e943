#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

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

// A code's canonical text: its bytes in wire order with the check byte as given, when there
// is one, last. Every reader reads it back to the same code.
HexBytesText TextOf(const RomCode& code);
// The code as a device holds it, with the right check byte.
HexBytesText DeviceTextOf(const RomCode& code);

}  // namespace orvik
