#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "background_picture.h"
#include "form1_layout.h"
#include "result_colour.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvik {

class InputBox;

// The calculator window: seven input boxes for the family code and the six ID bytes,
// the result box, the calculate button and the captions, over a picture of hills.
class Form1 : public QWidget {
  Q_OBJECT

 public:
  explicit Form1(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The Click of Command1: normalises the seven boxes, shows their CRC as fresh.
  void Calculate();
  // The handlers of input box `box` (0 for Text1).
  void Change(int box);
  void Click(int box);
  char32_t KeyPress(int box, char32_t typed);
  // Text pasted or dropped into box `box`; true when it was a whole ROM code, which
  // then fills all seven boxes.
  bool Paste(int box, const QString& text);

  void CreateInputBoxes();
  void CreateResultBox();
  void CreateButton();
  void CreateCaptions();
  void FitFonts();
  void SetResultState(ResultState state);
  void ApplyResultColour();

  std::array<InputBox*, layout::kInputBoxes> inputBoxes_{};
  QLineEdit* resultBox_ = nullptr;
  QPushButton* command1_ = nullptr;
  std::array<QLabel*, 3> captions_{};
  std::array<std::uint8_t, layout::kInputBoxes> romBytes_{};
  ResultState resultState_ = ResultState::Stale;
  BackgroundPicture background_;
};

}  // namespace orvik
