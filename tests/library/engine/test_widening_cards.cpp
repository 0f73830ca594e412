// The widening-line cards through a card pass: the sections and change
// points the handlers store, their echo and errors, and the lines the kernel
// builds from them beside the line MAIN.
#include <cmath>

#include "engine_fixture.h"
#include "geometry/line_lookup.h"
#include "geometry/line_points.h"
#include "geometry/name_words.h"

namespace {

using qxtest::deckBytes;
using qxtest::EngineTest;

// straight 100, clothoid A 150 into R 300, arc R 300 over 50, clothoid back,
// straight 100; mathematical axes, turning left.
std::vector<std::string> mainLine() {
  return {"CONT QUIMBLEX",
          "TITL     1T",
          "LINI MAIN 0.             0.             0.",
          "LINI1                                                                  100.",
          "LINI1                                                   300.      150.      75.",
          "LINI1                                        300.                          50.",
          "LINI1                                        300.                150.      75.",
          "LINI1                                                                  100."};
}

std::string lind1(const char* base, int e1, int e2, double w1, double w2, double s1, double s2, int kind,
                  int stage) {
  qx::fixcol::Writer w("(A5,A5,I2,1X,I2,4F10.4,2I5)");
  w << std::string_view("LIND1") << std::string_view(base) << e1 << e2 << w1 << w2 << s1 << s2 << kind << stage;
  return w.str();
}

std::string lind2(const char* base, int element, int referenceEnd, double d, double w, int kind) {
  qx::fixcol::Writer f("(A5,A5,I2,3X,I5,2F10.4,I5)");
  f << std::string_view("LIND2") << std::string_view(base) << element << referenceEnd << d << w << kind;
  return f.str();
}

int32_t line(const char* name) { return qx::LINNO(qx::nameWords(name)); }

struct Foot {
  double length, x, y;
  int32_t flag;
};

Foot foot(const char* name, double x, double y) {
  Foot f{};
  int32_t element = 0;
  double dir = 0;
  qx::PERLIN(line(name), element, x, y, f.length, f.x, f.y, dir, f.flag);
  return f;
}

class WideningCards : public EngineTest {
 protected:
  RunResult runWith(std::vector<std::string> extra) {
    std::vector<std::string> deck = mainLine();
    deck.insert(deck.end(), extra.begin(), extra.end());
    deck.push_back("END");
    useDeck(deckBytes(deck));
    return run();
  }
};

std::vector<std::string> straightLine(const char* name, double length) {
  qx::fixcol::Writer w("(A5,A5,60X,F10.4)");
  w << std::string_view("LINI1") << std::string_view("     ") << length;
  return {std::string("LINI ") + name + "0.             0.             0.", w.str()};
}

// Base point + w (-sin, cos) of the base direction, and the length along the
// widening line: the integral of sqrt((1 - w k)^2 + w'^2) over the base length.
TEST_F(WideningCards, LinesBesideTheBaseLine) {
  const std::vector<std::string> straight50 = straightLine("S    ", 50), straight300 = straightLine("S    ", 300);
  const std::vector<std::string> points = {"LIND W    ", lind2("MAIN ", 1, 0, 20, 0, 0), lind2("MAIN ", 1, 0, 80, 3, 1)};
  struct Row {
    std::vector<std::string> cards;
    double x, y, length;
  } rows[] = {
      {{"LIND W    ", lind1("MAIN ", 1, 5, 5, 5, 0, 0, 1, 0)}, 50, 5, 50},
      {{"LIND W    ", lind1("MAIN ", 1, 5, 5, 5, 0, 0, 1, 0)}, 137.340113486, 5.388156545, 137.34375},
      {{"LIND W    ", lind1("MAIN ", 1, 5, 5, 5, 0, 0, 1, 0)}, 198.495197292, 12.159602320, 198.958333333},
      {{"LIND W    ", lind1("MAIN ", 1, 5, 5, 5, 0, 0, 1, 1)}, 337.183196206, 65.710722582, 347.916666667},
      {{straight50[0], straight50[1], "LIND W    ", lind1("S    ", 1, 1, 0, 2, 0, 0, 1, 0)}, 25, 1, 25.019992006},
      {points, 50, 1.5, 50.037476592},
      {points, 198.908856411, 10.202848341, 199.449953183},
      {{"LIND W    ", lind1("MAIN ", 2, 2, 2, 4, 0, 0, 1, 0)}, 137.402603314, 3.389133028, 37.430027338},
      {{"LIND W    ", lind1("MAIN ", 2, 2, 2, 4, 0, 0, 1, 1)}, 137.402603314, 3.389133028, 137.430027338},
      {{"LIND W    ", lind1("MAIN ", 3, 3, 2, 4, 0, 0, 1, 0)}, 198.908856411, 10.202848341, 24.811826556},
      {{"LIND W    ", lind1("MAIN ", 3, 3, 2, 4, 0, 0, 1, 1)}, 198.908856411, 10.202848341, 199.561826556},
      {{"LIND W3   ", lind1("MAIN ", 1, 5, 3, 3, 0, 0, 1, 0), "LIND W    ", lind1("W3   ", 1, 5, 2, 2, 0, 0, 1, 0)},
       198.495197292, 12.159602320, 198.958333333},
      {{"LIND W    ", lind1("MAIN ", 2, 2, 2, 2, 0, 45, 1, 0), lind1("MAIN ", 2, 2, 2, 4, 30, 45, 1, 0),
        lind1("MAIN ", 2, 2, 4, 4, 30, 0, 1, 0)},
       137.371358400, 4.388644787, 39.415},
      {{straight300[0], straight300[1], "LIND W    ", lind1("S    ", 1, 1, 1, 1, 0, 200, 1, 1),
        lind1("S    ", 1, 1, 1, 3, 100, 0, 1, 1), lind1("S    ", 1, 1, 2, 2, 0, 0, 1, 2)},
       200, 4, 200.004999875},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(runWith(row.cards).proc1, 0) << row.cards.back();
    // No NaN reaches the tables, also where a section has no length.
    const qx::ElementTable& et = qx::areas().kernel.elements;
    for (int32_t e = 1; e <= qx::areas().kernel.lines.elementCount(line("W    ")); ++e) {
      const int32_t l = line("W    ");
      for (double v : {et.startX(e, l), et.startY(e, l), et.endX(e, l), et.endY(e, l), et.startAngle(e, l),
                       et.endAngle(e, l), et.length(e, l), et.wideningStart(e, l), et.wideningChange(e, l),
                       et.frameLength(e, l), et.frameRadius(e, l)})
        EXPECT_TRUE(std::isfinite(v)) << row.x << " element " << e;
    }
    const Foot f = foot("W    ", row.x, row.y);
    EXPECT_EQ(f.flag, 0) << row.x;
    EXPECT_NEAR(f.x, row.x, 1e-6) << row.x;
    EXPECT_NEAR(f.y, row.y, 1e-6) << row.x;
    EXPECT_NEAR(f.length, row.length, 1e-5) << row.x;
    int32_t element = 0, flag = -2;
    double x = 0, y = 0, dir = 0;
    qx::LENXY(line("W    "), element, f.length, x, y, dir, flag);
    EXPECT_EQ(flag, 0) << row.x;
    EXPECT_NEAR(x, row.x, 1e-6) << row.x;
    EXPECT_NEAR(y, row.y, 1e-6) << row.x;
  }
  // The step of length 0 is an element across of 2 m (from width 2 to 4, so
  // the length along the line past it is 30 + 2 + 7.415) that meets both
  // its neighbours: no joint warning, none at all.
  ASSERT_EQ(runWith(rows[12].cards).proc1, 0);
  EXPECT_EQ(qx::areas().kernel.lines.elementCount(line("W    ")), 3);
  EXPECT_NEAR(qx::areas().kernel.elements.length(2, line("W    ")), 2.0, 1e-9);
  int32_t warnings = 0;
  for (const std::string& l : listing())
    if (l.find("***") != std::string::npos) ++warnings, ADD_FAILURE() << l;
  EXPECT_EQ(warnings, 0);
  ASSERT_EQ(runWith(rows[13].cards).proc1, 0);
  // The last line: a composite widening of both stages on both pieces.
  EXPECT_EQ(qx::areas().kernel.lines.elementCount(line("W    ")), 2);
  EXPECT_EQ(qx::areas().kernel.elements.elementFlag(2, line("W    ")), 1001);
}

// Survey axes mirror the cards: the same cards give the mirrored lines.
TEST_F(WideningCards, SurveyAxesGiveTheMirroredLine) {
  struct Row {
    std::string card;
    double x, y, length;
  } rows[] = {
      {lind1("MAIN ", 2, 2, 2, 4, 0, 0, 1, 0), 137.402603314, 3.389133028, 37.430027338},
      {lind1("MAIN ", 3, 3, 2, 4, 0, 0, 1, 0), 198.908856411, 10.202848341, 24.811826556},
  };
  for (const Row& row : rows) {
    std::vector<std::string> deck = mainLine();
    deck[1] = "TITL     0T";
    deck.insert(deck.end(), {"LIND W    ", row.card, "END"});
    useDeck(deckBytes(deck));
    ASSERT_EQ(run().proc1, 0);
    const Foot f = foot("W    ", row.x, -row.y);
    EXPECT_EQ(f.flag, 0);
    EXPECT_NEAR(f.x, row.x, 1e-6);
    EXPECT_NEAR(f.y, -row.y, 1e-6);
    EXPECT_NEAR(f.length, row.length, 1e-5);
  }
}

TEST_F(WideningCards, DependentLineOverADependentLine) {
  ASSERT_EQ(runWith({"LIND W3   ", lind1("MAIN ", 1, 5, 3, 3, 0, 0, 1, 0), "LIND W    ",
                     lind1("W3   ", 1, 5, 2, 2, 0, 0, 1, 0)})
                .proc1,
            0);
  const qx::KernelTables& k = qx::areas().kernel;
  const int32_t w = line("W    ");
  EXPECT_EQ(k.lines.lineKind(line("W3   ")), 2);
  EXPECT_EQ(k.lines.lineKind(w), 3);
  ASSERT_EQ(k.lines.elementCount(w), 5);
  // The arc lies at 3 + 2 from the base arc of radius 300.
  EXPECT_NEAR(k.elements.frameRadius(3, w), 295.0, 1e-9);
  EXPECT_NEAR(k.elements.length(3, w), 50.0 * 295.0 / 300.0, 1e-9);
}

// What the handlers store, seen in the elements the kernel makes of it.
TEST_F(WideningCards, SectionRangesAndZeroWidths) {
  const qx::KernelTables& k = qx::areas().kernel;
  struct Case {
    const char* what;
    std::string card;
    int32_t elements, firstBaseElement;
    double width;
  } cases[] = {
      {"both elements 0: the whole base line", lind1("MAIN ", 0, 0, 2, 2, 0, 0, 0, 0), 5, 1, 2},
      {"the last element 0: the first only", lind1("MAIN ", 3, 0, 2, 2, 0, 0, 0, 0), 1, 3, 2},
      {"the first element 0: the last only", lind1("MAIN ", 0, 4, 2, 2, 0, 0, 0, 0), 1, 4, 2},
      {"no widening: 1e-8", lind1("MAIN ", 1, 1, 0, 0, 0, 0, 0, 0), 1, 1, 1e-8},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(runWith({"LIND W    ", c.card}).proc1, 0) << c.what;
    const int32_t w = line("W    ");
    EXPECT_EQ(k.lines.elementCount(w), c.elements) << c.what;
    EXPECT_EQ(k.elements.baseRange(1, w), c.firstBaseElement) << c.what;
    EXPECT_EQ(k.elements.widening1(1, w), c.width) << c.what;
  }
}

TEST_F(WideningCards, ChangePointsBoundTheSections) {
  const qx::KernelTables& k = qx::areas().kernel;
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    int32_t elements;
  } cases[] = {
      // From the base start to the end of element 1 at 2, then to the base end at 2.
      {"one point at the start of element 2", {lind2("MAIN ", 2, 0, 0, 2, 0)}, 5},
      // Elements 1 and 2 up to the point, nothing between the two points, then elements 2 to 5.
      {"two points at one position", {lind2("MAIN ", 2, 0, 10, 2, 0), lind2("MAIN ", 2, 0, 10, 4, 0)}, 6},
      {"a point at the end of its element", {lind2("MAIN ", 1, 0, 100, 2, 0), lind2("MAIN ", 3, 1, 0, 4, 1)}, 5},
      {"a point at the base line's end", {lind2("MAIN ", 5, 1, 0, 2, 0)}, 5},
  };
  for (const Case& c : cases) {
    std::vector<std::string> cards = {"LIND W    "};
    cards.insert(cards.end(), c.cards.begin(), c.cards.end());
    ASSERT_EQ(runWith(cards).proc1, 0) << c.what;
    const int32_t w = line("W    ");
    EXPECT_EQ(k.lines.elementCount(w), c.elements) << c.what;
    EXPECT_EQ(k.lines.lineKind(w), 2) << c.what;
  }
  // The first point at element 2: the line starts on MAIN's start at its widening.
  ASSERT_EQ(runWith({"LIND W    ", lind2("MAIN ", 2, 0, 10, 2, 0), lind2("MAIN ", 4, 1, 10, -1, 4)}).proc1, 0);
  const int32_t w = line("W    ");
  EXPECT_NEAR(k.elements.startX(1, w), 0.0, 1e-9);
  EXPECT_NEAR(k.elements.startY(1, w), 2.0, 1e-9);
  // It ends beside MAIN's end at the last widening -1, to the right.
  const int32_t last = k.lines.elementCount(w);
  EXPECT_NEAR(k.elements.endX(last, w), k.elements.endX(5, 1) + std::sin(k.elements.endAngle(5, 1)), 1e-6);
  EXPECT_NEAR(k.elements.endY(last, w), k.elements.endY(5, 1) - std::cos(k.elements.endAngle(5, 1)), 1e-6);
}

