#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

#include <csignal>
#include <functional>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "romcrc_process.h"

namespace {

// The broken standard streams of issue reports, made in the child before romcrc starts.
enum class Stream {
  kInputDirectory,    // romcrc < .
  kInputClosed,       // romcrc <&-
  kOutputFull,        // romcrc >/dev/full
  kOutputClosed,      // romcrc >&-
  kOutputBrokenPipe,  // romcrc | true, with SIGPIPE ignored
};

// Only async-signal-safe calls: this runs between fork and exec.
void Break(Stream stream) {
  switch (stream) {
    case Stream::kInputDirectory:
      ::dup2(::open(".", O_RDONLY | O_DIRECTORY), STDIN_FILENO);
      break;
    case Stream::kInputClosed:
      ::close(STDIN_FILENO);
      break;
    case Stream::kOutputFull:
      ::dup2(::open("/dev/full", O_WRONLY), STDOUT_FILENO);
      break;
    case Stream::kOutputClosed:
      ::close(STDOUT_FILENO);
      break;
    case Stream::kOutputBrokenPipe: {
      int ends[2];
      if (::pipe(ends) != 0) break;
      ::close(ends[0]);
      ::dup2(ends[1], STDOUT_FILENO);
      ::signal(SIGPIPE, SIG_IGN);
      break;
    }
  }
}

// A terminal takes in a few KiB at a time, more as the program reads.
bool WriteAll(int fd, QByteArray bytes) {
  while (!bytes.isEmpty()) {
    const ssize_t written = ::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (written <= 0) return false;
    bytes.remove(0, written);
  }
  return true;
}

// The process's state in /proc is S (sleeping, here in a read) or Z (it has ended
// instead), or the time is up.
void WaitUntilAsleep(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  QDeadlineTimer deadline(kTimeoutMs);
  while (!deadline.hasExpired() && stat.open(QIODevice::ReadOnly)) {
    const QByteArray fields = stat.readAll();
    stat.close();
    const qsizetype name_end = fields.lastIndexOf(')');  // the name may hold blanks
    const QByteArray state = fields.mid(name_end + 2, 1);
    if (name_end >= 0 && (state == "S" || state == "Z")) return;
    QThread::msleep(1);
  }
}

// How the terminal is shared with romcrc: as it is, or left non-blocking (O_NONBLOCK) by
// another program that shares it.
enum class Blocking { kBlocking, kNonBlocking };
// How the input ends once romcrc waits for more: the terminal hangs up, or Ctrl-D.
enum class Ending { kHangUp, kEndOfFile };

// romcrc reading a terminal (a pseudo-terminal without echo, as a person types into it),
// its answers and errors on pipes. After the answers `before_end`, with romcrc waiting for
// more, the input ends.
Outcome RunOnTerminal(const QByteArray& typed, const QByteArray& before_end, Blocking blocking,
                      Ending ending) {
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return {};
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  termios mode{};
  ::tcgetattr(slave, &mode);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  ::tcsetattr(slave, TCSANOW, &mode);

  QProcess process;
  process.setChildProcessModifier([slave, blocking] {
    ::dup2(slave, STDIN_FILENO);
    if (blocking == Blocking::kNonBlocking) {
      ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    }
  });
  process.start(QStringLiteral(ROMCRC_PATH), {});
  ::close(slave);
  Outcome outcome;
  if (process.waitForStarted(kTimeoutMs) && WriteAll(master, typed)) {
    if (!before_end.isEmpty()) {
      while (!outcome.out.startsWith(before_end) && process.waitForReadyRead(kTimeoutMs)) {
        outcome.out += process.readAllStandardOutput();
      }
      // Only a read under way when the terminal hangs up fails; one started later finds
      // the end of the input. So wait until romcrc sleeps in its read.
      WaitUntilAsleep(process.processId());
      if (ending == Ending::kEndOfFile) {
        WriteAll(master, "\x04");
      } else {
        ::close(master);
        master = -1;
      }
    }
    if (process.waitForFinished(kTimeoutMs) && process.exitStatus() == QProcess::NormalExit) {
      outcome.status = process.exitCode();
    }
  }
  if (master >= 0) ::close(master);
  outcome.out += process.readAllStandardOutput();
  outcome.err = process.readAllStandardError();
  return outcome;
}

const QByteArray kCode = "28 1D 3C 6B 05 00 00 9B";
const QString kLineTooLong = QStringLiteral(
    "romcrc: line %1: longer than 4096 bytes; romcrc --scan reads lines of any length\n");
const QByteArray kFamily = "  DS18B20";  // the name of family 28, after the verdict
const QByteArray kPlain = kCode + kFamily + "\n";
const QByteArray kRight = kCode + "  check byte right" + kFamily + "\n";
const QByteArray kReversed = kCode + "  check byte right, read reversed" + kFamily + "\n";

}  // namespace

