// Every whole-number box of the input forms against the real library, typed
// as a person types: a value that no 32-bit whole number holds ("1e15") is
// refused with the one box of that field (the range of its card field where
// the box has one), OK stores nothing while it stands,
// and after 取消 the save is the one before, byte for byte, with no undo step
// taken. Before, such a value went to the library as 0 (a station number
// 1e15 stored 0, a vertical point at 23+7.5 moved to 0+7.5).
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "all_forms.h"
#include "bridgeitems/frm_pitch.h"
#include "bridgelength/frm_block_select.h"
#include "bridgelength/frm_pelux.h"
#include "definition_session.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/spread_grid.h"
#include "foundation/tab_strip.h"
#include "foundation/up_down.h"
#include "foundation/per_block_dialog.h"
#include "gui_test_support.h"
#include "heights/frm_fhkoubai.h"
#include "heights/frm_fhodan1.h"
#include "heights/frm_odangroup.h"
#include "heights/frm_section.h"
#include "heights/heights_state.h"
#include "../heights/heights_editor_session.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_dokuritu.h"
#include "planinput/frm_fukusoku.h"
#include "planinput/frm_kakufuku.h"
#include "results/frm_new_text_edit.h"
#include "results/frm_print_dlg.h"
#include "results/result_requests.h"
#include "verticalinput/frm_jyudan.h"
#include "verticalinput/frm_jyudan2.h"
#include "verticalinput/profile_grid.h"
#include "../results/result_session.h"
#include "../bridgelength/bridge_length_input.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DefinitionSession {
  explicit Session(const QString& data)
      : DefinitionSession(
            RegisterAllForms, data,
            // vertical_lines.qxa has eleven lines with stations; the
            // bridge-length road is a data set of the bridge-length program.
            [data] {
              AppSettings().setText(kSectionLimit, QStringLiteral("maxst"), QStringLiteral("20"));
              if (data == QStringLiteral("bridge_length_road.qxa")) qputenv("QUIMBLEX_PROGRAM_MODE", "2");
            }) {}
  ~Session() { qunsetenv("QUIMBLEX_PROGRAM_MODE"); }
};

// The independent line form showing the stored line CL, as the data tree opens it.
frmDokuritu* lineForm(Session& s) {
  auto* form = qobject_cast<frmDokuritu*>(s.openFromMenu(QStringLiteral("mnuDokuritu"), QStringLiteral("frmDokuritu")));
  if (!form) return nullptr;
  form->txtLineName->setText(QStringLiteral("CL"));
  form->Data_Disp(0);
  return form;
}

// The same form with its base point group on, method 1 (coordinates and angle).
frmDokuritu* basePointForm(Session& s) {
  frmDokuritu* form = lineForm(s);
  if (!form) return nullptr;
  form->chkZahyoHenkan->click();
  form->optKijunten[1]->click();
  form->txtElement[1]->setText(QStringLiteral("1"));
  form->txtElement[2]->setText(QStringLiteral("0"));
  return form;
}

// The same with method 2: the point at a distance on an element of LL.
frmDokuritu* basePointOnLineForm(Session& s) {
  frmDokuritu* form = basePointForm(s);
  if (!form) return nullptr;
  form->optKijunten[2]->click();
  form->txtPointOnLine[1]->setText(QStringLiteral("LL"));
  form->txtPointOnLine[3]->setText(QStringLiteral("0"));
  return form;
}

// 測点拡張設定 of CL with its breaks or valid ranges switched on.
frmFukusoku* extensionForm(Session& s, bool breaks) {
  frmDokuritu* line = lineForm(s);
  if (!line) return nullptr;
  line->Command2[3]->click();
  auto* form = line->findChild<frmFukusoku*>();
  if (!form) return nullptr;
  qxtest::showActive(form);
  (breaks ? form->ChkStal0 : form->ChkStal1)->click();
  return form;
}

