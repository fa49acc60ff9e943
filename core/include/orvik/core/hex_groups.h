#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include <orvik/core/text_error.h>

// Splits text into runs of hexadecimal digits and the separators between them; the
// common ground of the ROM-code reader and the reader of plain bytes.
namespace orvik {

// A hexadecimal digit's value with the mapping of typing: lower case, and the letters
// that the keys A-F give under the Russian layout, count as A-F.
std::optional<std::uint8_t> TypedHexDigitValue(char32_t c);

// The value of a run of typed digits, at most two of them: one byte.
std::uint8_t TypedHexByte(std::u16string_view digits);

struct HexGroup {
  std::size_t position = 0;  // of its first character, the 0 of a 0x prefix included
  bool prefixed = false;     // written with 0x
  // As written, a view of the text split; typed digits all lie in the Basic Multilingual
  // Plane, so each is one UTF-16 unit. TypedHexDigitValue gives their values.
  std::u16string_view digits;

  std::size_t DigitPosition(std::size_t index) const;
  std::size_t End() const { return DigitPosition(digits.size()); }
};

struct HexSeparator {
  std::size_t position = 0;
  char32_t character = 0;  // as written: the mark, or the first blank
  bool blank = false;      // blanks alone; blanks around a mark belong to the mark

  bool SameKind(const HexSeparator& other) const;
};

// Takes the groups and separators of a text as SplitHexGroups finds them, in text order:
// a separator comes between the group before it and the one after it. The readers keep what
// they need of them, so that splitting allocates nothing.
class HexGroupSink {
 public:
  virtual void Group(const HexGroup& group) = 0;
  virtual void Separator(const HexSeparator& separator) = 0;

 protected:
  ~HexGroupSink() = default;
};

// What the split saw besides the groups.
struct HexSplit {
  std::size_t groups = 0;  // never 0
  bool braced = false;     // the whole list stood in { }
};

// A group whose digits, read in pairs, leave one over.
TextError OddDigitCount(const HexGroup& group);

// Gives `sink` the groups and separators of the text, and refuses stray characters,
// misplaced braces and separators without a byte on each side; what the sink took is then
// to be thrown away. Blanks at either end and inside braces are no separators; a comma
// before the closing brace is dropped, as in C.
std::variant<HexSplit, TextError> SplitHexGroups(std::u16string_view text, HexGroupSink& sink);

}  // namespace orvik
