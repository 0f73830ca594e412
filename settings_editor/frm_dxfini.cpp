#include "settings_editor/frm_dxfini.h"

#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <cmath>

#include "foundation/error_log.h"
#include "foundation/message_box.h"
#include "foundation/run_time_error.h"
#include "foundation/settings.h"
#include "foundation/utilities.h"

namespace qxregied {

using qxgui::AppSettings;
using qxgui::UnreadableSettingsLine;
using qxgui::kSectionDxf;
using qxgui::kSectionTxtEditor;

namespace {

struct TextSetting {
  const char* key;
  const char* defaultText;
  const char* caption;
};
// Text1(1..5), then Text2(1..5): keys, defaults and label captions.
constexpr TextSetting kTextSettings[10] = {
    {"CellParam1", "20", "ライン名欄の幅"},
    {"CellParam2", "10", "項目名欄の幅"},
    {"CellParam3", "30", "数値欄の幅"},
    {"CellParam4", "6", "クロス名欄の高さ"},
    {"CellParam5", "5", "数値欄の高さ"},
    {"TextParam1", "3.5", "平面図上線名の高さ"},
    {"TextParam2", "0.7", "平面図上線名Ｘ方向相対尺度"},
    {"TextParam3", "3.5", "表中数値の高さ"},
    {"TextParam4", "0.7", "表中数値のＸ方向相対尺度"},
    {"TextParam5", "1", "表中数値と罫線のＸ方向離れ量"},
};

struct SwitchSetting {
  const QString& section;
  const char* key;
  const char* frameCaption;
  const char* yesCaption;
  const char* noCaption;
  int top;  // of its frame, in twips
};
// OptYes/OptNo(1..4); the default of every switch is "yes".
const SwitchSetting kSwitches[4] = {
    {kSectionDxf, "Polyline", "POLYLINEの使用", "する", "しない", 240},
    {kSectionDxf, "Polychar", "テキストの出力", "まとめて", "１文字づつ", 1080},
    {kSectionDxf, "PolylineSwell", "POLYLINEふくらみの使用", "する", "しない", 1920},
    {kSectionTxtEditor, "AtOnceDisplay", "結果の一括表示", "する", "しない", 240},
};
const QString kSwitchDefault = QStringLiteral("yes");

// The section and key of setting n, 0 to 13, in the order of the controls.
struct SettingKey {
  const QString& section;
  QString key;
};
SettingKey SettingAt(int n) {
  if (n < 10) return {kSectionDxf, QLatin1String(kTextSettings[n].key)};
  return {kSwitches[n - 10].section, QLatin1String(kSwitches[n - 10].key)};
}
constexpr int kSettingCount = 14;

const QString kUnreadableLines = QStringLiteral(
    "設定ファイルの次の行を読み取れませんでした。その項目には既定値を表示しています。"
    "値を変えない項目の行は、確定しても書き換えません。\r\n");

const QString kFileNotRead = QStringLiteral("設定ファイル %1 を読み込めません。すべての項目に既定値を表示しています。");
const QString kFileNotWritten =
    QStringLiteral("設定ファイル %1 に書き込めませんでした。設定は変わっていません。");

// A settings file that cannot be read or written, reported as the GUI
// program reports it (run-time error 75 and the place), with what it means
// for the user on the last line.
void ShowSettingsFileError(const QWidget* form, const QString& place, const QString& meaning) {
  qxgui::RunTimeError error = qxgui::RunTimeError::of(qxgui::RunTimeError::kPathFileAccess);
  error.source = QStringLiteral("qxregied");
  qxgui::ShowMessage(form->windowTitle(), qxgui::ErrorReportText(error, form, place, meaning),
                     qxgui::MsgIcon::Critical);
}

// Leading and trailing ordinary blanks removed; other blanks stay.
QString TrimBlanks(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text.at(first) == QLatin1Char(' ')) ++first;
  while (last > first && text.at(last - 1) == QLatin1Char(' ')) --last;
  return text.mid(first, last - first);
}

}  // namespace

