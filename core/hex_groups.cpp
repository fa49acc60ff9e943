#include <orvik/core/hex_groups.h>

#include <orvik/core/key_filter.h>

#include "hex_split.h"

namespace orvik {

std::optional<std::uint8_t> TypedHexDigitValue(char32_t c) {
  // ASCII is a hex digit as it is; only the letters of other scripts need the keyboard's map.
  if (c < kHexFirstNonAscii) return HexDigitValue(c);
  return HexDigitValue(FilterTypedChar(c));
}

std::uint8_t TypedHexByte(std::u16string_view digits) {
  unsigned value = 0;
  for (char16_t digit : digits) value = value * kHexBase + *TypedHexDigitValue(digit);
  return static_cast<std::uint8_t>(value);
}

TextError OddDigitCount(const HexGroup& group) {
  TextMessage message;
  message.Append(group.digits.size())
      .Append(" digits in a row; without separators every byte needs two digits");
  return {TextFault::kOddDigitCount, group.End(), std::nullopt, message};
}

HexRole NonAsciiHexRole(char32_t c) {
  if (kHexBlanks.find(c) != std::u32string_view::npos) return HexRole::kBlank;
  return HexDigitValue(FilterTypedChar(c)) ? HexRole::kDigit : HexRole::kOther;
}

}  // namespace orvik
