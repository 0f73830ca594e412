#pragma once
// The program on the DXF sheet road, with the forms the DXF tests open from
// its menus; the windows a test leaves open are closed with it.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include <functional>

#include <QTableWidget>
#include <QTest>

#include "all_forms.h"
#include "bridgelength/frm_block_select.h"
#include "dxfsettings/frm_generaldetail.h"
#include "dxfsettings/frm_tabledetail.h"
#include "foundation/per_block_dialog.h"
#include "foundation/spread_grid.h"
#include "definition_session.h"
#include "dxfsettings/frm_dxffile.h"
#include "mainwindow/mdi_form1.h"

namespace qxtest {

struct DxfSession : DefinitionSession {
  explicit DxfSession(const std::function<void()>& prepare = {})
      : DefinitionSession(qxgui::RegisterAllForms, QStringLiteral("dxf_sheet.qxa"), prepare) {}
  // Another data file of the test data folder, the automatic redraw
  // switched on or off; the boxes of the opening forgotten.
  DxfSession(const QString& dataFile, bool redraw) : DefinitionSession(qxgui::RegisterAllForms, dataFile) {
    setRedraw(redraw);
    boxes.clear();
  }
  ~DxfSession() { closeOpenWindows(); }
  qxgui::FRM_DXFFILE* openDxf() {
    return qobject_cast<qxgui::FRM_DXFFILE*>(
        openFromMenu(QStringLiteral("mnu_writedxffile"), QStringLiteral("FRM_DXFFILE")));
  }
  // "寸度表詳細設定", then the block of row `row` (1 the basic block) of the
  // block selection and ﾌﾞﾛｯｸ選択.
  qxgui::frm_tabledetail* openTableDetail(qxgui::FRM_DXFFILE* dxf, int row) {
    clickOn(dxf->Command2[2]);
    qxgui::frmBlockSelect* select = shown<qxgui::frmBlockSelect>();
    if (!select) return nullptr;
    QTableWidget* view = select->vaSpread1->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row - 1, 2)).center());
    clickOn(select->Command1[1]);
    auto* form = qobject_cast<qxgui::frm_tabledetail*>(qxgui::OpenPerBlockDialog(QStringLiteral("frm_tabledetail")));
    if (form) showActive(form);
    return form;
  }
};

// "用紙ｻｲｽﾞ設定" of the DXF dialog: the paper `name` chosen, 確定; false
// when the dialog did not open, does not offer it, or shows it already.
inline bool ChoosePaper(qxgui::FRM_DXFFILE* dxf, const QString& name) {
  clickOn(dxf->Command2[0]);
  auto* form = DefinitionSession::shown<qxgui::frm_generaldetail>();
  if (!form) return false;
  const int paper = form->Combo1->findText(name, Qt::MatchStartsWith);
  if (paper < 0 || form->Combo1->currentIndex() == paper) return false;
  form->Combo1->setCurrentIndex(paper);
  clickOn(form->Command1[1]);
  return !DefinitionSession::shown<qxgui::frm_generaldetail>();
}

// "用紙ｻｲｽﾞ設定" of the DXF dialog: 縦, 確定; false when the dialog did not
// open or shows 縦 already.
inline bool ChoosePortrait(qxgui::FRM_DXFFILE* dxf) {
  clickOn(dxf->Command2[0]);
  auto* form = DefinitionSession::shown<qxgui::frm_generaldetail>();
  if (!form || form->Option2[2]->isChecked()) return false;
  form->Option2[2]->click();
  clickOn(form->Command1[1]);
  return !DefinitionSession::shown<qxgui::frm_generaldetail>();
}

// "寸度表詳細設定" of the basic block confirmed as it opened, or with the
// table's form turned to `tableForm` (1 "ｸﾛｽ名横", 2 "ﾗｲﾝ名横"); false
// when the form is shown already.
inline bool ConfirmBasicTable(DxfSession& s, qxgui::FRM_DXFFILE* dxf, int tableForm = 0) {
  qxgui::frm_tabledetail* form = s.openTableDetail(dxf, 1);
  if (!form) return false;
  if (tableForm != 0) {
    QRadioButton* option = form->Option1[std::size_t(tableForm)];
    if (option->isChecked()) return false;
    // Clicked on its mark, as a wide option takes a click only there.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(option->height() / 2, option->height() / 2));
    if (!option->isChecked()) return false;
  }
  clickOn(form->Command1[1]);
  DefinitionSession::settle();
  return !DefinitionSession::shown<qxgui::frm_tabledetail>();
}

}  // namespace qxtest
