/*
 * Builds one fixed-size dialog that serves either as about box or as splash, the mode given to the
 * constructor deciding window flags, height and buttons. The constructor creates the child
 * widgets, centres the window and ends with the call that fills the labels. That fill can be
 * repeated later, since it only rewrites texts and sizes and then puts the version label beside
 * the title again. Closing goes through one override, which hands activation back to the owner for
 * the about box only.
 */
#include "foundation/frm_about95.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>

#include "foundation/draw_style.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/product.h"

namespace qxgui {
namespace {

// The form's layout in pixels (twips / 15): 6660 x 4170 twips.
constexpr int kFormWidth = 444;
constexpr int kFormHeight = 278;
// QRect::right() is x + width - 1, here 8 + 428 - 1 = 435, and the buttons are placed from it: one
// spans x 215 to 314, the other 327 to 426.
constexpr QRect kPanel(8, 8, 428, 220);
constexpr int kButtonTop = 236;
constexpr int kButtonHeight = 28;

// The parent owns the label. It has no text yet, so whoever sets one must call adjustSize()
// afterwards for the label to fit it.
QLabel* label(QWidget* parent, const char* name, const QFont& font, QPoint at) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setFont(font);
  l->move(at);
  return l;
}

}  // namespace

frmabout95::frmabout95(QWidget* parent, const QVariant& mode) : QDialog(parent), mode_(mode) {
  setObjectName(QStringLiteral("frmabout95"));
  setModal(false);
  if (isAboutBox()) {
    // CustomizeWindowHint drops the default title bar hints, so just the caption is asked for and
    // no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("バージョン情報"));
  } else {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  }

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("SSPanel"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setGeometry(kPanel);
  const QFont mincho = mappedFont(QStringLiteral("ＭＳ 明朝"), 9);
  QFont title(QStringLiteral("Arial"));
  title.setPointSizeF(16.5);
  title.setBold(true);
  lbl_Title_Jpn = label(panel, "lbl_Title_Jpn", mincho, QPoint(12, 10));
  lbl_Title = label(panel, "lbl_Title", title, QPoint(12, 28));
  // This position is provisional: placeVersionLabel() moves the label once the title's width is
  // known.
  lbl_Version = label(panel, "lbl_Version", mappedFont(QStringLiteral("ＭＳ ゴシック"), 9), QPoint(12, 38));
  Image1 = label(panel, "Image1", QFont(), QPoint(12, 84));
  Image1->setFixedSize(171, 118);  // 2565 x 1770 twips
  Image1->setScaledContents(true);
  Image1->setFrameShape(QFrame::StyledPanel);
  lblModuleVer[0] = label(panel, "lblModuleVer0", mincho, QPoint(200, 150));
  lblModuleVer[1] = label(panel, "lblModuleVer1", mincho, QPoint(200, 172));

  cmdSysInfo = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報"), this);
  cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
  cmdSysInfo->setGeometry(kPanel.right() - 220, kButtonTop, 100, kButtonHeight);
  Command1 = new QPushButton(QStringLiteral("OK"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(kPanel.right() - 108, kButtonTop, 100, kButtonHeight);
  // OK is the default (Enter) and the cancel button (Escape closes the dialog).
  // ｼｽﾃﾑ情報 never takes Enter over, also with the focus on it.
  cmdSysInfo->setAutoDefault(false);
  Command1->setDefault(true);
  Command1->setAutoDefault(true);
  Command1->setFocus();
  connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmabout95::StartSysInfo);

  // The splash ends at the top of the buttons, so that neither is visible.
  setFixedSize(kFormWidth, isAboutBox() ? kFormHeight : kButtonTop);
  // An explicit hide keeps the splash's buttons hidden when the dialog itself is shown.
  cmdSysInfo->setVisible(isAboutBox());
  Command1->setVisible(isAboutBox());
  // Centres on the whole screen, task bar included: at 1920 x 1080 the about box lands at (738,
  // 401). With no screen the position is left alone.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  ShowVersionInfo();
}

bool frmabout95::isAboutBox() const {
  bool ok = false;
  // An unset or non-numeric mode leaves ok false and means the splash; the text "1" converts and
  // counts as the about box.
  return mode_.toInt(&ok) == 1 && ok;
}

QString frmabout95::VersionText(int major, int minor) {
  // Two is a minimum width: minor 5 gives "4.05", while 120 stays "4.120".
  return QStringLiteral("Version %1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}

void frmabout95::ShowVersionInfo() {
  lbl_Title->setText(ProgramTitle());
  lbl_Title->adjustSize();
  lbl_Title_Jpn->setText(ProgramDescription());
  lbl_Title_Jpn->adjustSize();
  lbl_Version->setText(VersionText(kExeMajor, kExeMinor));
  lbl_Version->adjustSize();
  // Needs both labels already resized, as it computes from their width and height.
  placeVersionLabel();
  lblModuleVer[0]->setText(ProgramFileName().toUpper() + QStringLiteral(".EXE:") + ExeVersion());
  lblModuleVer[0]->adjustSize();
  QString version = LibraryVersionText();
  while (version.endsWith(QLatin1Char(' '))) version.chop(1);
  lblModuleVer[1]->setText(QStringLiteral("QX420.DLL:") + version);
  lblModuleVer[1]->adjustSize();
}

void frmabout95::placeVersionLabel() {
  // Right of the name, with a gap of 5% of the name's width; on the name's baseline row.
  const int left = lbl_Title->x() + static_cast<int>(1.05 * lbl_Title->width());
  // With a title 26 high at y 28 and a version label 12 high, y is 28 + 26 - 12 - 4 = 38.
  lbl_Version->move(left, lbl_Title->y() + lbl_Title->height() - lbl_Version->height() - 4);
}

void frmabout95::StartSysInfo() {
  const QString text = QStringLiteral("OS：") + QSysInfo::prettyProductName() + QStringLiteral("\r\n") +
                       QStringLiteral("Kernel：") + QSysInfo::kernelType() + QLatin1Char(' ') +
                       QSysInfo::kernelVersion() + QStringLiteral("\r\n") + QStringLiteral("CPU：") +
                       QSysInfo::currentCpuArchitecture() + QStringLiteral("\r\n") + QStringLiteral("Qt：") +
                       QString::fromLatin1(qVersion()) + QStringLiteral("\r\n") + QStringLiteral("QX420.DLL：") +
                       BoundLibraryPath();
  ShowMessage(QString(), text, MsgIcon::None);
}

void frmabout95::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Placed again from the labels' current sizes, just before the dialog appears.
  placeVersionLabel();
}

// accept() and reject() both end here. The owner and the mode are read first, so nothing after
// QDialog::done(), which emits finished, touches a member.
void frmabout95::done(int result) {
  QWidget* owner = parentWidget();
  const bool giveFocusBack = isAboutBox();
  QDialog::done(result);
  if (giveFocusBack && owner) {
    owner->activateWindow();
    owner->raise();
  }
}

}  // namespace qxgui
