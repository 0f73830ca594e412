// Every file the GUI program writes, on a full disk: writes past a few
// dozen bytes fail (a file size limit with SIGXFSZ ignored). Each save over
// an existing file keeps the file byte for byte, leaves no temporary file
// beside it, and the user is told as for any other failed write.
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "dxfsettings/frm_dxfini.h"
#include "foundation/file_dialog.h"
#include "foundation/page_document.h"
#include "foundation/settings.h"
#include "mainwindow/main_settings.h"
#include "result_session.h"
#include "results/frm_print_dlg.h"

using namespace qxgui;
using qxtest::ResultSession;

namespace {

// Bytes a file may grow to: more than the old files below, less than
// anything the program writes over them.
constexpr qint64 kFileSizeLimit = 40;

const QByteArray kOldBytes = "OLD CONTENT\r\n";
const QByteArray kOldSettings = "[DXF]\r\nPolyline=No\r\n";

// Saves the window's content under the name the dialog answers with,
// replacing the old file.
void SaveAs(ResultSession& s, const QString& path) {
  frmNewTextEdit& result = *s.result();
  s.boxes.answers = {MsgAnswer::Yes};
  const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
  result.cmdFileSave()->click();
  SetFileDialogHandler(previous);
}

// The road opened and a listing of a page and a half in the library's unit.
void PrepareList(ResultSession& s, bool preview) {
  s.openRoad();
  s.result()->AtOnceDisplay = preview;
  QList<QByteArray> lines{"1 LIST OF THE FULL DISK"};
  for (int i = 1; i <= 30; ++i) lines << " LINE " + QByteArray::number(i);
  ResultSession::writeListing(lines);
}

void ShowList(ResultSession& s, bool preview) {
  PrepareList(s, preview);
  s.showListing();
}

const QString kErrorBox = QStringLiteral("実行時エラー：75\r\n");

// The section view of the basic block of the section road in the result window.
void ShowSection(ResultSession& s) {
  s.openEdited(QStringLiteral("section_road.qxa"), {});
  s.window->BlockDialog(QStringLiteral("frmSecView"))(s.window.get(), QStringLiteral("(@Z@)"));
}

// The boxes shown but the question whether to replace the old file.
QStringList Told(const ResultSession& s) {
  QStringList told;
  for (const QString& text : s.boxes.texts())
    if (!text.contains(QStringLiteral("は既に存在します。"))) told << text;
  return told;
}

}  // namespace

class TestSavesOnAFullDisk : public QObject {
  Q_OBJECT

