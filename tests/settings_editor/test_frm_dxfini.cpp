// The settings editor's window as a user meets it: what it shows for the
// stored settings, what "確定" leaves where the GUI program reads it, and
// that "取消", the close box, Enter and Esc write nothing.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <array>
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
  QTest::keyClicks(edit, text);
}

QString stored(const QString& section, const char* key) { return AppSettings().text(section, QLatin1String(key), QStringLiteral("<none>")); }

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

}  // namespace

class TestFrmDxfini : public QObject {
  Q_OBJECT

 private slots:
  void emptySettingsShowDefaultsAndConfirmWritesThemForTheProgram() {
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
    for (int i = 0; i < 10; ++i) QCOMPARE(stored(qxgui::kSectionDxf, kTextKeys[i]), defaults[i]);
    for (const SwitchKey& item : kSwitchKeys) QCOMPARE(stored(item.section, item.key), QStringLiteral("Yes"));
    // The GUI program reads what the editor wrote.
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
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    for (const SwitchKey& item : kSwitchKeys)
      QCOMPARE(stored(item.section, item.key), first ? QStringLiteral("Yes") : QStringLiteral("No"));
  }

  void textsAreTrimmedAndStoredAsTyped() {
    qxtest::SettingsSandbox sandbox;
    AppSettings().setText(qxgui::kSectionDxf, QStringLiteral("CellParam1"), QStringLiteral("  12.5 "));
    auto form = openEditor();
    QCOMPARE(form->Text1[1]->text(), QStringLiteral("12.5"));
    retype(form->Text1[2], QString());        // emptied
    retype(form->Text1[3], QStringLiteral(" 7 "));
    retype(form->Text2[1], QStringLiteral("a b c"));  // no number: stored all the same
    QTest::mouseClick(form->OptNo[2], Qt::LeftButton);
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    QCOMPARE(stored(qxgui::kSectionDxf, "CellParam1"), QStringLiteral("12.5"));
    QCOMPARE(stored(qxgui::kSectionDxf, "CellParam2"), QString());
    QCOMPARE(stored(qxgui::kSectionDxf, "CellParam3"), QStringLiteral("7"));
    QCOMPARE(stored(qxgui::kSectionDxf, "TextParam1"), QStringLiteral("a b c"));
    QCOMPARE(stored(qxgui::kSectionDxf, "Polychar"), QStringLiteral("No"));

    // The emptied box stays empty on the next run: the default does not come back.
    auto again = openEditor();
    QCOMPARE(again->Text1[2]->text(), QString());
    QCOMPARE(again->Text2[1]->text(), QStringLiteral("a b c"));
    QVERIFY(again->OptNo[2]->isChecked());
  }

  // A malformed line stops no other key; a key on a line that cannot be read
  // shows its default, is named in a box, and "確定" writes values, never
  // the boxes' placeholders.
  void malformedLinesLeaveTheOtherKeys_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("unread");
    const QByteArray keys = "CellParam1=21\nCellParam2=11\nCellParam4=7\nCellParam5=6\nTextParam1=4\n"
                            "TextParam2=0.8\nTextParam3=4\nTextParam4=0.8\nTextParam5=2\nPolyline=No\n";
    QTest::newRow("broken section line") << QByteArray("[DXF]\n" + keys + "[DXF\nCellParam3=31\n") << QString();
    QTest::newRow("key without value") << QByteArray("[DXF]\n" + keys + "CellParam3\n")
                                       << QStringLiteral("[DXF] CellParam3");
  }
  void malformedLinesLeaveTheOtherKeys() {
    QFETCH(QByteArray, file);
    QFETCH(QString, unread);
    qxtest::SettingsSandbox sandbox;
    const QString path = AppSettings().fileName();
    QFile ini(path);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()) && ini.open(QIODevice::WriteOnly));
    ini.write(file);
    ini.close();
    qxtest::MessageRecorder boxes;
    auto form = openEditor();
    const QString third = unread.isEmpty() ? QStringLiteral("31") : QStringLiteral("30");
    const QStringList shown = {"21", "11", third, "7", "6", "4", "0.8", "4", "0.8", "2"};
    for (int i = 1; i <= 10; ++i) QCOMPARE(box(*form, i)->text(), shown[i - 1]);
    QVERIFY(form->OptNo[1]->isChecked());
    QCOMPARE(form->get_reg(), unread.isEmpty() ? 0 : -1);
    if (unread.isEmpty()) {
      QVERIFY(boxes.shown.empty());
    } else {
      QCOMPARE(boxes.texts().front(),
               QStringLiteral("設定ファイルの次の項目を読み取れませんでした。既定値を表示しています。\r\n") + unread);
      QCOMPARE(boxes.shown.front().title, QStringLiteral("QUIMBLEXの設定変更"));
    }
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    for (int i = 0; i < 10; ++i) QCOMPARE(stored(qxgui::kSectionDxf, kTextKeys[i]), shown[i]);
    qxgui::MainSettings settings;
    qxgui::get_inifile(settings, nullptr);
    QCOMPARE(settings.dxf.reals[0], 21.0);
    QCOMPARE(settings.dxf.reals[2], third.toDouble());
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
