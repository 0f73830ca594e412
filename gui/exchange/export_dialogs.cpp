#include "exchange/export_dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>

#include <cmath>

#include "exchange/frm_chan.h"
#include "foundation/busy_cursor.h"
#include "foundation/call_layer.h"
#include "foundation/error_log.h"
#include "foundation/file_dialog.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/run_time_error.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {

constexpr int kPathBytes = 255;
constexpr int kKaldorFiles = 6;
constexpr int kCodeChars = 8;
const QString kTextFiles = QStringLiteral("テキストファイル (*.txt);;すべてのファイル (*)");

const QString kKaldorExplanation = QStringLiteral(
    "　カルドール用のファイルを作成するためには骨組ラインと橋面のラインに付いて認識情報の入力が必要です。"
    "また、主桁のラインについてはハンチの入力が必要です。\r\n"
    "　認識情報を入力するには「骨組認識」で「認識一覧表示」ボタンを押して下さい。非整形形状の場合は"
    "「始ライン、終ライン、始クロス、終クロス」で範囲指定をする必要があります。\r\n"
    "なお、本バージョンのカルドール用ファイル生成機能は箱桁に対応しておりません。");

// The folder of the data file, or the data files' folder while the data set has none.
QString DataFileFolder() {
  const MDIForm1* window = MDIForm1::instance();
  const QFileInfo file(window ? window->DataFileName() : QString());
  return file.isAbsolute() && file.dir().exists() ? file.absolutePath() : guiState().folders.DataFileFolder;
}

// A save dialog for one text file: the chosen path, empty when cancelled.
QString AskSavePath(QWidget* owner, const QString& title, const QString& proposed) {
  FileDialogRequest request;
  request.save = true;
  request.title = title;
  request.folder = proposed;
  request.filter = kTextFiles;
  request.defaultSuffix = QStringLiteral("txt");
  bool readOnly = false;
  return AskFile(owner, request, readOnly);
}

}  // namespace

int32_t& ExportTransformed() {
  static int32_t transformed = 0;
  return transformed;
}

bool ExportPathBytes(const QString& path, QByteArray& bytes, const QString& title) {
  bytes = QFile::encodeName(path);
  if (bytes.size() > kPathBytes || bytes.endsWith(' ')) {
    ShowMessage(title, QStringLiteral("このファイル名では作成できません。\r\n") + path, MsgIcon::Exclamation);
    return false;
  }
  bytes.append('\0');
  return true;
}

// ---- The common frame ----

ExportDialog::ExportDialog(QWidget* owner, const QString& brigName, const QString& formName, const QString& caption)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint),
      brigName_(brigName.leftJustified(5, QLatin1Char(' '), true)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(formName);
  setWindowTitle(caption);
  pixelsPerTwip_ = FormPixelsPerTwip(this);
}

int ExportDialog::px(int twips) const { return static_cast<int>(std::lround(twips * pixelsPerTwip_)); }

void ExportDialog::pressedByKey(QPushButton* button, int key) {
  auto* shortcut = new QShortcut(QKeySequence(key), this);
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, button, [button] {
    if (button->isEnabled()) button->click();
  });
}

void ExportDialog::setClientTwips(int width, int height) {
  setFixedSize(px(width), px(height));
  CenterInMdi(this);
}

std::optional<int32_t> ExportDialog::ForBlock(const std::function<int32_t()>& call, bool calculates) const {
  if (!LibraryBound()) return std::nullopt;
  const QByteArray chosen = ChosenBlock();
  const auto chosenAgain = qScopeGuard([&chosen, calculates] {
    if (calculates) {
      ChooseBlockAgain(chosen);
    } else {
      UseBlockAgain(chosen);
    }
  });
  if (qx().USEBRIG(TextArg(brigName_, 5).data()) != 0) return std::nullopt;
  return call();
}

void ExportDialog::Written(int32_t result) {
  if (result == 0) ShowMessage(windowTitle(), QStringLiteral("ファイルを作成しました。"), MsgIcon::Information);
}

void ExportDialog::closeEvent(QCloseEvent* event) {
  guiState().lastInputControl = nullptr;
  BlockDialogClosed();
  event->accept();
}

// ---- BRAMOS ----

