/*
 * Picks a sentence from a fixed table by item kind and construction kind, and shows it with the
 * line's name in a message box. The table is searched from the top and the first fitting row ends
 * the search. An item kind that is not listed shows nothing.
 */
#include "store/kind_messages.h"

#include "base/cp932.h"
#include "base/fixcol.h"
#include "base/message_hook.h"

namespace qx {

namespace {

// Marks a table row that fits whatever construction kind is asked for.
constexpr int32_t kAnyConstruction = -1;

// The texts are kept in UTF-8 and converted to CP932 only when shown; the name is put between them
// unconverted.
struct KindMessage {
  int32_t itemKind;
  int32_t constructionKind;  // kAnyConstruction: every other construction kind
  const char* text;
};

// The first row that matches wins: the rows of one item kind end with its "any" row.
constexpr KindMessage kKindMessages[] = {
    {57, kAnyConstruction, "はIP摺り付けラインです。"},
    {3, kAnyConstruction, "は独立ラインです。"},
    {5, kAnyConstruction, "は従属ラインです。"},
    {7, kAnyConstruction, "は非常駐車帯ラインです。"},
    {21, 0, "は複数同時設定された桁ラインです。"},
    {21, 1, "は２クロス上移動で設定された桁ラインです。"},
    {21, 2, "は２クロス上移動で設定された桁ラインです。"},
    {21, 3, "は平行移動で設定された桁ラインです。"},
    {21, 4, "は１クロス上移動で設定された桁ラインです。"},
    {21, 5, "は                          桁ラインです。"},
    {21, 6, "は交点を結んで設定された桁ラインです。"},
    {21, 7, "は基準ラインに平行に設定された桁ラインです。"},
    {21, 8, "は２クロス上＠割で設定された桁ラインです。"},
    {21, 9, "は接線交角で回転して設定された桁ラインです。"},
    {21, 11, "は２ラインを結合して設定された桁ラインです。"},
    {21, 12, "は折線で設定された桁ラインです。"},
    {21, 13, "は外郭線で設定された桁ラインです。"},
    {21, 14, "は３点指定円弧で設定された桁ラインです。"},
    {21, kAnyConstruction, "は桁ラインです。"},
    {22, 0, "は複数同時設定されたクロスです。"},
    {22, 1, "は１ライン上移動で設定されたクロスです。"},
    {22, 2, "は１ライン上比率で設定されたクロスです。"},
    {22, 3, "は２ライン上移動で設定されたクロスです。"},
    {22, 4, "は２ライン上比率で設定されたクロスです。"},
    {22, 5, "は交点からの法線を平行移動したクロスです。"},
    {22, 6, "は平行移動で設定されたクロスです。"},
    {22, 7, "は１ライン上＠割で設定されたクロスです。"},
    {22, 8, "はクロス間＠割で設定されたクロスです。"},
    {22, 9, "は２ライン上＠割で設定されたクロスです。"},
    {22, 10, "は２ラインの交点に移動して設定されたクロスです。"},
    {22, 11, "は弦からの最大シフト位置に移動して設定されたクロスです。"},
    {22, 21, "は２点の座標で設定されたクロスです。"},
    {22, 22, "は１点から垂線を下ろして設定されたクロスです。"},
    {22, 23, "は測点距離で設定されたクロスです。"},
    {22, 24, "は弦長移動で設定されたクロスです。"},
    {22, 25, "は接線交角で回転して設定されたクロスです。"},
    {22, 26, "は基準ラインとの交点で設定されたクロスです。"},
    {22, 27, "は基準クロスに平行に設定されたクロスです。"},
    {22, kAnyConstruction, "クロスです。"},
    {60, kAnyConstruction, "は複数ラインを合成したラインです。"},
    {61, kAnyConstruction, "は橋長計算で設定したラインです。"},
};

}  // namespace

// Kind 21 with construction 3 stops at its own row. Construction 10 has none, so the search runs
// on to the general row of kind 21. A general row placed above the specific ones would hide them.
void dkindmsg(std::string_view name5, int32_t itemKind, int32_t constructionKind) {
  for (const KindMessage& row : kKindMessages) {
    if (row.itemKind != itemKind) continue;
    if (row.constructionKind != constructionKind && row.constructionKind != kAnyConstruction) continue;
    // Crosses too are introduced as "ライン".
    showMessage(kLibraryTitle, cp932("ライン") + fixcol::padText(name5, 5) + cp932(row.text),
                MessageIcon::Exclamation);
    // Without this return, the general row of the same kind would show a second box.
    return;
  }
}

}  // namespace qx
