#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include <orvik/core/rom_code_notations.h>
#include <orvik/core/text_error.h>

#include "token_window.h"

// The token shapes that the records of the table name, matched at one token: what each
// record reads out of a match, or, where none reads it, the first character that breaks the
// notation that got furthest.
namespace orvik {

// Hex digits of a byte, of the 48-bit ID, of the seven bytes and of the whole code: the words
// that digits and names are read from (a name's ID is twelve, or fourteen with its check byte).
inline constexpr std::size_t kByteDigits = Token::kByteTextDigits;
inline constexpr std::size_t kIdDigits = kRomCodeIdBytes * kByteDigits;      // 12
inline constexpr std::size_t kDataDigits = kRomCodeDataBytes * kByteDigits;  // 14
inline constexpr std::size_t kCodeDigits = kRomCodeBytes * kByteDigits;      // 16

// Whether a record of words of digits reads a word of `digits` hex digits, after 0x or not.
constexpr bool ReadsDigitsWord(const RomCodeNotationRecord& record, std::size_t digits,
                               bool prefixed) {
  return record.shape == TokenShape::kDigits && (record.prefix == HexPrefix::kEvery) == prefixed &&
         (digits == record.digit_counts[0] || digits == record.digit_counts[1]);
}

// As far back as a shape looks from the token it is tried at: a label before a code
// (`"sensor_id": "`, `ROM #0 : `), a check byte before a label.
inline constexpr std::size_t kShapeLookBehind = 12;
static_assert(kShapeLookBehind <= TokenWindow::kBehind, "the window keeps what the shapes read");

// A name's tokens before its ID (its family code and mark), and the mark and word of a name
// it may be glued on (1.28.E33966040000), which its shape looks at before its family: all it
// reads before its ID, since a name needs no label.
inline constexpr std::size_t kNameTokensBeforeId = 2;
inline constexpr std::size_t kGluedOnTokens = 2;
static_assert(kNameTokensBeforeId + kGluedOnTokens <= kShapeLookBehind);

// The most bytes one run is read with: past this it is a dump of bytes, not a code.
inline constexpr std::size_t kMostRunItems = 2 * kRomCodeBytes + 1;

// One way of reading a code out of a match: its bytes in wire order, and the evidence. Left
// uninitialised where room is kept for several (Reading{} is all false): the shapes run for
// every token that could begin a code.
struct Reading {
  std::array<std::uint8_t, kRomCodeBytes> bytes;  // wire order
  bool has_check_byte;
  RomCodeNotation notation;
  bool reversed;      // the text has them the other way round
  bool own_order;     // the order its record's tool writes; else another tool's
  bool sole_record;   // no other record reads the same text
  bool conventional;  // no convention of its record is broken
  bool self_describing;
  std::uint8_t crc;  // of the seven, computed once: the right check byte

  bool CheckByteIsRight() const { return has_check_byte && crc == bytes[kRomCodeDataBytes]; }
  friend constexpr bool operator==(const Reading&, const Reading&) = default;
};

struct Fault {
  TextFault fault = TextFault::kEmpty;
  FaultWords words = FaultWords::kNothingToRead;
  std::size_t position = 0;  // characters
  std::optional<char32_t> character;
  std::size_t number = 0;

  TextError Error() const;
};

// A code as a shape found it. Made new for each code a shape finds (NewCode); not `= default`,
// so that being made does not clear its room for readings, of which only `count` are read.
struct ShapeCode {
  ShapeCode() {}

  std::ptrdiff_t first = 0;  // tokens from the cursor to its first one (a check byte before a
  std::ptrdiff_t past = 0;   // label lies behind it); one past its last
  std::array<Reading, 6> readings;
  std::size_t count = 0;
  std::size_t records = 0;                   // how many records read it
  bool labelled = false;                     // a label stands before it
  std::span<const std::string_view> labels;  // the labels its records know

