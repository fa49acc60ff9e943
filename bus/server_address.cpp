/*
 * Reads the address of an owserver from the user's text and writes it back as HOST:PORT.
 * ParseServerAddress only decides which part is host and which is port; Make then fills in a
 * ServerAddress, keeping its defaults for whatever is empty, and ParsePort checks the number.
 * Failures come back as an AddressError, not as an exception.
 */
#include <orvik/bus/server_address.h>

#include <algorithm>
#include <limits>

namespace orvik::bus {
namespace {

constexpr char kPortSeparator = ':';
constexpr char kOpenBracket = '[';
constexpr char kCloseBracket = ']';
constexpr int kDecimalBase = 10;

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::variant<std::uint16_t, AddressError> ParsePort(std::string_view text) {
  const AddressError error{"port \"" + std::string(text) + "\" is no number from 1 to 65535"};
  if (!AllDigits(text)) return error;
  unsigned long value = 0;
  for (char digit : text) {
    value = value * kDecimalBase + static_cast<unsigned long>(digit - '0');
    // Tested after every digit, so the value never passes 655359 and a long row of digits cannot
    // overflow. "65536" fails at its last digit.
    if (value > std::numeric_limits<std::uint16_t>::max()) return error;
  }
  // Zero is caught only here, so "000" is refused too, while "0080" is port 80.
  if (value == 0) return error;
  return static_cast<std::uint16_t>(value);
}

// An empty part means "not given" and is no error here, so a caller that saw a colon with nothing
// after it must refuse that itself.
std::variant<ServerAddress, AddressError> Make(std::string_view host, std::string_view port) {
  ServerAddress address;
  if (!host.empty()) address.host = host;
  if (port.empty()) return address;
  const auto number = ParsePort(port);
  if (const auto* error = std::get_if<AddressError>(&number)) return *error;
  address.port = std::get<std::uint16_t>(number);
  return address;
}

}  // namespace

std::string ServerAddress::Text() const {
  // A colon in the host means IPv6; without brackets its end could not be told from the port. Host
  // "::1" with port 5000 gives "[::1]:5000", which ParseServerAddress reads back.
  const bool bracketed = host.find(kPortSeparator) != std::string::npos;
  return (bracketed ? kOpenBracket + host + kCloseBracket : host) + kPortSeparator +
         std::to_string(port);
}

std::variant<ServerAddress, AddressError> ParseServerAddress(std::string_view text) {
  if (text.starts_with(kOpenBracket)) {
    const std::size_t close = text.find(kCloseBracket);
    if (close == std::string_view::npos) return AddressError{"no ']' after the IPv6 address"};
    // In "[::1]:5000" the bracket closes at 4, so the host is the 3 characters from 1 and the rest
    // is ":5000".
    const std::string_view host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (host.empty()) return AddressError{"no IPv6 address in the brackets"};
    if (rest.empty()) return Make(host, {});
    if (rest.front() != kPortSeparator || rest.size() == 1) {
      return AddressError{"expected :PORT after the IPv6 address, not \"" + std::string(rest) +
                          "\""};
    }
    return Make(host, rest.substr(1));
  }
  // As owserver's own clients read it: a number alone is a port here.
  if (AllDigits(text)) return Make({}, text);
  // Text without a colon is a host alone; empty text ends here too and gives the defaults.
  const std::size_t colon = text.find(kPortSeparator);
  if (colon == std::string_view::npos) return Make(text, {});
  // More than one colon: an IPv6 address without brackets, and so without a port.
  if (text.find(kPortSeparator, colon + 1) != std::string_view::npos) return Make(text, {});
  const std::string_view port = text.substr(colon + 1);
  if (port.empty()) return AddressError{"no port after ':'"};
  // The host may be empty: ":5000" keeps the default host.
  return Make(text.substr(0, colon), port);
}

}  // namespace orvik::bus
