// A dialog closed with 確定 without a change, or with 取消, leaves the data
// set byte for byte: the save is the one before, no undo step is taken (a
// change taken back stays ready for 進) and the exit does not ask about
// unsaved data. Walked over the definition dialog of every item of the data
// tree of every data file under tests/data and samples, and over the menu
// dialogs that store, with the automatic redraw on and off.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <vector>

#include "all_forms.h"
#include "bridgelength/frm_block_select.h"
#include "bridgelength/frm_pelux.h"
#include "crosses/cross_line_frame.h"
#include "definition_session.h"
#include "dxfsettings/frm_dxffile.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/per_block_dialog.h"
#include "foundation/file_dialog.h"
#include "foundation/library_binding.h"
#include "foundation/spread_grid.h"
#include "foundation/tab_strip.h"
#include "leveling/frm_narasicon.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_dokuritu.h"
#include "planinput/frm_fukusoku.h"
#include "planinput/frm_kakufuku1.h"
#include "tree/frm_treeview.h"

using namespace qxgui;

namespace {

// The box-girder folds' dialog confirms with "設定".
const QStringList kConfirms = {QStringLiteral("確定"), QStringLiteral("設定")};
const QStringList kCancels = {QStringLiteral("取消"), QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("閉じる")};

struct Session : qxtest::DefinitionSession {
  explicit Session(const QString& dataFile) : DefinitionSession(RegisterAllForms, dataFile) {}
  ~Session() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != window.get() && widget->isVisible()) widget->close();
    settle();
  }
  void setRedraw(bool on) {
    QAction* item = window->menuItem(QStringLiteral("mnudrawanytime"));
    if (item->isChecked() != on) item->trigger();
  }
  // 名前を付けて保存 into the temporary folder: what the exit compares with.
  void saveAs() {
    const QString path = temp.path() + QStringLiteral("/saved-as-%1.QXA").arg(++savedAs_);
    const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
    window->mnuNewSave_Click();
    SetFileDialogHandler(previous);
    boxes.clear();
  }
  int savedAs_ = 0;
  bool redoOn() const { return window->menuItem(QStringLiteral("mnuredo"))->isEnabled(); }

  // A change of the title (a step of its own) taken back, so that 進 waits.
  bool changeTakenBack() {
    int32_t options[13] = {}, system = 0;
    TextArg title(55), program(64), basic(QStringLiteral("(@Z@)"), 5);
    // The title of the basic block, whichever block a dialog made current.
    qx().USEBRIG(basic.data());
    qx().GETCONT(options, &system, title.data(), program.data());
    TextArg changed(QStringLiteral("UNDO STEP"), 55);
    if (qx().PUTCONT(options, &system, changed.data(), program.data()) != 0) return false;
    MDIForm1::PutChangeStep();
    window->mnuundo_Click();
    settle();
    return redoOn();
  }
};

// The visible windows but the main window: top-level, and the windows of
// its client area (the heights editor is one).
QSet<QWidget*> OpenWindows(const Session& s) {
  QSet<QWidget*> open;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget != s.window.get() && widget->isVisible()) open.insert(widget);
  for (QMdiSubWindow* sub : s.window->mdiArea()->subWindowList())
    if (sub->isVisible() && sub->widget()) open.insert(sub->widget());
  return open;
}

// The enabled button of the window (or of the windows it owns) whose
// caption is one of the captions.
QAbstractButton* ButtonOf(QWidget* window, const QStringList& captions) {
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->isEnabled() && (!window->isWindow() || button->window() == window) &&
        captions.contains(button->text().remove(QLatin1Char('&'))))
      return button;
  return nullptr;
}

// Where two saved files part: the first line that differs in each.
QString Difference(const QByteArray& a, const QByteArray& b) {
  const QByteArrayList x = a.split('\n'), y = b.split('\n');
  for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
    const QByteArray p = x.value(i), q = y.value(i);
    if (p != q)
      return QStringLiteral("line %1: [%2] [%3]").arg(i + 1).arg(fromAnsi(p.trimmed()), fromAnsi(q.trimmed()));
  }
  return QString();
}

// A save with the kinds of its drawing entries (columns 21-22 of "%ATRI")
// blanked: the library renews them from the block it calculated last, so a
// dialog that calculates another block (the bridge-length program's
// 計算開始) finds the lines of that block where the one before found none.
QByteArray WithoutEntryKinds(const QByteArray& file) {
  QByteArrayList lines = file.split('\n');
  for (QByteArray& line : lines)
    if (line.startsWith("%ATRI") && line.size() >= 22) line.replace(20, 2, "  ");
  return lines.join('\n');
}

