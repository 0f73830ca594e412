#pragma once
// What the tests of the dialogs by points, arcs, outlines, ratios and
// division share: the session with their forms registered, a cell typed as
// a person types it, where a stored line crosses, and the stored record.
#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <cmath>

#include "addlines2/addlines2_forms.h"
#include "definition_session.h"
#include "foundation/definition_records.h"
#include "foundation/gui_state.h"
#include "foundation/spread_grid.h"
#include "mainwindow/mdi_form1.h"

namespace qxtest {

struct Addlines2Session : DefinitionSession {
  Addlines2Session() : DefinitionSession([](qxgui::MDIForm1& window) { qxgui::RegisterAddLines2Forms(window); }) {}

  template <class Form>
  Form* open(const char* menu) {
    return qobject_cast<Form*>(
        openFromMenu(QString::fromLatin1(menu), QString::fromLatin1(Form::staticMetaObject.className()).section(':', -1)));
  }
  // The visible instance of a form opened by the dispatch.
  template <class Form>
  Form* opened() {
    settle();
    Form* found = nullptr;
    for (Form* form : window->findChildren<Form*>())
      if (form->isVisible()) found = form;
    if (found) showActive(found);
    return found;
  }
};

inline void clickCell(qxgui::SpreadGrid* grid, int col, int row) {
  const QRect cell = grid->view()->visualRect(grid->view()->model()->index(row - 1, col - 1));
  QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, cell.center());
  QCoreApplication::processEvents();
}

// Clicked into and typed, Enter taking the text: the first key opens the
// cell's editor, the others go into it. A click on the cell that is already
// the active one (the grid makes its first cell active as it gets the
// focus) opens the editor itself, once the time of a double click is over;
// the text then replaces what the editor shows.
inline void typeCell(qxgui::SpreadGrid* grid, int col, int row, const QString& text) {
  QTableWidget* view = grid->view();
  const QModelIndex before = view->hasFocus() || view->currentIndex().isValid() ? view->currentIndex()
                                                                                : view->model()->index(0, 0);
  const bool selectedClick = before == view->model()->index(row - 1, col - 1);
  clickCell(grid, col, row);
  if (text.isEmpty()) return;
  qsizetype first = 0;
  if (selectedClick && !grid->isEditing()) {
    QTest::qWaitFor([grid] { return grid->isEditing(); }, QApplication::doubleClickInterval() + 500);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  } else {
    QTest::keyClick(view, text.at(0).toLatin1());
    first = 1;
  }
  for (qsizetype i = first; i < text.size(); ++i) QTest::keyClick(QApplication::focusWidget(), text.at(i).toLatin1());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // The events of the key done, and those they post, as before the user's
  // next action (a refusal holds the cell only until they are).
  QTest::qWait(20);
  QCoreApplication::processEvents();
}

// Rows typed cell by cell from row 1; an empty text leaves its cell alone.
inline void typeRows(qxgui::SpreadGrid* grid, const std::vector<QStringList>& rows) {
  for (size_t r = 0; r < rows.size(); ++r)
    for (qsizetype c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].isEmpty()) typeCell(grid, static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]);
}

inline bool near(double a, double b) { return std::fabs(a - b) < 1e-5; }

// The line crosses the cross at (x, y), length along the line from its start
// (when given) as stated.
inline bool crossesAt(const QString& line, const QString& cross, double x, double y, double length = -1) {
  const auto at = CrossingOf(line, cross, x, y);
  if (!at) {
    qWarning("%s x %s: no crossing", qPrintable(line), qPrintable(cross));
    return false;
  }
  if (!near(at->point.x(), x) || !near(at->point.y(), y) || (length >= 0 && !near(at->length, length))) {
    qWarning("%s x %s at (%.6f, %.6f), length %.6f", qPrintable(line), qPrintable(cross), at->point.x(),
             at->point.y(), at->length);
    return false;
  }
  return true;
}

// The stored definition of a line, rows included; Kind -1 when there is none.
inline qxgui::GsetRecord Stored(const QString& name) { return StoredGset(name, qxgui::guiState().limits.maxln); }

// Slots from..to of a name list, joined as they stand.
inline QByteArray Slots(const QByteArray& list, int from, int to) {
  return list.mid(5 * (from - 1), 5 * (to - from + 1));
}

}  // namespace qxtest
