// The window menu with the plan view and the docked tree, against the real
// library: after 重ねて表示, 並べて表示 and ｲﾒｰｼﾞﾋﾞｭｰｻｲｽﾞ最大化 in any order
// the plan view is a usable window, the tree stays docked at the left edge,
// and the drawing is the one ｲﾒｰｼﾞﾋﾞｭｰ更新 draws at the view's size.
#include <QAction>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "all_forms.h"
#include "definition_session.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/frm_main_w.h"

using namespace qxgui;

namespace {

QWidget* FrameOfForm(MDIForm1& window, const QString& name) {
  for (QMdiSubWindow* sub : window.mdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == name) return sub;
  return nullptr;
}

QImage Shown(frmMainW& view) {
  QApplication::processEvents();
  return view.Picture1->grab().toImage();
}

bool Ink(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The part of a's ink that has ink of b within a pixel.
double InkNear(const QImage& a, const QImage& b) {
  int ink = 0, near = 0;
  for (int y = 1; y + 1 < a.height(); ++y)
    for (int x = 1; x + 1 < a.width(); ++x) {
      if (!Ink(a, x, y)) continue;
      ++ink;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) found = Ink(b, x + dx, y + dy);
      if (found) ++near;
    }
  return ink == 0 ? 0.0 : double(near) / ink;
}

}  // namespace

class TestWindowMenu : public QObject {
  Q_OBJECT

 private slots:
  void arrangementsKeepThePlanViewUsable() {
    const struct {
      const char* name;
      QStringList items;
    } cases[] = {
        {"cascade", {"mnuKasane"}},
        {"tile, maximise", {"mnuNarabe", "mnu_imageviewMax"}},
        {"tile, maximise, cascade, maximise", {"mnuNarabe", "mnu_imageviewMax", "mnuKasane", "mnu_imageviewMax"}},
    };
    for (const auto& c : cases) {
      qxtest::DefinitionSession session(RegisterAllForms, QStringLiteral("plan_road.qxa"));
      MDIForm1& window = *session.window;
      window.resize(1000, 760);
      QApplication::processEvents();
      frmMainW* view = frmMainW::instance();
      QVERIFY(view);
      QWidget* plan = FrameOfForm(window, QStringLiteral("frmMainW"));
      QWidget* tree = FrameOfForm(window, QStringLiteral("frm_Treeview"));
      QVERIFY2(plan && tree, c.name);
      const QRect client = window.mdiArea()->viewport()->rect();
      const int treeWidth = tree->width();
      QVERIFY(treeWidth > 0 && treeWidth < client.width() / 2);
      for (const QString& item : c.items) {
        window.menuItem(item)->trigger();
        QApplication::processEvents();
        const QByteArray step = QByteArray(c.name) + " / " + item.toLatin1();
        // The tree docked as it was, the plan view a window of a good size beside it.
        QCOMPARE(tree->geometry(), QRect(0, 0, treeWidth, client.height()));
        QVERIFY2(plan->isVisible() && !plan->isMinimized(), step);
        QVERIFY2(plan->x() >= treeWidth && plan->width() >= (client.width() - treeWidth) / 2 &&
                     plan->height() >= client.height() / 2,
                 step);
        if (item == QLatin1String("mnu_imageviewMax"))
          QCOMPARE(plan->geometry(), QRect(treeWidth, 0, client.width() - treeWidth, client.height()));
      }
      // What the view shows is what ｲﾒｰｼﾞﾋﾞｭｰ更新 draws at its size.
      const QImage shown = Shown(*view);
      window.menuItem(QStringLiteral("mnuredraw"))->trigger();
      const QImage redrawn = Shown(*view);
      QVERIFY2(redrawn.size() == shown.size(), c.name);
      // Every stroke of either picture lies on one of the other (marks of
      // another size would not); edges may differ by their smoothing.
      QVERIFY2(InkNear(shown, redrawn) >= 0.99 && InkNear(redrawn, shown) >= 0.99,
               qPrintable(QStringLiteral("%1: %2 %3").arg(QLatin1String(c.name)).arg(InkNear(shown, redrawn)).arg(InkNear(redrawn, shown))));
    }
  }
};

QTEST_MAIN(TestWindowMenu)
#include "test_window_menu.moc"
