#pragma once

#include <cstddef>
#include <string_view>

// UTF-16 as the readers of text count it: a surrogate pair is one character, and a lone
// surrogate a character of its own, which no rule accepts.
namespace orvik {

inline constexpr char16_t kHighSurrogateFirst = 0xD800;
inline constexpr char16_t kLowSurrogateFirst = 0xDC00;
inline constexpr char32_t kFirstSupplementary = 0x10000;
inline constexpr int kSurrogateBits = 10;  // of the character each surrogate carries

constexpr bool IsHighSurrogate(char32_t c) {
  return c >= kHighSurrogateFirst && c < kLowSurrogateFirst;
}
constexpr bool IsLowSurrogate(char32_t c) {
  return c >= kLowSurrogateFirst && c <= 0xDFFF;
}

// The character at text[at], a pair joined; 0 past the end.
constexpr char32_t CharacterAt(std::u16string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  const char32_t unit = text[at];
  if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
    return kFirstSupplementary + ((unit - kHighSurrogateFirst) << kSurrogateBits) +
           (text[at + 1] - kLowSurrogateFirst);
  }
  return unit;
}

// Characters (code points), as every position in an error or a find counts them.
constexpr std::size_t CharacterCount(std::u16string_view text) {
  // Each low surrogate after a high one completes a character already counted.
  std::size_t count = text.size();
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (IsLowSurrogate(text[i]) && IsHighSurrogate(text[i - 1])) --count;
  }
  return count;
}

}  // namespace orvik
