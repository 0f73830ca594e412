#include "dxfsettings/frm_tableitem.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "dxfsettings/dialog_parts.h"
#include "dxfsettings/dxf_settings.h"
#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planview/plot_line_table.h"
#include "planview/view_mouse.h"
#include "viewtools/view_names.h"

namespace qxgui {
namespace {

const QString kTableItemCaption = QStringLiteral("項目詳細設定");
const QString kDefaultMask = QStringLiteral("11100000000");
const QString kDefaultOrder = QStringLiteral("12346A9B578");
constexpr int kItems = 11;
constexpr int kGroups = 5;
const char* const kItemCaptions[kItems] = {"X座標", "Y座標", "Z座標", "ﾊﾝﾁ厚", "調整厚(仮調整厚+ｷｬﾝﾊﾞ補正厚)",
                                           "ｳｪﾌﾞﾄｯﾌﾟ(ﾊﾝﾁ)", "桁面高(調整ｺﾝ)", "空欄", "仮桁面高(Z座標-仮調整厚)",
                                           "仮調整厚", "ｷｬﾝﾊﾞ補正厚"};
const QString kCaptionIndent = QStringLiteral("   ");
// The caption of the symbol change, which the symbol checks answer under.
const QString kSymbolCaption = QStringLiteral("項目詳細設定（表示記号変更）");

QString ItemCaption(int32_t code) {
  return code >= 1 && code <= kItems ? QString::fromUtf8(kItemCaptions[code - 1]) : QString();
}

// The display symbol of an item code, without leading blanks.
QString ItemSymbol(int32_t code) {
  if (code < 1 || code > kItems) return QString();
  QString symbol = DxfCopy().column_heads[std::size_t(code - 1)];
  while (symbol.startsWith(QLatin1Char(' '))) symbol.remove(0, 1);
  return symbol;
}

QString TrimRightControl(QString text) {
  while (!text.isEmpty() && (text.back() == QLatin1Char(' ') || text.back().unicode() < 0x20)) text.chop(1);
  return text;
}

}  // namespace

QString change_long_sign(int32_t code) {
  if (code >= 0 && code <= 9) return QString(QChar(u'0' + code));
  if (code >= 10 && code <= 24) return QString(QChar(u'A' + (code - 10)));
  ShowMessage(kSymbolCaption, QStringLiteral("不当な数値入力がありました。"), MsgIcon::Exclamation);
  return QStringLiteral("*");
}

int32_t change_sign_long(const QString& symbol) {
  const QString text = symbol.trimmed();
  if (text.isEmpty()) {
    ShowMessage(kSymbolCaption, QStringLiteral("文字入力がありません。"), MsgIcon::Exclamation);
    return -999;
  }
  const QChar c = text.front();
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'A' && c <= u'O') return c.unicode() - u'A' + 10;
  if (c >= u'a' && c <= u'o') return c.unicode() - u'a' + 10;
  ShowMessage(kSymbolCaption, QStringLiteral("不当な文字入力がありました。"), MsgIcon::Exclamation);
  // No item bears this code.
  return -999;
}

// ---- frm_tableitem ----

