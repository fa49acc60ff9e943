/*
 * Helpers for the wording of error messages; they keep no state.
 */
#include "error_text.h"

#include <system_error>

namespace orvik::bus {

std::string ErrnoText(int error) {
  // The category's message is thread-safe, unlike strerror.
  return LowerFirst(std::generic_category().message(error));
}

std::string LowerFirst(std::string text) {
  if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z') text.front() += 'a' - 'A';
  return text;
}

std::string DurationText(std::chrono::milliseconds duration) {
  // The cast cuts off fractions, so only whole seconds compare equal: 3000 ms gives "3 s", 1500 ms
  // stays "1500 ms".
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  if (seconds == duration) return std::to_string(seconds.count()) + " s";
  return std::to_string(duration.count()) + " ms";
}

}  // namespace orvik::bus
