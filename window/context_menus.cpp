#include "context_menus.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

#include "bus_menu.h"
#include "rom_code_intake.h"

namespace orvik {

ContextMenus::ContextMenus(QWidget& form, std::span<QLineEdit* const> boxes, RomCodeIntake& intake,
                           FreshCode fresh_code)
    : QObject(&form),
      fresh_code_(std::move(fresh_code)),
      // One for every menu, so that a read goes on when the menu that opened it closes.
      bus_menu_(new BusMenu(&form)) {
  connect(bus_menu_, &BusMenu::chosen, &intake,
          [&intake](const RomCode& code) { intake.Fill(code, RomCodeIntake::Source::kBus); });
  for (QLineEdit* box : boxes) {
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this, [this, box](QPoint position) {
      ShowFor(*box, box->createStandardContextMenu(), position);
    });
  }
  // The captions and the button leave a right click to the window.
  form.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&form, &QWidget::customContextMenuRequested, this, [this, &form](QPoint position) {
    auto* menu = new QMenu(&form);
    menu->setObjectName(QStringLiteral("Form1Menu"));
    ShowFor(form, menu, position);
  });
}

// Popped up, not run, as QLineEdit shows its own menu: the window goes on answering.
void ContextMenus::ShowFor(QWidget& widget, QMenu* menu, QPoint position) {
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (!menu->isEmpty()) menu->addSeparator();
  AddEntries(*menu);
  menu->popup(widget.mapToGlobal(position));
}

void ContextMenus::AddEntries(QMenu& menu) {
  const std::optional<RomCode> fresh = fresh_code_();
  QAction* copy = menu.addAction(tr("Copy ROM code"), this, &ContextMenus::CopyRomCode);
  copy->setObjectName(QStringLiteral("CopyRomCode"));
  copy->setEnabled(fresh.has_value());
  // Each entry shows the code on screen as it would be copied.
  QMenu* copy_as = menu.addMenu(tr("Copy ROM code as"));
  copy_as->menuAction()->setObjectName(QStringLiteral("CopyRomCodeAs"));
  copy_as->menuAction()->setEnabled(fresh.has_value());
  if (fresh) {
    for (const WrittenFormRecord& record : kWrittenForms) {
      const WrittenForm form = record.form;
      copy_as->addAction(RomCodeEntries::FormEntryText(*fresh, form), this,
                         [this, form] { CopyRomCodeAs(form); });
    }
  }
  menu.addMenu(bus_menu_);
}

void ContextMenus::CopyRomCode() {
  if (const std::optional<RomCode> code = fresh_code_()) {
    QGuiApplication::clipboard()->setText(RomCodeEntries::CodeText(*code));
  }
}

void ContextMenus::CopyRomCodeAs(WrittenForm form) {
  if (const std::optional<RomCode> code = fresh_code_()) {
    QGuiApplication::clipboard()->setText(RomCodeEntries::WrittenText(*code, form));
  }
}

}  // namespace orvik
