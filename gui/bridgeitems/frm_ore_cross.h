#pragma once
// frmOreCross ("箱桁クロス折れ設定"): what the library folds the crosses of a
// box-girder bridge by, for one block: the box-girder lines in three columns
// (left web "WL", centre "BG", right web "WR" skeleton line kinds), the
// normal lines chosen among them (BOXL) and the fold crosses chosen among
// the block's crosses (BOXC). The candidates are the lines and crosses of
// the block's output ranges. The dialog owns the block's skeleton line
// kinds: "設定" replaces them.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/per_block_dialog.h"
#include "foundation/record_conversion.h"

class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace qxgui {

class MDIForm1;

class frmOreCross : public QWidget, public PerBlockDialog {
  Q_OBJECT

 public:
  // The table's visible rows.
  static constexpr int kTableRows = 10;
  // Skeleton kinds of the three columns.
  static constexpr int32_t kLeftWeb = 7, kCentre = 2, kRightWeb = 8;

  frmOreCross(QWidget* owner, const QString& brigName);

  QString BrigName() const override { return brigName_; }
  bool HasUnsavedEdits() const override { return edited_; }

  QListWidget* lstLine = nullptr;
  QListWidget* lstVertical = nullptr;
  QListWidget* lstCross = nullptr;
  QListWidget* lstBentCross = nullptr;
  QPushButton* cmdLeft = nullptr;
  QPushButton* cmdCenter = nullptr;
  QPushButton* cmdRight = nullptr;
  QPushButton* cmdVertical = nullptr;
  QPushButton* cmdBentCross = nullptr;
  QPushButton* cmdReject = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QScrollBar* vsbLine = nullptr;
  // The table: labels 0 .. 9 of the left, centre and right column.
  std::array<std::array<QLabel*, kTableRows>, 3> tableLabels{};

  // The lines of a column (0 left, 1 centre, 2 right) in row order.
  QStringList columnLines(int column) const;
  // A click on label k of a column: marks or unmarks its row.
  void lblClick(int column, int k);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct Column {
    std::vector<QString> names;  // rows 0 .. maxorl - 1
    std::vector<bool> marks;
    int16_t count = 0;
  };

  void ResetDialog();
  bool LoadBlockData();
  int StoreBlockData();
  // The three columns, the normal lines and the fold crosses as shown; the
  // ones the load showed. "設定" with them as loaded stores nothing.
  QStringList Shown() const;
  QStringList loadedShown_;
  void MoveIntoColumn(int column);
  void cmdVertical_Click();
  void cmdBentCross_Click();
  void cmdReject_Click();
  void cmdOK_Click();
  void RemoveMarkedRows();
  void ClearOtherSelections(const QObject* source);
  void ShowTable();
  void UpdateScrollBar();
  void SetRowColors(QLabel* label, bool marked);
  int top() const;
  int largestCount() const;
  void Warn(const QString& text);

  QString brigName_;
  int32_t maxorl_ = 0;
  std::vector<GuiSkeletonEntry> skeletonLines_;
  QStringList candidateLines_, candidateCrosses_, normalLines_, foldCrosses_;
  std::array<Column, 3> columns_;
  bool closeOnActivate_ = false;
  bool edited_ = false;
};

void RegisterOreCross(MDIForm1& window);

}  // namespace qxgui
