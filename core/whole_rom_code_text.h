#pragma once

#include <string_view>
#include <variant>

#include <orvik/core/rom_code_finder.h>

namespace orvik {

// The whole text as one ROM code in one of the notations, with the letters of typing
// (lower case, and the Russian-layout ф и с в у а as A-F) and blanks at either end; what
// is wrong with it otherwise, as precisely as the notation allows.
std::variant<FoundRomCode, TextError> ReadWholeRomCodeText(std::u16string_view text);

}  // namespace orvik
