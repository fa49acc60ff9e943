#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

// The real owserver of Debian's package, started on a free loopback port with the given
// adapters (--fake=28,10,01 ...) and stopped by its PID when this goes.
class OwserverProcess {
 public:
  OwserverProcess() = default;
  OwserverProcess(const OwserverProcess&) = delete;
  OwserverProcess& operator=(const OwserverProcess&) = delete;
  ~OwserverProcess();

  // Starts it and waits until it accepts connections; false, with error() saying why, when
  // it will not.
  bool Start(const std::vector<std::string>& arguments);
  // Stops it with SIGTERM and waits for it to exit.
  void Stop();

  std::uint16_t port() const { return port_; }
  // HOST:PORT, as owserver's clients take it.
  std::string address() const;
  const std::string& error() const { return error_; }

 private:
  std::optional<ChildProcess> process_;
  std::uint16_t port_ = 0;
  std::string error_;
};

// The output of one of ow-shell's programs (owdir, owread) asking the same server; what
// it printed, or an empty string when it failed.
std::string RunOwShell(const std::string& program, const std::string& server,
                       const std::string& path);
