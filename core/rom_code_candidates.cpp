#include <orvik/core/rom_code_candidates.h>

#include <array>
#include <cstdint>

#include <orvik/core/hex_digit.h>
#include <orvik/core/rom_code_text.h>

namespace orvik {
namespace {

constexpr std::size_t kLongestWordOfBytes = 12;  // a 48-bit ID in a name or alone
constexpr std::size_t kTokensBehind = 8;         // twice as far as the finder looks back

// What a byte is to the test, as bits: a word's character, a hex digit (also a word's),
// a blank, or a byte of anything but ASCII.
enum CharFlag : std::uint8_t {
  kWord = 1 << 0,
  kHex = 1 << 1,
  kBlank = 1 << 2,
  kNotAscii = 1 << 3,
};

constexpr std::array<std::uint8_t, 256> MakeFlags() {
  std::array<std::uint8_t, 256> flags{};
  for (unsigned c = 0; c < flags.size(); ++c) {
    if (HexDigitValue(c)) {
      flags[c] = kWord | kHex;
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
      flags[c] = kWord;
    } else if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n') {
      flags[c] = kBlank;
    } else if (c >= 0x80) {
      flags[c] = kNotAscii;
    }
  }
  return flags;
}
constexpr std::array<std::uint8_t, 256> kFlags = MakeFlags();

unsigned FlagsOf(char c) {
  return kFlags[static_cast<unsigned char>(c)];
}

bool IsQuote(char c) {
  return c == '\'' || c == '"';
}

// The start of the token `count` tokens before the one at `at` (words, blank runs and single
// other characters), or 0.
std::size_t TokensBefore(std::string_view line, std::size_t at, std::size_t count) {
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

}  // namespace

std::size_t RomCodeSearchStart(std::string_view line) {
  std::size_t run = 0;        // byte-like words with no other word between them
  std::size_t run_begin = 0;  // the first of them
  const std::size_t size = line.size();
  for (std::size_t i = 0; i < size;) {
    const unsigned flags = FlagsOf(line[i]);
    if ((flags & kWord) == 0) {
      if (flags & kNotAscii) return 0;
      ++i;
      continue;
    }
    // Hex or decimal after an optional 0x: a byte, or with enough digits a whole ID.
    std::size_t digits_begin = i;
    if (line[i] == '0' && i + 2 < size && (line[i + 1] == 'x' || line[i + 1] == 'X') &&
        (FlagsOf(line[i + 2]) & kHex) != 0) {
      digits_begin = i + 2;
    }
    unsigned all = kHex;
    std::size_t end = digits_begin;
    for (unsigned next; end < size && ((next = FlagsOf(line[end])) & kWord) != 0; ++end) {
      all &= next;
    }
    const bool hex = all != 0;
    // A Python bytes literal, b'...': the finder reads the whole line.
    if ((line[end - 1] == 'b' || line[end - 1] == 'B') && end < size && IsQuote(line[end])) {
      return 0;
    }
    if (hex && end - digits_begin >= kLongestWordOfBytes) {
      return TokensBefore(line, i, kTokensBehind);
    }
    if (!hex) {
      run = 0;
    } else if (run++ == 0) {
      run_begin = i;
    }
    if (run == kRomCodeDataBytes) return TokensBefore(line, run_begin, kTokensBehind);
    i = end;
  }
  return size;
}

}  // namespace orvik
