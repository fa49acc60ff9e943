#pragma once

#include <span>
#include <string_view>

#include "answers.h"

// What romcrc answers: codes given as arguments, one code a line of a file descriptor, every
// code in free text, and the CRC of any bytes.
namespace romcrc {

using Arguments = std::span<const std::string_view>;

// The command line when it holds codes, or options for reading them: [--family FF] [--scan]
// [--] [CODE...]. Without CODE, standard input.
void AnswerCodes(Arguments arguments, Answers& answers);

// first is the number of the first of them on the command line, counted from 1.
void AnswerArguments(Arguments codes, std::size_t first, Answers& answers);
void AnswerLines(int fd, Answers& answers);
void AnswerData(Arguments hex, std::size_t first, Answers& answers);

// Standard input could not be read after that many lines.
void FailToRead(int error, std::size_t lines, Answers& answers);

}  // namespace romcrc
