#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include <orvik/window/background_picture.h>
#include <orvik/window/form1_layout.h>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

namespace orvik {

class ContextMenus;
class InputBox;
class RomCodeIntake;

// The calculator window: seven input boxes for the family code and the six ID bytes,
// the result box, the calculate button and the captions, over a picture of hills by day,
// or by night where the palette writes light text.
class Form1 : public QWidget {
  Q_OBJECT

 public:
  explicit Form1(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Stale: an input box changed since the last calculation. Fresh: set by the calculation.
  enum class ResultState { kStale, kFresh };

  // The Click of Command1: normalises the seven boxes, shows their CRC as fresh.
  void Calculate();
  // The handlers of input box `box` (0 for Text1).
  void Change(int box);
  void Click(int box);
  char32_t KeyPress(int box, char32_t typed);
  // Text pasted or dropped into box `box`; true when it was taken whole (RomCodeIntake),
  // false when it goes through the key filter into the box.
  bool Paste(int box, const QString& text);

  void CreateInputBoxes();
  void CreateResultBox();
  void CreateButton();
  void CreateCaptions();
  void ConnectInputBoxes();
  void FitFonts();
  void SetResultState(ResultState state);
  void ApplyResultColour();
  void CreateWholeCodeIntake();
  void CreateContextMenuKey();

  // Controls carry their names in the form: text_[0] is Text1, label_[0] is Label1.
  std::array<InputBox*, layout::kInputBoxes> text_{};
  QLineEdit* text8_ = nullptr;
  QPushButton* command1_ = nullptr;
  std::array<QLabel*, layout::kCaptions.size()> label_{};
  // Where the form starts in the window, below the title bar where it has one.
  QPoint origin_;

  std::array<std::uint8_t, layout::kInputBoxes> rom_bytes_{};
  ResultState result_state_ = ResultState::kStale;
  // Whole codes pasted, dropped or read from the bus; the context menus' entries.
  RomCodeIntake* intake_ = nullptr;
  ContextMenus* menus_ = nullptr;
  // By day behind dark captions, by night behind light ones; each rendered when first shown.
  BackgroundPicture day_background_;
  BackgroundPicture night_background_;
};

}  // namespace orvik
