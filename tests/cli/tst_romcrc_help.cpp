#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include <orvik/core/rom_code_reader.h>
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
