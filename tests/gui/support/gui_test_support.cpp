/*
 * Gives GUI tests their surroundings: recorders and sandboxes take over state of the whole
 * process, such as the message handlers, the settings paths, TMPDIR and the file size limit, while
 * they live. Handlers, TMPDIR and the limit are given back in the destructors, so objects of one
 * kind have to be nested, the last one made going first. Other helpers start the library without a
 * window, run work in a forked child, activate windows and walk their text boxes. PDF output is
 * read in two ways: pdfWords asks the pdftotext program for words and places, while pdfText
 * decodes the file's streams itself.
 */
#include "gui_test_support.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "foundation/byte_text.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/page_document.h"
#include "foundation/settings.h"

namespace qxtest {

MessageRecorder::MessageRecorder() {
  // The handlers hold this, so the recorder must stay at its address until the destructor has
  // taken them out.
  previous_ = qxgui::SetMessageHandler([this](const qxgui::MessageRequest& request) {
    shown.push_back(request);
    // Each box uses up one queued answer, the oldest first; with none left it gets its own default
    // button.
    if (answers.empty()) return qxgui::DefaultAnswer(request.buttons, request.defaultButton);
    const qxgui::MsgAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  });
  previousBeep_ = qxgui::SetBeepHandler([this] { ++beeps; });
}

MessageRecorder::~MessageRecorder() {
  qxgui::SetBeepHandler(previousBeep_);
  qxgui::SetMessageHandler(previous_);
}

QStringList MessageRecorder::texts() const {
  QStringList list;
  for (const qxgui::MessageRequest& request : shown) list << request.text;
  return list;
}

QtWarningRecorder* QtWarningRecorder::current_ = nullptr;

QtWarningRecorder::QtWarningRecorder() {
  // Qt takes a plain function as handler, without an object, so Record finds the recorder through
  // this static pointer. The destructor sets it to null, so one recorder at a time may live.
  current_ = this;
  previous_ = qInstallMessageHandler(&QtWarningRecorder::Record);
}

QtWarningRecorder::~QtWarningRecorder() {
  qInstallMessageHandler(previous_);
  current_ = nullptr;
}

void QtWarningRecorder::Record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // The offscreen platform's notices of what it cannot do (raise a
  // window, grab the keyboard) are no warnings about the program.
  if (current_ && (type == QtWarningMsg || type == QtCriticalMsg) &&
      !text.startsWith(QLatin1String("This plugin does not support")))
    current_->warnings << text;
  // Everything is passed on, the notices left out above included, so recording hides nothing from
  // the former handler.
  if (current_ && current_->previous_) current_->previous_(type, context, text);
}

SettingsSandbox::SettingsSandbox() {
  // setPath() has no effect on QSettings objects that already exist, so the sandbox has to be made
  // before them. The system scope is moved too, because QSettings falls back to it for keys the
  // user scope lacks.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, dir_.path() + QStringLiteral("/system"));
}

QString BlockSettingsFile() {
  const QString path = qxgui::AppSettings().fileName();
  QFile::remove(path);
  // A folder in the file's place makes opening it for writing fail. The empty string tells the
  // caller that the folder could not be made.
  return QDir().mkpath(path) ? path : QString();
}

FullDisk::FullDisk(qint64 bytes) {
  // By default this signal ends the process; ignored, it lets the write past the limit fail with
  // an error the program can handle.
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  savedSoft_ = limit.rlim_cur;
  // The limit holds for each file's size, not for the disk: with 4096 a file can grow to 4096
  // bytes. Just the soft limit is lowered, as a process without privileges could not raise the
  // hard one again.
  limit.rlim_cur = rlim_t(bytes);
  set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FullDisk::~FullDisk() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = rlim_t(savedSoft_);
  setrlimit(RLIMIT_FSIZE, &limit);
}

