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

QString Latin1(const HexBytesText& text) {
  return QString::fromLatin1(text.view().data(), qsizetype(text.view().size()));
}

}  // namespace

QString RomCodeEntries::CodeText(const RomCode& code) {
  return Latin1(TextOf(code));
}

QString RomCodeEntries::FamilyText(std::uint8_t family) {
  const std::optional<std::string_view> name = FamilyName(family);
  return name ? QString::fromLatin1(name->data(), qsizetype(name->size())) : QString();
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
