#pragma once

#include <span>
#include <string_view>

#include "answers.h"

// What romcrc answers: codes given as arguments, one code a line of a file descriptor, and
// the CRC of any bytes.
namespace romcrc {

using Arguments = std::span<const std::string_view>;

// first is the number of the first of them on the command line, counted from 1.
void AnswerArguments(Arguments codes, std::size_t first, Answers& answers);
void AnswerLines(int fd, Answers& answers);
void AnswerData(Arguments hex, std::size_t first, Answers& answers);

}  // namespace romcrc
