// The girder-line dialogs keep every column of a stored definition that they
// have no box for. The data file holds one girder line of every kind that a
// dialog edits, each card with every column set (the lines, crosses, values
// and count that the kind does not use too, and the start and end crosses
// of a bent girder), and a composite line.
//
// Each dialog is opened as the data tree opens it. It names the set fields
// it has no box for as it opens; confirmed as it opened it asks nothing,
// stores nothing and takes no undo step, so the save stays byte for byte;
// confirmed after one change, the cards of the save differ from those before
// only in the columns of the field changed, and 戻 and 進 give the saves
// before and after back byte for byte.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>

#include "addlines/frm_line_combine.h"
#include "all_forms.h"
#include "definition_session.h"
#include "foundation/byte_text.h"
#include "foundation/definition_dispatch.h"
#include "foundation/definition_form.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DefinitionSession {
  Session() : DefinitionSession(RegisterAllForms, QStringLiteral("girder_lines_every_column.qxa")) {}
};

// The definition dialog shown, made active; null when none is.
DefinitionForm* ShownDialog() {
  Session::settle();
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<DefinitionForm*>(widget); form && form->isVisible()) {
      qxtest::showActive(form);
      return form;
    }
  return nullptr;
}

// The dialog of the line, opened as a double click in the data tree opens
// it (loaded without the question); what it showed as it opened.
DefinitionForm* OpenDialog(Session& s, int16_t dataKind, const QString& line, QStringList& opening) {
  s.boxes.clear();
  OpenDefinitionForm(dataKind, line, nullptr);
  DefinitionForm* form = ShownDialog();
  Session::settle();
  opening = s.boxes.texts();
  s.boxes.clear();
  return form;
}

void Confirm(DefinitionForm* form) {
  for (QPushButton* button : form->findChildren<QPushButton*>())
    if (button->isVisible() && button->text() == QStringLiteral("確定")) {
      qxtest::clickOn(button);
      break;
    }
  Session::settle();
}

// The lines of two saves that differ: "line n: columns a-b" for each, the
// columns from the first to the last that differ (trailing blanks count as
// blanks, a line that is not there as a line of its own).
QStringList DifferingColumns(const QByteArray& before, const QByteArray& after) {
  const QByteArrayList x = before.split('\n'), y = after.split('\n');
  QStringList found;
  if (x.size() != y.size()) {
    qsizetype i = 0;
    while (i < std::min(x.size(), y.size()) && x[i] == y[i]) ++i;
    return {QStringLiteral("%1 lines, then %2, from line %3: [%4] [%5]")
                .arg(x.size())
                .arg(y.size())
                .arg(i + 1)
                .arg(fromAnsi(x.value(i).trimmed()), fromAnsi(y.value(i).trimmed()))};
  }
  for (qsizetype i = 0; i < x.size(); ++i) {
    QByteArray p = x[i], q = y[i];
    p.chop(p.endsWith('\r') ? 1 : 0);
    q.chop(q.endsWith('\r') ? 1 : 0);
    const qsizetype width = std::max(p.size(), q.size());
    p = p.leftJustified(width, ' ');
    q = q.leftJustified(width, ' ');
    qsizetype first = -1, last = -1;
    for (qsizetype c = 0; c < width; ++c)
      if (p[c] != q[c]) {
        if (first < 0) first = c;
        last = c;
      }
    if (first >= 0) found << QStringLiteral("line %1: columns %2-%3").arg(i + 1).arg(first + 1).arg(last + 1);
  }
  return found;
}

// The cards of a save: its lines before the view's settings ("%..."), which
// follow the drawing's extent.
QByteArray Cards(const QByteArray& save) {
  const qsizetype at = save.indexOf("\n%");
  return at < 0 ? save : save.left(at + 1);
}

// The opening warning of a line whose set fields the dialog has no box for.
QStringList Unshown(const char* line, const QStringList& parts) {
  if (parts.isEmpty()) return {};
  return {QStringLiteral("ライン ") + QString::fromLatin1(line) +
          QStringLiteral(" には、この画面にない項目が設定されています。\r\n") + parts.join(QStringLiteral("\r\n")) +
          QStringLiteral("\r\n確定しても、これらは設定のまま残ります。")};
}

// Box `box` typed anew.
std::function<void(DefinitionForm*)> Typed(int box, const char* text) {
  return [box, text](DefinitionForm* form) { qxtest::typeInto(form->Text1(box), QString::fromLatin1(text)); };
}

}  // namespace

class TestGirderColumnsKept : public QObject {
  Q_OBJECT

