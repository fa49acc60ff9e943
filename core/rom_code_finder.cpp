#include <orvik/core/rom_code_finder.h>

#include <algorithm>
#include <utility>

#include <orvik/core/rom_crc.h>

namespace orvik {

bool SameRomCode(const FoundRomCode& a, const FoundRomCode& b) {
  return a.code.bytes == b.code.bytes && a.code.check_byte == b.code.check_byte;
}

void ForEachRomCode(std::u16string_view, const FindOptions&,
                    const std::function<bool(const FoundRomCode&)>&) {}

std::vector<FoundRomCode> FindRomCodes(std::u16string_view text, const FindOptions& options) {
  std::vector<FoundRomCode> found;
  ForEachRomCode(text, options, [&found](const FoundRomCode& code) {
    found.push_back(code);
    return found.size() < kMaxFoundRomCodes;
  });
  return found;
}

std::vector<FoundRomCode> DistinctRomCodes(const std::vector<FoundRomCode>& found) {
  std::vector<FoundRomCode> distinct;
  for (const FoundRomCode& code : found) {
    const auto same = [&code](const FoundRomCode& seen) { return SameRomCode(seen, code); };
    if (std::ranges::none_of(distinct, same)) distinct.push_back(code);
  }
  return distinct;
}

OneRomCodeResult ReadOneRomCode(std::u16string_view text, const FindOptions&) {
  RomCodeTextResult read = ReadRomCodeText(text);
  if (auto* error = std::get_if<TextError>(&read)) return NotOneRomCode{std::move(*error), {}};
  FoundRomCode found;
  found.code = std::get<RomCode>(read);
  if (found.code.check_byte) {
    found.verdict = ComputeRomCrc(found.code.bytes) == *found.code.check_byte
                        ? CheckByteVerdict::kRight
                        : CheckByteVerdict::kWrong;
  }
  found.length = text.size();
  return found;
}

}  // namespace orvik
