// The settings editor's window as a user meets it: what it shows for the
// stored settings, what "確定" leaves where the GUI program reads it, and
// that "取消", the close box, Enter and Esc write nothing.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <array>
#include <functional>
#include <memory>

#include "foundation/settings.h"
#include "gui_test_support.h"
#include "mainwindow/main_settings.h"
#include "settings_editor/frm_dxfini.h"

using qxgui::AppSettings;
using qxregied::frm_dxfini;

namespace {

const char* const kTextKeys[10] = {"CellParam1", "CellParam2", "CellParam3", "CellParam4", "CellParam5",
                                   "TextParam1", "TextParam2", "TextParam3", "TextParam4", "TextParam5"};
struct SwitchKey {
  const QString& section;
  const char* key;
};
const SwitchKey kSwitchKeys[4] = {{qxgui::kSectionDxf, "Polyline"},
                                  {qxgui::kSectionDxf, "Polychar"},
                                  {qxgui::kSectionDxf, "PolylineSwell"},
                                  {qxgui::kSectionTxtEditor, "AtOnceDisplay"}};

// Box i of ten: Text1(1..5), then Text2(1..5).
QLineEdit* box(frm_dxfini& form, int i) {
  return i <= 5 ? form.Text1[static_cast<size_t>(i)] : form.Text2[static_cast<size_t>(i - 5)];
}

std::unique_ptr<frm_dxfini> openEditor() {
  auto form = std::make_unique<frm_dxfini>();
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  qxtest::showActive(form.get());
  return form;
}

// Replaces the box's text by typing, as a user does.
void retype(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  if (text.toLatin1() == text.toUtf8())
    QTest::keyClicks(edit, text);
  else
    edit->insert(text);  // as an input method commits it
}

QString stored(const QString& section, const char* key) { return AppSettings().text(section, QLatin1String(key), QStringLiteral("<none>")); }

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// The settings file as the user left it; its path.
QString writeSettingsFile(const QByteArray& bytes) {
  const QString path = AppSettings().fileName();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile ini(path);
  if (ini.open(QIODevice::WriteOnly)) ini.write(bytes);
  return path;
}

// The GUI program over the same settings: what it reads at its start and
// writes back at its exit (its user's changes made on the held values).
struct RunningProgram {
  qxgui::MainSettings settings;
  RunningProgram() { qxgui::get_inifile(settings, nullptr); }
  void exit() { qxgui::put_inifile(settings, settings.treeMode, settings.pageRowsText, nullptr); }
};

// The settings file after a run of each program with its defaults: every
// key each of them writes.
void writeSettingsOfEarlierRuns() {
  RunningProgram().exit();
  auto form = openEditor();
  QTest::mouseClick(form->Command1[1], Qt::LeftButton);
}

}  // namespace

class TestFrmDxfini : public QObject {
  Q_OBJECT

 private slots:
  // Without stored settings the window shows the defaults, and 確定 as it
  // opened writes none of them: the program takes the same defaults.
  void emptySettingsShowDefaultsAndTheProgramTakesThemAfterConfirm() {
    qxtest::SettingsSandbox sandbox;
    auto form = openEditor();
    QCOMPARE(form->windowTitle(), QStringLiteral("QUIMBLEXの設定変更"));
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(QApplication::focusWidget(), form->Command1[1]);
    const QStringList defaults = {"20", "10", "30", "6", "5", "3.5", "0.7", "3.5", "0.7", "1"};
    for (int i = 1; i <= 10; ++i) QCOMPARE(box(*form, i)->text(), defaults[i - 1]);
    for (int i = 1; i <= 4; ++i) QVERIFY(form->OptYes[static_cast<size_t>(i)]->isChecked());

    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    QVERIFY(!form->isVisible());
    for (int i = 0; i < 10; ++i) QCOMPARE(stored(qxgui::kSectionDxf, kTextKeys[i]), QStringLiteral("<none>"));
    for (const SwitchKey& item : kSwitchKeys) QCOMPARE(stored(item.section, item.key), QStringLiteral("<none>"));
    // The GUI program takes the values the editor showed.
    qxgui::MainSettings settings;
    qxgui::get_inifile(settings, nullptr);
    const std::array<double, 10> reals = {20, 10, 30, 6, 5, 3.5, 0.7, 3.5, 0.7, 1};
    QCOMPARE(settings.dxf.reals, reals);
    QCOMPARE(settings.dxf.flags[0], 7);
    QCOMPARE(settings.dxf.flags[1], 1);
    QVERIFY(settings.result.AtOnceDisplay);
  }

