// The calculator's start, as app/main.cpp makes it: the user's language and Form1 shown,
// quitting after its first paint.

#include <QApplication>

#include <orvik/window/form1.h>
#include <orvik/window/translations.h>
#include "quit_after_first_paint.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const orvik::Translations translations;
  orvik::Form1 window;
  QuitAfterFirstPaint quit(window);
  window.show();
  return app.exec();
}
