#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <orvik/core/rom_code_reader.h>

namespace {

std::u16string Widen(std::string_view ascii) {
  return {ascii.begin(), ascii.end()};
}

// The UTF-16 of UTF-8 text whose characters take one or two bytes, as these rows' do.
std::u16string Utf16(std::string_view utf8) {
  std::u16string text;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      text += static_cast<char16_t>(byte);
    } else if ((byte & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      text += static_cast<char16_t>((byte & 0x1F) << 6 | (utf8[++i] & 0x3F));
    } else {
      throw std::invalid_argument("more than two bytes a character");
    }
  }
  return text;
}

std::string Describe(const orvik::FoundRomCode& found) {
  std::string bytes;
  for (const std::uint8_t byte : found.code.bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, bytes.empty() ? "%02x" : " %02x", byte);
    bytes += hex;
  }
  char check[3];
  std::snprintf(check, sizeof check, "%02x", found.code.check_byte.value_or(0));
  return bytes + " check " + check + " verdict " + std::to_string(static_cast<int>(found.verdict)) +
         " at " + std::to_string(found.position) + "+" + std::to_string(found.length) +
         (found.uncertain ? " uncertain" : "");
}

std::string Describe(const std::vector<orvik::FoundRomCode>& found, std::size_t moved_by = 0) {
  std::string described;
  for (orvik::FoundRomCode code : found) {
    code.position += moved_by;
    described += (described.empty() ? "" : "; ") + Describe(code);
  }
  return described;
}

// The test is the one rule in three places: romcrc --scan reads a line's bytes from the
// search start, the finder passes over a line of UTF-16 with no place for a code, and the
// one-code reader does not search such a text. So the finder over the whole line, every
// token read, against the finder over the line from the search start, its places moved back,
// and against the finder passing over lines: empty when all find the same codes at the same
// places, and the UTF-16 test gives the same start.
std::string Disagreement(std::string_view line, const orvik::FindOptions& options = {}) {
  const bool family_given = options.family.has_value();
  const std::size_t start = orvik::RomCodeSearchStart(line, family_given);
  const std::string quoted = '"' + std::string(line) + '"';
  if (start > line.size()) return quoted + ": a start past the end";
  const std::u16string text = Widen(line);
  if (orvik::RomCodeSearchStart(text, family_given) != start) {
    return quoted + ": another start in UTF-16";
  }
  orvik::FindOptions every_token = options;
  every_token.pass_over_lines_without_code = false;
  orvik::FindOptions passing = options;
  passing.pass_over_lines_without_code = true;
  const std::string whole = Describe(orvik::FindRomCodes(text, every_token));
  const std::string part = Describe(orvik::FindRomCodes(text.substr(start), every_token), start);
  const std::string passed = Describe(orvik::FindRomCodes(text, passing));
  if (whole == part && whole == passed) return {};
  return quoted + " from " + std::to_string(start) + ": whole line [" + whole +
         "], from the start [" + part + "], passing over lines [" + passed + "]";
}

constexpr int kWholeLength = -1;  // the start past the end: no code in the line

