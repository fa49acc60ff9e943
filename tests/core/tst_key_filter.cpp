/*
 * Checks which keys a hex box accepts and what it inserts for them, both for codes of code page
 * 1251 and for Unicode characters. A hand-written table covers the typical keys. The exhaustive
 * tests compare the filters with a separate map of accepted characters, after turning a 1251 code
 * into Unicode first. Hex digits, Backspace and the Cyrillic letters on the keys A to F get
 * through; anything else has to give 0.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include <orvik/core/key_filter.h>

using orvik::CodePage1251Code;

namespace {

// What may enter a box, written out from the keyboard's point of view: typed character
// (Unicode) -> inserted character. Everything else is discarded.
const std::map<char32_t, char32_t>& AcceptedCharacters() {
  static const std::map<char32_t, char32_t> accepted = [] {
    std::map<char32_t, char32_t> map;
    for (char32_t c = U'0'; c <= U'9'; ++c) map[c] = c;
    for (char32_t c = U'A'; c <= U'F'; ++c) map[c] = c;
    for (char32_t c = U'a'; c <= U'f'; ++c) map[c] = c - U'a' + U'A';
    // Each text holds the small and the capital letter that one key types in the Russian layout,
    // so both indexes below lead to the same Latin letter.
    const std::pair<const char32_t*, char32_t> layout[] = {
        {U"фФ", U'A'}, {U"иИ", U'B'}, {U"сС", U'C'}, {U"вВ", U'D'}, {U"уУ", U'E'}, {U"аА", U'F'}};
    for (const auto& [cyrillic, latin] : layout) {
      map[cyrillic[0]] = latin;
      map[cyrillic[1]] = latin;
    }
    map[U'\b'] = U'\b';
    return map;
  }();
  return accepted;
}

// Gives 0 for a discarded character. That cannot be mistaken for an accepted one, as nothing in
// the map leads to 0.
char32_t Accepted(char32_t typed) {
  const auto accepted = AcceptedCharacters().find(typed);
  return accepted == AcceptedCharacters().end() ? 0 : accepted->second;
}

// U+0041
std::string CodePoint(char32_t c) {
  // Room for the prefix, eight hex digits at most and the final zero.
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

}  // namespace

TEST(KeyFilter, FilterBoxKey) {
  const struct {
    const char* name;
    int in;
    int out;
  } rows[] = {
      {"digit 0", 48, 48},
      {"digit 9", 57, 57},
      {"capital A", 65, 65},
      {"capital F", 70, 70},
      {"small a becomes A", 97, 65},
      {"small f becomes F", 102, 70},
      {"Cyrillic small ef (key A) becomes A", 244, 65},
      {"Cyrillic capital EF (key A) becomes A", 212, 65},
      {"Cyrillic small i (key B) becomes B", 232, 66},
      {"Cyrillic small a (key F) becomes F", 224, 70},
      {"Cyrillic capital A (key F) becomes F", 192, 70},
      {"Backspace", 8, 8},
      {"colon, between 9 and A", 58, 0},
      {"question mark, between 9 and A", 63, 0},
      {"at sign, between 9 and A", 64, 0},
      {"G", 71, 0},
      {"Z", 90, 0},
      {"small g, G after the case step", 103, 0},
      {"Cyrillic yery (key S)", 251, 0},
      {"Enter", 13, 0},
      {"Escape", 27, 0},
      {"Space", 32, 0},
      {"Ctrl+C", 3, 0},
      {"Ctrl+V", 22, 0},
      {"Ctrl+X", 24, 0},
      {"Ctrl+Z", 26, 0},
      {"no character", 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(orvik::FilterBoxKey(static_cast<CodePage1251Code>(row.in)), row.out);
  }
}

TEST(KeyFilter, FilterBoxKeyAcceptsExactlyTheHexKeys) {
  for (unsigned code = 0; code < 256; ++code) {
    const char32_t typed = orvik::FromCodePage1251(static_cast<CodePage1251Code>(code));
    // Accepted results are all ASCII, where code page 1251 and Unicode have the same numbers, so
    // the two sides can be compared directly.
    EXPECT_EQ(orvik::FilterBoxKey(static_cast<CodePage1251Code>(code)), Accepted(typed))
        << "code " << code;
  }
}

TEST(KeyFilter, MapLayoutLetterChangesOnlyTheTwelveLetters) {
  int changed = 0;
  for (unsigned code = 0; code < 256; ++code) {
    const auto in = static_cast<CodePage1251Code>(code);
    const CodePage1251Code out = orvik::MapLayoutLetter(in);
    if (out == in) continue;
    ++changed;
    // The plus promotes the value to an integer, so a character type too would be printed as a
    // number.
    EXPECT_EQ(out, Accepted(orvik::FromCodePage1251(in))) << "code " << code << " became " << +out;
  }
  // Six keys in two cases each. Small Latin letters have to come back unchanged here: raising a to
  // f as well would make it 18.
  EXPECT_EQ(changed, 12);
}

// Also catches narrowing: U+0141 ends in 0x41 ("A"), U+00E0 is 224, Cyrillic a in 1251.
TEST(KeyFilter, FilterTypedCharOverTheWholeBasicPlane) {
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    const char32_t filtered = orvik::FilterTypedChar(c);
    if (filtered != Accepted(c)) {
      // Stops at the first difference, as a broken filter could otherwise report tens of
      // thousands.
      FAIL() << CodePoint(c) << " gave " << CodePoint(filtered) << ", expected "
             << CodePoint(Accepted(c));
    }
  }
}

TEST(KeyFilter, FilterTypedCharBeyondTheBasicPlane) {
  // Cut to 16 bits, 0x10041 would be the letter A and 0x110030 the digit 0; the latter also lies
  // past the last Unicode character, 0x10FFFF.
  for (char32_t c : {0x10000u, 0x10041u, 0x1D7D8u, 0x1F600u, 0x10FFFFu, 0x110030u}) {
    EXPECT_EQ(orvik::FilterTypedChar(c), char32_t{0}) << CodePoint(c);
  }
}
