#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QDialogButtonBox;
class QLabel;
class QLineEdit;
QT_END_NAMESPACE

namespace orvik {

// The owservers that Read from the 1-Wire bus lists, as the user names them: HOST[:PORT],
// several separated by blanks or commas, kept for the next runs (SaveOwservers). The names
// are read as they are typed, and OK takes them only when every one is an address; left
// empty, the default is read again. Where ORVIK_OWSERVER names owservers, it says that
// those are read instead.
class OwserverDialog : public QDialog {
  Q_OBJECT

 public:
  explicit OwserverDialog(QWidget* parent);

 private:
  void Check();

  QLineEdit* names_;
  QLabel* problem_;
  QDialogButtonBox* buttons_;
};

}  // namespace orvik
