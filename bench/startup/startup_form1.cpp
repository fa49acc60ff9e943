// The calculator's start: Form1 shown, quitting after its first paint.

#include <QApplication>

#include <orvik/window/form1.h>
#include "quit_after_first_paint.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  orvik::Form1 window;
  QuitAfterFirstPaint quit(window);
  window.show();
  return app.exec();
}
