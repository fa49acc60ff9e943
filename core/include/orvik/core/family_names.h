#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orvik {

struct FamilyRecord {
  std::uint8_t code;
  std::string_view name;  // part numbers, separated by '/' where one code serves several
};

// The common devices, in the order of their family codes.
std::span<const FamilyRecord> CommonFamilies();

// The device that a family code stands for, in the maker's part numbers ("DS18B20"); nothing
// for a family not in the table of common devices.
std::optional<std::string_view> FamilyName(std::uint8_t family);

// The family code of a device the table names by any one of its part numbers, in either case
// ("DS18B20" gives 28, "MAX31850" 3B).
std::optional<std::uint8_t> FamilyCodeOf(std::string_view name);

}  // namespace orvik
