/*
 * Drives the program's main window from a test: the constructor binds the library, loads the
 * window and opens a copy of a data file, and the methods then trigger menu items, fill in forms
 * and read back what the library holds. Message boxes met on the way are answered by the session's
 * recorder, which keeps their texts for the test. A form that was closed may still wait in the
 * event queue for its deletion, so many steps call settle() to keep a later lookup from finding
 * it. The free functions ask the library about stored lines and crosses, or work single widgets
 * with mouse and keys.
 */
#include "definition_session.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <array>

#include "bridgelength/frm_block_select.h"
#include "foundation/call_layer.h"
#include "foundation/definition_form.h"
#include "foundation/library_binding.h"
#include "foundation/limits.h"
#include "foundation/per_block_dialog.h"
#include "foundation/spread_grid.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "planinput/frm_dokuritu.h"
#include "viewtools/frm_hankei.h"
#include "planview/frm_main_w.h"
#include "planview/general_information.h"
#include "tree/frm_treeview.h"
#include "viewtools/frm_line_information.h"
#include "viewtools/view_tools_state.h"

namespace qxtest {

DefinitionSession::DefinitionSession(const std::function<void(qxgui::MDIForm1&)>& registerForms, const QString& dataFile,
                                     const std::function<void()>& prepare) {
  // The sandboxes are members and so already stand here: what prepare stores is in place before
  // the window loads.
  if (prepare) prepare();
  QString failure;
  if (!qxgui::BindLibrary(QCoreApplication::applicationDirPath(), failure)) qWarning("%s", qPrintable(failure));
  window = std::make_unique<qxgui::MDIForm1>();
  if (registerForms) registerForms(*window);
  if (!window->Load()) qWarning("main window did not load");
  showActive(window.get());
  // Without a file the program stays with the empty data set it starts with.
  if (!dataFile.isEmpty()) {
    // A file named by a path beside the test data folder (the samples) is
    // copied under its own name.
    const QString path = temp.path() + QLatin1Char('/') + QFileInfo(dataFile).fileName();
    // QFile::copy() does not overwrite, so a file of that name has to go first.
    QFile::remove(path);
    QFile::copy(testData(dataFile), path);
    // The copy takes over the permissions of its source; from write-protected test data it could
    // not be saved again.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    openFile(path);
  }
  // Kept apart before the recorder is cleared, so that later checks of boxes.shown start from
  // nothing.
  startBoxes = boxes.texts();
  if (!boxes.shown.empty()) qWarning("opening the data file: %s", qPrintable(boxes.texts().join('|')));
  boxes.clear();
}

void DefinitionSession::openFile(const QString& path) {
  // The handler has to stay in place until trigger() returns, because the file dialog is asked for
  // during that call; then the former one is put back.
  const qxgui::FileDialogHandler previous =
      qxgui::SetFileDialogHandler([path](const qxgui::FileDialogRequest&, bool& readOnly) {
        readOnly = false;
        return path;
      });
  window->menuItem(QStringLiteral("mnuOpenFile"))->trigger();
  qxgui::SetFileDialogHandler(previous);
}

std::function<void()> DefinitionSession::withLimits(const std::function<void(qxgui::LimitRecord&)>& adjust) {
  // An empty adjust gives an empty function, which the constructor skips.
  if (!adjust) return {};
  return [adjust] {
    qxgui::LimitRecord standard;
    qxgui::SetDefault_Limit(standard);
    // adjust works on a copy, because the unchanged defaults are handed over beside the changed
    // limits.
    qxgui::LimitRecord limits = standard;
    adjust(limits);
    qxgui::SaveSetting_Limit(limits, standard);
  };
}

DefinitionSession::~DefinitionSession() {
  // Answers are taken from the front, so one left over from the test would reach the closing
  // question before the No below.
  boxes.answers.clear();
  if (window && !window->programEnded()) {
    boxes.answers.push_back(qxgui::MsgAnswer::No);  // changed data: not saved
    boxes.answers.push_back(qxgui::MsgAnswer::Ok);
    window->close();
  }
  // Destroyed here and not with the members, so that deletions it leaves pending run while the
  // recorder and the sandboxes still exist.
  window.reset();
  settle();
}

QByteArray DefinitionSession::savedDataSet() const {
  const QString path = temp.path() + QStringLiteral("/saved.qxa");
  int32_t status = qxgui::qx().GETSTATUS(), keep = 1;
  const QByteArray name = QFile::encodeName(path);
  if (qxgui::qx().WRITEFILEEX(name.constData(), &keep) != 0) return QByteArrayLiteral("(not written)");
  qxgui::qx().PUTSTATUS(&status);
  return fileBytes(path);
}

bool DefinitionSession::typeStraightLine(const QString& name, const QString& y) {
  // A form closed earlier but not yet deleted would otherwise be found by findChild() below in
  // place of the new one.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window->menuItem(QStringLiteral("mnuDokuritu"))->trigger();
  auto* form = window->findChild<qxgui::frmDokuritu*>();
  if (!form) return false;
  showActive(form);
  form->txtLineName->setFocus();
  form->txtLineName->setText(name);
  // Columns of the grid; its rows are the two points. With y "20" row 1 becomes (0, 20) and row 2
  // (100, 20).
  constexpr int kX = 2, kY = 3;
  form->vaSpread1->pasteText(kX, 1, QStringLiteral("0"));
  form->vaSpread1->pasteText(kY, 1, y);
  form->vaSpread1->pasteText(kX, 2, QStringLiteral("100"));
  form->vaSpread1->pasteText(kY, 2, y);
  clickOn(form->Command2[1]);
  settle();
  // Success is read from the form being gone: settle() has deleted a form that closed, while one
  // that refused the input is still a child of the window.
  return !window->findChild<qxgui::frmDokuritu*>();
}

void DefinitionSession::setRedraw(bool on) {
  QAction* item = window->menuItem(QStringLiteral("mnudrawanytime"));
  // Triggering flips the item, so it is done just when the state differs; setChecked() would not
  // send the triggered signal.
  if (item->isChecked() != on) item->trigger();
}

bool DefinitionSession::setLineType(const QString& name, const QString& type) {
  window->menuItem(QStringLiteral("mnu_lineinformation"))->trigger();
  auto* table = qobject_cast<qxgui::frmLineInformation*>(qxgui::viewToolsState().lineInformation.data());
  if (!table) return false;
  // Column 1 the name, 7 the line type; the lines above, the crosses below.
  bool found = false;
  // The first match wins and !found ends the search in both grids, so for a name that stands in
  // both the upper grid's row is changed.
  for (qxgui::SpreadGrid* grid : {table->vaSpread1, table->vaSpread2})
    for (int row = 1; row <= grid->maxRows() && !found; ++row)
      if (grid->text(1, row).trimmed() == name) {
        grid->setText(7, row, type);
        found = true;
      }
  QTest::mouseClick(table->Command1[found ? 0 : 1], Qt::LeftButton);
  settle();
  // Messages recorded before the call count too, so the recorder has to be empty on entry for a
  // true result.
  return found && boxes.shown.empty();
}

QByteArrayList ViewLines(const QByteArray& file) {
  // The two lists are compared index by index, which needs WithoutViewPlacement to keep the number
  // of lines. Past the end of cut, value() gives an empty array.
  const QByteArrayList all = file.split('\n'), cut = qxgui::WithoutViewPlacement(file).split('\n');
  QByteArrayList view;
  for (qsizetype i = 0; i < all.size(); ++i)
    if (all[i] != cut.value(i)) view << all[i];
  return view;
}

void DefinitionSession::closeOpenWindows() {
  // Windows without a parent are left alone, as is the main window.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget != window.get() && widget->isVisible() && widget->parentWidget()) widget->close();
  settle();
}

QByteArray DefinitionSession::saveFile() {
  window->mnuSaveFile_Click();
  return fileBytes(window->DataFileName());
}

bool DefinitionSession::treeCommand(const QString& name, const char* item, int nth, bool byName) {
  // A tree shown in the mode asked for is taken as it stands, its folders as
  // the test left them.
  if (window->TreeViewMode() != (byName ? 2 : 1) || !qxgui::frm_Treeview::loaded()) {
    window->menuItem(byName ? QStringLiteral("mnu_treeview_name") : QStringLiteral("mnu_treeview_kind"))->trigger();
    settle();
  }
  qxgui::frm_Treeview* tree = qxgui::frm_Treeview::loaded();
  if (!tree) return false;
  QTreeWidgetItem* leaf = nullptr;
  for (QTreeWidgetItemIterator it(tree->TreeView1); *it && !leaf; ++it)
    for (const QString& named : qxgui::LeafNames((*it)->text(0)))
      if ((*it)->childCount() == 0 && named.trimmed() == name && !leaf && nth-- == 0) leaf = *it;
  if (!leaf) {
    qWarning("tree: no leaf %s", qPrintable(name));
    return false;
  }
  // The command is not told which leaf it is for, so the leaf is made current before the trigger.
  qxgui::SetCurrentTreeNode(leaf);
  window->menuItem(QLatin1String(item))->trigger();
  settle();
  return true;
}

bool DefinitionSession::toggleElementMarks() {
  return withDisplayItems([](qxgui::frm_hankei* dialog) {
    dialog->Check1[4]->setChecked(!dialog->Check1[4]->isChecked());
    dialog->Command1[1]->click();
  });
}

bool DefinitionSession::withDisplayItems(const std::function<void(qxgui::frm_hankei*)>& step) {
  bool shown = false;
  // Queued before the trigger, because a modal dialog holds trigger() until it closes; the timer
  // fires inside the dialog's own event loop and runs the step there.
  QTimer::singleShot(0, [&shown, &step] {
    auto* dialog = qobject_cast<qxgui::frm_hankei*>(QApplication::activeModalWidget());
    if (!dialog) return;
    shown = true;
    step(dialog);
    // Were the dialog left open, the trigger() below would not return.
    if (dialog->isVisible()) dialog->Command1_Click(2);
  });
  window->menuItem(QStringLiteral("mnu_hankei"))->trigger();
  settle();
  return shown;
}

// Asks for this event type by name, as processEvents() can leave deferred deletions waiting.
void DefinitionSession::settle() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

QWidget* DefinitionSession::openFromMenu(const QString& menuName, const QString& formName) {
  // Removes closed windows first, so that one with the same objectName cannot be mistaken for the
  // new one. This suits dialogs that let trigger() return; a modal one would hold it.
  settle();
  QAction* item = window->menuItem(menuName);
  if (!item || !item->isEnabled()) return nullptr;
  item->trigger();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == formName && widget->isVisible()) {
      showActive(widget);
      return widget;
    }
  }
  return nullptr;
}

