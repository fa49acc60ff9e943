#pragma once

#include <cstddef>
#include <string_view>

namespace orvik {

// A cheap test of a line's words before the ROM-code finder reads it: where in the line the
// finder can first find a code, or the line's length when it can find none. Text before that
// holds no code and may be left unread; the place is put a few words before the first word
// that could begin a code, which is as far as the finder looks back.
//
// A code is a word of at least 12 hex digits (a name, a number, a bare ID) or a run of at
// least seven byte words with no other word between them: one or two hex digits after an
// optional 0x (bytes), or up to three decimal ones (lists); brackets, quotes and marks
// around them are kept within the few words before. A line with anything
// but ASCII, or with a Python bytes literal, gives 0: the finder reads it all.
//
// The one rule for "no code here": romcrc --scan tests the bytes of each line with it, the
// finder each line of its text when it passes over lines (FindOptions), and the one-code
// reader a whole text before it searches it.
std::size_t RomCodeSearchStart(std::string_view line);
// The same for UTF-16 text, in its units.
std::size_t RomCodeSearchStart(std::u16string_view line);

}  // namespace orvik
