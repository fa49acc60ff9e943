#include <gtest/gtest.h>

#include <random>
#include <string>
#include <variant>
#include <vector>

#include <orvik/core/family_names.h>
#include <orvik/core/hex_bytes.h>
#include <orvik/core/rom_code_reader.h>
#include <orvik/core/written_forms.h>

using orvik::WrittenForm;

namespace {

orvik::RomCode CodeOf(std::u16string_view hex) {
  const auto read = orvik::ReadHexBytes(hex);
  const auto& bytes = std::get<std::vector<std::uint8_t>>(read);
  orvik::RomCode code;
  std::copy_n(bytes.begin(), orvik::kRomCodeDataBytes, code.bytes.begin());
  if (bytes.size() == orvik::kRomCodeBytes) code.check_byte = bytes.back();
  return code;
}

// The family code of a form that leaves it out is given, as romcrc --family gives it.
orvik::FindOptions OptionsFor(WrittenForm form, const orvik::RomCode& code) {
  orvik::FindOptions options;
  if (!orvik::FormRecord(form).family) options.family = code.family();
  return options;
}

std::string Describe(const orvik::OneRomCodeResult& read) {
  if (const auto* not_one = std::get_if<orvik::NotOneRomCode>(&read)) {
    return "error: " + std::string(not_one->error.message);
  }
  const auto& found = std::get<orvik::FoundRomCode>(read);
  return std::string(orvik::TextOf(found.code).view()) + " verdict " +
         std::to_string(static_cast<int>(found.verdict)) + (found.uncertain ? " uncertain" : "");
}

// The code, read back from its written form by the one-code reader (romcrc's, the window's)
// and found in free text (romcrc --scan's): the same bytes, sure, with its right check byte
// where the form writes one. "" when it is so, else what went wrong.
std::string ReadBackFault(const orvik::RomCode& code, WrittenForm form) {
  const orvik::WrittenFormRecord& record = orvik::FormRecord(form);
  const orvik::WrittenRomCode written = orvik::WriteRomCode(code, form);
  const orvik::FindOptions options = OptionsFor(form, code);
  const auto expected =
      record.check_byte ? orvik::CheckByteVerdict::kRight : orvik::CheckByteVerdict::kAbsent;
  const auto fault = [&](const std::string& what) {
    return std::string(record.name) + " " + std::string(written.view()) + ": " + what;
  };
  const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(written.view(), options);
  const auto* found = std::get_if<orvik::FoundRomCode>(&read);
  if (!found || found->code.bytes != code.bytes || found->verdict != expected || found->uncertain) {
    return fault(Describe(read));
  }
  const std::u16string text(written.view().begin(), written.view().end());
  const std::vector<orvik::FoundRomCode> finds = orvik::FindRomCodes(text, options);
  if (finds.size() != 1 || !orvik::SameRomCode(finds.front(), *found) || finds.front().uncertain) {
    return fault("found " + std::to_string(finds.size()) + " codes in free text");
  }
  return {};
}

// A code as a genuine device has it: a family of the table, the serial's most significant
// bytes zero, as far as its maker has counted.
orvik::RomCode DeviceCode(std::mt19937& random) {
  const auto families = orvik::CommonFamilies();
  orvik::RomCode code;
  for (auto& byte : code.bytes) byte = static_cast<std::uint8_t>(random());
  code.bytes[0] = families[random() % families.size()].code;
  code.bytes[1] |= 1;  // the zeros at one end only
  const std::size_t unused = 1 + random() % 3;
  for (std::size_t k = orvik::kRomCodeDataBytes - unused; k < orvik::kRomCodeDataBytes; ++k) {
    code.bytes[k] = 0;
  }
  return code;
}

struct WritingRow {
  const char* name;
  std::string_view form;
  std::u16string_view code;
  std::string_view text;
};

constexpr std::u16string_view kExample = u"28 1D 3C 6B 05 00 00 9B";

// The README's table, and the forms' edges: the right check byte whatever came, the letters'
// case each tool writes, decimal bytes up to 255, the ID as a number.
const WritingRow kWritingRows[] = {
    {"wire", "wire", kExample, "28 1D 3C 6B 05 00 00 9B"},
    {"sysfs", "sysfs", kExample, "28-0000056b3c1d"},
    {"kernel", "kernel", kExample, "28.0000056b3c1d.9b"},
    {"owfs", "owfs", kExample, "28.1D3C6B050000"},
    {"owfs-crc", "owfs-crc", kExample, "28.1D3C6B050000.9B"},
    {"digitemp", "digitemp", kExample, "281D3C6B0500009B"},
    {"c", "c", kExample, "{ 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00, 0x9B }"},
    {"arduino", "arduino", kExample,
     "DeviceAddress sensor = { 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00, 0x9B };"},
    {"esphome", "esphome", kExample, "0x9b0000056b3c1d28"},
    {"tasmota", "tasmota", kExample, "0000056B3C1D"},
    {"python", "python", kExample, "bytes([0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00, 0x9B])"},
    {"decimal", "decimal", kExample, "[40, 29, 60, 107, 5, 0, 0, 155]"},
    {"flipper", "flipper", kExample, "Data: 28 1D 3C 6B 05 00 00 9B"},
    {"reversed", "reversed", kExample, "9B 00 00 05 6B 3C 1D 28"},

    {"a wrong check byte given: the right one written", "owfs-crc", u"28 1D 3C 6B 05 00 00 9C",
     "28.1D3C6B050000.9B"},
    {"no check byte given: the right one written", "kernel", u"28 1D 3C 6B 05 00 00",
     "28.0000056b3c1d.9b"},
    {"sysfs: letters in lower case, the ID as a number", "sysfs", u"10 67 C6 69 73 51 FF 8D",
     "10-ff517369c667"},
    {"owfs: letters in upper case, the ID in wire order", "owfs", u"10 67 C6 69 73 51 FF 8D",
     "10.67C6697351FF"},
    {"esphome: check byte first, lower case", "esphome", u"10 67 C6 69 73 51 FF 8D",
     "0x8dff517369c66710"},
    {"tasmota: the ID as a number", "tasmota", u"10 67 C6 69 73 51 FF 8D", "FF517369C667"},
    {"decimal: three digits up to 255, none before", "decimal", u"10 67 C6 69 73 51 FF 8D",
     "[16, 103, 198, 105, 115, 81, 255, 141]"},
    {"python: letters in upper case", "python", u"10 67 C6 69 73 51 FF 8D",
     "bytes([0x10, 0x67, 0xC6, 0x69, 0x73, 0x51, 0xFF, 0x8D])"},
};

}  // namespace

