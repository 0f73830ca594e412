// What every run sets up: the settings' names, Qt's own dialogs in Japanese,
// and the program the library runs as.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>

#include "foundation/application.h"
#include "foundation/product.h"

using namespace qxgui;

class TestApplication : public QObject {
  Q_OBJECT

 private slots:
  // Qt's open dialog, as the data-file commands show it: its buttons speak
  // Japanese.
  void fileDialogSpeaksJapanese() {
    InitApplication(*qApp);
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("QUIMBLEX"));
    QVERIFY(InstallJapaneseTranslation(*qApp));  // once only: a second call adds nothing
    QFileDialog dialog(nullptr, QStringLiteral("ﾌｧｲﾙを開く"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QStringList captions;
    for (QAbstractButton* button : buttons->buttons()) captions << button->text().remove(QLatin1Char('&'));
    QVERIFY2(captions.contains(QStringLiteral("キャンセル")), qPrintable(captions.join(u' ')));
    QVERIFY2(captions.filter(QStringLiteral("開く")).size() == 1, qPrintable(captions.join(u' ')));
  }

  void programModeFromTheEnvironment_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("mode");
    QTest::newRow("unset") << QByteArray() << 1;
    QTest::newRow("bridge length") << QByteArray("2") << 2;
    QTest::newRow("other") << QByteArray("3") << 1;
  }
  void programModeFromTheEnvironment() {
    QFETCH(QByteArray, value);
    QFETCH(int, mode);
    if (value.isNull())
      qunsetenv("QUIMBLEX_PROGRAM_MODE");
    else
      qputenv("QUIMBLEX_PROGRAM_MODE", value);
    QCOMPARE(ProgramMode(), mode);
    qunsetenv("QUIMBLEX_PROGRAM_MODE");
  }
};

QTEST_MAIN(TestApplication)
#include "test_application.moc"
