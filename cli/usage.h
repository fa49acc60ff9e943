#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <orvik/core/rom_code_notations.h>

// romcrc's help as data. --help prints it, and the build writes the manual page and the
// shells' completion from the same records, so that none of them can tell of an option, a
// notation or an example that the others lack.
namespace romcrc {

// The options, as the parsers match them.
inline constexpr std::string_view kDataOption = "--data";
inline constexpr std::string_view kBusOption = "--bus";
inline constexpr std::string_view kOwserverOption = "--owserver";
inline constexpr std::string_view kHelpOption = "--help";
inline constexpr std::string_view kVersionOption = "--version";
inline constexpr std::string_view kFamilyOption = "--family";
inline constexpr std::string_view kScanOption = "--scan";
inline constexpr std::string_view kToOption = "--to";
inline constexpr std::string_view kEndOfOptions = "--";
// --to=help lists the forms instead of naming one.
inline constexpr std::string_view kFormsHelp = "help";

// ARGUMENT as the option OPTION alone, or OPTION=VALUE: the value, empty when there is none;
// nothing when it is another argument (--business is no --bus).
constexpr std::optional<std::string_view> OptionValue(std::string_view argument,
                                                      std::string_view option) {
  if (!argument.starts_with(option)) return std::nullopt;
  argument.remove_prefix(option.size());
  if (argument.empty()) return argument;
  if (argument.front() != '=') return std::nullopt;
  return argument.substr(1);
}

// How an option takes its argument.
enum class ArgumentForm : std::uint8_t {
  kNone,
  kNextWord,       // --family FF
  kOptionalValue,  // --bus, or --bus=DIR
  kValue,          // --to=NOTATION, never without it
};

// What an option's argument is, which tells a shell what to offer for it.
enum class ArgumentValues : std::uint8_t {
  kNone,
  kHexBytes,    // any bytes: nothing to offer
  kFamilyCode,  // the family codes of the common devices
  kDirectory,
  kServer,       // a host, perhaps with a port
  kWrittenForm,  // the names of the table of written forms
};

// The command line an option belongs to; options of two different ones never go together,
// except those of kAnswers, which go with either of two.
enum class OptionUse : std::uint8_t {
  kAlone,    // the one argument: --help, --version
  kData,     // the first argument, the bytes after it
  kBus,      // with other bus options only
  kCodes,    // before the codes
  kAnswers,  // how the answers are written: with codes and with bus options alike
};

// Whether an option of USE goes with the command line of LINE (kBus, kCodes ...).
constexpr bool UsedWith(OptionUse use, OptionUse line) {
  return use == line ||
         (use == OptionUse::kAnswers && (line == OptionUse::kBus || line == OptionUse::kCodes));
}

struct OptionRecord {
  std::string_view name;
  std::string_view argument = {};  // as the help names it: FF, DIR, HOST[:PORT]
  ArgumentForm form = ArgumentForm::kNone;
  ArgumentValues values = ArgumentValues::kNone;
  OptionUse use = OptionUse::kCodes;
  bool reads_input = false;  // no CODE may follow: it reads standard input
  // As --help shows it, in its lines; the note is a paragraph of its own after it.
  std::string_view description;
  std::string_view note = {};
};

// A way to write a code, shown by an example of the notation of core's table named.
struct NotationRow {
  orvik::RomCodeNotation notation;
  std::string_view example;
  std::string_view description;  // in its lines, as --help shows them
};

// The parts of the help, each text in the lines --help breaks it into; a manual page fills
// them anew.
struct Help {
  std::span<const std::string_view> synopsis;  // the arguments of each way to call romcrc
  std::string_view description;
  std::span<const NotationRow> notations;
  std::string_view notations_note;
  std::span<const OptionRecord> options;
  std::string_view exit_status;
  std::span<const std::string_view> examples;  // commands after "$ ", each with its output
};

extern const Help kHelp;

// What --help prints, without its last line's end.
std::string HelpText(const Help& help);

// The option's name and argument as the help writes them: --bus[=DIR].
std::string OptionSynopsis(const OptionRecord& option);

// What --to=help prints, without its last line's end: every written form with its name, the
// example code written so, and what it is.
std::string WrittenFormsText();

// What --version prints, without its last line's end.
std::string VersionText();

}  // namespace romcrc
