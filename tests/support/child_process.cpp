/*
 * Runs another program through fork and execve and exchanges data with it over nonblocking pipes.
 * Write and CloseInput merely queue; the bytes move when ReadUntil or Finish calls Pump, which
 * polls, sends input and lets Drain collect the output. Reap records the child's end in
 * wait_status_, and once that is set the pid is neither signalled nor waited for again.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::size_t kChunk = 64 * 1024;
constexpr int kExecFailed = 127;
// Where the kernel has no pidfd to say that the child ended, it is asked this often.
constexpr milliseconds kExitPoll{10};

// Past the deadline this gives 0, since poll takes a negative timeout as endless. With 90 s left
// it gives 60000, and the callers' loops simply ask again.
int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// A write to a child that has gone must fail with EPIPE, not end the test.
void IgnoreSigpipe() {
  // The initialiser of a local static runs once, even when several threads start children.
  static const bool ignored = [] {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    return ::sigaction(SIGPIPE, &action, nullptr) == 0;
  }();
  (void)ignored;
}

// NAME=VALUE entries of this process's environment with OVERRIDES in place.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> entries;
  const auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    // Names are compared up to the '=', so an override "PATH=/x" drops the inherited PATH entry
    // before the overrides are appended.
    const bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](const auto& other) {
      return name_of(other) == name_of(text);
    });
    if (!replaced) entries.push_back(text);
  }
  entries.insert(entries.end(), overrides.begin(), overrides.end());
  return entries;
}

// The pointers lead into STRINGS, which must outlive them unchanged. execve needs the null at the
// end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child: FD becomes TARGET, open across exec.
void MoveTo(int fd, int target) {
  // dup2 onto the same descriptor does nothing and would leave close-on-exec set, so the flag is
  // cleared by hand. A real dup2 copy comes without the flag.
  if (fd == target) {
    ::fcntl(fd, F_SETFD, 0);
  } else {
    ::dup2(fd, target);
  }
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& name) {
  const auto runnable = [](const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
  };
  if (name.find('/') != std::string::npos) {
    return runnable(name) ? std::optional(name) : std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string_view directories = path ? path : "/usr/bin:/bin";
  while (!directories.empty()) {
    const std::size_t colon = std::min(directories.find(':'), directories.size());
    const std::string directory(directories.substr(0, colon));
    // With "/usr/bin:/bin" the first pass removes 9 characters, colon included; the last has no
    // colon, so the min keeps the removal within the 4 that are left.
    directories.remove_prefix(std::min(colon + 1, directories.size()));
    // An empty PATH entry stands for the current directory.
    const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
    if (runnable(candidate)) return candidate;
  }
  return std::nullopt;
}

ChildProcess::~ChildProcess() {
  // An ended child keeps its pid until it is reaped, so without a wait status the pid cannot have
  // passed to another process.
  if (pid_ > 0 && !wait_status_) {
    ::kill(pid_, SIGKILL);
    Reap(true);
  }
  for (int* fd : {&exit_fd_, &in_fd_, &out_fd_, &err_fd_}) CloseFd(*fd);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const Options& options) {
  IgnoreSigpipe();
  const std::optional<std::string> path = FindProgram(program);
  if (!path) {
    error_ = "no " + program + " on the PATH";
    return false;
  }
  std::vector<std::string> argument_strings = {program};
  argument_strings.insert(argument_strings.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment_strings = ChildEnvironment(options.environment);
  // Both arrays are built before the fork, because allocating in the child of a threaded process
  // could hang on a lock that another thread held.
  const std::vector<char*> argv = Pointers(argument_strings);
  const std::vector<char*> envp = Pointers(environment_strings);

  // [0] the child reads, [1] the test writes; for output the other way round.
  std::array<int, 2> in{-1, -1}, out{-1, -1}, err{-1, -1}, exec_error{-1, -1};
  int null_fd = -1;
  // Close-on-exec makes this pipe report on execve: success closes the child's end and the parent
  // reads end of file, failure sends the errno.
  bool made = ::pipe2(exec_error.data(), O_CLOEXEC) == 0;
  if (options.pipes) {
    made = made && ::pipe2(in.data(), O_CLOEXEC) == 0 && ::pipe2(out.data(), O_CLOEXEC) == 0 &&
           ::pipe2(err.data(), O_CLOEXEC) == 0;
  } else {
    null_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    made = made && null_fd >= 0;
  }
  // Saved at once, since the closes below may change errno.
  const int failure = errno;
  const auto close_all = [&] {
    for (auto* ends : {&in, &out, &err, &exec_error}) {
      for (int& fd : *ends) CloseFd(fd);
    }
    CloseFd(null_fd);
  };
  if (!made) {
    close_all();
    error_ = std::string("cannot make pipes: ") + std::strerror(failure);
    return false;
  }

  pid_ = ::fork();
  if (pid_ == 0) {
    if (options.pipes) {
      MoveTo(in[0], STDIN_FILENO);
      MoveTo(out[1], STDOUT_FILENO);
      MoveTo(err[1], STDERR_FILENO);
    } else {
      MoveTo(null_fd, STDIN_FILENO);
    }
    // A signal mask and an ignored SIGPIPE both survive execve, so they are reset here, before the
    // setup, which may then choose otherwise.
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    if (options.setup) options.setup();
    ::execve(path->c_str(), argv.data(), envp.data());
    const int code = errno;
    [[maybe_unused]] const ssize_t said = ::write(exec_error[1], &code, sizeof code);
    ::_exit(kExecFailed);
  }
  const int fork_failure = errno;
  // The parent must drop its own write end, or the read below would never see end of file.
  CloseFd(exec_error[1]);
  CloseFd(in[0]);
  CloseFd(out[1]);
  CloseFd(err[1]);
  CloseFd(null_fd);
  if (pid_ < 0) {
    close_all();
    error_ = std::string("cannot fork: ") + std::strerror(fork_failure);
    return false;
  }
  int exec_errno = 0;
  ssize_t got = 0;
  do got = ::read(exec_error[0], &exec_errno, sizeof exec_errno);
  while (got < 0 && errno == EINTR);
  CloseFd(exec_error[0]);
  in_fd_ = in[1];
  out_fd_ = out[0];
  err_fd_ = err[0];
  // Any bytes mean that execve failed; the child is exiting, so the wait is short and leaves no
  // zombie.
  if (got > 0) {
    Reap(true);
    error_ = "cannot run " + *path + ": " + std::strerror(exec_errno);
    return false;
  }
  // Drain reads until EAGAIN, so a blocking descriptor would hang it. Without pipes all three are
  // -1.
  for (int fd : {in_fd_, out_fd_, err_fd_}) {
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  // On a kernel without this call the result is -1, and Pump falls back to asking waitpid.
  exit_fd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  return true;
}

void ChildProcess::Write(std::string_view bytes) {
  input_.append(bytes);
}

void ChildProcess::CloseInput() {
  close_input_ = true;
}

// False also comes back when poll fails, or when the child was reaped earlier.
bool ChildProcess::Pump(milliseconds timeout) {
  if (wait_status_) return false;
  const std::size_t pending = input_.size() - input_sent_;
  if (in_fd_ >= 0 && pending == 0 && close_input_) CloseFd(in_fd_);
  std::array<pollfd, 4> fds{};
  std::size_t count = 0;
  const auto watch = [&](int fd, short events) {
    if (fd >= 0) fds[count++] = pollfd{fd, events, 0};
  };
  watch(exit_fd_, POLLIN);
  watch(out_fd_, POLLIN);
  watch(err_fd_, POLLIN);
  // An idle pipe is nearly always writable, so watching it with nothing to send would make poll
  // return at once each time.
  if (pending > 0) watch(in_fd_, POLLOUT);
  if (exit_fd_ < 0) timeout = std::min(timeout, kExitPoll);
  if (::poll(fds.data(), count, static_cast<int>(timeout.count())) < 0 && errno != EINTR) {
    return false;
  }
  bool ended = false;
  for (std::size_t i = 0; i < count; ++i) {
    const pollfd& ready = fds[i];
    if (ready.revents == 0) continue;
    if (ready.fd == exit_fd_) {
      ended = true;
    } else if (ready.fd == in_fd_) {
      // The pipe may take less than offered: if 65536 of 100000 pending bytes go, input_sent_
      // advances by that and 34464 wait for the next call.
      const ssize_t written =
          ::write(in_fd_, input_.data() + input_sent_, std::min(pending, kChunk));
      if (written > 0) {
        input_sent_ += static_cast<std::size_t>(written);
      } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
        input_sent_ = input_.size();  // it reads no more (EPIPE)
        CloseFd(in_fd_);
      }
    }
  }
  // Runs whichever descriptor woke poll, so output needs no branch in the loop above.
  Drain();
  if (exit_fd_ < 0) {
    Reap(false);
    ended = ended || wait_status_.has_value();
  }
  return !ended;
}

// Reads whatever the child has written and the pipes hold now.
void ChildProcess::Drain() {
  std::array<char, kChunk> buffer;
  for (auto [fd, text] : {std::pair{&out_fd_, &out_}, std::pair{&err_fd_, &err_}}) {
    while (*fd >= 0) {
      const ssize_t got = ::read(*fd, buffer.data(), buffer.size());
      if (got > 0) {
        text->append(buffer.data(), static_cast<std::size_t>(got));
      } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        // A descriptor left open at end of file would keep waking poll with a hangup.
        CloseFd(*fd);
      } else if (errno == EAGAIN) {
        break;
      }
    }
  }
}

bool ChildProcess::ReadUntil(const std::function<bool(const std::string&)>& done,
                             milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!done(out_) && Clock::now() < deadline) {
    if (!Pump(milliseconds(MillisecondsUntil(deadline)))) break;
  }
  // Asked again because the last Pump may have brought the awaited output just as the child ended.
  return done(out_);
}

bool ChildProcess::Running() {
  if (pid_ <= 0) return false;
  Reap(false);
  return !wait_status_;
}

std::optional<int> ChildProcess::Finish(milliseconds timeout) {
  if (pid_ <= 0) return std::nullopt;
  const Clock::time_point deadline = Clock::now() + timeout;
  while (Pump(milliseconds(MillisecondsUntil(deadline)))) {
    if (Clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      Reap(true);
      Drain();
      return std::nullopt;
    }
  }
  // Pump may have seen the end through the pidfd alone, so the status is still to be collected. If
  // Running() had reaped the child already, this does nothing and Drain still picks up what the
  // pipes hold.
  Reap(true);
  Drain();
  if (!WIFEXITED(*wait_status_)) return std::nullopt;
  return WEXITSTATUS(*wait_status_);
}

void ChildProcess::Signal(int signal) {
  if (Running()) ::kill(pid_, signal);
}

// Without WAIT, waitpid gives 0 for a child still running and the status stays empty. The guard
// keeps the first status, as a reaped pid cannot be waited for twice.
void ChildProcess::Reap(bool wait) {
  if (pid_ <= 0 || wait_status_) return;
  int status = 0;
  pid_t got = 0;
  do got = ::waitpid(pid_, &status, wait ? 0 : WNOHANG);
  while (got < 0 && errno == EINTR);
  if (got == pid_) wait_status_ = status;
}

// Resetting to -1 makes a second close harmless and takes the descriptor out of Pump's watch.
void ChildProcess::CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}
