// What the first text in a window costs: the bare window with one caption, whose first
// paint makes Qt read the system's fonts (fontconfig) and load a font. Form1 pays this too,
// so the gap between the bare window and this one is no part of Form1's own cost.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <orvik/window/form1_layout.h>
#include "quit_after_first_paint.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Orvik"));
  window.setFixedSize(orvik::layout::kClientSize);
  QLabel caption(QStringLiteral("ID"), &window);
  caption.setGeometry(orvik::layout::kCaptions.back().rect);
  QuitAfterFirstPaint quit(window);
  window.show();
  return app.exec();
}
