#include <QProcess>
#include <QTest>

namespace {

constexpr int kTimeoutMs = 60'000;
constexpr int kAllRight = 0;
constexpr int kWrongCheckByte = 1;
constexpr int kUnreadable = 2;

struct Outcome {
  QByteArray out;
  QByteArray err;
  int status = -1;
};

Outcome Run(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(kTimeoutMs)) return {};
  process.write(input);
  process.closeWriteChannel();
  if (!process.waitForFinished(kTimeoutMs) || process.exitStatus() != QProcess::NormalExit) {
    return {};
  }
  return {process.readAllStandardOutput(), process.readAllStandardError(), process.exitCode()};
}

Outcome RunRomcrc(const QStringList& arguments, const QByteArray& input = {}) {
  return Run(QStringLiteral(ROMCRC_PATH), arguments, input);
}

const QByteArray kCode = "28 1D 3C 6B 05 00 00 9B";
const QByteArray kRight = kCode + "  check byte right\n";
const QByteArray kReversed = kCode + "  check byte right, read reversed\n";

}  // namespace

class TestRomcrc : public QObject {
  Q_OBJECT

 private slots:
  void answers_data();
  void answers();
  void helpExamplesRunAsShown();
  void argumentThatIsNoUtf8();
};

void TestRomcrc::answers_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QByteArray>("out");
  QTest::addColumn<QByteArray>("err");
  QTest::addColumn<int>("status");
  const QByteArray none;

  QTest::newRow("code without check byte") << QStringList{"281d3c6b050000"} << none << kCode + "\n"
                                           << none << kAllRight;
  QTest::newRow("right check byte")
      << QStringList{"28 1D 3C 6B 05 00 00 9B"} << none << kRight << none << kAllRight;
  QTest::newRow("read reversed") << QStringList{"9B 00 00 05 6B 3C 1D 28"} << none << kReversed
                                 << none << kAllRight;
  QTest::newRow("wrong check byte")
      << QStringList{"28.0000056b3c1d.9c"} << none << kCode + "  check byte 9C wrong\n"
      << QByteArray("romcrc: argument 1: check byte 9C is wrong, the right one is 9B\n")
      << kWrongCheckByte;
  QTest::newRow("several codes, the third wrong")
      << QStringList{"0x9b0000056b3c1d28", "{0x02,0x1C,0xB8,0x01,0x0,0x0,0x0}",
                     "28:1D:3C:6B:5:0:0:42"}
      << none << kRight + "02 1C B8 01 00 00 00 A2\n" + kCode + "  check byte 42 wrong\n"
      << QByteArray("romcrc: argument 3: check byte 42 is wrong, the right one is 9B\n")
      << kWrongCheckByte;
  QTest::newRow("an unreadable code outweighs a wrong check byte")
      << QStringList{"28 1D 3C 6B 05 00 00 42", "28 1D 3G"} << none
      << kCode + "  check byte 42 wrong\n"
      << QByteArray(
             "romcrc: argument 1: check byte 42 is wrong, the right one is 9B\n"
             "romcrc: argument 2, character 8 'G': not a hexadecimal digit or separator\n")
      << kUnreadable;
  QTest::newRow("Russian-layout letters in UTF-8")
      << QStringList{QString::fromUtf8("28 1в 3с 6и 05 00 00 9и")} << none << kRight << none
      << kAllRight;
  QTest::newRow("other letters shown by their code")
      << QStringList{QString::fromUtf8("28 1Ж")} << none << none
      << QByteArray(
             "romcrc: argument 1, character 5 U+0416: "
             "not a hexadecimal digit or separator\n")
      << kUnreadable;
  QTest::newRow("too few bytes: no character to blame")
      << QStringList{"28 1D 3C"} << none << none
      << QByteArray("romcrc: argument 1: 3 bytes; a ROM code has 7, or 8 with its check byte\n")
      << kUnreadable;
  QTest::newRow("empty argument") << QStringList{""} << none << none
                                  << QByteArray("romcrc: argument 1: nothing to read\n")
                                  << kUnreadable;
  QTest::newRow("argument longer than any notation")
      << QStringList{QString(300, '0')} << none << none
      << QByteArray("romcrc: argument 1: longer than 200 characters\n") << kUnreadable;
  QTest::newRow("eight bytes as eight arguments")
      << QStringList{"28", "1D", "3C", "6B", "5", "0", "0", "9b"} << none << kRight << none
      << kAllRight;
  QTest::newRow("eight byte arguments, wrong in either order, named together")
      << QStringList{"9C", "00", "00", "05", "6B", "3C", "1D", "28"} << none
      << QByteArray("9C 00 00 05 6B 3C 1D 8C  check byte 28 wrong\n")
      << QByteArray("romcrc: arguments 1-8: check byte 28 is wrong, the right one is 8C\n")
      << kWrongCheckByte;
  QTest::newRow("two bytes are two codes")
      << QStringList{"28", "1D"} << none << none
      << QByteArray(
             "romcrc: argument 1: 1 byte; a ROM code has 7, or 8 with its check byte\n"
             "romcrc: argument 2: 1 byte; a ROM code has 7, or 8 with its check byte\n")
      << kUnreadable;

  QTest::newRow("standard input, line by line")
      << QStringList{}
      << QByteArray(
             "28-0000056b3c1d\n\n  \t\n9B 00 00 05 6B 3C 1D 28\r\n28 1D 3G\n"
             "281D3C6B05000042")
      << kCode + "\n" + kReversed + kCode + "  check byte 42 wrong\n"
      << QByteArray(
             "romcrc: line 5, character 8 'G': not a hexadecimal digit or separator\n"
             "romcrc: line 6: check byte 42 is wrong, the right one is 9B\n")
      << kUnreadable;
  QTest::newRow("empty standard input") << QStringList{} << none << none << none << kAllRight;
  QTest::newRow("byte order mark before the first line") << QStringList{}
                                                         << QByteArray(
                                                                "\xEF\xBB\xBF"
                                                                "281d3c6b050000\n")
                                                         << kCode + "\n"
                                                         << none << kAllRight;
  QTest::newRow("lines that are no UTF-8")
      << QStringList{}
      << QByteArray("28 1D\xFF\n\xC0\xAF\n28\xED\xA0\x80\n1D\xE2\x82\n281d3c6b050000\n")
      << kCode + "\n"
      << QByteArray(
             "romcrc: line 1, character 6: not UTF-8 (byte FF)\n"   // never a byte
             "romcrc: line 2, character 1: not UTF-8 (byte C0)\n"   // overlong
             "romcrc: line 3, character 3: not UTF-8 (byte A0)\n"   // surrogate
             "romcrc: line 4, character 3: not UTF-8 (byte E2)\n")  // cut short
      << kUnreadable;
  QTest::newRow("a line of ten million digits, then a code")
      << QStringList{} << QByteArray(10'000'000, '0') + "\n281d3c6b050000\n"
      << kCode + "\n"
      << QByteArray("romcrc: line 1: longer than 200 characters\n") << kUnreadable;
  QTest::newRow("code arguments leave standard input alone")
      << QStringList{"281d3c6b050000"} << QByteArray("junk\n") << kCode + "\n"
      << none << kAllRight;

  QTest::newRow("data: a scratchpad's CRC")
      << QStringList{"--data", "50", "05", "4B", "46", "7F", "FF", "0C", "10"} << none
      << QByteArray("1C\n") << none << kAllRight;
  QTest::newRow("data: notations mixed") << QStringList{"--data", "50054b46", "0x7F:FF,c 10"}
                                         << none << QByteArray("1C\n") << none << kAllRight;
  QTest::newRow("data: the check value of 123456789")
      << QStringList{"--data", "313233343536373839"} << none << QByteArray("A1\n") << none
      << kAllRight;
  QTest::newRow("data: unreadable bytes give no CRC")
      << QStringList{"--data", "50", "0G", "505"} << none << none
      << QByteArray(
             "romcrc: argument 3, character 2 'G': not a hexadecimal digit or separator\n"
             "romcrc: argument 4: 3 digits in a row; "
             "without separators every byte needs two digits\n")
      << kUnreadable;
  QTest::newRow("data without bytes")
      << QStringList{"--data"} << none << none
      << QByteArray("romcrc: --data needs the bytes; try romcrc --help\n") << kUnreadable;

  QTest::newRow("version") << QStringList{"--version"} << none
                           << QByteArray("romcrc " ORVIK_VERSION "\n") << none << kAllRight;
  QTest::newRow("unknown option") << QStringList{"--frobnicate", "281d3c6b050000"} << none << none
                                  << QByteArray(
                                         "romcrc: unknown option --frobnicate; try romcrc --help\n")
                                  << kUnreadable;
}

