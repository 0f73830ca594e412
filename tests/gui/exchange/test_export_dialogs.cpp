// The coordinate transformation of a block and the export dialogs for other
// programs against the real library, opened through the block selection and
// used as a person would: what GETCHAN holds after "確定" and "削除", the
// checks of the boxes, and the files the writers leave for the dialog's block.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <array>
#include <functional>

#include "all_forms.h"
#include "bridgelength/frm_block_select.h"
#include "exchange/export_dialogs.h"
#include "exchange/frm_chan.h"
#include "foundation/call_layer.h"
#include "foundation/file_dialog.h"
#include "foundation/library_binding.h"
#include "foundation/per_block_dialog.h"
#include "foundation/spread_grid.h"
#include "definition_session.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

// The main window with every form registered and a data file of the test
// data folder opened through 開く: bridge_blocks.qxa (the basic block and
// blocks 1 to 3 over the lines CL, LL, G1 ... and the crosses P20 ... P28).
struct Session : qxtest::DefinitionSession {
  // The default file suits the transformation and BRAMOS tests. The Kaldor and line file tests
  // pass skeleton_road.qxa instead.
  explicit Session(const QString& dataFile = QStringLiteral("bridge_blocks.qxa"))
      : DefinitionSession(RegisterAllForms, dataFile) {}
  // This body runs before the destructor of DefinitionSession, so the main window still exists
  // while the forms a test left open are closed. settle() then gives the closed forms their turn
  // to be deleted.
  ~Session() {
    // The main window is passed over, and so are top-level widgets without a parent: only visible
    // windows that belong to another widget are closed here.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != window.get() && widget->isVisible() && widget->parentWidget()) widget->close();
    settle();
  }
  // The menu item, then the block of row row of the block selection and "ブロック選択".
  template <typename Form>
  Form* open(const char* item, const char* formName, int row) {
    // The cast gives null when the form that came up is not a Form, so a test should check the
    // pointer before using it. In bridge_blocks.qxa row 2 is block 1 and row 3 is block 2, the
    // blocks that storedChan then reads as "    1" and "    2".
    return qobject_cast<Form*>(openForBlock(QString::fromLatin1(item), QString::fromLatin1(formName), row));
  }
};

// Pads with blanks on the right to five columns and adds the terminator: "CL" becomes "CL   " and
// a zero byte. A block name such as "    1" already fills the field, blanks in front. A longer
// name is not cut.
QByteArray name5(const char* name) { return QByteArray(name).leftJustified(5, ' ') + '\0'; }

// What GETCHAN gave for one block. The numbers start at -1, so a value the library did not fill in
// is not taken for a stored 0. In x and y, indices 0 and 1 are the two points before the
// transformation, 2 and 3 the same points after it.
struct Stored {
  int32_t result = -1, flags = -1, mode = -1;
  QByteArray first, second;
  std::array<double, 4> x{}, y{};
};
// Makes the block current in the library and leaves it so: library calls that follow in the test
// work on this block until another USEBRIG. A result of -1 means the block has no transformation,
// 0 that it has one.
Stored storedChan(const char* block) {
  Stored s;
  // Each buffer takes two names of five columns, and the terminator is appended behind them.
  QByteArray first(10, ' '), second(10, ' ');
  first.append('\0');
  second.append('\0');
  qx().USEBRIG(name5(block).constData());
  s.result = qx().GETCHAN(&s.flags, &s.mode, first.data(), second.data(), s.x.data(), s.y.data());
  // Cuts the terminator off again, so the tests can compare with plain literals of ten characters
  // such as "P20  P24  ".
  s.first = first.left(10);
  s.second = second.left(10);
  return s;
}
// Stores a transformation without the dialog, for tests that only need one to exist. All
// coordinates are zero, so it serves the modes that go by names. The parameters are copies, whose
// addresses the library can be given. The block stays current afterwards.
int32_t putChan(const char* block, int32_t flags, int32_t mode, const char* first, const char* second) {
  std::array<double, 4> x{}, y{};
  qx().USEBRIG(name5(block).constData());
  return qx().PUTCHAN(&flags, &mode, first, second, x.data(), y.data());
}

