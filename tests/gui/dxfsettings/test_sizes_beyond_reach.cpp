// The ten DXF sizes of the settings (CellParam1..5, TextParam1..5) that go
// to the library at its start, against the real library on the data set of
// the DXF dialog tests (dxf_sheet.qxa): a size of magnitude 1e15 or more,
// which the library refuses with the whole record, is taken at the start as
// an unreadable number is (its standard value, one box naming the key, the
// other sizes as stored); no DXF file is written on sizes the library
// refused; and the DXF dialog on a full temporary folder says why in one
// box and leaves the data set as it was.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cmath>
#include <iterator>
#include <random>
#include <vector>

#include "all_forms.h"
#include "definition_session.h"
#include "dxf_session.h"
#include "dxfsettings/dxf_settings.h"
#include "dxfsettings/frm_dxffile.h"
#include "dxfsettings/frm_dxfini.h"
#include "foundation/call_layer.h"
#include "foundation/file_dialog.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/settings.h"
#include "foundation/temp_folder.h"
#include "gui_test_support.h"
#include "mainwindow/main_settings.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

const char* const kKeys[10] = {"CellParam1", "CellParam2", "CellParam3", "CellParam4", "CellParam5",
                               "TextParam1", "TextParam2", "TextParam3", "TextParam4", "TextParam5"};
const std::array<double, 10> kStandard = {20, 10, 30, 6, 5, 3.5, 0.7, 3.5, 0.7, 1};
// Sizes of the user's own, each unlike its standard value.
const std::array<double, 10> kOwn = {22, 12, 33, 7, 6, 4.5, 0.8, 2.5, 0.9, 1.5};

using Session = qxtest::DxfSession;

// The ten sizes the library holds for its drawings (cell sizes, text sizes).
std::array<double, 10> librarySizes() {
  int32_t groups = 0, form = 0, coords = 0, digits = 0, output = 0;
  std::array<int32_t, 5> counts{};
  std::array<int32_t, 55> items{};
  QByteArray heads(55, ' ');
  heads.append('\0');
  std::array<double, 5> cells{}, texts{};
  qx().GETDXFTBLINFO(&groups, counts.data(), items.data(), heads.data(), cells.data(), texts.data(), &form, &coords,
                     &digits, &output);
  std::array<double, 10> sizes{};
  for (int i = 0; i < 5; ++i) {
    sizes[std::size_t(i)] = cells[std::size_t(i)];
    sizes[std::size_t(i + 5)] = texts[std::size_t(i)];
  }
  return sizes;
}

// The height (group 40) and the relative X scale (group 41) of the first
// TEXT entity of the text on the layer; 0 where there is none.
struct TextSize {
  double height = 0, scaleX = 0;
};
TextSize textSize(const QString& path, const QByteArray& layer, const QByteArray& text) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QList<QByteArray> lines = file.readAll().split('\n');
  QByteArray type, onLayer, value;
  TextSize size;
  for (int i = 0; i + 1 < lines.size(); i += 2) {
    const int code = lines[i].trimmed().toInt();
    const QByteArray v = lines[i + 1].trimmed();
    if (code == 0) {
      if (type == "TEXT" && onLayer == layer && value == text) return size;
      type = v;
      onLayer = value = {};
      size = {};
    }
    if (code == 8) onLayer = v;
    if (code == 1) value = v;
    if (code == 40) size.height = v.toDouble();
    if (code == 41) size.scaleX = v.toDouble();
  }
  return {};
}

// The attribute lines of the sizes as the library writes them.
QByteArray sizeLines(const std::array<double, 10>& sizes) {
  QByteArray lines = "%ATOTCELSZ";
  for (int i = 0; i < 10; ++i) {
    if (i == 5) lines = lines.trimmed() + "\r\n%ATOTTXTSZ";
    double value = sizes[std::size_t(i)];
    char field[11] = {};
    qx().FORM10D(&value, field);
    lines += QByteArray(field, 10);
  }
  return lines.trimmed() + "\r\n";
}

// A control card, which a new data set needs to be saved.
void putControlCard() {
  int32_t options[13] = {}, system = 0;
  const QByteArray title(55, ' '), program(8, ' ');
  QCOMPARE(qx().PUTCONT(options, &system, title.constData(), program.constData()), 0);
}

// "確定" of the DXF dialog into the file: the boxes it showed.
QStringList writeDxf(Session& s, FRM_DXFFILE* dxf, const QString& path) {
  const FileDialogHandler previous = SetFileDialogHandler([&](const FileDialogRequest& request, bool&) {
    return request.filter == QStringLiteral("DXF (*.dxf)") ? path : QString();
  });
  s.boxes.clear();
  qxtest::clickOn(dxf->Command1[1]);
  SetFileDialogHandler(previous);
  return s.boxes.texts();
}

}  // namespace

