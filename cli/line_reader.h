#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace romcrc {

struct InputLine {
  // Without the line break and the CR of a CRLF; its first bytes only when too_long.
  std::string_view bytes;
  bool too_long = false;   // more than the bytes kept
  bool blank = false;      // nothing but blanks, however long
  bool continues = false;  // a piece of a long line, whose next piece comes next
};

// A line's bytes without the CR of a CRLF, as LineReader gives its lines.
std::string_view WithoutCarriageReturn(std::string_view line);

// What becomes of the bytes of a line beyond max_bytes.
enum class LongLines {
  kCut,       // dropped: the line is too long, and says so
  kInPieces,  // returned as further pieces of max_bytes at most
};

// Lines of a file descriptor read with read(2) into a buffer of its own, keeping at most
// max_bytes of each line however long it is. The last line needs no line break. A
// non-blocking descriptor is waited on, as a blocking one is.
//
// An end of file ends the line it falls in; only one at the start of a line ends the
// input. So on a terminal, Ctrl-D twice sends a line without Enter and reading goes on.
class LineReader {
 public:
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 16;

  // before_wait runs before each read that may wait for more input: any read but a regular
  // file's, which has all its input at hand. Each read(2) asks for buffer_bytes at most.
  LineReader(int fd, std::size_t max_bytes, std::function<void()> before_wait,
             LongLines long_lines = LongLines::kCut, std::size_t buffer_bytes = kBufferBytes);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line, valid until the next call; nothing at the end or after a read error.
  std::optional<InputLine> Next();
  // The whole lines the buffer holds past the last one returned, to the last one's line break,
  // each shorter than max_bytes: lines Next would return as they are, to be read in place.
  // Empty where the next line is not whole in the buffer; after a piece of a long line, its
  // rest is no line. Taken with Take.
  std::string_view BufferedLines() const;
  void Take(std::size_t bytes) { begin_ += bytes; }
  int error() const { return error_; }  // errno of the failed read, or 0

 private:
  enum class Fill { kData, kEnd, kError };
  Fill Refill();
  void Finish(std::string_view bytes, bool longer, bool blank, InputLine& line) const;

  int fd_;
  std::size_t max_bytes_;
  std::function<void()> before_wait_;
  bool reads_wait_;
  LongLines long_lines_;
  int error_ = 0;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::string kept_;  // a line that continues past the buffer
  std::vector<char> buffer_;
};

// Whether a run of UTF-8 is nothing but blanks, as the one character table has them (the
// no-break and zero-width spaces among them), fed in pieces that may cut a character in two.
class BlankRun {
 public:
  void Feed(std::string_view bytes);
  bool blank() const { return blank_ && pending_size_ == 0; }

 private:
  static constexpr std::size_t kLongestCharacter = 4;

  void Take(char unit);

  bool blank_ = true;
  std::size_t pending_size_ = 0;  // the start of a character not yet known to be a blank
  std::array<char, kLongestCharacter> pending_{};
};

}  // namespace romcrc