// What the dialogs opened by `open` do when the button of `captions` is
// clicked in them (a modal one as soon as it shows): what changed of the
// data set, the undo steps and the exit's question; empty when nothing did.
// `allowed` names a difference of the save that is declared; with
// `anotherBlock` the dialog calculates another block than the one before.
QString LeaveAndCompare(Session& s, const std::function<void()>& open, const QStringList& captions,
                        const std::function<bool(const QByteArray&, const QByteArray&)>& allowed = {},
                        QStringList* notes = nullptr, bool anotherBlock = false, bool enterBoxes = false) {
  QByteArray before = s.savedDataSet();
  const int steps = s.snapshots();
  const QSet<QWidget*> already = OpenWindows(s);
  bool clicked = false;
  // A modal dialog is left from inside its own loop.
  QTimer::singleShot(0, [&] {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && !already.contains(modal))
      if (QAbstractButton* button = ButtonOf(modal, captions)) {
        clicked = true;
        button->click();
      }
  });
  open();
  QCoreApplication::processEvents();
  Session::settle();
  const QStringList openingBoxes = s.boxes.texts();
  s.boxes.clear();
  const bool opened = !(OpenWindows(s) - already).isEmpty();
  if (enterBoxes) {
    const QSet<QWidget*> shown = OpenWindows(s) - already;
    qxtest::enterEveryTextBox(std::vector<QWidget*>(shown.begin(), shown.end()));
    Session::settle();
  }
  // The button is clicked in the window that shows it; a window without it
  // (a step of a wizard shown over its list) is left with its own cancel,
  // back to the window that opened it.
  for (int round = 0; round < 4; ++round) {
    QWidget* target = nullptr;
    QAbstractButton* button = nullptr;
    const QSet<QWidget*> shown = OpenWindows(s) - already;
    for (QWidget* window : shown)
      if (!clicked && (button = ButtonOf(window, captions))) {
        target = window;
        break;
      }
    if (!button)
      for (QWidget* window : shown)
        if ((button = ButtonOf(window, kCancels))) {
          target = window;
          break;
        }
    if (!button) break;
    clicked = clicked || captions.contains(button->text().remove(QLatin1Char('&')));
    qxtest::showActive(target->window());
    qxtest::clickOn(button);
    Session::settle();
  }
  if (notes) {
    if (!openingBoxes.isEmpty()) *notes << QStringLiteral("opening: ") + openingBoxes.join('|');
    if (!clicked && opened) *notes << QStringLiteral("no ") + captions.join('/');
    if (!s.boxes.shown.empty()) *notes << s.boxes.texts().join('|');
  }
  s.boxes.clear();
  QStringList found;
  for (QWidget* window : OpenWindows(s) - already) {
    window->close();
    if (window->isVisible()) found << QStringLiteral("%1 stays open").arg(window->objectName());
  }
  Session::settle();
  s.boxes.clear();
  QByteArray after = s.savedDataSet();
  if (anotherBlock) {
    before = WithoutEntryKinds(before);
    after = WithoutEntryKinds(after);
  }
  // A declared change: its step and the exit's question go with it.
  if (after != before && allowed && allowed(before, after)) return QString();
  if (after != before) found << QStringLiteral("saved ") + Difference(before, after);
  if (s.snapshots() != steps) found << QStringLiteral("a step taken");
  if (!s.redoOn()) found << QStringLiteral("進 lost");
  if (s.window->DataSetChanged()) found << QStringLiteral("the exit would ask");
  return found.join(QStringLiteral("; "));
}

// The items of the data tree by kind that open a dialog: their keys and
// texts, in tree order.
struct TreeItem {
  QString key, text;
};
bool OpensDialog(const QTreeWidgetItem* node) {
  const QString key = NodeKey(node), prefix = key.left(4);
  // The independent lines (独立ﾗｲﾝ, the LINI folder) are left out here: what
  // their form stores when confirmed unchanged is walked by its own test
  // over every independent line of every data file.
  static const QStringList definitions = {QStringLiteral("LIND"), QStringLiteral("GSET"), QStringLiteral("CSET"),
                                          QStringLiteral("PTRN")};
  if (definitions.contains(prefix)) return NodeImage(node) == QStringLiteral("Leaf");
  if (prefix == QStringLiteral("CGRD")) return key.size() > 4;
  // A block's own folder (item 0) and its ハンチ設定 (item 5, a folder of
  // two items) open nothing.
  if (prefix == QStringLiteral("PRNT"))
    return (key.size() == 6 || key.size() == 7) && !key.endsWith(QLatin1Char('5')) && !key.endsWith(QLatin1Char('0'));
  return prefix == QStringLiteral("CONT") || prefix == QStringLiteral("VGRD") || prefix == QStringLiteral("VGR2");
}
std::vector<TreeItem> TreeItems(Session& s) {
  s.window->menuItem(QStringLiteral("mnu_treeview_kind"))->trigger();
  Session::settle();
  std::vector<TreeItem> items;
  frm_Treeview* tree = frm_Treeview::loaded();
  if (!tree) return items;
  for (QTreeWidgetItemIterator it(tree->TreeView1); *it; ++it)
    if (OpensDialog(*it)) items.push_back({NodeKey(*it), (*it)->text(0)});
  return items;
}
QTreeWidgetItem* NodeOf(const TreeItem& item) {
  frm_Treeview* tree = frm_Treeview::loaded();
  if (!tree) return nullptr;
  for (QTreeWidgetItemIterator it(tree->TreeView1); *it; ++it)
    if (NodeKey(*it) == item.key && (*it)->text(0) == item.text) return *it;
  return nullptr;
}

// The data files of the walk.
QStringList DataFiles() {
  QStringList files;
  for (const QString& name : QDir(QStringLiteral(QX_TEST_DATA))
                                 .entryList({QStringLiteral("*.qxa"), QStringLiteral("*.QXA"), QStringLiteral("*.dat"),
                                             QStringLiteral("*.DAT")},
                                            QDir::Files, QDir::Name))
    files << name;
  files << QStringLiteral("../../samples/sample.QXA");
  return files;
}

