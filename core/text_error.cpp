#include <orvik/core/text_error.h>

#include <algorithm>
#include <cassert>
#include <charconv>

namespace orvik {

TextMessage& TextMessage::Append(std::string_view text) {
  // Every message the readers write fits with room to spare; one that did not would be
  // cut short, which the debug builds of the tests must not let pass.
  assert(text.size() <= kRoom - size_ && "a text error's message outgrew its room");
  const std::size_t taken = std::min(text.size(), kRoom - size_);
  std::copy_n(text.begin(), taken, chars_.begin() + static_cast<std::ptrdiff_t>(size_));
  size_ += taken;
  return *this;
}

TextMessage& TextMessage::Append(std::size_t number) {
  constexpr std::size_t kDigits = 20;  // of the largest std::size_t
  std::array<char, kDigits> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
  return Append({digits.data(), static_cast<std::size_t>(end - digits.data())});
}

}  // namespace orvik