frmbramos::frmbramos(QWidget* owner, const QString& brigName)
    : ExportDialog(owner, brigName, QStringLiteral("frmbramos"), QStringLiteral("BRAMOS/BRIDGE接続ファイル作成")) {
  Frame1 = new QGroupBox(QStringLiteral("座標系"), this);
  PlaceInTwips(Frame1, pixelsPerTwip_, {120, 120, 3495, 960});
  const char* options[] = {"座標変換前", "座標変換後"};
  for (int i = 0; i < 2; ++i) {
    Option2[i] = new QRadioButton(QString::fromUtf8(options[i]), Frame1);
    PlaceInTwips(Option2[i], pixelsPerTwip_, {120, 240 + 360 * i, 0, 0});
    connect(Option2[i], &QRadioButton::clicked, this, [i] { ExportTransformed() = i; });
  }
  Option2[0]->setChecked(true);
  Check1 = new QCheckBox(QStringLiteral("測点距離、ウェブトップ、均しコンクリート厚出力"), this);
  PlaceInTwips(Check1, pixelsPerTwip_, {120, 1200, 4335, 345});
  const char* commands[] = {"取消", "確定"};
  const int tops[] = {600, 120};
  for (int i = 0; i < 2; ++i) {
    Command3[i] = new QPushButton(QString::fromUtf8(commands[i]), this);
    PlaceInTwips(Command3[i], pixelsPerTwip_, {3795, tops[i], 1215, 435});
    connect(Command3[i], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
  }
  Command3[1]->setDefault(true);
  pressedByKey(Command3[1], Qt::Key_Return);
  pressedByKey(Command3[1], Qt::Key_Enter);
  pressedByKey(Command3[0], Qt::Key_Escape);
  setClientTwips(5160, 1665);

  ChanRecord record;
  std::optional<int32_t> result;
  {
    BusyCursor busy;
    QByteArray first = record.firstNames + '\0', second = record.secondNames + '\0';
    result = ForBlock(
        [&] {
          return qx().GETCHAN(&record.flags, &record.axisMode, first.data(), second.data(), record.x.data(),
                              record.y.data());
        },
        false);
  }
  if (!result) return;
  Option2[1]->setEnabled(*result >= 0);
  Option2[ExportTransformed() == 0 ? 0 : 1]->setChecked(true);
}

void frmbramos::Command3_Click(int index) {
  try {
    if (index == 0) {
      close();
      return;
    }
    const QString path = AskSavePath(this, windowTitle(), DataFileFolder());
    if (path.isEmpty()) return;
    QByteArray file;
    if (!ExportPathBytes(path, file, windowTitle())) return;
    int32_t switches = (Option2[1]->isChecked() ? 1 : 0) + (Check1->isChecked() ? 2 : 0);
    std::optional<int32_t> result;
    {
      BusyCursor busy;
      result = ForBlock([&] { return qx().WRITEFILEBRAMOSBRIDGE(file.constData(), &switches); }, true);
    }
    if (!result) return;
    Written(*result);
  } catch (...) {
    ReportError(RunTimeError::current(), this, QStringLiteral("Command3_Click"));
  }
}

// ---- KALDOR ----

frmKaldor::frmKaldor(QWidget* owner, const QString& brigName)
    : ExportDialog(owner, brigName, QStringLiteral("frmKaldor"), QStringLiteral("カルドール用ファイル作成")) {
  Text1 = new QPlainTextEdit(this);
  PlaceInTwips(Text1, pixelsPerTwip_, {120, 120, 4935, 1695});
  const char* commands[] = {"取消", "確定"};
  const int tops[] = {600, 120};
  for (int i = 0; i < 2; ++i) {
    Command3[i] = new QPushButton(QString::fromUtf8(commands[i]), this);
    Command3[i]->setAutoDefault(false);
    PlaceInTwips(Command3[i], pixelsPerTwip_, {5160, tops[i], 1215, 435});
    connect(Command3[i], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
  }
  pressedByKey(Command3[0], Qt::Key_Escape);
  setClientTwips(6450, 1890);
  if (!ForBlock([] { return 0; }, false)) return;
  Text1->setPlainText(kKaldorExplanation);
}

void frmKaldor::Command3_Click(int index) {
  try {
    if (index == 0) {
      close();
      return;
    }
    // One name for the six files: <base>_1.txt … <base>_6.txt.
    const QString chosen = AskSavePath(this, windowTitle(), DataFileFolder());
    if (chosen.isEmpty()) return;
    const QFileInfo info(chosen);
    const QString base = info.suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0
                             ? info.absolutePath() + QLatin1Char('/') + info.completeBaseName()
                             : info.absoluteFilePath();
    QByteArray table(kKaldorFiles * kPathBytes, ' ');
    for (int n = 0; n < kKaldorFiles; ++n) {
      QByteArray file;
      if (!ExportPathBytes(base + QStringLiteral("_%1.txt").arg(n + 1), file, windowTitle())) return;
      file.chop(1);
      table.replace(n * kPathBytes, static_cast<int>(file.size()), file);
    }
    table.append('\0');
    const char spare[4] = {};
    std::optional<int32_t> result;
    {
      BusyCursor busy;
      result = ForBlock([&] { return qx().WRITEFILEKALDOR(table.constData(), spare); }, true);
    }
    if (!result) return;
    Written(*result);
  } catch (...) {
    ReportError(RunTimeError::current(), this, QStringLiteral("Command3_Click"));
  }
}

// ---- Line file ----

frmWriteFileLine::frmWriteFileLine(QWidget* owner, const QString& brigName)
    : ExportDialog(owner, brigName, QStringLiteral("frmWriteFileLine"), QStringLiteral("格子計算用データ出力")) {
  const char* labels[] = {"認識コード１", "認識コード２"};
  const QDateTime now = QDateTime::currentDateTime();
  const QString codes[] = {now.toString(QStringLiteral("yyyyMMdd")), now.toString(QStringLiteral("HHmmss"))};
  for (int i = 0; i < 2; ++i) {
    auto* label = new QLabel(QString::fromUtf8(labels[i]), this);
    PlaceInTwips(label, pixelsPerTwip_, {240 + 1320 * i, 240, 0, 0});
    txtKoujimei[i] = new QLineEdit(codes[i], this);
    txtKoujimei[i]->setMaxLength(kCodeChars);
    PlaceInTwips(txtKoujimei[i], pixelsPerTwip_, {240 + 1320 * i, 480, 1215, 375});
    label->setBuddy(txtKoujimei[i]);
  }
  const char* commands[] = {"確定", "取り消し"};
  for (int i = 0; i < 2; ++i) {
    CmdOkCancel[i] = new QPushButton(QString::fromUtf8(commands[i]), this);
    CmdOkCancel[i]->setAutoDefault(false);
    PlaceInTwips(CmdOkCancel[i], pixelsPerTwip_, {3120, 120 + 480 * i, 1215, 435});
    connect(CmdOkCancel[i], &QPushButton::clicked, this, [this, i] { CmdOkCancel_Click(i); });
  }
  pressedByKey(CmdOkCancel[1], Qt::Key_Escape);
  setClientTwips(4515, 1080);
}

void frmWriteFileLine::CmdOkCancel_Click(int index) {
  if (index == 1) {
    close();
    return;
  }
  // The codes name the file: <code1>_<code2>.txt beside the data file.
  const QString proposed = DataFileFolder() + QLatin1Char('/') + txtKoujimei[0]->text().trimmed() + QLatin1Char('_') +
                           txtKoujimei[1]->text().trimmed() + QStringLiteral(".txt");
  const QString path = AskSavePath(this, windowTitle(), proposed);
  if (path.isEmpty()) return;
  QByteArray file;
  if (!ExportPathBytes(path, file, windowTitle())) return;
  std::optional<int32_t> result;
  {
    BusyCursor busy;
    result = ForBlock([&] { return qx().WRITEFILELINE(file.constData()); }, true);
  }
  if (!result) return;
  Written(*result);
}

void RegisterExportDialogs(MDIForm1& window) {
  window.registerBlockDialog(QStringLiteral("frmbramos"), PerBlockOpener<frmbramos>(QStringLiteral("frmbramos")));
  window.registerBlockDialog(QStringLiteral("frmKaldor"), PerBlockOpener<frmKaldor>(QStringLiteral("frmKaldor")));
  window.registerBlockDialog(QStringLiteral("frmWriteFileLine"),
                             PerBlockOpener<frmWriteFileLine>(QStringLiteral("frmWriteFileLine")));
  ExportTransformed() = 0;
  QObject::connect(&window, &MDIForm1::newDataSet, &window, [] { ExportTransformed() = 0; });
}

}  // namespace qxgui
