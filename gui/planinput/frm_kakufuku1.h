#pragma once
// frmKakufuku1 ("拡幅ライン（変化区間による設定）"): a widening line by change
// sections beside an independent base line. The widening is given element by
// element of the base line in up to two stages, W and C; a section holds two
// widening amounts, two shift lengths and a widening kind. The grid shows one
// pair of rows an element row, the two stages side by side; the dialog reads
// it into the library's sections only when it rebuilds the display, when a
// base line is accepted and on OK (PUTLIND1). Its rows change by its own
// buttons; the Edit menu's row commands never reach it.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

#include "planinput/widening_line_form.h"

namespace qxgui {

class GridCommandForm;
class MDIForm1;
class SpreadGrid;

class frmKakufuku1 : public WideningLineForm {
  Q_OBJECT

 public:
  enum Column {
    kElement = 1, kElementKind, kElementLength, kWidthW, kShiftW, kKindW, kWidthC, kShiftC, kKindC, kColumns = kKindC
  };

  explicit frmKakufuku1(QWidget* owner = nullptr);
  // The one instance the menu and the data tree show.
  static frmKakufuku1* showSingle(QWidget* owner);

  SpreadGrid* vaSpread1 = nullptr;
  std::array<QPushButton*, 4> Command1{};  // 0 insert before, 1 insert after, 2 delete row, 3 rebuild

  // One section in the library's shape.
  struct Section {
    QString base;  // 5 bytes
    int32_t stage = 1;
    int32_t first = 0, last = 0;
    double shift1 = 0, shift2 = 0, width1 = 0, width2 = 0;
    int32_t kind = 1;
  };
  // GETLIND1 and PUTLIND1 with the sections; the library's result.
  int32_t GETLIND1_vb(const QString& name, std::vector<Section>& sections);
  int32_t PUTLIND1_vb(const QString& name, const std::vector<Section>& sections);
  // Whether the library holds the line as a widening line by change
  // sections with these sections, in any order: a confirm stores nothing.
  bool HeldAsGiven(const QString& name, const std::vector<Section>& sections);

  // ---- Grid procedures ----
  void ReadBaseElements();
  void GridToSections();
  void SectionsToRows();
  void RowsToGrid();
  void ClearRows();
  void Command1_Click(int index);

 protected:
  void LoadDefinition() override;
  bool BaseLineLeft() override;
  void Ok() override;
  void Cancel() override;
  void Delete() override;

 private:
  // One stage of a pair: a section, or none.
  struct Slot {
    bool used = false;
    double width1 = 0, width2 = 0, shift1 = 0, shift2 = 0;
    int32_t kind = 0;
    // The section as stored: its stage code (0 is shown as W) and last
    // element, and its second shift from that element's end.
    int32_t stageCode = 1, last = 0;
    double storedShift2 = 0;
    // Shown on its first element (shift2 then from that element's end).
    bool folded = false;
  };
  struct RowPair {
    int32_t element = 0, elementKind = 0;
    double elementLength = 0;
    std::array<Slot, 3> stage;  // 1 W, 2 C
  };
  // What a shown pair carries beyond its cells: a stored kind shown as first
  // order (0, or a code the calculation takes as first order) goes back as
  // stored, a stored stage code 0 shown as W goes back
  // as 0, a section kept whole goes back to its last element, while the
  // pair's element and kind cell stay as shown. A section over several
  // elements shown on its first one goes back as stored while its second
  // shift stays as shown.
  struct PairMemo {
    int32_t element = 0;
    std::array<int32_t, 3> firstOrderCode{{1, 1, 1}};
    std::array<bool, 3> zeroStage{}, folded{};
    std::array<int32_t, 3> last{};
    std::array<double, 3> shownShift2{}, storedShift2{};
  };

  void Load();
  void LayoutPair(int pair);
  void ApplyBaseLine();
  int PairCount() const;
  int16_t CheckPairElements();
  // Columns 2 and 3 of the pair at `upper` for the element its column 1 names.
  void ShowElementOf(int upper);
  void InsertPair(int upperRow, int at);

  int maxen_ = 100;
  std::vector<Section> sections_;  // SectionCount = size
  std::vector<RowPair> rows_;      // 1 .. RowCount
  int RowCount = 0;
  std::vector<int32_t> ElementKind;   // 1 .. maxen
  std::vector<double> ElementLength;  // 1 .. maxen
  int ElementCount = -1;
  std::vector<PairMemo> memo_;  // one for each pair of the grid, from pair 1 at index 0
  // The texts of the names and of every cell.
  QStringList GridContents() const;
  // The sections that the last rebuild of the rows could not show (an
  // element the base line lacks, no room for their pair).
  std::vector<Section> unshown_;
  // The last load: its sections as stored, the base name and the grid as
  // shown then, and the sections it could not show, which OK keeps.
  std::vector<Section> loadedSections_, keptSections_;
  QString loadedBase_;
  QStringList loadedGrid_;
  GridCommandForm* gridForm_ = nullptr;
};

void RegisterKakufuku1(MDIForm1& window);

}  // namespace qxgui
