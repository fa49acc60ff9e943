#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include <orvik/core/text_error.h>

namespace orvik {

// The family code and the six ID bytes: what the check byte is computed over.
inline constexpr std::size_t kRomCodeDataBytes = 7;
// The same with the check byte.
inline constexpr std::size_t kRomCodeBytes = 8;
// No notation of a whole ROM code needs more (UTF-16) characters; longer text is read only
// for a code among other words.
inline constexpr std::size_t kMaxRomCodeTextLength = 200;
// A byte in a list of decimals, such as Python prints: up to 255.
inline constexpr std::size_t kMaxDecimalByteDigits = 3;

enum class RomCodeNotation {
  kSeparated,      // 28 1D 3C 6B 05 00 00 9B, 28:1D:3C:6B:5:0:0, 0x28, 0x1D, ...
  kContinuous,     // 281D3C6B0500009B
  kCArray,         // { 0x28, 0x1D, 0x3C, 0x6B, 0x5, 0x0, 0x0, 0x9B }
  kLinuxName,      // 28-0000056b3c1d (sysfs), 28.0000056b3c1d.9b, 28.0000056b3c1d crc 9b (log)
  kNumber,         // 0x9b0000056b3c1d28: 64 bits, check byte first
  kOwfsName,       // 28.1D3C6B050000, 28.1D3C6B050000.9B, 28.1D3C6B0500009B: the ID in wire order
  kBytesRepr,      // b'(\x1d<k\x05\x00\x00\x9b', as Python prints bytes
  kHexStringList,  // ['0x28', '0x1d', ...]
  kDecimalList,    // [40, 29, 60, 107, 5, 0, 0, 155]
  kBareId,         // 0000056B3C1D with the family code given apart: the ID as a number
};

struct RomCode {
  // Wire order: the family code, then the 48-bit ID least significant byte first.
  std::array<std::uint8_t, kRomCodeDataBytes> bytes{};
  // The eighth byte, when the text had one; right or not (compare ComputeRomCrc(bytes)).
  std::optional<std::uint8_t> check_byte;
  // The text gave the bytes backwards (check byte first), and only that order's check
  // byte is right.
  bool reversed = false;
  RomCodeNotation notation = RomCodeNotation::kSeparated;
};

using RomCodeTextResult = std::variant<RomCode, TextError>;

// The one code of a text: ReadOneRomCode (rom_code_finder.h) without the finder's extras.
// A whole text in one of the notations above may use the letters of typing (lower case and
// the Russian-layout ф и с в у а count as A-F); a code among other words must be written in
// ASCII hex digits, so that words such as "Data" or "сафа" stay words.
RomCodeTextResult ReadRomCodeText(std::u16string_view text);

}  // namespace orvik