frm_tableitem::frm_tableitem(QWidget* owner, const QStringList& tableLines)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frm_tableitem"));
  setWindowTitle(kTableItemCaption);
  auto* layout = new QHBoxLayout(this);
  auto* lists = new QVBoxLayout;
  const char* listCaptions[] = {"表出力ラインの一覧", "出力項目のライン"};
  for (int i = 0; i < 2; ++i) {
    lists->addWidget(new QLabel(QString::fromUtf8(listCaptions[i]), this));
    List1[std::size_t(i)] = new QListWidget(this);
    List1[std::size_t(i)]->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(List1[std::size_t(i)], &QListWidget::itemClicked, this, [this, i] { List1_Click(i); });
    lists->addWidget(List1[std::size_t(i)]);
  }
  auto* paging = new QHBoxLayout;
  Command2[0] = new QPushButton(QStringLiteral("前へ"), this);
  Command2[1] = new QPushButton(QStringLiteral("次へ"), this);
  Label2 = new QLabel(this);
  paging->addWidget(Command2[0]);
  paging->addWidget(Label2);
  paging->addWidget(Command2[1]);
  for (int i : {0, 1}) connect(Command2[std::size_t(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  lists->addLayout(paging);
  layout->addLayout(lists);
  auto* right = new QVBoxLayout;
  auto* frame1 = new QGroupBox(QStringLiteral("出力項目"), this);
  auto* rows = new QGridLayout(frame1);
  rows->addWidget(new QLabel(QStringLiteral("表示記号"), frame1), 0, 2);
  for (int i = 1; i <= kItems; ++i) {
    Check1[std::size_t(i)] = new QCheckBox(frame1);
    Label3[std::size_t(i)] = new QLabel(frame1);
    Label3[std::size_t(i)]->installEventFilter(this);
    Label6[std::size_t(i)] = new QLabel(frame1);
    Label6[std::size_t(i)]->setMinimumWidth(Label6[std::size_t(i)]->fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")));
    rows->addWidget(Check1[std::size_t(i)], i, 0);
    rows->addWidget(Label3[std::size_t(i)], i, 1);
    rows->addWidget(Label6[std::size_t(i)], i, 2);
  }
  rows->setRowStretch(kItems + 1, 1);
  right->addWidget(frame1);
  AddCommandRow(this, right, {QStringLiteral("確定"), QStringLiteral("取消"), QStringLiteral("表示記号変更")},
                Command1.data(), [this](int i) { Command1_Click(i); });
  Command1[1]->setDefault(true);
  layout->addLayout(right);

  // Loading.
  CenterForm(this);
  for (int g = 1; g <= kGroups; ++g) groups[std::size_t(g)] = ItemGroup{};
  if (tableLines.isEmpty()) {
    Beep();
    ShowMessage(kTableItemCaption, QStringLiteral("表出力ﾗｲﾝが選択されていません。"), MsgIcon::Exclamation);
    m = 0;
    n = 0;
    return;
  }
  List1[0]->addItems(tableLines);
  for (int i = 1; i <= kItems; ++i) {
    Label6[std::size_t(i)]->clear();
    Label3[std::size_t(i)]->setText(kCaptionIndent + ItemCaption(i));
    Check1[std::size_t(i)]->setChecked(kDefaultMask[i - 1] == u'1');
  }
  m = 0;
  n = 1;
  ShowCounter();
  get_itemdata();
  SetBusyCursor(0);
}

void frm_tableitem::ShowCounter() {
  Label2->setText(QStringLiteral("ｸﾞﾙｰﾌﾟ:%1/%2").arg(n).arg(m));
}

QString frm_tableitem::RowCaption(int row) const { return Label3[std::size_t(row)]->text().trimmed(); }

void frm_tableitem::get_itemdata() {
  const DxfSettingsCopy& c = DxfCopy();
  const PlotLineTable& t = PlotLines();
  if (t.LineCount <= 0) {
    ShowMessage(kTableItemCaption, QStringLiteral("ライン及びクロスが設定されていません。"), MsgIcon::Exclamation);
    return;
  }
  std::array<QString, 6> masks, orders;
  for (int g = 1; g <= kGroups; ++g) {
    groups[std::size_t(g)] = ItemGroup{};
    masks[std::size_t(g)] = orders[std::size_t(g)] = QStringLiteral("00000000000");
  }
  if (c.table_count < 1) return;
  for (int j = 1; j <= std::min(c.table_count, kGroups); ++j) {
    QString& mask = masks[std::size_t(j)];
    QString& order = orders[std::size_t(j)];
    const int count = std::clamp(c.table_item_count[std::size_t(j - 1)], 0, kItems);
    for (int k = 1; k <= count; ++k) {
      mask[k - 1] = u'1';
      order.replace(k - 1, 1, change_long_sign(c.table_items[std::size_t(j - 1)][std::size_t(k - 1)]).left(1));
    }
    // The stored items first, then the others in the default order.
    QString rest = kDefaultOrder;
    int counted = 0;
    for (int k = 0; k < kItems; ++k) {
      const qsizetype at = rest.indexOf(order[k]);
      if (at < 0) continue;
      rest.remove(at, 1);
      ++counted;
    }
    if (counted < kItems) order.replace(counted, rest.size(), rest);
  }
  for (int32_t i = 1; i <= t.LineCount; ++i) {
    const PlotLineTable::DisplayState& d = t.Display(i);
    if (d.TableKind == 1 && d.TableNumber >= 1 && d.TableNumber <= kGroups)
      groups[std::size_t(d.TableNumber)].lines << NameText(t.LineName(i));
  }
  for (int g = 1; g <= kGroups; ++g) {
    ItemGroup& group = groups[std::size_t(g)];
    if (group.lines.isEmpty()) continue;
    m = int16_t(g);
    group.mask = masks[std::size_t(g)];
    group.order = orders[std::size_t(g)];
  }
  n = 1;
  ShowCounter();
  for (int i = List1[0]->count() - 1; i >= 0; --i) {
    const QString name = LeftAnsi(List1[0]->item(i)->text(), 5);
    for (int g = 1; g <= m; ++g)
      if (groups[std::size_t(g)].lines.contains(name)) {
        delete List1[0]->takeItem(i);
        break;
      }
  }
  show_itemgroup(n);
}

void frm_tableitem::show_itemgroup(int group) {
  if (group < 1 || group > kGroups) return;
  const ItemGroup& g = groups[std::size_t(group)];
  List1[1]->clear();
  for (int i = 1; i <= kItems; ++i) {
    const int32_t code = change_sign_long(g.order.mid(i - 1, 1));
    Label3[std::size_t(i)]->setText(kCaptionIndent + ItemCaption(code));
    Label6[std::size_t(i)]->setText(ItemSymbol(code));
    Check1[std::size_t(i)]->setChecked(g.mask[i - 1] == u'1');
  }
  List1[1]->addItems(g.lines);
}

int16_t frm_tableitem::put_itemgroup(int group) {
  int16_t result = -1;
  if (group >= 1 && group <= kGroups) {
    ItemGroup& g = groups[std::size_t(group)];
    if (List1[1]->count() > 0) {
      g.lines.clear();
      for (int i = 0; i < List1[1]->count(); ++i) g.lines << LeftAnsi(List1[1]->item(i)->text(), 5);
      g.order.clear();
      g.mask.clear();
      for (int i = 1; i <= kItems; ++i) {
        QString symbol = QStringLiteral("*");
        for (int code = 1; code <= kItems; ++code)
          if (ItemCaption(code) == RowCaption(i)) symbol = change_long_sign(code);
        g.order += symbol;
        g.mask += Check1[std::size_t(i)]->isChecked() ? u'1' : u'0';
      }
      result = 0;
    } else {
      g = ItemGroup{};
    }
  }
  pack_itemgroup();
  return result;
}

void frm_tableitem::pack_itemgroup() {
  std::vector<ItemGroup> used;
  for (int g = 1; g <= kGroups; ++g)
    if (!groups[std::size_t(g)].lines.isEmpty()) used.push_back(groups[std::size_t(g)]);
  m = int16_t(used.size());
  if (used.empty()) return;
  for (int g = 1; g <= kGroups; ++g) groups[std::size_t(g)] = g <= m ? used[std::size_t(g - 1)] : ItemGroup{};
}

void frm_tableitem::Command2_Click(int index) {
  if (n < 1) return;
  const int16_t r = put_itemgroup(n);
  if (index == 0) {
    if (--n < 1) {
      Beep();
      n = 1;
    }
  } else if (n > m) {
    Beep();
  } else if (r == 0) {
    if (++n > kGroups) {
      Beep();
      n = kGroups;
    }
  }
  show_itemgroup(n);
  ShowCounter();
}

void frm_tableitem::List1_Click(int index) {
  QListWidget* list = List1[std::size_t(index)];
  QListWidget* other = List1[std::size_t(1 - index)];
  if (list->count() == 0) return;
  QStringList selected;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) selected << list->item(i)->text();
  QStringList kept;
  for (const QString& name : selected)
    if (other->findItems(name, Qt::MatchExactly).isEmpty()) kept << name;
  if (kept.isEmpty())
    ShowMessage(kTableItemCaption, QStringLiteral("追加する項目がありません。"), MsgIcon::Exclamation);
  else
    other->addItems(kept);
  bool removed = false;
  for (int i = list->count() - 1; i >= 0; --i)
    if (list->item(i)->isSelected()) {
      delete list->takeItem(i);
      removed = true;
    }
  if (!removed) ShowMessage(kTableItemCaption, QStringLiteral("削除するﾗｲﾝ名がありません。"), MsgIcon::Exclamation);
}

// ---- The rows' captions: press, drag and drop ----

bool frm_tableitem::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 1; i <= kItems; ++i) {
    if (watched != Label3[std::size_t(i)]) continue;
    if (event->type() == QEvent::MouseButtonPress) {
      CaptionMouseDown(i);
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && dragging_) {
      dragging_ = false;
      const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      for (int j = 1; j <= kItems; ++j) {
        const auto over = [at](QWidget* w) { return w->rect().contains(w->mapFromGlobal(at)); };
        if (over(Label3[std::size_t(j)])) {
          DropOnCaption(j);
          return true;
        }
        if (over(Check1[std::size_t(j)])) {
          DropOnCheck(j);
          return true;
        }
      }
      Drags().TableItemDragging = 0;
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frm_tableitem::CaptionMouseDown(int row) {
  dragRow_ = row;
  dragging_ = true;
  Drags().TableItemDragging = -1;
}

void frm_tableitem::DropOnCaption(int row) {
  DragMarkers& markers = Drags();
  if (markers.ViewLabelDragging || markers.GroupLabelDragging || markers.DxfLayoutActive) {
    markers.ViewLabelDragging = markers.GroupLabelDragging = markers.DxfLayoutActive = 0;
    return;
  }
  markers.TableItemDragging = 0;
  if (row == dragRow_) {
    Check1[std::size_t(row)]->setChecked(!Check1[std::size_t(row)]->isChecked());
    return;
  }
  SwapRows(row, dragRow_);
}

void frm_tableitem::DropOnCheck(int row) {
  if (row != dragRow_) SwapRows(row, dragRow_);
}

void frm_tableitem::SwapRows(int a, int b) {
  const bool checked = Check1[std::size_t(a)]->isChecked();
  Check1[std::size_t(a)]->setChecked(Check1[std::size_t(b)]->isChecked());
  Check1[std::size_t(b)]->setChecked(checked);
  for (auto* labels : {&Label3, &Label6}) {
    const QString text = (*labels)[std::size_t(a)]->text();
    (*labels)[std::size_t(a)]->setText((*labels)[std::size_t(b)]->text());
    (*labels)[std::size_t(b)]->setText(text);
  }
}

// ---- Confirming ----

void frm_tableitem::Command1_Click(int index) {
  if (index == 1) {
    if (List1[0]->count() > 0) {
      Beep();
      ShowMessage(kTableItemCaption, QStringLiteral("出力項目が設定されていないラインがあります。"), MsgIcon::Exclamation);
      return;
    }
    BusyCursor busy;
    DxfSettingsCopy& c = DxfCopy();
    if (n >= 1) put_itemgroup(n);
    c.table_count = m;
    PlotLineTable& t = PlotLines();
    for (int32_t i = 1; i <= t.LineCount; ++i)
      if (t.Display(i).TableKind == 1) t.Display(i).TableNumber = 0;
    const ViewNameIndex index;
    for (int g = 1; g <= kGroups; ++g)
      for (const QString& name : groups[std::size_t(g)].lines)
        if (const int16_t entry = index.find(name); entry >= 1) t.Display(entry).TableNumber = g;
    for (int g = 1; g <= kGroups; ++g) {
      const ItemGroup& group = groups[std::size_t(g)];
      int32_t k = 0;
      for (int i = 0; i < kItems; ++i)
        if (group.mask[i] == u'1') c.table_items[std::size_t(g - 1)][std::size_t(k++)] = change_sign_long(group.order.mid(i, 1));
      c.table_item_count[std::size_t(g - 1)] = k;
    }
    guiState().lastInputControl = nullptr;
    close();
  } else if (index == 2) {
    BusyCursor busy;
    guiState().lastInputControl = nullptr;
    close();
  } else if (index == 3) {
    BusyCursor busy;
    (new frm_changeitem(this))->show();
  }
}

void frm_tableitem::closeEvent(QCloseEvent* event) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == QLatin1String("frm_changeitem") && widget->parentWidget() == this) widget->close();
  FocusMainWindow();
  event->accept();
}

// ---- frm_changeitem ----

frm_changeitem::frm_changeitem(frm_tableitem* owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), items_(owner) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frm_changeitem"));
  setWindowTitle(kSymbolCaption);
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QGroupBox(QStringLiteral("表示記号変更"), this);
  auto* rows = new QGridLayout(frame);
  for (int i = 1; i <= kItems; ++i) {
    rows->addWidget(new QLabel(ItemCaption(i), frame), i, 0);
    Text1[std::size_t(i)] = new QLineEdit(frame);
    Text1[std::size_t(i)]->setMaxLength(5);
    FitBoxWidth(Text1[std::size_t(i)], 6);
    Text1[std::size_t(i)]->setText(TrimRightControl(DxfCopy().column_heads[std::size_t(i - 1)]));
    rows->addWidget(Text1[std::size_t(i)], i, 1);
  }
  layout->addWidget(frame);
  AddCommandRow(this, layout, {QStringLiteral("確定"), QStringLiteral("取消")}, Command1.data(),
                [this](int i) { Command1_Click(i); });
  CenterForm(this);
}

void frm_changeitem::Command1_Click(int index) {
  if (index == 1)
    for (int i = 1; i <= kItems; ++i)
      DxfCopy().column_heads[std::size_t(i - 1)] =
          TrimRightControl(Text1[std::size_t(i)]->text()).leftJustified(5, QLatin1Char(' '));
  if (items_) items_->raise();
  close();
}

}  // namespace qxgui
