#pragma once
// Small procedures every form leans on: centring forms, the test whether a
// form is open, names in the plan view's table, temporary files, the two
// hand-over globals, the scale text, the insert position in a station list
// and fresh names for lines and crosses.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QLineEdit;
class QMargins;
class QRect;
class QWidget;

namespace qxgui {

// An MDI child is centred in the main window's client area, any other form on the screen.
void CenterForm(QWidget* form);
// Centres the form in the main window's client area whatever its kind.
void CenterInMdi(QWidget* form);
// The frame the window system puts round a window: its own once it has one,
// else that of the main window (one window system dresses both), so that a
// window is placed as it will show before it is shown.
QMargins WindowFrameMargins(const QWidget* window);
// The form's window with its frame moved into the main window's client area
// (below the menu bar and the tool bar) by as little as it takes; one larger
// than the area keeps its top-left corner in it. A window shown but not yet
// framed by the window manager is placed with the main window's frame and
// once more when its own frame is known.
void KeepInClientArea(QWidget* form);
// A closing form hands the focus back to the window (the main window): the
// window system is asked to activate it, and the program takes it as the
// active window at once, so that its active look is painted in the same pass
// as whatever the closing step changes in it (the view after a stored edit),
// not in a pass of its own once the window system answers. Not while a
// popup or another modal window than the closing form is open: that keeps
// the focus.
void HandFocusBack(QWidget* window, const QWidget* closing);
// The main window's client area on the screen (the screen's available area
// without a main window).
QRect ClientAreaOnScreen();
// Pixels per twip of a form laid out in twips: a screen twip, or more where
// the font in use is taller than the line of 180 twips the layout was made
// for, so that no caption is cut off.
double FormPixelsPerTwip(const QWidget* form);
// A control placed where a form's design puts it, in twips (left, top,
// width, height), on a form of pixelsPerTwip; width 0 keeps the control's
// own size (a label's text).
struct TwipsRect {
  int left = 0, top = 0, width = 0, height = 0;
};
void PlaceInTwips(QWidget* control, double pixelsPerTwip, const TwipsRect& at);
// -1 when an open form bears exactly that name, else 0.
int IsFormLoaded(const QString& formName);
// True while a form is open: shown, or hidden and still open (a form that a
// dialog of its own hides until that dialog closes). A form deleted on close
// loses Qt::WA_DeleteOnClose as it closes; a kept instance without that
// attribute counts only while shown.
bool IsOpenForm(const QWidget* form);
// The first entry i (1-based) of itemNames whose first 5 bytes, right-trimmed,
// equal the name right-trimmed; -999 when there is none. Only the first
// itemCount entries are searched.
void FindViewNameIndex(int16_t& index, const QString& name, const QStringList& itemNames, int itemCount);

// The private temporary folder (with a trailing '/'); the empty text after
// the box "テンポラリディレクトリ名を取得できない" when there is none.
QString GetTempFolder();
// A new, empty file "qxa<unique>.TMP" in the temporary folder; its path, or
// the empty text after a box when it cannot be made.
QString MakeTempFileName();

// A file saved whole: written beside its name, every write checked, flushed
// to disk and renamed into its place; where the folder forbids a new file,
// the file itself is written and its old bytes written back on failure.
// Either way a failed save (a full disk too) leaves the old file as it was
// and no temporary file. A new file gets the user's usual permissions (the
// umask), a file replaced keeps its own. False when it cannot be written.
bool SaveWholeFile(const QString& path, const QByteArray& bytes);

// A text box as wide as chars half-width characters of its font, with its
// frame and margins.
void FitBoxWidth(QLineEdit* box, int chars);
// The length limit of a box, in characters, for what the user types, pastes
// or drops into it. A text the program writes (a loaded value) is kept whole
// however long it is, where QLineEdit's own maximum length would cut it; the
// user may then shorten or replace such a text but not lengthen it. A
// validator the box has already is kept and asked as well.
void LimitTyping(QLineEdit* box, int chars);

// LastInputControl := the focused control of the active form.
void SaveActiveControl();
// Clears the pending flag of PickedName.
void ClearPickedName();
// A name box gets the focus: it takes a pending picked name (its blanks
// trimmed) and becomes the last input control.
void TakePickedName(QLineEdit* box);

// The denominator of the plan view's scale as text: 56700 twips per metre at
// 1:1 divided by the view's twips per metre, "#,###,###,###" from 1 up, else
// "0.##".
QString getscalefromperscale(float viewPerScale);

// b when b is greater (less) than a, else a: equal values give the first.
template <typename T>
T MaxOf(const T& a, const T& b) { return b > a ? b : a; }
template <typename T>
T MinOf(const T& a, const T& b) { return b < a ? b : a; }

// Where a station row goes in a list ordered by station value and second key
// (values and keys 1-based in entries 0 .. count-1): i to insert before entry
// i, count + 1 to append, -i when entry i has the same station and key, 0
// for an empty list.
int16_t FindInsertPos(const QStringList& values, const QStringList& keys, int16_t count, const QString& value,
                      const QString& key);

// Fills names 1 to n with fresh line names "~0000", "~0001", … that no stored
// line bears (crosses: "|0000", …). names is re-created with entries 0 to n
// when it holds fewer; entries after the last free name stay empty.
void MakeUniqLIneName(std::vector<QString>& names, int32_t n);
void MakeUniqCrosName(std::vector<QString>& names, int32_t n);

}  // namespace qxgui
