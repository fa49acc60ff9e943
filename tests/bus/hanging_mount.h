#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "temporary_directory.h"

struct fuse;

// A w1 devices tree on a FUSE file system of the test's own, which stops answering as a
// network mount does when its server has gone: two devices, 28-0000056b3c1d and
// 3a-0000c53a0000, each with its id file, and one request that never gets its answer
// while the mount is there (or every id file answered slowly, as over a slow link). Only the kernel
// can make a read wait so; no flag of open(2) helps against it.
class HangingMount {
 public:
  enum class Hang {
    kListing,      // listing the tree's directory
    kIdFile,       // reading the first device's id file
    kSlowIdFiles,  // none, but every id file is read only after kSlowReadMs
  };
  static constexpr int kSlowReadMs = 400;

  explicit HangingMount(Hang hang);
  // Answers the waiting requests with an error, then unmounts.
  ~HangingMount();
  HangingMount(const HangingMount&) = delete;
  HangingMount& operator=(const HangingMount&) = delete;

  // False where FUSE cannot be mounted (no /dev/fuse, no right to mount); error() says why.
  bool mounted() const { return fuse_ != nullptr; }
  const std::string& error() const { return error_; }
  const std::filesystem::path& path() const { return dir_.path(); }

  // What the file system's callbacks share with this.
  struct State {
    Hang hang;
    std::mutex mutex;
    std::condition_variable released_signal;
    bool released = false;

    // Returns once the mount is going, or after MS milliseconds.
    void Wait(int ms = -1);
  };

 private:
  TemporaryDirectory dir_;
  State state_;
  struct fuse* fuse_ = nullptr;
  std::thread loop_;
  std::string error_;
};
