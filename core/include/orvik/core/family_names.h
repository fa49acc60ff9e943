#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvik {

// The device that a family code stands for, in the maker's part numbers ("DS18B20"); nothing
// for a family not in the table of common devices.
std::optional<std::string_view> FamilyName(std::uint8_t family);

// The family code of a device the table names by any one of its part numbers, in either case
// ("DS18B20" gives 28, "MAX31850" 3B).
std::optional<std::uint8_t> FamilyCodeOf(std::string_view name);

}  // namespace orvik
