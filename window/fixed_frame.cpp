#include "fixed_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "title_bar.h"
#include "x11_frame_hints.h"

namespace orvik {
namespace {

constexpr Qt::WindowStates kScreenFillingStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// A frame with the title and the close box only, of a window of fixed size.
constexpr Qt::WindowFlags kFrameFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                        Qt::MSWindowsFixedSizeDialogHint;
// No frame from the window system; Qt drops the frameless hint beside a title or a button.
constexpr Qt::WindowFlags kOwnFrameFlags =
    Qt::Window | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint;

bool OnWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

FixedFrame::FixedFrame(QWidget& window, QSize content_size)
    : QObject(&window), window_(window), content_size_(content_size) {
  if (OnWayland()) {
    title_bar_ = new TitleBar(window);
    title_bar_->setGeometry(0, 0, content_size.width(), TitleBar::kHeight);
  }
  window.setWindowFlags(title_bar_ ? kOwnFrameFlags : kFrameFlags);
  window.setFixedSize(WindowSize());
  window.installEventFilter(this);
}

QPoint FixedFrame::ContentOrigin() const {
  return {0, title_bar_ ? TitleBar::kHeight : 0};
}

QSize FixedFrame::WindowSize() const {
  return content_size_ + QSize(0, ContentOrigin().y());
}

bool FixedFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_) return false;
  switch (event->type()) {
    case QEvent::Show:
      // The native window exists and is not yet mapped: the window manager reads the
      // hints as it maps it.
      if (QWindow* handle = window_.windowHandle()) {
        connect(handle, &QWindow::windowStateChanged, this, &FixedFrame::KeepNormal,
                Qt::UniqueConnection);
        AskForMoveAndCloseOnly(*handle);
      }
      break;
    case QEvent::Resize:
      // The window manager is told the size is fixed, but some let another program resize
      // the window all the same: ask for the form's size back rather than show an empty
      // margin.
      if (window_.size() != WindowSize()) window_.resize(WindowSize());
      break;
    default:
      break;
  }
  return false;
}

// Called as the state changes: by the program's own request before it reaches the window
// system, and by the window system's report before the window draws in the new state.
void FixedFrame::KeepNormal(Qt::WindowState state) {
  if (!(state & kScreenFillingStates)) return;
  window_.setWindowState(window_.windowState() & ~kScreenFillingStates);
  QWindow* handle = window_.windowHandle();
  handle->setWindowStates(handle->windowStates() & ~kScreenFillingStates);
  // A Wayland window cannot refuse a state the compositor chose or was asked for; the
  // window it would have changed goes, and a new one in the normal state takes its place.
  if (OnWayland() && window_.isVisible()) {
    window_.hide();
    QMetaObject::invokeMethod(
        &window_, [window = &window_] { window->show(); }, Qt::QueuedConnection);
  }
}

}  // namespace orvik