 private slots:
  void savesKeepTheOldFile() {
    struct Case {
      const char* what;
      // Made before the disk is full: the window and what it shows.
      std::function<void(ResultSession&)> prepare;
      const char* file;  // in the folder of the saves; null: the settings file
      // The save, on the full disk.
      std::function<void(ResultSession&, const QString&)> save;
      QString box;  // a text of the one box shown
    };
    const auto exitSettings = [](ResultSession&, const QString&) {
      MainSettings settings;
      get_inifile(settings, nullptr);
      // The window moved and the tree switched in this run.
      settings.MainWindowRect = {12000, 9000, 300, 200};
      put_inifile(settings, 2, QStringLiteral("48"), nullptr);
    };
    const auto dxfSettingsOk = [](ResultSession& s, const QString&) {
      frm_dxfini* form = frm_dxfini::Open(s.window.get());
      // Changes enough for the write to run past the limit: "O.K." writes
      // only what was changed.
      for (std::size_t i = 1; i <= 5; ++i) {
        form->Text1[i]->setText(QStringLiteral("12.5"));
        form->Text2[i]->setText(QStringLiteral("2.5"));
      }
      form->Command1[1]->click();
      QCOMPARE(form->Text1[1]->text(), QStringLiteral("12.5"));
      // The dialog stays with the values typed.
      QVERIFY(form->isVisible());
      form->close();
    };
    const Case cases[] = {
        {"the settings at the program's exit", nullptr, nullptr, exitSettings, kErrorBox},
        {"the DXF settings' O.K.", nullptr, nullptr, dxfSettingsOk, kErrorBox},
        {"list as text", [](ResultSession& s) { ShowList(s, true); }, "list.txt",
         [](ResultSession& s, const QString& path) { SaveAs(s, path); }, kErrorBox},
        {"list of the fast display as text", [](ResultSession& s) { ShowList(s, false); }, "fast.txt",
         [](ResultSession& s, const QString& path) { SaveAs(s, path); }, kErrorBox},
        {"list as HTML", [](ResultSession& s) { ShowList(s, true); }, "list.htm",
         [](ResultSession& s, const QString& path) { SaveAs(s, path); }, kErrorBox},
        {"list as RTF", [](ResultSession& s) { ShowList(s, true); }, "list.rtf",
         [](ResultSession& s, const QString& path) { SaveAs(s, path); }, kErrorBox},
        {"list as PDF", [](ResultSession& s) { ShowList(s, true); }, "list.pdf",
         [](ResultSession& s, const QString& path) { SaveAs(s, path); }, kErrorBox},
        {"list printed into a PDF file", [](ResultSession& s) { ShowList(s, true); }, "printed.pdf",
         [](ResultSession& s, const QString& path) {
           QPrinter& printer = s.result()->PreviewPrinter()->printer();
           printer.setOutputFormat(QPrinter::PdfFormat);
           printer.setOutputFileName(path);
           s.result()->mPrintDlg_PrintStart(0, 0, 0);
         },
         QDir::toNativeSeparators(QStringLiteral("printed.pdf に印刷できませんでした。"))},
        {"plan print as PDF",
         [](ResultSession& s) {
           s.openRoad();
           s.window->menuItem(QStringLiteral("mnuprint_imv"))->trigger();
         },
         "plan.pdf", [](ResultSession& s, const QString& path) { SaveAs(s, path); }, kErrorBox},
        {"section view as DXF", ShowSection, "section.dxf",
         [](ResultSession& s, const QString& path) { SaveAs(s, path); }, kErrorBox},
        {"section view as PDF", ShowSection, "section.pdf",
         [](ResultSession& s, const QString& path) { SaveAs(s, path); }, kErrorBox},
    };
    for (const Case& c : cases) {
      ResultSession s;
      QVERIFY(s.window);
      if (c.prepare) c.prepare(s);
      s.boxes.clear();
      const QString folder = s.temp.path() + QStringLiteral("/saves");
      QVERIFY(QDir().mkpath(folder));
      const QString path = c.file ? folder + QLatin1Char('/') + QLatin1String(c.file) : AppSettings().fileName();
      const QByteArray old = c.file ? kOldBytes : kOldSettings;
      QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
      QVERIFY(qxtest::writeFile(path, old));
      const QStringList before = QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden);
      {
        qxtest::FullDisk full(kFileSizeLimit);
        QVERIFY(full.set());
        c.save(s, path);
      }
      QVERIFY2(qxtest::fileBytes(path) == old, c.what);
      QVERIFY2(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden) == before, c.what);
      // One box says that the save failed.
      const QStringList shown = Told(s);
      QVERIFY2(shown.size() == 1 && shown[0].contains(c.box),
               qPrintable(QLatin1String(c.what) + QLatin1Char(':') + shown.join(QLatin1Char('|'))));
    }
  }

  // A list whose text copy could not be written whole as it was shown (the
  // disk full then) is not saved as text when there is room again: the
  // save says so and the old file stays.
  void aCutCopyIsNotSaved() {
    for (const bool preview : {true, false}) {
      ResultSession s;
      QVERIFY(s.window);
      PrepareList(s, preview);
      {
        qxtest::FullDisk full(kFileSizeLimit);
        QVERIFY(full.set());
        s.showListing();
      }
      s.boxes.clear();
      const QString path = s.temp.path() + QStringLiteral("/list.txt");
      QVERIFY(qxtest::writeFile(path, kOldBytes));
      SaveAs(s, path);
      QCOMPARE(qxtest::fileBytes(path), kOldBytes);
      const QStringList shown = Told(s);
      QVERIFY2(shown.size() == 1 && shown[0].startsWith(kErrorBox), qPrintable(shown.join(QLatin1Char('|'))));
    }
  }
};

QX_TEST_MAIN_ON_SCREEN(TestSavesOnAFullDisk, 1280, 1024)
#include "test_saves_on_a_full_disk.moc"
