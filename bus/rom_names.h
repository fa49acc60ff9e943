#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <orvik/core/rom_code.h>

// The strict forms in which the kernel and OWFS name a device; nothing else is read here.
// Either case of the hex digits is taken: the kernel writes lower case, OWFS upper case.
namespace orvik::bus {

using RomData = std::array<std::uint8_t, kRomCodeDataBytes>;
using RomBytes = std::array<std::uint8_t, kRomCodeBytes>;

// "28-0000056b3c1d": the family code, a hyphen, then the 48-bit ID as a number, most
// significant byte first, so the ID's bytes are backwards against the wire.
std::optional<RomData> ParseSysfsName(std::string_view name);

// "28.1D3C6B050000": the family code, a dot, then the six ID bytes in wire order.
std::optional<RomData> ParseOwfsName(std::string_view name);

// "281D3C6B0500009B", owserver's address property: the whole code in wire order.
std::optional<RomBytes> ParseOwfsAddress(std::string_view text);

// "28 1D 3C", as romcrc prints bytes.
std::string HexBytesText(std::span<const std::uint8_t> bytes);

}  // namespace orvik::bus
