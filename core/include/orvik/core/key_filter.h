#pragma once

#include <orvik/core/code_page_1251.h>

namespace orvik {

inline constexpr CodePage1251Code kBackspaceCode = 8;
inline constexpr CodePage1251Code kDiscardCode = 0;

// The Latin capital A-F for the Cyrillic letter that the same key gives under the
// Russian layout (either case); any other code unchanged.
CodePage1251Code MapLayoutLetter(CodePage1251Code code);

// What a typed code becomes in an input box: 0-9 and A-F as they are, a-f and the
// Russian-layout letters as A-F, Backspace as itself; kDiscardCode for everything else.
CodePage1251Code FilterBoxKey(CodePage1251Code code);

// FilterBoxKey for a typed Unicode character: the character to insert, or 0 to discard.
char32_t FilterTypedChar(char32_t c);

}  // namespace orvik
