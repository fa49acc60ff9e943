#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <orvik/core/rom_code_reader.h>
#include <orvik/core/written_forms.h>
#include "usage.h"

// The help's records, which --help, the manual page and the shells' completion are written
// from (romcrc's --help itself is run by tst_romcrc).

// Each example of a way to write a code is read as a code, sure, in the notation its row
// names, with no wrong check byte: the help shows nothing romcrc would refuse.
TEST(RomcrcHelp, NotationExamplesReadAsTheirNotation) {
  for (const romcrc::NotationRow& row : romcrc::kHelp.notations) {
    SCOPED_TRACE(row.example);
    orvik::FindOptions options;
    if (row.notation == orvik::RomCodeNotation::kBareId) options.family = 0x28;
    const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(row.example, options);
    const auto* found = std::get_if<orvik::FoundRomCode>(&read);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->code.notation, row.notation);
    EXPECT_FALSE(found->uncertain);
    EXPECT_NE(found->verdict, orvik::CheckByteVerdict::kWrong);
  }
}

// Completion offers each option once, and an option is what a parser matches.
TEST(RomcrcHelp, OptionsHaveNamesOfTheirOwn) {
  std::set<std::string_view> names;
  for (const romcrc::OptionRecord& option : romcrc::kHelp.options) {
    SCOPED_TRACE(option.name);
    EXPECT_TRUE(option.name.starts_with("--"));
    EXPECT_TRUE(names.insert(option.name).second);
    EXPECT_FALSE(option.description.empty());
    EXPECT_EQ(option.argument.empty(), option.form == romcrc::ArgumentForm::kNone);
  }
}

// The README's table of romcrc --to is the table of written forms, row by row: its name, the
// example code written so, and what it is.
TEST(RomcrcHelp, ReadmeShowsTheWrittenForms) {
  std::ifstream readme(ORVIK_README);
  ASSERT_TRUE(readme);
  const std::regex row(R"(^\| `([a-z-]+)` \| `(.*)` \| (.*) \|$)");
  std::vector<std::string> shown;
  for (std::string line; std::getline(readme, line);) {
    std::smatch match;
    if (std::regex_match(line, match, row) && orvik::FormNamed(match[1].str())) {
      shown.push_back(match[1].str() + " " + match[2].str() + " " + match[3].str());
    }
  }
  std::vector<std::string> table;
  for (const orvik::WrittenFormRecord& form : orvik::kWrittenForms) {
    table.push_back(std::string(form.name) + " " + std::string(orvik::ExampleOf(form.form).view()) +
                    " " + std::string(form.description));
  }
  EXPECT_EQ(shown, table);
}