frmJyudan* profileForm(Session& s) {
  auto* form = qobject_cast<frmJyudan*>(s.openFromMenu(QStringLiteral("mnuJudan"), QStringLiteral("frmJyudan")));
  if (!form) return nullptr;
  const QList<QListWidgetItem*> found = form->List2->findItems(QStringLiteral("CL"), Qt::MatchExactly);
  if (found.isEmpty()) return nullptr;
  // A double-click on the line, as the mouse gives it.
  form->List2->setCurrentItem(found.front());
  const QPoint at = form->List2->visualItemRect(found.front()).center();
  QTest::mouseClick(form->List2->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(form->List2->viewport(), Qt::LeftButton, {}, at);
  return form;
}

frmJyudan2* correctionForm(Session& s) {
  return qobject_cast<frmJyudan2*>(s.openFromMenu(QStringLiteral("mnuJudan2"), QStringLiteral("frmJyudan2")));
}

// ﾋﾟｯﾁ計算 of CL from a station of its own (測点指示).
frmPitch* pitchForm(Session& s) {
  s.window->menuItem(QStringLiteral("mnu_pitch"))->trigger();
  frmPitch* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* open = qobject_cast<frmPitch*>(widget); open && open->isVisible()) form = open;
  if (!form) return nullptr;
  qxtest::showActive(form);
  form->Combo1->setCurrentIndex(form->Combo1->findText(QStringLiteral("CL")));
  form->Option2[1]->click();
  return form;
}

// 拡幅ﾗｲﾝ（変化点） of a new line W on CL, the names typed and left.
frmKakufuku* wideningForm(Session& s) {
  Session::settle();
  s.window->menuItem(QStringLiteral("mnuKakufuku2"))->trigger();
  frmKakufuku* form = nullptr;
  for (frmKakufuku* f : s.window->findChildren<frmKakufuku*>())
    if (f->isVisible()) form = f;
  if (!form) return nullptr;
  qxtest::showActive(form);
  form->Text7->setFocus();
  form->Text7->setText(QStringLiteral("W"));
  form->Text1->setFocus();
  form->Text1->setText(QStringLiteral("CL"));
  form->vaSpread1->view()->setFocus();
  return form;
}

// 橋長決定 › 入力... of the first block, its names given, on the conditions'
// step with the abutments square to the road centre line.
frmpelux* bridgeLengthForm(Session& s) {
  frmBlockSelect* select = frmBlockSelect::ShowFor(s.window.get(), QStringLiteral("FRMPELUX"));
  qxtest::showActive(select);
  QTableWidget* view = select->vaSpread1->view();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 2)).center());
  qxtest::clickOn(select->Command1[1]);
  auto* form = qobject_cast<frmpelux*>(OpenPerBlockDialog(QStringLiteral("frmpelux")));
  if (!form) return nullptr;
  qxtest::showActive(form);
  bridgelengthtest::typeNames(form);
  qxtest::clickOn(form->command_next);
  if (form->wizard_step != 2) return nullptr;
  bridgelengthtest::typeConditions(form);
  form->SSTab_conditions->setTab(0);
  return form;
}

// 高さ › ｸﾞﾙｰﾌﾟ修正 of heights.qxa's group 1, its third step, "勾配、　 立ち上り..."
// of the lane LL - CL (position 2), "勾配変化" and "勾配入力": the slope grid.
frm_fhOdan1* slopeGridForm(Session& s) {
  auto* list = qobject_cast<frm_odangroup*>(s.openFromMenu(QStringLiteral("mnu_height"), QStringLiteral("frm_odangroup")));
  if (!list) return nullptr;
  qxtest::clickOn(list->Command2[6]);
  frmSection* editor = frmSection::instance();
  if (!editor) return nullptr;
  qxtest::clickOn(editor->cmdNext);
  qxtest::clickOn(editor->cmdNext);
  if (editor->WizardStep != 3) return nullptr;
  QTest::mouseClick(editor->lblSection[2], Qt::LeftButton);
  qxtest::clickOn(editor->cmdkoubaisettei);
  auto* slope = qxtest::shownForm<frm_fhkoubai>();
  if (!slope) return nullptr;
  qxtest::clickOn(slope->Option1[2]);
  if (!slope->Command2->isEnabled()) return nullptr;
  qxtest::clickOn(slope->Command2);
  return qxtest::shownForm<frm_fhOdan1>();
}

// The section the slope grid writes into, as the heights editor holds it
// until the group is finished: its points and its range.
QString slopeSection() {
  const HeightsEditorState& h = heightsEditor();
  const GuiCgrdSection& d = h.FH_DATA[static_cast<size_t>(std::clamp<int32_t>(h.WizSectionIndex, 0, h.MaxFhData()))];
  QString text = QStringLiteral("%1 %2+%3 %4+%5:").arg(d.rowCount).arg(d.startNumber).arg(d.startDistance).arg(d.endNumber).arg(d.endDistance);
  for (int i = 0; i < d.rowCount && i < 60; ++i)
    text += QStringLiteral(" %1+%2 %3").arg(d.station[static_cast<size_t>(i)]).arg(d.distance[static_cast<size_t>(i)]).arg(d.slope[static_cast<size_t>(i)]);
  return text;
}

