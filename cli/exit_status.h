#pragma once

namespace romcrc {

// Worse outcomes have higher numbers; the program exits with the worst it met.
enum class ExitStatus {
  kAllRight = 0,
  kWrongCheckByte = 1,
  kUnreadable = 2,
};

}  // namespace romcrc
