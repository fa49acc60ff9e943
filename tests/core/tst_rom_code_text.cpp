/*
 * Checks that ReadRomCodeText turns a typed or pasted 1-Wire ROM code into its bytes in wire
 * order, or refuses it with a fault at an exact position. Two hand-written tables drive this: rows
 * that must be read go through ExpectCode, rows that must be refused through ExpectRefusal. A
 * third test builds random codes, writes each in eleven ways and expects the same wire bytes back
 * from each. The tables lean on one device, kWire with kCheck, and a separate test ties these two
 * together through ComputeRomCrc.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <orvik/core/rom_code_reader.h>
#include <orvik/core/rom_crc.h>

using orvik::RomCodeNotation;
using orvik::TextFault;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The one device in all notations: wire order 28 1D 3C 6B 05 00 00, check byte 9B.
const Bytes kWire = {0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00};
constexpr int kCheck = 0x9B;
// Lies outside 0 to 255, so it can't be mistaken for a check byte that was read, not even for 00.
// This is why the check values here are int and not a byte type.
constexpr int kNoCheck = -1;

// Turns each char into one UTF-16 unit, with no decoding. That is right for ASCII only: a UTF-8
// letter of two bytes would come out as two wrong characters.
std::u16string Widen(std::string_view ascii) {
  return {ascii.begin(), ascii.end()};
}

// `times` counts pieces, not UTF-16 units: 100 emoji, each a surrogate pair, give a text of 200
// units.
std::u16string Repeated(std::u16string_view piece, std::size_t times) {
  std::u16string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Without padding a byte below 0x10 becomes a single digit: 0x05 gives "5" and 0x00 gives "0". The
// buffer has room for two digits and the terminator, so the value must not exceed 0xFF; snprintf
// would cut a longer one short.
std::string Hex(unsigned byte, bool padded = true) {
  char text[3];
  std::snprintf(text, sizeof text, padded ? "%02X" : "%X", byte);
  return text;
}

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char may hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Puts the separator between parts only, never first or last, as a stray one at either end is a
// kMissingByte refusal. An empty separator gives the continuous form.
std::string Joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? std::string(between) : "") + parts[i];
  return text;
}

std::string Describe(const orvik::TextError& error) {
  return "fault " + std::to_string(static_cast<int>(error.fault)) + " at " +
         std::to_string(error.position) + ": " + std::string(error.message);
}

struct CodeRow {
  const char* name;
  std::u16string text;
  // The seven data bytes, family first, whatever order the text has them in; the check byte is
  // kept apart in `check`.
  Bytes wire;
  // The check byte as the text has it, right or wrong, or kNoCheck if the text has none. The row
  // ending in 42 expects 0x42, not the 9B that would be right.
  int check;
  // Set when the bytes stand opposite to the usual order of their notation, not simply when the
  // family comes last. A 0x number normally starts with the check byte, so 0x9b0000056b3c1d28 is
  // not reversed, while 0x281D3C6B0500009B is.
  bool reversed;
  RomCodeNotation notation;
};

std::vector<CodeRow> CodeRows() {
  const auto separated = RomCodeNotation::kSeparated;
  const auto continuous = RomCodeNotation::kContinuous;
  const auto linux_name = RomCodeNotation::kLinuxName;
  const auto number = RomCodeNotation::kNumber;
  const auto c_array = RomCodeNotation::kCArray;
  const auto owfs_name = RomCodeNotation::kOwfsName;
  std::u16string padded = u"28 1D 3C 6B 05 00 00";
  // The code itself takes 20 characters, and blanks fill it up to the limit of 200. This is the
  // longest text accepted; the refusal table has the same limit plus one.
  padded.resize(orvik::kMaxRomCodeTextLength, u' ');
  // The check byte decides the direction. 9B 00 00 05 6B 3C 1D 28 fails as written but fits
  // backwards, so it is turned round; 42 00 00 05 6B 3C 1D 28 fits neither way and stays as
  // written, with 28 as its wrong check byte. Eight zeros fit both ways, since the CRC of zeros is
  // zero, and also stay as written.
  return {
      {"spaced with check byte", u"28 1D 3C 6B 05 00 00 9B", kWire, kCheck, false, separated},
      {"colons, single-digit bytes", u"28:1D:3C:6B:5:0:0:9B", kWire, kCheck, false, separated},
      {"dots, no check byte", u"28.1D.3C.6B.05.00.00", kWire, kNoCheck, false, separated},
      {"commas with blanks", u"28, 1D, 3C, 6B, 05, 00, 00", kWire, kNoCheck, false, separated},
      {"hyphens", u"28-1D-3C-6B-05-00-00-9B", kWire, kCheck, false, separated},
      {"tabs, runs of blanks, no-break space", u"28\t1D  3C\u00A06B 05 00 00", kWire, kNoCheck,
       false, separated},
      {"blanks and a line break around", u" \t28 1D 3C 6B 05 00 00 9B\r\n", kWire, kCheck, false,
       separated},
      {"padded with blanks to the longest text", padded, kWire, kNoCheck, false, separated},
      {"0x bytes without braces", u"0x28 0x1D 0x3C 0x6B 0x05 0x00 0x00", kWire, kNoCheck, false,
       separated},
      {"Russian-layout letters", u"28 1в 3с 6и 05 00 00 9и", kWire, kCheck, false, separated},
      {"continuous with check byte", u"281D3C6B0500009B", kWire, kCheck, false, continuous},
      {"continuous, lower case", u"281d3c6b050000", kWire, kNoCheck, false, continuous},
      {"continuous, capital Russian-layout letters", u"281В3С6И0500009И", kWire, kCheck, false,
       continuous},
      {"C array", u"{ 0x28, 0x1D, 0x3C, 0x6B, 0x5, 0x0, 0x0, 0x9B }", kWire, kCheck, false,
       c_array},
      {"C array, tight, capital X, trailing comma", u"{0X28,0X1D,0X3C,0X6B,0X05,0X00,0X00,}", kWire,
       kNoCheck, false, c_array},
      {"sysfs name: the ID most significant byte first", u"28-0000056b3c1d", kWire, kNoCheck, false,
       linux_name},
      {"kernel log name with check byte", u"28.0000056b3c1d.9b", kWire, kCheck, false, linux_name},
      {"OWFS name: the ID in wire order", u"28.1D3C6B050000", kWire, kNoCheck, false, owfs_name},
      {"OWFS name with check byte", u"28.1D3C6B050000.9B", kWire, kCheck, false, owfs_name},
      {"C declaration with its semicolon", u"{ 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00 };", kWire,
       kNoCheck, false, c_array},
      {"64-bit number, check byte first", u"0x9b0000056b3c1d28", kWire, kCheck, false, number},
      {"56-bit number without check byte", u"0X0000056B3C1D28", kWire, kNoCheck, false, number},
      {"reversed, check byte first", u"9B 00 00 05 6B 3C 1D 28", kWire, kCheck, true, separated},
      {"reversed continuous", u"9b0000056b3c1d28", kWire, kCheck, true, continuous},
      {"reversed C array", u"{0x9B, 0x0, 0x0, 0x5, 0x6B, 0x3C, 0x1D, 0x28}", kWire, kCheck, true,
       c_array},
      {"number whose digits are in wire order", u"0x281D3C6B0500009B", kWire, kCheck, true, number},
      {"wrong check byte keeps the written order", u"28 1D 3C 6B 05 00 00 42", kWire, 0x42, false,
       separated},
      {"wrong check byte in either order keeps the written order",
       u"42 00 00 05 6B 3C 1D 28",
       {0x42, 0x00, 0x00, 0x05, 0x6B, 0x3C, 0x1D},
       0x28,
       false,
       separated},
      {"wrong check byte of a kernel log name", u"28.0000056b3c1d.9c", kWire, 0x9C, false,
       linux_name},
      {"right in both orders reads as written", u"00 00 00 00 00 00 00 00", Bytes(7, 0), 0, false,
       separated},
      {"another device",
       u"02 1C B8 01 00 00 00 A2",
       {0x02, 0x1C, 0xB8, 0x01, 0x00, 0x00, 0x00},
       0xA2,
       false,
       separated},
  };
}

struct RefusalRow {
  const char* name;
  std::u16string text;
  TextFault fault;
  // Counts whole characters from 0, not UTF-16 units, although the length limit is in units. With
  // 100 emoji and a "0", the first unit too many is unit 200, which is character 100.
  std::size_t position;
  std::u32string character;  // empty: the text has none to blame
};

std::vector<RefusalRow> RefusalRows() {
  const std::u32string none;
  const std::u16string emoji = u"\U0001F600";
  // Where the text stops too early, the position is its length and no character is blamed: the
  // unclosed C array has 42 characters and faults at 42. Otherwise the position is that of the
  // first offending character, such as the third digit of "1D3" at 5. The lone surrogate's literal
  // is split in two because a hex escape takes in all hex digits that follow, so "1D" would become
  // part of it.
  return {
      {"empty", u"", TextFault::kEmpty, 0, none},
      {"blanks only", u"  \t ", TextFault::kEmpty, 4, none},
      {"empty braces", u"{ }", TextFault::kEmpty, 2, U"}"},
      {"201 characters", std::u16string(orvik::kMaxRomCodeTextLength + 1, u'0'),
       TextFault::kTooLong, 200, none},
      {"201 UTF-16 units, but 101 characters", Repeated(emoji, 100) + u"0", TextFault::kTooLong,
       100, none},
      {"a million characters", std::u16string(1'000'000, u'0'), TextFault::kTooLong, 200, none},

      {"G", u"28 1D 3G 6B 05 00 00", TextFault::kStrayCharacter, 7, U"G"},
      {"Cyrillic letter off the keys A-F", u"28 1Ж 3C 6B 05 00 00", TextFault::kStrayCharacter, 4,
       U"Ж"},
      {"letter in a continuous code", u"281D3C6B05000Z", TextFault::kStrayCharacter, 13, U"Z"},
      {"semicolons", u"28;1D;3C;6B;05;00;00", TextFault::kStrayCharacter, 2, U";"},
      {"Arabic-Indic digit", u"28 1D 3C 6B 05 00 0\u0663", TextFault::kStrayCharacter, 19,
       U"\u0663"},
      {"emoji is one character", u"28 1D " + emoji + u" 3C", TextFault::kStrayCharacter, 6,
       U"\U0001F600"},
      {"lone surrogate",
       u"28 \xD83D"
       u"1D 3C 6B 05 00 00",
       TextFault::kStrayCharacter, 3, U"\xD83D"},
      {"h suffix", u"281D3C6B050000h", TextFault::kStrayCharacter, 14, U"h"},

      {"brace in the middle", u"28 { 1D 3C", TextFault::kBrace, 3, U"{"},
      {"C array never closed", u"{ 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00", TextFault::kBrace, 42,
       none},
      {"closing brace alone", u"0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00 }", TextFault::kBrace, 41,
       U"}"},

      {"two separators in a row", u"28::1D:3C:6B:05:00:00", TextFault::kMissingByte, 3, U":"},
      {"separator first", u":28:1D:3C:6B:05:00:00", TextFault::kMissingByte, 0, U":"},
      {"separator last", u"28:1D:3C:6B:05:00:00:", TextFault::kMissingByte, 20, U":"},
      {"only a comma may end a C array", u"{0x28:0x1D:0x3C:0x6B:0x05:0x00:0x00:}",
       TextFault::kMissingByte, 35, U":"},
      {"0x without digits", u"0x 0x1D 0x3C 0x6B 0x05 0x00 0x00", TextFault::kMissingByte, 2, U" "},

      {"colons and a dot", u"28:1D.3C:6B:05:00:00", TextFault::kMixedSeparators, 5, U"."},
      {"commas, then a blank alone", u"28, 1D 3C 6B 05 00 00", TextFault::kMixedSeparators, 6,
       U" "},
      {"kernel log name with a hyphen and a dot", u"28-0000056b3c1d.9b",
       TextFault::kMixedSeparators, 15, U"."},

      {"three-digit byte", u"28 1D3 3C 6B 05 00 00", TextFault::kLongByte, 5, U"3"},
      {"digits in a row, then separated bytes", u"281D3C6B 05 00 00", TextFault::kLongByte, 2,
       U"1"},
      {"ID of a Linux name with blanks", u"28 0000056b3c1d", TextFault::kLongByte, 5, U"0"},

      {"13 digits in a row", u"281D3C6B05000", TextFault::kOddDigitCount, 13, none},
      {"single-digit byte without separators", u"281D3C6B500009B", TextFault::kOddDigitCount, 15,
       none},

      {"six bytes", u"28 1D 3C 6B 05 00", TextFault::kTooFewBytes, 17, none},
      {"six bytes in a row", u"281D3C6B0500", TextFault::kTooFewBytes, 12, none},
      {"one byte", u"28", TextFault::kTooFewBytes, 2, none},
      {"sysfs name without family", u"-0000056b3c1d", TextFault::kMissingByte, 0, U"-"},
      {"nine bytes", u"28 1D 3C 6B 05 00 00 9B 00", TextFault::kTooManyBytes, 24, U"0"},
      {"nine bytes in a row", u"281D3C6B0500009B00", TextFault::kTooManyBytes, 16, U"0"},

      {"number of 15 digits", u"0x9b0000056b3c1d2", TextFault::kNumberLength, 17, none},
      {"number of 17 digits", u"0x9b0000056b3c1d28a", TextFault::kNumberLength, 18, U"a"},

      {"0x on the first byte only", u"0x28 1D 3C 6B 05 00 00", TextFault::kPrefix, 5, U"1"},
      {"0x on a later byte only", u"28 0x1D 3C 6B 05 00 00", TextFault::kPrefix, 3, U"0"},
      {"C array without 0x: could be decimal", u"{ 28, 29, 60, 10, 05, 00, 00 }",
       TextFault::kPrefix, 2, U"2"},
  };
}

// Compares every field of the code with the row. The bytes are compared as whole vectors, so a
// wrong number of them fails as well.
void ExpectCode(const CodeRow& row) {
  const orvik::RomCodeTextResult result = orvik::ReadRomCodeText(row.text);
  // FAIL returns from this function, so the std::get below is not reached with an error inside,
  // where it would throw.
  if (const auto* error = std::get_if<orvik::TextError>(&result)) FAIL() << Describe(*error);
  const auto& code = std::get<orvik::RomCode>(result);
  EXPECT_EQ(Bytes(code.bytes.begin(), code.bytes.end()), row.wire);
  // A missing check byte maps to -1 and a check byte of 00 to 0, which keeps the row of eight
  // zeros distinct from a code without one.
  EXPECT_EQ(code.check_byte ? int(*code.check_byte) : kNoCheck, row.check);
  EXPECT_EQ(code.reversed, row.reversed);
  EXPECT_EQ(code.notation, row.notation);
}

// Pins down the fault, its position and the blamed character, but not the wording: a message may
// be reworded freely as long as it isn't empty.
void ExpectRefusal(const RefusalRow& row) {
  const orvik::RomCodeTextResult result = orvik::ReadRomCodeText(row.text);
  const auto* error = std::get_if<orvik::TextError>(&result);
  // Must be an ASSERT: it leaves the function when the text was read as a code, before the null
  // `error` is dereferenced.
  ASSERT_TRUE(error) << "read as a code";
  EXPECT_TRUE(error->fault == row.fault && error->position == row.position) << Describe(*error);
  // Turns the optional character into a string of length one or zero, so that "none" compares
  // equal to the empty string in the row.
  const std::u32string blamed = error->character ? std::u32string(1, *error->character) : U"";
  EXPECT_EQ(blamed, row.character);
  EXPECT_FALSE(error->message.empty());
}

}  // namespace

// Guards the tables' own data: if kWire or kCheck were edited alone, the rows that rely on a right
// check byte, above all the reversed ones, would fail for a misleading reason.
TEST(RomCodeText, TheDeviceOfTheTablesHasItsCheckByte) {
  EXPECT_EQ(orvik::ComputeRomCrc(kWire), kCheck);
}

TEST(RomCodeText, ReadsCode) {
  for (const CodeRow& row : CodeRows()) {
    SCOPED_TRACE(row.name);
    // A fatal failure in here ends only the helper, so the loop goes on and one run reports all
    // the failing rows, each under its name.
    ExpectCode(row);
  }
}

TEST(RomCodeText, RefusesText) {
  for (const RefusalRow& row : RefusalRows()) {
    SCOPED_TRACE(row.name);
    ExpectRefusal(row);
  }
}

// Writes codes in each notation the way the tools that print them do, and reads them back.
// The codes are like real devices' (a family of the table, the serial's unused high bytes
// zero), which the reader takes even where a text reads another way round too.
TEST(RomCodeText, EveryNotationOfManyCodesGivesTheWireOrder) {
  // The seed is fixed and the standard defines the output of mt19937, so each run tests the same
  // codes and a failure can be repeated. Taking remainders keeps this so across standard
  // libraries, whose distributions may differ.
  std::mt19937 random(20240531);
  constexpr std::array<std::uint8_t, 6> kFamilies = {0x01, 0x10, 0x22, 0x28, 0x3A, 0x3B};
  for (int round = 0; round < 500; ++round) {
    std::array<std::uint8_t, orvik::kRomCodeBytes> wire{};
    // Fills all eight bytes first; the steps below then overwrite the family, the unused serial
    // bytes and the check byte, so their order matters.
    for (auto& byte : wire) byte = static_cast<std::uint8_t>(random());
    wire[0] = kFamilies[random() % kFamilies.size()];
    wire[1] |= 1;                                 // the serial's zeros at one end only
    const std::size_t unused = 1 + random() % 3;  // of the six serial bytes, the highest
    // With `unused` at 3 this clears bytes 4, 5 and 6; with 1, only byte 6. It never gets down to
    // byte 1, which was just made nonzero.
    for (std::size_t k = orvik::kRomCodeDataBytes - unused; k < orvik::kRomCodeDataBytes; ++k) {
      wire[k] = 0;
    }
    // Comes last, because the check byte covers the other seven bytes as they finally stand.
    wire.back() = orvik::ComputeRomCrc(std::span(wire).first(orvik::kRomCodeDataBytes));

    std::vector<std::string> spaced, short_digits, c_array, reversed;
    for (std::uint8_t byte : wire) {
      spaced.push_back(Hex(byte));
      short_digits.push_back(Lower(Hex(byte, false)));
      c_array.push_back("0x" + Hex(byte, false));
      // Inserting at the front turns the order round: the check byte ends up first and the family
      // last.
      reversed.insert(reversed.begin(), Hex(byte));
    }
    std::string linux_id;  // the ID as a number: most significant byte first
    std::string wire_id;   // as OWFS writes it: wire order
    // Runs from byte 6 down to byte 1, leaving out the family at 0; stopping at 1 also keeps the
    // unsigned index from wrapping. For the device of the tables this gives 0000056B3C1D, where
    // the wire order gives 1D3C6B050000.
    for (std::size_t k = orvik::kRomCodeDataBytes - 1; k >= 1; --k) linux_id += Hex(wire[k]);
    for (std::size_t k = 1; k < orvik::kRomCodeDataBytes; ++k) wire_id += Hex(wire[k]);
    const std::string family = Hex(wire[0]);
    const std::string check = Hex(wire.back());

    // One text and what must be read from it. The bytes are not listed, since every text must give
    // the same `wire`.
    struct Written {
      std::string text;
      RomCodeNotation notation;
      bool has_check_byte;
      bool reversed;
    };
    // The size has to match the list: a larger one would leave an entry with an empty text, which
    // the reader refuses.
    const std::array<Written, 11> notations = {{
        {Joined(spaced, " "), RomCodeNotation::kSeparated, true, false},
        {Joined(short_digits, ":"), RomCodeNotation::kSeparated, true, false},
        {Joined(spaced, ""), RomCodeNotation::kContinuous, true, false},
        {"{ " + Joined(c_array, ", ") + " }", RomCodeNotation::kCArray, true, false},
        {family + "-" + Lower(linux_id), RomCodeNotation::kLinuxName, false, false},
        {Lower(family + "." + linux_id + "." + check), RomCodeNotation::kLinuxName, true, false},
        {Lower(family + "." + linux_id + " crc " + check), RomCodeNotation::kLinuxName, true,
         false},
        {family + "." + wire_id + "." + check, RomCodeNotation::kOwfsName, true, false},
        {family + "." + wire_id + check, RomCodeNotation::kOwfsName, true, false},
        {Lower("0x" + check + linux_id + family), RomCodeNotation::kNumber, true, false},
        {Joined(reversed, " "), RomCodeNotation::kSeparated, true, true},
    }};
    // A code whose bytes backwards also make a right check byte is read as written.
    std::array<std::uint8_t, orvik::kRomCodeBytes> backwards{};
    std::reverse_copy(wire.begin(), wire.end(), backwards.begin());
    // True if the first seven bytes of the turned code have a CRC equal to its last byte, which is
    // the family.
    const bool ambiguous =
        orvik::ComputeRomCrc(std::span(backwards).first(orvik::kRomCodeDataBytes)) ==
        backwards.back();

    for (const Written& written : notations) {
      // Only the last entry is written backwards, so the other ten are still checked for such a
      // code.
      if (ambiguous && written.reversed) continue;
      SCOPED_TRACE(written.text);
      const orvik::RomCodeTextResult result = orvik::ReadRomCodeText(Widen(written.text));
      const auto* code = std::get_if<orvik::RomCode>(&result);
      // Used directly in the test body, so the first mismatch ends the whole test, and the trace
      // shows the text that caused it.
      ASSERT_TRUE(code);
      // Goes by the length of the code's bytes, so the eighth byte of `wire`, the check byte, is
      // left to the comparison below.
      ASSERT_TRUE(std::equal(code->bytes.begin(), code->bytes.end(), wire.begin()));
      const std::optional<std::uint8_t> expected_check =
          written.has_check_byte ? std::optional(wire.back()) : std::nullopt;
      // For the sysfs form, which has no check byte, the reader must leave this empty and not fill
      // in a computed one.
      ASSERT_EQ(code->check_byte, expected_check);
      ASSERT_EQ(code->reversed, written.reversed);
      ASSERT_EQ(code->notation, written.notation);
    }
  }
}
