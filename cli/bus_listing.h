#pragma once

#include <span>
#include <string_view>

namespace romcrc {

class Answers;

// --bus[=DIR] or --owserver[=HOST[:PORT]].
bool IsBusOption(std::string_view argument);

// Lists the devices on the buses and owservers that ARGUMENTS name, all of them bus
// options, each bus once in the order first named, one line a device: the code in wire order with
// its check byte, the verdict, the family and where it was seen. A wrong check byte and a source
// that cannot be read are errors, as for codes.
void AnswerBusOptions(std::span<const std::string_view> arguments, Answers& answers);

}  // namespace romcrc
