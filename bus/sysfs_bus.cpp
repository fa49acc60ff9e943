#include <orvik/bus/sysfs_bus.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <orvik/core/rom_code_notations.h>
#include "error_text.h"

#include "rom_names.h"

namespace orvik::bus {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kMasterPrefix = "w1_bus_master";
constexpr std::string_view kIdFile = "id";

// A descriptor closed on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

struct NoIdFile {};
struct IdError {
  std::string message;
};
// The id file's eight bytes, check byte last.
using IdResult = std::variant<RomCode, NoIdFile, IdError>;

std::string KindOfFile(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISDIR(mode)) return "a directory";
  return "an unknown kind of file";
}

IdError NotAFile(mode_t mode) {
  return IdError{"id is " + KindOfFile(mode) + ", not a file"};
}

// The id file holds the eight bytes raw. One byte more is read, to tell a longer file.
// It is opened without blocking and read only when it is a regular file, so that a FIFO
// or a device in the tree cannot hold the listing up.
IdResult ReadIdFile(const fs::path& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    const int error = errno;
    // Whether the entry is a directory at all is for the caller to tell.
    if (error == ENOENT || error == ENOTDIR) return NoIdFile{};
    // A socket cannot be opened at all: say what it is rather than "no such device".
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
      return NotAFile(status.st_mode);
    }
    return IdError{"cannot open id: " + ErrnoText(error)};
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return IdError{"cannot read id: " + ErrnoText(errno)};
  if (!S_ISREG(status.st_mode)) return NotAFile(status.st_mode);
  std::array<std::uint8_t, kRomCodeBytes + 1> buffer{};
  std::size_t count = 0;
  while (count < buffer.size()) {
    const ssize_t got = ::read(file.get(), buffer.data() + count, buffer.size() - count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return IdError{"cannot read id: " + ErrnoText(errno)};
    if (got == 0) break;
    count += static_cast<std::size_t>(got);
  }
  if (count != kRomCodeBytes) {
    return IdError{"id holds " + std::string(count > kRomCodeBytes ? "more than " : "") +
                   std::to_string(std::min(count, kRomCodeBytes)) + " bytes; a ROM code has " +
                   std::to_string(kRomCodeBytes)};
  }
  RomCode code;
  std::copy_n(buffer.begin(), kRomCodeDataBytes, code.bytes.begin());
  code.check_byte = buffer[kRomCodeDataBytes];
  code.notation = RomCodeNotation::kLinuxName;
  return code;
}

// The device of one entry, whose NAME gave DATA, or the error that keeps it unread.
std::variant<Device, SourceError> ReadEntry(const fs::path& dir, const std::string& name,
                                            const RomCode& named) {
  const fs::path entry = dir / name;
  Device device{named, {SourceKind::kSysfs, dir.string(), name}};
  const IdResult id = ReadIdFile(entry / kIdFile);
  if (const auto* fault = std::get_if<IdError>(&id))
    return SourceError{entry.string(), fault->message};
  std::error_code error;
  // An id file found is in a directory; without one, the entry may be none. The kernel's
  // entries are links to the device directories; a link is followed.
  if (std::holds_alternative<NoIdFile>(id) && !fs::is_directory(entry, error)) {
    return SourceError{entry.string(), error ? LowerFirst(error.message()) : "not a directory"};
  }
  if (const auto* read = std::get_if<RomCode>(&id)) {
    // The kernel names a device from the same bytes: a mismatch means a tree not made by it.
    if (read->bytes != named.bytes) {
      return SourceError{entry.string(), "id holds " + std::string(TextOf(*read).view()) +
                                             ", another code than the name's " +
                                             std::string(TextOf(named).view())};
    }
    device.code.check_byte = read->check_byte;
  }
  return device;
}

