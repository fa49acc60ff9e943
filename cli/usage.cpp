/*
 * Holds the texts and tables of the help as compile-time constants and turns them into strings for
 * the caller to print. The description of --to is computed from the table of written forms, the
 * option table points to its characters, and kHelp gathers the parts for HelpText. Both the help
 * and the list of notations lay out their tables through AppendTableRow, which alone knows about
 * columns. Texts keep the line breaks they are written with, so whoever edits one must also keep
 * its lines short enough.
 */
#include "usage.h"

#include <array>

#include <orvik/core/written_forms.h>

namespace romcrc {
namespace {

using orvik::RomCodeNotation;

constexpr std::string_view kProgram = "romcrc";
// Counts towards a term's width in AppendTableRow, and stands before each line of the examples.
constexpr std::string_view kIndent = "  ";
// Where the descriptions of the two tables start.
constexpr std::size_t kNotationColumn = 28;
// Wide enough for "--data HEX...": 2 for the indent, 13 for the term and 2 for the gap make 17.
// "--owserver[=HOST[:PORT]]" has 24 characters, so its description starts on the next line.
constexpr std::size_t kOptionColumn = 18;
// For the table of WrittenFormsText, whose terms are the names of the forms.
constexpr std::size_t kFormColumn = 12;
// The least room between a term and its description on one line.
constexpr std::size_t kTermGap = 2;

// HelpText puts the program's name before each of these, so they hold arguments only.
constexpr auto kSynopsis = std::to_array<std::string_view>({
    "[--family FF] [--to=NOTATION] [--] [CODE...]",
    "[--family FF] [--to=NOTATION] --scan",
    "--data HEX...",
    "--bus[=DIR] | --owserver[=HOST[:PORT]]... [--to=NOTATION]",
    "--help | --version",
});

// A raw string, so that its line breaks are printed as they stand; the text starts right after the
// parenthesis, or the help would gain an empty line.
constexpr std::string_view kDescription =
    R"(Prints each 1-Wire ROM code CODE in wire order with its check byte, the CRC-8/MAXIM
of the family code and the six ID bytes. When CODE comes with a check byte, says
whether it is right; a code whose check byte is right only backwards is read
backwards, and says so. Then the device of a common family (DS18B20). With no
CODE, reads one code a line from standard input and answers line by line; blank
lines are skipped. A CODE or line may hold its code among other words, as tools
print it (ROM #0 : 28ECEDC7050000F6, a path, a kernel log line); one with no
code or two different ones is an error. A reading that nothing decides is
marked uncertain, with the other reading.)";

// Rows are printed in this order, and a notation may have several. The Linux names give the ID as
// a number: 0000056b3c1d is 1D 3C 6B 05 00 00 in wire order, read from its last byte to its first.
// The Python value begins with "(" because that is the ASCII character of byte 28; its raw string
// keeps the backslashes as Python prints them.
constexpr auto kNotations = std::to_array<NotationRow>({
    {RomCodeNotation::kSeparated, "28 1D 3C 6B 05 00 00 9B",
     "bytes between blanks, ':', '.', ',' or '-' (one kind)"},
    {RomCodeNotation::kSeparated, "28:1D:3C:6B:5:0:0",
     "where there are separators, one digit is a byte"},
    {RomCodeNotation::kContinuous, "281D3C6B0500009B", "14 or 16 digits in a row"},
    {RomCodeNotation::kCArray, "{0x28,0x1D,0x3C,0x6B,0x5,0x0,0x0,0x9B}", "a C array"},
    {RomCodeNotation::kLinuxName, "28-0000056b3c1d",
     "a Linux sysfs name: the family code, then the ID as\n"
     "a number, most significant byte first"},
    {RomCodeNotation::kLinuxName, "28.0000056b3c1d.9b",
     "the same in the kernel log, with the check byte"},
    {RomCodeNotation::kNumber, "0x9b0000056b3c1d28", "a 64-bit number, check byte first"},
    {RomCodeNotation::kSeparated, "9B 00 00 05 6B 3C 1D 28", "backwards, check byte first"},
    {RomCodeNotation::kOwfsName, "28.E33966040000",
     "an OWFS name: the family code, then the ID in wire\n"
     "order; also with the check byte, 28.E33966040000.1E"},
    {RomCodeNotation::kBytesRepr, R"(b'(\x82\x9b\x94\x05\x00\x00\x87')",
     "a Python bytes value; lists of hex strings or of\n"
     "decimal bytes ([40, 250, 108, ...]) too"},
    {RomCodeNotation::kBareId, "011543E249BA",
     "a bare 48-bit ID, most significant byte first,\n"
     "with --family"},
});

constexpr std::string_view kNotationsNote =
    R"(Letters may be lower case, or the Russian-layout ф и с в у а for A-F. A code
with blanks needs quotes, or its seven or eight bytes as arguments of their own
(romcrc 28 1D 3C 6B 5 0 0, or a C array as it is: romcrc 0x28, 0x1D, ... 0x0).)";

// The description of --to, which names every form of the table, in lines of the width of the
// others' descriptions, put together at compile time like the rest of the help.
constexpr std::size_t kDescriptionWidth = 60;
// Broken at single blanks by LineFiller, so its own length does not matter.
constexpr std::string_view kToLead =
    "writes each code alone, one a line, in NOTATION, with its right check byte:";
constexpr std::string_view kToEnd = "--to=help lists them with examples";

// Puts its words into lines; counts the characters, or writes them into `chars` too.
struct LineFiller {
  // Null while counting; else it must have room for as many characters as the counting pass found.
  char* chars = nullptr;
  // Characters put so far, line breaks included, and so also the index of the next one.
  std::size_t size = 0;
  // Characters on the current line; 0 means that no blank is needed before the next word.
  std::size_t column = 0;

