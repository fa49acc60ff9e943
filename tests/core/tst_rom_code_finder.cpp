#include <QTest>

#include <string>

#include <orvik/core/family_names.h>
#include <orvik/core/rom_code_reader.h>

using orvik::CheckByteVerdict;
using orvik::RomCodeNotation;
using orvik::TextFault;

Q_DECLARE_METATYPE(CheckByteVerdict)
Q_DECLARE_METATYPE(RomCodeNotation)
Q_DECLARE_METATYPE(TextFault)

namespace {

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// "28 1D 3C 6B 05 00 00 9B": the canonical form, which the tables use for every code.
QString Canonical(const orvik::RomCode& code) {
  const orvik::HexBytesText text = orvik::TextOf(code);
  return QString::fromLatin1(text.view().data(), qsizetype(text.view().size()));
}

QString Describe(const orvik::NotOneRomCode& not_one) {
  return QString("fault %1 at %2: %3")
      .arg(int(not_one.error.fault))
      .arg(not_one.error.position)
      .arg(QString::fromStdString(not_one.error.message));
}

constexpr auto kRight = CheckByteVerdict::kRight;
constexpr auto kWrong = CheckByteVerdict::kWrong;
constexpr auto kAbsent = CheckByteVerdict::kAbsent;

const QString kMinus = QString(QChar(0x2212));
const QString kEnDash = QString(QChar(0x2013));
const QString kNoBreak = QString(QChar(0x00A0));
const QString kZeroWidth = QString(QChar(0x200B));

}  // namespace

class TestRomCodeFinder : public QObject {
  Q_OBJECT

 private slots:
  void readsLineOfRealTool_data();
  void readsLineOfRealTool();
  void evidenceDecides_data();
  void evidenceDecides();
  void refusesTextWithoutOneCode_data();
  void refusesTextWithoutOneCode();
  void twoCodesNameBoth();
  void familyGivenForBareId();
  void tasmotaLineOfTwoSensors();
  void findsEveryCodeInKernelLog();
  void freeTextTakesBareNumbersOnlyWithRightCheckByte_data();
  void freeTextTakesBareNumbersOnlyWithRightCheckByte();
  void distinctCodesKeepTheFirstOccurrence();
  void arraySplitOverLinesNeedsEveryLineRead();
  void longRunOfShortWordsIsReadWhole();
  void positionsCountCharacters();
  void namesFamilies_data();
  void namesFamilies();
};

