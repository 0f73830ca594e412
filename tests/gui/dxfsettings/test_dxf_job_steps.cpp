// The DXF job as one change: DXFﾌｧｲﾙ作成 and the settings its paper and
// table dialogs store. A job given up (its 取消, also after 確定 whose file
// dialog was cancelled) leaves the data set byte for byte, takes no step and
// keeps 進; a job whose file is written is one step, which 戻 and 進 take
// back and give again byte for byte. On the sample and on the DXF sheet
// road (neither with a table yet), with the automatic redraw on and off.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include "addlines/gset_dialogs.h"
#include "all_forms.h"
#include "definition_session.h"
#include "dxf_session.h"
#include "dxfsettings/frm_dxffile.h"
#include "dxfsettings/frm_generaldetail.h"
#include "dxfsettings/frm_tabledetail.h"
#include "foundation/file_dialog.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_dokuritu.h"
#include "viewtools/frm_line_rename.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DxfSession {
  using DxfSession::DxfSession;
  // ｵﾌﾟｼｮﾝ › ﾗｲﾝ･ｸﾛｽ名前変更 (or the data tree's 名前の変更 of `from`):
  // `from` renamed `to`, 確定.
  bool rename(const QString& from, const QString& to, bool fromTree = false) {
    if (fromTree) {
      if (!treeCommand(from, "TreeRClick_rename")) return false;
    } else {
      window->menuItem(QStringLiteral("mnu_linerename"))->trigger();
    }
    auto* form = shown<frmLineRename>();
    if (!form) return false;
    if (!fromTree) form->Combo1->setCurrentIndex(form->Combo1->findText(from, Qt::MatchStartsWith));
    if (form->Combo1->currentText().trimmed() != from) return false;
    qxtest::typeInto(form->Text1, to);
    qxtest::clickOn(form->Command1[0]);
    settle();
    return boxes.shown.empty() && !shown<frmLineRename>();
  }
  // 独立ﾗｲﾝ `line`: the length of its first element typed as `length`, 確定.
  bool lineLength(const QString& line, const QString& length) {
    window->menuItem(QStringLiteral("mnuDokuritu"))->trigger();
    auto* form = shown<frmDokuritu>();
    if (!form) return false;
    // The line named: shown after its question, answered はい.
    form->txtLineName->setText(line);
    boxes.answers.push_back(MsgAnswer::Yes);
    form->Data_Disp(0);
    if (boxes.texts() != QStringList{QStringLiteral("ﾃﾞｰﾀを表示しますか。")}) return false;
    boxes.clear();
    constexpr int kLengthColumn = 4, kFirstElementRow = 2;
    form->vaSpread1->pasteText(kLengthColumn, kFirstElementRow, length);
    qxtest::clickOn(form->Command2[1]);
    settle();
    return boxes.shown.empty() && !shown<frmDokuritu>();
  }
  // 平行移動: `line` laid `distance` off `base` towards `direction`, 確定.
  bool parallelLine(const QString& line, const QString& base, const QString& direction, const QString& distance) {
    auto* form = qobject_cast<GsetTableForm*>(openFromMenu(QStringLiteral("mnuLHeikou"), QStringLiteral("frmLHeikou")));
    if (!form) return false;
    const QStringList boxes{line, base, direction, distance};
    for (int i = 0; i < boxes.size(); ++i) qxtest::typeInto(form->Text1(i + 1), boxes[i]);
    qxtest::clickOn(form->Command2[1]);
    settle();
    return this->boxes.shown.empty() && !shown<frmLHeikou>();
  }
  QByteArray save() {
    window->mnuSaveFile_Click();
    return qxtest::fileBytes(window->DataFileName());
  }
  bool undoOn() const { return window->menuItem(QStringLiteral("mnuundo"))->isEnabled(); }
  bool redoOn() const { return window->menuItem(QStringLiteral("mnuredo"))->isEnabled(); }
  void undo() { window->mnuundo_Click(); }
  void redo() { window->mnuredo_Click(); }
};

// The DXF dialog's 確定 with `path` answered in the file dialog (empty: its
// キャンセル).
void confirmDxf(FRM_DXFFILE* dxf, const QString& path) {
  const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
  qxtest::clickOn(dxf->Command1[1]);
  SetFileDialogHandler(previous);
}

// Where two saved files part: the first line that differs in each.
QString Difference(const QByteArray& a, const QByteArray& b) { return qxtest::firstDifference(a, b); }

}  // namespace

class TestDxfJobSteps : public QObject {
  Q_OBJECT

