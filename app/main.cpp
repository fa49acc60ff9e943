#include <QApplication>

#include "app_identity.h"
#include "form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  orvik::SetApplicationIdentity();
  orvik::Form1 window;
  window.show();
  return app.exec();
}
