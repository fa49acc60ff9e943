/*
 * Runs romcrc as a separate process and compares what it prints on its two output streams, and in
 * most tests its exit status, with exact expected text. Three tables drive the bulk of it:
 * AnswerRows for plain runs, BrokenStreamRows for runs whose standard streams Break spoils in the
 * child, and TerminalRows for runs that RunOnTerminal feeds through a pseudo-terminal. The table
 * tests name the row at hand with SCOPED_TRACE and use EXPECT, so one failing row does not hide
 * the next. The remaining tests go through a shell for pipelines and shared streams, or replay the
 * examples of the program's own help. Line, character and argument numbers in the expected
 * messages count from one.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "romcrc_process.h"
#include "temporary_directory.h"

using Arguments = std::vector<std::string>;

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
    // A directory can be opened for reading, but read() on it fails with EISDIR, which is the "Is
    // a directory" the rows expect.
    case Stream::kInputDirectory:
      ::dup2(::open(".", O_RDONLY | O_DIRECTORY), STDIN_FILENO);
      break;
    case Stream::kInputClosed:
      ::close(STDIN_FILENO);
      break;
    // Opening /dev/full succeeds and so does dup2; it is the later write that fails with ENOSPC.
    // The error therefore shows only if romcrc checks its writes, including the last flush before
    // it exits.
    case Stream::kOutputFull:
      ::dup2(::open("/dev/full", O_WRONLY), STDOUT_FILENO);
      break;
    // With no descriptor 1 at all, a write fails with EBADF, the "Bad file descriptor" of the row.
    case Stream::kOutputClosed:
      ::close(STDOUT_FILENO);
      break;
    case Stream::kOutputBrokenPipe: {
      // Both ends belong to this child, so once the read end is closed the pipe has no reader and
      // a write to it fails with EPIPE. SIGPIPE has to be ignored as well, or the signal would end
      // romcrc before it could report the error; an ignored signal stays ignored across exec.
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
bool WriteAll(int fd, std::string_view bytes) {
  // write() may take just part of the bytes, so each round drops what was taken and offers the
  // rest. On a blocking descriptor it waits while the terminal is full, until the reader makes
  // room.
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // An error ends the whole attempt; bytes of earlier rounds have been delivered by then, so
    // false does not mean that nothing was written.
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The process's state in /proc is S (sleeping, here in a read) or Z (it has ended
// instead), or the time is up.
void WaitUntilAsleep(pid_t pid) {
  const std::string stat_path = "/proc/" + std::to_string(pid) + "/stat";
  // The deadline keeps a process that never sleeps from hanging the test. The caller is not told
  // which of the cases ended the wait and goes on either way.
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // Opened anew in each round, so that the state read is the current one. The file cannot be
    // opened once the process is gone, and then there is nothing left to wait for.
    std::ifstream stat(stat_path);
    if (!stat) return;
    const std::string fields((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t name_end = fields.rfind(')');  // the name may hold blanks
    // The state stands one blank after the closing parenthesis: in "1234 (romcrc) S 1" the
    // parenthesis is at index 12 and the S at 14. The last parenthesis counts, since the name may
    // hold one too. Text cut short before the state fails the bounds check and is read again in
    // the next round.
    if (name_end != std::string::npos && name_end + 2 < fields.size()) {
      const char state = fields[name_end + 2];
      if (state == 'S' || state == 'Z') return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
Outcome RunOnTerminal(const std::string& typed, const std::string& before_end, Blocking blocking,
                      Ending ending) {
  // A master of -1 means there is nothing left to close: the hang-up below closes it early and
  // sets it back to -1, so the close near the end does not hit a descriptor number that may be in
  // use again.
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return {};
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  // The current settings are read first and just ECHO is taken out. With echo on, the terminal
  // would send the typed text back to the master, which nobody reads here. Line editing stays as
  // it was, and the rows need it: it hands romcrc whole lines and gives Ctrl-D its meaning.
  termios mode{};
  ::tcgetattr(slave, &mode);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  ::tcsetattr(slave, TCSANOW, &mode);

  ChildProcess process;
  // Both descriptors of the terminal are close-on-exec, but the copy dup2 makes as standard input
  // is not, so it is the one romcrc keeps. If romcrc inherited the master, closing it in the test
  // would not hang the terminal up, as another copy would still be open. The setup captures by
  // value what it needs in the child.
  const bool started =
      process.Start(ROMCRC_PATH, {}, WithSetup([slave, blocking] {
                      ::dup2(slave, STDIN_FILENO);
                      // O_NONBLOCK belongs to the open terminal, not to one descriptor number, so
                      // setting it through standard input has the effect of another program having
                      // left it set. The flags in force are read first, to keep the others.
                      if (blocking == Blocking::kNonBlocking) {
                        ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
                      }
                    }));
  ::close(slave);
  process.CloseInput();
  Outcome outcome;
  // The typed text goes in whole while romcrc is already running. It may exceed what the terminal
  // holds, in which case WriteAll waits for romcrc to read.
  if (started && WriteAll(master, typed)) {
    // With before_end empty, `typed` has to end the input itself, by a Ctrl-D at the start of a
    // line. `ending` is not looked at then, and the master stays open until romcrc has finished.
    if (!before_end.empty()) {
      // A prefix is enough, as the output may arrive in pieces and may already hold more. Getting
      // these answers before the input has ended shows that romcrc answers line by line on a
      // terminal and does not save its answers for the end.
      process.ReadUntil([&](const std::string& out) { return out.starts_with(before_end); },
                        kTimeout);
      // Only a read under way when the terminal hangs up fails; one started later finds
      // the end of the input. So wait until romcrc sleeps in its read.
      WaitUntilAsleep(process.pid());
      // Ctrl-D means the end of the input just at the start of a line, so `typed` has to end with
      // a newline here. After an unfinished line it would merely hand that line over.
      if (ending == Ending::kEndOfFile) {
        WriteAll(master, "\x04");
      } else {
        ::close(master);
        master = -1;
      }
    }
    // A run without a status in time gets -1, which no exit status can be, so the row's comparison
    // fails instead of matching by chance.
    outcome.status = process.Finish(kTimeout).value_or(-1);
  }
  // Closed after Finish and not before: closing the master hangs the terminal up, and a romcrc
  // still reading would report an input error the row does not expect.
  if (master >= 0) ::close(master);
  outcome.out = process.out();
  // If the process did not start, its error() takes the place of the error output, so that the
  // row's comparison of err shows it.
  outcome.err = started ? process.err() : process.error();
  return outcome;
}

// The words of a command line as a shell splits them, for the help's examples: blanks
// between words, double quotes around a word that holds blanks.
Arguments SplitCommand(std::string_view line) {
  // Two flags drive the split: `quoted` makes blanks part of the word, and `in_word` tells whether
  // there is a word to store. For the line ` --to=wire "28 1D"` the leading blank stores nothing,
  // the next blank stores --to=wire, the blank inside the quotes is added to the word, and the end
  // of the line stores 28 1D without its quotes.
  Arguments words;
  std::string word;
  bool in_word = false;
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // A quote begins a word even if nothing follows inside it, so "" becomes an empty argument
      // instead of vanishing.
      in_word = true;
    } else if (c == ' ' && !quoted) {
      // The exchange stores the word and leaves an empty one to collect the next. In a run of
      // blanks the second finds in_word false and adds no empty word.
      if (in_word) words.push_back(std::exchange(word, {}));
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  // The last word has no blank after it to store it. A line of blanks alone gives an empty list.
  if (in_word) words.push_back(word);
  return words;
}

// The complete message with its newline, so that the rows can join several with +. The limit it
// quotes concerns reading line by line; the rows with --scan read far longer lines.
std::string LineTooLong(int line) {
  return "romcrc: line " + std::to_string(line) +
         ": longer than 4096 bytes; romcrc --scan reads lines of any length\n";
}

// `count` times the same line.
std::string Lines(std::size_t count, std::string_view line) {
  // Nothing is put between the copies, so a line has to bring its own newline.
  std::string lines;
  for (std::size_t n = 0; n < count; ++n) lines += line;
  return lines;
}

// The example code of most rows, family code first and check byte last. Its other spellings turn
// up throughout: 28-0000056b3c1d holds the six middle bytes in the opposite order, and 9B 00 00 05
// 6B 3C 1D 28 is the whole code backwards. The strings below are built from this one when the
// program starts, in the order written here, so kCode and kFamily have to come first.
const std::string kCode = "28 1D 3C 6B 05 00 00 9B";
const std::string kFamily = "  DS18B20";  // the name of family 28, after the verdict
// The answer to a code given without its check byte: the eighth byte is worked out and printed,
// but there is no verdict, as there was nothing to check.
const std::string kPlain = kCode + kFamily + "\n";
const std::string kRight = kCode + "  check byte right" + kFamily + "\n";
// The answer to all eight bytes given backwards: the code is printed the right way round, and the
// verdict tells that it was turned.
const std::string kReversed = kCode + "  check byte right, read reversed" + kFamily + "\n";
const std::string none;

// One run of romcrc and all that is expected of it. The rows fill the fields by position, so a new
// field or another order means changing each row; the neighbouring strings would swap without a
// compile error.
struct AnswerRow {
  const char* name;
  // Messages number the arguments by their place in this list, options included: with "--" first,
  // the eight bytes after it are arguments 2-9. Eight single bytes are read as one code, while two
  // are two unreadable ones.
  Arguments arguments;
  std::string input;
  // With --scan each answer begins with its place, counted in characters and not bytes. In the row
  // of very long lines, the second line has 65535 x, one é of two bytes and a blank before the
  // code, which makes it character 65538.
  std::string out;
  std::string err;
  // One status for the whole run, the gravest thing met: a code or line that cannot be read
  // outweighs a wrong check byte, whichever comes first, and the other codes are answered all the
  // same.
  int status;
};

std::vector<AnswerRow> AnswerRows() {
  return {
      {"code without check byte", {"281d3c6b050000"}, none, kPlain, none, kAllRight},
      {"right check byte", {"28 1D 3C 6B 05 00 00 9B"}, none, kRight, none, kAllRight},
      {"read reversed", {"9B 00 00 05 6B 3C 1D 28"}, none, kReversed, none, kAllRight},
      {"wrong check byte",
       {"28.0000056b3c1d.9c"},
       none,
       kCode + "  check byte 9C wrong" + kFamily + "\n",
       "romcrc: argument 1: check byte 9C is wrong, the right one is 9B\n",
       kWrongCheckByte},
      {"several codes, the third wrong",
       {"0x9b0000056b3c1d28", "{0x02,0x1C,0xB8,0x01,0x0,0x0,0x0}", "28:1D:3C:6B:5:0:0:42"},
       none,
       kRight + "02 1C B8 01 00 00 00 A2  DS1991\n" + kCode + "  check byte 42 wrong" + kFamily +
           "\n",
       "romcrc: argument 3: check byte 42 is wrong, the right one is 9B\n",
       kWrongCheckByte},
      {"an unreadable code outweighs a wrong check byte",
       {"28 1D 3C 6B 05 00 00 42", "28 1D 3G"},
       none,
       kCode + "  check byte 42 wrong" + kFamily + "\n",
       "romcrc: argument 1: check byte 42 is wrong, the right one is 9B\n"
       "romcrc: argument 2, character 8 'G': not a hexadecimal digit or separator\n",
       kUnreadable},
      {"Russian-layout letters in UTF-8",
       {"28 1в 3с 6и 05 00 00 9и"},
       none,
       kRight,
       none,
       kAllRight},
      {"other letters shown by their code",
       {"28 1Ж"},
       none,
       none,
       "romcrc: argument 1, character 5 U+0416: "
       "not a hexadecimal digit or separator\n",
       kUnreadable},
      {"too few bytes: no character to blame",
       {"28 1D 3C"},
       none,
       none,
       "romcrc: argument 1: 3 bytes; a ROM code has 7, or 8 with its check byte\n",
       kUnreadable},
      {"empty argument", {""}, none, none, "romcrc: argument 1: nothing to read\n", kUnreadable},
      {"argument longer than any notation",
       {std::string(300, '0')},
       none,
       none,
       "romcrc: argument 1: longer than 200 characters\n",
       kUnreadable},
      {"eight bytes as eight arguments",
       {"28", "1D", "3C", "6B", "5", "0", "0", "9b"},
       none,
       kRight,
       none,
       kAllRight},
      {"eight byte arguments, wrong in either order, named together",
       {"9C", "00", "00", "05", "6B", "3C", "1D", "28"},
       none,
       "9C 00 00 05 6B 3C 1D 8C  check byte 28 wrong\n",
       "romcrc: arguments 1-8: check byte 28 is wrong, the right one is 8C\n",
       kWrongCheckByte},
      {"two bytes are two codes",
       {"28", "1D"},
       none,
       none,
       "romcrc: argument 1: 1 byte; a ROM code has 7, or 8 with its check byte\n"
       "romcrc: argument 2: 1 byte; a ROM code has 7, or 8 with its check byte\n",
       kUnreadable},
      {"-- ends the options",
       {"--", "281d3c6b050000", "--help", "28 1D 3G"},
       none,
       kPlain,
       "romcrc: argument 3: no ROM code in the text\n"
       "romcrc: argument 4, character 8 'G': not a hexadecimal digit or separator\n",
       kUnreadable},
      {"-- alone: standard input", {"--"}, "281d3c6b050000\n", kPlain, none, kAllRight},
      {"-- before bytes as arguments, numbered as given",
       {"--", "9C", "00", "00", "05", "6B", "3C", "1D", "28"},
       none,
       "9C 00 00 05 6B 3C 1D 8C  check byte 28 wrong\n",
       "romcrc: arguments 2-9: check byte 28 is wrong, the right one is 8C\n",
       kWrongCheckByte},
      {"an unquoted C array of eight bytes",
       {"0x28,", "0x9D,", "0xB6,", "0xAB,", "0x05,", "0x00,", "0x00,", "0x3E"},
       none,
       "28 9D B6 AB 05 00 00 3E  check byte right" + kFamily + "\n",
       none,
       kAllRight},
      {"an unquoted C array of seven bytes, with its braces",
       {"{0x28,", "0x1D,", "0x3C,", "0x6B,", "0x5,", "0x0,", "0x0}"},
       none,
       kPlain,
       none,
       kAllRight},
      {"an unquoted C array, errors placed in the joined text",
       {"{0x28,", "0x1D,", "0x3C,", "0x6B,", "0x5,", "0x0,", "0x0,", "0x42}"},
       none,
       kCode + "  check byte 42 wrong" + kFamily + "\n",
       "romcrc: arguments 1-8: check byte 42 is wrong, the right one is 9B\n",
       kWrongCheckByte},
      {"standard input, line by line",
       {},
       "28-0000056b3c1d\n\n  \t\n9B 00 00 05 6B 3C 1D 28\r\n28 1D 3G\n"
       "281D3C6B05000042",
       kPlain + kReversed + kCode + "  check byte 42 wrong" + kFamily + "\n",
       "romcrc: line 5, character 8 'G': not a hexadecimal digit or separator\n"
       "romcrc: line 6: check byte 42 is wrong, the right one is 9B\n",
       kUnreadable},
      {"empty standard input", {}, none, none, none, kAllRight},
      {"byte order mark before the first line",
       {},
       "\xEF\xBB\xBF"
       "281d3c6b050000\n",
       kPlain,
       none,
       kAllRight},
      {"byte order mark before an error: positions count after it",
       {},
       "\xEF\xBB\xBF"
       "28 1D 3C 6B 05 00 00 9G\n",
       none,
       "romcrc: line 1, character 23 'G': not a hexadecimal digit or separator\n",
       kUnreadable},
      {"lines that are no UTF-8",
       {},
       "28 1D\xFF\n\xC0\xAF\n28\xED\xA0\x80\n1D\xE2\x82\n281d3c6b050000\n"
       "28 1D 3C 6B 05 00 00 9\xFF\n\xFF"
       "8 1D 3C 6B 05 00 00 9B\n",
       kPlain,
       "romcrc: line 1, character 6: not UTF-8 (byte FF)\n"  // never a byte
       "romcrc: line 2, character 1: not UTF-8 (byte C0)\n"  // overlong
       "romcrc: line 3, character 3: not UTF-8 (byte A0)\n"  // surrogate
       "romcrc: line 4, character 3: not UTF-8 (byte E2)\n"  // cut short
       // Past the last whole eight bytes of a line, and in its first eight before ASCII.
       "romcrc: line 6, character 23: not UTF-8 (byte FF)\n"
       "romcrc: line 7, character 1: not UTF-8 (byte FF)\n",
       kUnreadable},
      {"a line of ten million digits, then a code",
       {},
       std::string(10'000'000, '0') + "\n281d3c6b050000\n",
       kPlain,
       LineTooLong(1),
       kUnreadable},
      {"blank lines are skipped however long, no-break and zero-width spaces too",
       {},
       std::string(700, ' ') + "\n\xC2\xA0\t\xC2\xA0\n\xE2\x80\x8B\r\n" +
           std::string(10'000, '\t') + "\n281d3c6b050000\n",
       kPlain,
       none,
       kAllRight},
      {"the CR of a CRLF is no character of the line",
       {},
       std::string(4082, ' ') + "281d3c6b050000\r\n" + std::string(4083, ' ') +
           "281d3c6b050000\r\n",
       kPlain,
       LineTooLong(2),
       kUnreadable},
      {"code arguments leave standard input alone",
       {"281d3c6b050000"},
       "junk\n",
       kPlain,
       none,
       kAllRight},
      {"data: a scratchpad's CRC",
       {"--data", "50", "05", "4B", "46", "7F", "FF", "0C", "10"},
       none,
       "1C\n",
       none,
       kAllRight},
      {"data: notations mixed",
       {"--data", "50054b46", "0x7F:FF,c 10"},
       none,
       "1C\n",
       none,
       kAllRight},
      {"data: the check value of 123456789",
       {"--data", "313233343536373839"},
       none,
       "A1\n",
       none,
       kAllRight},
      {"data: unreadable bytes give no CRC",
       {"--data", "50", "0G", "505"},
       none,
       none,
       "romcrc: argument 3, character 2 'G': not a hexadecimal digit or separator\n"
       "romcrc: argument 4: 3 digits in a row; "
       "without separators every byte needs two digits\n",
       kUnreadable},
      {"data without bytes",
       {"--data"},
       none,
       none,
       "romcrc: --data needs the bytes; try romcrc --help\n",
       kUnreadable},
      {"codes among words, as tools print them",
       {"ROM #0 : 28ECEDC7050000F6",
        "w1_master_driver w1_bus_master1: Attaching one wire slave 28.02161f7444ee "
        "crc 9b",
        "/mnt/1wire/10.67C6697351FF.8D/temperature", "28.E33966040000"},
       none,
       "28 EC ED C7 05 00 00 F6  check byte right  DS18B20\n"
       "28 EE 44 74 1F 16 02 9B  check byte right  DS18B20\n"
       "10 67 C6 69 73 51 FF 8D  check byte right  DS18S20\n"
       "28 E3 39 66 04 00 00 1E  DS18B20\n",
       none,
       kAllRight},
      {"lines among words; a line without a code is named",
       {},
       "Searching the 1-Wire LAN\n"
       "ROM = 28 9 8A B4 6 0 0 B1\n"
       "bytearray(b'(\\x82\\x9b\\x94\\x05\\x00\\x00\\x87')\n",
       "28 09 8A B4 06 00 00 B0  check byte B1 wrong  DS18B20\n"
       "28 82 9B 94 05 00 00 87  check byte right  DS18B20\n",
       "romcrc: line 1: no ROM code in the text\n"
       "romcrc: line 2: check byte B1 is wrong, the right one is B0\n",
       kUnreadable},
      {"two different codes: both named, where each starts",
       {"28 1D 3C 6B 05 00 00 9B and 10.67C6697351FF.8D"},
       none,
       none,
       "romcrc: argument 1: two different ROM codes, 28 1D 3C 6B 05 00 00 9B at character "
       "1 and 10 67 C6 69 73 51 FF 8D at character 29\n",
       kUnreadable},
      {"the same code twice is one code",
       {"28-0000056b3c1d is 28 1D 3C 6B 05 00 00"},
       none,
       kPlain,
       none,
       kAllRight},
      {"family: a bare 48-bit ID, in arguments and lines",
       {"--family", "28", R"("Id":"011543E249BA")"},
       none,
       "28 BA 49 E2 43 15 01 1A  DS18B20\n",
       none,
       kAllRight},
      {"family: standard input, Russian-layout letters",
       {"--family", "1с"},
       "0000056B3C1D\n",
       "1C 1D 3C 6B 05 00 00 7B  DS28E04-100\n",
       none,
       kAllRight},
      {"family: no byte",
       {"--family", "283", "011543E249BA"},
       none,
       none,
       "romcrc: --family needs the family code in hex, such as 28; try romcrc --help\n",
       kUnreadable},
      {"family: nothing after it",
       {"--family"},
       none,
       none,
       "romcrc: --family needs the family code in hex, such as 28; try romcrc --help\n",
       kUnreadable},
      {"scan: every code with its line and character, words passed over",
       {"--scan"},
       "[    4.118123] w1_master_driver w1_bus_master1: Attaching one wire slave "
       "28.02161f7444ee crc 9b\n"
       "Searching the 1-Wire LAN\n"
       "\n"
       "ROM #0 : 28ECEDC7050000F6 and ROM #1 : 28.0000056b3c1d.9c\n"
       "\xFF\xFE 28-0000056b3c1d\n",
       "line 1, character 74: 28 EE 44 74 1F 16 02 9B  check byte right  DS18B20\n"
       "line 4, character 10: 28 EC ED C7 05 00 00 F6  check byte right  DS18B20\n"
       "line 4, character 40: " +
           kCode + "  check byte 9C wrong" + kFamily +
           "\n"
           "line 5, character 4: " +
           kPlain,
       "romcrc: line 4, character 40: check byte 9C is wrong, the right one is 9B\n",
       kWrongCheckByte},
      {"scan: a CR inside a line begins a line of its own, its characters the line's",
       {"--scan"},
       "ROM = 28 1D 3C 6B 05 00 00 9B\rthen 28-0000056b3c1d and 28.E33966040000\n",
       "line 1, character 7: 28 1D 3C 6B 05 00 00 9B  check byte right  DS18B20\n"
       "line 1, character 36: " +
           kPlain + "line 1, character 56: 28 E3 39 66 04 00 00 1E  DS18B20\n",
       none,
       kAllRight},
      {"scan: lines passed over many at a time, counted across reads; CRLF; the last line "
       "without its break",
       {"--scan"},
       Lines(1499, "nothing to see, 12 ab cd\n") + "ROM = 28 1D 3C\r\n6B 05 00 00 9B\r\n" +
           "slave 28.2e2bb8569d80 crc 39\r\n" + Lines(2000, "nothing to see, 12 ab cd\n") +
           "id 281d3c6b050000",
       "line 1502, character 7: 28 80 9D 56 B8 2B 2E 39  check byte right  DS18B20\n"
       "line 3503, character 4: " +
           kPlain,
       none,
       kAllRight},
      {"scan: no code at all is no error",
       {"--scan"},
       "Searching the 1-Wire LAN\nnothing found\n",
       none,
       none,
       kAllRight},
      {"scan: --family finds bare IDs",
       {"--family", "28", "--scan"},
       R"({"DS18B20":{"Id":"011543E249BA","Temperature":21.5}})"
       "\n",
       "line 1, character 19: 28 BA 49 E2 43 15 01 1A  DS18B20\n",
       none,
       kAllRight},
      {"scan: lines of any length, codes across the pieces they are read in",
       {"--scan"},
       std::string(65520, 'x') + " 28.2e2bb8569d80 crc 39 " + std::string(65500, 'y') +
           " 10.67C6697351FF.8D " + std::string(300'000, 'z') + "\n" + std::string(65535, 'x') +
           "\xC3\xA9 28-0000056b3c1d\n" + std::string(65300, 'x') + " 28.2e2bb8569d80 crc 39 " +
           std::string(1000, 'z') + "\n",
       "line 1, character 65522: 28 80 9D 56 B8 2B 2E 39  check byte right  DS18B20\n"
       "line 1, character 131046: 10 67 C6 69 73 51 FF 8D  check byte right  DS18S20\n"
       "line 2, character 65538: " +
           kPlain + "line 3, character 65302: 28 80 9D 56 B8 2B 2E 39  check byte right" + kFamily +
           "\n",
       none,
       kAllRight},
      {"scan reads standard input only",
       {"--scan", "281d3c6b050000"},
       none,
       none,
       "romcrc: --scan reads standard input, no CODE; try romcrc --help\n",
       kUnreadable},
      {"to: arguments, each code alone in the form; a wrong check byte written right",
       {"--to=arduino", "281d3c6b050000", "28.0000056b3c1d.9c", "28 1D 3G"},
       none,
       "DeviceAddress sensor = { 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00, 0x9B };\n"
       "DeviceAddress sensor = { 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00, 0x9B };\n",
       "romcrc: argument 3: check byte 9C is wrong, the right one is 9B\n"
       "romcrc: argument 4, character 8 'G': not a hexadecimal digit or separator\n",
       kUnreadable},
      {"to: bytes as arguments, numbered with --to among them",
       {"--to=digitemp", "9C", "00", "00", "05", "6B", "3C", "1D", "28"},
       none,
       "9C0000056B3C1D8C\n",
       "romcrc: arguments 2-9: check byte 28 is wrong, the right one is 8C\n",
       kWrongCheckByte},
      {"to: standard input, line by line",
       {"--to=owfs-crc"},
       "28-0000056b3c1d\n\n9B 00 00 05 6B 3C 1D 28\nSearching the 1-Wire LAN\n",
       "28.1D3C6B050000.9B\n28.1D3C6B050000.9B\n",
       "romcrc: line 4: no ROM code in the text\n",
       kUnreadable},
      {"to: scan, the codes alone, without where they were",
       {"--scan", "--to=esphome"},
       "[    4.118123] w1_master_driver w1_bus_master1: Attaching one wire slave "
       "28.02161f7444ee crc 9b\n"
       "ROM #0 : 28ECEDC7050000F6 and ROM #1 : 28.0000056b3c1d.9c\n",
       "0x9b02161f7444ee28\n0xf6000005c7edec28\n0x9b0000056b3c1d28\n",
       "romcrc: line 2, character 40: check byte 9C is wrong, the right one is 9B\n",
       kWrongCheckByte},
      {"to: tasmota, the ID alone, from a code read with --family",
       {"--to=tasmota", "--family", "28", R"("Id":"011543E249BA")"},
       none,
       "011543E249BA\n",
       none,
       kAllRight},
      {"to: a reading nothing decides, told on the errors",
       {"--to=wire", "28.623114972295.95"},
       none,
       "28 95 22 97 14 31 62 BC\n",
       "romcrc: argument 2: uncertain, also reads as 28 62 31 14 97 22 95 95\n"
       "romcrc: argument 2: check byte 95 is wrong, the right one is BC\n",
       kWrongCheckByte},
      {"to: an unknown notation, named before any input is read",
       {"--to=Arduino"},
       "281d3c6b050000\n",
       none,
       "romcrc: --to=Arduino: no such notation; the notations are wire, sysfs, kernel, owfs, "
       "owfs-crc, digitemp, c, arduino, esphome, tasmota, python, decimal, flipper and reversed "
       "(romcrc --to=help shows them)\n",
       kUnreadable},
      {"to: without a notation",
       {"--to", "281d3c6b050000"},
       none,
       none,
       "romcrc: --to needs a notation, such as --to=sysfs; the notations are wire, sysfs, "
       "kernel, owfs, owfs-crc, digitemp, c, arduino, esphome, tasmota, python, decimal, "
       "flipper and reversed (romcrc --to=help shows them)\n",
       kUnreadable},
      {"to: not with --data",
       {"--to=c", "--data", "50"},
       none,
       none,
       "romcrc: --data takes no --to; try romcrc --help\n",
       kUnreadable},
      {"to: after --, a CODE",
       {"--", "--to=c"},
       none,
       none,
       "romcrc: argument 2: no ROM code in the text\n",
       kUnreadable},
      {"to: an option that only starts like it",
       {"--tone", "281d3c6b050000"},
       none,
       none,
       "romcrc: unknown option --tone; try romcrc --help\n",
       kUnreadable},
      {"version, copyright and licence",
       {"--version"},
       none,
       "romcrc " ORVIK_VERSION "\n" ORVIK_COPYRIGHT "\n" ORVIK_LICENSE_NOTICE "\n",
       none,
       kAllRight},
      {"version with more arguments",
       {"--version", "extra"},
       none,
       none,
       "romcrc: extra: --version takes no other arguments; try romcrc --help\n",
       kUnreadable},
      {"unknown option",
       {"--frobnicate", "281d3c6b050000"},
       none,
       none,
       "romcrc: unknown option --frobnicate; try romcrc --help\n",
       kUnreadable},
  };
}

// There is no field for the answers: where the output is broken none can arrive, and where the
// input is broken the test does not compare them.
struct BrokenStreamRow {
  const char* name;
  Arguments arguments;
  std::string input;
  // Tells Break what to spoil in the child; the streams not named stay as the test harness set
  // them up.
  Stream stream;
  std::string err;
  int status;
};

std::vector<BrokenStreamRow> BrokenStreamRows() {
  std::string lines;
  // 100,000 lines of 15 bytes are 1.5 MB of input and would give 33 bytes of answer each, far more
  // than one buffer or pipe holds. So many writes could fail, and romcrc stops while input is
  // still being sent; the message must come once all the same.
  for (int i = 0; i < 100'000; ++i) lines += "281d3c6b050000\n";
  return {
      {"standard input a directory",
       {},
       none,
       Stream::kInputDirectory,
       "romcrc: cannot read standard input: Is a directory\n",
       kUnreadable},
      {"standard input closed",
       {},
       none,
       Stream::kInputClosed,
       "romcrc: cannot read standard input: Bad file descriptor\n",
       kUnreadable},
      {"code arguments need no standard input",
       {"281d3c6b050000"},
       none,
       Stream::kInputClosed,
       none,
       kAllRight},
      {"standard output full",
       {"281d3c6b050000"},
       none,
       Stream::kOutputFull,
       "romcrc: cannot write standard output: No space left on device\n",
       kUnreadable},
      {"standard output full: the errors still said, in order",
       {"28.0000056b3c1d.9c"},
       none,
       Stream::kOutputFull,
       "romcrc: argument 1: check byte 9C is wrong, the right one is 9B\n"
       "romcrc: cannot write standard output: No space left on device\n",
       kUnreadable},
      {"help to a full standard output",
       {"--help"},
       none,
       Stream::kOutputFull,
       "romcrc: cannot write standard output: No space left on device\n",
       kUnreadable},
      {"scan: standard input a directory",
       {"--scan"},
       none,
       Stream::kInputDirectory,
       "romcrc: cannot read standard input: Is a directory\n",
       kUnreadable},
      {"standard output closed",
       {"281d3c6b050000"},
       none,
       Stream::kOutputClosed,
       "romcrc: cannot write standard output: Bad file descriptor\n",
       kUnreadable},
      {"standard output a pipe nobody reads, SIGPIPE ignored",
       {"281d3c6b050000"},
       none,
       Stream::kOutputBrokenPipe,
       "romcrc: cannot write standard output: Broken pipe\n",
       kUnreadable},
      {"a broken pipe ends the reading: said once",
       {},
       lines,
       Stream::kOutputBrokenPipe,
       "romcrc: cannot write standard output: Broken pipe\n",
       kUnreadable},
  };
}

// One session at a terminal. The fields up to `ending` are what RunOnTerminal does, the last three
// what has to come of it.
struct TerminalRow {
  const char* name;
  Blocking blocking;
  std::string typed;
  // The answers to wait for before the input ends. Empty means no waiting, and `typed` then
  // carries its own end of input.
  std::string before_end;
  Ending ending;
  // All the answers of the session, those of before_end included.
  std::string out;
  std::string err;
  int status;
};

std::vector<TerminalRow> TerminalRows() {
  // The character Ctrl-D sends. The terminal does not pass it on: it hands over what has been
  // typed since the last newline or Ctrl-D, and if that is nothing, the read returns zero bytes.
  const std::string end_of_file = "\x04";
  // A terminal takes at most 4095 characters a line: a longer one is sent in two parts.
  const std::string long_start(3000, '0');
  // Either part fits in the terminal's line, but together they are 4500 characters and pass
  // romcrc's limit of 4096.
  const std::string long_end(1500, '0');  // Ctrl-D: a line without Enter, or at its start the end
  return {
      {"each answer as its line is typed, then a hang-up", Blocking::kBlocking,
       "28.0000056b3c1d.9c\n281d3c6b050000\n",
       kCode + "  check byte 9C wrong" + kFamily + "\n" + kPlain, Ending::kHangUp,
       kCode + "  check byte 9C wrong" + kFamily + "\n" + kPlain,
       "romcrc: line 1: check byte 9C is wrong, the right one is 9B\n"
       "romcrc: cannot read standard input after line 2: Input/output error\n",
       kUnreadable},
      // After the lines there is nothing to read yet, which is no error: romcrc waits for more.
      {"a terminal left non-blocking: each answer as its line is typed, then Ctrl-D",
       Blocking::kNonBlocking, "28.0000056b3c1d.9c\n281d3c6b050000\n",
       kCode + "  check byte 9C wrong" + kFamily + "\n" + kPlain, Ending::kEndOfFile,
       kCode + "  check byte 9C wrong" + kFamily + "\n" + kPlain,
       "romcrc: line 1: check byte 9C is wrong, the right one is 9B\n", kWrongCheckByte},
      {"Ctrl-D inside a too-long line ends it, and the count goes on", Blocking::kBlocking,
       long_start + end_of_file + long_end + end_of_file + end_of_file + "281d3c6b050000\n" +
           long_start + end_of_file + long_end + "\n28 1D 3G\n" + end_of_file,
       none, Ending::kHangUp, kPlain,
       LineTooLong(1) + LineTooLong(3) +
           "romcrc: line 4, character 8 'G': not a hexadecimal digit or separator\n",
       kUnreadable},
      {"a line sent with Ctrl-D twice, without Enter", Blocking::kBlocking,
       "281d3c6b05" + end_of_file + "0000" + end_of_file + end_of_file + "28 1D 3G\n" + end_of_file,
       none, Ending::kHangUp, kPlain,
       "romcrc: line 2, character 8 'G': not a hexadecimal digit or separator\n", kUnreadable},
  };
}

}  // namespace

TEST(Romcrc, Answers) {
  // Each row is a run of its own, so no state passes from one to the next and rows can be added or
  // moved freely.
  for (const AnswerRow& row : AnswerRows()) {
    SCOPED_TRACE(row.name);
    const Outcome outcome = RunRomcrc(row.arguments, row.input);
    // The errors are compared first, as they usually tell best why the other two differ.
    EXPECT_EQ(outcome.err, row.err);
    EXPECT_EQ(outcome.out, row.out);
    EXPECT_EQ(outcome.status, row.status);
  }
}

TEST(Romcrc, BrokenStreams) {
  for (const BrokenStreamRow& row : BrokenStreamRows()) {
    SCOPED_TRACE(row.name);
    // Copied into a local that the setup captures by value, so that the child needs nothing of the
    // row.
    const Stream stream = row.stream;
    const Outcome outcome =
        RunRomcrc(row.arguments, row.input, WithSetup([stream] { Break(stream); }));
    EXPECT_EQ(outcome.err, row.err);
    EXPECT_EQ(outcome.status, row.status);
    // The rows with a broken input are left out because one of them does answer: a code given as
    // an argument is printed even with standard input closed.
    if (stream != Stream::kInputDirectory && stream != Stream::kInputClosed) {
      EXPECT_EQ(outcome.out, none);
    }
  }
}

// Each row gets a new terminal, so the settings and leftover input of one session cannot reach the
// next.
TEST(Romcrc, Terminal) {
  for (const TerminalRow& row : TerminalRows()) {
    SCOPED_TRACE(row.name);
    const Outcome outcome = RunOnTerminal(row.typed, row.before_end, row.blocking, row.ending);
    EXPECT_EQ(outcome.err, row.err);
    EXPECT_EQ(outcome.out, row.out);
    EXPECT_EQ(outcome.status, row.status);
  }
}

// romcrc --scan < log | head -n 1, as a shell runs it: head goes after the first line, and
// romcrc's next write finds no reader. Its status comes after it on standard error.
// ChildProcess starts the shell with SIGPIPE as a shell has it.
TEST(Romcrc, ReaderThatStopsEarly) {
  // Far more answers than the pipe and romcrc's buffer hold, so that a write comes after
  // head has gone.
  const TemporaryDirectory temporary;
  // The log lies in the temporary directory, which has to outlive both runs below.
  const std::string log = temporary.path() / "kern.log";
  {
    // The inner block closes the file, and so writes out what is still buffered, before romcrc
    // reads it.
    std::ofstream file(log);
    // Each line gives an answer of at least 73 bytes, so 50,000 of them come to more than 3.6 MB,
    // while a Linux pipe holds 64 KiB by default.
    for (int i = 0; i < 50'000; ++i) {
      file << "[    4.118123] w1_master_driver w1_bus_master1: Attaching one wire slave "
              "28.02161f7444ee crc 9b\n";
    }
  }
  // A shell reports a program ended by a signal as 128 plus the signal's number, and SIGPIPE is
  // 13, hence 141. With the signal ignored romcrc lives on, sees the write fail and ends with a
  // status of its own, 2.
  const struct {
    const char* name;
    // An empty action makes the shell ignore the signal, and the programs it starts inherit that.
    std::string trap;  // the shell's, before the pipeline
    std::string err;
  } rows[] = {
      {"SIGPIPE as a shell has it: ended by it, quietly, as grep and cat are", "", "status 141\n"},
      {"SIGPIPE ignored: the broken pipe is an error", "trap '' PIPE; ",
       "romcrc: cannot write standard output: Broken pipe\nstatus 2\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // After the script, sh takes the next two arguments as $0 and $1, so the paths need no quoting
    // inside the script text. The braces keep romcrc and echo together on the left of the pipe,
    // and echo writes to standard error because standard output leads to head.
    const Outcome outcome = RunProgram(
        "/bin/sh",
        {"-c", row.trap + R"sh({ "$0" --scan < "$1"; echo "status $?" >&2; } | head -n 1)sh",
         ROMCRC_PATH, log});
    EXPECT_EQ(outcome.out,
              "line 1, character 74: 28 EE 44 74 1F 16 02 9B  check byte right  DS18B20\n");
    EXPECT_EQ(outcome.err, row.err);
    EXPECT_EQ(outcome.status, kAllRight);  // head's
  }
}

// With both streams on one pipe (2>&1), each error follows the answer it belongs to even
// when the input is no terminal and the answers are written a buffer at a time.
TEST(Romcrc, ErrorsAmongAnswersOnOneStream) {
  // exec puts romcrc in the shell's place with both streams already joined, so the status is
  // romcrc's own.
  const Outcome outcome =
      RunProgram("/bin/sh", {"-c", R"sh(exec "$0" 2>&1)sh", ROMCRC_PATH},
                 "281d3c6b050000\n28 1D 3G\n281D3C6B05000042\n281d3c6b050000\n");
  EXPECT_EQ(outcome.out,
            kPlain + "romcrc: line 2, character 8 'G': not a hexadecimal digit or separator\n" +
                kCode + "  check byte 42 wrong" + kFamily + "\n" +
                "romcrc: line 3: check byte 42 is wrong, the right one is 9B\n" + kPlain);
  EXPECT_EQ(outcome.status, kUnreadable);
}

// Each "$ romcrc ..." of the help, with the lines under it as its output (those starting
// with "romcrc:" on standard error), so the help cannot drift from the program.
TEST(Romcrc, HelpExamplesRunAsShown) {
  // The help is the input for the rest of the test, so its status and error output are checked
  // before its text is used.
  const Outcome help = RunRomcrc({"--help"});
  EXPECT_EQ(help.status, kAllRight);
  EXPECT_EQ(help.err, none);
  ASSERT_TRUE(help.out.starts_with("Usage: romcrc")) << help.out;
  EXPECT_EQ(RunRomcrc({"-h"}).out, help.out);

  const std::string prompt = "  $ romcrc";
  std::vector<std::string> lines;
  std::istringstream text(help.out);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  int examples = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // An example with < needs a shell to open the file, and the examples are run directly here, so
    // these are passed over.
    if (!lines[i].starts_with(prompt) || lines[i].find('<') != std::string::npos) continue;
    SCOPED_TRACE(lines[i]);
    std::string out, err;
    // The expected output is the indented lines after the prompt. A blank line, a line without the
    // indent or the next prompt ends it, so an example with nothing under it is expected to print
    // nothing.
    for (std::size_t k = i + 1;
         k < lines.size() && lines[k].starts_with("  ") && !lines[k].starts_with(prompt); ++k) {
      // The two blanks of the indent are the help's and not the program's, and getline took the
      // newline away, so it is put back.
      const std::string line = lines[k].substr(2) + '\n';
      (line.starts_with("romcrc:") ? err : out) += line;
    }
    // What follows the prompt starts with a blank, which SplitCommand skips. The view points into
    // `lines`, which does not change during the loop.
    const Outcome outcome =
        RunRomcrc(SplitCommand(std::string_view(lines[i]).substr(prompt.size())));
    EXPECT_EQ(outcome.out, out);
    EXPECT_EQ(outcome.err, err);
    ++examples;
  }
  // Without this the test would pass with nothing compared if the help changed its prompt or lost
  // its examples.
  EXPECT_GT(examples, 0);
}

// An argument is bytes, whatever they are: here one that no UTF-8 has.
TEST(Romcrc, ArgumentThatIsNoUtf8) {
  // The literal is in two pieces because a hex escape takes in all the hex digits that follow:
  // written together, \xFF1D would be one escape and not the byte FF before 1D. The byte comes
  // after two digits, hence character 3 in the message.
  const Outcome outcome =
      RunRomcrc({"28\xFF"
                 "1D"});
  EXPECT_EQ(outcome.err, "romcrc: argument 1, character 3: not UTF-8 (byte FF)\n");
  EXPECT_EQ(outcome.out, none);
  EXPECT_EQ(outcome.status, kUnreadable);
}