// The focus has to move to another box, because the check of a name box runs when it is left. The
// events are then processed so that its message is recorded before the test looks.
void typeAndLeave(QLineEdit* box, const QString& text, QWidget* next) {
  qxtest::typeInto(box, text);
  next->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

// The four name boxes of the line-and-cross rows.
void typeNames(frmChan* form, const QString& line1, const QString& cross1, const QString& line2, const QString& cross2) {
  // Index 1 is the row of the first point and index 2 that of the second. CL, P20, CL, P24 is
  // stored by column: "CL   CL   " for the lines and "P20  P24  " for the crosses.
  qxtest::typeInto(form->Text1[1], line1);
  qxtest::typeInto(form->Text2[1], cross1);
  qxtest::typeInto(form->Text1[2], line2);
  qxtest::typeInto(form->Text2[2], cross2);
}

// File dialogs answered with path; the requests are kept.
struct FileAnswers {
  // The handler keeps a pointer to this object, so the object must not be copied or moved while it
  // is installed. It reads path at each request: a test can change the answer between two clicks,
  // and an empty path stands for a cancelled dialog.
  explicit FileAnswers(QString answer) : path(std::move(answer)) {
    previous = SetFileDialogHandler([this](const FileDialogRequest& request, bool&) {
      asked.push_back(request);
      return path;
    });
  }
  // Puts the earlier handler back, since the installed one would otherwise point to a dead object.
  ~FileAnswers() { SetFileDialogHandler(previous); }
  QString path;
  std::vector<FileDialogRequest> asked;
  FileDialogHandler previous;
};

// A file that cannot be opened gives the same empty result as an empty file. Comparing two results
// proves something only once one of them is known not to be empty.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Each test opens its own Session, so stored transformations do not pass from one to the next. The
// choice behind ExportTransformed() is not part of a Session, and the tests that change it bring
// it back to 0 themselves.
class TestExportDialogs : public QObject {
  Q_OBJECT

 private slots:
  void transformationStoredByNamesAndShownAgain();
  void transformationRefusalsStoreNothing();
  void nameAndCoordinateBoxesCheckedOnLeaving();
  void coordinatesWithPointsAfterTheTransformationAndDelete();
  void bramosSwitchFollowsTheBlockAndTheLastChoice();
  void bramosWritesTheDialogsBlock();
  void kaldorWritesSixFilesFromOneName();
  void lineFileNamedByItsCodesAppends();
  void pathsTheLibraryCannotTakeAreRefused();
};

// Follows one transformation by names all the way round: typed, stored by "確定", read back from the
// library, then shown or held back when the dialog opens again.
void TestExportDialogs::transformationStoredByNamesAndShownAgain() {
  Session session;
  auto* form = session.open<frmChan>("mnuChan", "frmChan", 2);
  QVERIFY(form);
  // No transformation: nothing asked, the boxes empty, line and cross.
  QVERIFY(session.boxes.texts().isEmpty());
  QVERIFY(form->Option1[1]->isChecked());
  // Frame1[0] has the name boxes, Frame1[1] the coordinate boxes, and only the frame of the chosen
  // option is visible. Frame1[2] has the points after the transformation and stays disabled until
  // they are switched on.
  QVERIFY(form->Frame1[0]->isVisible());
  QVERIFY(!form->Frame1[1]->isVisible());
  QVERIFY(!form->Frame1[2]->isEnabled());
  QCOMPARE(form->Label1[3]->text(), QStringLiteral("ライン名"));
  QCOMPARE(form->Label1[4]->text(), QStringLiteral("クロス名"));
  for (int r = 1; r <= 2; ++r)
    for (QLineEdit* box : {form->Text1[r], form->Text2[r], form->Text3[r], form->Text4[r], form->Text5[r], form->Text6[r]})
      QVERIFY(box->text().isEmpty());
  QTest::mouseClick(form->Option1[2], Qt::LeftButton);
  QCOMPARE(form->Label1[3]->text(), QStringLiteral("縦断ライン名"));
  // Back to line and cross before typing, since P20 and P24 are crosses and would not do as lines.
  QTest::mouseClick(form->Option1[1], Qt::LeftButton);

  typeNames(form, QStringLiteral("CL"), QStringLiteral("P20"), QStringLiteral("CL"), QStringLiteral("P24"));
  // The pointer turns null when the form is destroyed, which tells a deleted form from one that is
  // merely hidden. The deletion may wait for the event loop, hence settle() before the check.
  QPointer<frmChan> alive(form);
  qxtest::clickOn(form->Command1[1]);
  qxtest::DefinitionSession::settle();
  QVERIFY(session.boxes.texts().isEmpty());
  QVERIFY(!alive);
  const Stored s = storedChan("    1");
  QCOMPARE(s.result, 0);
  QCOMPARE(s.flags, 0);
  QCOMPARE(s.mode, 0);
  QCOMPARE(s.first, QByteArray("CL   CL   "));
  QCOMPARE(s.second, QByteArray("P20  P24  "));
  // The other blocks have none.
  QCOMPARE(storedChan("    2").result, -1);

  // Opened again: asked, and shown with the points of the local axes.
  session.boxes.answers.push_back(MsgAnswer::Yes);
  // The answer was queued beforehand because the question comes up while the form is opening.
  form = session.open<frmChan>("mnuChan", "frmChan", 2);
  QVERIFY(form);
  QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("既存のﾃﾞｰﾀがあります。表示して使いますか。")});
  QCOMPARE(session.boxes.shown.front().title, QStringLiteral("座標変換"));
  QCOMPARE(form->Text1[1]->text(), QStringLiteral("CL"));
  QCOMPARE(form->Text2[1]->text(), QStringLiteral("P20"));
  QCOMPARE(form->Text2[2]->text(), QStringLiteral("P24"));
  QVERIFY(!form->Check2->isChecked());
  // The first point is the origin and the second lies on the x axis, so the boxes read 0, 0 and 1,
  // 0. They are filled although Check2 is off.
  const QStringList after = {form->Text5[1]->text(), form->Text6[1]->text(), form->Text5[2]->text(), form->Text6[2]->text()};
  QCOMPARE(after, (QStringList{"0", "0", "1", "0"}));
  form->close();

  // Answered No: empty boxes, the stored transformation kept.
  session.boxes.clear();
  session.boxes.answers.push_back(MsgAnswer::No);
  form = session.open<frmChan>("mnuChan", "frmChan", 2);
  QVERIFY(form && form->Text1[1]->text().isEmpty());
  form->close();
  QCOMPARE(storedChan("    1").second, QByteArray("P20  P24  "));
}

