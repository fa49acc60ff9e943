/*
 * Holds the decimal writer, the digit counter and the text object to what std::to_chars gives for
 * the same number. The numbers are those around each power of two and ten, the two ends of the
 * range and all below 100000. A last test checks that the buffer behind the digits is left alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <orvik/core/decimal_text.h>

namespace {

std::string Reference(std::uint64_t number) {
  std::array<char, orvik::kMostDecimalDigits> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
  return {digits.data(), end};
}

// Where the count of digits or of bits changes, from either side, and the ends.
std::vector<std::uint64_t> Boundaries() {
  std::vector<std::uint64_t> numbers = {0, std::numeric_limits<std::uint64_t>::max()};
  // Shifting the top bit out leaves 0, which ends the loop after the 64th power.
  for (std::uint64_t power = 1; power != 0; power <<= 1) {
    numbers.insert(numbers.end(), {power - 1, power, power + 1});
  }
  // The bound keeps power * 10 from overflowing: the last round has 10^18, and 10^19 still fits.
  // From 1000 come 999, 1000, 1001 and 9999.
  for (std::uint64_t power = 1; power <= std::numeric_limits<std::uint64_t>::max() / 10;
       power *= 10) {
    numbers.insert(numbers.end(), {power - 1, power, power + 1, power * 10 - 1});
  }
  return numbers;
}

}  // namespace

TEST(DecimalText, WritesWhatToCharsWrites) {
  for (const std::uint64_t number : Boundaries()) {
    SCOPED_TRACE(number);
    std::array<char, orvik::kMostDecimalDigits> digits{};
    const std::size_t length = orvik::WriteDecimal(number, digits);
    EXPECT_EQ(std::string_view(digits.data(), length), Reference(number));
    EXPECT_EQ(orvik::DecimalDigitCount(number), length);
    EXPECT_EQ(orvik::DecimalText(number).view(), Reference(number));
  }
  // Every line and character number a few pages of text have, each digit in each place.
  for (std::uint64_t number = 0; number < 100'000; ++number) {
    std::array<char, orvik::kMostDecimalDigits> digits{};
    ASSERT_EQ(std::string_view(digits.data(), orvik::WriteDecimal(number, digits)),
              Reference(number));
  }
}

TEST(DecimalText, WritesOnlyItsDigits) {
  std::array<char, orvik::kMostDecimalDigits> digits;
  // The marks show any write past the four digits, a terminating zero included.
  digits.fill('#');
  ASSERT_EQ(orvik::WriteDecimal(4096, digits), 4u);
  EXPECT_EQ(std::string_view(digits.data(), digits.size()), "4096################");
}
