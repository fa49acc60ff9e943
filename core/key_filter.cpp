#include <orvik/core/key_filter.h>

#include <array>

namespace orvik {
namespace {

struct LayoutLetter {
  CodePage1251Code lower;
  CodePage1251Code upper;
  CodePage1251Code latin;
};

// The keys A to F under the Russian (ЙЦУКЕН) layout: ф и с в у а.
constexpr std::array<LayoutLetter, 6> kLayoutLetters = {{
    {0xF4, 0xD4, 'A'},
    {0xE8, 0xC8, 'B'},
    {0xF1, 0xD1, 'C'},
    {0xE2, 0xC2, 'D'},
    {0xF3, 0xD3, 'E'},
    {0xE0, 0xC0, 'F'},
}};

constexpr CodePage1251Code kCaseOffset = 'a' - 'A';

constexpr bool IsBetween(CodePage1251Code code, char first, char last) {
  return code >= static_cast<CodePage1251Code>(first) &&
         code <= static_cast<CodePage1251Code>(last);
}

}  // namespace

CodePage1251Code MapLayoutLetter(CodePage1251Code code) {
  for (const LayoutLetter& letter : kLayoutLetters) {
    if (code == letter.lower || code == letter.upper) return letter.latin;
  }
  return code;
}

CodePage1251Code FilterBoxKey(CodePage1251Code code) {
  code = MapLayoutLetter(code);
  if (IsBetween(code, 'a', 'f')) code -= kCaseOffset;
  // Only the digits and A-F: the seven characters between '9' and 'A' are no hex digits.
  if (IsBetween(code, '0', '9') || IsBetween(code, 'A', 'F') || code == kBackspaceCode) {
    return code;
  }
  return kDiscardCode;
}

char32_t FilterTypedChar(char32_t c) {
  const auto code = ToCodePage1251(c);
  if (!code) return 0;
  const CodePage1251Code filtered = FilterBoxKey(*code);
  return filtered == kDiscardCode ? 0 : FromCodePage1251(filtered);
}

}  // namespace orvik