class TestSizesBeyondReach : public QObject {
  Q_OBJECT

 private slots:
  // Each of the ten keys beyond reach in its turn, the others the user's
  // own: the start names that key in one box with its standard value, the
  // library takes the standard value for it and the others as stored, and
  // the line names of the drawing have the sizes so given.
  void theStartTakesASizeBeyondReachAsUnreadable() {
    // Beyond reach, or written onto it by the library's field of 10 columns.
    const char* const beyond[] = {"9.99995e14", "1e15",           "1e300",     "-1e15",
                                  "-9.9995e14", "9.9999999995e14", "1e400",     "-2.5e16mm"};
    constexpr int kBeyond = int(std::size(beyond));
    double standardHeight = 0;
    {
      Session s;
      FRM_DXFFILE* dxf = s.openDxf();
      QVERIFY(dxf);
      QTemporaryDir folder;
      const QString path = folder.filePath(QStringLiteral("standard.dxf"));
      QCOMPARE(writeDxf(s, dxf, path), QStringList{QStringLiteral("DXFﾌｧｲﾙを作成しました。")});
      standardHeight = textSize(path, "D-STRC-TXT", "CL").height;
      QVERIFY(standardHeight > 0);
    }
    for (int k = 0; k < 10; ++k) {
      const QString text = QString::fromLatin1(beyond[k % kBeyond]);
      const QByteArray what = QByteArray(kKeys[k]) + "=" + beyond[k % kBeyond];
      Session s([&] {
        AppSettings store;
        for (int i = 0; i < 10; ++i)
          store.setText(kSectionDxf, QLatin1String(kKeys[i]), i == k ? text : QString::number(kOwn[std::size_t(i)]));
        store.sync();
      });
      const QString key = QLatin1String(kKeys[k]);
      const QString line = QStringLiteral("[DXF] %1=%2 → %3").arg(key, text, QString::number(kStandard[std::size_t(k)]));
      // Said once, at the window's load; the opening of the data file (a new
      // start of the library) does not repeat it.
      QVERIFY2(s.startBoxes == QStringList{QStringLiteral("設定ファイルの次の値は使えないため、標準値を使います。\r\n") +
                                           line},
               qPrintable(s.startBoxes.join('|')));
      QVERIFY2(!guiState().dxfInitRefused, what);
      std::array<double, 10> expected = kOwn;
      expected[std::size_t(k)] = kStandard[std::size_t(k)];
      QVERIFY2(librarySizes() == expected, what);
      // The data set opened (which gives no sizes of its own) saves them, and
      // so does a new one.
      QVERIFY2(s.savedDataSet().contains(sizeLines(expected)), what);
      s.window->mnuNewFile_Click();
      putControlCard();
      QVERIFY2(s.savedDataSet().contains(sizeLines(expected)), what);
      QVERIFY2(s.boxes.texts().isEmpty(), what);
      s.boxes.answers = {MsgAnswer::Yes};  // the new data set given up
      s.window->OpenDataFile(s.temp.path() + QStringLiteral("/dxf_sheet.qxa"), false);
      QVERIFY2(librarySizes() == expected, what);
      s.boxes.clear();

      FRM_DXFFILE* dxf = s.openDxf();
      QVERIFY2(dxf, what);
      QTemporaryDir folder;
      const QString path = folder.filePath(QStringLiteral("sheet.dxf"));
      QVERIFY2(writeDxf(s, dxf, path) == QStringList{QStringLiteral("DXFﾌｧｲﾙを作成しました。")}, what);
      const TextSize name = textSize(path, "D-STRC-TXT", "CL");
      QVERIFY2(std::fabs(name.height - standardHeight * expected[5] / kStandard[5]) < 1e-6 * standardHeight, what);
      QVERIFY2(std::fabs(name.scaleX - expected[6]) < 1e-9, what);
      // The exit writes nothing over the key: it stays as the user stored it.
      s.boxes.answers = {MsgAnswer::No, MsgAnswer::Ok};
      QVERIFY2(s.window->close(), what);
      QVERIFY2(AppSettings().text(kSectionDxf, key) == text, what);
    }
  }

