// The result window's builds of a listing: the preview build (every line
// into the page document and into the plain-text copy at once, HTML or RTF
// written from it on request), the fast build (the page file, page 1 shown
// as soon as it is complete), showing a page of the fast display, and the
// save command.
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <cstring>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/error_log.h"
#include "foundation/file_dialog.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/page_document.h"
#include "foundation/run_time_error.h"
#include "foundation/runtime.h"
#include "foundation/up_down.h"
#include "foundation/utilities.h"
#include "results/frm_new_text_edit.h"
#include "results/result_hooks.h"

namespace qxgui {
namespace {

// The library's result listing.
constexpr int32_t kListingUnit = 46;
// A listing line as the window reads it.
constexpr int kLineBytes = 255;
// Lines of a page of the fast display; a "0" line as the last adds its blank.
constexpr int kFastPageLines = 120;

// The plain-text copy of a listing, written line by line as it is built. It
// is whole only when every write reached the file: on a full disk the
// buffered writes succeed and only the flush at the end fails.
class ListTextCopyWriter {
 public:
  explicit ListTextCopyWriter(const QString& path) : file_(path) {}
  bool open() { return file_.open(QIODevice::WriteOnly | QIODevice::Truncate); }
  void write(const QByteArray& bytes) {
    if (file_.write(bytes) != bytes.size()) whole_ = false;
  }
  // Flushes and closes the copy; true when it holds every byte written.
  bool finish() {
    whole_ = file_.flush() && whole_;
    file_.close();
    return whole_ && file_.error() == QFileDevice::NoError;
  }

