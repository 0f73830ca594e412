/*
 * Loads the calculation library at run time, fills a table of its entry points and keeps the
 * result in guiState().binding, which the other functions read. BindLibrary has to succeed before
 * qx() is used, as qx() dereferences that binding. The table's USEBRIG and INITDLL250 are wrappers
 * that note the chosen block, which is what lets BlockChosen put the earlier block back. The
 * library's messages arrive through onLibraryMessage and go on to ShowLibraryMessage, which holds
 * back repeats by lists also kept in guiState().
 */
#include "foundation/library_binding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <dlfcn.h>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/limits.h"
#include "foundation/message_box.h"
#include "foundation/temp_folder.h"

namespace qxgui {
namespace {

// Fixed length of the library's version text.
constexpr int kVersionBytes = 255;

// The library's boxes of a work file that could not be written or read.
const QStringList kWorkFileFailures{QStringLiteral("ファイルに書き込めません。"),
                                    QStringLiteral("作業ファイルの読み書きに失敗しました。"),
                                    QStringLiteral("データの読み書きに失敗したため、変更を取り消しました。")};
// A page: what a folder with room takes at once.
constexpr qint64 kWorkFileProbeBytes = 4096;

extern "C" void onLibraryMessage(const char* title, const char* text, int icon) {
  ShowLibraryMessage(title, text, icon);
}

// dlerror() clears the pending error as it reports it, so the text is read once and copied here;
// asking again gives an empty text.
QString loaderText() {
  const char* text = dlerror();
  return text ? QString::fromLocal8Bit(text) : QString();
}

}  // namespace

void ShowLibraryMessage(const char* title, const char* text, int icon) {
  // Counted ahead of the repeat checks, so a box that is then held back still counts.
  ++guiState().libraryBoxesGiven;
  MsgIcon shown = MsgIcon::None;
  switch (icon) {
    case 1: shown = MsgIcon::Information; break;
    case 2:
    case 3: shown = MsgIcon::Exclamation; break;
    case 4: shown = MsgIcon::Critical; break;
    default: break;
  }
  QString shownText = text ? fromAnsi(QByteArray(text)) : QString();
  const QString shownTitle = title ? fromAnsi(QByteArray(title)) : QString();
  // The key is built before a hint is added, so a repeat is recognised by the library's own title
  // and text.
  if (GuiState& state = guiState(); state.libraryBoxesOnce) {
    const QString box = shownTitle + QLatin1Char('\n') + shownText;
    if (state.libraryBoxesShownOnce.contains(box)) return;
    state.libraryBoxesShownOnce << box;
  }
  // A limit the data set passes: the box tells where that limit is set.
  const QString hint = LimitSettingHint(shownText);
  if (!hint.isEmpty()) shownText += QStringLiteral("\r\n") + hint;
  // Needs an exact match with one of the work file texts; other boxes are shown here, repeats
  // included unless a LibraryBoxesOnce held them back above.
  if (!kWorkFileFailures.contains(shownText)) {
    ShowMessage(shownTitle, shownText, shown);
    return;
  }
  QStringList& ofCommand = guiState().libraryBoxesOfCommand;
  const QString box = shownTitle + QLatin1Char('\n') + shownText;
  if (ofCommand.contains(box)) return;
  // Noted before the disk sentence can lengthen the text, so the next identical failure still
  // compares equal.
  ofCommand << box;
  if (!PrivateTempFolderTakes(kWorkFileProbeBytes))
    shownText += QStringLiteral("\r\nディスクに空きがないため、作業ファイルを書き込めません。ディスクに空きを作って下さい。");
  ShowMessage(shownTitle, shownText, shown);
  // Armed once the box is closed: the box's own wait is no return to the user.
  QTimer::singleShot(0, QCoreApplication::instance(), [] { guiState().libraryBoxesOfCommand.clear(); });
}

LibraryBoxesOnce::LibraryBoxesOnce() {
  GuiState& state = guiState();
  // The object that finds the flag off is the outermost. An inner one leaves flag and list alone
  // when it goes, so repeats stay held back until the outer one ends.
  outermost_ = !state.libraryBoxesOnce;
  state.libraryBoxesOnce = true;
}

LibraryBoxesOnce::~LibraryBoxesOnce() {
  if (!outermost_) return;
  GuiState& state = guiState();
  state.libraryBoxesOnce = false;
  state.libraryBoxesShownOnce.clear();
}

namespace {

const QByteArray kBasicBlock = QByteArrayLiteral("(@Z@)");
constexpr int kBlockNameBytes = 5;

// USEBRIG and INITDLL250 as the GUI calls them: the library's, with the
// block chosen noted (the library keeps no way to ask for it).
int32_t UseBrigNoted(const char* name) {
  LibraryBinding& b = *guiState().binding;
  const int32_t result = b.libraryUseBrig(name);
  // A nonzero result leaves the note as it was. qstrnlen looks at 5 bytes at most, so the name
  // needs no terminator within them.
  if (name && result == 0) b.chosenBlock = QByteArray(name, qsizetype(qstrnlen(name, kBlockNameBytes)));
  return result;
}
int32_t InitDllNoted(int32_t* limits) {
  LibraryBinding& b = *guiState().binding;
  // The note goes back to the basic block before the call, whatever the call returns.
  b.chosenBlock = kBasicBlock;
  return b.libraryInitDll(limits);
}

}  // namespace

QByteArray ChosenBlock() { return LibraryBound() ? guiState().binding->chosenBlock : kBasicBlock; }

void UseBlockAgain(const QByteArray& block) {
  if (!LibraryBound() || ChosenBlock() == block) return;
  // Brings the name to exactly 5 bytes: "AB" gains three blanks, and a sixth byte would be cut
  // off.
  QByteArray name = block.leftJustified(kBlockNameBytes, ' ', true);
  qx().USEBRIG(name.constData());
}

void ChooseBlockAgain(const QByteArray& block) {
  if (!LibraryBound() || ChosenBlock() == block) return;
  QByteArray name = block.leftJustified(kBlockNameBytes, ' ', true);
  qx().USEBRIG(name.constData());
  qx().CALCCOORDINATE();
}

// before_ is read in the initializer, ahead of USEBRIG, because the wrapper overwrites the note.
// While unbound no block is chosen and chosen_ stays false.
BlockChosen::BlockChosen(const QByteArray& block) : before_(ChosenBlock()) {
  if (!LibraryBound()) return;
  QByteArray name = block.leftJustified(kBlockNameBytes, ' ', true);
  chosen_ = qx().USEBRIG(name.constData()) == 0;
}

BlockChosen::BlockChosen(const QString& block) : BlockChosen(TextArg::block(block).bytes()) {}

// When the chosen block is still before_, as after a refused USEBRIG, both calls return without
// touching the library.
BlockChosen::~BlockChosen() {
  if (calculated_)
    ChooseBlockAgain(before_);
  else
    UseBlockAgain(before_);
}

bool BindLibrary(const QString& folder, QString& failure) {
  if (LibraryBound()) return true;
  const QString path = QDir(folder).absoluteFilePath(QString::fromLatin1(kLibraryFileName));
  const QByteArray encodedPath = QFile::encodeName(path);
  // An absolute path: the loader does not search, the current folder plays no part.
  void* handle = dlopen(encodedPath.constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    failure = QStringLiteral("QX420.DLL を読み込めません。\r\n") + path + QStringLiteral("\r\n") + loaderText();
    return false;
  }
  LibraryExports exports;
  const char* missing = nullptr;
  QString missingText;
  // The first dlerror() drops any older error, so loaderText() tells of this dlsym. The first
  // export not found sets missing, which turns the remaining expansions into no-ops and keeps its
  // name for the message.
  #define QX_RESOLVE_EXPORT(name)                                                  \
  if (!missing) {                                                                  \
    dlerror();                                                                     \
    exports.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));      \
    if (!exports.name) {                                                           \
      missing = #name;                                                             \
      missingText = loaderText();                                                  \
    }                                                                              \
  }
  QX_GUI_EXPORTS(QX_RESOLVE_EXPORT)
  #undef QX_RESOLVE_EXPORT
  if (missing) {
    failure = QStringLiteral("QX420.DLL に %1 がありません。\r\n").arg(QString::fromLatin1(missing)) + path +
              QStringLiteral("\r\n") + missingText;
    // Nothing has reached guiState() yet, so the library still counts as unbound and a later call
    // can try again.
    dlclose(handle);
    return false;
  }
  auto binding = std::make_shared<LibraryBinding>();
  binding->handle = handle;
  binding->path = path;
  binding->exports = exports;
  // The library's own addresses are kept before the two table entries are replaced. The wrappers
  // call through these; through qx() they would call themselves without end.
  binding->libraryUseBrig = exports.USEBRIG;
  binding->libraryInitDll = exports.INITDLL250;
  binding->exports.USEBRIG = &UseBrigNoted;
  binding->exports.INITDLL250 = &InitDllNoted;
  binding->chosenBlock = kBasicBlock;
  guiState().binding = binding;
  QxMessageHandler handler = &onLibraryMessage;
  exports.QXSETMESSAGEHANDLER(&handler);
  return true;
}

bool LibraryBound() { return guiState().binding != nullptr; }

const LibraryExports& qx() { return guiState().binding->exports; }

QString BoundLibraryPath() {
  if (!LibraryBound()) return {};
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(qx().GETDLLVERSION), &info) == 0 || !info.dli_fname) return {};
  return QFile::decodeName(info.dli_fname);
}

QString LibraryVersionText() {
  if (!LibraryBound()) return {};
  // Holds 255 blanks and a closing zero byte. What the library leaves unwritten stays blank, and
  // truncate then drops just the last byte.
  QByteArray buffer(kVersionBytes + 1, ' ');
  buffer[kVersionBytes] = '\0';
  qx().GETDLLVERSION(buffer.data());
  buffer.truncate(kVersionBytes);
  return fromAnsi(buffer);
}

}  // namespace qxgui
