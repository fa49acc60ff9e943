#pragma once

#include <optional>
#include <string_view>

#include <orvik/core/rom_code.h>

// The strict forms in which the kernel and OWFS name a device; nothing else is read here.
// Either case of the hex digits is taken: the kernel writes lower case, OWFS upper case.
namespace orvik::bus {

// "28-0000056b3c1d": the family code, a hyphen, then the 48-bit ID as a number, most
// significant byte first, so the ID's bytes are backwards against the wire. No check byte.
std::optional<RomCode> ParseSysfsName(std::string_view name);

// "28.1D3C6B050000": the family code, a dot, then the six ID bytes in wire order.
std::optional<RomCode> ParseOwfsName(std::string_view name);

// "281D3C6B0500009B", owserver's address property: the whole code in wire order.
std::optional<RomCode> ParseOwfsAddress(std::string_view text);

}  // namespace orvik::bus