QWidget* DefinitionSession::openForBlock(const QString& menuName, const QString& formName, int row) {
  auto* select = qobject_cast<qxgui::frmBlockSelect*>(openFromMenu(menuName, QStringLiteral("frmBlockSelect")));
  if (!select) return nullptr;
  QTableWidget* view = select->vaSpread1->view();
  // Item views take mouse events on their viewport. Rows are counted from 1 here and from 0 in the
  // model, so row 3 is model row 2.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row - 1, 2)).center());
  clickOn(select->Command1[1]);
  QWidget* form = qxgui::OpenPerBlockDialog(formName);
  if (form) showActive(form);
  return form;
}

void DefinitionSession::activatePlanView() {
  qxgui::frmMainW* view = qxgui::frmMainW::instance();
  if (!view) return;
  // The subwindow is activated before the main window, and the focus is set last, since activating
  // a window can move it.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(view->parentWidget())) window->mdiArea()->setActiveSubWindow(sub);
  showActive(window.get());
  view->setFocus(Qt::MouseFocusReason);
}

int DefinitionSession::snapshots() const { return window->undoStore()->NumFile(); }

void DefinitionSession::undo() {
  window->mnuundo_Click();
  settle();
}

void DefinitionSession::redo() {
  window->mnuredo_Click();
  settle();
}

