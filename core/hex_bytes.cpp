#include "hex_bytes.h"

#include <string>

#include "byte_text.h"
#include "hex_digit.h"
#include "hex_groups.h"

namespace orvik {

std::variant<std::vector<std::uint8_t>, TextError> ReadHexBytes(std::u16string_view text) {
  auto split = SplitHexGroups(text);
  if (const auto* error = std::get_if<TextError>(&split)) return *error;
  std::vector<std::uint8_t> bytes;
  for (const HexGroup& group : std::get<HexGroups>(split).groups) {
    const std::u32string& digits = group.digits;
    if (group.prefixed && digits.size() > kByteTextLength) {
      return TextError{TextFault::kLongByte, group.DigitPosition(kByteTextLength),
                       digits[kByteTextLength], "a byte after 0x has at most two digits"};
    }
    // A single digit is a byte of its own; longer runs are read in pairs.
    const std::size_t step = digits.size() == 1 ? 1 : kByteTextLength;
    if (digits.size() % step != 0) {
      return TextError{TextFault::kOddDigitCount, group.End(), std::nullopt,
                       std::to_string(digits.size()) +
                           " digits in a row; without separators every byte needs two digits"};
    }
    for (std::size_t i = 0; i < digits.size(); i += step) {
      unsigned value = 0;
      for (std::size_t k = i; k < i + step; ++k) {
        value = value * kHexBase + *TypedHexDigitValue(digits[k]);
      }
      bytes.push_back(static_cast<std::uint8_t>(value));
    }
  }
  return bytes;
}

}  // namespace orvik
