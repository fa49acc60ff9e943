#include <orvik/core/rom_code_reader.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <orvik/core/rom_code_notations.h>
#include <orvik/core/text_characters.h>

#include "rom_code_shapes.h"
#include "token_window.h"

namespace orvik {
namespace {

// The fewest hex digits of a word that a record reads as a whole ID or code.
constexpr std::size_t FewestDigitsOfAWord() {
  std::size_t fewest = kIdDigits;  // a name's ID
  for (const RomCodeNotationRecord& record : kRomCodeNotations) {
    if (record.shape == TokenShape::kDigits)
      fewest = std::min<std::size_t>(fewest, record.digit_counts[0]);
  }
  return fewest;
}
constexpr std::size_t kFewestDigitsOfAWord = FewestDigitsOfAWord();

// What a word of hex digits needs beside it to be read whole, from the records that read such
// words, by its count of digits and its 0x: a code's digits and the number nothing; the 48-bit
// ID a family given apart, or one named before it past a label; a name's ID its family and
// mark. A word that nothing reads whole (a UUID's twelve digits, a hash) only breaks a run.
enum WholeWordNeeds : unsigned {
  kReadAnywhere = 1 << 0,
  kGivenFamily = 1 << 1,
  kLabelBefore = 1 << 2,
  kNameFamilyBefore = 1 << 3,
};

constexpr unsigned NeedsOfAWord(std::size_t digits, bool prefixed) {
  unsigned needs = 0;
  for (const RomCodeNotationRecord& record : kRomCodeNotations) {
    if (ReadsDigitsWord(record, digits, prefixed)) {
      needs |= record.family == FamilySource::kInText  ? kReadAnywhere
               : record.family == FamilySource::kGiven ? kGivenFamily
                                                       : kLabelBefore;
    }
    // A name's ID after its family and mark; seven bytes' digits stand either side of the mark
    // (fi.c, f.ic).
    if (record.shape == TokenShape::kName && !prefixed) {
      if (digits == kIdDigits) needs |= kNameFamilyBefore;
      if (digits == kDataDigits) needs |= kReadAnywhere;
    }
  }
  return needs;
}
static_assert(NeedsOfAWord(kFewestDigitsOfAWord, false) != 0, "the fewest digits are read whole");

// The same, looked up: no record reads a word of more digits than a whole code's.
constexpr std::size_t kMostDigitsOfAWord = kCodeDigits;
using NeedsByDigits = std::array<std::array<std::uint8_t, kMostDigitsOfAWord + 1>, 2>;
constexpr NeedsByDigits kNeedsOfAWord = [] {
  NeedsByDigits needs{};
  for (const bool prefixed : {false, true}) {
    for (std::size_t digits = 0; digits <= kMostDigitsOfAWord; ++digits)
      needs[prefixed][digits] = static_cast<std::uint8_t>(NeedsOfAWord(digits, prefixed));
  }
  return needs;
}();
static_assert([] {
  for (std::size_t digits = kMostDigitsOfAWord + 1; digits <= UINT8_MAX; ++digits) {
    if (NeedsOfAWord(digits, false) != 0 || NeedsOfAWord(digits, true) != 0) return false;
  }
  return true;
}());

// The marks between a name's family code and its ID, as the records of names write them.
constexpr std::array<bool, kFirstNonAscii> kNameMarks = [] {
  std::array<bool, kFirstNonAscii> marks{};
  for (const RomCodeNotationRecord& record : kRomCodeNotations) {
    if (record.shape != TokenShape::kName) continue;
    for (const char32_t mark : record.marks) {
      if (mark < marks.size()) marks[mark] = true;
    }
  }
  return marks;
}();
// A run of bytes makes a code from this many.
constexpr std::size_t kFewestBytesOfARun = kRomCodeDataBytes;
// As far back as the shapes look from a code's first word, counted in the same tokens.
constexpr std::size_t kTokensBehind = kShapeLookBehind;

// What an ASCII character is to the test, as bits, from the one character table: a word's
// character, a hex digit (also a word's), a decimal digit (also a hex one), a blank, a
// bracket, a quote, or a byte of anything but ASCII.
enum CharFlag : unsigned {
  kWord = 1 << 0,
  kHex = 1 << 1,
  kDecimal = 1 << 2,
  kBlank = 1 << 3,
  kNotAscii = 1 << 4,
  kOpen = 1 << 5,
  kClose = 1 << 6,
  kQuote = 1 << 7,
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
    if (kind == CharKind::kQuote) flags[c] = kQuote;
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

// A run of bytes: the words in a row that can make one.
struct Run {
  std::size_t words = 0;