 private slots:
  // Each job, after a rename taken back (so that 進 waits): given up, the
  // save is the one before and 進 still gives the rename; written, the
  // save holds the job's settings as one step.
  void aJobIsOneStepOrNone_data() { qxtest::SlicedRows(2); }
  void aJobIsOneStepOrNone() {
    QFETCH(bool, redraw);
    QFETCH(int, slice);
    QFETCH(int, slices);
    struct Case {
      const char* name;
      // In the open DXF dialog; the DXF file's path to answer (empty: the
      // file dialog cancelled), or no 確定 at all.
      std::function<bool(Session&, FRM_DXFFILE*)> steps;
      enum Finish { Cancel, ConfirmWithoutFile, ConfirmWithFile } finish;
    };
    const auto tableOfABlockWithoutOne = [](Session& s, FRM_DXFFILE* dxf) { return qxtest::ConfirmBasicTable(s, dxf); };
    const auto paperA3 = [](Session&, FRM_DXFFILE* dxf) { return qxtest::ChoosePaper(dxf, QStringLiteral("A3")); };
    const auto nothing = [](Session&, FRM_DXFFILE*) { return true; };
    const Case cases[] = {
        {"寸度表詳細設定 確定 › 取消", tableOfABlockWithoutOne, Case::Cancel},
        {"確定 › ｷｬﾝｾﾙ › 取消", nothing, Case::ConfirmWithoutFile},
        {"寸度表詳細設定 確定 › 確定 › ｷｬﾝｾﾙ › 取消", tableOfABlockWithoutOne, Case::ConfirmWithoutFile},
        {"用紙ｻｲｽﾞ設定 確定 › 取消", paperA3, Case::Cancel},
        {"寸度表詳細設定 確定 › 確定 (ﾌｧｲﾙ作成) › 取消", tableOfABlockWithoutOne, Case::ConfirmWithFile},
        {"用紙ｻｲｽﾞ設定 確定 › 確定 (ﾌｧｲﾙ作成) › 取消", paperA3, Case::ConfirmWithFile},
        {"確定 (ﾌｧｲﾙ作成) › 取消", nothing, Case::ConfirmWithFile},
    };
    const struct {
      const char* file;
      const char* renamed;
    } files[] = {{"../../samples/sample.QXA", "CL"}, {"dxf_sheet.qxa", "L1"}};
    for (const auto& [file, renamed] : files) {
      {
        for (const Case& c : qxtest::SliceOf(cases, slice, slices)) {
          const QString name = QStringLiteral("%1 %2%3")
                                   .arg(QString::fromUtf8(c.name), QString::fromLatin1(file),
                                        redraw ? QStringLiteral(" (自動更新)") : QString());
          Session s(QString::fromLatin1(file), redraw);
          const QByteArray opened = s.save();
          QVERIFY2(s.rename(QString::fromLatin1(renamed), QStringLiteral("RX")), qPrintable(name));
          const QByteArray renamed = s.save();
          s.undo();
          const QByteArray before = s.save();
          QVERIFY2(before == opened && s.redoOn(), qPrintable(name + QLatin1Char(' ') + Difference(before, opened)));
          const int steps = s.snapshots();
          FRM_DXFFILE* dxf = s.openDxf();
          QVERIFY2(dxf, qPrintable(name));
          QVERIFY2(c.steps(s, dxf), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
          const QString dxfPath = s.temp.path() + QStringLiteral("/plan.dxf");
          if (c.finish != Case::Cancel) confirmDxf(dxf, c.finish == Case::ConfirmWithFile ? dxfPath : QString());
          qxtest::clickOn(dxf->Command1[2]);
          Session::settle();
          QVERIFY2(!Session::shown<FRM_DXFFILE>(), qPrintable(name));
          const QStringList boxes = c.finish == Case::ConfirmWithFile
                                        ? QStringList{QStringLiteral("DXFﾌｧｲﾙを作成しました。")}
                                        : QStringList{};
          QVERIFY2(s.boxes.texts() == boxes, qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
          s.boxes.clear();
          QCOMPARE(QFile::exists(dxfPath), c.finish == Case::ConfirmWithFile);
          const QByteArray after = s.savedDataSet();
          if (c.finish != Case::ConfirmWithFile) {
            QVERIFY2(after == before, qPrintable(name + QLatin1Char(' ') + Difference(after, before)));
            QVERIFY2(s.snapshots() == steps && s.redoOn(), qPrintable(name));
            QVERIFY2(!s.window->DataSetChanged(), qPrintable(name));
            s.redo();
            QVERIFY2(s.save() == renamed, qPrintable(name + QStringLiteral(" 進 ") + Difference(s.save(), renamed)));
            continue;
          }
          QVERIFY2(after != before, qPrintable(name));
          QVERIFY2(s.undoOn() && !s.redoOn(), qPrintable(name));
          const QByteArray saved = s.save();
          for (int round = 0; round < 2; ++round) {
            s.undo();
            QVERIFY2(s.save() == before, qPrintable(name + QStringLiteral(" 戻 ") + Difference(s.save(), before)));
            s.redo();
            QVERIFY2(s.save() == saved, qPrintable(name + QStringLiteral(" 進 ") + Difference(s.save(), saved)));
          }
          QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        }
      }
    }
  }

  // What the open job has stored for its sheet and not yet drawn (the
  // tables it sets up at the opening, the paper turned 縦, a table 確定)
  // stays out of every save, step and question: opening the job changes
  // nothing 開く would ask about, a save while it is open writes the data
  // set as before it, a rename made beside it is a step of the rename
  // alone, and after the job's 取消, 戻 and 進 the saves are those of the
  // data set without the job; with the automatic redraw on and off.
  void whatTheJobHasNotDrawnStaysOutOfSaves() {
    const auto portrait = [](Session&, FRM_DXFFILE* dxf) { return qxtest::ChoosePortrait(dxf); };
    const auto tableDetail = [](Session& s, FRM_DXFFILE* dxf) { return qxtest::ConfirmBasicTable(s, dxf); };
    const auto nothing = [](Session&, FRM_DXFFILE*) { return true; };
    const struct {
      const char* name;
      std::function<bool(Session&, FRM_DXFFILE*)> steps;
      bool rename;
    } cases[] = {{"開くだけ", nothing, true},
                 {"用紙ｻｲｽﾞ設定 縦 確定", portrait, true},
                 {"寸度表詳細設定 確定", tableDetail, true}};
    const QString file = QStringLiteral("haunch_road.qxa");
    for (const bool redraw : {true, false}) {
      // The rename alone, without the job.
      QByteArray before, renamed;
      {
        Session s(file, redraw);
        before = s.save();
        QVERIFY(s.rename(QStringLiteral("SL"), QStringLiteral("SX")));
        renamed = s.save();
        QVERIFY(renamed != before);
      }
      for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name) + (redraw ? QStringLiteral(" (自動更新)") : QString());
        Session s(file, redraw);
        QVERIFY2(s.save() == before, qPrintable(name));
        FRM_DXFFILE* dxf = s.openDxf();
        QVERIFY2(dxf, qPrintable(name));
        QVERIFY2(c.steps(s, dxf), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        QVERIFY2(s.save() == before, qPrintable(name + QStringLiteral(" saved ") + Difference(s.save(), before)));
        QVERIFY2(!s.window->DataSetChanged(), qPrintable(name + QStringLiteral(" 開く asks")));
        if (!c.rename) {
          const int steps = s.snapshots();
          qxtest::clickOn(dxf->Command1[2]);
          Session::settle();
          QVERIFY2(s.save() == before, qPrintable(name + QStringLiteral(" 取消 ") + Difference(s.save(), before)));
          QVERIFY2(s.snapshots() == steps && !s.window->DataSetChanged(), qPrintable(name));
          continue;
        }
        QVERIFY2(s.rename(QStringLiteral("SL"), QStringLiteral("SX")), qPrintable(name));
        QVERIFY2(s.window->DataSetChanged(), qPrintable(name));
        QVERIFY2(s.save() == renamed, qPrintable(name + QStringLiteral(" renamed ") + Difference(s.save(), renamed)));
        qxtest::clickOn(dxf->Command1[2]);
        Session::settle();
        QVERIFY2(!Session::shown<FRM_DXFFILE>(), qPrintable(name));
        QVERIFY2(!s.window->DataSetChanged(), qPrintable(name + QStringLiteral(" 取消 asks")));
        QVERIFY2(s.save() == renamed, qPrintable(name + QStringLiteral(" 取消 ") + Difference(s.save(), renamed)));
        QVERIFY2(s.undoOn() && !s.redoOn(), qPrintable(name));
        s.undo();
        QVERIFY2(s.save() == before, qPrintable(name + QStringLiteral(" 戻 ") + Difference(s.save(), before)));
        s.redo();
        QVERIFY2(s.save() == renamed, qPrintable(name + QStringLiteral(" 進 ") + Difference(s.save(), renamed)));
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      }
    }
  }

  // Stores made one after the other beside the open job, whose table
  // (ﾗｲﾝ名横, 確定) has put the lines' table places into the basic block's
  // output range: the save after each, and after the job's 取消, is the one
  // of the same stores made without the job; the exit asks nothing after a
  // save; each store is one step, which 戻 and 進 take back and give again;
  // with the automatic redraw on and off (haunch_road.qxa).
  void everyStoreBesideTheJobSavesWithoutIt_data() { qxtest::SlicedRows(2); }
  void everyStoreBesideTheJobSavesWithoutIt() {
    QFETCH(bool, redraw);
    QFETCH(int, slice);
    QFETCH(int, slices);
    using Store = std::function<bool(Session&)>;
    const auto treeRename = [](const char* from, const char* to) -> Store {
      return [from, to](Session& s) { return s.rename(QLatin1String(from), QLatin1String(to), true); };
    };
    const auto length = [](const char* line, const char* value) -> Store {
      return [line, value](Session& s) { return s.lineLength(QLatin1String(line), QLatin1String(value)); };
    };
    const Store parallel = [](Session& s) {
      return s.parallelLine(QStringLiteral("AX"), QStringLiteral("CL"), QStringLiteral("LL"), QStringLiteral("1.2"));
    };
    const struct {
      const char* name;
      std::vector<Store> stores;
      // A table (ﾗｲﾝ名横) drawn before, which the job turns ｸﾛｽ名横.
      bool tableBefore = false;
      // The job ends with its file written (確定), not with 取消.
      bool drawn = false;
    } cases[] = {
        {"名前の変更 SL›SX › SX›SY", {treeRename("SL", "SX"), treeRename("SX", "SY")}},
        {"表あり 名前の変更 RR›RX › G1›GX", {treeRename("RR", "RX"), treeRename("G1", "GX")}, true},
        {"表あり 名前の変更 RR›RX › G1›GX, 確定 (ﾌｧｲﾙ作成)", {treeRename("RR", "RX"), treeRename("G1", "GX")}, true,
         true},
        {"名前の変更 SL›SX › 独立ﾗｲﾝ SX 確定 › 平行移動 AX 確定",
         {treeRename("SL", "SX"), length("SX", "1100"), parallel}},
        {"独立ﾗｲﾝ SL 確定 › 名前の変更 SL›SX", {length("SL", "1100"), treeRename("SL", "SX")}},
        {"平行移動 AX 確定 › 名前の変更 AX›AY › 名前の変更 RR›RX",
         {parallel, treeRename("AX", "AY"), treeRename("RR", "RX")}},
    };
    const QString file = QStringLiteral("haunch_road.qxa");
    for (const auto& sliced : qxtest::SliceOf(cases, slice, slices)) {
      const auto& c = sliced.get();
      const QString name = QString::fromUtf8(c.name) + (redraw ? QStringLiteral(" (自動更新)") : QString());
      // The stores without the job.
      // ﾗｲﾝ名横 confirmed and drawn in a job of its own.
      const auto tableDrawn = [&](Session& s) {
        FRM_DXFFILE* dxf = s.openDxf();
        if (!dxf || !qxtest::ConfirmBasicTable(s, dxf, 2)) return false;
        confirmDxf(dxf, s.temp.path() + QStringLiteral("/before.dxf"));
        qxtest::clickOn(dxf->Command1[2]);
        Session::settle();
        s.boxes.clear();
        return !Session::shown<FRM_DXFFILE>();
      };
      std::vector<QByteArray> saves;
      {
        Session s(file, redraw);
        QVERIFY2(!c.tableBefore || tableDrawn(s), qPrintable(name));
        saves.push_back(s.save());
        for (const Store& store : c.stores) {
          QVERIFY2(store(s), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
          saves.push_back(s.save());
          QVERIFY2(saves.back() != saves[saves.size() - 2], qPrintable(name));
        }
      }
      Session s(file, redraw);
      QVERIFY2(!c.tableBefore || tableDrawn(s), qPrintable(name));
      QVERIFY2(s.save() == saves[0], qPrintable(name));
      const int steps = s.snapshots();
      FRM_DXFFILE* dxf = s.openDxf();
      QVERIFY2(dxf, qPrintable(name));
      QVERIFY2(qxtest::ConfirmBasicTable(s, dxf, c.tableBefore ? 1 : 2),
               qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      QVERIFY2(s.save() == saves[0], qPrintable(name + QStringLiteral(" table ") + Difference(s.save(), saves[0])));
      for (std::size_t k = 1; k < saves.size(); ++k) {
        const QString store = name + QStringLiteral(" store %1").arg(k);
        QVERIFY2(c.stores[k - 1](s), qPrintable(store + QLatin1Char(' ') + s.boxes.texts().join('|')));
        QVERIFY2(s.window->DataSetChanged(), qPrintable(store));
        const QByteArray saved = s.save();
        QVERIFY2(saved == saves[k], qPrintable(store + QStringLiteral(" saved ") + Difference(saved, saves[k])));
        QVERIFY2(!s.window->DataSetChanged(), qPrintable(store + QStringLiteral(" 開く asks")));
      }
      if (c.drawn) {
        // The job's step: the stores' data set with the job's table form,
        // the lines' table places followed through the renames.
        confirmDxf(dxf, s.temp.path() + QStringLiteral("/plan.dxf"));
        s.boxes.clear();
        QByteArray drawn = saves.back();
        const QByteArray lineNamesAcross = "%ATOTTBLIF    1    1    1", crossNamesAcross = "%ATOTTBLIF    1    1    0";
        QVERIFY2(drawn.contains(lineNamesAcross), qPrintable(name));
        drawn.replace(lineNamesAcross, crossNamesAcross);
        QVERIFY2(s.save() == drawn, qPrintable(name + QStringLiteral(" 確定 ") + Difference(s.save(), drawn)));
        QVERIFY2(s.snapshots() == steps + int(c.stores.size()) + 1, qPrintable(name));
      }
      qxtest::clickOn(dxf->Command1[2]);
      Session::settle();
      QVERIFY2(!Session::shown<FRM_DXFFILE>(), qPrintable(name));
      if (c.drawn) {
        s.undo();
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      }
      QVERIFY2(!s.window->DataSetChanged() || c.drawn, qPrintable(name + QStringLiteral(" 取消 asks")));
      QVERIFY2(s.save() == saves.back(), qPrintable(name + QStringLiteral(" 取消 ") + Difference(s.save(), saves.back())));
      QVERIFY2(s.snapshots() == steps + int(c.stores.size()) + (c.drawn ? 1 : 0), qPrintable(name));
      for (std::size_t k = saves.size() - 1; k > 0; --k) {
        s.undo();
        QVERIFY2(s.save() == saves[k - 1], qPrintable(name + QStringLiteral(" 戻 %1 ").arg(k) +
                                                      Difference(s.save(), saves[k - 1])));
      }
      QVERIFY2(s.undoOn() == c.tableBefore, qPrintable(name));
      for (std::size_t k = 1; k < saves.size(); ++k) {
        s.redo();
        QVERIFY2(s.save() == saves[k], qPrintable(name + QStringLiteral(" 進 %1 ").arg(k) + Difference(s.save(), saves[k])));
      }
      QVERIFY2(s.redoOn() == c.drawn, qPrintable(name));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
    }
  }

  // A change made elsewhere while the DXF job is open (a rename) is a step
  // of its own that the job's 取消 keeps, without the job's own settings:
  // 戻 takes back the rename alone, with the automatic redraw on and off.
  void aChangeMadeBesideTheJobStays() {
    for (const bool redraw : {true, false}) {
      const QString name = redraw ? QStringLiteral("(自動更新)") : QString();
      Session s(QStringLiteral("dxf_sheet.qxa"), redraw);
      const QByteArray before = s.save();
      FRM_DXFFILE* dxf = s.openDxf();
      QVERIFY2(dxf, qPrintable(name));
      QVERIFY2(qxtest::ChoosePaper(dxf, QStringLiteral("A3")), qPrintable(name));
      QVERIFY2(s.rename(QStringLiteral("L1"), QStringLiteral("RX")), qPrintable(name));
      qxtest::clickOn(dxf->Command1[2]);
      Session::settle();
      const QByteArray after = s.save();
      QVERIFY2(after.contains("LPRT RX   CL   L2"), qPrintable(name + QLatin1Char(' ') + Difference(after, before)));
      QVERIFY2(s.undoOn() && !s.redoOn(), qPrintable(name));
      s.undo();
      QVERIFY2(!s.save().contains("RX   "), qPrintable(name));
      s.redo();
      QVERIFY2(s.save() == after, qPrintable(name + QStringLiteral(" 進 ") + Difference(s.save(), after)));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
    }
  }
};

QX_TEST_MAIN_ON_SCREEN(TestDxfJobSteps, 1280, 900)
#include "test_dxf_job_steps.moc"
