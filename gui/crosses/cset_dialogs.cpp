/*
 * Describes seven cross dialogs as constant tables and runs them all through one form class. The
 * constructor turns the table rows into boxes, sketch and labels; afterwards the same rows answer
 * the frame's questions about texts, checks and mandatory boxes. FillSlots carries the fields into
 * Cset and FillFromRecord carries Cset back into the boxes, both finding the name slots through
 * nameSlot, so a row's slot settles both directions. A new dialog of this sort needs a table and a
 * constructor, and code only where it departs from the rows.
 */
#include "crosses/cset_dialogs.h"

#include <QLineEdit>

#include <string>

#include "crosses/cross_sketches.h"
#include "foundation/definition_sketch.h"

namespace qxgui {

namespace {

using C = DefinitionForm::BoxClass;
using S = CsetSlot;

// ---- Tables ----

// The twins of the move along one line: kind 1 writes "ﾗｲﾝ" half-width, kind
// 2 full-width, and the twins' texts differ by a blank here and there.
CsetFormTable OneLineTable(bool ratio) {
  // Static because the table keeps bare c_str() pointers into these strings: as locals they would
  // be gone when the function returns, and the messages would point into freed memory.
  static const std::u16string texts[2][4] = {
      {u"ﾗｲﾝ名の入力に誤りがあります。", u"設定ｸﾛｽと移動用ﾗｲﾝが同名です。", u"移動用ﾗｲﾝと基準ｸﾛｽが同名です。",
       u"移動用ﾗｲﾝと方向ｸﾛｽが同名です。"},
      {u"ライン名の入力に誤りがあります。", u"設定ｸﾛｽと移動用ラインが同名です。", u"移動用ラインと基準ｸﾛｽが同名です。",
       u"移動用ラインと方向ｸﾛｽが同名です。"}};
  const auto& t = texts[ratio ? 1 : 0];
  // Rows have to be numbered from 1 without gaps, in order, since row() finds a box at index - 1.
  // A pair row holds two box numbers, the message and the box to focus: {1, 3, ..., 3} compares
  // boxes 1 and 3 and sends the user to 3. The nullptr in row 6 only fills the place of fieldText
  // so that the optional flag can follow it.
  CsetFormTable table{ratio ? "frm1LhiIdou" : "frm1LineIdou",
                      ratio ? u"１ライン上比率移動" : u"１ライン上移動",
                      ratio ? 2 : 1,
                      {{1, C::Name, u"①設定クロス名:", 5, {5}, S::Name},
                       {2, C::Line, u"②移動用ライン名:", 5, {1}, S::L1, t[0].c_str()},
                       {3, C::Cross, u"③基準クロス名:", 5, {4}, S::C1},
                       {4, C::Cross, u"④方向クロス名:", 5, {6}, S::C2},
                       {5, C::Number, ratio ? u"⑤移動比率：" : u"⑤移動距離：", 10, {}, S::V1},
                       {6, C::Name, u"⑥傾き指定用クロス名：", 5, {}, S::C3, nullptr, true}},
                      {{1, 3, u"設定ｸﾛｽと基準ｸﾛｽが同名です。", 3},
                       {1, 6, u"設定ｸﾛｽと傾き指定ｸﾛｽが同名です。", 6},
                       {1, 2, t[1].c_str(), 2},
                       {1, 4, u"設定ｸﾛｽと方向ｸﾛｽが同名です。", 4},
                       {2, 3, t[2].c_str(), 2},
                       {2, 4, t[3].c_str(), 2},
                       {3, 4, u"基準ｸﾛｽと方向ｸﾛｽが同名です。", 3}},
                      ratio ? SketchOneLineRatio : SketchOneLine};
  // Only the ratio twin replaces these texts; the distance twin keeps the defaults given in
  // CsetFormTable.
  if (ratio) {
    table.lineNameText = u"この名称はライン名として使用しています。";
    table.undefinedText = u"傾きの指定用ｸﾛｽ名が未定義です。";
    table.deleteTail = u" を削除します。";
  }
  return table;
}

// Built during static initialization because OneLineTable runs at load time. A form must therefore
// not be created from a static object of another source file, where the order is not fixed.
const CsetFormTable kOneLineDistance = OneLineTable(false);
const CsetFormTable kOneLineRatio = OneLineTable(true);

// The twins of the move along two lines.
CsetFormTable TwoLinesTable(bool ratio) {
  // Text 0 serves both line boxes, 1 to 7 the pairs that involve a line, and 8 the message for a
  // name already used by a line. Inserting a text shifts the numbers used below. Static for the
  // same reason as in OneLineTable.
  static const std::u16string texts[2][9] = {
      {u"ﾗｲﾝ名の入力に誤りがあります。", u"設定ｸﾛｽと移動用ﾗｲﾝ１が同名です。", u"設定ｸﾛｽと移動用ﾗｲﾝ２が同名です。",
       u"移動用ﾗｲﾝ１と移動用ﾗｲﾝ２が同名です。", u"移動用ﾗｲﾝ１と基準ｸﾛｽが同名です。", u"移動用ﾗｲﾝ１と方向ｸﾛｽが同名です。",
       u"移動用ﾗｲﾝ２と基準ｸﾛｽが同名です。", u"移動用ﾗｲﾝ２と方向ｸﾛｽが同名です。",
       u"この名称はﾗｲﾝ名として使用しています。"},
      {u"ライン名の入力に誤りがあります。", u"設定ｸﾛｽと移動用ライン１が同名です。", u"設定ｸﾛｽと移動用ライン２が同名です。",
       u"移動用ライン１と移動用ライン２が同名です。", u"移動用ライン１と基準ｸﾛｽが同名です。",
       u"移動用ライン１と方向ｸﾛｽが同名です。", u"移動用ライン２と基準ｸﾛｽが同名です。",
       u"移動用ライン２と方向ｸﾛｽが同名です。", u"この名称はライン名として使用しています。"}};
  const auto& t = texts[ratio ? 1 : 0];
  CsetFormTable table{ratio ? "frm2LHIIdou" : "frm2LineIdou",
                      ratio ? u"２ライン上比率移動" : u"２ライン上移動",
                      ratio ? 4 : 3,
                      {{1, C::Name, u"①設定クロス名:", 5, {5}, S::Name},
                       {2, C::Line, u"②移動用ライン名１:", 5, {13}, S::L1, t[0].c_str()},
                       {3, C::Line, u"③移動用ライン名２:", 5, {14}, S::L2, t[0].c_str()},
                       {4, C::Cross, u"④基準クロス名:", 5, {11}, S::C1},
                       {5, C::Cross, u"⑤方向クロス名:", 5, {12}, S::C2},
                       {6, C::Number, ratio ? u"⑥移動比率１:" : u"⑥移動距離１:", 10, {}, S::V1},
                       {7, C::Number, ratio ? u"⑦移動比率２:" : u"⑦移動距離２:", 10, {}, S::V2}},
                      {{1, 4, u"設定ｸﾛｽと基準ｸﾛｽが同名です。", 4},
                       {1, 2, t[1].c_str(), 2},
                       {1, 3, t[2].c_str(), 3},
                       {1, 5, u"設定ｸﾛｽと方向ｸﾛｽが同名です。", 5},
                       {2, 3, t[3].c_str(), 2},
                       {2, 4, t[4].c_str(), 2},
                       {2, 5, t[5].c_str(), 2},
                       {3, 4, t[6].c_str(), 3},
                       {3, 5, t[7].c_str(), 3},
                       {4, 5, u"基準ｸﾛｽと方向ｸﾛｽが同名です。", 4}},
                      ratio ? SketchTwoLinesRatio : SketchTwoLines};
  // Set for both twins; for the distance twin the text equals the default.
  table.lineNameText = t[8].c_str();
  table.loadTrimsNames = true;
  return table;
}

const CsetFormTable kTwoLinesDistance = TwoLinesTable(false);
const CsetFormTable kTwoLinesRatio = TwoLinesTable(true);

// The intersection cross is the "基準ｸﾛｽ" of the messages.
const CsetFormTable kPerpendicular = [] {
  // The braces end at drawSketch and leave the later members at their defaults. Building the table
  // in a lambda allows one of them to be changed while the finished table stays const. The texts
  // are plain literals here, so no static strings are needed.
  CsetFormTable table{"frmkousuisen",
                      u"交点押さえ垂線",
                      5,
                      {{1, C::Name, u"①設定クロス名:", 5, {5}, S::Name},
                       {2, C::Line, u"②交点用ライン名:", 5, {13}, S::L1},
                       {3, C::Line, u"③垂線用ライン名:", 5, {14}, S::L2},
                       {4, C::Cross, u"④交点用クロス名:", 5, {11}, S::C1},
                       {5, C::Cross, u"⑤方向クロス名:", 5, {12}, S::C2},
                       {6, C::Number, u"⑥平行移動距離:", 10, {}, S::V1}},
                      {{1, 4, u"設定ｸﾛｽと基準ｸﾛｽが同名です。", 4},
                       {1, 2, u"設定ｸﾛｽと交点用ﾗｲﾝが同名です。", 2},
                       {1, 3, u"設定ｸﾛｽと垂線用ﾗｲﾝが同名です。", 3},
                       {1, 5, u"設定ｸﾛｽと方向ｸﾛｽが同名です。", 5},
                       {2, 3, u"交点用ﾗｲﾝと垂線用ﾗｲﾝが同名です。", 2},
                       {2, 4, u"交点用ﾗｲﾝと基準ｸﾛｽが同名です。", 2},
                       {2, 5, u"交点用ﾗｲﾝと方向ｸﾛｽが同名です。", 2},
                       {3, 4, u"垂線用ﾗｲﾝと基準ｸﾛｽが同名です。", 3},
                       {3, 5, u"垂線用ﾗｲﾝと方向ｸﾛｽが同名です。", 3},
                       {4, 5, u"基準ｸﾛｽと方向ｸﾛｽが同名です。", 4}},
                      SketchPerpendicular};
  table.loadTrimsNames = true;
  return table;
}();

// No departure from the frame, so the braces suffice. The number box lights element 5, the arrow
// between the two crosses, and its slot V1 ends up in Cset.V[0].
const CsetFormTable kParallel{"frmCHeikou",
                              u"クロス平行移動",
                              6,
                              {{1, C::Name, u"①設定クロス名：", 5, {4}, S::Name},
                               {2, C::Cross, u"②基準クロス名：", 5, {3}, S::C1},
                               {3, C::Cross, u"③方向クロス名：", 5, {2}, S::C2},
                               {4, C::Number, u"④移動量：", 10, {5}, S::V1}},
                              {{1, 2, u"設定ｸﾛｽと基準ｸﾛｽが同名です。", 2},
                               {1, 3, u"設定ｸﾛｽと方向ｸﾛｽが同名です。", 3},
                               {2, 3, u"基準ｸﾛｽと方向ｸﾛｽが同名です。", 3}},
                              SketchParallel};

const CsetFormTable kCrossing = [] {
  constexpr const char16_t* differ = u"は異なる名称でなければいけません。";
  // The messages are joined at run time from a pair of names and the common ending. The array has
  // to be static, as the table points into it.
  static const std::u16string pairs[7] = {
      std::u16string(u"設定ｸﾛｽと基準ｸﾛｽ") + differ,      std::u16string(u"設定ｸﾛｽと傾き指定ｸﾛｽ") + differ,
      std::u16string(u"交点用ﾗｲﾝ１と交点用ﾗｲﾝ２") + differ, std::u16string(u"交点用ﾗｲﾝ１と設定ｸﾛｽ") + differ,
      std::u16string(u"交点用ﾗｲﾝ１と基準ｸﾛｽ") + differ,   std::u16string(u"交点用ﾗｲﾝ２と基準ｸﾛｽ") + differ,
      std::u16string(u"交点用ﾗｲﾝ２と設定ｸﾛｽ") + differ};
  // No row uses C2, V1 or V2, so FillSlots writes none of them for this dialog and FillFromRecord
  // shows none. Pairs such as {2, 1} put the line first, matching the wording of the message, and
  // focus the line box.
  CsetFormTable table{"frm2Kouten",
                      u"２ライン交点に移動",
                      10,
                      {{1, C::Name, u"①設定クロス名:", 5, {1}, S::Name, u"設定ｸﾛｽ名が未入力です。"},
                       {2, C::Line, u"②交点用ライン名１:", 5, {2}, S::L1, u"交点用ﾗｲﾝ名１が未入力です。"},
                       {3, C::Line, u"③交点用ライン名２:", 5, {3}, S::L2, u"交点用ﾗｲﾝ名２が未入力です。"},
                       {4, C::Cross, u"④基準クロス名:", 5, {4}, S::C1, u"基準ｸﾛｽ名が未入力です。"},
                       {5, C::Name, u"⑤傾き指定用クロス名:", 5, {}, S::C3, nullptr, true}},
                      {{1, 4, pairs[0].c_str(), 4},
                       {1, 5, pairs[1].c_str(), 5},
                       {2, 3, pairs[2].c_str(), 2},
                       {2, 1, pairs[3].c_str(), 2},
                       {2, 4, pairs[4].c_str(), 2},
                       {3, 4, pairs[5].c_str(), 3},
                       {3, 1, pairs[6].c_str(), 3}},
                      SketchCrossing};
  table.deleteEmptyText = u"設定ｸﾛｽ名が未入力です。";
  table.buttonsTakeFields = true;
  table.putKeepsFocus = true;
  return table;
}();

}  // namespace

// ---- CsetTableForm ----

CsetTableForm::CsetTableForm(QWidget* owner, const CsetFormTable& table)
    : CrossLineForm(owner, QString::fromLatin1(table.formName), QString::fromUtf16(table.caption), table.kind),
      table_(table) {
  // The boxes have to exist before ClearFields can empty them, and the name state is reset last so
  // that it starts blank whatever the clearing did. Virtual calls made from here reach the
  // overrides of CsetTableForm, not those of a derived form such as frm2Kouten.
  BuildControls();
  ClearFields();
  NameChangedFlg = 0;
  LastSetName.clear();
}

void CsetTableForm::BuildControls() {
  for (const CsetBoxRow& box : table_.boxes) {
    // A name box after the first is an optional cross: no 5-byte rule.
    const bool optionalName = box.index != 1 && box.cls == C::Name;
    addBox(box.index, optionalName ? BoxRule{C::Name, box.width, QStringLiteral("A"), box.sketch}
                                   : UsualBox(box.cls, box.width, box.sketch));
  }
  addCommandButtons();
  // makeSketch comes before sketch() is dereferenced for drawing, and the finished frame then goes
  // to LayOut.
  QWidget* frame = makeSketch(kCrossSketchWidth, kCrossSketchHeight);
  table_.drawSketch(*sketch());
  // Labels are collected in the row order in which the boxes were added, so the first label
  // belongs to box 1.
  std::vector<QString> labels;
  for (const CsetBoxRow& box : table_.boxes) labels.push_back(QString::fromUtf16(box.label));
  LayOut(frame, labels);
}

QString CsetTableForm::FieldText(int index) const {
  // row() does not check its range: index has to lie between 1 and the number of rows.
  return row(index).fieldText ? QString::fromUtf16(row(index).fieldText) : CrossLineForm::FieldText(index);
}

// The index can be ignored because no table has more than one optional box.
QString CsetTableForm::UndefinedText(int index) const {
  Q_UNUSED(index);
  return QString::fromUtf16(table_.undefinedText);
}

// Gives the address of the slot inside Cset, so callers can read or write through it. The result
// is null for Name, V1 and V2, which callers use to tell the name slots from the rest.
QByteArray* CsetTableForm::nameSlot(CsetSlot slot) {
  switch (slot) {
    case S::L1: return &Cset.L1;
    case S::L2: return &Cset.L2;
    case S::C1: return &Cset.C1;
    case S::C2: return &Cset.C2;
    case S::C3: return &Cset.C3;
    default: return nullptr;
  }
}

// Stops with false at the first number that ReadNumber rejects; the slots of earlier rows are
// already written by then. In the two-line table a bad box 7 leaves the names and V[0] changed.
// The Name row matches neither branch and is skipped, while an optional box is written like the
// others, whatever its field holds.
bool CsetTableForm::FillSlots() {
  for (const CsetBoxRow& box : table_.boxes) {
    if (QByteArray* slot = nameSlot(box.slot)) {
      SetNameSlot(*slot, 1, field(box.index));
    } else if (box.slot == S::V1 || box.slot == S::V2) {
      double value = 0;
      if (!ReadNumber(box.index, value)) return false;
      Cset.V[box.slot == S::V1 ? 0 : 1] = value;
    }
  }
  return true;
}

void CsetTableForm::PutRefused() {
  if (!table_.putKeepsFocus) CrossLineForm::PutRefused();
}

// The reverse of FillSlots, over the same rows. The Name row is passed over, so box 1 is not
// touched here, and trimming applies to names, not to numbers.
bool CsetTableForm::FillFromRecord() {
  for (const CsetBoxRow& box : table_.boxes) {
    QString text;
    if (QByteArray* slot = nameSlot(box.slot)) {
      text = NameField(NameSlot(*slot, 1));
      if (table_.loadTrimsNames) text = RTrim(text);
    } else if (box.slot == S::V1 || box.slot == S::V2) {
      text = LoadedNumber(Cset.V[box.slot == S::V1 ? 0 : 1]);
    } else {
      continue;
    }
    ShowLoaded(box.index, text);
  }
  return true;
}

// The texts are taken over before the frame handles the button, so that it works with what the
// boxes show now rather than with older fields. The optional box is left out; in the crossing
// table that is box 5, leaving 1 to 4.
void CsetTableForm::Command2_Click(int index) {
  if (table_.buttonsTakeFields)
    for (const CsetBoxRow& box : table_.boxes)
      if (!box.optional) setField(box.index, Text1(box.index)->text());
  CrossLineForm::Command2_Click(index);
}

// ---- The forms ----

frm1LineIdou::frm1LineIdou(QWidget* owner) : CsetTableForm(owner, kOneLineDistance) {}
// The base keeps a reference, not a copy, so a table passed here has to outlive the form. The
// tables at namespace scope do.
frm1LhiIdou::frm1LhiIdou(QWidget* owner) : CsetTableForm(owner, kOneLineRatio) {}
frm2LineIdou::frm2LineIdou(QWidget* owner) : CsetTableForm(owner, kTwoLinesDistance) {}
frm2LHIIdou::frm2LHIIdou(QWidget* owner) : CsetTableForm(owner, kTwoLinesRatio) {}
frmkousuisen::frmkousuisen(QWidget* owner) : CsetTableForm(owner, kPerpendicular) {}
frmCHeikou::frmCHeikou(QWidget* owner) : CsetTableForm(owner, kParallel) {}
frm2Kouten::frm2Kouten(QWidget* owner) : CsetTableForm(owner, kCrossing) {}

// With no V1 row in the crossing table, a stored V[0] would otherwise go unseen. Exactly 0 gives
// an empty list; any other value, however small or negative, gives one line with the label and the
// number.
QStringList frm2Kouten::UnshownParts(const CsetRecord& loaded) const {
  if (loaded.V[0] == 0) return {};
  return {QStringLiteral("交点の許容誤差：") + LoadedNumber(loaded.V[0])};
}

}  // namespace qxgui
