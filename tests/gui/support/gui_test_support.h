#pragma once
// Helpers of the GUI tests: boxes recorded and answered from a script, the
// settings and the temporary folder moved into fresh temporary folders, and
// a window shown and made active so that focus moves as a person's would.
#include <QApplication>
#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/limits.h"
#include "foundation/message_box.h"

class QWidget;

namespace qxgui {
class PageDocument;
}

namespace qxtest {

// Takes every message box over while it lives: records it and answers with
// the next scripted answer, or with the box's default button.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  std::vector<qxgui::MessageRequest> shown;
  std::deque<qxgui::MsgAnswer> answers;
  // Warning sounds (Beep) while it lives.
  int beeps = 0;

  QStringList texts() const;
  void clear() { shown.clear(); }

 private:
  qxgui::MessageHandler previous_;
  std::function<void()> previousBeep_;
};

// Records Qt's own warnings (qWarning, qCritical) while it lives, but for
// the offscreen platform's notices of what it cannot do, and passes every
// message on as before. One at a time.
class QtWarningRecorder {
 public:
  QtWarningRecorder();
  ~QtWarningRecorder();
  QtWarningRecorder(const QtWarningRecorder&) = delete;
  QtWarningRecorder& operator=(const QtWarningRecorder&) = delete;

  QStringList warnings;

 private:
  static void Record(QtMsgType type, const QMessageLogContext& context, const QString& text);
  static QtWarningRecorder* current_;
  QtMessageHandler previous_ = nullptr;
};

// Points the INI settings (user and system scope) at a fresh temporary folder.
class SettingsSandbox {
 public:
  SettingsSandbox();
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// Puts a folder where the user's settings file stands (the file, if any, is
// removed), so that no write of the settings can succeed; the file's path,
// or an empty text when the folder could not be made.
QString BlockSettingsFile();

// While it lives, writes of this process that would take a file past
// `bytes` fail with EFBIG (SIGXFSZ ignored), as on a full disk.
class FullDisk {
 public:
  explicit FullDisk(qint64 bytes);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  bool set() const { return set_; }