// Every refused case must leave block 2 without a transformation. The last part then shows that
// the check for two different points looks at both coordinates.
void TestExportDialogs::transformationRefusalsStoreNothing() {
  Session session;
  struct Case {
    int option;  // 1 line and cross, 2 line and line, 3 coordinates
    QStringList names;  // Text1(1), Text2(1), Text1(2), Text2(2), or X1, Y1, X2, Y2
    QString message;
  };
  // In the second case LL stands in the right box of row 1 and the left box of row 2, so equal
  // names count across the rows too. CL in both rows of the fourth case is allowed by itself; it
  // is refused because P20 is repeated as well, which makes both points the same.
  const Case cases[] = {
      {1, {"CL", "CL", "LL", "P24"}, "同じ名前を指定しています。"},
      {2, {"CL", "LL", "LL", "G1"}, "同じ名前を指定しています。"},
      {1, {"CL", "P20", "", "P24"}, "名前が未入力です。"},
      {1, {"CL", "P20", "CL", "P20"}, "異なる２点を指定してください。"},
      {3, {"10", "5", "10", "5"}, "異なる２点を指定してください。"},
  };
  for (const Case& c : cases) {
    // No question is expected on opening, as none of the cases before has stored anything for this
    // block.
    auto* form = session.open<frmChan>("mnuChan", "frmChan", 3);
    QVERIFY(form);
    QTest::mouseClick(form->Option1[c.option], Qt::LeftButton);
    if (c.option == 3) {
      qxtest::typeInto(form->Text3[1], c.names[0]);
      qxtest::typeInto(form->Text4[1], c.names[1]);
      qxtest::typeInto(form->Text3[2], c.names[2]);
      qxtest::typeInto(form->Text4[2], c.names[3]);
    } else {
      // Typed straight in: the checks on leaving are not what is tried here.
      form->Text1[1]->setText(c.names[0]);
      form->Text2[1]->setText(c.names[1]);
      form->Text1[2]->setText(c.names[2]);
      form->Text2[2]->setText(c.names[3]);
    }
    session.boxes.clear();
    QTest::mouseClick(form->Command1[1], Qt::LeftButton);
    QCOMPARE(session.boxes.texts(), QStringList{c.message});
    QVERIFY(form->isVisible());
    QCOMPARE(storedChan("    2").result, -1);
    form->close();
    // Lets the closed form go before the next case opens the same dialog.
    qxtest::DefinitionSession::settle();
  }
  // In the coordinates mode two points apart in Y only are accepted.
  auto* form = session.open<frmChan>("mnuChan", "frmChan", 3);
  QTest::mouseClick(form->Option1[3], Qt::LeftButton);
  QVERIFY(!form->Frame1[0]->isVisible() && form->Frame1[1]->isVisible());
  // The first element spells out std::pair, which fixes the element type of the list; the braced
  // ones after it are converted to that type.
  for (auto [box, text] : {std::pair{form->Text3[1], "10"}, {form->Text4[1], "5"}, {form->Text3[2], "10"}, {form->Text4[2], "6"}})
    qxtest::typeInto(box, QString::fromLatin1(text));
  session.boxes.clear();
  qxtest::clickOn(form->Command1[1]);
  QVERIFY(session.boxes.texts().isEmpty());
  // X is 10 for both points, and only Y tells them apart, 5 against 6. Mode 1 marks a
  // transformation given by coordinates, where names of lines and crosses give 0.
  const Stored s = storedChan("    2");
  QCOMPARE(s.result, 0);
  QCOMPARE(s.mode, 1);
  QCOMPARE(s.x[0], 10.0);
  QCOMPARE(s.y[1], 6.0);
}

