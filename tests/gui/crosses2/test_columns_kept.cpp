// The cross dialog of every kind keeps what it has no box for. The data
// file cross_columns_of_every_kind.qxa holds one cross of every kind with
// every column that the cross record carries set away from its default:
// the three crosses, the two lines, both values and the count, and the
// "CSET1" values of the kinds that have them (the turn of 測点 beside its
// slope cross among them). Through the real main window and library, with
// the automatic redraw on and off, each cross is opened from the data tree's
// dispatch as a user opens it:
//   - 確定 as it opened leaves the save byte for byte, takes no undo step
//     and leaves nothing for the exit to ask about;
//   - one box changed, then 確定: one undo step, and the save differs from
//     the one before in the columns of that box only (the item may stand
//     elsewhere among the cards); 戻 gives back the save before and 進 the
//     one after, byte for byte.
// The dialogs that cannot show a part the kind uses say so as they open.
#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <vector>

#include "all_forms.h"
#include "crosses/frm_gen_shift.h"
#include "definition_session.h"
#include "foundation/byte_text.h"
#include "foundation/definition_dispatch.h"
#include "foundation/definition_form.h"
#include "foundation/file_dialog.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DefinitionSession {
  Session() : DefinitionSession(RegisterAllForms, QStringLiteral("cross_columns_of_every_kind.qxa")) {}
  ~Session() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != window.get() && widget->isVisible()) widget->close();
    settle();
  }
  // 名前を付けて保存 into the temporary folder: what the exit compares with.
  void saveAs() {
    const QString path = temp.path() + QStringLiteral("/saved-as-%1.QXA").arg(++saved_);
    const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
    window->mnuNewSave_Click();
    SetFileDialogHandler(previous);
    settle();
  }
  int saved_ = 0;
};

// The definition dialog of the cross as the dispatch opens it, active (the
// name handed over is loaded as it is activated); null when none shows.
DefinitionForm* Opened(int16_t dataKind, const QString& cross) {
  OpenDefinitionForm(dataKind, cross, nullptr);
  Session::settle();
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<DefinitionForm*>(widget); form && form->isVisible()) {
      qxtest::showActive(form);
      Session::settle();
      return form;
    }
  return nullptr;
}

QAbstractButton* Confirm(QWidget* form) {
  for (QPushButton* button : form->findChildren<QPushButton*>())
    if (button->text() == QStringLiteral("確定")) return button;
  return nullptr;
}

// The cards of a save without their line ends and trailing blanks, and
// without an END card among them (the file read holds one, which the first
// store drops: the store reads one after the cards in any case).
QByteArrayList Cards(const QByteArray& save) {
  QByteArrayList cards = save.split('\n');
  for (QByteArray& card : cards) {
    while (!card.isEmpty() && (card.endsWith('\r') || card.endsWith(' '))) card.chop(1);
  }
  cards.removeIf([](const QByteArray& card) { return card == "END"; });
  return cards;
}

// The cards of the CSET item of the cross, taken out of `cards`: its header
// and the "CSET1" and name cards after it, then the drawing entry ("%ATRI")
// of each cross it sets, which stand in the order of the items.
QByteArrayList TakeItem(QByteArrayList& cards, const QByteArray& cross) {
  QByteArrayList item;
  const QByteArray header = "CSET " + cross.leftJustified(5, ' ');
  qsizetype at = 0;
  while (at < cards.size() && !cards[at].startsWith(header)) ++at;
  if (at == cards.size()) return item;
  item << cards.takeAt(at);
  while (at < cards.size()) {
    const QByteArray& card = cards[at];
    const bool continued = card.startsWith("CSET1") || (card.startsWith("CSET ") && card.mid(10, 5).trimmed().isEmpty());
    if (!continued) break;
    item << cards.takeAt(at);
  }
  for (const QByteArray& card : QByteArrayList(item)) {
    if (!card.startsWith("CSET ")) continue;
    const QByteArray entry = "%ATRI" + card.mid(5, 5).leftJustified(5, ' ');
    for (qsizetype i = 0; i < cards.size(); ++i)
      if (cards[i].startsWith(entry)) {
        item << cards.takeAt(i);
        break;
      }
  }
  return item;
}