  constexpr void Put(std::string_view text) {
    for (char c : text) {
      if (chars) chars[size] = c;
      ++size;
    }
  }
  // WORD and what follows it (a comma), on this line where they fit, else on the next.
  constexpr void Word(std::string_view word, std::string_view after = {}) {
    const std::size_t width = word.size() + after.size();
    // The 1 is the blank before the word. The lead's first line reaches 57 characters with "its";
    // "right" would make it 57 + 1 + 5 = 63, over 60, and starts the next line. A word wider than
    // a line is still put whole, on a line of its own.
    if (column > 0 && column + 1 + width > kDescriptionWidth) {
      Put("\n");
      column = 0;
    } else if (column > 0) {
      Put(" ");
      ++column;
    }
    Put(word);
    Put(after);
    column += width;
  }
  constexpr void Words(std::string_view text) {
    while (!text.empty()) {
      // Without a further blank, find gives npos, and the rest of the text is the last word.
      const std::size_t end = std::min(text.find(' '), text.size());
      Word(text.substr(0, end));
      // Skips the blank too, but not beyond the end after the last word, where remove_prefix would
      // be undefined.
      text.remove_prefix(std::min(end + 1, text.size()));
    }
  }
};

// Both passes below run this same function. Line breaks depend on the column and never on `chars`,
// so the counted size is exactly what the second pass writes.
constexpr void FillToDescription(LineFiller& filler) {
  filler.Words(kToLead);
  for (std::size_t k = 0; k < orvik::kWrittenForms.size(); ++k) {
    const bool last = k + 1 == orvik::kWrittenForms.size();
    const bool next_last = k + 2 == orvik::kWrittenForms.size();
    if (last) filler.Word("or");
    // Three forms a, b and c come out as "a, b or c;": a comma after each but the last two, and
    // "or" as a word of its own before the last. The mark is passed with the name so that no line
    // starts with it.
    filler.Word(orvik::kWrittenForms[k].name, last ? ";" : next_last ? "" : ",");
  }
  filler.Words(kToEnd);
}

// The first pass, which only counts: an array's size must be known before it can be filled.
constexpr std::size_t kToDescriptionSize = [] {
  LineFiller counter;
  FillToDescription(counter);
  return counter.size;
}();

// The second pass. The characters are kept in a constant of the namespace because the record of
// --to holds only a view of them. No terminating zero is stored, so that view needs the size.
constexpr auto kToDescriptionChars = [] {
  std::array<char, kToDescriptionSize> chars{};
  LineFiller filler{chars.data()};
  FillToDescription(filler);
  return chars;
}();

// In the order --help prints them. A field left out takes its default from OptionRecord: --family,
// --scan and -- name no use and so belong with the codes. Designated initialisers must follow the
// order of the struct's members.
constexpr auto kOptions = std::to_array<OptionRecord>({
    {.name = kDataOption,
     .argument = "HEX...",
     .form = ArgumentForm::kNextWord,
     .values = ArgumentValues::kHexBytes,
     .use = OptionUse::kData,
     .description = "prints the CRC-8/MAXIM of any bytes, such as a sensor's\n"
                    "scratchpad without its last byte"},
    {.name = kBusOption,
     .argument = "DIR",
     .form = ArgumentForm::kOptionalValue,
     .values = ArgumentValues::kDirectory,
     .use = OptionUse::kBus,
     .description = "lists the devices the Linux w1 subsystem has found on its\n"
                    "buses, from DIR (/sys/bus/w1/devices): the check byte is\n"
                    "the one of the device's id file; with the name alone there\n"
                    "is none"},
    {.name = kOwserverOption,
     .argument = "HOST[:PORT]",
     .form = ArgumentForm::kOptionalValue,
     .values = ArgumentValues::kServer,
     .use = OptionUse::kBus,
     .description = "lists the devices of an OWFS owserver (localhost:4304; a\n"
                    "PORT alone is on this machine, [::1]:4304 is IPv6), with\n"
                    "the check byte of each one's address",
     .note = "Both may be repeated and mixed. One line a device: the\n"
             "code with its check byte, the verdict, the family and where\n"
             "it was seen; nothing when no device is present. Each step\n"
             "with a server waits at most 3 s, the whole at most 10 s."},
    {.name = kHelpOption, .use = OptionUse::kAlone, .description = "prints this help"},
    {.name = kVersionOption, .use = OptionUse::kAlone, .description = "prints the version"},
    {.name = kFamilyOption,
     .argument = "FF",
     .form = ArgumentForm::kNextWord,
     .values = ArgumentValues::kFamilyCode,
     .description = "the family code of bare 48-bit IDs"},
    {.name = kScanOption,
     .reads_input = true,
     .description = "prints every code found in any text on standard input (a\n"
                    "kernel log, a tool's output), whatever its line lengths,\n"
                    "with the line and character it starts at; text without\n"
                    "codes is passed over. Finding no code at all is no error:\n"
                    "it prints nothing and exits with 0."},
    {.name = kToOption,
     .argument = "NOTATION",
     .form = ArgumentForm::kValue,
     .values = ArgumentValues::kWrittenForm,
     .use = OptionUse::kAnswers,
     .description = {kToDescriptionChars.data(), kToDescriptionChars.size()}},
    {.name = kEndOfOptions, .description = "ends the options: every argument after it is a CODE"},
});

// The first line is printed after "Exit status: ", which takes 13 characters, and is kept shorter
// than the others for it.
constexpr std::string_view kExitStatus =
    R"(0 when every code was read and every given check byte was right,
1 when a check byte was wrong, 2 when some input, bus or owserver could not be
read or the answers could not be written. Errors go to standard error, with the
argument or line they were found in, or the bus, server or device. A reader
that stops early (romcrc --scan < log | head -1) ends romcrc by SIGPIPE, as
it ends grep and cat: quietly, with status 141 in the shell; where SIGPIPE
is ignored, the broken pipe is an error, and the status 2.)";