void TestExportDialogs::nameAndCoordinateBoxesCheckedOnLeaving() {
  Session session;
  auto* form = session.open<frmChan>("mnuChan", "frmChan", 2);
  QVERIFY(form);
  // A cross that does not exist, in the cross column of line and cross.
  typeAndLeave(form->Text2[1], QStringLiteral("ZZ"), form->Text1[2]);
  QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("未設定のｸﾛｽ名です。")});
  QCOMPARE(session.boxes.shown.front().title, QStringLiteral("座標変換"));
  // The focus may come back to the refused box only after further events, so the comparison is
  // repeated until it holds or times out.
  QTRY_COMPARE(QApplication::focusWidget(), form->Text2[1]);
  QCOMPARE(form->FieldInError(), form->Text2[1]);
  QCOMPARE(form->Text2[1]->text(), QStringLiteral("ZZ"));
  // A line in the first column; "P20" is a cross, no line.
  session.boxes.clear();
  // The cross is put right first, so that the one message expected next can only come from the
  // line box.
  qxtest::typeInto(form->Text2[1], QStringLiteral("P20"));
  typeAndLeave(form->Text1[1], QStringLiteral("P20"), form->Text1[2]);
  QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("未設定のﾗｲﾝ名です。")});
  // "取消" from a bad name box asks nothing and stores nothing.
  session.boxes.clear();
  QPointer<frmChan> alive(form);
  qxtest::clickOn(form->Command1[2]);
  qxtest::DefinitionSession::settle();
  QVERIFY(session.boxes.texts().isEmpty());
  QVERIFY(!alive);
  QCOMPARE(storedChan("    1").result, -1);

  // A coordinate box that holds no number is refused even for "取消".
  form = session.open<frmChan>("mnuChan", "frmChan", 2);
  // Name boxes and coordinate boxes differ here: a bad name did not hold up "取消" above, while a
  // coordinate that cannot be read does.
  QTest::mouseClick(form->Option1[3], Qt::LeftButton);
  qxtest::typeInto(form->Text3[1], QStringLiteral("1.2.3"));
  session.boxes.clear();
  qxtest::clickOn(form->Command1[2]);
  QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("入力に誤りがあります。")});
  QVERIFY(form->isVisible());
  QTRY_COMPARE(QApplication::focusWidget(), form->Text3[1]);
}

