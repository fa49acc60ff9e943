#pragma once

#include <optional>
#include <string_view>

#include <orvik/core/rom_code_finder.h>

namespace orvik {

// The plainest texts of a ROM code, read straight from ASCII bytes without allocating: seven
// or eight bytes of two digits each between single blanks or single marks of one kind
// (28 1D 3C 6B 05 00 00 9B, 28:1D:...), or 14 or 16 digits in a row, with blanks at either
// end, no longer than kMaxRomCodeTextLength. Gives the same code, check byte, verdict and reading
// as ReadOneRomCode; nothing for any other text, which ReadOneRomCode then reads. A fast path for
// batches of codes.
std::optional<FoundRomCode> ReadPlainRomCode(std::string_view ascii);

// The same texts with typos: letters that no hex digit is (28 1D 3C 6B O5 00 00 9B), or bytes
// of three digits between the separators (28 44 200 82 ...). Gives the error that
// ReadOneRomCode gives, with its position; nothing for any other text, and for typos that
// leave seven bytes in a row, which ReadOneRomCode reads as a code among words. The fast
// path for typed batches.
std::optional<TextError> ReadPlainRomCodeTypos(std::string_view ascii);

}  // namespace orvik