// Lines copied from the tools people use with 1-Wire devices, and lines without codes.
const std::vector<std::string> kLines = {
    "[    4.118123] w1_master_driver w1_bus_master1: Attaching one wire slave 28.02161f7444ee "
    "crc 9b",
    "[  123.456000] w1_master_driver w1_bus_master1: Attaching one wire slave 28.2e2bb8569d80 "
    "crc 39",
    "w1_master_driver w1_bus_master1: Family 43 for 43.000000478756.e0 is not registered.",
    "/sys/bus/w1/devices/28-00000478d75e/w1_slave",
    "28.E33966040000",
    "10.67C6697351FF.8D",
    "/uncached/bus.0/28.E33966040000/temperature",
    R"({"sensor": "28.E33966040000", "temp": 21.5})",
    "deviceId=28.FF6A8D741604",
    "ROM #0 : 28ECEDC7050000F6",
    "28ECEDC7050000F6 : DS18B20 Temperature Sensor",
    "ROM = 28 9 8A B4 6 0 0 B0",
    "Rom Data: 14 75 3A 07 09 00 00 4D",
    "  address: 0x1C0000031EDD2A28",
    "DeviceAddress t = { 0x28, 0x9D, 0xB6, 0xAB, 0x05, 0x00, 0x00, 0x3E };",
    "bytearray(b'(\\x82\\x9b\\x94\\x05\\x00\\x00\\x87')",
    "['0x28', '0xaa', '0x6c', '0xb9', '0x1a', '0x19', '0x1', '0xb1']",
    "[40, 250, 108, 185, 26, 25, 1, 177]",
    R"({"DS18B20":{"Id":"011543E249BA","Temperature":21.5}})",
    "add of 28 1D 3C 6B 05 00 00 9B be DS18B20 crc Data",
    "one 28 1D 3C, then 6B 05 00 00 9B",
    "[   12.000001] usb 1-1: new high-speed USB device number 2 using xhci_hcd",
    "Searching the 1-Wire LAN",
    "00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff",
    "de:ad:be:ef:00:11",
    // Twelve hex digits and more that no notation reads whole: a UUID's last group, a hash.
    "[    2.345678] EXT4-fs (nvme0n1p2): mounted filesystem 3b0f8e5c-6c1a-4f3e-9b6a-2f1d0e7c8a9b "
    "r/w with ordered data mode. Quota mode: none.",
    "HEAD is now at 8f4e03a1c9b2d7e6f5a4b3c2d1e0f9a8b7c6d5e4 Merge branch 'w1'",
    // A search that began inside the list, or past the short words, would read otherwise.
    "DeviceAddress t = { 0x28, 0x1D, 0x39, 0x, 0x39, 0x2, 0x0, 0x0, 0x2, 0x0, 0x0, 0xF0 };",
    "we got it at the lab and the ROM is 28 1D 3C 6B 05 00 00 9B",
    // A run read from a word a dozen marks before its bytes: its windows are its own.
    "i::::::::::::8: 3 0 0 6 0 E 9 v 6 0 0 6 0 0 0",
    // The search reads 64 characters at a time: codes across the 64th, and after a word
    // longer than that.
    "a line long enough that its code is cut at the 64th: 28 1D 3C 6B 05 00 00 9B",
    "DeviceAddress sensor_in_the_garden_by_the_door = { 0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, "
    "0x00, 0x9B };",
    "Sensor_name_written_without_a_break_and_longer_than_a_block_of_sixty_four_characters ROM "
    "28 1D 3C 6B 05 00 00 9B",
    "",
};

// Words of logs, hex-looking English words, numbers and marks around codes in the notations
// of the real lines, cut from them at random places.
std::string RandomLine(std::mt19937& random) {
  static const std::vector<std::string> words = {"the",
                                                 "add",
                                                 "be",
                                                 "of",
                                                 "crc",
                                                 "Data",
                                                 "slave",
                                                 "DS18B20",
                                                 "12",
                                                 "4.118123",
                                                 "0x",
                                                 "[",
                                                 "]",
                                                 "(",
                                                 ")",
                                                 "{",
                                                 "}",
                                                 "'",
                                                 "\"",
                                                 ":",
                                                 "=",
                                                 ",",
                                                 ";",
                                                 "/",
                                                 "-",
                                                 ".",
                                                 "#",
                                                 "28",
                                                 "1D",
                                                 "ff",
                                                 "0x5",
                                                 "9",
                                                 "250",
                                                 "cafe",
                                                 "b",
                                                 "e0",
                                                 "beef",
                                                 "  ",
                                                 "\t",
                                                 "Id",
                                                 "w1_bus_master1"};
  const auto pick = [&](std::size_t n) {
    return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
  };
  std::string line;
  const std::size_t count = pick(14);
  for (std::size_t k = 0; k < count; ++k) {
    line += words[pick(words.size())];
    if (pick(2) == 0) line += ' ';
  }
  const std::string& code = kLines[pick(kLines.size())];
  if (pick(2) == 0) {
    line += code;
  } else {
    const std::size_t from = pick(code.size() + 1);
    line += code.substr(from, pick(code.size() - from + 1));
  }
  for (std::size_t k = 0; k < count; ++k) line += ' ' + words[pick(words.size())];
  return line;
}

