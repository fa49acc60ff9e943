#pragma once

#include <string>
#include <string_view>

namespace romcrc {

// What --help prints: the forms of a code, the options, the exit status and examples.
extern const std::string_view kUsage;

// What --version prints.
std::string VersionLine();

}  // namespace romcrc
