#pragma once

#include <QLabel>
#include <QString>

namespace orvik {

// A balloon at a control, drawn as a tooltip is, that says what the window made of the user's
// text. Unlike a tooltip it stays while the focus moves (the menu a paste came from closes
// after it shows) and goes with the next key or click, or once there was time to read it.
class Balloon : public QLabel {
  Q_OBJECT

 public:
  // Below `at`, in place of any balloon still up.
  static void Show(QWidget* at, const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Balloon(QWidget* at, const QString& text);
};

}  // namespace orvik
