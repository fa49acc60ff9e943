#pragma once

#include <QMenu>

#include <orvik/core/rom_code_text.h>

template <typename T>
class QFutureWatcher;

namespace orvik {

namespace bus {
struct Listing;
}

// The submenu Read from the 1-Wire bus. Each time it opens it reads the devices present on
// the Linux bus and the owservers (BusSourcesFromEnvironment) on a worker thread, says
// "Reading the bus…" meanwhile, then lists them with their family names and a mark for a
// wrong check byte, or says that none were found, or what could not be read. The window
// goes on answering all the while; the network's timeouts bound the wait.
class BusMenu : public QMenu {
  Q_OBJECT

 public:
  explicit BusMenu(QWidget* parent);
  ~BusMenu() override;

 signals:
  // A device was chosen: its code in wire order, with the check byte as the bus gave it.
  void chosen(const orvik::RomCode& code);

 private:
  void Read();
  void ShowListing(const bus::Listing& listing);

  QFutureWatcher<bus::Listing>* reading_ = nullptr;
};

}  // namespace orvik
