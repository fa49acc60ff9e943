#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace orvik::bus {

inline constexpr std::string_view kDefaultOwserverHost = "localhost";
// owserver's own default.
inline constexpr std::uint16_t kDefaultOwserverPort = 4304;

struct ServerAddress {
  std::string host{kDefaultOwserverHost};
  std::uint16_t port = kDefaultOwserverPort;

  // HOST:PORT, with an IPv6 address in brackets: "[::1]:4304".
  std::string Text() const;
  friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

struct AddressError {
  std::string message;  // English, lower case
};

// HOST[:PORT] as owserver's clients take it: "192.168.1.5", "pi:4305", "[::1]:4304", a
// bare IPv6 address, or a bare PORT on this machine ("4305"). Empty text, or an empty
// HOST, is localhost; no PORT is 4304.
std::variant<ServerAddress, AddressError> ParseServerAddress(std::string_view text);

}  // namespace orvik::bus
