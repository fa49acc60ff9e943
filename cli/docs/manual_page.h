#pragma once

#include <string>
#include <string_view>

#include "usage.h"

namespace romcrc {

// romcrc(1) in the man macros: the parts of the help in the manual's sections, its texts
// filled by troff, the options in bold and the arguments they name in italics. DATE is the
// release's, as YYYY-MM-DD.
std::string ManualPage(const Help& help, std::string_view date);

}  // namespace romcrc
