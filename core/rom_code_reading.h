#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include <orvik/core/rom_code_finder.h>

// One way of reading the bytes a text gave, and the evidence that picks among several.
namespace orvik {

struct RomCodeReading {
  std::array<std::uint8_t, kRomCodeBytes> bytes{};  // wire order
  bool has_check_byte = false;
  RomCodeNotation notation = RomCodeNotation::kSeparated;
  bool reversed = false;
  // The notation's own convention points to this reading (the written order of a run of
  // bytes, upper case for OWFS, lower case and `crc xx` for the kernel).
  bool conventional = false;

  bool CheckByteIsRight() const;
};

// The bytes as written, and where they hold a check byte the same backwards, which some
// tools print: the written order is the convention.
struct ReadingPair {
  std::array<RomCodeReading, 2> readings;
  std::size_t count = 0;
};
ReadingPair WrittenOrBackwards(std::span<const std::uint8_t> bytes, RomCodeNotation notation);

// The family code and the 48-bit ID as a big-endian number (the kernel's names, a bare ID),
// and the check byte if any.
RomCodeReading FamilyAndNumber(std::uint8_t family, std::span<const std::uint8_t> id_big_endian,
                               std::span<const std::uint8_t> check_byte, RomCodeNotation notation);

// The family code and the ID bytes in wire order (OWFS's names), and the check byte if any.
RomCodeReading FamilyAndWireId(std::uint8_t family, std::span<const std::uint8_t> id_wire_order,
                               std::span<const std::uint8_t> check_byte, RomCodeNotation notation);

// A dotted name, family.ID[.check]: OWFS writes the ID in wire order, the kernel as a
// number. Which one printed it shows in the letters' case (the kernel writes lower case,
// OWFS upper case), in ` crc xx` after it (only the kernel writes that), and in a missing
// check byte (the kernel never leaves it out).
struct DottedName {
  std::uint8_t family = 0;
  std::span<const std::uint8_t> id;          // the six bytes as written
  std::span<const std::uint8_t> check_byte;  // empty, or the one byte
  bool lower = false;                        // a-f among the digits
  bool upper = false;                        // A-F among the digits
  bool crc_label = false;                    // the check byte came as ` crc xx`
};
ReadingPair DottedNameReadings(const DottedName& name);

// Evidence decides, in this order: a check byte right in only one reading; the notation's
// convention; where neither does, the first reading, marked uncertain. The position and
// length of the result are left for the caller.
FoundRomCode DecideReading(std::span<const RomCodeReading> readings);

}  // namespace orvik
