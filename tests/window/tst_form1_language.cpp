// Form1 in the user's language: Qt's own menu entries from Qt's translations (Debian's
// qt6-translations-l10n), Orvik's own from its Russian .ts, and the form's fixed captions
// as they are in every language. The expected texts are those of the translation files.

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <optional>

#include <orvik/core/rom_code_notations.h>
#include <orvik/core/text_error.h>
#include <orvik/core/written_forms.h>
#include <orvik/window/translations.h>

#include "form_driver.h"
#include "reader_words.h"
#include "rom_code_entries.h"

namespace {

struct Language {
  const char* locale;
  const char16_t* paste;          // Qt's QLineEdit context menu
  const char16_t* copy_rom_code;  // Orvik's own entry
  const char16_t* copy_rom_code_as;
  const char16_t* sysfs;      // an entry of Copy ROM code as, for 28 1D 3C 6B 05 00 00
  const char16_t* id_byte_3;  // the accessible name of Text4
  const char16_t* calculate;  // the button's accessible name; its caption stays
  const char16_t* no_code;    // the balloon at a paste of words
};

constexpr Language kLanguages[] = {
    {"ru_RU", u"В&ставить", u"Копировать ROM-код", u"Копировать ROM-код как",
     u"28-0000056b3c1d — имя в sysfs Linux", u"Байт ID 3", u"Подсчет", u"В тексте нет ROM-кода"},
    {"en_US", u"&Paste", u"Copy ROM code", u"Copy ROM code as",
     u"28-0000056b3c1d — Linux sysfs name", u"ID byte 3", u"Calculate", u"No ROM code in the text"},
    {"de_DE", u"Einf&ügen", u"ROM-Code kopieren", u"ROM-Code kopieren als",
     u"28-0000056b3c1d — Linux-sysfs-Name", u"ID-Byte 3", u"Berechnen", u"Kein ROM-Code im Text"},
    {"uk_UA", u"&Вставити", u"Копіювати ROM-код", u"Копіювати ROM-код як",
     u"28-0000056b3c1d — ім’я в sysfs Linux", u"Байт ID 3", u"Обчислити",
     u"У тексті немає ROM-коду"},
    // Qt speaks French; Orvik has no French and stays in English.
    {"fr_FR", u"Co&ller", u"Copy ROM code", u"Copy ROM code as",
     u"28-0000056b3c1d — Linux sysfs name", u"ID byte 3", u"Calculate", u"No ROM code in the text"},
    // The locale of a bare environment (LANG=C.UTF-8).
    {"C", u"&Paste", u"Copy ROM code", u"Copy ROM code as", u"28-0000056b3c1d — Linux sysfs name",
     u"ID byte 3", u"Calculate", u"No ROM code in the text"},
};

std::optional<Language> LanguageOf(const QLocale& locale) {
  for (const Language& language : kLanguages) {
    if (locale.name() == QLatin1String(language.locale)) return language;
  }
  return std::nullopt;
}

// Without the shortcut that QLineEdit writes after a tab ("&Paste\tCtrl+V").
QStringList EntryTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) {
    if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0);
  }
  return texts;
}

}  // namespace

class TestForm1Language : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();

  void speaksTheLanguage_data();
  void speaksTheLanguage();
  void followsTheSystemLocale_data();
  void followsTheSystemLocale();
  void readerWordsInEnglishAreTheReaders();

 private:
  void AddRow(const Language& language);
  void CheckLanguage();
  FormDriver driver_;
};

void TestForm1Language::cleanup() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  driver_.Stop();
}

void TestForm1Language::AddRow(const Language& language) {
  QTest::newRow(language.locale) << QString::fromUtf16(language.paste)
                                 << QString::fromUtf16(language.copy_rom_code)
                                 << QString::fromUtf16(language.copy_rom_code_as)
                                 << QString::fromUtf16(language.sysfs)
                                 << QString::fromUtf16(language.id_byte_3)
                                 << QString::fromUtf16(language.calculate)
                                 << QString::fromUtf16(language.no_code);
}

