#pragma once
// The per-line drawing information of the plan view's lines and crosses
// (show flag and line style, colour, display stops, name-label position,
// coordinate calculation and DXF table settings) moved to and from the
// library, entry i belonging to line i of the line store.
#include <QByteArray>

#include <cstdint>

namespace qxgui {

// Stores the drawing information of every line of the store (PUTDXFINFO250).
// 0, or -1 when the library refused it.
int32_t put_dxfdata();
// Reads it back into the store's display state (GETDXFINFO250): entry i of
// the library is taken as line i. 0; -1 after "ﾗｲﾝ情報取得関数ｴﾗｰ" when the
// library fails, or after "作図ﾗｲﾝ情報がありません。" when it holds no entry
// (the display state is then unchanged). count, when given, receives the
// library's entry count.
int32_t get_dxfdata(int32_t* count = nullptr);
// The table group and order of each entry as a data file stores them (its
// "%ATRI" lines, entry i on the i-th drawing-entry line) taken into the
// store's display state: a data set read back keeps the pair it was saved
// with, not the one a refresh for its block has renewed since.
void TakeStoredTablePairs(const QByteArray& dataFile);
// Stores the table group and order of every line of the store into the
// output ranges of the library's current block (PUTDXFINFO330). 0, or -1.
int32_t put_dxfdata330();

}  // namespace qxgui
