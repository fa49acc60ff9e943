#pragma once

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include <orvik/core/text_error.h>

namespace orvik {

// Any number of bytes in hex, as in a ROM code but without its rules of count and order:
// digits in pairs (281D3C), or separated bytes of one or two digits (28 1D:3C, 0x5, 0x1D).
// Separators may be mixed; the letters are those of typing.
std::variant<std::vector<std::uint8_t>, TextError> ReadHexBytes(std::u16string_view text);

}  // namespace orvik
