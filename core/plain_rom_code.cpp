#include <orvik/core/plain_rom_code.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include <orvik/core/byte_text.h>
#include <orvik/core/hex_digit.h>
#include <orvik/core/rom_crc.h>

namespace orvik {
namespace {

constexpr std::uint8_t kNoDigit = 0xFF;
constexpr std::string_view kEndBlanks = " \t";
constexpr std::string_view kSeparators = " :.,-";
constexpr std::size_t kPairStride = kByteTextLength + 1;  // two digits and a separator

constexpr std::array<std::uint8_t, 256> MakeDigitValues() {
  std::array<std::uint8_t, 256> values{};
  for (unsigned c = 0; c < values.size(); ++c) values[c] = HexDigitValue(c).value_or(kNoDigit);
  return values;
}
constexpr std::array<std::uint8_t, 256> kDigitValues = MakeDigitValues();

// The byte of the two digits at text[at], or kNoDigit in the high bits when either is none.
unsigned PairAt(std::string_view text, std::size_t at) {
  const unsigned high = kDigitValues[static_cast<unsigned char>(text[at])];
  const unsigned low = kDigitValues[static_cast<unsigned char>(text[at + 1])];
  return (high << 4 | low) | ((high | low) & 0xF0u) << 8;
}

using Bytes = std::array<std::uint8_t, kRomCodeBytes>;

// 7 or 8 pairs: between single separators of one kind, or in a row; nothing else.
std::optional<std::size_t> ReadPairs(std::string_view text, Bytes& bytes) {
  std::size_t stride = kByteTextLength;
  if (text.size() > kByteTextLength && kSeparators.find(text[kByteTextLength]) != text.npos) {
    stride = kPairStride;
  }
  const std::size_t count = (text.size() + stride - kByteTextLength) / stride;
  if ((count != kRomCodeDataBytes && count != kRomCodeBytes) ||
      (count - 1) * stride + kByteTextLength != text.size()) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = i * stride;
    const unsigned pair = PairAt(text, at);
    if (pair > 0xFF) return std::nullopt;
    if (stride == kPairStride && i + 1 < count && text[at + kByteTextLength] != text[stride - 1]) {
      return std::nullopt;
    }
    bytes[i] = static_cast<std::uint8_t>(pair);
  }
  return count;
}

bool CheckByteIsRight(const Bytes& bytes) {
  return ComputeRomCrc(std::span(bytes).first(kRomCodeDataBytes)) == bytes[kRomCodeDataBytes];
}

}  // namespace

std::optional<FoundRomCode> ReadPlainRomCode(std::string_view ascii) {
  if (ascii.size() > kMaxRomCodeTextLength) return std::nullopt;  // the full reader's to refuse
  const std::size_t first = ascii.find_first_not_of(kEndBlanks);
  if (first == ascii.npos) return std::nullopt;
  const std::string_view text = ascii.substr(first, ascii.find_last_not_of(kEndBlanks) + 1 - first);
  Bytes bytes{};
  const auto count = ReadPairs(text, bytes);
  if (!count) return std::nullopt;

  FoundRomCode found;
  RomCode& code = found.code;
  code.notation =
      text.size() > kByteTextLength &&
              kDigitValues[static_cast<unsigned char>(text[kByteTextLength])] != kNoDigit
          ? RomCodeNotation::kContinuous
          : RomCodeNotation::kSeparated;
  if (*count == kRomCodeBytes) {
    found.verdict = CheckByteIsRight(bytes) ? CheckByteVerdict::kRight : CheckByteVerdict::kWrong;
    // Some tools print the code backwards; only a check byte that is right decides so.
    Bytes reversed = bytes;
    std::reverse(reversed.begin(), reversed.end());
    if (found.verdict == CheckByteVerdict::kWrong && CheckByteIsRight(reversed)) {
      bytes = reversed;
      code.reversed = true;
      found.verdict = CheckByteVerdict::kRight;
    }
    code.check_byte = bytes[kRomCodeDataBytes];
  }
  std::copy_n(bytes.begin(), kRomCodeDataBytes, code.bytes.begin());
  found.position = first;
  found.length = text.size();
  return found;
}

}  // namespace orvik
