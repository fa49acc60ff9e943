#pragma once

#include "answers.h"

namespace romcrc {

// romcrc --scan: every ROM code in any text of a file descriptor, whatever its line lengths,
// answered with the line and character it was found at; text without codes is passed over.
void ScanLines(int fd, Answers& answers);

}  // namespace romcrc