// One whole-number field: how its form is opened on the data set, where the
// text goes, the button that would store it, and how the form is left.
struct WholeBox {
  const char* form;
  const char* field;
  const char* data;
  const char* typed;
  QString box;
  // Opens the form; null when it did not open.
  std::function<QWidget*(Session&)> open;
  // The box typed into; null for a grid cell, typed by `cell`.
  std::function<QLineEdit*(QWidget*)> field_;
  std::function<void(QWidget*, const QString&)> cell;
  // The button that stores (clicked as a person clicks it); null where the
  // text is refused as it is typed.
  std::function<QAbstractButton*(QWidget*)> store;
  std::function<QAbstractButton*(QWidget*)> cancel;
  // Refused as the box is left, the focus kept in it; false where OK's
  // check refuses it.
  bool refusedOnLeaving = true;
  // The question the cancel asks (answered Yes: the input is given up), if any.
  QString cancelAsks;
  // What the form writes into short of the data set (the heights editor's
  // copy of the group), unchanged by the refused text; none where the form
  // stores into the data set itself.
  std::function<QString()> held;
};

template <typename Form>
std::function<QLineEdit*(QWidget*)> boxOf(QLineEdit* Form::*member) {
  return [member](QWidget* w) { return static_cast<Form*>(w)->*member; };
}
template <typename Form, typename Array>
std::function<QLineEdit*(QWidget*)> boxOf(Array Form::*member, int index) {
  return [member, index](QWidget* w) { return (static_cast<Form*>(w)->*member)[static_cast<size_t>(index)]; };
}
template <typename Form, typename Array>
std::function<QAbstractButton*(QWidget*)> buttonOf(Array Form::*member, int index) {
  return [member, index](QWidget* w) { return (static_cast<Form*>(w)->*member)[static_cast<size_t>(index)]; };
}

const QString kInputError = QStringLiteral("入力に誤りがあります。");