TEST_F(WideningCards, EchoOfTheCards) {
  ASSERT_EQ(runWith({"LIND W    ", lind1("MAIN ", 2, 2, 4, 2, 1.5, 0, 4, 1), "LIND V    ",
                     lind2("MAIN ", 2, 1, 10, 0, 0), lind2("MAIN ", 3, 0, 5, -2.5, 7)})
                .proc1,
            0);
  const std::vector<std::string> lines = listing();
  const auto has = [&lines](const std::string& text) {
    for (const std::string& l : lines)
      if (l == text) return true;
    return false;
  };
  EXPECT_TRUE(has("0         ライン W")) << [&lines] { std::string all; for (auto& l : lines) all += l + "\n"; return all; }();
  EXPECT_TRUE(has("            1 左４次拡幅   基準:MAIN    要素  2- 2   拡幅量=  4.0000 ～  2.0000   "
                  "シフト長 起点側=   1.5000   終点側=   0.0000   段=  1"));
  EXPECT_TRUE(has("            1 従属線   基準ライン MAIN    左平行拡幅   要素番号  2   拡幅量=  0.0000   "
                  "基準要素終点からの長さ= 10.0000"));
  EXPECT_TRUE(has("            2 従属線   基準ライン MAIN    右正弦拡幅   要素番号  3   拡幅量= -2.5000   "
                  "基準要素始点からの長さ=  5.0000"));
}

