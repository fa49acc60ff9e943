#include <orvik/core/rom_code_reader.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>

#include <orvik/core/rom_code_notations.h>
#include <orvik/core/text_characters.h>

#include "rom_code_shapes.h"
#include "token_window.h"

namespace orvik {
namespace {

// The fewest hex digits of a word that a record reads as a whole ID or code.
constexpr std::size_t FewestDigitsOfAWord() {
  std::size_t fewest = kRomCodeIdBytes * Token::kByteTextDigits;  // a name's ID
  for (const RomCodeNotationRecord& record : kRomCodeNotations) {
    if (record.shape == TokenShape::kDigits)
      fewest = std::min<std::size_t>(fewest, record.digit_counts[0]);
  }
  return fewest;
}
constexpr std::size_t kFewestDigitsOfAWord = FewestDigitsOfAWord();
// A run of bytes makes a code from this many.
constexpr std::size_t kFewestBytesOfARun = kRomCodeDataBytes;
// As far back as the shapes look from a code's first word, counted in the same tokens.
constexpr std::size_t kTokensBehind = kShapeLookBehind;

// What an ASCII character is to the test, as bits, from the one character table: a word's
// character, a hex digit (also a word's), a decimal digit (also a hex one), a blank, or a
// byte of anything but ASCII.
enum CharFlag : std::uint8_t {
  kWord = 1 << 0,
  kHex = 1 << 1,
  kDecimal = 1 << 2,
  kBlank = 1 << 3,
  kNotAscii = 1 << 4,
  kOpen = 1 << 5,
  kClose = 1 << 6,
};

constexpr std::array<std::uint8_t, 256> MakeFlags() {
  std::array<std::uint8_t, 256> flags{};
  for (unsigned c = 0; c < flags.size(); ++c) {
    if (c >= kFirstNonAscii) {
      flags[c] = kNotAscii;
      continue;
    }
    const CharKind kind = characters_detail::kAsciiKinds[c];
    if (kind == CharKind::kDigit) flags[c] = kWord | kHex | kDecimal;
    if (kind == CharKind::kHexLetter) flags[c] = kWord | kHex;
    if (kind == CharKind::kLetter) flags[c] = kWord;
    if (IsSpaceKind(kind)) flags[c] = kBlank;
    if (kind == CharKind::kOpen) flags[c] = kOpen;
    if (kind == CharKind::kClose) flags[c] = kClose;
  }
  return flags;
}
constexpr std::array<std::uint8_t, 256> kFlags = MakeFlags();

// Bytes of UTF-8 or units of UTF-16: either way, ASCII is itself and anything else is not,
// as the table says of its last entry.
template <typename Char>
unsigned FlagsOf(Char c) {
  const auto unit = static_cast<std::make_unsigned_t<Char>>(c);
  return kFlags[std::min<std::size_t>(unit, kFlags.size() - 1)];
}

template <typename Char>
bool IsQuote(Char c) {
  return characters_detail::kAsciiKinds[static_cast<std::make_unsigned_t<Char>>(c) & 0x7F] ==
             CharKind::kQuote &&
         static_cast<std::make_unsigned_t<Char>>(c) < kFirstNonAscii;
}

// The start of the token `count` tokens before the one at `at` (words, blank runs and single
// other characters, as the tokenizer cuts them), or 0.
template <typename Char>
std::size_t TokensBefore(std::basic_string_view<Char> line, std::size_t at, std::size_t count) {
  for (std::size_t token = 0; token < count && at > 0; ++token) {
    const unsigned kind = FlagsOf(line[at - 1]) & (kWord | kBlank);
    if (kind == 0) {
      --at;
      continue;
    }
    while (at > 0 && (FlagsOf(line[at - 1]) & kind) != 0) --at;
  }
  return at;
}

// A run of bytes: the words in a row that can make one, and where its first one starts.
struct Run {
  std::size_t words = 0;
  std::size_t begin = 0;

  // Whether the word at `at` makes the run long enough for a code.
  bool Add(bool fits, std::size_t at) {
    if (!fits) {
      words = 0;
      return false;
    }
    if (words++ == 0) begin = at;
    return words == kFewestBytesOfARun;
  }
};

template <typename Char>
std::size_t SearchStart(std::basic_string_view<Char> line) {
  // A run of bytes is either all in hex or all in decimal (a list), with no other word between
  // them: a word that fits neither breaks both.
  Run hex_bytes;
  Run decimal_bytes;
  // A list in brackets is read from its opening bracket, as a whole: its outermost one still
  // open, where the search begins.
  std::size_t depth = 0;
  std::size_t outermost_open = 0;
  const auto start_before = [&](std::size_t at) {
    return TokensBefore(line, depth > 0 ? std::min(at, outermost_open) : at, kTokensBehind);
  };
  const std::size_t size = line.size();
  for (std::size_t i = 0; i < size;) {
    const unsigned flags = FlagsOf(line[i]);
    if ((flags & kWord) == 0) {
      if (flags & kNotAscii) return 0;
      if ((flags & kOpen) && depth++ == 0) outermost_open = i;
      if ((flags & kClose) && depth > 0) --depth;
      ++i;
      continue;
    }
    // Hex or decimal after an optional 0x: a byte, or with enough digits a whole ID.
    unsigned all = kHex | kDecimal;
    std::size_t end = i;
    for (unsigned next = flags; (next & kWord) != 0; next = FlagsOf(line[end])) {
      all &= next;
      if (++end == size) break;
    }
    std::size_t digits_begin = i;
    if (all == 0 && end - i > kHexPrefixLength && line[i] == '0' &&
        (line[i + 1] == 'x' || line[i + 1] == 'X')) {
      // Seldom: the x made the word no hex; the digits after it decide, and are no decimal.
      digits_begin = i + kHexPrefixLength;
      all = kHex;
      for (std::size_t k = digits_begin; k < end; ++k) all &= FlagsOf(line[k]);
    }
    // A Python bytes literal, b'...': the reader reads the whole line.
    if ((line[end - 1] == 'b' || line[end - 1] == 'B') && end < size && IsQuote(line[end])) {
      return 0;
    }
    const std::size_t digits = end - digits_begin;
    if ((all & kHex) != 0 && digits >= kFewestDigitsOfAWord) return start_before(i);
    if (hex_bytes.Add((all & kHex) != 0 && digits <= Token::kByteTextDigits, i)) {
      return start_before(hex_bytes.begin);
    }
    if (decimal_bytes.Add((all & kDecimal) != 0 && digits <= kMaxDecimalByteDigits, i)) {
      return start_before(decimal_bytes.begin);
    }
    i = end;
  }
  return size;
}

}  // namespace

std::size_t RomCodeSearchStart(std::string_view line) {
  return SearchStart(line);
}

std::size_t RomCodeSearchStart(std::u16string_view line) {
  return SearchStart(line);
}

}  // namespace orvik