 private:
  QFile file_;
  bool whole_ = true;
};
constexpr char kFormFeed = '\f';
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

QString PageText(int number) { return Format(number, QStringLiteral("######")); }

// The next line of the library's listing; false at its end.
bool ReadListingLine(QByteArray& line) {
  char buffer[kLineBytes + 1];
  std::memset(buffer, ' ', sizeof buffer);
  int32_t unit = kListingUnit;
  if (qx().IWF_READ(&unit, buffer) != 0) return false;
  line = QByteArray(buffer, kLineBytes);
  return true;
}

}  // namespace

// ---- Showing a list ----

void frmNewTextEdit::ResutShow(const QString& ext) { ShowList(ext, false); }

void frmNewTextEdit::ListView(const QString& ext) { ShowList(ext, true); }

void frmNewTextEdit::ShowList(const QString& ext, bool listFile) {
  // One build at a time: a request made while one runs waits for none.
  if (building_) return;
  show();
  cancelRequested_ = false;
  currentPage_ = 1;
  vScroll1_->setValue(1);
  BeginBuild();
  building_ = true;
  if (listFile) {
    if (previewActive_) {
      MakeResultFile(ext);
    } else {
      ShowMessage(QString(), QStringLiteral("逐次表示用のZMakeResultFile()を作っていないので、使えません。"), MsgIcon::None);
    }
  } else if (previewActive_) {
    make_resoltfile(ext);
  } else {
    Zmake_resoltfile();
  }
  building_ = false;
  if (unloadPending_) return;  // the window was unloaded meanwhile
  if (listFile && cancelRequested_) pageTotal_ = std::max(1, pageTotal_ - 1);
  EndBuild();
  if (listFile && !previewActive_) ShowPage();
}

// "ｷｬﾝｾﾙ" is offered only while a build runs: pressed at another time it
// would only keep the fast display from paging until the next build.
void frmNewTextEdit::BeginBuild() {
  for (QToolButton* button : {cmdPageSetting_[0], cmdPageSetting_[1], cmdSetting_, cmdPrint_}) button->setEnabled(false);
  cmdCancel_->setEnabled(true);
  fileSaveItem_->setVisible(false);
  setCursor(Qt::BusyCursor);
}

void frmNewTextEdit::EndBuild() {
  unsetCursor();
  cmdCancel_->setEnabled(false);
  if (previewActive_) vScroll1_->setRange(1, std::max(1, document().PageCount()));
  text2_->setText(PageText(currentPage_));
  cmdPageSetting_[0]->setEnabled(true);
  cmdPageSetting_[1]->setEnabled(TextGroup(mode_));
  cmdSetting_->setEnabled(true);
  fileSaveItem_->setVisible(true);
  for (QToolButton* button : {cmdFileSave_, cmdPrint_, cmdCopyToClipboard_}) button->setEnabled(contentMade_);
  UpdatePagingButtons();
}

void frmNewTextEdit::SetPageCountLabel(int pages) { label2_[1]->setText(PageText(pages)); }

// A temporary file of the window made anew: a new name the first time, else
// the old file emptied. False after the box of a temporary name that cannot
// be made.
bool frmNewTextEdit::PrepareTempFile(QString& path) {
  if (path.isEmpty()) {
    path = MakeTempFileName();
    return !path.isEmpty();
  }
  QFile::remove(path);
  QFile file(path);
  return file.open(QIODevice::WriteOnly);
}

// ---- The preview build ----

void frmNewTextEdit::make_resoltfile(const QString& ext) {
  try {
    currentPage_ = 1;
    int32_t unit = kListingUnit;
    if (!LibraryBound() || qx().IW_REWIND(&unit) != 0) return;
    BuildPreview(ReadListingLine, ext, QStringLiteral("make_resoltfile"));
  } catch (...) {
    ReportError(RunTimeError::current(), this, QStringLiteral("make_resoltfile"));
  }
}

void frmNewTextEdit::MakeResultFile(const QString& ext) {
  try {
    currentPage_ = 1;
    if (!listFile_) return;
    QFile& file = *listFile_;
    BuildPreview(
        [&file](QByteArray& line) {
          if (file.atEnd()) return false;
          line = file.readLine();
          while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
          return true;
        },
        ext, QStringLiteral("MakeResultFile"));
  } catch (...) {
    ReportError(RunTimeError::current(), this, QStringLiteral("MakeResultFile"));
  }
}

// A line is written only when the next arrives (a "+" line may still print
// over it): the held line is empty at the start, so a listing that does not
// begin with "1" begins with one empty line.
bool frmNewTextEdit::BuildPreview(const LineSource& next, const QString& ext, const QString& place) {
  Q_UNUSED(place);
  if (!PrepareTempFile(listTextCopy_)) return false;
  tempFilesMade_ = true;
  const bool html = ext == QLatin1String(".htm");
  const bool exporting = html || ext == QLatin1String(".rtf");
  if (exporting && (!PrepareTempFile(exportResultFile_) || !PrepareTempFile(exportWorkFile_))) return false;
  listCopyWhole_ = false;
  ListTextCopyWriter copy(listTextCopy_);
  if (!copy.open()) throw RunTimeError::of(RunTimeError::kPathFileAccess);
  int count = 0;
  pageTotal_ = 1;
  int32_t rows = 0;
  float size = 0, spacing = 0;
  FitTextLayout(rows, size, spacing);
  PageDocument& doc = document();
  doc.StartDoc();
  doc.setFontName(kListFont);
  doc.setFontSize(size);
  doc.setLineSpacing(spacing);
  QByteArray pending, held, line;
  for (;;) {
    // Checked before the next line is asked for: the library may have ended meanwhile.
    if (cancelRequested_ || !next(line)) break;
    const char head = line.isEmpty() ? ' ' : line.at(0);
    const QByteArray text = ListingText(line);
    switch (head) {
      case '1':
        if (count > 0) {
          copy.write(held + kLineEnd + kFormFeed);
          doc.AppendText(fromAnsi(held));
          doc.NewPage();
          count = 0;
          ++pageTotal_;
          SetPageCountLabel(doc.PageCount());
        }
        pending = text;
        vScroll1_->setRange(1, std::max(1, pageTotal_ - 1));
        QCoreApplication::processEvents();
        break;
      case '0':
        copy.write(held + kLineEnd + kLineEnd);
        doc.AppendText(fromAnsi(held) + QStringLiteral("\n\n"));
        count += 2;
        pending = text;
        break;
      case '+': Overprint(pending, text); break;
      default:
        copy.write(held + kLineEnd);
        doc.AppendText(fromAnsi(held) + QLatin1Char('\n'));
        ++count;
        pending = text;
        break;
    }
    held = TrimBlanks(pending.left(kListingColumns));
  }
  if (cancelRequested_) {
    doc.EndDoc();
    if (!exportWorkFile_.isEmpty()) QFile::remove(exportWorkFile_);
    exportWorkFile_.clear();
    return false;
  }
  copy.write(held + kLineEnd);
  doc.AppendText(fromAnsi(held) + QLatin1Char('\n'));
  doc.EndDoc();
  label2_[0]->setText(PageText(doc.PreviewPage()));
  SetPageCountLabel(doc.PageCount());
  listCopyWhole_ = copy.finish();
  if (exporting) {
    const bool written = html ? doc.WriteHtml(exportWorkFile_) : doc.WriteRtf(exportWorkFile_);
    QFile::remove(exportResultFile_);
    if (!written || !QFile::rename(exportWorkFile_, exportResultFile_))
      throw RunTimeError::of(RunTimeError::kPathFileAccess);
    exportWorkFile_.clear();
  }
  return true;
}

// ---- The fast build ----

bool frmNewTextEdit::OpenFileChecked() {
  for (;;) {
    const int error = pageFile_.open(pageFilePath_);
    if (error == 0) return true;
    if (FileErrorMessage(error) != 0) return false;
  }
}

void frmNewTextEdit::Zmake_resoltfile() {
  try {
    currentPage_ = 1;
    if (!PrepareTempFile(listTextCopy_)) return;
    tempFilesMade_ = true;
    listCopyWhole_ = false;
    ListTextCopyWriter copy(listTextCopy_);
    if (!copy.open()) throw RunTimeError::of(RunTimeError::kPathFileAccess);
    // Every fast build has a page file of its own.
    pageFile_.close();
    if (!pageFilePath_.isEmpty()) QFile::remove(pageFilePath_);
    pageFilePath_ = MakeTempFileName();
    OpenFileChecked();
    pageTotal_ = 0;
    int32_t unit = kListingUnit;
    // The copy was emptied: until the listing is read, it holds nothing to save.
    contentMade_ = false;
    if (!LibraryBound() || qx().IW_REWIND(&unit) != 0) return;
    contentMade_ = true;
    pageTotal_ = 1;
    page_.clear();
    int lines = 0;  // the slot of the line being placed
    // A page complete: its record, then its lines in the copy.
    const auto writePage = [&] {
      page_.count = lines;
      if (!pageFile_.write(pageTotal_, page_)) throw RunTimeError(52, QStringLiteral("ファイル名または番号が不正です。"));
      if (pageTotal_ != 1) copy.write(QByteArray(1, kFormFeed));
      for (int k = 1; k <= lines; ++k) copy.write(page_.line(k) + kLineEnd);
    };
    QByteArray line, present, previous;
    for (;;) {
      if (cancelRequested_ || !ReadListingLine(line)) break;
      ++lines;
      const char head = line.at(0);
      present = line;
      if (head == '1' || lines > kFastPageLines) {
        --lines;
        if (lines >= 1) {
          writePage();
          ++pageTotal_;
        }
        page_.clear();
        lines = 1;
        SetPageCountLabel(pageTotal_);
        vScroll1_->setRange(1, pageTotal_);
        // Page 1 can be looked at as soon as it is complete.
        if (pageTotal_ == 2) ShowPage();
        QCoreApplication::processEvents();
      } else if (head == '0') {
        page_.setSlot(lines, {});
        ++lines;
      } else if (head == '+') {
        present = previous;
        Overprint(present, TrimBlanks(line));
        if (lines > 0) --lines;
      }
      // Slot 0 stays blank.
      if (lines >= 1) page_.setSlot(lines, TrimBlanks(ListingText(present)));
      previous = present;
    }
    if (cancelRequested_) return;
    writePage();
    listCopyWhole_ = copy.finish();
    SetPageCountLabel(pageTotal_);
    if (pageTotal_ == 1) ShowPage();
  } catch (...) {
    ReportError(RunTimeError::current(), this, QStringLiteral("Zmake_resoltfile"));
  }
}

void frmNewTextEdit::ShowPage() {
  try {
    if (cancelRequested_ || !pageFile_.isOpen()) return;
    if (currentPage_ < 1) {
      Beep();
      currentPage_ = 1;
    } else if (currentPage_ > pageTotal_) {
      Beep();
      currentPage_ = pageTotal_;
    }
    text2_->setText(PageText(currentPage_));
    vScroll1_->setValue(currentPage_);
    label2_[0]->setText(PageText(currentPage_));
    page_.clear();
    pageFile_.read(currentPage_, page_);
    QString text;
    for (int k = 1; k <= page_.count; ++k) text += fromAnsi(page_.line(k)) + QLatin1Char('\n');
    setTextFontSize(TextFontSize());
    text1_->clear();
    text1_->setPlainText(text);
  } catch (...) {
  }
}

// ---- Saving ----

void frmNewTextEdit::cmdFileSave_Click() {
  if (!contentMade_) return;
  try {
    const QString pdf = QStringLiteral("ポータブルドキュメント (*.pdf)");
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("名前を付けて保存");
    if (mode_ == kModePicture) {
      // A picture is saved as PDF only, which the dialog's one type says.
      request.filter = QStringLiteral("PDFﾌｧｲﾙ (*.pdf)");
      request.defaultSuffix = QStringLiteral("pdf");
    } else if (mode_ == kModeSection) {
      request.filter = pdf + QStringLiteral(";;CADファイル (*.dxf)");
      request.defaultSuffix = QStringLiteral("pdf");
    } else {
      request.filter = QStringLiteral("テキスト (*.txt)");
      if (previewActive_)
        request.filter += QStringLiteral(";;Webページ (*.htm);;リッチテキスト (*.rtf);;") + pdf;
      request.defaultSuffix = QStringLiteral("txt");
    }
    // The dialog starts in the folder of the lists and keeps the one chosen.
    QString& folder = guiState().folders.ListFileFolder;
    request.folder = ListStartFolder();
    bool readOnly = false;
    QString path, kind;
    // A picture or a section named as a kind it is not written as: the
    // dialog comes once more with the name as PDF; a second such name is
    // refused.
    const auto writtenKind = [this](const QString& kind) {
      return TextGroup(mode_) || kind == QLatin1String(".pdf") || (mode_ == kModeSection && kind == QLatin1String(".dxf"));
    };
    for (int asked = 0; asked < 2 && (asked == 0 || !writtenKind(kind)); ++asked) {
      path = AskFile(this, request, readOnly);
      if (path.isEmpty()) return;
      folder = QFileInfo(path).absolutePath();
      kind = path.right(4).toLower();
      request.folder = folder + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".pdf");
    }
    const auto refuse = [this](const QString& text) { ShowMessage(QString(), text, MsgIcon::Critical); };
    if (TextGroup(mode_) && !previewActive_ && kind != QLatin1String(".txt")) {
      refuse(QStringLiteral("印刷プレビュー表示に切り替えてから実行してください。"));
      return;
    }
    if (!writtenKind(kind)) {
      refuse(QStringLiteral("正しいファイル名を設定してください。"));
      return;
    }
    if (!ConfirmOverwrite(request.title, path)) return;
    SaveTo(path, kind);
  } catch (...) {
    ReportError(RunTimeError::current(), this, QStringLiteral("cmdFileSave_Click"));
  }
}