std::vector<WholeBox> wholeBoxes() {
  const auto line = [](Session& s) -> QWidget* { return lineForm(s); };
  const auto basePoint = [](Session& s) -> QWidget* { return basePointForm(s); };
  const auto basePointOnLine = [](Session& s) -> QWidget* { return basePointOnLineForm(s); };
  const auto breaks = [](Session& s) -> QWidget* { return extensionForm(s, true); };
  const auto ranges = [](Session& s) -> QWidget* { return extensionForm(s, false); };
  const auto profile = [](Session& s) -> QWidget* { return profileForm(s); };
  const auto correction = [](Session& s) -> QWidget* { return correctionForm(s); };
  const auto pitch = [](Session& s) -> QWidget* { return pitchForm(s); };
  const auto widening = [](Session& s) -> QWidget* { return wideningForm(s); };
  const auto wideningCell = [](QWidget* w, const QString& text) {
    static_cast<frmKakufuku*>(w)->vaSpread1->pasteText(1, 1, text);
  };
  const auto lineOk = buttonOf(&frmDokuritu::Command2, 1), lineCancel = buttonOf(&frmDokuritu::Command2, 2);
  const auto extensionOk = buttonOf(&frmFukusoku::Command1, 1), extensionCancel = buttonOf(&frmFukusoku::Command1, 2);
  const auto correctionAdd = buttonOf(&frmJyudan2::Command1, 1);
  const auto correctionCancel = buttonOf(&frmJyudan2::Command2, 2);
  const auto profileCell = [](QWidget* w, const QString& text) {
    // Row 2 holds the point at station 50 of CL.
    static_cast<frmJyudan*>(w)->grid->vaSpread1->pasteText(1, 2, text);
  };
  const auto profileCancel = buttonOf(&frmJyudan::Command2, 2);
  const QString element = QStringLiteral("設定ライン上の基準点（要素番号）に正しい数字を入力して下さい。");
  const auto slopeGrid = [](Session& s) -> QWidget* { return slopeGridForm(s); };
  const auto slopeCell = [](QWidget* w, const QString& text) {
    static_cast<frm_fhOdan1*>(w)->grid->vaSpread1->pasteText(1, 1, text);
  };
  const auto slopeOk = buttonOf(&frm_fhOdan1::Command2, 1), slopeCancel = buttonOf(&frm_fhOdan1::Command2, 2);
  return {
      {"独立ﾗｲﾝ", "測点番号", "profile_road.qxa", "1e15", WholeNumberRangeText(QStringLiteral("測点番号")), line,
       boxOf(&frmDokuritu::txtStationParms, 1), {}, lineOk, lineCancel},
      {"独立ﾗｲﾝ", "測点番号", "profile_road.qxa", "2147483648", WholeNumberRangeText(QStringLiteral("測点番号")), line,
       boxOf(&frmDokuritu::txtStationParms, 1), {}, lineOk, lineCancel},
      {"独立ﾗｲﾝ", "区間距離", "profile_road.qxa", "1e15", WholeNumberRangeText(QStringLiteral("区間距離")), line,
       boxOf(&frmDokuritu::txtStationParms, 2), {}, lineOk, lineCancel},
      {"独立ﾗｲﾝ", "区間距離", "profile_road.qxa", "3E9", WholeNumberRangeText(QStringLiteral("区間距離")), line,
       boxOf(&frmDokuritu::txtStationParms, 2), {}, lineOk, lineCancel},
      {"独立ﾗｲﾝ", "NO.", "profile_road.qxa", "1e15", QStringLiteral("最大要素数を超えています。NO.1e15"), line,
       boxOf(&frmDokuritu::txtStationElementNo), {}, lineOk, lineCancel},
      {"独立ﾗｲﾝ", "設定ライン上の基準点 要素番号", "profile_road.qxa", "1e15", element, basePoint,
       boxOf(&frmDokuritu::txtElement, 1), {}, lineOk, lineCancel, false},
      // The base line's element, the angle's degrees and minutes have ranges
      // of their own, which name them.
      {"独立ﾗｲﾝ", "基準ライン上の基準点 要素番号", "profile_road.qxa", "1e15",
       QStringLiteral("基準ライン上の基準点で、基準ラインに存在しない要素番号を指定しています。"), basePointOnLine,
       boxOf(&frmDokuritu::txtPointOnLine, 2), {}, lineOk, lineCancel, false},
      {"独立ﾗｲﾝ", "方向角 度", "profile_road.qxa", "1e15",
       QStringLiteral("方向角は 0ﾟ≦方向角＜180ﾟ の範囲で入力して下さい。"), basePoint, boxOf(&frmDokuritu::txtDegree, 1),
       {}, lineOk, lineCancel, false},
      {"独立ﾗｲﾝ", "方向角 分", "profile_road.qxa", "1e15",
       QStringLiteral("方向角（分）は 0≦分＜60 の範囲で入力して下さい。"), basePoint, boxOf(&frmDokuritu::txtDegree, 2), {},
       lineOk, lineCancel, false},
      {"測点拡張設定", "ブレーキ 終点側から見た測点", "profile_road.qxa", "1e15",
       WholeNumberRangeText(QStringLiteral("終点側から見た測点番号")), breaks,
       boxOf(&frmFukusoku::txtiestno0, 0), {}, extensionOk, extensionCancel},
      {"測点拡張設定", "ブレーキ 起点側から見た測点", "profile_road.qxa", "-1e10",
       WholeNumberRangeText(QStringLiteral("起点側から見た測点番号")), breaks,
       boxOf(&frmFukusoku::txtibstno0, 0), {}, extensionOk, extensionCancel},
      {"測点拡張設定", "有効範囲 終点側", "profile_road.qxa", "1e15",
       WholeNumberRangeText(QStringLiteral("終点側測点番号")), ranges,
       boxOf(&frmFukusoku::txtiestno, 1), {}, extensionOk, extensionCancel},
      {"縦断線形", "測点番号", "profile_road.qxa", "1e15", QStringLiteral("整数値のﾃﾞｰﾀを期待しています。"), profile,
       {}, profileCell, {}, profileCancel},
      {"縦断の修正", "測点番号", "vertical_lines.qxa", "1e15", kInputError, correction,
       boxOf(&frmJyudan2::Text2, 1), {}, correctionAdd, correctionCancel},
      // The element number has a range of its own, which names it.
      {"拡幅ﾗｲﾝ（変化点）", "要素番号", "profile_road.qxa", "1e15", QStringLiteral("要素番号の範囲は1から99までです。"),
       widening, {}, wideningCell, {}, buttonOf(&frmKakufuku::Command2, 1)},
      {"拡幅ﾗｲﾝ（変化点）", "要素番号", "profile_road.qxa", "1.5", QStringLiteral("整数値のﾃﾞｰﾀを期待しています。"),
       widening, {}, wideningCell, {}, buttonOf(&frmKakufuku::Command2, 1)},
      {"橋長決定 入力", "道路測点の測点番号", "bridge_length_road.qxa", "1e15",
       QStringLiteral("道路測点の測点番号に正しい数字を入力して下さい。"),
       [](Session& s) -> QWidget* {
         frmpelux* form = bridgeLengthForm(s);
         if (form) form->optAbutDirection[3]->click();
         return form;
       },
       boxOf(&frmpelux::txtCondition, 1), {},
       [](QWidget* w) -> QAbstractButton* { return static_cast<frmpelux*>(w)->command_next; },
       [](QWidget* w) -> QAbstractButton* { return static_cast<frmpelux*>(w)->command_close; }, false,
       QStringLiteral("データが入力されましたが、このまま橋長決定計算を終了してよろしいですか？\r\n"
                      "終了する場合、今回入力した橋長決定計算のデータは無効となります。")},
      // The angle's degrees (three characters) have a range of their own, which names them.
      {"橋長決定 入力", "道路中心線に対する A1側角度（度）", "bridge_length_road.qxa", "9e9",
       QStringLiteral("道路中心線に対する A1側角度は 0ﾟ≦角度＜180ﾟ の範囲で入力して下さい。"),
       [](Session& s) -> QWidget* { return bridgeLengthForm(s); }, boxOf(&frmpelux::txtCondition, 12), {},
       [](QWidget* w) -> QAbstractButton* { return static_cast<frmpelux*>(w)->command_next; },
       [](QWidget* w) -> QAbstractButton* { return static_cast<frmpelux*>(w)->command_close; }, false,
       QStringLiteral("データが入力されましたが、このまま橋長決定計算を終了してよろしいですか？\r\n"
                      "終了する場合、今回入力した橋長決定計算のデータは無効となります。")},
      {"ﾋﾟｯﾁ計算", "起点 測点番号", "bridge_blocks.qxa", "1e15", kInputError, pitch, boxOf(&frmPitch::Text2, 0), {},
       buttonOf(&frmPitch::Command1, 0), buttonOf(&frmPitch::Command1, 1)},
      {"ﾋﾟｯﾁ計算", "終点 測点番号", "bridge_blocks.qxa", "-1e10", kInputError,
       [](Session& s) -> QWidget* {
         frmPitch* form = pitchForm(s);
         if (form) form->Option3[1]->click();
         return form;
       },
       boxOf(&frmPitch::Text2, 1), {}, buttonOf(&frmPitch::Command1, 0), buttonOf(&frmPitch::Command1, 1)},
      // The slope grid of the heights editor has the grid of 縦断線形; its
      // range boxes refuse any text that is no whole number with a beep,
      // the focus kept in them (no box).
      {"横断勾配", "測点番号", "heights.qxa", "1e15", QStringLiteral("整数値のﾃﾞｰﾀを期待しています。"), slopeGrid, {},
       slopeCell, {}, slopeCancel, true, {}, slopeSection},
      {"横断勾配", "勾配有効範囲 起点側 測点番号", "heights.qxa", "1e15", {}, slopeGrid,
       boxOf(&frm_fhOdan1::Text5, 1), {}, slopeOk, slopeCancel, true, {}, slopeSection},
      {"横断勾配", "勾配有効範囲 終点側 測点番号", "heights.qxa", "-3e9", {}, slopeGrid,
       boxOf(&frm_fhOdan1::Text5, 2), {}, slopeOk, slopeCancel, true, {}, slopeSection},
  };
}

