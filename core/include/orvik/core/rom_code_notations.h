#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include <orvik/core/rom_code.h>

// Every notation of a ROM code that Orvik reads, one record each, in one table: the one
// reader walks it, and --help, the README and the window's menus show its names and examples.
// A new notation is a new record here and its test rows.
namespace orvik {

// How a code was written: the key of the table below, one value a record, in its order.
enum class RomCodeNotation : std::uint8_t {
  kSeparated,      // 28 1D 3C 6B 05 00 00 9B, 28:1D:3C:6B:5:0:0, 0x28, 0x1D, ...
  kContinuous,     // 281D3C6B0500009B
  kCArray,         // { 0x28, 0x1D, 0x3C, 0x6B, 0x5, 0x0, 0x0, 0x9B }
  kLinuxName,      // 28-0000056b3c1d (sysfs), 28.0000056b3c1d.9b, 28.0000056b3c1d crc 9b (log)
  kNumber,         // 0x9b0000056b3c1d28: 64 bits, check byte first
  kOwfsName,       // 28.1D3C6B050000, 28.1D3C6B050000.9B, 28.1D3C6B0500009B: the ID in wire order
  kBytesRepr,      // b'(\x1d<k\x05\x00\x00\x9b', as Python prints bytes
  kHexStringList,  // ['0x28', '0x1d', ...]
  kDecimalList,    // [40, 29, 60, 107, 5, 0, 0, 155]
  kBareId,         // 0000056B3C1D with the family code given apart: the ID as a number
  kTasmotaJson,    // "DS18B20-1":{"Id":"0000056B3C1D"}: the family named by the key
};

// The token shapes that the reader matches; each record names one.
enum class TokenShape : std::uint8_t {
  kRun,           // bytes one by one between separators, perhaps in brackets, perhaps quoted
  kDigits,        // one word of hex digits, perhaps after 0x
  kName,          // the family code, a mark, the ID, perhaps the check byte
  kBytesLiteral,  // b'...' with Python's escapes
};

enum class ByteOrder : std::uint8_t {
  kWire,             // the family code first, the check byte last, as on the bus
  kBackwards,        // the check byte first: the whole code as a number
  kFamilyAndNumber,  // the family code, then the ID as a number, most significant byte first
};

enum class LetterCase : std::uint8_t { kAny, kLower, kUpper };

// What the brackets around a run may be, as bits.
enum RunBrackets : std::uint8_t {
  kNoBrackets = 1 << 0,
  kSquareBrackets = 1 << 1,  // [ ]
  kRoundBrackets = 1 << 2,   // ( )
  kBraces = 1 << 3,          // { }
};

enum class HexPrefix : std::uint8_t {
  kNone,       // never 0x
  kAllOrNone,  // on every byte or on none
  kEvery,      // on every byte
};

// In free text a text counts as a ROM code when it says it is one, or a label says so;
// a bare run of digits needs a right check byte (and a family), or it could be any number.
enum class SelfDescribing : std::uint8_t { kNever, kWithPrefix, kAlways };

// Where the family code comes from.
enum class FamilySource : std::uint8_t {
  kInText,       // the first byte, as written
  kGiven,        // the caller's (romcrc --family): the text has the 48-bit ID alone
  kNamedBefore,  // a part number before the code, past one of the record's labels (DS18B20)
};

// An order other than its tool's in which a real tool writes the same shape: only the
// letters of `letters` are read so, and backwards only a code with its check byte.
struct OtherOrder {
  ByteOrder order = ByteOrder::kBackwards;
  LetterCase letters = LetterCase::kAny;
};

// Some tools print the bytes the other way round, check byte first.
inline constexpr OtherOrder kCheckByteFirst[] = {{ByteOrder::kBackwards}};
// 16 digits backwards are a 64-bit number (ESP32); 14 lower-case digits a sysfs name typed
// without its hyphen.
inline constexpr OtherOrder kNumberOrSysfsName[] = {
    {ByteOrder::kBackwards}, {ByteOrder::kFamilyAndNumber, LetterCase::kLower}};
// A number's digits may also stand in wire order.
inline constexpr OtherOrder kDigitsInWireOrder[] = {{ByteOrder::kWire}};

// Words that say the code after them is one (ROM = 28 ..., Address: 0x28, ..., "sensor_id":).
inline constexpr std::string_view kCodeLabels[] = {
    "ROM", "Address", "Addr", "Data", "ID", "Serial", "sensor_id", "device",
};

// Tasmota's key of the 48-bit ID, inside the object its sensor's part number names.
inline constexpr std::string_view kTasmotaIdLabels[] = {"Id"};

struct RomCodeNotationRecord {
  RomCodeNotation notation;
  std::string_view name;     // as people call it
  std::string_view tool;     // who writes it so
  std::string_view example;  // the code 28 1D 3C 6B 05 00 00 9B written so
  TokenShape shape;

  // The shape's details.
  std::uint8_t brackets = kNoBrackets;         // runs
  HexPrefix prefix = HexPrefix::kNone;         // runs and digits
  bool quoted = false;                         // runs: every byte in quotes
  bool decimal = false;                        // runs: bytes in decimal, up to 255
  bool commas_only = false;                    // runs
  std::array<std::uint8_t, 2> digit_counts{};  // digits: the word's hex digits
  std::array<char32_t, 2> marks{};             // names: between the family code and the ID

