// The ROM-code reader on any text, with oracles: every code read has the check byte verdict
// the bitwise CRC gives, lies inside the text, and its canonical form reads back to the same
// code; the text read as UTF-8 and as UTF-16 reads alike; the candidate search never passes
// over a code; every record of the table of notations reads its example back; and the input's
// first bytes as a code, written in a form, read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <orvik/core/family_names.h>
#include <orvik/core/rom_code_notations.h>
#include <orvik/core/rom_code_reader.h>
#include <orvik/core/rom_crc.h>
#include <orvik/core/text_characters.h>
#include <orvik/core/written_forms.h>

#include "oracle.h"

namespace {

// The input as UTF-8, leniently: a byte that starts no valid sequence becomes U+FFFD, so
// that any input is some text, and the seeds can be written as plain text.
std::u16string Decode(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t lead = data[i];
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    char32_t c = 0xFFFD;
    if (length == 1) {
      c = lead;
    } else if (length > 1 && i + length <= size) {
      c = lead & (0x7F >> length);
      for (std::size_t k = 1; k < length; ++k) {
        if ((data[i + k] & 0xC0) != 0x80) {
          c = 0xFFFD;
          length = k;
          break;
        }
        c = (c << 6) | (data[i + k] & 0x3F);
      }
    } else {
      length = 1;
    }
    if (c > 0x10FFFF) c = 0xFFFD;
    if (c >= 0x10000) {
      text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(c));
    }
    i += length;
  }
  return text;
}

// A surrogate pair is one character, a lone surrogate one of its own.
std::size_t CharacterCount(std::u16string_view text) {
  std::size_t count = text.size();
  for (std::size_t i = 1; i < text.size(); ++i) {
    const bool pair =
        text[i] >= 0xDC00 && text[i] <= 0xDFFF && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
    if (pair) {
      --count;
      ++i;
    }
  }
  return count;
}

void CheckVerdict(const orvik::FoundRomCode& found) {
  const orvik::RomCode& code = found.code;
  if (!code.check_byte) {
    Require(found.verdict == orvik::CheckByteVerdict::kAbsent);
    return;
  }
  const bool right = orvik::ComputeRomCrcBitwise(code.bytes) == *code.check_byte;
  Require(found.verdict ==
          (right ? orvik::CheckByteVerdict::kRight : orvik::CheckByteVerdict::kWrong));
}

// The canonical form reads back to the code; only one whose bytes backwards have a right
// check byte may read the other way round, as any run of bytes would: a wrong check byte, or
// a code right both ways (52 00 00 00 61 73 43 0F) whose backwards reading is a device's.
void CheckCanonicalForm(const orvik::FoundRomCode& found) {
  const orvik::OneRomCodeResult again = orvik::ReadOneRomCode(orvik::TextOf(found.code).view());
  const auto* read = std::get_if<orvik::FoundRomCode>(&again);
  Require(read != nullptr);
  CheckVerdict(*read);
  if (read->code.bytes == found.code.bytes && read->code.check_byte == found.code.check_byte) {
    Require(!read->uncertain);
    return;
  }
  Require(read->code.reversed && read->verdict == orvik::CheckByteVerdict::kRight);
}

void CheckFound(const orvik::FoundRomCode& found, std::size_t characters) {
  CheckVerdict(found);
  Require(found.length > 0 && found.position + found.length <= characters);
  Require(found.uncertain == found.other_reading.has_value());
  Require(found.right_check_byte == found.code.RightCheckByte());
  CheckCanonicalForm(found);
}

void RequireSameFinds(const std::vector<orvik::FoundRomCode>& a,
                      const std::vector<orvik::FoundRomCode>& b) {
  Require(a.size() == b.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    Require(orvik::SameRomCode(a[k], b[k]) && a[k].position == b[k].position);
  }
}

bool SameCode(const orvik::RomCode& a, const orvik::RomCode& b) {
  return a.bytes == b.bytes && a.check_byte == b.check_byte && a.reversed == b.reversed &&
         a.notation == b.notation;
}

