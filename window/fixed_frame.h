#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace orvik {

class TitleBar;

// The frame of a window of one fixed size that can be moved and closed, nothing else.
// The window manager is asked for a frame with move and close only (X11), and a request to
// maximise the window or make it full screen, from whichever side (the window system, the
// user, the program itself), is taken back at once, so the window stays as it is.
//
// Under Wayland Qt draws the frame itself, and Qt 6.4's only decoration always shows
// minimise and maximise buttons: there the window goes without Qt's frame and has a title
// bar of its own (TitleBar), with the window's name and a close button. A Wayland
// compositor must be obeyed when it makes a window maximised (its size is then the
// compositor's), which a window of one size cannot do; the window is therefore shown
// anew in its normal state before it draws again.
class FixedFrame : public QObject {
  Q_OBJECT

 public:
  // Sets up `window` to show `content_size` of its own below its title bar, if any.
  FixedFrame(QWidget& window, QSize content_size);

  // Where the window's content starts: below the title bar where it has one.
  QPoint ContentOrigin() const;
  // The whole size of the window: the content and the title bar.
  QSize WindowSize() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void KeepNormal(Qt::WindowState state);

  QWidget& window_;
  QSize content_size_;
  TitleBar* title_bar_ = nullptr;
};

}  // namespace orvik