// The window, made under the installed translations: a right click into a box opens its
// menu, with Qt's entries and Orvik's.
void TestForm1Language::CheckLanguage() {
  QFETCH(QString, paste);
  QFETCH(QString, copyRomCode);
  QFETCH(QString, copyRomCodeAs);
  QFETCH(QString, sysfsEntry);
  QFETCH(QString, idByte3);
  QFETCH(QString, calculate);
  QFETCH(QString, noCode);
  QVERIFY(driver_.Start());
  driver_.Type("281d3c6b050000");
  driver_.ClickButton();
  QLineEdit* box = driver_.Box(1);
  const QPoint at = box->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
  QApplication::sendEvent(box, &event);
  const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu);
  const QStringList entries = EntryTexts(*menu);
  QVERIFY2(entries.contains(paste), qPrintable(entries.join(QStringLiteral(" | "))));
  QVERIFY2(entries.contains(copyRomCode), qPrintable(entries.join(QStringLiteral(" | "))));
  // The notations, for the code on screen.
  const QMenu* forms = nullptr;
  for (const QAction* action : menu->actions()) {
    if (action->text() == copyRomCodeAs) forms = action->menu();
  }
  QVERIFY2(forms, qPrintable(entries.join(QStringLiteral(" | "))));
  QVERIFY2(EntryTexts(*forms).contains(sysfsEntry),
           qPrintable(EntryTexts(*forms).join(QStringLiteral(" | "))));
  QCOMPARE(driver_.Box(4)->accessibleName(), idByte3);
  QCOMPARE(driver_.Button()->accessibleName(), calculate);

  // The fixed captions, whatever the language.
  QStringList captions;
  for (const char* name : {"Label1", "Label2", "Label3"}) {
    captions << driver_.Form().findChild<QLabel*>(QLatin1String(name))->text();
  }
  QCOMPARE(captions, QStringList({"Family code", "CRC", "ID"}));
  QCOMPARE(driver_.Button()->text(), QStringLiteral(u"Подсчет"));

  // Why a paste filled nothing, at the box.
  QApplication::activePopupWidget()->close();
  driver_.Box(2)->setFocus();
  QVERIFY(driver_.Insert(InsertPath::CtrlV, 2, QStringLiteral("Searching the 1-Wire LAN")));
  QTRY_COMPARE(ShownBalloon(), noCode);
}

void TestForm1Language::speaksTheLanguage_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("paste");
  QTest::addColumn<QString>("copyRomCode");
  QTest::addColumn<QString>("copyRomCodeAs");
  QTest::addColumn<QString>("sysfsEntry");
  QTest::addColumn<QString>("idByte3");
  QTest::addColumn<QString>("calculate");
  QTest::addColumn<QString>("noCode");
  for (const Language& language : kLanguages) {
    QTest::newRow(language.locale)
        << QString::fromLatin1(language.locale) << QString::fromUtf16(language.paste)
        << QString::fromUtf16(language.copy_rom_code)
        << QString::fromUtf16(language.copy_rom_code_as) << QString::fromUtf16(language.sysfs)
        << QString::fromUtf16(language.id_byte_3) << QString::fromUtf16(language.calculate)
        << QString::fromUtf16(language.no_code);
  }
}

void TestForm1Language::speaksTheLanguage() {
  QFETCH(QString, locale);
  const orvik::Translations translations{QLocale(locale)};
  CheckLanguage();
}

// One row, named for the locale the environment sets (LANG): CTest runs the Russian one as
// "followsTheSystemLocale:ru_RU" with LANG=ru_RU.UTF-8, which finds no row under another.
void TestForm1Language::followsTheSystemLocale_data() {
  QTest::addColumn<QString>("paste");
  QTest::addColumn<QString>("copyRomCode");
  QTest::addColumn<QString>("copyRomCodeAs");
  QTest::addColumn<QString>("sysfsEntry");
  QTest::addColumn<QString>("idByte3");
  QTest::addColumn<QString>("calculate");
  QTest::addColumn<QString>("noCode");
  const std::optional<Language> language = LanguageOf(QLocale::system());
  QVERIFY2(language, qPrintable("no row for " + QLocale::system().name()));
  AddRow(*language);
}

void TestForm1Language::followsTheSystemLocale() {
  const orvik::Translations translations;
  CheckLanguage();
}

// Untranslated, the window's words for why a code was not read are the reader's English, word
// for word, its names of the tools those of the table of notations, and its descriptions of
// the written forms those of their table.
void TestForm1Language::readerWordsInEnglishAreTheReaders() {
  for (std::size_t k = 0; k < orvik::kFaultWordsCount; ++k) {
    const auto words = static_cast<orvik::FaultWords>(k);
    for (const std::size_t number :
         {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{':'}}) {
      QCOMPARE(orvik::ReaderWords::Words(words, number),
               QString::fromUtf8(orvik::FaultMessage(words, number).view()));
    }
  }
  for (const orvik::RomCodeNotationRecord& record : orvik::kRomCodeNotations) {
    QCOMPARE(orvik::ReaderWords::Tool(record.notation),
             QString::fromUtf8(record.tool.data(), record.tool.size()));
  }
  for (const orvik::WrittenFormRecord& record : orvik::kWrittenForms) {
    QCOMPARE(orvik::RomCodeEntries::FormDescription(record.form),
             QString::fromUtf8(record.description.data(), record.description.size()));
  }
}

QTEST_MAIN(TestForm1Language)
#include "tst_form1_language.moc"
