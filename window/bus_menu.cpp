#include "bus_menu.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QScreen>
#include <algorithm>

#include "bus_sources.h"
#include "owserver_dialog.h"
#include "rom_code_entries.h"

namespace orvik {
namespace {

QString ErrorText(const bus::SourceError& error) {
  return QString::fromStdString(error.where + ": " + error.message);
}

}  // namespace

BusMenu::BusMenu(QWidget* parent) : QMenu(tr("Read from the 1-Wire bus"), parent) {
  setObjectName(QStringLiteral("BusMenu"));
  menuAction()->setObjectName(QStringLiteral("ReadFromBus"));
  // Where each device was seen.
  setToolTipsVisible(true);
  connect(this, &QMenu::aboutToShow, this, [this] {
    // Still the menu that is up: this one shows after it has been told.
    opened_from_ = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    Read();
  });
}

// A read still under way when the window goes is left to its thread, which ends within the
// bus's limits or with the process; its watcher, and so its report, went with this menu.
void BusMenu::Read() {
  if (unanswered_ > 0) return;  // the reads under way will show their devices
  WindowBuses buses = BusesFromEnvironment();
  listings_.assign(buses.buses.size(), std::nullopt);
  naming_errors_ = std::move(buses.errors);
  unanswered_ = static_cast<int>(buses.buses.size());
  for (std::size_t i = 0; i < buses.buses.size(); ++i) {
    auto* reading = new QFutureWatcher<bus::Listing>(this);
    connect(reading, &QFutureWatcherBase::finished, this, [this, reading, i] {
      listings_[i] = reading->result();
      reading->deleteLater();
      --unanswered_;
      ShowListings();
    });
    reading->setFuture(StartReading(buses.buses[i]));
  }
  ShowListings();
}

void BusMenu::ShowListings() {
  clear();
  bool any_device = false;
  std::vector<bus::SourceError> errors = naming_errors_;
  for (const std::optional<bus::Listing>& listing : listings_) {
    if (!listing) continue;
    for (const bus::Device& device : listing->devices) {
      QAction* entry = RomCodeEntries::Add(*this, device.code);
      entry->setToolTip(QString::fromStdString(bus::Describe(device.origin)));
      connect(entry, &QAction::triggered, this, [this, code = device.code] { emit chosen(code); });
      any_device = true;
    }
    errors.insert(errors.end(), listing->errors.begin(), listing->errors.end());
  }
  if (unanswered_ > 0) {
    RomCodeEntries::AddNote(*this, tr("Reading the bus…"));
  } else if (!any_device && errors.empty()) {
    RomCodeEntries::AddNote(*this, tr("No devices found"));
  }
  if (!isEmpty() && !errors.empty()) addSeparator();
  for (const bus::SourceError& error : errors) RomCodeEntries::AddNote(*this, ErrorText(error));
  addSeparator();
  QAction* owservers = addAction(tr("owserver address…"), this, &BusMenu::NameOwservers);
  owservers->setObjectName(QStringLiteral("OwserverAddress"));
  owservers->setToolTip(tr("The owservers to read, as HOST[:PORT]"));
  KeepOnScreen();
}

// Beside the window, which goes on answering; the next read asks the servers named there.
void BusMenu::NameOwservers() {
  auto* dialog = new OwserverDialog(parentWidget());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

// Qt places a menu as it opens, when this one lists little; as the buses answer it grows.
// It stays beside the menu it opened from, growing away from it, and where the screen ends
// on the right it moves to that menu's other side, as Qt opens a submenu with no room on
// the right; failing all that, against the screen's edge.
void BusMenu::KeepOnScreen() {
  if (!isVisible()) return;
  const QRect screen = this->screen()->availableGeometry();
  QRect shown(pos(), sizeHint());
  if (opened_from_) {
    const QRect from = opened_from_->geometry();
    const bool on_the_left = shown.center().x() < from.center().x();
    if (on_the_left || shown.right() > screen.right()) shown.moveRight(from.left() - 1);
  }
  if (shown.right() > screen.right()) shown.moveRight(screen.right());
  if (shown.bottom() > screen.bottom()) shown.moveBottom(screen.bottom());
  shown.moveTopLeft(
      QPoint(std::max(shown.left(), screen.left()), std::max(shown.top(), screen.top())));
  if (shown.topLeft() != pos()) move(shown.topLeft());
}

}  // namespace orvik