// Lines as the programs people use with 1-Wire devices print them, copied whole.
void TestRomCodeFinder::readsLineOfRealTool_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("code");  // wire order, canonical form
  QTest::addColumn<CheckByteVerdict>("verdict");
  QTest::addColumn<RomCodeNotation>("notation");

  const auto owfs = RomCodeNotation::kOwfsName;
  const auto kernel = RomCodeNotation::kLinuxName;
  const auto separated = RomCodeNotation::kSeparated;
  const auto continuous = RomCodeNotation::kContinuous;
  const QString e339 = "28 E3 39 66 04 00 00";

  QTest::newRow("kernel attach line")
      << "w1_master_driver w1_bus_master1: Attaching one wire slave 28.02161f7444ee crc 9b"
      << "28 EE 44 74 1F 16 02 9B" << kRight << kernel;
  QTest::newRow("kernel: family not registered")
      << "w1_master_driver w1_bus_master1: Family 43 for 43.000000478756.e0 is not registered."
      << "43 56 87 47 00 00 00 E0" << kRight << kernel;
  QTest::newRow("sysfs path") << "/sys/bus/w1/devices/28-00000478d75e/w1_slave"
                              << "28 5E D7 78 04 00 00" << kAbsent << kernel;
  QTest::newRow("sysfs name with a Unicode minus") << "28" + kMinus + "00000478d75e"
                                                   << "28 5E D7 78 04 00 00" << kAbsent << kernel;
  QTest::newRow("sysfs name with an en dash in a sentence")
      << "my sensor is 28" + kEnDash + "00000478d75e, in the attic"
      << "28 5E D7 78 04 00 00" << kAbsent << kernel;
  QTest::newRow("OWFS f.i") << "28.E33966040000" << e339 << kAbsent << owfs;
  QTest::newRow("OWFS f.i.c") << "10.67C6697351FF.8D"
                              << "10 67 C6 69 73 51 FF 8D" << kRight << owfs;
  QTest::newRow("OWFS f.ic") << "28.E339660400001E" << e339 + " 1E" << kRight << owfs;
  QTest::newRow("OWFS fi.c") << "28E33966040000.1E" << e339 + " 1E" << kRight << owfs;
  QTest::newRow("OWFS fic") << "28E339660400001E" << e339 + " 1E" << kRight << continuous;
  QTest::newRow("OWFS device path") << "/28.E33966040000" << e339 << kAbsent << owfs;
  QTest::newRow("OWFS uncached path")
      << "/uncached/bus.0/28.E33966040000/temperature" << e339 << kAbsent << owfs;
  QTest::newRow("owfs mount path") << "/mnt/1wire/28.057F35050000/temperature"
                                   << "28 05 7F 35 05 00 00" << kAbsent << owfs;
  QTest::newRow("JSON value") << R"({"sensor": "28.E33966040000", "temp": 21.5})" << e339 << kAbsent
                              << owfs;
  QTest::newRow("config value") << "deviceId=28.FF6A8D741604"
                                << "28 FF 6A 8D 74 16 04" << kAbsent << owfs;
  QTest::newRow("DigiTemp listing") << "ROM #0 : 28ECEDC7050000F6"
                                    << "28 EC ED C7 05 00 00 F6" << kRight << continuous;
  QTest::newRow("DigiTemp with description") << "28ECEDC7050000F6 : DS18B20 Temperature Sensor"
                                             << "28 EC ED C7 05 00 00 F6" << kRight << continuous;
  QTest::newRow("Arduino OneWire example, one-digit bytes")
      << "ROM = 28 9 8A B4 6 0 0 B0"
      << "28 09 8A B4 06 00 00 B0" << kRight << separated;
  QTest::newRow("Flipper key file") << "Rom Data: 14 75 3A 07 09 00 00 4D"
                                    << "14 75 3A 07 09 00 00 4D" << kRight << separated;
  QTest::newRow("ESPHome address")
      << "[D][dallas.sensor:076]:   address: 0x1c0000031edd2a28"
      << "28 2A DD 1E 03 00 00 1C" << kRight << RomCodeNotation::kNumber;
  QTest::newRow("C declaration with its semicolon")
      << "DeviceAddress insideThermometer = { 0x28, 0x1D, 0x39, 0x31, 0x2, 0x0, 0x0, 0xF0 };"
      << "28 1D 39 31 02 00 00 F0" << kRight << RomCodeNotation::kCArray;
  QTest::newRow("MicroPython bytearray")
      << R"(bytearray(b'(\x82\x9b\x94\x05\x00\x00\x87'))"
      << "28 82 9B 94 05 00 00 87" << kRight << RomCodeNotation::kBytesRepr;
  QTest::newRow("Python bytes, double quotes, an escaped quote")
      << R"(rom: b"\x10\x27\x00\x00\x00\x00\x00'")"
      << "10 27 00 00 00 00 00 27" << kWrong << RomCodeNotation::kBytesRepr;
  QTest::newRow("CircuitPython list of hex strings")
      << "['0x28', '0xaa', '0x3e', '0x7c', '0x1a', '0x13', '0x2', '0x34']"
      << "28 AA 3E 7C 1A 13 02 34" << kRight << RomCodeNotation::kHexStringList;
  QTest::newRow("list of decimal bytes")
      << "[40, 250, 108, 185, 26, 25, 1, 177]"
      << "28 FA 6C B9 1A 19 01 B1" << kRight << RomCodeNotation::kDecimalList;
  QTest::newRow("curly quotes and a minus from a web page")
      << QString::fromUtf8("the sensor \u201C28\u221200000478d75e\u201D reads 21.5")
      << "28 5E D7 78 04 00 00" << kAbsent << kernel;
  QTest::newRow("no-break and zero-width spaces")
      << "ROM:" + kNoBreak + "28" + kZeroWidth + " 1D 3C 6B 05 00 00 9B"
      << "28 1D 3C 6B 05 00 00 9B" << kRight << separated;
  QTest::newRow("the same code twice is one code")
      << "28.E33966040000 is /mnt/1wire/28.E33966040000" << e339 << kAbsent << owfs;
  QTest::newRow("the same code twice and nothing else")
      << "28ECEDC7050000F6 28ECEDC7050000F6"
      << "28 EC ED C7 05 00 00 F6" << kRight << continuous;
  QTest::newRow("hex-looking words around: of, add, DS18B20, crc, Data")
      << "Data of add DS18B20 crc: 28 1D 3C 6B 05 00 00 9B"
      << "28 1D 3C 6B 05 00 00 9B" << kRight << separated;
  QTest::newRow("wrong check byte among words") << "ROM = 28 9 8A B4 6 0 0 B1"
                                                << "28 09 8A B4 06 00 00 B1" << kWrong << separated;
  QTest::newRow("whole code with the letters of typing")
      << QString::fromUtf8("28 1в 3с 6и 05 00 00 9и") << "28 1D 3C 6B 05 00 00 9B" << kRight
      << separated;

  // A number or index before the code, and other words glued to it by another separator.
  QTest::newRow("an index and a colon before the bytes")
      << "3: 28 FF 64 0E 74 1F D4 E0"
      << "28 FF 64 0E 74 1F D4 E0" << kRight << separated;
  QTest::newRow("an ESP32 listing: an index, then the code as a 64-bit number")
      << "2 : 9b0000056b3c1d28"
      << "28 1D 3C 6B 05 00 00 9B" << kRight << continuous;
  QTest::newRow("a DigiTemp rc line: a number, then bytes with 0x")
      << "ROM 1 0x28 0x1D 0x3C 0x6B 0x05 0x00 0x00 0x9B"
      << "28 1D 3C 6B 05 00 00 9B" << kRight << separated;
  QTest::newRow("a letter glued to the run by a comma")
      << R"("label":"B,28-1D-3C-6B-05-00-00-9B")"
      << "28 1D 3C 6B 05 00 00 9B" << kRight << separated;
  QTest::newRow("a sign ends a word: a temperature after the code")
      << QString::fromUtf8("28 1D 3C 6B 05 00 00 9B 21.5\u00B0C") << "28 1D 3C 6B 05 00 00 9B"
      << kRight << separated;
  QTest::newRow("the numero sign before the family code")
      << QString::fromUtf8("\u211628 1D 3C 6B 05 00 00 9B") << "28 1D 3C 6B 05 00 00 9B" << kRight
      << separated;
  QTest::newRow("the check byte first, a label between")
      << "9B ROM 00 00 05 6B 3C 1D 28"
      << "28 1D 3C 6B 05 00 00 9B" << kRight << separated;
  QTest::newRow("em spaces between the bytes")
      << QString::fromUtf8("28\u20031D\u20033C\u20036B\u200305\u200300\u200300\u20039B")
      << "28 1D 3C 6B 05 00 00 9B" << kRight << separated;
  QTest::newRow("a Python tuple of decimal bytes")
      << "(40, 250, 108, 185, 26, 25, 1, 177)"
      << "28 FA 6C B9 1A 19 01 B1" << kRight << RomCodeNotation::kDecimalList;
  // Tasmota's JSON: the 48-bit ID as a number, the family named by the sensor's key.
  QTest::newRow("Tasmota JSON, DS18B20")
      << R"({"DS18B20-1":{"Id":"011543E249BA","Temperature":21.5}})"
      << "28 BA 49 E2 43 15 01" << kAbsent << RomCodeNotation::kTasmotaJson;
  QTest::newRow("Tasmota JSON, DS18S20 without an index")
      << R"({"DS18S20":{"Id":"000802C8C17E","Temperature":19.1}})"
      << "10 7E C1 C8 02 08 00" << kAbsent << RomCodeNotation::kTasmotaJson;
  QTest::newRow("Tasmota JSON, DS1822")
      << R"("DS1822-2":{"Id":"00000A1B2C3D","Temperature":20.0})"
      << "22 3D 2C 1B 0A 00 00" << kAbsent << RomCodeNotation::kTasmotaJson;
  QTest::newRow("Tasmota JSON, MAX31850")
      << R"({"MAX31850-1":{"Id":"0000000F1E2D","Temperature":230.0}})"
      << "3B 2D 1E 0F 00 00 00" << kAbsent << RomCodeNotation::kTasmotaJson;
  QTest::newRow("a sentence of short words before the label")
      << "we got it at the lab and the ROM is 28 1D 3C 6B 05 00 00 9B"
      << "28 1D 3C 6B 05 00 00 9B" << kRight << separated;
  QTest::newRow("Python bytes with every named escape")
      << R"(b'(\r\n\t\\\'"\x8a')"
      << "28 0D 0A 09 5C 27 22 8A" << kRight << RomCodeNotation::kBytesRepr;
}

