#include <QTest>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>

#include <orvik/core/rom_code_reader.h>
#include <orvik/core/rom_crc.h>

using orvik::RomCodeNotation;
using orvik::TextFault;

Q_DECLARE_METATYPE(RomCodeNotation)
Q_DECLARE_METATYPE(TextFault)

namespace {

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// The one device in all notations: wire order 28 1D 3C 6B 05 00 00, check byte 9B.
const QByteArray kWire = QByteArray::fromHex("281D3C6B050000");
constexpr int kCheck = 0x9B;
constexpr int kNoCheck = -1;

QByteArray ToByteArray(const std::array<std::uint8_t, orvik::kRomCodeDataBytes>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

QString Hex(unsigned byte, bool padded = true) {
  return QString::number(byte, 16).rightJustified(padded ? 2 : 1, QChar('0')).toUpper();
}

QString Describe(const orvik::TextError& error) {
  return QString("fault %1 at %2: %3")
      .arg(int(error.fault))
      .arg(error.position)
      .arg(QString::fromStdString(error.message));
}

}  // namespace

class TestRomCodeText : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void readsCode_data();
  void readsCode();
  void refusesText_data();
  void refusesText();
  void everyNotationOfManyCodesGivesTheWireOrder();
};

void TestRomCodeText::initTestCase() {
  const auto* wire = reinterpret_cast<const std::uint8_t*>(kWire.constData());
  QCOMPARE(orvik::ComputeRomCrc({wire, orvik::kRomCodeDataBytes}), kCheck);
}

void TestRomCodeText::readsCode_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("wire");
  QTest::addColumn<int>("check");
  QTest::addColumn<bool>("reversed");
  QTest::addColumn<RomCodeNotation>("notation");
  const auto separated = RomCodeNotation::kSeparated;
  const auto continuous = RomCodeNotation::kContinuous;
  const auto linux_name = RomCodeNotation::kLinuxName;
  const auto number = RomCodeNotation::kNumber;
  const auto c_array = RomCodeNotation::kCArray;
  const auto owfs_name = RomCodeNotation::kOwfsName;

  QTest::newRow("spaced with check byte")
      << "28 1D 3C 6B 05 00 00 9B" << kWire << kCheck << false << separated;
  QTest::newRow("colons, single-digit bytes")
      << "28:1D:3C:6B:5:0:0:9B" << kWire << kCheck << false << separated;
  QTest::newRow("dots, no check byte")
      << "28.1D.3C.6B.05.00.00" << kWire << kNoCheck << false << separated;
  QTest::newRow("commas with blanks")
      << "28, 1D, 3C, 6B, 05, 00, 00" << kWire << kNoCheck << false << separated;
  QTest::newRow("hyphens") << "28-1D-3C-6B-05-00-00-9B" << kWire << kCheck << false << separated;
  QTest::newRow("tabs, runs of blanks, no-break space")
      << QString("28\t1D  3C") + QChar(0x00A0) + "6B 05 00 00" << kWire << kNoCheck << false
      << separated;
  QTest::newRow("blanks and a line break around") << " \t28 1D 3C 6B 05 00 00 9B\r\n"
                                                  << kWire << kCheck << false << separated;
  QTest::newRow("padded with blanks to the longest text")
      << QString("28 1D 3C 6B 05 00 00").leftJustified(orvik::kMaxRomCodeTextLength) << kWire
      << kNoCheck << false << separated;
  QTest::newRow("0x bytes without braces")
      << "0x28 0x1D 0x3C 0x6B 0x05 0x00 0x00" << kWire << kNoCheck << false << separated;
  QTest::newRow("Russian-layout letters")
      << QString::fromUtf8("28 1в 3с 6и 05 00 00 9и") << kWire << kCheck << false << separated;
  QTest::newRow("continuous with check byte")
      << "281D3C6B0500009B" << kWire << kCheck << false << continuous;
  QTest::newRow("continuous, lower case")
      << "281d3c6b050000" << kWire << kNoCheck << false << continuous;
  QTest::newRow("continuous, capital Russian-layout letters")
      << QString::fromUtf8("281В3С6И0500009И") << kWire << kCheck << false << continuous;
  QTest::newRow("C array") << "{ 0x28, 0x1D, 0x3C, 0x6B, 0x5, 0x0, 0x0, 0x9B }" << kWire << kCheck
                           << false << c_array;
  QTest::newRow("C array, tight, capital X, trailing comma")
      << "{0X28,0X1D,0X3C,0X6B,0X05,0X00,0X00,}" << kWire << kNoCheck << false << c_array;
  QTest::newRow("sysfs name: the ID most significant byte first")
      << "28-0000056b3c1d" << kWire << kNoCheck << false << linux_name;
  QTest::newRow("kernel log name with check byte")
      << "28.0000056b3c1d.9b" << kWire << kCheck << false << linux_name;
  QTest::newRow("OWFS name: the ID in wire order")
      << "28.1D3C6B050000" << kWire << kNoCheck << false << owfs_name;
  QTest::newRow("OWFS name with check byte")
      << "28.1D3C6B050000.9B" << kWire << kCheck << false << owfs_name;
  QTest::newRow("C declaration with its semicolon")
      << "{ 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00 };" << kWire << kNoCheck << false << c_array;
  QTest::newRow("64-bit number, check byte first")
      << "0x9b0000056b3c1d28" << kWire << kCheck << false << number;
  QTest::newRow("56-bit number without check byte")
      << "0X0000056B3C1D28" << kWire << kNoCheck << false << number;
  QTest::newRow("reversed, check byte first")
      << "9B 00 00 05 6B 3C 1D 28" << kWire << kCheck << true << separated;
  QTest::newRow("reversed continuous")
      << "9b0000056b3c1d28" << kWire << kCheck << true << continuous;
  QTest::newRow("reversed C array")
      << "{0x9B, 0x0, 0x0, 0x5, 0x6B, 0x3C, 0x1D, 0x28}" << kWire << kCheck << true << c_array;
  QTest::newRow("number whose digits are in wire order")
      << "0x281D3C6B0500009B" << kWire << kCheck << true << number;
  QTest::newRow("wrong check byte keeps the written order")
      << "28 1D 3C 6B 05 00 00 42" << kWire << 0x42 << false << separated;
  QTest::newRow("wrong check byte in either order keeps the written order")
      << "42 00 00 05 6B 3C 1D 28" << QByteArray::fromHex("420000056B3C1D") << 0x28 << false
      << separated;
  QTest::newRow("wrong check byte of a kernel log name")
      << "28.0000056b3c1d.9c" << kWire << 0x9C << false << linux_name;
  QTest::newRow("right in both orders reads as written")
      << "00 00 00 00 00 00 00 00" << QByteArray(7, '\0') << 0 << false << separated;
  QTest::newRow("another device") << "02 1C B8 01 00 00 00 A2"
                                  << QByteArray::fromHex("021CB801000000") << 0xA2 << false
                                  << separated;
}