 private slots:
  void everyColumnKept_data() {
    QTest::addColumn<bool>("redraw");
    QTest::newRow("ｲﾒｰｼﾞﾋﾞｭｰ自動更新") << true;
    QTest::newRow("without the redraw") << false;
  }
  void everyColumnKept() {
    QFETCH(bool, redraw);
    struct Case {
      const char* line;
      int16_t dataKind;
      QStringList unshown;
      // One change, and the line of the save and the columns of the field
      // it changes; no change where `change` is empty.
      std::function<void(DefinitionForm*)> change;
      int card = 0, from = 0, to = 0;
    };
    const Case cases[] = {
        {"H1", 6, {QStringLiteral("ライン3：GR"), QStringLiteral("分割数：7")}, Typed(6, "-3"),
         29, 41, 50},
        {"H2", 7, {QStringLiteral("ライン3：GR"), QStringLiteral("分割数：6")}, Typed(7, ".5"),
         32, 51, 60},
        {"H3", 8,
         {QStringLiteral("ライン3：GR"), QStringLiteral("クロス1：C50"), QStringLiteral("クロス2：C200"),
          QStringLiteral("距離2：4.5"), QStringLiteral("分割数：5")},
         Typed(4, "-7"), 34, 41, 50},
        {"H4", 9, {QStringLiteral("クロス2：C350"), QStringLiteral("距離2：2.25"), QStringLiteral("分割数：4")},
         Typed(6, "2"), 36, 41, 50},
        {"H5", 10, {QStringLiteral("クロス2：C350"), QStringLiteral("距離2：.8"), QStringLiteral("分割数：3")},
         Typed(6, ".7"), 38, 41, 50},
        {"H6", 11,
         {QStringLiteral("ライン3：GR"), QStringLiteral("距離1：1.1"), QStringLiteral("距離2：2.2"),
          QStringLiteral("分割数：2")},
         Typed(5, "C175"), 40, 36, 40},
        {"H7", 12,
         {QStringLiteral("ライン3：GR"), QStringLiteral("クロス2：C225"), QStringLiteral("距離1：3.3"),
          QStringLiteral("距離2：4.4"), QStringLiteral("分割数：9")},
         Typed(3, "C175"), 42, 31, 35},
        {"H8A", 13, {QStringLiteral("ライン3：GR"), QStringLiteral("距離1：1.5"), QStringLiteral("距離2：2.5")},
         Typed(4, "C225"), 44, 36, 40},
        {"H9", 14, {QStringLiteral("ライン2：G1"), QStringLiteral("ライン3：GR"), QStringLiteral("クロス2：C350"),
                    QStringLiteral("分割数：8")},
         Typed(5, "30"), 48, 41, 50},
        {"H11", 34,
         {QStringLiteral("ライン3：GR"), QStringLiteral("クロス2：C350"), QStringLiteral("距離1：1.25"),
          QStringLiteral("距離2：2.5")},
         [](DefinitionForm* form) {
           static_cast<frmLineCombine*>(form)->vaSpread1->pasteText(2, 3, QStringLiteral("C175"));
         },
         51, 31, 35},
        {"H12", 37,
         {QStringLiteral("ライン1：MAIN"), QStringLiteral("ライン2：G1"), QStringLiteral("ライン3：GR"),
          QStringLiteral("クロス1：C50"), QStringLiteral("クロス2：C350")},
         Typed(2, ".25"), 53, 41, 50},
        {"H13", 39, {QStringLiteral("ライン3：MAIN"), QStringLiteral("クロス1：C50"), QStringLiteral("クロス2：C350")},
         Typed(4, ".35"), 58, 41, 50},
        {"H14", 38,
         {QStringLiteral("ライン1：MAIN"), QStringLiteral("ライン2：G1"), QStringLiteral("ライン3：GR"),
          QStringLiteral("クロス1：C50"), QStringLiteral("クロス2：C350")},
         Typed(3, ".15"), 63, 51, 60},
        {"H15", 41, {QStringLiteral("ライン3：MAIN"), QStringLiteral("クロス1：C50"), QStringLiteral("クロス2：C350")},
         Typed(5, ".5"), 68, 51, 60},
        {"KC", 5, {}, nullptr},
    };
    Session s;
    QCOMPARE(s.startBoxes, QStringList{});
    s.setRedraw(redraw);
    for (const Case& c : cases) {
      const QString line = QString::fromLatin1(c.line);
      const QByteArray before = s.savedDataSet();
      const int steps = s.snapshots();
      const bool changed = s.window->DataSetChanged();
      QStringList opening;
      DefinitionForm* form = OpenDialog(s, c.dataKind, line, opening);
      QVERIFY2(form, c.line);
      QCOMPARE(opening, Unshown(c.line, c.unshown));
      Confirm(form);
      QVERIFY2(!ShownDialog(), c.line);
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(line + QLatin1Char(' ') + s.boxes.texts().join('|')));
      QVERIFY2(s.savedDataSet() == before, qPrintable(line + QLatin1Char(' ') +
                                                      DifferingColumns(before, s.savedDataSet()).join('|')));
      QCOMPARE(s.snapshots(), steps);
      QVERIFY2(s.window->DataSetChanged() == changed, c.line);
      if (!c.change) continue;

      form = OpenDialog(s, c.dataKind, line, opening);
      QVERIFY2(form, c.line);
      c.change(form);
      Confirm(form);
      QVERIFY2(!ShownDialog(), c.line);
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(line + QLatin1Char(' ') + s.boxes.texts().join('|')));
      const QStringList differs = DifferingColumns(Cards(before), Cards(s.savedDataSet()));
      QVERIFY2(differs.size() == 1, qPrintable(line + QLatin1Char(' ') + differs.join('|')));
      const QStringList at = differs[0].split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
      QVERIFY2(at[0].toInt() == c.card && at[1].toInt() >= c.from && at[2].toInt() <= c.to,
               qPrintable(line + QLatin1Char(' ') + differs[0]));
      QCOMPARE(s.snapshots(), steps + 1);
      // 戻 gives the save before back, 進 the one after.
      const QByteArray after = s.savedDataSet();
      s.window->menuItem(QStringLiteral("mnuundo"))->trigger();
      Session::settle();
      QVERIFY2(s.savedDataSet() == before, c.line);
      s.window->menuItem(QStringLiteral("mnuredo"))->trigger();
      Session::settle();
      // Without the redraw the store leaves the view's extent as it was,
      // while 進 draws the view anew: there its cards are compared.
      const QByteArray redone = s.savedDataSet();
      QVERIFY2(redraw ? redone == after : Cards(redone) == Cards(after),
               qPrintable(line + QLatin1Char(' ') + DifferingColumns(after, redone).join(QLatin1Char('|'))));
    }
  }
};

QTEST_MAIN(TestGirderColumnsKept)
#include "test_girder_columns_kept.moc"
