#include "rom_code_entries.h"

#include <QMenu>
#include <QStringList>
#include <QStyle>

#include <orvik/core/family_names.h>

#include "box_text.h"
#include "reader_words.h"

namespace orvik {
namespace {

// Between the code and its family's name. In the column where menus show shortcuts (the text
// after a tab) the names would line up, but the style reserves that column's width twice
// over, a gap as wide as the longest name.
const QString kFamilySeparator = QStringLiteral(u" — ");
// Between a code written in a form and what the form is, as between a code and its family.
const QString& kFormSeparator = kFamilySeparator;

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

QString RomCodeEntries::CodeText(const RomCode& code) {
  return Latin1(TextOf(code).view());
}

QString RomCodeEntries::WrittenText(const RomCode& code, WrittenForm form) {
  return Latin1(WriteRomCode(code, form).view());
}

QString RomCodeEntries::FormDescription(WrittenForm form) {
  switch (form) {
    case WrittenForm::kWire:
      return tr("bytes in wire order");
    case WrittenForm::kSysfs:
      return tr("Linux sysfs name");
    case WrittenForm::kKernel:
      return tr("Linux kernel log, with the check byte");
    case WrittenForm::kOwfs:
      return tr("OWFS name");
    case WrittenForm::kOwfsCrc:
      return tr("OWFS name with the check byte");
    case WrittenForm::kDigitemp:
      return tr("digits in a row (DigiTemp)");
    case WrittenForm::kC:
      return tr("C array");
    case WrittenForm::kArduino:
      return tr("Arduino DeviceAddress");
    case WrittenForm::kEsphome:
      return tr("ESPHome address");
    case WrittenForm::kTasmota:
      return tr("Tasmota Id, without family code and check byte");
    case WrittenForm::kPython:
      return tr("Python bytes");
    case WrittenForm::kDecimal:
      return tr("decimal bytes");
    case WrittenForm::kFlipper:
      return tr("Flipper Zero key file");
    case WrittenForm::kReversed:
      return tr("backwards, check byte first");
  }
  return {};
}

QString RomCodeEntries::FormEntryText(const RomCode& code, WrittenForm form) {
  return WrittenText(code, form) + kFormSeparator + FormDescription(form);
}

QString RomCodeEntries::FamilyText(std::uint8_t family) {
  const std::optional<std::string_view> name = FamilyName(family);
  return name ? Latin1(*name) : QString();
}

QAction* RomCodeEntries::Add(QMenu& menu, const RomCode& code, Reading reading) {
  QStringList marks;
  // Of two readings of one text, whose each is, so that the user can tell which tool wrote it.
  if (reading == Reading::kOneOfTwo) {
    const QString tool = ReaderWords::Tool(code.notation);
    marks << (code.reversed ? tr("%1, backwards").arg(tool) : tool);
  }
  const bool wrong = code.Verdict() == CheckByteVerdict::kWrong;
  if (wrong) marks << tr("wrong check byte");
  QString text = CodeText(code);
  if (!marks.isEmpty()) text += QStringLiteral(" (%1)").arg(marks.join(QStringLiteral(", ")));
  if (const QString family = FamilyText(code.bytes.front()); !family.isEmpty()) {
    text += kFamilySeparator + family;
  }
  QAction* entry = menu.addAction(text);
  // Seen at a glance among the right ones, in the margin where menus show icons.
  if (wrong) entry->setIcon(menu.style()->standardIcon(QStyle::SP_MessageBoxWarning));
  return entry;
}

QAction* RomCodeEntries::AddNote(QMenu& menu, const QString& text) {
  QAction* note = menu.addAction(text);
  note->setEnabled(false);
  return note;
}

}  // namespace orvik
