/*
 * Looks through the arguments for a help or version request and answers it from text fixed at
 * compile time. The outcome of the write becomes the exit status.
 */
#include "command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace orvik {
namespace {

constexpr std::string_view kHelp = R"(Usage: orvik [QT-OPTION...]
       orvik --help | --version

Opens the calculator of the check byte of a 1-Wire ROM code: type the family
code and the six ID bytes as hex digits, press the button and read the
CRC-8/MAXIM of the seven bytes. A right click on a box reads the devices of a
1-Wire bus. Qt's standard options are taken as every Qt program takes them,
such as -platform xcb, -display :1 or -style Fusion; see orvik(1).

Options:
  --help     prints this help
  --version  prints the version
)";

constexpr std::string_view kVersion =
    "orvik " ORVIK_VERSION "\n" ORVIK_COPYRIGHT "\n" ORVIK_LICENSE_NOTICE "\n";

// A short text may only reach stdio's buffer in fwrite, so a full disk can first show at fflush;
// both are checked, or a lost answer would exit with success.
int Print(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fputs("orvik: cannot write to standard output\n", stderr);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv) {
  // The first match wins: "--version --help" prints the version. Other arguments are passed over,
  // not rejected.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return Print(kHelp);
    if (argument == "--version") return Print(kVersion);
  }
  return std::nullopt;
}

}  // namespace orvik