void TestRomCodeFinder::readsLineOfRealTool() {
  QFETCH(QString, text);
  QFETCH(QString, code);
  QFETCH(CheckByteVerdict, verdict);
  QFETCH(RomCodeNotation, notation);

  const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(View(text));
  if (const auto* not_one = std::get_if<orvik::NotOneRomCode>(&read))
    QFAIL(qPrintable(Describe(*not_one)));
  const auto& found = std::get<orvik::FoundRomCode>(read);
  QCOMPARE(Canonical(found.code), code);
  QCOMPARE(found.verdict, verdict);
  QCOMPARE(found.code.notation, notation);
  QVERIFY(!found.uncertain);
}

// Each step of the evidence order, pinned by a row where it alone decides.
void TestRomCodeFinder::evidenceDecides_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("code");
  QTest::addColumn<bool>("uncertain");
  QTest::addColumn<QString>("other");  // the other reading, when uncertain

  const QString none;
  QTest::newRow("1. right check byte decides a name of digits only")
      << "28.747194889464.31"
      << "28 64 94 88 94 71 74 31" << false << none;
  // Only the kernel writes lower case, only OWFS upper case: the other order's check byte,
  // right by chance after a typo, does not make the typo right.
  QTest::newRow("1. an upper-case name is OWFS's, whatever the kernel's order gives")
      << "28.02161F7444EE.9B"
      << "28 02 16 1F 74 44 EE 9B" << false << none;
  QTest::newRow("1. a lower-case name is the kernel's, whatever OWFS's order gives")
      << "10.67c6697351ff.8d"
      << "10 FF 51 73 69 C6 67 8D" << false << none;
  QTest::newRow("1. the other way round only where it is a device: family A8 is none")
      << "C6566C39A3504AA8"
      << "C6 56 6C 39 A3 50 4A A8" << false << none;
  QTest::newRow("1. both ways right: the family of a device decides")
      << "CF 00 00 10 EF 5E 61 22"
      << "22 61 5E EF 10 00 00 CF" << false << none;
  QTest::newRow("1. right check byte beats the written order")
      << "9B 00 00 05 6B 3C 1D 28"
      << "28 1D 3C 6B 05 00 00 9B" << false << none;
  QTest::newRow("1. right check byte beats the decimal convention of lists")
      << "[28, 56, 09, 67, 45, 00, 00, 63]"
      << "28 56 09 67 45 00 00 63" << false << none;
  // A serial's unused bytes are its most significant ones: last in wire order.
  QTest::newRow("2. zeros: digits of a name without its check byte")
      << "28.000004787560"
      << "28 60 75 78 04 00 00" << false << none;
  QTest::newRow("2. zeros: digits only, check byte wrong both ways")
      << "28.000004787560.00"
      << "28 60 75 78 04 00 00 00" << false << none;
  QTest::newRow("2. zeros: mixed case, check byte wrong both ways")
      << "28.0000056B3c1d.9c"
      << "28 1D 3C 6B 05 00 00 9C" << false << none;
  QTest::newRow("2. zeros: a sysfs name typed without its hyphen")
      << "280000056b3c1d"
      << "28 1D 3C 6B 05 00 00" << false << none;
  QTest::newRow("2. zeros: digits in a row in wire order")
      << "281d3c6b050000"
      << "28 1D 3C 6B 05 00 00" << false << none;
  QTest::newRow("2. upper case is OWFS") << "28.E33966040000.1F"
                                         << "28 E3 39 66 04 00 00 1F" << false << none;
  QTest::newRow("2. lower case is the kernel") << "28.0000056b3c1d.9c"
                                               << "28 1D 3C 6B 05 00 00 9C" << false << none;
  QTest::newRow("2. crc xx is the kernel") << "slave 28.000004787560 crc 00"
                                           << "28 60 75 78 04 00 00 00" << false << none;
  QTest::newRow("2. no check byte at all is OWFS") << "28.123456789012"
                                                   << "28 12 34 56 78 90 12" << false << none;
  QTest::newRow("2. the written order of a run of bytes")
      << "42 00 00 05 6B 3C 1D 28"
      << "42 00 00 05 6B 3C 1D 28" << false << none;
  QTest::newRow("2. a list without 0x or letters is decimal")
      << "[40, 25, 10, 18, 26, 25, 1, 17]"
      << "28 19 0A 12 1A 19 01 11" << false << none;
  QTest::newRow("3. digits only, no zeros, check byte wrong both ways")
      << "28.123456789012.00"
      << "28 12 90 78 56 34 12 00" << true << "28 12 34 56 78 90 12 00";
  QTest::newRow("3. mixed case, no zeros, check byte wrong both ways")
      << "28.1A2b3C4d5E6f.00"
      << "28 6F 5E 4D 3C 2B 1A 00" << true << "28 1A 2B 3C 4D 5E 6F 00";
}