void TestRomCodeText::readsCode() {
  QFETCH(QString, text);
  QFETCH(QByteArray, wire);
  QFETCH(int, check);
  QFETCH(bool, reversed);
  QFETCH(RomCodeNotation, notation);

  const orvik::RomCodeTextResult result = orvik::ReadRomCodeText(View(text));
  if (const auto* error = std::get_if<orvik::TextError>(&result))
    QFAIL(qPrintable(Describe(*error)));
  const auto& code = std::get<orvik::RomCode>(result);
  QCOMPARE(ToByteArray(code.bytes).toHex(' '), wire.toHex(' '));
  QCOMPARE(code.check_byte ? int(*code.check_byte) : kNoCheck, check);
  QCOMPARE(code.reversed, reversed);
  QCOMPARE(code.notation, notation);
}

void TestRomCodeText::refusesText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<TextFault>("fault");
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("character");  // empty: the text has none to blame
  const QString none;

  QTest::newRow("empty") << "" << TextFault::kEmpty << 0 << none;
  QTest::newRow("blanks only") << "  \t " << TextFault::kEmpty << 4 << none;
  QTest::newRow("empty braces") << "{ }" << TextFault::kEmpty << 2 << "}";
  QTest::newRow("201 characters") << QString(orvik::kMaxRomCodeTextLength + 1, '0')
                                  << TextFault::kTooLong << 200 << none;
  QTest::newRow("201 UTF-16 units, but 101 characters")
      << QString::fromUcs4(U"\U0001F600").repeated(100) + "0" << TextFault::kTooLong << 100 << none;
  QTest::newRow("a million characters")
      << QString(1'000'000, '0') << TextFault::kTooLong << 200 << none;

  QTest::newRow("G") << "28 1D 3G 6B 05 00 00" << TextFault::kStrayCharacter << 7 << "G";
  QTest::newRow("Cyrillic letter off the keys A-F")
      << QString::fromUtf8("28 1Ж 3C 6B 05 00 00") << TextFault::kStrayCharacter << 4
      << QString::fromUtf8("Ж");
  QTest::newRow("letter in a continuous code")
      << "281D3C6B05000Z" << TextFault::kStrayCharacter << 13 << "Z";
  QTest::newRow("semicolons") << "28;1D;3C;6B;05;00;00" << TextFault::kStrayCharacter << 2 << ";";
  QTest::newRow("Arabic-Indic digit") << QString("28 1D 3C 6B 05 00 0") + QChar(0x0663)
                                      << TextFault::kStrayCharacter << 19 << QString(QChar(0x0663));
  QTest::newRow("emoji is one character")
      << QString("28 1D ") + QString::fromUcs4(U"\U0001F600") + " 3C" << TextFault::kStrayCharacter
      << 6 << QString::fromUcs4(U"\U0001F600");
  QTest::newRow("lone surrogate") << QString("28 ") + QChar(0xD83D) + "1D 3C 6B 05 00 00"
                                  << TextFault::kStrayCharacter << 3 << QString(QChar(0xD83D));
  QTest::newRow("h suffix") << "281D3C6B050000h" << TextFault::kStrayCharacter << 14 << "h";

  QTest::newRow("brace in the middle") << "28 { 1D 3C" << TextFault::kBrace << 3 << "{";
  QTest::newRow("C array never closed")
      << "{ 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00" << TextFault::kBrace << 42 << none;
  QTest::newRow("closing brace alone")
      << "0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00 }" << TextFault::kBrace << 41 << "}";

  QTest::newRow("two separators in a row")
      << "28::1D:3C:6B:05:00:00" << TextFault::kMissingByte << 3 << ":";
  QTest::newRow("separator first")
      << ":28:1D:3C:6B:05:00:00" << TextFault::kMissingByte << 0 << ":";
  QTest::newRow("separator last") << "28:1D:3C:6B:05:00:00:" << TextFault::kMissingByte << 20
                                  << ":";
  QTest::newRow("only a comma may end a C array")
      << "{0x28:0x1D:0x3C:0x6B:0x05:0x00:0x00:}" << TextFault::kMissingByte << 35 << ":";
  QTest::newRow("0x without digits")
      << "0x 0x1D 0x3C 0x6B 0x05 0x00 0x00" << TextFault::kMissingByte << 2 << " ";

  QTest::newRow("colons and a dot")
      << "28:1D.3C:6B:05:00:00" << TextFault::kMixedSeparators << 5 << ".";
  QTest::newRow("commas, then a blank alone")
      << "28, 1D 3C 6B 05 00 00" << TextFault::kMixedSeparators << 6 << " ";
  QTest::newRow("kernel log name with a hyphen and a dot")
      << "28-0000056b3c1d.9b" << TextFault::kMixedSeparators << 15 << ".";

  QTest::newRow("three-digit byte") << "28 1D3 3C 6B 05 00 00" << TextFault::kLongByte << 5 << "3";
  QTest::newRow("digits in a row, then separated bytes")
      << "281D3C6B 05 00 00" << TextFault::kLongByte << 2 << "1";
  QTest::newRow("ID of a Linux name with blanks")
      << "28 0000056b3c1d" << TextFault::kLongByte << 5 << "0";

  QTest::newRow("13 digits in a row") << "281D3C6B05000" << TextFault::kOddDigitCount << 13 << none;
  QTest::newRow("single-digit byte without separators")
      << "281D3C6B500009B" << TextFault::kOddDigitCount << 15 << none;

  QTest::newRow("six bytes") << "28 1D 3C 6B 05 00" << TextFault::kTooFewBytes << 17 << none;
  QTest::newRow("six bytes in a row") << "281D3C6B0500" << TextFault::kTooFewBytes << 12 << none;
  QTest::newRow("one byte") << "28" << TextFault::kTooFewBytes << 2 << none;
  QTest::newRow("sysfs name without family")
      << "-0000056b3c1d" << TextFault::kMissingByte << 0 << "-";
  QTest::newRow("nine bytes") << "28 1D 3C 6B 05 00 00 9B 00" << TextFault::kTooManyBytes << 24
                              << "0";
  QTest::newRow("nine bytes in a row")
      << "281D3C6B0500009B00" << TextFault::kTooManyBytes << 16 << "0";

  QTest::newRow("number of 15 digits")
      << "0x9b0000056b3c1d2" << TextFault::kNumberLength << 17 << none;
  QTest::newRow("number of 17 digits")
      << "0x9b0000056b3c1d28a" << TextFault::kNumberLength << 18 << "a";

  QTest::newRow("0x on the first byte only")
      << "0x28 1D 3C 6B 05 00 00" << TextFault::kPrefix << 5 << "1";
  QTest::newRow("0x on a later byte only")
      << "28 0x1D 3C 6B 05 00 00" << TextFault::kPrefix << 3 << "0";
  QTest::newRow("C array without 0x: could be decimal")
      << "{ 28, 29, 60, 10, 05, 00, 00 }" << TextFault::kPrefix << 2 << "2";
}

