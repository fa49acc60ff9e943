#pragma once

#include <QLocale>
#include <QTranslator>

namespace orvik {

// The user's language, installed on the application for as long as this lives: Qt's own
// strings (the boxes' Undo, Cut, Copy, Paste ...) from Qt's translations on the system,
// Orvik's menu entries and notes from the translations built into the program. The form's
// fixed captions are no translatable text and stay as they are. Make it before Form1,
// which reads its strings when it is made.
class Translations {
 public:
  explicit Translations(const QLocale& locale = QLocale());
  ~Translations();
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;

 private:
  QTranslator qt_;
  QTranslator orvik_;
};

}  // namespace orvik
