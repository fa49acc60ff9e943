#pragma once

#include <chrono>
#include <string>

namespace orvik::bus {

// The system's text for an errno value, lower case as romcrc's messages are:
// "connection refused".
std::string ErrnoText(int error);

// The first letter in lower case.
std::string LowerFirst(std::string text);

// "200 ms", "3 s": limits as a user set them.
std::string DurationText(std::chrono::milliseconds duration);

}  // namespace orvik::bus
