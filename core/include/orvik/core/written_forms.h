#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <orvik/core/byte_text.h>
#include <orvik/core/rom_code.h>
#include <orvik/core/rom_code_notations.h>

// Every notation Orvik writes a code in, one record each, in one table: romcrc --to, its help
// and completion, and the window's Copy ROM code as. Each names the record of the table of
// notations that reads it back, and takes from that record what it already says (the byte
// order, the letters' case, 0x, decimal bytes); one writer walks a record.
namespace orvik {

// The key of the table below, one value a record, in its order.
enum class WrittenForm : std::uint8_t {
  kWire,      // 28 1D 3C 6B 05 00 00 9B
  kSysfs,     // 28-0000056b3c1d
  kKernel,    // 28.0000056b3c1d.9b
  kOwfs,      // 28.1D3C6B050000
  kOwfsCrc,   // 28.1D3C6B050000.9B
  kDigitemp,  // 281D3C6B0500009B
  kC,         // { 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00, 0x9B }
  kArduino,   // DeviceAddress sensor = { 0x28, ... };
  kEsphome,   // 0x9b0000056b3c1d28
  kTasmota,   // 0000056B3C1D: the 48-bit ID alone, as a number
  kPython,    // bytes([0x28, 0x1D, ...])
  kDecimal,   // [40, 29, 60, 107, 5, 0, 0, 155]
  kFlipper,   // Data: 28 1D 3C 6B 05 00 00 9B
  kReversed,  // 9B 00 00 05 6B 3C 1D 28
};

struct WrittenFormRecord {
  WrittenForm form;
  std::string_view name;         // as people type it: romcrc --to=sysfs
  std::string_view description;  // what it is, after its example in --to=help and the menu
  RomCodeNotation reading;       // the record of the table of notations that reads it back

  // Where the reading record leaves a choice, or this form is one of its other orders.
  std::optional<ByteOrder> order = {};     // the reading's own order unless given
  std::optional<LetterCase> letters = {};  // the reading's case unless given; upper where any
  bool prefixed = false;  // 0x, where the reading takes it on every byte or on none

  // Around the bytes and between them; a name's marks between the family code and the ID
  // and before the check byte, where they are not the separator.
  std::string_view before = {};
  std::string_view after = {};
  std::string_view separator = {};
  std::optional<char> family_mark = {};
  std::optional<char> check_mark = {};