Q_DECLARE_METATYPE(Stream)
Q_DECLARE_METATYPE(Blocking)
Q_DECLARE_METATYPE(Ending)

class TestRomcrc : public QObject {
  Q_OBJECT

 private slots:
  void answers_data();
  void answers();
  void brokenStreams_data();
  void brokenStreams();
  void terminal_data();
  void terminal();
  void readerThatStopsEarly_data();
  void readerThatStopsEarly();
  void errorsAmongAnswersOnOneStream();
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

  QTest::newRow("code without check byte")
      << QStringList{"281d3c6b050000"} << none << kPlain << none << kAllRight;
  QTest::newRow("right check byte")
      << QStringList{"28 1D 3C 6B 05 00 00 9B"} << none << kRight << none << kAllRight;
  QTest::newRow("read reversed") << QStringList{"9B 00 00 05 6B 3C 1D 28"} << none << kReversed
                                 << none << kAllRight;
  QTest::newRow("wrong check byte")
      << QStringList{"28.0000056b3c1d.9c"} << none
      << kCode + "  check byte 9C wrong" + kFamily + "\n"
      << QByteArray("romcrc: argument 1: check byte 9C is wrong, the right one is 9B\n")
      << kWrongCheckByte;
  QTest::newRow("several codes, the third wrong")
      << QStringList{"0x9b0000056b3c1d28", "{0x02,0x1C,0xB8,0x01,0x0,0x0,0x0}",
                     "28:1D:3C:6B:5:0:0:42"}
      << none
      << kRight + "02 1C B8 01 00 00 00 A2  DS1991\n" + kCode + "  check byte 42 wrong" + kFamily +
             "\n"
      << QByteArray("romcrc: argument 3: check byte 42 is wrong, the right one is 9B\n")
      << kWrongCheckByte;
  QTest::newRow("an unreadable code outweighs a wrong check byte")
      << QStringList{"28 1D 3C 6B 05 00 00 42", "28 1D 3G"} << none
      << kCode + "  check byte 42 wrong" + kFamily + "\n"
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

  QTest::newRow("-- ends the options")
      << QStringList{"--", "281d3c6b050000", "--help", "28 1D 3G"} << none << kPlain
      << QByteArray(
             "romcrc: argument 3: no ROM code in the text\n"
             "romcrc: argument 4, character 8 'G': not a hexadecimal digit or separator\n")
      << kUnreadable;
  QTest::newRow("-- alone: standard input")
      << QStringList{"--"} << QByteArray("281d3c6b050000\n") << kPlain << none << kAllRight;
  QTest::newRow("-- before bytes as arguments, numbered as given")
      << QStringList{"--", "9C", "00", "00", "05", "6B", "3C", "1D", "28"} << none
      << QByteArray("9C 00 00 05 6B 3C 1D 8C  check byte 28 wrong\n")
      << QByteArray("romcrc: arguments 2-9: check byte 28 is wrong, the right one is 8C\n")
      << kWrongCheckByte;
  QTest::newRow("an unquoted C array of eight bytes")
      << QStringList{"0x28,", "0x9D,", "0xB6,", "0xAB,", "0x05,", "0x00,", "0x00,", "0x3E"} << none
      << "28 9D B6 AB 05 00 00 3E  check byte right" + kFamily + "\n"
      << none << kAllRight;
  QTest::newRow("an unquoted C array of seven bytes, with its braces")
      << QStringList{"{0x28,", "0x1D,", "0x3C,", "0x6B,", "0x5,", "0x0,", "0x0}"} << none << kPlain
      << none << kAllRight;
  QTest::newRow("an unquoted C array, errors placed in the joined text")
      << QStringList{"{0x28,", "0x1D,", "0x3C,", "0x6B,", "0x5,", "0x0,", "0x0,", "0x42}"} << none
      << kCode + "  check byte 42 wrong" + kFamily + "\n"
      << QByteArray("romcrc: arguments 1-8: check byte 42 is wrong, the right one is 9B\n")
      << kWrongCheckByte;

