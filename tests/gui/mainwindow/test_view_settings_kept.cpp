// What the data set keeps of the plan view, driven through the real main
// window and library as a person drives them, with the automatic redraw
// (表示 › ｲﾒｰｼﾞﾋﾞｭｰ自動更新) on and off:
// - a data file opened and saved without a change, opened again on a fresh
//   library and saved, is the same file byte for byte (the frame read back
//   from its fifteen-digit entries moves nothing of the saved extent);
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "all_forms.h"
#include "foundation/file_dialog.h"
#include "definition_session.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DefinitionSession {
  explicit Session(bool redraw, const QString& dataFile = QString())
      : DefinitionSession(RegisterAllForms, dataFile) {
    setRedraw(redraw);
  }
  // A copy of `source` in the test's folder, writable.
  QString copyOf(const QString& source, const QString& name) const {
    const QString path = temp.path() + QLatin1Char('/') + name;
    QFile::remove(path);
    QFile::copy(source, path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
  }
  // 開く of `path`; false when the file was refused.
  bool open(const QString& path) {
    openFile(path);
    settle();
    return window->windowTitle().endsWith(QLatin1Char('[') + path + QLatin1Char(']'));
  }
};

// Every data file of the samples and of the tests.
QFileInfoList DataFiles() {
  QFileInfoList files;
  for (const QString& folder : {QStringLiteral(QX_TEST_DATA "/../../samples"), QStringLiteral(QX_TEST_DATA)})
    files << QDir(folder).entryInfoList({QStringLiteral("*.qxa"), QStringLiteral("*.QXA"), QStringLiteral("*.dat")},
                                        QDir::Files, QDir::Name);
  return files;
}

}  // namespace

class ViewSettingsKept : public QObject {
  Q_OBJECT

 private slots:
  // Each data file opened, 上書き保存 (A); opened again, which starts the
  // library afresh, and saved at once (B): B is A byte for byte.
  void aSavedFileReadsBackToItself_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("redraw");
    for (const QFileInfo& file : DataFiles())
      for (const bool redraw : {true, false})
        QTest::newRow(qPrintable(file.fileName() + (redraw ? QStringLiteral(" redraw on") : QStringLiteral(" redraw off"))))
            << file.filePath() << redraw;
  }
  void aSavedFileReadsBackToItself() {
    QFETCH(QString, source);
    QFETCH(bool, redraw);
    Session s(redraw);
    // A file written elsewhere may ask about itself (an old form): the
    // default answer.
    const QString path = s.copyOf(source, QStringLiteral("copy") + QFileInfo(source).suffix().prepend('.'));
    if (!s.open(path)) QSKIP("the program refuses this file");
    // An old data file is saved under a new name, as the file dialog gives it.
    const QString saved = s.temp.path() + QStringLiteral("/saved.qxa");
    const FileDialogHandler previous = SetFileDialogHandler([saved](const FileDialogRequest&, bool& readOnly) {
      readOnly = false;
      return saved;
    });
    const QByteArray first = s.saveFile();
    SetFileDialogHandler(previous);
    QVERIFY(!first.isEmpty());
    QVERIFY(s.open(s.window->DataFileName()));
    const QByteArray again = s.saveFile();
    QVERIFY2(again == first, qPrintable(qxtest::firstDifference(first, again)));
  }
};

QTEST_MAIN(ViewSettingsKept)
#include "test_view_settings_kept.moc"