// Where two saves part, for the failure's text.
QString Difference(const QByteArray& a, const QByteArray& b) {
  const QByteArrayList x = Cards(a), y = Cards(b);
  for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i)
    if (x.value(i) != y.value(i))
      return QStringLiteral("line %1: [%2] [%3]").arg(i + 1).arg(fromAnsi(x.value(i)), fromAnsi(y.value(i)));
  return QStringLiteral("none");
}

// Box `box` of the dialog typed as a user types it.
std::function<void(DefinitionForm*)> Typed(int box, const char* text) {
  return [box, text](DefinitionForm* form) { qxtest::typeInto(form->Text1(box), QString::fromLatin1(text)); };
}

struct Case {
  int16_t dataKind;
  const char* cross;
  const char16_t* opening;  // the box shown as the dialog opens, or none
  std::function<void(DefinitionForm*)> change;
  // The change in the save: card (0 the header, 1 the next) and its columns
  // from .. to (from 1), which hold `text` left-aligned after it.
  int card, from, to;
  const char* text;
};

const char16_t kTail[] = u"\r\n確定しても、これらは設定のまま残ります。";

}  // namespace

class TestColumnsKept : public QObject {
  Q_OBJECT

 private slots:
  void everyKindKeepsWhatItHasNoBoxFor() {
    const std::u16string unshown = u" には、この画面にない項目が設定されています。\r\n";
    const std::u16string y10 = u"クロス Y10" + unshown + u"交点の許容誤差：.0001" + kTail;
    const std::u16string y21 = u"クロス Y21" + unshown + u"傾き指定用クロス名：C200" + kTail;
    const std::u16string y22 = u"クロス Y22" + unshown + u"傾き指定用クロス名：C200\r\n回転角：15°30′0″" + kTail;
    const std::u16string y23 = u"クロス Y23" + unshown + u"回転角：－10°20′30″" + kTail;
    const std::vector<Case> cases = {
        {16, "Y1", nullptr, Typed(5, "40"), 0, 41, 50, "40."},
        {17, "Y2", nullptr, Typed(5, ".3"), 0, 41, 50, ".30"},
        {18, "Y3", nullptr, Typed(7, "25"), 0, 51, 60, "25."},
        {19, "Y4", nullptr, Typed(6, ".5"), 0, 41, 50, ".50"},
        {20, "Y5", nullptr, Typed(6, "2.5"), 0, 41, 50, "2.5"},
        {21, "Y6", nullptr, Typed(4, "5"), 0, 41, 50, "5.0"},
        {22, "Y7A", nullptr, Typed(5, "C225"), 0, 26, 30, "C225"},
        {23, "Y8A", nullptr, Typed(4, "10"), 0, 41, 50, "10."},
        {24, "Y9A", nullptr, Typed(4, "C225"), 0, 21, 25, "C225"},
        {25, "Y10", y10.c_str(), Typed(5, "C225"), 0, 26, 30, "C225"},
        // The largest shift chosen for a cross stored with value 1 below 0.
        {35, "Y11", nullptr,
         [](DefinitionForm* form) {
           if (auto* shift = qobject_cast<frmGenShift*>(form)) qxtest::clickOn(shift->Option1[1]);
         },
         0, 41, 50, "1.0"},
        {26, "Y21", y21.c_str(), Typed(3, "61"), 1, 11, 25, "61."},
        {27, "Y22", y22.c_str(), Typed(3, "211"), 1, 11, 25, "211."},
        {28, "Y23", y23.c_str(), Typed(4, "25"), 1, 26, 40, "25."},
        {29, "Y24", nullptr, Typed(5, "150"), 0, 41, 50, "150."},
        {30, "Y25", nullptr, Typed(4, "31"), 0, 41, 50, "31.153"},
        {31, "Y26", nullptr, Typed(4, "44"), 0, 41, 50, "-44.301"},
        {32, "Y27", nullptr, Typed(4, "C225"), 0, 26, 30, "C225"},
    };
    QStringList faults;
    for (const bool redraw : {true, false}) {
      Session s;
      s.setRedraw(redraw);
      s.boxes.clear();
      for (const Case& c : cases) {
        const QString name = QStringLiteral("%1%2").arg(QString::fromLatin1(c.cross),
                                                        redraw ? QStringLiteral(" (自動更新)") : QString());
        const QStringList opening = c.opening ? QStringList{QString::fromUtf16(c.opening)} : QStringList{};

        // 確定 as it opened, the data set saved first.
        s.saveAs();
        s.boxes.clear();
        const QByteArray before = s.savedDataSet();
        const int steps = s.snapshots();
        QPointer<DefinitionForm> form = Opened(c.dataKind, QString::fromLatin1(c.cross));
        QVERIFY2(form && Confirm(form), qPrintable(name));
        if (s.boxes.texts() != opening) faults << name + QStringLiteral(" opens with: ") + s.boxes.texts().join('|');
        s.boxes.clear();
        qxtest::clickOn(Confirm(form));
        Session::settle();
        QStringList found;
        if (!s.boxes.shown.empty()) found << s.boxes.texts().join('|');
        if (form && form->isVisible()) found << QStringLiteral("stays open");
        if (s.savedDataSet() != before) found << QStringLiteral("saved ") + Difference(before, s.savedDataSet());
        if (s.snapshots() != steps) found << QStringLiteral("a step taken");
        if (s.window->DataSetChanged()) found << QStringLiteral("the exit would ask");
        if (!found.isEmpty()) faults << name + QStringLiteral(" 確定 unchanged: ") + found.join(QStringLiteral("; "));
        s.boxes.clear();
        if (form && form->isVisible()) form->close();
        Session::settle();
        const QByteArray start = s.savedDataSet();

        // One box changed: the next case starts from the save after it.
        const int stepsBefore = s.snapshots();
        form = Opened(c.dataKind, QString::fromLatin1(c.cross));
        QVERIFY2(form && Confirm(form), qPrintable(name));
        s.boxes.clear();
        c.change(form);
        qxtest::clickOn(Confirm(form));
        Session::settle();
        found.clear();
        if (!s.boxes.shown.empty()) found << s.boxes.texts().join('|');
        if (form && form->isVisible()) found << QStringLiteral("stays open");
        if (s.snapshots() != stepsBefore + 1) found << QStringLiteral("%1 steps").arg(s.snapshots() - stepsBefore);
        const QByteArray after = s.savedDataSet();
        QByteArrayList was = Cards(start), now = Cards(after);
        QByteArrayList item = TakeItem(was, c.cross);
        const QByteArrayList changed = TakeItem(now, c.cross);
        if (item.size() > c.card) {
          QByteArray& card = item[c.card];
          card = card.leftJustified(c.to, ' ');
          card.replace(c.from - 1, c.to - c.from + 1, QByteArray(c.text).leftJustified(c.to - c.from + 1, ' '));
          while (card.endsWith(' ')) card.chop(1);
        }
        if (changed != item)
          found << QStringLiteral("item [%1], expected [%2]")
                       .arg(fromAnsi(changed.join('|')), fromAnsi(item.join('|')));
        if (now != was) found << QStringLiteral("other cards differ: ") + Difference(was.join('\n'), now.join('\n'));
        s.window->mnuundo_Click();
        Session::settle();
        if (s.savedDataSet() != start) found << QStringLiteral("戻 ") + Difference(start, s.savedDataSet());
        s.window->mnuredo_Click();
        Session::settle();
        if (s.savedDataSet() != after) found << QStringLiteral("進 ") + Difference(after, s.savedDataSet());
        if (!s.boxes.shown.empty()) found << s.boxes.texts().join('|');
        if (!found.isEmpty()) faults << name + QStringLiteral(" changed: ") + found.join(QStringLiteral("; "));
        s.boxes.clear();
        if (form && form->isVisible()) form->close();
        Session::settle();
      }
    }
    for (const QString& fault : faults) qInfo("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults:\n").arg(faults.size()) + faults.join('\n')));
  }
};

QX_TEST_MAIN_ON_SCREEN(TestColumnsKept, 1280, 900)
#include "test_columns_kept.moc"
