#pragma once

#include <QCoreApplication>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include <orvik/core/rom_code.h>
#include <orvik/core/written_forms.h>

QT_BEGIN_NAMESPACE
class QAction;
class QMenu;
QT_END_NAMESPACE

namespace orvik {

// How a ROM code shows in the window's menus and on the clipboard.
class RomCodeEntries {
  Q_DECLARE_TR_FUNCTIONS(orvik::RomCodeEntries)

 public:
  // "28 1D 3C 6B 05 00 00 9B": wire order, the check byte last when there is one.
  static QString CodeText(const RomCode& code);

  // The code as a device holds it, written in a form: "28-0000056b3c1d".
  static QString WrittenText(const RomCode& code, WrittenForm form);
  // What a form is, in the user's language: "Linux sysfs name". Untranslated, the table's.
  static QString FormDescription(WrittenForm form);
  // A menu entry for the code in a form: "28-0000056b3c1d  Linux sysfs name".
  static QString FormEntryText(const RomCode& code, WrittenForm form);

  // The family's part numbers ("DS18B20"); empty for a family not in the table.
  static QString FamilyText(std::uint8_t family);

  // A menu entry for the code: the code, with what the user must know before choosing it
  // (whose reading it is, of two; a wrong check byte), then the family's name:
  // "28 1D 3C 6B 05 00 00 9B — DS18B20", "28 00 00 05 6B 3C 1D 00 (OWFS) — DS18B20".
  enum class Reading { kSure, kOneOfTwo };  // kOneOfTwo: the same text reads two ways
  static QAction* Add(QMenu& menu, const RomCode& code, Reading reading = Reading::kSure);

  // A line of the menu that tells and cannot be chosen.
  static QAction* AddNote(QMenu& menu, const QString& text);
};

}  // namespace orvik
