/*
 * Empties the buffer in order, passes text too large for it straight to the descriptor, and keeps
 * the first error.
 */
#include "output.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace romcrc {

bool Output::Flush() {
  const bool written = WriteAll({buffer_->data(), size_});
  // Emptied after a failure too, so that later text finds room, though it is never written.
  size_ = 0;
  return written;
}

void Output::WriteThrough(std::string_view text) {
  if (!Flush()) return;
  if (text.size() >= buffer_->size()) {
    WriteAll(text);
    return;
  }
  std::memcpy(buffer_->data(), text.data(), text.size());
  size_ = text.size();
}

bool Output::WriteAll(std::string_view text) {
  while (!text.empty() && !failed()) {
    const ssize_t written = ::write(fd_, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 ? errno : EIO;  // no write of some bytes gives none
      break;
    }
    // write(2) may take a part only; the loop goes on with the rest.
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return !failed();
}

bool SameDestination(int fd, int other) {
  struct stat a {};
  struct stat b {};
  // Device and inode together identify a file; a descriptor that fstat refuses matches nothing.
  return ::fstat(fd, &a) == 0 && ::fstat(other, &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace romcrc