frm_dxfini::frm_dxfini(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("frm_dxfini"));
  setWindowTitle(QStringLiteral("QUIMBLEXの設定変更"));
  const double pixelsPerTwip = qxgui::FormPixelsPerTwip(this);
  const auto px = [pixelsPerTwip](int twips) { return static_cast<int>(std::lround(twips * pixelsPerTwip)); };
  const auto place = [&px](QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(px(left), px(top), px(width), px(height));
  };

  auto* upper = new QGroupBox(QStringLiteral("DXFファイル作成機能の設定"), this);
  place(upper, 0, 0, 6375, 3375);
  auto* lower = new QGroupBox(QStringLiteral("結果表示機能の設定"), this);
  place(lower, 2, 3480, 6375, 1095);

  for (int i = 1; i <= 10; ++i) {
    QLineEdit* box = new QLineEdit(i <= 5 ? QStringLiteral("Text1") : QStringLiteral("Text2"), upper);
    box->setObjectName(i <= 5 ? QStringLiteral("Text1_%1").arg(i) : QStringLiteral("Text2_%1").arg(i - 5));
    place(box, 120, 240 + 300 * (i - 1), 732, 264);
    (i <= 5 ? Text1[static_cast<size_t>(i)] : Text2[static_cast<size_t>(i - 5)]) = box;
    auto* label = new QLabel(QString::fromUtf8(kTextSettings[i - 1].caption), upper);
    label->setObjectName(QStringLiteral("Label1_%1").arg(i));
    label->adjustSize();
    label->move(px(960), px(300 * i) - (label->height() - px(180)) / 2);
    label->setBuddy(box);
  }

  for (int i = 1; i <= 4; ++i) {
    const SwitchSetting& item = kSwitches[i - 1];
    auto* frame = new QGroupBox(QString::fromUtf8(item.frameCaption), i <= 3 ? upper : lower);
    frame->setObjectName(QStringLiteral("Frame_%1").arg(i));
    place(frame, 3660, item.top, 2535, 735);
    OptYes[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(item.yesCaption), frame);
    OptYes[static_cast<size_t>(i)]->setObjectName(QStringLiteral("OptYes_%1").arg(i));
    place(OptYes[static_cast<size_t>(i)], 120, 360, i == 1 ? 795 : 1035, 225);
    OptNo[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(item.noCaption), frame);
    OptNo[static_cast<size_t>(i)]->setObjectName(QStringLiteral("OptNo_%1").arg(i));
    place(OptNo[static_cast<size_t>(i)], 1200, 360, 1215, 225);
    OptYes[static_cast<size_t>(i)]->setChecked(true);
  }

  const char* buttonCaptions[3] = {nullptr, "確定", "取消"};
  for (int i = 1; i <= 2; ++i) {
    auto* button = new QPushButton(QString::fromUtf8(buttonCaptions[i]), this);
    button->setObjectName(QStringLiteral("Command1_%1").arg(i));
    // Neither is a default button: Enter in a text box acts on neither.
    button->setAutoDefault(false);
    place(button, i == 1 ? 3840 : 5160, 4680, 1215, 435);
    connect(button, &QPushButton::clicked, this, [this, i] { Command1_Click(static_cast<int16_t>(i)); });
    Command1[static_cast<size_t>(i)] = button;
  }

  // Tab order: the buttons, the pairs of frames 3, 2, 1, the boxes from the
  // last up, the pair of frame 4.
  QList<QWidget*> order = {Command1[1], Command1[2]};
  for (int i = 3; i >= 1; --i) order << OptYes[static_cast<size_t>(i)] << OptNo[static_cast<size_t>(i)];
  for (int i = 5; i >= 1; --i) order << Text2[static_cast<size_t>(i)];
  for (int i = 5; i >= 1; --i) order << Text1[static_cast<size_t>(i)];
  order << OptYes[4] << OptNo[4];
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  setFixedSize(px(6480), px(5190));
  remove_screencenter();
  get_reg();
  Command1[1]->setFocus();
}

void frm_dxfini::remove_screencenter() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize outer = frameGeometry().size();
  move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
}

