#include "dxfsettings/frm_dxfini.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dxfsettings/dialog_parts.h"
#include "foundation/error_log.h"
#include "foundation/run_time_error.h"
#include "foundation/settings.h"
#include "foundation/utilities.h"
#include "mainwindow/main_settings.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

frm_dxfini::frm_dxfini(QWidget* owner) : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frm_dxfini"));
  setWindowTitle(QStringLiteral("初期化情報の変更"));
  auto* layout = new QVBoxLayout(this);
  auto* values = new QGridLayout;
  for (int i = 1; i <= 5; ++i) {
    values->addWidget(new QLabel(QStringLiteral("(CellParam%1)：").arg(i), this), i - 1, 0);
    Text1[std::size_t(i)] = new QLineEdit(this);
    FitBoxWidth(Text1[std::size_t(i)], 10);
    values->addWidget(Text1[std::size_t(i)], i - 1, 1);
    values->addWidget(new QLabel(QStringLiteral("(TextParam%1)：").arg(i), this), i - 1, 2);
    Text2[std::size_t(i)] = new QLineEdit(this);
    FitBoxWidth(Text2[std::size_t(i)], 10);
    values->addWidget(Text2[std::size_t(i)], i - 1, 3);
  }
  layout->addLayout(values);
  auto* switches = new QHBoxLayout;
  const auto frame = [this](const QString& caption, std::array<QRadioButton*, 2>& options) {
    auto* box = new QGroupBox(caption, this);
    auto* row = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    options[1] = new QRadioButton(QStringLiteral("Yes"), box);
    options[0] = new QRadioButton(QStringLiteral("No"), box);
    for (QRadioButton* option : {options[1], options[0]}) {
      group->addButton(option);
      row->addWidget(option);
    }
    return box;
  };
  switches->addWidget(frame(QStringLiteral("(PolyLine)："), Option1));
  switches->addWidget(frame(QStringLiteral("(PolyChar)："), Option2));
  layout->addLayout(switches);
  AddCommandRow(this, layout, {QStringLiteral("O.K."), QStringLiteral("Cancel")}, Command1.data(),
                [this](int i) { Command1_Click(i); });
  CenterInMdi(this);
  get_reg();
}

frm_dxfini* frm_dxfini::Open(QWidget* owner) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* open = qobject_cast<frm_dxfini*>(widget); open && open->isVisible()) open->close();
  auto* form = new frm_dxfini(owner);
  form->show();
  return form;
}

namespace {

// The section "DXF" keys of the dialog, in the order of shownValues.
QString InitialSettingsKey(int n) {
  if (n < 10) return DxfRealKey(n);
  return n == 10 ? QStringLiteral("Polyline") : QStringLiteral("Polychar");
}

}  // namespace

QStringList frm_dxfini::shownValues() const {
  QStringList values;
  for (int i = 1; i <= 5; ++i) values << Text1[std::size_t(i)]->text().trimmed();
  for (int i = 1; i <= 5; ++i) values << Text2[std::size_t(i)]->text().trimmed();
  values << (Option1[0]->isChecked() ? QStringLiteral("No") : QStringLiteral("Yes"));
  values << (Option2[0]->isChecked() ? QStringLiteral("No") : QStringLiteral("Yes"));
  return values;
}

int32_t frm_dxfini::get_reg() {
  try {
    AppSettings store;
    for (int n = 0; n < 12; ++n) readSettings_[std::size_t(n)] = store.asRead(kSectionDxf, InitialSettingsKey(n));
    for (int n = 0; n < 10; ++n) {
      const SettingAsRead& read = readSettings_[std::size_t(n)];
      const QString shown = (read.present ? read.text : DxfRealDefault(n)).trimmed();
      QLineEdit* box = n < 5 ? Text1[std::size_t(n + 1)] : Text2[std::size_t(n - 4)];
      box->setText(shown);
      // A text longer than the box holds is cut: the box no longer stands for it.
      readSettings_[std::size_t(n)].faithful = box->text() == shown;
    }
    // The switches read as the program reads them at start.
    const auto on = [this](int n) {
      const SettingAsRead& read = readSettings_[std::size_t(n)];
      return AppSettings::beginsYes(read.present ? read.text : QStringLiteral("Yes"));
    };
    Option1[on(10) ? 1 : 0]->setChecked(true);
    Option2[on(11) ? 1 : 0]->setChecked(true);
    const QStringList shown = shownValues();
    for (int n = 0; n < 12; ++n) readSettings_[std::size_t(n)].held = shown[n];
    return 0;
  } catch (...) {
    return -1;
  }
}

QList<QPair<QString, QLineEdit*>> frm_dxfini::SizeBoxes() const {
  QList<QPair<QString, QLineEdit*>> boxes;
  const QStringList shown = shownValues();
  for (int n = 0; n < 10; ++n) {
    // A box that shows, cut, a stored text it could not hold stands for no
    // value while it is not changed: "O.K." leaves that line as it is.
    const SettingAsRead& read = readSettings_[std::size_t(n)];
    if (!read.faithful && shown[n] == read.held) continue;
    boxes.push_back({DxfRealKey(n), n < 5 ? Text1[std::size_t(n + 1)] : Text2[std::size_t(n - 4)]});
  }
  return boxes;
}

int32_t frm_dxfini::save_reg() {
  try {
    AppSettings store;
    const QStringList values = shownValues();
    // Only a value the user changed is written: "O.K." as the dialog opened
    // leaves the file as it was.
    for (int n = 0; n < 12; ++n)
      store.writeChanged(kSectionDxf, InitialSettingsKey(n), values[n], readSettings_[std::size_t(n)]);
    store.sync();
    // A settings file that could not be written stops here, as an error
    // does: the library keeps the values it has.
    if (!store.writtenOk()) return -1;
    SendDxfInitData(ReadDxfInitData(store));
    return 0;
  } catch (...) {
    return -1;
  }
}

void frm_dxfini::Command1_Click(int index) {
  // Settings that could not be written (a full disk, a read-only file) are
  // reported as at the program's exit, and the dialog stays with the values
  // typed.
  if (index == 1 && !DxfSizeBoxesInReach(windowTitle(), SizeBoxes())) return;
  if (index == 1 && save_reg() != 0) {
    ReportError(RunTimeError::of(RunTimeError::kPathFileAccess), this, QStringLiteral("save_reg"));
    return;
  }
  close();
}

void frm_dxfini::closeEvent(QCloseEvent* event) {
  FocusMainWindow();
  event->accept();
}

}  // namespace qxgui
