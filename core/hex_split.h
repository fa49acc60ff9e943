#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include <orvik/core/hex_digit.h>
#include <orvik/core/text_error.h>
#include <orvik/core/utf16.h>

#include "text_fault_messages.h"

// Splits text into runs of hexadecimal digits and the separators between them; the
// common ground of the ROM-code reader and the reader of plain bytes.
namespace orvik {

inline constexpr std::size_t kHexPrefixLength = 2;  // 0x

struct HexGroup {
  std::size_t position = 0;  // of its first character, the 0 of a 0x prefix included
  bool prefixed = false;     // written with 0x
  // As written, a view of the text split; typed digits all lie in the Basic Multilingual
  // Plane, so each is one UTF-16 unit. TypedHexDigitValue gives their values.
  std::u16string_view digits;

  std::size_t DigitPosition(std::size_t index) const {
    return position + (prefixed ? kHexPrefixLength : 0) + index;
  }
  std::size_t End() const { return DigitPosition(digits.size()); }
};

struct HexSeparator {
  std::size_t position = 0;
  char32_t character = 0;  // as written: the mark, or the first blank
  bool blank = false;      // blanks alone; blanks around a mark belong to the mark

  bool SameKind(const HexSeparator& other) const {
    return blank == other.blank && (blank || character == other.character);
  }
};

// What the split saw besides the groups.
struct HexSplit {
  std::size_t groups = 0;  // never 0
  bool braced = false;     // the whole list stood in { }
};

// A group whose digits, read in pairs, leave one over.
TextError OddDigitCount(const HexGroup& group);

// What a character is to the split, by table for ASCII: every character is looked up.
enum class HexRole : std::uint8_t { kOther, kBlank, kMark, kDigit };

inline constexpr std::u32string_view kHexBlanks = U" \t\r\n\v\f\u00A0";
inline constexpr char32_t kHexFirstNonAscii = 0x80;

inline constexpr auto kAsciiHexRoles = [] {
  constexpr std::u32string_view kMarks = U":.,-";
  std::array<HexRole, kHexFirstNonAscii> roles{};
  for (char32_t c = 0; c < roles.size(); ++c) {
    if (kHexBlanks.find(c) != std::u32string_view::npos) roles[c] = HexRole::kBlank;
    if (kMarks.find(c) != std::u32string_view::npos) roles[c] = HexRole::kMark;
    if (HexDigitValue(c)) roles[c] = HexRole::kDigit;
  }
  return roles;
}();

HexRole NonAsciiHexRole(char32_t c);

inline HexRole HexRoleOf(char32_t c) {
  return c < kHexFirstNonAscii ? kAsciiHexRoles[c] : NonAsciiHexRole(c);
}

// Gives `sink` the groups (sink.Group(const HexGroup&)) and separators
// (sink.Separator(const HexSeparator&)) of the text in text order, a separator between the
// group before it and the one after it, and refuses stray characters, misplaced braces and
// separators without a byte on each side; what the sink took is then to be thrown away.
// Blanks at either end and inside braces are no separators; a comma before the closing
// brace is dropped, as in C. The readers keep what they need of the groups, so that
// splitting allocates nothing; a template, so that it costs no call for each group.
template <typename Sink>
std::variant<HexSplit, TextError> SplitHexGroups(std::u16string_view text, Sink& sink) {
  constexpr char32_t kOpenBrace = U'{';
  constexpr char32_t kCloseBrace = U'}';
  constexpr char32_t kComma = U',';
  HexSplit split;
  // The text is read in UTF-16 units; positions count characters, so each surrogate pair
  // before a place takes one off. A lone surrogate is a character of its own, which no rule
  // accepts; typed digits are all single units.
  std::size_t pairs = 0;
  std::size_t i = 0;
  char32_t c = 0;
  const auto error = [&](TextFault fault, std::string_view message) {
    const std::optional<char32_t> character =
        i < text.size() ? std::optional<char32_t>(c) : std::nullopt;
    return TextError{fault, i - pairs, character, message};
  };

  enum class Last { kNothing, kGroup, kMark, kOpenBrace, kCloseBrace };
  Last last = Last::kNothing;
  // The blanks since the last token, not yet placed; and the mark after the last group,
  // given to the sink only once a group follows it (a comma before the closing brace is
  // dropped).
  std::optional<HexSeparator> blanks;
  HexSeparator mark;
  while (i < text.size()) {
    c = CharacterAt(text, i);
    const std::size_t width = c >= kFirstSupplementary ? 2 : 1;
    const HexRole role = HexRoleOf(c);
    if (role == HexRole::kBlank) {
      if (!blanks) blanks = HexSeparator{i - pairs, c, true};
      ++i;
      continue;
    }
    if (last == Last::kCloseBrace) {
      return error(TextFault::kBrace, "nothing may follow the closing brace");
    }
    if (c == kOpenBrace) {
      if (last != Last::kNothing) {
        return error(TextFault::kBrace, "a brace may only open the whole list");
      }
      split.braced = true;
      last = Last::kOpenBrace;
    } else if (c == kCloseBrace) {
      if (!split.braced) return error(TextFault::kBrace, "a closing brace without an opening one");
      if (last == Last::kOpenBrace) return error(TextFault::kEmpty, "no bytes between the braces");
      if (last == Last::kMark && mark.character != kComma) {
        return TextError{TextFault::kMissingByte, mark.position, mark.character,
                         "no byte after this separator"};
      }
      last = Last::kCloseBrace;
    } else if (role == HexRole::kMark) {
      if (last == Last::kMark) {
        return error(TextFault::kMissingByte, "no byte between two separators");
      }
      if (last != Last::kGroup) {
        return error(TextFault::kMissingByte, "no byte before this separator");
      }
      mark = {i - pairs, c, false};
      last = Last::kMark;
    } else {
      const bool prefixed =
          c == U'0' && i + 1 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X');
      if (!prefixed && role != HexRole::kDigit) {
        return error(TextFault::kStrayCharacter, kStrayCharacterMessage);
      }
      // A group ends only where a digit does not follow, so two groups in a row have blanks
      // between them.
      if (last == Last::kGroup && blanks) sink.Separator(*blanks);
      if (last == Last::kMark) sink.Separator(mark);
      HexGroup group{i - pairs, prefixed, {}};
      if (prefixed) i += kHexPrefixLength;
      const std::size_t digits_begin = i;
      while (i < text.size() && HexRoleOf(text[i]) == HexRole::kDigit) ++i;
      group.digits = text.substr(digits_begin, i - digits_begin);
      if (group.digits.empty()) {
        c = CharacterAt(text, i);
        return error(TextFault::kMissingByte, "no digits after 0x");
      }
      sink.Group(group);
      ++split.groups;
      last = Last::kGroup;
      blanks.reset();
      continue;
    }
    blanks.reset();
    i += width;
    pairs += width - 1;
  }

  if (split.braced && last != Last::kCloseBrace) {
    return error(TextFault::kBrace, "the opening brace is never closed");
  }
  if (last == Last::kMark) {
    return TextError{TextFault::kMissingByte, mark.position, mark.character,
                     "no byte after this separator"};
  }
  if (split.groups == 0) return error(TextFault::kEmpty, "nothing to read");
  return split;
}

}  // namespace orvik
