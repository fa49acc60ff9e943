#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

namespace orvik {

// Unsigned numbers in decimal, without leading zeros: line and character numbers in
// messages, and the bytes of the notations that write them in decimal. romcrc writes one
// for every line it finds wrong, so it is worked out with no division for the length and
// one for every two digits.
inline constexpr std::size_t kMostDecimalDigits = 20;  // of the largest std::uint64_t
static_assert(kMostDecimalDigits == std::numeric_limits<std::uint64_t>::digits10 + 1);

namespace decimal_detail {

inline constexpr std::uint64_t kBase = 10;

// 10^k for each count of digits less one.
inline constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, kMostDecimalDigits> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= kBase;
  }
  return powers;
}();

// "00" to "99", each pair of digits at twice its value.
inline constexpr auto kDigitPairs = [] {
  std::array<char, 2 * kBase * kBase> pairs{};
  for (std::size_t value = 0; value < kBase * kBase; ++value) {
    pairs[2 * value] = static_cast<char>('0' + value / kBase);
    pairs[2 * value + 1] = static_cast<char>('0' + value % kBase);
  }
  return pairs;
}();

// log10(2) as 1233 / 4096, close enough that the bits of a number tell its digits within
// one, which the table of powers then settles.
inline constexpr std::uint64_t kLog10Of2Times4096 = 1233;
inline constexpr int kLog10Of2Shift = 12;

}  // namespace decimal_detail

// How many digits `number` has in decimal; 1 for 0.
constexpr std::size_t DecimalDigitCount(std::uint64_t number) {
  using namespace decimal_detail;
  const std::size_t at_least =
      (static_cast<std::uint64_t>(std::bit_width(number)) * kLog10Of2Times4096) >> kLog10Of2Shift;
  return at_least > 0 && number < kPowersOfTen[at_least] ? at_least : at_least + 1;
}

// The digits of `number` at the start of `into`; their count.
constexpr std::size_t WriteDecimal(std::uint64_t number, std::span<char, kMostDecimalDigits> into) {
  using namespace decimal_detail;
  const std::size_t length = DecimalDigitCount(number);
  std::size_t end = length;
  for (; number >= kBase * kBase; number /= kBase * kBase) {
    const std::size_t pair = 2 * static_cast<std::size_t>(number % (kBase * kBase));
    into[--end] = kDigitPairs[pair + 1];
    into[--end] = kDigitPairs[pair];
  }
  if (number >= kBase) {
    into[1] = kDigitPairs[2 * number + 1];
    into[0] = kDigitPairs[2 * number];
  } else {
    into[0] = static_cast<char>('0' + number);
  }
  return length;
}

// The same digits in room of their own, for text put together by appending.
class DecimalText {
 public:
  constexpr explicit DecimalText(std::uint64_t number) : size_(WriteDecimal(number, chars_)) {}
  // Valid while the text is: keep the text, not a temporary's view.
  constexpr std::string_view view() const { return {chars_.data(), size_}; }

 private:
  std::array<char, kMostDecimalDigits> chars_;
  std::size_t size_;
};

}  // namespace orvik