// The search over many lines against each line alone, walked as romcrc --scan walks a log:
// every line it passes over has no place alone, and each line it stops at is read from where
// the line alone would be, or whole: a run of bytes may go on from the line before, and
// complete earlier. Empty when they agree.
std::string LinesDisagreement(std::string_view text, bool family_given) {
  const auto alone = [&](std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return std::pair{orvik::RomCodeSearchStart(line, family_given), line.size()};
  };
  while (!text.empty()) {
    const auto found = orvik::RomCodeSearchLines(text, family_given);
    const std::size_t passed = found ? found->begin : text.size();
    if (found && passed > 0 && text[passed - 1] != '\n') {
      return "not at a line's start: " + std::string(text);
    }
    for (std::size_t at = 0; at < passed;) {
      const std::size_t end = std::min(text.find('\n', at), text.size());
      const std::string_view line = text.substr(at, end - at);
      if (const auto [start, size] = alone(line); start != size) {
        return "passed over \"" + std::string(line) + '"';
      }
      at = end + 1;
    }
    if (!found) return {};
    if (found->end != std::min(text.find('\n', found->begin), text.size())) {
      return "not to the line's end: " + std::string(text);
    }
    const std::string_view line = text.substr(found->begin, found->end - found->begin);
    const auto [start, size] = alone(line);
    if (found->start != 0 && found->start != start) {
      return "\"" + std::string(line) + "\" from " + std::to_string(found->start) + ", alone " +
             (start == size ? "no place" : "from " + std::to_string(start));
    }
    text.remove_prefix(std::min(found->end + 1, text.size()));
  }
  return {};
}

}  // namespace

// With a family for bare IDs, and with bare numbers taken whatever their check byte, as the
// one-code reader takes them.
TEST(RomCodeCandidates, RealLinesFindTheSameFromTheStart) {
  orvik::FindOptions family;
  family.family = 0x28;
  orvik::FindOptions any_check_byte;
  any_check_byte.bare_needs_right_check = false;
  for (const std::string& line : kLines) {
    EXPECT_EQ(Disagreement(line), "");
    EXPECT_EQ(Disagreement(line, family), "");
    EXPECT_EQ(Disagreement(line, any_check_byte), "");
  }
}

TEST(RomCodeCandidates, LineWithoutCandidatesIsPassedOver) {
  const std::string kernel =
      "[  123.456000] w1_master_driver w1_bus_master1: Attaching one wire slave 28.2e2bb8569d80 "
      "crc 39";
  const std::string uuid =
      "EXT4-fs (nvme0n1p2): mounted filesystem 3b0f8e5c-6c1a-4f3e-9b6a-2f1d0e7c8a9b r/w";
  const struct {
    const char* name;
    std::string line;
    int start;
    bool family_given = false;
  } rows[] = {
      {"kernel attach line: from the name's family code", kernel,
       static_cast<int>(kernel.find("28."))},
      {"a name after a mark: from the word it may be glued on", "at 1.28.E33966040000", 3},
      {"a name that may be a Tasmota ID after its label: from a few words before",
       "Id: 28.2e2bb8569d80 crc 39", 0},
      {"a log line without a code: passed over",
       "[   12.000001] usb 1-1: new high-speed USB device number 2 using xhci_hcd", kWholeLength},
      {"a code at the start", "28 1D 3C 6B 05 00 00 9B is mine", 0},
      {"a run of bytes: the whole line", "[   12.345678] onewire: ROM = 28 1D 3C 6B 05 00 00 9B",
       0},
      {"a bytes literal: the whole line", "x = 1; y = b'abc'", 0},
      {"anything but ASCII: the whole line", "t\xC3\xA9l\xC3\xA9phone 12", 0},
      {"a letter O for a zero breaks the run of bytes", "28 44 2O 82 3C FD E6 D0", kWholeLength},
      {"three digits break a run of hex bytes, a letter one of decimals",
       "28 44 200 82 3C FD E6 D0", kWholeLength},
      {"three hex digits are no byte", "28 1D 3C 6B0 05 00 00 9B", kWholeLength},
      {"a list of decimals up to three digits", "[40, 250, 108, 185, 26, 25, 1, 177]", 0},
      {"bytes with 0x", "{0x28, 0x1D, 0x3C, 0x6B, 0x5, 0x0, 0x0}", 0},
      {"words without a code", "hello world", kWholeLength},
      {"a word of 12 digits after other letters is no ID", "g00000478d75e", kWholeLength},
      {"a UUID's 12 digits are no name's ID: four digits before its mark", uuid, kWholeLength},
      {"nor is a name's ID after a longer word", "x28-0000056b3c1d", kWholeLength},
      {"with a family given, they may be a bare ID", uuid, static_cast<int>(uuid.find("mounted")),
       true},
      {"12 digits after a label of an ID whose family is named before it",
       R"({"DS18B20":{"Id":"011543E249BA"}})", 0},
      {"digits of a whole code need nothing", "hash 281D3C6B0500009B", 0},
      {"nor do seven bytes' digits in a row", "id 281d3c6b050000 ok", 0},
      {"a bare ID alone is no code", "x 0000056b3c1d", kWholeLength},
      {"but with a family given it is", "x 0000056b3c1d", 0, true},
      {"twelve digits after 0x are no notation's, a family given or not", "reg 0x0000056b3c1d",
       kWholeLength, true},
      {"more digits than any code has are no code", "hash 281D3C6B0500009B00", kWholeLength},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t expected =
        row.start == kWholeLength ? row.line.size() : static_cast<std::size_t>(row.start);
    EXPECT_EQ(orvik::RomCodeSearchStart(std::string_view(row.line), row.family_given), expected);
    // UTF-16 text in its units: no character but ASCII is passed over, so they are its bytes.
    const std::u16string text = Utf16(row.line);
    EXPECT_EQ(orvik::RomCodeSearchStart(text, row.family_given),
              row.start == kWholeLength ? text.size() : expected);
  }
}

