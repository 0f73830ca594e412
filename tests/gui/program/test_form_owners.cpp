// The forms that the menus open stay above the main window: each is a window
// owned by it (or by the form that opened it), of a kind that the window
// system keeps above its owner, so that a click into the plan view or the
// tree (the way to pick a name into a form) never hides it.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "all_forms.h"
#include "bridgelength/frm_block_select.h"
#include "definition_session.h"
#include "foundation/per_block_dialog.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

QWidget* ShownForm(const QString& name) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == name && widget->isVisible()) return widget;
  return nullptr;
}

// The first block chosen in the block selection and "ブロック選択": the
// block dialog shown, or null.
QWidget* ChooseFirstBlock(QWidget* selection, const QString& blockForm) {
  auto* select = qobject_cast<frmBlockSelect*>(selection);
  if (!select) return nullptr;
  QTableWidget* view = select->vaSpread1->view();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 2)).center());
  qxtest::clickOn(select->Command1[1]);
  return ShownForm(blockForm);
}

void CloseOpenForms(MDIForm1& window) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget != &window && widget->isVisible() && widget->parentWidget() && widget != window.mfrmResult())
      widget->close();
  qxtest::DefinitionSession::settle();
}

// Why the window's frame would cover the menu bar, the tool bar or lie
// outside the client area; empty when it opens inside.
QString OutsideClientArea(QWidget* form) {
  if (!form || !form->isVisible()) return QStringLiteral("not shown");
  // Under a window manager (the run on Xvfb with openbox) the frame is known
  // only once the window is mapped, and the window may be placed once more.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
    QTest::qWaitFor([form] { return form->frameGeometry() != form->geometry(); }, 3000);
    QTest::qWait(300);
  }
  const QRect frame = form->geometry().marginsAdded(WindowFrameMargins(form));
  const QRect area = ClientAreaOnScreen();
  if (area.contains(frame)) return {};
  return QStringLiteral("frame %1,%2 %3x%4 outside the area %5,%6 %7x%8")
      .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
      .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
}

}  // namespace

class TestFormOwners : public QObject {
  Q_OBJECT

 private slots:
  void everyFormStaysAboveTheMainWindow() {
    const struct {
      const char* item;
      const char* form;
      const char* blockForm;  // the block dialog chosen in the block selection
    } cases[] = {
        {"mnuDokuritu", "frmDokuritu", nullptr},
        {"mnuControl", "frmControl", nullptr},
        {"mnu_height", "frm_odangroup", nullptr},
        {"mnuJudan", "frmJyudan", nullptr},
        {"mnuJudan2", "frmJyudan2", nullptr},
        {"mnu_writedxffile", "FRM_DXFFILE", nullptr},
        {"mnu_pitch", "frmPitch", nullptr},
        {"mnuShoban", "frmBlockSelect", "frmHunc"},
        {"mnuHanc2", "frmBlockSelect", "frmHan2"},
        {"mnuChan", "frmBlockSelect", "frmChan"},
        {"mnu_avrcon", "frmBlockSelect", "frmnarasicon"},
        {"mnuBRAMOS", "frmBlockSelect", "frmbramos"},
    };
    qxtest::DefinitionSession session(RegisterAllForms, QStringLiteral("bridge_blocks.qxa"));
    MDIForm1& window = *session.window;
    for (const auto& c : cases) {
      QWidget* form = session.openFromMenu(QLatin1String(c.item), QLatin1String(c.form));
      QVERIFY2(form, c.item);
      const QString why = qxtest::NotKeptAbove(form, &window);
      QVERIFY2(why.isEmpty(), qPrintable(QLatin1String(c.form) + QStringLiteral(": ") + why));
      if (c.blockForm) {
        QWidget* block = ChooseFirstBlock(form, QLatin1String(c.blockForm));
        const QString blockWhy = qxtest::NotKeptAbove(block, &window);
        QVERIFY2(blockWhy.isEmpty(), qPrintable(QLatin1String(c.blockForm) + QStringLiteral(": ") + blockWhy));
      }
      CloseOpenForms(window);
    }
    // The result window, shown with its list.
    window.menuItem(QStringLiteral("mnuEditorOpen"))->trigger();
    const QString why = qxtest::NotKeptAbove(window.mfrmResult(), &window);
    QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("frmNewTextEdit: ") + why));
  }


  // The floating windows of the plan view, the result window, the
  // box-girder folds and ﾋﾟｯﾁ計算 (on a small main window) open inside the
  // client area, below the menu bar and the tool bar, with every button
  // shown.
  void windowsOpenInsideTheClientArea() {
    const struct {
      const char* dataFile;
      const char* item;
      const char* form;
      const char* blockForm;
      QSize mainWindow;  // empty: the size it opens with
    } cases[] = {
        {"bridge_blocks.qxa", "mnu_skyview", "frm_skyview", nullptr, {}},
        {"bridge_blocks.qxa", "mnu_rular", "frm_distance", nullptr, {}},
        {"bridge_blocks.qxa", "mnuEditorOpen", "frmNewTextEdit", nullptr, {}},
        {"box_girder_blocks.qxa", "mnuOreCross", "frmBlockSelect", "frmOreCross", {}},
        {"bridge_blocks.qxa", "mnu_pitch", "frmPitch", nullptr, {1024, 700}},
    };
    for (const auto& c : cases) {
      qxtest::DefinitionSession session(RegisterAllForms, QLatin1String(c.dataFile));
      session.window->setGeometry(
          QRect(QPoint(40, 30), c.mainWindow.isEmpty() ? session.window->size() : c.mainWindow));
      QWidget* form = session.openFromMenu(QLatin1String(c.item), QLatin1String(c.form));
      if (c.blockForm) {
        form = ChooseFirstBlock(form, QLatin1String(c.blockForm));
      }
      const QString where = OutsideClientArea(form);
      QVERIFY2(where.isEmpty(), qPrintable(QLatin1String(c.form) + QStringLiteral(": ") + where));
      for (QPushButton* button : form->findChildren<QPushButton*>())
        if (button->isVisible())
          QVERIFY2(ClientAreaOnScreen().contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())) &&
                       form->rect().contains(QRect(button->mapTo(form, QPoint(0, 0)), button->size())),
                   qPrintable(QLatin1String(c.form) + QStringLiteral(": ") + button->text() + QStringLiteral(" out of reach")));
      CloseOpenForms(*session.window);
    }
  }
};

QTEST_MAIN(TestFormOwners)
#include "test_form_owners.moc"
