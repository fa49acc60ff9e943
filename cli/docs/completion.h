#pragma once

#include <string>

#include "usage.h"

namespace romcrc {

// The completion of romcrc's command line for bash (with the bash-completion package's
// helpers) and for zsh: the options each of the help's command lines takes, the values of
// their arguments, and files where a CODE may stand, since a path may hold a code.
std::string BashCompletion(const Help& help);
std::string ZshCompletion(const Help& help);

}  // namespace romcrc