// Runs work in a forked copy of the process, so that what it changes in memory or a crash does not
// touch the test. Its bytes come back through a pipe in said; the result is true when the child
// ended by itself with code 0.
bool RunInChild(const std::function<QByteArray()>& work, QByteArray& said) {
  said.clear();
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const QByteArray told = work();
    if (!told.isEmpty() && write(pipeEnds[1], told.constData(), size_t(told.size())) < 0) _exit(2);
    // _exit() skips exit handlers, static destructors and the flushing of buffers, which the child
    // has merely inherited from the test.
    _exit(0);
  }
  // While the parent holds a write end, read() would not report the end of the data. Reading comes
  // before waitpid(), because a child with more to say than the pipe holds could not end until it
  // is read.
  close(pipeEnds[1]);
  char buffer[512];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  close(pipeEnds[0]);
  int status = 0;
  // After a failed fork child is -1 and the pipe has ended at once, so the answer is false. A
  // child ended by a signal fails WIFEXITED.
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  // The marker keeps a file that cannot be opened apart from an empty one.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString firstDifference(const QByteArray& a, const QByteArray& b) {
  const QByteArrayList x = a.split('\n'), y = b.split('\n');
  // value() gives an empty line past the end, so "a" and "a" with a final newline count as equal.
  // The lines are compared whole but shown trimmed: a difference in a carriage return alone prints
  // two equal texts.
  for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i)
    if (x.value(i) != y.value(i))
      return QStringLiteral("line %1: [%2] [%3]")
          .arg(i + 1)
          .arg(QString::fromLatin1(x.value(i).trimmed()), QString::fromLatin1(y.value(i).trimmed()));
  return QString();
}

TempSandbox::TempSandbox() : previous_(qgetenv("TMPDIR")) {
  qputenv("TMPDIR", QFile::encodeName(dir_.path()));
  // Reset at both ends of the sandbox, so that no log state is carried into it or out of it.
  qxgui::guiState().log = {};
}

TempSandbox::~TempSandbox() {
  qputenv("TMPDIR", previous_);
  qxgui::guiState().log = {};
}

QString testData(const QString& name) { return QStringLiteral(QX_TEST_DATA "/") + name; }

LibrarySession::LibrarySession(const QString& dataFile, void (*adjust)(qxgui::LimitRecord&)) {
  QString failure;
  if (!qxgui::BindLibrary(QCoreApplication::applicationDirPath(), failure)) {
    qWarning("%s", qPrintable(failure));
    return;
  }
  qxgui::LimitRecord limits;
  // Order matters: the defaults are filled in first, adjust changes them, and the result is made
  // known to the program before the library starts with it.
  qxgui::SetDefault_Limit(limits);
  if (adjust) adjust(limits);
  qxgui::Public_Declare_Global(limits);
  // The record goes to the library as a bare pointer, so the compiler cannot compare the two
  // types; this at least stops the build when their sizes part.
  static_assert(sizeof(qxgui::LimitRecord) == sizeof(::LimitRecord));
  if (qxgui::qx().INITDLL250(reinterpret_cast<int32_t*>(&limits)) != 0) return;
  started_ = true;
  if (!dataFile.isEmpty()) {
    const QByteArray path = QFile::encodeName(testData(dataFile));
    // A data file that cannot be read makes started_ false again, although the library itself is
    // running.
    started_ = qxgui::qx().READFILE(path.constData()) == 0;
  }
}

LibrarySession::~LibrarySession() {
  if (qxgui::LibraryBound()) qxgui::qx().TERMDLL();
}

void UseOffscreenScreen(int width, int height) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  // Another platform chosen from outside is respected, as is an offscreen setting that already
  // carries options.
  if (!platform.isEmpty() && platform != "offscreen") return;
  // Kept for the whole run: the platform reads it when the application starts.
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("screen.json"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  // A resolution of 96 and a pixel ratio of 1 keep window sizes the same on different machines.
  file.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": %1, "
                            "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                 .arg(width)
                 .arg(height)
                 .toUtf8());
  file.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}

void enterEveryTextBox(const std::vector<QWidget*>& windows) {
  for (QWidget* window : windows)
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
      // The inner edits of combo boxes, spin boxes and table cells are left out. A cell editor's
      // parent is the viewport and the view is one step further up, hence the parent's parent.
      QWidget* parent = box->parentWidget();
      if (!box->isVisible() || !box->isEnabled() || box->isReadOnly() || qobject_cast<QComboBox*>(parent) ||
          qobject_cast<QAbstractSpinBox*>(parent) ||
          qobject_cast<QAbstractItemView*>(parent ? parent->parentWidget() : nullptr))
        continue;
      showActive(box->window());
      box->setFocus(Qt::TabFocusReason);
      QCoreApplication::processEvents();
    }
}