// Run as shown by a test, those without "<".
constexpr auto kExamples = std::to_array<std::string_view>({
    "$ romcrc 281d3c6b050000",
    "28 1D 3C 6B 05 00 00 9B  DS18B20",
    R"($ romcrc "9B 00 00 05 6B 3C 1D 28")",
    "28 1D 3C 6B 05 00 00 9B  check byte right, read reversed  DS18B20",
    "$ romcrc 28.0000056b3c1d.9c",
    "28 1D 3C 6B 05 00 00 9B  check byte 9C wrong  DS18B20",
    "romcrc: argument 1: check byte 9C is wrong, the right one is 9B",
    R"($ romcrc "ROM #0 : 28ECEDC7050000F6" 10.67C6697351FF.8D)",
    "28 EC ED C7 05 00 00 F6  check byte right  DS18B20",
    "10 67 C6 69 73 51 FF 8D  check byte right  DS18S20",
    "$ romcrc --family 28 011543E249BA",
    "28 BA 49 E2 43 15 01 1A  DS18B20",
    "$ romcrc --to=arduino 28-0000056b3c1d",
    "DeviceAddress sensor = { 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00, 0x9B };",
    "$ romcrc --data 50 05 4B 46 7F FF 0C 10",
    "1C",
    "$ romcrc < /sys/bus/w1/devices/w1_bus_master1/w1_master_slaves",
    "$ romcrc --scan < /var/log/kern.log",
});

