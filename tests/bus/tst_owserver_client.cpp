/*
 * Checks the owserver client against a second opinion: the ow-shell programs are asked about the
 * same running server, and both answers are brought to the same sorted lines of name and code
 * before they are compared. OwShellDevices and ClientDevices produce those lines, and Errors turns
 * a listing's errors into text so that a failed comparison shows them. The tests cover several
 * adapter setups, a call that mixes working and failing sources, and two listings made at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <orvik/bus/device_listing.h>
#include <orvik/bus/owserver_client.h>
#include "faulty_server.h"
#include "hex.h"
#include "owserver_process.h"
#include "temporary_directory.h"

namespace bus = orvik::bus;
using Lines = std::vector<std::string>;

namespace {

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // For "  85\n" the first kept character is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters
  // are taken.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// What ow-shell says of the devices: "/28.67C6697351FF 2867C6697351FF68", a line each, in
// the order of their names: owserver searches several buses at once, so its order varies.
Lines OwShellDevices(const std::string& server) {
  // Lets only device directories through, dropping whatever else owdir lists. The group leaves out
  // "/uncached", because the client's names come without it.
  static const std::regex device("^/uncached(/[0-9A-F]{2}\\.[0-9A-F]{12})$");
  Lines devices;
  std::istringstream listing(RunOwShell("owdir", server, "/uncached"));
  for (std::string line; std::getline(listing, line);) {
    std::smatch match;
    const std::string path = Trimmed(line);
    if (!std::regex_match(path, match, device)) continue;
    // One owread run per device; a failed run leaves the address empty, which then shows up as a
    // difference in the comparison.
    const std::string address = RunOwShell("owread", server, path + "/address");
    devices.push_back(match[1].str() + " " + Trimmed(address));
  }
  std::sort(devices.begin(), devices.end());
  return devices;
}

// The same form for what the client read, in the same order.
Lines ClientDevices(const bus::Listing& listing) {
  Lines devices;
  for (const bus::Device& device : listing.devices) {
    std::vector<std::uint8_t> code(device.code.bytes.begin(), device.code.bytes.end());
    // ow-shell's address ends with the check byte, so it is appended here; a code without one
    // stays shorter and would not compare equal.
    if (device.code.check_byte) code.push_back(*device.code.check_byte);
    devices.push_back(device.origin.name + " " + Hex(code));
  }
  std::sort(devices.begin(), devices.end());
  return devices;
}

Lines Errors(const bus::Listing& listing) {
  Lines errors;
  for (const auto& error : listing.errors) {
    errors.push_back(error.where + ": " + error.message + (error.absent ? " (absent)" : ""));
  }
  return errors;
}

bus::ServerAddress LocalServer(std::uint16_t port) {
  return {"127.0.0.1", port};
}

struct AdapterRow {
  const char* name;
  Lines adapters;
  Lines families;  // the family codes of the devices, in any order
};

const AdapterRow kAdapterRows[] = {
    {"fake and tester adapters", {"--fake=28,10,01", "--tester=3A"}, {"01", "10", "28", "3A"}},
    {"keep-alives before every answer", {"--fake=28,10,01", "--pingcrazy"}, {"01", "10", "28"}},
    {"no persistent connections: a new one for every request",
     {"--fake=28,10,01", "--no_persistence"},
     {"01", "10", "28"}},
    {"two buses, listed as one",
     {"--fake=28,26", "--fake=3B,29,2D"},
     {"26", "28", "29", "2D", "3B"}},
};

// A function of its own because a failed ASSERT returns from the function it is in: a server that
// does not start ends this row, and the remaining rows still run.
void ExpectWhatOwShellReads(const AdapterRow& row) {
  OwserverProcess owserver;
  ASSERT_TRUE(owserver.Start(row.adapters)) << owserver.error();
  const bus::Listing listing = bus::ReadOwserver(LocalServer(owserver.port()));
  const Lines expected = OwShellDevices(owserver.address());

  EXPECT_EQ(Errors(listing), Lines{});
  EXPECT_EQ(ClientDevices(listing), expected);
  Lines families;
  for (const bus::Device& device : listing.devices) {
    // Tests the check byte by itself, apart from the comparison with ow-shell.
    EXPECT_EQ(device.code.Verdict(), orvik::CheckByteVerdict::kRight);
    EXPECT_EQ(device.origin.kind, bus::SourceKind::kOwserver);
    EXPECT_EQ(device.origin.source, owserver.address());
    // The family code is the first byte of the code.
    families.push_back(Hex(std::span(device.code.bytes).first(1)));
  }
  // Only the codes found are sorted, while the row's list is compared as written, so a row has to
  // name its families in ascending order, as "01", "10", "28", "3A" does.
  std::sort(families.begin(), families.end());
  EXPECT_EQ(families, row.families);
}

}  // namespace

TEST(OwserverClient, ReadsWhatOwShellReads) {
  for (const AdapterRow& row : kAdapterRows) {
    SCOPED_TRACE(row.name);
    ExpectWhatOwShellReads(row);
  }
}

// A sysfs tree, the real owserver, a server that refuses and a missing tree, in one call.
TEST(OwserverClient, ListsSourcesInTheirOrder) {
  OwserverProcess owserver;
  ASSERT_TRUE(owserver.Start({"--tester=3A"})) << owserver.error();
  // Has to live until the listing is done, since it keeps the refused port occupied.
  const RefusingPort refusing;
  const TemporaryDirectory temporary;
  const std::filesystem::path& tree = temporary.path();
  std::filesystem::create_directory(tree / "28-0000056b3c1d");
  // The unnamed stream closes at the end of the statement, so the id is on disk before it is
  // listed. The directory's name holds the middle six bytes in reverse: 1D 3C 6B 05 00 00 becomes
  // 0000056b3c1d, with 28 in front and the check byte 9B left out.
  std::ofstream(tree / "28-0000056b3c1d" / "id", std::ios::binary) << FromHex("281D3C6B0500009B");
  const std::vector<bus::BusSource> sources = {LocalServer(owserver.port()), tree,
                                               LocalServer(refusing.port()), tree / "missing"};

  const std::vector<bus::Listing> listings = bus::ListDevices(sources);
  // An ASSERT, because the lines below index the listings by the position of their source.
  ASSERT_EQ(listings.size(), sources.size());
  EXPECT_EQ(ClientDevices(listings[0]), Lines{"/3A.00003AC50000 3A00003AC50000AA"});
  EXPECT_EQ(ClientDevices(listings[1]), Lines{"28-0000056b3c1d 281D3C6B0500009B"});
  EXPECT_EQ(Errors(listings[1]), Lines{});
  EXPECT_EQ(Errors(listings[2]), Lines{"owserver 127.0.0.1:" + std::to_string(refusing.port()) +
                                       ": connection refused (absent)"});
  // Only the number of errors is checked for the missing tree, not their wording.
  EXPECT_EQ(listings[3].errors.size(), 1u);

  const bus::Listing all = bus::Merge(listings);
  // One device each from the first two sources, still in source order, and one error each from the
  // last two.
  ASSERT_EQ(all.devices.size(), 2u);
  EXPECT_EQ(all.devices[0].origin.kind, bus::SourceKind::kOwserver);
  EXPECT_EQ(all.devices[1].origin.kind, bus::SourceKind::kSysfs);
  EXPECT_EQ(all.errors.size(), 2u);
}

// What the window does: the listing on worker threads, two of them at the same time.
TEST(OwserverClient, ListsFromThreadsAtOnce) {
  OwserverProcess owserver;
  ASSERT_TRUE(owserver.Start({"--fake=28,10,01", "--tester=3A"})) << owserver.error();
  const std::vector<bus::BusSource> sources = {LocalServer(owserver.port())};
  // Each thread writes to its own listing and both only read the sources, so no lock is needed;
  // the joins come before the results are looked at.
  bus::Listing first, second;
  std::thread one([&] { first = bus::Merge(bus::ListDevices(sources)); });
  std::thread other([&] { second = bus::Merge(bus::ListDevices(sources)); });
  one.join();
  other.join();
  EXPECT_EQ(Errors(first), Lines{});
  EXPECT_EQ(ClientDevices(first), OwShellDevices(owserver.address()));
  // The first listing has just been compared with ow-shell, so matching it is enough for the
  // second.
  EXPECT_EQ(ClientDevices(second), ClientDevices(first));
}
