// What any Qt window costs: a bare QWidget of Form1's size, quitting after its first paint.

#include <QApplication>
#include <QWidget>

#include <orvik/window/form1_layout.h>
#include "quit_after_first_paint.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Orvik"));
  window.setFixedSize(orvik::layout::kClientSize);
  QuitAfterFirstPaint quit(window);
  window.show();
  return app.exec();
}