void DefinitionSession::undoButton() {
  qxgui::ToolbarButton(*window, QStringLiteral("undo"))->trigger();
  settle();
}

void DefinitionSession::redoButton() {
  qxgui::ToolbarButton(*window, QStringLiteral("redo"))->trigger();
  settle();
}

bool DefinitionSession::undoOn() const { return window->menuItem(QStringLiteral("mnuundo"))->isEnabled(); }

bool DefinitionSession::redoOn() const { return window->menuItem(QStringLiteral("mnuredo"))->isEnabled(); }

bool LineExists(const QString& name) {
  qxgui::TextArg field(name, 5);
  // 1 asks about lines, 2 in CrossExists about crosses; a result of 0 means the name was found.
  int32_t list = 1;
  return qxgui::qx().LNCHK(field.data(), &list) == 0;
}

qxgui::GsetRecord StoredGset(const QString& name, int32_t count) {
  qxgui::GsetRecord record;
  record.Count = count;
  // An unknown name ends the test before Get is called. Both failures give -1, so the caller
  // cannot tell them apart.
  if (!LineExists(name) || record.Get(name) != 0) record.Kind = -1;
  return record;
}

bool CrossExists(const QString& name) {
  qxgui::TextArg field(name, 5);
  int32_t list = 2;
  return qxgui::qx().LNCHK(field.data(), &list) == 0;
}

