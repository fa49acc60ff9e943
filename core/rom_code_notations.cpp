/*
 * Finds a notation's record by using its enum value as the table's index.
 */
#include <orvik/core/rom_code_notations.h>

#include <algorithm>

namespace orvik {
namespace {

constexpr bool KeyedInOrder() {
  for (std::size_t k = 0; k < kRomCodeNotations.size(); ++k) {
    // A record at index 2 whose notation has value 3 returns false here and stops the build.
    if (static_cast<std::size_t>(kRomCodeNotations[k].notation) != k) return false;
  }
  return true;
}
static_assert(KeyedInOrder(), "one record per notation, in the order of RomCodeNotation");

}  // namespace

const RomCodeNotationRecord& NotationRecord(RomCodeNotation notation) {
  return kRomCodeNotations[static_cast<std::size_t>(notation)];
}

}  // namespace orvik
