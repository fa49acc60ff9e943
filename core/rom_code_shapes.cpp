#include "rom_code_shapes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>

#include <orvik/core/family_names.h>
#include <orvik/core/rom_crc.h>

#include "rom_code_evidence.h"

namespace orvik {
namespace {

constexpr std::size_t kMaxDecimalDigits = kMaxDecimalByteDigits;  // 255
constexpr unsigned kByteLimit = 256;
constexpr std::string_view kCrcLabel = "crc";  // the kernel's ` crc 9b` after a name
constexpr char32_t kBlankSeparator = U' ';
constexpr char32_t kComma = U',';
// A word of a code's length that is mostly hex digits, and the letter O for 0, is a code
// written wrong: a quarter of it may be other letters.
constexpr std::size_t kTypoShare = 4;

using Written = std::array<std::uint8_t, kRomCodeBytes>;

// The table's records of one shape, in its order: a reader of that shape walks these alone.
constexpr std::size_t CountOfShape(TokenShape shape) {
  return static_cast<std::size_t>(
      std::ranges::count(kRomCodeNotations, shape, &RomCodeNotationRecord::shape));
}
template <TokenShape kShape>
constexpr auto kRecordsOfShape = [] {
  std::array<const RomCodeNotationRecord*, CountOfShape(kShape)> records{};
  auto next = records.begin();
  for (const RomCodeNotationRecord& record : kRomCodeNotations) {
    if (record.shape == kShape) *next++ = &record;
  }
  return records;
}();

bool IsWord(const Token& t) {
  return t.kind == TokenKind::kWord;
}
bool IsMark(const Token& t) {
  return t.kind == TokenKind::kMark;
}
bool IsBlank(const Token& t) {
  return t.kind == TokenKind::kBlank;
}
bool IsHexWord(const Token& t, std::size_t digits) {
  return IsWord(t) && t.hex && !t.prefixed && t.digits == digits;
}

// A word of the length of a code's digits, with a few letters in place of digits.
bool IsTypoOfDigits(const Token& t) {
  return IsWord(t) && !t.hex && t.ascii_digit && t.zero_likes * kTypoShare >= t.digits * 3;
}

bool CaseFits(LetterCase wanted, bool lower, bool upper) {
  switch (wanted) {
    case LetterCase::kLower:
      return !upper || lower;
    case LetterCase::kUpper:
      return !lower || upper;
    case LetterCase::kAny:
      break;
  }
  return true;
}

constexpr bool CaseIsConventional(LetterCase wanted, bool lower, bool upper) {
  switch (wanted) {
    case LetterCase::kLower:
      return !upper;
    case LetterCase::kUpper:
      return !lower;
    case LetterCase::kAny:
      break;
  }
  return true;
}

// A reading before its bytes: what a record makes of a text from its layout alone (the order
// it reads the bytes in, its notation, the conventions it keeps), which the bytes then fill
// in. So a layout's readings are planned once, and filled for each text of that layout.
struct PlannedReading {
  ByteOrder order = ByteOrder::kWire;
  bool decimal = false;  // of the bytes read as decimals
  Reading reading{};     // all but its bytes and check byte

  friend constexpr bool operator==(const PlannedReading&, const PlannedReading&) = default;
};

struct ReadingPlan {
  std::array<PlannedReading, std::tuple_size_v<decltype(ShapeCode::readings)>> readings{};
  std::size_t count = 0;
  std::size_t records = 0;                   // how many records read it
  std::span<const std::string_view> labels;  // the labels of the first that knows some

