#include "bus_menu.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <orvik/bus/device.h>

#include "bus_sources.h"
#include "rom_code_entries.h"

namespace orvik {
namespace {

RomCode CodeOf(const bus::Device& device) {
  RomCode code;
  code.bytes = device.bytes;
  code.check_byte = device.check_byte;
  return code;
}

QString ErrorText(const bus::SourceError& error) {
  return QString::fromStdString(error.where + ": " + error.message);
}

}  // namespace

BusMenu::BusMenu(QWidget* parent) : QMenu(tr("Read from the 1-Wire bus"), parent) {
  setObjectName(QStringLiteral("BusMenu"));
  menuAction()->setObjectName(QStringLiteral("ReadFromBus"));
  // Where each device was seen.
  setToolTipsVisible(true);
  connect(this, &QMenu::aboutToShow, this, &BusMenu::Read);
}

// A read still under way when the window goes finishes on its own thread, bounded by the
// network's timeouts; nothing is left to report it to.
BusMenu::~BusMenu() = default;

void BusMenu::Read() {
  if (reading_) return;  // the one under way will show its devices
  clear();
  RomCodeEntries::AddNote(*this, tr("Reading the bus…"));
  reading_ = new QFutureWatcher<bus::Listing>(this);
  connect(reading_, &QFutureWatcherBase::finished, this, [this] {
    const bus::Listing listing = reading_->result();
    reading_->deleteLater();
    reading_ = nullptr;
    ShowListing(listing);
  });
  reading_->setFuture(QtConcurrent::run(ReadBuses, BusSourcesFromEnvironment()));
}

void BusMenu::ShowListing(const bus::Listing& listing) {
  clear();
  for (const bus::Device& device : listing.devices) {
    QAction* entry = RomCodeEntries::Add(*this, CodeOf(device));
    entry->setToolTip(QString::fromStdString(bus::Describe(device.origin)));
    connect(entry, &QAction::triggered, this, [this, code = CodeOf(device)] { emit chosen(code); });
  }
  if (listing.devices.empty() && listing.errors.empty()) {
    RomCodeEntries::AddNote(*this, tr("No devices found"));
  }
  if (!listing.devices.empty() && !listing.errors.empty()) addSeparator();
  for (const bus::SourceError& error : listing.errors) {
    RomCodeEntries::AddNote(*this, ErrorText(error));
  }
}

}  // namespace orvik
