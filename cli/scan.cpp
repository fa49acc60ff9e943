#include "scan.h"

#include <cstddef>

#include <unistd.h>

#include "answer_input.h"
#include "input_scan.h"
#include "line_reader.h"
#include "line_scanner.h"

namespace romcrc {
namespace {

// A long line is read in pieces of this many bytes, and memory stays bounded.
constexpr std::size_t kPieceBytes = std::size_t{1} << 16;

}  // namespace

void ScanLines(int fd, Answers& answers) {
  LineReader reader(
      fd, kPieceBytes, [&answers] { answers.Flush(); }, LongLines::kInPieces);
  std::size_t number = 1;
  LineScanner scanner(answers.find_options(),
                      [&answers, &number](std::size_t character, const orvik::FoundRomCode& found) {
                        answers.Found({Source::kLine, number, 0, character}, found);
                        return !answers.Broken();
                      });
  // A terminal's lines are answered one by one, as they are typed.
  ScanInput(reader, scanner, number,
            {::isatty(fd) == 1, [&answers] { answers.Flush(); },
             [&answers] { return answers.Broken(); }});
  if (answers.Broken()) return;
  if (reader.error() != 0) FailToRead(reader.error(), number - 1, answers);
}

}  // namespace romcrc
