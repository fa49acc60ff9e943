#pragma once

// The ways a program asks for its own window to be maximised or made full screen, for the
// tests of a window that stays as it is whatever asks.

#include <QTest>
#include <QWidget>
#include <QWindow>

enum class StateRequest {
  WindowMaximised,    // QWindow::setWindowStates
  WindowFullScreen,   // QWindow::setWindowStates
  WindowBoth,         // QWindow::setWindowStates, both at once
  WidgetMaximised,    // QWidget::showMaximized
  WidgetFullScreen,   // QWidget::showFullScreen
  WidgetStateToggle,  // QWidget::setWindowState, as a window's own maximise button does
};
Q_DECLARE_METATYPE(StateRequest)

inline const std::pair<StateRequest, const char*> kStateRequests[] = {
    {StateRequest::WindowMaximised, "QWindow::setWindowStates(maximised)"},
    {StateRequest::WindowFullScreen, "QWindow::setWindowStates(full screen)"},
    {StateRequest::WindowBoth, "QWindow::setWindowStates(maximised | full screen)"},
    {StateRequest::WidgetMaximised, "QWidget::showMaximized"},
    {StateRequest::WidgetFullScreen, "QWidget::showFullScreen"},
    {StateRequest::WidgetStateToggle, "QWidget::setWindowState(state ^ maximised)"},
};

inline void AskFor(StateRequest request, QWidget& window) {
  switch (request) {
    case StateRequest::WindowMaximised:
      window.windowHandle()->setWindowStates(Qt::WindowMaximized);
      break;
    case StateRequest::WindowFullScreen:
      window.windowHandle()->setWindowStates(Qt::WindowFullScreen);
      break;
    case StateRequest::WindowBoth:
      window.windowHandle()->setWindowStates(Qt::WindowMaximized | Qt::WindowFullScreen);
      break;
    case StateRequest::WidgetMaximised:
      window.showMaximized();
      break;
    case StateRequest::WidgetFullScreen:
      window.showFullScreen();
      break;
    case StateRequest::WidgetStateToggle:
      window.setWindowState(window.windowState() ^ Qt::WindowMaximized);
      break;
  }
}

// Neither maximised nor full screen, as far as the widget and its window know.
inline bool InNormalState(const QWidget& window) {
  constexpr Qt::WindowStates kFilling = Qt::WindowMaximized | Qt::WindowFullScreen;
  return !(window.windowState() & kFilling) && window.windowHandle() &&
         !(window.windowHandle()->windowStates() & kFilling);
}
