#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <orvik/bus/sysfs_bus.h>
#include "bounded_read.h"
#include "hanging_mount.h"
#include "hex.h"
#include "temporary_directory.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

namespace {

// One thing in a tree: a directory, a file with its bytes, a link to another path, or a
// FIFO (mkfifo).
struct Entry {
  enum Kind { kDirectory, kFile, kLink, kFifo };
  Kind kind = kDirectory;
  std::string path;  // from the directory that is read
  std::string bytes;
  std::string target;
};

Entry Dir(const std::string& path) {
  return {Entry::kDirectory, path, {}, {}};
}
Entry File(const std::string& path, const std::string& bytes) {
  return {Entry::kFile, path, bytes, {}};
}
// A device directory with the id file the kernel gives it.
Entry Id(const std::string& name, const char* hex) {
  return File(name + "/id", FromHex(hex));
}
Entry Link(const std::string& path, const std::string& target) {
  return {Entry::kLink, path, {}, target};
}
Entry Fifo(const std::string& path) {
  return {Entry::kFifo, path, {}, {}};
}

// What is read: a directory of the test's own, none, a file, or a tree on a mount that
// never answers listing its directory or reading an id file, or answers each slowly.
enum class Root { kDirectory, kMissing, kFile, kHangingListing, kHangingIdFile, kSlowIdFiles };

// Short limits for the mounts that hang, so that their rows take a moment.
constexpr orvik::bus::ReadLimits kShortLimits{std::chrono::milliseconds(200),
                                              std::chrono::milliseconds(1000)};
// A whole shorter than two slow reads, each well within its step: the first device is
// read, the second is under way when the time is over.
constexpr orvik::bus::ReadLimits kShortWhole{
    std::chrono::milliseconds(3 * HangingMount::kSlowReadMs),
    std::chrono::milliseconds(3 * HangingMount::kSlowReadMs / 2)};

void Make(const fs::path& root, const Entry& entry) {
  const fs::path path = root / entry.path;
  fs::create_directories(entry.kind == Entry::kDirectory ? path : path.parent_path());
  if (entry.kind == Entry::kFile) {
    std::ofstream(path, std::ios::binary) << entry.bytes;
  } else if (entry.kind == Entry::kLink) {
    fs::create_symlink(entry.target, path);
  } else if (entry.kind == Entry::kFifo) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
  }
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// "281D3C6B050000 9B right ROOT/28-0000056b3c1d": the bytes, the check byte as read (--
// for none), the verdict and where it was seen.
std::string Show(const orvik::bus::Device& device, const std::string& root) {
  const std::string check = device.code.check_byte
                                ? Hex(std::string(1, static_cast<char>(*device.code.check_byte)))
                                : "--";
  const char* verdict[] = {"absent", "right", "wrong"};
  return Hex(device.code.bytes) + " " + check + " " +
         verdict[static_cast<int>(device.code.Verdict())] + " " +
         Replaced(orvik::bus::Describe(device.origin), root, "ROOT");
}

struct TreeRow {
  const char* name;
  Root root;
  std::vector<Entry> tree;
  Lines devices;
  Lines errors;
};

std::vector<TreeRow> TreeRows() {
  const std::string master = "w1_bus_master1";
  const std::string ds18b20 = "28-0000056b3c1d";  // 28 1D 3C 6B 05 00 00 9B
  const std::string ds1991 = "02-00000001b81c";   // 02 1C B8 01 00 00 00 A2
  const std::string right18b20 = "281D3C6B050000 9B right ROOT/28-0000056b3c1d";
  const std::string right1991 = "021CB801000000 A2 right ROOT/02-00000001b81c";
  // As in /sys/bus/w1/devices, whose entries lead to /sys/devices.
  const std::string devices = "../../../devices/";
  return {
      {"id files, in the order of the names; the bus master is no device",
       Root::kDirectory,
       {Id(ds18b20, "281D3C6B0500009B"), File(master + "/w1_master_slaves", ""),
        Id(ds1991, "021CB801000000A2")},
       {right1991, right18b20},
       {}},
      {"the kernel's layout: links to the devices under their bus master",
       Root::kDirectory,
       {Id(devices + master + "/" + ds18b20, "281D3C6B0500009B"),
        Link(ds18b20, devices + master + "/" + ds18b20), Link(master, devices + master)},
       {right18b20},
       {}},
      {"a wrong check byte in the id file",
       Root::kDirectory,
       {Id(ds18b20, "281D3C6B0500009C")},
       {"281D3C6B050000 9C wrong ROOT/28-0000056b3c1d"},
       {}},
      {"no id file: the name's seven bytes, backwards against the wire",
       Root::kDirectory,
       {Dir(ds18b20), Id(ds1991, "021CB801000000A2")},
       {right1991, "281D3C6B050000 -- absent ROOT/28-0000056b3c1d"},
       {}},
      {"a file where a device directory should be; the others are still read",
       Root::kDirectory,
       {File(ds18b20, "281D3C6B0500009B"), Id(ds1991, "021CB801000000A2")},
       {right1991},
       {"ROOT/28-0000056b3c1d: not a directory"}},
      {"a link to a device that has gone",
       Root::kDirectory,
       {Link(ds18b20, devices + ds18b20)},
       {},
       {"ROOT/28-0000056b3c1d: no such file or directory"}},
      {"id files of the wrong length",
       Root::kDirectory,
       {Id(ds18b20, "281D3C6B050000"), Id(ds1991, "021CB801000000A200")},
       {},
       {"ROOT/02-00000001b81c: id holds more than 8 bytes; a ROM code has 8",
        "ROOT/28-0000056b3c1d: id holds 7 bytes; a ROM code has 8"}},
      // Nothing writes to it, so that a read would wait for ever; it is refused at once.
      {"an id file that is a FIFO; the others are still read",
       Root::kDirectory,
       {Fifo(ds18b20 + "/id"), Id(ds1991, "021CB801000000A2")},
       {right1991},
       {"ROOT/28-0000056b3c1d: id is a FIFO, not a file"}},
      {"an id file that leads to a device without end",
       Root::kDirectory,
       {Dir(ds18b20), Link(ds18b20 + "/id", "/dev/zero")},
       {},
       {"ROOT/28-0000056b3c1d: id is a character device, not a file"}},
      {"a FIFO where a device directory should be",
       Root::kDirectory,
       {Fifo(ds18b20)},
       {},
       {"ROOT/28-0000056b3c1d: not a directory"}},
      {"an id file of another code than the name",
       Root::kDirectory,
       {Id(ds18b20, "021CB801000000A2")},
       {},
       {"ROOT/28-0000056b3c1d: id holds 02 1C B8 01 00 00 00 A2, another code than the "
        "name's 28 1D 3C 6B 05 00 00"}},
      {"names that are no device names are no devices",
       Root::kDirectory,
       {Dir("power"), File("uevent", ""), Dir("28-0000056b3c1"), Dir("28_0000056b3c1d"),
        Dir("2g-0000056b3c1d"), Dir("28-0000056b3c1d0"), Dir("w1_bus_master12")},
       {},
       {}},
      {"an empty directory: no devices, and no error", Root::kDirectory, {}, {}, {}},
      {"a missing directory is an error, not an empty bus",
       Root::kMissing,
       {},
       {},
       {"ROOT: cannot list the devices: no such file or directory (absent)"}},
      {"a file where the directory should be",
       Root::kFile,
       {},
       {},
       {"ROOT: cannot list the devices: not a directory"}},
      // A network or FUSE mount whose server has gone: the reader gives up at its step.
      {"a mount that never lists the directory",
       Root::kHangingListing,
       {},
       {},
       {"ROOT: devices not listed within 200 ms"}},
      {"a mount that never gives the first id file: where it stopped, and what is left",
       Root::kHangingIdFile,
       {},
       {},
       {"ROOT/28-0000056b3c1d: not read within 200 ms; 1 more not read"}},
      {"a mount that answers slowly: what was read by the whole's limit",
       Root::kSlowIdFiles,
       {},
       {right18b20},
       {"ROOT: not done within 600 ms; 1 device not read"}},
  };
}

void ExpectTreeRead(const TreeRow& row) {
  const TemporaryDirectory temporary;
  fs::path dir = temporary.path() / "bus" / "w1" / "devices";
  std::optional<HangingMount> mount;
  orvik::bus::ReadLimits limits;
  if (row.root == Root::kHangingListing || row.root == Root::kHangingIdFile ||
      row.root == Root::kSlowIdFiles) {
    mount.emplace(row.root == Root::kHangingListing  ? HangingMount::Hang::kListing
                  : row.root == Root::kHangingIdFile ? HangingMount::Hang::kIdFile
                                                     : HangingMount::Hang::kSlowIdFiles);
    if (!mount->mounted()) GTEST_SKIP() << mount->error();
    dir = mount->path();
    limits = row.root == Root::kSlowIdFiles ? kShortWhole : kShortLimits;
  }
  if (row.root == Root::kDirectory) fs::create_directories(dir);
  if (row.root == Root::kFile) {
    fs::create_directories(dir.parent_path());
    std::ofstream(dir) << "devices\n";
  }
  for (const Entry& entry : row.tree) {
    Make(dir, entry);
    if (testing::Test::HasFatalFailure()) return;
  }

  // Within the reader's own limit, with time to spare for a loaded machine.
  const auto read = ReadWithin(limits.total + 2s,
                               [dir, limits] { return orvik::bus::ReadSysfsBus(dir, limits); });
  ASSERT_TRUE(read) << "still reading at the test's deadline";
  Lines devices, errors;
  for (const auto& device : read->devices) devices.push_back(Show(device, dir.string()));
  for (const auto& error : read->errors) {
    errors.push_back(
        Replaced(error.where + ": " + error.message + (error.absent ? " (absent)" : ""),
                 dir.string(), "ROOT"));
  }
  EXPECT_EQ(devices, row.devices);
  EXPECT_EQ(errors, row.errors);
}

}  // namespace

TEST(SysfsBus, ReadsTree) {
  for (const TreeRow& row : TreeRows()) {
    SCOPED_TRACE(row.name);
    ExpectTreeRead(row);
  }
}
