/*
 * Feeds ParseServerAddress() a table of server texts and compares each result, address or error,
 * with one expected string. A missing host becomes localhost and a missing port 4304, while a
 * malformed port or bracket gives an error that names the faulty part.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include <orvik/bus/server_address.h>

namespace {

struct Row {
  const char* name;
  std::string text;
  // HOST:PORT as Text() writes it, or the error.
  std::string address;
};

// Digits alone are a port, not a host. An IPv6 address needs brackets to carry a port: "::1" is
// taken whole and comes back as [::1]:4304. Ports are tested on both sides of their limits, 0 and
// 65536 being refused.
const Row kRows[] = {
    {"nothing: owserver's default", "", "localhost:4304"},
    {"host alone", "pi.local", "pi.local:4304"},
    {"host and port", "192.168.1.5:4305", "192.168.1.5:4305"},
    {"a port alone, as owserver's clients take it", "4305", "localhost:4305"},
    {"empty host", ":4305", "localhost:4305"},
    {"IPv6 in brackets with a port", "[::1]:4305", "[::1]:4305"},
    {"IPv6 in brackets alone", "[fe80::1%eth0]", "[fe80::1%eth0]:4304"},
    {"IPv6 without brackets has no port", "::1", "[::1]:4304"},
    {"the highest port", "host:65535", "host:65535"},

    {"port 0", "host:0", "error: port \"0\" is no number from 1 to 65535"},
    {"port too high", "host:65536", "error: port \"65536\" is no number from 1 to 65535"},
    {"port of many digits", "host:99999999999999999999",
     "error: port \"99999999999999999999\" is no number from 1 to 65535"},
    {"port with a sign", "host:+80", "error: port \"+80\" is no number from 1 to 65535"},
    {"a colon without port", "host:", "error: no port after ':'"},
    {"unclosed bracket", "[::1:4304", "error: no ']' after the IPv6 address"},
    {"empty brackets", "[]:4304", "error: no IPv6 address in the brackets"},
    {"text after the brackets", "[::1]4304",
     "error: expected :PORT after the IPv6 address, not \"4304\""},
    {"a colon and nothing after the brackets",
     "[::1]:", "error: expected :PORT after the IPv6 address, not \":\""},
};

}  // namespace

TEST(ServerAddress, Parses) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const auto parsed = orvik::bus::ParseServerAddress(row.text);
    // The "error: " prefix lets one column hold both outcomes, so a row that expects an address
    // but gets an error fails with that error's text in the output.
    if (const auto* error = std::get_if<orvik::bus::AddressError>(&parsed)) {
      EXPECT_EQ("error: " + error->message, row.address);
    } else {
      EXPECT_EQ(std::get<orvik::bus::ServerAddress>(parsed).Text(), row.address);
    }
  }
}