// Goes through the coordinates mode with both check boxes on, so that all four points of the
// record are in use, and then through "削除" with either answer.
void TestExportDialogs::coordinatesWithPointsAfterTheTransformationAndDelete() {
  Session session;
  auto* form = session.open<frmChan>("mnuChan", "frmChan", 2);
  QTest::mouseClick(form->Option1[3], Qt::LeftButton);
  // Both check boxes are clicked before anything is typed, because the boxes of Frame1[2] are
  // disabled until then. Together they are stored as flags 3; with neither, the flags are 0.
  QTest::mouseClick(form->Check1, Qt::LeftButton);
  QTest::mouseClick(form->Check2, Qt::LeftButton);
  QVERIFY(form->Frame1[2]->isEnabled());
  const std::pair<QLineEdit*, const char*> typed[] = {{form->Text3[1], "100"}, {form->Text4[1], "0"},
                                                      {form->Text3[2], "200"}, {form->Text4[2], "0"},
                                                      {form->Text5[1], "50"},  {form->Text6[1], "-0.5"},
                                                      {form->Text5[2], "150"}, {form->Text6[2], ""}};
  for (const auto& [box, text] : typed) qxtest::typeInto(box, QString::fromLatin1(text));
  qxtest::clickOn(form->Command1[1]);
  Stored s = storedChan("    1");
  QCOMPARE(s.result, 0);
  QCOMPARE(s.flags, 3);
  QCOMPARE(s.mode, 1);
  // The order is by index, not by box: Text3 gives x[0] and x[1] (100 and 200), Text5 gives x[2]
  // and x[3] (50 and 150).
  QCOMPARE((std::array<double, 4>{s.x[0], s.x[1], s.x[2], s.x[3]}), (std::array<double, 4>{100, 200, 50, 150}));
  QCOMPARE(s.y[2], -0.5);
  // Text6[2] was left empty, and an empty coordinate is stored as 0 rather than refused.
  QCOMPARE(s.y[3], 0.0);

  session.boxes.answers.push_back(MsgAnswer::Yes);
  form = session.open<frmChan>("mnuChan", "frmChan", 2);
  QVERIFY(form->Option1[3]->isChecked() && form->Check1->isChecked() && form->Check2->isChecked());
  QCOMPARE(form->Text3[2]->text(), QStringLiteral("200"));
  // The box shows the stored number written out anew, not the text once typed: -0.5 comes back
  // without its leading zero.
  QCOMPARE(form->Text6[1]->text(), QStringLiteral("-.5"));
  // "削除" asks first; No keeps it, Yes deletes it and closes.
  session.boxes.clear();
  // Assigning replaces the whole queue, so no answer left from an earlier step can reach this
  // question.
  session.boxes.answers = {MsgAnswer::No};
  qxtest::clickOn(form->Command1[3]);
  QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀを削除します。")});
  QCOMPARE(storedChan("    1").result, 0);
  session.boxes.answers = {MsgAnswer::Yes};
  QPointer<frmChan> alive(form);
  qxtest::clickOn(form->Command1[3]);
  qxtest::DefinitionSession::settle();
  QVERIFY(!alive);
  QCOMPARE(storedChan("    1").result, -1);
}