// Returns false when the window has not become active within Qt's waiting time.
bool showActive(QWidget* window) {
  window->show();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  return QTest::qWaitForWindowActive(window);
}

// Returns the first condition that fails, or an empty string when all hold. The null and
// visibility checks come first because the later ones use the form and its window handle.
QString NotKeptAbove(QWidget* form, QWidget* owner) {
  if (!form) return QStringLiteral("not opened");
  if (!form->isWindow() || !form->isVisible()) return QStringLiteral("not a shown window");
  if (form->parentWidget() != owner) return QStringLiteral("owned by another");
  const QWindow* handle = form->windowHandle();
  if (!handle || handle->transientParent() != owner->windowHandle()) return QStringLiteral("no owner for the window system");
  // A dialog window: kept above its owner; a normal window is not.
  if (handle->type() != Qt::Dialog) return QStringLiteral("of a kind that may fall behind");
  return {};
}

int pdfPageCount(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  // The lookahead leaves out the nodes of the page tree: "/Type /Page" counts, "/Type /Pages" does
  // not. Page objects inside compressed streams are not seen.
  static const QRegularExpression kPage(QStringLiteral("/Type\\s*/Page(?!s)"));
  return static_cast<int>(QString::fromLatin1(bytes).count(kPage));
}

bool pdfReaderInstalled() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

