#include <orvik/core/rom_code_candidates.h>

#include <array>
#include <cstdint>

#include <orvik/core/hex_digit.h>
#include <orvik/core/rom_code_text.h>

namespace orvik {
namespace {

constexpr std::size_t kLongestWordOfBytes = 12;  // a 48-bit ID in a name or alone
constexpr std::size_t kTokensBehind = 8;         // twice as far as the finder looks back

enum class CharClass : std::uint8_t { kOther, kHexDigit, kWordCharacter, kBlank, kNotAscii };

constexpr std::array<CharClass, 256> MakeClasses() {
  std::array<CharClass, 256> classes{};
  for (unsigned c = 0; c < classes.size(); ++c) {
    if (HexDigitValue(c)) {
      classes[c] = CharClass::kHexDigit;
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
      classes[c] = CharClass::kWordCharacter;
    } else if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n') {
      classes[c] = CharClass::kBlank;
    } else if (c >= 0x80) {
      classes[c] = CharClass::kNotAscii;
    }
  }
  return classes;
}
constexpr std::array<CharClass, 256> kClasses = MakeClasses();

CharClass ClassOf(char c) {
  return kClasses[static_cast<unsigned char>(c)];
}

bool IsWordCharacter(CharClass c) {
  return c == CharClass::kHexDigit || c == CharClass::kWordCharacter;
}

bool IsQuote(char c) {
  return c == '\'' || c == '"';
}

// The start of the token `count` tokens before the one at `at` (words, blank runs and single
// other characters), or 0.
std::size_t TokensBefore(std::string_view line, std::size_t at, std::size_t count) {
  for (std::size_t token = 0; token < count && at > 0; ++token) {
    const CharClass kind = ClassOf(line[at - 1]);
    if (IsWordCharacter(kind)) {
      while (at > 0 && IsWordCharacter(ClassOf(line[at - 1]))) --at;
    } else if (kind == CharClass::kBlank) {
      while (at > 0 && ClassOf(line[at - 1]) == CharClass::kBlank) --at;
    } else {
      --at;
    }
  }
  return at;
}

}  // namespace

std::size_t RomCodeSearchStart(std::string_view line) {
  std::size_t run = 0;        // byte-like words with no other word between them
  std::size_t run_begin = 0;  // the first of them
  for (std::size_t i = 0; i < line.size();) {
    const CharClass kind = ClassOf(line[i]);
    if (kind == CharClass::kNotAscii) return 0;
    if (!IsWordCharacter(kind)) {
      ++i;
      continue;
    }
    // Hex or decimal after an optional 0x: a byte, or with enough digits a whole ID.
    std::size_t digits_begin = i;
    if (line[i] == '0' && i + 2 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X') &&
        ClassOf(line[i + 2]) == CharClass::kHexDigit) {
      digits_begin = i + 2;
    }
    bool hex = true;
    std::size_t end = digits_begin;
    for (; end < line.size() && IsWordCharacter(ClassOf(line[end])); ++end) {
      hex = hex && ClassOf(line[end]) == CharClass::kHexDigit;
    }
    // A Python bytes literal, b'...': the finder reads the whole line.
    if ((line[end - 1] == 'b' || line[end - 1] == 'B') && end < line.size() && IsQuote(line[end])) {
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
  return line.size();
}

}  // namespace orvik
