/*
 * Builds the dialog that edits the saved owserver list and keeps a list with a malformed name from
 * being saved. Each change of the text runs Check, which has ReadOwserverNames parse the names,
 * shows the first error and disables OK while there is one. Accepting stores the text through
 * SaveOwservers before the dialog closes; cancelling leaves the setting as it was.
 */
#include "owserver_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <orvik/bus/server_address.h>

#include "bus_sources.h"
#include "owserver_setting.h"

namespace orvik {
namespace {

constexpr int kNamesWidthInCharacters = 48;

// Taken from a default-constructed address, so the explanation and the placeholder always name the
// same default.
QString DefaultOwserver() {
  return QString::fromStdString(bus::ServerAddress{}.Text());
}

}  // namespace

OwserverDialog::OwserverDialog(QWidget* parent)
    : QDialog(parent),
      names_(new QLineEdit(this)),
      problem_(new QLabel(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
  setObjectName(QStringLiteral("OwserverDialog"));
  setWindowTitle(tr("owserver address"));
  auto* explanation = new QLabel(
      tr("The owservers to read the 1-Wire bus from, as HOST[:PORT], several separated by "
         "blanks or commas. Left empty: %1.")
          .arg(DefaultOwserver()),
      this);
  explanation->setWordWrap(true);
  explanation->setBuddy(names_);
  names_->setObjectName(QStringLiteral("OwserverNames"));
  names_->setAccessibleName(tr("owserver addresses"));
  names_->setPlaceholderText(DefaultOwserver());
  names_->setText(SavedOwservers().value_or(QString()));
  problem_->setObjectName(QStringLiteral("OwserverProblem"));
  problem_->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(explanation);
  layout->addWidget(names_);
  layout->addWidget(problem_);
  // A variable that is set but blank still counts as set here, and its list is shown as "none".
  if (qEnvironmentVariableIsSet(kOwserverVariable)) {
    const QString named = qEnvironmentVariable(kOwserverVariable);
    auto* overridden =
        new QLabel(tr("%1 is set, and the bus menu reads its owservers instead: %2.")
                       .arg(QString::fromLatin1(kOwserverVariable),
                            named.trimmed().isEmpty() ? tr("none") : named.trimmed()),
                   this);
    overridden->setObjectName(QStringLiteral("OwserverOverridden"));
    overridden->setWordWrap(true);
    layout->addWidget(overridden);
  }
  layout->addWidget(buttons_);
  // Room for a few names, and the window's height follows the lines a problem takes.
  names_->setMinimumWidth(names_->fontMetrics().averageCharWidth() * kNamesWidthInCharacters);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(names_, &QLineEdit::textChanged, this, &OwserverDialog::Check);
  connect(buttons_, &QDialogButtonBox::accepted, this, [this] {
    SaveOwservers(names_->text());
    accept();
  });
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The saved text went in before textChanged was connected, so the first check is made by hand;
  // without it a saved list that does not parse would leave OK enabled.
  Check();
}

// The first name that is no address, in the parser's own words.
void OwserverDialog::Check() {
  QString problem;
  // Empty text gives no names, so no problem is found and OK stays enabled.
  for (const OwserverName& name : ReadOwserverNames(names_->text())) {
    if (const auto* error = std::get_if<bus::AddressError>(&name.address)) {
      // Both arguments go into one arg call, so a typed name such as %2 is not taken for a place
      // marker.
      problem = tr("\"%1\" is no owserver address: %2")
                    .arg(name.name, QString::fromStdString(error->message));
      break;
    }
  }
  problem_->setText(problem);
  // Hidden when empty, so that the layout keeps no row for it.
  problem_->setVisible(!problem.isEmpty());
  names_->setAccessibleDescription(problem);
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}

}  // namespace orvik