// Seeded.
TEST(RomCodeCandidates, RandomLinesFindTheSameFromTheStart) {
  std::mt19937 random(20261222);
  orvik::FindOptions any_check_byte;
  any_check_byte.bare_needs_right_check = false;
  constexpr int kLinesToTry = 3000;
  for (int n = 0; n < kLinesToTry; ++n) {
    const std::string line = RandomLine(random);
    ASSERT_EQ(Disagreement(line), "");
    ASSERT_EQ(Disagreement(line, any_check_byte), "");
  }
}

// The real lines and random ones, as a log: ended by LF and by CRLF, a family given or not.
TEST(RomCodeCandidates, ManyLinesAtOnceStopWhereEachLineAloneWould) {
  std::mt19937 random(20261225);
  std::vector<std::string> lines = kLines;
  constexpr int kRandomLines = 2000;
  for (int n = 0; n < kRandomLines; ++n) lines.push_back(RandomLine(random));
  for (const char* line_break : {"\n", "\r\n"}) {
    std::string text;
    for (const std::string& line : lines) text += line + line_break;
    for (const bool family_given : {false, true}) {
      SCOPED_TRACE(std::string(line_break == std::string("\n") ? "LF" : "CRLF") +
                   (family_given ? ", a family given" : ""));
      EXPECT_EQ(LinesDisagreement(text, family_given), "");
      EXPECT_EQ(LinesDisagreement(text.substr(0, text.size() - 1), family_given), "");
    }
  }
}

TEST(RomCodeCandidates, ManyLinesAtOnce) {
  const struct {
    const char* name;
    std::string text;
    std::optional<orvik::RomCodeLineStart> expected;
  } rows[] = {
      {"lines without a code: none", "Searching the 1-Wire LAN\nnothing found\n", std::nullopt},
      {"the line with a code, from its name's family code",
       "boot\n\nslave 28.2e2bb8569d80 crc 39\nmore\n", orvik::RomCodeLineStart{6, 34, 6}},
      {"a run of bytes on from the line before: read whole, though alone it holds none",
       "ROM = 28 1D 3C\n6B 05 00 00 9B\n", orvik::RomCodeLineStart{15, 29, 0}},
      {"a label in the line before is not the ID's", "\"Id\":\n\"011543E249BA\"\n", std::nullopt},
      {"the last line without its line break", "nothing\nid 281d3c6b050000",
       orvik::RomCodeLineStart{8, 25, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto found = orvik::RomCodeSearchLines(row.text, false);
    ASSERT_EQ(found.has_value(), row.expected.has_value());
    if (!found) continue;
    EXPECT_EQ(found->begin, row.expected->begin);
    EXPECT_EQ(found->end, row.expected->end);
    EXPECT_EQ(found->start, row.expected->start);
  }
}
