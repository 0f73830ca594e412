// Every change that a window stores is one undo step of the main window,
// with the automatic redraw on and off: 戻 takes back exactly that change and
// no more, 進 brings it back, and the data file saved after the change, after
// its 戻 and after its 進 is byte for byte the one saved then. A dialog left
// with 取消 leaves the data set as it was, unmarked; what only looks (a
// redraw, a zoom, a highlight, a delete answered いいえ) takes no step and
// leaves 進 as it was. The questions of the exit, 開く and 新規作成 come
// exactly when the data set is not the one last saved or read.
// The windows are driven as a person drives them, against the real library.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <memory>

#include "all_forms.h"
#include "../bridgelength/bridge_length_input.h"
#include "bridgeitems/frm_pitch.h"
#include "bridgelength/frm_block_select.h"
#include "bridgelength/frm_pelux.h"
#include "definition_session.h"
#include "dxfsettings/frm_dxffile.h"
#include "dxfsettings/frm_generaldetail.h"
#include "dxfsettings/frm_picturedetail.h"
#include "dxfsettings/frm_tabledetail.h"
#include "foundation/byte_text.h"
#include "foundation/definition_dispatch.h"
#include "foundation/file_dialog.h"
#include "foundation/temp_folder.h"
#include "foundation/library_binding.h"
#include "foundation/per_block_dialog.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "../dxfsettings/dxf_session.h"
#include "../leveling/leveling_input.h"
#include "leveling/frm_narasicon.h"
#include "leveling/frm_resolt.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_control.h"
#include "planinput/frm_dokuritu.h"
#include "planinput/frm_fukusoku.h"
#include "planinput/frm_ip_suri.h"
#include "planinput/frm_kakufuku1.h"
#include "planview/general_information.h"
#include "planview/name_labels.h"
#include "planview/plot_line_table.h"
#include "addlines/gset_dialogs.h"
#include "mainwindow/view_commands.h"
#include "planview/view_zoom.h"
#include "tree/frm_treeview.h"
#include "viewtools/frm_line_click.h"
#include "viewtools/frm_hankei.h"
#include "viewtools/frm_calc_category_option.h"
#include "viewtools/frm_line_rename.h"
#include "viewtools/frm_lineoption.h"
#include "viewtools/frm_zoom.h"
#include "viewtools/view_tools_state.h"
#include "../viewtools/view_tools_window.h"
#include "wizard/assign_dialogs.h"
#include "wizard/frm_model_wizard.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DefinitionSession {
  explicit Session(const QString& dataFile) : DefinitionSession(RegisterAllForms, dataFile) {}
  ~Session() { closeOpenWindows(); }

  // What "上書き保存" would write now: the library's data set, its status
  // word left as it was.
  QByteArray saved() const {
    const QString path = temp.path() + QStringLiteral("/saved.qxa");
    int32_t status = qx().GETSTATUS(), keep = 1;
    const QByteArray bytes = QFile::encodeName(path);
    if (qx().WRITEFILEEX(bytes.constData(), &keep) != 0) return QByteArrayLiteral("(not written)");
    qx().PUTSTATUS(&status);
    return qxtest::fileBytes(path);
  }

  QByteArray save() { return saveFile(); }

  // 表示 › ｲﾒｰｼﾞﾋﾞｭｰ自動更新 switched to `on` as the menu switches it.
  void setRedraw(bool on) {
    QAction* item = window->menuItem(QStringLiteral("mnudrawanytime"));
    if (item->isChecked() != on) item->trigger();
  }
  bool undoOn() const { return window->menuItem(QStringLiteral("mnuundo"))->isEnabled(); }
  bool redoOn() const { return window->menuItem(QStringLiteral("mnuredo"))->isEnabled(); }

  // A click into the plan view at a plan point: the click list it shows.
  frmLineClick* clickList(double X, double Y) {
    frmMainW* view = frmMainW::instance();
    if (!view) return nullptr;
    qxtest::PressPicture(*view, qxtest::PlanPicturePixel(*view, X, Y), Qt::LeftButton, true);
    settle();
    return frmLineClick::loaded();
  }

  template <typename Form>
  static Form* shown() {
    settle();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<Form*>(widget); form && form->isVisible()) {
        qxtest::showActive(form);
        return form;
      }
    return nullptr;
  }

  // ﾗｲﾝ･ｸﾛｽ名変更: the line `from` renamed `to`, a change of its own before
  // the one under test.
  bool rename(const QString& from, const QString& to, bool fromTree = false) {
    if (fromTree) {
      if (!treeCommand(from, "TreeRClick_rename")) return false;
    } else {
      window->menuItem(QStringLiteral("mnu_linerename"))->trigger();
    }
    const QPointer<frmLineRename> form = shown<frmLineRename>();
    if (!form) return false;
    if (!fromTree) form->Combo1->setCurrentIndex(form->Combo1->findText(from, Qt::MatchStartsWith));
    if (form->Combo1->currentText().trimmed() != from) {
      qWarning("rename: %s offered", qPrintable(form->Combo1->currentText()));
      return false;
    }
    qxtest::typeInto(form->Text1, to);
    qxtest::clickOn(form->Command1[0]);
    settle();
    return !form || !form->isVisible();
  }

  // The block selection of a menu item, with the block of row `row` (1 the
  // basic block) clicked in column `column`.
  frmBlockSelect* blocks(const QString& menuName, int row, int column = 3) {
    window->menuItem(menuName)->trigger();
    return pick(shown<frmBlockSelect>(), row, column);
  }
  static frmBlockSelect* pick(frmBlockSelect* select, int row, int column = 3) {
    if (!select) return nullptr;
    QTableWidget* view = select->vaSpread1->view();
    const QModelIndex cell = view->model()->index(row - 1, column - 1);
    // On a busy machine the grid may not be laid out yet when the dialog shows.
    QTest::qWaitFor([&] { return view->isVisible() && view->visualRect(cell).isValid(); }, 5000);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    return select;
  }

  // The data tree's "新規作成" on the folder of `key`: for 出力ﾌﾞﾛｯｸ the
  // block selection.
  frmBlockSelect* fromTree(const QString& key) {
    window->menuItem(QStringLiteral("mnu_treeview_kind"))->trigger();
    settle();
    SetCurrentTreeNode(FindNode(key));
    if (!CurrentTreeNode()) return nullptr;
    window->menuItem(QStringLiteral("TreeRClick_new"))->trigger();
    return shown<frmBlockSelect>();
  }

  FRM_DXFFILE* openDxf() {
    return qobject_cast<FRM_DXFFILE*>(openFromMenu(QStringLiteral("mnu_writedxffile"), QStringLiteral("FRM_DXFFILE")));
  }
  // DXFﾌｧｲﾙ作成 › 寸度表詳細設定 › the basic block chosen.
  frm_tabledetail* openTableDetail(FRM_DXFFILE* dxf) {
    qxtest::clickOn(dxf->Command2[2]);
    return tableDetailOf(pick(shown<frmBlockSelect>(), 1));
  }
  // The table detail of the block chosen in a block selection, opened.
  static frm_tabledetail* tableDetailOf(frmBlockSelect* select) {
    if (!select) return nullptr;
    qxtest::clickOn(select->Command1[1]);
    auto* form = qobject_cast<frm_tabledetail*>(OpenPerBlockDialog(QStringLiteral("frm_tabledetail")));
    if (form) qxtest::showActive(form);
    return form;
  }

  // The data file as it stands, opened again through 開く.
  void reopen() {
    openFile(window->DataFileName());
    settle();
  }

};

// The program a case runs in: the bridge-length program
// (QUIMBLEX_PROGRAM_MODE 2) where asked, for as long as the case runs.
struct ProgramMode {
  explicit ProgramMode(bool bridgeLength) {
    if (bridgeLength) qputenv("QUIMBLEX_PROGRAM_MODE", "2");
  }
  ~ProgramMode() { qunsetenv("QUIMBLEX_PROGRAM_MODE"); }
  ProgramMode(const ProgramMode&) = delete;
  ProgramMode& operator=(const ProgramMode&) = delete;
};

// A case's session: its data file opened in its program, the automatic
// redraw switched on or off.
struct CaseSession {
  ProgramMode mode;
  Session session;
  CaseSession(const char* dataFile, bool bridgeLength, bool redraw)
      : mode(bridgeLength), session(QString::fromLatin1(dataFile)) {
    session.setRedraw(redraw);
  }
};

// The plan view's name labels shown, each with the name of the line of its
// number in the line store, sorted; "?" for a label not on its line.
QStringList LabelledNames() {
  QStringList names;
  frmMainW* view = frmMainW::instance();
  if (!view) return names;
  const NameLabels& labels = view->Label1();
  const PlotLineTable& t = PlotLines();
  for (int32_t i = 1; i <= std::min(t.LineCount, labels.Count()); ++i) {
    if (!labels.Visible(i)) continue;
    const QString line = QString::fromStdString(t.LineNameTrimmed(i));
    names << (labels.Caption(i).trimmed() == line ? line : QStringLiteral("?") + labels.Caption(i));
  }
  names.sort();
  return names;
}

// A case's name, marked "(自動更新)" with the automatic redraw on.
QString CaseName(const char* name, bool redraw) {
  return QString::fromUtf8(name) + (redraw ? QStringLiteral(" (自動更新)") : QString());
}