  // Whether a word that fits, or not, makes the run long enough for a code.
  bool Add(bool fits) {
    if (!fits) {
      words = 0;
      return false;
    }
    return ++words == kFewestBytesOfARun;
  }
};

// --- The characters of a line as bits, a block at a time ---
//
// Most words of a log have a letter that is no hex digit, and such a word only breaks a run.
// So the search stops at the words of hex digits alone and at the few characters that need a
// look of their own, and of all other words only asks whether one stands in between: bit
// arithmetic on 64 characters at once, with no step for each character or each word of words.

constexpr std::size_t kBlockChars = 64;
using Bits = std::uint64_t;
// Looked at one at a time: beyond ASCII, quotes (after a b they begin a bytes literal) and x
// (after a 0 it makes a prefix).
constexpr unsigned kLooked = kNotAscii | kQuote;
constexpr bool IsPrefixX(unsigned c) {
  return c == 'x' || c == 'X';
}

struct Block {
  Bits word = 0;
  Bits hex = 0;
  Bits decimal = 0;
  Bits looked = 0;
  Bits brackets = 0;
};

// What a block's masks are for: the words and the characters looked at, for the search; the
// brackets only for a line with a code.
enum class Masks { kWords, kBrackets };

template <Masks kMasks, typename Char>
Block ClassifyByTable(std::basic_string_view<Char> line, std::size_t from) {
  Block block;
  const std::size_t count = std::min(kBlockChars, line.size() - from);
  for (std::size_t k = 0; k < count; ++k) {
    const auto c = static_cast<std::make_unsigned_t<Char>>(line[from + k]);
    const unsigned flags = FlagsOf(c);
    if constexpr (kMasks == Masks::kWords) {
      block.word |= Bits{(flags & kWord) != 0} << k;
      block.hex |= Bits{(flags & kHex) != 0} << k;
      block.decimal |= Bits{(flags & kDecimal) != 0} << k;
      block.looked |= Bits{(flags & kLooked) != 0 || IsPrefixX(c)} << k;
    } else {
      block.brackets |= Bits{(flags & (kOpen | kClose)) != 0} << k;
    }
  }
  return block;
}

// The table's flags by the arithmetic that SSE2 does on 16 bytes at once, for one byte here:
// equal to the table's for every byte (below), so the table stays the one definition.
constexpr std::uint8_t kCaseBit = 0x20;
constexpr std::uint8_t kDecimalDigits = 10;
constexpr std::uint8_t kHexLetters = 6;
constexpr std::uint8_t kLetters = 26;
struct LaneFlags {
  bool word = false;
  bool hex = false;
  bool decimal = false;
  bool looked = false;
  bool bracket = false;
};
// Whether c is in [first, first + count), in the one signed compare that SSE2 has: moved by
// first and by the sign bit, the range is the lowest signed bytes.
constexpr std::uint8_t kSignBit = 0x80;
constexpr bool InRange(std::uint8_t c, std::uint8_t first, std::uint8_t count) {
  const auto moved = static_cast<std::uint8_t>(c - (first ^ kSignBit));
  return static_cast<std::int8_t>(moved) <
         static_cast<std::int8_t>(static_cast<std::uint8_t>(count ^ kSignBit));
}
constexpr LaneFlags LaneFlagsOf(std::uint8_t c) {
  const auto lower = static_cast<std::uint8_t>(c | kCaseBit);
  const auto folded = static_cast<std::uint8_t>(c & ~kCaseBit);
  const bool decimal = InRange(c, '0', kDecimalDigits);
  return {.word = decimal || InRange(lower, 'a', kLetters) || c == '_',
          .hex = decimal || InRange(lower, 'a', kHexLetters),
          .decimal = decimal,
          .looked = c >= kFirstNonAscii || c == '\'' || c == '"' || c == '`' || lower == 'x',
          .bracket = folded == '[' || folded == ']' || (c | 1) == ')'};
}
static_assert([] {
  for (unsigned c = 0; c < kFlags.size(); ++c) {
    const LaneFlags lane = LaneFlagsOf(static_cast<std::uint8_t>(c));
    if (lane.word != ((kFlags[c] & kWord) != 0) || lane.hex != ((kFlags[c] & kHex) != 0) ||
        lane.decimal != ((kFlags[c] & kDecimal) != 0) ||
        lane.looked != ((kFlags[c] & kLooked) != 0 || IsPrefixX(c)) ||
        lane.bracket != ((kFlags[c] & (kOpen | kClose)) != 0)) {
      return false;
    }
  }
  return true;
}());

template <Masks kMasks>
Block Classify(std::u16string_view line, std::size_t from) {
  return ClassifyByTable<kMasks>(line, from);
}

template <Masks kMasks>
Block Classify(std::string_view line, std::size_t from) {
#if defined(__SSE2__)
  constexpr std::size_t kLanes = sizeof(__m128i);
  const auto all = [](unsigned c) { return _mm_set1_epi8(static_cast<char>(c)); };
  // A range of bytes in one signed compare, as InRange has it.
  const auto in_range = [&](__m128i c, std::uint8_t first, std::uint8_t count) {
    return _mm_cmpgt_epi8(all(count ^ kSignBit), _mm_sub_epi8(c, all(first ^ kSignBit)));
  };
  const auto either = [](__m128i a, __m128i b) { return _mm_or_si128(a, b); };
  const auto is = [&](__m128i c, char of) { return _mm_cmpeq_epi8(c, all(of)); };
  Block block;
  // The lanes of 16 characters from `chars`, which stand `skipped` before those of `at`.
  const auto take = [&](std::size_t at, const char* chars, std::size_t skipped) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars));
    const auto shift = at - from;
    const auto bits = [&](__m128i lanes) {
      return Bits{static_cast<std::uint16_t>(_mm_movemask_epi8(lanes))} >> skipped << shift;
    };
    if constexpr (kMasks == Masks::kWords) {
      const __m128i lower = either(c, all(kCaseBit));
      const __m128i decimal = in_range(c, '0', kDecimalDigits);
      const __m128i hex = either(decimal, in_range(lower, 'a', kHexLetters));
      const __m128i word = either(either(decimal, in_range(lower, 'a', kLetters)), is(c, '_'));
      const __m128i quote = either(either(is(c, '\''), is(c, '"')), is(c, '`'));
      // c's own top bit: beyond ASCII.
      const __m128i looked = either(quote, either(is(lower, 'x'), c));
      block.word |= bits(word);
      block.hex |= bits(hex);
      block.decimal |= bits(decimal);
      block.looked |= bits(looked);
    } else {
      const __m128i folded = _mm_andnot_si128(all(kCaseBit), c);
      block.brackets |=
          bits(either(either(is(folded, '['), is(folded, ']')), is(either(c, all(1)), ')')));
    }
  };
  const std::size_t size = line.size();
  if (from + kBlockChars <= size) {
    // A whole block: four loads, each in its place, written out so that each shift is known.
    static_assert(kBlockChars == 4 * kLanes);
    take(from, line.data() + from, 0);
    take(from + kLanes, line.data() + from + kLanes, 0);
    take(from + 2 * kLanes, line.data() + from + 2 * kLanes, 0);
    take(from + 3 * kLanes, line.data() + from + 3 * kLanes, 0);
    return block;
  }
  for (std::size_t at = from; at < size; at += kLanes) {
    // The last lanes of a line are loaded ending at its end, and shifted down to where they
    // belong; only a line shorter than the lanes is copied.
    if (at + kLanes <= size) {
      take(at, line.data() + at, 0);
    } else if (size >= kLanes) {
      take(at, line.data() + size - kLanes, at - (size - kLanes));
    } else {
      alignas(16) std::array<char, kLanes> padded{};
      std::memcpy(padded.data(), line.data() + at, size - at);
      take(at, padded.data(), 0);
    }
  }
  return block;
#else
  return ClassifyByTable<kMasks>(line, from);
#endif
}

