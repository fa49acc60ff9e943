#pragma once

#include <cstdint>
#include <optional>

namespace orvik {

// A character's code in the Windows Cyrillic code page 1251, by table.
using CodePage1251Code = std::uint8_t;

// Nothing for a character the code page has no code for; never the character's low byte.
std::optional<CodePage1251Code> ToCodePage1251(char32_t c);

// The character a code stands for; U+FFFD for the one code the page leaves undefined.
char32_t FromCodePage1251(CodePage1251Code code);

}  // namespace orvik
