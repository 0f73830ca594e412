#pragma once
// From a name to its definition dialog (module GLOBAL): GetDataKind asks the
// library what defines the name and reduces the answer to the DataKind;
// OpenDefinitionForm opens a new instance of that kind's dialog with the name
// handed over through PickedName. The dialogs register themselves by kind.
#include <QString>

#include <cstdint>

#include "foundation/gui_state.h"

class QWidget;

namespace qxgui {

// No kind was determined.
inline constexpr int16_t kNoDataKind = -999;

// The DataKind of the library's answer for a name (list 1 line, 2 cross; the
// item kind of the defining item; its construction or widening type): 1 with
// kind set (-999 for an item without a dialog of its own), or -1 with the
// message (the name as passed followed by the reason).
int16_t DataKindOf(int32_t list, int32_t itemKind, int32_t type, const QString& name, int16_t& kind,
                   QString& message);
// The same through GETKIND; a name the data set does not hold gives
// "<name> はﾗｲﾝではありません。".
int16_t GetDataKind(int16_t& kind, const QString& name, QString& message);

// Registers the dialog of a DataKind (1 to 41). The factory of kinds 1 and 4
// (frmDokuritu) sets the new instance's IP_Disp to 0 before anything else;
// only the line dialogs take a ParentForm, which they hide while they are
// open. A dialog registered with DialogOwner::MainWindow (the crosses) is
// always owned by the main window and gets no ParentForm, whatever the
// caller passes.
void RegisterDefinitionDialog(int16_t kind, DefinitionDialogFactory factory,
                              DialogOwner owner = DialogOwner::Caller);
// Whether a dialog is registered for the kind (callers that offer a command
// only where it leads somewhere).
bool HasDefinitionDialog(int16_t kind);
// Opens a new instance of the kind's dialog, modeless, owned by parent (see
// DialogOwner) or by the main window, with the name (cut or filled to 5
// characters) pending in PickedName and to be shown without asking; 1, or
// -1 after "ﾗｲﾝ・ｸﾛｽ名に対応するﾃﾞｰﾀが未入力です。" when the kind has no dialog.
// `element`: of a bent girder line, the element (from 1) to show; 0 the
// first of the dialog's kind.
int16_t OpenDefinitionForm(int16_t kind, const QString& name, QWidget* parent, int32_t element = 0);
// The DataKind of an additional line's kind (GsetKind); false for none.
bool GsetDataKind(int32_t gsetKind, int16_t& kind);

}  // namespace qxgui
