#pragma once

#include <string_view>

// The words of faults that more than one reader gives: the plain reader's fast path must say
// exactly what the full readers say of the same text.
namespace orvik {

inline constexpr std::string_view kStrayCharacterMessage = "not a hexadecimal digit or separator";
inline constexpr std::string_view kNoRomCodeMessage = "no ROM code in the text";
inline constexpr std::string_view kLongByteMessage = "a separated byte has at most two digits";

}  // namespace orvik
