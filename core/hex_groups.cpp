#include <orvik/core/hex_groups.h>

#include <array>
#include <string>

#include <orvik/core/hex_digit.h>
#include <orvik/core/key_filter.h>
#include <orvik/core/utf16.h>

namespace orvik {
namespace {

constexpr char32_t kOpenBrace = U'{';
constexpr char32_t kCloseBrace = U'}';
constexpr char32_t kComma = U',';
constexpr std::u32string_view kMarks = U":.,-";
constexpr std::u32string_view kBlanks = U" \t\r\n\v\f\u00A0";
constexpr std::size_t kPrefixLength = 2;  // 0x
constexpr char32_t kFirstNonAscii = 0x80;

// What a character is to the split, by table for ASCII: every character is looked up.
enum class Role : std::uint8_t { kOther, kBlank, kMark, kDigit };

constexpr auto kAsciiRoles = [] {
  std::array<Role, kFirstNonAscii> roles{};
  for (char32_t c = 0; c < roles.size(); ++c) {
    if (kBlanks.find(c) != std::u32string_view::npos) roles[c] = Role::kBlank;
    if (kMarks.find(c) != std::u32string_view::npos) roles[c] = Role::kMark;
    if (HexDigitValue(c)) roles[c] = Role::kDigit;
  }
  return roles;
}();

Role NonAsciiRole(char32_t c) {
  if (kBlanks.find(c) != std::u32string_view::npos) return Role::kBlank;
  return HexDigitValue(FilterTypedChar(c)) ? Role::kDigit : Role::kOther;
}

inline Role RoleOf(char32_t c) {
  return c < kFirstNonAscii ? kAsciiRoles[c] : NonAsciiRole(c);
}

}  // namespace

std::optional<std::uint8_t> TypedHexDigitValue(char32_t c) {
  // ASCII is a hex digit as it is; only the letters of other scripts need the keyboard's map.
  if (c < kFirstNonAscii) return HexDigitValue(c);
  return HexDigitValue(FilterTypedChar(c));
}

std::uint8_t TypedHexByte(std::u16string_view digits) {
  unsigned value = 0;
  for (char16_t digit : digits) value = value * kHexBase + *TypedHexDigitValue(digit);
  return static_cast<std::uint8_t>(value);
}

TextError OddDigitCount(const HexGroup& group) {
  TextMessage message;
  message.Append(group.digits.size())
      .Append(" digits in a row; without separators every byte needs two digits");
  return {TextFault::kOddDigitCount, group.End(), std::nullopt, message};
}

std::size_t HexGroup::DigitPosition(std::size_t index) const {
  return position + (prefixed ? kPrefixLength : 0) + index;
}

bool HexSeparator::SameKind(const HexSeparator& other) const {
  return blank == other.blank && (blank || character == other.character);
}

std::variant<HexSplit, TextError> SplitHexGroups(std::u16string_view text, HexGroupSink& sink) {
  HexSplit split;
  // The text is read in UTF-16 units; positions count characters, so each surrogate pair
  // before a place takes one off. A lone surrogate is a character of its own, which no rule
  // accepts; typed digits are all single units.
  std::size_t pairs = 0;
  std::size_t i = 0;
  char32_t c = 0;
  const auto error = [&](TextFault fault, const char* message) {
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
    const Role role = RoleOf(c);
    if (role == Role::kBlank) {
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
    } else if (role == Role::kMark) {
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
      if (!prefixed && role != Role::kDigit) {
        return error(TextFault::kStrayCharacter, "not a hexadecimal digit or separator");
      }
      // A group ends only where a digit does not follow, so two groups in a row have blanks
      // between them.
      if (last == Last::kGroup && blanks) sink.Separator(*blanks);
      if (last == Last::kMark) sink.Separator(mark);
      HexGroup group{i - pairs, prefixed, {}};
      if (prefixed) i += kPrefixLength;
      const std::size_t digits_begin = i;
      while (i < text.size() && RoleOf(text[i]) == Role::kDigit) ++i;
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
