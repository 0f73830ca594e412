/*
 * Lets the user choose whether lines and crosses are drawn with stops and whether these are worked
 * out exactly. The constructor loads the boxes from the stored state, and nothing is written back
 * until the confirm button runs Command1_Click(1). That stores the choices, hands them to the
 * library, redraws the view if it qualifies and then records one change step. Cancelling and
 * Escape share the path that only closes, and closeEvent cleans up after either.
 */
#include "viewtools/frm_calc_category_option.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/busy_cursor.h"
#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/run_time_error.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "planview/crip.h"
#include "planview/dxf_line_data.h"
#include "planview/plan_view_state.h"
#include "viewtools/view_tools_state.h"

namespace qxgui {

frm_CalcCategory_option::frm_CalcCategory_option(QWidget* owner) : QDialog(owner, Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frm_CalcCategory_option"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("ﾗｲﾝ･ｸﾛｽ表示線止め"));
  Check2 = new QCheckBox(QStringLiteral("更新毎に計算し正確に表示する"), this);
  auto* frame = new QGroupBox(QStringLiteral("指定対象"), this);
  auto* targets = new QVBoxLayout(frame);
  Check1[1] = new QCheckBox(QStringLiteral("ライン"), frame);
  Check1[2] = new QCheckBox(QStringLiteral("クロス"), frame);
  targets->addWidget(Check1[1]);
  targets->addWidget(Check1[2]);
  Command1[1] = new QPushButton(QStringLiteral("確定"), this);
  Command1[2] = new QPushButton(QStringLiteral("取消"), this);
  Command1[1]->setDefault(true);
  // Without this the cancel button would become the default while it has the focus, and Enter
  // would cancel.
  Command1[2]->setAutoDefault(false);
  auto* grid = new QGridLayout(this);
  grid->addWidget(Check2, 0, 0, 1, 2);
  grid->addWidget(frame, 1, 0, 2, 1);
  grid->addWidget(Command1[1], 1, 1);
  grid->addWidget(Command1[2], 2, 1);
  // clicked is sent for user actions only, so the setChecked calls below and in the handler do not
  // run Check2_Click.
  connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
  for (int i : {1, 2}) connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  setFixedSize(sizeHint());
  CenterForm(this);
  const PlanViewState& s = PlanView();
  Check1[1]->setChecked(s.DrawStopLines != 0);
  Check1[2]->setChecked(s.DrawStopCrosses != 0);
  Check2->setChecked(ExactStopsAsSet() == -1);
}

void frm_CalcCategory_option::Check2_Click() {
  // Exact stops of nothing: both targets come on with the switch.
  if (Check2->isChecked() && !Check1[1]->isChecked() && !Check1[2]->isChecked()) {
    Check1[1]->setChecked(true);
    Check1[2]->setChecked(true);
  }
}

void frm_CalcCategory_option::Command1_Click(int index) {
  {
    // Lives in the inner block, so the busy pointer is gone before the dialog closes.
    BusyCursor busy;
    if (index == 1) {
      PlanViewState& s = PlanView();
      // Kept as local variables because the library takes their addresses, and they are needed
      // again after the redraw.
      int32_t lines = Check1[1]->isChecked() ? 1 : 0, crosses = Check1[2]->isChecked() ? 1 : 0;
      s.DrawStopLines = lines;
      s.DrawStopCrosses = crosses;
      qx().PUTLINEDRAWMODE(&lines, &crosses);
      SetExactStops(Check2->isChecked() ? -1 : 0);
      // A refused hand-over has said why; the dialog stays with its choices.
      if (put_dxfdata() < 0) return;
      MDIForm1* main = MDIForm1::instance();
      // Redraws only when automatic redrawing is on and the view has already been drawn; the
      // choices are stored either way.
      if (main && main->AutoRedrawFlag() == -1 && s.ViewDrawn == -1) {
        // The step is the change as stored, after the words are back.
        UndoRecordingOff noStep(main);
        if (lines != 0 || crosses != 0) {
          draw_imageview(1, 0);
        } else {
          // The stops are worked out with both words on; the words stored
          // afterwards are (0, 0).
          int32_t on = 1, alsoOn = 1;
          // Separate variables, so that lines and crosses still hold 0 for the call that puts the
          // chosen words back.
          qx().PUTLINEDRAWMODE(&on, &alsoOn);
          draw_imageview(1, 0);
          qx().PUTLINEDRAWMODE(&lines, &crosses);
        }
      }
      // Outside the redraw's block: noStep has ended by now, and the step is taken even when
      // nothing was redrawn.
      MDIForm1::PutChangeStep();
    }
  }
  close();
}

// Sends Escape through close(), so that closeEvent runs as it does for the buttons.
void frm_CalcCategory_option::reject() { Command1_Click(2); }

void frm_CalcCategory_option::closeEvent(QCloseEvent* event) {
  guiState().lastInputControl = nullptr;
  ClearPickedName();
  if (MDIForm1* main = MDIForm1::instance()) main->activateWindow();
  event->accept();
}

void RegisterDrawStops(MDIForm1& window) {
  window.registerDialog(QStringLiteral("mun_CalcCategory"), [&window](QWidget* owner) {
    try {
      // Opened anew each time: it always shows the stored values.
      if (QWidget* open = viewToolsState().drawMode) {
        // close() runs closeEvent, but WA_DeleteOnClose only schedules the deletion; the delete
        // removes the old dialog at once, before the new one is built.
        open->close();
        delete open;
      }
      auto* dialog = new frm_CalcCategory_option(owner);
      viewToolsState().drawMode = dialog;
      dialog->show();
    } catch (const RunTimeError& error) {
      // Running out of memory is passed on to the caller, while other errors are reported here and
      // end the command.
      if (error.number == RunTimeError::kOutOfMemory) throw;
      ReportError(error, &window, QStringLiteral("mun_CalcCategory_Click"));
    } catch (const std::bad_alloc&) {
      throw;
    } catch (...) {
      ReportError(RunTimeError::current(), &window, QStringLiteral("mun_CalcCategory_Click"));
    }
  });
}

}  // namespace qxgui
