// The owserver client against a server that answers every request with the fuzzer's bytes,
// over a real loopback connection. Oracles: the listing ends (no hang, the server closes
// after its bytes), no allocation grows with a length field, every device's code is the
// one its name says, and every error names the server.
#include <netinet/in.h>
#include <poll.h>
#include <sanitizer/allocator_interface.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <orvik/bus/owserver_client.h>

namespace {

// Above the largest answer the client accepts (1 MiB), far below what a length field's
// garbage would ask for.
constexpr std::size_t kLargestAllocation = std::size_t{4} << 20;
constexpr int kHeaderBytes = 24;
constexpr int kPollMs = 10;

void Fail(const char* what) {
  std::fprintf(stderr, "oracle: %s\n", what);
  std::abort();
}

// A listening socket on a loopback port of its own, made once.
int ListeningSocket(std::uint16_t& port) {
  static std::uint16_t bound_port = 0;
  static const int fd = [] {
    const int socket_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_fd < 0 || ::bind(socket_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(socket_fd, 16) != 0 ||
        ::getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      Fail("no loopback socket");
    }
    bound_port = ntohs(address.sin_port);
    return socket_fd;
  }();
  port = bound_port;
  return fd;
}

void SendAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
}

// Reads the request's header and path, sends the bytes, and lets the client read them to
// the end before the connection goes: closing with the request unread would reset it.
void Answer(int fd, const std::uint8_t* data, std::size_t size) {
  std::uint8_t request[kHeaderBytes + 256];
  std::size_t got = 0;
  while (got < sizeof request) {
    const ssize_t n = ::recv(fd, request + got, sizeof request - got, 0);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
    if (got > kHeaderBytes && request[got - 1] == 0) break;
  }
  SendAll(fd, data, size);
  ::shutdown(fd, SHUT_WR);
  while (::recv(fd, request, sizeof request, 0) > 0) {
  }
}

}  // namespace

// The largest allocation while the client runs, as the sanitizer's allocator sees them all.
std::atomic<bool> watching = false;
std::atomic<std::size_t> largest_allocation = 0;

void OnMalloc(const volatile void*, std::size_t size) {
  if (watching && size > largest_allocation) largest_allocation = size;
}
void OnFree(const volatile void*) {}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint16_t port = 0;
  const int listen_fd = ListeningSocket(port);
  std::atomic<bool> done = false;
  std::thread server([&] {
    while (!done) {
      pollfd ready{listen_fd, POLLIN, 0};
      if (::poll(&ready, 1, kPollMs) <= 0) continue;
      const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      Answer(fd, data, size);
      ::close(fd);
    }
  });

  const orvik::bus::ServerAddress address{"127.0.0.1", port};
  largest_allocation = 0;
  watching = true;
  const orvik::bus::Listing listing = orvik::bus::ReadOwserver(address, {});
  watching = false;
  done = true;
  server.join();

  if (largest_allocation > kLargestAllocation) Fail("an allocation beyond the bound");

  const std::string server_name = "owserver " + address.Text();
  for (const auto& device : listing.devices) {
    if (device.origin.source != address.Text()) Fail("a device from elsewhere");
    if (device.origin.name.size() != 16 || device.origin.name[0] != '/') Fail("a device path");
    if (!device.code.check_byte) Fail("an owserver device without its check byte");
    // "/FF.IIIIIIIIIIII": the family code and the ID bytes in wire order, as in the bytes.
    const std::string digits = device.origin.name.substr(1, 2) + device.origin.name.substr(4);
    for (std::size_t i = 0; i < device.code.bytes.size(); ++i) {
      if (std::stoul(digits.substr(2 * i, 2), nullptr, 16) != device.code.bytes[i]) {
        Fail("a code that is not the one of its name");
      }
    }
  }
  for (const auto& error : listing.errors) {
    if (error.where.rfind(server_name, 0) != 0) Fail("an error that does not name the server");
    if (error.message.empty()) Fail("an empty error");
  }
  return 0;
}