// The one declared change: the control card's store drops an END card that
// the file holds among its cards (the store reads one after the cards in
// any case), and keeps everything else.
bool OnlyTheEndCard(const QByteArray& before, const QByteArray& after) {
  const auto withoutEnd = [](const QByteArray& file) {
    QByteArrayList lines = file.split('\n');
    lines.removeIf([](const QByteArray& line) { return line.trimmed() == "END"; });
    return lines;
  };
  return withoutEnd(before) == withoutEnd(after);
}

// The program a case runs in: the bridge-length program where asked.
using ProgramOfCase = qxtest::BridgeLengthProgram;

// The data file saved with the mark and leader sizes of the display items
// as a user's file may hold them, none of them a float, and opened again
// (the view holds them as the nearest floats, whose shortest texts do not
// read back as the same floats); false when the data set holds others.
bool SizesNoFloatHolds(Session& s) {
  const QString path = s.temp.path() + QStringLiteral("/sizes.QXA");
  const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool& readOnly) {
    readOnly = false;
    return path;
  });
  s.window->mnuNewSave_Click();
  QByteArray file = qxtest::fileBytes(path);
  const std::pair<QByteArray, QByteArray> sizes[] = {
      {"DSPKR", "2.71828182845905"}, {"DSPDR", ".333333333333333"}, {"DSPHI", "47.1234567890123"}};
  for (const auto& [key, value] : sizes)
    if (const qsizetype at = file.indexOf("%GIF " + key); at >= 0) file.replace(at + 15, 15, value.left(15).rightJustified(15));
  qxtest::writeFile(path, file);
  s.window->menuItem(QStringLiteral("mnuOpenFile"))->trigger();
  SetFileDialogHandler(previous);
  Session::settle();
  const QByteArray held = s.savedDataSet();
  return held.contains("2.718281") && held.contains(".3333333") && held.contains("47.12345");
}

// A menu item triggered.
std::function<void(Session&)> menu(const char* item) {
  return [item](Session& s) { s.window->menuItem(QLatin1String(item))->trigger(); };
}

// The shown top-level window of the class, if any.
template <class Form>
Form* ShownWindow() {
  Form* shown = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<Form*>(widget); form && form->isVisible()) shown = form;
  return shown;
}

// A menu item's block selection, the block of row `row` (1 the basic
// block) chosen with ブロック選択.
std::function<void(Session&)> blockMenu(const char* item, int row) {
  return [item, row](Session& s) {
    s.window->menuItem(QLatin1String(item))->trigger();
    Session::settle();
    frmBlockSelect* select = ShownWindow<frmBlockSelect>();
    if (!select) return;
    qxtest::showActive(select);
    QTableWidget* view = select->vaSpread1->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row - 1, 2)).center());
    qxtest::clickOn(select->Command1[1]);
  };
}

// 橋長決定 › 入力… of the block of row `row`, then 次へ and 計算開始 with
// the stored input as it shows.
std::function<void(Session&)> bridgeLengthCalculation(int row) {
  return [row](Session& s) {
    blockMenu("mnuPELUX_Input", row)(s);
    Session::settle();
    frmpelux* form = ShownWindow<frmpelux>();
    if (!form) return;
    qxtest::showActive(form);
    qxtest::clickOn(form->command_next);
    if (form->wizard_step == 2) qxtest::clickOn(form->command_next);
    Session::settle();
  };
}

// The same calculation made once before the walk, its windows closed, with
// no box: the lines of the block are drawn, and the walk's change taken
// back reads the data set back without them.
bool CalculatedBefore(Session& s) {
  bridgeLengthCalculation(2)(s);
  Session::settle();
  for (QWidget* window : OpenWindows(s)) window->close();
  Session::settle();
  const bool quiet = s.boxes.shown.empty();
  s.boxes.clear();
  return quiet;
}

// The definition dialog of the named cross, opened as the data tree opens
// it (loaded without the question).
QWidget* crossDialog(int16_t dataKind, const char* cross) {
  OpenDefinitionForm(dataKind, QString::fromLatin1(cross), nullptr);
  Session::settle();
  CrossLineForm* form = ShownWindow<CrossLineForm>();
  if (!form) return nullptr;
  // The name handed over is loaded as the dialog is activated.
  qxtest::showActive(form);
  Session::settle();
  return form;
}

// Box `box` of the cross dialog set to `text`, then 確定.
std::function<void(QWidget*)> crossBoxConfirmed(int box, const char* text) {
  return [box, text](QWidget* dialog) {
    auto* form = qobject_cast<CrossLineForm*>(dialog);
    if (!form) return;
    qxtest::showActive(form);
    qxtest::typeInto(form->Text1(box), QString::fromLatin1(text));
    qxtest::clickOn(form->Command2[1]);
  };
}

