#include <QTest>

#include <random>
#include <string>
#include <variant>

#include <orvik/core/family_names.h>
#include <orvik/core/hex_bytes.h>
#include <orvik/core/rom_code_reader.h>
#include <orvik/core/written_forms.h>

using orvik::WrittenForm;

namespace {

QString Text(std::string_view text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

orvik::RomCode CodeOf(const QString& hex) {
  const auto read = orvik::ReadHexBytes(hex.toStdU16String());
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

QString Describe(const orvik::OneRomCodeResult& read) {
  if (const auto* not_one = std::get_if<orvik::NotOneRomCode>(&read)) {
    return "error: " + Text(not_one->error.message.view());
  }
  const auto& found = std::get<orvik::FoundRomCode>(read);
  return Text(orvik::TextOf(found.code).view()) +
         QString(" verdict %1%2").arg(int(found.verdict)).arg(found.uncertain ? " uncertain" : "");
}

// The code, read back from its written form by the one-code reader (romcrc's, the window's)
// and found in free text (romcrc --scan's): the same bytes, sure, with its right check byte
// where the form writes one. "" when it is so, else what went wrong.
QString ReadBackFault(const orvik::RomCode& code, WrittenForm form) {
  const orvik::WrittenFormRecord& record = orvik::FormRecord(form);
  const orvik::WrittenRomCode written = orvik::WriteRomCode(code, form);
  const orvik::FindOptions options = OptionsFor(form, code);
  const auto expected =
      record.check_byte ? orvik::CheckByteVerdict::kRight : orvik::CheckByteVerdict::kAbsent;
  const auto fault = [&](const QString& what) {
    return Text(record.name) + " " + Text(written.view()) + ": " + what;
  };
  const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(written.view(), options);
  const auto* found = std::get_if<orvik::FoundRomCode>(&read);
  if (!found || found->code.bytes != code.bytes || found->verdict != expected || found->uncertain) {
    return fault(Describe(read));
  }
  const std::u16string text(written.view().begin(), written.view().end());
  const std::vector<orvik::FoundRomCode> finds = orvik::FindRomCodes(text, options);
  if (finds.size() != 1 || !orvik::SameRomCode(finds.front(), *found) || finds.front().uncertain) {
    return fault(QString("found %1 codes in free text").arg(finds.size()));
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

}  // namespace

class TestWrittenForms : public QObject {
  Q_OBJECT

 private slots:
  void writes_data();
  void writes();
  void formsAreNamedAsTyped_data();
  void formsAreNamedAsTyped();
  void deviceCodesReadBackInEveryForm();
  void tasmotaLosesTheFamilyAndTheCheckByte();
};

// The README's table, and the forms' edges: the right check byte whatever came, the letters'
// case each tool writes, decimal bytes up to 255, the ID as a number.
void TestWrittenForms::writes_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("text");
  const QString example = QStringLiteral("28 1D 3C 6B 05 00 00 9B");
  const std::pair<const char*, const char*> rows[] = {
      {"wire", "28 1D 3C 6B 05 00 00 9B"},
      {"sysfs", "28-0000056b3c1d"},
      {"kernel", "28.0000056b3c1d.9b"},
      {"owfs", "28.1D3C6B050000"},
      {"owfs-crc", "28.1D3C6B050000.9B"},
      {"digitemp", "281D3C6B0500009B"},
      {"c", "{ 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00, 0x9B }"},
      {"arduino", "DeviceAddress sensor = { 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00, 0x9B };"},
      {"esphome", "0x9b0000056b3c1d28"},
      {"tasmota", "0000056B3C1D"},
      {"python", "bytes([0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00, 0x9B])"},
      {"decimal", "[40, 29, 60, 107, 5, 0, 0, 155]"},
      {"flipper", "Data: 28 1D 3C 6B 05 00 00 9B"},
      {"reversed", "9B 00 00 05 6B 3C 1D 28"},
  };
  for (const auto& [form, text] : rows) QTest::newRow(form) << form << example << text;

  QTest::newRow("a wrong check byte given: the right one written") << "owfs-crc"
                                                                   << "28 1D 3C 6B 05 00 00 9C"
                                                                   << "28.1D3C6B050000.9B";
  QTest::newRow("no check byte given: the right one written") << "kernel"
                                                              << "28 1D 3C 6B 05 00 00"
                                                              << "28.0000056b3c1d.9b";
  QTest::newRow("sysfs: letters in lower case, the ID as a number") << "sysfs"
                                                                    << "10 67 C6 69 73 51 FF 8D"
                                                                    << "10-ff517369c667";
  QTest::newRow("owfs: letters in upper case, the ID in wire order") << "owfs"
                                                                     << "10 67 C6 69 73 51 FF 8D"
                                                                     << "10.67C6697351FF";
  QTest::newRow("esphome: check byte first, lower case") << "esphome"
                                                         << "10 67 C6 69 73 51 FF 8D"
                                                         << "0x8dff517369c66710";
  QTest::newRow("tasmota: the ID as a number") << "tasmota"
                                               << "10 67 C6 69 73 51 FF 8D"
                                               << "FF517369C667";
  QTest::newRow("decimal: three digits up to 255, none before")
      << "decimal"
      << "10 67 C6 69 73 51 FF 8D"
      << "[16, 103, 198, 105, 115, 81, 255, 141]";
  QTest::newRow("python: letters in upper case")
      << "python"
      << "10 67 C6 69 73 51 FF 8D"
      << "bytes([0x10, 0x67, 0xC6, 0x69, 0x73, 0x51, 0xFF, 0x8D])";
}

void TestWrittenForms::writes() {
  QFETCH(QString, form);
  QFETCH(QString, code);
  QFETCH(QString, text);
  const std::optional<WrittenForm> named = orvik::FormNamed(form.toStdString());
  QVERIFY(named);
  const orvik::RomCode rom_code = CodeOf(code);
  QCOMPARE(Text(orvik::WriteRomCode(rom_code, *named).view()), text);
  if (code == QLatin1String("28 1D 3C 6B 05 00 00 9B")) {
    QCOMPARE(Text(orvik::ExampleOf(*named).view()), text);
    // Read as the notation its record names.
    const orvik::OneRomCodeResult read =
        orvik::ReadOneRomCode(text.toStdString(), OptionsFor(*named, rom_code));
    QCOMPARE(std::get<orvik::FoundRomCode>(read).code.notation, orvik::FormRecord(*named).reading);
  }
  const QString fault = ReadBackFault(rom_code, *named);
  QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestWrittenForms::formsAreNamedAsTyped_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("form");  // -1: none
  for (const orvik::WrittenFormRecord& record : orvik::kWrittenForms) {
    QTest::newRow(record.name.data()) << Text(record.name) << int(record.form);
  }
  QTest::newRow("another case") << "SYSFS" << -1;
  QTest::newRow("a blank after it") << "sysfs " << -1;
  QTest::newRow("empty") << "" << -1;
  QTest::newRow("a reading's name, not a form's") << "OWFS name" << -1;
}

void TestWrittenForms::formsAreNamedAsTyped() {
  QFETCH(QString, name);
  QFETCH(int, form);
  const std::optional<WrittenForm> named = orvik::FormNamed(name.toStdString());
  QCOMPARE(named ? int(*named) : -1, form);
}

// Seeded, so that a failure is the same each run. Both readings of a text have a right check
// byte for about 1 code in 128, where plausibility decides; a seed that found an uncertain
// reading would be a fault of the form.
void TestWrittenForms::deviceCodesReadBackInEveryForm() {
  std::mt19937 random(20260117);
  constexpr int kCodes = 2000;
  for (int n = 0; n < kCodes; ++n) {
    const orvik::RomCode code = DeviceCode(random);
    for (const orvik::WrittenFormRecord& record : orvik::kWrittenForms) {
      const QString fault = ReadBackFault(code, record.form);
      QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
  }
}

// Tasmota names the ID alone: read back with the family given, the same seven bytes, and no
// check byte to judge; without it, no code.
void TestWrittenForms::tasmotaLosesTheFamilyAndTheCheckByte() {
  const orvik::RomCode code = CodeOf("28 1D 3C 6B 05 00 00 9C");
  const orvik::WrittenRomCode written = orvik::WriteRomCode(code, WrittenForm::kTasmota);
  orvik::FindOptions options;
  options.family = 0x28;
  const auto with_family = orvik::ReadOneRomCode(written.view(), options);
  const auto& found = std::get<orvik::FoundRomCode>(with_family);
  QCOMPARE(found.code.bytes, code.bytes);
  QVERIFY(!found.code.check_byte);
  QCOMPARE(found.verdict, orvik::CheckByteVerdict::kAbsent);
  QVERIFY(std::holds_alternative<orvik::NotOneRomCode>(orvik::ReadOneRomCode(written.view())));
}

QTEST_GUILESS_MAIN(TestWrittenForms)
#include "tst_written_forms.moc"
