#pragma once

#include <filesystem>

// A directory of the test's own under $TMPDIR (or /tmp), removed with all it holds when
// this goes.
class TemporaryDirectory {
 public:
  // Throws std::system_error when no directory can be made.
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
