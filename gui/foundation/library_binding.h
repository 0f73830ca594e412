#pragma once
// The binding of the calculation library libQX420.so. The GUI links nothing
// of the library: the start-up loads the file beside the program by its
// absolute path and resolves, once, every export the GUI calls. Each entry
// point is typed by its declaration in qx420.h, so a change of an export's
// arguments shows at compile time here and in every caller.
//
// Calls go through qx(): qx().GETKIND(name, &list, &item, &type).
#include <QByteArray>
#include <QString>

#include <cstdint>

#include "qx420.h"

namespace qxgui {

// The exports the GUI calls. Adding one: it is declared in qx420.h with its
// export; add its name here.
#define QX_GUI_EXPORTS(X)                                                                                        \
  X(INITDLL250) X(TERMDLL) X(GETDLLVERSION) X(GETSTATUS) X(PUTSTATUS) X(QXSETMESSAGEHANDLER) X(IWF_READ)        \
  X(IW_REWIND) X(READFILEEX) X(READFILE) X(WRITEFILEEX) X(WRITEFILE) X(FORM10D) X(FORM15D) X(ANGTOQXANG)          \
  X(QXANGTOANG) X(GETCONT) X(PUTCONT) X(GETLINITP) X(PUTLINITP) X(DELLINITP) X(GETLINI) X(PUTLINI) X(DELLINI)     \
  X(GETRESOLVEDIP) X(GETRELLINE) X(GETLIND) X(PUTLIND) X(DELLIND) X(GETLIND1) X(PUTLIND1) X(DELLIND1)             \
  X(GETSTALALL) X(PUTSTALALL) X(PUTSTAL) X(DELSTAL) X(PUTFUKUSUSTAL1) X(DELFUKUSUSTAL1) X(GETSTAL)                \
  X(GETFUKUSUSTAL1) X(ISSTAL) X(LENGTH2STATION) X(LENGTH2STATION2) X(LNCHK) X(GETALLLINE) X(GETALLCROSS)         \
  X(GETKIND) X(GETALLKIND) X(GETLN) X(GETLN2) X(CALCKOTEN) X(USEBRIG) X(PUTGENERALINFORMATION)                   \
  X(GETGENERALINFORMATION) X(DELGENERALINFORMATION) X(PUTGSET) X(GETGSET) X(DELGSET) X(PUTCSET) X(GETCSET)        \
  X(DELCSET) X(PUTCMPS) X(GETCMPS) X(DELCMPS) X(RENAMELINECROS) X(GETLIIP) X(PUTLIIP) X(DELLIIP)                  \
  X(GETRESOLVEDLINE1) X(WRITEFILELST) X(CALCCOORDINATE) X(GETWRITEFILELSTROWS) X(PUTWRITEFILELSTROWS) X(GETLPRT)  \
  X(PUTLPRT) X(GETCPRT) X(PUTCPRT) X(GETXPRT) X(PUTXPRT) X(GETLPRTW) X(PUTLPRTW) X(GETXPRTW) X(PUTXPRTW)          \
  X(WRITEFILELIP) X(GETALLBRIG) X(GETBRIG) X(PUTBRIG) X(DELBRIG) X(COPYBRIGDATA) X(PUTALLBRIG) X(GETCHAN)        \
  X(PUTCHAN) X(DELCHAN) X(PUTIMAGEVIEWFLAGS) X(CALCLINECATEGORY) X(PUTLINEDRAWMODE) X(GETLINEDRAWMODE)           \
  X(PUTDXFINFO250) X(GETDXFINFO250) X(POINT3LIP) X(POINTLLIP)                                                  \
  X(GETHANC2) X(PUTHANC2) X(GETCSVIEWPARAM) X(PUTCSVIEWPARAM) X(WRITEFILECSVIEWLIP) X(WRITEFILECSVIEWDXF)        \
  X(WRITEFILEDXF) X(GETDXFGEOINFO) X(WRITEFILETABLETXT)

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
// The file the exports actually come from (dladdr of a resolved export);
// empty while unbound.
QString BoundLibraryPath();

// Shows a message of the library: title and text in the library's code page,
// icon 1 information, 2 warning, 3 exclamation, 4 error.
void ShowLibraryMessage(const char* title, const char* text, int icon);

// GETDLLVERSION as text, blank padding included; empty while unbound.
QString LibraryVersionText();

}  // namespace qxgui
