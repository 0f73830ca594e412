/*
 * Fills a grid with one row per readable template, the title in column 1 and the full path in
 * hidden column 2, so the chosen row alone leads back to its file. The constructor builds the
 * controls and wires buttons, keys and double clicks to Command1_Click; showEvent then refills the
 * rows through ListTemplates. A choice travels from the active row to the ChooseFile signal, which
 * the form connects to the main window itself.
 */
#include "patterns/frm_pattern_file_dlg.h"

#include <QCloseEvent>
#include <QDir>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

#include <cmath>

#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "foundation/run_time_error.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "patterns/pattern_text.h"

namespace qxgui {

frmPatternFileDlg::frmPatternFileDlg(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("frmPatternFileDlg"));
  setWindowTitle(QStringLiteral("パターンの選択"));
  const double pixelsPerTwip = FormPixelsPerTwip(this);
  vaSpread1 = new SpreadGrid(this);
  vaSpread1->setGridFont(QFont(QStringLiteral("MS PGothic"), font().pointSize()));
  PlaceInTwips(vaSpread1, pixelsPerTwip, {60, 30, 6045, 1785});
  vaSpread1->setMaxCols(2);
  vaSpread1->setColumnHeader(1, QStringLiteral("パターン"));
  vaSpread1->setColumnHeader(2, QStringLiteral("ファイル"));
  // Command1_Click reads the path from this hidden column, so a row's title and its file cannot
  // drift apart.
  vaSpread1->setColHidden(2, true);
  vaSpread1->setCellType(1, SpreadGrid::kAll, CellType::StaticText);
  vaSpread1->setCellType(2, SpreadGrid::kAll, CellType::StaticText);
  vaSpread1->setMaxLength(2, SpreadGrid::kAll, 255);
  vaSpread1->setRowHeaderWidthChars(3);
  vaSpread1->setColWidthChars(1, 52);
  vaSpread1->setOperationMode(2);
  vaSpread1->setSelectionColors(QColor(0, 0, 195), QColor(255, 255, 255));
  // The row number only filters out clicks above the first data row; Command1_Click takes the
  // choice from the grid's active row.
  connect(vaSpread1, &SpreadGrid::doubleClicked, this, [this](int, int row) {
    if (row >= 1) Command1_Click(0);
  });
  const char* captions[] = {"選択", "取消"};
  for (int i = 0; i < 2; ++i) {
    auto* button = new QPushButton(QString::fromUtf8(captions[i]), this);
    button->setAutoDefault(false);
    // In twips the buttons start at 3390 and 4740; with a width of 1275 that leaves a gap of 75.
    PlaceInTwips(button, pixelsPerTwip, {3390 + 1350 * i, 1860, 1275, 525});
    connect(button, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    Command1[i] = button;
  }
  // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are needed.
  const std::pair<int, int> keys[] = {{Qt::Key_Return, 0}, {Qt::Key_Enter, 0}, {Qt::Key_Escape, 1}};
  for (const auto& [key, index] : keys) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    // index is copied by an init capture because C++17 does not let a lambda capture a structured
    // binding by name.
    connect(shortcut, &QShortcut::activated, this, [this, index = index] { Command1_Click(index); });
  }
  connect(this, &frmPatternFileDlg::ChooseFile, this, [](QString& path) {
    if (MDIForm1* window = MDIForm1::instance()) window->mPatternDlg_ChooseFile(path);
  });
  const auto px = [pixelsPerTwip](int twips) { return static_cast<int>(std::lround(twips * pixelsPerTwip)); };
  // The grid ends at 60 + 6045 = 6105 and the buttons at 1860 + 525 = 2385, which leaves margins
  // of 60 and 75 twips.
  setFixedSize(px(6165), px(2460));
}

void frmPatternFileDlg::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, for example after minimizing; skipping them
  // keeps the selected row and the form's position.
  if (event->spontaneous()) return;
  CenterInMdi(this);
  ListTemplates();
  vaSpread1->setFocus(Qt::OtherFocusReason);
}

void frmPatternFileDlg::ListTemplates() {
  vaSpread1->setRedraw(false);
  vaSpread1->setMaxRows(0);
  const QDir folder(guiState().folders.HomeFolder + QStringLiteral("/pattern"));
  // The filter leaves out files without read permission, so GetTitle reports an error only for one
  // that fails later, when it is opened or read.
  const QStringList files =
      folder.entryList(QStringList{QStringLiteral("*.ptn")}, QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name);
  for (const QString& file : files) {
    const int row = vaSpread1->maxRows() + 1;
    vaSpread1->setMaxRows(row);
    const QString path = folder.absoluteFilePath(file);
    // A template without a title still gets its row, with an empty first column, and can be
    // chosen.
    vaSpread1->setText(1, row, GetTitle(path));
    vaSpread1->setText(2, row, path);
  }
  // With the first row active, Enter chooses a template at once. An empty folder leaves no row to
  // activate.
  if (vaSpread1->maxRows() >= 1) vaSpread1->setActiveCell(1, 1);
  vaSpread1->setRedraw(true);
}

QString frmPatternFileDlg::GetTitle(const QString& path) {
  QString title;
  // TemplateTitle clears title before it reads, so a failure returns an empty text here, not a
  // partial one.
  if (!TemplateTitle(path, title))
    ReportError(RunTimeError::of(RunTimeError::kFileNotFound), this, QStringLiteral("GetTitle"), path);
  return title;
}

void frmPatternFileDlg::Command1_Click(int index) {
  if (index == 0) {
    const int row = vaSpread1->activeRow();
    // With no valid active row the path is empty, and ChooseFile is emitted all the same; the
    // receiver has to cope with that. The path is a named variable because the signal takes a
    // non-const reference.
    QString path = row >= 1 && row <= vaSpread1->maxRows() ? vaSpread1->text(2, row) : QString();
    close();
    emit ChooseFile(path);
    return;
  }
  close();
}

void frmPatternFileDlg::closeEvent(QCloseEvent* event) {
  if (MDIForm1* window = MDIForm1::instance()) window->activateWindow();
  event->accept();
}

}  // namespace qxgui
