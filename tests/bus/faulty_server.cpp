/*
 * Plays the server's side of the owserver protocol on loopback sockets, so that a test decides
 * byte by byte what its client gets. A FaultyServer's thread accepts a connection, wraps it in a
 * FaultyPeer and runs the test's handler, which reads requests and sends bytes such as those
 * OwAnswer builds. A stop pipe ties the two together: the destructor writes to it, and the accept
 * loop and the peer's reading, holding and sleeping all poll its other end. RefusingPort stands
 * apart and just occupies a port.
 */
#include "faulty_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace {

constexpr int kHeaderWords = 6;
constexpr std::size_t kWordBytes = sizeof(std::int32_t);
constexpr std::size_t kHeaderBytes = kHeaderWords * kWordBytes;
constexpr std::int32_t kKeepAlivePayload = -1;
constexpr int kBacklog = 4;
constexpr int kForever = -1;
// Longer than any path a client of these servers asks for.
constexpr std::int32_t kMaxRequestPath = 4096;

// Binds a TCP socket to a port of the kernel's choice on 127.0.0.1 or ::1; -1 on failure.
int BindLoopback(Loopback loopback, std::uint16_t& port) {
  // Zeroed, so the port stays 0, which asks the kernel to choose one; large enough for either
  // address family.
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (loopback == Loopback::kIPv4) {
    auto& address = reinterpret_cast<sockaddr_in&>(storage);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    length = sizeof address;
  } else {
    auto& address = reinterpret_cast<sockaddr_in6&>(storage);
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    length = sizeof address;
  }
  auto* address = reinterpret_cast<sockaddr*>(&storage);
  const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // getsockname overwrites the address with the one really bound, which is where the port below
  // comes from.
  if (fd < 0 || ::bind(fd, address, length) != 0 || ::getsockname(fd, address, &length) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  port = ntohs(loopback == Loopback::kIPv4 ? reinterpret_cast<sockaddr_in&>(storage).sin_port
                                           : reinterpret_cast<sockaddr_in6&>(storage).sin6_port);
  return fd;
}

// Waits for FD to be readable; false when STOP_FD becomes readable first or time is up.
bool WaitReadable(int fd, int stop_fd, int timeout_ms) {
  std::array<pollfd, 2> fds = {pollfd{fd, POLLIN, 0}, pollfd{stop_fd, POLLIN, 0}};
  for (;;) {
    const int ready = ::poll(fds.data(), fds.size(), timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    // A stop wins even when FD is readable too. A hang-up or error on FD also counts as ready, and
    // the recv or accept that follows reports it.
    return ready > 0 && fds[1].revents == 0;
  }
}

// Reads errno when called, so it has to come before any cleanup that may change it.
std::system_error LastError(const char* what) {
  return {errno, std::generic_category(), what};
}

}  // namespace

std::string OwAnswer(std::int32_t ret, const std::string& payload, std::int32_t flags,
                     std::optional<std::int32_t> payload_length) {
  // The second word is the length the header claims and the fifth the payload's real size, so a
  // given PAYLOAD_LENGTH makes the two disagree.
  const std::array<std::int32_t, kHeaderWords> words = {
      0,
      payload_length.value_or(static_cast<std::int32_t>(payload.size())),
      ret,
      flags,
      static_cast<std::int32_t>(payload.size()),
      0};
  std::string bytes;
  for (const std::int32_t word : words) {
    const auto value = static_cast<std::uint32_t>(word);
    // Highest byte first: 258 goes out as 00 00 01 02, and -1, made unsigned above, as FF FF FF
    // FF.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
  }
  return bytes + payload;
}

std::string OwKeepAlive() {
  return OwAnswer(0, {}, 0, kKeepAlivePayload);
}

// One recv may bring only part of the bytes, so this loops until SIZE is used up, waiting before
// each recv so that a stop can interrupt it. With SIZE 0 it succeeds without touching the socket.
bool FaultyPeer::ReadExactly(char* data, std::size_t size) {
  while (size > 0) {
    if (!WaitReadable(fd_, stop_fd_, kForever)) return false;
    const ssize_t got = ::recv(fd_, data, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

std::optional<OwRequest> FaultyPeer::ReadRequest() {
  std::array<char, kHeaderBytes> header{};
  if (!ReadExactly(header.data(), header.size())) return std::nullopt;
  const auto word = [&](std::size_t i) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < kWordBytes; ++k) {
      // Without the unsigned cast a byte from 80 up would be sign-extended and spoil the bytes
      // before it.
      value = value << 8 | static_cast<unsigned char>(header[i * kWordBytes + k]);
    }
    return static_cast<std::int32_t>(value);
  };
  const std::int32_t payload = word(1);
  // Checked before the conversion to size_t, where a negative length would turn into a huge
  // allocation.
  if (payload < 0 || payload > kMaxRequestPath) return std::nullopt;
  std::string path(static_cast<std::size_t>(payload), '\0');
  if (!ReadExactly(path.data(), path.size())) return std::nullopt;
  if (path.ends_with('\0')) path.pop_back();
  return OwRequest{word(2), word(3), word(4), path};
}

void FaultyPeer::Send(const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // With MSG_NOSIGNAL, a client that has already closed causes an error here instead of a
    // SIGPIPE that would end the whole test program.
    const ssize_t sent = ::send(fd_, data, left, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;
    data += sent;
    left -= static_cast<std::size_t>(sent);
  }
}

// The stop byte is never read from the pipe, so this returns at once if the server is already
// stopping.
void FaultyPeer::Hold() {
  pollfd stop{stop_fd_, POLLIN, 0};
  while (::poll(&stop, 1, kForever) < 0 && errno == EINTR) {
  }
}

bool FaultyPeer::Sleep(int ms) {
  pollfd stop{stop_fd_, POLLIN, 0};
  return ::poll(&stop, 1, ms) == 0;
}

FaultyServer::FaultyServer(Handler handler, Loopback loopback) : handler_(std::move(handler)) {
  if (::pipe2(stop_pipe_, O_CLOEXEC) != 0) throw LastError("cannot make a pipe");
  listen_fd_ = BindLoopback(loopback, port_);
  // A machine may have no IPv6 loopback; the test says so.
  if (listen_fd_ < 0 && loopback == Loopback::kIPv6) {
    // No thread is started in this case, which is why the destructor asks whether there is one to
    // join.
    port_ = 0;
    return;
  }
  if (listen_fd_ < 0 || ::listen(listen_fd_, kBacklog) != 0) {
    // Taken before the closes below, which could overwrite errno.
    const std::system_error error = LastError("cannot set up a local server");
    if (listen_fd_ >= 0) ::close(listen_fd_);
    ::close(stop_pipe_[0]);
    ::close(stop_pipe_[1]);
    throw error;
  }
  // Started last, since Serve uses the handler, the pipe and the listening socket at once.
  thread_ = std::thread([this] { Serve(); });
}

FaultyServer::~FaultyServer() {
  const char stop = 0;
  // The serving thread would never end, nor the test.
  if (::write(stop_pipe_[1], &stop, 1) != 1) {
    std::perror("cannot stop a local server");
    std::abort();
  }
  // Joined before the descriptors are closed, because the thread polls them until it ends.
  if (thread_.joinable()) thread_.join();
  if (listen_fd_ >= 0) ::close(listen_fd_);
  ::close(stop_pipe_[0]);
  ::close(stop_pipe_[1]);
}

// Connections are served one at a time: while a handler runs, further clients wait in the listen
// backlog.
void FaultyServer::Serve() {
  while (WaitReadable(listen_fd_, stop_pipe_[0], kForever)) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    FaultyPeer peer(fd, stop_pipe_[0]);
    handler_(peer);
    ::close(fd);
  }
}

// The socket is bound but never listens, and holding it open keeps other programs off the port
// while the test expects refusals.
RefusingPort::RefusingPort() {
  fd_ = BindLoopback(Loopback::kIPv4, port_);
  if (fd_ < 0 || port_ == 0) throw LastError("cannot bind a loopback port");
}

RefusingPort::~RefusingPort() {
  ::close(fd_);
}
