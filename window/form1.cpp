#include <orvik/window/form1.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include <orvik/core/key_filter.h>
#include <orvik/core/rom_code.h>
#include <orvik/core/rom_crc.h>
#include <orvik/window/font_fit.h>
#include <orvik/window/palette_contrast.h>

#include "box_text.h"
#include "context_menus.h"
#include "fixed_frame.h"
#include "input_box.h"
#include "rom_code_intake.h"
#include "svg_icon_engine.h"

namespace orvik {
namespace {

using namespace layout;

static_assert(kInputBoxes == kRomCodeDataBytes, "a box for each byte the check byte covers");

const QString kDayBackgroundResource = QStringLiteral(":/orvik/background.svg");
const QString kNightBackgroundResource = QStringLiteral(":/orvik/background_night.svg");
// The same, as the build rendered them at device pixel ratio 1.
const QString kDayBackgroundRendered = QStringLiteral(":/orvik/rendered/background.argb32");
const QString kNightBackgroundRendered = QStringLiteral(":/orvik/rendered/background_night.argb32");
const QString kIconResource = QStringLiteral(":/orvik/icon.svg");
const QString kIconRendered = QStringLiteral(":/orvik/rendered/icon-%1.argb32");

// The widest texts a box must show whole. W is wider than any hexadecimal digit, so
// whatever font stands in, every byte text fits too.
constexpr std::array<QStringView, 3> kBoxFitTexts = {u"88", u"FF", u"WW"};

// Centred, from the top of their boxes.
constexpr Qt::Alignment kCaptionAlignment = Qt::AlignHCenter | Qt::AlignTop;

QString BoxName(int index) {
  return QStringLiteral("Text%1").arg(index + 1);
}

QString BoxAccessibleName(int index) {
  if (index == 0) return QStringLiteral("Family code");
  if (index == kResultBoxIndex) return QStringLiteral("CRC");
  return Form1::tr("ID byte %1").arg(index);
}

void SetUpRowBox(QLineEdit& box, int index, QPoint origin) {
  box.setObjectName(BoxName(index));
  box.setAccessibleName(BoxAccessibleName(index));
  box.setGeometry(BoxRect(index).translated(origin));
  box.setMaxLength(kByteTextLength);
  box.setAlignment(Qt::AlignCenter);
}

int CaptionFlags(const Caption& caption) {
  return int(kCaptionAlignment) | (caption.wraps ? int(Qt::TextWordWrap) : 0);
}

// The form's typeface: MS Sans Serif, bold. Where it is missing (on Linux it always is)
// the platform's sans-serif bold stands in.
QFont FormFont(qreal point_size) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setBold(true);
  font.setPointSizeF(point_size);
  return font;
}

// RomBytes with their check byte, as the button calculates them.
RomCode CalculatedCode(std::span<const std::uint8_t, kRomCodeDataBytes> rom_bytes) {
  RomCode code;
  std::copy(rom_bytes.begin(), rom_bytes.end(), code.bytes.begin());
  code.check_byte = ComputeRomCrc(rom_bytes);
  return code;
}

}  // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent),
      day_background_(kDayBackgroundResource, kClientSize, kDayBackgroundRendered),
      night_background_(kNightBackgroundResource, kClientSize, kNightBackgroundRendered) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Orvik"));
  setWindowIcon(QIcon(new SvgIconEngine(kIconResource, kIconRendered)));
  // A fixed frame with the close box only; the form below its title bar, where it has one.
  origin_ = (new FixedFrame(*this, kClientSize))->ContentOrigin();

  // Made in focus order: Text1 ... Text7, Text8, Command1.
  CreateInputBoxes();
  CreateResultBox();
  CreateButton();
  CreateCaptions();
  // The boxes' handlers write the result box: connected once it exists.
  ConnectInputBoxes();
  CreateWholeCodeIntake();
  CreateContextMenuKey();
  FitFonts();
  ApplyResultColour();
  text_.front()->setFocus();
}