  void storedSwitchSelectsAnOption_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("first");
    QTest::newRow("yes") << "yes" << true;
    QTest::newRow("Yes") << "Yes" << true;
    QTest::newRow("blanks around YES") << " YES " << true;
    QTest::newRow("no") << "no" << false;
    QTest::newRow("y") << "y" << false;
    QTest::newRow("1") << "1" << false;
    QTest::newRow("empty") << "" << false;
  }
  void storedSwitchSelectsAnOption() {
    QFETCH(QString, value);
    QFETCH(bool, first);
    qxtest::SettingsSandbox sandbox;
    {
      AppSettings store;
      for (const SwitchKey& item : kSwitchKeys) store.setText(item.section, QLatin1String(item.key), value);
    }
    auto form = openEditor();
    for (int i = 1; i <= 4; ++i) {
      QCOMPARE(form->OptYes[static_cast<size_t>(i)]->isChecked(), first);
      QCOMPARE(form->OptNo[static_cast<size_t>(i)]->isChecked(), !first);
    }
    // Confirmed as it opened: each switch stays in the file's words.
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    for (const SwitchKey& item : kSwitchKeys) QCOMPARE(stored(item.section, item.key), value);
    // Each switch turned: the editor's own words.
    auto again = openEditor();
    for (int i = 1; i <= 4; ++i) QTest::mouseClick((first ? again->OptNo : again->OptYes)[static_cast<size_t>(i)], Qt::LeftButton);
    QTest::mouseClick(again->Command1[1], Qt::LeftButton);
    for (const SwitchKey& item : kSwitchKeys)
      QCOMPARE(stored(item.section, item.key), first ? QStringLiteral("No") : QStringLiteral("Yes"));
  }

  void textsAreTrimmedAndStoredAsTyped() {
    qxtest::SettingsSandbox sandbox;
    AppSettings().setText(qxgui::kSectionDxf, QStringLiteral("CellParam1"), QStringLiteral("  12.5 "));
    auto form = openEditor();
    QCOMPARE(form->Text1[1]->text(), QStringLiteral("12.5"));
    retype(form->Text1[3], QStringLiteral(" 7 "));
    retype(form->Text2[1], QStringLiteral(" 1e2 "));
    QTest::mouseClick(form->OptNo[2], Qt::LeftButton);
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    // Untouched, the stored text stays as it stands.
    QCOMPARE(stored(qxgui::kSectionDxf, "CellParam1"), QStringLiteral("  12.5 "));
    QCOMPARE(stored(qxgui::kSectionDxf, "CellParam3"), QStringLiteral("7"));
    QCOMPARE(stored(qxgui::kSectionDxf, "TextParam1"), QStringLiteral("1e2"));
    QCOMPARE(stored(qxgui::kSectionDxf, "Polychar"), QStringLiteral("No"));

    auto again = openEditor();
    QCOMPARE(again->Text2[1]->text(), QStringLiteral("1e2"));
    QVERIFY(again->OptNo[2]->isChecked());
  }

  // A size that begins with no number (letters, an emptied box, full-width
  // digits), which the program would take as 0, is refused in its box, in each of the ten:
  // one box naming the field, the window stays with the field focused and
  // its text selected, and the settings file is as it was. A stored one,
  // untouched, is refused as well, and the program at its start names it
  // and takes its standard value. Before, "abc" was written, and the
  // program started without a word and took 0 for the size.
  void aSizeThatIsNoNumberIsRefusedInItsBox() {
    const char* const captions[10] = {"ライン名欄の幅",     "項目名欄の幅",
                                      "数値欄の幅",         "クロス名欄の高さ",
                                      "数値欄の高さ",       "平面図上線名の高さ",
                                      "平面図上線名Ｘ方向相対尺度", "表中数値の高さ",
                                      "表中数値のＸ方向相対尺度",   "表中数値と罫線のＸ方向離れ量"};
    const char* const defaults[10] = {"20", "10", "30", "6", "5", "3.5", "0.7", "3.5", "0.7", "1"};
    const char* const texts[] = {"abc", "", "３.５", "e5", ".", "-", "+."};
    qxtest::SettingsSandbox sandbox;
    qxtest::MessageRecorder boxes;
    const QString path = writeSettingsFile("[DXF]\r\nCellParam3=31\r\n");
    const QByteArray before = fileBytes(path);
    const QString refused = QStringLiteral("は、数値で入力して下さい。");
    for (int i = 1; i <= 10; ++i)
      for (const char* text : texts) {
        const QByteArray what = QByteArray(kTextKeys[i - 1]) + "=" + text;
        auto form = openEditor();
        retype(box(*form, i), QString::fromUtf8(text));
        boxes.clear();
        QTest::mouseClick(form->Command1[1], Qt::LeftButton);
        QVERIFY2(boxes.texts() == QStringList{QString::fromUtf8(captions[i - 1]) + refused}, what);
        QVERIFY2(boxes.shown.front().title == QStringLiteral("QUIMBLEXの設定変更"), what);
        QVERIFY2(form->isVisible(), what);
        QVERIFY2(QApplication::focusWidget() == box(*form, i) && box(*form, i)->selectedText() == box(*form, i)->text(),
                 what);
        QVERIFY2(fileBytes(path) == before, what);
      }
    // Stored by hand, each key in its turn: the program's start names it
    // with its standard value, and the editor refuses it untouched.
    for (int i = 1; i <= 10; ++i) {
      const QByteArray what = QByteArray(kTextKeys[i - 1]) + "=abc";
      writeSettingsFile("[DXF]\r\n" + what + "\r\n");
      boxes.clear();
      const RunningProgram program;
      // A plain warning that names the setting, not a run-time error.
      QVERIFY2(boxes.texts() == QStringList{QStringLiteral("設定ファイルの次の値は使えないため、標準値を使います。\r\n"
                                                           "[DXF] %1=abc → %2")
                                                .arg(QLatin1String(kTextKeys[i - 1]), QLatin1String(defaults[i - 1]))} &&
                   boxes.shown.front().icon == qxgui::MsgIcon::Exclamation,
               qPrintable(boxes.texts().join('|')));
      QVERIFY2(program.settings.dxf.reals[static_cast<size_t>(i - 1)] == QByteArray(defaults[i - 1]).toDouble(), what);
      const QByteArray stored = fileBytes(AppSettings().fileName());
      auto form = openEditor();
      boxes.clear();
      QTest::mouseClick(form->Command1[1], Qt::LeftButton);
      QVERIFY2(boxes.texts() == QStringList{QString::fromUtf8(captions[i - 1]) + refused}, what);
      QVERIFY2(fileBytes(AppSettings().fileName()) == stored, what);
      // Mended, it is written, and the program reads it without a word.
      retype(box(*form, i), QStringLiteral("2.25"));
      boxes.clear();
      QTest::mouseClick(form->Command1[1], Qt::LeftButton);
      QVERIFY2(boxes.shown.empty() && !form->isVisible(), what);
      const RunningProgram mended;
      QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join('|')));
      QVERIFY2(mended.settings.dxf.reals[static_cast<size_t>(i - 1)] == 2.25, what);
    }
  }

  // A broken section line is read as its section and stops no other key;
  // "確定" writes the values read, never the boxes' placeholders.
  void brokenSectionLineLeavesTheOtherKeys() {
    qxtest::SettingsSandbox sandbox;
    const QByteArray keys = "CellParam1=21\nCellParam2=11\nCellParam4=7\nCellParam5=6\nTextParam1=4\n"
                            "TextParam2=0.8\nTextParam3=4\nTextParam4=0.8\nTextParam5=2\nPolyline=No\n";
    writeSettingsFile("[DXF]\n" + keys + "[DXF\nCellParam3=31\n");
    qxtest::MessageRecorder boxes;
    auto form = openEditor();
    const QStringList shown = {"21", "11", "31", "7", "6", "4", "0.8", "4", "0.8", "2"};
    for (int i = 1; i <= 10; ++i) QCOMPARE(box(*form, i)->text(), shown[i - 1]);
    QVERIFY(form->OptNo[1]->isChecked());
    QCOMPARE(form->get_reg(), 0);
    QVERIFY(boxes.shown.empty());
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    for (int i = 0; i < 10; ++i) QCOMPARE(stored(qxgui::kSectionDxf, kTextKeys[i]), shown[i]);
    qxgui::MainSettings settings;
    qxgui::get_inifile(settings, nullptr);
    QCOMPARE(settings.dxf.reals[0], 21.0);
    QCOMPARE(settings.dxf.reals[2], 31.0);
  }

  // Every line the editor cannot read as a key with its value on that line
  // is named in the box; its key shows the default, and the keys on the
  // lines below it are read all the same. "確定" keeps the line where it
  // was, as it was, unless the user changed its key's value, and writes no
  // value made of other lines.
  void unreadableLinesAreNamedAndKept_data() {
    QTest::addColumn<QByteArray>("line");      // between CellParam2 and CellParam5 of [DXF], line 4
    QTest::addColumn<bool>("crlf");            // the file's lines end in CR LF, else LF
    QTest::addColumn<QString>("named");        // the box's line for it
    QTest::addColumn<int>("setting");          // 0..13: its key's control (-1: none of ours)
    QTest::addColumn<QString>("shown");        // what that control shows
    QTest::addColumn<QString>("typed");        // typed into that box before "確定" (empty: nothing)
    QTest::addColumn<QString>("after");        // the key's value after "確定"
    QTest::addColumn<QByteArray>("kept");      // the line in [DXF] after "確定" (empty: gone)
    QTest::newRow("no =") << QByteArray("CellParam3 40") << false << "4行目 [DXF] CellParam3 40" << 2 << "30"
                          << "" << "<none>" << QByteArray("CellParam3 40");
    QTest::newRow("key alone") << QByteArray("CellParam3") << false << "4行目 [DXF] CellParam3" << 2 << "30" << ""
                               << "<none>" << QByteArray("CellParam3");
    QTest::newRow("unterminated quote") << QByteArray("CellParam4=\"7") << false << "4行目 [DXF] CellParam4=\"7" << 3
                                        << "6" << "" << "<none>" << QByteArray("CellParam4=\"7");
    QTest::newRow("unterminated quote, CR LF") << QByteArray("CellParam4=\"7") << true << "4行目 [DXF] CellParam4=\"7"
                                               << 3 << "6" << "" << "<none>" << QByteArray("CellParam4=\"7");
    QTest::newRow("closing backslash") << QByteArray("CellParam4=7\\") << false << "4行目 [DXF] CellParam4=7\\" << 3
                                       << "6" << "" << "<none>" << QByteArray("CellParam4=7\\");
    QTest::newRow("semicolon before =") << QByteArray("TextParam2;=1") << false << "4行目 [DXF] TextParam2;=1" << 6
                                        << "0.7" << "" << "<none>" << QByteArray("TextParam2;=1");
    QTest::newRow("switch without =") << QByteArray("Polyline No") << false << "4行目 [DXF] Polyline No" << 10
                                      << "Yes" << "" << "<none>" << QByteArray("Polyline No");
    QTest::newRow("changed by the user") << QByteArray("CellParam3 40") << false << "4行目 [DXF] CellParam3 40" << 2
                                         << "30" << "45" << "45" << QByteArray();
    QTest::newRow("quote, changed by the user") << QByteArray("CellParam4=\"7") << false
                                                << "4行目 [DXF] CellParam4=\"7" << 3 << "6" << "7" << "7"
                                                << QByteArray();
    QTest::newRow("a key the editor does not show") << QByteArray("Scale 100") << false << "4行目 [DXF] Scale 100"
                                                    << -1 << "" << "" << "" << QByteArray("Scale 100");
  }
  void unreadableLinesAreNamedAndKept() {
    QFETCH(QByteArray, line);
    QFETCH(bool, crlf);
    QFETCH(QString, named);
    QFETCH(int, setting);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(QByteArray, kept);
    qxtest::SettingsSandbox sandbox;
    QByteArray file = "[DXF]\nCellParam1=21\nCellParam2=11\n" + line +
                      "\nCellParam5=6\nTextParam1=4\nPolychar=No\n[TxtEditor]\nAtOnceDisplay=No\n";
    if (crlf) file.replace("\n", "\r\n");
    const QString path = writeSettingsFile(file);

    qxtest::MessageRecorder boxes;
    auto form = openEditor();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("設定ファイルの次の行を読み取れませんでした。"
                                                       "その項目には既定値を表示しています。"
                                                       "値を変えない項目の行は、確定しても書き換えません。\r\n") +
                                        named});
    QCOMPARE(boxes.shown.front().title, QStringLiteral("QUIMBLEXの設定変更"));
    // The lines below it are read as they stand.
    QCOMPARE(box(*form, 1)->text(), QStringLiteral("21"));
    QCOMPARE(box(*form, 5)->text(), QStringLiteral("6"));
    QCOMPARE(box(*form, 6)->text(), QStringLiteral("4"));
    QVERIFY(form->OptNo[2]->isChecked());
    QVERIFY(form->OptNo[4]->isChecked());
    if (setting >= 0 && setting < 10) QCOMPARE(box(*form, setting + 1)->text(), shown);
    if (setting >= 10) QCOMPARE(form->OptYes[static_cast<size_t>(setting - 9)]->isChecked(), shown == "Yes");
    if (!typed.isEmpty()) retype(box(*form, setting + 1), typed);
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);

    if (setting >= 0) {
      const char* key = setting < 10 ? kTextKeys[setting] : kSwitchKeys[setting - 10].key;
      QCOMPARE(stored(qxgui::kSectionDxf, key), after);
    }
    QCOMPARE(stored(qxgui::kSectionDxf, "CellParam1"), QStringLiteral("21"));
    QCOMPARE(stored(qxgui::kSectionDxf, "CellParam5"), QStringLiteral("6"));
    QCOMPARE(stored(qxgui::kSectionDxf, "TextParam1"), QStringLiteral("4"));
    QCOMPARE(stored(qxgui::kSectionDxf, "Polychar"), QStringLiteral("No"));
    QCOMPARE(stored(qxgui::kSectionTxtEditor, "AtOnceDisplay"), QStringLiteral("No"));
    // No value is made of other lines.
    AppSettings written;
    for (const QString& section : {qxgui::kSectionDxf, qxgui::kSectionTxtEditor})
      for (const QString& key : written.keys(section))
        QVERIFY2(!written.text(section, key).contains(QLatin1Char('\n')) && !written.text(section, key).contains(QLatin1Char('\r')),
                 qPrintable(section + QLatin1Char('/') + key));
    // The line where it was: in its section, or gone.
    QList<QByteArray> lines = fileBytes(path).split('\n');
    for (QByteArray& written : lines)
      if (written.endsWith('\r')) written.chop(1);
    QByteArray sectionOfLine;
    for (const QByteArray& written : lines) {
      if (written.startsWith('[')) sectionOfLine = written;
      if (written == kept) break;
    }
    if (kept.isEmpty()) {
      QVERIFY(!fileBytes(path).contains(line));
    } else {
      QVERIFY2(lines.contains(kept), fileBytes(path).constData());
      QCOMPARE(sectionOfLine, QByteArray("[DXF]"));
    }
  }

  // A settings file as a user edits it by hand, through "確定" twice: the
  // keys the editor writes anew go at the end of their section, a value it
  // did not change keeps its line as it stands, and every other line
  // (comments, lines it cannot read, keys it does not know, other sections,
  // the file's line ends) stays where it was; the second "確定" changes
  // nothing.
  void handEditedFileKeepsItsLinesOverTwoConfirms_data() {
    QTest::addColumn<QByteArray>("before");  // the file as the user left it ("<no file>": none)
    QTest::addColumn<QString>("typed");      // typed into "クロス名欄の高さ" (CellParam4) before the first "確定"
    QTest::addColumn<QByteArray>("after");   // the file after each "確定"
    // "確定" writes only what was typed: a key the file lacks stays missing
    // (the programs take its default, as the window showed it), and an
    // unchanged file stays byte for byte.
    const QByteArray example = "[DXF]\n; a note\nCellParam3 40\nCellParam4=\"7\nCellParam5=8\n"
                               "[TxtEditor]\nAtOnceDisplay=No\n";
    const QByteArray exampleAfter = example;
    const auto crlf = [](QByteArray bytes) { return bytes.replace("\n", "\r\n"); };
    QTest::newRow("the hand-edited example") << example << "" << exampleAfter;
    QTest::newRow("the example with CR LF") << crlf(example) << "" << crlf(exampleAfter);
    QTest::newRow("the example after a byte order mark") << "\xEF\xBB\xBF" + example << ""
                                                         << "\xEF\xBB\xBF" + exampleAfter;
    QTest::newRow("the example, its quoted key changed")
        << example << "9"
        << QByteArray("[DXF]\n; a note\nCellParam3 40\nCellParam4=9\nCellParam5=8\n[TxtEditor]\nAtOnceDisplay=No\n");
    QTest::newRow("comments an earlier editor wrote")
        << QByteArray("[DXF]\n;CellParam4=\"7\n;CellParam5=8\\\n# not a comment=1\nCellParam5=8\n")
        << ""
        << QByteArray("[DXF]\n;CellParam4=\"7\n;CellParam5=8\\\n# not a comment=1\nCellParam5=8\n");
    QTest::newRow("a line cut by a backslash, a semicolon before =")
        << QByteArray("[DXF]\nCellParam3=31\\\nTextParam2;=1\nCellParam4=7\n\n[MDIForm]\nWidth=100\n")
        << ""
        << QByteArray("[DXF]\nCellParam3=31\\\nTextParam2;=1\nCellParam4=7\n\n[MDIForm]\nWidth=100\n");
    const QByteArray ownLines =
        "; settings of QUIMBLEX\n[TxtEditor]\nPageRows=48\nAtOnceDisplay = yes ; all at once\n\n"
        "[DXF]\nCellParam1 = 20\nScale=1:500\nCellParam2=\"10\"\nCellParam3=30\nCellParam4=6\nCellParam5=5\n"
        "TextParam1=3.5\nTextParam2=0.7\nTextParam3=3.5\nTextParam4=0.7\nTextParam5=1\n"
        "Polyline=Yes\nPolychar=No\nPolylineSwell=Yes";
    QTest::newRow("unknown keys, spacing, quotes, no last line end")
        << ownLines << "" << ownLines;
    QTest::newRow("the same, its quoted key changed")
        << ownLines << "9" << QByteArray(ownLines).replace("CellParam4=6", "CellParam4=9");
    QTest::newRow("no file") << QByteArray("<no file>") << "" << QByteArray("<no file>");
    QTest::newRow("no file, a key changed") << QByteArray("<no file>") << "9" << QByteArray("[DXF]\nCellParam4=9\n");
    QTest::newRow("an empty file") << QByteArray() << "" << QByteArray();
  }
  void handEditedFileKeepsItsLinesOverTwoConfirms() {
    QFETCH(QByteArray, before);
    QFETCH(QString, typed);
    QFETCH(QByteArray, after);
    qxtest::SettingsSandbox sandbox;
    const QString path = before == "<no file>" ? AppSettings().fileName() : writeSettingsFile(before);
    qxtest::MessageRecorder boxes;
    for (int confirm = 1; confirm <= 2; ++confirm) {
      auto form = openEditor();
      if (confirm == 1 && !typed.isEmpty()) retype(form->Text1[4], typed);
      QTest::mouseClick(form->Command1[1], Qt::LeftButton);
      QCOMPARE(fileBytes(path), after);
    }
  }

  // Each program writes back what its own user changed in this run, and
  // leaves what the other program (or another copy of itself) wrote since
  // it read the settings: the GUI program's exit and the editor's "確定",
  // in either order, over a file that has the keys and over none.
  void eachProgramKeepsTheOthersChanges_data() {
    QTest::addColumn<bool>("earlierRuns");  // the file holds every key, else there is none
    QTest::newRow("a file of earlier runs") << true;
    QTest::newRow("no file") << false;
  }
  void eachProgramKeepsTheOthersChanges() {
    QFETCH(bool, earlierRuns);
    const auto fresh = [earlierRuns] {
      QFile::remove(AppSettings().fileName());
      if (earlierRuns) writeSettingsOfEarlierRuns();
    };
    qxtest::SettingsSandbox sandbox;
    qxtest::MessageRecorder boxes;

    // The program runs while the editor sets 結果の一括表示 しない and
    // ライン名欄の幅 44; the program's exit keeps both.
    fresh();
    {
      RunningProgram program;
      program.settings.result.LeftMargin2 = 33;  // its user's own change
      auto form = openEditor();
      QTest::mouseClick(form->OptNo[4], Qt::LeftButton);
      retype(form->Text1[1], QStringLiteral("44"));
      QTest::mouseClick(form->Command1[1], Qt::LeftButton);
      program.exit();
    }
    QCOMPARE(stored(qxgui::kSectionTxtEditor, "AtOnceDisplay"), QStringLiteral("No"));
    QCOMPARE(stored(qxgui::kSectionDxf, "CellParam1"), QStringLiteral("44"));
    QCOMPARE(stored(qxgui::kSectionTxtEditor, "LeftMargin2"), QStringLiteral("33"));

    // The editor is open while the program's user turns the all-at-once
    // display off and ends it; "確定" without an edit keeps it off.
    fresh();
    {
      auto form = openEditor();
      RunningProgram program;
      program.settings.result.AtOnceDisplay = false;
      program.exit();
      QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    }
    QCOMPARE(stored(qxgui::kSectionTxtEditor, "AtOnceDisplay"), QStringLiteral("No"));

    // Two editors: the later "確定" keeps what the earlier wrote.
    fresh();
    {
      auto first = openEditor();
      auto second = openEditor();
      retype(second->Text1[2], QStringLiteral("12"));
      QTest::mouseClick(second->OptNo[1], Qt::LeftButton);
      QTest::mouseClick(second->Command1[1], Qt::LeftButton);
      retype(first->Text2[1], QStringLiteral("4.5"));
      QTest::mouseClick(first->Command1[1], Qt::LeftButton);
    }
    QCOMPARE(stored(qxgui::kSectionDxf, "CellParam2"), QStringLiteral("12"));
    QCOMPARE(stored(qxgui::kSectionDxf, "Polyline"), QStringLiteral("No"));
    QCOMPARE(stored(qxgui::kSectionDxf, "TextParam1"), QStringLiteral("4.5"));

    // Two copies of the program: the later exit keeps what the earlier wrote.
    fresh();
    {
      RunningProgram first, second;
      second.settings.result.lRows = 77;
      second.settings.result.UseRows = true;
      second.settings.treeMode = 2;
      second.exit();
      first.settings.result.LeftMargin2 = 33;
      first.exit();
    }
    QCOMPARE(stored(qxgui::kSectionTxtEditor, "lRows"), QStringLiteral("77"));
    QCOMPARE(stored(qxgui::kSectionTxtEditor, "UseRows"), QStringLiteral("Yes"));
    QCOMPARE(stored(qxgui::kSectionTreeview, "Switch"), QStringLiteral(" 2"));
    QCOMPARE(stored(qxgui::kSectionTxtEditor, "LeftMargin2"), QStringLiteral("33"));
    QVERIFY(boxes.shown.empty());
  }

  // A stored text longer than a box holds is cut in the box; "確定" leaves
  // it as stored while the user does not touch that box.
  void aTextTheBoxCannotHoldStaysUntouched() {
    qxtest::SettingsSandbox sandbox;
    const QByteArray longValue(100000, 'x');
    const QByteArray before = "[DXF]\nCellParam1=" + longValue + "\nCellParam2=11\n";
    const QString path = writeSettingsFile(before);
    auto form = openEditor();
    QCOMPARE(form->Text1[1]->text().size(), 32767);
    retype(form->Text1[2], QStringLiteral("12"));
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    QCOMPARE(stored(qxgui::kSectionDxf, "CellParam1").size(), longValue.size());
    QCOMPARE(stored(qxgui::kSectionDxf, "CellParam2"), QStringLiteral("12"));
    QVERIFY(fileBytes(path).startsWith("[DXF]\nCellParam1=" + longValue + "\nCellParam2=12\n"));
  }

  // A settings file that cannot be written: "確定" says so and the window
  // stays with the user's values; the file is as it was. One that cannot
  // be read is said at the start, where every box shows its default.
  void aFileThatCannotBeWrittenIsSaid_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("unreadable");  // the start says the file cannot be read
    QTest::addColumn<bool>("asRoot");      // the case holds for the superuser too
    QTest::newRow("a folder in place of the file") << "folder" << true << true;
    QTest::newRow("a read-only file") << "read-only file" << false << false;
    QTest::newRow("a read-only folder") << "read-only folder" << false << false;
    QTest::newRow("an unreadable file") << "unreadable file" << true << false;
  }
  void aFileThatCannotBeWrittenIsSaid() {
    QFETCH(QString, kind);
    QFETCH(bool, unreadable);
    QFETCH(bool, asRoot);
    if (!asRoot && geteuid() == 0) QSKIP("the superuser reads and writes whatever the permissions say");
    qxtest::SettingsSandbox sandbox;
    const QByteArray before = "[DXF]\nCellParam1=21\n";
    const QString path = writeSettingsFile(before);
    const QString folder = QFileInfo(path).absolutePath();
    if (kind == "folder") QCOMPARE(qxtest::BlockSettingsFile(), path);
    if (kind == "read-only file") QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    if (kind == "unreadable file") QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    if (kind == "read-only folder")
      QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const auto restorePermissions = [&] {
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    };
    const auto restoreAtTheEnd = qScopeGuard(restorePermissions);

    qxtest::MessageRecorder boxes;
    auto form = openEditor();
    if (unreadable) {
      QCOMPARE(boxes.shown.size(), size_t(1));
      QVERIFY2(boxes.shown[0].text.startsWith(QStringLiteral("実行時エラー：75\r\n")), qPrintable(boxes.shown[0].text));
      QVERIFY2(boxes.shown[0].text.contains(QStringLiteral("を読み込めません。すべての項目に既定値を表示しています。")),
               qPrintable(boxes.shown[0].text));
      QCOMPARE(form->Text1[1]->text(), QStringLiteral("20"));
    } else {
      QVERIFY(boxes.shown.empty());
      QCOMPARE(form->Text1[1]->text(), QStringLiteral("21"));
    }
    boxes.clear();
    retype(form->Text1[2], QStringLiteral("44"));
    QTest::mouseClick(form->OptNo[4], Qt::LeftButton);
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    QCOMPARE(boxes.shown.size(), size_t(1));
    const qxgui::MessageRequest& said = boxes.shown[0];
    QCOMPARE(said.title, QStringLiteral("QUIMBLEXの設定変更"));
    QCOMPARE(said.icon, qxgui::MsgIcon::Critical);
    QVERIFY2(said.text.startsWith(QStringLiteral("実行時エラー：75\r\n")), qPrintable(said.text));
    QVERIFY2(said.text.contains(QStringLiteral("frm_dxfini/save_reg")), qPrintable(said.text));
    QVERIFY2(said.text.contains(QStringLiteral("に書き込めませんでした。")), qPrintable(said.text));
    QVERIFY(form->isVisible());
    QCOMPARE(form->Text1[2]->text(), QStringLiteral("44"));
    QVERIFY(form->OptNo[4]->isChecked());
    restorePermissions();
    if (kind != "folder") QCOMPARE(fileBytes(path), before);
    form->close();
  }

  // A line that begins with "#" is a comment, as one with ";" is: the
  // editor names no such line, and "確定" keeps it.
  void aHashLineIsAComment() {
    qxtest::SettingsSandbox sandbox;
    const QString path = writeSettingsFile("[DXF]\n# note\n  #CellParam1=5\nCellParam1=21\n");
    qxtest::MessageRecorder boxes;
    auto form = openEditor();
    QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QCOMPARE(form->Text1[1]->text(), QStringLiteral("21"));
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    QVERIFY(fileBytes(path).startsWith("[DXF]\n# note\n  #CellParam1=5\nCellParam1=21\n"));
  }

  // The box that names 300 unreadable lines stays within the screen, its
  // OK in reach; the lines it cannot show are in its details.
  void theBoxOfManyUnreadableLinesStaysOnTheScreen() {
    qxtest::SettingsSandbox sandbox;
    QByteArray file = "[DXF]\n";
    for (int n = 1; n <= 300; ++n) file += "Bad line " + QByteArray::number(n) + "\n";
    writeSettingsFile(file);
    QRect screenArea, boxArea, okArea;
    QString shownText, details;
    std::function<void()> answer;
    answer = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) {
        QTimer::singleShot(20, answer);
        return;
      }
      screenArea = box->screen()->availableGeometry();
      boxArea = box->frameGeometry();
      QAbstractButton* ok = box->buttons().isEmpty() ? nullptr : box->buttons().front();
      for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::AcceptRole) ok = button;
      if (ok) okArea = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
      shownText = box->text();
      details = box->detailedText();
      if (ok) ok->click(); else box->reject();
    };
    QTimer::singleShot(0, answer);
    auto form = openEditor();
    QVERIFY(screenArea.isValid());
    QVERIFY2(screenArea.contains(boxArea), qPrintable(QStringLiteral("box %1x%2 at %3,%4").arg(boxArea.width())
                                                         .arg(boxArea.height()).arg(boxArea.x()).arg(boxArea.y())));
    QVERIFY(screenArea.contains(okArea));
    QVERIFY2(shownText.endsWith(QStringLiteral("\n…")), qPrintable(shownText.right(40)));
    QVERIFY(shownText.contains(QStringLiteral("2行目 [DXF] Bad line 1\n")));
    QVERIFY(details.contains(QStringLiteral("301行目 [DXF] Bad line 300")));
  }

  // A number beyond the reach of the drawings (magnitude 1e15 or more, which
  // the library refuses with all the DXF sizes) is refused in its box, in
  // each of the ten, whatever follows it: one box naming the field, the
  // window stays with the field focused and its text selected, and the
  // settings file is as it was. Back within reach, "確定" writes it.
  void aSizeBeyondReachIsRefusedInItsBox() {
    const char* const captions[10] = {"ライン名欄の幅",     "項目名欄の幅",
                                      "数値欄の幅",         "クロス名欄の高さ",
                                      "数値欄の高さ",       "平面図上線名の高さ",
                                      "平面図上線名Ｘ方向相対尺度", "表中数値の高さ",
                                      "表中数値のＸ方向相対尺度",   "表中数値と罫線のＸ方向離れ量"};
    qxtest::SettingsSandbox sandbox;
    qxtest::MessageRecorder boxes;
    const QString path = writeSettingsFile("[DXF]\r\nCellParam3=31\r\nTextParam1=4\r\n");
    const QByteArray before = fileBytes(path);
    for (int i = 1; i <= 10; ++i)
      for (const char* value : {"1e15", "1e300", "-1e15", "2e15mm"}) {
        const QByteArray what = QByteArray(kTextKeys[i - 1]) + "=" + value;
        auto form = openEditor();
        retype(box(*form, i), QString::fromLatin1(value));
        boxes.clear();
        QTest::mouseClick(form->Command1[1], Qt::LeftButton);
        QVERIFY2(boxes.texts() == QStringList{QString::fromUtf8(captions[i - 1]) +
                                             QStringLiteral("は、絶対値が 1e15 より小さい数値で入力して下さい。")},
                 what);
        QVERIFY2(boxes.shown.front().title == QStringLiteral("QUIMBLEXの設定変更"), what);
        QVERIFY2(form->isVisible(), what);
        QVERIFY2(QApplication::focusWidget() == box(*form, i) && box(*form, i)->selectedText() == box(*form, i)->text(),
                 what);
        QVERIFY2(fileBytes(path) == before, what);
      }
    // Just within reach as its field holds it, it is taken, and the program
    // reads it at its start.
    auto form = openEditor();
    retype(box(*form, 3), QStringLiteral("999994000000000"));
    boxes.clear();
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    QVERIFY(boxes.shown.empty());
    QVERIFY(!form->isVisible());
    QCOMPARE(stored(qxgui::kSectionDxf, "CellParam3"), QStringLiteral("999994000000000"));
    QCOMPARE(RunningProgram().settings.dxf.reals[2], 999994000000000.0);
  }

  // Every box at the reach, at the values that the library's field of 10
  // columns writes onto it (five digits kept of a positive value, four of a
  // negative one) and a digit short of them: refused in its box with the
  // word why, the file as it was; or taken, written, and read by the program
  // at its start without a word. Before, 9.99995e14 and 9.9999999995e14 were
  // taken, and the program's library refused all ten sizes at its start.
  void aSizeItsFieldWritesOntoTheReachIsRefusedInItsBox() {
    const char* const captions[10] = {"ライン名欄の幅",     "項目名欄の幅",
                                      "数値欄の幅",         "クロス名欄の高さ",
                                      "数値欄の高さ",       "平面図上線名の高さ",
                                      "平面図上線名Ｘ方向相対尺度", "表中数値の高さ",
                                      "表中数値のＸ方向相対尺度",   "表中数値と罫線のＸ方向離れ量"};
    const QString beyond = QStringLiteral("は、絶対値が 1e15 より小さい数値で入力して下さい。");
    const QString rounded = QStringLiteral("は、10桁の欄に書くと 1e15 に丸まるため使えません。"
                                           "-9.9995e14 より大きく 9.99995e14 より小さい数値で入力して下さい。");
    struct Case {
      const char* text;
      const QString* refusal;  // null: taken
      double value;
    };
    const Case cases[] = {
        {"1e15", &beyond, 0},
        {"9.99995e14", &rounded, 0},
        {"9.9999999995e14", &rounded, 0},
        {"-9.9995e14", &rounded, 0},
        {"999995000000000", &rounded, 0},
        {"9.99994e14", nullptr, 9.99994e14},
        {"-9.9994e14", nullptr, -9.9994e14},
        {"9.999e14", nullptr, 9.999e14},
    };
    qxtest::SettingsSandbox sandbox;
    qxtest::MessageRecorder boxes;
    const QString path = writeSettingsFile("[DXF]\r\nCellParam3=31\r\n");
    for (int i = 1; i <= 10; ++i)
      for (const Case& c : cases) {
        const QByteArray what = QByteArray(kTextKeys[i - 1]) + "=" + c.text;
        const QByteArray before = fileBytes(path);
        auto form = openEditor();
        retype(box(*form, i), QString::fromLatin1(c.text));
        boxes.clear();
        QTest::mouseClick(form->Command1[1], Qt::LeftButton);
        if (c.refusal) {
          QVERIFY2(boxes.texts() == QStringList{QString::fromUtf8(captions[i - 1]) + *c.refusal}, what);
          QVERIFY2(form->isVisible() && QApplication::focusWidget() == box(*form, i), what);
          QVERIFY2(fileBytes(path) == before, what);
          continue;
        }
        QVERIFY2(boxes.shown.empty() && !form->isVisible(), what);
        QVERIFY2(stored(qxgui::kSectionDxf, kTextKeys[i - 1]) == QString::fromLatin1(c.text), what);
        const RunningProgram program;
        QVERIFY2(boxes.shown.empty(), what);
        QVERIFY2(program.settings.dxf.reals[static_cast<size_t>(i - 1)] == c.value, what);
      }
  }

  // 確定 changes only what the user changed, as 取消 and the close box
  // change nothing: over the file the GUI program writes (no [DXF] section)
  // and over switches in other words than the editor's, confirmed as the
  // window opened the file is the same file byte for byte, with every box
  // entered and left on the way; one change differs from it in that key's
  // line alone. Before, an unchanged 確定 wrote "YES" as "Yes" and "no" as
  // "No" and added every missing key with its default.
  void aConfirmChangesOnlyWhatWasChanged_data() {
    QTest::addColumn<QByteArray>("before");  // empty: the file of a GUI program's exit
    QTest::addColumn<int>("setting");        // 1-10 a box, 11-14 a switch turned
    QTest::addColumn<QByteArray>("line");    // that setting's line after the change
    QTest::newRow("the program's file, a size") << QByteArray() << 8 << QByteArray("TextParam3=4.5");
    QTest::newRow("the program's file, a switch") << QByteArray() << 14 << QByteArray("AtOnceDisplay=No");
    const QByteArray words = "[DXF]\r\nPolyline=YES\r\nPolychar=no\r\nPolylineSwell= yes \r\nCellParam2= 12 \r\n"
                             "[TxtEditor]\r\nAtOnceDisplay=yes\r\n";
    QTest::newRow("switches in other words, one turned") << words << 12 << QByteArray("Polychar=Yes");
    // The new value takes the old one's place on its line, spacing and all.
    QTest::newRow("switches in other words, a size") << words << 2 << QByteArray("CellParam2= 4.5");
  }
  void aConfirmChangesOnlyWhatWasChanged() {
    QFETCH(QByteArray, before);
    QFETCH(int, setting);
    QFETCH(QByteArray, line);
    qxtest::SettingsSandbox sandbox;
    qxtest::MessageRecorder boxes;
    if (before.isEmpty()) {
      // A run of the GUI program whose user set a page margin, moved its
      // window and showed the tree by name: its exit writes those keys alone.
      RunningProgram program;
      program.settings.result.LeftMargin2 = 33;
      program.settings.MainWindowRect = {12000, 9000, 300, 200};
      program.settings.treeMode = 2;
      program.exit();
    }
    const QString path = before.isEmpty() ? AppSettings().fileName() : writeSettingsFile(before);
    before = fileBytes(path);
    QVERIFY(!before.contains("<no file>"));
    {
      auto form = openEditor();
      for (int i = 1; i <= 10; ++i) {
        box(*form, i)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
      }
      QTest::mouseClick(form->Command1[1], Qt::LeftButton);
      QVERIFY(!form->isVisible());
      QCOMPARE(fileBytes(path), before);
    }
    auto form = openEditor();
    if (setting <= 10)
      retype(box(*form, setting), QStringLiteral("4.5"));
    else
      QTest::mouseClick((form->OptYes[static_cast<size_t>(setting - 10)]->isChecked() ? form->OptNo : form->OptYes)
                            [static_cast<size_t>(setting - 10)],
                        Qt::LeftButton);
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join('|')));
    // The file as before with that key's line alone changed or added.
    const QByteArray after = fileBytes(path);
    const QString key = QString::fromLatin1(line.left(line.indexOf('=')));
    QByteArrayList kept, added;
    for (QByteArray l : after.split('\n')) {
      l = l.trimmed();
      if (l.startsWith(key.toLatin1())) added << l;
      else kept << l;
    }
    QByteArrayList was;
    for (QByteArray l : before.split('\n'))
      if (!(l = l.trimmed()).startsWith(key.toLatin1())) was << l;
    QCOMPARE(added, QByteArrayList{line});
    // A section the file lacked comes with the key.
    kept.removeAll(QByteArray("[DXF]"));
    was.removeAll(QByteArray("[DXF]"));
    kept.removeAll(QByteArray());
    was.removeAll(QByteArray());
    QCOMPARE(kept, was);
  }

  void leavingWithoutConfirmingWritesNothing_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("取消") << false;
    QTest::newRow("close box") << true;
  }
  void leavingWithoutConfirmingWritesNothing() {
    QFETCH(bool, closeBox);
    qxtest::SettingsSandbox sandbox;
    AppSettings().setText(qxgui::kSectionDxf, QStringLiteral("CellParam1"), QStringLiteral("15"));
    const QString path = AppSettings().fileName();
    const QByteArray before = fileBytes(path);
    auto form = openEditor();
    for (int i = 1; i <= 10; ++i) retype(box(*form, i), QStringLiteral("99"));
    for (int i = 1; i <= 4; ++i) QTest::mouseClick(form->OptNo[static_cast<size_t>(i)], Qt::LeftButton);
    // Enter and Esc in a box act on no button.
    QTest::keyClick(form->Text1[1], Qt::Key_Return);
    QTest::keyClick(form->Text1[1], Qt::Key_Escape);
    QVERIFY(form->isVisible());
    if (closeBox)
      form->close();
    else
      QTest::mouseClick(form->Command1[2], Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QCOMPARE(fileBytes(path), before);
  }
};

QTEST_MAIN(TestFrmDxfini)
#include "test_frm_dxfini.moc"