std::vector<PdfWord> pdfWords(const QString& path) {
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  // A missing reader, a timeout of 60 seconds and an error code all give the empty list, just as a
  // document without words does.
  if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return {};
  const QString xhtml = QString::fromUtf8(reader.readAllStandardOutput());
  static const QRegularExpression kPage(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
  static const QRegularExpression kWord(
      QStringLiteral("<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">([^<]*)</word>"));
  std::vector<PdfWord> words;
  int page = 0;
  QSizeF paper;
  // The piece after the last closing tag has no page head and is skipped, so page counts real
  // pages from 1.
  for (const QString& part : xhtml.split(QStringLiteral("</page>"))) {
    const QRegularExpressionMatch head = kPage.match(part);
    if (!head.hasMatch()) continue;
    ++page;
    paper = QSizeF(head.captured(1).toDouble(), head.captured(2).toDouble());
    for (auto it = kWord.globalMatch(part, head.capturedEnd()); it.hasNext();) {
      const QRegularExpressionMatch w = it.next();
      QString text = w.captured(5);
      text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
      text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&apos;"), QStringLiteral("'"));
      // Has to come last: "&amp;lt;" stands for the text "&lt;", and replacing the ampersand first
      // would turn it into "<".
      text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
      words.push_back({page, text,
                       QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                              QPointF(w.captured(3).toDouble(), w.captured(4).toDouble())),
                       paper});
    }
  }
  return words;
}

QString pdfReadText(const QString& path) {
  QStringList texts;
  for (const PdfWord& word : pdfWords(path)) texts << word.text;
  return texts.join(QLatin1Char(' '));
}

// Every stream unpacked (zlib), the hexadecimal glyph strings of the pages
// (<0012> Tj) taken in order and turned into characters through the fonts'
// ToUnicode maps (bfchar and bfrange, both forms). The glyphs of all fonts
// share one map here, which serves the tests' pages of one font.
QString pdfText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray pdf = file.readAll();
  QHash<uint, QString> unicode;
  QByteArrayList contents;
  static const QRegularExpression streamPattern(QStringLiteral("stream\\r?\\n(.*?)endstream"),
                                                QRegularExpression::DotMatchesEverythingOption);
  // Latin-1 maps each byte to one character and back, so the pattern can run over binary data
  // without changing it.
  const QString latin = QString::fromLatin1(pdf);
  for (auto match = streamPattern.globalMatch(latin); match.hasNext();) {
    const QByteArray data = match.next().captured(1).toLatin1();
    // A zlib stream begins with a header whose two bytes are a multiple of 31.
    const bool packed = data.size() > 2 && static_cast<unsigned char>(data[0]) == 0x78 &&
                        (static_cast<unsigned char>(data[0]) * 256 + static_cast<unsigned char>(data[1])) % 31 == 0;
    if (!packed) {
      contents << data;
      continue;
    }
    // qUncompress wants the expected size before the zlib data; it grows as needed.
    QByteArray sized(4, '\0');
    // The size is written with the highest byte first: 100 bytes of data give 1824, stored as 00
    // 00 07 20.
    const quint32 guess = quint32(data.size()) * 8 + 1024;
    for (int k = 0; k < 4; ++k) sized[k] = char((guess >> (24 - 8 * k)) & 0xFF);
    contents << qUncompress(sized + data);
  }
  const auto hex = [](const QString& text) { return text.toUInt(nullptr, 16); };
  // Four digits make one UTF-16 unit, so a glyph may stand for several characters: "00660069"
  // becomes "fi".
  const auto chars = [&hex](const QString& text) {
    QString out;
    for (qsizetype k = 0; k + 4 <= text.size(); k += 4) out += QChar(char16_t(hex(text.mid(k, 4))));
    return out;
  };
  static const QRegularExpression bfchar(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
  static const QRegularExpression rangeArray(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*\\[([^\\]]*)\\]"));
  static const QRegularExpression rangeLine(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
  static const QRegularExpression item(QStringLiteral("<([0-9A-Fa-f]+)>"));
  for (const QByteArray& content : contents) {
    const QString text = QString::fromLatin1(content);
    // The piece before the first "beginbf" is dropped; each other one starts with the rest of the
    // keyword, "char" or "range", which picks the form below.
    for (const QString& block : text.split(QStringLiteral("beginbf")).mid(1)) {
      const QString body = block.section(QStringLiteral("endbf"), 0, 0);
      if (block.startsWith(QStringLiteral("range"))) {
        for (auto m = rangeArray.globalMatch(body); m.hasNext();) {
          const auto r = m.next();
          uint code = hex(r.captured(1));
          for (auto i = item.globalMatch(r.captured(3)); i.hasNext();) unicode[code++] = chars(i.next().captured(1));
        }
        // The array form is cut out first, because three entries in a row inside its brackets
        // would match rangeLine and be taken for a range of their own.
        QString lines = body;
        lines.remove(rangeArray);
        for (auto m = rangeLine.globalMatch(lines); m.hasNext();) {
          const auto r = m.next();
          const uint first = hex(r.captured(1)), last = hex(r.captured(2)), start = hex(r.captured(3));
          // <0003> <0005> <0041> maps 3 to A, 4 to B and 5 to C.
          for (uint code = first; code <= last; ++code) unicode[code] = QChar(char16_t(start + code - first));
        }
      } else {
        for (auto m = bfchar.globalMatch(body); m.hasNext();) {
          const auto r = m.next();
          unicode[hex(r.captured(1))] = chars(r.captured(2));
        }
      }
    }
  }
  static const QRegularExpression shown(QStringLiteral("<([0-9A-Fa-f]+)>\\s*Tj"));
  QString result;
  // A second pass, because a font's map may stand after the pages that use it. A glyph without an
  // entry adds nothing to the text.
  for (const QByteArray& content : contents) {
    for (auto m = shown.globalMatch(QString::fromLatin1(content)); m.hasNext();) {
      const QString glyphs = m.next().captured(1);
      for (qsizetype k = 0; k + 4 <= glyphs.size(); k += 4) result += unicode.value(hex(glyphs.mid(k, 4)));
    }
  }
  return result;
}

std::shared_ptr<qxgui::PageDocument> NumberedPages(int pages) {
  auto document = std::make_shared<qxgui::PageDocument>();
  document->StartDoc();
  for (int page = 1; page <= pages; ++page) {
    // The first page is there after StartDoc, so three pages take two calls of NewPage.
    if (page > 1) document->NewPage();
    document->setCurrentX(1440);
    document->setCurrentY(1440);
    document->PrintText(QStringLiteral("ページ%1").arg(page));
  }
  document->EndDoc();
  return document;
}

}  // namespace qxtest