// The boxes that take more characters than the card field they store into
// holds (a station number of five columns in a box of ten, "1e5" in a box
// of five): a whole number that the field cannot hold is refused with the
// one box that names the field. Before, 独立ﾗｲﾝ cut its station number and
// section distance to five characters ("123456" stored 12345, "-21474836"
// -2147), and a short text of a value beyond the field ("1e5") ended in
// "確定できません。" alone.
std::vector<WholeBox> narrowFieldBoxes() {
  const auto line = [](Session& s) -> QWidget* { return lineForm(s); };
  const auto breaks = [](Session& s) -> QWidget* { return extensionForm(s, true); };
  const auto ranges = [](Session& s) -> QWidget* { return extensionForm(s, false); };
  const auto lineOk = buttonOf(&frmDokuritu::Command2, 1), lineCancel = buttonOf(&frmDokuritu::Command2, 2);
  const auto extensionOk = buttonOf(&frmFukusoku::Command1, 1), extensionCancel = buttonOf(&frmFukusoku::Command1, 2);
  const auto range = [](const char* field) { return WholeNumberRangeText(QString::fromUtf8(field)); };
  const auto stationNo = boxOf(&frmDokuritu::txtStationParms, 1), section = boxOf(&frmDokuritu::txtStationParms, 2);
  return {
      {"独立ﾗｲﾝ", "測点番号", "profile_road.qxa", "123456", range("測点番号"), line, stationNo, {}, lineOk, lineCancel},
      {"独立ﾗｲﾝ", "測点番号", "profile_road.qxa", "-21474836", range("測点番号"), line, stationNo, {}, lineOk,
       lineCancel},
      {"独立ﾗｲﾝ", "測点番号", "profile_road.qxa", "1e5", range("測点番号"), line, stationNo, {}, lineOk, lineCancel},
      {"独立ﾗｲﾝ", "区間距離", "profile_road.qxa", "123456", range("区間距離"), line, section, {}, lineOk, lineCancel},
      {"独立ﾗｲﾝ", "区間距離", "profile_road.qxa", "-10000", range("区間距離"), line, section, {}, lineOk, lineCancel},
      {"測点拡張設定", "ブレーキ 起点側から見た測点", "profile_road.qxa", "1e5", range("起点側から見た測点番号"), breaks,
       boxOf(&frmFukusoku::txtibstno0, 0), {}, extensionOk, extensionCancel},
      {"測点拡張設定", "ブレーキ 終点側から見た測点", "profile_road.qxa", "-1e4", range("終点側から見た測点番号"), breaks,
       boxOf(&frmFukusoku::txtiestno0, 1), {}, extensionOk, extensionCancel},
      {"測点拡張設定", "有効範囲 起点側", "profile_road.qxa", "2E5", range("起点側測点番号"), ranges,
       boxOf(&frmFukusoku::txtibstno, 1), {}, extensionOk, extensionCancel},
      {"測点拡張設定", "有効範囲 終点側", "profile_road.qxa", "1e5", range("終点側測点番号"), ranges,
       boxOf(&frmFukusoku::txtiestno, 2), {}, extensionOk, extensionCancel},
  };
}

