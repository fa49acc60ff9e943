#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <set>
#include <string>

#include <orvik/core/key_filter.h>
#include <orvik/core/rom_code_notations.h>
#include <orvik/core/rom_code_reader.h>
#include <orvik/core/rom_crc.h>
#include <orvik/core/text_characters.h>

using orvik::CharKind;
using orvik::RomCodeNotation;

namespace {

std::string Describe(const orvik::OneRomCodeResult& read) {
  if (const auto* not_one = std::get_if<orvik::NotOneRomCode>(&read)) {
    return "fault " + std::to_string(static_cast<int>(not_one->error.fault)) + " at " +
           std::to_string(not_one->error.position) + ": " + std::string(not_one->error.message);
  }
  const auto& found = std::get<orvik::FoundRomCode>(read);
  return std::string(orvik::TextOf(found.code).view()) + " verdict " +
         std::to_string(static_cast<int>(found.verdict)) + " notation " +
         std::to_string(static_cast<int>(found.code.notation));
}

// U+0041
std::string CodePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// Hex digits as the tools that write a notation do: upper or lower case.
std::string Hex(std::uint8_t byte, bool lower = false) {
  const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
  return {digits[byte >> 4], digits[byte & 0xF]};
}

using Code = std::array<std::uint8_t, orvik::kRomCodeBytes>;

// A code as real devices have them: a family of the table, the serial's unused high bytes zero.
Code DeviceLike(std::mt19937& random) {
  constexpr std::array<std::uint8_t, 8> kFamilies = {0x01, 0x10, 0x12, 0x1D,
                                                     0x22, 0x28, 0x3A, 0x3B};
  Code code{};
  for (auto& byte : code) byte = static_cast<std::uint8_t>(random());
  code[0] = kFamilies[random() % kFamilies.size()];
  code[1] |= 1;  // the serial's zeros at one end only
  const std::size_t unused = random() % 4;
  for (std::size_t k = orvik::kRomCodeDataBytes - unused; k < orvik::kRomCodeDataBytes; ++k) {
    code[k] = 0;
  }
  code.back() = orvik::ComputeRomCrc(std::span(code).first(orvik::kRomCodeDataBytes));
  return code;
}

// The code written as each tool writes it, and where its text starts. Not backwards: a typo
// there may make the bytes as they stand a code with a right check byte, which no reader can
// tell from a code written forwards.
struct Written {
  std::string text;
  std::size_t code_begin = 0;
};

std::vector<Written> WrittenByTools(const Code& code) {
  std::string spaced, digits, c_array, kernel_id, wire_id;
  for (std::size_t k = 0; k < code.size(); ++k) {
    spaced.append(k ? " " : "").append(Hex(code[k]));
    digits.append(Hex(code[k]));
    c_array.append(k ? ", 0x" : "{ 0x").append(Hex(code[k]));
  }
  for (std::size_t k = orvik::kRomCodeDataBytes - 1; k >= 1; --k) kernel_id += Hex(code[k], true);
  for (std::size_t k = 1; k < orvik::kRomCodeDataBytes; ++k) wire_id += Hex(code[k]);
  const std::string family = Hex(code[0]);
  const std::string check = Hex(code.back());
  const std::string kernel_line = "Attaching one wire slave ";
  return {
      {spaced},
      {digits},
      {c_array + " }"},
      {kernel_line + Hex(code[0], true) + "." + kernel_id + " crc " + Hex(code.back(), true),
       kernel_line.size()},
      {Hex(code[0], true) + "." + kernel_id + "." + Hex(code.back(), true)},
      {family + "." + wire_id + "." + check},
      {"0x" + Hex(code.back(), true) + kernel_id + Hex(code[0], true)},
  };
}

}  // namespace

// Each example is the code 28 1D 3C 6B 05 00 00 9B written in its notation, and reads back to
// it, in that notation, sure; with its check byte where the notation has one.
TEST(RomCodeNotations, EveryRecordsExampleReadsBack) {
  for (const orvik::RomCodeNotationRecord& record : orvik::kRomCodeNotations) {
    SCOPED_TRACE(record.example);
    orvik::FindOptions options;
    if (record.family == orvik::FamilySource::kGiven) options.family = 0x28;
    const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(record.example, options);
    const auto* found = std::get_if<orvik::FoundRomCode>(&read);
    ASSERT_TRUE(found) << Describe(read);
    const orvik::HexBytesText text = orvik::TextOf(found->code);
    EXPECT_TRUE(text.view() == "28 1D 3C 6B 05 00 00 9B" || text.view() == "28 1D 3C 6B 05 00 00")
        << Describe(read);
    EXPECT_NE(found->verdict, orvik::CheckByteVerdict::kWrong);
    EXPECT_EQ(found->code.notation, record.notation);
    EXPECT_FALSE(found->uncertain);
    EXPECT_EQ(&orvik::NotationRecord(record.notation), &record);
  }
}

