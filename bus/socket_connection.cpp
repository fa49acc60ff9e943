/*
 * Opens a non-blocking TCP connection to a server and moves bytes over it, with poll doing all the
 * waiting for the socket so that the time limits hold. Open looks up the host and tries its
 * addresses; Send and Receive loop until their bytes are through, and each round waits in WaitFor
 * for one step at most. The end of the whole time lies in the Timing that the caller owns and that
 * must outlive the connection. Failures leave as NetworkError, whose kind tells the caller whether
 * asking again makes sense.
 */
#include "socket_connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "error_text.h"
#include "host_lookup.h"

namespace orvik::bus {
namespace {

// The two ways of running out are kept apart because they are worded differently, and because Open
// goes on to the next address only after a step.
enum class Waited { kReady, kStepOver, kTotalOver };

// Waits until FD is ready for EVENTS (or has an error to report), within one step.
Waited WaitFor(int fd, short events, const Timing& timing) {
  // Both ends are fixed before the loop, so a signal that interrupts poll does not lengthen the
  // wait. With a step of 3 s and 1 s left of the whole, it waits 1 s and answers kTotalOver.
  const Clock::time_point step_end = Clock::now() + timing.limits.step;
  const Clock::time_point until = std::min(step_end, timing.end);
  for (;;) {
    // Rounded up: a rest of 0.4 ms would otherwise count as 0 and end the wait too early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return step_end <= timing.end ? Waited::kStepOver : Waited::kTotalOver;
    pollfd descriptor{fd, events, 0};
    const int ready = ::poll(&descriptor, 1, static_cast<int>(left));
    if (ready > 0) return Waited::kReady;
    if (ready < 0 && errno != EINTR) throw NetworkError("cannot wait: " + ErrnoText(errno));
  }
}

// WHAT words only a step that ran out; the whole running out has its own text, so Connect can pass
// none.
[[noreturn]] void ThrowTimeOver(Waited waited, const Timing& timing, const std::string& what) {
  if (waited == Waited::kTotalOver) {
    throw NetworkError("not done within " + DurationText(timing.limits.total));
  }
  throw NetworkError(what + " within " + DurationText(timing.limits.step));
}

// A send or receive that failed because the server had let the connection go.
NetworkError::Kind Dropped(int error) {
  return error == EPIPE || error == ECONNRESET ? NetworkError::Kind::kDropped
                                               : NetworkError::Kind::kOther;
}

// Connect's answer when a step passed without a connection.
constexpr int kNoConnectionInTime = -1;

// Connects FD without blocking longer than a step: 0, an errno value, or kNoConnectionInTime.
int Connect(int fd, const addrinfo& to, const Timing& timing) {
  if (::connect(fd, to.ai_addr, to.ai_addrlen) == 0) return 0;
  // A non-blocking connect normally stops here with EINPROGRESS and goes on in the background.
  if (errno != EINPROGRESS) return errno;
  const Waited waited = WaitFor(fd, POLLOUT, timing);
  // With the whole time gone no other address can be tried, so this throws past Open's loop.
  if (waited == Waited::kTotalOver) ThrowTimeOver(waited, timing, {});
  if (waited == Waited::kStepOver) return kNoConnectionInTime;
  int error = 0;
  socklen_t length = sizeof error;
  // Writable means only that the attempt is over. Its outcome is in SO_ERROR: 0 when connected,
  // otherwise an errno value such as ECONNREFUSED.
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
  return error;
}

}  // namespace

Connection Connection::Open(const ServerAddress& address, const Timing& timing) {
  const AddressList list = LookUpHost(address, timing);
  // Reported if the list holds no address. After that the last address tried decides the error.
  int last_error = EADDRNOTAVAIL;
  for (const addrinfo* to = list.get(); to; to = to->ai_next) {
    const int fd =
        ::socket(to->ai_family, to->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, to->ai_protocol);
    if (fd < 0) {
      last_error = errno;
      continue;
    }
    // Owns the descriptor from here on, so an address that fails has its socket closed before the
    // next is tried.
    Connection connection(fd, timing);
    last_error = Connect(fd, *to, timing);
    if (last_error == 0) return connection;
  }
  if (last_error == kNoConnectionInTime) {
    throw NetworkError("no connection within " + DurationText(timing.limits.step));
  }
  throw NetworkError(ErrnoText(last_error), last_error == ECONNREFUSED
                                                ? NetworkError::Kind::kRefused
                                                : NetworkError::Kind::kOther);
}

// The source is left with -1, which its destructor does not close. Both objects point to the same
// Timing.
Connection::Connection(Connection&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), timing_(other.timing_) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  // Moving onto itself would otherwise close the descriptor it is to keep.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    timing_ = other.timing_;
  }
  return *this;
}

Connection::~Connection() {
  if (fd_ >= 0) ::close(fd_);
}

void Connection::Send(std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const Waited waited = WaitFor(fd_, POLLOUT, *timing_);
    if (waited != Waited::kReady) ThrowTimeOver(waited, *timing_, "cannot send");
    // No SIGPIPE when the server has gone: the error comes back here instead.
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      // Readiness is only a hint, so the send may still find no room; it then goes back to
      // waiting, with a new step but the same end of the whole.
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      throw NetworkError("cannot send: " + ErrnoText(errno), Dropped(errno));
    }
    // The kernel may take only part: after 60 of 100 bytes the next round sends the other 40.
    bytes = bytes.subspan(static_cast<std::size_t>(sent));
  }
}

// An empty span returns at once without waiting, as for an answer with no payload.
void Connection::Receive(std::span<std::byte> bytes, bool started) {
  const std::size_t wanted = bytes.size();
  while (!bytes.empty()) {
    const Waited waited = WaitFor(fd_, POLLIN, *timing_);
    if (waited != Waited::kReady) ThrowTimeOver(waited, *timing_, "no answer");
    const ssize_t got = ::recv(fd_, bytes.data(), bytes.size(), 0);
    // True only while no byte of the answer has come. Once 10 of a header's 24 bytes are in, a
    // reset is kOther, so the request is not sent again.
    const bool unanswered = !started && bytes.size() == wanted;
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      throw NetworkError("cannot receive: " + ErrnoText(errno),
                         unanswered ? Dropped(errno) : NetworkError::Kind::kOther);
    }
    // The span is not empty here, so 0 means that the server closed its side.
    if (got == 0) {
      if (unanswered) {
        throw NetworkError("closed the connection without an answer", NetworkError::Kind::kDropped);
      }
      throw NetworkError("closed the connection in the middle of an answer");
    }
    bytes = bytes.subspan(static_cast<std::size_t>(got));
  }
}

}  // namespace orvik::bus