// Each box typed with its text and left for the button that stores: the
// one box of the field, again at a second try, and after the form's
// cancel the data set as it was, with no undo step taken.
void expectRefusedAndNothingStored(const std::vector<WholeBox>& table) {
  for (const WholeBox& c : table) {
    const QString what = QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(c.form), QString::fromUtf8(c.field),
                                                         QString::fromLatin1(c.typed));
    Session s(QString::fromLatin1(c.data));
    const QByteArray before = s.savedDataSet();
    const int steps = s.snapshots();
    QPointer<QWidget> form = c.open(s);
    QVERIFY2(form, qPrintable(what));
    const QString heldBefore = c.held ? c.held() : QString();
    // The one box of the field; a beep alone where the field's refusal is a beep.
    const auto refused = [&s, &c] {
      return c.box.isEmpty() ? s.boxes.shown.empty() && s.boxes.beeps > 0 : s.boxes.texts() == QStringList{c.box};
    };
    const auto restart = [&s] {
      s.boxes.clear();
      s.boxes.beeps = 0;
    };
    restart();
    const QString typed = QString::fromLatin1(c.typed);
    if (c.cell) {
      c.cell(form, typed);
    } else {
      QLineEdit* box = c.field_(form);
      qxtest::typeInto(box, typed);
      QCOMPARE(QApplication::focusWidget(), box);
      // Moving on to store it: the box names the field, and the focus stays.
      qxtest::clickOn(c.store(form));
      QVERIFY2(refused(), qPrintable(what + QStringLiteral(": ") + s.boxes.texts().join('|')));
      QCoreApplication::processEvents();
      QVERIFY2(!c.refusedOnLeaving || QApplication::focusWidget() == box, qPrintable(what + QStringLiteral(": the focus left the box")));
    }
    QVERIFY2(refused(), qPrintable(what + QStringLiteral(": ") + s.boxes.texts().join('|')));
    // Again: the same one box, and still nothing stored.
    if (c.store) {
      restart();
      qxtest::clickOn(c.store(form));
      QVERIFY2(refused(), qPrintable(what + QStringLiteral(" again: ") + s.boxes.texts().join('|')));
    }
    if (c.held) QCOMPARE(c.held(), heldBefore);
    s.boxes.clear();
    if (!c.cancelAsks.isEmpty()) s.boxes.answers.push_back(MsgAnswer::Yes);
    c.cancel(form)->click();
    Session::settle();
    QVERIFY2(s.boxes.texts() == (c.cancelAsks.isEmpty() ? QStringList{} : QStringList{c.cancelAsks}),
             qPrintable(what + QStringLiteral(" cancel: ") + s.boxes.texts().join('|')));
    if (c.held) QCOMPARE(c.held(), heldBefore);
    QVERIFY2(s.savedDataSet() == before, qPrintable(what));
    QCOMPARE(s.snapshots(), steps);
  }
}

}  // namespace

