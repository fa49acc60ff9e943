#include <orvik/core/hex_bytes.h>

#include <optional>
#include <string>
#include <utility>

#include <orvik/core/byte_text.h>
#include <orvik/core/hex_groups.h>

#include "hex_split.h"

namespace orvik {
namespace {

// The bytes of each group as it comes, and the first group that cannot be read; a fault of
// the split itself, found later in the text, still comes first.
class ByteCollector {
 public:
  void Group(const HexGroup& group) {
    if (fault_) return;
    const std::u16string_view digits = group.digits;
    if (group.prefixed && digits.size() > kByteTextLength) {
      fault_ = TextError{TextFault::kLongByte, group.DigitPosition(kByteTextLength),
                         digits[kByteTextLength], "a byte after 0x has at most two digits"};
      return;
    }
    // A single digit is a byte of its own; longer runs are read in pairs.
    const std::size_t step = digits.size() == 1 ? 1 : kByteTextLength;
    if (digits.size() % step != 0) {
      fault_ = OddDigitCount(group);
      return;
    }
    for (std::size_t i = 0; i < digits.size(); i += step) {
      bytes_.push_back(TypedHexByte(digits.substr(i, step)));
    }
  }
  void Separator(const HexSeparator&) {}

  std::optional<TextError>& fault() { return fault_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::optional<TextError> fault_;
};

}  // namespace

std::variant<std::vector<std::uint8_t>, TextError> ReadHexBytes(std::u16string_view text) {
  ByteCollector collector;
  auto split = SplitHexGroups(text, collector);
  if (auto* error = std::get_if<TextError>(&split)) return std::move(*error);
  if (collector.fault()) return std::move(*collector.fault());
  return std::move(collector.bytes());
}

}  // namespace orvik