void TestRomCodeFinder::evidenceDecides() {
  QFETCH(QString, text);
  QFETCH(QString, code);
  QFETCH(bool, uncertain);
  QFETCH(QString, other);

  const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(View(text));
  if (const auto* not_one = std::get_if<orvik::NotOneRomCode>(&read))
    QFAIL(qPrintable(Describe(*not_one)));
  const auto& found = std::get<orvik::FoundRomCode>(read);
  QCOMPARE(Canonical(found.code), code);
  QCOMPARE(found.uncertain, uncertain);
  QCOMPARE(found.other_reading ? Canonical(*found.other_reading) : QString(), other);
}

void TestRomCodeFinder::refusesTextWithoutOneCode_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<TextFault>("fault");
  QTest::addColumn<int>("position");

  QTest::newRow("a log line without a code")
      << "w1_master_driver w1_bus_master1: Searching the 1-Wire LAN" << TextFault::kNoCode << 57;
  QTest::newRow("device words only") << "DS18B20 Temperature Sensor" << TextFault::kNoCode << 26;
  QTest::newRow("a label and too few bytes")
      << "Rom Data: 01 7B 3A 07 09 00" << TextFault::kNoCode << 27;
  QTest::newRow("a hexdump line is no code")
      << "data: 28 1D 3C 6B 05 00 00 9B 00 11 22 33 44 55 66 77" << TextFault::kNoCode << 53;
  QTest::newRow("a MAC address is no code")
      << "ether 00:1a:2b:3c:4d:5e" << TextFault::kNoCode << 23;
  QTest::newRow("bytes with mixed separators are no code")
      << "ROM 28:1D 3C 6B 05 00 00 9B" << TextFault::kNoCode << 27;
  QTest::newRow("a version number is no code")
      << "version 1.2.3.4.5.6.7" << TextFault::kNoCode << 21;
  QTest::newRow("a name glued into a longer dotted one")
      << "release 1.28.E33966040000" << TextFault::kNoCode << 25;
  QTest::newRow("a bare ID needs a family") << R"("Id":"011543E249BA")" << TextFault::kBareId << 6;
  QTest::newRow("a whole code written wrong keeps its own fault")
      << "28 1D 3C 6B 05 00 00 9B 00" << TextFault::kTooManyBytes << 24;
  QTest::newRow("two codes") << "28.E33966040000 and 10.67C6697351FF.8D" << TextFault::kTwoCodes
                             << 20;

  // A typo is an error at the typo, also inside a copied line; a word that could be a byte,
  // glued to seven, is one of them written wrong, and never shifts the code.
  QTest::newRow("a letter for a digit in the first byte")
      << "2O 1D 3C 6B 05 00 00 9B" << TextFault::kStrayCharacter << 1;
  QTest::newRow("a letter before the first byte")
      << "g28 1D 3C 6B 05 00 00 9B" << TextFault::kStrayCharacter << 0;
  QTest::newRow("a letter in the last byte")
      << "28 44 20 82 3C FD E6 DG" << TextFault::kStrayCharacter << 22;
  QTest::newRow("a letter in the check byte")
      << "28 1D 3C 6B 05 00 00 9G" << TextFault::kStrayCharacter << 22;
  QTest::newRow("O for 0 in a DigiTemp line")
      << "ROM #0 : 281D3C6BO5OOOO9B" << TextFault::kStrayCharacter << 17;
  QTest::newRow("O for 0 in a sentence")
      << "the sensor is 28 1D 3C 6B 05 OO 00 9B, I think" << TextFault::kStrayCharacter << 29;
  QTest::newRow("O for 0 in a sysfs name")
      << "at /sys/bus/w1/devices/28-0000O56b3c1d/w1_slave" << TextFault::kStrayCharacter << 30;
  QTest::newRow("a third digit in a line")
      << "ROM = 28 44 200 82 3C FD E6 D0" << TextFault::kLongByte << 14;
  QTest::newRow("a stray byte before the code")
      << "1 28 1D 3C 6B 05 00 00 9B" << TextFault::kTooManyBytes << 23;
  QTest::newRow("a typo after em spaces is the typo's")
      << QString::fromUtf8("28\u20031D\u20033C\u20036B\u2003O5\u200300\u200300\u20039B")
      << TextFault::kStrayCharacter << 12;
  QTest::newRow("an ideographic space alone is blank")
      << QString::fromUtf8("\u3000") << TextFault::kEmpty << 1;
  QTest::newRow("a decimal byte of 256 is none")
      << "[40, 256, 108, 185, 26, 25, 1, 177]" << TextFault::kLongByte << 7;
}