// DXFﾌｧｲﾙ作成, its button `opens` pressed and the dialog it shows left with
// `captions` (寸度表詳細設定 through the basic block's ブロック選択), then
// the DXF dialog's 取消.
std::function<void(Session&, const QStringList&)> dxfSubDialog(int opens) {
  return [opens](Session& s, const QStringList& captions) {
    auto* dxf = qobject_cast<FRM_DXFFILE*>(s.openFromMenu(QStringLiteral("mnu_writedxffile"), QStringLiteral("FRM_DXFFILE")));
    if (!dxf) return;
    const QSet<QWidget*> before = OpenWindows(s);
    if (opens >= 0) {
      qxtest::clickOn(dxf->Command2[std::size_t(opens)]);
      Session::settle();
      if (opens == 2)
        for (QWidget* widget : OpenWindows(s) - before)
          if (auto* select = qobject_cast<frmBlockSelect*>(widget)) {
            QTableWidget* view = select->vaSpread1->view();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(0, 2)).center());
            qxtest::clickOn(select->Command1[1]);
            Session::settle();
          }
      for (QWidget* widget : OpenWindows(s) - before)
        if (QAbstractButton* button = ButtonOf(widget, captions)) {
          qxtest::showActive(widget);
          qxtest::clickOn(button);
          Session::settle();
          break;
        }
    }
    if (dxf->isVisible()) qxtest::clickOn(dxf->Command1[2]);
    Session::settle();
  };
}

// 独立ﾗｲﾝ showing the stored line, and its 測点拡張設定 opened; null when
// either did not open.
std::pair<frmDokuritu*, frmFukusoku*> StationExtensionOf(Session& s, const QString& line) {
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  s.window->menuItem(QStringLiteral("mnuDokuritu"))->trigger();
  Session::settle();
  frmDokuritu* form = nullptr;
  for (frmDokuritu* open : s.window->findChildren<frmDokuritu*>())
    if (open->isVisible()) form = open;
  if (!form) return {};
  qxtest::showActive(form);
  // The name typed and left with Tab for the station check box: "ﾃﾞｰﾀを表示しますか。", はい.
  qxtest::typeInto(form->txtLineName, line);
  s.boxes.answers.push_back(MsgAnswer::Yes);
  form->Check1->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  if (s.boxes.texts() != QStringList{QStringLiteral("ﾃﾞｰﾀを表示しますか。")}) return {};
  s.boxes.clear();
  qxtest::clickOn(form->Command2[3]);
  auto* extension = form->findChild<frmFukusoku*>();
  if (!extension || !extension->isVisible()) return {form, nullptr};
  qxtest::showActive(extension);
  return {form, extension};
}

}  // namespace

class TestUnchangedDialogs : public QObject {
  Q_OBJECT