  // A size that is no number, stored by the settings editor of an earlier
  // version or by hand, is taken at the start as one beyond reach is: one
  // box names the key with its standard value, the library takes that value
  // and the others as stored, and a new data set saves them. Before, the
  // program started without a word, and a new data set saved the size as 0.
  void theStartTakesASizeThatIsNoNumberAsUnreadable() {
    const struct {
      int key;
      const char* text;  // UTF-8
    } cases[] = {{7, "abc"}, {0, ""}, {5, "３.５"}, {4, "e5"}, {9, "-"}};
    for (const auto& c : cases) {
      const QString text = QString::fromUtf8(c.text);
      const QByteArray what = QByteArray(kKeys[c.key]) + "=" + c.text;
      Session s([&] {
        AppSettings store;
        for (int i = 0; i < 10; ++i)
          store.setText(kSectionDxf, QLatin1String(kKeys[i]), i == c.key ? text : QString::number(kOwn[std::size_t(i)]));
        store.sync();
      });
      const QString line = QStringLiteral("[DXF] %1=%2 → %3")
                               .arg(QLatin1String(kKeys[c.key]), text, QString::number(kStandard[std::size_t(c.key)]));
      QVERIFY2(s.startBoxes == QStringList{QStringLiteral("設定ファイルの次の値は使えないため、標準値を使います。\r\n") +
                                           line},
               qPrintable(s.startBoxes.join('|')));
      std::array<double, 10> expected = kOwn;
      expected[std::size_t(c.key)] = kStandard[std::size_t(c.key)];
      QVERIFY2(librarySizes() == expected, what);
      s.window->mnuNewFile_Click();
      putControlCard();
      QVERIFY2(s.savedDataSet().contains(sizeLines(expected)), what);
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
      s.boxes.answers = {MsgAnswer::No, MsgAnswer::Ok};
      QVERIFY2(s.window->close(), what);
      // The exit writes nothing over the key: it stays as the user stored it.
      QVERIFY2(AppSettings().text(kSectionDxf, QLatin1String(kKeys[c.key])) == text, what);
    }
  }

  // The program's check of a size (and the settings editor's, which loads no
  // library) is the library's rule: over values of every magnitude, and
  // densely at the last digits the field of 10 columns keeps near the
  // reach, ShortFieldHoldsInReach says what the text of FORM10D, read back,
  // says.
  void theCheckOfASizeIsTheLibrarysField() {
    Session s;
    std::vector<double> values = {0,       1e-40,     0.5,       20,        3.5,        1e9,       2147483647.4,
                                  1e10,    9.9e13,    1e14,      9e14,      9.9995e14,  9.99945e14, 9.99949999e14,
                                  9.99994e14, 9.99995e14, 9.999949999e14, 9.9999999995e14, 999999999999999.9, 1e15,
                                  1e15 + 1,  1e16,    1e300};
    for (const double threshold : {9.99995e14, 9.9995e14, 1e15, 1e14})
      for (int k = 0; k < 64; ++k) {
        double up = threshold, down = threshold;
        for (int step = 0; step < k; ++step) up = std::nextafter(up, HUGE_VAL), down = std::nextafter(down, 0.0);
        values.insert(values.end(), {up, down});
      }
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> nearReach(0.0, 2e11), exponent(-6.0, 16.0);
    for (int k = 0; k < 20000; ++k)
      values.insert(values.end(), {1e15 - nearReach(random), std::pow(10.0, exponent(random))});
    int checked = 0;
    for (const double magnitude : values)
      for (const double value : {magnitude, -magnitude}) {
        double argument = value;
        char field[11] = {};
        qx().FORM10D(&argument, field);
        const double held = QByteArray(field, 10).trimmed().toDouble();
        const bool library = std::fabs(value) < kDxfSizeReach && std::fabs(held) < kDxfSizeReach;
        QVERIFY2(ShortFieldHoldsInReach(value) == library,
                 qPrintable(QStringLiteral("%1 written %2").arg(value, 0, 'g', 17).arg(QLatin1String(field, 10))));
        ++checked;
      }
    QVERIFY(checked > 40000);
    QVERIFY(s.boxes.texts().isEmpty());
  }

