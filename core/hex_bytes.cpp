#include <orvik/core/hex_bytes.h>

#include <string>

#include <orvik/core/byte_text.h>
#include <orvik/core/hex_groups.h>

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
    if (digits.size() % step != 0) return OddDigitCount(group);
    for (std::size_t i = 0; i < digits.size(); i += step) {
      bytes.push_back(TypedHexByte(std::u32string_view(digits).substr(i, step)));
    }
  }
  return bytes;
}

}  // namespace orvik