// ﾋﾟｯﾁ計算 of CL with pitch 5, 確定.
bool pitch(Session& s) {
  s.window->menuItem(QStringLiteral("mnu_pitch"))->trigger();
  auto* form = Session::shown<frmPitch>();
  if (!form) return false;
  form->Combo1->setCurrentIndex(form->Combo1->findText(QStringLiteral("CL")));
  form->Text2[4]->setText(QStringLiteral("5"));
  form->Command1[0]->click();
  return s.boxes.shown.empty();
}

// 出力ﾌﾞﾛｯｸ: the output mark of the second block taken away, 確定.
bool outputMark(Session& s) {
  frmBlockSelect* select = s.blocks(QStringLiteral("mnuUtidasi"), 2, 1);
  if (!select || select->Command1[7]->text() != QStringLiteral("確定")) return false;
  qxtest::clickOn(select->Command1[7]);
  return !select->isVisible();
}

// 均しｺﾝｸﾘｰﾄ厚の計算 of the basic block, opened and typed.
frmnarasicon* levelingForm(Session& s) {
  frmBlockSelect* select = s.blocks(QStringLiteral("mnu_avrcon"), 1);
  if (!select) return nullptr;
  qxtest::clickOn(select->Command1[1]);
  auto* form = qobject_cast<frmnarasicon*>(OpenPerBlockDialog(QStringLiteral("frmnarasicon")));
  if (!form) return nullptr;
  qxtest::showActive(form);
  levelingtest::typeAxisAndRange(form);
  levelingtest::typeThreePoints(form);
  return form;
}

// 均しｺﾝｸﾘｰﾄ厚の計算 stored and calculated, a step of its own: the results
// window shows.
bool levelingPrint(Session& s) {
  frmnarasicon* form = levelingForm(s);
  if (!form) return false;
  qxtest::clickOn(form->Command2[3]);
  return form->ResultWindow() && s.boxes.shown.empty();
}

// 均しｺﾝｸﾘｰﾄ厚の計算: 計算開始, then 確定 in the same dialog.
bool levelingStartThenConfirm(Session& s) {
  frmnarasicon* form = levelingForm(s);
  if (!form) return false;
  qxtest::clickOn(form->Command2[3]);
  if (!form->ResultWindow() || !s.boxes.shown.empty()) return false;
  qxtest::showActive(form);
  qxtest::clickOn(form->Command2[0]);
  Session::settle();
  return s.boxes.shown.empty() && !s.window->findChild<frmnarasicon*>();
}

// 交点を結ぶ Z1 through L1 and L2 at C1 and C2, 確定.
bool connectCrossings(Session& s) {
  const QPointer<GsetTableForm> form = qobject_cast<GsetTableForm*>(
      s.openFromMenu(QStringLiteral("mnuSetu"), QStringLiteral("frmKoutenSetuzoku")));
  if (!form) return false;
  const QStringList boxes{QStringLiteral("Z1"), QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("C1"),
                          QStringLiteral("C2")};
  for (int i = 0; i < boxes.size(); ++i) qxtest::typeInto(form->Text1(i + 1), boxes[i]);
  qxtest::clickOn(form->Command2[1]);
  Session::settle();
  const bool stored = s.boxes.shown.empty() && qxtest::StoredGset(QStringLiteral("Z1")).Kind == 6;
  if (form) form->close();
  Session::settle();
  return stored;
}

// The data tree's 削除 of L2, answered `answer`.
std::function<bool(Session&)> treeDelete(MsgAnswer answer) {
  return [answer](Session& s) {
    s.boxes.answers.push_back(answer);
    return s.treeCommand(QStringLiteral("L2"), "TreeRClick_del") &&
           s.boxes.texts() == QStringList{QStringLiteral("\"L2\"を削除します。")};
  };
}

// ｸﾘｯｸ選択 of a click beside MAIN and B, B chosen, 削除 answered `answer`.
std::function<bool(Session&)> clickDelete(MsgAnswer answer) {
  return [answer](Session& s) {
    frmLineClick* list = s.clickList(48.8, 0.4);
    if (!list) return false;
    const int row = [list] {
      for (int i = 0; i < list->List1->count(); ++i)
        if (list->List1->item(i)->text().trimmed() == QStringLiteral("B")) return i;
      return -1;
    }();
    if (row < 0) return false;
    list->List1->setCurrentRow(row);
    s.boxes.answers.push_back(answer);
    QTest::mouseClick(list->Command2[2], Qt::LeftButton);
    Session::settle();
    if (frmLineClick* left = frmLineClick::loaded()) left->close();
    Session::settle();
    return s.boxes.texts() == QStringList{QStringLiteral("\"B    \"を削除します。")};
  };
}

bool displayItems(Session& s) { return s.toggleElementMarks(); }

// ﾂﾘｰ › CL › 描画情報設定: CL drawn from C1 to C2 only, 確定.
bool stopTheCentreLine(Session& s) {
  if (!s.treeCommand(QStringLiteral("CL"), "TreeRClick_option")) return false;
  auto* form = Session::shown<frm_lineoption>();
  if (!form) return false;
  qxtest::typeInto(form->Text1, QStringLiteral("C1"));
  qxtest::typeInto(form->Text2, QStringLiteral("C2"));
  qxtest::clickOn(form->Command2[0]);
  Session::settle();
  return s.boxes.shown.empty() && s.saved().contains("%ATRICL   C1   C2   ");
}

// A menu item of the main window run as a click runs it, `times` times.
std::function<void(Session&)> menuItem(const char* item, int times = 1) {
  return [item, times](Session& s) {
    for (int i = 0; i < times; ++i) {
      s.window->menuItem(QLatin1String(item))->trigger();
      Session::settle();
    }
  };
}

// A toolbar button of the main window pressed `times` times.
std::function<void(Session&)> toolbarButton(const char* key, int times = 1) {
  return [key, times](Session& s) {
    for (int i = 0; i < times; ++i) {
      ToolbarButton(*s.window, QLatin1String(key))->trigger();
      Session::settle();
    }
  };
}

// Writes fail as on a full temporary folder while the object lives (files
// of the process may not grow past a page of a kilobyte).
constexpr qint64 kFullFolderBytes = 1024;

// The full temporary folder of a case, made right after the library has
// stored its change (FillsAfterStore), or at once.
std::unique_ptr<qxtest::FullDisk>& FullFolder() {
  static std::unique_ptr<qxtest::FullDisk> disk;
  return disk;
}

// While it lives, the library export `Member` stores its change and then
// the temporary folder is full: as on a full tmpfs, which still takes the
// work files the change rewrites in place but no new file, the redraw's
// plot file and the undo step's file after it fail.
template <auto Member>
struct FillsAfterStore;
template <typename R, typename... Args, R (*LibraryExports::*Member)(Args...)>
struct FillsAfterStore<Member> {
  static inline R (*real)(Args...) = nullptr;
  static R call(Args... args) {
    const R result = real(args...);
    FullFolder() = std::make_unique<qxtest::FullDisk>(kFullFolderBytes);
    return result;
  }
  FillsAfterStore() {
    auto& exports = const_cast<LibraryExports&>(qx());
    real = exports.*Member;
    exports.*Member = &call;
  }
  ~FillsAfterStore() { const_cast<LibraryExports&>(qx()).*Member = real; }
  FillsAfterStore(const FillsAfterStore&) = delete;
  FillsAfterStore& operator=(const FillsAfterStore&) = delete;
};

// While it lives, the data file itself is saved on a disk with room: the
// full temporary folder's limit is lifted for the library's save to a path
// outside the private temporary folder, and set again after it.
struct SavedBesideTheFullFolder {
  static inline int32_t (*real)(const char*, int32_t*) = nullptr;
  static int32_t call(const char* path, int32_t* keep) {
    if (!FullFolder() || QFile::decodeName(path).startsWith(PrivateTempFolder())) return real(path, keep);
    FullFolder().reset();
    const int32_t result = real(path, keep);
    FullFolder() = std::make_unique<qxtest::FullDisk>(kFullFolderBytes);
    return result;
  }
  SavedBesideTheFullFolder() {
    auto& exports = const_cast<LibraryExports&>(qx());
    real = exports.WRITEFILEEX;
    exports.WRITEFILEEX = &call;
  }
  ~SavedBesideTheFullFolder() { const_cast<LibraryExports&>(qx()).WRITEFILEEX = real; }
  SavedBesideTheFullFolder(const SavedBesideTheFullFolder&) = delete;
  SavedBesideTheFullFolder& operator=(const SavedBesideTheFullFolder&) = delete;
};

// 橋長決定 › 入力... of block 1: the worked case typed and 計算開始.
bool bridgeLengthCalculation(Session& s) {
  frmBlockSelect* select = Session::pick(frmBlockSelect::ShowFor(s.window.get(), QStringLiteral("FRMPELUX")), 2);
  if (!select) return false;
  qxtest::clickOn(select->Command1[1]);
  auto* form = qobject_cast<frmpelux*>(OpenPerBlockDialog(QStringLiteral("frmpelux")));
  if (!form) return false;
  qxtest::showActive(form);
  bridgelengthtest::typeNames(form);
  qxtest::clickOn(form->command_next);
  if (form->wizard_step != 2 || !s.boxes.shown.empty()) return false;
  bridgelengthtest::typeConditions(form);
  qxtest::clickOn(form->command_next);
  return s.boxes.shown.empty();
}

