#include <orvik/bus/sysfs_bus.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "error_text.h"
#include "rom_names.h"

namespace orvik::bus {
namespace {

namespace fs = std::filesystem;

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
using IdResult = std::variant<RomBytes, NoIdFile, IdError>;

// The id file holds the eight bytes raw. One byte more is read, to tell a longer file.
IdResult ReadIdFile(const fs::path& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) return NoIdFile{};
    return IdError{"cannot open id: " + ErrnoText(errno)};
  }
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
  RomBytes bytes{};
  std::copy_n(buffer.begin(), bytes.size(), bytes.begin());
  return bytes;
}

// The device of one entry, whose NAME gave DATA, or the error that keeps it unread.
std::variant<Device, SourceError> ReadEntry(const fs::path& dir, const std::string& name,
                                            const RomData& data) {
  const fs::path entry = dir / name;
  std::error_code error;
  // The kernel's entries are links to the device directories; a link is followed.
  if (!fs::is_directory(entry, error)) {
    return SourceError{entry.string(), error ? LowerFirst(error.message()) : "not a directory"};
  }
  Device device{data, std::nullopt, {SourceKind::kSysfs, dir.string(), name}};
  const IdResult id = ReadIdFile(entry / kIdFile);
  if (const auto* fault = std::get_if<IdError>(&id))
    return SourceError{entry.string(), fault->message};
  if (const auto* bytes = std::get_if<RomBytes>(&id)) {
    // The kernel names a device from the same bytes: a mismatch means a tree not made by it.
    if (!std::equal(data.begin(), data.end(), bytes->begin())) {
      return SourceError{entry.string(), "id holds " + HexBytesText(*bytes) +
                                             ", another code than the name's " +
                                             HexBytesText(data)};
    }
    device.check_byte = bytes->back();
  }
  return device;
}

}  // namespace

Listing ReadSysfsBus(const fs::path& dir) {
  Listing listing;
  std::error_code error;
  std::vector<std::string> names;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  if (error) {
    listing.errors.push_back({dir.string(),
                              "cannot list the devices: " + LowerFirst(error.message()),
                              error == std::errc::no_such_file_or_directory});
    return listing;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (name.starts_with(kMasterPrefix)) continue;
    const auto data = ParseSysfsName(name);
    if (!data) continue;
    auto read = ReadEntry(dir, name, *data);
    if (auto* device = std::get_if<Device>(&read)) {
      listing.devices.push_back(std::move(*device));
    } else {
      listing.errors.push_back(std::get<SourceError>(std::move(read)));
    }
  }
  return listing;
}

}  // namespace orvik::bus