 private slots:
  // Every item of the data tree opened in its dialog as a double click
  // opens it, and closed with 確定, then opened again and closed with 取消;
  // a row for each data file.
  void everyTreeItemLeftUnchanged_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("redraw");
    const QStringList files = DataFiles();
    // Every other file with the automatic redraw off.
    for (qsizetype f = 0; f < files.size(); ++f) QTest::newRow(qPrintable(files[f])) << files[f] << (f % 2 == 0);
  }
  void everyTreeItemLeftUnchanged() {
    QFETCH(QString, file);
    QFETCH(bool, redraw);
    QStringList faults, notes;
    int walked = 0;
    const QString shown = file + (redraw ? QStringLiteral(" (自動更新)") : QString());
    Session s(file);
    s.setRedraw(redraw);
    s.boxes.clear();
    QVERIFY2(s.changeTakenBack(), qPrintable(shown));
    const std::vector<TreeItem> items = TreeItems(s);
    QVERIFY2(!items.empty(), qPrintable(shown));
    // Each item closed with 確定, with 取消, and with 確定 after every
    // text box was entered and left without typing; ｺﾝﾄﾛｰﾙ from the menu the
    // same way. Before, ｺﾝﾄﾛｰﾙ stored a title with blanks in front without
    // them once its box, which shows the title trimmed when entered, had had
    // the focus, and 拡幅ﾗｲﾝ（変化点による設定） on a widening base line
    // asked again whether to clear its points when its base line box was
    // left as it stood, and cleared them.
    std::vector<std::pair<TreeItem, std::function<void()>>> opens;
    for (const TreeItem& item : items) opens.push_back({item, [item] { OpenNodeDialog(NodeOf(item)); }});
    opens.push_back({{QStringLiteral("CONT"), QStringLiteral("ｺﾝﾄﾛｰﾙ...")}, [&s] { menu("mnuControl")(s); }});
    const struct {
      const QStringList& captions;
      bool enterBoxes;
    } passes[] = {{kConfirms, false}, {kCancels, false}, {kConfirms, true}};
    for (const auto& [item, open] : opens) {
      for (const auto& [captions, enterBoxes] : passes) {
        const QString name = QStringLiteral("%1 %2 %3 %4%5")
                                 .arg(shown, item.key, item.text.trimmed(), captions.first(),
                                      enterBoxes ? QStringLiteral(" (欄を通って)") : QString());
        QStringList seen;
        const QString found =
            LeaveAndCompare(s, open, captions, item.key.startsWith(QStringLiteral("CONT")) ? OnlyTheEndCard : nullptr,
                            &seen, false, enterBoxes);
        ++walked;
        if (!seen.isEmpty()) notes << name + QStringLiteral(": ") + seen.join(QStringLiteral("; "));
        if (!found.isEmpty()) {
          faults << name + QStringLiteral(": ") + found;
          qInfo("%s", qPrintable(faults.last()));
        }
        if (!found.isEmpty() || !s.redoOn()) {
          // Ready for the next item: the data set as saved, a change
          // taken back.
          s.saveAs();
          QVERIFY2(s.changeTakenBack(), qPrintable(name));
        }
      }
    }
    // What was seen besides: dialogs that refuse 確定 as they open (an empty
    // one names what it lacks), and items whose block has nothing to open.
    qInfo("%d dialogs left, %lld with a note", walked, qsizetype(notes.size()));
    // The faults in the failure itself: the messages before it may have
    // been cut off after the platform's many warnings.
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults:\n").arg(faults.size()) + faults.join('\n')));
  }

  // Each menu dialog that stores, closed with 確定 as it opened, and again
  // with 取消, on the files that hold what it edits; the automatic redraw
  // on and off.
  void everyMenuDialogLeftUnchanged_data() { qxtest::SlicedRows(2); }
  void everyMenuDialogLeftUnchanged() {
    QFETCH(bool, redraw);
    QFETCH(int, slice);
    QFETCH(int, slices);
    struct Case {
      const char* name;
      const char* dataFile;
      std::function<void(Session&)> open;
      bool bridgeLength = false;
      std::function<bool(Session&)> prepare = {};  // before the walk
      bool anotherBlock = false;                    // it calculates a block of its own
      bool starts = false;                          // 計算開始 as it opened, then 取消, too
    };
    const Case cases[] = {
        {"ｲﾒｰｼﾞﾋﾞｭｰの表示項目", "section_road.qxa", menu("mnu_hankei")},
        {"ｲﾒｰｼﾞﾋﾞｭｰの表示項目", "../../samples/sample.QXA", menu("mnu_hankei")},
        {"ｲﾒｰｼﾞﾋﾞｭｰの表示項目", "view_tools.qxa", menu("mnu_hankei")},
        {"ｲﾒｰｼﾞﾋﾞｭｰの表示項目 (大きさ)", "section_road.qxa", menu("mnu_hankei"), false, SizesNoFloatHolds},
        {"ｺﾝﾄﾛｰﾙ", "../../samples/sample.QXA", menu("mnuControl")},
        // A control card alone, and one whose option field stands a column
        // to the right.
        {"ｺﾝﾄﾛｰﾙ", "bare_control_ip_line.qxa", menu("mnuControl")},
        {"ｺﾝﾄﾛｰﾙ", "newer.qxa", menu("mnuControl")},
        {"高さ", "heights_groups.qxa", menu("mnu_height")},
        {"縦断線形", "heights.qxa", menu("mnuJudan")},
        {"縦断の修正", "vertical_lines.qxa", menu("mnuJudan2")},
        {"ﾋﾟｯﾁ計算", "leveling_road.qxa", menu("mnu_pitch")},
        {"均しｺﾝｸﾘｰﾄ厚の計算", "leveling_road.qxa", blockMenu("mnu_avrcon", 1), false, {}, false, true},
        // The leveling data behind the haunch data: a store would move it.
        {"均しｺﾝｸﾘｰﾄ厚の計算", "block_items_of_every_kind.qxa", blockMenu("mnu_avrcon", 1), false, {}, false, true},
        {"床版厚･床版変化", "haunch_road.qxa", blockMenu("mnuShoban", 1)},
        {"ﾊﾝﾁ高", "haunch_road.qxa", blockMenu("mnuHanc2", 1)},
        {"出力範囲選択", "bridge_blocks.qxa", blockMenu("mnuUtidasi", 4)},
        // Another block than the basic one, whose output range places the
        // table: the save keeps that place.
        {"出力範囲選択", "table_place_of_the_basic_block.qxa", blockMenu("mnuUtidasi", 2)},
        {"箱桁折れｸﾛｽ設定", "table_place_of_the_basic_block.qxa", blockMenu("mnuOreCross", 2)},
        {"座標変換", "table_place_of_the_basic_block.qxa", blockMenu("mnuChan", 2)},
        {"床版厚･床版変化", "table_place_of_the_basic_block.qxa", blockMenu("mnuShoban", 2)},
        {"ﾊﾝﾁ高", "table_place_of_the_basic_block.qxa", blockMenu("mnuHanc2", 2)},
        {"均しｺﾝｸﾘｰﾄ厚の計算", "table_place_of_the_basic_block.qxa", blockMenu("mnu_avrcon", 2), false, {}, false,
         true},
        {"橋長決定 入力", "bridge_length_road.qxa", blockMenu("mnuPELUX_Input", 2), true},
        {"橋長決定 入力 次へ 計算開始", "bridge_length_input.qxa", bridgeLengthCalculation(2), true, {}, true},
        {"橋長決定 入力 次へ 計算開始 (計算済み)", "bridge_length_input.qxa", bridgeLengthCalculation(2), true,
         CalculatedBefore, true},
    };
    QStringList faults;
    {
      for (const Case& c : qxtest::SliceOf(cases, slice, slices)) {
        ProgramOfCase program(c.bridgeLength);
        Session s(QString::fromLatin1(c.dataFile));
        QVERIFY2(!c.prepare || c.prepare(s), c.name);
        s.setRedraw(redraw);
        s.boxes.clear();
        const QString name = QStringLiteral("%1 %2%3").arg(QString::fromUtf8(c.name), QString::fromLatin1(c.dataFile),
                                                           redraw ? QStringLiteral(" (自動更新)") : QString());
        QVERIFY2(s.changeTakenBack(), qPrintable(name));
        std::vector<QStringList> walks{kConfirms, kCancels};
        if (c.starts) walks.push_back({QStringLiteral("計算開始")});
        // 確定 once more with every text box entered and left on the way.
        walks.push_back(kConfirms);
        for (std::size_t w = 0; w < walks.size(); ++w) {
          const QStringList& captions = walks[w];
          const bool enterBoxes = w + 1 == walks.size();
          const QString found = LeaveAndCompare(s, [&] { c.open(s); }, captions, {}, nullptr, c.anotherBlock, enterBoxes);
          if (!found.isEmpty())
            faults << name + QLatin1Char(' ') + captions.first() + (enterBoxes ? QStringLiteral(" (欄を通って)") : QString()) +
                          QStringLiteral(": ") + found;
          if (!found.isEmpty() || !s.redoOn()) {
            s.saveAs();
            QVERIFY2(s.changeTakenBack(), qPrintable(name));
          }
        }
      }
    }
    for (const QString& fault : faults) qInfo("%s", qPrintable(fault));
    // The faults in the failure itself: the messages before it may have
    // been cut off after the platform's many warnings.
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults:\n").arg(faults.size()) + faults.join('\n')));
  }

  // A change in a dialog keeps what the dialog does not show of the stored
  // item, and the dialog says so as it opens: the save after the store
  // holds the change and the rest as it was stored.
  void aChangeKeepsWhatTheDialogDoesNotShow() {
    struct Case {
      const char* name;
      const char* dataFile;
      std::function<QWidget*(Session&)> open;  // the dialog with the item loaded
      const char16_t* opening;                 // the box as it opens
      std::function<void(QWidget*)> change;    // a shown value changed, then stored
      QByteArrayList lines;                    // the item's cards in the save after it
      bool bridgeLength = false;
    };
    const char* crosses = "crosses_and_girder_lines_of_every_kind.qxa";
    const Case cases[] = {
        {"１点垂線: the turn", crosses, [](Session&) { return crossDialog(27, "X22A"); },
         u"クロス X22A には、この画面にない項目が設定されています。\r\n回転角：60°30′0″\r\n"
         u"確定しても、これらは設定のまま残ります。",
         crossBoxConfirmed(3, "151"),
         {"CSET X22A    22               MAIN", "CSET1     151.           5.             60.3000"}},
        {"１点垂線: the slope cross and the turn", crosses, [](Session&) { return crossDialog(27, "X22"); },
         u"クロス X22 には、この画面にない項目が設定されています。\r\n傾き指定用クロス名：C200\r\n"
         u"回転角：15°30′0″\r\n確定しても、これらは設定のまま残ります。",
         crossBoxConfirmed(4, "41"),
         {"CSET X22     22          C200 MAIN", "CSET1     210.           41.            15.3000"}},
        {"２点座標: the slope cross", crosses, [](Session&) { return crossDialog(26, "X21"); },
         u"クロス X21 には、この画面にない項目が設定されています。\r\n傾き指定用クロス名：C200\r\n"
         u"確定しても、これらは設定のまま残ります。",
         crossBoxConfirmed(3, "61"),
         {"CSET X21     21          C200 MAIN", "CSET1     61.            -10.           65.            10."}},
        {"２ライン交点に移動: the tolerance", crosses, [](Session&) { return crossDialog(25, "X10"); },
         u"クロス X10 には、この画面にない項目が設定されています。\r\n交点の許容誤差：.0001\r\n"
         u"確定しても、これらは設定のまま残ります。",
         crossBoxConfirmed(5, "C225"), {"CSET X10     10C150      C225 MAIN K5        .0001"}},
        {"拡幅ライン（変化区間）: a kind taken as first order", "widening_lines_of_every_form.qxa",
         [](Session&) -> QWidget* {
           OpenDefinitionForm(40, QStringLiteral("W7"), nullptr);
           Session::settle();
           frmKakufuku1* form = ShownWindow<frmKakufuku1>();
           if (form) qxtest::showActive(form);
           Session::settle();
           return form;
         },
         u"不明拡幅",
         [](QWidget* dialog) {
           auto* form = qobject_cast<frmKakufuku1*>(dialog);
           if (!form) return;
           qxtest::showActive(form);
           form->vaSpread1->view()->setFocus();
           form->vaSpread1->pasteText(frmKakufuku1::kWidthW, 2, QStringLiteral("2.75"));
           qxtest::clickOn(form->Command2[0]);
         },
         {"LIND1MAIN  2  21.5       2.75      4.        6.            3    1"}},
        {"均しｺﾝｸﾘｰﾄ厚の計算: the pavement", "block_items_of_every_kind.qxa",
         [](Session& s) {
           s.window->BlockDialog(QStringLiteral("frmnarasicon"))(s.window.get(), QStringLiteral("(@Z@)"));
           Session::settle();
           return OpenPerBlockDialog(QStringLiteral("frmnarasicon"));
         },
         u"舗装厚が設定されています。この画面には表示されません。\r\n確定しても、舗装厚は設定のまま残ります。",
         [](QWidget* dialog) {
           auto* form = qobject_cast<frmnarasicon*>(dialog);
           if (!form) return;
           qxtest::showActive(form);
           qxtest::typeInto(form->Text72, QStringLiteral(".15"));
           qxtest::clickOn(form->Command2[0]);
         },
         {"AVRC      CL   P20  CL   P28  LL   RR   P20  P28  .09       .04",
          "AVRC3                         G1   G2   P22  P26  .07       .06",
          "AVRC1         1     G1   P20            .15"}},
        // The values of the methods not chosen: the pages leave their boxes
        // empty and take them from none.
        {"橋長決定: the methods not chosen", "bridge_length_input.qxa",
         [](Session& s) -> QWidget* {
           blockMenu("mnuPELUX_Input", 2)(s);
           Session::settle();
           return ShownWindow<frmpelux>();
         },
         nullptr,
         [](QWidget* dialog) {
           auto* form = qobject_cast<frmpelux*>(dialog);
           if (!form) return;
           qxtest::showActive(form);
           qxtest::clickOn(form->command_next);
           form->SSTab_conditions->setTab(1);
           qxtest::typeInto(form->txtShoe[1], QStringLiteral("1.5"));
           qxtest::clickOn(form->command_next);
         },
         {"$CROSB1   B2       5    2L1   CL   L2   R1   RCL  R2       312.5      88.3",
          "$CRO1A1   K1   K2   A2   G    1.5       1.75      90.       90.",
          "$CRO2G1   G2       2    2     .50       -.25               27.5       87.15",
          "$CRO3         1     5.0       10.       2.5          147.5          182.5"},
         true},
    };
    for (const Case& c : cases) {
      ProgramOfCase program(c.bridgeLength);
      Session s(QString::fromLatin1(c.dataFile));
      s.boxes.clear();
      QWidget* dialog = c.open(s);
      QVERIFY2(dialog, c.name);
      QCOMPARE(s.boxes.texts(), c.opening ? QStringList{QString::fromUtf16(c.opening)} : QStringList{});
      s.boxes.clear();
      const int steps = s.snapshots();
      c.change(dialog);
      Session::settle();
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      QCOMPARE(s.snapshots(), steps + 1);
      const QByteArrayList saved = s.savedDataSet().split('\n');
      for (const QByteArray& line : c.lines) {
        bool found = false;
        for (const QByteArray& card : saved) found = found || card.trimmed() == line;
        QVERIFY2(found, qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(c.name), QString::fromLatin1(line))));
      }
    }
  }

  // DXFﾌｧｲﾙ作成 left with 取消 after each of its sub-dialogs was closed
  // with 確定 as it opened, or with 取消. The basic block holds its table
  // first: a block without one shows the table that its lines give, and
  // 確定 makes it.
  void theDxfDialogsLeftUnchanged() {
    struct Case {
      const char* name;
      int opens;  // the DXF dialog's button, or -1 for none
    };
    const Case cases[] = {{"DXFﾌｧｲﾙ作成", -1}, {"用紙ｻｲｽﾞ設定", 0}, {"平面図詳細設定", 1}, {"寸度表詳細設定", 2}};
    QStringList faults;
    for (const char* file : {"bridge_blocks.qxa", "dxf_sheet.qxa", "../../samples/sample.QXA", "block_items_of_every_kind.qxa"}) {
      for (const bool redraw : {true, false}) {
        Session s(QString::fromLatin1(file));
        s.setRedraw(redraw);
        dxfSubDialog(2)(s, kConfirms);
        QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
        s.saveAs();
        QVERIFY(s.changeTakenBack());
        for (const Case& c : cases) {
          for (const QStringList& captions : {kConfirms, kCancels}) {
            const QString found =
                LeaveAndCompare(s, [&] { dxfSubDialog(c.opens)(s, captions); }, QStringList{});
            if (!found.isEmpty())
              faults << QStringLiteral("%1 %2%3 %4: %5")
                            .arg(QString::fromUtf8(c.name), QString::fromLatin1(file),
                                 redraw ? QStringLiteral(" (自動更新)") : QString(), captions.first(), found);
            if (!found.isEmpty() || !s.redoOn()) {
              s.saveAs();
              QVERIFY(s.changeTakenBack());
            }
          }
        }
      }
    }
    for (const QString& fault : faults) qInfo("%s", qPrintable(fault));
    // The faults in the failure itself: the messages before it may have
    // been cut off after the platform's many warnings.
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults:\n").arg(faults.size()) + faults.join('\n')));
  }

  // 独立ﾗｲﾝ › 測点拡張設定 closed with 確定 as it opened, and 独立ﾗｲﾝ then
  // left with 確定, 取消 or its close box; or 測点拡張設定 confirmed with a
  // change (the other station display, a break) and 独立ﾗｲﾝ left with 取消
  // or its close box, which gives up the change: the data set is the one
  // before, byte for byte, no undo step is taken, a change taken back stays
  // ready for 進 and the exit does not ask; with the automatic redraw on and
  // off. Before, 確定 without a change wrote the station item again behind
  // the line's element cards with a step that took 進, and 取消 of 独立ﾗｲﾝ
  // kept what 測点拡張設定 had stored. Confirmed with 確定 of 独立ﾗｲﾝ, the
  // change is one step.
  void theStationExtensionLeftUnchanged() {
    enum Change { kNone, kDisplay, kBreak };
    enum Leave { kConfirm, kCancel, kCloseBox };
    const struct {
      const char* file;
      const char* line;
    } lines[] = {{"haunch_road.qxa", "CL"}, {"box_girder_blocks.qxa", "MAIN"}, {"profile_road.qxa", "CL"}};
    const struct {
      const char* name;
      Change change;
      Leave leave;
    } cases[] = {
        {"確定 › 独立ﾗｲﾝ 確定", kNone, kConfirm},       {"確定 › 独立ﾗｲﾝ 取消", kNone, kCancel},
        {"確定 › 独立ﾗｲﾝ 閉じる", kNone, kCloseBox},    {"表示方法 確定 › 独立ﾗｲﾝ 取消", kDisplay, kCancel},
        {"表示方法 確定 › 独立ﾗｲﾝ 閉じる", kDisplay, kCloseBox}, {"ブレーキ 確定 › 独立ﾗｲﾝ 取消", kBreak, kCancel},
    };
    QStringList faults;
    for (const bool redraw : {true, false}) {
      for (const auto& l : lines) {
        Session s(QString::fromLatin1(l.file));
        s.setRedraw(redraw);
        s.boxes.clear();
        QVERIFY(s.changeTakenBack());
        for (const auto& c : cases) {
          const QString name = QStringLiteral("%1 %2 測点拡張設定 %3%4")
                                   .arg(QString::fromLatin1(l.file), QString::fromLatin1(l.line),
                                        QString::fromUtf8(c.name), redraw ? QStringLiteral(" (自動更新)") : QString());
          const QByteArray before = s.savedDataSet();
          const int steps = s.snapshots();
          const auto [form, extension] = StationExtensionOf(s, QString::fromLatin1(l.line));
          QVERIFY2(form && extension, qPrintable(name));
          if (c.change == kDisplay) {
            (extension->OptIssec[0]->isChecked() ? extension->OptIssec[1] : extension->OptIssec[0])->click();
          } else if (c.change == kBreak) {
            if (!extension->ChkStal0->isChecked()) extension->ChkStal0->click();
            qxtest::typeInto(extension->txtibstno0[0], QStringLiteral("3"));
            qxtest::typeInto(extension->txtbseclen0[0], QStringLiteral("0"));
            qxtest::typeInto(extension->txtiestno0[0], QStringLiteral("3"));
            qxtest::typeInto(extension->txteseclen0[0], QStringLiteral("5"));
          }
          extension->Command1[1]->click();
          Session::settle();
          QVERIFY2(s.boxes.shown.empty() && !extension->isVisible(),
                   qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
          // A change confirmed waits for 独立ﾗｲﾝ's 確定: the data set is as before.
          QVERIFY2(s.savedDataSet() == before, qPrintable(name + QLatin1Char(' ') + Difference(before, s.savedDataSet())));
          qxtest::showActive(form);
          if (c.leave == kConfirm) form->Command2[1]->click();
          else if (c.leave == kCancel) form->Command2[2]->click();
          else form->close();
          Session::settle();
          QVERIFY2(s.boxes.shown.empty() && !form->isVisible(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
          QStringList found;
          const QByteArray after = s.savedDataSet();
          if (after != before) found << QStringLiteral("saved ") + Difference(before, after);
          if (s.snapshots() != steps) found << QStringLiteral("a step taken");
          if (!s.redoOn()) found << QStringLiteral("進 lost");
          if (s.window->DataSetChanged()) found << QStringLiteral("the exit would ask");
          if (!found.isEmpty()) {
            faults << name + QStringLiteral(": ") + found.join(QStringLiteral("; "));
            s.saveAs();
            QVERIFY2(s.changeTakenBack(), qPrintable(name));
          }
        }
        // The change confirmed with 独立ﾗｲﾝ's 確定: one step, which 戻 takes
        // back to the save before and 進 brings again.
        const QString name = QStringLiteral("%1 %2 測点拡張設定 表示方法 確定 › 独立ﾗｲﾝ 確定%3")
                                 .arg(QString::fromLatin1(l.file), QString::fromLatin1(l.line),
                                      redraw ? QStringLiteral(" (自動更新)") : QString());
        const QByteArray before = s.savedDataSet();
        const int steps = s.snapshots();
        const auto [form, extension] = StationExtensionOf(s, QString::fromLatin1(l.line));
        QVERIFY2(form && extension, qPrintable(name));
        (extension->OptIssec[0]->isChecked() ? extension->OptIssec[1] : extension->OptIssec[0])->click();
        extension->Command1[1]->click();
        qxtest::showActive(form);
        form->Command2[1]->click();
        Session::settle();
        const QByteArray after = s.savedDataSet();
        // The step takes the place of the change taken back, which 進 no longer brings.
        QVERIFY2(after != before && s.snapshots() == steps && !s.redoOn(), qPrintable(name));
        s.window->mnuundo_Click();
        Session::settle();
        QVERIFY2(s.savedDataSet() == before, qPrintable(name + QStringLiteral(" 戻 ") + Difference(before, s.savedDataSet())));
        s.window->mnuredo_Click();
        Session::settle();
        QVERIFY2(s.savedDataSet() == after, qPrintable(name + QStringLiteral(" 進 ") + Difference(after, s.savedDataSet())));
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      }
    }
    for (const QString& fault : faults) qInfo("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
  }
};

QX_TEST_MAIN_ON_SCREEN(TestUnchangedDialogs, 1280, 900)
#include "test_unchanged_dialogs.moc"