  // The box of the start names the key, once: opening the data file again
  // (a new start of the library) does not repeat it.
  void theBoxOfTheStartNamesTheKey() {
    qxtest::SettingsSandbox sandbox;
    qxtest::MessageRecorder boxes;
    {
      AppSettings store;
      store.setText(kSectionDxf, QStringLiteral("CellParam3"), QStringLiteral("1e300"));
      store.setText(kSectionTxtEditor, QStringLiteral("Orientation"), QStringLiteral("99999999999"));
      store.sync();
    }
    MainSettings settings;
    get_inifile(settings, nullptr);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("設定ファイルの次の値は使えないため、標準値を使います。\r\n"
                                                       "[DXF] CellParam3=1e300 → 30\r\n"
                                                       "[TxtEditor] Orientation=99999999999 → 0")});
    QCOMPARE(settings.dxf.reals[2], 30.0);
    boxes.clear();
    get_inifile(settings, nullptr);
    QCOMPARE(boxes.texts(), QStringList());
  }

  // Sizes the library refused: "確定" says why, writes no file and shows no
  // success; the data set is as it was. Handed in reach again, they draw.
  void noDrawingOnSizesTheLibraryRefused() {
    Session s;
    FRM_DXFFILE* dxf = s.openDxf();
    QVERIFY(dxf);
    const QByteArray before = s.savedDataSet();
    const int32_t status = qx().GETSTATUS();
    DxfInitData refused = ReadDxfInitData(AppSettings());
    refused.reals[2] = 1e300;
    QCOMPARE(SendDxfInitData(refused), -1);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.dxf"));
    QCOMPARE(writeDxf(s, dxf, path),
             QStringList{QStringLiteral("計算ライブラリがDXFの初期化情報（表と文字の大きさ）を受け付けなかったため、"
                                        "図面を描けません。初期化情報の変更で値を確かめて下さい。\r\n"
                                        "DXFﾌｧｲﾙは作成していません。")});
    QVERIFY(!QFile::exists(path));
    QCOMPARE(s.savedDataSet(), before);
    QCOMPARE(qx().GETSTATUS(), status);
    QCOMPARE(SendDxfInitData(ReadDxfInitData(AppSettings())), 0);
    QCOMPARE(writeDxf(s, dxf, path), QStringList{QStringLiteral("DXFﾌｧｲﾙを作成しました。")});
    QVERIFY(textSize(path, "D-STRC-TXT", "CL").height > 0);
  }

  // "初期化情報の変更" refuses a size beyond reach in its box, as the
  // settings editor does: each of the ten boxes, five values; nothing is
  // written, the dialog stays with the box focused, the library keeps what
  // it had.
  void theInitialSettingsDialogRefusesASizeBeyondReach() {
    Session s;
    const QByteArray file = [] {
      AppSettings store;
      store.setText(kSectionDxf, QStringLiteral("CellParam1"), QStringLiteral("21"));
      store.sync();
      return qxtest::fileBytes(store.fileName());
    }();
    const std::array<double, 10> held = librarySizes();
    for (int k = 0; k < 10; ++k)
      for (const char* value : {"1e15", "1e300", "-1e15", "9.99995e14", "-9.9995e14"}) {
        const QByteArray what = QByteArray(kKeys[k]) + "=" + value;
        frm_dxfini* form = frm_dxfini::Open(s.window.get());
        qxtest::showActive(form);
        QLineEdit* box = k < 5 ? form->Text1[std::size_t(k + 1)] : form->Text2[std::size_t(k - 4)];
        qxtest::typeInto(box, QString::fromLatin1(value));
        s.boxes.clear();
        qxtest::clickOn(form->Command1[1]);
        // A number below 1e15 that the library's field rounds onto it is
        // refused with the word why.
        const QString why = std::fabs(QByteArray(value).toDouble()) < 1e15
                                ? QStringLiteral("は、10桁の欄に書くと 1e15 に丸まるため使えません。"
                                                 "-9.9995e14 より大きく 9.99995e14 より小さい数値で入力して下さい。")
                                : QStringLiteral("は、絶対値が 1e15 より小さい数値で入力して下さい。");
        QVERIFY2(s.boxes.texts() == QStringList{QLatin1String(kKeys[k]) + why}, what);
        QVERIFY2(form->isVisible() && QApplication::focusWidget() == box && box->selectedText() == box->text(), what);
        QVERIFY2(qxtest::fileBytes(AppSettings().fileName()) == file, what);
        QVERIFY2(librarySizes() == held, what);
        qxtest::clickOn(form->Command1[2]);
        Session::settle();
      }
  }

  // On a full temporary folder the dialog does not open: one box that says
  // why, the data set as it was (the bytes it saves, its status word), and
  // the exit asks nothing; nothing of the program's is left in the folder.
  void aFullTemporaryFolderOpensNoDialog() {
    Session s;
    const QByteArray before = s.savedDataSet();
    QCOMPARE(qx().GETSTATUS(), 0);
    const QDir folder(PrivateTempFolder());
    {
      qxtest::FullDisk disk(40);
      QVERIFY(disk.set());
      s.window->menuItem(QStringLiteral("mnu_writedxffile"))->trigger();
      Session::settle();
    }
    QCOMPARE(s.boxes.texts(),
             QStringList{QStringLiteral("ディスクに空きがないため、作業ファイルを書き込めません。開いているデータはそのままです。"
                                        "ディスクに空きを作ってから、もう一度実行して下さい。")});
    QVERIFY(!FRM_DXFFILE::instance());
    QCOMPARE(qx().GETSTATUS(), 0);
    QCOMPARE(s.savedDataSet(), before);
    s.boxes.clear();
    QVERIFY(s.window->close());
    QCOMPARE(s.boxes.texts(), QStringList());
    QCOMPARE(folder.entryList({QStringLiteral("qx*.TMP")}, QDir::Files), QStringList());
  }
};

QTEST_MAIN(TestSizesBeyondReach)
#include "test_sizes_beyond_reach.moc"