void TestRomCodeFinder::refusesTextWithoutOneCode() {
  QFETCH(QString, text);
  QFETCH(TextFault, fault);
  QFETCH(int, position);

  const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(View(text));
  const auto* not_one = std::get_if<orvik::NotOneRomCode>(&read);
  if (!not_one) QFAIL(qPrintable("read " + Canonical(std::get<orvik::FoundRomCode>(read).code)));
  QVERIFY2(not_one->error.fault == fault && not_one->error.position == std::size_t(position),
           qPrintable(Describe(*not_one)));
  QVERIFY(!not_one->error.message.empty());
}

void TestRomCodeFinder::twoCodesNameBoth() {
  const QString text = "found 28-00000478d75e, then 10.67C6697351FF.8D, then 28-00000478d75e";
  const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(View(text));
  const auto* not_one = std::get_if<orvik::NotOneRomCode>(&read);
  QVERIFY(not_one);
  QCOMPARE(not_one->error.fault, TextFault::kTwoCodes);
  QCOMPARE(not_one->codes.size(), 2u);
  QCOMPARE(Canonical(not_one->codes[0].code), QString("28 5E D7 78 04 00 00"));
  QCOMPARE(not_one->codes[0].position, 6u);
  QCOMPARE(Canonical(not_one->codes[1].code), QString("10 67 C6 69 73 51 FF 8D"));
  QCOMPARE(not_one->codes[1].position, 28u);
  const QString message = QString::fromStdString(not_one->error.message);
  QVERIFY2(message.contains("28 5E D7 78 04 00 00") && message.contains("10 67 C6 69 73 51 FF 8D"),
           qPrintable(message));
}

