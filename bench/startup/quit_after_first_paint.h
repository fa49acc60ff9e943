#pragma once

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QWidget>
#include <cstdlib>

// Ends the process once its window's first paint has reached the display, so that a run
// measures the way from the start of the process to the first picture and nothing after it.
// Qt's teardown is no part of a start, and it is not even the same for every program: the
// font database's destructor reads the system's fonts (fontconfig's whole start, about
// 28 M instructions) where nothing read them before, which would charge a window without
// text for fonts it never drew, and make every other program look cheaper beside it.
class QuitAfterFirstPaint : public QObject {
 public:
  explicit QuitAfterFirstPaint(QWidget& window) { window.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !quitting_) {
      quitting_ = true;
      // Queued: this paint finishes and is flushed first. sync() waits until the display
      // server has it (a round trip on X11; nothing to wait for off screen).
      QMetaObject::invokeMethod(
          this,
          [] {
            QGuiApplication::sync();
            std::_Exit(EXIT_SUCCESS);
          },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool quitting_ = false;
};
