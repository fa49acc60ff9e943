#pragma once

#include <string>

#include <orvik/core/rom_code_text.h>

namespace orvik {

// The canonical form of a code: its bytes in wire order, two upper-case digits each,
// separated by blanks, the check byte last when there is one ("28 1D 3C 6B 05 00 00 9B").
// Every reader reads it back to the same code.
std::u16string FormatRomCode(const RomCode& code);

}  // namespace orvik
