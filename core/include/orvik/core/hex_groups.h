#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Hexadecimal digits as typed, the common ground of the readers of ROM codes and bytes and
// of romcrc's options.
namespace orvik {

// A hexadecimal digit's value with the mapping of typing: lower case, and the letters
// that the keys A-F give under the Russian layout, count as A-F.
std::optional<std::uint8_t> TypedHexDigitValue(char32_t c);

// The value of a run of typed digits, at most two of them: one byte.
std::uint8_t TypedHexByte(std::u16string_view digits);

}  // namespace orvik
