#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <orvik/core/rom_code_reader.h>
#include <orvik/core/text_characters.h>
#include <orvik/core/text_error.h>
#include <orvik/core/written_forms.h>
#include "output.h"

namespace romcrc {

// Worse outcomes have higher numbers; the program exits with the worst it met.
enum class ExitStatus {
  kAllRight = 0,
  kWrongCheckByte = 1,
  kUnreadable = 2,  // some input could not be read, or the answers could not be written
};

// What an input is: a line read, or an argument of the command line.
enum class Source : std::uint8_t { kLine, kArgument };

// Where an input came from, for the errors: "argument 2", "arguments 1-8", "line 5",
// "line 5, character 12".
struct Place {
  Source source = Source::kLine;
  std::size_t number = 0;     // counted from 1
  std::size_t last = 0;       // of a range of arguments, else 0
  std::size_t character = 0;  // counted from 1, or 0 for the whole
};

// Writes the answers to standard output and the errors, each with where its input came
// from, to standard error; keeps the worst outcome for the exit. Both streams are buffered;
// when they lead to the same place, the errors go through the answers' buffer, in order.
class Answers {
 public:
  Answers(Output& out, Output& err) : out_(out), err_(err) {}

  // How codes are found: the family code for a bare 48-bit ID (--family).
  void SetFindOptions(const orvik::FindOptions& options) { options_ = options; }
  const orvik::FindOptions& find_options() const { return options_; }
  // How each code is written: in a form alone (--to), else with its verdict and family.
  void SetWrittenForm(std::optional<orvik::WrittenForm> form) { form_ = form; }
  const std::optional<orvik::WrittenForm>& written_form() const { return form_; }

  // Reads the one ROM code of a text given as UTF-8 and answers it.
  void Code(const Place& where, std::string_view utf8);
  // Answers a code found in free text, saying where it was found.
  void Found(const Place& where, const orvik::FoundRomCode& found);
  // The UTF-8 text decoded, or nothing after an error.
  // Valid until the next call.
  const std::u16string* Decode(const Place& where, std::string_view utf8);
  void Error(const Place& where, const orvik::TextError& error);
  // Any input that cannot be read, the command line itself included.
  void Fail(std::string_view message);
  void Fail(const Place& where, std::string_view message);
  // A device read with a wrong check byte: MESSAGE to the errors, and exit status 1.
  void WrongCheckByte(std::string_view message);
  void Print(std::string_view line);

  // Both streams written out, answers first.
  void Flush();
  // The answers could not be written, so there is no point in reading more.
  bool Broken() const { return out_.failed(); }
  // Flushes and says so when the answers could not be written; the exit status.
  int Finish();

  ExitStatus status() const { return status_; }

 private:
  void Answer(const Place& where, const orvik::FoundRomCode& found, bool say_where);
  void CheckByteError(const Place& where, std::uint8_t given, std::uint8_t right);
  void TwoCodes(const Place& where, const orvik::NotOneRomCode& two);
  void NotUtf8(const Place& where, const orvik::Utf8Fault& fault);
  void Complain(const Place* where, std::string_view message);
  void Note(ExitStatus status);

  Output& out_;
  Output& err_;
  orvik::FindOptions options_;
  std::optional<orvik::WrittenForm> form_;
  std::u16string decoded_;
  ExitStatus status_ = ExitStatus::kAllRight;
};

}  // namespace romcrc
