// The file dialog as the user sees it: the size, kind and date of a file in
// full beside its name, and the size the user gave the dialog kept for the
// next one.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

#include "foundation/file_dialog.h"
#include "gui_test_support.h"

using namespace qxgui;

namespace {

// Runs act on the dialog once it is open and shows its files, then cancels it.
void WithDialog(const std::function<void(QFileDialog&)>& act, bool& ran) {
  QTimer::singleShot(0, [act, &ran] {
    QFileDialog* dialog = nullptr;
    for (int i = 0; i < 200 && !dialog; ++i) {
      dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) QTest::qWait(10);
    }
    if (!dialog) return;
    auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    for (int i = 0; i < 200 && files && files->model()->rowCount(files->rootIndex()) == 0; ++i) QTest::qWait(10);
    act(*dialog);
    ran = true;
    dialog->reject();
  });
}

}  // namespace

class TestFileDialogSize : public QObject {
  Q_OBJECT

 private slots:
  void columnsInFullAndTheSizeKept() {
    qxtest::SettingsSandbox settings;
    qxtest::TempSandbox temp;
    QFile file(temp.path() + QStringLiteral("/road.QXA"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(123456, ' '));
    file.close();
    const FileDialogRequest request{false, QStringLiteral("ﾌｧｲﾙを開く"), temp.path(),
                                    QStringLiteral("QUIMBLEX ﾌｧｲﾙ(*.QXA);;全てのﾌｧｲﾙ(*)")};
    bool readOnly = false, ran = false;
    WithDialog(
        [](QFileDialog& dialog) {
          auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
          QVERIFY(files && files->isVisible());
          QVERIFY(files->model()->rowCount(files->rootIndex()) > 0);
          QHeaderView* header = files->header();
          for (int column = 1; column <= 3; ++column) {
            // As wide as its widest text or its title, and wholly in sight.
            int needed = header->sectionSizeHint(column);
            const QModelIndex root = files->rootIndex();
            for (int row = 0; row < files->model()->rowCount(root); ++row)
              needed = std::max(needed, files->fontMetrics().horizontalAdvance(
                                            files->model()->index(row, column, root).data().toString()));
            QVERIFY2(header->sectionSize(column) >= needed,
                     qPrintable(QStringLiteral("column %1: %2 < %3").arg(column).arg(header->sectionSize(column)).arg(needed)));
            QVERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column) <= files->viewport()->width(),
                     qPrintable(QStringLiteral("column %1 cut").arg(column)));
          }
          dialog.resize(760, 560);
        },
        ran);
    QVERIFY(AskFile(nullptr, request, readOnly).isEmpty());
    QVERIFY(ran);
    ran = false;
    WithDialog([](QFileDialog& dialog) { QCOMPARE(dialog.size(), QSize(760, 560)); }, ran);
    QVERIFY(AskFile(nullptr, request, readOnly).isEmpty());
    QVERIFY(ran);
  }
};

QTEST_MAIN(TestFileDialogSize)
#include "test_file_dialog_size.moc"