  // What the form leaves out.
  bool family = true;      // Tasmota's ID alone
  bool check_byte = true;  // sysfs and OWFS names
};

// clang-format off
inline constexpr std::array kWrittenForms = std::to_array<WrittenFormRecord>({
    {.form = WrittenForm::kWire, .name = "wire", .description = "bytes in wire order",
     .reading = RomCodeNotation::kSeparated, .separator = " "},
    {.form = WrittenForm::kSysfs, .name = "sysfs", .description = "Linux sysfs name",
     .reading = RomCodeNotation::kLinuxName, .family_mark = '-', .check_byte = false},
    {.form = WrittenForm::kKernel, .name = "kernel",
     .description = "Linux kernel log, with the check byte",
     .reading = RomCodeNotation::kLinuxName, .family_mark = '.', .check_mark = '.'},
    {.form = WrittenForm::kOwfs, .name = "owfs", .description = "OWFS name",
     .reading = RomCodeNotation::kOwfsName, .family_mark = '.', .check_byte = false},
    {.form = WrittenForm::kOwfsCrc, .name = "owfs-crc",
     .description = "OWFS name with the check byte",
     .reading = RomCodeNotation::kOwfsName, .family_mark = '.', .check_mark = '.'},
    {.form = WrittenForm::kDigitemp, .name = "digitemp",
     .description = "digits in a row (DigiTemp)", .reading = RomCodeNotation::kContinuous},
    {.form = WrittenForm::kC, .name = "c", .description = "C array",
     .reading = RomCodeNotation::kCArray, .before = "{ ", .after = " }", .separator = ", "},
    {.form = WrittenForm::kArduino, .name = "arduino", .description = "Arduino DeviceAddress",
     .reading = RomCodeNotation::kCArray, .before = "DeviceAddress sensor = { ", .after = " };",
     .separator = ", "},
    {.form = WrittenForm::kEsphome, .name = "esphome", .description = "ESPHome address",
     .reading = RomCodeNotation::kNumber, .letters = LetterCase::kLower},
    {.form = WrittenForm::kTasmota, .name = "tasmota",
     .description = "Tasmota Id, without family code and check byte",
     .reading = RomCodeNotation::kBareId, .family = false, .check_byte = false},
    {.form = WrittenForm::kPython, .name = "python", .description = "Python bytes",
     .reading = RomCodeNotation::kSeparated, .prefixed = true, .before = "bytes([",
     .after = "])", .separator = ", "},
    {.form = WrittenForm::kDecimal, .name = "decimal", .description = "decimal bytes",
     .reading = RomCodeNotation::kDecimalList, .before = "[", .after = "]", .separator = ", "},
    {.form = WrittenForm::kFlipper, .name = "flipper", .description = "Flipper Zero key file",
     .reading = RomCodeNotation::kSeparated, .before = "Data: ", .separator = " "},
    {.form = WrittenForm::kReversed, .name = "reversed",
     .description = "backwards, check byte first",
     .reading = RomCodeNotation::kSeparated, .order = ByteOrder::kBackwards, .separator = " "},
});
// clang-format on

// What a form is written with, from its record and its reading's: the table's own words
// made plain, as the writer and the room below use them.
struct WritingRules {
  ByteOrder order = ByteOrder::kWire;
  LetterCase letters = LetterCase::kUpper;
  bool decimal = false;
  bool prefix_every_byte = false;  // 0x28, 0x1D, ...
  bool prefix_once = false;        // 0x9b00...
};

constexpr const RomCodeNotationRecord& ReadingOf(const WrittenFormRecord& form) {
  return kRomCodeNotations[static_cast<std::size_t>(form.reading)];
}

constexpr WritingRules RulesOf(const WrittenFormRecord& form) {
  const RomCodeNotationRecord& reading = ReadingOf(form);
  const bool prefixed = reading.prefix == HexPrefix::kEvery ||
                        (reading.prefix == HexPrefix::kAllOrNone && form.prefixed);
  const LetterCase letters = form.letters.value_or(reading.letter_case);
  return {
      .order = form.order.value_or(reading.order),
      .letters = letters == LetterCase::kAny ? LetterCase::kUpper : letters,
      .decimal = reading.decimal,
      .prefix_every_byte = prefixed && reading.shape == TokenShape::kRun,
      .prefix_once = prefixed && reading.shape == TokenShape::kDigits,
  };
}

inline constexpr std::string_view kHexPrefix = "0x";

// The most characters a form takes for any code.
constexpr std::size_t MostCharacters(const WrittenFormRecord& form) {
  const WritingRules rules = RulesOf(form);
  const std::size_t bytes = kRomCodeIdBytes + (form.family ? 1 : 0) + (form.check_byte ? 1 : 0);
  const std::size_t digits = rules.decimal ? kMaxDecimalByteDigits : kByteTextLength;
  const std::size_t prefixes = rules.prefix_every_byte ? bytes : rules.prefix_once ? 1 : 0;
  const std::size_t marks = std::max(form.separator.size(), std::size_t{1});
  return form.before.size() + form.after.size() + bytes * digits + prefixes * kHexPrefix.size() +
         (bytes - 1) * marks;
}

class WrittenRomCode;
// The code as a device holds it, with its right check byte, written in a form.
WrittenRomCode WriteRomCode(const RomCode& code, WrittenForm form);
// The same, given the right check byte where the reader has computed it already.
WrittenRomCode WriteRomCode(const RomCode& code, std::uint8_t right_check_byte, WrittenForm form);

// A code written in a form, in fixed room, so that writing costs no allocation.
class WrittenRomCode {
 public:
  static constexpr std::size_t kRoom = [] {
    std::size_t room = 0;
    for (const WrittenFormRecord& form : kWrittenForms) room = std::max(room, MostCharacters(form));
    return room;
  }();

  // Valid while the text is: keep the text, not a temporary's view.
  std::string_view view() const { return {chars_.data(), size_}; }

 private:
  friend WrittenRomCode WriteRomCode(const RomCode& code, std::uint8_t right_check_byte,
                                     WrittenForm form);
  // A character at a time: the pieces are a form's marks, prefixes and digits, a few
  // characters each, for which a call of memcpy costs more than the copy.
  void Append(std::string_view text) {
    assert(size_ + text.size() <= chars_.size() && "the room holds every form");
    const std::size_t taken = std::min(text.size(), chars_.size() - size_);
    for (std::size_t k = 0; k < taken; ++k) chars_[size_ + k] = text[k];
    size_ += taken;
  }
  void Append(char c) {
    assert(size_ < chars_.size() && "the room holds every form");
    if (size_ < chars_.size()) chars_[size_++] = c;
  }

  // The first size_ hold the text; the rest is never read, and not cleared for each code.
  std::array<char, kRoom> chars_;
  std::size_t size_ = 0;
};

// The record of a form.
const WrittenFormRecord& FormRecord(WrittenForm form);

// The form people call so (romcrc --to=NAME), in the table's spelling; nothing for another.
std::optional<WrittenForm> FormNamed(std::string_view name);

// The code every notation's example shows, 28 1D 3C 6B 05 00 00 9B, written in a form: what
// --to=help, the completion and the README show of it.
WrittenRomCode ExampleOf(WrittenForm form);

}  // namespace orvik