// The second sensor of a Tasmota line takes its family from its own key.
void TestRomCodeFinder::tasmotaLineOfTwoSensors() {
  const QString line = R"({"DS18B20-1":{"Id":"011543E249BA","Temperature":21.5},)"
                       R"("DS18S20-2":{"Id":"000802C8C17E","Temperature":19.1}})";
  const auto found = orvik::FindRomCodes(View(line));
  QCOMPARE(found.size(), 2u);
  QCOMPARE(Canonical(found[0].code), QString("28 BA 49 E2 43 15 01"));
  QCOMPARE(Canonical(found[1].code), QString("10 7E C1 C8 02 08 00"));
  // A family given beats the one named.
  const auto given = orvik::FindRomCodes(View(line), {.family = 0x22});
  QCOMPARE(given.size(), 2u);
  QCOMPARE(Canonical(given[0].code), QString("22 BA 49 E2 43 15 01"));
  QCOMPARE(given[0].code.notation, RomCodeNotation::kBareId);
}

void TestRomCodeFinder::familyGivenForBareId() {
  const QString tasmota = R"({"DS18B20":{"Id":"011543E249BA","Temperature":21.4}})";
  const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(View(tasmota), {.family = 0x28});
  const auto* found = std::get_if<orvik::FoundRomCode>(&read);
  QVERIFY(found);
  // The serial number most significant byte first: wire order is the other way round.
  QCOMPARE(Canonical(found->code), QString("28 BA 49 E2 43 15 01"));
  QCOMPARE(found->code.notation, RomCodeNotation::kBareId);
  QCOMPARE(found->position, 18u);
  QCOMPARE(found->length, 12u);
}