// 独立ﾗｲﾝ RX (the IP line CMP renamed) › ＩＰ摺付 with IP1 renamed IPA, 確定, then the line form's 確定.
bool ipFittingThenLine(Session& s) {
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  s.window->menuItem(QStringLiteral("mnuDokuritu"))->trigger();
  auto* line = s.window->findChild<frmDokuritu*>();
  if (!line) return false;
  qxtest::showActive(line);
  line->txtLineName->setText(QStringLiteral("RX"));
  line->Data_Disp(0);
  s.boxes.clear();
  line->Command2[4]->click();
  auto* ip = line->findChild<frmIPSuri*>();
  if (!ip) return false;
  qxtest::showActive(ip);
  // The start point renamed: a fitting given back unchanged would store nothing.
  ip->vaspread1->pasteText(1, frmIPSuri::kName, QStringLiteral("IPA"));
  ip->Command1[1]->click();
  if (!s.boxes.shown.empty() || ip->isVisible()) return false;
  line->Command2[1]->click();
  Session::settle();
  return s.boxes.shown.empty() && !s.window->findChild<frmDokuritu*>();
}

// The results' 印刷 with the first item ticked the other way.
bool levelingPrintItems(Session& s) {
  frmresolt* result = Session::shown<frmresolt>();
  if (!result) return false;
  result->Check1[1]->setChecked(!result->Check1[1]->isChecked());
  result->Command3[2]->click();
  const bool quiet = s.boxes.shown.empty();
  // The results and the conditions closed: 戻 and 進 wait for the windows
  // that store what they show.
  s.closeOpenWindows();
  return quiet && s.boxes.shown.empty();
}

// 独立ﾗｲﾝ CL › 測点拡張設定: the other station display, or with `addBreak` a
// break, 確定; then the line form's 確定, which keeps what 測点拡張設定 stored
// (its 取消 or close box would give it up).
bool stationExtensionThenLine(Session& s, bool addBreak) {
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  s.window->menuItem(QStringLiteral("mnuDokuritu"))->trigger();
  auto* line = s.window->findChild<frmDokuritu*>();
  if (!line) return false;
  qxtest::showActive(line);
  line->txtLineName->setText(QStringLiteral("CL"));
  line->Data_Disp(0);
  s.boxes.clear();
  line->Command2[3]->click();
  auto* form = line->findChild<frmFukusoku*>();
  if (!form) return false;
  if (addBreak) {
    if (!form->ChkStal0->isChecked()) form->ChkStal0->click();
    form->txtibstno0[0]->setText(QStringLiteral("3"));
    form->txtbseclen0[0]->setText(QStringLiteral("0"));
    form->txtiestno0[0]->setText(QStringLiteral("3"));
    form->txteseclen0[0]->setText(QStringLiteral("5"));
  } else {
    (form->OptIssec[0]->isChecked() ? form->OptIssec[1] : form->OptIssec[0])->click();
  }
  form->Command1[1]->click();
  const bool stored = s.boxes.shown.empty() && !form->isVisible();
  line->Command2[1]->click();
  Session::settle();
  return stored && s.boxes.shown.empty() && !s.window->findChild<frmDokuritu*>();
}
bool stationBreakAndLine(Session& s) { return stationExtensionThenLine(s, true); }
bool stationDisplayAndLine(Session& s) { return stationExtensionThenLine(s, false); }

// DXFﾌｧｲﾙ作成 opened, the steps run in it, then its 取消.
bool inDxfDialog(Session& s, const std::function<bool(FRM_DXFFILE*)>& steps) {
  FRM_DXFFILE* dxf = s.openDxf();
  if (!dxf || !steps(dxf)) return false;
  qxtest::clickOn(dxf->Command1[2]);
  return s.boxes.shown.empty();
}

// The DXF job's 確定 with its file written, then its 取消: what the job's
// dialogs stored is its step.
bool writeDxfFile(Session& s, FRM_DXFFILE* dxf) {
  const QString path = s.temp.path() + QStringLiteral("/plan.dxf");
  const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
  qxtest::clickOn(dxf->Command1[1]);
  SetFileDialogHandler(previous);
  const bool written = QFile::exists(path) && s.boxes.texts() == QStringList{QStringLiteral("DXFﾌｧｲﾙを作成しました。")};
  s.boxes.clear();
  return written;
}

// DXFﾌｧｲﾙ作成 › 寸度表詳細設定 of the basic block: ﾗｲﾝ名横 and ３桁, 確定;
// the DXF file written.
bool tableDetail(Session& s) {
  return inDxfDialog(s, [&s](FRM_DXFFILE* dxf) {
    frm_tabledetail* form = s.openTableDetail(dxf);
    if (!form) return false;
    form->Option1[2]->click();
    form->Option2[2]->click();
    qxtest::clickOn(form->Command1[1]);
    return writeDxfFile(s, dxf);
  });
}

// DXFﾌｧｲﾙ作成 › 用紙ｻｲｽﾞ設定: paper A3, 確定; the DXF file written.
bool paper(Session& s) {
  return inDxfDialog(s, [&s](FRM_DXFFILE* dxf) {
    return qxtest::ChoosePaper(dxf, QStringLiteral("A3")) && writeDxfFile(s, dxf);
  });
}

// DXFﾌｧｲﾙ作成: output form changed, 確定 (the file written).
bool dxfFile(Session& s) {
  FRM_DXFFILE* dxf = s.openDxf();
  if (!dxf) return false;
  (dxf->Option1[1]->isChecked() ? dxf->Option1[2] : dxf->Option1[1])->click();
  const QString path = s.temp.path() + QStringLiteral("/plan.dxf");
  const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
  qxtest::clickOn(dxf->Command1[1]);
  SetFileDialogHandler(previous);
  qxtest::clickOn(dxf->Command1[2]);
  return QFile::exists(path) && s.boxes.texts() == QStringList{QStringLiteral("DXFﾌｧｲﾙを作成しました。")};
}

// The DXF dialog's button `opens` pressed, then the button `leaves` of the
// dialog it shows.
template <typename Form>
std::function<void(Session&, FRM_DXFFILE*)> leaveSubDialog(int opens, int leaves) {
  return [opens, leaves](Session&, FRM_DXFFILE* dxf) {
    qxtest::clickOn(dxf->Command2[std::size_t(opens)]);
    if (Form* form = Session::shown<Form>()) qxtest::clickOn(form->Command1[std::size_t(leaves)]);
  };
}

// ﾃﾞｰﾀ › 出力範囲選択... › the basic block's ブロック選択: the wizard.
frmModelWizard* rangeWizard(Session& s) {
  frmBlockSelect* select = s.blocks(QStringLiteral("mnuUtidasi"), 1);
  if (!select) return nullptr;
  qxtest::clickOn(select->Command1[1]);
  return Session::shown<frmModelWizard>();
}

// In the wizard: 名前の割当 › 確定, "計算結果に長い方の名前をプリントしますか？"
// answered はい; then its ｷｬﾝｾﾙ.
bool longNamesThenCancel(Session& s) {
  frmModelWizard* wizard = rangeWizard(s);
  if (!wizard) return false;
  s.boxes.answers.push_back(MsgAnswer::Yes);
  QTimer::singleShot(0, [] {
    if (auto* names = Session::shown<frmNameWariate>()) names->cmdOk->click();
  });
  wizard->cmdDrawGrid[3]->click();
  if (s.boxes.texts() != QStringList{QStringLiteral("計算結果に長い方の名前をプリントしますか？")}) return false;
  s.boxes.clear();
  wizard->cmdCancel->click();
  Session::settle();
  return !Session::shown<frmModelWizard>();
}

// In the wizard, nothing changed: 断面表示, then ｷｬﾝｾﾙ (or ｷｬﾝｾﾙ alone).
std::function<bool(Session&)> sectionsThenCancel(bool sections) {
  return [sections](Session& s) {
    frmModelWizard* wizard = rangeWizard(s);
    if (!wizard) return false;
    if (sections) {
      if (!wizard->cmdSecView->isVisible()) return false;
      wizard->cmdSecView->click();
      Session::settle();
      if (auto* shown = Session::shown<frmModelWizard>()) shown->cmdCancel->click();
    } else {
      wizard->cmdCancel->click();
    }
    Session::settle();
    return !Session::shown<frmModelWizard>();
  };
}

// DXFﾌｧｲﾙ作成 › 平面図詳細設定 › 確定 without a change, then 取消 of
// DXFﾌｧｲﾙ作成.
bool figureDetailThenCancel(Session& s) {
  return inDxfDialog(s, [](FRM_DXFFILE* dxf) {
    qxtest::clickOn(dxf->Command2[1]);
    auto* form = Session::shown<frm_picturedetail>();
    if (!form) return false;
    qxtest::clickOn(form->Command1[1]);
    Session::settle();
    return !Session::shown<frm_picturedetail>();
  });
}

// Where two saved files part: the first line that differs in each.
QString Difference(const QByteArray& a, const QByteArray& b) {
  const QByteArrayList x = a.split('\n'), y = b.split('\n');
  for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
    const QByteArray p = x.value(i), q = y.value(i);
    if (p != q) return QStringLiteral("line %1: [%2] [%3]").arg(i + 1).arg(QString::fromLatin1(p.trimmed()), QString::fromLatin1(q.trimmed()));
  }
  return QString();
}

// The same data set byte for byte, the drawing entries ("%ATRI") in their
// order included, but for the values of where the view stands, which a look
// moves and 戻 and 進 leave as they are.
bool SameData(const QByteArray& a, const QByteArray& b) { return WithoutViewPlacement(a) == WithoutViewPlacement(b); }

using qxtest::ViewLines;

