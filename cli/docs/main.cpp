// romcrc_docs: writes romcrc's manual page or a shell's completion from its help.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "completion.h"
#include "manual_page.h"
#include "usage.h"

namespace {

constexpr std::string_view kUsage =
    "usage: romcrc_docs manual YYYY-MM-DD OUTPUT | bash OUTPUT | zsh OUTPUT\n";

int Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closing writes out what the stream still buffers, so a write that fails only at this point is
  // also caught by the test below.
  out.close();
  if (!out) {
    std::fprintf(stderr, "romcrc_docs: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // With no argument, the empty string matches no command and the run ends in the usage text and
  // status 2.
  const std::string_view what = argc > 1 ? argv[1] : "";
  // argc counts the program's name too: manual, date and output make 4.
  if (what == "manual" && argc == 4) {
    return Write(argv[3], romcrc::ManualPage(romcrc::kHelp, argv[2]));
  }
  if (what == "bash" && argc == 3) return Write(argv[2], romcrc::BashCompletion(romcrc::kHelp));
  if (what == "zsh" && argc == 3) return Write(argv[2], romcrc::ZshCompletion(romcrc::kHelp));
  std::fputs(kUsage.data(), stderr);
  return 2;
}
