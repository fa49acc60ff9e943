#pragma once

#include <cstdint>
#include <optional>

namespace orvik {

inline constexpr int kHexBase = 16;

// The value of an ASCII hexadecimal digit, either case; nothing for any other character.
// Deliberately ASCII only: box text must not read other scripts' digits as numbers.
constexpr std::optional<std::uint8_t> HexDigitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<std::uint8_t>(c - U'0');
  if (c >= U'A' && c <= U'F') return static_cast<std::uint8_t>(c - U'A' + 10);
  if (c >= U'a' && c <= U'f') return static_cast<std::uint8_t>(c - U'a' + 10);
  return std::nullopt;
}

// The upper-case digit of a value 0-15.
constexpr char16_t HexDigitChar(unsigned value) {
  return static_cast<char16_t>(value < 10 ? u'0' + value : u'A' + (value - 10));
}

}  // namespace orvik
