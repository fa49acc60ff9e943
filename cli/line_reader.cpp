#include "line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <orvik/core/text_characters.h>

namespace romcrc {
namespace {

constexpr char kLineBreak = '\n';
constexpr char kCarriageReturn = '\r';

bool IsRegularFile(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::string_view WithoutCarriageReturn(std::string_view line) {
  if (line.ends_with(kCarriageReturn)) line.remove_suffix(1);
  return line;
}

void BlankRun::Feed(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size() && blank_; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (pending_size_ == 0 && byte < orvik::kFirstNonAscii) {
      blank_ = orvik::IsSpaceKind(orvik::KindOf(byte));
      continue;
    }
    Take(bytes[i]);
  }
}

// A character of several bytes, which a piece may cut: judged once it is whole. Kept apart
// from the loop, which most lines leave at their first character.
void BlankRun::Take(char unit) {
  pending_[pending_size_++] = unit;
  const std::size_t length = orvik::Utf8Length(static_cast<unsigned char>(pending_[0]));
  if (length == 0) {
    blank_ = false;
    return;
  }
  if (pending_size_ < length) return;
  const orvik::CodePoint point =
      orvik::CodePointAt(std::string_view(pending_.data(), pending_size_), 0);
  blank_ = point.units == length && orvik::IsSpaceKind(orvik::KindOf(point.c));
  pending_size_ = 0;
}

LineReader::LineReader(int fd, std::size_t max_bytes, std::function<void()> before_wait,
                       LongLines long_lines, std::size_t buffer_bytes)
    : fd_(fd),
      max_bytes_(max_bytes),
      before_wait_(std::move(before_wait)),
      reads_wait_(!IsRegularFile(fd)),
      long_lines_(long_lines),
      buffer_(buffer_bytes) {}

LineReader::Fill LineReader::Refill() {
  if (reads_wait_) before_wait_();
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got < 0 && errno == EINTR) continue;
    // A descriptor left non-blocking by whoever shared it (some terminals and programs
    // do) has no input yet: wait for it, as a blocking read would.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd input{fd_, POLLIN, 0};
      if (::poll(&input, 1, -1) >= 0 || errno == EINTR) continue;
    }
    if (got < 0) {
      error_ = errno;
      return Fill::kError;
    }
    begin_ = 0;
    end_ = static_cast<std::size_t>(got);
    return got == 0 ? Fill::kEnd : Fill::kData;
  }
}

// One byte more than the limit is kept, so that a CR that ends the line is not counted.
// The line is filled where Next returns it: one built apart and copied there is put together
// from narrow stores that the copy's wide loads stall on, once a line.
void LineReader::Finish(std::string_view bytes, bool longer, bool blank, InputLine& line) const {
  line.bytes = longer ? bytes : WithoutCarriageReturn(bytes);
  line.too_long = longer;
  line.blank = blank;
  if (line.bytes.size() > max_bytes_) {
    line.too_long = true;
    line.bytes = line.bytes.substr(0, max_bytes_);
  }
}

std::optional<InputLine> LineReader::Next() {
  // Every path returns this one, so that it is built where the caller holds it (see Finish).
  std::optional<InputLine> line;
  kept_.clear();
  bool longer = false;
  bool started = false;
  BlankRun blanks;
  for (;;) {
    if (begin_ == end_) {
      const Fill fill = Refill();
      if (fill == Fill::kError || (fill == Fill::kEnd && !started)) return line;
      if (fill == Fill::kEnd) break;
    }
    started = true;
    const char* const start = buffer_.data() + begin_;
    const std::size_t available = end_ - begin_;
    const auto* line_break = static_cast<const char*>(std::memchr(start, kLineBreak, available));
    std::size_t taken = line_break ? static_cast<std::size_t>(line_break - start) : available;
    if (long_lines_ == LongLines::kInPieces && kept_.size() + taken > max_bytes_) {
      // The rest stays in the buffer for the next piece.
      taken = max_bytes_ - kept_.size();
      kept_.append(start, taken);
      begin_ += taken;
      line.emplace().bytes = kept_;
      line->continues = true;
      return line;
    }
    const std::string_view piece(start, taken);
    begin_ += taken + (line_break ? 1 : 0);
    blanks.Feed(piece);
    if (line_break && kept_.empty() && !longer && taken <= max_bytes_ + 1) {
      // The whole line is in the buffer: no copy.
      Finish(piece, false, blanks.blank(), line.emplace());
      return line;
    }
    const std::size_t room = max_bytes_ + 1 - kept_.size();
    kept_.append(piece.substr(0, room));
    longer = longer || piece.size() > room;
    if (line_break) break;
  }
  Finish(kept_, longer, blanks.blank(), line.emplace());
  return line;
}

std::string_view LineReader::BufferedLines() const {
  const std::size_t available = std::min(end_ - begin_, max_bytes_);
  const char* const start = buffer_.data() + begin_;
  const auto* last_break = static_cast<const char*>(::memrchr(start, kLineBreak, available));
  return last_break ? std::string_view(start, static_cast<std::size_t>(last_break - start) + 1)
                    : std::string_view();
}

}  // namespace romcrc
