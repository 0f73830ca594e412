// The read-only result grid: texts from a function, fixed headings, a block
// selected by code, clicks.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "foundation/result_grid.h"
#include "gui_test_support.h"

using namespace qxgui;

namespace {

// A results table as the haunch height window builds it: a heading row, a
// name and a label column, two rows per line.
QString resultText(int col, int row) {
  if (row == 0) return col == 0 ? QStringLiteral("ﾗｲﾝ＼ｸﾛｽ") : col == 1 ? QString() : QStringLiteral("C%1").arg(col - 1);
  if (col == 0) return row % 2 == 1 ? QStringLiteral("L%1").arg((row + 1) / 2) : QString();
  if (col == 1) return row % 2 == 1 ? QStringLiteral("ﾊﾝﾁ高") : QStringLiteral("天端高");
  return QString::number(row * 1000 + col);
}

// The centre of a value cell, in the view's viewport.
QPoint cellCentre(const ResultGrid& grid, int col, int row) {
  return grid.view()->visualRect(grid.view()->model()->index(row - grid.fixedRows(), col - grid.fixedCols())).center();
}

}  // namespace

class TestResultGrid : public QObject {
  Q_OBJECT

 private slots:
  void textsComeFromTheFunction() {
    ResultGrid grid;
    grid.setSize(2 + 3, 1 + 2 * 2);
    grid.setFixedCols(2);
    grid.setFixedRows(1);
    grid.setTextFunction(resultText);
    QCOMPARE(grid.cols(), 5);
    QCOMPARE(grid.rows(), 5);
    QCOMPARE(grid.text(0, 0), QStringLiteral("ﾗｲﾝ＼ｸﾛｽ"));
    QCOMPARE(grid.text(1, 4), QStringLiteral("天端高"));
    QCOMPARE(grid.text(4, 3), QStringLiteral("3004"));
    QCOMPARE(grid.text(5, 3), QString());  // outside
    // A text of its own wins over the function, for that cell only.
    grid.setText(4, 3, QStringLiteral("x"));
    QCOMPARE(grid.text(4, 3), QStringLiteral("x"));
    QCOMPARE(grid.text(4, 4), QStringLiteral("4004"));
    // The view scrolls the value cells only; the headings stand in its
    // headers. Value cells can be selected, never edited.
    const QAbstractItemModel* model = grid.view()->model();
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("1002"));
    QVERIFY(model->flags(model->index(3, 2)) & Qt::ItemIsSelectable);
    QVERIFY(!(model->flags(model->index(3, 2)) & Qt::ItemIsEditable));
  }

  // The heading rows and columns stay in view while the values scroll, and
  // report clicks with their own coordinates.
  void headingsStayInPlace() {
    ResultGrid grid;
    grid.resize(400, 300);
    grid.setSize(2 + 40, 1 + 2 * 100);
    grid.setFixedCols(2);
    grid.setFixedRows(1);
    grid.setTextFunction(resultText);
    grid.setColWidth(0, 70);
    grid.setColWidth(1, 50);
    grid.setRowHeight(0, 22);
    QVERIFY(qxtest::showActive(&grid));
    QTableView* view = grid.view();
    QTRY_COMPARE(view->horizontalHeader()->height(), 22);
    QCOMPARE(view->verticalHeader()->width(), 120);
    QCOMPARE(grid.colWidth(0), 70);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    QVERIFY(view->horizontalHeader()->isVisible());
    QVERIFY(view->verticalHeader()->isVisible());
    QSignalSpy clicks(&grid, &ResultGrid::clicked);
    // A heading cell of row 0 above the first column of values shown.
    const int section = view->horizontalHeader()->logicalIndexAt(5);
    QTest::mouseClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 10));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), section + 2);
    QCOMPARE(clicks.at(0).at(1).toInt(), 0);
    // The name column of the last row of values.
    const int row = view->verticalHeader()->logicalIndexAt(view->viewport()->height() - 5);
    QTest::mouseClick(view->verticalHeader()->viewport(), Qt::LeftButton, {}, QPoint(10, view->viewport()->height() - 5));
    QCOMPARE(clicks.last().at(0).toInt(), 0);
    QCOMPARE(clicks.last().at(1).toInt(), row + 1);
    // The corner: "ﾗｲﾝ＼ｸﾛｽ".
    QWidget* corner = nullptr;
    for (QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->geometry().topLeft() == QPoint(view->frameWidth(), view->frameWidth()) && child->width() == 120) {
        corner = child;
      }
    }
    QVERIFY(corner && corner->isVisible());
    QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.last().at(0).toInt(), 0);
    QCOMPARE(clicks.last().at(1).toInt(), 0);
  }

  void alignmentByColumnAndCell() {
    ResultGrid grid;
    grid.setSize(4, 3);
    grid.setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    grid.setCellAlignment(2, 1, Qt::AlignCenter);
    QCOMPARE(grid.alignment(2, 0), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(grid.alignment(2, 1), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(grid.alignment(3, 1), Qt::AlignLeft | Qt::AlignVCenter);
  }

  void blockSelectedByCodeAndClicks() {
    ResultGrid grid;
    grid.resize(500, 300);
    grid.setSize(6, 8);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setTextFunction(resultText);
    grid.selectBlock(0, 3, 4, 5);  // headings are left out of a block
    const ResultGrid::Block block = grid.selection();
    QCOMPARE(block.col, 1);
    QCOMPARE(block.row, 3);
    QCOMPARE(block.col2, 4);
    QCOMPARE(block.row2, 5);
    QCOMPARE(grid.currentCol(), 1);
    QCOMPARE(grid.currentRow(), 3);

    QSignalSpy clicks(&grid, &ResultGrid::clicked);
    QSignalSpy doubles(&grid, &ResultGrid::doubleClicked);
    QVERIFY(qxtest::showActive(&grid));
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(grid, 3, 2));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 3);
    QCOMPARE(clicks.at(0).at(1).toInt(), 2);
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(grid, 3, 2));
    QCOMPARE(doubles.count(), 1);
    QVERIFY(!grid.view()->indexWidget(grid.view()->model()->index(2, 3)));
    QCOMPARE(grid.view()->editTriggers(), QAbstractItemView::NoEditTriggers);
  }

  void widthsFromTheFont() {
    ResultGrid grid;
    grid.setSize(3, 2);
    const int six = grid.textWidth(QStringLiteral("aaaaaa"));
    grid.setColWidth(2, qRound(1.2 * six));
    QCOMPARE(grid.colWidth(2), qRound(1.2 * six));
  }
};

QTEST_MAIN(TestResultGrid)
#include "test_result_grid.moc"
