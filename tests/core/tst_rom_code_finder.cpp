/*
 * Checks how 1-Wire ROM codes are read out of copied text, by a strict reader that expects one
 * code and by a search that lists each code it finds. Table rows pair a text with its expected
 * outcome, and the Expect helpers run one row each through ReadOneRomCode and compare the variant
 * it returns. Further tests call FindRomCodes and DistinctRomCodes on longer texts and compare the
 * two entry points on generated codes. Codes are compared as canonical text in wire order: family
 * byte, six serial bytes, then the check byte if there is one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <orvik/core/family_names.h>
#include <orvik/core/rom_code_reader.h>
#include <orvik/core/rom_crc.h>

using orvik::CheckByteVerdict;
using orvik::RomCodeNotation;
using orvik::TextFault;
using Lines = std::vector<std::string>;

namespace {

// "28 1D 3C 6B 05 00 00 9B": the canonical form, which the tables use for every code.
std::string Canonical(const orvik::RomCode& code) {
  // The returned string owns its characters, so callers may keep it, join it to other text or
  // compare it without caring how long the result of TextOf lives.
  return std::string(orvik::TextOf(code).view());
}

// Turns a refusal into failure output. The fault is printed as the number of its enumerator, so a
// failing row has to be matched against the declaration of TextFault.
std::string Describe(const orvik::NotOneRomCode& not_one) {
  return "fault " + std::to_string(static_cast<int>(not_one.error.fault)) + " at " +
         std::to_string(not_one.error.position) + ": " + std::string(not_one.error.message);
}

constexpr auto kRight = CheckByteVerdict::kRight;
constexpr auto kWrong = CheckByteVerdict::kWrong;
constexpr auto kAbsent = CheckByteVerdict::kAbsent;

// Characters that look like ASCII or can't be seen at all get named constants, so a row shows
// which one it contains. Each is a std::u16string rather than a literal so that + can join it to
// the text around it.
const std::u16string kMinus = u"\u2212";
const std::u16string kEnDash = u"\u2013";
const std::u16string kNoBreak = u"\u00A0";
const std::u16string kZeroWidth = u"\u200B";

// One copied line and the reading expected from it. There is no field for doubt, because
// ExpectToolLine demands a certain reading from each row.
struct ToolLineRow {
  const char* name;
  std::u16string text;
  std::string code;  // wire order, canonical form
  // Goes with the length of the code: kAbsent rows list seven bytes, while kRight and kWrong rows
  // list eight. A new row has to keep the two in step.
  CheckByteVerdict verdict;
  // The notation tells apart rows that give the same bytes. For example, 28.E339660400001E is an
  // OWFS name, but without its dot it is a continuous run of digits.
  RomCodeNotation notation;
};

// Lines as the programs people use with 1-Wire devices print them, copied whole.
std::vector<ToolLineRow> ToolLineRows() {
  // An OWFS name has its serial digits in wire order already, so 28.E33966040000 gives 28 E3 39 66
  // 04 00 00 with nothing turned round.
  const auto owfs = RomCodeNotation::kOwfsName;
  // A kernel name has the serial's most significant byte first, so its six bytes are reversed for
  // wire order. In 28.02161f7444ee crc 9b the serial 02 16 1f 74 44 ee becomes EE 44 74 1F 16 02,
  // with the family before it and the check byte after it.
  const auto kernel = RomCodeNotation::kLinuxName;
  const auto separated = RomCodeNotation::kSeparated;
  const auto continuous = RomCodeNotation::kContinuous;
  // Seven bytes without a check byte. Rows whose text includes the check byte add " 1E" to it.
  const std::string e339 = "28 E3 39 66 04 00 00";
  // Expected codes are converted by hand from the text. The single number 0x1c0000031edd2a28 is
  // read from its low end, giving 28 2A DD 1E 03 00 00 1C. The decimal list starting 40, 250, 108
  // gives 28 FA 6C. In a Python bytes literal a printable character stands for its own byte, so
  // the opening parenthesis is 28. A Tasmota Id is reversed like a kernel serial: 011543E249BA
  // under a DS18B20 key gives 28 BA 49 E2 43 15 01.
  return {
      {"kernel attach line",
       u"w1_master_driver w1_bus_master1: Attaching one wire slave 28.02161f7444ee crc 9b",
       "28 EE 44 74 1F 16 02 9B", kRight, kernel},
      {"kernel: family not registered",
       u"w1_master_driver w1_bus_master1: Family 43 for 43.000000478756.e0 is not registered.",
       "43 56 87 47 00 00 00 E0", kRight, kernel},
      {"sysfs path", u"/sys/bus/w1/devices/28-00000478d75e/w1_slave", "28 5E D7 78 04 00 00",
       kAbsent, kernel},
      {"sysfs name with a Unicode minus", u"28" + kMinus + u"00000478d75e", "28 5E D7 78 04 00 00",
       kAbsent, kernel},
      {"sysfs name with an en dash in a sentence",
       u"my sensor is 28" + kEnDash + u"00000478d75e, in the attic", "28 5E D7 78 04 00 00",
       kAbsent, kernel},
      {"OWFS f.i", u"28.E33966040000", e339, kAbsent, owfs},
      {"OWFS f.i.c", u"10.67C6697351FF.8D", "10 67 C6 69 73 51 FF 8D", kRight, owfs},
      {"OWFS f.ic", u"28.E339660400001E", e339 + " 1E", kRight, owfs},
      {"OWFS fi.c", u"28E33966040000.1E", e339 + " 1E", kRight, owfs},
      {"OWFS fic", u"28E339660400001E", e339 + " 1E", kRight, continuous},
      {"OWFS device path", u"/28.E33966040000", e339, kAbsent, owfs},
      {"OWFS uncached path", u"/uncached/bus.0/28.E33966040000/temperature", e339, kAbsent, owfs},
      {"owfs mount path", u"/mnt/1wire/28.057F35050000/temperature", "28 05 7F 35 05 00 00",
       kAbsent, owfs},
      {"JSON value", uR"({"sensor": "28.E33966040000", "temp": 21.5})", e339, kAbsent, owfs},
      {"config value", u"deviceId=28.FF6A8D741604", "28 FF 6A 8D 74 16 04", kAbsent, owfs},
      {"DigiTemp listing", u"ROM #0 : 28ECEDC7050000F6", "28 EC ED C7 05 00 00 F6", kRight,
       continuous},
      {"DigiTemp with description", u"28ECEDC7050000F6 : DS18B20 Temperature Sensor",
       "28 EC ED C7 05 00 00 F6", kRight, continuous},
      {"Arduino OneWire example, one-digit bytes", u"ROM = 28 9 8A B4 6 0 0 B0",
       "28 09 8A B4 06 00 00 B0", kRight, separated},
      {"Flipper key file", u"Rom Data: 14 75 3A 07 09 00 00 4D", "14 75 3A 07 09 00 00 4D", kRight,
       separated},
      {"ESPHome address", u"[D][dallas.sensor:076]:   address: 0x1c0000031edd2a28",
       "28 2A DD 1E 03 00 00 1C", kRight, RomCodeNotation::kNumber},
      {"C declaration with its semicolon",
       u"DeviceAddress insideThermometer = { 0x28, 0x1D, 0x39, 0x31, 0x2, 0x0, 0x0, 0xF0 };",
       "28 1D 39 31 02 00 00 F0", kRight, RomCodeNotation::kCArray},
      {"MicroPython bytearray", uR"(bytearray(b'(\x82\x9b\x94\x05\x00\x00\x87'))",
       "28 82 9B 94 05 00 00 87", kRight, RomCodeNotation::kBytesRepr},
      {"Python bytes, double quotes, an escaped quote", uR"(rom: b"\x10\x27\x00\x00\x00\x00\x00'")",
       "10 27 00 00 00 00 00 27", kWrong, RomCodeNotation::kBytesRepr},
      {"CircuitPython list of hex strings",
       u"['0x28', '0xaa', '0x3e', '0x7c', '0x1a', '0x13', '0x2', '0x34']",
       "28 AA 3E 7C 1A 13 02 34", kRight, RomCodeNotation::kHexStringList},
      {"list of decimal bytes", u"[40, 250, 108, 185, 26, 25, 1, 177]", "28 FA 6C B9 1A 19 01 B1",
       kRight, RomCodeNotation::kDecimalList},
      {"curly quotes and a minus from a web page",
       u"the sensor \u201C28\u221200000478d75e\u201D reads 21.5", "28 5E D7 78 04 00 00", kAbsent,
       kernel},
      {"no-break and zero-width spaces",
       u"ROM:" + kNoBreak + u"28" + kZeroWidth + u" 1D 3C 6B 05 00 00 9B",
       "28 1D 3C 6B 05 00 00 9B", kRight, separated},
      {"the same code twice is one code", u"28.E33966040000 is /mnt/1wire/28.E33966040000", e339,
       kAbsent, owfs},
      {"the same code twice and nothing else", u"28ECEDC7050000F6 28ECEDC7050000F6",
       "28 EC ED C7 05 00 00 F6", kRight, continuous},
      {"hex-looking words around: of, add, DS18B20, crc, Data",
       u"Data of add DS18B20 crc: 28 1D 3C 6B 05 00 00 9B", "28 1D 3C 6B 05 00 00 9B", kRight,
       separated},
      {"wrong check byte among words", u"ROM = 28 9 8A B4 6 0 0 B1", "28 09 8A B4 06 00 00 B1",
       kWrong, separated},
      {"whole code with the letters of typing", u"28 1в 3с 6и 05 00 00 9и",
       "28 1D 3C 6B 05 00 00 9B", kRight, separated},
      // A number or index before the code, and other words glued to it by another separator.
      {"an index and a colon before the bytes", u"3: 28 FF 64 0E 74 1F D4 E0",
       "28 FF 64 0E 74 1F D4 E0", kRight, separated},
      {"an ESP32 listing: an index, then the code as a 64-bit number", u"2 : 9b0000056b3c1d28",
       "28 1D 3C 6B 05 00 00 9B", kRight, continuous},
      {"a DigiTemp rc line: a number, then bytes with 0x",
       u"ROM 1 0x28 0x1D 0x3C 0x6B 0x05 0x00 0x00 0x9B", "28 1D 3C 6B 05 00 00 9B", kRight,
       separated},
      {"a letter glued to the run by a comma", uR"("label":"B,28-1D-3C-6B-05-00-00-9B")",
       "28 1D 3C 6B 05 00 00 9B", kRight, separated},
      {"a sign ends a word: a temperature after the code", u"28 1D 3C 6B 05 00 00 9B 21.5\u00B0C",
       "28 1D 3C 6B 05 00 00 9B", kRight, separated},
      {"the numero sign before the family code", u"\u211628 1D 3C 6B 05 00 00 9B",
       "28 1D 3C 6B 05 00 00 9B", kRight, separated},
      {"the check byte first, a label between", u"9B ROM 00 00 05 6B 3C 1D 28",
       "28 1D 3C 6B 05 00 00 9B", kRight, separated},
      {"em spaces between the bytes", u"28\u20031D\u20033C\u20036B\u200305\u200300\u200300\u20039B",
       "28 1D 3C 6B 05 00 00 9B", kRight, separated},
      {"a Python tuple of decimal bytes", u"(40, 250, 108, 185, 26, 25, 1, 177)",
       "28 FA 6C B9 1A 19 01 B1", kRight, RomCodeNotation::kDecimalList},
      // Tasmota's JSON: the 48-bit ID as a number, the family named by the sensor's key.
      {"Tasmota JSON, DS18B20", uR"({"DS18B20-1":{"Id":"011543E249BA","Temperature":21.5}})",
       "28 BA 49 E2 43 15 01", kAbsent, RomCodeNotation::kTasmotaJson},
      {"Tasmota JSON, DS18S20 without an index",
       uR"({"DS18S20":{"Id":"000802C8C17E","Temperature":19.1}})", "10 7E C1 C8 02 08 00", kAbsent,
       RomCodeNotation::kTasmotaJson},
      {"Tasmota JSON, DS1822", uR"("DS1822-2":{"Id":"00000A1B2C3D","Temperature":20.0})",
       "22 3D 2C 1B 0A 00 00", kAbsent, RomCodeNotation::kTasmotaJson},
      {"Tasmota JSON, MAX31850", uR"({"MAX31850-1":{"Id":"0000000F1E2D","Temperature":230.0}})",
       "3B 2D 1E 0F 00 00 00", kAbsent, RomCodeNotation::kTasmotaJson},
      {"a sentence of short words before the label",
       u"we got it at the lab and the ROM is 28 1D 3C 6B 05 00 00 9B", "28 1D 3C 6B 05 00 00 9B",
       kRight, separated},
      {"a quote after a number before the code: no list of quoted bytes",
       u"cable 5' 28 1D 3C 6B 05 00 00 9B", "28 1D 3C 6B 05 00 00 9B", kRight, separated},
      {"Python bytes with every named escape", uR"(b'(\r\n\t\\\'"\x8a')", "28 0D 0A 09 5C 27 22 8A",
       kRight, RomCodeNotation::kBytesRepr},

  };
}

// A text that could be read in more than one way and the reading that has to win. The number at
// the start of a row's name is the step of the evidence order that settles it.
struct EvidenceRow {
  const char* name;
  std::u16string text;
  std::string code;
  // True only for step 3 rows, where nothing decides. The reader still returns a preferred code
  // there, and the alternative goes in other.
  bool uncertain;
  std::string other;  // the other reading, when uncertain
};

// Each step of the evidence order, pinned by a row where it alone decides.
std::vector<EvidenceRow> EvidenceRows() {
  // Marks rows with no second reading. ExpectEvidence yields the same empty text when
  // other_reading is unset, so one comparison covers both kinds of row.
  const std::string none;
  // Serial digits without a convention can be in kernel or OWFS order. For 28.000004787560 the
  // kernel order gives 60 75 78 04 00 00 and the OWFS order 00 00 04 78 75 60; unused zero bytes
  // belong last on the wire, so the kernel order wins. Small changes move a row to another step:
  // 28.123456789012 has no check byte and is certainly OWFS, but with .00 added, a check byte
  // wrong in both orders, it becomes uncertain and both readings are expected.
  return {
      {"1. right check byte decides a name of digits only", u"28.747194889464.31",
       "28 64 94 88 94 71 74 31", false, none},
      // Only the kernel writes lower case, only OWFS upper case: the other order's check byte,
      // right by chance after a typo, does not make the typo right.
      {"1. an upper-case name is OWFS's, whatever the kernel's order gives", u"28.02161F7444EE.9B",
       "28 02 16 1F 74 44 EE 9B", false, none},
      {"1. a lower-case name is the kernel's, whatever OWFS's order gives", u"10.67c6697351ff.8d",
       "10 FF 51 73 69 C6 67 8D", false, none},
      {"1. the other way round only where it is a device: family A8 is none", u"C6566C39A3504AA8",
       "C6 56 6C 39 A3 50 4A A8", false, none},
      {"1. both ways right: the family of a device decides", u"CF 00 00 10 EF 5E 61 22",
       "22 61 5E EF 10 00 00 CF", false, none},
      {"1. right check byte beats the written order", u"9B 00 00 05 6B 3C 1D 28",
       "28 1D 3C 6B 05 00 00 9B", false, none},
      {"1. right check byte beats the decimal convention of lists",
       u"[28, 56, 09, 67, 45, 00, 00, 63]", "28 56 09 67 45 00 00 63", false, none},
      // A serial's unused bytes are its most significant ones: last in wire order.
      {"2. zeros: digits of a name without its check byte", u"28.000004787560",
       "28 60 75 78 04 00 00", false, none},
      {"2. zeros: digits only, check byte wrong both ways", u"28.000004787560.00",
       "28 60 75 78 04 00 00 00", false, none},
      {"2. zeros: mixed case, check byte wrong both ways", u"28.0000056B3c1d.9c",
       "28 1D 3C 6B 05 00 00 9C", false, none},
      {"2. zeros: a sysfs name typed without its hyphen", u"280000056b3c1d", "28 1D 3C 6B 05 00 00",
       false, none},
      {"2. zeros: digits in a row in wire order", u"281d3c6b050000", "28 1D 3C 6B 05 00 00", false,
       none},
      {"2. upper case is OWFS", u"28.E33966040000.1F", "28 E3 39 66 04 00 00 1F", false, none},
      {"2. lower case is the kernel", u"28.0000056b3c1d.9c", "28 1D 3C 6B 05 00 00 9C", false,
       none},
      {"2. crc xx is the kernel", u"slave 28.000004787560 crc 00", "28 60 75 78 04 00 00 00", false,
       none},
      {"2. no check byte at all is OWFS", u"28.123456789012", "28 12 34 56 78 90 12", false, none},
      {"2. the written order of a run of bytes", u"42 00 00 05 6B 3C 1D 28",
       "42 00 00 05 6B 3C 1D 28", false, none},
      {"2. a list without 0x or letters is decimal", u"[40, 25, 10, 18, 26, 25, 1, 17]",
       "28 19 0A 12 1A 19 01 11", false, none},
      {"3. digits only, no zeros, check byte wrong both ways", u"28.123456789012.00",
       "28 12 90 78 56 34 12 00", true, "28 12 34 56 78 90 12 00"},
      {"3. mixed case, no zeros, check byte wrong both ways", u"28.1A2b3C4d5E6f.00",
       "28 6F 5E 4D 3C 2B 1A 00", true, "28 1A 2B 3C 4D 5E 6F 00"},

  };
}

// A text that must not give a code, with the exact fault and place to report. The message itself
// is not stored, since ExpectRefusal only requires that there is one.
struct RefusalRow {
  const char* name;
  std::u16string text;
  TextFault fault;
  // Zero-based. What it points at depends on the fault: the end of the text for kNoCode, the first
  // digit of the ID for kBareId, the start of the second code for kTwoCodes, and the offending
  // character for kStrayCharacter.
  std::size_t position;
};

// Positions are counted by hand, so editing a text means counting again. In "ROM = 28 44 200 82 3C
// FD E6 D0" the token 200 starts at 12 and its third digit, the one too many, is at 14. In "1 28
// 1D 3C 6B 05 00 00 9B" the stray 1 counts as the first byte, so the fault falls on the ninth, at
// 23. For kNoCode the position equals the length: "DS18B20 Temperature Sensor" has 26 characters.
const std::vector<RefusalRow> kRefusalRows = {
    {"a log line without a code", u"w1_master_driver w1_bus_master1: Searching the 1-Wire LAN",
     TextFault::kNoCode, 57},
    {"device words only", u"DS18B20 Temperature Sensor", TextFault::kNoCode, 26},
    {"a label and too few bytes", u"Rom Data: 01 7B 3A 07 09 00", TextFault::kNoCode, 27},
    {"a hexdump line is no code", u"data: 28 1D 3C 6B 05 00 00 9B 00 11 22 33 44 55 66 77",
     TextFault::kNoCode, 53},
    {"a MAC address is no code", u"ether 00:1a:2b:3c:4d:5e", TextFault::kNoCode, 23},
    {"bytes with mixed separators are no code", u"ROM 28:1D 3C 6B 05 00 00 9B", TextFault::kNoCode,
     27},
    {"a version number is no code", u"version 1.2.3.4.5.6.7", TextFault::kNoCode, 21},
    {"a name glued into a longer dotted one", u"release 1.28.E33966040000", TextFault::kNoCode, 25},
    {"a bare ID needs a family", uR"("Id":"011543E249BA")", TextFault::kBareId, 6},
    {"a whole code written wrong keeps its own fault", u"28 1D 3C 6B 05 00 00 9B 00",
     TextFault::kTooManyBytes, 24},
    {"two codes", u"28.E33966040000 and 10.67C6697351FF.8D", TextFault::kTwoCodes, 20},
    // A typo is an error at the typo, also inside a copied line; a word that could be a byte,
    // glued to seven, is one of them written wrong, and never shifts the code.
    {"a letter for a digit in the first byte", u"2O 1D 3C 6B 05 00 00 9B",
     TextFault::kStrayCharacter, 1},
    {"a letter before the first byte", u"g28 1D 3C 6B 05 00 00 9B", TextFault::kStrayCharacter, 0},
    {"a letter in the last byte", u"28 44 20 82 3C FD E6 DG", TextFault::kStrayCharacter, 22},
    {"a letter in the check byte", u"28 1D 3C 6B 05 00 00 9G", TextFault::kStrayCharacter, 22},
    {"O for 0 in a DigiTemp line", u"ROM #0 : 281D3C6BO5OOOO9B", TextFault::kStrayCharacter, 17},
    {"O for 0 in a sentence", u"the sensor is 28 1D 3C 6B 05 OO 00 9B, I think",
     TextFault::kStrayCharacter, 29},
    {"O for 0 in a sysfs name", u"at /sys/bus/w1/devices/28-0000O56b3c1d/w1_slave",
     TextFault::kStrayCharacter, 30},
    {"a third digit in a line", u"ROM = 28 44 200 82 3C FD E6 D0", TextFault::kLongByte, 14},
    {"a stray byte before the code", u"1 28 1D 3C 6B 05 00 00 9B", TextFault::kTooManyBytes, 23},
    {"a typo after em spaces is the typo's",
     u"28\u20031D\u20033C\u20036B\u2003O5\u200300\u200300\u20039B", TextFault::kStrayCharacter, 12},
    {"an ideographic space alone is blank", u"\u3000", TextFault::kEmpty, 1},
    {"a decimal byte of 256 is none", u"[40, 256, 108, 185, 26, 25, 1, 177]", TextFault::kLongByte,
     7},

};

// A text given to both entry points, which may disagree about it.
struct FreeTextRow {
  const char* name;
  std::u16string text;
  // What FindRomCodes does with its default options: true means exactly one code, false means
  // none. It says nothing about ReadOneRomCode, which has to accept the text of each row either
  // way.
  bool found;
};

// In free text a bare run of digits is any number until its check byte is right; the
// one-code reader, whose text is meant to hold a code, takes it as it is.
const std::vector<FreeTextRow> kFreeTextRows = {
    {"16 digits, right", u"sensor 28ECEDC7050000F6 ok", true},
    {"16 digits, wrong", u"sensor 28ECEDC7050000F7 ok", false},
    {"14 digits, no check byte", u"sensor 28ECEDC7050000 ok", false},
    {"bytes, right", u"ROM = 28 9 8A B4 6 0 0 B0", true},
    {"bytes, wrong", u"seen 28 9 8A B4 6 0 0 B1 here", false},
    // A label says the bytes after it are a code, whatever their check byte.
    {"bytes, wrong, after a label", u"ROM = 28 9 8A B4 6 0 0 B1", true},
    {"a 0x list, wrong, after a label", u"Address: 0x28, 0xFF, 0x64, 0x1D, 0x92, 0x16, 0x03, 0x8D",
     true},
    {"a Flipper line, wrong", u"Rom Data: 14 75 3A 07 09 00 00 4E", true},
    {"a JSON key names it", uR"("sensor_id": "28-FF-64-1D-92-16-03-8C")", true},
    {"a 0x list says what it is", u"got 0x28, 0xFF, 0x64, 0x1D, 0x92, 0x16, 0x03, 0x8D", true},
    {"zeros have a right check byte, but no family", u"RAX: 0000000000000000 ok", false},
    {"decimal list, wrong", u"[1, 2, 3, 4, 5, 6, 7, 8]", false},
    {"names need no check byte", u"at /mnt/1wire/28.057F35050000/", true},
    {"bytes literals, whose b is a hex digit too",
     uR"(>>> ds.scan()
[bytearray(b'(\x82\x9b\x94\x05\x00\x00\x87')])",
     true},
    {"C arrays need no check byte", u"x = {0x28, 0x1D, 0x3C, 0x6B, 0x5, 0x0, 0x0};", true},

};

// Returns void because FAIL() expands to a return statement, which a function with a result could
// not contain. A failed row ends only this call, so the loop in the test goes on to the next row.
void ExpectToolLine(const ToolLineRow& row) {
  const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(row.text);
  // Leaving here on a refusal is what makes the std::get below valid; without the return it would
  // throw on the wrong alternative and hide which fault was reported.
  if (const auto* not_one = std::get_if<orvik::NotOneRomCode>(&read)) FAIL() << Describe(*not_one);
  const auto& found = std::get<orvik::FoundRomCode>(read);
  EXPECT_EQ(Canonical(found.code), row.code);
  EXPECT_EQ(found.verdict, row.verdict);
  EXPECT_EQ(found.code.notation, row.notation);
  // Lines printed by real tools have to be read without doubt, even those with a wrong or absent
  // check byte.
  EXPECT_FALSE(found.uncertain);
}

// Compares the preferred reading, the doubt and the alternative, but neither verdict nor notation,
// so a row pins only which reading wins.
void ExpectEvidence(const EvidenceRow& row) {
  const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(row.text);
  if (const auto* not_one = std::get_if<orvik::NotOneRomCode>(&read)) FAIL() << Describe(*not_one);
  const auto& found = std::get<orvik::FoundRomCode>(read);
  EXPECT_EQ(Canonical(found.code), row.code);
  EXPECT_EQ(found.uncertain, row.uncertain);
  // An unset other_reading becomes an empty string, so a row marked none also fails if the reader
  // offers an alternative it should not.
  EXPECT_EQ(found.other_reading ? Canonical(*found.other_reading) : std::string(), row.other);
}

// The reverse of the other two helpers: a successful read is the failure, and the code that was
// read is printed to show what was wrongly accepted.
void ExpectRefusal(const RefusalRow& row) {
  const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(row.text);
  const auto* not_one = std::get_if<orvik::NotOneRomCode>(&read);
  // The return inside FAIL() keeps the lines below from dereferencing a null not_one.
  if (!not_one) FAIL() << "read " << Canonical(std::get<orvik::FoundRomCode>(read).code);
  // Fault and position are joined in one condition so that a mismatch in either prints a single
  // description holding both.
  EXPECT_TRUE(not_one->error.fault == row.fault && not_one->error.position == row.position)
      << Describe(*not_one);
  // The wording is left free; only an empty message is an error.
  EXPECT_FALSE(not_one->error.message.empty());
}

}  // namespace

// The trace names the row in failure output and lasts for one pass of the loop, so a failure is
// never attributed to a neighbouring row.
TEST(RomCodeFinder, ReadsLineOfRealTool) {
  for (const ToolLineRow& row : ToolLineRows()) {
    SCOPED_TRACE(row.name);
    ExpectToolLine(row);
  }
}

// Rows are independent of each other, so their order in the table serves only the reader; the
// trace gives the step number with the name.
TEST(RomCodeFinder, EvidenceDecides) {
  for (const EvidenceRow& row : EvidenceRows()) {
    SCOPED_TRACE(row.name);
    ExpectEvidence(row);
  }
}

// Both kinds of refusal are covered: text that holds no code at all, and text that nearly holds
// one, where the fault has to land on the typo.
TEST(RomCodeFinder, RefusesTextWithoutOneCode) {
  for (const RefusalRow& row : kRefusalRows) {
    SCOPED_TRACE(row.name);
    ExpectRefusal(row);
  }
}

// The text has three occurrences but two different codes. The repeated first code must not appear
// again in the list of codes, and the message has to spell out both codes in canonical form.
TEST(RomCodeFinder, TwoCodesNameBoth) {
  const std::u16string text =
      u"found 28-00000478d75e, then 10.67C6697351FF.8D, then 28-00000478d75e";
  const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(text);
  const auto* not_one = std::get_if<orvik::NotOneRomCode>(&read);
  ASSERT_TRUE(not_one);
  EXPECT_EQ(not_one->error.fault, TextFault::kTwoCodes);
  // An ASSERT, because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(not_one->codes.size(), 2u);
  EXPECT_EQ(Canonical(not_one->codes[0].code), "28 5E D7 78 04 00 00");
  EXPECT_EQ(not_one->codes[0].position, 6u);
  EXPECT_EQ(Canonical(not_one->codes[1].code), "10 67 C6 69 73 51 FF 8D");
  // "found " takes 6 characters, the first name 15 and ", then " 7, so the second code starts at
  // 28.
  EXPECT_EQ(not_one->codes[1].position, 28u);
  const std::string message = not_one->error.message;
  EXPECT_TRUE(message.find("28 5E D7 78 04 00 00") != std::string::npos &&
              message.find("10 67 C6 69 73 51 FF 8D") != std::string::npos)
      << message;
}

// The second sensor of a Tasmota line takes its family from its own key.
TEST(RomCodeFinder, TasmotaLineOfTwoSensors) {
  const std::u16string line =
      uR"({"DS18B20-1":{"Id":"011543E249BA","Temperature":21.5},)"
      uR"("DS18S20-2":{"Id":"000802C8C17E","Temperature":19.1}})";
  const auto found = orvik::FindRomCodes(line);
  // Each Id must be paired with the key of its own object: DS18B20 gives family 28 and DS18S20
  // gives family 10. Carrying the first family over would make the second code start with 28.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(Canonical(found[0].code), "28 BA 49 E2 43 15 01");
  EXPECT_EQ(Canonical(found[1].code), "10 7E C1 C8 02 08 00");
  // A family given beats the one named.
  const auto given = orvik::FindRomCodes(line, {.family = 0x22});
  ASSERT_EQ(given.size(), 2u);
  EXPECT_EQ(Canonical(given[0].code), "22 BA 49 E2 43 15 01");
  // With a family given, the ID is reported as a bare one rather than as Tasmota JSON, which shows
  // that the key was not what supplied the family.
  EXPECT_EQ(given[0].code.notation, RomCodeNotation::kBareId);
}

// The key names the same family as the option here, so the code alone would not show which was
// used; the kBareId notation does. Without a family or a naming key, such an ID is refused as
// kBareId in the refusal table.
TEST(RomCodeFinder, FamilyGivenForBareId) {
  const std::u16string tasmota = uR"({"DS18B20":{"Id":"011543E249BA","Temperature":21.4}})";
  const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(tasmota, {.family = 0x28});
  const auto* found = std::get_if<orvik::FoundRomCode>(&read);
  ASSERT_TRUE(found);
  // The serial number most significant byte first: wire order is the other way round.
  EXPECT_EQ(Canonical(found->code), "28 BA 49 E2 43 15 01");
  EXPECT_EQ(found->code.notation, RomCodeNotation::kBareId);
  // Position and length cover the twelve digits alone, without the JSON quotes: the opening quote
  // is at 17 and the first digit at 18.
  EXPECT_EQ(found->position, 18u);
  EXPECT_EQ(found->length, 12u);
}

// A kernel log as dmesg prints it: the codes, where they stand, and nothing from the
// timestamps, the addresses and the register dump around them.
TEST(RomCodeFinder, FindsEveryCodeInKernelLog) {
  // Kept in plain ASCII, so that a character position from the search is also a byte index into
  // this string and substr can cut out the matched text.
  const std::string log =
      "[    0.000000] Linux version 6.1.0-18-amd64 (debian-kernel@lists.debian.org)\n"
      "[    2.412018] pci 0000:00:1f.2: [8086:2922] type 00 class 0x010601\n"
      "[    5.100231] w1_master_driver w1_bus_master1: Attaching one wire slave "
      "28.02161f7444ee crc 9b\n"
      "[    5.100877] w1_master_driver w1_bus_master1: Family 43 for 43.000000478756.e0 is not "
      "registered.\n"
      "[   12.881234] RIP: 0010:ffffffff81234567 RSP: 0018:ffffc90000003e48 EFLAGS: 00000246\n"
      "[   12.881240] RAX: 0000000000000000 RBX: ffff888100000000 RCX: 0000000000000001\n"
      "[   13.000001] w1_master_driver w1_bus_master1: Attaching one wire slave "
      "28.02161f7444ee crc 9b\n"
      "[   20.500000] usb 1-1.2: new full-speed USB device number 3 using xhci_hcd\n";
  // Widens the log one char at a time, which gives correct UTF-16 only because the log is ASCII.
  const std::vector<orvik::FoundRomCode> found =
      orvik::FindRomCodes(std::u16string(log.begin(), log.end()));
  Lines codes;
  for (const auto& code : found) {
    // Joining code and matched text puts value, place and extent in one comparison. It also shows
    // that the match takes in a trailing "crc 9b", not just the name.
    codes.push_back(Canonical(code.code) + " at " + log.substr(code.position, code.length));
  }
  // The search reports each occurrence in text order, so the sensor attached twice is listed
  // twice.
  EXPECT_EQ(codes, (Lines{
                       "28 EE 44 74 1F 16 02 9B at 28.02161f7444ee crc 9b",
                       "43 56 87 47 00 00 00 E0 at 43.000000478756.e0",
                       "28 EE 44 74 1F 16 02 9B at 28.02161f7444ee crc 9b",
                   }));
  // Three occurrences collapse to two codes, because the two attach lines carry the same one.
  EXPECT_EQ(orvik::DistinctRomCodes(found).size(), 2u);
}

TEST(RomCodeFinder, FreeTextTakesBareNumbersOnlyWithRightCheckByte) {
  for (const FreeTextRow& row : kFreeTextRows) {
    SCOPED_TRACE(row.name);
    // Counting rather than testing for non-emptiness also catches a text whose one code is
    // reported twice.
    EXPECT_EQ(orvik::FindRomCodes(row.text).size(), row.found ? 1u : 0u);
    // Runs for the rows marked false as well: 28ECEDC7050000F7 has a wrong check byte, so the
    // search leaves it out, while the one-code reader still returns it.
    EXPECT_TRUE(std::holds_alternative<orvik::FoundRomCode>(orvik::ReadOneRomCode(row.text)));
  }
}

TEST(RomCodeFinder, DistinctCodesKeepTheFirstOccurrence) {
  const std::u16string text =
      u"10.67C6697351FF.8D 28.E33966040000 10.67C6697351FF.8D 28.E33966040000.1E";
  const auto distinct = orvik::DistinctRomCodes(orvik::FindRomCodes(text));
  // An ASSERT, as the three elements are indexed below. The third text repeats the first and is
  // dropped; the fourth differs from the second only by its check byte 1E and stays.
  ASSERT_EQ(distinct.size(), 3u);  // with and without its check byte are two texts
  EXPECT_EQ(distinct[0].position, 0u);
  EXPECT_EQ(distinct[1].position, 19u);
  // The texts before it take 18, 15 and 18 characters, each with a space after it: 19 + 16 + 19 =
  // 54.
  EXPECT_EQ(distinct[2].position, 54u);
}

// Passing over lines without a code is what makes a search of a large log quick; a C array
// split over lines, each too short to hold a code, is found only when every line is read.
TEST(RomCodeFinder, ArraySplitOverLinesNeedsEveryLineRead) {
  const std::u16string text =
      u"DeviceAddress t = {\n  0x28, 0x1D, 0x39, 0x31,\n  0x02, 0x00, 0x00, 0xF0\n};";
  // With default options each line is judged by itself, and four bytes on a line are too few, so
  // both halves of the array are passed over.
  EXPECT_EQ(orvik::FindRomCodes(text).size(), 0u);
  orvik::FindOptions every_line_read;
  every_line_read.pass_over_lines_without_code = false;
  const auto every_line = orvik::FindRomCodes(text, every_line_read);
  ASSERT_EQ(every_line.size(), 1u);
  EXPECT_EQ(Canonical(every_line[0].code), "28 1D 39 31 02 00 00 F0");
  // The one-code reader needs no option for this: it reads the split array as it is.
  const orvik::OneRomCodeResult one = orvik::ReadOneRomCode(text);
  EXPECT_TRUE(std::holds_alternative<orvik::FoundRomCode>(one));
}

// Short words and bytes make one long run, read a part at a time; where the search starts
// (the whole line, or past what holds no code) changes nothing.
TEST(RomCodeFinder, LongRunOfShortWordsIsReadWhole) {
  const std::u16string text =
      u"the ROM of one is 28 1D 3C 6B 05 00 00 9B and of two it is 10 67 C6 69 73 51 FF 8D, "
      u"so is ROM 28 E3 39 66 04 00 00 1E";
  orvik::FindOptions every_line_read;
  every_line_read.pass_over_lines_without_code = false;
  // Both settings must find the same three codes in the same order. Comparing each against the
  // fixed list, rather than with each other, also catches an error the two share.
  for (const orvik::FindOptions& options : {orvik::FindOptions{}, every_line_read}) {
    SCOPED_TRACE(options.pass_over_lines_without_code ? "passing over lines" : "every line read");
    const auto found = orvik::FindRomCodes(text, options);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(Canonical(found[0].code), "28 1D 3C 6B 05 00 00 9B");
    EXPECT_EQ(Canonical(found[1].code), "10 67 C6 69 73 51 FF 8D");
    EXPECT_EQ(Canonical(found[2].code), "28 E3 39 66 04 00 00 1E");
  }
}

// The plainest texts of a whole code (pairs between one separator, 14 or 16 digits) are cut
// into bytes from their layout alone; the reading must be what the token shapes read, as the
// search reads the same text: code, verdict, doubt and place. Seeded, so that a failure is the
// same each run; half the codes are like devices', half any bytes at all.
TEST(RomCodeFinder, PlainLayoutsReadAsTheirTokens) {
  // The sequence of std::mt19937 is fixed by the C++ standard, so this seed gives the same numbers
  // on each platform. Adding or removing a call to byte() changes all the codes after it.
  std::mt19937 random(20261225);
  const auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xFF); };
  constexpr int kCodes = 1500;
  for (int n = 0; n < kCodes; ++n) {
    std::array<std::uint8_t, orvik::kRomCodeBytes> bytes{};
    for (std::uint8_t& b : bytes) b = byte();
    // The choices below depend on n modulo 2, 3, 5 and 7. These share no factor, so each
    // combination comes up once in 210 codes, and 1500 codes cover them all several times. For
    // example, n = 1 gives arbitrary bytes, a computed check byte, eight bytes and upper case.
    if (n % 2 == 0) {  // a device's: a known family, the serial's unused bytes zero
      const auto families = orvik::CommonFamilies();
      // The random byte already in place picks the family, so no further number is drawn. The
      // table must not be empty, or the remainder would divide by zero.
      bytes[0] = families[bytes[0] % families.size()].code;
      // Bytes 1 to 6 hold the serial, least significant first, so 5 and 6 are its top bytes.
      bytes[5] = bytes[6] = 0;
    }
    // Must come after the family and zero bytes are set, since the check byte is computed over the
    // first seven. For each third n the random byte stays, and it is then right only by chance.
    if (n % 3 != 0) {
      bytes[7] = orvik::ComputeRomCrc(std::span(bytes).first(orvik::kRomCodeDataBytes));
    }
    // Each fifth code is written without its check byte, giving seven pairs, or 14 digits when
    // there is no separator.
    const std::size_t count = n % 5 == 0 ? orvik::kRomCodeDataBytes : orvik::kRomCodeBytes;
    const char* digits = (n % 7 == 0) ? "0123456789abcdef" : "0123456789ABCDEF";
    // The empty separator gives the run of 14 or 16 digits; the others give pairs with one
    // separator throughout.
    for (const std::u16string_view separator : {u" ", u":", u"-", u".", u",", u""}) {
      // The space in front and the tab behind make the two readings agree on position and length
      // when the code does not fill the whole text.
      std::u16string text = u" ";
      for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) text += separator;
        // High digit first, so the byte 0x28 is written as 2 and then 8.
        text += static_cast<char16_t>(digits[bytes[k] >> 4]);
        text += static_cast<char16_t>(digits[bytes[k] & 0xF]);
      }
      text += u"\t";
      SCOPED_TRACE(std::string(text.begin(), text.end()));
      // The default search is stricter than the one-code reader. Both options are turned off so
      // that it accepts bare digits without a right check byte and reads the line whatever it
      // holds; otherwise the two would differ by design and the comparison would mean nothing.
      orvik::FindOptions as_one;
      as_one.bare_needs_right_check = false;
      as_one.pass_over_lines_without_code = false;
      const auto found = orvik::DistinctRomCodes(orvik::FindRomCodes(text, as_one));
      const orvik::OneRomCodeResult one = orvik::ReadOneRomCode(text);
      const auto* read = std::get_if<orvik::FoundRomCode>(&one);
      // Where the search finds no code or several, the reader may refuse or answer with doubt, but
      // must not give a certain reading. There is no single result to compare fields with, so the
      // loop moves on.
      if (found.size() != 1) {
        // The streamed part runs only when the check fails, and it can fail only if read is
        // non-null, so the dereference is valid.
        EXPECT_FALSE(read && !read->uncertain) << Canonical(read->code);
        continue;
      }
      // The std::get is likewise evaluated only on failure, when the result does hold the refusal.
      ASSERT_TRUE(read) << Describe(std::get<orvik::NotOneRomCode>(one));
      EXPECT_EQ(Canonical(read->code), Canonical(found[0].code));
      EXPECT_EQ(read->verdict, found[0].verdict);
      EXPECT_EQ(read->uncertain, found[0].uncertain);
      EXPECT_EQ(read->position, found[0].position);
      EXPECT_EQ(read->length, found[0].length);
    }
  }
}

// An emoji is two UTF-16 units but one character, as TextError counts them.
TEST(RomCodeFinder, PositionsCountCharacters) {
  const std::u16string text = u"\U0001F321 28.E33966040000";
  const auto found = orvik::FindRomCodes(text);
  ASSERT_EQ(found.size(), 1u);
  // The emoji and the space count as one character each, giving 2. Counting UTF-16 units would
  // give 3.
  EXPECT_EQ(found[0].position, 2u);
  EXPECT_EQ(found[0].length, 15u);
}

// The whole table, written out: a wrong row anywhere would name a device wrongly.
TEST(RomCodeFinder, NamesFamilies) {
  const std::pair<int, const char*> families[] = {
      {0x01, "DS1990A/DS2401"}, {0x02, "DS1991"},          {0x04, "DS2404/DS1994"},
      {0x05, "DS2405"},         {0x06, "DS1993"},          {0x08, "DS1992"},
      {0x09, "DS2502/DS1982"},  {0x0A, "DS1995"},          {0x0B, "DS2505/DS1985"},
      {0x0C, "DS1996"},         {0x0F, "DS2506/DS1986"},   {0x10, "DS18S20"},
      {0x12, "DS2406"},         {0x14, "DS2430A/DS1971"},  {0x18, "DS1963S"},
      {0x1A, "DS1963L"},        {0x1C, "DS28E04-100"},     {0x1D, "DS2423"},
      {0x1E, "DS2437"},         {0x1F, "DS2409"},          {0x20, "DS2450"},
      {0x21, "DS1921"},         {0x22, "DS1822"},          {0x23, "DS2433/DS1973"},
      {0x24, "DS2415/DS1904"},  {0x26, "DS2438"},          {0x27, "DS2417"},
      {0x28, "DS18B20"},        {0x29, "DS2408"},          {0x2C, "DS2890"},
      {0x2D, "DS2431/DS1972"},  {0x2E, "DS2770"},          {0x30, "DS2760"},
      {0x31, "DS2720"},         {0x32, "DS2780"},          {0x33, "DS1961S/DS2432"},
      {0x35, "DS2755"},         {0x36, "DS2740"},          {0x37, "DS1977"},
      {0x3A, "DS2413"},         {0x3B, "DS1825/MAX31850"}, {0x3D, "DS2781"},
      {0x41, "DS1922/DS1923"},  {0x42, "DS28EA00"},        {0x43, "DS28EC20"},
      {0x44, "DS28E10"},        {0x51, "DS2751"},
  };
  // Known families and absent ones share one row type, so a single loop checks both.
  struct FamilyRow {
    std::string name;
    int family;
    std::string device;  // empty: not in the table
  };
  std::vector<FamilyRow> rows;
  for (const auto& [family, device] : families) {
    // Builds a trace name such as "28 DS18B20". The longest device name fits well within the
    // buffer, and snprintf would cut a longer one short rather than overrun it.
    char name[64];
    std::snprintf(name, sizeof name, "%02X %s", family, device);
    rows.push_back({name, family, device});
  }
  // These three probe codes that must have no name: below the first family, in the gap between 02
  // and 04, and at the top of the byte range.
  rows.push_back({"first code, not a family", 0x00, ""});
  rows.push_back({"unknown, between two known", 0x03, ""});
  rows.push_back({"past the last family", 0xFF, ""});
  for (const FamilyRow& row : rows) {
    SCOPED_TRACE(row.name);
    const auto found = orvik::FamilyName(static_cast<std::uint8_t>(row.family));
    // A missing name becomes an empty string, which matches the empty device of the absent rows. A
    // family that wrongly gained a name fails here just as a wrong name does.
    EXPECT_EQ(found ? std::string(*found) : std::string(), row.device);
  }
}
