/*
 * Recognises the --to option and acts on its value: a known notation is stored in the answers,
 * while help or an unknown name is answered at once and returns false, which tells the caller to
 * stop.
 */
#include "written_form_option.h"

#include <optional>
#include <string>

#include <orvik/core/written_forms.h>
#include "answers.h"
#include "usage.h"

namespace romcrc {
namespace {

// "wire, sysfs, ... and reversed", for an error that names them all.
std::string FormNames() {
  std::string names;
  for (std::size_t k = 0; k < orvik::kWrittenForms.size(); ++k) {
    if (k > 0) names += k + 1 == orvik::kWrittenForms.size() ? " and " : ", ";
    names.append(orvik::kWrittenForms[k].name);
  }
  return names;
}

}  // namespace

bool IsWrittenFormOption(std::string_view argument) {
  return OptionValue(argument, kToOption).has_value();
}

bool TakeWrittenForm(std::string_view argument, Answers& answers) {
  const std::string_view name = OptionValue(argument, kToOption).value_or("");
  // Tested before the lookup, so a notation with this same name could never be chosen.
  if (name == kFormsHelp) {
    answers.Print(WrittenFormsText());
    return false;
  }
  const std::optional<orvik::WrittenForm> form = orvik::FormNamed(name);
  if (!form) {
    // An empty name gets a hint on usage, any other is quoted as the whole argument; both messages
    // end with the list of names.
    answers.Fail((name.empty() ? "--to needs a notation, such as --to=sysfs"
                               : std::string(argument) + ": no such notation") +
                 "; the notations are " + FormNames() + " (romcrc --to=help shows them)");
    return false;
  }
  answers.SetWrittenForm(form);
  return true;
}

}  // namespace romcrc
