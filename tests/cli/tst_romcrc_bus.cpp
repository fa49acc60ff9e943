/*
 * Runs romcrc over sysfs trees and owservers, working and failing ones, and checks its listing,
 * its complaints and its exit status. The cases are a table written with placeholder names such as
 * TREE and SERVER, because the real directories and ports are known only once the test has made
 * them. The test sets those places up, then hands the rows one by one to a checker, which puts the
 * real places into the arguments and the expected texts alike, runs the process and compares.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "faulty_server.h"
#include "hanging_mount.h"
#include "hex.h"
#include "owserver_process.h"
#include "romcrc_process.h"
#include "temporary_directory.h"

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

namespace {

// The tester adapter's devices, the same at every start: owserver --tester=28,01.
const std::string kTester =
    "28 00 00 28 D7 00 00 11  check byte right  DS18B20  owserver SERVER /28.000028D70000\n"
    "01 00 00 01 FE 01 00 0F  check byte right  DS1990A/DS2401  owserver SERVER "
    "/01.000001FE0100\n";
// The sysfs tree of the test: one right, one wrong, one known by its name alone.
const std::string kTree =
    "02 1C B8 01 00 00 00 A2  no check byte read  DS1991  TREE/02-00000001b81c\n"
    "28 1D 3C 6B 05 00 00 9B  check byte 9C wrong  DS18B20  TREE/28-0000056b3c1d\n"
    "3A 00 00 3A C5 00 00 AA  check byte right  DS2413  TREE/3a-0000c53a0000\n";
// Expected on stderr, while the device still has its line in the listing on stdout: there the code
// is shown with the right byte 9B, and 9C, the byte read, is named as wrong.
const std::string kTreeWrong =
    "romcrc: TREE/28-0000056b3c1d: check byte 9C is wrong, the right one is 9B\n";
// romcrc's own limit for a listing, 10 s, and time to spare on a loaded machine.
constexpr std::chrono::milliseconds kListingDeadline{15'000};
const std::string none;

// The search goes on after the inserted text, so a place that itself contains the placeholder is
// not replaced again without end. Case counts: in "owserver SERVER" only the second word changes.
// The text to replace must not be empty, since an empty one is found at every position.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// TREE, EMPTY, FIFODIR, HANGING, SERVER and REFUSED stand for the test's sysfs trees and
// servers.
struct ListingRow {
  const char* name;
  Arguments arguments;
  std::string out;
  std::string err;
  int status;
};

// These rows copy the texts above while the program starts. Objects of one source file are
// initialized in the order of their definitions, so the texts have to stay above the table.
const std::vector<ListingRow> kListingRows = {
    {"a sysfs tree with a wrong check byte", {"--bus=TREE"}, kTree, kTreeWrong, kWrongCheckByte},
    {"a sysfs tree without devices prints nothing", {"--bus=EMPTY"}, none, none, kAllRight},
    {"a device whose id file is a FIFO",
     {"--bus=FIFODIR"},
     none,
     "romcrc: FIFODIR/28-0000056b3c1d: id is a FIFO, not a file\n",
     kUnreadable},
    {"a tree on a mount that never gives the first id file",
     {"--bus=HANGING"},
     none,
     "romcrc: HANGING/28-0000056b3c1d: not read within 3 s; 1 more not read\n",
     kUnreadable},
    {"the same tree named twice, spelled two ways: listed once",
     {"--bus=TREE", "--bus=TREE/"},
     kTree,
     kTreeWrong,
     kWrongCheckByte},
    {"a missing sysfs tree",
     {"--bus=TREE/missing"},
     none,
     "romcrc: TREE/missing: cannot list the devices: no such file or directory\n",
     kUnreadable},
    {"the real owserver", {"--owserver=SERVER"}, kTester, none, kAllRight},
    {"the real owserver, named twice: listed once, where first named",
     {"--owserver=SERVER", "--bus=EMPTY", "--owserver=SERVER"},
     kTester,
     none,
     kAllRight},
    {"a server that refuses",
     {"--owserver=REFUSED"},
     none,
     "romcrc: owserver REFUSED: connection refused\n",
     kUnreadable},
    {"all at once, in the order given; unreadable outweighs wrong",
     {"--owserver=REFUSED", "--bus=TREE", "--owserver=SERVER"},
     kTree + kTester,
     "romcrc: owserver REFUSED: connection refused\n" + kTreeWrong,
     kUnreadable},
    {"a bad port",
     {"--owserver=localhost:0"},
     none,
     "romcrc: --owserver=localhost:0: port \"0\" is no number from 1 to 65535\n",
     kUnreadable},
    {"a directory without '='",
     {"--bus", "TREE"},
     none,
     "romcrc: TREE: --bus and --owserver take no other arguments; --bus=DIR names a "
     "directory\n",
     kUnreadable},
    {"a code among bus options",
     {"--bus=TREE", "281d3c6b050000"},
     none,
     "romcrc: 281d3c6b050000: --bus and --owserver take no other arguments; --bus=DIR names a "
     "directory\n",
     kUnreadable},
    {"an option that only starts like one",
     {"--business"},
     none,
     "romcrc: unknown option --business; try romcrc --help\n",
     kUnreadable},
};

// The directory comes first, as opening a stream creates none. The stream is a temporary, so the
// file is written out and closed before romcrc can run. Empty hex still leaves an id file.
void WriteId(const fs::path& tree, const std::string& name, const char* hex) {
  fs::create_directories(tree / name);
  std::ofstream(tree / name / "id", std::ios::binary) << FromHex(hex);
}

using Places = std::vector<std::pair<std::string, std::string>>;

void ExpectListing(const ListingRow& row, const Places& places, const HangingMount& hanging) {
  // Looked for in the row itself, because the copies below lose the placeholder once the places
  // are put in.
  const bool on_hanging =
      std::find(row.arguments.begin(), row.arguments.end(), "--bus=HANGING") != row.arguments.end();
  // The skip returns from this function alone: the caller goes on with the next row.
  if (on_hanging && !hanging.mounted()) GTEST_SKIP() << hanging.error();
  Arguments arguments = row.arguments;
  std::string out = row.out;
  std::string err = row.err;
  for (const auto& [name, place] : places) {
    for (std::string& argument : arguments) argument = Replaced(argument, name, place);
    out = Replaced(out, name, place);
    err = Replaced(err, name, place);
  }
  // A sanitized build's leak check at exit first stops every thread, which one waiting on
  // the mount never does; so romcrc goes without it there.
  ChildProcess::Options options;
  if (on_hanging) {
    // Options already set are kept, and the new one goes last, where it wins over an earlier
    // detect_leaks: a=1 becomes a=1:detect_leaks=0.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    options.environment = {std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") +
                           ":detect_leaks=0"};
  }
  const Outcome outcome = RunRomcrc(arguments, {}, options, kListingDeadline);
  EXPECT_EQ(outcome.err, err);
  EXPECT_EQ(outcome.out, out);
  EXPECT_EQ(outcome.status, row.status);
}

}  // namespace

TEST(RomcrcBus, Lists) {
  OwserverProcess owserver;
  ASSERT_TRUE(owserver.Start({"--tester=28,01"})) << owserver.error();
  const RefusingPort refusing;
  const TemporaryDirectory tree;
  const TemporaryDirectory empty;
  const TemporaryDirectory fifo;  // a device whose id file is a FIFO nothing writes to
  const HangingMount hanging(HangingMount::Hang::kIdFile);
  fs::create_directories(fifo.path() / "28-0000056b3c1d");
  // mkfifo makes no parent directories, so the device's directory has to exist by now.
  ASSERT_EQ(::mkfifo((fifo.path() / "28-0000056b3c1d" / "id").c_str(), 0644), 0);
  // The id ends in 9C where 9B is right, which gives the tree its wrong check byte. The devices
  // are made in the order 28, 3a, 02, while the listing is expected in the order of their names.
  WriteId(tree.path(), "28-0000056b3c1d", "281D3C6B0500009C");
  WriteId(tree.path(), "3a-0000c53a0000", "3A00003AC50000AA");
  // No line is expected for this entry: a bus master is not a device, even with an id file in it.
  WriteId(tree.path(), "w1_bus_master1", "");
  // Without an id file only the name is left. Its digits 00000001b81c, taken in pairs from the
  // end, are the bytes 1C B8 01 00 00 00 of the listing; the A2 after them is worked out, not
  // read.
  fs::create_directories(tree.path() / "02-00000001b81c");

  // No placeholder is part of another one, so replacing them one after the other cannot damage a
  // name still to come.
  const Places places = {
      {"TREE", tree.path()},          {"EMPTY", empty.path()},
      {"FIFODIR", fifo.path()},       {"HANGING", hanging.path()},
      {"SERVER", owserver.address()}, {"REFUSED", "127.0.0.1:" + std::to_string(refusing.port())}};
  for (const ListingRow& row : kListingRows) {
    SCOPED_TRACE(row.name);
    ExpectListing(row, places, hanging);
  }
}