int32_t frm_dxfini::get_reg() {
  // Every value ends at its own line's end, so a line that cannot be read
  // takes in none below it; its key shows the default.
  const AppSettings store;
  const QList<UnreadableSettingsLine> unreadable = store.unreadableLines();
  for (int n = 0; n < kSettingCount; ++n) {
    const SettingKey setting = SettingAt(n);
    qxgui::SettingAsRead& read = readSettings_[static_cast<size_t>(n)];
    read = store.asRead(setting.section, setting.key);
    if (n < 10) {
      const QString shown = TrimBlanks(read.present ? read.text : QLatin1String(kTextSettings[n].defaultText));
      QLineEdit* box = n < 5 ? Text1[static_cast<size_t>(n + 1)] : Text2[static_cast<size_t>(n - 4)];
      box->setText(shown);
      // A text longer than the box holds is cut: the box no longer stands for it.
      read.faithful = box->text() == shown;
    } else {
      const bool yes = AppSettings::isYes(read.present ? read.text : kSwitchDefault);
      (yes ? OptYes : OptNo)[static_cast<size_t>(n - 9)]->setChecked(true);
    }
  }
  const QStringList shown = shownValues();
  for (int n = 0; n < kSettingCount; ++n) readSettings_[static_cast<size_t>(n)].held = shown[n];

  if (!store.readable()) {
    ShowSettingsFileError(this, QStringLiteral("get_reg"), kFileNotRead.arg(QDir::toNativeSeparators(store.fileName())));
    return -1;
  }
  if (unreadable.isEmpty()) return 0;
  QStringList named;
  for (const UnreadableSettingsLine& line : unreadable)
    named << QStringLiteral("%1行目 [%2] %3").arg(line.number).arg(line.section, QString::fromUtf8(line.text));
  qxgui::ShowMessage(windowTitle(), kUnreadableLines + named.join(QStringLiteral("\r\n")),
                     qxgui::MsgIcon::Exclamation);
  return -1;
}

QStringList frm_dxfini::shownValues() const {
  QStringList values;
  for (int i = 1; i <= 10; ++i)
    values << TrimBlanks((i <= 5 ? Text1[static_cast<size_t>(i)] : Text2[static_cast<size_t>(i - 5)])->text());
  for (int i = 1; i <= 4; ++i)
    values << (OptYes[static_cast<size_t>(i)]->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No"));
  return values;
}

int32_t frm_dxfini::save_reg() {
  AppSettings store;
  const QStringList values = shownValues();
  // Only a value the user changed is written. A key known only from lines
  // that cannot be read keeps them unless the user changed its value, which
  // then takes their place.
  for (int n = 0; n < kSettingCount; ++n) {
    const SettingKey setting = SettingAt(n);
    store.writeChanged(setting.section, setting.key, values[n], readSettings_[static_cast<size_t>(n)], true);
  }
  store.sync();
  if (store.writtenOk()) return 0;
  ShowSettingsFileError(this, QStringLiteral("save_reg"),
                        kFileNotWritten.arg(QDir::toNativeSeparators(store.fileName())));
  return -1;
}

QList<QPair<QString, QLineEdit*>> frm_dxfini::SizeBoxes() const {
  QList<QPair<QString, QLineEdit*>> boxes;
  const QStringList shown = shownValues();
  for (int i = 1; i <= 10; ++i) {
    // A box that shows, cut, a stored text it could not hold stands for no
    // value while it is not changed: "確定" leaves that line as it is.
    const qxgui::SettingAsRead& read = readSettings_[static_cast<size_t>(i - 1)];
    if (!read.faithful && shown[i - 1] == read.held) continue;
    boxes.push_back({QString::fromUtf8(kTextSettings[i - 1].caption),
                     i <= 5 ? Text1[static_cast<size_t>(i)] : Text2[static_cast<size_t>(i - 5)]});
  }
  return boxes;
}

void frm_dxfini::Command1_Click(int16_t index) {
  // A number the program could not hand to the library, or a text that is
  // no number, is refused in its box: nothing is written, and the window
  // stays with what was typed.
  if (index == 1 && !qxgui::DxfSizeBoxesInReach(windowTitle(), SizeBoxes())) return;
  if (index == 1 && save_reg() != 0) return;
  close();
}

}  // namespace qxregied
