/*
 * Turns the bytes of a written ROM code into candidate readings, one per byte order the notation
 * allows, and picks the one to report. The builders put every reading into the same layout, family
 * first, then the ID, then any check byte, so that readings of different notations can be compared
 * and checked alike. DecideReading then lets a right check byte outweigh convention, and
 * convention outweigh the order of the readings.
 */
#include "rom_code_reading.h"

#include <algorithm>

#include <orvik/core/rom_crc.h>

namespace orvik {
namespace {

RomCode ToRomCode(const RomCodeReading& reading) {
  RomCode code;
  std::copy_n(reading.bytes.begin(), kRomCodeDataBytes, code.bytes.begin());
  if (reading.has_check_byte) code.check_byte = reading.bytes[kRomCodeDataBytes];
  code.reversed = reading.reversed;
  code.notation = reading.notation;
  return code;
}

// Notation and direction are left out on purpose: an ID that is the same both ways gives one
// candidate, not a doubt between two.
bool SameBytes(const RomCodeReading& a, const RomCodeReading& b) {
  return a.bytes == b.bytes && a.has_check_byte == b.has_check_byte;
}

// Only the ID is ever turned round; the family and check byte keep their places. The ID must fit
// between them, at most kRomCodeDataBytes - 1 bytes, as nothing here checks its length.
RomCodeReading Assemble(std::uint8_t family, std::span<const std::uint8_t> id, bool id_backwards,
                        std::span<const std::uint8_t> check_byte, RomCodeNotation notation) {
  RomCodeReading reading;
  reading.notation = notation;
  reading.bytes[0] = family;
  if (id_backwards) {
    std::reverse_copy(id.begin(), id.end(), reading.bytes.begin() + 1);
  } else {
    std::copy(id.begin(), id.end(), reading.bytes.begin() + 1);
  }
  if (!check_byte.empty()) {
    reading.bytes[kRomCodeDataBytes] = check_byte.front();
    reading.has_check_byte = true;
  }
  return reading;
}

}  // namespace

bool RomCodeReading::CheckByteIsRight() const {
  return has_check_byte &&
         ComputeRomCrc(std::span(bytes).first(kRomCodeDataBytes)) == bytes[kRomCodeDataBytes];
}

// Takes kRomCodeDataBytes or kRomCodeBytes bytes. Without a check byte nothing could tell the
// directions apart, so only the written one is given. The backwards one is never conventional, so
// it wins only when its check byte alone is right.
ReadingPair WrittenOrBackwards(std::span<const std::uint8_t> bytes, RomCodeNotation notation) {
  ReadingPair pair;
  RomCodeReading& written = pair.readings[pair.count++];
  std::copy(bytes.begin(), bytes.end(), written.bytes.begin());
  written.has_check_byte = bytes.size() == kRomCodeBytes;
  written.notation = notation;
  written.conventional = true;
  if (written.has_check_byte) {
    RomCodeReading& backwards = pair.readings[pair.count++];
    std::reverse_copy(bytes.begin(), bytes.end(), backwards.bytes.begin());
    backwards.has_check_byte = true;
    backwards.notation = notation;
    backwards.reversed = true;
  }
  return pair;
}

RomCodeReading FamilyAndNumber(std::uint8_t family, std::span<const std::uint8_t> id_big_endian,
                               std::span<const std::uint8_t> check_byte, RomCodeNotation notation) {
  return Assemble(family, id_big_endian, true, check_byte, notation);
}

RomCodeReading FamilyAndWireId(std::uint8_t family, std::span<const std::uint8_t> id_wire_order,
                               std::span<const std::uint8_t> check_byte, RomCodeNotation notation) {
  return Assemble(family, id_wire_order, false, check_byte, notation);
}

ReadingPair DottedNameReadings(const DottedName& name) {
  RomCodeReading owfs =
      FamilyAndWireId(name.family, name.id, name.check_byte, RomCodeNotation::kOwfsName);
  RomCodeReading kernel =
      FamilyAndNumber(name.family, name.id, name.check_byte, RomCodeNotation::kLinuxName);
  const bool only_lower = name.lower && !name.upper;
  if (name.crc_label) {
    kernel.conventional = true;
    return {{kernel, owfs}, 2};
  }
  // With a check byte, 'only lower' points to the kernel's order and 'only upper' to owfs. Without
  // one, lower case makes both conventional, so differing readings end as uncertain with owfs, the
  // first, chosen.
  owfs.conventional = name.check_byte.empty() || (name.upper && !name.lower);
  kernel.conventional = only_lower;
  return {{owfs, kernel}, 2};
}

// Needs at least one reading, as the first candidate is dereferenced. Order matters: it settles
// ties.
FoundRomCode DecideReading(std::span<const RomCodeReading> readings) {
  // At most a handful of readings: fixed room, no allocation.
  constexpr std::size_t kRoom = 4;
  std::array<const RomCodeReading*, kRoom> candidates{};
  std::size_t count = 0;
  const auto keep = [&](auto&& wanted) {
    for (const RomCodeReading& reading : readings) {
      if (count == kRoom || !wanted(reading)) continue;
      const bool seen = std::any_of(candidates.begin(), candidates.begin() + count,
                                    [&](const auto* kept) { return SameBytes(*kept, reading); });
      if (!seen) candidates[count++] = &reading;
    }
  };
  keep([](const RomCodeReading& reading) { return reading.CheckByteIsRight(); });
  // Reached when no check byte is right or none was written; then all distinct readings compete,
  // up to kRoom.
  if (count == 0) keep([](const RomCodeReading&) { return true; });

  // Among those left, the convention; a reading it alone points to is sure.
  std::size_t conventional = 0;
  const RomCodeReading* first_conventional = nullptr;
  for (std::size_t k = 0; k < count; ++k) {
    if (!candidates[k]->conventional) continue;
    if (conventional++ == 0) first_conventional = candidates[k];
  }

  FoundRomCode found;
  const RomCodeReading* chosen = candidates[0];
  if (count > 1 && conventional == 1) {
    chosen = first_conventional;
  } else if (count > 1) {
    if (first_conventional) chosen = first_conventional;
    // None or several are conventional, so the choice is a guess, and the first differing
    // candidate is handed along with it.
    found.uncertain = true;
    for (std::size_t k = 0; k < count; ++k) {
      if (candidates[k] != chosen) {
        found.other_reading = ToRomCode(*candidates[k]);
        break;
      }
    }
  }
  found.code = ToRomCode(*chosen);
  if (chosen->has_check_byte) {
    found.verdict =
        chosen->CheckByteIsRight() ? CheckByteVerdict::kRight : CheckByteVerdict::kWrong;
  }
  return found;
}

}  // namespace orvik