// Everything that romcrc shows of a reading is the same: the code and how it was read, or
// the error with its place and words.
bool SameReading(const orvik::OneRomCodeResult& a, const orvik::OneRomCodeResult& b) {
  if (a.index() != b.index()) return false;
  if (const auto* error = std::get_if<orvik::NotOneRomCode>(&a)) {
    const orvik::TextError& x = error->error;
    const orvik::TextError& y = std::get<orvik::NotOneRomCode>(b).error;
    return x.fault == y.fault && x.position == y.position && x.character == y.character &&
           x.message == y.message.view();
  }
  const auto& x = std::get<orvik::FoundRomCode>(a);
  const auto& y = std::get<orvik::FoundRomCode>(b);
  return SameCode(x.code, y.code) && x.verdict == y.verdict && x.position == y.position &&
         x.length == y.length && x.uncertain == y.uncertain &&
         x.other_reading.has_value() == y.other_reading.has_value() &&
         (!x.other_reading || SameCode(*x.other_reading, *y.other_reading));
}

// A code as a genuine device has it: a family of the table, the serial's least significant
// byte not zero and its most significant zero, so that no reading the other way round fits.
bool LooksLikeADevice(const orvik::RomCode& code) {
  return orvik::FamilyName(code.family()) && code.bytes[1] != 0 &&
         code.bytes[orvik::kRomCodeDataBytes - 1] == 0;
}

// Written in a form, any code reads back as a code with its verdict, inside its text; one
// that looks like a device's reads back as itself, with its right check byte where the form
// writes one, sure, or uncertain between it and the other reading.
void CheckWrittenForm(const orvik::RomCode& code, const orvik::WrittenFormRecord& form) {
  const orvik::WrittenRomCode written = orvik::WriteRomCode(code, form.form);
  orvik::FindOptions options;
  if (!form.family) options.family = code.family();
  const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(written.view(), options);
  const auto* found = std::get_if<orvik::FoundRomCode>(&read);
  Require(found != nullptr);
  CheckFound(*found, written.view().size());
  if (!LooksLikeADevice(code)) return;
  if (found->code.bytes == code.bytes) {
    Require(found->verdict ==
            (form.check_byte ? orvik::CheckByteVerdict::kRight : orvik::CheckByteVerdict::kAbsent));
  } else {
    Require(found->uncertain && found->other_reading->bytes == code.bytes);
  }
}

