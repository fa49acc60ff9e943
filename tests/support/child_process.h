#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A program run by a test as a child process: its standard input, output and error on
// pipes of the test's own, or all three shared with the test.

// Runs in the child before it starts the program: it may replace the child's standard
// streams, or the way it takes signals. Only async-signal-safe calls belong there: the
// test may have threads, and the child is a copy of only the one that forked.
using ChildSetup = std::function<void()>;

// The path of the program NAME on the PATH (NAME itself when it holds a '/'), or nothing.
std::optional<std::string> FindProgram(const std::string& name);

class ChildProcess {
 public:
  struct Options {
    // NAME=VALUE, each added to the test's environment or replacing its NAME.
    std::vector<std::string> environment;
    ChildSetup setup;
    // False: the child's output and error are the test's own, its input /dev/null.
    bool pipes = true;
  };

  ChildProcess() = default;
  // A child still running is killed (SIGKILL) and waited for.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts PROGRAM (found on the PATH) with ARGUMENTS, SIGPIPE and the signal mask as a
  // shell gives them; false, with error() saying why, when it cannot be run.
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             const Options& options);
  bool Start(const std::string& program, const std::vector<std::string>& arguments) {
    return Start(program, arguments, Options{});
  }

  pid_t pid() const { return pid_; }
  const std::string& error() const { return error_; }

  // Queues BYTES for the child's standard input; reading and waiting send them.
  void Write(std::string_view bytes);
  // Closes its standard input once what was queued is sent.
  void CloseInput();

  // Sends the input and reads the output until DONE holds for what the child has written
  // to standard output, the child ends, or TIMEOUT passes; whether DONE held.
  bool ReadUntil(const std::function<bool(const std::string&)>& done,
                 std::chrono::milliseconds timeout);

  // Whether the child is still running; not waiting for it.
  bool Running();
  // Sends the input and reads the output until the child ends: its exit status, or nothing
  // when a signal ended it or TIMEOUT passed first (then it is killed).
  std::optional<int> Finish(std::chrono::milliseconds timeout);
  // Sends SIGNAL to a child still running.
  void Signal(int signal);

  // What it has written so far.
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  // Moves input and output once poll says they can, for up to TIMEOUT; false once the child
  // has ended.
  bool Pump(std::chrono::milliseconds timeout);
  void Drain();
  void Reap(bool wait);
  void CloseFd(int& fd);

  pid_t pid_ = -1;
  int exit_fd_ = -1;  // a pidfd: readable once the child has ended
  int in_fd_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::string input_;
  std::size_t input_sent_ = 0;  // of input_, so that a large input is never moved
  bool close_input_ = false;
  std::optional<int> wait_status_;
  std::string out_;
  std::string err_;
  std::string error_;
};
