/*
 * Decodes the CONT and TITL cards into the engine's shared switches and echoes them to the
 * listing. inp1 reduces the options it knows to their valid values, gathers a label for each state
 * worth showing, picks the station labels from a digit of option 11 and then prints what it
 * gathered. inp2 stores the title and the coordinate flag. Both store first and skip their echo
 * when option 1 is 1, so what inp1 leaves there also governs a title card handled after it.
 */
#include "engine/control_cards.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/card_pass.h"
#include "geometry/result_listing.h"
#include "base/cp932.h"
#include "engine/engine_tables.h"
#include "engine/listing_options.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int kLabelsPerLine = 9;
constexpr int kDigitFlags = 5;  // decimal digits of option 11 that carry a flag
// Indexed by decimal position from the right, units digit first.
constexpr const char* kDigitLabels[kDigitFlags] = {"高さ情報", "長い名称", "鉄道表示", "BCC表示", "順番自動"};

// Every label of the CONT echo is 10 bytes.
std::string label(const char* utf8) { return fixcol::padText(cp932(utf8), 10); }

// Normalises option `n` and gives the label the echo lists for its value
// ("" for none).
int32_t normalise(int n, int32_t value, std::string& text) {
  text.clear();
  switch (n) {
    case 1:
      value = value == 1 ? 1 : 0;
      if (value == 0) text = label("計算条件");
      break;
    case 2:
      value = (value == 1 || value == 2) ? value : 0;
      if (value == 0) text = label("要素表");
      if (value == 2) text = label("要素表フル");
      break;
    case 3:
      value = value == 1 ? 1 : 0;
      if (value == 0) text = label("座標表");
      break;
    case 4:
      value = value == 1 ? 1 : 0;
      if (value == 0) text = label("変換座標表");
      break;
    case 7:
      value = value == 1 ? 1 : 0;
      if (value == 0) text = label("エラー報告");
      break;
    case 9:
      value = value == 1 ? 1 : 0;
      if (value == 1) text = label("刻み計算");
      break;
    case 10:
      // 1 is accepted as another form of 6 and 3 stays; other values, such as 2, become 0 and list
      // no label.
      value = (value == 1 || value == 6) ? 6 : value == 3 ? 3 : 0;
      if (value == 6) text = label("下６桁出力");
      if (value == 3) text = label("下３桁出力");
      break;
    default:
      break;
  }
  return value;
}

}  // namespace

void setStationLabels(EngineSwitches& w, bool chainage) {
  // Each text comes to 8 bytes in CP932, blanks included; the copies below take the size of the
  // target, so a shorter text would be read past its end.
  const std::string first = chainage ? cp932("粁程    ") : cp932("測点距離");
  const std::string second = chainage ? cp932("　粁程　") : cp932("測点距離");
  std::memcpy(w.stationLabel[0].data(), first.data(), w.stationLabel[0].size());
  std::memcpy(w.stationLabel[1].data(), second.data(), w.stationLabel[1].size());
}

namespace {

void writeLabels(const std::vector<std::string>& labels, std::string_view head) {
  const std::string firstFormat = cp932("(' ','出力制御... ','### ',2A4,' ###',9(2X,A))");
  // No labels, no line. The 28X of a following line equals the 12 + 4 + 8 + 4 bytes ahead of the
  // first label, which keeps the columns aligned.
  for (std::size_t first = 0; first < labels.size(); first += kLabelsPerLine) {
    const bool firstLine = first == 0;
    fixcol::Writer line(firstLine ? std::string_view(firstFormat) : std::string_view("(' ',28X,9(2X,A))"));
    if (firstLine) line << head.substr(0, 4) << head.substr(4, 4);
    for (std::size_t k = first; k < labels.size() && k < first + kLabelsPerLine; ++k)
      line << std::string_view(labels[k]);
    listRecord(line.str(), 1);
  }
}

}  // namespace

void inp1() {
  EngineTables& t = engineTables();
  EngineSwitches& w = t.switches;

  const std::string text = readCardText();
  std::string head;
  int32_t spare = 0;
  fixcol::Reader card(text, "(A8,I2,11I5,I5)");
  card >> head >> spare;
  for (int n = 1; n <= kOptionCount; ++n) card >> w.contOption(n);
  card >> t.blockTable.blockOption(0);
  head = fixcol::padText(head, 8);
  std::memcpy(w.contHead.data(), head.data(), 8);

  // Taken before normalising, so it keeps the value as punched: a 5 stays 5 here while option 9
  // itself becomes 0.
  w.contOption9Copy = w.contOption(9);

  std::vector<std::string> labels;
  for (int n = 1; n <= 10; ++n) {
    if (n == 5 || n == 6 || n == 8) continue;
    std::string text;
    w.contOption(n) = normalise(n, w.contOption(n), text);
    if (!text.empty()) labels.push_back(text);
  }
  int32_t digits = w.contOption(11);
  // 10100 sets the third and fifth digits and lists 鉄道表示 and 順番自動. The third digit sets the
  // station labels either way, so a 0 brings back 測点距離.
  for (int d = 1; d <= kDigitFlags; ++d, digits /= 10) {
    const bool set = digits % 10 != 0;
    if (set) labels.push_back(label(kDigitLabels[d - 1]));
    if (d == 3) setStationLabels(w, set);
  }

  // A list run without card echo lends its switch to option 1 for this run;
  // the run driver gives it back after the card pass.
  int32_t& echoListSwitch = listingOptions().listSwitches[1];
  // A switch of 1 makes option 1 equal 1 and itself -1, which keeps its size for the return. This
  // must precede the echo test below, or this card would still be listed.
  if (echoListSwitch != 0 && w.contOption(1) == 0) {
    w.contOption(1) = echoListSwitch;
    echoListSwitch = -echoListSwitch;
  }

  if (w.contOption(1) == 1) return;
  PGHEAD();
  writeLabels(labels, head);
}

void inp2() {
  EngineSwitches& w = engineTables().switches;
  const std::string text = readCardText();
  std::string title;
  fixcol::Reader card(text, "(I5,A55)");
  card >> w.axisFlag >> title;
  if (w.axisFlag != 1) w.axisFlag = 0;
  // Padded because the copy takes the full title field whatever the length read.
  title = fixcol::padText(title, kTitleLength);
  std::memcpy(w.title.data(), title.data(), w.title.size());

  if (w.contOption(1) == 1) return;
  PGHEAD();
  fixcol::Writer line(cp932("('0','件名...  ',A,'座標系',5X,'\"',A55,'\"')"));
  line << std::string_view(cp932(w.axisFlag == 1 ? "数学" : "測量")) << std::string_view(title);
  listRecord(line.str(), 2);
}

}  // namespace qx
