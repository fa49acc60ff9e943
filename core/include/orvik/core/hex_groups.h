#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <orvik/core/text_error.h>

// Splits text into runs of hexadecimal digits and the separators between them; the
// common ground of the ROM-code reader and the reader of plain bytes.
namespace orvik {

// A hexadecimal digit's value with the mapping of typing: lower case, and the letters
// that the keys A-F give under the Russian layout, count as A-F.
std::optional<std::uint8_t> TypedHexDigitValue(char32_t c);

// The value of a run of typed digits, at most two of them: one byte.
std::uint8_t TypedHexByte(std::u32string_view digits);

struct HexGroup {
  std::size_t position = 0;  // of its first character, the 0 of a 0x prefix included
  bool prefixed = false;     // written with 0x
  std::u32string digits;     // as written; TypedHexDigitValue gives their values

  std::size_t DigitPosition(std::size_t index) const;
  std::size_t End() const { return DigitPosition(digits.size()); }
};

struct HexSeparator {
  std::size_t position = 0;
  char32_t character = 0;  // as written: the mark, or the first blank
  bool blank = false;      // blanks alone; blanks around a mark belong to the mark

  bool SameKind(const HexSeparator& other) const;
};

// Groups and separators alternate: separators[i] stands between groups[i] and groups[i + 1].
// Blanks at either end and inside braces are no separators; a comma before the closing
// brace is dropped, as in C.
struct HexGroups {
  std::vector<HexGroup> groups;  // never empty
  std::vector<HexSeparator> separators;
  bool braced = false;  // the whole list stood in { }
};

// A group whose digits, read in pairs, leave one over.
TextError OddDigitCount(const HexGroup& group);

// Refuses stray characters, misplaced braces and separators without a byte on each side.
std::variant<HexGroups, TextError> SplitHexGroups(std::u16string_view text);

}  // namespace orvik