// Writes the content shown as the kind asks; a copy that is missing or a
// file that cannot be written ends in the error box.
bool frmNewTextEdit::SaveTo(const QString& path, const QString& kind) {
  // The copy is the user's file, not a private temporary one: it gets the
  // user's usual permissions.
  const auto copyOver = [&path](const QString& from) {
    QFile source(from);
    if (from.isEmpty() || !source.open(QIODevice::ReadOnly)) throw RunTimeError::of(RunTimeError::kFileNotFound);
    if (!SaveWholeFile(path, source.readAll())) throw RunTimeError::of(RunTimeError::kPathFileAccess);
  };
  if (kind == QLatin1String(".htm") || kind == QLatin1String(".rtf")) {
    if (TextGroup(mode_)) {
      if (mode_ == kModeListing) {
        ResutShow(kind);
      } else {
        ListView(kind);
      }
      // An export that could not be written (a full disk) was reported as
      // it failed; the old file stays.
      if (!QFileInfo::exists(exportResultFile_)) return false;
      copyOver(exportResultFile_);
      return true;
    }
  } else if (kind == QLatin1String(".pdf")) {
    if (!document().WritePdf(path)) throw RunTimeError::of(RunTimeError::kPathFileAccess);
    return true;
  } else if (kind == QLatin1String(".txt")) {
    if (TextGroup(mode_)) {
      // A copy that could not be written whole is not saved as the list.
      if (!listCopyWhole_) throw RunTimeError::of(RunTimeError::kPathFileAccess);
      copyOver(listTextCopy_);
      return true;
    }
  } else if (kind == QLatin1String(".dxf") && mode_ == kModeSection) {
    const auto& save = ResultHooks().SaveSectionDxf;
    return save && save(*this, path);
  }
  ShowMessage(QString(), QStringLiteral("正しいファイル名を設定してください。"), MsgIcon::Critical);
  return false;
}

}  // namespace qxgui
