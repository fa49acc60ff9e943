#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <string>
#include <variant>

#include <orvik/core/rom_code_reader.h>
#include <orvik/core/written_forms.h>
#include "usage.h"

namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

// The help's records, which --help, the manual page and the shells' completion are written
// from (romcrc's --help itself is run by tst_romcrc).
class TestRomcrcHelp : public QObject {
  Q_OBJECT

 private slots:
  void notationExamplesReadAsTheirNotation();
  void optionsHaveNamesOfTheirOwn();
  void readmeShowsTheWrittenForms();
};

// Each example of a way to write a code is read as a code, sure, in the notation its row
// names, with no wrong check byte: the help shows nothing romcrc would refuse.
void TestRomcrcHelp::notationExamplesReadAsTheirNotation() {
  for (const romcrc::NotationRow& row : romcrc::kHelp.notations) {
    orvik::FindOptions options;
    if (row.notation == orvik::RomCodeNotation::kBareId) options.family = 0x28;
    const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(row.example, options);
    const auto* found = std::get_if<orvik::FoundRomCode>(&read);
    QVERIFY2(found, qPrintable(Text(row.example)));
    QCOMPARE(found->code.notation, row.notation);
    QVERIFY2(!found->uncertain, qPrintable(Text(row.example)));
    QVERIFY2(found->verdict != orvik::CheckByteVerdict::kWrong, qPrintable(Text(row.example)));
  }
}

// Completion offers each option once, and an option is what a parser matches.
void TestRomcrcHelp::optionsHaveNamesOfTheirOwn() {
  QSet<QString> names;
  for (const romcrc::OptionRecord& option : romcrc::kHelp.options) {
    QVERIFY2(option.name.starts_with("--"), qPrintable(Text(option.name)));
    QVERIFY2(!names.contains(Text(option.name)), qPrintable(Text(option.name)));
    names.insert(Text(option.name));
    QVERIFY(!option.description.empty());
    QCOMPARE(option.argument.empty(), option.form == romcrc::ArgumentForm::kNone);
  }
}

// The README's table of romcrc --to is the table of written forms, row by row: its name, the
// example code written so, and what it is.
void TestRomcrcHelp::readmeShowsTheWrittenForms() {
  QFile readme(QStringLiteral(ORVIK_README));
  QVERIFY(readme.open(QIODevice::ReadOnly));
  static const QRegularExpression row(QStringLiteral("^\\| `([a-z-]+)` \\| `(.*)` \\| (.*) \\|$"));
  QStringList shown;
  for (const QString& line : QString::fromUtf8(readme.readAll()).split(u'\n')) {
    const QRegularExpressionMatch match = row.match(line);
    if (match.hasMatch() && orvik::FormNamed(match.captured(1).toStdString())) {
      shown << match.captured(1) + " " + match.captured(2) + " " + match.captured(3);
    }
  }
  QStringList table;
  for (const orvik::WrittenFormRecord& form : orvik::kWrittenForms) {
    table << Text(form.name) + " " + Text(orvik::ExampleOf(form.form).view()) + " " +
                 Text(form.description);
  }
  QCOMPARE(shown, table);
}

QTEST_GUILESS_MAIN(TestRomcrcHelp)
#include "tst_romcrc_help.moc"