void Form1::CreateInputBoxes() {
  for (int k = 0; k < kInputBoxes; ++k) {
    auto* box = new InputBox([this, k](char32_t typed) { return KeyPress(k, typed); },
                             [this, k](const QString& text) { return Paste(k, text); }, this);
    SetUpRowBox(*box, k, origin_);
    text_[k] = box;
  }
}

void Form1::ConnectInputBoxes() {
  for (int k = 0; k < kInputBoxes; ++k) {
    connect(text_[k], &QLineEdit::textChanged, this, [this, k] { Change(k); });
    connect(text_[k], &InputBox::clicked, this, [this, k] { Click(k); });
  }
}

void Form1::CreateResultBox() {
  text8_ = new QLineEdit(this);
  SetUpRowBox(*text8_, kResultBoxIndex, origin_);
  text8_->setReadOnly(true);
}

void Form1::CreateButton() {
  command1_ = new QPushButton(QStringLiteral(u"Подсчет"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  // The caption is the form's and stays; what it does is said in the user's language.
  command1_->setAccessibleName(tr("Calculate"));
  command1_->setGeometry(kButtonRect.translated(origin_));
  // Enter in a box must never press it.
  command1_->setAutoDefault(false);
  command1_->setDefault(false);
  connect(command1_, &QPushButton::clicked, this, &Form1::Calculate);
}

void Form1::CreateCaptions() {
  for (std::size_t i = 0; i < kCaptions.size(); ++i) {
    const Caption& caption = kCaptions[i];
    auto* label = new QLabel(QString::fromUtf16(caption.text), this);
    label->setObjectName(QLatin1String(caption.name));
    label->setGeometry(caption.rect.translated(origin_));
    label->setAlignment(kCaptionAlignment);
    label->setWordWrap(caption.wraps);
    label_[i] = label;
  }
}

// Each font at its design size, or the largest size below it at which its texts show
// whole: the stand-in for MS Sans Serif is wider and taller. Every size measured loads a
// font engine, so the boxes' texts are first measured in the button's font, which is
// loaded for the button anyway, rather than at a design size that does not fit. The
// button's and the captions' fixed texts are drawn in the stand-in's face alone where it
// holds them, so that the button's Cyrillic asks no search of the system's fonts for that
// script; the boxes keep Qt's merging, as an input method may show any text in them.
void Form1::FitFonts() {
  const QSize button_room = PushButtonTextRoom(*command1_);
  const QFont button_font = LargestFittingFont(
      InItsOwnFace(FormFont(kButtonFontPoints), command1_->text()), [&](const QFont& font) {
        return TextOverfill(font, button_room, command1_->text(),
                            Qt::AlignCenter | Qt::TextShowMnemonic);
      });
  command1_->setFont(button_font);

  const QSize box_room = LineEditTextRoom(*text_.front());
  const QFont box_font = LargestFittingFont(
      FormFont(kBoxFontPoints),
      [&](const QFont& font) { return LineOverfill(font, box_room, kBoxFitTexts); }, button_font);
  for (QLineEdit* box : text_) box->setFont(box_font);
  text8_->setFont(box_font);

  for (std::size_t i = 0; i < kCaptions.size(); ++i) {
    const Caption& caption = kCaptions[i];
    const QString& text = label_[i]->text();
    label_[i]->setFont(
        LargestFittingFont(InItsOwnFace(FormFont(caption.points), text), [&](const QFont& font) {
          return TextOverfill(font, caption.rect.size(), text, CaptionFlags(caption));
        }));
  }
}

void Form1::Calculate() {
  for (InputBox* box : text_) {
    if (box->text().isEmpty()) box->setText(qt::FormatByteText(0));
  }
  // Written once as two digits; a box that already holds them is not changed.
  for (int k = 0; k < kInputBoxes; ++k) {
    rom_bytes_[k] = ParseBoxByte(text_[k]->text());
    text_[k]->setText(qt::FormatByteText(rom_bytes_[k]));
  }
  // After the box writes, each of which marked the result stale.
  SetResultState(ResultState::kFresh);
  const RomCode calculated = CalculatedCode(rom_bytes_);
  text8_->setText(qt::FormatByteText(*calculated.check_byte));
  intake_->Calculated(calculated);
}

void Form1::Change(int box) {
  SetResultState(ResultState::kStale);
  // An undo (after which there is something to redo) gives the box its text back and
  // leaves the focus where the user is undoing.
  if (box + 1 < kInputBoxes && text_[box]->text().size() == kByteTextLength &&
      !text_[box]->isRedoAvailable()) {
    // As after Tab: the next box's text is selected, so typing on replaces it.
    text_[box + 1]->setFocus(Qt::TabFocusReason);
  }
}

void Form1::Click(int box) {
  text_[box]->Empty();
}

// The same for every box.
char32_t Form1::KeyPress(int /*box*/, char32_t typed) {
  return FilterTypedChar(typed);
}

bool Form1::Paste(int box, const QString& text) {
  return intake_->Paste(box, text);
}

void Form1::CreateWholeCodeIntake() {
  intake_ = new RomCodeIntake(text_, *text8_, this);
  // A click into the box emptied it for the paste, which then filled nothing.
  connect(intake_, &RomCodeIntake::choiceDeclined, this,
          [this](int box) { text_[box]->UndoEmptying(); });
  std::vector<QLineEdit*> boxes(text_.begin(), text_.end());
  boxes.push_back(text8_);
  menus_ = new ContextMenus(*this, boxes, *intake_, [this]() -> std::optional<RomCode> {
    if (result_state_ != ResultState::kFresh) return std::nullopt;
    return CalculatedCode(rom_bytes_);
  });
}

// The Menu key's context menu comes from the window system; Shift+F10, the same key where
// a keyboard has no Menu key, opens it as Qt opens that one: for the control with the focus,
// at its text cursor.
void Form1::CreateContextMenuKey() {
  auto* key = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
  connect(key, &QShortcut::activated, this, [this] {
    QWidget* focus = focusWidget() ? focusWidget() : this;
    const QPoint at = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
    QCoreApplication::sendEvent(focus, &event);
  });
}

// A stale result says so to whoever cannot see its colours too; a fresh one's note is the
// calculation's (RomCodeIntake::Calculated).
void Form1::SetResultState(ResultState state) {
  result_state_ = state;
  ApplyResultColour();
  const QString note = state == ResultState::kStale && !text8_->text().isEmpty()
                           ? tr("Out of date: the code has changed. Press %1 to calculate "
                                "its check byte.")
                                 .arg(command1_->text())
                           : QString();
  text8_->setToolTip(note);
  text8_->setAccessibleDescription(note);
}

// Taken from the palette every time, so the result box follows the system colours:
// fresh shows as the background of text boxes with their text; stale as the button face,
// where that differs from it enough to be seen, with the text dimmed as a placeholder is.
void Form1::ApplyResultColour() {
  const QPalette& colours = this->palette();
  QPalette palette = text8_->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool fresh = result_state_ == ResultState::kFresh;
    palette.setColor(
        group, QPalette::Base,
        fresh ? colours.color(group, QPalette::Base) : StaleResultColour(colours, group));
    palette.setColor(
        group, QPalette::Text,
        fresh ? colours.color(group, QPalette::Text) : StaleResultTextColour(colours, group));
  }
  text8_->setPalette(palette);
}

void Form1::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.translate(origin_);
  BackgroundPicture& background =
      HasLightWindowText(palette()) ? night_background_ : day_background_;
  painter.drawPixmap(0, 0, background.At(devicePixelRatioF()));
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
  painter.drawLines(kBracketLines.data(), int(kBracketLines.size()));
}

void Form1::changeEvent(QEvent* event) {
  // The result box's colour is set, not inherited, so a new system palette must be
  // applied to it in its present state.
  if (event->type() == QEvent::PaletteChange) ApplyResultColour();
  QWidget::changeEvent(event);
}

}  // namespace orvik
