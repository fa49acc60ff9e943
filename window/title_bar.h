#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QToolButton;
QT_END_NAMESPACE

namespace orvik {

// The title bar a window draws for itself where the window system leaves that to it
// (Wayland): the window's name, and a close button. Dragging it moves the window; there
// is nothing to maximise, so a double click does nothing. The close button takes no focus,
// so the keyboard's way round the window stays as it is.
class TitleBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 28;

  // At the top of `window`, as wide as it.
  explicit TitleBar(QWidget& window);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QToolButton* close_;
};

}  // namespace orvik