void TestRomCodeText::refusesText() {
  QFETCH(QString, text);
  QFETCH(TextFault, fault);
  QFETCH(int, position);
  QFETCH(QString, character);

  const orvik::RomCodeTextResult result = orvik::ReadRomCodeText(View(text));
  const auto* error = std::get_if<orvik::TextError>(&result);
  QVERIFY2(error, "read as a code");
  QVERIFY2(error->fault == fault && error->position == std::size_t(position),
           qPrintable(Describe(*error)));
  const QString blamed = error->character ? QString::fromUcs4(&*error->character, 1) : QString();
  QCOMPARE(blamed, character);
  QVERIFY(!error->message.empty());
}

// Writes codes in each notation the way the tools that print them do, and reads them back.
// The codes are like real devices' (a family of the table, the serial's unused high bytes
// zero), which the reader takes even where a text reads another way round too.
void TestRomCodeText::everyNotationOfManyCodesGivesTheWireOrder() {
  std::mt19937 random(20240531);
  constexpr std::array<std::uint8_t, 6> kFamilies = {0x01, 0x10, 0x22, 0x28, 0x3A, 0x3B};
  for (int round = 0; round < 500; ++round) {
    std::array<std::uint8_t, orvik::kRomCodeBytes> wire{};
    for (auto& byte : wire) byte = static_cast<std::uint8_t>(random());
    wire[0] = kFamilies[random() % kFamilies.size()];
    wire[1] |= 1;                                 // the serial's zeros at one end only
    const std::size_t unused = 1 + random() % 3;  // of the six serial bytes, the highest
    for (std::size_t k = orvik::kRomCodeDataBytes - unused; k < orvik::kRomCodeDataBytes; ++k) {
      wire[k] = 0;
    }
    wire.back() = orvik::ComputeRomCrc(std::span(wire).first(orvik::kRomCodeDataBytes));

    QStringList spaced, short_digits, c_array, reversed;
    for (std::uint8_t byte : wire) {
      spaced << Hex(byte);
      short_digits << Hex(byte, false).toLower();
      c_array << "0x" + Hex(byte, false);
      reversed.prepend(Hex(byte));
    }
    QString linux_id;  // the ID as a number: most significant byte first
    QString wire_id;   // as OWFS writes it: wire order
    for (std::size_t k = orvik::kRomCodeDataBytes - 1; k >= 1; --k) linux_id += Hex(wire[k]);
    for (std::size_t k = 1; k < orvik::kRomCodeDataBytes; ++k) wire_id += Hex(wire[k]);
    const QString family = Hex(wire[0]);
    const QString check = Hex(wire.back());

    struct Written {
      QString text;
      RomCodeNotation notation;
      bool has_check_byte;
      bool reversed;
    };
    const std::array<Written, 11> notations = {{
        {spaced.join(' '), RomCodeNotation::kSeparated, true, false},
        {short_digits.join(':'), RomCodeNotation::kSeparated, true, false},
        {spaced.join(QString()), RomCodeNotation::kContinuous, true, false},
        {"{ " + c_array.join(", ") + " }", RomCodeNotation::kCArray, true, false},
        {family + "-" + linux_id.toLower(), RomCodeNotation::kLinuxName, false, false},
        {(family + "." + linux_id + "." + check).toLower(), RomCodeNotation::kLinuxName, true,
         false},
        {(family + "." + linux_id + " crc " + check).toLower(), RomCodeNotation::kLinuxName, true,
         false},
        {family + "." + wire_id + "." + check, RomCodeNotation::kOwfsName, true, false},
        {family + "." + wire_id + check, RomCodeNotation::kOwfsName, true, false},
        {("0x" + check + linux_id + family).toLower(), RomCodeNotation::kNumber, true, false},
        {reversed.join(' '), RomCodeNotation::kSeparated, true, true},
    }};
    // A code whose bytes backwards also make a right check byte is read as written.
    std::array<std::uint8_t, orvik::kRomCodeBytes> backwards{};
    std::reverse_copy(wire.begin(), wire.end(), backwards.begin());
    const bool ambiguous =
        orvik::ComputeRomCrc(std::span(backwards).first(orvik::kRomCodeDataBytes)) ==
        backwards.back();

    for (const Written& written : notations) {
      if (ambiguous && written.reversed) continue;
      const QString& text = written.text;
      const orvik::RomCodeTextResult result = orvik::ReadRomCodeText(View(text));
      const auto* code = std::get_if<orvik::RomCode>(&result);
      QVERIFY2(code, qPrintable(text));
      QVERIFY2(std::equal(code->bytes.begin(), code->bytes.end(), wire.begin()), qPrintable(text));
      const std::optional<std::uint8_t> expected_check =
          written.has_check_byte ? std::optional(wire.back()) : std::nullopt;
      QVERIFY2(code->check_byte == expected_check, qPrintable(text));
      QVERIFY2(code->reversed == written.reversed, qPrintable(text));
      QVERIFY2(code->notation == written.notation, qPrintable(text));
    }
  }
}

QTEST_GUILESS_MAIN(TestRomCodeText)
#include "tst_rom_code_text.moc"
