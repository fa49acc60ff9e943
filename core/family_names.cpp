/*
 * Finds device names by family code and family codes by name, both from one table in code order.
 * The first way indexes an array filled from the table at compile time; the second scans the rows
 * and compares each part number between the slashes. Names handed out are views of string
 * literals, so they stay valid for the whole run.
 */
#include <orvik/core/family_names.h>

#include <algorithm>
#include <array>

namespace orvik {
namespace {

// The common devices, by family code; where one code serves several parts, the usual ones.
constexpr std::array kFamilies = std::to_array<FamilyRecord>({
    {0x01, "DS1990A/DS2401"}, {0x02, "DS1991"},          {0x04, "DS2404/DS1994"},
    {0x05, "DS2405"},         {0x06, "DS1993"},          {0x08, "DS1992"},
    {0x09, "DS2502/DS1982"},  {0x0A, "DS1995"},          {0x0B, "DS2505/DS1985"},
    {0x0C, "DS1996"},         {0x0F, "DS2506/DS1986"},   {0x10, "DS18S20"},
    {0x12, "DS2406"},         {0x14, "DS2430A/DS1971"},  {0x18, "DS1963S"},
    {0x1A, "DS1963L"},        {0x1C, "DS28E04-100"},     {0x1D, "DS2423"},
    {0x1E, "DS2437"},         {0x1F, "DS2409"},          {0x20, "DS2450"},
    {0x21, "DS1921"},         {0x22, "DS1822"},          {0x23, "DS2433/DS1973"},
    {0x24, "DS2415/DS1904"},  {0x26, "DS2438"},          {0x27, "DS2417"},
    {0x28, "DS18B20"},        {0x29, "DS2408"},          {0x2C, "DS2890"},
    {0x2D, "DS2431/DS1972"},  {0x2E, "DS2770"},          {0x30, "DS2760"},
    {0x31, "DS2720"},         {0x32, "DS2780"},          {0x33, "DS1961S/DS2432"},
    {0x35, "DS2755"},         {0x36, "DS2740"},          {0x37, "DS1977"},
    {0x3A, "DS2413"},         {0x3B, "DS1825/MAX31850"}, {0x3D, "DS2781"},
    {0x41, "DS1922/DS1923"},  {0x42, "DS28EA00"},        {0x43, "DS28EC20"},
    {0x44, "DS28E10"},        {0x51, "DS2751"},
});

constexpr bool ByCode(const FamilyRecord& a, const FamilyRecord& b) {
  return a.code < b.code;
}
// A row out of order or with a repeated code stops the build. Comparing neighbours finds every
// duplicate only because the order is checked too. A duplicate would otherwise overwrite the
// earlier row's name in kNamesByCode.
static_assert(std::ranges::is_sorted(kFamilies, ByCode) &&
                  std::ranges::adjacent_find(kFamilies,
                                             [](const FamilyRecord& a, const FamilyRecord& b) {
                                               return a.code == b.code;
                                             }) == kFamilies.end(),
              "one row per family code, in order");

// Every family code's name, or none, looked up at once: an answer line asks for one each.
constexpr auto kNamesByCode = [] {
  // One entry for each value of a byte, so FamilyName needs no range check. Codes without a row
  // keep an empty view, which FamilyName reports as no name.
  std::array<std::string_view, 256> names{};
  for (const FamilyRecord& family : kFamilies) names[family.code] = family.name;
  return names;
}();

bool SameName(std::string_view a, std::string_view b) {
  const auto upper = [](char c) {
    // Folds only ASCII letters, whatever the locale; other characters must match exactly.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  };
  // The sizes must be compared first: std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace

std::span<const FamilyRecord> CommonFamilies() {
  return kFamilies;
}

std::optional<std::string_view> FamilyName(std::uint8_t family) {
  const std::string_view name = kNamesByCode[family];
  if (name.empty()) return std::nullopt;
  return name;
}

std::optional<std::uint8_t> FamilyCodeOf(std::string_view name) {
  // Any one of a row's part numbers: DS1825 and MAX31850 are both 3B.
  const auto names = [&](const FamilyRecord& family) {
    for (std::string_view rest = family.name; !rest.empty();) {
      const std::size_t slash = rest.find('/');
      // For "DS1825/MAX31850" the slash is at 6, so the first pass compares "DS1825" and the
      // second "MAX31850". With no slash left, substr takes all of the rest.
      if (SameName(rest.substr(0, slash), name)) return true;
      // The test for npos ends the loop: npos + 1 wraps to 0, which would leave the rest unchanged
      // and repeat forever.
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return false;
  };
  const auto* found = std::ranges::find_if(kFamilies, names);
  if (found == kFamilies.end()) return std::nullopt;
  return found->code;
}

}  // namespace orvik
