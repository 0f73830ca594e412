// 測点拡張設定 confirmed over 独立ﾗｲﾝ belongs to the line form's change: until
// the line form's 確定 no save, undo step or question sees it. A 上書き保存
// while the line form is open writes the data set as before; the line
// form's 取消 leaves the data set and the saved file as they were; its 確定
// stores the break as one step, which 戻 and 進 take back and give again
// byte for byte. With the automatic redraw on and off.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "all_forms.h"
#include "definition_session.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_dokuritu.h"
#include "planinput/frm_fukusoku.h"

using namespace qxgui;

namespace {

struct ExtensionSession : qxtest::DefinitionSession {
  explicit ExtensionSession(bool redraw) : DefinitionSession(RegisterAllForms, QStringLiteral("crosses2.qxa")) {
    setRedraw(redraw);
    boxes.clear();
  }
  ~ExtensionSession() { closeOpenWindows(); }
  // 独立ﾗｲﾝ showing the stored line `name`.
  frmDokuritu* openLine(const QString& name) {
    window->menuItem(QStringLiteral("mnuDokuritu"))->trigger();
    auto* line = window->findChild<frmDokuritu*>();
    if (!line) return nullptr;
    qxtest::showActive(line);
    line->txtLineName->setText(name);
    line->Data_Disp(0);
    boxes.clear();
    return line;
  }
  // 測点拡張設定 of the open line form.
  frmFukusoku* openExtension(frmDokuritu* line) {
    settle();
    line->Command2[3]->click();
    return line->findChild<frmFukusoku*>();
  }
};

}  // namespace

class TestStationExtensionWaits : public QObject {
  Q_OBJECT

 private slots:
  void theBreakWaitsForTheLineForm() {
    for (const bool redraw : {true, false}) {
      for (const bool confirm : {false, true}) {
        const QString name = QStringLiteral("%1%2").arg(confirm ? QStringLiteral("確定") : QStringLiteral("取消"),
                                                        redraw ? QStringLiteral(" (自動更新)") : QString());
        ExtensionSession s(redraw);
        const QByteArray before = s.saveFile();
        QVERIFY2(!before.contains("STAL0"), qPrintable(name));
        const int steps = s.snapshots();
        frmDokuritu* line = s.openLine(QStringLiteral("A"));
        QVERIFY2(line, qPrintable(name));
        frmFukusoku* form = s.openExtension(line);
        QVERIFY2(form, qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        form->ChkStal0->click();
        form->txtibstno0[0]->setText(QStringLiteral("3"));
        form->txtbseclen0[0]->setText(QStringLiteral("0"));
        form->txtiestno0[0]->setText(QStringLiteral("3"));
        form->txteseclen0[0]->setText(QStringLiteral("5"));
        form->Command1[1]->click();
        ExtensionSession::settle();
        QVERIFY2(s.boxes.shown.empty() && !line->findChild<frmFukusoku*>(),
                 qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        // The line form still open: nothing to ask about, the save and the
        // steps as before.
        QVERIFY2(!s.window->DataSetChanged(), qPrintable(name + QStringLiteral(" 開く asks")));
        const QByteArray during = s.saveFile();
        QVERIFY2(during == before, qPrintable(name + QLatin1Char(' ') + qxtest::firstDifference(during, before)));
        QCOMPARE(s.snapshots(), steps);
        // Opened again, the extension shows the break it was given.
        form = s.openExtension(line);
        QVERIFY2(form && form->ChkStal0->isChecked() && form->txteseclen0[0]->text() == QStringLiteral("5"),
                 qPrintable(name));
        form->Command1[2]->click();
        ExtensionSession::settle();
        if (!confirm) {
          line->Command2[2]->click();
          ExtensionSession::settle();
          QVERIFY2(!s.window->findChild<frmDokuritu*>(), qPrintable(name));
          QVERIFY2(s.savedDataSet() == before, qPrintable(name));
          QVERIFY2(qxtest::fileBytes(s.window->DataFileName()) == before, qPrintable(name));
          QVERIFY2(!s.window->DataSetChanged(), qPrintable(name));
          QCOMPARE(s.snapshots(), steps);
          continue;
        }
        line->Command2[1]->click();
        ExtensionSession::settle();
        QVERIFY2(s.boxes.shown.empty() && !s.window->findChild<frmDokuritu*>(),
                 qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        const QByteArray after = s.saveFile();
        QVERIFY2(after.contains("STAL0"), qPrintable(name));
        QCOMPARE(s.snapshots(), steps + 1);
        s.undo();
        QVERIFY2(s.saveFile() == before, qPrintable(name + QStringLiteral(" 戻 ") +
                                                    qxtest::firstDifference(s.saveFile(), before)));
        s.redo();
        QVERIFY2(s.saveFile() == after, qPrintable(name + QStringLiteral(" 進 ") +
                                                   qxtest::firstDifference(s.saveFile(), after)));
      }
    }
  }

  // 測点拡張設定 on a line whose 測点設定 was just ticked checks the station
  // boxes first: the tick shows 0 in the boxes of a line without stations,
  // and with the section distance as shown (or emptied) it answers as the
  // boxes' check does; with the boxes right, that the stations are not yet
  // stored. The form does not open either way.
  void theButtonOnStationsJustTicked() {
    const struct {
      const char* sectionDistance;  // null: as the tick shows it
      const char* answer;
    } cases[] = {{nullptr, "|区間距離|≦|単距離|は無効です。"},
                 {"", "|区間距離|≦|単距離|は無効です。"},
                 {"20", "ラインの測点設定がまだ確定されていません。先に独立ﾗｲﾝを確定してから測点拡張設定を行ってください。"}};
    for (const auto& c : cases) {
      ExtensionSession s(false);
      frmDokuritu* line = s.openLine(QStringLiteral("B"));
      QVERIFY(line && !line->Check1->isChecked());
      line->Check1->click();
      for (int i = 1; i <= 3; ++i) QCOMPARE(line->txtStationParms[i]->text(), QStringLiteral("0"));
      if (c.sectionDistance) line->txtStationParms[2]->setText(QString::fromLatin1(c.sectionDistance));
      s.boxes.clear();
      QVERIFY(!s.openExtension(line));
      QCOMPARE(s.boxes.texts(), QStringList{QString::fromUtf8(c.answer)});
    }
  }
};

QX_TEST_MAIN_ON_SCREEN(TestStationExtensionWaits, 1280, 900)
#include "test_station_extension_waits.moc"