// One listing of a directory, shared by the thread that reads it and the caller that
// waits for it; the last of them to go frees it. A call into the file system cannot be
// cut short, so the caller watches the steps instead: when one takes too long it leaves
// the reader to finish alone, and what the reader finds after that is dropped.
struct SysfsRead {
  explicit SysfsRead(fs::path dir) : dir(std::move(dir)) {}

  const fs::path dir;
  std::mutex mutex;
  std::condition_variable finished;
  // The rest only under the mutex.
  Listing listing;
  // The step under way: listing the directory (an empty entry), or reading an entry.
  std::string entry;
  Clock::time_point step_start = Clock::now();
  std::size_t unread = 0;  // device entries not yet read, the one under way included
  bool done = false;
  bool abandoned = false;
};

// Reads READ's directory step by step; stops as soon as the caller has given up.
void ReadSteps(SysfsRead& read) {
  std::error_code error;
  std::vector<std::string> names;
  for (fs::directory_iterator it(read.dir, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::vector<std::pair<std::string, RomCode>> devices;
  for (std::string& name : names) {
    if (name.starts_with(kMasterPrefix)) continue;
    if (const auto code = ParseSysfsName(name)) devices.emplace_back(std::move(name), *code);
  }
  {
    const std::lock_guard lock(read.mutex);
    if (read.abandoned) return;
    if (error) {
      read.listing.errors.push_back({read.dir.string(),
                                     "cannot list the devices: " + LowerFirst(error.message()),
                                     error == std::errc::no_such_file_or_directory});
      devices.clear();
    }
    read.unread = devices.size();
  }
  for (const auto& [name, data] : devices) {
    {
      const std::lock_guard lock(read.mutex);
      if (read.abandoned) return;
      read.entry = name;
      read.step_start = Clock::now();
    }
    auto entry = ReadEntry(read.dir, name, data);
    const std::lock_guard lock(read.mutex);
    if (read.abandoned) return;
    if (auto* device = std::get_if<Device>(&entry)) {
      read.listing.devices.push_back(std::move(*device));
    } else {
      read.listing.errors.push_back(std::get<SourceError>(std::move(entry)));
    }
    --read.unread;
  }
  const std::lock_guard lock(read.mutex);
  read.done = true;
  read.finished.notify_one();
}

// What READ gave until it finished, or until a step or the whole ran out of time; then
// the error says where it stopped.
Listing Await(SysfsRead& read, const ReadLimits& limits) {
  const Clock::time_point end = Clock::now() + limits.total;
  std::unique_lock lock(read.mutex);
  while (!read.finished.wait_until(lock, std::min(read.step_start + limits.step, end),
                                   [&] { return read.done; })) {
    const Clock::time_point now = Clock::now();
    if (now >= end) {
      read.listing.errors.push_back(
          {read.dir.string(),
           "not done within " + DurationText(limits.total) +
               (read.unread > 0 ? "; " + std::to_string(read.unread) +
                                      (read.unread == 1 ? " device" : " devices") + " not read"
                                : "")});
      break;
    }
    if (now < read.step_start + limits.step) continue;  // a later step is under way
    if (read.entry.empty()) {
      read.listing.errors.push_back(
          {read.dir.string(), "devices not listed within " + DurationText(limits.step)});
    } else {
      const std::string more =
          read.unread > 1 ? "; " + std::to_string(read.unread - 1) + " more not read" : "";
      read.listing.errors.push_back({(read.dir / read.entry).string(),
                                     "not read within " + DurationText(limits.step) + more});
    }
    break;
  }
  read.abandoned = !read.done;
  return std::move(read.listing);
}

}  // namespace

Listing ReadSysfsBus(const fs::path& dir, const ReadLimits& limits) {
  const auto read = std::make_shared<SysfsRead>(dir);
  try {
    std::thread([read] { ReadSteps(*read); }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: read here, without the limits, rather than not at all.
    ReadSteps(*read);
  }
  return Await(*read, limits);
}

}  // namespace orvik::bus