// The bits below `bit`, which may be the block's size.
constexpr Bits Below(std::size_t bit) {
  return bit >= kBlockChars ? ~Bits{0} : (Bits{1} << bit) - 1;
}

// Where in the block the first and the last of some bits stand; there must be one.
constexpr std::size_t FirstBit(Bits bits) {
  return static_cast<std::size_t>(std::countr_zero(bits));
}
constexpr std::size_t LastBit(Bits bits) {
  return kBlockChars - 1 - static_cast<std::size_t>(std::countl_zero(bits));
}

// Just past each word of at most `characters`, from the words' beginnings: where such a word
// can end.
constexpr Bits EndsOfWordsUpTo(Bits begins, std::size_t characters) {
  Bits ends = 0;
  for (std::size_t length = 1; length <= characters; ++length) ends |= begins << length;
  return ends;
}

// Whether a name's family code and mark stand right before `begin`: a word of a byte's hex
// digits, then a mark that a record of names writes.
template <typename Char>
bool NameFamilyBefore(std::basic_string_view<Char> line, std::size_t begin) {
  constexpr std::size_t kBefore = kByteDigits + 1;
  if (begin < kBefore) return false;
  const auto mark = static_cast<std::make_unsigned_t<Char>>(line[begin - 1]);
  if (mark >= kNameMarks.size() || !kNameMarks[mark]) return false;
  for (std::size_t k = begin - kBefore; k < begin - 1; ++k) {
    if ((FlagsOf(line[k]) & kHex) == 0) return false;
  }
  return begin == kBefore || (FlagsOf(line[begin - kBefore - 1]) & kWord) == 0;
}