  QTest::newRow("standard input, line by line")
      << QStringList{}
      << QByteArray(
             "28-0000056b3c1d\n\n  \t\n9B 00 00 05 6B 3C 1D 28\r\n28 1D 3G\n"
             "281D3C6B05000042")
      << kPlain + kReversed + kCode + "  check byte 42 wrong" + kFamily + "\n"
      << QByteArray(
             "romcrc: line 5, character 8 'G': not a hexadecimal digit or separator\n"
             "romcrc: line 6: check byte 42 is wrong, the right one is 9B\n")
      << kUnreadable;
  QTest::newRow("empty standard input") << QStringList{} << none << none << none << kAllRight;
  QTest::newRow("byte order mark before the first line") << QStringList{}
                                                         << QByteArray(
                                                                "\xEF\xBB\xBF"
                                                                "281d3c6b050000\n")
                                                         << kPlain << none << kAllRight;
  QTest::newRow("byte order mark before an error: positions count after it")
      << QStringList{}
      << QByteArray(
             "\xEF\xBB\xBF"
             "28 1D 3C 6B 05 00 00 9G\n")
      << none
      << QByteArray("romcrc: line 1, character 23 'G': not a hexadecimal digit or separator\n")
      << kUnreadable;
  QTest::newRow("lines that are no UTF-8")
      << QStringList{}
      << QByteArray("28 1D\xFF\n\xC0\xAF\n28\xED\xA0\x80\n1D\xE2\x82\n281d3c6b050000\n") << kPlain
      << QByteArray(
             "romcrc: line 1, character 6: not UTF-8 (byte FF)\n"   // never a byte
             "romcrc: line 2, character 1: not UTF-8 (byte C0)\n"   // overlong
             "romcrc: line 3, character 3: not UTF-8 (byte A0)\n"   // surrogate
             "romcrc: line 4, character 3: not UTF-8 (byte E2)\n")  // cut short
      << kUnreadable;
  QTest::newRow("a line of ten million digits, then a code")
      << QStringList{} << QByteArray(10'000'000, '0') + "\n281d3c6b050000\n"
      << kPlain << kLineTooLong.arg(1).toUtf8() << kUnreadable;
  QTest::newRow("blank lines are skipped however long, no-break and zero-width spaces too")
      << QStringList{}
      << QByteArray(700, ' ') + "\n\xC2\xA0\t\xC2\xA0\n\xE2\x80\x8B\r\n" +
             QByteArray(10'000, '\t') + "\n281d3c6b050000\n"
      << kPlain << none << kAllRight;
  QTest::newRow("the CR of a CRLF is no character of the line")
      << QStringList{}
      << QByteArray(4082, ' ') + "281d3c6b050000\r\n" + QByteArray(4083, ' ') + "281d3c6b050000\r\n"
      << kPlain << kLineTooLong.arg(2).toUtf8() << kUnreadable;
  QTest::newRow("code arguments leave standard input alone")
      << QStringList{"281d3c6b050000"} << QByteArray("junk\n") << kPlain << none << kAllRight;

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

  QTest::newRow("codes among words, as tools print them")
      << QStringList{"ROM #0 : 28ECEDC7050000F6",
                     "w1_master_driver w1_bus_master1: Attaching one wire slave 28.02161f7444ee "
                     "crc 9b",
                     "/mnt/1wire/10.67C6697351FF.8D/temperature", "28.E33966040000"}
      << none
      << QByteArray(
             "28 EC ED C7 05 00 00 F6  check byte right  DS18B20\n"
             "28 EE 44 74 1F 16 02 9B  check byte right  DS18B20\n"
             "10 67 C6 69 73 51 FF 8D  check byte right  DS18S20\n"
             "28 E3 39 66 04 00 00 1E  DS18B20\n")
      << none << kAllRight;
  QTest::newRow("lines among words; a line without a code is named")
      << QStringList{}
      << QByteArray(
             "Searching the 1-Wire LAN\n"
             "ROM = 28 9 8A B4 6 0 0 B1\n"
             "bytearray(b'(\\x82\\x9b\\x94\\x05\\x00\\x00\\x87')\n")
      << QByteArray(
             "28 09 8A B4 06 00 00 B0  check byte B1 wrong  DS18B20\n"
             "28 82 9B 94 05 00 00 87  check byte right  DS18B20\n")
      << QByteArray(
             "romcrc: line 1: no ROM code in the text\n"
             "romcrc: line 2: check byte B1 is wrong, the right one is B0\n")
      << kUnreadable;
  QTest::newRow("two different codes: both named, where each starts")
      << QStringList{"28 1D 3C 6B 05 00 00 9B and 10.67C6697351FF.8D"} << none << none
      << QByteArray(
             "romcrc: argument 1: two different ROM codes, 28 1D 3C 6B 05 00 00 9B at character "
             "1 and 10 67 C6 69 73 51 FF 8D at character 29\n")
      << kUnreadable;
  QTest::newRow("the same code twice is one code")
      << QStringList{"28-0000056b3c1d is 28 1D 3C 6B 05 00 00"} << none << kPlain << none
      << kAllRight;
  QTest::newRow("family: a bare 48-bit ID, in arguments and lines")
      << QStringList{"--family", "28", R"("Id":"011543E249BA")"} << none
      << QByteArray("28 BA 49 E2 43 15 01 1A  DS18B20\n") << none << kAllRight;
  QTest::newRow("family: standard input, Russian-layout letters")
      << QStringList{"--family", QString::fromUtf8("1с")} << QByteArray("0000056B3C1D\n")
      << QByteArray("1C 1D 3C 6B 05 00 00 7B  DS28E04-100\n") << none << kAllRight;
  QTest::newRow("family: no byte")
      << QStringList{"--family", "283", "011543E249BA"} << none << none
      << QByteArray(
             "romcrc: --family needs the family code in hex, such as 28; try romcrc --help\n")
      << kUnreadable;
  QTest::newRow("family: nothing after it")
      << QStringList{"--family"} << none << none
      << QByteArray(
             "romcrc: --family needs the family code in hex, such as 28; try romcrc --help\n")
      << kUnreadable;

  QTest::newRow("scan: every code with its line and character, words passed over")
      << QStringList{"--scan"}
      << QByteArray(
             "[    4.118123] w1_master_driver w1_bus_master1: Attaching one wire slave "
             "28.02161f7444ee crc 9b\n"
             "Searching the 1-Wire LAN\n"
             "\n"
             "ROM #0 : 28ECEDC7050000F6 and ROM #1 : 28.0000056b3c1d.9c\n"
             "\xFF\xFE 28-0000056b3c1d\n")
      << QByteArray(
             "line 1, character 74: 28 EE 44 74 1F 16 02 9B  check byte right  DS18B20\n"
             "line 4, character 10: 28 EC ED C7 05 00 00 F6  check byte right  DS18B20\n"
             "line 4, character 40: " +
             kCode + "  check byte 9C wrong" + kFamily +
             "\n"
             "line 5, character 4: " +
             kPlain)
      << QByteArray("romcrc: line 4, character 40: check byte 9C is wrong, the right one is 9B\n")
      << kWrongCheckByte;
  QTest::newRow("scan: no code at all is no error")
      << QStringList{"--scan"} << QByteArray("Searching the 1-Wire LAN\nnothing found\n") << none
      << none << kAllRight;
  QTest::newRow("scan: --family finds bare IDs")
      << QStringList{"--family", "28", "--scan"}
      << QByteArray(R"({"DS18B20":{"Id":"011543E249BA","Temperature":21.5}})"
                    "\n")
      << QByteArray("line 1, character 19: 28 BA 49 E2 43 15 01 1A  DS18B20\n") << none
      << kAllRight;
  QTest::newRow("scan: lines of any length, codes across the pieces they are read in")
      << QStringList{"--scan"}
      << QByteArray(65520, 'x') + " 28.2e2bb8569d80 crc 39 " + QByteArray(65500, 'y') +
             " 10.67C6697351FF.8D " + QByteArray(300'000, 'z') + "\n" + QByteArray(65535, 'x') +
             "\xC3\xA9 28-0000056b3c1d\n" + QByteArray(65300, 'x') + " 28.2e2bb8569d80 crc 39 " +
             QByteArray(1000, 'z') + "\n"
      << QByteArray(
             "line 1, character 65522: 28 80 9D 56 B8 2B 2E 39  check byte right  DS18B20\n"
             "line 1, character 131046: 10 67 C6 69 73 51 FF 8D  check byte right  DS18S20\n"
             "line 2, character 65538: " +
             kPlain + "line 3, character 65302: 28 80 9D 56 B8 2B 2E 39  check byte right" +
             kFamily + "\n")
      << none << kAllRight;
  QTest::newRow("scan reads standard input only")
      << QStringList{"--scan", "281d3c6b050000"} << none << none
      << QByteArray("romcrc: --scan reads standard input, no CODE; try romcrc --help\n")
      << kUnreadable;

  QTest::newRow("to: arguments, each code alone in the form; a wrong check byte written right")
      << QStringList{"--to=arduino", "281d3c6b050000", "28.0000056b3c1d.9c", "28 1D 3G"} << none
      << QByteArray(
             "DeviceAddress sensor = { 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00, 0x9B };\n"
             "DeviceAddress sensor = { 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00, 0x9B };\n")
      << QByteArray(
             "romcrc: argument 3: check byte 9C is wrong, the right one is 9B\n"
             "romcrc: argument 4, character 8 'G': not a hexadecimal digit or separator\n")
      << kUnreadable;
  QTest::newRow("to: bytes as arguments, numbered with --to among them")
      << QStringList{"--to=digitemp", "9C", "00", "00", "05", "6B", "3C", "1D", "28"} << none
      << QByteArray("9C0000056B3C1D8C\n")
      << QByteArray("romcrc: arguments 2-9: check byte 28 is wrong, the right one is 8C\n")
      << kWrongCheckByte;
  QTest::newRow("to: standard input, line by line")
      << QStringList{"--to=owfs-crc"}
      << QByteArray("28-0000056b3c1d\n\n9B 00 00 05 6B 3C 1D 28\nSearching the 1-Wire LAN\n")
      << QByteArray("28.1D3C6B050000.9B\n28.1D3C6B050000.9B\n")
      << QByteArray("romcrc: line 4: no ROM code in the text\n") << kUnreadable;
  QTest::newRow("to: scan, the codes alone, without where they were")
      << QStringList{"--scan", "--to=esphome"}
      << QByteArray(
             "[    4.118123] w1_master_driver w1_bus_master1: Attaching one wire slave "
             "28.02161f7444ee crc 9b\n"
             "ROM #0 : 28ECEDC7050000F6 and ROM #1 : 28.0000056b3c1d.9c\n")
      << QByteArray("0x9b02161f7444ee28\n0xf6000005c7edec28\n0x9b0000056b3c1d28\n")
      << QByteArray("romcrc: line 2, character 40: check byte 9C is wrong, the right one is 9B\n")
      << kWrongCheckByte;
  QTest::newRow("to: tasmota, the ID alone, from a code read with --family")
      << QStringList{"--to=tasmota", "--family", "28", R"("Id":"011543E249BA")"} << none
      << QByteArray("011543E249BA\n") << none << kAllRight;
  QTest::newRow("to: a reading nothing decides, told on the errors")
      << QStringList{"--to=wire", "28.623114972295.95"} << none
      << QByteArray("28 95 22 97 14 31 62 BC\n")
      << QByteArray(
             "romcrc: argument 2: uncertain, also reads as 28 62 31 14 97 22 95 95\n"
             "romcrc: argument 2: check byte 95 is wrong, the right one is BC\n")
      << kWrongCheckByte;
  QTest::newRow("to: an unknown notation, named before any input is read")
      << QStringList{"--to=Arduino"} << QByteArray("281d3c6b050000\n") << none
      << QByteArray(
             "romcrc: --to=Arduino: no such notation; the notations are wire, sysfs, kernel, "
             "owfs, owfs-crc, digitemp, c, arduino, esphome, tasmota, python, decimal, flipper "
             "and reversed (romcrc --to=help shows them)\n")
      << kUnreadable;
  QTest::newRow("to: without a notation")
      << QStringList{"--to", "281d3c6b050000"} << none << none
      << QByteArray(
             "romcrc: --to needs a notation, such as --to=sysfs; the notations are wire, sysfs, "
             "kernel, owfs, owfs-crc, digitemp, c, arduino, esphome, tasmota, python, decimal, "
             "flipper and reversed (romcrc --to=help shows them)\n")
      << kUnreadable;
  QTest::newRow("to: not with --data")
      << QStringList{"--to=c", "--data", "50"} << none << none
      << QByteArray("romcrc: --data takes no --to; try romcrc --help\n") << kUnreadable;
  QTest::newRow("to: after --, a CODE")
      << QStringList{"--", "--to=c"} << none << none
      << QByteArray("romcrc: argument 2: no ROM code in the text\n") << kUnreadable;
  QTest::newRow("to: an option that only starts like it")
      << QStringList{"--tone", "281d3c6b050000"} << none << none
      << QByteArray("romcrc: unknown option --tone; try romcrc --help\n") << kUnreadable;

  QTest::newRow("version, copyright and licence")
      << QStringList{"--version"} << none
      << QByteArray("romcrc " ORVIK_VERSION "\n" ORVIK_COPYRIGHT "\n" ORVIK_LICENSE_NOTICE "\n")
      << none << kAllRight;
  QTest::newRow("version with more arguments")
      << QStringList{"--version", "extra"} << none << none
      << QByteArray("romcrc: extra: --version takes no other arguments; try romcrc --help\n")
      << kUnreadable;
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

void TestRomcrc::brokenStreams_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<Stream>("stream");
  QTest::addColumn<QByteArray>("err");
  QTest::addColumn<int>("status");
  const QByteArray none;

  QTest::newRow("standard input a directory")
      << QStringList{} << none << Stream::kInputDirectory
      << QByteArray("romcrc: cannot read standard input: Is a directory\n") << kUnreadable;
  QTest::newRow("standard input closed")
      << QStringList{} << none << Stream::kInputClosed
      << QByteArray("romcrc: cannot read standard input: Bad file descriptor\n") << kUnreadable;
  QTest::newRow("code arguments need no standard input")
      << QStringList{"281d3c6b050000"} << none << Stream::kInputClosed << none << kAllRight;
  QTest::newRow("standard output full")
      << QStringList{"281d3c6b050000"} << none << Stream::kOutputFull
      << QByteArray("romcrc: cannot write standard output: No space left on device\n")
      << kUnreadable;
  QTest::newRow("standard output full: the errors still said, in order")
      << QStringList{"28.0000056b3c1d.9c"} << none << Stream::kOutputFull
      << QByteArray(
             "romcrc: argument 1: check byte 9C is wrong, the right one is 9B\n"
             "romcrc: cannot write standard output: No space left on device\n")
      << kUnreadable;
  QTest::newRow("help to a full standard output")
      << QStringList{"--help"} << none << Stream::kOutputFull
      << QByteArray("romcrc: cannot write standard output: No space left on device\n")
      << kUnreadable;
  QTest::newRow("scan: standard input a directory")
      << QStringList{"--scan"} << none << Stream::kInputDirectory
      << QByteArray("romcrc: cannot read standard input: Is a directory\n") << kUnreadable;
  QTest::newRow("standard output closed")
      << QStringList{"281d3c6b050000"} << none << Stream::kOutputClosed
      << QByteArray("romcrc: cannot write standard output: Bad file descriptor\n") << kUnreadable;
  QTest::newRow("standard output a pipe nobody reads, SIGPIPE ignored")
      << QStringList{"281d3c6b050000"} << none << Stream::kOutputBrokenPipe
      << QByteArray("romcrc: cannot write standard output: Broken pipe\n") << kUnreadable;
  QByteArray lines;
  for (int i = 0; i < 100'000; ++i) lines += "281d3c6b050000\n";
  QTest::newRow("a broken pipe ends the reading: said once")
      << QStringList{} << lines << Stream::kOutputBrokenPipe
      << QByteArray("romcrc: cannot write standard output: Broken pipe\n") << kUnreadable;
}

void TestRomcrc::brokenStreams() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, input);
  QFETCH(Stream, stream);
  QFETCH(QByteArray, err);
  QFETCH(int, status);

  const Outcome outcome = RunRomcrc(arguments, input, [stream] { Break(stream); });
  QCOMPARE(outcome.err, err);
  QCOMPARE(outcome.status, status);
  if (stream != Stream::kInputDirectory && stream != Stream::kInputClosed) {
    QVERIFY(outcome.out.isEmpty());
  }
}

void TestRomcrc::terminal_data() {
  QTest::addColumn<Blocking>("blocking");
  QTest::addColumn<QByteArray>("typed");
  QTest::addColumn<QByteArray>("before_end");
  QTest::addColumn<Ending>("ending");
  QTest::addColumn<QByteArray>("out");
  QTest::addColumn<QByteArray>("err");
  QTest::addColumn<int>("status");
  const QByteArray none;
  const QByteArray end_of_file = "\x04";
  // A terminal takes at most 4095 characters a line: a longer one is sent in two parts.
  const QByteArray long_start(3000, '0');
  const QByteArray long_end(1500, '0');  // Ctrl-D: a line without Enter, or at its start the end

  QTest::newRow("each answer as its line is typed, then a hang-up")
      << Blocking::kBlocking << QByteArray("28.0000056b3c1d.9c\n281d3c6b050000\n")
      << kCode + "  check byte 9C wrong" + kFamily + "\n" + kPlain << Ending::kHangUp
      << kCode + "  check byte 9C wrong" + kFamily + "\n" + kPlain
      << QByteArray(
             "romcrc: line 1: check byte 9C is wrong, the right one is 9B\n"
             "romcrc: cannot read standard input after line 2: Input/output error\n")
      << kUnreadable;
  // After the lines there is nothing to read yet, which is no error: romcrc waits for more.
  QTest::newRow("a terminal left non-blocking: each answer as its line is typed, then Ctrl-D")
      << Blocking::kNonBlocking << QByteArray("28.0000056b3c1d.9c\n281d3c6b050000\n")
      << kCode + "  check byte 9C wrong" + kFamily + "\n" + kPlain << Ending::kEndOfFile
      << kCode + "  check byte 9C wrong" + kFamily + "\n" + kPlain
      << QByteArray("romcrc: line 1: check byte 9C is wrong, the right one is 9B\n")
      << kWrongCheckByte;
  QTest::newRow("Ctrl-D inside a too-long line ends it, and the count goes on")
      << Blocking::kBlocking
      << long_start + end_of_file + long_end + end_of_file + end_of_file + "281d3c6b050000\n" +
             long_start + end_of_file + long_end + "\n28 1D 3G\n" + end_of_file
      << none << Ending::kHangUp << kPlain
      << kLineTooLong.arg(1).toUtf8() + kLineTooLong.arg(3).toUtf8() +
             "romcrc: line 4, character 8 'G': not a hexadecimal digit or separator\n"
      << kUnreadable;
  QTest::newRow("a line sent with Ctrl-D twice, without Enter")
      << Blocking::kBlocking
      << "281d3c6b05" + end_of_file + "0000" + end_of_file + end_of_file + "28 1D 3G\n" +
             end_of_file
      << none << Ending::kHangUp << kPlain
      << QByteArray("romcrc: line 2, character 8 'G': not a hexadecimal digit or separator\n")
      << kUnreadable;
}

void TestRomcrc::terminal() {
  QFETCH(Blocking, blocking);
  QFETCH(QByteArray, typed);
  QFETCH(QByteArray, before_end);
  QFETCH(Ending, ending);
  QFETCH(QByteArray, out);
  QFETCH(QByteArray, err);
  QFETCH(int, status);

  const Outcome outcome = RunOnTerminal(typed, before_end, blocking, ending);
  QCOMPARE(outcome.err, err);
  QCOMPARE(outcome.out, out);
  QCOMPARE(outcome.status, status);
}

// romcrc --scan < log | head -n 1, as a shell runs it: head goes after the first line, and
// romcrc's next write finds no reader. Its status comes after it on standard error.
void TestRomcrc::readerThatStopsEarly_data() {
  QTest::addColumn<QString>("trap");  // the shell's, before the pipeline
  QTest::addColumn<QByteArray>("err");
  QTest::newRow("SIGPIPE as a shell has it: ended by it, quietly, as grep and cat are")
      << QString() << QByteArray("status 141\n");
  QTest::newRow("SIGPIPE ignored: the broken pipe is an error")
      << QStringLiteral("trap '' PIPE; ")
      << QByteArray("romcrc: cannot write standard output: Broken pipe\nstatus 2\n");
}

void TestRomcrc::readerThatStopsEarly() {
  QFETCH(QString, trap);
  QFETCH(QByteArray, err);

  // Far more answers than the pipe and romcrc's buffer hold, so that a write comes after
  // head has gone.
  QTemporaryFile log;
  QVERIFY(log.open());
  for (int i = 0; i < 50'000; ++i) {
    log.write(
        "[    4.118123] w1_master_driver w1_bus_master1: Attaching one wire slave "
        "28.02161f7444ee crc 9b\n");
  }
  log.close();
  const Outcome outcome =
      Run("/bin/sh",
          {"-c", trap + R"sh({ "$0" --scan < "$1"; echo "status $?" >&2; } | head -n 1)sh",
           ROMCRC_PATH, log.fileName()},
          {}, [] { ::signal(SIGPIPE, SIG_DFL); });
  QCOMPARE(outcome.out, QByteArray("line 1, character 74: 28 EE 44 74 1F 16 02 9B  check byte "
                                   "right  DS18B20\n"));
  QCOMPARE(outcome.err, err);
  QCOMPARE(outcome.status, kAllRight);  // head's
}

// With both streams on one pipe (2>&1), each error follows the answer it belongs to even
// when the input is no terminal and the answers are written a buffer at a time.
void TestRomcrc::errorsAmongAnswersOnOneStream() {
  const Outcome outcome = Run("/bin/sh", {"-c", R"sh(exec "$0" 2>&1)sh", ROMCRC_PATH},
                              "281d3c6b050000\n28 1D 3G\n281D3C6B05000042\n281d3c6b050000\n");
  QCOMPARE(outcome.out,
           kPlain + "romcrc: line 2, character 8 'G': not a hexadecimal digit or separator\n" +
               kCode + "  check byte 42 wrong" + kFamily + "\n" +
               "romcrc: line 3: check byte 42 is wrong, the right one is 9B\n" + kPlain);
  QCOMPARE(outcome.status, kUnreadable);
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
