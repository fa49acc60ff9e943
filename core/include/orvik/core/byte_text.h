#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvik {

// A byte shows as exactly this many upper-case hexadecimal digits.
inline constexpr int kByteTextLength = 2;

// Reads the leading hexadecimal digits of the first two characters; 0 when there are none.
// Any other character, a blank included, ends the number.
std::uint8_t ParseBoxByte(std::u16string_view text);

// Two upper-case hexadecimal digits, with a leading zero below 16.
std::u16string FormatByteText(std::uint8_t value);

}  // namespace orvik
