#include <orvik/core/hex_groups.h>

#include <string>
#include <utility>

#include <orvik/core/hex_digit.h>
#include <orvik/core/key_filter.h>

namespace orvik {
namespace {

constexpr char32_t kOpenBrace = U'{';
constexpr char32_t kCloseBrace = U'}';
constexpr char32_t kComma = U',';
constexpr std::u32string_view kMarks = U":.,-";
constexpr std::u32string_view kBlanks = U" \t\r\n\v\f\u00A0";
constexpr std::size_t kPrefixLength = 2;  // 0x

constexpr bool IsHighSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Surrogate pairs joined into one character; a lone surrogate stays a character of its own,
// which no rule accepts.
std::u32string Characters(std::u16string_view text) {
  std::u32string characters;
  characters.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      characters.push_back(0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else {
      characters.push_back(c);
    }
  }
  return characters;
}

bool IsBlank(char32_t c) {
  return kBlanks.find(c) != std::u32string_view::npos;
}
bool IsMark(char32_t c) {
  return kMarks.find(c) != std::u32string_view::npos;
}
bool IsPrefix(const std::u32string& characters, std::size_t i) {
  return characters[i] == U'0' && i + 1 < characters.size() &&
         (characters[i + 1] == U'x' || characters[i + 1] == U'X');
}

}  // namespace

std::optional<std::uint8_t> TypedHexDigitValue(char32_t c) {
  return HexDigitValue(FilterTypedChar(c));
}

std::uint8_t TypedHexByte(std::u32string_view digits) {
  unsigned value = 0;
  for (char32_t digit : digits) value = value * kHexBase + *TypedHexDigitValue(digit);
  return static_cast<std::uint8_t>(value);
}

TextError OddDigitCount(const HexGroup& group) {
  return {TextFault::kOddDigitCount, group.End(), std::nullopt,
          std::to_string(group.digits.size()) +
              " digits in a row; without separators every byte needs two digits"};
}

std::size_t HexGroup::DigitPosition(std::size_t index) const {
  return position + (prefixed ? kPrefixLength : 0) + index;
}

bool HexSeparator::SameKind(const HexSeparator& other) const {
  return blank == other.blank && (blank || character == other.character);
}

std::variant<HexGroups, TextError> SplitHexGroups(std::u16string_view text) {
  const std::u32string characters = Characters(text);
  const std::size_t length = characters.size();
  HexGroups result;

  const auto error = [&](TextFault fault, std::size_t position, std::string message) {
    std::optional<char32_t> character;
    if (position < length) character = characters[position];
    return TextError{fault, position, character, std::move(message)};
  };

  enum class Last { kNothing, kGroup, kMark, kOpenBrace, kCloseBrace };
  Last last = Last::kNothing;
  // Where the blanks since the last token began, not yet placed; kNoBlanks when there are
  // none. (A plain index: GCC's -Wmaybe-uninitialized misreads an optional here.)
  constexpr std::size_t kNoBlanks = std::u32string::npos;
  std::size_t blanks_at = kNoBlanks;
  std::size_t i = 0;
  while (i < length) {
    const char32_t c = characters[i];
    if (IsBlank(c)) {
      if (blanks_at == kNoBlanks) blanks_at = i;
      ++i;
      continue;
    }
    if (last == Last::kCloseBrace) {
      return error(TextFault::kBrace, i, "nothing may follow the closing brace");
    }
    if (c == kOpenBrace) {
      if (last != Last::kNothing) {
        return error(TextFault::kBrace, i, "a brace may only open the whole list");
      }
      result.braced = true;
      last = Last::kOpenBrace;
    } else if (c == kCloseBrace) {
      if (!result.braced)
        return error(TextFault::kBrace, i, "a closing brace without an opening one");
      if (last == Last::kOpenBrace)
        return error(TextFault::kEmpty, i, "no bytes between the braces");
      if (last == Last::kMark) {
        const HexSeparator& trailing = result.separators.back();
        if (trailing.character != kComma) {
          return error(TextFault::kMissingByte, trailing.position, "no byte after this separator");
        }
        result.separators.pop_back();
      }
      last = Last::kCloseBrace;
    } else if (IsMark(c)) {
      if (last == Last::kMark) {
        return error(TextFault::kMissingByte, i, "no byte between two separators");
      }
      if (last != Last::kGroup) {
        return error(TextFault::kMissingByte, i, "no byte before this separator");
      }
      result.separators.push_back({i, c, false});
      last = Last::kMark;
    } else {
      const bool prefixed = IsPrefix(characters, i);
      if (!prefixed && !TypedHexDigitValue(c)) {
        return error(TextFault::kStrayCharacter, i, "not a hexadecimal digit or separator");
      }
      // A group ends only where a digit does not follow, so two groups in a row have blanks
      // between them.
      if (last == Last::kGroup && blanks_at != kNoBlanks) {
        result.separators.push_back({blanks_at, characters[blanks_at], true});
      }
      HexGroup group{i, prefixed, {}};
      if (prefixed) i += kPrefixLength;
      while (i < length && TypedHexDigitValue(characters[i]))
        group.digits.push_back(characters[i++]);
      if (group.digits.empty()) return error(TextFault::kMissingByte, i, "no digits after 0x");
      result.groups.push_back(std::move(group));
      last = Last::kGroup;
      blanks_at = kNoBlanks;
      continue;
    }
    blanks_at = kNoBlanks;
    ++i;
  }

  if (result.braced && last != Last::kCloseBrace) {
    return error(TextFault::kBrace, length, "the opening brace is never closed");
  }
  if (last == Last::kMark) {
    return error(TextFault::kMissingByte, result.separators.back().position,
                 "no byte after this separator");
  }
  if (result.groups.empty()) return error(TextFault::kEmpty, length, "nothing to read");
  return result;
}

}  // namespace orvik
