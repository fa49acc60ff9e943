/*
 * Writes a ROM code as text in a chosen form. The form picks its record from kWrittenForms,
 * RulesOf settles the order, letter case, base and prefixes, ItemsInOrder lays the bytes out
 * tagged by part, and WriteRomCode joins them with marks or separators. The static_asserts hold
 * the table to the enum and to the readings, so a table edit that breaks either agreement does not
 * compile.
 */
#include <orvik/core/written_forms.h>

#include <algorithm>
#include <cassert>

#include <orvik/core/decimal_text.h>
#include <orvik/core/rom_code_reader.h>
#include <orvik/core/text_characters.h>

namespace orvik {
namespace {

constexpr std::string_view kLowerHexDigits = "0123456789abcdef";
// A half byte, 0 to 15, indexes these digits, so each value needs one.
static_assert(kLowerHexDigits.size() == kHexBase);

static_assert(DecimalDigitCount(0xFF) == kMaxDecimalByteDigits);

// The code of every notation's example, without its check byte.
constexpr std::array<std::uint8_t, kRomCodeDataBytes> kExampleBytes = {0x28, 0x1D, 0x3C, 0x6B,
                                                                       0x05, 0x00, 0x00};

// Each record keyed in order, by a name of its own.
constexpr bool KeyedInOrder() {
  for (std::size_t k = 0; k < kWrittenForms.size(); ++k) {
    // FormRecord uses the enum value as an index, so a record out of place would give another
    // form's text.
    if (static_cast<std::size_t>(kWrittenForms[k].form) != k || kWrittenForms[k].name.empty()) {
      return false;
    }
    // FormNamed returns the first match, so a repeated name would make the later form unreachable
    // by name.
    for (std::size_t other = 0; other < k; ++other) {
      if (kWrittenForms[other].name == kWrittenForms[k].name) return false;
    }
  }
  return true;
}
static_assert(KeyedInOrder(), "one record per form, in the order of WrittenForm, named apart");

constexpr bool ReadsOrder(const RomCodeNotationRecord& reading, ByteOrder order) {
  return order == reading.order ||
         std::any_of(reading.other_orders.begin(), reading.other_orders.end(),
                     [order](const OtherOrder& other) { return other.order == order; });
}

// What a form chooses is a choice its reading leaves open: an order it reads, a case it
// takes, 0x where it may be there or not, marks it knows; and it leaves out the family code
// only where the reading is given it apart.
constexpr bool AgreesWithItsReading(const WrittenFormRecord& form) {
  const RomCodeNotationRecord& reading = ReadingOf(form);
  const bool name = reading.shape == TokenShape::kName;
  const auto is_mark = [&reading](char mark) {
    return std::find(reading.marks.begin(), reading.marks.end(), char32_t(mark)) !=
           reading.marks.end();
  };
  if (form.order && !ReadsOrder(reading, *form.order)) return false;
  if (form.letters && reading.letter_case != LetterCase::kAny) return false;
  if (form.prefixed && reading.prefix != HexPrefix::kAllOrNone) return false;
  // A name must have a family mark, and no other shape may have one.
  if (name != form.family_mark.has_value()) return false;
  if (form.family_mark && !is_mark(*form.family_mark)) return false;
  // The check mark is there exactly when a name writes its check byte, since it has nothing to set
  // apart otherwise.
  if (form.check_mark.has_value() != (name && form.check_byte)) return false;
  // Bytes one by one have something between them; digits and names do not.
  if (form.separator.empty() != (reading.shape != TokenShape::kRun)) return false;
  if (form.family != (reading.family != FamilySource::kGiven)) return false;
  return MostCharacters(form) <= kMaxRomCodeTextLength;
}
static_assert(std::all_of(kWrittenForms.begin(), kWrittenForms.end(), AgreesWithItsReading),
              "every form is one its reading reads back");

// Kept with each byte because position alone does not tell the part: the family code comes first
// in wire order and last in backwards order.
enum class Part : std::uint8_t { kFamily, kId, kCheckByte };

struct Item {
  Part part;
  std::uint8_t byte;
};

// The bytes a form writes, in the order it writes them.
std::size_t ItemsInOrder(const WrittenFormRecord& form, ByteOrder order,
                         const std::array<std::uint8_t, kRomCodeBytes>& device,
                         std::array<Item, kRomCodeBytes>& items) {
  std::size_t count = 0;
  const auto add = [&](Part part, std::uint8_t byte) { items[count++] = {part, byte}; };
  const auto id = [&](bool most_significant_first) {
    for (std::size_t k = 0; k < kRomCodeIdBytes; ++k) {
      // The family code is device[0] and the ID follows from device[1], least significant byte
      // first. With six ID bytes, k = 0 takes device[6] or device[1].
      add(Part::kId, device[most_significant_first ? kRomCodeIdBytes - k : 1 + k]);
    }
  };
  const std::uint8_t family = device.front();
  const std::uint8_t check_byte = device.back();
  switch (order) {
    case ByteOrder::kWire:
    case ByteOrder::kFamilyAndNumber:
      // The two orders differ only in the ID: for the example code, 28 is followed by 1D 3C 6B 05
      // 00 00 on the wire, by 00 00 05 6B 3C 1D as family and number.
      if (form.family) add(Part::kFamily, family);
      id(order == ByteOrder::kFamilyAndNumber);
      if (form.check_byte) add(Part::kCheckByte, check_byte);
      break;
    case ByteOrder::kBackwards:
      if (form.check_byte) add(Part::kCheckByte, check_byte);
      id(true);
      if (form.family) add(Part::kFamily, family);
      break;
  }
  // Entries from this count on stay unused when the form leaves out the family code or check byte.
  return count;
}

}  // namespace

// The value is not range-checked: it must be one of the enumerators.
const WrittenFormRecord& FormRecord(WrittenForm form) {
  return kWrittenForms[static_cast<std::size_t>(form)];
}

// The match is exact, letter case included; an empty name finds nothing, as KeyedInOrder refuses
// empty names.
std::optional<WrittenForm> FormNamed(std::string_view name) {
  for (const WrittenFormRecord& record : kWrittenForms) {
    if (record.name == name) return record.form;
  }
  return std::nullopt;
}

WrittenRomCode WriteRomCode(const RomCode& code, WrittenForm form) {
  return WriteRomCode(code, code.RightCheckByte(), form);
}

// Writes the check byte as handed over, without comparing it with the code.
WrittenRomCode WriteRomCode(const RomCode& code, std::uint8_t right_check_byte, WrittenForm form) {
  const WrittenFormRecord& record = FormRecord(form);
  const WritingRules rules = RulesOf(record);
  std::array<Item, kRomCodeBytes> items{};
  const std::size_t count =
      ItemsInOrder(record, rules.order, code.DeviceBytes(right_check_byte), items);
  const std::string_view digits =
      rules.letters == LetterCase::kLower ? kLowerHexDigits : kUpperHexDigits;

  WrittenRomCode text;
  text.Append(record.before);
  if (rules.prefix_once) text.Append(kHexPrefix);
  for (std::size_t k = 0; k < count; ++k) {
    const Item& item = items[k];
    if (k > 0) {
      const Part previous = items[k - 1].part;
      // Both neighbours are tested because the family code may stand on either side of the
      // boundary. The ID always lies between it and the check byte, so the two marks never compete
      // for one place.
      if (record.family_mark && (previous == Part::kFamily || item.part == Part::kFamily)) {
        text.Append(*record.family_mark);
      } else if (record.check_mark &&
                 (previous == Part::kCheckByte || item.part == Part::kCheckByte)) {
        text.Append(*record.check_mark);
      } else {
        text.Append(record.separator);
      }
    }
    if (rules.prefix_every_byte) text.Append(kHexPrefix);
    if (rules.decimal) {
      // Without leading zeros, as Python prints a list of ints.
      text.Append(DecimalText(item.byte).view());
    } else {
      // Always two digits, so 0x05 gives 05; 0x6B is 107, giving 107 / 16 = 6 and 107 % 16 = 11,
      // the digit B.
      text.Append(digits[item.byte / kHexBase]);
      text.Append(digits[item.byte % kHexBase]);
    }
  }
  text.Append(record.after);
  return text;
}

// The example holds no check byte, so it goes through the overload that gets one from the code.
WrittenRomCode ExampleOf(WrittenForm form) {
  RomCode example;
  example.bytes = kExampleBytes;
  return WriteRomCode(example, form);
}

}  // namespace orvik
