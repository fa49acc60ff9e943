#pragma once

#include <string_view>

namespace romcrc {

class Answers;

// --to=NOTATION, or --to without it; not another argument that starts so (--top).
bool IsWrittenFormOption(std::string_view argument);

// --to=NOTATION, taken among a command line's options: the form every code is written in,
// set in `answers`. False when that was the answer (--to=help) or an error (a name that no
// form has), before any input is read.
bool TakeWrittenForm(std::string_view argument, Answers& answers);

}  // namespace romcrc