TEST(RomCodeNotations, RecordsHaveNamesOfTheirOwn) {
  std::set<std::string_view> names;
  for (const orvik::RomCodeNotationRecord& record : orvik::kRomCodeNotations) {
    EXPECT_TRUE(!record.name.empty() && !record.tool.empty()) << record.example;
    EXPECT_TRUE(names.insert(record.name).second) << record.name;
  }
}

// Every one-digit change of device-like codes, in every notation as its tool writes it: the
// check byte catches each, and no other reading of the text may pass it off as right.
TEST(RomCodeNotations, ATypoNeverReadsRight) {
  std::mt19937 random(20261225);
  constexpr int kCodes = 300;
  constexpr int kChangesPerDigit = 3;
  const std::string hex = "0123456789ABCDEF";
  int read_wrong = 0;
  for (int n = 0; n < kCodes; ++n) {
    const Code code = DeviceLike(random);
    for (const auto& [written, code_begin] : WrittenByTools(code)) {
      for (std::size_t at = code_begin; at < written.size(); ++at) {
        const auto digit = orvik::HexDigitValue(static_cast<unsigned char>(written[at]));
        // Digits only: not the 0 of 0x, nor the c of crc.
        if (!digit || (at + 1 < written.size() && written[at + 1] == 'x')) continue;
        if (written.compare(at, 3, "crc") == 0 ||
            (at >= 2 && written.compare(at - 2, 3, "crc") == 0)) {
          continue;
        }
        // In the case its tool writes.
        const bool lower = std::any_of(written.begin() + code_begin, written.end(),
                                       [](char c) { return c >= 'a' && c <= 'f'; });
        for (int change = 0; change < kChangesPerDigit; ++change) {
          std::string typo = written;
          const unsigned other = (*digit + 1 + random() % 15) % 16;
          typo[at] = lower ? static_cast<char>(std::tolower(hex[other])) : hex[other];
          const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(typo);
          const auto* found = std::get_if<orvik::FoundRomCode>(&read);
          if (!found) continue;
          ASSERT_NE(found->verdict, orvik::CheckByteVerdict::kRight)
              << written << " -> " << typo << ": " << Describe(read);
          read_wrong += found->verdict == orvik::CheckByteVerdict::kWrong;
        }
      }
    }
  }
  EXPECT_GT(read_wrong, 0);
}

TEST(RomCodeNotations, CharactersAreWhatTheTableSays) {
  const std::pair<char32_t, CharKind> rows[] = {
      {U'7', CharKind::kDigit},
      {U'e', CharKind::kHexLetter},
      {U'G', CharKind::kLetter},
      {U'_', CharKind::kLetter},
      {U'\u0416', CharKind::kLetter},
      {U'\u0663', CharKind::kLetter},  // Ж, Arabic-Indic 3
      {U'\u0444', CharKind::kTypedLetter},
      {U'\u0410', CharKind::kTypedLetter},  // ф, А
      {U' ', CharKind::kBlank},
      {U'\t', CharKind::kBlank},
      {U'\u00A0', CharKind::kBlank},
      {U'\u2003', CharKind::kBlank},
      {U'\u3000', CharKind::kBlank},
      {U'\u200B', CharKind::kBlank},
      {U'\uFEFF', CharKind::kBlank},
      {U'\n', CharKind::kLineBreak},
      {U'\u2028', CharKind::kLineBreak},
      {U'-', CharKind::kMark},
      {U'\u2013', CharKind::kMark},
      {U'\u2212', CharKind::kMark},
      {U'{', CharKind::kOpen},
      {U']', CharKind::kClose},
      {U'\u201C', CharKind::kQuote},
      {U'\u201E', CharKind::kQuote},
      {U'\u00AB', CharKind::kQuote},
      {U'\u00B0', CharKind::kOther},
      {U'\u2116', CharKind::kOther},
      {U'\U0001F600', CharKind::kOther},
      {U';', CharKind::kOther},
      {char32_t(0xD83D), CharKind::kOther},  // a lone surrogate
  };
  for (const auto& [c, kind] : rows) {
    SCOPED_TRACE(CodePoint(c));
    EXPECT_EQ(orvik::KindOf(c), kind);
  }
}

// The letters that typing reads as A-F are the key filter's, and no others.
TEST(RomCodeNotations, TypedLettersAreTheKeyFiltersOwn) {
  for (char32_t c = orvik::kFirstNonAscii; c < 0x3000; ++c) {
    const bool typed = orvik::KindOf(c) == CharKind::kTypedLetter;
    EXPECT_EQ(typed, orvik::FilterTypedChar(c) != 0) << CodePoint(c);
  }
}