class TestWholeNumberBoxes : public QObject {
  Q_OBJECT

 private slots:
  void aValueBeyondAWholeNumberIsRefusedAndNothingStored() { expectRefusedAndNothingStored(wholeBoxes()); }

  void aNumberItsFieldCannotHoldIsRefusedNeverCut() {
    expectRefusedAndNothingStored(narrowFieldBoxes());
    // The cells of 独立ﾗｲﾝ's element grid: a number pasted wider than its
    // column is stored whole, as the cell shows it. Before, the grid cut it
    // to the column's width, "1.10000000e3" (1100) to "1.10000000" (1.1).
    const struct {
      const char* field;
      int col, row;
      const char* pasted;
      const char* card;  // the line's card in the save after 確定
    } cells[] = {
        {"ライン長", 4, 2, "1.10000000e3", "LINI1                                   0.0       0.0       0.0       1100."},
        {"X", 2, 1, "1.0000000000e+01", "LINI CL   10.            0."},
    };
    for (const auto& c : cells) {
      const QString what = QStringLiteral("独立ﾗｲﾝ %1 %2").arg(QString::fromUtf8(c.field), QString::fromLatin1(c.pasted));
      Session s(QStringLiteral("profile_road.qxa"));
      const int steps = s.snapshots();
      frmDokuritu* form = lineForm(s);
      QVERIFY2(form, qPrintable(what));
      s.boxes.clear();
      form->vaSpread1->pasteText(c.col, c.row, QString::fromLatin1(c.pasted));
      qxtest::clickOn(form->Command2[1]);
      Session::settle();
      QVERIFY2(s.boxes.shown.empty(), qPrintable(what + QStringLiteral(": ") + s.boxes.texts().join('|')));
      const QByteArray saved = s.savedDataSet();
      QVERIFY2(saved.contains(QByteArray(c.card)), qPrintable(what + QStringLiteral(": ") + QString::fromLatin1(saved.left(400))));
      QCOMPARE(s.snapshots(), steps + 1);
    }
  }

  // The page boxes of the result window and of its print dialog hold a page
  // beyond the pages, however far ("1e15"), or between two ("1.5"), as the
  // nearest page, and show the page they take: the result
  // window shows its last page (the fast display beeps for it), the print
  // dialog prints to its last page; no box, and the data set untouched.
  // Before, the result window made 1e15 an integer out of reach and showed
  // page 1.
  void aPageBeyondThePagesIsTheNearestPage() {
    struct PageBox {
      const char* form;
      const char* field;
      const char* typed;
      bool preview;  // the print preview, else the fast display
      // How the page is asked for: 0 ジャンプ, 1 the up-down's ▲.
      int asked;
      int shown;  // -1: the last page
    };
    const PageBox cases[] = {
        {"結果一覧表（逐次表示）", "ページ", "1e15", false, 0, -1},
        {"結果一覧表（逐次表示）", "ページ", "2147483648", false, 0, -1},
        {"結果一覧表（逐次表示）", "ページ", "-1e15", false, 0, 1},
        {"結果一覧表（逐次表示）", "ページ ▲", "1e15", false, 1, -1},
        {"結果一覧表（印刷ﾌﾟﾚﾋﾞｭｰ）", "ページ", "1e15", true, 0, -1},
        {"結果一覧表（印刷ﾌﾟﾚﾋﾞｭｰ）", "ページ", "-9e99", true, 0, 1},
        // A page between whole pages: the nearest (a half to the even one).
        {"結果一覧表（逐次表示）", "ページ", "1.5", false, 0, 2},
        {"結果一覧表（印刷ﾌﾟﾚﾋﾞｭｰ）", "ページ", "1.5", true, 0, 2},
    };
    for (const PageBox& c : cases) {
      const QString what = QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(c.form), QString::fromUtf8(c.field),
                                                           QString::fromLatin1(c.typed));
      Session s(QStringLiteral("profile_road.qxa"));
      const QByteArray before = s.savedDataSet();
      const int steps = s.snapshots();
      frmNewTextEdit* result = ResultWindowOf(*s.window);
      QVERIFY2(result, qPrintable(what));
      result->AtOnceDisplay = c.preview;
      qxtest::ResultSession::writeListing([] {
        QList<QByteArray> lines;
        for (int i = 1; i <= 250; ++i) lines << QByteArray(" L") + QByteArray::number(i).rightJustified(3, '0');
        return lines;
      }());
      s.window->menuItem(QStringLiteral("mnuEditorOpen"))->trigger();
      QCOMPARE(result->PreviewActive(), c.preview);
      const int pages = c.preview ? result->PreviewPrinter()->PageCount() : result->PageTotal();
      QVERIFY2(pages >= 2, qPrintable(what));
      const int wanted = c.shown < 0 ? pages : c.shown;
      s.boxes.clear();
      s.boxes.beeps = 0;
      result->Text2()->setText(QString::fromLatin1(c.typed));
      if (c.asked == 0) {
        result->Command1()->click();
      } else {
        QTest::mouseClick(result->VScroll1()->upButton(), Qt::LeftButton);
      }
      QVERIFY2(s.boxes.shown.empty(), qPrintable(what + QStringLiteral(": ") + s.boxes.texts().join('|')));
      QVERIFY2(result->Text2()->text().trimmed() == QString::number(wanted),
               qPrintable(what + QStringLiteral(": ") + result->Text2()->text()));
      if (c.asked == 0) {
        QCOMPARE(result->Label2(0)->text().trimmed(), QString::number(wanted));
        if (c.preview) {
          QCOMPARE(result->PreviewPrinter()->PreviewPage(), wanted);
        } else {
          QCOMPARE(result->CurrentPage(), wanted);
          // The beep says a page beyond the pages.
          const double typed = QString::fromLatin1(c.typed).toDouble();
          QVERIFY((s.boxes.beeps > 0) == !(typed >= 1 && typed <= pages));
          // 120 lines a page: the 250 lines fill three.
          const QString first = QStringLiteral("L%1\n").arg(120 * (wanted - 1) + 1, 3, 10, QLatin1Char('0'));
          QVERIFY2(result->Text1()->toPlainText().startsWith(first), qPrintable(what));
        }
      }
      QVERIFY2(s.savedDataSet() == before, qPrintable(what));
      QCOMPARE(s.snapshots(), steps);
    }

