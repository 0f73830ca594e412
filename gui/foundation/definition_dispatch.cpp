/*
 * Turns the library's answer about a name into a small dialog kind and opens the dialog registered
 * under that kind. GetDataKind queries the library and passes the raw codes to DataKindOf, which
 * needs no library call itself. The kind then indexes the dialog table in guiState(), so dialogs
 * have to be registered before OpenDefinitionForm can find them. The name itself travels
 * separately, through the shared PickedName record.
 */
#include "foundation/definition_dispatch.h"

#include <QApplication>
#include <QWidget>

#include "foundation/busy_cursor.h"
#include "foundation/call_layer.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"

namespace qxgui {
namespace {

// Item kinds of the defining items (the codes of their card tags).
constexpr int32_t kItemLINI = 3, kItemLIND = 5, kItemCORR = 7, kItemGSET = 21, kItemCSET = 22, kItemLIIP = 57,
                  kItemCMPS = 60, kItemCROS = 61, kItemPATN = 76;

struct TypeKind {
  int32_t type;
  int16_t kind;
};
// GSET types 13 and 14 give 39 and 38 (the outline and the three-point arc); type 10 has no kind.
constexpr TypeKind kGsetKinds[] = {{1, 6},   {2, 7},   {3, 8},   {4, 9},   {5, 10},  {6, 11},  {7, 12},
                                   {8, 13},  {9, 14},  {11, 34}, {12, 37}, {13, 39}, {14, 38}, {15, 41}};
// Types 12 to 20 have no row, so they count as undefined; type 21 gives kind 26.
constexpr TypeKind kCsetKinds[] = {{1, 16},  {2, 17},  {3, 18},  {4, 19},  {5, 20},  {6, 21},
                                   {7, 22},  {8, 23},  {9, 24},  {10, 25}, {11, 35}, {21, 26},
                                   {22, 27}, {23, 28}, {24, 29}, {25, 30}, {26, 31}, {27, 32}};

// On a miss `kind` is left as the caller had it, so DataKindOf's preset kNoDataKind survives an
// unknown type.
template <size_t N>
bool kindOfType(const TypeKind (&table)[N], int32_t type, int16_t& kind) {
  for (const TypeKind& entry : table) {
    if (entry.type == type) {
      kind = entry.kind;
      return true;
    }
  }
  return false;
}

// Null when no top-level widget carries that object name; the dialog is then created without an
// owner.
QWidget* mainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String("MDIForm1")) return widget;
  }
  return nullptr;
}

constexpr int kPickedNameCharacters = 5;

}  // namespace

int16_t DataKindOf(int32_t list, int32_t itemKind, int32_t type, const QString& name, int16_t& kind,
                   QString& message) {
  kind = kNoDataKind;
  message.clear();
  if (list == 1) {
    switch (itemKind) {
      case kItemLINI: kind = 1; break;
      // Any type other than 1 or 2 keeps kNoDataKind but still returns 1: the name is valid, it
      // just has no dialog.
      case kItemLIND:
        if (type == 1) kind = 40;
        if (type == 2) kind = 2;
        break;
      case kItemCORR: kind = 3; break;
      case kItemGSET:
        if (!kindOfType(kGsetKinds, type, kind)) {
          message = name + QStringLiteral(" は未定義のﾗｲﾝ設定ﾀｲﾌﾟです。");
          return -1;
        }
        break;
      case kItemLIIP: kind = 4; break;
      case kItemCMPS: kind = 5; break;
      case kItemCROS: kind = 33; break;
      case kItemPATN: kind = 36; break;
      default: break;
    }
    return 1;
  }
  // In the cross list only two item kinds lead to a dialog; the rest return 1 with kNoDataKind.
  if (list == 2) {
    if (itemKind == kItemCSET) {
      if (!kindOfType(kCsetKinds, type, kind)) {
        message = name + QStringLiteral(" は未定義のｸﾛｽ設定ﾀｲﾌﾟです。");
        return -1;
      }
    } else if (itemKind == kItemPATN) {
      kind = 36;
    }
    return 1;
  }
  message = name + QStringLiteral(" はﾗｲﾝでもｸﾛｽでもありません。");
  return -1;
}

int16_t GetDataKind(int16_t& kind, const QString& name, QString& message) {
  kind = kNoDataKind;
  message.clear();
  TextArg field = TextArg::name(name);
  int32_t list = 0, itemKind = 0, type = 0;
  // The order matters: without a bound library the left side is already true and GETKIND is not
  // called. Both cases give the same message.
  if (!LibraryBound() || qx().GETKIND(field.data(), &list, &itemKind, &type) < 0) {
    message = name + QStringLiteral(" はﾗｲﾝではありません。");
    return -1;
  }
  return DataKindOf(list, itemKind, type, name, kind, message);
}

// A kind outside 1 to size - 1 is ignored without a message. Registering a kind again replaces its
// entry.
void RegisterDefinitionDialog(int16_t kind, DefinitionDialogFactory factory, DialogOwner owner) {
  auto& dialogs = guiState().definitionDialogs;
  if (kind >= 1 && kind < static_cast<int16_t>(dialogs.size()))
    dialogs[static_cast<size_t>(kind)] = {std::move(factory), owner};
}

// The range test comes first because it guards the index; an entry with an empty factory counts as
// not registered.
bool HasDefinitionDialog(int16_t kind) {
  const auto& dialogs = guiState().definitionDialogs;
  return kind >= 1 && kind < static_cast<int16_t>(dialogs.size()) && dialogs[static_cast<size_t>(kind)].factory;
}

bool GsetDataKind(int32_t gsetKind, int16_t& kind) { return kindOfType(kGsetKinds, gsetKind, kind); }

int16_t OpenDefinitionForm(int16_t kind, const QString& name, QWidget* parent, int32_t element) {
  if (!HasDefinitionDialog(kind)) {
    ShowMessage(QString(), QStringLiteral("ﾗｲﾝ・ｸﾛｽ名に対応するﾃﾞｰﾀが未入力です。"), MsgIcon::Exclamation);
    return -1;
  }
  const DefinitionDialog& entry = guiState().definitionDialogs[static_cast<size_t>(kind)];
  if (entry.owner == DialogOwner::MainWindow) parent = nullptr;
  // `owner` falls back to the main window while `parent` may stay null, so the factory can tell a
  // real calling form from the fallback.
  QWidget* owner = parent ? parent : mainWindow();
  QWidget* dialog = entry.factory(owner, parent);
  if (!dialog) return -1;
  // Filled in before show(), so that the name is waiting when the dialog's first box gets the
  // focus. A factory that returns null leaves the previous pick untouched. "AB" is handed over as
  // "AB" and three blanks.
  PickedName& picked = guiState().pickedName;
  picked.name = name.left(kPickedNameCharacters).leftJustified(kPickedNameCharacters, QLatin1Char(' '));
  picked.pending = true;
  picked.noAsk = true;
  picked.element = element;
  // The dialogs set the normal pointer again when they are activated.
  SetBusyCursor(11);
  dialog->show();
  return 1;
}

}  // namespace qxgui
