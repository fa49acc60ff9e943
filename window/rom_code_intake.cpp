#include "rom_code_intake.h"

#include <QLineEdit>
#include <QMenu>
#include <memory>

#include <orvik/core/byte_text.h>

#include "balloon.h"
#include "box_text.h"
#include "input_box.h"
#include "paste_reading.h"
#include "reader_words.h"
#include "rom_code_entries.h"

namespace orvik {
namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

void Describe(QLineEdit& box, const QString& note) {
  box.setToolTip(note);
  box.setAccessibleDescription(note);
}

}  // namespace

RomCodeIntake::RomCodeIntake(const InputBoxes& inputs, QLineEdit& result, QObject* parent)
    : QObject(parent), inputs_(inputs), result_(result) {
  connect(inputs_.front(), &QLineEdit::textChanged, this, &RomCodeIntake::NameFamily);
}

bool RomCodeIntake::Paste(int box, const QString& text) {
  std::visit(
      Overloaded{
          [&](const PastedCode& pasted) { Fill(pasted.code, Source::kPaste, box); },
          [&](const PastedChoice& choice) { OfferChoice(box, choice); },
          [&](const PastedNothing& nothing) { Tell(box, ReaderWords::WhyNoCode(nothing.error)); },
          [&](const PastedByte& byte) { inputs_[box]->InsertFiltered(byte.digits); },
      },
      ReadPaste(text));
  return true;
}

// At the box, in a balloon, once the paste is over: after the menu it may have come from.
void RomCodeIntake::Tell(int box, const QString& text) {
  QMetaObject::invokeMethod(
      this, [this, box, text] { Balloon::Show(inputs_[box], text); }, Qt::QueuedConnection);
}

// Opened, not run: the window goes on answering, and the choice arrives as a signal.
void RomCodeIntake::OfferChoice(int box, const PastedChoice& choice) {
  InputBox* at = inputs_[box];
  auto* menu = new QMenu(at);
  menu->setObjectName(QStringLiteral("PastedCodes"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  RomCodeEntries::AddNote(*menu, choice.two_readings ? tr("The pasted text reads as either code:")
                                                     : tr("Codes in the pasted text:"));
  for (const OfferedRomCode& offered : choice.codes) {
    QAction* entry = RomCodeEntries::Add(
        *menu, offered.code,
        offered.uncertain ? RomCodeEntries::Reading::kOneOfTwo : RomCodeEntries::Reading::kSure);
    connect(entry, &QAction::triggered, this,
            [this, box, code = offered.code] { Fill(code, Source::kPaste, box); });
  }
  if (choice.more) RomCodeEntries::AddNote(*menu, tr("More codes in the text are not listed."));
  // A menu hides before its entry is triggered: whether one was is known after.
  auto chosen = std::make_shared<bool>(false);
  connect(menu, &QMenu::triggered, this, [chosen] { *chosen = true; });
  connect(menu, &QMenu::aboutToHide, this, [this, box, chosen] {
    QMetaObject::invokeMethod(
        this,
        [this, box, chosen] {
          if (!*chosen) emit choiceDeclined(box);
        },
        Qt::QueuedConnection);
  });
  menu->popup(at->mapToGlobal(QPoint(0, at->height())));
}

void RomCodeIntake::Fill(const RomCode& code, Source source, int box) {
  for (int k = 0; k < layout::kInputBoxes; ++k) {
    inputs_[k]->setText(qt::FormatByteText(code.bytes[k]));
  }
  // Also where a box already held its byte, and so did not move the focus on.
  inputs_.back()->setFocus(Qt::TabFocusReason);
  filled_ = code;
  filled_from_ = source;
  // Said now, not only after the calculation: the user may be about to write it to a key.
  if (code.Verdict() == CheckByteVerdict::kWrong) {
    Tell(box, CheckByteNote(*code.check_byte, code.RightCheckByte()));
  }
}

void RomCodeIntake::Calculated(const RomCode& calculated) {
  const bool noted = filled_ && filled_->check_byte && filled_->bytes == calculated.bytes;
  Describe(result_,
           noted ? CheckByteNote(*filled_->check_byte, *calculated.check_byte) : QString());
}

QString RomCodeIntake::CheckByteNote(std::uint8_t given, std::uint8_t right) const {
  const QString given_text = qt::FormatByteText(given);
  const QString right_text = qt::FormatByteText(right);
  if (filled_from_ == Source::kBus) {
    return given == right ? tr("The check byte read from the bus, %1, is right.").arg(given_text)
                          : tr("The check byte read from the bus, %1, is wrong: a bad read. "
                               "The right one is %2.")
                                .arg(given_text, right_text);
  }
  return given == right ? tr("The pasted check byte %1 is right.").arg(given_text)
                        : tr("The pasted check byte %1 is wrong; the right one is %2.")
                              .arg(given_text, right_text);
}

// Only a whole byte names a family: the first digit of two is no family code yet.
void RomCodeIntake::NameFamily() {
  InputBox& box = *inputs_.front();
  QString note;
  if (box.text().size() == kByteTextLength) {
    const QString family = RomCodeEntries::FamilyText(ParseBoxByte(box.text()));
    if (!family.isEmpty()) note = tr("Family %1: %2").arg(box.text(), family);
  }
  Describe(box, note);
}

}  // namespace orvik