  // The order its tool writes, and the others in which real tools write the same shape.
  ByteOrder order = ByteOrder::kWire;
  std::span<const OtherOrder> other_orders = {};

  // Its tool's conventions, which are evidence between readings: its letters' case (a text
  // whose letters are all of the other case is not this tool's), a check byte it never
  // leaves out, ` crc xx` after it that only this tool writes, brackets it never uses.
  LetterCase letter_case = LetterCase::kAny;
  bool always_check_byte = false;
  bool crc_label = false;
  std::uint8_t unconventional_brackets = 0;

  SelfDescribing self_describing = SelfDescribing::kNever;
  std::span<const std::string_view> labels = {};
  FamilySource family = FamilySource::kInText;
};

// clang-format off
inline constexpr std::array kRomCodeNotations = std::to_array<RomCodeNotationRecord>({
    {.notation = RomCodeNotation::kSeparated, .name = "bytes", .tool = "1-Wire libraries",
     .example = "28 1D 3C 6B 05 00 00 9B", .shape = TokenShape::kRun,
     .brackets = kNoBrackets | kSquareBrackets | kRoundBrackets, .prefix = HexPrefix::kAllOrNone,
     .other_orders = kCheckByteFirst,
     .unconventional_brackets = kSquareBrackets | kRoundBrackets,
     .self_describing = SelfDescribing::kWithPrefix, .labels = kCodeLabels},
    {.notation = RomCodeNotation::kContinuous, .name = "digits", .tool = "DigiTemp",
     .example = "281D3C6B0500009B", .shape = TokenShape::kDigits, .digit_counts = {14, 16},
     .other_orders = kNumberOrSysfsName, .labels = kCodeLabels},
    {.notation = RomCodeNotation::kCArray, .name = "C array", .tool = "Arduino",
     .example = "{ 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00, 0x9B }", .shape = TokenShape::kRun,
     .brackets = kBraces, .prefix = HexPrefix::kEvery, .other_orders = kCheckByteFirst,
     .self_describing = SelfDescribing::kAlways},
    {.notation = RomCodeNotation::kLinuxName, .name = "Linux name", .tool = "Linux kernel",
     .example = "28-0000056b3c1d", .shape = TokenShape::kName, .marks = {U'-', U'.'},
     .order = ByteOrder::kFamilyAndNumber, .letter_case = LetterCase::kLower,
     .always_check_byte = true, .crc_label = true, .self_describing = SelfDescribing::kAlways},
    {.notation = RomCodeNotation::kNumber, .name = "number", .tool = "ESPHome",
     .example = "0x9b0000056b3c1d28", .shape = TokenShape::kDigits, .prefix = HexPrefix::kEvery,
     .digit_counts = {14, 16}, .order = ByteOrder::kBackwards, .other_orders = kDigitsInWireOrder,
     .labels = kCodeLabels},
    {.notation = RomCodeNotation::kOwfsName, .name = "OWFS name", .tool = "OWFS",
     .example = "28.1D3C6B050000", .shape = TokenShape::kName, .marks = {U'.', U'.'},
     .letter_case = LetterCase::kUpper, .self_describing = SelfDescribing::kAlways},
    {.notation = RomCodeNotation::kBytesRepr, .name = "Python bytes", .tool = "MicroPython",
     .example = R"(b'(\x1d<k\x05\x00\x00\x9b')", .shape = TokenShape::kBytesLiteral,
     .self_describing = SelfDescribing::kAlways},
    {.notation = RomCodeNotation::kHexStringList, .name = "hex strings", .tool = "CircuitPython",
     .example = "['0x28', '0x1d', '0x3c', '0x6b', '0x5', '0x0', '0x0', '0x9b']",
     .shape = TokenShape::kRun, .brackets = kSquareBrackets | kRoundBrackets,
     .prefix = HexPrefix::kAllOrNone, .quoted = true, .other_orders = kCheckByteFirst,
     .self_describing = SelfDescribing::kWithPrefix},
    {.notation = RomCodeNotation::kDecimalList, .name = "decimal bytes", .tool = "Python",
     .example = "[40, 29, 60, 107, 5, 0, 0, 155]", .shape = TokenShape::kRun,
     .brackets = kSquareBrackets | kRoundBrackets, .decimal = true, .commas_only = true,
     .labels = kCodeLabels},
    {.notation = RomCodeNotation::kBareId, .name = "48-bit ID", .tool = "Tasmota",
     .example = "0000056B3C1D", .shape = TokenShape::kDigits, .digit_counts = {12, 12},
     .order = ByteOrder::kFamilyAndNumber, .self_describing = SelfDescribing::kAlways,
     .family = FamilySource::kGiven},
    {.notation = RomCodeNotation::kTasmotaJson, .name = "Tasmota JSON", .tool = "Tasmota",
     .example = R"("DS18B20-1":{"Id":"0000056B3C1D","Temperature":21.5})",
     .shape = TokenShape::kDigits, .digit_counts = {12, 12}, .order = ByteOrder::kFamilyAndNumber,
     .self_describing = SelfDescribing::kAlways, .labels = kTasmotaIdLabels,
     .family = FamilySource::kNamedBefore},
});
// clang-format on

// The record of a notation.
const RomCodeNotationRecord& NotationRecord(RomCodeNotation notation);

}  // namespace orvik