// TERM at the indent, then DESCRIPTION's lines from COLUMN on: beside TERM where it leaves
// room, else from the next line.
void AppendTableRow(std::string& out, std::string_view term, std::string_view description,
                    std::size_t column) {
  out.append(kIndent).append(term);
  std::size_t at = kIndent.size() + term.size();
  // At column 28, an example of 23 characters ends at 25, and 25 + 2 still fits, so 3 blanks
  // follow it. The C array's 38 characters do not fit, and its description starts on a new line
  // after 28 blanks.
  if (at + kTermGap > column) {
    out += '\n';
    at = 0;
  }
  // Cannot wrap below zero: `at` is now either 0 or at least kTermGap less than the column.
  out.append(column - at, ' ');
  for (char c : description) {
    out += c;
    // Each break is followed by the padding of the next line, so a description must not end in
    // one, or a line of blanks would follow.
    if (c == '\n') out.append(column, ' ');
  }
  out += '\n';
}

}  // namespace

// Has external linkage, though constexpr, because usage.h declares it extern first; without that
// include other files could not link to it. Its spans and views refer to the constants above,
// which last as long as the program.
constexpr Help kHelp = {
    .synopsis = kSynopsis,
    .description = kDescription,
    .notations = kNotations,
    .notations_note = kNotationsNote,
    .options = kOptions,
    .exit_status = kExitStatus,
    .examples = kExamples,
};

// The brackets mark a value that may be left out: "--bus[=DIR]", but "--to=NOTATION" and "--family
// FF". HelpText uses the result as the term of the option's row.
std::string OptionSynopsis(const OptionRecord& option) {
  std::string synopsis(option.name);
  switch (option.form) {
    case ArgumentForm::kNone:
      break;
    case ArgumentForm::kNextWord:
      synopsis.append(" ").append(option.argument);
      break;
    case ArgumentForm::kOptionalValue:
      synopsis.append("[=").append(option.argument).append("]");
      break;
    case ArgumentForm::kValue:
      synopsis.append("=").append(option.argument);
      break;
  }
  return synopsis;
}

std::string WrittenFormsText() {
  std::string out = "The notations of --to=NOTATION, each with " +
                    std::string(orvik::ExampleOf(orvik::WrittenForm::kWire).view()) +
                    " written so:\n";
  for (const orvik::WrittenFormRecord& form : orvik::kWrittenForms) {
    // Copied at once, so that nothing hangs on how long the object from ExampleOf lives.
    const std::string example(orvik::ExampleOf(form.form).view());
    // The example is the first line beside the name, and what the form is stands below it in the
    // same column.
    AppendTableRow(out, form.name, example + "\n" + std::string(form.description), kFormColumn);
  }
  // Takes off the last row's line break. The heading ends in one as well, so there is one to take
  // even with no rows.
  out.pop_back();
  return out;
}

std::string HelpText(const Help& help) {
  std::string out;
  for (std::size_t i = 0; i < help.synopsis.size(); ++i) {
    // Seven blanks, as wide as "Usage: ", line up the later forms under the first.
    out.append(i == 0 ? "Usage: " : "       ").append(kProgram).append(" ");
    out.append(help.synopsis[i]).append("\n");
  }
  out.append("\n").append(help.description).append("\n\n");
  out.append("A CODE may be written as\n");
  for (const NotationRow& row : help.notations) {
    AppendTableRow(out, row.example, row.description, kNotationColumn);
  }
  out.append(help.notations_note).append("\n\nOptions:\n");
  for (const OptionRecord& option : help.options) {
    AppendTableRow(out, OptionSynopsis(option), option.description, kOptionColumn);
    // An empty term leaves only blanks before the note, which so starts in the column of the
    // descriptions.
    if (!option.note.empty()) AppendTableRow(out, "", option.note, kOptionColumn);
  }
  out.append("\nExit status: ").append(help.exit_status).append("\n\nExamples:\n");
  for (std::size_t i = 0; i < help.examples.size(); ++i) {
    // The break goes before each line but the first, so that the text ends without one.
    out.append(i == 0 ? "" : "\n").append(kIndent).append(help.examples[i]);
  }
  return out;
}

std::string VersionText() {
  // The macros must be string literals: they are joined with the literals beside them before + is
  // applied.
  return std::string(kProgram) + " " ORVIK_VERSION "\n" ORVIK_COPYRIGHT "\n" ORVIK_LICENSE_NOTICE;
}

}  // namespace romcrc
