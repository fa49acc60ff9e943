#include <orvik/bus/owserver_client.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error_text.h"
#include "owserver_protocol.h"
#include "rom_names.h"
#include "socket_connection.h"

namespace orvik::bus {
namespace {

using owserver::MessageType;

// Uncached, so that owserver searches the bus now instead of answering from its memory.
constexpr std::string_view kRoot = "/uncached";
constexpr std::string_view kAddressProperty = "/address";
constexpr std::int32_t kAddressDigits = 2 * kRomCodeBytes;
constexpr char kEntrySeparator = ',';
constexpr char kPathSeparator = '/';
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';

// A listing's entry, as long as a device's: a bus of ten thousand devices, far more than
// a real one holds, is listed in the largest answer.
constexpr std::string_view kListingEntry = "/uncached/28.1D3C6B050000,";
constexpr std::int32_t kDevicesInLargestAnswer = 40'000;
static_assert(kDevicesInLargestAnswer * static_cast<std::int32_t>(kListingEntry.size()) <=
              owserver::kMaxPayload);
static_assert(kDevicesInLargestAnswer >= 10'000);
static_assert(kListingEntry.starts_with(kRoot));
static_assert(owserver::kMaxPayload % owserver::kMebibyte == 0);

// "1 MiB allowed (room for 40000 devices)".
std::string LargestAnswerText() {
  return std::to_string(owserver::kMaxPayload / owserver::kMebibyte) + " MiB allowed (room for " +
         std::to_string(kDevicesInLargestAnswer) + " devices)";
}

struct Answer {
  std::int32_t ret = 0;
  std::string payload;
};

// One server's requests, on one connection while the server keeps it, on a new one
// whenever it does not.
class Session {
 public:
  Session(const ServerAddress& address, const ReadLimits& limits)
      : address_(address), timing_(limits) {}
  // The connection keeps a pointer to the timing.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Answer Ask(MessageType type, std::string_view path, std::int32_t size) {
    const std::vector<std::byte> request = owserver::EncodeRequest(type, path, size);
    owserver::Header header = SendRequest(request);
    while (header.payload == owserver::kKeepAlivePayload) header = ReceiveHeader();
    if (header.payload < 0) {
      throw NetworkError("answered a payload length of " + std::to_string(header.payload) +
                         ": no owserver protocol");
    }
    if (header.payload > owserver::kMaxPayload) {
      throw NetworkError("announced an answer of " + std::to_string(header.payload) +
                         " bytes, more than the " + LargestAnswerText() + ": no owserver protocol");
    }
    Answer answer{header.type_or_ret, std::string(static_cast<std::size_t>(header.payload), '\0')};
    connection_->Receive(std::as_writable_bytes(std::span(answer.payload)), true);
    if ((header.flags & owserver::kPersistentFlag) == 0) connection_.reset();
    return answer;
  }

 private:
  // Sends REQUEST and waits for the first header of the answer. A server may close a
  // connection it said it would keep, between two requests, which shows only when it is
  // used again: a kept connection found closed before a byte of the answer is asked
  // again on a new one, once.
  owserver::Header SendRequest(std::span<const std::byte> request) {
    if (connection_) {
      try {
        connection_->Send(request);
        return ReceiveHeader();
      } catch (const NetworkError& error) {
        connection_.reset();
        if (error.kind() != NetworkError::Kind::kDropped) throw;
      }
    }
    connection_ = Connection::Open(address_, timing_);
    connection_->Send(request);
    return ReceiveHeader();
  }

  owserver::Header ReceiveHeader() {
    owserver::HeaderBytes bytes{};
    connection_->Receive(bytes, false);
    return owserver::DecodeHeader(bytes);
  }

  ServerAddress address_;
  Timing timing_;
  std::optional<Connection> connection_;
};

// owserver answers -errno, and -1 for a path it cannot make sense of.
std::string ServerErrorText(std::int32_t ret) {
  if (ret == -1) return "error -1 (no such path)";
  return "error " + std::to_string(ret) + " (" + ErrnoText(-static_cast<std::int64_t>(ret)) + ")";
}

// The text of an answer, without the NUL a server ends it with.
std::string_view AnswerText(const Answer& answer, std::string_view what) {
  std::string_view text = answer.payload;
  if (text.ends_with('\0')) text.remove_suffix(1);
  if (!std::all_of(text.begin(), text.end(),
                   [](char c) { return c >= kFirstPrintable && c <= kLastPrintable; })) {
    throw NetworkError("answered " + std::string(what) + " with bytes that are no text");
  }
  return text;
}

// The device entries of a listing: "/uncached/28.1D3C6B050000" gives "/28.1D3C6B050000".
std::vector<std::string> DevicePaths(std::string_view listing) {
  std::vector<std::string> paths;
  while (!listing.empty()) {
    const std::size_t comma = std::min(listing.find(kEntrySeparator), listing.size());
    std::string_view entry = listing.substr(0, comma);
    listing.remove_prefix(std::min(comma + 1, listing.size()));
    if (entry.starts_with(kRoot)) entry.remove_prefix(kRoot.size());
    if (entry.starts_with(kPathSeparator) && ParseOwfsName(entry.substr(1))) {
      paths.emplace_back(entry);
    }
  }
  return paths;
}

// The device at PATH, or the error that keeps it unread.
std::variant<Device, SourceError> ReadDevice(Session& session, const ServerAddress& address,
                                             const std::string& path) {
  const Origin origin{SourceKind::kOwserver, address.Text(), path};
  const std::string property = std::string(kRoot) + path + std::string(kAddressProperty);
  const Answer answer = session.Ask(MessageType::kRead, property, kAddressDigits);
  if (answer.ret < 0) {
    return SourceError{Describe(origin), "reading address: " + ServerErrorText(answer.ret)};
  }
  const std::string_view text = AnswerText(answer, "the address");
  const std::optional<RomCode> read = ParseOwfsAddress(text);
  if (!read) {
    return SourceError{Describe(origin),
                       "address \"" + std::string(text) + "\" is no 16 hex digits"};
  }
  RomCode named = *ParseOwfsName(std::string_view(path).substr(1));
  if (read->bytes != named.bytes) {
    return SourceError{Describe(origin), "address " + std::string(text) +
                                             " is another code than the name's " +
                                             std::string(TextOf(named).view())};
  }
  named.check_byte = read->check_byte;
  return Device{named, origin};
}

}  // namespace

Listing ReadOwserver(const ServerAddress& address, const ReadLimits& limits) {
  Listing listing;
  const std::string server = "owserver " + address.Text();
  try {
    Session session(address, limits);
    const Answer root = session.Ask(MessageType::kDirall, kRoot, 0);
    if (root.ret < 0) {
      throw NetworkError("listing " + std::string(kRoot) + ": " + ServerErrorText(root.ret));
    }
    for (const std::string& path : DevicePaths(AnswerText(root, "the listing"))) {
      auto read = ReadDevice(session, address, path);
      if (auto* device = std::get_if<Device>(&read)) {
        listing.devices.push_back(std::move(*device));
      } else {
        listing.errors.push_back(std::get<SourceError>(std::move(read)));
      }
    }
  } catch (const NetworkError& error) {
    listing.errors.push_back({server, error.what(), error.refused()});
  }
  return listing;
}

}  // namespace orvik::bus
