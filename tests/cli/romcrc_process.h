#pragma once

// romcrc run as a process: arguments and standard input in; output, errors and the exit
// status out.

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"

inline constexpr std::chrono::milliseconds kTimeout{60'000};
inline constexpr int kAllRight = 0;
inline constexpr int kWrongCheckByte = 1;
inline constexpr int kUnreadable = 2;

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;  // also when the program did not end normally in time
};

// A program that has not ended by TIMEOUT is killed, and the outcome has no status; what
// it wrote until then is kept. One that cannot be started says why in err.
inline Outcome RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& input = {},
                          const ChildProcess::Options& options = ChildProcess::Options(),
                          std::chrono::milliseconds timeout = kTimeout) {
  ChildProcess process;
  if (!process.Start(program, arguments, options)) return {{}, process.error(), -1};
  process.Write(input);
  process.CloseInput();
  const std::optional<int> status = process.Finish(timeout);
  return {process.out(), process.err(), status.value_or(-1)};
}

inline Outcome RunRomcrc(const std::vector<std::string>& arguments, const std::string& input = {},
                         const ChildProcess::Options& options = ChildProcess::Options(),
                         std::chrono::milliseconds timeout = kTimeout) {
  return RunProgram(ROMCRC_PATH, arguments, input, options, timeout);
}

// Options whose only part is SETUP, run in the child before romcrc starts.
inline ChildProcess::Options WithSetup(ChildSetup setup) {
  ChildProcess::Options options;
  options.setup = std::move(setup);
  return options;
}
