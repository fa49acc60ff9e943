#pragma once

#include <optional>

namespace orvik {

// --help and --version, answered on standard output before Qt starts, so that they work
// where no window system is at hand. The exit status when the command line asks for one of
// them; nothing when it is the window's (Qt's own options, or none).
std::optional<int> AnswerCommandLine(int argc, char** argv);

}  // namespace orvik