// Past maxen elements and maxln lines: errors 4 and 1.
TEST_F(WideningCards, Limits) {
  const int32_t maxen = qx::areas().limits.maxen, maxln = qx::areas().limits.maxln;
  std::vector<std::string> many = {"LIND W    "};
  for (int32_t k = 0; k <= maxen; ++k) many.push_back(lind1("MAIN ", 1, 1, 2, 2, 0, 0, 0, 0));
  EXPECT_NE(runWith(many).proc1, 0);
  bool listed = false;
  for (const std::string& l : listing()) listed = listed || l.find("要素数が制限値を超えました。制限値 :") != std::string::npos;
  EXPECT_TRUE(listed);
  EXPECT_EQ(qx::areas().kernel.lines.elementCount(line("W    ")), 0);
  std::vector<std::string> lines;
  for (int32_t k = 1; k < maxln; ++k) {
    lines.push_back("LIND W" + std::to_string(k % 10) + std::to_string(k / 10) + "  ");
    lines.push_back(lind1("MAIN ", 1, 1, 2, 2, 0, 0, 0, 0));
  }
  EXPECT_EQ(runWith(lines).proc1, 0);
  lines.push_back("LIND V    ");
  lines.push_back(lind1("MAIN ", 1, 1, 2, 2, 0, 0, 0, 0));
  EXPECT_NE(runWith(lines).proc1, 0);
  std::string all;
  for (const std::string& l : listing()) all += l + "\n";
  EXPECT_NE(all.find("ライン数が制限値を超えました。制限値 :"), std::string::npos);
  // The line past the limit is read and echoed but not stored.
  EXPECT_NE(all.find("基準:MAIN    要素  1- 1"), std::string::npos);
  EXPECT_EQ(qx::areas().kernel.lines.lineCount, maxln + 1);
}