// The input's first seven bytes as a code, as they are and made a device's (its first byte
// picks a family of the table, its eighth how many of the serial's top bytes are zero), in
// the form its ninth picks: one form an input, so that the reader's own fuzzing keeps its pace.
void CheckWrittenForms(const std::uint8_t* data, std::size_t size) {
  const auto byte = [&](std::size_t at) -> std::uint8_t { return at < size ? data[at] : 0; };
  const orvik::WrittenFormRecord& form =
      orvik::kWrittenForms[byte(orvik::kRomCodeBytes) % orvik::kWrittenForms.size()];
  orvik::RomCode code;
  for (std::size_t k = 0; k < code.bytes.size(); ++k) code.bytes[k] = byte(k);
  CheckWrittenForm(code, form);
  const auto families = orvik::CommonFamilies();
  code.bytes[0] = families[code.bytes[0] % families.size()].code;
  code.bytes[1] |= 1;
  constexpr std::size_t kMostUnused = 3;
  const std::size_t unused = 1 + byte(orvik::kRomCodeDataBytes) % kMostUnused;
  std::fill(code.bytes.end() - static_cast<std::ptrdiff_t>(unused), code.bytes.end(), 0);
  CheckWrittenForm(code, form);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = Decode(data, size);
  const std::size_t characters = CharacterCount(text);

  // The first byte, when it is a digit, also serves as a family code for bare IDs.
  orvik::FindOptions options;
  if (size > 0 && data[0] >= '0' && data[0] <= '9') options.family = data[0];

  std::size_t previous_end = 0;
  const auto found = orvik::FindRomCodes(text, options);
  Require(found.size() <= orvik::kMaxFoundRomCodes);
  for (const orvik::FoundRomCode& code : found) {
    CheckFound(code, characters);
    Require(code.position >= previous_end);  // in text order, never overlapping
    previous_end = code.position + code.length;
  }

  // Passing over lines is only quicker: it finds what reading every line finds, except
  // where a code spans lines; bare numbers with any check byte included, as the one-code
  // reader takes them.
  if (text.find_first_of(u"\n\r\u2028\u2029") == std::u16string::npos) {
    for (const bool bare_needs_right_check : {true, false}) {
      orvik::FindOptions passing = options;
      passing.bare_needs_right_check = bare_needs_right_check;
      orvik::FindOptions every_line = passing;
      every_line.pass_over_lines_without_code = false;
      RequireSameFinds(orvik::FindRomCodes(text, passing), orvik::FindRomCodes(text, every_line));
    }
  }

  // A text in which the search finds one code, bare numbers taken as the one-code reader takes
  // them, is that code to the one-code reader too when it reads one; unless the text has a
  // letter of typing (и for B), which counts in a text meant as one code alone, never in
  // free text.
  const bool typed_letter = std::any_of(text.begin(), text.end(), [](char16_t unit) {
    return orvik::KindOf(unit) == orvik::CharKind::kTypedLetter;
  });
  if (!typed_letter) {
    orvik::FindOptions as_one = options;
    as_one.bare_needs_right_check = false;
    as_one.pass_over_lines_without_code = false;
    const auto distinct = orvik::DistinctRomCodes(orvik::FindRomCodes(text, as_one));
    const orvik::OneRomCodeResult one = orvik::ReadOneRomCode(text, options);
    if (const auto* read = std::get_if<orvik::FoundRomCode>(&one); read && distinct.size() == 1) {
      Require(orvik::SameRomCode(*read, distinct[0]) ||
              (read->uncertain && read->other_reading &&
               read->other_reading->SameCode(distinct[0].code)) ||
              distinct[0].uncertain);
    }
  }

  // A text where the candidate test sees no place for a code holds none, whichever way it is
  // searched, with a family for bare IDs or without: the one-code reader does not search it
  // at all.
  for (const bool family_given : {false, true}) {
    if (orvik::RomCodeSearchStart(text, family_given) != text.size()) continue;
    orvik::FindOptions everything = options;
    everything.family = family_given ? std::optional<std::uint8_t>(0x28) : std::nullopt;
    everything.bare_needs_right_check = false;
    everything.pass_over_lines_without_code = false;
    Require(orvik::FindRomCodes(text, everything).empty());
  }

  // The search over many lines at once, as romcrc --scan walks a log, passes over only lines
  // where the search of the line alone finds no place, and reads the line it stops at from
  // where that search would, or whole (a run of bytes may go on from the line before).
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const bool family_given : {false, true}) {
    for (std::string_view rest = bytes; !rest.empty();) {
      const auto line_end = [&](std::size_t at) {
        return std::min(rest.find('\n', at), rest.size());
      };
      const auto found = orvik::RomCodeSearchLines(rest, family_given);
      const std::size_t passed = found ? found->begin : rest.size();
      for (std::size_t at = 0; at < passed; at = line_end(at) + 1) {
        const std::string_view line = rest.substr(at, line_end(at) - at);
        Require(orvik::RomCodeSearchStart(line, family_given) == line.size());
      }
      if (!found) break;
      Require((passed == 0 || rest[passed - 1] == '\n') && found->end == line_end(passed));
      const std::string_view line = rest.substr(passed, found->end - passed);
      Require(found->start == 0 || found->start == orvik::RomCodeSearchStart(line, family_given));
      rest.remove_prefix(std::min(found->end + 1, rest.size()));
    }
  }

  // The reader reads UTF-8 as it is: valid UTF-8 reads as its UTF-16 does.
  if (!orvik::FindUtf8Fault(bytes)) {
    Require(
        SameReading(orvik::ReadOneRomCode(bytes, options), orvik::ReadOneRomCode(text, options)));
  }

  // Every record's example is the same code.
  static const bool examples_read_back = [] {
    for (const orvik::RomCodeNotationRecord& record : orvik::kRomCodeNotations) {
      orvik::FindOptions options;
      if (record.family == orvik::FamilySource::kGiven) options.family = 0x28;
      const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(record.example, options);
      const auto* found = std::get_if<orvik::FoundRomCode>(&read);
      Require(found && found->code.notation == record.notation && !found->uncertain);
      Require(found->code.bytes ==
              (std::array<std::uint8_t, 7>{0x28, 0x1D, 0x3C, 0x6B, 0x05, 0x00, 0x00}));
    }
    return true;
  }();
  Require(examples_read_back);

  CheckWrittenForms(data, size);

  const orvik::OneRomCodeResult one = orvik::ReadOneRomCode(text, options);
  if (const auto* code = std::get_if<orvik::FoundRomCode>(&one)) {
    CheckFound(*code, characters);
  } else {
    const auto& not_one = std::get<orvik::NotOneRomCode>(one);
    Require(!not_one.error.message.empty());
    Require(not_one.error.position <= characters);
    if (not_one.error.fault == orvik::TextFault::kTwoCodes) {
      Require(not_one.codes.size() == 2 && !orvik::SameRomCode(not_one.codes[0], not_one.codes[1]));
    }
  }
  return 0;
}
