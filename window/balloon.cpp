#include "balloon.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

namespace orvik {
namespace {

// As long as Qt keeps a tooltip of the same text up.
int ShownMs(const QString& text) {
  constexpr int kBaseMs = 10'000;
  constexpr int kPerCharacterMs = 40;
  return kBaseMs + kPerCharacterMs * static_cast<int>(text.size());
}

QPointer<Balloon>& Shown() {
  static QPointer<Balloon> shown;
  return shown;
}

}  // namespace

Balloon::Balloon(QWidget* at, const QString& text)
    : QLabel(text, nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget) {
  // The name Qt gives its tooltips, by which the accessibility layer gives this the role of
  // one: a screen reader says it as it appears.
  setObjectName(QStringLiteral("qtooltip_label"));
  setAttribute(Qt::WA_DeleteOnClose);
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setPalette(QToolTip::palette());
  setFont(QToolTip::font());
  setAutoFillBackground(true);
  setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  setMargin(style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this) + 2);
  setWordWrap(false);
  adjustSize();
  // Below the control, kept on its screen.
  QPoint place = at->mapToGlobal(QPoint(0, at->height()));
  if (const QScreen* screen = at->screen()) {
    const QRect room = screen->availableGeometry();
    place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - width())));
    if (place.y() + height() > room.bottom())
      place.setY(at->mapToGlobal(QPoint(0, 0)).y() - height());
  }
  move(place);
  qApp->installEventFilter(this);
  connect(at, &QObject::destroyed, this, &QWidget::close);
  QTimer::singleShot(ShownMs(text), this, &QWidget::close);
}

void Balloon::Show(QWidget* at, const QString& text) {
  if (Shown()) Shown()->close();
  Shown() = new Balloon(at, text);
  Shown()->show();
}

bool Balloon::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
      close();
      break;
    default:
      break;
  }
  return QLabel::eventFilter(watched, event);
}

}  // namespace orvik