// The labels of the records that name the family before the ID (Tasmota's Id).
constexpr std::size_t CountOfNamedBeforeLabels() {
  std::size_t count = 0;
  for (const RomCodeNotationRecord& record : kRomCodeNotations) {
    if (record.family == FamilySource::kNamedBefore) count += record.labels.size();
  }
  return count;
}
constexpr auto kNamedBeforeLabels = [] {
  std::array<std::string_view, CountOfNamedBeforeLabels()> labels{};
  std::size_t count = 0;
  for (const RomCodeNotationRecord& record : kRomCodeNotations) {
    if (record.family != FamilySource::kNamedBefore) continue;
    for (const std::string_view label : record.labels) labels[count++] = label;
  }
  return labels;
}();
constexpr std::size_t kLabelLookAhead = 2;  // the characters compared first
static_assert(std::ranges::all_of(kNamedBeforeLabels,
                                  [](std::string_view label) {
                                    return label.size() >= kLabelLookAhead;
                                  }),
              "every label has the characters compared first");

// Whether a label of a record that names the family before its ID stands anywhere in
// [from, end) as a word of its own, in either case: wherever a shape would find one, and more.
// The places to compare are those whose first two characters are the label's with the case bit
// set, 16 places at a time in a line of UTF-8.
template <typename Char>
bool LabelWordBefore(std::basic_string_view<Char> line, std::size_t from, std::size_t end) {
  const auto lower = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c | kCaseBit : c; };
  const auto folded = [&](std::size_t k) {
    return static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(line[k])) | kCaseBit;
  };
  const auto word_at = [&](std::size_t k) { return (FlagsOf(line[k]) & kWord) != 0; };
  const auto label_at = [&](std::string_view label, std::size_t k) {
    return !(k > 0 && word_at(k - 1)) && !word_at(k + label.size()) &&
           std::equal(label.begin(), label.end(), line.begin() + k, [&](char a, Char b) {
             return lower(static_cast<unsigned char>(a)) ==
                    lower(static_cast<std::make_unsigned_t<Char>>(b));
           });
  };
  for (const std::string_view label : kNamedBeforeLabels) {
    const unsigned first = static_cast<unsigned char>(label[0]) | kCaseBit;
    const unsigned second = static_cast<unsigned char>(label[1]) | kCaseBit;
    std::size_t k = from;
#if defined(__SSE2__)
    if constexpr (sizeof(Char) == 1) {
      constexpr std::size_t kLanes = sizeof(__m128i);
      const __m128i case_bit = _mm_set1_epi8(static_cast<char>(kCaseBit));
      const auto load = [&](std::size_t at) {
        return _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at)),
                            case_bit);
      };
      for (; k + label.size() <= end && k + 1 + kLanes <= line.size(); k += kLanes) {
        auto places = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(load(k), _mm_set1_epi8(static_cast<char>(first))),
                          _mm_cmpeq_epi8(load(k + 1), _mm_set1_epi8(static_cast<char>(second))))));
        for (; places != 0; places &= places - 1) {
          const std::size_t at = k + static_cast<std::size_t>(std::countr_zero(places));
          if (at + label.size() <= end && label_at(label, at)) return true;
        }
      }
    }
#endif
    for (; k + label.size() <= end; ++k) {
      if (folded(k) == first && folded(k + 1) == second && label_at(label, k)) return true;
    }
  }
  return false;
}

