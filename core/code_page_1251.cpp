/*
 * Maps characters to Windows-1251 codes and back. Codes below 0x80 equal their characters, so only
 * the upper half needs a table. Decoding indexes it by code; encoding does a binary search in a
 * copy sorted by character, which is built from it at compile time, so the two directions cannot
 * disagree.
 */
#include <orvik/core/code_page_1251.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace orvik {
namespace {

constexpr unsigned kAsciiEnd = 0x80;  // codes below this are ASCII itself
// Fills the hole in the table. Decoding returns it as it is, while encoding has to refuse it.
constexpr char32_t kUndefined = U'\uFFFD';

// Codes 0x80 to 0xFF; 0x98 is the one code without a character.
// clang-format off
constexpr std::array<char32_t, 128> kUpperHalf = {
    // 0x80
    U'\u0402', U'\u0403', U'\u201A', U'\u0453', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u20AC', U'\u2030', U'\u0409', U'\u2039', U'\u040A', U'\u040C', U'\u040B', U'\u040F',
    // 0x90
    U'\u0452', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    kUndefined, U'\u2122', U'\u0459', U'\u203A', U'\u045A', U'\u045C', U'\u045B', U'\u045F',
    // 0xA0
    U'\u00A0', U'\u040E', U'\u045E', U'\u0408', U'\u00A4', U'\u0490', U'\u00A6', U'\u00A7',
    U'\u0401', U'\u00A9', U'\u0404', U'\u00AB', U'\u00AC', U'\u00AD', U'\u00AE', U'\u0407',
    // 0xB0
    U'\u00B0', U'\u00B1', U'\u0406', U'\u0456', U'\u0491', U'\u00B5', U'\u00B6', U'\u00B7',
    U'\u0451', U'\u2116', U'\u0454', U'\u00BB', U'\u0458', U'\u0405', U'\u0455', U'\u0457',
    // 0xC0 to 0xFF: А to я in alphabetical order
    U'\u0410', U'\u0411', U'\u0412', U'\u0413', U'\u0414', U'\u0415', U'\u0416', U'\u0417',
    U'\u0418', U'\u0419', U'\u041A', U'\u041B', U'\u041C', U'\u041D', U'\u041E', U'\u041F',
    U'\u0420', U'\u0421', U'\u0422', U'\u0423', U'\u0424', U'\u0425', U'\u0426', U'\u0427',
    U'\u0428', U'\u0429', U'\u042A', U'\u042B', U'\u042C', U'\u042D', U'\u042E', U'\u042F',
    U'\u0430', U'\u0431', U'\u0432', U'\u0433', U'\u0434', U'\u0435', U'\u0436', U'\u0437',
    U'\u0438', U'\u0439', U'\u043A', U'\u043B', U'\u043C', U'\u043D', U'\u043E', U'\u043F',
    U'\u0440', U'\u0441', U'\u0442', U'\u0443', U'\u0444', U'\u0445', U'\u0446', U'\u0447',
    U'\u0448', U'\u0449', U'\u044A', U'\u044B', U'\u044C', U'\u044D', U'\u044E', U'\u044F',
};
// clang-format on

using Entry = std::pair<char32_t, CodePage1251Code>;

// The upper half sorted by character, for the way back.
constexpr auto kByCharacter = [] {
  std::array<Entry, kUpperHalf.size()> entries{};
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    // The code is the index plus 0x80, so entry 0, U+0402, is paired with 0x80. This has to come
    // before the sort, which loses the index.
    entries[i] = {kUpperHalf[i], static_cast<CodePage1251Code>(kAsciiEnd + i)};
  }
  // Pairs compare by character first, the order that the binary search relies on.
  std::sort(entries.begin(), entries.end());
  return entries;
}();

}  // namespace

std::optional<CodePage1251Code> ToCodePage1251(char32_t c) {
  if (c < kAsciiEnd) return static_cast<CodePage1251Code>(c);
  // U+FFFD is itself in the sorted table, paired with 0x98; without this test the search would
  // find it and return that code.
  if (c == kUndefined) return std::nullopt;
  // Code 0 is below every code in the table, so the probe sorts just before the entry for c, if
  // there is one: U+0410 lands on the pair with 0xC0.
  const auto it = std::lower_bound(kByCharacter.begin(), kByCharacter.end(), Entry{c, 0});
  // A character without a code lands on the next larger one or on the end, which must be tested
  // first because it cannot be dereferenced.
  if (it == kByCharacter.end() || it->first != c) return std::nullopt;
  return it->second;
}

char32_t FromCodePage1251(CodePage1251Code code) {
  return code < kAsciiEnd ? char32_t{code} : kUpperHalf[code - kAsciiEnd];
}

}  // namespace orvik
