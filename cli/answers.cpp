#include "answers.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <span>
#include <variant>

#include <unistd.h>

#include <orvik/core/decimal_text.h>
#include <orvik/core/family_names.h>
#include <orvik/core/rom_code.h>
#include <orvik/core/rom_code_reader.h>
#include <orvik/core/text_characters.h>
#include "utf8.h"

namespace romcrc {
namespace {

constexpr char kProgram[] = "romcrc: ";
constexpr char32_t kFirstGraphicAscii = U'!';
constexpr char32_t kLastGraphicAscii = U'~';
constexpr int kCodePointDigits = 4;

// A line of an answer or its error, in a fixed buffer; longer text is cut. Either its own, or
// room in an Output, where it is put together in place and kept by KeepIn.
class AnswerLine {
 public:
  AnswerLine() : chars_(own_.data(), own_.size()) {}
  explicit AnswerLine(Output& out) : chars_(out.Room(kLongest).first<kLongest>()) {}
  AnswerLine(const AnswerLine&) = delete;
  AnswerLine& operator=(const AnswerLine&) = delete;

  AnswerLine& Text(std::string_view text) {
    const std::size_t taken = std::min(text.size(), chars_.size() - size_);
    std::memcpy(chars_.data() + size_, text.data(), taken);
    size_ += taken;
    return *this;
  }
  // A literal, whose length is known here: copied as that many characters, which costs a
  // move or two where a length known only at run time costs a search for the right copy.
  template <std::size_t kSize>
  AnswerLine& Text(const char (&literal)[kSize]) {
    return Exactly<kSize - 1>(literal);
  }
  // Two upper-case digits, as the window shows a byte.
  AnswerLine& Byte(std::uint8_t byte) {
    const char digits[] = {orvik::HexDigitChar(byte / orvik::kHexBase),
                           orvik::HexDigitChar(byte % orvik::kHexBase)};
    return Exactly<sizeof digits>(digits);
  }
  // The code as a device holds it, with its right check byte.
  AnswerLine& Code(const orvik::RomCode& code) { return Code(code, code.RightCheckByte()); }
  AnswerLine& Code(const orvik::RomCode& code, std::uint8_t right_check_byte) {
    if (chars_.size() - size_ < orvik::HexBytesText::kRoom) {
      return Text(orvik::HexBytesText(code.DeviceBytes(right_check_byte)).view());
    }
    // Written in place, every answer starts so: the seven bytes straight from the code, and
    // its check byte after them. The eight gathered in one array would be read back as a
    // word from the narrow stores that put them together, which stalls.
    size_ += orvik::HexBytesText::Write(
        code.bytes, std::span(chars_).subspan(size_).first<orvik::HexBytesText::kRoom>());
    return Text(" ").Byte(right_check_byte);
  }
  // Output's own words, so that a place is written the same way into either.
  void Write(std::string_view text) { Text(text); }
  template <std::size_t kSize>
  void Write(const char (&literal)[kSize]) {
    Text(literal);
  }
  void Put(char c) { Exactly<1>(&c); }
  std::span<char> Room(std::size_t bytes) {
    return std::span(chars_).subspan(size_, std::min(bytes, chars_.size() - size_));
  }
  void Keep(std::size_t bytes) { size_ += bytes; }
  std::string_view view() const { return {chars_.data(), size_}; }
  // The line made in the room of `out`, kept there.
  void KeepIn(Output& out) const {
    assert(out.Room(0).data() == chars_.data() && "the line stands in that output's room");
    out.Keep(size_);
  }

 private:
  template <std::size_t kLength>
  AnswerLine& Exactly(const char* text) {
    if (chars_.size() - size_ < kLength) return Text({text, kLength});
    std::memcpy(chars_.data() + size_, text, kLength);
    size_ += kLength;
    return *this;
  }