  void Add(const Reading& reading) {
    if (count < readings.size()) readings[count++] = reading;
  }
  // Room for one more reading, to be filled in place; none when there is no more.
  Reading* Room() { return count < readings.size() ? &readings[count++] : nullptr; }
};

// A notation tried and broken: the characters it covered, and where it broke. Made in the
// outcome's room and filled there (a failure put together apart and copied in waits on its
// own stores); not `= default`, so that being made there does not clear it whole first.
struct ShapeFailure {
  ShapeFailure() {}

  std::size_t begin = 0;
  std::size_t end = 0;
  std::ptrdiff_t past = 1;  // tokens from the cursor past what it covered
  Fault fault;
  // Only the count of bytes is wrong, which the end of the text shows (a code cut short):
  // a character that breaks the notation just after it comes first.
  bool count_only = false;
  // A typo in a shape of a code's size, worth saying even inside a line of words: that typo.
  std::optional<Fault> typo;
  bool opens_bracket = false;   // it begins with a bracket
  bool closes_bracket = false;  // it ends with one
};

// What the shapes made of the text at one token.
struct ShapeOutcome {
  std::array<ShapeCode, 2> codes;  // in text order: a run of bytes may hold two
  std::size_t code_count = 0;
  std::ptrdiff_t past = 1;  // where the search goes on
  std::optional<ShapeFailure> failure;
  bool id_without_family = false;  // a bare 48-bit ID, and no family code to go with it
  std::ptrdiff_t run_past = 0;     // tokens a run read from the cursor covers, if any

  // Room for the next code, made new, for a shape to fill in place; Keep counts it in. A code
  // put together apart and copied in would be read back in wide loads just after the narrow
  // stores that filled it, which wait for them.
  ShapeCode& NewCode() {
    assert(code_count < codes.size() && "a shape adds a code only where there is room");
    return *std::construct_at(&codes[code_count]);
  }
  void Keep() { ++code_count; }
};

struct ShapeSettings {
  std::optional<std::uint8_t> family;  // for bare 48-bit IDs
  // A text meant as one code alone: every word may be a byte or a code's digits, and every
  // notation's failure is kept.
  bool whole_text = false;
  bool failures = false;  // keep the failures at all
  // Labels before a code count (free text, where a bare run needs one or a right check byte).
  bool labels = true;
  // The cursor stands inside a run read from an earlier token, which no run starts in.
  bool inside_run = false;
};

// The bytes of a run as the records of runs weigh them: one separator, alike bytes.
struct RunBytes {
  std::array<std::uint8_t, kRomCodeBytes> hex{};
  std::array<std::uint8_t, kRomCodeBytes> decimal{};
  std::size_t count = 0;
  bool all_hex = false;                 // each one or two hex digits
  bool all_decimal = false;             // each a decimal byte, up to 255
  bool two_digits = false;              // each written with two digits
  std::uint8_t brackets = kNoBrackets;  // what it stands in, a RunBrackets bit
  bool quoted = false;
  bool prefixed = false;
  char32_t separator = 0;  // the mark, or U' ' for blanks alone; 0 for a single byte
  bool lower = false;      // a-f among the digits
  bool upper = false;      // A-F among the digits
};

// A word of hex digits, perhaps after 0x, as the records of digits weigh it.
struct DigitsWord {
  std::array<std::uint8_t, kRomCodeBytes> pairs{};  // first pair first
  std::size_t digits = 0;
  bool prefixed = false;
  bool lower = false;
  bool upper = false;
};

// Every reading of a run, or of a word of digits, by the records that write one so (not those
// whose family code comes from elsewhere); the token shapes and the plain layout of a whole
// text both read through these.
void ReadRun(const RunBytes& run, ShapeCode& code);
void ReadDigits(const DigitsWord& word, ShapeCode& code);

// Whether a token can begin any shape: most tokens of free text cannot, which spares them the
// shapes.
bool CanStartShape(const Token& token);
// A byte of a run that a shape read from an earlier token covers: to free text that run's,
// where only a name could start (and a word of digits needs more than a byte's), so nothing
// is tried at it.
bool IsByteOfARunReadAlready(const TokenCursor& at, const ShapeSettings& settings);

ShapeOutcome MatchShapesAt(const TokenCursor& at, const ShapeSettings& settings);

}  // namespace orvik