TEST(WrittenForms, Writes) {
  for (const WritingRow& row : kWritingRows) {
    SCOPED_TRACE(row.name);
    const std::optional<WrittenForm> form = orvik::FormNamed(row.form);
    ASSERT_TRUE(form);
    const orvik::RomCode code = CodeOf(row.code);
    EXPECT_EQ(orvik::WriteRomCode(code, *form).view(), row.text);
    if (row.code == kExample) {
      EXPECT_EQ(orvik::ExampleOf(*form).view(), row.text);
      // Read as the notation its record names.
      const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(row.text, OptionsFor(*form, code));
      const auto* found = std::get_if<orvik::FoundRomCode>(&read);
      ASSERT_TRUE(found) << Describe(read);
      EXPECT_EQ(found->code.notation, orvik::FormRecord(*form).reading);
    }
    EXPECT_EQ(ReadBackFault(code, *form), "");
  }
}

TEST(WrittenForms, AreNamedAsTyped) {
  for (const orvik::WrittenFormRecord& record : orvik::kWrittenForms) {
    EXPECT_EQ(orvik::FormNamed(record.name), record.form) << record.name;
  }
  for (const std::string_view other : {"SYSFS", "sysfs ", "", "OWFS name"}) {
    EXPECT_FALSE(orvik::FormNamed(other)) << '"' << other << '"';
  }
}

// Seeded, so that a failure is the same each run. Both readings of a text have a right check
// byte for about 1 code in 128, where plausibility decides; a seed that found an uncertain
// reading would be a fault of the form.
TEST(WrittenForms, DeviceCodesReadBackInEveryForm) {
  std::mt19937 random(20260117);
  constexpr int kCodes = 2000;
  for (int n = 0; n < kCodes; ++n) {
    const orvik::RomCode code = DeviceCode(random);
    for (const orvik::WrittenFormRecord& record : orvik::kWrittenForms) {
      const std::string fault = ReadBackFault(code, record.form);
      ASSERT_EQ(fault, "");
    }
  }
}

// Tasmota names the ID alone: read back with the family given, the same seven bytes, and no
// check byte to judge; without it, no code.
TEST(WrittenForms, TasmotaLosesTheFamilyAndTheCheckByte) {
  const orvik::RomCode code = CodeOf(u"28 1D 3C 6B 05 00 00 9C");
  const orvik::WrittenRomCode written = orvik::WriteRomCode(code, WrittenForm::kTasmota);
  orvik::FindOptions options;
  options.family = 0x28;
  const auto with_family = orvik::ReadOneRomCode(written.view(), options);
  const auto* found = std::get_if<orvik::FoundRomCode>(&with_family);
  ASSERT_TRUE(found) << Describe(with_family);
  EXPECT_EQ(found->code.bytes, code.bytes);
  EXPECT_FALSE(found->code.check_byte);
  EXPECT_EQ(found->verdict, orvik::CheckByteVerdict::kAbsent);
  EXPECT_TRUE(std::holds_alternative<orvik::NotOneRomCode>(orvik::ReadOneRomCode(written.view())));
}
