#pragma once
// The additional-line dialogs whose boxes, checks and record a table gives:
// moves along one cross (frm1CrossIdou, frm1Crosshiritu) and along two
// crosses (frm2CrossIdou, frm2Crosshiritu) by distance or ratio, the
// parallel shift of a line (frmLHeikou), the line through two crossing
// points (frmKoutenSetuzoku) and the parallel to a base line through a
// crossing point (frmKHeikou).
//
// A table row per box: its class, label, width, the sketch elements it
// lights and the record slot it fills and is filled from. The pairs of
// names that must differ, in order, with their message and the box that
// gets the focus. And the points where a kind departs from the frame.
#include <QString>

#include <cstdint>
#include <vector>

#include "addlines/additional_line_frame.h"

namespace qxgui {

class DefinitionSketch;

enum class GsetSlot { Name, L1, L2, L3, C1, C2, V1, V2 };

struct GsetBoxRow {
  int index;
  DefinitionForm::BoxClass cls;
  const char16_t* label;
  int width;
  std::vector<int> sketch;
  GsetSlot slot;
  // The confirm's own message for the empty box; the frame's by class when none.
  const char16_t* emptyText = nullptr;
};

// Fields a and b equal (and, when given, a2 and b2 equal too).
struct GsetSamePair {
  int a, b;
  const char16_t* message;
  int focus;
  int a2 = 0, b2 = 0;
};

struct GsetFormTable {
  const char* formName;
  const char16_t* caption;
  int32_t kind;
  std::vector<GsetBoxRow> boxes;
  std::vector<GsetSamePair> pairs;
  void (*drawSketch)(DefinitionSketch&);
  // Box indexes in tab order; empty: index order.
  std::vector<int> tabOrder = {};
  // The crossing-point grid of two rows ("交点１:", "交点２:") in place of a column of boxes.
  bool crossingGrid = false;
  bool buttonsAtRight = false;
  // ---- Departures from the frame ----
  bool emptyToFront = true;
  enum class PutFailure { FocusName, CannotFixThenFocusName, KeepFocus } putFailure = PutFailure::FocusName;
  bool loadBusy = false;
  bool loadRewritesName = false;
  const char16_t* deleteEmptyText = u"ﾗｲﾝ名が未入力です。";
  bool deleteEmptyToFront = true;
  int deleteDefault = 2;
  bool deleteKeepsFocus = false;
};

class GsetTableForm : public AdditionalLineForm {
  Q_OBJECT

 public:
  GsetTableForm(QWidget* owner, const GsetFormTable& table);

 protected:
  QString EmptyText(int index) const override;
  bool EmptyBoxToFront() const override { return table_.emptyToFront; }
  bool CheckSameNames() override;
  bool FillSlots() override;
  void PutRefused() override;
  void FillFromRecord() override;
  unsigned ShownParts() const override;
  bool LoadUnderBusyCursor() const override { return table_.loadBusy; }
  QString DeleteEmptyText() const override { return QString::fromUtf16(table_.deleteEmptyText); }
  bool DeleteEmptyToFront() const override { return table_.deleteEmptyToFront; }
  int DeleteDefaultButton() const override { return table_.deleteDefault; }
  bool DeleteKeepsFocus() const override { return table_.deleteKeepsFocus; }

 private:
  void BuildControls();
  QByteArray* nameSlot(GsetSlot slot);

  const GsetFormTable& table_;
};

// ---- The forms ----

class frm1CrossIdou : public GsetTableForm {
  Q_OBJECT
 public:
  explicit frm1CrossIdou(QWidget* owner = nullptr);
};
class frm1Crosshiritu : public GsetTableForm {
  Q_OBJECT
 public:
  explicit frm1Crosshiritu(QWidget* owner = nullptr);
};
class frm2CrossIdou : public GsetTableForm {
  Q_OBJECT
 public:
  explicit frm2CrossIdou(QWidget* owner = nullptr);
};
class frm2Crosshiritu : public GsetTableForm {
  Q_OBJECT
 public:
  explicit frm2Crosshiritu(QWidget* owner = nullptr);
};
class frmLHeikou : public GsetTableForm {
  Q_OBJECT
 public:
  explicit frmLHeikou(QWidget* owner = nullptr);
};
class frmKoutenSetuzoku : public GsetTableForm {
  Q_OBJECT
 public:
  explicit frmKoutenSetuzoku(QWidget* owner = nullptr);
};
class frmKHeikou : public GsetTableForm {
  Q_OBJECT
 public:
  explicit frmKHeikou(QWidget* owner = nullptr);
};

}  // namespace qxgui
