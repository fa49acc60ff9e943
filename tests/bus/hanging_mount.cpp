/*
 * Serves a tiny read-only tree through libfuse and, depending on the Hang given, delays or
 * withholds one kind of answer. The constructor mounts the tree and starts a multithreaded loop;
 * libfuse then calls the functions below with paths that begin at the mount's root, and they find
 * the shared State through the FUSE context. A withheld request sleeps in State::Wait until the
 * destructor sets released, and then ends with EIO. Teardown depends on its order: release, exit,
 * unmount, join, destroy.
 */
#include "hanging_mount.h"

// Has to stand before the include, since fuse.h chooses its API by it.
#define FUSE_USE_VERSION 312
#include <fuse.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

using Hang = HangingMount::Hang;
using namespace std::string_view_literals;

constexpr std::string_view kRoot = "/";
// The devices in the order of their names, the first of which hangs.
constexpr std::array<std::string_view, 2> kDevices = {"28-0000056b3c1d", "3a-0000c53a0000"};
// With their NUL bytes: sv, not a C string.
constexpr std::array<std::string_view, 2> kIds = {"\x28\x1D\x3C\x6B\x05\x00\x00\x9B"sv,
                                                  "\x3A\x00\x00\x3A\xC5\x00\x00\xAA"sv};
constexpr std::string_view kIdFile = "/id";

// The pointer is the &state_ given to fuse_new. The context belongs to the request being served,
// so this is for use inside callbacks only.
HangingMount::State& StateOf() {
  return *static_cast<HangingMount::State*>(fuse_get_context()->private_data);
}

// The device index of "/NAME" (DIRECTORY) or "/NAME/id" (!DIRECTORY), or -1.
int DeviceOf(std::string_view path, bool directory) {
  for (std::size_t i = 0; i < kDevices.size(); ++i) {
    if (!path.starts_with(kRoot) || path.substr(1, kDevices[i].size()) != kDevices[i]) continue;
    // For "/28-0000056b3c1d/id" the rest is "/id", which matches a file; for "/28-0000056b3c1d" it
    // is empty, which matches a directory. Anything longer, such as "/28-0000056b3c1d/idx",
    // matches neither.
    const std::string_view rest = path.substr(1 + kDevices[i].size());
    if (directory ? rest.empty() : rest == kIdFile) return static_cast<int>(i);
  }
  return -1;
}

int GetAttributes(const char* path, struct stat* status, fuse_file_info*) {
  *status = {};
  if (path == kRoot || DeviceOf(path, true) >= 0) {
    status->st_mode = S_IFDIR | 0755;
    status->st_nlink = 2;
  } else if (const int device = DeviceOf(path, false); device >= 0) {
    status->st_mode = S_IFREG | 0444;
    status->st_nlink = 1;
    // The kernel goes by this size when it reads, so a size of 0 would make the id file look
    // empty.
    status->st_size = static_cast<off_t>(kIds[device].size());
  } else {
    return -ENOENT;
  }
  return 0;
}

int ReadDirectory(const char* path, void* entries, fuse_fill_dir_t fill, off_t, fuse_file_info*,
                  fuse_readdir_flags) {
  HangingMount::State& state = StateOf();
  fill(entries, ".", nullptr, 0, fuse_fill_dir_flags{});
  fill(entries, "..", nullptr, 0, fuse_fill_dir_flags{});
  if (path == kRoot) {
    if (state.hang == Hang::kListing) {
      state.Wait();
      return -EIO;
    }
    for (std::string_view device : kDevices) {
      // Copied into a string because fill wants a NUL-terminated name, which a string_view does
      // not promise.
      fill(entries, std::string(device).c_str(), nullptr, 0, fuse_fill_dir_flags{});
    }
    return 0;
  }
  if (DeviceOf(path, true) < 0) return -ENOENT;
  fill(entries, "id", nullptr, 0, fuse_fill_dir_flags{});
  return 0;
}

int Open(const char* path, fuse_file_info*) {
  return DeviceOf(path, false) >= 0 ? 0 : -ENOENT;
}

int Read(const char* path, char* buffer, std::size_t size, off_t offset, fuse_file_info*) {
  const int device = DeviceOf(path, false);
  if (device < 0) return -ENOENT;
  HangingMount::State& state = StateOf();
  // Only the first device hangs; the second one's id can still be read meanwhile.
  if (state.hang == Hang::kIdFile && device == 0) {
    state.Wait();
    return -EIO;
  }
  // Only the read at the start is delayed, so a further read that looks for the end of the file
  // does not add another 400 ms.
  if (state.hang == Hang::kSlowIdFiles && offset == 0) state.Wait(HangingMount::kSlowReadMs);
  const std::string_view id = kIds[device];
  // Returning 0 means end of file, and the check also keeps the unsigned subtraction below from
  // wrapping. With 8 bytes of id, a read of 4096 at offset 0 gives 8, at offset 4 gives 4, and at
  // offset 8 ends here.
  if (offset >= static_cast<off_t>(id.size())) return 0;
  const std::size_t count = std::min(size, id.size() - static_cast<std::size_t>(offset));
  std::memcpy(buffer, id.data() + offset, count);
  return static_cast<int>(count);
}

constexpr fuse_operations kOperations = [] {
  fuse_operations operations{};
  operations.getattr = GetAttributes;
  operations.readdir = ReadDirectory;
  operations.open = Open;
  operations.read = Read;
  return operations;
}();

}  // namespace

void HangingMount::State::Wait(int ms) {
  std::unique_lock lock(mutex);
  // A negative MS means no time limit. The predicate covers a release that came before the wait as
  // well as spurious wake-ups.
  if (ms < 0) return released_signal.wait(lock, [this] { return released; });
  released_signal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return released; });
}

HangingMount::HangingMount(Hang hang) {
  // Set before the loop starts, because the callbacks read it without taking the mutex.
  state_.hang = hang;
  char name[] = "hanging_mount";
  char* argv[] = {name, nullptr};
  fuse_args arguments = FUSE_ARGS_INIT(1, argv);
  fuse* made = fuse_new(&arguments, &kOperations, sizeof kOperations, &state_);
  fuse_opt_free_args(&arguments);
  if (!made) {
    error_ = "cannot set up a FUSE file system";
    return;
  }
  if (fuse_mount(made, dir_.path().c_str()) != 0) {
    error_ = "cannot mount a FUSE file system (no /dev/fuse, or no right to)";
    fuse_destroy(made);
    return;
  }
  // Set only once the mount has succeeded: mounted() and the destructor both take a non-null
  // pointer to mean a mounted file system with a running loop.
  fuse_ = made;
  // Several threads, so that the requests other than the waiting one are answered.
  loop_ = std::thread([made] {
    fuse_loop_config* config = fuse_loop_cfg_create();
    fuse_loop_mt(made, config);
    fuse_loop_cfg_destroy(config);
  });
}

HangingMount::~HangingMount() {
  if (!fuse_) return;
  {
    const std::lock_guard lock(state_.mutex);
    // Changed under the mutex, so that a waiter cannot miss the notification between checking the
    // flag and going to sleep.
    state_.released = true;
  }
  state_.released_signal.notify_all();
  // Comes after the release, because the loop's threads cannot finish while a callback still
  // waits.
  fuse_exit(fuse_);
  // Lazily, as root: the mount goes when the last file on it is closed, and with it the
  // connection, which ends the loop.
  fuse_unmount(fuse_);
  loop_.join();
  fuse_destroy(fuse_);
}