 private:
  quint64 savedSoft_ = 0;
  bool set_ = false;
};

// The bridge-length program (QUIMBLEX_PROGRAM_MODE 2) while it lives: the
// library started after its making runs as that program (the line program
// when `on` is false).
struct BridgeLengthProgram {
  explicit BridgeLengthProgram(bool on = true) {
    if (on) qputenv("QUIMBLEX_PROGRAM_MODE", "2");
  }
  ~BridgeLengthProgram() { qunsetenv("QUIMBLEX_PROGRAM_MODE"); }
  BridgeLengthProgram(const BridgeLengthProgram&) = delete;
  BridgeLengthProgram& operator=(const BridgeLengthProgram&) = delete;
};

// Runs `work` in a forked child of this process (its changes of the
// process, such as a file size limit or another user, stay there) and gives
// back in `said` what it returned. False when no child could run it or it
// did not end normally.
bool RunInChild(const std::function<QByteArray()>& work, QByteArray& said);

// The bytes of a file; "(missing)" when it cannot be read.
QByteArray fileBytes(const QString& path);
// Writes the file anew with the bytes; false when that failed.
bool writeFile(const QString& path, const QByteArray& bytes);
// Where two files part: the first line that differs in each, or empty.
QString firstDifference(const QByteArray& a, const QByteArray& b);

// Points TMPDIR at a fresh temporary folder and starts the GUI's log anew.
class TempSandbox {
 public:
  TempSandbox();
  ~TempSandbox();
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  QByteArray previous_;
};

// The real library for one test: bound from the test program's folder (once
// per process), started with the standard limits as changed by the test, and
// given a data file of the test data folder when one is named; ended when the
// object goes. The GUI's limits follow the record.
class LibrarySession {
 public:
  explicit LibrarySession(const QString& dataFile = QString(),
                          void (*adjust)(qxgui::LimitRecord&) = nullptr);
  ~LibrarySession();
  LibrarySession(const LibrarySession&) = delete;
  LibrarySession& operator=(const LibrarySession&) = delete;
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

// A file of the test data folder.
QString testData(const QString& name);

// Shows the window and waits until it is the active window.
bool showActive(QWidget* window);

// Every text box of the windows entered and left without typing, in turn,
// as a user clicks or tabs through them (each window made active first):
// boxes in a combo box, a spin box or a grid's cell editor are no text boxes
// of their own. The focus stays in the last box.
void enterEveryTextBox(const std::vector<QWidget*>& windows);

// Why the window would not stay above its owner (a click into the owner
// would hide it); empty when it does: a shown dialog window owned by it,
// for the window system as well.
QString NotKeptAbove(QWidget* form, QWidget* owner);

// The number of pages of a PDF file; -1 when it cannot be read.
int pdfPageCount(const QString& path);
// The text layer of a PDF file that Qt wrote: the glyphs it shows, in the
// order it shows them, through the fonts' maps to Unicode (a blank may come
// back as another white space).
QString pdfText(const QString& path);

// A word of a PDF page as a reader finds it (poppler's pdftotext -bbox): its
// text and box in points from the page's top-left corner, the page's size.
struct PdfWord {
  int page = 0;  // from 1
  QString text;
  QRectF box;
  QSizeF paper;
};
// Whether the reader is installed (scripts/install-deps.sh installs it);
// the tests that read PDF pages skip without it.
bool pdfReaderInstalled();
// The words of every page in reading order; empty when the file cannot be read.
std::vector<PdfWord> pdfWords(const QString& path);
// The words joined with blanks, as a reader's search sees the text.
QString pdfReadText(const QString& path);

// A page document of `pages` pages, "ページ1" on the first and so on, each
// text an inch from the page's corner.
std::shared_ptr<qxgui::PageDocument> NumberedPages(int pages);

// Before the application is made: on the offscreen platform (the tests'),
// one screen of width x height pixels at 96 dots per inch.
void UseOffscreenScreen(int width, int height);

// 戻 and then 進 on a session whose save was `before` before its change and
// is `after` after it: empty when 戻 gives `before` back and 進 gives
// `after` again, byte for byte, else which of them differs and where. The
// session saves with save() and steps with undo() and redo().
template <class Session>
QString UndoRedoDifference(Session& s, const QByteArray& before, const QByteArray& after) {
  s.undo();
  QByteArray back = s.save();
  if (back != before) return QStringLiteral("戻 ") + firstDifference(before, back);
  s.redo();
  back = s.save();
  if (back != after) return QStringLiteral("進 ") + firstDifference(after, back);
  return {};
}

// The rows of a table of cases, each case once with the automatic redraw
// on and once off: columns "which" (the case's index) and "redraw", each row
// named by its case, marked " (自動更新)" with the redraw on.
template <class Cases>
void CaseRowsWithRedraw(const Cases& cases) {
  QTest::addColumn<int>("which");
  QTest::addColumn<bool>("redraw");
  for (int which = 0; which < int(std::size(cases)); ++which)
    for (const bool redraw : {true, false})
      QTest::newRow(qPrintable(QString::fromUtf8(cases[std::size_t(which)].name) +
                               (redraw ? QStringLiteral(" (自動更新)") : QString())))
          << which << redraw;
}

// The rows of a walk over a table of cases, run with the automatic redraw
// on and off: each row names whether the redraw is on ("redraw"), and takes
// slice `slice` of `slices` of the table, its cases in their order
// (SliceOf), so that a long walk runs in parts of a few cases each, each
// part a test of its own.
inline void SlicedRows(int slices) {
  QTest::addColumn<bool>("redraw");
  QTest::addColumn<int>("slice");
  QTest::addColumn<int>("slices");
  for (const bool redraw : {true, false})
    for (int slice = 0; slice < slices; ++slice)
      QTest::addRow("redraw %s, cases %d of %d", redraw ? "on" : "off", slice + 1, slices) << redraw << slice << slices;
}
template <class Case, std::size_t N>
std::vector<std::reference_wrapper<const Case>> SliceOf(const Case (&cases)[N], int slice, int slices) {
  std::vector<std::reference_wrapper<const Case>> taken;
  const std::size_t first = N * std::size_t(slice) / std::size_t(slices);
  const std::size_t end = N * std::size_t(slice + 1) / std::size_t(slices);
  for (std::size_t i = first; i < end; ++i) taken.push_back(std::cref(cases[i]));
  return taken;
}

}  // namespace qxtest

// QTEST_MAIN on a screen of the given size.
#define QX_TEST_MAIN_ON_SCREEN(TestObject, width, height) \
  int main(int argc, char* argv[]) {                      \
    qxtest::UseOffscreenScreen(width, height);            \
    QApplication app(argc, argv);                         \
    app.setAttribute(Qt::AA_Use96Dpi, true);              \
    TestObject tc;                                        \
    QTEST_SET_MAIN_SOURCE_PATH                            \
    return QTest::qExec(&tc, argc, argv);                 \
  }