// A kernel log as dmesg prints it: the codes, where they stand, and nothing from the
// timestamps, the addresses and the register dump around them.
void TestRomCodeFinder::findsEveryCodeInKernelLog() {
  const QString log =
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
  const std::vector<orvik::FoundRomCode> found = orvik::FindRomCodes(View(log));
  QStringList codes;
  for (const auto& code : found) {
    codes << QString("%1 at %2")
                 .arg(Canonical(code.code))
                 .arg(log.mid(int(code.position), int(code.length)));
  }
  QCOMPARE(codes, QStringList({
                      "28 EE 44 74 1F 16 02 9B at 28.02161f7444ee crc 9b",
                      "43 56 87 47 00 00 00 E0 at 43.000000478756.e0",
                      "28 EE 44 74 1F 16 02 9B at 28.02161f7444ee crc 9b",
                  }));
  QCOMPARE(orvik::DistinctRomCodes(found).size(), 2u);
}

// In free text a bare run of digits is any number until its check byte is right; the
// one-code reader, whose text is meant to hold a code, takes it as it is.
void TestRomCodeFinder::freeTextTakesBareNumbersOnlyWithRightCheckByte_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("found");

  QTest::newRow("16 digits, right") << "sensor 28ECEDC7050000F6 ok" << true;
  QTest::newRow("16 digits, wrong") << "sensor 28ECEDC7050000F7 ok" << false;
  QTest::newRow("14 digits, no check byte") << "sensor 28ECEDC7050000 ok" << false;
  QTest::newRow("bytes, right") << "ROM = 28 9 8A B4 6 0 0 B0" << true;
  QTest::newRow("bytes, wrong") << "seen 28 9 8A B4 6 0 0 B1 here" << false;
  // A label says the bytes after it are a code, whatever their check byte.
  QTest::newRow("bytes, wrong, after a label") << "ROM = 28 9 8A B4 6 0 0 B1" << true;
  QTest::newRow("a 0x list, wrong, after a label")
      << "Address: 0x28, 0xFF, 0x64, 0x1D, 0x92, 0x16, 0x03, 0x8D" << true;
  QTest::newRow("a Flipper line, wrong") << "Rom Data: 14 75 3A 07 09 00 00 4E" << true;
  QTest::newRow("a JSON key names it") << R"("sensor_id": "28-FF-64-1D-92-16-03-8C")" << true;
  QTest::newRow("a 0x list says what it is")
      << "got 0x28, 0xFF, 0x64, 0x1D, 0x92, 0x16, 0x03, 0x8D" << true;
  QTest::newRow("zeros have a right check byte, but no family")
      << "RAX: 0000000000000000 ok" << false;
  QTest::newRow("decimal list, wrong") << "[1, 2, 3, 4, 5, 6, 7, 8]" << false;
  QTest::newRow("names need no check byte") << "at /mnt/1wire/28.057F35050000/" << true;
  QTest::newRow("bytes literals, whose b is a hex digit too") << R"(>>> ds.scan()
[bytearray(b'(\x82\x9b\x94\x05\x00\x00\x87')])" << true;
  QTest::newRow("C arrays need no check byte")
      << "x = {0x28, 0x1D, 0x3C, 0x6B, 0x5, 0x0, 0x0};" << true;
}

void TestRomCodeFinder::freeTextTakesBareNumbersOnlyWithRightCheckByte() {
  QFETCH(QString, text);
  QFETCH(bool, found);
  QCOMPARE(orvik::FindRomCodes(View(text)).size(), found ? 1u : 0u);
  QVERIFY(std::holds_alternative<orvik::FoundRomCode>(orvik::ReadOneRomCode(View(text))));
}

