#include "rom_code_patterns.h"

#include <orvik/core/byte_text.h>
#include <orvik/core/hex_digit.h>

namespace orvik {
namespace {

constexpr std::size_t kIdBytes = kRomCodeDataBytes - 1;
constexpr std::size_t kIdDigits = kIdBytes * kByteTextLength;                // 12
constexpr std::size_t kDataDigits = kRomCodeDataBytes * kByteTextLength;     // 14
constexpr std::size_t kCodeDigits = kRomCodeBytes * kByteTextLength;         // 16
constexpr std::size_t kIdAndCheckDigits = (kIdBytes + 1) * kByteTextLength;  // 14
constexpr unsigned kDecimalBase = 10;
constexpr unsigned kByteLimit = 256;
constexpr std::u16string_view kCrcLabel = u"crc";  // the kernel's ` crc 9b` after a name
constexpr std::ptrdiff_t kMaxRunItems = kRomCodeBytes + 1;
// Tokens of a name: family, mark, ID; then mark and check byte; or blank, crc, blank, byte.
constexpr std::ptrdiff_t kNameTokens = 3;
constexpr std::ptrdiff_t kNameWithCheckTokens = 5;
constexpr std::ptrdiff_t kNameWithCrcTokens = 7;

using Bytes = std::array<std::uint8_t, kRomCodeBytes>;

bool IsWord(const Token& t) {
  return t.kind == TokenKind::kWord;
}
bool IsHexWord(const Token& t, std::size_t digits) {
  return IsWord(t) && t.hex && !t.prefixed && t.digits == digits;
}
bool IsMark(const Token& t) {
  return t.kind == TokenKind::kMark;
}
bool IsBlank(const Token& t) {
  return t.kind == TokenKind::kBlank;
}
// One or two hex digits, with or without 0x, or up to three decimal ones.
bool IsByteLike(const Token& t) {
  return IsWord(t) && ((t.hex && t.digits <= kByteTextLength) ||
                       (t.decimal && t.length <= kMaxDecimalByteDigits));
}

// The digits of a hex word read in pairs, first pair first.
void Pairs(std::u16string_view text, const Token& t, std::uint8_t* out) {
  for (std::size_t i = t.DigitsBegin(); i + 1 < t.end; i += kByteTextLength) {
    *out++ =
        static_cast<std::uint8_t>(*HexDigitValue(text[i]) * kHexBase + *HexDigitValue(text[i + 1]));
  }
}

unsigned HexValue(std::u16string_view text, const Token& t) {
  unsigned value = 0;
  for (std::size_t i = t.DigitsBegin(); i < t.end; ++i)
    value = value * kHexBase + *HexDigitValue(text[i]);
  return value;
}

unsigned DecimalValue(std::u16string_view text, const Token& t) {
  unsigned value = 0;
  for (std::size_t i = t.begin; i < t.end; ++i) value = value * kDecimalBase + (text[i] - u'0');
  return value;
}

bool EqualsIgnoringCase(std::u16string_view text, const Token& t, std::u16string_view word) {
  if (t.end - t.begin != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char16_t c = text[t.begin + i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != word[i]) return false;
  }
  return true;
}

// A name glued to more of the same (1.28.E33966040000, 28.E33966040000.1E.55) is part of
// something longer, not a ROM code; after it only digits glue, since
// 28.E33966040000.temperature is the name and one of its properties.
bool GluedOn(const TokenCursor& at, std::ptrdiff_t first, std::ptrdiff_t past) {
  return (IsMark(at[first - 1]) && IsWord(at[first - 2])) ||
         (IsMark(at[past]) && IsWord(at[past + 1]) && at[past + 1].hex);
}

// An OWFS name of three tokens with its check byte: all of it in wire order.
RomCodeCandidate OwfsName(const Bytes& bytes) {
  RomCodeCandidate candidate;
  candidate.tokens = kNameTokens;
  candidate.Add(FamilyAndWireId(bytes[0], std::span(bytes).subspan(1, kIdBytes),
                                std::span(bytes).subspan(kRomCodeDataBytes),
                                RomCodeNotation::kOwfsName));
  return candidate;
}

// Names of the kernel and of OWFS: family, then the ID, then perhaps the check byte.
std::optional<RomCodeCandidate> MatchName(std::u16string_view text, const TokenCursor& at) {
  const Token& family = at[0];
  const Token& mark = at[1];
  const Token& id = at[2];
  if (!IsMark(mark) || (mark.character != u'.' && mark.character != u'-')) return std::nullopt;
  const bool dotted = mark.character == u'.';
  RomCodeCandidate candidate;
  Bytes bytes{};

  if (IsHexWord(family, kDataDigits) && dotted && IsHexWord(id, kByteTextLength)) {
    // fi.c: OWFS, all of it in wire order.
    if (GluedOn(at, 0, kNameTokens)) return std::nullopt;
    Pairs(text, family, bytes.data());
    Pairs(text, id, bytes.data() + kRomCodeDataBytes);
    return OwfsName(bytes);
  }
  if (!IsHexWord(family, kByteTextLength)) return std::nullopt;
  Pairs(text, family, bytes.data());

  if (dotted && IsHexWord(id, kIdAndCheckDigits)) {
    // f.ic: OWFS.
    if (GluedOn(at, 0, kNameTokens)) return std::nullopt;
    Pairs(text, id, bytes.data() + 1);
    return OwfsName(bytes);
  }
  if (!IsHexWord(id, kIdDigits)) return std::nullopt;
  Pairs(text, id, bytes.data() + 1);
  const std::span<const std::uint8_t> id_bytes = std::span(bytes).subspan(1, kIdBytes);

  std::ptrdiff_t past = kNameTokens;
  std::span<const std::uint8_t> check_byte;
  bool lower = family.lower || id.lower;
  bool upper = family.upper || id.upper;
  bool crc_label = false;
  if (at[3].Is(TokenKind::kMark, mark.character) && IsHexWord(at[4], kByteTextLength)) {
    Pairs(text, at[4], bytes.data() + kRomCodeDataBytes);
    lower = lower || at[4].lower;
    upper = upper || at[4].upper;
    past = kNameWithCheckTokens;
  } else if (dotted && IsBlank(at[3]) && IsWord(at[4]) &&
             EqualsIgnoringCase(text, at[4], kCrcLabel) && IsBlank(at[5]) &&
             IsHexWord(at[6], kByteTextLength)) {
    Pairs(text, at[6], bytes.data() + kRomCodeDataBytes);
    crc_label = true;
    past = kNameWithCrcTokens;
  }
  if (past != kNameTokens) check_byte = std::span(bytes).subspan(kRomCodeDataBytes);
  if (GluedOn(at, 0, past)) return std::nullopt;
  candidate.tokens = static_cast<std::size_t>(past);

  if (!dotted) {
    // Only the kernel writes a hyphen.
    candidate.Add(FamilyAndNumber(bytes[0], id_bytes, check_byte, RomCodeNotation::kLinuxName));
    return candidate;
  }
  const ReadingPair pair =
      DottedNameReadings({bytes[0], id_bytes, check_byte, lower, upper, crc_label});
  for (std::size_t k = 0; k < pair.count; ++k) candidate.Add(pair.readings[k]);
  return candidate;
}

// 281D3C6B0500009B, 0x9b0000056b3c1d28, and a bare 48-bit ID.
std::optional<RomCodeCandidate> MatchNumber(std::u16string_view text, const TokenCursor& at,
                                            const FindOptions& options) {
  const Token& word = at[0];
  Bytes bytes{};
  RomCodeCandidate candidate;
  candidate.tokens = 1;
  if (word.digits == kCodeDigits || word.digits == kDataDigits) {
    const std::size_t count = word.digits / kByteTextLength;
    Pairs(text, word, bytes.data());
    // A number's least significant byte is the family code.
    if (word.prefixed) std::reverse(bytes.begin(), bytes.begin() + count);
    const ReadingPair pair =
        WrittenOrBackwards(std::span(bytes).first(count),
                           word.prefixed ? RomCodeNotation::kNumber : RomCodeNotation::kContinuous);
    for (std::size_t k = 0; k < pair.count; ++k) candidate.Add(pair.readings[k]);
    candidate.bare = true;
    return candidate;
  }
  if (word.digits == kIdDigits && !word.prefixed) {
    if (GluedOn(at, 0, 1)) return std::nullopt;
    if (!options.family) {
      candidate.id_without_family = true;
      return candidate;
    }
    Pairs(text, word, bytes.data());
    candidate.Add(FamilyAndNumber(*options.family, std::span(bytes).first(kIdBytes), {},
                                  RomCodeNotation::kBareId));
    return candidate;
  }
  return std::nullopt;
}

constexpr char16_t Closing(char16_t open) {
  switch (open) {
    case u'(':
      return u')';
    case u'[':
      return u']';
    default:
      return u'}';
  }
}

// Left uninitialised in the run's array: each is written before it is read.
struct RunItem {
  const Token* word;
  bool quoted;
};

// Bytes one by one with the same separator between each two: 28 1D 3C ..., 28:1D:...,
// { 0x28, 0x1D, ... }, ['0x28', '0x1d', ...], [40, 29, ...].
std::optional<RomCodeCandidate> MatchRun(std::u16string_view text, const TokenCursor& at) {
  std::ptrdiff_t k = 0;
  char16_t open = 0;
  // Each token asked for once: the window's lookup is the inner loop's cost.
  const auto is_gap = [&](const Token& t) {
    return IsBlank(t) || (open && t.kind == TokenKind::kLineBreak);
  };
  const auto skip_blanks = [&] {
    while (is_gap(at[k])) ++k;
  };
  if (at[0].kind == TokenKind::kOpen) {
    open = at[0].character;
    ++k;
    skip_blanks();
  } else {
    // A run right inside a bracket is that bracket's to read.
    std::ptrdiff_t back = -1;
    while (IsBlank(at[back])) --back;
    if (at[back].kind == TokenKind::kOpen) return std::nullopt;
  }
  // After a byte and a separator, this is the middle of a longer run or of one with another
  // separator (28:1D 3C ...), not the start of a code; seen first, it keeps a long run of
  // bytes from being read again from each of them.
  if (!open && (IsMark(at[-1]) || IsBlank(at[-1])) && IsByteLike(at[-2])) return std::nullopt;

  std::array<RunItem, kMaxRunItems> items;
  std::ptrdiff_t count = 0;
  char16_t separator = 0;  // the mark, or ' ' for blanks alone
  std::ptrdiff_t item_end = k;
  for (;;) {
    std::ptrdiff_t j = k;
    const Token* quote = nullptr;
    if (const Token& first = at[j]; first.kind == TokenKind::kQuote) {
      quote = &first;
      ++j;
    }
    const Token* word = &at[j];
    if (!IsByteLike(*word)) break;
    ++j;
    if (quote) {
      if (!at[j].Is(TokenKind::kQuote, quote->character)) break;
      ++j;
    }
    if (count == kMaxRunItems) return std::nullopt;  // longer than any code
    items[count++] = {word, quote != nullptr};
    item_end = j;
    // The separator to the next byte.
    const std::ptrdiff_t separator_begin = j;
    while (is_gap(at[j])) ++j;
    char16_t kind = j > separator_begin ? u' ' : 0;
    if (const Token& mark = at[j]; IsMark(mark)) {
      kind = mark.character;
      ++j;
      while (is_gap(at[j])) ++j;
    }
    if (!kind || (separator && kind != separator)) break;
    separator = kind;
    k = j;
  }
  if (count < static_cast<std::ptrdiff_t>(kRomCodeDataBytes) ||
      count > static_cast<std::ptrdiff_t>(kRomCodeBytes)) {
    return std::nullopt;
  }
  // Dots and hyphens between one-digit numbers make versions and dates (1.2.3.4.5.6.7), not
  // bytes; a whole text of them is still read as one code by the whole-text reader.
  if (separator == u'.' || separator == u'-') {
    for (std::ptrdiff_t n = 0; n < count; ++n) {
      if (items[n].word->digits != kByteTextLength) return std::nullopt;
    }
  }

  // Every byte alike: all with 0x or none, all quoted or none.
  const RunItem& lead = items[0];
  bool hex = true;
  bool decimal = true;
  for (std::ptrdiff_t n = 0; n < count; ++n) {
    const RunItem& item = items[n];
    if (item.word->prefixed != lead.word->prefixed || item.quoted != lead.quoted) {
      return std::nullopt;
    }
    hex = hex && item.word->hex && item.word->digits <= kByteTextLength;
    decimal = decimal && item.word->decimal;
  }

  std::ptrdiff_t past = item_end;
  if (open) {
    std::ptrdiff_t j = item_end;
    while (IsBlank(at[j]) || at[j].kind == TokenKind::kLineBreak) ++j;
    if (at[j].Is(TokenKind::kMark, u',') && separator == u',') {
      ++j;
      while (IsBlank(at[j]) || at[j].kind == TokenKind::kLineBreak) ++j;
    }
    if (!at[j].Is(TokenKind::kClose, Closing(open))) return std::nullopt;
    past = j + 1;
    // C writes every byte of an array with 0x; braces around bare numbers could hold decimals.
    if (open == u'{' && !lead.word->prefixed) return std::nullopt;
  } else {
    // Glued to more bytes with another separator (... 00:9B), it is not a run.
    const Token& after = at[item_end];
    const Token& after_that = at[item_end + 1];
    if (IsMark(after) && IsByteLike(after_that)) return std::nullopt;
    if (IsBlank(after) && IsByteLike(after_that)) return std::nullopt;
  }
  decimal = decimal && (open == u'[' || open == u'(') && separator == u',' && !lead.quoted;

  Bytes hex_bytes{};
  Bytes decimal_bytes{};
  for (std::ptrdiff_t n = 0; n < count; ++n) {
    const Token& word = *items[n].word;
    if (hex) hex_bytes[n] = static_cast<std::uint8_t>(HexValue(text, word));
    if (decimal) {
      const unsigned value = DecimalValue(text, word);
      if (value >= kByteLimit) decimal = false;
      decimal_bytes[n] = static_cast<std::uint8_t>(value);
    }
  }
  if (!hex && !decimal) return std::nullopt;

  RomCodeCandidate candidate;
  candidate.tokens = static_cast<std::size_t>(past);
  const std::size_t n = static_cast<std::size_t>(count);
  if (decimal) {
    // Python and JavaScript print a list of bytes in decimal; hex would carry 0x or letters.
    RomCodeReading reading =
        WrittenOrBackwards(std::span(decimal_bytes).first(n), RomCodeNotation::kDecimalList)
            .readings[0];
    candidate.Add(reading);
  }
  if (hex) {
    RomCodeNotation notation = RomCodeNotation::kSeparated;
    if (open == u'{') notation = RomCodeNotation::kCArray;
    if (lead.quoted) notation = RomCodeNotation::kHexStringList;
    const ReadingPair pair = WrittenOrBackwards(std::span(hex_bytes).first(n), notation);
    for (std::size_t r = 0; r < pair.count; ++r) {
      RomCodeReading reading = pair.readings[r];
      if (decimal) reading.conventional = false;
      candidate.Add(reading);
    }
  }
  // Brackets and 0x together say "bytes"; anything less might be any list of numbers.
  candidate.bare = !(open && lead.word->prefixed);
  return candidate;
}

std::optional<RomCodeCandidate> MatchBytesRepr(const Token& token) {
  if (token.byte_count != kRomCodeDataBytes && token.byte_count != kRomCodeBytes) {
    return std::nullopt;
  }
  RomCodeCandidate candidate;
  candidate.tokens = 1;
  candidate.Add(WrittenOrBackwards(std::span(token.bytes).first(token.byte_count),
                                   RomCodeNotation::kBytesRepr)
                    .readings[0]);
  return candidate;
}

}  // namespace

bool CanStartRomCode(const Token& token) {
  switch (token.kind) {
    case TokenKind::kWord:
      return token.hex || token.decimal;
    case TokenKind::kOpen:
    case TokenKind::kQuote:
    case TokenKind::kBytesRepr:
      return true;
    default:
      return false;
  }
}

std::optional<RomCodeCandidate> MatchRomCode(std::u16string_view text, const TokenCursor& at,
                                             const FindOptions& options) {
  const Token& token = at[0];
  if (token.kind == TokenKind::kBytesRepr) return MatchBytesRepr(token);
  if (IsWord(token) && token.hex) {
    if (!token.prefixed) {
      if (auto name = MatchName(text, at)) return name;
    }
    if (token.digits > kByteTextLength) return MatchNumber(text, at, options);
  }
  return MatchRun(text, at);
}

}  // namespace orvik
