/*
 * Reads from a loopback server that misbehaves on purpose and checks that the owserver client
 * still ends, within its limits, in the expected devices and error lines. FaultRows() pairs a
 * handler, which plays the server's side of a connection, with time limits and expected text.
 * ExpectAnswerOrError() starts the server, reads under a deadline and compares both lists once
 * Show() and Replaced() have made them independent of the port. Owserver() and
 * ClosesKeptConnections() take their replies from OwserverAnswer(), while AnswerOnce() sends raw
 * bytes, so that a reply can be cut short or announce a false length. The last tests call the
 * client directly, for address choice, IPv6 and unknown hosts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <orvik/bus/owserver_client.h>
#include <orvik/core/rom_crc.h>
#include "bounded_read.h"
#include "faulty_server.h"
#include "hex.h"

namespace bus = orvik::bus;
using namespace std::chrono_literals;
using Handler = FaultyServer::Handler;
using Lines = std::vector<std::string>;
using Reads = std::map<std::string, std::string>;

namespace {

constexpr std::int32_t kDirall = 7;
constexpr std::int32_t kPersistent = 0x04;
constexpr std::int32_t kNoSuchPath = -1;
constexpr std::int32_t kNoEntry = -2;  // -ENOENT
// The limit is inclusive: 1048576 bytes must be accepted and 1048577 refused, and the table has a
// row for each side.
constexpr std::int32_t kLargestAnswer = 1 << 20;
// One entry such as "/uncached/28.67C6697351FF" takes 25 bytes and a comma, so 1048576 / 26 leaves
// room for about 40300 of them.
const std::string kLargestAnswerText = "1 MiB allowed (room for 40000 devices)";
// What a reader may take beyond its own limit before the row fails, on a loaded machine.
constexpr std::chrono::milliseconds kDeadlineMargin{2000};
// Must stay well below the 300 ms step of the endless keep-alive row; otherwise a pause would trip
// the step limit and the row would no longer reach the limit for the whole.
constexpr int kKeepAliveEveryMs = 50;

// Two devices as the real owserver's fake adapters give them.
const std::string kListing = "/uncached/28.67C6697351FF,/uncached/3A.00003AC50000,/uncached/bus.0";
// The full path as the client requests it. OwserverAnswer() looks it up literally, so it has to
// match down to the /uncached prefix.
const std::string kRead18b20 = "/uncached/28.67C6697351FF/address";
const std::string kRead2413 = "/uncached/3A.00003AC50000/address";
// Sixteen hex digits: the family 28, the six bytes that the name also shows, and the check byte
// 68, which the name lacks.
const std::string kAddress18b20 = "2867C6697351FF68";
const std::string kAddress2413 = "3A00003AC50000AA";
// A device line as Show() writes it; the name has lost the /uncached prefix that the listing gave
// it.
const std::string kDevice18b20 = "2867C6697351FF68 right /28.67C6697351FF";
const std::string kDevice2413 = "3A00003AC50000AA right /3A.00003AC50000";

std::string Read(const std::string& address, std::int32_t flags = kPersistent) {
  // A successful read returns the number of bytes read, here 16 for a full address, where a failed
  // one returns a negative error.
  return OwAnswer(static_cast<std::int32_t>(address.size()), address, flags);
}

// The answer owserver gives: the listing for the directory, a read for each property (a
// path it does not know is error -1).
std::string OwserverAnswer(const OwRequest& request, const std::string& listing, const Reads& reads,
                           std::int32_t flags) {
  // The closing NUL is part of the payload and counts towards its length, which PaddedListing()
  // relies on.
  if (request.type == kDirall) return OwAnswer(0, listing + '\0', flags);
  // A path without an entry is answered with an error, so rows leave a read out to make it fail.
  // It also shows that bus.0 must not be asked for an address: that would add an error line to the
  // well-formed row.
  const auto read = reads.find(request.path);
  return read != reads.end() ? read->second : OwAnswer(kNoSuchPath, {}, flags);
}

// Answers as owserver does, with BEFORE ahead of every answer.
Handler Owserver(const std::string& listing, const Reads& reads, const std::string& before = {},
                 std::int32_t flags = kPersistent) {
  // Capturing by value copies even the parameters passed by reference, so the handler may outlive
  // the temporary strings and maps that the table builds for it.
  return [=](FaultyPeer& peer) {
    while (const auto request = peer.ReadRequest()) {
      peer.Send(before + OwserverAnswer(*request, listing, reads, flags));
      // Without the persistent flag the connection is good for one answer; returning ends it, and
      // the client has to connect again for its next request.
      if ((flags & kPersistent) == 0) return;
    }
  };
}

// Built from the constants above it, so it has to stay below them: globals of one file are
// initialised from top to bottom.
const Reads kBothReads = {{kRead18b20, Read(kAddress18b20)}, {kRead2413, Read(kAddress2413)}};

// Says it keeps each connection, yet closes it after one answer; a connection after the
// first ANSWERING ones it closes without an answer.
Handler ClosesKeptConnections(int answering) {
  // Shared by all copies of the handler, so that the count runs over every connection of one
  // server and not over one copy's; atomic in case connections are served at the same time.
  auto connections = std::make_shared<std::atomic<int>>(0);
  return [=](FaultyPeer& peer) {
    const auto request = peer.ReadRequest();
    // A connection that brings no request is not counted. With ANSWERING 1 the first request is
    // answered (1 > 1 is false) and the one on the next connection is dropped (2 > 1), which
    // leaves the client's second try without an answer.
    if (!request || ++*connections > answering) return;
    peer.Send(OwserverAnswer(*request, kListing, kBothReads, kPersistent));
  };
}

// A bus of COUNT DS18B20s, 28.000000000001 on, and the device lines they give.
struct LargeBus {
  // All three hold the devices in the same order of numbers, so the expected lines can be compared
  // with the client's result without sorting.
  std::string listing;
  Reads reads;
  Lines devices;
};
LargeBus MakeLargeBus(int count) {
  LargeBus bus;
  for (int i = 1; i <= count; ++i) {
    char id[13];
    // Twelve digits and the NUL fill the buffer exactly; device 10000 becomes 000000002710.
    std::snprintf(id, sizeof id, "%012X", static_cast<unsigned>(i));
    const std::string name = std::string("28.") + id;
    const std::string bytes = FromHex(std::string("28") + id);
    std::array<std::uint8_t, orvik::kRomCodeDataBytes> data{};
    std::copy(bytes.begin(), bytes.end(), data.begin());
    // The check byte is computed over the seven bytes 28 and ID and appended as the last two of 16
    // digits, so that every device of the bus gets the verdict "right".
    const std::string address =
        Hex(bytes) + Hex(std::string(1, static_cast<char>(orvik::ComputeRomCrc(data))));
    bus.listing += (i > 1 ? ",/uncached/" : "/uncached/") + name;
    bus.reads.emplace("/uncached/" + name + "/address", Read(address));
    bus.devices.push_back(address + " right /" + name);
  }
  return bus;
}

// Reads the request, then sends BYTES and keeps the connection open, or closes it.
Handler AnswerOnce(const std::string& bytes, bool hold) {
  // Holding matters where the client must refuse on the length or the bytes alone: a close would
  // give it another reason to fail, and waiting for the rest would end in a timeout instead of the
  // expected error.
  return [=](FaultyPeer& peer) {
    if (!peer.ReadRequest()) return;
    peer.Send(bytes);
    if (hold) peer.Hold();
  };
}

// A listing of exactly LENGTH bytes, its NUL included, whose first entry is the 18B20.
std::string PaddedListing(std::int32_t length) {
  std::string listing = "/uncached/28.67C6697351FF,/uncached/";
  // One byte is left for the NUL that OwserverAnswer() adds: for 1048576 bytes, 36 are the start
  // and 1048539 are x. LENGTH must be at least 37, as the subtraction is unsigned. The long second
  // name is no device name, so it yields neither a device nor an error.
  listing += std::string(static_cast<std::size_t>(length) - listing.size() - 1, 'x');
  return listing;
}

std::string Show(const bus::Device& device) {
  std::vector<std::uint8_t> code(device.code.bytes.begin(), device.code.bytes.end());
  // A missing check byte shows as 00; the verdict "absent" after it tells it from a real 00.
  code.push_back(device.code.check_byte.value_or(0));
  // Indexed by the verdict's numeric value, so the words have to follow the order of its
  // enumerators.
  const char* verdict[] = {"absent", "right", "wrong"};
  return Hex(code) + " " + verdict[static_cast<int>(device.code.Verdict())] + " " +
         device.origin.name;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains FROM is not
  // replaced again. FROM must not be empty, since an empty string is found everywhere.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

struct FaultRow {
  const char* name;
  Handler handler;  // none: a port that refuses
  int step_ms;
  int total_ms;
  Lines devices;
  Lines errors;  // SERVER stands for 127.0.0.1:PORT
};

std::vector<FaultRow> FaultRows() {
  constexpr int kStep = 2000;
  // For rows where the server falls silent: they have to wait the step out in full, so a short one
  // keeps the test quick.
  constexpr int kShortStep = 200;
  constexpr int kTotal = 10000;
  // Its row needs at least 10001 requests, one listing and an address for each device, within the
  // 10 s of the whole read.
  const LargeBus large = MakeLargeBus(10'000);
  // Up to the blank line, a failed address costs only its own device and the rest are still
  // expected. Below it the server itself fails, and each row expects exactly one error and no
  // devices, even if the listing had arrived.
  return {
      {"well-formed answers",
       Owserver(kListing, kBothReads),
       kStep,
       kTotal,
       {kDevice18b20, kDevice2413},
       {}},
      {"keep-alives before every answer",
       Owserver(kListing, kBothReads, OwKeepAlive() + OwKeepAlive() + OwKeepAlive()),
       kStep,
       kTotal,
       {kDevice18b20, kDevice2413},
       {}},
      {"no persistent connection: a new one for every request",
       Owserver(kListing,
                {{kRead18b20, Read(kAddress18b20, 0)}, {kRead2413, Read(kAddress2413, 0)}}, {}, 0),
       kStep,
       kTotal,
       {kDevice18b20, kDevice2413},
       {}},
      {"a wrong check byte in an address is a device, not an error",
       Owserver(kListing,
                {{kRead18b20, Read("2867C6697351FF69")}, {kRead2413, Read(kAddress2413)}}),
       kStep,
       kTotal,
       {"2867C6697351FF69 wrong /28.67C6697351FF", kDevice2413},
       {}},
      {"an address that cannot be read; the other device still is",
       Owserver(kListing, {{kRead2413, Read(kAddress2413)}}),
       kStep,
       kTotal,
       {kDevice2413},
       {"owserver SERVER /28.67C6697351FF: reading address: error -1 (no such path)"}},
      {"an address that is no hex digits",
       Owserver(kListing,
                {{kRead18b20, Read("2867C6697351FG68")}, {kRead2413, Read(kAddress2413)}}),
       kStep,
       kTotal,
       {kDevice2413},
       {"owserver SERVER /28.67C6697351FF: address \"2867C6697351FG68\" is no 16 hex digits"}},
      {"an address of another code than the name",
       Owserver(kListing, {{kRead18b20, Read(kAddress2413)}, {kRead2413, Read(kAddress2413)}}),
       kStep,
       kTotal,
       {kDevice2413},
       {"owserver SERVER /28.67C6697351FF: address 3A00003AC50000AA is another code than the "
        "name's 28 67 C6 69 73 51 FF"}},
      {"an empty listing: no devices, and no error", Owserver({}, {}), kStep, kTotal, {}, {}},
      {"a listing of the largest answer allowed",
       Owserver(PaddedListing(kLargestAnswer), kBothReads),
       kStep,
       kTotal,
       {kDevice18b20},
       {}},
      {"a bus of ten thousand devices",
       Owserver(large.listing, large.reads),
       kStep,
       kTotal,
       large.devices,
       {}},
      {"a kept connection that the server closed: asked again on a new one",
       ClosesKeptConnections(100),
       kStep,
       kTotal,
       {kDevice18b20, kDevice2413},
       {}},

      {"refuses the connection",
       Handler(),
       kStep,
       kTotal,
       {},
       {"owserver SERVER: connection refused (absent)"}},
      {"accepts and never answers",
       [](FaultyPeer& peer) { peer.Hold(); },
       kShortStep,
       kTotal,
       {},
       {"owserver SERVER: no answer within 200 ms"}},
      {"lists, then never answers a read",
       [](FaultyPeer& peer) {
         if (peer.ReadRequest()) peer.Send(OwAnswer(0, kListing + '\0', kPersistent));
         peer.Hold();
       },
       kShortStep,
       kTotal,
       {},
       {"owserver SERVER: no answer within 200 ms"}},
      {"keep-alives without end run into the deadline",
       [](FaultyPeer& peer) {
         if (!peer.ReadRequest()) return;
         // Each keep-alive arrives within the 300 ms step, so only the limit of 1000 ms for the
         // whole read can end this. The loop runs until Sleep() returns false.
         do peer.Send(OwKeepAlive());
         while (peer.Sleep(kKeepAliveEveryMs));
       },
       300,
       1000,
       {},
       {"owserver SERVER: not done within 1 s"}},
      {"closes before answering",
       AnswerOnce({}, false),
       kStep,
       kTotal,
       {},
       {"owserver SERVER: closed the connection without an answer"}},
      {"closes a kept connection, and the new one too, before answering",
       ClosesKeptConnections(1),
       kStep,
       kTotal,
       {},
       {"owserver SERVER: closed the connection without an answer"}},
      {"closes in the middle of the header",
       AnswerOnce(OwAnswer(0, kListing, kPersistent).substr(0, 10), false),
       kStep,
       kTotal,
       {},
       {"owserver SERVER: closed the connection in the middle of an answer"}},
      {"closes in the middle of the payload",
       AnswerOnce(OwAnswer(0, kListing, kPersistent).substr(0, 30), false),
       kStep,
       kTotal,
       {},
       {"owserver SERVER: closed the connection in the middle of an answer"}},
      {"one byte more than the largest answer allowed",
       AnswerOnce(OwAnswer(0, {}, kPersistent, kLargestAnswer + 1), true),
       kStep,
       kTotal,
       {},
       {"owserver SERVER: announced an answer of 1048577 bytes, more than the " +
        kLargestAnswerText + ": no owserver protocol"}},
      {"a length of 2 GiB, never allocated",
       AnswerOnce(OwAnswer(0, {}, kPersistent, 0x7FFFFFFF), true),
       kStep,
       kTotal,
       {},
       {"owserver SERVER: announced an answer of 2147483647 bytes, more than the " +
        kLargestAnswerText + ": no owserver protocol"}},
      {"an SSH server's greeting",
       [](FaultyPeer& peer) {
         // Sent without waiting for a request. The client takes bytes 4 to 7 as the payload
         // length, most significant first: "2.0-" is 32 2E 30 2D, hence the 841887789 in the
         // error.
         peer.Send("SSH-2.0-OpenSSH_9.2p1 Debian-2+deb12u3\r\n");
         peer.Hold();
       },
       kStep,
       kTotal,
       {},
       {"owserver SERVER: announced an answer of 841887789 bytes, more than the " +
        kLargestAnswerText + ": no owserver protocol"}},
      {"a negative length that is no keep-alive",
       AnswerOnce(OwAnswer(0, {}, kPersistent, -2), true),
       kStep,
       kTotal,
       {},
       {"owserver SERVER: answered a payload length of -2: no owserver protocol"}},
      {"a listing that is no text",
       AnswerOnce(OwAnswer(0, std::string("/uncached/\x01\x80", 12), kPersistent), true),
       kStep,
       kTotal,
       {},
       {"owserver SERVER: answered the listing with bytes that are no text"}},
      {"an error for the listing",
       AnswerOnce(OwAnswer(kNoEntry, {}, kPersistent), true),
       kStep,
       kTotal,
       {},
       {"owserver SERVER: listing /uncached: error -2 (no such file or directory)"}},
  };
}

void ExpectAnswerOrError(const FaultRow& row) {
  // Declared out here so that whichever one is made lives until the read is over; inside the
  // branches it would be gone before the client connects.
  std::unique_ptr<FaultyServer> server;
  std::unique_ptr<RefusingPort> refusing;
  std::uint16_t port = 0;
  if (row.handler) {
    server = std::make_unique<FaultyServer>(row.handler);
    port = server->port();
  } else {
    refusing = std::make_unique<RefusingPort>();
    port = refusing->port();
  }
  const bus::ReadLimits limits{std::chrono::milliseconds(row.step_ms),
                               std::chrono::milliseconds(row.total_ms)};
  // The lambda holds copies of the port and limits, so a read still running when the assertion
  // below leaves this function does not refer to its locals.
  const auto read = ReadWithin(limits.total + kDeadlineMargin, [port, limits] {
    return bus::ReadOwserver({"127.0.0.1", port}, limits);
  });
  ASSERT_TRUE(read) << "still reading at the test's deadline";

  Lines devices, errors;
  for (const auto& device : read->devices) devices.push_back(Show(device));
  for (const auto& error : read->errors) {
    // The port differs from run to run, so it is replaced by SERVER before comparing; the absent
    // flag is added as text so that the rows check it too.
    errors.push_back(
        Replaced(error.where + ": " + error.message + (error.absent ? " (absent)" : ""),
                 "127.0.0.1:" + std::to_string(port), "SERVER"));
  }
  EXPECT_EQ(devices, row.devices);
  EXPECT_EQ(errors, row.errors);
}

}  // namespace

TEST(OwserverFaults, EndsInAnswerOrError) {
  for (const FaultRow& row : FaultRows()) {
    SCOPED_TRACE(row.name);
    // A fatal failure in there leaves only that function, so the remaining rows still run.
    ExpectAnswerOrError(row);
  }
}

// localhost may stand for ::1 as well as 127.0.0.1, where the server listens: an address
// that refuses leads on to the next.
TEST(OwserverFaults, TriesEachAddressOfTheHost) {
  const FaultyServer server(Owserver(kListing, kBothReads));
  const bus::Listing listing = bus::ReadOwserver({"localhost", server.port()});
  EXPECT_TRUE(listing.errors.empty());
  // Fatal, because the next line indexes the list.
  ASSERT_EQ(listing.devices.size(), 2u);
  // The source keeps the host as the caller wrote it, not the address that finally answered.
  EXPECT_EQ(listing.devices[0].origin.source, "localhost:" + std::to_string(server.port()));
}

TEST(OwserverFaults, TalksIPv6) {
  const FaultyServer server(Owserver(kListing, kBothReads), Loopback::kIPv6);
  if (server.port() == 0) GTEST_SKIP() << "this machine has no IPv6 loopback";
  const auto address = bus::ParseServerAddress("[::1]:" + std::to_string(server.port()));
  // If the text failed to parse, std::get throws and the test fails here, before any connection.
  const bus::Listing listing = bus::ReadOwserver(std::get<bus::ServerAddress>(address));
  EXPECT_TRUE(listing.errors.empty());
  ASSERT_EQ(listing.devices.size(), 2u);
  EXPECT_EQ(bus::Describe(listing.devices[0].origin),
            "owserver [::1]:" + std::to_string(server.port()) + " /28.67C6697351FF");
}

// Names under .invalid never resolve (RFC 6761), so the client answers them without the
// machine's resolver, which could hang or, behind a search domain, find an address: the
// test holds wherever it runs. Short limits make a lookup that slips back in end soon.
TEST(OwserverFaults, NamesAnUnknownHost) {
  const struct {
    const char* name;
    std::string host;
  } rows[] = {
      {"a name under .invalid", "no-such-host.invalid"},
      {"in capitals, with the root's dot", "PI.INVALID."},
      {".invalid itself", "invalid"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const bus::Listing listing =
        bus::ReadOwserver({row.host, bus::kDefaultOwserverPort}, {500ms, 2000ms});
    EXPECT_TRUE(listing.devices.empty());
    ASSERT_EQ(listing.errors.size(), 1u);
    // The message repeats the host exactly as given, capitals and closing dot included.
    EXPECT_EQ(
        listing.errors[0].where + ": " + listing.errors[0].message,
        "owserver " + row.host + ":4304: cannot find " + row.host + ": name or service not known");
    // Unlike a refused connection, a host that cannot be found does not count as absent.
    EXPECT_FALSE(listing.errors[0].absent);
  }
}
