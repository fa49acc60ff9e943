#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include <orvik/core/text_error.h>

namespace romcrc {

// Worse outcomes have higher numbers; the program exits with the worst it met.
enum class ExitStatus {
  kAllRight = 0,
  kWrongCheckByte = 1,
  kUnreadable = 2,
};

// Writes the answers to standard output and the errors, each with where its input came
// from ("argument 2", "line 5"), to standard error; keeps the worst outcome for the exit.
class Answers {
 public:
  Answers(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  // Reads one ROM code given as UTF-8 and answers it.
  void Code(const std::string& where, std::string_view utf8);
  // The UTF-8 text decoded, or nothing after an error.
  std::optional<std::u16string> Decode(const std::string& where, std::string_view utf8);
  void Error(const std::string& where, const orvik::TextError& error);
  // Any input that cannot be read, the command line itself included.
  void Fail(std::string_view message);
  void Print(std::string_view line) { out_ << line << '\n'; }

  ExitStatus status() const { return status_; }

 private:
  void Complain(std::string_view message);
  void Note(ExitStatus status);

  std::ostream& out_;
  std::ostream& err_;
  ExitStatus status_ = ExitStatus::kAllRight;
};

// FormatByteText of orvik_core, in ASCII: "1D".
std::string FormatByteText(std::uint8_t byte);

// Bytes as upper-case hex pairs with blanks between them: "28 1D 3C".
std::string FormatHexBytes(std::span<const std::uint8_t> bytes);

}  // namespace romcrc
