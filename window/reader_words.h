#pragma once

#include <QCoreApplication>
#include <QString>
#include <cstddef>

#include <orvik/core/rom_code_notations.h>
#include <orvik/core/text_error.h>

namespace orvik {

// The reader's own words in the user's language: why a paste filled nothing, and whose
// notation a reading is. Untranslated, they are the reader's English (FaultMessage, the table
// of notations), word for word.
class ReaderWords {
  Q_DECLARE_TR_FUNCTIONS(orvik::ReaderWords)

 public:
  // "No ROM code: character 10 'O': not a hexadecimal digit or separator".
  static QString WhyNoCode(const TextError& error);
  // The words alone: "not a hexadecimal digit or separator".
  static QString Words(FaultWords words, std::size_t number);
  // Who writes a notation so: "OWFS", "Linux kernel".
  static QString Tool(RomCodeNotation notation);
};

}  // namespace orvik