void TestExportDialogs::bramosSwitchFollowsTheBlockAndTheLastChoice() {
  Session session;
  // Stored before the dialog opens, so that "座標変換後" can be chosen for block 1.
  QCOMPARE(putChan("    1", 0, 0, "CL   CL   ", "P20  P24  "), 0);
  QVERIFY(session.window->menuItem(QStringLiteral("mnuBRAMOS"))->isEnabled());
  auto* form = session.open<frmbramos>("mnuBRAMOS", "frmbramos", 2);
  QVERIFY(form);
  QVERIFY(form->Option2[0]->isChecked());
  QVERIFY(form->Option2[1]->isEnabled());
  QTest::mouseClick(form->Option2[1], Qt::LeftButton);
  // The choice is kept at the click itself. The form is closed without "確定", and the next one
  // still shows it.
  QCOMPARE(ExportTransformed(), 1);
  form->close();
  // Block 2 has no transformation: "座標変換後" greyed, still the choice.
  form = session.open<frmbramos>("mnuBRAMOS", "frmbramos", 3);
  QVERIFY(!form->Option2[1]->isEnabled());
  QVERIFY(form->Option2[1]->isChecked());
  form->close();
  // A new data set (the changed data given up) starts from "座標変換前".
  session.boxes.answers.push_back(MsgAnswer::Yes);
  session.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
  QCOMPARE(ExportTransformed(), 0);
}

// The library writes a reference file for block 1 directly, and the dialog must then produce the
// same bytes.
void TestExportDialogs::bramosWritesTheDialogsBlock() {
  Session session;
  QCOMPARE(putChan("    1", 0, 0, "CL   CL   ", "P20  P24  "), 0);
  const QString reference = session.temp.path() + QStringLiteral("/reference.txt");
  const QString written = session.temp.path() + QStringLiteral("/block1.txt");
  // The value that matches the dialog's two settings below, "座標変換後" and Check1, both on.
  int32_t switches = 3;
  qx().USEBRIG(name5("    1").constData());
  QCOMPARE(qx().WRITEFILEBRAMOSBRIDGE(QFile::encodeName(reference).constData(), &switches), 0);

  auto* form = session.open<frmbramos>("mnuBRAMOS", "frmbramos", 2);
  QTest::mouseClick(form->Option2[1], Qt::LeftButton);
  QTest::mouseClick(form->Check1, Qt::LeftButton);
  // Another dialog makes block 2 current before "確定".
  qx().USEBRIG(name5("    2").constData());
  FileAnswers answers(written);
  session.boxes.clear();
  QTest::mouseClick(form->Command3[1], Qt::LeftButton);
  QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("ファイルを作成しました。")});
  QVERIFY(form->isVisible());
  QCOMPARE(answers.asked.size(), size_t(1));
  QVERIFY(answers.asked.front().save);
  // Checked before the comparison, because two missing files would also compare as equal.
  QVERIFY(!fileBytes(written).isEmpty());
  QCOMPARE(fileBytes(written), fileBytes(reference));
  // A cancelled file dialog writes nothing and says nothing.
  answers.path.clear();
  session.boxes.clear();
  QTest::mouseClick(form->Command3[1], Qt::LeftButton);
  QVERIFY(session.boxes.texts().isEmpty());
  // Puts the choice back to "座標変換前" for the tests that follow.
  ExportTransformed() = 0;
}

