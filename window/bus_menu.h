#pragma once

#include <QMenu>
#include <QPointer>
#include <optional>
#include <vector>

#include <orvik/bus/device.h>
#include <orvik/core/rom_code.h>

namespace orvik {

// The submenu Read from the 1-Wire bus. Each time it opens it reads the devices present on
// the Linux bus and on the owservers (BusesFromEnvironment), each bus on a worker thread of
// its own, and lists them with their family names and a mark for a wrong check byte as
// each bus answers, with "Reading the bus…" below while one has not; then it says that
// none were found, or what could not be read; last, the entry that names the owservers
// (OwserverDialog). The window goes on answering all the while; the network's timeouts
// bound the wait. As it grows it stays on the screen.
class BusMenu : public QMenu {
  Q_OBJECT

 public:
  explicit BusMenu(QWidget* parent);

 signals:
  // A device was chosen: its code in wire order, with the check byte as the bus gave it.
  void chosen(const orvik::RomCode& code);

 private:
  void Read();
  void ShowListings();
  void NameOwservers();
  void KeepOnScreen();

  // One for each bus in the order they are named; empty until it has answered.
  std::vector<std::optional<bus::Listing>> listings_;
  std::vector<bus::SourceError> naming_errors_;
  int unanswered_ = 0;
  // The menu this one opened from, which it stands beside.
  QPointer<QMenu> opened_from_;
};

}  // namespace orvik
