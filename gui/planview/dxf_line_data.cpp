#include "planview/dxf_line_data.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <vector>

#include "foundation/byte_text.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "planview/plot_line_table.h"

namespace qxgui {
namespace {

// The transfer buffers hold the largest plan: 320 lines, 3000 crosses and
// the 12 spare entries, 5 bytes a name.
constexpr int32_t kTransferSlots = 3320;

struct Transfer {
  QByteArray names = QByteArray(kTransferSlots * kNameBytes, ' ');
  QByteArray starts = QByteArray(kTransferSlots * kNameBytes, ' ');
  QByteArray ends = QByteArray(kTransferSlots * kNameBytes, ' ');
  std::vector<int32_t> kinds = std::vector<int32_t>(kTransferSlots, 0);
  std::vector<int32_t> calcModes = std::vector<int32_t>(kTransferSlots, 0);
  std::vector<int32_t> colours = std::vector<int32_t>(kTransferSlots, 0);
  std::vector<int32_t> styles = std::vector<int32_t>(kTransferSlots, 0);
  std::vector<double> labelX = std::vector<double>(kTransferSlots, 0);
  std::vector<double> labelY = std::vector<double>(kTransferSlots, 0);
  std::vector<int32_t> groups = std::vector<int32_t>(kTransferSlots, 0);
  std::vector<int32_t> orders = std::vector<int32_t>(kTransferSlots, 0);

  Transfer() {
    for (QByteArray* text : {&names, &starts, &ends}) text->append('\0');
  }
};

void putSlot(QByteArray& text, int32_t i, const LineNameBytes& name) {
  std::copy(name.begin(), name.end(), text.begin() + (i - 1) * kNameBytes);
}

void getSlot(const QByteArray& text, int32_t i, LineNameBytes& name) {
  std::copy_n(text.constData() + (i - 1) * kNameBytes, kNameBytes, name.begin());
}

}  // namespace

int32_t put_dxfdata() {
  PlotLineTable& t = PlotLines();
  const int32_t n = std::min(t.LineCount, kTransferSlots);
  if (n < 0) {
    ShowMessage(QStringLiteral("put_dxfdata"), QStringLiteral("ﾗｲﾝ･ｸﾛｽが定義されていません。"), MsgIcon::Exclamation);
    return -1;
  }
  Transfer x;
  for (int32_t i = 1; i <= n; ++i) {
    const PlotLineTable::DisplayState& d = t.Display(i);
    const std::size_t k = std::size_t(i - 1);
    putSlot(x.names, i, t.LineName(i));
    putSlot(x.starts, i, d.RangeStart);
    putSlot(x.ends, i, d.RangeEnd);
    x.kinds[k] = d.TableKind;
    x.calcModes[k] = d.CoordCalcMode;
    x.colours[k] = d.LineColor;
    x.styles[k] = d.LineShow;
    x.labelX[k] = d.LabelX;
    x.labelY[k] = d.LabelY;
    x.groups[k] = d.TableNumber;
    x.orders[k] = d.TableOrder;
  }
  int32_t count = n;
  const int32_t result = qx().PUTDXFINFO250(&count, x.names.constData(), x.kinds.data(), x.starts.constData(),
                                            x.ends.constData(), x.calcModes.data(), x.colours.data(), x.styles.data(),
                                            x.labelX.data(), x.labelY.data(), x.groups.data(), x.orders.data());
  return result < 0 ? -1 : 0;
}

void TakeStoredTablePairs(const QByteArray& dataFile) {
  // "%ATRI" (A5), the names (4A5), kind and mode (I2, I1), 2X, the colour
  // (A8), the style (I2), the label place (2A15), then the pair (2I5) in
  // columns 66-75; the old form "%ATRB" holds no pair.
  constexpr qsizetype kPairColumn = 65;
  constexpr qsizetype kPairWidth = 5;
  PlotLineTable& t = PlotLines();
  int32_t entry = 0;
  for (const QByteArray& line : dataFile.split('\n')) {
    const bool current = line.startsWith("%ATRI");
    if (!current && !line.startsWith("%ATRB")) continue;
    ++entry;
    if (!current || entry > t.LineCount || entry > t.Capacity()) continue;
    bool groupRead = false, orderRead = false;
    const int32_t group = line.mid(kPairColumn, kPairWidth).trimmed().toInt(&groupRead);
    const int32_t order = line.mid(kPairColumn + kPairWidth, kPairWidth).trimmed().toInt(&orderRead);
    if (!groupRead || !orderRead) continue;
    t.Display(entry).TableNumber = group;
    t.Display(entry).TableOrder = int16_t(order);
  }
}

int32_t put_dxfdata330() {
  PlotLineTable& t = PlotLines();
  if (t.LineCount < 0) {
    ShowMessage(QStringLiteral("put_dxfdata"), QStringLiteral("ﾗｲﾝ･ｸﾛｽが定義されていません。"), MsgIcon::Exclamation);
    return -1;
  }
  const int32_t n = std::min({t.LineCount, kTransferSlots, t.Capacity()});
  Transfer x;
  for (int32_t i = 1; i <= n; ++i) {
    putSlot(x.names, i, t.LineName(i));
    x.groups[std::size_t(i - 1)] = t.Display(i).TableNumber;
    x.orders[std::size_t(i - 1)] = t.Display(i).TableOrder;
  }
  int32_t count = n;
  return qx().PUTDXFINFO330(&count, x.names.constData(), x.groups.data(), x.orders.data()) < 0 ? -1 : 0;
}

int32_t get_dxfdata(int32_t* entries) {
  PlotLineTable& t = PlotLines();
  Transfer x;
  int32_t count = 0;
  int32_t result = 0;
  if (qx().GETDXFINFO250(&count, x.names.data(), x.kinds.data(), x.starts.data(), x.ends.data(), x.calcModes.data(),
                         x.colours.data(), x.styles.data(), x.labelX.data(), x.labelY.data(), x.groups.data(),
                         x.orders.data()) < 0) {
    ShowMessage(QStringLiteral("GETDXFINFO"), QStringLiteral("ﾗｲﾝ情報取得関数ｴﾗｰ"), MsgIcon::Exclamation);
    result = -1;
  }
  if (entries) *entries = count;
  if (count < 1) {
    ShowMessage(QStringLiteral("get_dxfdata"), QStringLiteral("作図ﾗｲﾝ情報がありません。"), MsgIcon::Exclamation);
    return -1;
  }
  // Entries beyond the store's capacity have no line to belong to.
  const int32_t n = std::min({count, t.Capacity(), kTransferSlots});
  for (int32_t i = 1; i <= n; ++i) {
    PlotLineTable::DisplayState& d = t.Display(i);
    const std::size_t k = std::size_t(i - 1);
    getSlot(x.starts, i, d.RangeStart);
    getSlot(x.ends, i, d.RangeEnd);
    d.TableKind = x.kinds[k];
    d.CoordCalcMode = x.calcModes[k];
    d.LineColor = x.colours[k];
    d.LineShow = x.styles[k];
    d.LabelX = x.labelX[k];
    d.LabelY = x.labelY[k];
    d.TableNumber = x.groups[k];
    d.TableOrder = int16_t(x.orders[k]);
  }
  return result;
}

}  // namespace qxgui