// Where the line that `at` stands in begins.
std::size_t LineBegin(std::string_view text, std::size_t at) {
  const auto* newline = static_cast<const char*>(::memrchr(text.data(), '\n', at));
  return newline ? static_cast<std::size_t>(newline - text.data()) + 1 : 0;
}
std::size_t LineBegin(std::u16string_view text, std::size_t at) {
  const std::size_t newline = text.substr(0, at).rfind(u'\n');
  return newline == std::u16string_view::npos ? 0 : newline + 1;
}

// Which needs of the word of hex digits [begin, end), its digits from `digits_begin`, are met
// where it stands: none when it cannot be read whole there. A label counts in the word's own
// line.
template <typename Char>
unsigned NeedsMet(std::basic_string_view<Char> line, std::size_t begin, std::size_t digits_begin,
                  std::size_t end, bool family_given) {
  const std::size_t digits = end - digits_begin;
  if (digits > kMostDigitsOfAWord) return 0;
  const unsigned needs = kNeedsOfAWord[digits_begin != begin][digits];
  const auto met = [&](WholeWordNeeds need, bool is_met) {
    return (needs & need) && is_met ? need : 0u;
  };
  return met(kReadAnywhere, true) | met(kGivenFamily, family_given) |
         met(kNameFamilyBefore, (needs & kNameFamilyBefore) && NameFamilyBefore(line, begin)) |
         met(kLabelBefore,
             (needs & kLabelBefore) && LabelWordBefore(line, LineBegin(line, begin), begin));
}

// A quote at `i` after a b or B: a Python bytes literal, which the reader reads with the whole
// line.
template <typename Char>
bool OpensBytesLiteral(std::basic_string_view<Char> line, std::size_t i) {
  return i > 0 && i < line.size() && (line[i - 1] == 'b' || line[i - 1] == 'B') &&
         (FlagsOf(line[i]) & kQuote) != 0;
}

// Whether the x at block bit `bit` makes a 0x: after a 0 that begins a word, with more of the
// word after it.
template <typename Char>
bool XMakesPrefix(std::basic_string_view<Char> line, std::size_t base, std::size_t bit, Bits word,
                  Bits begins) {
  const Bits at = Bits{1} << bit;
  return (begins & (at >> 1)) && line[base + bit - 1] == '0' && (word & (at << 1));
}

// Each character that ends a row of kLength word characters, by halving the row.
template <std::size_t kLength>
constexpr Bits RowsEnding(Bits word) {
  if constexpr (kLength == 1) {
    return word;
  } else if constexpr (kLength % 2 == 0) {
    const Bits half = RowsEnding<kLength / 2>(word);
    return half & (half << (kLength / 2));
  } else {
    return RowsEnding<kLength - 1>(word) & (word << (kLength - 1));
  }
}
constexpr Bits RunsOfAnId(Bits word) {
  return RowsEnding<kFewestDigitsOfAWord>(word);
}
static_assert([] {
  for (std::size_t row = 0; row <= kBlockChars; ++row) {
    const Bits word = Below(row);
    const Bits expected =
        row >= kFewestDigitsOfAWord ? Below(row) & ~Below(kFewestDigitsOfAWord - 1) : 0;
    if (RunsOfAnId(word) != expected) return false;
  }
  return true;
}());

// The start of the token `count` tokens before the one at `at` (words, blank runs and single
// other characters, as the tokenizer cuts them), or 0: a character at a time, since the
// tokens before a code are a few words and marks.
template <typename Char>
std::size_t TokensBefore(std::basic_string_view<Char> line, std::size_t at, std::size_t count) {
  const auto run_of = [&](std::size_t k) { return FlagsOf(line[k]) & (kWord | kBlank); };
  for (; count > 0 && at > 0; --count) {
    const unsigned run = run_of(--at);
    if (run != 0) {
      while (at > 0 && run_of(at - 1) == run) --at;
    }
  }
  return at;
}

// Most blocks hold too few bytes to complete a run, and no ID: their words only change the
// runs, which are followed here from the masks at once, as the search word by word would
// leave them. kWordByWord where a run completes, a 0x word may be read whole, or a quote or a
// byte beyond ASCII may matter.
enum class Followed { kWordByWord, kFollowed };

// Whether `bits` has at least `count` set, a bit at a time: the count asked is a few at most,
// and the baseline x86-64 that Orvik is built for has no instruction that counts them.
constexpr bool AtLeast(Bits bits, std::size_t count) {
  for (; count > 0; --count, bits &= bits - 1) {
    if (bits == 0) return false;
  }
  return true;
}

