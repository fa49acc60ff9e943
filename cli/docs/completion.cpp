/*
 * Generates the bash and zsh completion scripts for romcrc as text from the records of its help,
 * so that the options offered follow the help. Small helpers turn one option or one kind of
 * argument into a piece of shell syntax, and BashCompletion and ZshCompletion put the pieces
 * together line by line. Both take their word lists from ValueWords and use UsedWith to pick the
 * options that fit a command line. Nothing is kept between calls; each returns the finished
 * script.
 */
#include "completion.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include <orvik/core/family_names.h>
#include <orvik/core/rom_code.h>
#include <orvik/core/written_forms.h>

namespace romcrc {
namespace {

constexpr std::string_view kWrittenBy =
    "Written by romcrc_docs from romcrc's help, cli/usage.cpp: change it there.";

// The word owns its text, because the hex of a family code is made on the spot. The meaning is
// only a view, so the table or literal behind it must outlive the Word.
struct Word {
  std::string word;
  std::string_view meaning;
};

// The words a shell offers for an argument, with what each stands for; none where the shell
// finds the values itself (directories, hosts) or there are none to offer. A new kind of
// argument with words of its own brings them here.
std::vector<Word> ValueWords(ArgumentValues values) {
  std::vector<Word> words;
  switch (values) {
    case ArgumentValues::kFamilyCode:
      for (const orvik::FamilyRecord& family : orvik::CommonFamilies()) {
        const std::array code = {family.code};
        words.push_back({std::string(orvik::HexBytesText(code).view()), family.name});
      }
      break;
    case ArgumentValues::kWrittenForm:
      for (const orvik::WrittenFormRecord& form : orvik::kWrittenForms) {
        words.push_back({std::string(form.name), form.description});
      }
      // Not a record of kWrittenForms, so it is added by hand after them.
      words.push_back({std::string(kFormsHelp), "lists the notations with examples"});
      break;
    case ArgumentValues::kNone:
    case ArgumentValues::kHexBytes:
    case ArgumentValues::kDirectory:
    case ArgumentValues::kServer:
      break;
  }
  return words;
}

// The separator goes in only once something stands before it: a and b with " | " give "a | b", and
// an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string joined;
  for (const std::string& item : items) {
    if (!joined.empty()) joined.append(separator);
    joined.append(item);
  }
  return joined;
}

template <typename Keep>
std::vector<std::string> OptionNames(const Help& help, Keep keep) {
  std::vector<std::string> names;
  for (const OptionRecord& option : help.options) {
    if (keep(option)) names.emplace_back(option.name);
  }
  return names;
}

// --- bash ---

// What bash runs to offer the values of an argument, the word being completed in $cur.
std::string BashValues(ArgumentValues values) {
  std::vector<std::string> words;
  for (const Word& word : ValueWords(values)) words.push_back(word.word);
  switch (values) {
    case ArgumentValues::kNone:
    case ArgumentValues::kHexBytes:
      return "";
    case ArgumentValues::kFamilyCode:
      // Hex digits may be typed in either case.
      return "COMPREPLY=($(compgen -W '" + Joined(words, " ") + "' -- \"${cur^^}\"))";
    case ArgumentValues::kWrittenForm:
      return "COMPREPLY=($(compgen -W '" + Joined(words, " ") + "' -- \"$cur\"))";
    case ArgumentValues::kDirectory:
      return "_filedir -d";
    case ArgumentValues::kServer:
      return R"(_known_hosts_real -- "$cur")";
  }
  return "";
}

// The words of a case pattern that match the option as given: --bus, or --bus=DIR too;
// --to=NOTATION only so.
std::string BashPattern(const OptionRecord& option) {
  const std::string name(option.name);
  switch (option.form) {
    case ArgumentForm::kNone:
    case ArgumentForm::kNextWord:
      break;
    case ArgumentForm::kOptionalValue:
      return name + " | " + name + "=*";
    case ArgumentForm::kValue:
      return name + "=*";
  }
  return name;
}

// Whether the option's value may follow it after '=' in the same word.
bool TakesValueAfterEquals(const OptionRecord& option) {
  return option.form == ArgumentForm::kOptionalValue || option.form == ArgumentForm::kValue;
}

std::string BashOffer(const std::vector<std::string>& options) {
  return "COMPREPLY=($(compgen -W '" + Joined(options, " ") + "' -- \"$cur\"))";
}

// --- zsh ---

// A text inside a single-quoted _arguments option description.
std::string ZshQuoted(std::string_view text, std::string_view special) {
  std::string quoted;
  for (char c : text) {
    if (c == '\'') {
      quoted += R"('\'')";
    } else {
      if (special.find(c) != std::string_view::npos) quoted += '\\';
      quoted += c;
    }
  }
  return quoted;
}

// An option's description for a completion list: the help's, up to its first colon,
// semicolon or parenthesis, on one line.
std::string Summary(const OptionRecord& option) {
  std::string_view summary = option.description;
  // Without any of these characters find_first_of gives npos and the whole text stays. A cut
  // before a parenthesis leaves a blank at the end, which the loop below removes.
  summary = summary.substr(0, summary.find_first_of(":;("));
  while (summary.ends_with(' ')) summary.remove_suffix(1);
  std::string line(summary);
  for (char& c : line) {
    if (c == '\n') c = ' ';
  }
  return ZshQuoted(line, "[]\\");
}

// The function that offers the values of an argument, with their meanings, from the words
// of ValueWords.
std::string ZshValuesFunction(std::string_view message) {
  std::string name = "_romcrc_" + std::string(message);
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

// What an option's argument is, and how zsh finds its values.
std::string ZshArgument(ArgumentValues values) {
  switch (values) {
    case ArgumentValues::kNone:
      return "";
    case ArgumentValues::kHexBytes:
      return "hex byte: ";
    case ArgumentValues::kFamilyCode:
      return "family code:" + ZshValuesFunction("family code");
    case ArgumentValues::kDirectory:
      return "directory:_files -/";
    case ArgumentValues::kServer:
      return "owserver:_hosts";
    case ArgumentValues::kWrittenForm:
      return "notation:" + ZshValuesFunction("notation");
  }
  return "";
}

// Builds one _arguments specification, in the order zsh expects: the exclusions, the star that
// allows repetition, the name, the description, then the argument. "(- *)" rules out all other
// options and arguments, "(*)" only the other arguments, and "=-" wants the value in the same word
// after the equals sign.
std::string ZshOptionDescription(const OptionRecord& option) {
  std::string described = "'";
  if (option.use == OptionUse::kAlone) described += "(- *)";
  if (option.reads_input) described += "(*)";
  if (option.use == OptionUse::kBus) described += "*";
  described.append(option.name);
  if (TakesValueAfterEquals(option)) described += "=-";
  described.append("[").append(Summary(option)).append("]");
  switch (option.form) {
    case ArgumentForm::kNone:
      break;
    case ArgumentForm::kNextWord:
      // The bytes of a kData option are described by the rest-of-line entry that ZshCompletion
      // adds, so they are not described here too.
      if (option.use != OptionUse::kData) described.append(":").append(ZshArgument(option.values));
      break;
    case ArgumentForm::kOptionalValue:
      // The double colon marks the argument as optional, where the single one below requires it.
      described.append("::").append(ZshArgument(option.values));
      break;
    case ArgumentForm::kValue:
      described.append(":").append(ZshArgument(option.values));
      break;
  }
  return described + "'";
}

}  // namespace

std::string BashCompletion(const Help& help) {
  std::string script;
  const auto line = [&](std::string_view text) { script.append(text).append("\n"); };
  line("# bash completion for romcrc(1).");
  line("# " + std::string(kWrittenBy));
  line("");
  line("_romcrc() {");
  line("  local cur prev words cword split");
  // With -s, a word --option=value is split: $prev gets the option, $cur the value, and $split is
  // true.
  line("  _init_completion -s || return");
  line("");
  line("  # The value of an option given as --option=value");
  line("  if $split; then");
  line("    case $prev in");
  for (const OptionRecord& option : help.options) {
    if (!TakesValueAfterEquals(option)) continue;
    line("      " + std::string(option.name) + ") " + BashValues(option.values) + " ;;");
  }
  line("    esac");
  // Returns even when no branch matched, so a value after an equals sign is never completed as an
  // option or a code.
  line("    return");
  line("  fi");
  line("  case $prev in");
  for (const OptionRecord& option : help.options) {
    const std::string values = BashValues(option.values);
    // An option whose next word has no values to offer gets no branch, as an empty one would
    // return before the checks on $first below.
    if (option.form != ArgumentForm::kNextWord || values.empty()) continue;
    line("    " + std::string(option.name) + ")");
    line("      " + values);
    line("      return");
    line("      ;;");
  }
  line("  esac");
  line("");
  // The first argument that goes with every command line of codes (--to) decides nothing;
  // the first other one decides which command line this is.
  std::vector<std::string> answer_patterns;
  std::vector<std::string> alone;
  std::vector<std::string> bus_patterns;
  for (const OptionRecord& option : help.options) {
    if (option.use == OptionUse::kAnswers) {
      answer_patterns.push_back(BashPattern(option));
    } else if (option.use == OptionUse::kAlone || option.use == OptionUse::kData) {
      alone.emplace_back(option.name);
    } else if (option.use == OptionUse::kBus) {
      bus_patterns.push_back(BashPattern(option));
    }
  }
  line("  local first= i");
  line("  for ((i = 1; i < cword; i++)); do");
  line("    case ${words[i]} in");
  line("      " + Joined(answer_patterns, " | ") + ") ;;");
  line("      *)");
  line("        first=${words[i]}");
  line("        break");
  line("        ;;");
  line("    esac");
  line("  done");
  // No deciding word yet, so every command line is still possible and all options are offered.
  line("  if [[ -z $first ]]; then");
  line("    if [[ $cur == -* ]]; then");
  line("      " + BashOffer(OptionNames(help, [](const OptionRecord&) { return true; })));
  line("    else");
  line("      _filedir");
  line("    fi");
  line("    return");
  line("  fi");
  line("  case $first in");
  line("    " + Joined(alone, " | ") + ") return ;;");
  line("    " + Joined(bus_patterns, " | ") + ")");
  // The return after this line is taken whether or not the word starts with a hyphen, so files are
  // never offered after a bus option.
  line("      [[ $cur == -* ]] && " + BashOffer(OptionNames(help, [](const OptionRecord& o) {
         return UsedWith(o.use, OptionUse::kBus);
       })));
  line("      return");
  line("      ;;");
  line("  esac");
  line("");
  line("  # Options before the codes; a code or -- ends them.");
  // Emptied by an option that reads the input itself; from then on no file is offered in place of
  // a code.
  line("  local codes=1");
  line("  for ((i = 1; i < cword; i++)); do");
  line("    case ${words[i]} in");
  for (const OptionRecord& option : help.options) {
    if (!UsedWith(option.use, OptionUse::kCodes)) continue;
    if (option.name == kEndOfOptions) {
      line("      " + std::string(option.name) + ")");
      line("        [[ $codes ]] && _filedir");
      line("        return");
      line("        ;;");
    } else if (option.form == ArgumentForm::kNextWord) {
      // Steps over the value, which would else be taken for a code. In "--family 28" followed by
      // the word being completed, i goes from 1 to 2 here and to 3 in the loop, which then ends
      // with options still on offer.
      line("      " + std::string(option.name) + ") ((i++)) ;;");
    } else if (option.reads_input) {
      line("      " + std::string(option.name) + ") codes= ;;");
    }
  }
  // Bash takes the first pattern that matches, so this must follow the options named above, and
  // the catch-all for codes must follow this.
  line("      -*) ;;");
  line("      *)");
  line("        _filedir");
  line("        return");
  line("        ;;");
  line("    esac");
  line("  done");
  line("  if [[ $cur == -* ]]; then");
  line("    " + BashOffer(OptionNames(help, [](const OptionRecord& o) {
         return UsedWith(o.use, OptionUse::kCodes);
       })));
  line("  elif [[ $codes ]]; then");
  line("    _filedir");
  line("  fi");
  line("} &&");
  line("  complete -F _romcrc romcrc");
  return script;
}

std::string ZshCompletion(const Help& help) {
  std::string script;
  const auto line = [&](std::string_view text) { script.append(text).append("\n"); };
  // compinit looks for this tag on the first line of the file, so nothing may be written before
  // it.
  line("#compdef romcrc");
  line("# zsh completion for romcrc(1).");
  line("# " + std::string(kWrittenBy));
  line("");
  // The kinds of argument that already have a function: options sharing a kind share the function,
  // which is written once.
  std::vector<ArgumentValues> described;
  for (const OptionRecord& option : help.options) {
    const std::vector<Word> words = ValueWords(option.values);
    if (words.empty() ||
        std::find(described.begin(), described.end(), option.values) != described.end()) {
      continue;
    }
    described.push_back(option.values);
    const std::string argument = ZshArgument(option.values);
    const std::string message = argument.substr(0, argument.find(':'));
    line(ZshValuesFunction(message) + "() {");
    line("  local -a values=(");
    for (const Word& word : words) {
      // _describe splits each entry at its first unescaped colon, so a colon in the word is
      // escaped while one in the meaning can stay.
      line("    '" + ZshQuoted(word.word, ":") + ":" + ZshQuoted(word.meaning, "") + "'");
    }
    line("  )");
    line("  _describe -t values '" + message + "' values");
    line("}");
    line("");
  }
  // One set of options for each of the help's command lines; -S: -- ends the options, -A:
  // so does the first CODE.
  constexpr std::array kSets = {
      std::pair{OptionUse::kAlone, "alone"},
      std::pair{OptionUse::kData, "data"},
      std::pair{OptionUse::kBus, "bus"},
      std::pair{OptionUse::kCodes, "codes"},
  };
  line("_arguments -S -A '-*' \\");
  // Each "- name" line opens a set, and _arguments keeps the sets apart: an option given from one
  // rules out those found only in others. An option that UsedWith accepts for several uses is
  // repeated in each.
  for (const auto& [use, set] : kSets) {
    line(std::string("  - ") + set + " \\");
    for (const OptionRecord& option : help.options) {
      // The -S above already handles the end of options, so it gets no entry.
      if (!UsedWith(option.use, use) || option.name == kEndOfOptions) continue;
      line("  " + ZshOptionDescription(option) + " \\");
      // The bytes after --data are the rest of the line.
      if (use == OptionUse::kData) line("  '*:" + ZshArgument(option.values) + "' \\");
    }
    if (use == OptionUse::kCodes) line("  '*:code or file:_files' \\");
  }
  // Every line of the command ends in a blank, a backslash and a newline; after the last one the
  // backslash would continue the command past its end. These three characters are cut and the
  // newline put back, so whatever is written last must end that way.
  script.resize(script.size() - std::string_view(" \\\n").size());
  script += "\n";
  return script;
}

}  // namespace romcrc