void TestExportDialogs::kaldorWritesSixFilesFromOneName() {
  Session session(QStringLiteral("skeleton_road.qxa"));
  auto* form = session.open<frmKaldor>("mnuKaldor", "frmKaldor", 1);
  QVERIFY(form);
  QVERIFY(form->Text1->toPlainText().startsWith(QStringLiteral("　カルドール用のファイルを作成するためには骨組ラインと橋面")));
  QVERIFY(form->Text1->toPlainText().endsWith(QStringLiteral("箱桁に対応しておりません。")));
  // The chosen name is only a pattern: bridge.txt leads to bridge_1.txt up to bridge_6.txt, and no
  // file of the chosen name itself is made.
  FileAnswers answers(session.temp.path() + QStringLiteral("/bridge.txt"));
  QTest::mouseClick(form->Command3[1], Qt::LeftButton);
  QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("ファイルを作成しました。")});
  for (int n = 1; n <= 6; ++n) QVERIFY2(QFileInfo::exists(session.temp.path() + QStringLiteral("/bridge_%1.txt").arg(n)), qPrintable(QString::number(n)));
  QVERIFY(!QFileInfo::exists(session.temp.path() + QStringLiteral("/bridge.txt")));
  QCOMPARE(fileBytes(session.temp.path() + QStringLiteral("/bridge_2.txt")), QByteArray("QUIMBLEX\r\n"));
}

void TestExportDialogs::lineFileNamedByItsCodesAppends() {
  Session session(QStringLiteral("skeleton_road.qxa"));
  QVERIFY(session.window->menuItem(QStringLiteral("mnuWriteFileLine"))->isEnabled());
  auto* form = session.open<frmWriteFileLine>("mnuWriteFileLine", "frmWriteFileLine", 1);
  QVERIFY(form);
  QCOMPARE(form->txtKoujimei[0]->text(), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
  QCOMPARE(form->txtKoujimei[1]->text().size(), 6);
  QCOMPARE(form->txtKoujimei[0]->maxLength(), 8);
  qxtest::typeInto(form->txtKoujimei[0], QStringLiteral("KOJI"));
  qxtest::typeInto(form->txtKoujimei[1], QStringLiteral("A1"));
  // The name the dialog should propose from the two codes, joined by an underscore: KOJI and A1
  // give KOJI_A1.txt.
  const QString path = session.temp.path() + QStringLiteral("/KOJI_A1.txt");
  FileAnswers answers(path);
  QTest::mouseClick(form->CmdOkCancel[0], Qt::LeftButton);
  // Despite its name, the folder of the request holds the whole proposed path, file name included.
  QCOMPARE(answers.asked.front().folder, path);
  QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("ファイルを作成しました。")});
  const QByteArray once = fileBytes(path);
  QVERIFY(!once.isEmpty());
  QTest::mouseClick(form->CmdOkCancel[0], Qt::LeftButton);
  // The second "確定" adds to the existing file instead of replacing it, so the file is exactly the
  // first output twice over.
  QCOMPARE(fileBytes(path), once + once);
  QPointer<frmWriteFileLine> alive(form);
  QTest::mouseClick(form->CmdOkCancel[1], Qt::LeftButton);
  qxtest::DefinitionSession::settle();
  QVERIFY(!alive);
}

void TestExportDialogs::pathsTheLibraryCannotTakeAreRefused() {
  Session session(QStringLiteral("skeleton_road.qxa"));
  auto* form = session.open<frmWriteFileLine>("mnuWriteFileLine", "frmWriteFileLine", 1);
  QVERIFY(form);
  // 255 bytes are the most the library reads: a longer path would be cut
  // and written somewhere else.
  const QString longPath = session.temp.path() + QLatin1Char('/') + QString(250, QLatin1Char('x')) + QStringLiteral(".txt");
  FileAnswers answers(longPath);
  // The file name has 250 + 4 = 254 characters and the slash makes 255, so with any folder in
  // front the path is over the limit.
  QTest::mouseClick(form->CmdOkCancel[0], Qt::LeftButton);
  QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("このファイル名では作成できません。\r\n") + longPath});
  QCOMPARE(QDir(session.temp.path()).entryList(QStringList{QStringLiteral("*.txt")}, QDir::Files), QStringList());
}

QX_TEST_MAIN_ON_SCREEN(TestExportDialogs, 1280, 900)
#include "test_export_dialogs.moc"
