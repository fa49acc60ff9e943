#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <stdexcept>

#include <orvik/bus/read_limits.h>
#include <orvik/bus/server_address.h>

namespace orvik::bus {

using Clock = std::chrono::steady_clock;

// A step of talking to a server that failed, worded for the user in lower case:
// "connection refused", "no answer within 3 s".
class NetworkError : public std::runtime_error {
 public:
  enum class Kind {
    kOther,
    kRefused,  // nothing listens at the address
    kDropped,  // the server closed or reset the connection before a byte of the answer
  };

  explicit NetworkError(const std::string& message, Kind kind = Kind::kOther)
      : std::runtime_error(message), kind_(kind) {}

  Kind kind() const { return kind_; }
  bool refused() const { return kind_ == Kind::kRefused; }

 private:
  Kind kind_;
};

// The limits of one server's listing, and the moment its whole time is over.
struct Timing {
  explicit Timing(const ReadLimits& limits) : limits(limits), end(Clock::now() + limits.total) {}

  ReadLimits limits;
  Clock::time_point end;
};

// A TCP connection on which every step waits at most the step limit, and never past the
// end of the whole; each throws NetworkError when it fails or runs out of time.
class Connection {
 public:
  // Tries the host's addresses in turn (localhost may be ::1 and 127.0.0.1) until one
  // accepts; looking up the name is a step of its own.
  static Connection Open(const ServerAddress& address, const Timing& timing);

  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  ~Connection();

  void Send(std::span<const std::byte> bytes);
  // Exactly as many bytes as fit: a connection closed before that is an error, worded
  // by whether the answer has STARTED before these bytes (and kDropped when it has not).
  void Receive(std::span<std::byte> bytes, bool started);

 private:
  Connection(int fd, const Timing& timing) : fd_(fd), timing_(&timing) {}

  int fd_ = -1;
  const Timing* timing_;
};

}  // namespace orvik::bus