  constexpr void Add(const PlannedReading& planned) {
    if (count < readings.size()) readings[count++] = planned;
  }
};

// A reading is the other way round when its first byte is the text's last.
constexpr bool IsReversedOrder(ByteOrder order, ByteOrder own) {
  return (order == ByteOrder::kBackwards) != (own == ByteOrder::kBackwards);
}

constexpr PlannedReading PlannedInOrder(ByteOrder order, std::size_t count,
                                        RomCodeNotation notation, bool decimal) {
  PlannedReading planned{order, decimal};
  planned.reading.notation = notation;
  planned.reading.own_order = true;
  planned.reading.sole_record = true;
  planned.reading.has_check_byte = count == kRomCodeBytes;
  return planned;
}

// Every reading a record gives of `count` bytes written so: its tool's order, then the others,
// each added to the plan as it is made (a ReadingPlan, or a code's readings filled from it).
template <typename Plan>
constexpr void PlanReadings(const RomCodeNotationRecord& record, std::size_t count, bool lower,
                            bool upper, bool conventional, bool self_describing, bool decimal,
                            Plan& plan) {
  PlannedReading own = PlannedInOrder(record.order, count, record.notation, decimal);
  own.reading.conventional = conventional;
  own.reading.self_describing = self_describing;
  plan.Add(own);
  for (const OtherOrder& other : record.other_orders) {
    if (!CaseIsConventional(other.letters, lower, upper)) continue;
    // Some tools print the code backwards, check byte first; none prints seven bytes so.
    if (other.order == ByteOrder::kBackwards && record.order != ByteOrder::kBackwards &&
        count != kRomCodeBytes) {
      continue;
    }
    PlannedReading planned = PlannedInOrder(other.order, count, record.notation, decimal);
    planned.reading.own_order = false;
    planned.reading.reversed = IsReversedOrder(other.order, record.order);
    // Digits in a row typed from a sysfs name are that name.
    if (other.order == ByteOrder::kFamilyAndNumber) {
      planned.reading.notation = RomCodeNotation::kLinuxName;
    }
    planned.reading.self_describing = self_describing;
    plan.Add(planned);
  }
}

// The bytes of a word the other way round, in the steps a compiler makes one instruction of.
constexpr std::uint64_t SwappedBytes(std::uint64_t word) {
  word = (word & 0x00FF00FF00FF00FF) << 8 | (word >> 8 & 0x00FF00FF00FF00FF);
  word = (word & 0x0000FFFF0000FFFF) << 16 | (word >> 16 & 0x0000FFFF0000FFFF);
  return word << 32 | word >> 32;
}

// The first `count` bytes the other way round, the rest zero. Where a word's first byte is its
// lowest, as one word: shifted so that the bytes end it, then swapped.
constexpr Written Reversed(const Written& written, std::size_t count) {
  constexpr unsigned kByteBits = 8;
  if (std::endian::native == std::endian::little && count > 0 && count <= kRomCodeBytes) {
    const auto word = std::bit_cast<std::uint64_t>(written) << kByteBits * (kRomCodeBytes - count);
    return std::bit_cast<Written>(SwappedBytes(word));
  }
  Written reversed{};
  std::reverse_copy(written.begin(), written.begin() + count, reversed.begin());
  return reversed;
}
static_assert(
    [] {
      const Written written = {0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00, 0x9B};
      for (std::size_t count = 0; count <= kRomCodeBytes; ++count) {
        Written expected{};
        std::reverse_copy(written.begin(), written.begin() + count, expected.begin());
        if (Reversed(written, count) != expected) return false;
      }
      return true;
    }(),
    "a word's bytes swapped are its bytes the other way round");

// The bytes as written, read in the planned order: wire order, with the check byte last when
// there is one (backwards, it stands first). Filled where it is kept: a reading returned as a
// value is put together from narrow stores that its copy's wide loads stall on.
void Fill(const PlannedReading& planned, const Written& written, std::size_t count,
          Reading& reading) {
  reading = planned.reading;
  switch (planned.order) {
    case ByteOrder::kWire:
      // All eight as one word, then none past the count: a copy of a size known here.
      reading.bytes = written;
      for (std::size_t k = count; k < kRomCodeBytes; ++k) reading.bytes[k] = 0;
      break;
    case ByteOrder::kBackwards:
      reading.bytes = Reversed(written, count);
      break;
    case ByteOrder::kFamilyAndNumber:
      reading.bytes[0] = written[0];
      std::reverse_copy(written.begin() + 1, written.begin() + kRomCodeDataBytes,
                        reading.bytes.begin() + 1);
      reading.bytes[kRomCodeDataBytes] = written[kRomCodeDataBytes];
      break;
  }
  reading.crc = ComputeRomCrc(std::span(reading.bytes).first(kRomCodeDataBytes));
}

// The plan's readings of these bytes, added to the code's; `decimal` for those read so.
void AddPlanned(const ReadingPlan& plan, const Written& hex, const Written& decimal,
                std::size_t count, ShapeCode& code) {
  for (std::size_t k = 0; k < plan.count; ++k) {
    const PlannedReading& planned = plan.readings[k];
    if (Reading* room = code.Room()) Fill(planned, planned.decimal ? decimal : hex, count, *room);
  }
  code.records += plan.records;
  if (code.labels.empty()) code.labels = plan.labels;
}

// Every reading a record gives of bytes written so, added to the code's.
void AddReadings(const RomCodeNotationRecord& record, const Written& written, std::size_t count,
                 bool lower, bool upper, bool conventional, bool self_describing, ShapeCode& code) {
  // Each reading planned is filled into the code's room as it is planned: a plan of its own,
  // made here for each record, would be cleared whole first.
  struct FilledPlan {
    const Written& written;
    std::size_t count;
    ShapeCode& code;
    void Add(const PlannedReading& planned) {
      if (Reading* room = code.Room()) Fill(planned, written, count, *room);
    }
  } filled{written, count, code};
  PlanReadings(record, count, lower, upper, conventional, self_describing, false, filled);
}

// Readings from several records of one text: none of them is sure on its own.
void MarkSoleRecord(ShapeCode& code, std::size_t records) {
  for (std::size_t k = 0; k < code.count; ++k) code.readings[k].sole_record = records == 1;
}

constexpr char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
}

bool EqualsIgnoringCase(std::string_view word, std::string_view label) {
  return word.size() == label.size() &&
         std::equal(word.begin(), word.end(), label.begin(),
                    [](char a, char b) { return Lower(a) == Lower(b); });
}

// A label right before the code, across what stands between: blanks, quotes, = : # and an
// index (ROM #0 :); where it stands.
std::optional<std::ptrdiff_t> LabelAt(const TokenCursor& at, std::ptrdiff_t first,
                                      std::span<const std::string_view> labels) {
  if (labels.empty()) return std::nullopt;
  for (std::ptrdiff_t k = first - 1; k >= first - std::ptrdiff_t(kShapeLookBehind); --k) {
    const Token& t = at[k];
    switch (t.kind) {
      case TokenKind::kBlank:
      case TokenKind::kMark:
      case TokenKind::kQuote:
      case TokenKind::kOther:
        continue;
      case TokenKind::kWord:
        if (t.decimal && t.digits <= kMaxDecimalDigits) continue;
        if (std::ranges::any_of(labels, [&](std::string_view label) {
              return EqualsIgnoringCase(t.WordText(), label);
            })) {
          return k;
        }
        return std::nullopt;
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

bool LabelBefore(const TokenCursor& at, std::ptrdiff_t first,
                 std::span<const std::string_view> labels) {
  return LabelAt(at, first, labels).has_value();
}

// The family of a device whose part number stands before `before`, within one object of a
// JSON text: a key such as "DS18B20-1".
std::optional<std::uint8_t> FamilyNamedBefore(const TokenCursor& at, std::ptrdiff_t before) {
  for (std::ptrdiff_t k = before - 1; k >= -std::ptrdiff_t(kShapeLookBehind); --k) {
    const Token& t = at[k];
    if (t.kind == TokenKind::kEnd || t.kind == TokenKind::kLineBreak ||
        t.kind == TokenKind::kClose) {
      return std::nullopt;
    }
    if (t.kind != TokenKind::kWord) continue;
    if (const auto family = FamilyCodeOf(t.WordText())) return family;
  }
  return std::nullopt;
}

// A name or an ID glued to more of the same (1.28.E33966040000, 28.E33966040000.1E.55) is
// part of something longer; after it only hex glues, since 28.E33966040000.temperature is the
// name and one of its properties.
bool GluedOn(const TokenCursor& at, std::ptrdiff_t first, std::ptrdiff_t past) {
  static_assert(kGluedOnTokens == 2, "a mark, and a word before it");
  return (IsMark(at[first - 1]) && IsWord(at[first - kGluedOnTokens])) ||
         (IsMark(at[past]) && IsWord(at[past + 1]) && at[past + 1].hex);
}

Fault StrayAt(const Token& word) {
  return {TextFault::kStrayCharacter, FaultWords::kStray, word.DigitsPosition() + word.first_bad,
          word.bad};
}

Fault TooFew(std::size_t bytes, std::size_t position) {
  return {TextFault::kTooFewBytes, FaultWords::kTooFewBytes, position, std::nullopt, bytes};
}

// ---------------------------------------------------------------------------------------
// Runs of bytes: 28 1D 3C ..., 28:1D:..., { 0x28, 0x1D, ... }, ['0x28', ...], [40, 29, ...]

// Room for a run's items and separators is left uninitialised: each is written whole (from
// RunItem{}) before it is read.
struct RunItem {
  const Token* word;  // none: no byte between two separators
  bool quoted;
  std::ptrdiff_t first;  // its tokens, quotes included
  std::ptrdiff_t past;
  std::size_t position;  // where it begins, or for none the separator that has no byte
  char32_t character;    // and that separator
  char32_t quote;        // the quote around it
  char32_t after;        // the character after it
  bool at_end;           // or none: the text ends

  bool prefixed() const { return word && word->prefixed; }
  bool GoodHex() const {
    return word && word->hex && word->digits >= 1 && word->digits <= kByteDigits;
  }
  bool GoodDecimal() const {
    return word && word->decimal && word->digits <= kMaxDecimalDigits &&
           word->decimal_value < kByteLimit;
  }
  // 0x and nothing after it.
  bool BarePrefix() const { return word && EqualsIgnoringCase(word->WordText(), "0x"); }
};

struct RunSeparator {
  char32_t kind;  // the mark, or kBlankSeparator for blanks alone
  bool tight;     // a mark without blanks on either side
  std::size_t position;
  char32_t character;   // as it stands
  std::ptrdiff_t past;  // the token after it
};

struct Run {
  std::array<RunItem, kMostRunItems + 1> items;  // and one after the last, read before it is taken
  std::array<RunSeparator, kMostRunItems + 1> separators;  // [n] between items n and n + 1
  std::size_t count = 0;
  bool overflow = false;  // longer than any code by far
  char32_t open = 0;      // the bracket it stands in
  bool closed = false;
  std::optional<RunSeparator> trailing;  // after the last byte, before no byte
  // A mark that glues the first byte tight to a word or a mark before the run (the : of
  // 28:1D when the run starts at 1D), as a separator before it would inside a run.
  std::optional<char32_t> tight_mark_before;
  std::optional<Fault> bracket_fault;
  std::ptrdiff_t past = 0;  // one past its last token
  std::size_t begin = 0;
  std::size_t end = 0;
  bool lower = false;
  bool upper = false;
};

constexpr char32_t Closing(char32_t open) {
  switch (open) {
    case U'(':
      return U')';
    case U'[':
      return U']';
    default:
      return U'}';
  }
}

constexpr std::uint8_t BracketBit(char32_t open) {
  switch (open) {
    case U'[':
      return kSquareBrackets;
    case U'(':
      return kRoundBrackets;
    case U'{':
      return kBraces;
    default:
      return kNoBrackets;
  }
}

class RunReader {
 public:
  RunReader(const TokenCursor& at, bool whole_text) : at_(at), whole_text_(whole_text) {}

  // A word that is a byte, or may be one written wrong.
  bool IsItemWord(const Token& t) const {
    return IsWord(t) && (whole_text_ || t.digits <= kMaxDecimalDigits);
  }

  bool IsGap(const Token& t) const {
    return IsBlank(t) || (open_ && t.kind == TokenKind::kLineBreak);
  }

  bool ItemAt(std::ptrdiff_t k, RunItem& item) const {
    const std::ptrdiff_t first = k;
    const Token* quote = nullptr;
    if (at_[k].kind == TokenKind::kQuote) quote = &at_[k++];
    const Token& word = at_[k];
    if (!IsItemWord(word)) return false;
    ++k;
    if (quote) {
      if (!at_[k].Is(TokenKind::kQuote, quote->character)) return false;
      ++k;
    }
    item.word = &word;
    item.quoted = quote != nullptr;
    item.quote = quote ? quote->character : 0;
    item.first = first;
    item.past = k;
    item.position = quote ? quote->position : word.position;
    item.character = 0;
    item.at_end = at_[k].kind == TokenKind::kEnd;
    item.after = at_[k].character;
    return true;
  }

  // Written into `separator` where there is one.
  bool SeparatorAt(std::ptrdiff_t k, RunSeparator& separator) const {
    const std::ptrdiff_t begin = k;
    while (IsGap(at_[k])) ++k;
    const bool blanks_before = k > begin;
    if (IsMark(at_[k])) {
      const Token& mark = at_[k++];
      const std::ptrdiff_t after = k;
      while (IsGap(at_[k])) ++k;
      separator = {mark.character, !blanks_before && k == after, mark.position, mark.character, k};
      return true;
    }
    if (!blanks_before) return false;
    separator = {kBlankSeparator, false, at_[begin].position, at_[begin].character, k};
    return true;
  }

  // Collects the run from the cursor: the bytes and what is between them, whatever is wrong
  // with them, up to a little more than any code has.
  // Whether a run starts at the cursor; `run` is left half written when none does.
  bool Collect(Run& run) {
    std::ptrdiff_t k = 0;
    if (at_[0].kind == TokenKind::kOpen) {
      open_ = run.open = at_[0].character;
      ++k;
      while (IsGap(at_[k])) ++k;
    }
    run.begin = at_[0].position;
    if (!run.open && IsWord(at_[0]) && IsMark(at_[-1]) && (IsWord(at_[-2]) || IsMark(at_[-2]))) {
      run.tight_mark_before = at_[-1].character;
    }
    std::ptrdiff_t after_items = k;
    // Each item is read straight into the slot after the last, which there always is, and
    // taken from there: a copy of it, just written field by field, would stall on its stores.
    bool next = ItemAt(k, run.items[run.count]);
    if (!next && !run.open) return false;
    while (next) {
      if (run.count == kMostRunItems) {
        run.overflow = true;
        break;
      }
      const RunItem& item = Take(run);
      k = after_items = item.past;
      // The separator after the item, read straight into its slot as the items are.
      bool separator = SeparatorAt(k, run.separators[run.count - 1]);
      // Two marks in a row: no byte between them.
      while (separator && IsMark(at_[run.separators[run.count - 1].past])) {
        // Full before the marks end: what follows them is still the run's.
        if (run.count == kMostRunItems) {
          run.overflow = true;
          break;
        }
        const std::ptrdiff_t marks = run.separators[run.count - 1].past;
        const Token& mark = at_[marks];
        RunItem& none = run.items[run.count++];
        none = RunItem{};
        none.first = marks;
        none.past = marks;
        none.position = mark.position;
        none.character = mark.character;
        separator = SeparatorAt(marks, run.separators[run.count - 1]);
      }
      if (run.overflow || !separator) break;
      const RunSeparator& between = run.separators[run.count - 1];
      next = ItemAt(between.past, run.items[run.count]);
      if (!next) {
        // No byte after it: the run's trailing separator, not one between two bytes.
        run.trailing = between;
        after_items = between.past;
        break;
      }
    }
    run.past = after_items;
    if (run.open) Close(run, after_items);
    const Token& last = at_[run.past - 1];
    run.end = last.End();
    return true;
  }

  // After the items of a run that overflowed, the first word of the run that is no byte.
  std::optional<std::ptrdiff_t> NextWordAfter(const Run& run) const {
    std::ptrdiff_t k = run.past;
    for (;;) {
      RunSeparator separator;
      if (!SeparatorAt(k, separator)) return std::nullopt;
      RunItem item{};
      if (!ItemAt(separator.past, item)) return std::nullopt;
      if (!item.GoodHex()) return item.first;
      k = item.past;
    }
  }

 private:
  // The item read into the slot after the last, counted.
  const RunItem& Take(Run& run) {
    const RunItem& item = run.items[run.count++];
    run.lower = run.lower || item.word->lower;
    run.upper = run.upper || item.word->upper;
    return item;
  }

  // The closing bracket, after a comma that only a list of commas may end with.
  void Close(Run& run, std::ptrdiff_t k) {
    if (run.trailing && run.trailing->kind != kBlankSeparator) {
      const bool commas =
          run.trailing->kind == kComma &&
          std::all_of(run.separators.begin(),
                      run.separators.begin() + std::max<std::size_t>(run.count, 1) - 1,
                      [](const RunSeparator& s) { return s.kind == kComma; });
      if (!commas) {
        run.bracket_fault = Fault{TextFault::kMissingByte, FaultWords::kSeparatorLast,
                                  run.trailing->position, run.trailing->character};
      }
    }
    while (IsGap(at_[k])) ++k;
    const Token& close = at_[k];
    if (close.Is(TokenKind::kClose, Closing(run.open))) {
      run.closed = true;
      run.past = k + 1;
      if (run.count == 0 && !run.bracket_fault) {
        run.bracket_fault = Fault{TextFault::kEmpty, FaultWords::kNoBytesInBrackets, close.position,
                                  close.character};
      }
      return;
    }
    if (!run.bracket_fault) {
      const std::optional<char32_t> character =
          close.kind == TokenKind::kEnd ? std::nullopt : std::optional(close.character);
      run.bracket_fault =
          Fault{TextFault::kBrace, FaultWords::kBracketUnclosed, close.position, character};
    }
  }

  const TokenCursor& at_;
  bool whole_text_;
  char32_t open_ = 0;
};

// The first item of a run that breaks a record's way of writing bytes, and how.
std::optional<Fault> ItemFault(const Run& run, std::size_t n, const RomCodeNotationRecord& record) {
  const RunItem& item = run.items[n];
  if (!item.word) {
    return Fault{TextFault::kMissingByte, FaultWords::kTwoSeparators, item.position,
                 item.character};
  }
  const Token& word = *item.word;
  const RunItem& lead = run.items[0];
  if (item.quoted != record.quoted) {
    return Fault{TextFault::kStrayCharacter, FaultWords::kQuotes, item.position,
                 item.quote ? item.quote : word.character};
  }
  // The character after 0x is where a digit was missing.
  if (item.BarePrefix()) {
    return Fault{TextFault::kMissingByte, FaultWords::kNoDigitsAfterPrefix, word.End(),
                 item.at_end ? std::nullopt : std::optional(item.after)};
  }
  switch (record.prefix) {
    case HexPrefix::kEvery:
      if (!word.prefixed) {
        return Fault{TextFault::kPrefix, FaultWords::kEveryBytePrefixed, word.position,
                     word.character};
      }
      break;
    case HexPrefix::kAllOrNone:
      if (word.prefixed != lead.prefixed()) {
        return Fault{TextFault::kPrefix,
                     word.prefixed ? FaultWords::kPrefixNotFirst : FaultWords::kPrefixOnlyFirst,
                     word.position, word.character};
      }
      break;
    case HexPrefix::kNone:
      if (word.prefixed) {
        return Fault{TextFault::kLongByte, FaultWords::kDecimalByte, word.position, U'0'};
      }
      break;
  }
  if (record.decimal) {
    if (!word.hex || !word.decimal) {
      // A hex letter, or another one, where a decimal digit belongs.
      const std::size_t at = word.hex ? 0 : word.first_bad;
      return Fault{TextFault::kStrayCharacter, FaultWords::kStray, word.DigitsPosition() + at,
                   word.hex ? std::nullopt : std::optional(word.bad)};
    }
    if (word.digits > kMaxDecimalDigits || word.decimal_value >= kByteLimit) {
      return Fault{TextFault::kLongByte, FaultWords::kDecimalByte,
                   word.DigitsPosition() + std::min(word.digits, kMaxDecimalDigits) - 1,
                   std::nullopt};
    }
    return std::nullopt;
  }
  if (!word.hex) return StrayAt(word);
  if (word.digits > kByteDigits) {
    // The third digit, which a byte has no room for; its character is a digit or a letter.
    return Fault{TextFault::kLongByte, FaultWords::kLongByte, word.DigitsPosition() + kByteDigits,
                 word.DigitAt(kByteDigits)};
  }
  return std::nullopt;
}

// The first fault of a run read as `record` writes bytes, in text order.
Fault RunFault(const Run& run, const RomCodeNotationRecord& record) {
  if (!(BracketBit(run.open) & record.brackets)) {
    return {TextFault::kBrace, FaultWords::kBracketNotUsed, run.begin, std::nullopt};
  }
  const RunSeparator& first_separator = run.separators[0];
  for (std::size_t n = 0; n < run.count; ++n) {
    if (n > 0) {
      const RunSeparator& separator = run.separators[n - 1];
      if (separator.kind != first_separator.kind) {
        const std::size_t mark = first_separator.kind == kBlankSeparator ? 0 : first_separator.kind;
        return {TextFault::kMixedSeparators, FaultWords::kMixedSeparators, separator.position,
                separator.character, mark};
      }
      if (record.commas_only && separator.kind != kComma) {
        return {TextFault::kMixedSeparators, FaultWords::kMixedSeparators, separator.position,
                separator.character, kComma};
      }
    }
    if (n == kRomCodeBytes) {
      const RunItem& item = run.items[n];
      const char32_t character = item.quote  ? item.quote
                                 : item.word ? item.word->character
                                             : item.character;
      return {TextFault::kTooManyBytes, FaultWords::kTooManyBytes, item.position, character};
    }
    if (auto fault = ItemFault(run, n, record)) {
      // Between dots or hyphens one digit is a version or a date, not a byte.
      return *fault;
    }
    const RunItem& item = run.items[n];
    // A run of one byte has no separator to look at.
    if (!record.decimal && run.count > 1 &&
        (first_separator.kind == U'.' || first_separator.kind == U'-') &&
        item.word->digits != kByteDigits) {
      return {TextFault::kLongByte, FaultWords::kShortByte, item.word->position,
              item.word->character};
    }
  }
  if (run.bracket_fault) return *run.bracket_fault;
  return TooFew(run.count, run.items[run.count - 1].word ? run.items[run.count - 1].word->End()
                                                         : run.items[run.count - 1].position);
}

bool IsCodeLabel(const Token& word) {
  return std::ranges::any_of(kCodeLabels, [&](std::string_view label) {
    return EqualsIgnoringCase(word.WordText(), label);
  });
}

// Whether a word standing beside seven bytes could be their eighth written wrong (2O, 9G,
// g28, DG): it has a digit, or it is two capitals, one a hex digit, beside capitals, and no
// label.
bool LooksLikeAByte(const RunItem& item, bool lower_beside) {
  if (!item.word) return true;
  const Token& word = *item.word;
  if (word.ascii_digit) return true;
  return word.digits == kByteDigits && word.upper && !word.lowercase && !lower_beside &&
         !IsCodeLabel(word);
}

struct Window {
  std::size_t first = 0;  // items
  std::size_t last = 0;
  std::size_t size() const { return last - first + 1; }
};

// The run's windows of good bytes alike (one separator, the same prefix and quotes), each as
// long as it goes. A byte glued tight to a word beyond the window by another mark belongs to
// that word (21.5 after a code, 28:1D before one), not to the window.
template <typename Each>
void ForEachWindow(const Run& run, Each&& each) {
  const auto alike = [&](std::size_t a, std::size_t b) {
    const RunItem& x = run.items[a];
    const RunItem& y = run.items[b];
    return x.GoodHex() && y.GoodHex() && x.prefixed() == y.prefixed() && x.quoted == y.quoted;
  };
  std::size_t n = 0;
  while (n < run.count) {
    if (!run.items[n].GoodHex()) {
      ++n;
      continue;
    }
    std::size_t last = n;
    while (last + 1 < run.count && alike(last, last + 1) &&
           (last == n || run.separators[last].kind == run.separators[n].kind)) {
      ++last;
    }
    Window window{n, last};
    const char32_t kind = window.size() > 1 ? run.separators[n].kind : 0;
    const auto bound = [&](bool outer_tight, char32_t outer_kind, std::size_t inner_separator) {
      const bool inner_loose = window.size() == 1 || !run.separators[inner_separator].tight;
      return outer_tight && outer_kind != kind && inner_loose;
    };
    if (window.size() > 1) {
      const bool first_bound =
          window.first > 0 ? bound(run.separators[window.first - 1].tight,
                                   run.separators[window.first - 1].kind, window.first)
                           : run.tight_mark_before && bound(true, *run.tight_mark_before, 0);
      if (first_bound) ++window.first;
    }
    if (window.last + 1 < run.count && window.size() > 1 &&
        bound(run.separators[window.last].tight, run.separators[window.last].kind,
              window.last - 1)) {
      --window.last;
    }
    each(window);
    // A byte between two separators of different kinds may begin the next window.
    n = last > n ? last : last + 1;
    if (n == last && last + 1 < run.count && !run.items[last + 1].GoodHex()) n = last + 1;
  }
}

// What a run covers, where no other run starts: a list in brackets whole; else up to the
// byte after which its separator first changes, which may begin a run of another separator,
// read whole from there (383--- C FD E6 ...); in a run longer than its room, up to its last
// byte, which a run read on from there takes (T::::...::B4 6 0 0 6 00 E 9B).
std::ptrdiff_t Covered(const Run& run) {
  if (run.open || run.count == 0) return run.past;
  for (std::size_t n = 1; n + 1 < run.count; ++n) {
    if (run.separators[n].kind != run.separators[0].kind) return run.items[n].first;
  }
  return run.overflow ? run.items[run.count - 1].first : run.past;
}

class RunShape {
 public:
  RunShape(const TokenCursor& at, const ShapeSettings& settings, ShapeOutcome& outcome)
      : at_(at), settings_(settings), outcome_(outcome) {}

  void Match() {
    RunReader reader(at_, settings_.whole_text);
    Run run;
    if (!reader.Collect(run)) return;
    run_ = &run;
    outcome_.run_past = Covered(run);
    if (run.open) {
      if (run.closed && !run.bracket_fault) ReadWindow({0, run.count - 1}, run.past);
    } else {
      // A run longer than its room is read a part at a time: up to its last word that is no
      // byte, where no window of bytes can reach across, and on from that word as a run of
      // its own. So a code after a line of short words is read wherever the search began.
      std::size_t read_before = run.count;  // items whose windows are read here
      if (run.overflow) {
        const std::optional<std::ptrdiff_t> resume = ResumePoint(reader, run, read_before);
        outcome_.run_past = std::min(resume.value_or(outcome_.run_past), outcome_.run_past);
      }
      ForEachWindow(run, [&](const Window& window) {
        if (window.last >= read_before) return;
        if (window.size() == kRomCodeBytes ||
            (window.size() == kRomCodeDataBytes && !ByteBeside(window))) {
          ReadWindow(window, run.items[window.last].past);
        }
      });
    }
    if (outcome_.code_count == 0 && settings_.failures) Fail();
  }

 private:
  // Where an overflowing run goes on as a run of its own: its last word past the first that is
  // no byte (no window of bytes reaches across one), or past bytes alone, longer than any
  // code by far, the first such word the reader meets; `read_before` is the items before it.
  static std::optional<std::ptrdiff_t> ResumePoint(const RunReader& reader, const Run& run,
                                                   std::size_t& read_before) {
    for (std::size_t n = run.count; n-- > 1;) {
      const RunItem& item = run.items[n];
      if (item.word && !item.GoodHex()) {
        read_before = n;
        return item.first;
      }
    }
    read_before = 0;
    return reader.NextWordAfter(run);
  }

  // A neighbour of seven bytes that could have been their eighth.
  bool ByteBeside(const Window& window) const {
    const Run& run = *run_;
    bool lower = false;
    for (std::size_t n = window.first; n <= window.last; ++n)
      lower = lower || run.items[n].word->lower;
    return (window.first > 0 && LooksLikeAByte(run.items[window.first - 1], lower)) ||
           (window.last + 1 < run.count && LooksLikeAByte(run.items[window.last + 1], lower));
  }

  void ReadWindow(const Window& window, std::ptrdiff_t past) {
    const Run& run = *run_;
    if (window.size() < kRomCodeDataBytes || window.size() > kRomCodeBytes) return;
    if (outcome_.code_count == outcome_.codes.size()) return;
    RunBytes bytes;
    bytes.count = window.size();
    bytes.all_hex = bytes.all_decimal = bytes.two_digits = true;
    bytes.brackets = BracketBit(run.open);
    bytes.quoted = run.items[window.first].quoted;
    bytes.prefixed = run.items[window.first].prefixed();
    bytes.separator = window.size() > 1 ? run.separators[window.first].kind : 0;
    for (std::size_t n = window.first; n <= window.last; ++n) {
      const RunItem& item = run.items[n];
      const std::size_t k = n - window.first;
      bytes.all_hex = bytes.all_hex && item.GoodHex();
      bytes.all_decimal = bytes.all_decimal && item.GoodDecimal();
      if (item.GoodHex()) bytes.hex[k] = static_cast<std::uint8_t>(item.word->hex_value);
      if (item.GoodDecimal())
        bytes.decimal[k] = static_cast<std::uint8_t>(item.word->decimal_value);
      if (!item.word) continue;  // a list in brackets with no byte between two commas
      bytes.two_digits = bytes.two_digits && item.word->digits == kByteDigits;
      bytes.lower = bytes.lower || item.word->lower;
      bytes.upper = bytes.upper || item.word->upper;
    }
    ShapeCode& code = outcome_.NewCode();
    code.first = run.open ? 0 : run.items[window.first].first;
    code.past = past;
    ReadRun(bytes, code);
    if (code.records == 0) return;
    if (settings_.labels) code.labelled = LabelBefore(at_, code.first, code.labels);
    if (window.size() == kRomCodeDataBytes && !run.open && !IsPlausible(code.readings[0])) {
      CheckByteBefore(window, bytes.hex, code);
    }
    outcome_.Keep();
    outcome_.past = std::max(outcome_.past, past);
  }

  // Seven bytes that make no device, and a lone byte before them past a label (9B ROM 00 00 05
  // 6B 3C 1D 28): a code written backwards, its check byte first.
  void CheckByteBefore(const Window& window, const Written& seven, ShapeCode& code) const {
    const std::ptrdiff_t first = run_->items[window.first].first;
    std::size_t labels = 0;
    for (std::ptrdiff_t k = first - 1; k > first - std::ptrdiff_t(kShapeLookBehind); --k) {
      const Token& t = at_[k];
      if (t.kind == TokenKind::kEnd || t.kind == TokenKind::kLineBreak) return;
      if (!IsWord(t)) continue;
      if (!IsHexWord(t, kByteDigits) || labels == 0) {
        if (IsHexWord(t, kByteDigits) || ++labels > 2) return;
        continue;
      }
      // A byte of its own, not the end of a run.
      std::ptrdiff_t before = k - 1;
      while (IsBlank(at_[before])) --before;
      const Token& previous = at_[before];
      if (IsMark(previous) ||
          (IsWord(previous) && previous.hex && previous.digits <= kByteDigits)) {
        return;
      }
      Written written{};
      written[0] = t.Pair(0);
      std::copy_n(seven.begin(), kRomCodeDataBytes, written.begin() + 1);
      Reading reading;
      Fill(PlannedInOrder(ByteOrder::kBackwards, kRomCodeBytes, RomCodeNotation::kSeparated, false),
           written, kRomCodeBytes, reading);
      reading.reversed = true;
      reading.own_order = false;
      if (!reading.CheckByteIsRight() || !IsPlausible(reading)) return;
      code.Add(reading);
      code.first = k;
      return;
    }
  }

  // The run as the record that reads it furthest would, and whether it is a code of its size
  // written wrong, worth saying among words.
  void Fail() {
    const Run& run = *run_;
    std::optional<Fault> nearest;
    // Brackets that no record writes a run in are its fault only when no record takes them.
    const bool any_brackets = std::ranges::any_of(kRomCodeNotations, [&](const auto& record) {
      return record.shape == TokenShape::kRun && (BracketBit(run.open) & record.brackets);
    });
    for (const RomCodeNotationRecord& record : kRomCodeNotations) {
      if (record.shape != TokenShape::kRun) continue;
      if (any_brackets && !(BracketBit(run.open) & record.brackets)) continue;
      const Fault fault = run.count == 0 ? *run.bracket_fault : RunFault(run, record);
      // At the same place the later record, the more particular one, names the fault.
      if (!nearest || fault.position >= nearest->position) nearest = fault;
    }
    if (!nearest) return;
    ShapeFailure& failure = outcome_.failure.emplace();
    failure.begin = run.begin;
    failure.end = run.end;
    failure.past = run.past;
    failure.fault = *nearest;
    failure.count_only = nearest->fault == TextFault::kTooFewBytes;
    failure.opens_bracket = run.open != 0;
    failure.closes_bracket = run.closed;
    failure.typo = Typo();
  }

  // Seven or eight bytes with one separator, of which some are written wrong: a typo of a
  // code, which the whole line is about. At its ends only a word that looks like a byte counts.
  std::optional<Fault> Typo() const {
    const Run& run = *run_;
    std::size_t n = 0;
    while (n < run.count) {
      std::size_t last = n;
      while (last + 1 < run.count && run.items[last + 1].word &&
             run.separators[last].kind == run.separators[n].kind) {
        ++last;
      }
      std::size_t first = n;
      while (first <= last && !run.items[first].GoodHex() &&
             !LooksLikeAByte(run.items[first], run.lower)) {
        ++first;
      }
      std::size_t end = last;
      while (end > first && !run.items[end].GoodHex() && !LooksLikeAByte(run.items[end], run.lower))
        --end;
      const std::size_t size = first <= end ? end - first + 1 : 0;
      if (size >= kRomCodeDataBytes && size <= kRomCodeBytes) {
        for (std::size_t k = first; k <= end; ++k) {
          const RunItem& item = run.items[k];
          if (item.GoodHex()) continue;
          if (!item.word || item.BarePrefix()) break;
          const Token& word = *item.word;
          return word.hex ? Fault{TextFault::kLongByte, FaultWords::kLongByte,
                                  word.DigitsPosition() + kByteDigits, word.DigitAt(kByteDigits)}
                          : StrayAt(word);
        }
      }
      n = last + 1;
    }
    return std::nullopt;
  }

  const TokenCursor& at_;
  const ShapeSettings& settings_;
  ShapeOutcome& outcome_;
  const Run* run_ = nullptr;
};

// ---------------------------------------------------------------------------------------
// Words of digits: 281D3C6B0500009B, 0x9b0000056b3c1d28, and a bare 48-bit ID.

class DigitsShape {
 public:
  DigitsShape(const TokenCursor& at, const ShapeSettings& settings, ShapeOutcome& outcome)
      : at_(at), settings_(settings), outcome_(outcome), word_(at[0]) {}

  void Match() {
    if (word_.hex && (word_.digits > kByteDigits || word_.prefixed)) {
      ShapeCode& code = outcome_.NewCode();
      code.past = 1;
      if (word_.digits <= kValueDigits && word_.digits % kByteDigits == 0) {
        DigitsWord digits;
        digits.digits = word_.digits;
        digits.prefixed = word_.prefixed;
        digits.lower = word_.lower;
        digits.upper = word_.upper;
        for (std::size_t k = 0; k < word_.digits / kByteDigits; ++k)
          digits.pairs[k] = word_.Pair(k);
        ReadDigits(digits, code);
      }
      for (const RomCodeNotationRecord& record : kRomCodeNotations) {
        if (record.shape != TokenShape::kDigits || record.family == FamilySource::kInText ||
            !Fits(record)) {
          continue;
        }
        const std::size_t before = code.count;
        ReadId(record, code);
        code.records += code.count > before;
      }
      if (code.count > 0) {
        if (settings_.labels && !code.labelled) code.labelled = LabelBefore(at_, 0, code.labels);
        MarkSoleRecord(code, code.records);
        outcome_.Keep();
        return;
      }
      outcome_.id_without_family = wanted_family_;
    }
    if (settings_.failures) Fail();
  }

 private:
  bool Fits(const RomCodeNotationRecord& record) const {
    return ReadsDigitsWord(record, word_.digits, word_.prefixed);
  }

  // The 48-bit ID alone, whose family code is given apart, or named before it past a label;
  // a family given beats one named. Without either, it is worth saying that one is missing.
  void ReadId(const RomCodeNotationRecord& record, ShapeCode& code) {
    if (GluedOn(at_, 0, 1)) return;
    std::optional<std::uint8_t> family;
    if (record.family == FamilySource::kGiven) {
      family = settings_.family;
      wanted_family_ = wanted_family_ || !family;
    } else if (!settings_.family) {
      if (const auto label = LabelAt(at_, 0, record.labels))
        family = FamilyNamedBefore(at_, *label);
    }
    if (!family) return;
    Written written{};
    written[0] = *family;
    for (std::size_t k = 0; k < kRomCodeIdBytes; ++k) written[k + 1] = word_.Pair(k);
    AddReadings(record, written, kRomCodeDataBytes, false, false, true, true, code);
    code.labelled = true;
  }

  void Fail() {
    const Token& w = word_;
    if (!IsWord(w)) return;
    const bool code_length = w.digits == kDataDigits || w.digits == kCodeDigits;
    // In free text only a typo in a word of a code's length is worth saying.
    const bool typo = !w.hex && code_length && IsTypoOfDigits(w);
    if (!settings_.whole_text && !typo) return;
    ShapeFailure& failure = outcome_.failure.emplace();
    failure.begin = w.position;
    failure.end = w.End();
    if (!w.hex) {
      failure.fault = StrayAt(w);
      if (typo) failure.typo = failure.fault;
    } else if (w.prefixed) {
      const bool more = w.digits > kCodeDigits;
      failure.fault = {TextFault::kNumberLength, FaultWords::kNumberLength,
                       more ? w.DigitsPosition() + kCodeDigits : w.End(),
                       more ? w.DigitAt(kCodeDigits) : std::nullopt, more ? 0 : w.digits};
    } else if (w.digits % kByteDigits != 0) {
      failure.fault = {TextFault::kOddDigitCount, FaultWords::kOddDigits, w.End(), std::nullopt,
                       w.digits};
    } else if (w.digits > kCodeDigits) {
      failure.fault = {TextFault::kTooManyBytes, FaultWords::kTooManyBytes,
                       w.DigitsPosition() + kCodeDigits, w.DigitAt(kCodeDigits)};
    } else {
      failure.fault = TooFew(w.digits / kByteDigits, w.End());
      failure.count_only = true;
    }
  }

  const TokenCursor& at_;
  const ShapeSettings& settings_;
  ShapeOutcome& outcome_;
  const Token& word_;
  bool wanted_family_ = false;
};

// ---------------------------------------------------------------------------------------
// Names of the kernel and of OWFS: the family code, a mark, the ID, perhaps the check byte.

// Tokens of a name: family, mark, ID; then mark and check byte; or blank, crc, blank, byte.
constexpr std::ptrdiff_t kNameTokens = 3;

// What stands between a name's family code and its ID.
bool IsNameMark(const Token& t) {
  return IsMark(t) && (t.character == U'.' || t.character == U'-');
}
constexpr std::ptrdiff_t kNameWithCheckTokens = 5;
constexpr std::ptrdiff_t kNameWithCrcTokens = 7;

class NameShape {
 public:
  NameShape(const TokenCursor& at, const ShapeSettings& settings, ShapeOutcome& outcome)
      : at_(at), settings_(settings), outcome_(outcome) {}

  // True when the text at the cursor is a name, read or written wrong.
  bool Match() {
    static_assert(kNameTokensBeforeId == 2, "the family code and a mark");
    const Token& family = at_[0];
    const Token& mark = at_[1];
    const Token& id = at_[kNameTokensBeforeId];
    if (!IsNameMark(mark)) return false;
    if (!IsWord(family) || family.prefixed || !IsWord(id) || id.prefixed) return false;
    const bool dotted = mark.character == U'.';
    Written written{};
    std::size_t count = kRomCodeDataBytes;
    std::ptrdiff_t past = kNameTokens;
    bool crc_label = false;
    lower_ = family.lower || id.lower;
    upper_ = family.upper || id.upper;

    if (IsHexWord(family, kDataDigits) && dotted && IsHexWord(id, kByteDigits)) {
      // fi.c: OWFS, all of it in wire order.
      for (std::size_t k = 0; k < kRomCodeDataBytes; ++k) written[k] = family.Pair(k);
      written[kRomCodeDataBytes] = id.Pair(0);
      count = kRomCodeBytes;
    } else if (IsHexWord(family, kByteDigits) && dotted && IsHexWord(id, kDataDigits)) {
      // f.ic: OWFS.
      written[0] = family.Pair(0);
      for (std::size_t k = 0; k < kRomCodeDataBytes; ++k) written[k + 1] = id.Pair(k);
      count = kRomCodeBytes;
    } else if (IsHexWord(family, kByteDigits) && IsHexWord(id, kIdDigits)) {
      written[0] = family.Pair(0);
      for (std::size_t k = 0; k < kRomCodeIdBytes; ++k) written[k + 1] = id.Pair(k);
      const Token& next = at_[3];
      if (next.Is(TokenKind::kMark, mark.character) && IsHexWord(at_[4], kByteDigits)) {
        written[kRomCodeDataBytes] = at_[4].Pair(0);
        lower_ = lower_ || at_[4].lower;
        upper_ = upper_ || at_[4].upper;
        count = kRomCodeBytes;
        past = kNameWithCheckTokens;
      } else if (dotted && IsBlank(next) && IsWord(at_[4]) &&
                 EqualsIgnoringCase(at_[4].WordText(), kCrcLabel) && IsBlank(at_[5]) &&
                 IsHexWord(at_[6], kByteDigits)) {
        written[kRomCodeDataBytes] = at_[6].Pair(0);
        count = kRomCodeBytes;
        crc_label = true;
        past = kNameWithCrcTokens;
      } else if (!dotted && next.Is(TokenKind::kMark, U'.') && IsHexWord(at_[4], kByteDigits)) {
        Fail({TextFault::kMixedSeparators, FaultWords::kMixedSeparators, next.position,
              next.character, U'-'},
             kNameWithCheckTokens, false);
        return true;
      }
    } else {
      return Typo(family, mark, id);
    }
    if (GluedOn(at_, 0, past)) return false;

    // The records that write a name so; where several do, its letters' case tells whose it is.
    // Only the first count_writers are set and read: the array is not cleared for each name.
    std::array<const RomCodeNotationRecord*, kRomCodeNotations.size()> writers;
    std::size_t count_writers = 0;
    for (const RomCodeNotationRecord& record : kRomCodeNotations) {
      if (record.shape != TokenShape::kName) continue;
      if (std::ranges::find(record.marks, mark.character) == record.marks.end()) continue;
      if (crc_label && !record.crc_label) continue;
      // Only OWFS writes the ID and the check byte as one word.
      if (past == kNameTokens && count == kRomCodeBytes && record.order != ByteOrder::kWire)
        continue;
      writers[count_writers++] = &record;
    }
    if (count_writers > 1) {
      const auto end = std::remove_if(writers.begin(), writers.begin() + count_writers,
                                      [&](const RomCodeNotationRecord* record) {
                                        return !CaseFits(record->letter_case, lower_, upper_);
                                      });
      count_writers = static_cast<std::size_t>(end - writers.begin());
    }
    ShapeCode& code = outcome_.NewCode();
    code.past = past;
    const std::size_t records = count_writers;
    for (std::size_t k = 0; k < count_writers; ++k) {
      const RomCodeNotationRecord& record = *writers[k];
      const bool conventional = CaseIsConventional(record.letter_case, lower_, upper_) &&
                                !(record.always_check_byte && count != kRomCodeBytes);
      AddReadings(record, written, count, lower_, upper_, conventional, true, code);
    }
    if (records == 0) return false;
    MarkSoleRecord(code, records);
    outcome_.Keep();
    outcome_.past = past;
    return true;
  }

 private:
  // The family code and the ID of a name's length, one written wrong (28-0000O56b3c1d).
  bool Typo(const Token& family, const Token& mark, const Token& id) {
    const bool family_typo =
        family.digits == kByteDigits && !family.hex && IsHexWord(id, kIdDigits);
    const bool id_typo =
        IsHexWord(family, kByteDigits) && id.digits == kIdDigits && IsTypoOfDigits(id);
    if (!family_typo && !id_typo) return false;
    (void)mark;
    Fail(StrayAt(family_typo ? family : id), kNameTokens, true);
    return true;
  }

  void Fail(const Fault& fault, std::ptrdiff_t past, bool typo) {
    if (!settings_.failures) return;
    ShapeFailure& failure = outcome_.failure.emplace();
    failure.begin = at_[0].position;
    failure.end = at_[past - 1].End();
    failure.past = past;
    failure.fault = fault;
    if (typo) failure.typo = fault;
  }

  const TokenCursor& at_;
  const ShapeSettings& settings_;
  ShapeOutcome& outcome_;
  bool lower_ = false;
  bool upper_ = false;
};

// ---------------------------------------------------------------------------------------
// Python bytes literals: b'(\x1d<k\x05\x00\x00\x9b'.

void MatchBytesLiteral(const TokenCursor& at, ShapeOutcome& outcome) {
  const Token& token = at[0];
  if (token.byte_count != kRomCodeDataBytes && token.byte_count != kRomCodeBytes) return;
  ShapeCode& code = outcome.NewCode();
  code.past = 1;
  Written written{};
  std::copy_n(token.bytes.begin(), token.byte_count, written.begin());
  for (const RomCodeNotationRecord& record : kRomCodeNotations) {
    if (record.shape != TokenShape::kBytesLiteral) continue;
    AddReadings(record, written, token.byte_count, false, false, true, true, code);
  }
  if (code.count == 0) return;
  outcome.Keep();
}

constexpr bool FitsRun(const RomCodeNotationRecord& record, const RunBytes& run) {
  if (record.shape != TokenShape::kRun || !(run.brackets & record.brackets)) return false;
  if (run.quoted != record.quoted || (record.decimal ? !run.all_decimal : !run.all_hex))
    return false;
  if (record.commas_only && run.count > 1 && run.separator != kComma) return false;
  if (record.prefix == HexPrefix::kEvery && !run.prefixed) return false;
  if (record.prefix == HexPrefix::kNone && run.prefixed) return false;
  // Dots and hyphens between one-digit numbers make versions and dates, not bytes.
  return record.decimal || run.two_digits || (run.separator != U'.' && run.separator != U'-');
}

// The readings of a run of this layout, from every record that writes runs so.
constexpr ReadingPlan RunPlan(const RunBytes& run) {
  ReadingPlan plan;
  for (const RomCodeNotationRecord* each : kRecordsOfShape<TokenShape::kRun>) {
    const RomCodeNotationRecord& record = *each;
    if (!FitsRun(record, run)) continue;
    ++plan.records;
    const bool conventional = CaseIsConventional(record.letter_case, run.lower, run.upper) &&
                              !(run.brackets & record.unconventional_brackets);
    const bool self_describing =
        record.self_describing == SelfDescribing::kAlways ||
        (record.self_describing == SelfDescribing::kWithPrefix && run.prefixed);
    PlanReadings(record, run.count, run.lower, run.upper, conventional, self_describing,
                 record.decimal, plan);
    if (plan.labels.empty()) plan.labels = record.labels;
  }
  return plan;
}

// The layouts of most runs, planned once: pairs of hex digits between one separator, no
// brackets, no quotes, no 0x, seven or eight of them. What is left to tell them apart is the
// separator and the letters' case.
constexpr char32_t kPlainSeparators[] = {U' ', U':', U'.', U',', U'-'};
static_assert(
    [] {
      for (char32_t c = 0; c < kFirstNonAscii; ++c) {
        if (characters_detail::AsciiKind(c) == CharKind::kMark &&
            std::ranges::find(kPlainSeparators, MarkOf(c)) == std::end(kPlainSeparators)) {
          return false;
        }
      }
      return std::ranges::find(kPlainSeparators, MarkOf(U'\u2014')) != std::end(kPlainSeparators);
    }(),
    "every mark a run can be separated by has a plan");

constexpr RunBytes PlainRunLayout(char32_t separator, bool lower, bool upper, std::size_t count) {
  RunBytes run;
  run.count = count;
  run.all_hex = run.two_digits = true;
  run.separator = separator;
  run.lower = lower;
  run.upper = upper;
  return run;
}

// Every field of a run that its plan is worked out from, but the separator, the letters' case
// and the count, which key the plans.
constexpr bool IsPlainRunLayout(const RunBytes& run) {
  return run.all_hex && run.two_digits && !run.all_decimal && run.brackets == kNoBrackets &&
         !run.quoted && !run.prefixed &&
         (run.count == kRomCodeDataBytes || run.count == kRomCodeBytes);
}

// [separator][lower][upper][whether the check byte is written]
using PlainRunPlans = std::array<std::array<std::array<std::array<ReadingPlan, 2>, 2>, 2>,
                                 std::size(kPlainSeparators)>;
constexpr PlainRunPlans kPlainRunPlans = [] {
  PlainRunPlans plans{};
  for (std::size_t s = 0; s < std::size(kPlainSeparators); ++s) {
    for (const bool lower : {false, true}) {
      for (const bool upper : {false, true}) {
        for (const std::size_t count : {kRomCodeDataBytes, kRomCodeBytes}) {
          plans[s][lower][upper][count == kRomCodeBytes] =
              RunPlan(PlainRunLayout(kPlainSeparators[s], lower, upper, count));
        }
      }
    }
  }
  return plans;
}();

// The plan of a run of a plain layout, or none.
constexpr const ReadingPlan* PlannedPlainRun(const RunBytes& run) {
  if (!IsPlainRunLayout(run)) return nullptr;
  const auto* separator = std::ranges::find(kPlainSeparators, run.separator);
  if (separator == std::end(kPlainSeparators)) return nullptr;
  return &kPlainRunPlans[static_cast<std::size_t>(separator - std::begin(kPlainSeparators))]
                        [run.lower][run.upper][run.count == kRomCodeBytes];
}

constexpr bool SamePlan(const ReadingPlan& a, const ReadingPlan& b) {
  return a.count == b.count && a.records == b.records && a.labels.data() == b.labels.data() &&
         a.labels.size() == b.labels.size() &&
         std::equal(a.readings.begin(), a.readings.begin() + a.count, b.readings.begin());
}
// Whatever run the plans are looked up for, the plan found is the one worked out for it: over
// every layout of a run, each field the plans are worked out from varied.
static_assert(
    [] {
      for (const std::uint8_t brackets : {kNoBrackets, kSquareBrackets, kRoundBrackets, kBraces}) {
        for (unsigned flags = 0; flags < 1u << 7; ++flags) {
          for (const char32_t separator : kPlainSeparators) {
            for (const std::size_t count :
                 {std::size_t{1}, kRomCodeIdBytes, kRomCodeDataBytes, kRomCodeBytes}) {
              RunBytes run = PlainRunLayout(separator, flags & 1, flags & 2, count);
              run.brackets = brackets;
              run.quoted = flags & 4;
              run.all_hex = flags & 8;
              run.all_decimal = flags & 16;
              run.two_digits = flags & 32;
              run.prefixed = flags & 64;
              const ReadingPlan* planned = PlannedPlainRun(run);
              if (planned && !SamePlan(*planned, RunPlan(run))) return false;
            }
          }
        }
      }
      return true;
    }(),
    "a plan looked up is the plan worked out");

}  // namespace

void ReadRun(const RunBytes& run, ShapeCode& code) {
  if (const ReadingPlan* plain = PlannedPlainRun(run)) {
    AddPlanned(*plain, run.hex, run.decimal, run.count, code);
  } else {
    AddPlanned(RunPlan(run), run.hex, run.decimal, run.count, code);
  }
  MarkSoleRecord(code, code.records);
}

void ReadDigits(const DigitsWord& word, ShapeCode& code) {
  for (const RomCodeNotationRecord* each : kRecordsOfShape<TokenShape::kDigits>) {
    const RomCodeNotationRecord& record = *each;
    if (record.family != FamilySource::kInText) continue;
    if (!ReadsDigitsWord(record, word.digits, word.prefixed)) continue;
    ++code.records;
    AddReadings(record, word.pairs, word.digits / kByteDigits, word.lower, word.upper,
                CaseIsConventional(record.letter_case, word.lower, word.upper),
                record.self_describing == SelfDescribing::kAlways, code);
    if (code.labels.empty()) code.labels = record.labels;
  }
  MarkSoleRecord(code, code.records);
}

bool IsByteOfARunReadAlready(const TokenCursor& at, const ShapeSettings& settings) {
  const Token& token = at[0];
  return settings.inside_run && !settings.whole_text && IsWord(token) && !token.prefixed &&
         token.digits <= kByteDigits && !IsNameMark(at[1]);
}

bool CanStartShape(const Token& token) {
  switch (token.kind) {
    case TokenKind::kWord:
    case TokenKind::kOpen:
    case TokenKind::kQuote:
    case TokenKind::kBytesLiteral:
      return true;
    default:
      return false;
  }
}

ShapeOutcome MatchShapesAt(const TokenCursor& at, const ShapeSettings& settings) {
  ShapeOutcome outcome;
  const Token& token = at[0];
  if (token.kind == TokenKind::kBytesLiteral) {
    MatchBytesLiteral(at, outcome);
    return outcome;
  }
  // A name or a word of digits is tried first: what a run could make of its first word is
  // only one byte of it.
  // Not a std::optional: GCC clears the whole of one when it is made empty, and this runs for
  // every token a code could start at.
  ShapeFailure word_failure;
  bool word_failed = false;
  if (IsWord(token)) {
    NameShape name(at, settings, outcome);
    if (name.Match() && outcome.code_count > 0) return outcome;
    if (outcome.failure) {
      word_failure = *outcome.failure;
      word_failed = true;
      outcome.failure.reset();
    }
    DigitsShape digits(at, settings, outcome);
    digits.Match();
    if (outcome.code_count > 0 || outcome.id_without_family) return outcome;
    if (outcome.failure) {
      if (!word_failed || (outcome.failure->typo && !word_failure.typo)) {
        word_failure = *outcome.failure;
        word_failed = true;
      }
      outcome.failure.reset();
    }
  }
  if (!settings.inside_run) {
    RunShape run(at, settings, outcome);
    run.Match();
  }
  if (outcome.code_count > 0) return outcome;
  // The failure that covers most, then the one that broke latest.
  if (word_failed) {
    const ShapeFailure& word = word_failure;
    if (!outcome.failure) {
      outcome.failure = word;
    } else {
      const ShapeFailure& run_failure = *outcome.failure;
      const std::size_t word_extent = word.end - word.begin;
      const std::size_t run_extent = run_failure.end - run_failure.begin;
      const bool word_wins =
          (word.typo && !run_failure.typo) ||
          (word.typo.has_value() == run_failure.typo.has_value() &&
           (word_extent > run_extent ||
            (word_extent == run_extent && word.fault.position > run_failure.fault.position)));
      if (word_wins) outcome.failure = word;
    }
  }
  return outcome;
}

TextError Fault::Error() const {
  return TextError{fault, position, character, FaultMessage(words, number), words, number};
}

}  // namespace orvik
