#include "paste_reading.h"

#include <QChar>
#include <QList>
#include <algorithm>

#include <orvik/core/key_filter.h>
#include <orvik/core/rom_code_reader.h>

#include "box_text.h"

namespace orvik {
namespace {

bool IsHexLetter(char32_t c) {
  return FilterTypedChar(c) != 0;
}

bool HoldsWord(const QString& text) {
  int letters = 0;
  bool any_not_hex = false;
  for (const char32_t c : text.toUcs4()) {
    if (!QChar::isLetter(c)) {
      letters = 0;
      any_not_hex = false;
      continue;
    }
    ++letters;
    any_not_hex = any_not_hex || !IsHexLetter(c);
    if (letters >= kWordLetters && any_not_hex) return true;
  }
  return false;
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
  if (static_cast<std::size_t>(text.size()) > kMaxRomCodeTextLength || HoldsWord(text)) {
    return PastedWords{};
  }
  return PastedForTheBox{};
}

}  // namespace orvik
