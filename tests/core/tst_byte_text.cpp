#include <QTest>

#include <string>

#include <orvik/core/byte_text.h>

namespace {

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

class TestByteText : public QObject {
  Q_OBJECT

 private slots:
  void parseBoxByte_data();
  void parseBoxByte();
  void formatByteText_data();
  void formatByteText();
  void everyByteSurvivesFormatAndParse();
};

void TestByteText::parseBoxByte_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("value");
  QTest::newRow("empty") << "" << 0;
  QTest::newRow("0") << "0" << 0;
  QTest::newRow("7") << "7" << 7;
  QTest::newRow("single letter digit") << "A" << 10;
  QTest::newRow("lower case is a digit too") << "a" << 10;
  QTest::newRow("0F") << "0F" << 15;
  QTest::newRow("1C") << "1C" << 28;
  QTest::newRow("largest") << "FF" << 255;
  QTest::newRow("mixed case") << "fA" << 250;
  QTest::newRow("colon ends the number") << "1:" << 1;
  QTest::newRow("colon alone") << ":" << 0;
  QTest::newRow("colon first") << ":5" << 0;
  QTest::newRow("at sign right after F") << "F@" << 15;
  QTest::newRow("G is no digit") << "G1" << 0;
  QTest::newRow("only two characters are read") << "1234" << 0x12;
  QTest::newRow("blank first ends the number") << " 5" << 0;
  QTest::newRow("blank second ends the number") << "5 " << 5;
  QTest::newRow("no 0x prefix") << "0xff" << 0;
  QTest::newRow("no sign") << "+f" << 0;
  QTest::newRow("Arabic-Indic digit") << QString(QChar(0x0663)) << 0;
  QTest::newRow("fullwidth A") << QString(QChar(0xFF21)) << 0;
  QTest::newRow("letter whose low byte is A") << QString(QChar(0x0141)) << 0;
  QTest::newRow("Cyrillic a is no digit") << QString(QChar(0x0430)) << 0;
  QTest::newRow("digit then non-Latin letter") << QString("1") + QChar(0x0441) << 1;
}

void TestByteText::parseBoxByte() {
  QFETCH(QString, text);
  QFETCH(int, value);
  QCOMPARE(orvik::ParseBoxByte(View(text)), value);
}

void TestByteText::formatByteText_data() {
  QTest::addColumn<int>("value");
  QTest::addColumn<QString>("text");
  QTest::newRow("0") << 0 << "00";
  QTest::newRow("9") << 9 << "09";
  QTest::newRow("10, a letter alone") << 10 << "0A";
  QTest::newRow("15") << 15 << "0F";
  QTest::newRow("16") << 16 << "10";
  QTest::newRow("30") << 30 << "1E";
  QTest::newRow("160") << 160 << "A0";
  QTest::newRow("255") << 255 << "FF";
}

void TestByteText::formatByteText() {
  QFETCH(int, value);
  QFETCH(QString, text);
  QCOMPARE(ToQString(orvik::FormatByteText(static_cast<std::uint8_t>(value))), text);
}

void TestByteText::everyByteSurvivesFormatAndParse() {
  for (int value = 0; value < 256; ++value) {
    const std::u16string text = orvik::FormatByteText(static_cast<std::uint8_t>(value));
    QCOMPARE(text.size(), std::size_t{orvik::kByteTextLength});
    QCOMPARE(ToQString(text), ToQString(text).toUpper());
    QCOMPARE(orvik::ParseBoxByte(text), value);
  }
}

QTEST_GUILESS_MAIN(TestByteText)
#include "tst_byte_text.moc"
