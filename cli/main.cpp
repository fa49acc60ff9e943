/*
 * Picks the way to answer from the start of the command line, then hands the work to one function
 * that reports through Answers. With no arguments, codes come from standard input. Leading --to
 * options are looked past to find the argument that decides. The exit status is taken from Answers
 * after Run is done.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "answer_input.h"
#include "answers.h"
#include "bus_listing.h"
#include "output.h"
#include "usage.h"
#include "written_form_option.h"

namespace {

using romcrc::Answers;
using romcrc::Arguments;

void Run(Arguments arguments, Answers& answers) {
  if (arguments.empty()) return romcrc::AnswerLines(STDIN_FILENO, answers);
  const std::string_view first = arguments.front();
  if (first == romcrc::kHelpOption || first == "-h") {
    return answers.Print(romcrc::HelpText(romcrc::kHelp));
  }
  if (first == romcrc::kVersionOption) {
    if (arguments.size() > 1) {
      return answers.Fail(std::string(arguments[1]) +
                          ": --version takes no other arguments; try romcrc --help");
    }
    return answers.Print(romcrc::VersionText());
  }
  if (first == romcrc::kDataOption) {
    if (arguments.size() == 1) return answers.Fail("--data needs the bytes; try romcrc --help");
    // The HEX arguments follow --data, so the first of them is argument 2.
    return romcrc::AnswerData(arguments.subspan(1), 2, answers);
  }
  // --to may stand before any of the others; the first of them decides.
  const auto other =
      std::find_if_not(arguments.begin(), arguments.end(), romcrc::IsWrittenFormOption);
  // Gets here with --to first, since the three options were handled above when they lead:
  // "--to=arduino --version" fails. The test against end() must come before the dereference, as
  // there may be nothing but --to.
  if (other != arguments.end() && other != arguments.begin() &&
      (*other == romcrc::kHelpOption || *other == romcrc::kVersionOption ||
       *other == romcrc::kDataOption)) {
    return answers.Fail(std::string(*other) + " takes no --to; try romcrc --help");
  }
  if (other != arguments.end() && romcrc::IsBusOption(*other)) {
    return romcrc::AnswerBusOptions(arguments, answers);
  }
  // Codes, --family, --scan and a --to with nothing after it all come here.
  romcrc::AnswerCodes(arguments, answers);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  romcrc::Output out(STDOUT_FILENO);
  romcrc::Output separate_err(STDERR_FILENO);
  // With 2>&1, for example, one buffer serves both, so that errors keep their place among the
  // answers.
  romcrc::Output& err = romcrc::SameDestination(STDOUT_FILENO, STDERR_FILENO) ? out : separate_err;
  Answers answers(out, err);
  Run(arguments, answers);
  return answers.Finish();
}
