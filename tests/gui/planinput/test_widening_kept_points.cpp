// Widening lines by change points on a widening line, as a data file holds
// them (points at the base's element ends, with their sides and kinds): the
// dialog says at opening that it cannot take them, shows them grey and keeps
// them; 確定 as opened stores nothing and takes no undo step, and a changed
// amount is stored with the rest of the points as they were.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "all_forms.h"
#include "definition_session.h"
#include "foundation/definition_dispatch.h"
#include "foundation/spread_grid.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_kakufuku.h"
#include "planinput/frm_kakufuku1.h"

using namespace qxgui;

namespace {

// widening_on_widening.qxa: CL straight, three elements of 100; W1 beside
// it by change points; W3 (two points) and W4 (one point) on W1; W5 beside
// CL by change sections on elements 1 and 3. widening_stages_apart.qxa: the
// same CL; W5 by a section of stage 2 on element 1, then sections of stage 1
// on elements 1 and 3.
struct WideningSession : qxtest::DefinitionSession {
  explicit WideningSession(const QString& file = QStringLiteral("widening_on_widening.qxa"))
      : DefinitionSession([](MDIForm1& window) { RegisterAllForms(window); }, file) {}
  template <class Form = frmKakufuku>
  Form* open(const QString& name, int16_t kind = 2) {
    if (OpenDefinitionForm(kind, name, nullptr) != 1) return nullptr;
    settle();
    Form* found = nullptr;
    for (Form* form : window->findChildren<Form*>())
      if (form->isVisible()) found = form;
    if (found) qxtest::showActive(found);
    return found;
  }
};

QString keptBox(const char* line) {
  return QStringLiteral("ライン %1 の変化点は、この画面では入力できない形で設定されています（拡幅基準ライン W1 "
                        "が独立ライン以外のラインのため、入力できるのは1行目の拡幅量だけです）。\r\n"
                        "灰色で表示された項目は、設定のまま残ります。")
      .arg(QString::fromLatin1(line));
}

QByteArrayList cardsOf(const QByteArray& saved, const QByteArray& tag) {
  QByteArrayList cards;
  for (const QByteArray& line : saved.split('\n'))
    if (line.startsWith(tag)) cards << line.trimmed();
  return cards;
}

}  // namespace

class TestWideningKeptPoints : public QObject {
  Q_OBJECT

 private slots:
  void pointsOnAWideningLineAreKept() {
    const struct {
      const char* line;
      QStringList opening;  // boxes at opening
      // Rows 1 and 2 as shown: element, side, distance, amount, kind (the
      // last point's distance 0 shows empty, as the dialog counts it).
      QStringList grid;
    } cases[] = {
        {"W3", {keptBox("W3")}, {"2|要素終点から逆方向|0|9|", "2|要素終点から逆方向||11|逆4次"}},
        {"W4", {keptBox("W4")}, {"2|要素終点から逆方向||7|", "||||"}},
        // On the independent line CL: no box.
        {"W1", {}, {"1|要素始点から順方向|0|3|", "3|要素終点から逆方向|0|5|1次"}},
    };
    for (const auto& c : cases) {
      WideningSession s;
      const QByteArray before = s.savedDataSet();
      const int steps = s.snapshots();
      QPointer<frmKakufuku> form = s.open(QString::fromLatin1(c.line));
      QVERIFY2(form, c.line);
      QVERIFY2(s.boxes.texts() == c.opening, qPrintable(QLatin1String(c.line) + ": " + s.boxes.texts().join('|')));
      for (int r = 1; r <= 2; ++r) {
        QStringList cells;
        for (int col = 1; col <= 5; ++col) cells << form->vaSpread1->text(col, r);
        QCOMPARE(cells.join('|'), c.grid.at(r - 1));
      }
      s.boxes.clear();
      qxtest::clickOn(form->Command2[0]);
      s.settle();
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(QLatin1String(c.line) + ": " + s.boxes.texts().join('|')));
      QVERIFY2(form.isNull() || !form->isVisible(), c.line);
      QVERIFY2(s.savedDataSet() == before, c.line);
      QCOMPARE(s.snapshots(), steps);
    }
  }

  // Row 1's amount changed: the points are stored again as they were, with
  // the new amount in its columns alone, without the question about the
  // later rows' amounts.
  void aChangedAmountKeepsThePoints() {
    WideningSession s;
    const int steps = s.snapshots();
    frmKakufuku* form = s.open(QStringLiteral("W3"));
    QVERIFY(form);
    s.boxes.clear();
    form->vaSpread1->pasteText(4, 1, QStringLiteral("8"));
    qxtest::clickOn(form->Command2[0]);
    s.settle();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(cardsOf(s.savedDataSet(), "LIND2W1"),
             (QByteArrayList{"LIND2W1    2       1       0.08.0           1", "LIND2W1    2       1       0.0      11.0   -4",
                             "LIND2W1    2       1       0.0       7.0    1"}));
    QCOMPARE(s.snapshots(), steps + 1);
  }

  // Sections stored in another order than the grid shows them (by
  // element, stage 1 before stage 2): an unchanged 確定 keeps the order and
  // stores nothing; a changed one stores them as the grid shows them, each
  // card as stored but for the changed amount's columns.
  void sectionsKeepTheirStoredOrder() {
    WideningSession s(QStringLiteral("widening_stages_apart.qxa"));
    const QByteArray before = s.savedDataSet();
    const int steps = s.snapshots();
    QPointer<frmKakufuku1> form = s.open<frmKakufuku1>(QStringLiteral("W5"), 40);
    QVERIFY(form);
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(form->vaSpread1->maxRows(), 4);
    QCOMPARE(form->vaSpread1->text(1, 1), QStringLiteral("1"));
    qxtest::clickOn(form->Command2[0]);
    s.settle();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(form.isNull() || !form->isVisible());
    QVERIFY(s.savedDataSet() == before);
    QCOMPARE(s.snapshots(), steps);

    form = s.open<frmKakufuku1>(QStringLiteral("W5"), 40);
    QVERIFY(form);
    form->vaSpread1->pasteText(4, 2, QStringLiteral("1.5"));
    qxtest::clickOn(form->Command2[0]);
    s.settle();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(cardsOf(s.savedDataSet(), "LIND1"),
             (QByteArrayList{"LIND1CL    1  1       0.01.5              0.0       0.0    1    1",
                             "LIND1CL    1  1       0.5       0.5       0.0       0.0    1    2",
                             "LIND1CL    3  3       1.0       2.0       0.0       0.0    4    1"}));
    QCOMPARE(s.snapshots(), steps + 1);
  }
};

QX_TEST_MAIN_ON_SCREEN(TestWideningKeptPoints, 1280, 900)
#include "test_widening_kept_points.moc"
