#include "paste_reading.h"

#include <algorithm>
#include <optional>

#include <orvik/core/byte_text.h>
#include <orvik/core/rom_code_reader.h>
#include <orvik/core/text_characters.h>

#include "box_text.h"

namespace orvik {
namespace {

// One byte's text, with blanks around it and perhaps 0x: one or two digits as typing reads
// them (ф и с в у а count as A-F). Anything longer, were it given to the box, would put
// part of something else there and leave the other boxes as they were.
std::optional<QString> OneByteDigits(const QString& text) {
  const std::u16string_view view = U16View(text);
  std::size_t begin = 0;
  std::size_t end = view.size();
  while (begin < end && IsSpaceKind(KindOf(view[begin]))) ++begin;
  while (end > begin && IsSpaceKind(KindOf(view[end - 1]))) --end;
  constexpr std::size_t kPrefix = 2;  // 0x
  if (end - begin > kPrefix && view[begin] == u'0' &&
      (view[begin + 1] == u'x' || view[begin + 1] == u'X')) {
    begin += kPrefix;
  }
  const std::size_t digits = end - begin;
  if (digits == 0 || digits > static_cast<std::size_t>(kByteTextLength)) return std::nullopt;
  for (std::size_t k = begin; k < end; ++k) {
    if (!TypedHexDigitValue(view[k])) return std::nullopt;
  }
  return text.mid(static_cast<qsizetype>(begin), static_cast<qsizetype>(digits));
}

bool TwoReadings(const FoundRomCode& found) {
  return found.uncertain && found.other_reading;
}

// Both readings of an uncertain find, the more likely first.
void Offer(PastedChoice& choice, const FoundRomCode& found) {
  choice.codes.push_back({found.code, TwoReadings(found)});
  if (TwoReadings(found)) choice.codes.push_back({*found.other_reading, true});
}

// The different codes of the text in text order, each once; the work stops with the first
// code beyond what the menu offers.
PastedChoice Choice(std::u16string_view text, const std::vector<FoundRomCode>& first_two) {
  std::vector<FoundRomCode> distinct;
  ForEachRomCode(text, {}, [&distinct](const FoundRomCode& found) {
    const auto same = [&found](const FoundRomCode& seen) { return SameRomCode(seen, found); };
    if (std::ranges::none_of(distinct, same)) distinct.push_back(found);
    return distinct.size() <= kMaxOfferedCodes;
  });
  // The one-code reader takes bare runs of digits that free text does not: it found two.
  if (distinct.size() < first_two.size()) distinct = first_two;

  PastedChoice choice;
  for (const FoundRomCode& found : distinct) {
    if (choice.codes.size() + (TwoReadings(found) ? 2 : 1) > kMaxOfferedCodes) {
      choice.more = true;
      break;
    }
    Offer(choice, found);
  }
  return choice;
}

}  // namespace

PasteReading ReadPaste(const QString& text) {
  const std::u16string_view view = U16View(text);
  const OneRomCodeResult one = ReadOneRomCode(view);
  if (const auto* found = std::get_if<FoundRomCode>(&one)) {
    if (TwoReadings(*found)) {
      PastedChoice choice;
      choice.two_readings = true;
      Offer(choice, *found);
      return choice;
    }
    return PastedCode{found->code};
  }
  const NotOneRomCode& not_one = std::get<NotOneRomCode>(one);
  if (not_one.error.fault == TextFault::kTwoCodes) return Choice(view, not_one.codes);
  if (std::optional<QString> digits = OneByteDigits(text)) return PastedByte{std::move(*digits)};
  return PastedNothing{not_one.error};
}

}  // namespace orvik