void TestRomCodeFinder::distinctCodesKeepTheFirstOccurrence() {
  const QString text = "10.67C6697351FF.8D 28.E33966040000 10.67C6697351FF.8D 28.E33966040000.1E";
  const auto distinct = orvik::DistinctRomCodes(orvik::FindRomCodes(View(text)));
  QCOMPARE(distinct.size(), 3u);  // with and without its check byte are two texts
  QCOMPARE(distinct[0].position, 0u);
  QCOMPARE(distinct[1].position, 19u);
  QCOMPARE(distinct[2].position, 54u);
}

// Passing over lines without a code is what makes a search of a large log quick; a C array
// split over lines, each too short to hold a code, is found only when every line is read.
void TestRomCodeFinder::arraySplitOverLinesNeedsEveryLineRead() {
  const QString text =
      "DeviceAddress t = {\n  0x28, 0x1D, 0x39, 0x31,\n  0x02, 0x00, 0x00, 0xF0\n};";
  QCOMPARE(orvik::FindRomCodes(View(text)).size(), 0u);
  orvik::FindOptions every_line_read;
  every_line_read.pass_over_lines_without_code = false;
  const auto every_line = orvik::FindRomCodes(View(text), every_line_read);
  QCOMPARE(every_line.size(), 1u);
  QCOMPARE(Canonical(every_line[0].code), QString("28 1D 39 31 02 00 00 F0"));
  const orvik::OneRomCodeResult one = orvik::ReadOneRomCode(View(text));
  QVERIFY(std::holds_alternative<orvik::FoundRomCode>(one));
}

// Short words and bytes make one long run, read a part at a time; where the search starts
// (the whole line, or past what holds no code) changes nothing.
void TestRomCodeFinder::longRunOfShortWordsIsReadWhole() {
  const QString text =
      "the ROM of one is 28 1D 3C 6B 05 00 00 9B and of two it is 10 67 C6 69 73 51 FF 8D, "
      "so is ROM 28 E3 39 66 04 00 00 1E";
  orvik::FindOptions every_line_read;
  every_line_read.pass_over_lines_without_code = false;
  for (const orvik::FindOptions& options : {orvik::FindOptions{}, every_line_read}) {
    const auto found = orvik::FindRomCodes(View(text), options);
    QCOMPARE(found.size(), 3u);
    QCOMPARE(Canonical(found[0].code), QString("28 1D 3C 6B 05 00 00 9B"));
    QCOMPARE(Canonical(found[1].code), QString("10 67 C6 69 73 51 FF 8D"));
    QCOMPARE(Canonical(found[2].code), QString("28 E3 39 66 04 00 00 1E"));
  }
}

// An emoji is two UTF-16 units but one character, as TextError counts them.
void TestRomCodeFinder::positionsCountCharacters() {
  const QString text = QString::fromUcs4(U"\U0001F321 ") + "28.E33966040000";
  const auto found = orvik::FindRomCodes(View(text));
  QCOMPARE(found.size(), 1u);
  QCOMPARE(found[0].position, 2u);
  QCOMPARE(found[0].length, 15u);
}

// The whole table, written out: a wrong row anywhere would name a device wrongly.
void TestRomCodeFinder::namesFamilies_data() {
  QTest::addColumn<int>("family");
  QTest::addColumn<QString>("name");  // empty: not in the table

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
  for (const auto& [family, name] : families) {
    QTest::addRow("%02X %s", family, name) << family << QString(name);
  }
  QTest::newRow("first code, not a family") << 0x00 << QString();
  QTest::newRow("unknown, between two known") << 0x03 << QString();
  QTest::newRow("past the last family") << 0xFF << QString();
}

void TestRomCodeFinder::namesFamilies() {
  QFETCH(int, family);
  QFETCH(QString, name);
  const auto found = orvik::FamilyName(static_cast<std::uint8_t>(family));
  QCOMPARE(found ? QString::fromUtf8(found->data(), qsizetype(found->size())) : QString(), name);
}

QTEST_GUILESS_MAIN(TestRomCodeFinder)
#include "tst_rom_code_finder.moc"
