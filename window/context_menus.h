#pragma once

#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>
#include <span>

#include <orvik/core/written_forms.h>

#include "rom_code_entries.h"

QT_BEGIN_NAMESPACE
class QLineEdit;
class QMenu;
class QWidget;
QT_END_NAMESPACE

namespace orvik {

class BusMenu;
class RomCodeIntake;

// The window's entries in the boxes' context menus, after each box's standard entries, and
// in the context menu of the window itself (a right click on its picture): Copy ROM code,
// Copy ROM code as (every written form), and Read from the 1-Wire bus.
class ContextMenus : public QObject {
  Q_OBJECT

 public:
  // The whole code in wire order with its check byte, while the result is fresh.
  using FreshCode = std::function<std::optional<RomCode>()>;

  ContextMenus(QWidget& form, std::span<QLineEdit* const> boxes, RomCodeIntake& intake,
               FreshCode fresh_code);

 private:
  void ShowFor(QWidget& widget, QMenu* menu, QPoint position);
  void AddEntries(QMenu& menu);
  void CopyRomCode();
  void CopyRomCodeAs(WrittenForm form);

  FreshCode fresh_code_;
  BusMenu* bus_menu_;
};

}  // namespace orvik
