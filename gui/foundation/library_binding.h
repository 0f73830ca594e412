#pragma once
// The binding of the calculation library libQX420.so. The GUI links nothing
// of the library: the start-up loads the file beside the program by its
// absolute path and resolves, once, every export it declares. Each entry
// point is typed by its declaration in qx420.h, so a change of an export's
// arguments shows at compile time here and in every caller.
//
// Calls go through qx(): qx().GETKIND(name, &list, &item, &type).
#include <QByteArray>
#include <QString>

#include <cstdint>

#include "foundation/export_list.h"
#include "qx420.h"

namespace qxgui {

// The names of the list, in its order.
inline constexpr const char* kBoundExportNames[] = {
#define QX_EXPORT_NAME(name) #name,
    QX_GUI_EXPORTS(QX_EXPORT_NAME)
#undef QX_EXPORT_NAME
};

// The resolved entry points, null until the library is bound.
struct LibraryExports {
#define QX_EXPORT_POINTER(name) decltype(&::name) name = nullptr;
  QX_GUI_EXPORTS(QX_EXPORT_POINTER)
#undef QX_EXPORT_POINTER
};

// The file name of the library beside the program.
inline constexpr const char* kLibraryFileName = "libQX420.so";

struct LibraryBinding {
  void* handle = nullptr;
  QString path;  // the absolute path the library was loaded from
  LibraryExports exports;
  // The library's own entry points of the calls the binding follows.
  decltype(&::USEBRIG) libraryUseBrig = nullptr;
  decltype(&::INITDLL250) libraryInitDll = nullptr;
  // The block the library's calculation runs to, as the last USEBRIG chose
  // it (5 bytes), the basic block from the library's start.
  QByteArray chosenBlock;
};

// Loads <folder>/libQX420.so (RTLD_NOW | RTLD_LOCAL), resolves every export
// and installs the message handler. True when bound (also when it already
// was); else false with failure set to one message naming the path, the
// export and the loader's text, and nothing left bound.
bool BindLibrary(const QString& folder, QString& failure);
bool LibraryBound();
// The bound entry points. Calling one before the binding is a programming
// error: every caller runs after the start-up has bound the library.
const LibraryExports& qx();
// The block that the library's calculation runs to (USEBRIG), as chosen
// last: the 5 bytes of its name, "(@Z@)" from the library's start. A look
// that chooses and calculates a block of its own chooses this one again
// after it (ChooseBlockAgain), so that the drawing entries' kinds, which
// follow the lines and crosses of the blocks calculated, are saved as
// before the look.
QByteArray ChosenBlock();
// The block chosen again and calculated, when another has been chosen
// since `block` was; nothing otherwise.
void ChooseBlockAgain(const QByteArray& block);
// The block chosen again without a calculation: after a dialog has only
// read another block, nothing was calculated for it.
void UseBlockAgain(const QByteArray& block);
// A block chosen (USEBRIG) for one command of a window, a reading, a store,
// a calculation or a file written: the block chosen before is chosen again
// when the object goes, so that no window leaves its block chosen between
// the user's commands and whatever else is open, a redraw, a step or a save
// finds the block the data set had chosen. When the command has calculated
// or stored in the block (Calculated()), the block chosen again is
// calculated again (ChooseBlockAgain); else it is only chosen
// (UseBlockAgain).
class BlockChosen {
 public:
  // `block`: the block's name, cut or padded with blanks to 5 bytes.
  explicit BlockChosen(const QByteArray& block);
  explicit BlockChosen(const QString& block);
  ~BlockChosen();
  BlockChosen(const BlockChosen&) = delete;
  BlockChosen& operator=(const BlockChosen&) = delete;
  // USEBRIG took the block.
  bool Chosen() const { return chosen_; }
  // Something was calculated or stored in the block.
  void Calculated() { calculated_ = true; }

 private:
  QByteArray before_;
  bool chosen_ = false, calculated_ = false;
};
// The file the exports actually come from (dladdr of a resolved export);
// empty while unbound.
QString BoundLibraryPath();

// Shows a message of the library: title and text in the library's code page,
// icon 1 information, 2 warning, 3 exclamation, 4 error. A file that could
// not be written or read is one failure however often the library meets it
// within one command (a full disk refuses the plot file of the redraw and
// the undo step alike): such a box given again before the program has gone
// back to wait for the user is not shown again; where the private
// temporary folder takes no file, the box gives the reason, a full disk.
void ShowLibraryMessage(const char* title, const char* text, int icon);

// While an object lives, a box of the library given again (the same title
// and text) is not shown again: for work that has the library do the same
// thing twice, as a drawing's coarse pass and its final one, each of which
// meets the same line that cannot be drawn. Objects nest; the outermost
// counts.
class LibraryBoxesOnce {
 public:
  LibraryBoxesOnce();
  ~LibraryBoxesOnce();
  LibraryBoxesOnce(const LibraryBoxesOnce&) = delete;
  LibraryBoxesOnce& operator=(const LibraryBoxesOnce&) = delete;

 private:
  bool outermost_ = false;
};

// GETDLLVERSION as text, blank padding included; empty while unbound.
QString LibraryVersionText();

}  // namespace qxgui