// A group with an input error builds no line; the run fails with the message.
// A line K whose one clothoid winds far beyond any road transition.
const char* const kWound[] = {"LINI K    0.             0.             0.",
                              "LINI1                                   5.0       300.      150.      75."};

// A line Q whose sine transition into R 300 is given a curve length that no
// tangent length meets (the rescalings of the tangent length swing about it).
const char* const kNoSuchLength[] = {"LINI Q    0.             0.             0.",
                                     "LINI1SIN                                          300.      7505.     1."};

// The line card refuses it too, as the integrated clothoid beyond the series:
// alone, its plot took seconds and had more points than a plot holds.
TEST_F(WideningCards, AWoundClothoidAloneIsRefused) { EXPECT_NE(runWith({kWound[0], kWound[1]}).proc1, 0); }

TEST_F(WideningCards, CardErrors) {
  const std::vector<std::string> dependentBase = {"LIND W3   ", lind1("MAIN ", 1, 5, 3, 3, 0, 0, 1, 0)};
  struct Case {
    std::vector<std::string> cards;
    const char* message;
    const char* baseMessage = nullptr;  // the listing's word on the base line W3, which has no element
  } cases[] = {
      {{"LIND W    ", lind1("NONE ", 1, 1, 2, 2, 0, 0, 0, 0)}, "基準ライン名を入力して下さい。"},
      {{"LIND W    ", lind1("MAIN ", 2, 7, 2, 2, 0, 0, 0, 0)}, "基準要素番号を入力して下さい。"},
      {{"LIND W    ", lind1("MAIN ", 3, 2, 2, 2, 0, 0, 0, 0)}, "基準要素番号を入力して下さい。"},
      {{"LIND W    ", lind1("MAIN ", 1, 1, 2, 2, 0, 0, 0, 3)}, "拡幅段数が制限値を超えています。制限値：   2"},
      {{"LIND W    ", lind1("MAIN ", 1, 1, 2, 2, 0, 0, 0, 0), lind2("MAIN ", 2, 0, 0, 2, 0)},
       "LIND1 は LIND の次に続けて入力して下さい。"},
      {{"LIND W    ", "LIND V    ", lind2("MAIN ", 2, 0, 0, 2, 0)}, "LIND1 は LIND の次に続けて入力して下さい。"},
      {{"LIND MAIN ", lind2("MAIN ", 2, 0, 0, 2, 0)}, "ライン名が重複しています。"},
      {{"LIND W    ", lind2("MAIN ", 2, 0, 0, 2, 0), lind2("S    ", 3, 0, 0, 2, 0)},
       "同じ組の LIND1,LIND2 の基準ラインは同じにして下さい。"},
      {{"LIND W    ", lind2("MAIN ", 2, 0, 0, 2, 0), lind2("MAIN ", 9, 0, 0, 2, 0)}, "基準要素番号を入力して下さい。"},
      {{dependentBase[0], dependentBase[1], "LIND W    ", lind2("W3   ", 2, 0, 10, 2, 0)},
       "従属ラインからの拡幅ラインの基準ライン上距離は指定できません。"},
      {{"LIND W    ", lind1("W    ", 1, 1, 2, 2, 0, 0, 0, 0)}, "GSETで設定したラインは基準ラインにできません。"},
      // A section that runs past its base line's end (or starts before its
      // start) by 0.4 mm lies in no base element: its line is built without
      // elements, and a line laid off it has a base without elements.
      {{"LIND W3   ", lind1("MAIN ", 5, 5, 2, 3, 99.8, -0.0004, 7, 0), "LIND W    ",
        lind1("W3   ", 0, 0, -4.1, -4.1, 0, 0, 1, 0)},
       "GSETで設定したラインは基準ラインにできません。", "基準点を基準ライン起点から基準要素起点に変更不能"},
      {{"LIND W3   ", lind1("MAIN ", 1, 1, 2, 3, -0.0004, 99.8, 1, 0), "LIND W    ",
        lind1("W3   ", 0, 0, -4.1, -4.1, 0, 0, 1, 0)},
       "GSETで設定したラインは基準ラインにできません。", "基準点を基準ライン起点から基準要素起点に変更不能"},
      // A 150 from R 300 into R 5: 4 425 m turning 450 rad, every step of the
      // widened curve a quadrature (minutes before the section was refused).
      {{kWound[0], kWound[1], "LIND W    ", lind1("K    ", 1, 1, 2, 3, 0, 0, 1, 0)}, "正しいパラメータを入力して下さい。"},
      // The line card refuses the transition; the section over it was built
      // all the same, by walks along it (seconds for a few dozen sections).
      {{kNoSuchLength[0], kNoSuchLength[1], "LIND W    ", lind1("Q    ", 1, 1, 2, 3, 0, 0, 1, 0)},
       "正しいパラメータを入力して下さい。"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> cards = straightLine("S    ", 50);
    cards.insert(cards.end(), c.cards.begin(), c.cards.end());
    EXPECT_NE(runWith(cards).proc1, 0) << c.message;
    bool found = false;
    for (const std::string& l : listing()) found = found || l.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << c.message;
    const int32_t w = line("W    ");
    if (w != 0) EXPECT_EQ(qx::areas().kernel.lines.elementCount(w), 0) << c.message;
    if (c.baseMessage == nullptr) continue;
    found = false;
    for (const std::string& l : listing()) found = found || l.find(c.baseMessage) != std::string::npos;
    EXPECT_TRUE(found) << c.baseMessage;
    EXPECT_EQ(qx::areas().kernel.lines.elementCount(line("W3   ")), 0) << c.message;
  }
}

}  // namespace
