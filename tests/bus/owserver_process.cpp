/*
 * Runs a real owserver as a child process for tests and asks it questions through the ow-shell
 * programs. Start picks a free port, launches the server on it and polls with trial connections
 * until one is accepted; Stop ends the child and is also what the destructor calls. The port
 * chosen by the latest attempt is kept in port_, from which address() builds the text that both
 * the server and its clients are given.
 */
#include "owserver_process.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kStartTimeout{10'000};
constexpr std::chrono::milliseconds kStopTimeout{10'000};
constexpr std::chrono::milliseconds kShellTimeout{10'000};
constexpr std::chrono::milliseconds kRetry{20};
constexpr int kStartAttempts = 3;
constexpr char kLoopback[] = "127.0.0.1";
// Its messages go where the test's own go.
const ChildProcess::Options kSharedStreams = [] {
  ChildProcess::Options options;
  options.pipes = false;
  return options;
}();

// A port nobody listens on just now: the kernel's choice for a socket bound to port 0.
std::uint16_t FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  std::uint16_t port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  // Closing gives the port up again so that owserver can bind it. The result is still 0 if any
  // step above failed.
  if (fd >= 0) ::close(fd);
  return port;
}

// A completed connect is proof enough that the server listens; nothing is sent over it.
bool Accepts(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  const bool connected =
      fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  return connected;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

}  // namespace

OwserverProcess::~OwserverProcess() {
  Stop();
}

bool OwserverProcess::Start(const std::vector<std::string>& arguments) {
  if (!FindProgram("owserver")) {
    error_ = "no owserver on the PATH; scripts/setup.sh test installs it";
    return false;
  }
  // Another program may take the free port first: then owserver exits, and a new port is
  // tried.
  for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
    // Set before the command is built, since address() reads it.
    port_ = FreeLoopbackPort();
    std::vector<std::string> command = {"--foreground", "-p", address()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    process_.emplace();
    if (!process_->Start("owserver", command, kSharedStreams)) {
      error_ = "owserver does not start: " + process_->error();
      return false;
    }
    const Clock::time_point deadline = Clock::now() + kStartTimeout;
    // Ends early when the child exits, so a port lost to another program costs no full timeout. At
    // worst the three attempts wait 10 seconds each, besides the time to stop the child.
    while (process_->Running() && Clock::now() < deadline) {
      if (Accepts(port_)) return true;
      std::this_thread::sleep_for(kRetry);
    }
    // Ends a child that runs but accepts nothing; one that has already exited is left alone.
    Stop();
  }
  error_ = "owserver " + Joined(arguments) + " never accepted a connection";
  return false;
}

// A child that outlasts the timeout is killed by Finish.
void OwserverProcess::Stop() {
  // Makes a second call harmless, as when the destructor follows an explicit Stop, and covers an
  // object that was never started.
  if (!process_ || !process_->Running()) return;
  process_->Signal(SIGTERM);
  process_->Finish(kStopTimeout);
}

std::string OwserverProcess::address() const {
  return std::string(kLoopback) + ":" + std::to_string(port_);
}

std::string RunOwShell(const std::string& program, const std::string& server,
                       const std::string& path) {
  ChildProcess process;
  if (!process.Start(program, {"-s", server, path})) return {};
  // Closes the program's input so that it sees the end of it rather than waiting for more.
  process.CloseInput();
  // Output is dropped unless the exit code is 0, so callers cannot tell a failure from a program
  // that printed nothing.
  return process.Finish(kShellTimeout) == 0 ? process.out() : std::string();
}
