#include "manual_page.h"

#include <cstdint>
#include <cstdio>
#include <set>

namespace romcrc {
namespace {

constexpr std::string_view kWhatIs = "check bytes of 1-Wire ROM codes, from text or from a bus";
constexpr std::string_view kSeeAlso = ".BR orvik (1)";

bool IsAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool IsCapital(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsOptionLetter(char c) {
  return (c >= 'a' && c <= 'z') || c == '-';
}

// The arguments the synopsis names (CODE, FF, HOST ...), which the texts set in italics.
std::set<std::string_view> Placeholders(const Help& help) {
  std::set<std::string_view> names;
  for (std::string_view line : help.synopsis) {
    for (std::size_t at = 0; at < line.size();) {
      std::size_t end = at;
      while (end < line.size() && IsCapital(line[end])) ++end;
      if (end - at > 1 && (at == 0 || !IsAlphanumeric(line[at - 1])) &&
          (end == line.size() || !IsAlphanumeric(line[end]))) {
        names.insert(line.substr(at, end - at));
      }
      at = end > at ? end : at + 1;
    }
  }
  return names;
}

// One character of text for troff: a backslash as \e, other than ASCII as \[uXXXX] (read
// from its UTF-8 at AT, which moves past it), so that troff needs no encoding of its own.
void AppendCharacter(std::string& out, std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    if (lead == '\\') {
      out += "\\e";
    } else {
      out += static_cast<char>(lead);
    }
    ++at;
    return;
  }
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length && at + k < text.size(); ++k) {
    code = (code << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
  }
  char escape[16];
  std::snprintf(escape, sizeof escape, "\\[u%04X]", static_cast<unsigned>(code));
  out += escape;
  at += length;
}

// A line of troff input that starts with a dot or an apostrophe would be a request.
void StartLine(std::string& out, std::string_view line) {
  if (line.starts_with('.') || line.starts_with('\'')) out += "\\&";
}

// Text as it is, in the current font: every hyphen a minus (\-), as on the command line.
std::string Verbatim(std::string_view text) {
  std::string out;
  StartLine(out, text);
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == '-') {
      out += "\\-";
      ++at;
    } else {
      AppendCharacter(out, text, at);
    }
  }
  return out;
}

// The help's text for troff to fill: options in bold, the synopsis's arguments in italics;
// a hyphen between two letters or digits stays a hyphen (1-Wire), any other is a minus.
std::string Marked(std::string_view text, const std::set<std::string_view>& placeholders) {
  std::string out;
  bool line_start = true;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    const bool after_word = at > 0 && IsAlphanumeric(text[at - 1]);
    if (line_start) StartLine(out, text.substr(at));
    line_start = c == '\n';
    if (c == '-' && !after_word) {
      std::size_t end = at;
      while (end < text.size() && IsOptionLetter(text[end])) ++end;
      const std::string_view token = text.substr(at, end - at);
      // --family, -h and the bare -- that ends the options; not -1 or a dash alone.
      const bool option = token.size() > 1;
      if (option) {
        out.append("\\fB").append(Verbatim(token)).append("\\fR");
        at = end;
      } else {
        out += "\\-";
        ++at;
      }
    } else if (IsCapital(c) && !after_word) {
      std::size_t end = at;
      while (end < text.size() && IsAlphanumeric(text[end])) ++end;
      const std::string_view word = text.substr(at, end - at);
      if (placeholders.contains(word)) {
        out.append("\\fI").append(word).append("\\fR");
      } else {
        out.append(word);
      }
      at = end;
    } else if (c == '-' && !(at + 1 < text.size() && IsAlphanumeric(text[at + 1]))) {
      out += "\\-";
      ++at;
    } else {
      AppendCharacter(out, text, at);
    }
  }
  return out;
}

}  // namespace

std::string ManualPage(const Help& help, std::string_view date) {
  const std::set<std::string_view> placeholders = Placeholders(help);
  const auto marked = [&](std::string_view text) { return Marked(text, placeholders); };
  std::string page;
  const auto line = [&](std::string_view text) { page.append(text).append("\n"); };

  line(R"(.\" Written by romcrc_docs from romcrc's help, cli/usage.cpp: change it there.)");
  line(std::string(".TH ROMCRC 1 ") + std::string(date) +
       R"( "Orvik )" ORVIK_VERSION R"(" "User Commands")");
  line(".SH NAME");
  line(std::string("romcrc \\- ") + std::string(kWhatIs));

  line(".SH SYNOPSIS");
  for (std::string_view synopsis : help.synopsis) {
    line(".SY romcrc");
    line(marked(synopsis));
    line(".YS");
  }

  line(".SH DESCRIPTION");
  line(marked(help.description));
  line(".PP");
  line(marked("A CODE may be written as"));
  for (const NotationRow& row : help.notations) {
    line(".TP");
    line("\\fB" + Verbatim(row.example) + "\\fR");
    line(marked(row.description));
  }
  line(".PP");
  line(marked(help.notations_note));

  line(".SH OPTIONS");
  for (const OptionRecord& option : help.options) {
    line(".TP");
    line(marked(OptionSynopsis(option)));
    line(marked(option.description));
    if (!option.note.empty()) {
      line(".IP");
      line(marked(option.note));
    }
  }

  line(".SH EXIT STATUS");
  line(marked(help.exit_status));

  line(".SH EXAMPLES");
  line(".EX");
  for (std::string_view example : help.examples) line(Verbatim(example));
  line(".EE");

  // As --version says it, after the program's name and version.
  line(".SH COPYRIGHT");
  const std::string version = VersionText();
  std::string_view notice = std::string_view(version).substr(version.find('\n') + 1);
  for (std::size_t end; (end = notice.find('\n')) != std::string_view::npos;) {
    line(marked(notice.substr(0, end)));
    line(".br");
    notice.remove_prefix(end + 1);
  }
  line(marked(notice));
  line(".SH SEE ALSO");
  line(kSeeAlso);
  return page;
}

}  // namespace romcrc