void TestRomcrc::answers() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, input);
  QFETCH(QByteArray, out);
  QFETCH(QByteArray, err);
  QFETCH(int, status);

  const Outcome outcome = RunRomcrc(arguments, input);
  QCOMPARE(outcome.err, err);
  QCOMPARE(outcome.out, out);
  QCOMPARE(outcome.status, status);
}

// Each "$ romcrc ..." of the help, with the lines under it as its output (those starting
// with "romcrc:" on standard error), so the help cannot drift from the program.
void TestRomcrc::helpExamplesRunAsShown() {
  const Outcome help = RunRomcrc({"--help"});
  QCOMPARE(help.status, kAllRight);
  QVERIFY(help.err.isEmpty());
  QVERIFY(help.out.startsWith("Usage: romcrc"));
  QCOMPARE(RunRomcrc({"-h"}).out, help.out);

  const QByteArray prompt = "  $ romcrc";
  const QList<QByteArray> lines = help.out.split('\n');
  int examples = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (!lines[i].startsWith(prompt) || lines[i].contains('<')) continue;
    const QStringList arguments =
        QProcess::splitCommand(QString::fromUtf8(lines[i].mid(prompt.size())));
    QByteArray out, err;
    for (qsizetype k = i + 1;
         k < lines.size() && lines[k].startsWith("  ") && !lines[k].startsWith(prompt); ++k) {
      const QByteArray line = lines[k].mid(2) + '\n';
      (line.startsWith("romcrc:") ? err : out) += line;
    }
    const Outcome outcome = RunRomcrc(arguments);
    QCOMPARE(outcome.out, out);
    QCOMPARE(outcome.err, err);
    ++examples;
  }
  QVERIFY(examples > 0);
}

// QProcess passes arguments as UTF-8, so the shell makes the byte that no UTF-8 has.
void TestRomcrc::argumentThatIsNoUtf8() {
  const Outcome outcome =
      Run("/bin/sh", {"-c", R"sh(exec "$0" "$(printf '28\3771D')")sh", ROMCRC_PATH});
  QCOMPARE(outcome.err, QByteArray("romcrc: argument 1, character 3: not UTF-8 (byte FF)\n"));
  QVERIFY(outcome.out.isEmpty());
  QCOMPARE(outcome.status, kUnreadable);
}

QTEST_GUILESS_MAIN(TestRomcrc)
#include "tst_romcrc.moc"
