#include "title_bar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace orvik {
namespace {

constexpr int kButtonSize = 22;
constexpr int kButtonMargin = (TitleBar::kHeight - kButtonSize) / 2;
static_assert(kButtonMargin > 0, "the close button fits in the bar");

}  // namespace

TitleBar::TitleBar(QWidget& window) : QWidget(&window), close_(new QToolButton(this)) {
  setObjectName(QStringLiteral("TitleBar"));
  // A right click here is no click on the window's picture.
  setContextMenuPolicy(Qt::PreventContextMenu);
  close_->setObjectName(QStringLiteral("CloseButton"));
  close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
  close_->setAutoRaise(true);
  close_->setFocusPolicy(Qt::NoFocus);
  close_->setToolTip(tr("Close"));
  close_->setAccessibleName(tr("Close"));
  connect(close_, &QToolButton::clicked, &window, &QWidget::close);
  // The window's name may change after the bar is made.
  window.installEventFilter(this);
}

void TitleBar::resizeEvent(QResizeEvent* /*event*/) {
  close_->setGeometry(width() - kButtonMargin - kButtonSize, kButtonMargin, kButtonSize,
                      kButtonSize);
}

void TitleBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QPalette& colours = palette();
  painter.fillRect(rect(), colours.color(QPalette::Window));
  painter.setPen(colours.color(QPalette::Mid));
  painter.drawLine(rect().bottomLeft(), rect().bottomRight());

  // Centred on the bar, as a window manager centres it, and clear of the button on either
  // side.
  const int side = kButtonSize + 2 * kButtonMargin;
  const QRect room = rect().adjusted(side, 0, -side, -1);
  QFont font = painter.font();
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(colours.color(isActiveWindow() ? QPalette::Active : QPalette::Disabled,
                               QPalette::WindowText));
  painter.drawText(
      room, Qt::AlignCenter,
      painter.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, room.width()));
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
  event->accept();
}

// Window managers maximise on a double click into the title; this window has one size.
void TitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
}

// The window's activation reaches its children as these two; ActivationChange only the
// window itself.
bool TitleBar::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
    update();
  }
  return QWidget::event(event);
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window() && event->type() == QEvent::WindowTitleChange) update();
  return false;
}

}  // namespace orvik