// The 0x word whose x is at `bit` and which ends in the block: where it ends, and its digits.
struct DigitsAfterX {
  std::size_t end;
  Bits digits;
};
constexpr DigitsAfterX DigitsAfterXAt(Bits word, std::size_t bit) {
  const auto end = FirstBit(~word & ~Below(bit + 1));
  return {end, Below(end) & ~Below(bit + 1)};
}

// Whether a run completes among the words that fit it and break it, with `words` before them:
// a run's bytes in a row, with no break between. Mostly settled by the count of fits alone.
constexpr bool RunCompletes(std::size_t words, Bits fits, Bits breaks) {
  for (std::size_t needed = kFewestBytesOfARun - words; AtLeast(fits, needed);
       needed = kFewestBytesOfARun) {
    if (breaks == 0) return true;
    const Bits before_break = Below(FirstBit(breaks));
    if (AtLeast(fits & before_break, needed)) return true;
    fits &= ~before_break;
    breaks &= breaks - 1;
  }
  return false;
}
static_assert(RunCompletes(0, 0b111'1111, 0) && !RunCompletes(0, 0b1111'0111, 0b1000) &&
              RunCompletes(4, 0b111, 0b1000) && !RunCompletes(4, 0b111'0000, 0b1000));

template <typename Char>
Followed FollowRunsAtOnce(std::basic_string_view<Char> line, std::size_t base, Bits word,
                          Bits begins, Bits byte_ends, Bits breaks, Bits looked, Bits hex,
                          Bits decimal, Run& hex_bytes, Run& decimal_bytes) {
  // The words that fit each run: hex bytes of up to two digits, decimal ones of up to three.
  Bits hex_fits = byte_ends & EndsOfWordsUpTo(begins, Token::kByteTextDigits);
  Bits hex_breaks = breaks;
  for (Bits left = looked; left != 0; left &= left - 1) {
    const auto bit = FirstBit(left);
    const std::size_t i = base + bit;
    if (OpensBytesLiteral(line, i) || (FlagsOf(line[i]) & kNotAscii)) return Followed::kWordByWord;
    if (!IsPrefixX(line[i]) || !XMakesPrefix(line, base, bit, word, begins)) continue;
    // A 0x word, which ends in the block: its x breaks the runs in the masks. Of hex digits,
    // it is a byte of a hex run when short, and may be read whole when long.
    const auto [end, digits] = DigitsAfterXAt(word, bit);
    if ((hex & digits) != digits) continue;
    const std::size_t count = end - bit - 1;
    if (count >= kFewestDigitsOfAWord) return Followed::kWordByWord;
    if (count <= Token::kByteTextDigits) {
      hex_fits |= Bits{1} << end;
      hex_breaks &= ~(Bits{1} << bit);
    }
  }
  const Bits decimal_fits = byte_ends & ((word & decimal) + begins) & ~word;
  // Any other word ends a run: a hex one a decimal run, a long one both.
  hex_breaks |= byte_ends & ~hex_fits;
  const Bits decimal_breaks = breaks | (byte_ends & ~decimal_fits);
  if (RunCompletes(hex_bytes.words, hex_fits, hex_breaks) ||
      RunCompletes(decimal_bytes.words, decimal_fits, decimal_breaks)) {
    return Followed::kWordByWord;
  }
  // A run goes on from the last word that breaks it, or from before the block.
  const auto follow = [&](Run& run, Bits fits, Bits run_breaks) {
    if (run_breaks != 0) {
      run.words = 0;
      fits &= ~Below(LastBit(run_breaks) + 1);
    }
    for (; fits != 0; fits &= fits - 1) ++run.words;
  };
  follow(hex_bytes, hex_fits, hex_breaks);
  follow(decimal_bytes, decimal_fits, decimal_breaks);
  return Followed::kFollowed;
}

// Where the search stops: the first word or character that may complete a code, and how its
// line is to be read for it.
enum class ReadFrom {
  kFamilyCode,    // a name's ID with no other reading, at `at`
  kTokensBefore,  // any other word that is read whole, at `at`
  kLineStart,     // a run of bytes, a bytes literal or anything but ASCII, at `at`
};
struct Place {
  std::size_t at = 0;
  ReadFrom from = ReadFrom::kLineStart;
};

template <typename Char>
std::optional<Place> FirstPlace(std::basic_string_view<Char> line, bool family_given) {
  // A run of bytes is either all in hex or all in decimal (a list), with no other word between
  // them: a word that fits neither breaks both.
  Run hex_bytes;
  Run decimal_bytes;
  const auto break_runs = [&] {
    hex_bytes.Add(false);
    decimal_bytes.Add(false);
  };
  const std::size_t size = line.size();

  // The word [i, end), hex or decimal as `all` says of its digits from `digits_begin`: a place
  // when it may complete a code.
  const auto judge = [&](std::size_t i, std::size_t end, unsigned all,
                         std::size_t digits_begin) -> std::optional<Place> {
    const std::size_t digits = end - digits_begin;
    if ((all & kHex) != 0 && digits >= kFewestDigitsOfAWord) {
      const unsigned met = NeedsMet(line, i, digits_begin, end, family_given);
      if (met == kNameFamilyBefore) return Place{i, ReadFrom::kFamilyCode};
      if (met != 0) return Place{i, ReadFrom::kTokensBefore};
    }
    // A run of bytes is read with the whole line: the reader's run may begin at any word up
    // to a run's room of items before its bytes (i::::::::::::8: 3 0 0 6 0 E 9), and where it
    // begins decides the windows it reads.
    const bool hex_run = hex_bytes.Add((all & kHex) != 0 && digits <= Token::kByteTextDigits);
    const bool decimal_run =
        decimal_bytes.Add((all & kDecimal) != 0 && digits <= kMaxDecimalByteDigits);
    if (hex_run || decimal_run) return Place{i, ReadFrom::kLineStart};
    return std::nullopt;
  };
  // A word a character at a time, where the bits do not settle it: one that fills a block, 0x
  // or not. Sets `end`.
  const auto judge_by_characters = [&](std::size_t i, std::size_t& end) -> std::optional<Place> {
    unsigned all = kHex | kDecimal;
    end = i;
    for (unsigned next = FlagsOf(line[i]); (next & kWord) != 0; next = FlagsOf(line[end])) {
      all &= next;
      if (++end == size) break;
    }
    std::size_t digits_begin = i;
    if (all == 0 && end - i > kHexPrefixLength && line[i] == '0' && IsPrefixX(line[i + 1])) {
      // The x made the word no hex; the digits after it decide, and are no decimal.
      digits_begin = i + kHexPrefixLength;
      all = kHex;
      for (std::size_t k = digits_begin; k < end; ++k) all &= FlagsOf(line[k]);
    }
    if (OpensBytesLiteral(line, end)) return Place{i, ReadFrom::kLineStart};
    return judge(i, end, all, digits_begin);
  };

  for (std::size_t base = 0; base < size;) {
    const Block block = Classify<Masks::kWords>(line, base);
    std::size_t next_base = base + std::min(kBlockChars, size - base);
    Bits word = block.word;
    if (word >> (kBlockChars - 1)) {
      // The block's last word may go on past it: it is read from the next block.
      const auto last_begins = static_cast<std::size_t>(kBlockChars - std::countl_one(word));
      if (last_begins == 0) {
        std::size_t end = 0;
        if (const auto place = judge_by_characters(base, end)) return place;
        base = end;
        continue;
      }
      word &= Below(last_begins);
      next_base = base + last_begins;
    }
    const Bits begins = word & ~(word << 1);
    // Each word's hex digits from its start, plus its start, carry to just past them: past the
    // word when all of it is hex, else onto its first character that is no hex digit.
    const Bits carried = (word & block.hex) + begins;
    const Bits hex_ends = carried & ~word;
    // Of those, the ones that can be a byte (a few digits) or a whole ID (many, all word
    // characters before them); any other breaks a run, as a word that is no hex does.
    static_assert(kMaxDecimalByteDigits >= Token::kByteTextDigits);
    const Bits byte_ends = hex_ends & EndsOfWordsUpTo(begins, kMaxDecimalByteDigits);
    const Bits id_ends = hex_ends & (RunsOfAnId(word) << 1);
    const Bits breaks = (carried & word & ~block.hex) | ((hex_ends & ~byte_ends & ~id_ends) >> 1);
    const Bits looked = block.looked & Below(next_base - base);
    if (id_ends == 0 &&
        FollowRunsAtOnce(line, base, word, begins, byte_ends, breaks, looked, block.hex,
                         block.decimal, hex_bytes, decimal_bytes) == Followed::kFollowed) {
      base = next_base;
      continue;
    }
    Bits events = byte_ends | id_ends | looked;
    std::size_t from = 0;  // the bits before it are looked at
    while (events != 0) {
      const auto bit = FirstBit(events);
      events &= events - 1;
      if ((breaks & Below(bit) & ~Below(from)) != 0) break_runs();
      from = bit;
      const std::size_t i = base + bit;
      const bool looked_at = (looked >> bit) & 1;  // a quote among them
      if (looked_at && OpensBytesLiteral(line, i)) return Place{i, ReadFrom::kLineStart};
      if ((hex_ends >> bit) & 1) {
        // Past a word of hex digits alone; a word of hex digits may end the line.
        const auto begin = LastBit(begins & Below(bit));
        const Bits digits = Below(bit) & ~Below(begin);
        const unsigned all = kHex | ((block.decimal & digits) == digits ? unsigned{kDecimal} : 0u);
        if (const auto place = judge(base + begin, i, all, base + begin)) return place;
        if (i == size) break;
      }
      if (!looked_at) continue;
      if (FlagsOf(line[i]) & kNotAscii) return Place{i, ReadFrom::kLineStart};
      if (IsPrefixX(line[i]) && XMakesPrefix(line, base, bit, word, begins)) {
        // 0x and more of the word, which ends in the block: its digits are hex or it is none.
        const auto [end, digits] = DigitsAfterXAt(word, bit);
        if (OpensBytesLiteral(line, base + end)) return Place{i - 1, ReadFrom::kLineStart};
        const unsigned all = (block.hex & digits) == digits ? unsigned{kHex} : 0u;
        if (const auto place = judge(i - 1, base + end, all, i + 1)) return place;
        from = end;
        events &= ~Below(from);
      }
    }
    if ((breaks & ~Below(from)) != 0) break_runs();
    base = next_base;
  }
  return std::nullopt;
}

// Where the line is read from for the code at `place`: a name from its family code, any
// other word a dozen tokens before it or before the outermost bracket still open there (a
// list, an object), and the rest from the line's start.
template <typename Char>
std::size_t StartOf(std::basic_string_view<Char> line, Place place) {
  if (place.from == ReadFrom::kLineStart) return 0;
  if (place.from == ReadFrom::kFamilyCode) {
    // From the name it may be glued on where a mark stands before the family
    // (1.28.E33966040000), which the name's shape looks at.
    const std::size_t family = TokensBefore(line, place.at, kNameTokensBeforeId);
    const bool mark_before =
        family > 0 &&
        KindOf(static_cast<std::make_unsigned_t<Char>>(line[family - 1])) == CharKind::kMark;
    return mark_before ? TokensBefore(line, family, kGluedOnTokens) : family;
  }
  std::size_t depth = 0;
  std::size_t outermost_open = place.at;
  for (std::size_t block = 0; block < place.at; block += kBlockChars) {
    Bits brackets = Classify<Masks::kBrackets>(line, block).brackets & Below(place.at - block);
    for (; brackets != 0; brackets &= brackets - 1) {
      const std::size_t k = block + FirstBit(brackets);
      const unsigned flags = FlagsOf(line[k]);
      if ((flags & kOpen) && depth++ == 0) outermost_open = k;
      if ((flags & kClose) && depth > 0) --depth;
    }
  }
  return TokensBefore(line, depth > 0 ? outermost_open : place.at, kTokensBehind);
}

template <typename Char>
std::size_t SearchStart(std::basic_string_view<Char> line, bool family_given) {
  const std::optional<Place> place = FirstPlace(line, family_given);
  return place ? StartOf(line, *place) : line.size();
}

}  // namespace

std::size_t RomCodeSearchStart(std::string_view line, bool family_given) {
  return SearchStart(line, family_given);
}

std::size_t RomCodeSearchStart(std::u16string_view line, bool family_given) {
  return SearchStart(line, family_given);
}

std::optional<RomCodeLineStart> RomCodeSearchLines(std::string_view lines, bool family_given) {
  std::optional<Place> place = FirstPlace(lines, family_given);
  if (!place) return std::nullopt;
  const std::size_t begin = LineBegin(lines, place->at);
  const std::size_t end = std::min(lines.find('\n', place->at), lines.size());
  place->at -= begin;
  return RomCodeLineStart{begin, end, StartOf(lines.substr(begin, end - begin), *place)};
}

}  // namespace orvik