  // The longest answer, or error with its place and message (TextMessage::kRoom).
  static constexpr std::size_t kLongest = 320;
  std::array<char, kLongest> own_;
  std::span<char, kLongest> chars_;
  std::size_t size_ = 0;
};

// Into an Output or an AnswerLine, in its room where it has enough: digits put together in
// an array of their own would be read back as words from the narrow stores that wrote them,
// which stalls.
template <typename Text>
void WriteNumber(Text& out, std::size_t number) {
  const std::span<char> room = out.Room(orvik::kMostDecimalDigits);
  if (room.size() >= orvik::kMostDecimalDigits) {
    out.Keep(orvik::WriteDecimal(number, room.first<orvik::kMostDecimalDigits>()));
    return;
  }
  out.Write(orvik::DecimalText(number).view());
}

template <typename Text>
void WritePlace(Text& out, const Place& where) {
  // Each a literal, copied as the characters it is: a name looked up would be copied as a
  // length known only at run time.
  switch (where.source) {
    case Source::kLine:
      out.Write("line ");
      break;
    case Source::kArgument:
      if (where.last != 0) {
        out.Write("arguments ");
      } else {
        out.Write("argument ");
      }
      break;
  }
  WriteNumber(out, where.number);
  if (where.last != 0) {
    out.Put('-');
    WriteNumber(out, where.last);
  }
  if (where.character != 0) {
    out.Write(", character ");
    WriteNumber(out, where.character);
  }
}

// A character as it can be shown on any terminal: 'G', or U+0416 for anything not
// printable ASCII (control characters and blanks among them).
void ShowCharacter(char32_t c, AnswerLine& line) {
  if (c >= kFirstGraphicAscii && c <= kLastGraphicAscii) {
    const char quoted[] = {'\'', static_cast<char>(c), '\''};
    line.Text({quoted, sizeof quoted});
    return;
  }
  constexpr std::size_t kMostDigits = 8;  // of any char32_t
  std::array<char, kMostDigits> digits{};
  std::size_t first = digits.size();
  for (char32_t rest = c; rest != 0 || digits.size() - first < kCodePointDigits;
       rest /= orvik::kHexBase) {
    digits[--first] = static_cast<char>(orvik::HexDigitChar(rest % orvik::kHexBase));
  }
  line.Text("U+").Text({digits.data() + first, digits.size() - first});
}

// "uncertain, also reads as 28 62 ...", the other reading with its check byte as given, else
// as a device holds it.
AnswerLine& AppendUncertain(AnswerLine& line, const orvik::FoundRomCode& found) {
  line.Text("uncertain");
  if (!found.other_reading) return line;
  const orvik::RomCode& other = *found.other_reading;
  line.Text(", also reads as ");
  return other.check_byte ? line.Text(orvik::TextOf(other).view()) : line.Code(other);
}

std::string CharacterAt(std::size_t position) {
  return ", character " + std::to_string(position + 1);  // counted from 1 for people
}

}  // namespace

void Answers::Code(const Place& where, std::string_view utf8) {
  // Read as UTF-8, where it is UTF-8.
  if (const auto fault = orvik::FindUtf8Fault(utf8)) return NotUtf8(where, *fault);
  const orvik::OneRomCodeResult result = orvik::ReadOneRomCode(utf8, options_);
  if (const auto* error = std::get_if<orvik::NotOneRomCode>(&result)) {
    if (error->error.fault == orvik::TextFault::kTwoCodes) return TwoCodes(where, *error);
    return Error(where, error->error);
  }
  Answer(where, std::get<orvik::FoundRomCode>(result), false);
}

void Answers::Found(const Place& where, const orvik::FoundRomCode& found) {
  Answer(where, found, true);
}

// Both codes named, each with where it starts, for people to pick the one they meant.
void Answers::TwoCodes(const Place& where, const orvik::NotOneRomCode& two) {
  err_.Write(kProgram);
  WritePlace(err_, where);
  err_.Write(": two different ROM codes");
  for (std::size_t i = 0; i < two.codes.size(); ++i) {
    const orvik::FoundRomCode& found = two.codes[i];
    AnswerLine line;
    line.Text(i == 0 ? ", " : " and ").Text(orvik::TextOf(found.code).view());
    if (!found.code.check_byte) line.Text(" ").Byte(found.code.RightCheckByte());
    line.Text(" at character ");
    err_.Write(line.view());
    WriteNumber(err_, found.position + 1);
  }
  err_.Put('\n');
  Note(ExitStatus::kUnreadable);
}

void Answers::Answer(const Place& where, const orvik::FoundRomCode& found, bool say_where) {
  const orvik::RomCode& code = found.code;
  const std::uint8_t crc = found.right_check_byte;
  // The line is put together in the output's own buffer: this runs for every line of a batch.
  AnswerLine line(out_);
  if (form_) {
    // The code alone, to be pasted as it is; what else there is to say goes to the errors.
    line.Text(orvik::WriteRomCode(code, crc, *form_).view());
  } else {
    if (say_where) {
      WritePlace(line, where);
      line.Text(": ");
    }
    line.Code(code, crc);
    switch (found.verdict) {
      case orvik::CheckByteVerdict::kAbsent:
        break;
      case orvik::CheckByteVerdict::kRight:
        // Each a literal of its own, copied as the characters it is: a choice between the
        // two would be a pointer, whose length is counted and copied at run time.
        if (code.reversed) {
          line.Text("  check byte right, read reversed");
        } else {
          line.Text("  check byte right");
        }
        break;
      case orvik::CheckByteVerdict::kWrong:
        line.Text("  check byte ").Byte(*code.check_byte).Text(" wrong");
        break;
    }
    if (const auto family = orvik::FamilyName(code.bytes.front())) line.Text("  ").Text(*family);
    // Nothing decided between the readings: never shown as sure.
    if (found.uncertain) AppendUncertain(line.Text("  "), found);
  }
  line.Text("\n").KeepIn(out_);
  if (form_ && found.uncertain) {
    AnswerLine note;
    note.Text(kProgram);
    WritePlace(note, where);
    err_.Write(AppendUncertain(note.Text(": "), found).Text("\n").view());
  }
  if (found.verdict == orvik::CheckByteVerdict::kWrong)
    CheckByteError(where, *code.check_byte, crc);
}

// In place as well, after its answer: put together apart, the line would be read back by its
// copy as words from the byte stores that had just written it, which stalls.
void Answers::CheckByteError(const Place& where, std::uint8_t given, std::uint8_t right) {
  AnswerLine error(err_);
  error.Text(kProgram);
  WritePlace(error, where);
  error.Text(": check byte ")
      .Byte(given)
      .Text(" is wrong, the right one is ")
      .Byte(right)
      .Text("\n")
      .KeepIn(err_);
  Note(ExitStatus::kWrongCheckByte);
}

const std::u16string* Answers::Decode(const Place& where, std::string_view utf8) {
  if (const auto error = DecodeUtf8(utf8, decoded_)) {
    NotUtf8(where, *error);
    return nullptr;
  }
  return &decoded_;
}

void Answers::NotUtf8(const Place& where, const orvik::Utf8Fault& fault) {
  AnswerLine byte;
  byte.Byte(fault.byte);
  Fail(where, CharacterAt(fault.character) + ": not UTF-8 (byte " + std::string(byte.view()) + ")");
}

// Put together in a fixed buffer and written at once: a batch of unreadable lines should
// cost little more than one of codes.
void Answers::Error(const Place& where, const orvik::TextError& error) {
  AnswerLine line;
  line.Text(kProgram);
  WritePlace(line, where);
  if (error.character) {
    line.Text(", character ");
    WriteNumber(line, error.position + 1);  // counted from 1 for people
    line.Text(" ");
    ShowCharacter(*error.character, line);
  }
  err_.Write(line.Text(": ").Text(error.message).Text("\n").view());
  Note(ExitStatus::kUnreadable);
}

void Answers::Fail(std::string_view message) {
  Complain(nullptr, message);
  Note(ExitStatus::kUnreadable);
}

void Answers::WrongCheckByte(std::string_view message) {
  Complain(nullptr, message);
  Note(ExitStatus::kWrongCheckByte);
}

// The message follows the place directly: ": ..." or ", character 3: ...".
void Answers::Fail(const Place& where, std::string_view message) {
  Complain(&where, message);
  Note(ExitStatus::kUnreadable);
}

void Answers::Print(std::string_view line) {
  out_.Write(line);
  out_.Put('\n');
}

void Answers::Complain(const Place* where, std::string_view message) {
  err_.Write(kProgram);
  if (where) WritePlace(err_, *where);
  err_.Write(message);
  err_.Put('\n');
}

void Answers::Note(ExitStatus status) {
  if (status > status_) status_ = status;
}

void Answers::Flush() {
  out_.Flush();
  err_.Flush();
}

int Answers::Finish() {
  Flush();
  if (out_.failed()) {
    // Straight to standard error: its buffer may be the answers' own, which is broken.
    Output direct(STDERR_FILENO);
    direct.Write(kProgram);
    direct.Write("cannot write standard output: ");
    direct.Write(std::strerror(out_.error()));
    direct.Put('\n');
    direct.Flush();
    Note(ExitStatus::kUnreadable);
  }
  return static_cast<int>(status_);
}

}  // namespace romcrc
