#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

namespace romcrc {

// A file descriptor written through a buffer of its own with write(2), so that a failed
// write is seen: the first failure is kept, and nothing is written after it.
class Output {
 public:
  explicit Output(int fd) : fd_(fd) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Write(std::string_view text) {
    if (text.size() > buffer_->size() - size_) return WriteThrough(text);
    std::memcpy(buffer_->data() + size_, text.data(), text.size());
    size_ += text.size();
  }
  void Put(char c) { Write(std::string_view(&c, 1)); }

  // Room for `bytes` at the end of the buffer, for a line put together in place rather than
  // copied in; what is buffered is written out first where there is less. Nothing else may be
  // written before the line is kept with Keep.
  std::span<char> Room(std::size_t bytes) {
    if (bytes > buffer_->size() - size_) Flush();
    return std::span(*buffer_).subspan(size_, std::min(bytes, buffer_->size()));
  }
  void Keep(std::size_t bytes) { size_ += bytes; }

  // Everything buffered so far to the file descriptor; false when it cannot be written.
  bool Flush();
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }  // errno of the first failed write, or 0

 private:
  // Each write(2) to a file costs the kernel a fixed amount beside its bytes: a batch's answers
  // are written in blocks of 512 KiB, where blocks of 64 KiB took half as much system time
  // again; larger blocks measured no faster.
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 19;

  void WriteThrough(std::string_view text);
  bool WriteAll(std::string_view text);

  int fd_;
  int error_ = 0;
  std::size_t size_ = 0;
  // On the heap, made once: three of these on the stack (the answers, the errors, and a last
  // error's own) would take 1.5 MiB of it. Left uninitialised, since only what is written is
  // read.
  std::unique_ptr<std::array<char, kBufferBytes>> buffer_ =
      std::make_unique_for_overwrite<std::array<char, kBufferBytes>>();
};

// Both descriptors lead to the same file, pipe or terminal, so that what is written to one
// lands among what is written to the other.
bool SameDestination(int fd, int other);

}  // namespace romcrc