// Where two lists of view lines part.
QString ViewDifference(const QByteArrayList& a, const QByteArrayList& b) {
  return Difference(a.join('\n'), b.join('\n'));
}

}  // namespace

class TestUndoSteps : public QObject {
  Q_OBJECT

 private slots:
  // After a rename (a step of its own) and the change: one 戻 brings back
  // the data file saved between them, 進 the one saved after the change, and
  // a second 戻 and 進 do the same again; with the automatic redraw on and
  // off. A change that a dialog and the dialogs it opens store is one step.
  void everyStoredChangeIsOneStep_data() { qxtest::SlicedRows(3); }
  void everyStoredChangeIsOneStep() {
    QFETCH(bool, redraw);
    QFETCH(int, slice);
    QFETCH(int, slices);
    struct Case {
      const char* name;
      const char* dataFile;
      std::function<bool(Session&)> before;  // steps of their own ahead of the rename
      std::function<bool(Session&)> change;
      const char* renamed = "SL";  // the line the rename ahead of the change renames, if any
      bool bridgeLengthProgram = false;  // the bridge-length program (QUIMBLEX_PROGRAM_MODE 2)
    };
    const Case cases[] = {
        {"ﾋﾟｯﾁ計算 確定", "leveling_road.qxa", {}, pitch},
        {"ﾌﾞﾛｯｸ選択 出力 確定", "bridge_blocks.qxa", {}, outputMark},
        {"均しｺﾝ計算結果 印刷", "leveling_road.qxa", levelingPrint, levelingPrintItems},
        {"均しｺﾝ 計算開始 › 確定", "leveling_road.qxa", {}, levelingStartThenConfirm},
        {"測点拡張設定 ブレーキ 確定 › 独立ﾗｲﾝ 確定", "leveling_road.qxa", {}, stationBreakAndLine},
        {"測点拡張設定 確定 › 独立ﾗｲﾝ 確定", "leveling_road.qxa", {}, stationDisplayAndLine},
        {"寸度表詳細設定 確定 › DXFﾌｧｲﾙ作成 確定", "dxf_sheet.qxa", {}, tableDetail, "L1"},
        {"用紙ｻｲｽﾞ設定 確定 › DXFﾌｧｲﾙ作成 確定", "dxf_sheet.qxa", {}, paper, "L1"},
        {"DXFﾌｧｲﾙ作成 確定", "leveling_road.qxa", {}, dxfFile},
        {"交点を結ぶ 確定", "section_road.qxa", {}, connectCrossings, "CL"},
        {"ﾂﾘｰ 名前の変更", "section_road.qxa", {},
         [](Session& s) { return s.rename(QStringLiteral("L1"), QStringLiteral("LA"), true); }, "CL"},
        {"ﾂﾘｰ 削除 はい", "section_road.qxa", {}, treeDelete(MsgAnswer::Yes), "CL"},
        {"ｸﾘｯｸ選択 削除 はい", "view_tools.qxa", {}, clickDelete(MsgAnswer::Yes), "C"},
        {"ＩＰ摺付 IP1 名前 › 独立ﾗｲﾝ 確定", "ip_fitting_road.qxa", {}, ipFittingThenLine, "CMP"},
        {"橋長決定 計算開始", "bridge_length_road.qxa", {}, bridgeLengthCalculation, nullptr, true},
    };
    {
      for (const Case& c : qxtest::SliceOf(cases, slice, slices)) {
        const QString name = CaseName(c.name, redraw);
        CaseSession opened(c.dataFile, c.bridgeLengthProgram, redraw);
        Session& s = opened.session;
        if (c.before) QVERIFY2(c.before(s), qPrintable(name));
        if (c.renamed) QVERIFY2(s.rename(QString::fromLatin1(c.renamed), QStringLiteral("RX")), qPrintable(name));
        const QByteArray before = s.save();
        QVERIFY2(!c.renamed || before.contains("RX   "), qPrintable(name));
        s.boxes.clear();
        QVERIFY2(c.change(s), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        s.boxes.clear();
        const QByteArray after = s.save();
        QVERIFY2(after != before, qPrintable(name));
        // None of the changes moves the view: 戻 and 進 leave it, and the
        // saves after them keep the view lines of the saves before, digit
        // for digit, however often they are repeated.
        const QByteArrayList view = ViewLines(before);
        QVERIFY2(!view.isEmpty(), qPrintable(name));
        QVERIFY2(ViewLines(after) == view, qPrintable(name + QLatin1Char(' ') + ViewDifference(ViewLines(after), view)));
        for (int round = 0; round < 2; ++round) {
          QVERIFY2(s.undoOn(), qPrintable(name));
          s.undo();
          const QByteArray undone = s.save();
          QVERIFY2(undone == before, qPrintable(name + QStringLiteral(" 戻 ") + Difference(undone, before)));
          QVERIFY2(ViewLines(undone) == view,
                   qPrintable(name + QStringLiteral(" 戻 ") + ViewDifference(ViewLines(undone), view)));
          QVERIFY2(s.redoOn(), qPrintable(name));
          s.redo();
          const QByteArray redone = s.save();
          QVERIFY2(redone == after, qPrintable(name + QStringLiteral(" 進 ") + Difference(redone, after)));
          QVERIFY2(ViewLines(redone) == view,
                   qPrintable(name + QStringLiteral(" 進 ") + ViewDifference(ViewLines(redone), view)));
        }
        // And the rename before it is a step of its own.
        s.undo();
        if (c.renamed) {
          s.undo();
          QVERIFY2(!s.save().contains("RX   "), qPrintable(name));
        }
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      }
    }
  }

  // A change that adds or deletes lines and crosses stores the drawing
  // entries of the lines the data set then has, in the order a drawing
  // gives, also while the automatic redraw is off: the entry of a deleted
  // item goes and a new item has its own, so that the save right after the
  // change is the one after a redraw (更, which takes no step) and after
  // its 戻 and 進.
  void aChangeStoresTheEntriesADrawingGives() {
    struct Case {
      const char* name;
      const char* dataFile;
      std::function<bool(Session&)> change;
      const char* gone;  // the entry the change takes away, or the one it adds
      bool added = false;
      bool bridgeLengthProgram = false;
    };
    const Case cases[] = {
        {"交点を結ぶ 確定", "section_road.qxa", connectCrossings, "%ATRIZ1   ", true},
        {"ﾂﾘｰ 削除 はい", "section_road.qxa", treeDelete(MsgAnswer::Yes), "%ATRIL2   "},
        {"ｸﾘｯｸ選択 削除 はい", "view_tools.qxa", clickDelete(MsgAnswer::Yes), "%ATRIB    "},
        {"橋長決定 計算開始", "bridge_length_road.qxa", bridgeLengthCalculation, "%ATRIBLS12", true, true},
    };
    for (const bool redraw : {false, true}) {
      for (const Case& c : cases) {
        const QString name = CaseName(c.name, redraw);
        CaseSession opened(c.dataFile, c.bridgeLengthProgram, redraw);
        Session& s = opened.session;
        const QByteArray before = s.save();
        QVERIFY2(before.contains(c.gone) != c.added, qPrintable(name));
        const QStringList labelled = LabelledNames();
        s.boxes.clear();
        QVERIFY2(c.change(s), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        s.boxes.clear();
        const QByteArray after = s.save();
        QVERIFY2(after.contains(c.gone) == c.added, qPrintable(name));
        // Every name label shown stays on its line; without the redraw the
        // picture stays as it was drawn, its labels with it but a deleted
        // item's.
        const QStringList shown = LabelledNames();
        const QString gone = QString::fromLatin1(c.gone + 5).trimmed();
        QVERIFY2(!labelled.isEmpty() && !shown.join('|').contains(QLatin1Char('?')) && (c.added || !shown.contains(gone)),
                 qPrintable(name + QLatin1Char(' ') + shown.join('|')));
        for (const QString& line : labelled)
          QVERIFY2(redraw || line == gone || shown.contains(line), qPrintable(name + QLatin1Char(' ') + shown.join('|')));
        const int steps = s.snapshots();
        s.window->menuItem(QStringLiteral("mnuredraw"))->trigger();
        Session::settle();
        const QByteArray drawn = s.save();
        QVERIFY2(SameData(drawn, after), qPrintable(name + QStringLiteral(" 更 ") + Difference(drawn, after)));
        QVERIFY2(s.snapshots() == steps, qPrintable(name));
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      }
    }
  }

  // After a change and its 戻, each command that only looks leaves the data
  // set as it was and 進 on: 進 then brings the change back.
  void looksAfterAnUndoKeepTheRedo_data() { qxtest::SlicedRows(4); }
  void looksAfterAnUndoKeepTheRedo() {
    QFETCH(bool, redraw);
    QFETCH(int, slice);
    QFETCH(int, slices);
    struct Case {
      const char* name;
      const char* dataFile;
      std::function<void(Session&)> look;
      const char* renamed = "C1";  // the change taken back before the look
      std::function<bool(Session&)> setup = {};  // a change of its own ahead of all
    };
    const Case cases[] = {
        {"更", "section_road.qxa", [](Session& s) { s.window->menuItem(QStringLiteral("mnuredraw"))->trigger(); }},
        {"ﾎｲｰﾙ ｽﾞｰﾑ", "section_road.qxa", [](Session&) { WheelZoomStep(120); }},
        {"ｽﾞｰﾑ", "section_road.qxa",
         [](Session& s) {
           s.window->menuItem(QStringLiteral("mnuZoom"))->trigger();
           if (auto* zoom = qobject_cast<frmZoom*>(viewToolsState().zoom.data())) {
             qxtest::typeInto(zoom->Text1[2], QStringLiteral("500"));
             QTest::mouseClick(zoom->Command1[0], Qt::LeftButton);
           }
         }},
        {"イメージ移動", "section_road.qxa",
         [](Session&) {
           frmMainW* view = frmMainW::instance();
           const QPointF a = view->Picture1->toUser(QPointF(200, 300)), b = view->Picture1->toUser(QPointF(260, 320));
           PanView(float(a.x()), float(a.y()), float(b.x()), float(b.y()));
         }},
        {"全図表示", "section_road.qxa", [](Session& s) { mnu_allimvdisplay_Click(s.window.get()); }},
        {"ﾂﾘｰ ハイライト", "section_road.qxa",
         [](Session& s) { s.treeCommand(QStringLiteral("L2"), "TreeRClick_hilight"); }},
        {"ﾂﾘｰ ズーム", "section_road.qxa", [](Session& s) { s.treeCommand(QStringLiteral("L2"), "TreeRClick_zoom"); }},
        {"断面表示", "section_road.qxa",
         [](Session& s) {
           s.window->BlockDialog(QStringLiteral("frmSecView"))(s.window.get(), QStringLiteral("(@Z@)"));
           Session::settle();
         }},
        {"ﾂﾘｰ 削除 いいえ", "section_road.qxa", [](Session& s) { treeDelete(MsgAnswer::No)(s); }},
        {"ｸﾘｯｸ選択 削除 いいえ", "view_tools.qxa", [](Session& s) { clickDelete(MsgAnswer::No)(s); }, "K1"},
        // The commands of 表示 and of the toolbar that only look, the
        // release of the display stops among them: its save holds the stops
        // as they are set, however the picture shows them.
        {"解", "section_road.qxa", toolbarButton("release"), "C1", stopTheCentreLine},
        {"解 解", "section_road.qxa", toolbarButton("release", 2), "C1", stopTheCentreLine},
        {"表示線止め一時解除", "section_road.qxa", menuItem("mnu_cancelcategory"), "L1", stopTheCentreLine},
        {"表示線止め一時解除 ×2", "section_road.qxa", menuItem("mnu_cancelcategory", 2), "L1", stopTheCentreLine},
        {"表示線止め 取消", "section_road.qxa",
         [](Session& s) {
           toolbarButton("linestop")(s);
           if (auto* form = Session::shown<frm_CalcCategory_option>()) qxtest::clickOn(form->Command1[2]);
         }},
        {"座標表示", "section_road.qxa", menuItem("mnu_dispcoordinate")},
        {"ﾂｰﾙﾊﾞｰ", "section_road.qxa", menuItem("mnutoolbar")},
        {"ｻｲｽﾞ最大化", "section_road.qxa", menuItem("mnu_imageviewMax")},
        {"自動更新 ×2", "section_road.qxa", menuItem("mnudrawanytime", 2)},
        {"初期化 いいえ", "section_road.qxa",
         [](Session& s) {
           s.boxes.answers.push_back(MsgAnswer::No);
           menuItem("mnuimagedraw")(s);
         }},
        {"更 (ﾂｰﾙﾊﾞｰ)", "section_road.qxa", toolbarButton("imageupdate")},
        {"全 (ﾂｰﾙﾊﾞｰ)", "section_road.qxa", toolbarButton("imageallview")},
        {"拡 縮 手 紐 名 尺 交 選", "section_road.qxa",
         [](Session& s) {
           for (const char* key : {"zoomin", "zoomout", "handmove", "line", "linecross", "ruler", "koten", "arrow"})
             toolbarButton(key)(s);
         }},
        {"ｽｶｲﾋﾞｭｰ", "section_road.qxa", toolbarButton("skyview")},
        {"ｲﾒｰｼﾞﾋﾞｭｰ印刷", "section_road.qxa", toolbarButton("imageprint")},
        {"結果一覧表詳細表示", "section_road.qxa", menuItem("mnuEditorOpen")},
        {"ﾃﾝｷｰﾊﾟｯﾄﾞ", "section_road.qxa", menuItem("mnuTenkey")},
    };
    {
      for (const Case& c : qxtest::SliceOf(cases, slice, slices)) {
        const QString name = QString::fromUtf8(c.name) + (redraw ? QStringLiteral(" (自動更新)") : QString());
        Session s(QString::fromLatin1(c.dataFile));
        s.setRedraw(redraw);
        if (c.setup) QVERIFY2(c.setup(s), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        const QByteArray before = s.save();
        QVERIFY2(s.rename(QString::fromLatin1(c.renamed), QStringLiteral("RX")), qPrintable(name));
        const QByteArray after = s.save();
        QVERIFY2(after != before, qPrintable(name));
        s.undo();
        const QByteArray undone = s.save();
        QVERIFY2(undone == before, qPrintable(name + QStringLiteral(" 戻 ") + Difference(undone, before)));
        const int steps = s.snapshots();
        c.look(s);
        Session::settle();
        QVERIFY2(s.redoOn(), qPrintable(name));
        QVERIFY2(s.snapshots() == steps, qPrintable(name));
        // The file keeps where the view stands; the data set is as it was.
        const QByteArray looked = s.save();
        QVERIFY2(SameData(looked, before),
                 qPrintable(name + QLatin1Char(' ') + Difference(looked, before)));
        s.redo();
        const QByteArray redone = s.save();
        QVERIFY2(SameData(redone, after), qPrintable(name + QStringLiteral(" 進 ") + Difference(redone, after)));
        // On the newest step too, a look takes none.
        c.look(s);
        Session::settle();
        QVERIFY2(s.snapshots() == steps, qPrintable(name));
        QVERIFY2(s.undoOn() && !s.redoOn(), qPrintable(name));
        s.boxes.clear();
      }
    }
  }

  // While the display stops are released (解), a change is a step and its
  // save holds the stops as they are set, a renamed cross or line with
  // them; the end of the release takes no step, and 戻 ends it and goes
  // back to the data set before the change, stops and all.
  void changesWhileTheStopsAreReleased() {
    for (const bool redraw : {true, false}) {
      const QString name = CaseName("解", redraw);
      Session s(QStringLiteral("section_road.qxa"));
      s.setRedraw(redraw);
      QVERIFY2(stopTheCentreLine(s), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      const QByteArray set = s.save();
      QAction* release = ToolbarButton(*s.window, QStringLiteral("release"));
      toolbarButton("release")(s);
      QVERIFY2(release->isChecked(), qPrintable(name));
      const int steps = s.snapshots();
      QVERIFY2(s.rename(QStringLiteral("L1"), QStringLiteral("LA")), qPrintable(name));
      const QByteArray renamedLine = s.save();
      QVERIFY2(renamedLine.contains("LA   ") && renamedLine.contains("%ATRICL   C1   C2   "), qPrintable(name));
      QVERIFY2(s.rename(QStringLiteral("C1"), QStringLiteral("CA")), qPrintable(name));
      const QByteArray renamedCross = s.save();
      QVERIFY2(renamedCross.contains("%ATRICL   CA   C2   "), qPrintable(name));
      QVERIFY2(s.snapshots() == steps + 2 && release->isChecked(), qPrintable(name));
      // The release ends: the picture has its stops again, the renamed
      // cross among them, and the data set is the one saved.
      toolbarButton("release")(s);
      QVERIFY2(!release->isChecked() && s.snapshots() == steps + 2, qPrintable(name));
      QVERIFY2(SameData(s.save(), renamedCross), qPrintable(name + QLatin1Char(' ') + Difference(s.save(), renamedCross)));
      toolbarButton("release")(s);
      s.undo();
      QVERIFY2(!release->isChecked(), qPrintable(name));
      QVERIFY2(SameData(s.save(), renamedLine), qPrintable(name + QLatin1Char(' ') + Difference(s.save(), renamedLine)));
      s.undo();
      QVERIFY2(SameData(s.save(), set), qPrintable(name + QLatin1Char(' ') + Difference(s.save(), set)));
      s.redo();
      s.redo();
      QVERIFY2(SameData(s.save(), renamedCross), qPrintable(name));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
    }
  }

  // The first change of a data set begun with 新規作成 is a step as any
  // other: 戻 takes it back to the empty data set, 進 brings it again.
  void theFirstChangeOfANewDataSetIsAStep() {
    for (const bool redraw : {true, false}) {
      Session s(QStringLiteral("section_road.qxa"));
      s.window->mnuNewFile_Click();
      Session::settle();
      // The new data set starts with the redraw on.
      s.setRedraw(redraw);
      const QByteArray empty = s.saved();
      QVERIFY(!s.undoOn() && !s.redoOn());
      s.window->menuItem(QStringLiteral("mnuControl"))->trigger();
      auto* form = Session::shown<frmControl>();
      QVERIFY(form && form->Command1[1]->isEnabled());
      form->Text1->setText(QStringLiteral("NEW ROAD"));
      form->Command1[1]->click();
      Session::settle();
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      const QByteArray changed = s.saved();
      QVERIFY(changed.contains("NEW ROAD") && !empty.contains("NEW ROAD"));
      QVERIFY(s.undoOn());
      s.undo();
      // The view stays where the change's drawing put it.
      const QByteArray undone = s.saved();
      QVERIFY2(SameData(undone, empty), qPrintable(Difference(undone, empty)));
      QVERIFY(s.redoOn() && !s.undoOn());
      s.redo();
      const QByteArray redone = s.saved();
      QVERIFY2(SameData(redone, changed), qPrintable(Difference(redone, changed)));
    }
  }

  // The exit, 開く and 新規作成 ask exactly when the data set is not the one
  // last saved or read: after 保 and 戻 they ask (the state gone back to
  // would be lost), after a change and its 戻 they do not.
  void theQuestionsFollowTheSavedDataSet() {
    struct Case {
      const char* name;
      std::function<void(Session&)> steps;
      bool asks;
    };
    const auto renameC1 = [](Session& s) { s.rename(QStringLiteral("C1"), QStringLiteral("CX")); };
    const Case cases[] = {
        {"開いたまま", [](Session&) {}, false},
        {"ﾎｲｰﾙ ｽﾞｰﾑ", [](Session&) { WheelZoomStep(120); }, false},
        {"名前変更", renameC1, true},
        {"名前変更 › 保", [&](Session& s) { renameC1(s), s.save(); }, false},
        {"名前変更 › 保 › 戻", [&](Session& s) { renameC1(s), s.save(), s.undo(); }, true},
        {"名前変更 › 保 › 戻 › 進", [&](Session& s) { renameC1(s), s.save(), s.undo(), s.redo(); }, false},
        {"名前変更 › 戻", [&](Session& s) { renameC1(s), s.undo(); }, false},
        {"名前変更 › 戻 › 進", [&](Session& s) { renameC1(s), s.undo(), s.redo(); }, true},
        {"解", toolbarButton("release"), false},
        {"名前変更 › 保 › 解", [&](Session& s) { renameC1(s), s.save(), toolbarButton("release")(s); }, false},
        {"名前変更 › 保 › 戻 › 解 › 解", [&](Session& s) { renameC1(s), s.save(), s.undo(), toolbarButton("release", 2)(s); }, true},
    };
    enum Road { Exit, Open, New };
    const QString exitQuestion = QStringLiteral("ﾃﾞｰﾀが保存されていません｡このままﾌﾟﾛｸﾞﾗﾑを終了しますか｡");
    const QString discardQuestion = QStringLiteral("ﾃﾞｰﾀは保存されていません。処理を続けますか。");
    for (const Road road : {Exit, Open, New}) {
      for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name) + QStringLiteral(" road %1").arg(int(road));
        Session s(QStringLiteral("section_road.qxa"));
        c.steps(s);
        Session::settle();
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        const QByteArray kept = s.saved();
        // Answered so that nothing goes: the program stays, the data set with it.
        s.boxes.answers.push_back(road == Exit ? MsgAnswer::Cancel : MsgAnswer::No);
        const FileDialogHandler previous = SetFileDialogHandler([](const FileDialogRequest&, bool&) { return QString(); });
        if (road == Exit) s.window->close();
        else if (road == Open) s.window->mnuOpenFile_Click();
        else s.window->mnuNewFile_Click();
        SetFileDialogHandler(previous);
        const QStringList expected = c.asks ? QStringList{road == Exit ? exitQuestion : discardQuestion} : QStringList{};
        if (road == New && !c.asks) continue;  // the new data set has come
        QVERIFY2(s.boxes.texts() == expected, qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        if (road == Exit && !c.asks) continue;  // the program has ended
        QVERIFY2(s.window->isVisible(), qPrintable(name));
        QVERIFY2(s.saved() == kept, qPrintable(name));
        s.boxes.answers.clear();
      }
    }
  }

  // A change whose step cannot be written (its push file's folder is gone:
  // the library says so) gets the step before the next 戻: one 戻 takes
  // back that change alone, 進 brings it back. 戻 on a full disk shows one
  // box and changes nothing.
  void aStepNotWrittenIsTakenBeforeTheUndo() {
    Session s(QStringLiteral("leveling_road.qxa"));
    const QByteArray opened = s.save();
    QVERIFY(s.rename(QStringLiteral("CL"), QStringLiteral("CA")));
    const QByteArray before = s.save();
    const QString push = s.window->undoStore()->PushFileName();
    s.window->undoStore()->setPushFileName(s.temp.path() + QStringLiteral("/gone/undo.push"));
    QVERIFY(s.rename(QStringLiteral("SL"), QStringLiteral("SX")));
    QVERIFY(!s.boxes.shown.empty());
    s.window->undoStore()->setPushFileName(push);
    const QByteArray after = s.save();
    QVERIFY(after.contains("SX   ") && after.contains("CA   "));
    s.boxes.clear();
    QVERIFY(s.undoOn());
    {
      qxtest::FullDisk disk(40);
      QVERIFY(disk.set());
      s.undo();
      QVERIFY2(s.boxes.shown.size() == 1, qPrintable(s.boxes.texts().join('|')));
    }
    s.boxes.clear();
    QVERIFY(s.save() == after);
    s.undo();
    QVERIFY2(s.save() == before, qPrintable(Difference(s.save(), before)));
    QVERIFY(s.redoOn());
    s.redo();
    QVERIFY(s.save() == after);
    s.undo();
    s.undo();
    QVERIFY(s.save() == opened);
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
  }

  // A change made on a full temporary folder: its boxes (one that says
  // why), then, with room made, the save equals the save of the same change
  // made with room (a change refused: the save before), and 戻 and 進 give
  // back the saves byte for byte; with the automatic redraw on and off. The
  // folder is full from the start, or fills right after the library has
  // stored the change (as a full tmpfs takes the work files rewritten in
  // place but no new file: the change is made, its redraw and its step are
  // not written).
  void changesOnAFullTemporaryFolder() {
    const QString full = QStringLiteral("ディスクに空きがないため、作業ファイルを書き込めません。ディスクに空きを作って下さい。");
    const QString notWritten = QStringLiteral("ファイルに書き込めません。\r\n") + full;
    // Refused: by the store, or by the calculation whose work file is refused.
    const QString refused = QStringLiteral("データの読み書きに失敗したため、変更を取り消しました。\r\n") + full;
    const QString workFile = QStringLiteral("作業ファイルの読み書きに失敗しました。\r\n") + full;
    const QString deleteQuestion = QStringLiteral("\"L2\"を削除します。");
    enum When { FromTheStart, AfterTheStore };
    struct Case {
      const char* name;
      const char* dataFile;
      std::function<bool(Session&)> change;
      When when;
      // Installs the filling after the store, for as long as it lives.
      std::function<std::shared_ptr<void>()> fillsAfter;
      QStringList boxes;
      bool made;  // the change is made (else refused)
    };
    const auto afterDelLini = [] { return std::shared_ptr<void>(std::make_shared<FillsAfterStore<&LibraryExports::DELLINI>>()); };
    const auto afterRename = [] {
      return std::shared_ptr<void>(std::make_shared<FillsAfterStore<&LibraryExports::RENAMELINECROS>>());
    };
    const auto treeRename = [](Session& s) { return s.rename(QStringLiteral("L1"), QStringLiteral("LA"), true); };
    const auto menuRename = [](Session& s) { return s.rename(QStringLiteral("L1"), QStringLiteral("LA")); };
    const auto deleteYes = treeDelete(MsgAnswer::Yes);
    const auto answered = [](std::function<bool(Session&)> change) {
      return [change](Session& s) { return change(s), true; };
    };
    const Case cases[] = {
        {"ﾂﾘｰ 削除 はい", "section_road.qxa", answered(deleteYes), AfterTheStore, afterDelLini,
         {deleteQuestion, notWritten}, true},
        {"ﾂﾘｰ 削除 はい", "section_road.qxa", answered(deleteYes), FromTheStart, {}, {deleteQuestion, workFile}, false},
        {"ｸﾘｯｸ選択 削除 はい", "view_tools.qxa", answered(clickDelete(MsgAnswer::Yes)), AfterTheStore, afterDelLini,
         {QStringLiteral("\"B    \"を削除します。"), notWritten}, true},
        {"ﾂﾘｰ 名前の変更", "section_road.qxa", answered(treeRename), AfterTheStore, afterRename, {notWritten}, true},
        {"ﾂﾘｰ 名前の変更", "section_road.qxa", answered(treeRename), FromTheStart, {}, {refused}, false},
        {"ﾗｲﾝ･ｸﾛｽ名変更", "section_road.qxa", answered(menuRename), AfterTheStore, afterRename, {notWritten}, true},
        {"表示項目 確定", "section_road.qxa", displayItems, FromTheStart, {}, {notWritten}, true},
        {"交点を結ぶ 確定", "section_road.qxa", answered(connectCrossings), FromTheStart, {}, {workFile}, false},
    };
    for (const bool redraw : {true, false}) {
      for (const Case& c : cases) {
        const QString name =
            CaseName(c.name, redraw) + (c.when == FromTheStart ? QStringLiteral(" (満杯)") : QStringLiteral(" (保存の後に満杯)"));
        QByteArray withRoom;
        {
          CaseSession opened(c.dataFile, false, redraw);
          opened.session.boxes.answers = {MsgAnswer::Yes};
          QVERIFY2(c.change(opened.session), qPrintable(name));
          withRoom = opened.session.save();
        }
        CaseSession opened(c.dataFile, false, redraw);
        Session& s = opened.session;
        const QByteArray before = s.save();
        QVERIFY2(withRoom != before, qPrintable(name));
        s.boxes.clear();
        {
          const std::shared_ptr<void> fills = c.fillsAfter ? c.fillsAfter() : nullptr;
          if (c.when == FromTheStart) FullFolder() = std::make_unique<qxtest::FullDisk>(kFullFolderBytes);
          QVERIFY2(FullFolder() && FullFolder()->set() || c.when == AfterTheStore, qPrintable(name));
          QVERIFY2(c.change(s), qPrintable(name));
          Session::settle();
          QVERIFY2(FullFolder(), qPrintable(name + QStringLiteral(" the folder did not fill")));
          FullFolder().reset();  // room made
        }
        QVERIFY2(s.boxes.texts() == c.boxes, qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        s.boxes.clear();
        const QByteArray after = s.save();
        const QByteArray expected = c.made ? withRoom : before;
        QVERIFY2(after == expected, qPrintable(name + QLatin1Char(' ') + Difference(after, expected)));
        if (c.made) {
          for (int round = 0; round < 2; ++round) {
            s.undo();
            QVERIFY2(s.save() == before, qPrintable(name + QStringLiteral(" 戻 ") + Difference(s.save(), before)));
            s.redo();
            QVERIFY2(s.save() == after, qPrintable(name + QStringLiteral(" 進 ") + Difference(s.save(), after)));
          }
        } else {
          QVERIFY2(!s.undoOn(), qPrintable(name));
        }
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      }
    }
  }

  // A delete whose redraw and step a full temporary folder refuses, then
  // 上書き保存 while the folder is still full (the data file on a disk with
  // room): the file holds the data set as it is, the same bytes as the save
  // of the same delete made with room, no entry of the deleted line; with
  // the automatic redraw on and off.
  void aSaveOnAFullTemporaryFolderHoldsTheDataSet() {
    struct Case {
      const char* name;
      const char* dataFile;
      std::function<bool(Session&)> change;
      const char* gone;  // the deleted line's drawing entry
    };
    const Case cases[] = {
        {"ﾂﾘｰ 削除 はい", "section_road.qxa", treeDelete(MsgAnswer::Yes), "%ATRIL2   "},
        {"ｸﾘｯｸ選択 削除 はい", "view_tools.qxa", clickDelete(MsgAnswer::Yes), "%ATRIB    "},
    };
    for (const bool redraw : {true, false}) {
      for (const Case& c : cases) {
        const QString name = CaseName(c.name, redraw);
        QByteArray withRoom;
        {
          CaseSession opened(c.dataFile, false, redraw);
          QVERIFY2(opened.session.save().contains(c.gone), qPrintable(name));
          QVERIFY2(c.change(opened.session), qPrintable(name));
          withRoom = opened.session.save();
        }
        QVERIFY2(!withRoom.contains(c.gone), qPrintable(name));
        CaseSession opened(c.dataFile, false, redraw);
        Session& s = opened.session;
        const QByteArray before = s.save();
        s.boxes.clear();
        QByteArray full;
        {
          FillsAfterStore<&LibraryExports::DELLINI> fills;
          c.change(s);
          Session::settle();
          const bool filled = bool(FullFolder());
          SavedBesideTheFullFolder room;
          if (filled) full = s.save();
          FullFolder().reset();  // room made
          QVERIFY2(filled, qPrintable(name + QStringLiteral(" the folder did not fill")));
        }
        // The question, and the one box that says why the picture and the
        // step could not be written; the save itself says nothing.
        QVERIFY2(s.boxes.texts().size() == 2 && s.boxes.texts().first().endsWith(QStringLiteral("を削除します。")),
                 qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        QVERIFY2(full == withRoom, qPrintable(name + QLatin1Char(' ') + Difference(full, withRoom)));
        // With room made the save is the same, and 戻 gives back the data set before.
        s.boxes.clear();
        QVERIFY2(s.save() == withRoom, qPrintable(name + QLatin1Char(' ') + Difference(s.save(), withRoom)));
        s.undo();
        QVERIFY2(s.save() == before, qPrintable(name + QStringLiteral(" 戻 ") + Difference(s.save(), before)));
        s.redo();
        QVERIFY2(s.save() == withRoom, qPrintable(name + QStringLiteral(" 進 ") + Difference(s.save(), withRoom)));
      }
    }
  }

  // The line types set in ﾗｲﾝ･ｸﾛｽ属性設定 stay with their lines and crosses
  // through the delete of a line drawn before them, its 戻 and 進 (the
  // lines drawn again take other places in the plan's store than before),
  // with the automatic redraw on and off.
  void theLineTypesStayWithTheirLinesThroughUndo() {
    const auto lineType = [](const QByteArray& file, const char* name) {
      const QByteArray key = "%ATRI" + QByteArray(name).leftJustified(5, ' ');
      for (const QByteArray& line : file.split('\n'))
        if (line.startsWith(key)) return line.mid(33, 2).trimmed().toInt();
      return 0;
    };
    for (const bool redraw : {true, false}) {
      const QString name = CaseName("ﾂﾘｰ 削除 はい", redraw);
      CaseSession opened("section_road.qxa", false, redraw);
      Session& s = opened.session;
      QVERIFY2(s.setLineType(QStringLiteral("L2"), QStringLiteral("破線")), qPrintable(name));
      QVERIFY2(s.setLineType(QStringLiteral("C2"), QStringLiteral("点線")), qPrintable(name));
      const QByteArray before = s.save();
      QCOMPARE(lineType(before, "L2"), 2);
      QCOMPARE(lineType(before, "C2"), 3);
      QCOMPARE(lineType(before, "CL"), 1);
      s.boxes.answers.push_back(MsgAnswer::Yes);
      QVERIFY2(s.treeCommand(QStringLiteral("L1"), "TreeRClick_del"), qPrintable(name));
      s.boxes.clear();
      const QByteArray after = s.save();
      QVERIFY2(lineType(after, "L1") == 0 && lineType(after, "L2") == 2 && lineType(after, "C2") == 3 &&
                   lineType(after, "CL") == 1,
               qPrintable(name));
      for (int round = 0; round < 2; ++round) {
        s.undo();
        QVERIFY2(s.save() == before, qPrintable(name + QStringLiteral(" 戻 ") + Difference(s.save(), before)));
        s.redo();
        QVERIFY2(s.save() == after, qPrintable(name + QStringLiteral(" 進 ") + Difference(s.save(), after)));
      }
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
    }
  }

  // A store after 戻 and 進 keeps the drawing entries of the data set as
  // they were (their table pair in columns 66-75).
  void aStoreAfterUndoAndRedoKeepsTheDrawingEntries() {
    const auto entries = [](const QByteArray& file) {
      QByteArrayList kept;
      for (const QByteArray& line : file.split('\n'))
        if (line.startsWith("%ATRI")) kept << line.mid(65, 10);
      return kept;
    };
    for (const bool redraw : {true, false}) {
      Session s(QStringLiteral("section_road.qxa"));
      s.setRedraw(redraw);
      QVERIFY(s.rename(QStringLiteral("C1"), QStringLiteral("CX")));
      const QByteArray first = s.save();
      QVERIFY(!entries(first).isEmpty());
      s.undo();
      s.redo();
      QVERIFY(s.rename(QStringLiteral("C2"), QStringLiteral("CY")));
      QCOMPARE(entries(s.save()), entries(first));
      s.undo();
      QVERIFY(s.save() == first);
    }
  }

  // A data file that keeps a view (as a save leaves it) and sizes of the
  // display items that no float holds exactly, opened again and looked at
  // (a zoom, a move, the scroll bars, or none): a change of the tree, its 戻
  // and its 進 give back
  // the saves before and after the change byte for byte, the view lines and
  // every entry of the plan view held as a float (the scales, the window,
  // the mark and leader sizes) included, with the automatic redraw on and
  // off, however often they are repeated.
  void aViewKeptInTheFileStaysThroughUndoAndRedo() {
    struct Case {
      const char* name;
      std::function<void(Session&)> look;
    };
    const Case cases[] = {
        {"全図", [](Session&) {}},
        {"ﾎｲｰﾙ ｽﾞｰﾑ", [](Session&) { WheelZoomStep(120); }},
        {"イメージ移動",
         [](Session&) {
           frmMainW* view = frmMainW::instance();
           const QPointF a = view->Picture1->toUser(QPointF(200, 300)), b = view->Picture1->toUser(QPointF(263, 317));
           PanView(float(a.x()), float(a.y()), float(b.x()), float(b.y()));
         }},
        // The bars move the view and leave the stored scroll positions.
        {"ｽｸﾛｰﾙﾊﾞｰ",
         [](Session&) {
           frmMainW* view = frmMainW::instance();
           view->HScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
           view->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);
         }},
    };
    // The sizes as a user's file may hold them: none of them a float.
    const std::pair<QByteArray, QByteArray> sizes[] = {
        {"DSPKR", "2.71828182845905"}, {"DSPDR", ".333333333333333"}, {"DSPHI", "47.1234567890123"}};
    for (const bool redraw : {true, false}) {
      for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name) + (redraw ? QStringLiteral(" (自動更新)") : QString());
        Session s(QStringLiteral("section_road.qxa"));
        QByteArray kept = s.save();
        for (const auto& [key, value] : sizes) {
          const qsizetype at = kept.indexOf("%GIF " + key);
          QVERIFY2(at >= 0, qPrintable(name));
          kept.replace(at + 15, 15, value.left(15).rightJustified(15));
        }
        QVERIFY(qxtest::writeFile(s.window->DataFileName(), kept));
        s.reopen();
        s.setRedraw(redraw);
        c.look(s);
        Session::settle();
        const QByteArray before = s.save();
        QVERIFY2(ViewLines(before).size() > 10, qPrintable(name));
        // The sizes read as the nearest floats, written with their digits.
        for (const auto& [key, value] : sizes) {
          const qsizetype at = before.indexOf("%GIF " + key);
          QVERIFY2(at >= 0 && before.mid(at + 15, 15).trimmed().startsWith(value.left(6)), qPrintable(name));
        }
        QVERIFY2(s.rename(QStringLiteral("C1"), QStringLiteral("CX"), true), qPrintable(name));
        const QByteArray after = s.save();
        QVERIFY2(after != before, qPrintable(name));
        for (int round = 0; round < 3; ++round) {
          s.undo();
          const QByteArray undone = s.save();
          QVERIFY2(undone == before, qPrintable(name + QStringLiteral(" 戻 ") + Difference(undone, before)));
          s.redo();
          const QByteArray redone = s.save();
          QVERIFY2(redone == after, qPrintable(name + QStringLiteral(" 進 ") + Difference(redone, after)));
        }
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      }
    }
  }

  // A store that widens the plan (a widening line made 40 m wide, so that
  // the drawing's extent grows), with the view moved by the scroll bars
  // first: 戻 and 進 give back the saves before and after it byte for byte,
  // the scroll positions included, however often they are repeated.
  void aStoreThatWidensThePlanKeepsItsScrollPositionsThroughUndoAndRedo() {
    Session s(QStringLiteral("widening_on_widening.qxa"));
    s.setRedraw(true);
    frmMainW::instance()->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    Session::settle();
    const QByteArray before = s.save();
    QVERIFY(OpenDefinitionForm(40, QStringLiteral("W5"), nullptr) == 1);
    Session::settle();
    frmKakufuku1* form = nullptr;
    for (frmKakufuku1* f : s.window->findChildren<frmKakufuku1*>())
      if (f->isVisible()) form = f;
    QVERIFY(form);
    qxtest::showActive(form);
    form->vaSpread1->pasteText(4, 2, QStringLiteral("40"));
    qxtest::clickOn(form->Command2[0]);
    Session::settle();
    const QByteArray after = s.save();
    QVERIFY2(after.contains("LIND1CL    1  1       0.040.       "), after.constData());
    QVERIFY2(ViewLines(after) != ViewLines(before), "the extent grows");
    for (int round = 0; round < 3; ++round) {
      s.undo();
      const QByteArray undone = s.save();
      QVERIFY2(undone == before, qPrintable(QStringLiteral("戻 ") + Difference(undone, before)));
      s.redo();
      const QByteArray redone = s.save();
      QVERIFY2(redone == after, qPrintable(QStringLiteral("進 ") + Difference(redone, after)));
    }
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
  }

  // On a copy of the sample, with a change taken back so that 進 waits,
  // and the automatic redraw on and off: the long-names switch that the
  // wizard's name assignment stores is a step of its own, which stays after
  // the wizard's ｷｬﾝｾﾙ and which 戻 takes back alone (and no more at the
  // next store); the wizard left with ｷｬﾝｾﾙ, after 断面表示 or not, and the
  // DXF dialog left with 取消 after its 平面図詳細設定 was confirmed as it
  // was, leave the data set byte for byte, take no step and keep 進.
  void storesOfTheWizardAndTheDxfDialogAndTheirSteps() {
    struct Case {
      const char* name;
      std::function<bool(Session&)> steps;
      const char* stored = nullptr;  // what the save holds after them, where they store
    };
    const Case cases[] = {
        {"名前の割当 確定 はい › ｷｬﾝｾﾙ", longNamesThenCancel,
         "CONT QUIMBLEX                                                    10010"},
        {"断面表示 › ｷｬﾝｾﾙ", sectionsThenCancel(true)},
        {"ｷｬﾝｾﾙ", sectionsThenCancel(false)},
        {"平面図詳細設定 確定 › DXFﾌｧｲﾙ作成 取消", figureDetailThenCancel},
    };
    for (const bool redraw : {true, false}) {
      for (const Case& c : cases) {
        const QString name = CaseName(c.name, redraw);
        Session s(QStringLiteral("../../samples/sample.QXA"));
        s.setRedraw(redraw);
        const QByteArray opened = s.save();
        QVERIFY2(s.rename(QStringLiteral("CL"), QStringLiteral("RX")), qPrintable(name));
        const QByteArray renamed = s.save();
        s.undo();
        const QByteArray before = s.save();
        QVERIFY2(before == opened && s.redoOn(), qPrintable(name + QLatin1Char(' ') + Difference(before, opened)));
        const int steps = s.snapshots();
        s.boxes.clear();
        QVERIFY2(c.steps(s), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        const QByteArray after = s.saved();
        if (!c.stored) {
          QVERIFY2(after == before, qPrintable(name + QLatin1Char(' ') + Difference(after, before)));
          QVERIFY2(s.snapshots() == steps && s.redoOn(), qPrintable(name));
          QVERIFY2(!s.window->DataSetChanged(), qPrintable(name));
          s.redo();
          QVERIFY2(s.save() == renamed, qPrintable(name + QStringLiteral(" 進 ") + Difference(s.save(), renamed)));
          s.undo();
          QVERIFY2(s.save() == before, qPrintable(name + QStringLiteral(" 戻 ") + Difference(s.save(), before)));
          continue;
        }
        QVERIFY2(after.contains(c.stored) && !before.contains(c.stored), qPrintable(name + QLatin1Char(' ') + Difference(after, before)));
        QVERIFY2(s.window->DataSetChanged(), qPrintable(name));
        for (int round = 0; round < 2; ++round) {
          QVERIFY2(s.undoOn(), qPrintable(name));
          s.undo();
          QVERIFY2(s.save() == before, qPrintable(name + QStringLiteral(" 戻 ") + Difference(s.save(), before)));
          QVERIFY2(s.redoOn(), qPrintable(name));
          s.redo();
          QVERIFY2(s.save() == after, qPrintable(name + QStringLiteral(" 進 ") + Difference(s.save(), after)));
        }
        // The next store is a step of its own: 戻 takes back that one alone.
        QVERIFY2(s.rename(QStringLiteral("CL"), QStringLiteral("RY")), qPrintable(name));
        s.undo();
        QVERIFY2(s.save() == after, qPrintable(name + QStringLiteral(" 戻 ") + Difference(s.save(), after)));
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      }
    }
  }

  // DXFﾌｧｲﾙ作成, its 寸度表詳細設定 and ブロック選択 left with 取消 and
  // 閉じる: the data set saved just before is the one there still, with
  // nothing to save and no step to undo; and what the plan view holds of it
  // is as it was too, so that the snapshots of later changes store nothing
  // of the cancelled dialogs.
  void cancelledDialogsLeaveTheDataSet() {
    struct Case {
      const char* name;
      std::function<void(Session&, FRM_DXFFILE*)> leave;
      std::function<bool(Session&)> before = {};  // ahead of DXFﾌｧｲﾙ作成
      std::function<void(Session&)> after = {};   // after its 取消
    };
    const Case cases[] = {
        {"DXF 取消", [](Session&, FRM_DXFFILE*) {}},
        {"ブロック選択 閉じる", leaveSubDialog<frmBlockSelect>(2, 7)},
        {"寸度表詳細設定 取消",
         [](Session& s, FRM_DXFFILE* dxf) {
           if (frm_tabledetail* form = s.openTableDetail(dxf)) qxtest::clickOn(form->Command1[2]);
         }},
        {"用紙ｻｲｽﾞ設定 取消", leaveSubDialog<frm_generaldetail>(0, 2)},
        // The block selection of the tree's 出力ﾌﾞﾛｯｸ, taken over by the DXF
        // dialog's 寸度表詳細設定: after the DXF dialog's 取消, the table
        // detail of a block picked there (if it is still there), then 取消.
        {"ﾂﾘｰのﾌﾞﾛｯｸ選択 › 寸度表詳細設定 取消", [](Session&, FRM_DXFFILE* dxf) { qxtest::clickOn(dxf->Command2[2]); },
         [](Session& s) { return s.fromTree(QStringLiteral("PRNT")) != nullptr; },
         [](Session& s) {
           if (frm_tabledetail* form = s.tableDetailOf(Session::pick(Session::shown<frmBlockSelect>(), 1)))
             qxtest::clickOn(form->Command1[2]);
         }},
    };
    for (const Case& c : cases) {
      Session s(QStringLiteral("bridge_blocks.qxa"));
      const QString path = s.temp.path() + QStringLiteral("/kept.QXA");
      const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
      s.window->mnuNewSave_Click();
      SetFileDialogHandler(previous);
      QVERIFY2(QFile::exists(path), c.name);
      const QByteArray before = s.saved();
      const int snapshots = s.snapshots();
      if (c.before) QVERIFY2(c.before(s), c.name);
      FRM_DXFFILE* dxf = s.openDxf();
      QVERIFY2(dxf, c.name);
      c.leave(s, dxf);
      qxtest::clickOn(dxf->Command1[2]);
      Session::settle();
      if (c.after) c.after(s);
      Session::settle();
      QVERIFY2(s.saved() == before, c.name);
      QVERIFY2(before.contains("%ATOTTBLIF    1    0"), c.name);
      QVERIFY2(qx().GETSTATUS() == 0, c.name);
      QVERIFY2(s.snapshots() == snapshots, c.name);
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      // The snapshot the next change takes stores the plan view's part.
      s.window->Put_UndoRedo();
      QVERIFY2(s.saved() == before, c.name);
    }
  }
};

QX_TEST_MAIN_ON_SCREEN(TestUndoSteps, 1280, 900)
#include "test_undo_steps.moc"