    // The print dialog over pages 1 to 12: the box left, then "印刷".
    const struct {
      const char* field;
      int box;
      const char* typed;
      int first, last;
    } printCases[] = {
        {"印刷範囲 開始ページ", 0, "1e15", 12, 12},
        {"印刷範囲 終了ページ", 1, "9e99", 1, 12},
        {"印刷範囲 終了ページ", 1, "-1e9", 1, 1},
        {"印刷範囲 開始ページ", 0, "1.5", 2, 12},
        {"印刷範囲 終了ページ", 1, "2.5", 1, 2},
        {"印刷範囲 終了ページ", 1, "7.6", 1, 8},
        {"印刷範囲 開始ページ", 0, "ab", 1, 12},
    };
    for (const auto& c : printCases) {
      const QString what = QStringLiteral("印刷 %1 %2").arg(QString::fromUtf8(c.field), QString::fromLatin1(c.typed));
      qxtest::MessageRecorder boxes;
      int printedFirst = -1, printedLast = -1, printedType = -1;
      auto* dialog = new frmPrintDlg(nullptr);
      dialog->StartPage = 1;
      dialog->EndPage = 12;
      connect(dialog, &frmPrintDlg::PrintStart, this, [&](int16_t t, int16_t f, int16_t l) {
        printedType = t;
        printedFirst = f;
        printedLast = l;
      });
      QString shownFirst, shownLast;
      qxtest::WhenShown<frmPrintDlg>([&](frmPrintDlg& shown) {
        qxtest::showActive(&shown);
        qxtest::typeInto(shown.txtPage(c.box), QString::fromLatin1(c.typed));
        // The box left.
        shown.optRange(2)->setFocus();
        shownFirst = shown.txtPage(0)->text();
        shownLast = shown.txtPage(1)->text();
        qxtest::clickOn(shown.cmdPrint());
      });
      dialog->ShowModal();
      QVERIFY2(boxes.shown.empty(), qPrintable(what + QStringLiteral(": ") + boxes.texts().join('|')));
      QCOMPARE(shownFirst, QString::number(c.first));
      QCOMPARE(shownLast, QString::number(c.last));
      QCOMPARE(printedType, 2);
      QCOMPARE(printedFirst, c.first);
      QCOMPARE(printedLast, c.last);
    }
  }
};

QTEST_MAIN(TestWholeNumberBoxes)
#include "test_whole_number_boxes.moc"
