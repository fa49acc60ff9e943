#pragma once

#include <chrono>

namespace orvik::bus {

// How long reading one source may take, a server or a sysfs directory alike, so that a
// silent server and a file system that hangs both end in an error, never a hang.
struct ReadLimits {
  // Each step may take this long: connecting, sending a request, waiting for each piece
  // of an answer (a keep-alive from the server starts the wait afresh); listing a
  // directory, reading a device's entry.
  std::chrono::milliseconds step{3000};
  // The whole listing of one source, keep-alives included, may take this long.
  std::chrono::milliseconds total{10000};
};

}  // namespace orvik::bus
