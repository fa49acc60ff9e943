#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

// Servers that get the owserver protocol wrong, on loopback ports of their own, for the
// faults a real owserver never shows: silence, garbage, lengths beyond reason, a close
// in the middle of an answer.

// What a client asked: the header's words that matter, and the path without its NUL.
struct OwRequest {
  std::int32_t type = 0;
  std::int32_t flags = 0;
  std::int32_t size = 0;
  std::string path;
};

// An answer as owserver sends it: a header of six big-endian words, then the payload.
// PAYLOAD_LENGTH, when given, is what the header claims instead of the payload's size.
std::string OwAnswer(std::int32_t ret, const std::string& payload, std::int32_t flags,
                     std::optional<std::int32_t> payload_length = std::nullopt);
// The keep-alive owserver sends while it is still at work.
std::string OwKeepAlive();

class FaultyPeer {
 public:
  FaultyPeer(int fd, int stop_fd) : fd_(fd), stop_fd_(stop_fd) {}

  // The next request, or nothing when the client has closed the connection.
  std::optional<OwRequest> ReadRequest();
  void Send(const std::string& bytes);
  // Keeps the connection open, silent, until the server stops.
  void Hold();
  // Waits MS milliseconds; false when the server stops first.
  bool Sleep(int ms);

 private:
  bool ReadExactly(char* data, std::size_t size);

  int fd_;
  int stop_fd_;
};

enum class Loopback { kIPv4, kIPv6 };

// Listens on 127.0.0.1 (or ::1) and hands each connection in turn to the handler, on a
// thread of its own; the connection closes when the handler returns.
class FaultyServer {
 public:
  using Handler = std::function<void(FaultyPeer&)>;

  // Throws std::system_error when it cannot listen (other than on a missing IPv6 loopback).
  explicit FaultyServer(Handler handler, Loopback loopback = Loopback::kIPv4);
  FaultyServer(const FaultyServer&) = delete;
  FaultyServer& operator=(const FaultyServer&) = delete;
  ~FaultyServer();

  // 0 when there is no IPv6 loopback to listen on.
  std::uint16_t port() const { return port_; }

 private:
  void Serve();

  Handler handler_;
  int listen_fd_ = -1;
  int stop_pipe_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::thread thread_;
};

// A loopback port bound but not listening, so that a connection to it is refused.
class RefusingPort {
 public:
  // Throws std::system_error when no port can be bound.
  RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  ~RefusingPort();

  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};
