/*
 * Checks the conversion between a byte and its two hex digits in both directions. Parsing is held
 * to its lenient rules: it takes at most two characters, stops at the first that is no ASCII hex
 * digit and gives 0 when none was read. Formatting is held to two capital digits, and a last test
 * sends all 256 values through both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <orvik/core/byte_text.h>

TEST(ByteText, ParseBoxByte) {
  const struct {
    const char* name;
    std::u16string text;
    int value;
  } rows[] = {
      {"empty", u"", 0},
      {"0", u"0", 0},
      {"7", u"7", 7},
      {"single letter digit", u"A", 10},
      {"lower case is a digit too", u"a", 10},
      {"0F", u"0F", 15},
      {"1C", u"1C", 28},
      {"largest", u"FF", 255},
      {"mixed case", u"fA", 250},
      {"colon ends the number", u"1:", 1},
      {"colon alone", u":", 0},
      {"colon first", u":5", 0},
      {"at sign right after F", u"F@", 15},
      {"G is no digit", u"G1", 0},
      {"only two characters are read", u"1234", 0x12},
      {"blank first ends the number", u" 5", 0},
      {"blank second ends the number", u"5 ", 5},
      {"no 0x prefix", u"0xff", 0},
      {"no sign", u"+f", 0},
      {"Arabic-Indic digit", u"\u0663", 0},
      {"fullwidth A", u"\uFF21", 0},
      {"letter whose low byte is A", u"\u0141", 0},
      {"Cyrillic a is no digit", u"\u0430", 0},
      {"digit then non-Latin letter", u"1\u0441", 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(orvik::ParseBoxByte(row.text), row.value);
  }
}

TEST(ByteText, FormatByteText) {
  const struct {
    const char* name;
    int value;
    std::u16string text;
  } rows[] = {
      {"0", 0, u"00"},     {"9", 9, u"09"},     {"10, a letter alone", 10, u"0A"},
      {"15", 15, u"0F"},   {"16", 16, u"10"},   {"30", 30, u"1E"},
      {"160", 160, u"A0"}, {"255", 255, u"FF"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(orvik::FormatByteText(static_cast<std::uint8_t>(row.value)), row.text);
  }
}

TEST(ByteText, EveryByteSurvivesFormatAndParse) {
  // An int, because a counter of one byte would wrap from 255 to 0 and never end the loop.
  for (int value = 0; value < 256; ++value) {
    SCOPED_TRACE(value);
    const std::u16string text = orvik::FormatByteText(static_cast<std::uint8_t>(value));
    EXPECT_EQ(text.size(), std::size_t{orvik::kByteTextLength});
    // The parser takes small letters too, so the round trip alone would not notice 1e in place of
    // 1E.
    EXPECT_TRUE(
        std::none_of(text.begin(), text.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; }));
    EXPECT_EQ(orvik::ParseBoxByte(text), value);
  }
}
