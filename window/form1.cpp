#include "form1.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "box_text.h"
#include "font_fit.h"
#include "form_font.h"
#include "input_box.h"
#include "key_filter.h"
#include "rom_code_text.h"
#include "rom_crc.h"

// The resources live in this static library: without this call the linker drops them.
static void InitResources() {
  Q_INIT_RESOURCE(orvik);
}

namespace orvik {
namespace {

using namespace layout;

static_assert(kInputBoxes == kRomCodeDataBytes, "a box for each byte the check byte covers");

const QString kBackgroundResource = QStringLiteral(":/orvik/background.svg");
const QString kIconResource = QStringLiteral(":/orvik/icon.svg");

// The widest texts a box must show whole. W is wider than any hexadecimal digit, so
// whatever font stands in, every byte text fits too.
constexpr std::array<QStringView, 3> kBoxFitTexts = {u"88", u"FF", u"WW"};

struct Caption {
  const char* name;
  const char16_t* text;
  QRect rect;
  qreal points;
  bool wraps;
};

// Centred, from the top of their boxes; only "Family code" takes two lines.
constexpr Qt::Alignment kCaptionAlignment = Qt::AlignHCenter | Qt::AlignTop;
constexpr std::array<Caption, 3> kCaptions = {{
    {"Label1", u"Family code", kFamilyCaptionRect, kFamilyCaptionPoints, true},
    {"Label2", u"CRC", kCrcCaptionRect, kCrcCaptionPoints, false},
    {"Label3", u"ID", kIdCaptionRect, kIdCaptionPoints, false},
}};

QString BoxName(int index) {
  return QStringLiteral("Text%1").arg(index + 1);
}

QString BoxAccessibleName(int index) {
  if (index == 0) return QStringLiteral("Family code");
  if (index == kResultBoxIndex) return QStringLiteral("CRC");
  return QStringLiteral("ID byte %1").arg(index);
}

void SetUpRowBox(QLineEdit& box, int index) {
  box.setObjectName(BoxName(index));
  box.setAccessibleName(BoxAccessibleName(index));
  box.setGeometry(BoxRect(index));
  box.setMaxLength(kByteTextLength);
  box.setAlignment(Qt::AlignCenter);
}

int CaptionFlags(const Caption& caption) {
  return int(kCaptionAlignment) | (caption.wraps ? int(Qt::TextWordWrap) : 0);
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent), background_(kBackgroundResource, kClientSize) {
  InitResources();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Orvik"));
  setWindowIcon(QIcon(kIconResource));
  // A fixed frame with the close box only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kClientSize);

  // Made in focus order: Text1 ... Text7, Text8, Command1.
  CreateInputBoxes();
  CreateResultBox();
  CreateButton();
  CreateCaptions();
  FitFonts();
  ApplyResultColour();
  inputBoxes_.front()->setFocus();
}

void Form1::CreateInputBoxes() {
  for (int k = 0; k < kInputBoxes; ++k) {
    auto* box = new InputBox([this, k](char32_t typed) { return KeyPress(k, typed); },
                             [this, k](const QString& text) { return Paste(k, text); }, this);
    SetUpRowBox(*box, k);
    connect(box, &QLineEdit::textChanged, this, [this, k] { Change(k); });
    connect(box, &InputBox::clicked, this, [this, k] { Click(k); });
    inputBoxes_[k] = box;
  }
}

void Form1::CreateResultBox() {
  resultBox_ = new QLineEdit(this);
  SetUpRowBox(*resultBox_, kResultBoxIndex);
  resultBox_->setReadOnly(true);
}

void Form1::CreateButton() {
  command1_ = new QPushButton(QStringLiteral(u"Подсчет"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setGeometry(kButtonRect);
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
    label->setGeometry(caption.rect);
    label->setAlignment(kCaptionAlignment);
    label->setWordWrap(caption.wraps);
    captions_[i] = label;
  }
}

// Each font at its design size, or the largest size below it at which its texts show
// whole: the stand-in for MS Sans Serif is wider and taller.
void Form1::FitFonts() {
  const QSize boxRoom = LineEditTextRoom(*inputBoxes_.front());
  const QFont boxFont = LargestFittingFont(FormFont(kBoxFontPoints), [&](const QFont& font) {
    return LineFits(font, boxRoom, kBoxFitTexts);
  });
  for (QLineEdit* box : inputBoxes_) box->setFont(boxFont);
  resultBox_->setFont(boxFont);

  const QSize buttonRoom = PushButtonTextRoom(*command1_);
  command1_->setFont(LargestFittingFont(FormFont(kButtonFontPoints), [&](const QFont& font) {
    return TextFits(font, buttonRoom, command1_->text(), Qt::AlignCenter | Qt::TextShowMnemonic);
  }));

  for (std::size_t i = 0; i < kCaptions.size(); ++i) {
    const Caption& caption = kCaptions[i];
    captions_[i]->setFont(LargestFittingFont(FormFont(caption.points), [&](const QFont& font) {
      return TextFits(font, caption.rect.size(), captions_[i]->text(), CaptionFlags(caption));
    }));
  }
}

void Form1::Calculate() {
  for (InputBox* box : inputBoxes_) {
    if (box->text().isEmpty()) box->setText(ByteText(0));
  }
  // Written once as two digits; a box that already holds them is not changed.
  for (int k = 0; k < kInputBoxes; ++k) {
    romBytes_[k] = ReadBoxByte(inputBoxes_[k]->text());
    inputBoxes_[k]->setText(ByteText(romBytes_[k]));
  }
  // After the box writes, each of which marked the result stale.
  SetResultState(ResultState::Fresh);
  resultBox_->setText(ByteText(ComputeRomCrc(romBytes_)));
}

void Form1::Change(int box) {
  SetResultState(ResultState::Stale);
  if (box + 1 < kInputBoxes && inputBoxes_[box]->text().size() == kByteTextLength) {
    // As after Tab: the next box's text is selected, so typing on replaces it.
    inputBoxes_[box + 1]->setFocus(Qt::TabFocusReason);
  }
}

void Form1::Click(int box) {
  inputBoxes_[box]->setText(QString());
}

// The same for every box.
char32_t Form1::KeyPress(int /*box*/, char32_t typed) {
  return FilterTypedChar(typed);
}

// The same for every box. Each box is written as a change, so the result goes stale; the
// focus ends in Text7 as after typing the fourteen digits, also where a box already held
// its byte and so did not move it on. A wrong check byte in the text changes nothing
// here: the button computes the right one.
bool Form1::Paste(int /*box*/, const QString& text) {
  const RomCodeTextResult read = ReadRomCodeText(U16View(text));
  const RomCode* code = std::get_if<RomCode>(&read);
  if (!code) return false;
  for (int k = 0; k < kInputBoxes; ++k) inputBoxes_[k]->setText(ByteText(code->bytes[k]));
  inputBoxes_.back()->setFocus(Qt::TabFocusReason);
  return true;
}

void Form1::SetResultState(ResultState state) {
  resultState_ = state;
  ApplyResultColour();
}

void Form1::ApplyResultColour() {
  QPalette palette = resultBox_->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, ResultColour(this->palette(), group, resultState_));
  }
  resultBox_->setPalette(palette);
}

void Form1::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, background_.At(devicePixelRatioF()));
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
  const QLine bracket[] = {
      {kBracketLeft, kBracketTickBottom, kBracketLeft, kBracketTop},
      {kBracketRight, kBracketTickBottom, kBracketRight, kBracketTop},
      {kBracketLeft, kBracketTop, kBracketGapLeft, kBracketTop},
      {kBracketGapRight, kBracketTop, kBracketRight, kBracketTop},
  };
  painter.drawLines(bracket, std::size(bracket));
}

void Form1::changeEvent(QEvent* event) {
  // The result box's colour is set, not inherited, so a new system palette must be
  // applied to it in its present state.
  if (event->type() == QEvent::PaletteChange) ApplyResultColour();
  QWidget::changeEvent(event);
}

}  // namespace orvik