qxgui::CsetRecord StoredCset(const QString& name) {
  qxgui::CsetRecord record;
  if (!CrossExists(name) || record.Get(name) != 0) record.Kind = -1;
  return record;
}

std::optional<Crossing> CrossingOf(const QString& line, const QString& cross, double x, double y) {
  std::array<double, 3> result{};
  std::array<double, 5> item1{}, item2{};
  std::array<QString, 3> texts1, texts2;
  if (qxgui::Call_CALCKOTEN(x, y, line, cross, result, item1, item2, texts1, texts2) != 0) return std::nullopt;
  return Crossing{QPointF(result[0], result[1]), item1[1]};
}

void typeInto(QLineEdit* box, const QString& text) {
  QTest::mouseClick(box, Qt::LeftButton);
  // A refused leave returns the focus through the event queue, so the check below has to wait for
  // it.
  QCoreApplication::processEvents();
  if (QApplication::focusWidget() != box) return;  // the box left refused the move
  box->selectAll();
  // keyClicks() with no text would leave the selection standing, hence the Delete key. Text counts
  // as typeable when its Latin-1 and UTF-8 bytes agree, which holds for ASCII such as "12.5" but
  // not for "é", one byte against two.
  if (text.isEmpty()) {
    QTest::keyClick(box, Qt::Key_Delete);
  } else if (text.toLatin1() == text.toUtf8()) {
    QTest::keyClicks(box, text);
  } else {
    // An input method's text arrives as it commits it.
    box->insert(text);
  }
}

void clickOn(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
  // A refused leave gives the focus back once the click has ended.
  QCoreApplication::processEvents();
}

void checkBoxLeft(MessageRecorder& boxes, qxgui::DefinitionForm* form, int box, const QString& text,
                  const QString& message) {
  // The check macros return from the function when they fail; the guard clears the messages on
  // that way out as well.
  const auto clearAfter = qScopeGuard([&boxes] { boxes.clear(); });
  typeInto(form->Text1(box), text);
  // Clicking Text1(1) is what makes the box lose the focus, so box has to be another one than 1.
  QTest::mouseClick(form->Text1(1), Qt::LeftButton);
  QCoreApplication::processEvents();
  if (message.isEmpty()) {
    QVERIFY2(boxes.shown.empty(), qPrintable(text + QStringLiteral(": ") + boxes.texts().join('|')));
  } else {
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(QApplication::focusWidget(), form->Text1(box));
  }
}

}  // namespace qxtest
