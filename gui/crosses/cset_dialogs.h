#pragma once
// The cross-line dialogs whose boxes, checks and record a table gives:
// moves along one line (frm1LineIdou, frm1LhiIdou) and along two lines
// (frm2LineIdou, frm2LHIIdou) by distance or ratio, the perpendicular held at
// an intersection (frmkousuisen), the parallel move of a cross (frmCHeikou)
// and the move to the crossing of two lines (frm2Kouten).
//
// A table row per box: its class, label, width, the sketch elements it
// lights, the record slot it fills and is filled from, whether it may stay
// empty, and the confirm's own message for it. The pairs of names that must
// differ, in order, with their message and the box that gets the focus. And
// the texts and points where a dialog departs from the frame.
#include <QString>

#include <cstdint>
#include <vector>

#include "crosses/cross_line_frame.h"

namespace qxgui {

class DefinitionSketch;

enum class CsetSlot { Name, L1, L2, C1, C2, C3, V1, V2 };

struct CsetBoxRow {
  int index;
  DefinitionForm::BoxClass cls;
  const char16_t* label;
  int width;
  std::vector<int> sketch;
  CsetSlot slot;
  // The confirm's own message for the box; the frame's by class when none.
  const char16_t* fieldText = nullptr;
  // May stay empty: a filled one names a cross, looked up on confirm only.
  bool optional = false;
};

struct CsetFormTable {
  const char* formName;
  const char16_t* caption;
  int32_t kind;
  std::vector<CsetBoxRow> boxes;
  std::vector<NamePair> pairs;
  void (*drawSketch)(DefinitionSketch&);
  // The texts where twins differ.
  const char16_t* lineNameText = u"この名称はﾗｲﾝ名として使用しています。";
  const char16_t* undefinedText = u"傾きの指定用ｸﾛｽ名が未定義のｸﾛｽ名です。";
  const char16_t* deleteTail = u"を削除します。";
  const char16_t* deleteEmptyText = u"ｸﾛｽ名が未入力です。";
  // ---- Departures from the frame ----
  // Loaded names shown without their trailing blanks.
  bool loadTrimsNames = false;
  // Every button first takes the fields of the mandatory name boxes.
  bool buttonsTakeFields = false;
  // A refused PUTCSET keeps the focus on "確定".
  bool putKeepsFocus = false;
};

class CsetTableForm : public CrossLineForm {
  Q_OBJECT

 public:
  CsetTableForm(QWidget* owner, const CsetFormTable& table);

 protected:
  bool Mandatory(int index) const override { return !row(index).optional; }
  QString FieldText(int index) const override;
  QString UndefinedText(int index) const override;
  bool CheckKind() override { return CheckPairs(table_.pairs); }
  bool FillSlots() override;
  void PutRefused() override;
  bool FillFromRecord() override;
  QString LineNameText() const override { return QString::fromUtf16(table_.lineNameText); }
  QString DeleteEmptyText() const override { return QString::fromUtf16(table_.deleteEmptyText); }
  QString DeleteTail() const override { return QString::fromUtf16(table_.deleteTail); }
  void Command2_Click(int index) override;

 private:
  void BuildControls();
  const CsetBoxRow& row(int index) const { return table_.boxes[static_cast<size_t>(index - 1)]; }
  QByteArray* nameSlot(CsetSlot slot);

  const CsetFormTable& table_;
};

// ---- The forms ----

class frm1LineIdou : public CsetTableForm {
  Q_OBJECT
 public:
  explicit frm1LineIdou(QWidget* owner = nullptr);
};
class frm1LhiIdou : public CsetTableForm {
  Q_OBJECT
 public:
  explicit frm1LhiIdou(QWidget* owner = nullptr);
};
class frm2LineIdou : public CsetTableForm {
  Q_OBJECT
 public:
  explicit frm2LineIdou(QWidget* owner = nullptr);
};
class frm2LHIIdou : public CsetTableForm {
  Q_OBJECT
 public:
  explicit frm2LHIIdou(QWidget* owner = nullptr);
};
class frmkousuisen : public CsetTableForm {
  Q_OBJECT
 public:
  explicit frmkousuisen(QWidget* owner = nullptr);
};
class frmCHeikou : public CsetTableForm {
  Q_OBJECT
 public:
  explicit frmCHeikou(QWidget* owner = nullptr);
};
class frm2Kouten : public CsetTableForm {
  Q_OBJECT
 public:
  explicit frm2Kouten(QWidget* owner = nullptr);

 protected:
  // The tolerance of the crossing search, which the dialog has no box for.
  QStringList UnshownParts(const CsetRecord& loaded) const override;
};

}  // namespace qxgui
