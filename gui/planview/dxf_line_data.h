#pragma once
// The per-line drawing information of the plan view's lines and crosses
// (show flag and line style, colour, display stops, name-label position,
// coordinate calculation and DXF table settings) moved to and from the
// library, entry i belonging to line i of the line store.
#include <QByteArray>

#include <cstdint>
#include <string>
#include <unordered_set>

namespace qxgui {

// Stores the drawing information of every line of the store that the data
// set has (PUTDXFINFO250), each entry of the library that no line of the
// store stands for kept in its place with its settings (the lines of
// another block than the plan shows) but for those of names that have left
// the data set since the last store. 0, or -1 when the library refused it.
int32_t put_dxfdata();
// The boxes get_dxfdata shows: both; none; or the library's failure alone,
// where a data set without lines is met as any other (the plan view's
// refresh): it has no entry, which is no fault.
enum class EntryBoxes { All, None, FailureOnly };
// Reads it back into the store's display state (GETDXFINFO250): each line
// takes the entry of its name (the n-th line of a name the n-th entry). 0;
// -1 after "ﾗｲﾝ情報取得関数ｴﾗｰ" when the library fails, or after
// "作図ﾗｲﾝ情報がありません。" when it holds no entry (the display state is
// then unchanged); the boxes as `boxes` asks. count, when given, receives
// the library's entry count.
int32_t get_dxfdata(int32_t* count = nullptr, EntryBoxes boxes = EntryBoxes::All);
// The lines of the store whose names were none of `namesBefore` (trimmed;
// the lines a redraw brings in, another block's after its calculation) take
// the library's entries of their names and the table pairs kept, as
// get_dxfdata and TakeKeptTablePairs do for every line, where the redraw
// keeps the state of the lines it had.
void TakeEntriesOfNewLines(const std::unordered_set<std::string>& namesBefore);
// The table group and order of each entry as a data file stores them (its
// "%ATRI" lines) taken into the store's display state, each line by its
// name: a data set read back keeps the pair it was saved with, not the one
// a refresh for its block has renewed since.
void TakeStoredTablePairs(const QByteArray& dataFile);
// The same pairs kept for the entries that the store does not show, which
// the next store keeps as the file holds them.
void KeepStoredTablePairs(const QByteArray& dataFile);
// The pairs kept (as the data file read or the last store of the entries
// holds them) taken into the store's lines of their names.
void TakeKeptTablePairs();
// Stores the table group and order of every line of the store into the
// output ranges of the library's current block (PUTDXFINFO330). 0, or -1.
int32_t put_dxfdata330();

}  // namespace qxgui
