// The section editor's model: the working copy laid out from a template,
// the display arrays derived from it, the editing commands' inserts and
// deletes, the checks before the next step and the store.
#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "heights/frm_section.h"
#include "heights/heights_state.h"
#include "heights/section_template.h"

namespace qxgui {
namespace {

// Value in FH_LINE_Kijun that marks a line record as free, while 0 marks it as in use.
// Insert_Section searches for this mark when it needs a record; Delete_Section, Clear_Struct and
// get_data set it when they release one.
constexpr int16_t kFreeLine = -999;

// Gives exactly five characters: "AB" becomes "AB" and three blanks, and a longer text is cut.
// Check_Line_Duplicate depends on the fixed width, since it packs names end to end and finds them
// again by offset.
QString Field5(const QString& text) { return text.left(5).leftJustified(5, QLatin1Char(' ')); }

}  // namespace

// Maps a position in the composition, counted from 1 at the left, to the FH_DATA record that holds
// the section. Inserts and deletes move the map entries, so a record keeps its number while its
// position changes. Position 0 is accepted so that callers can ask for the left neighbour of the
// first section.
int32_t frmSection::Get_Idx_FH_DATA(int32_t position) const {
  const HeightsEditorState& s = heightsEditor();
  if (position < 0 || position > s.MaxFhData()) return 0;
  return s.Idx_FH_DATA[static_cast<size_t>(position)];
}

// Maps a line position to its FH_LINE record, with 0 for no line. Line p is the left edge of
// section p and line p + 1 its right edge, so n sections use n + 1 lines.
int16_t frmSection::Get_Idx_FH_LINE(int32_t position) const {
  const HeightsEditorState& s = heightsEditor();
  if (position < 1 || position > s.MaxFhLine()) return 0;
  return s.Idx_FH_LINE[static_cast<size_t>(position)];
}

// Gives the kind of the section at a position: 1 left kerb, 2 right kerb, 3 carriageway, 4
// separator. An unmapped position leads to record 0, which has to stay blank so that the edit
// rules see kind 0 at both ends of the composition.
int32_t frmSection::KindAt(int32_t position) const {
  const int32_t r = Get_Idx_FH_DATA(position);
  if (r < 0 || r > heightsEditor().MaxFhData()) return 0;
  return heightsEditor().FH_DATA[static_cast<size_t>(r)].type;
}

// Empties record k and maps position k to it one to one, which suits only a layout made from
// scratch: on an edited composition it would undo the shifts in the maps. The type is left alone
// because the caller sets it just before.
void frmSection::Set_Struct_NewLMR(int32_t k) {
  HeightsEditorState& s = heightsEditor();
  GuiCgrdSection& d = s.FH_DATA[static_cast<size_t>(k)];
  // Holds the row count within 0 .. 60 whatever maxc1 contains; a negative limit clears no rows.
  const int32_t rows = std::clamp(guiState().limits.maxc1, 0, 60);
  for (int32_t r = 0; r < rows; ++r) {
    d.station[r] = 0;
    d.distance[r] = 0;
    d.slope[r] = 0;
    d.value[r] = 0;
    d.code[r] = 0;
  }
  SetSectionHeight(d, 0);
  d.startNumber = d.endNumber = 0;
  d.startDistance = d.endDistance = 0;
  s.Idx_FH_DATA[static_cast<size_t>(k)] = k;
  s.Idx_FH_LINE[static_cast<size_t>(k)] = static_cast<int16_t>(k);
  s.FH_LINE_Kijun[static_cast<size_t>(k)] = 0;
}

void frmSection::Set_Struct_NewHeight() {
  HeightsEditorState& s = heightsEditor();
  const std::vector<TemplateSection> sections = TemplateSections(s.NewCrossTemplate);
  int32_t k = 0;
  for (const TemplateSection& t : sections) {
    if (k + 1 > MaxSecPos) break;
    ++k;
    s.FH_DATA[static_cast<size_t>(k)].type = t.kind;
    Set_Struct_NewLMR(k);
  }
  if (k + 1 <= s.MaxFhLine()) {
    s.Idx_FH_LINE[static_cast<size_t>(k + 1)] = static_cast<int16_t>(k + 1);
    s.FH_LINE_Kijun[static_cast<size_t>(k + 1)] = 0;
  }
}

// Rebuilds SectionCount and the display arrays from nothing, so it has to run after a change to
// the composition and before the image is drawn. It is more than a read: it also writes the maps
// and can free line records.
void frmSection::get_data() {
  HeightsEditorState& s = heightsEditor();
  std::fill(LineNameDisp.begin(), LineNameDisp.end(), QString());
  std::fill(CantSign.begin(), CantSign.end(), 0.0);
  std::fill(PicY.begin(), PicY.end(), 0.0);
  std::fill(SecClass.begin(), SecClass.end(), int16_t{0});
  SectionCount = 0;
  const double h = std::fabs(PicAll ? PicAllHalfHeight() : 5000.0);

  // While this flag is 1 the template is the source, and the section map and types are overwritten
  // from it on each call. The insert and delete commands therefore set the flag to 0 before they
  // call here; otherwise the template's layout would replace their change.
  if (s.WizTemplateFlag == 1) {
    const std::vector<TemplateSection> sections = TemplateSections(s.NewCrossTemplate);
    const int32_t n = std::min<int32_t>(static_cast<int32_t>(sections.size()), MaxSecPos);
    for (int32_t k = 1; k <= n; ++k) {
      SecClass[static_cast<size_t>(k)] = sections[static_cast<size_t>(k - 1)].secClass;
      CantSign[static_cast<size_t>(k)] = sections[static_cast<size_t>(k - 1)].cantSign;
    }
    SectionCount = static_cast<int16_t>(n);
    const std::vector<double> y = TemplatePicY(sections, h, StepTwips);
    for (int32_t k = 1; k <= n; ++k) {
      const size_t i = static_cast<size_t>(k);
      PicY[i] = y[i];
      s.Idx_FH_DATA[i] = k;
      s.FH_DATA[i].type = sections[i - 1].kind;
      // Keeps only a direction, as a tiny value: a sign of -1 is stored as -0.00001 and read back
      // later through Sign. The index is a position here but a record number where the value is
      // read; the two agree because the map was just set to k.
      DefCant[i] = 0.00001 * Sign(CantSign[i]);
      DefHeight[i] = sections[i - 1].kind == 3 ? 0.0 : 0.00001 * Sign(PicY[i]);
    }
    return;
  }

  const bool adding = s.NewGroupFlag == -1;
  for (int32_t k = 1; k <= MaxSecPos; ++k) {
    const int32_t r = Get_Idx_FH_DATA(k);
    const GuiCgrdSection& d = s.FH_DATA[static_cast<size_t>(r)];
    if (d.type >= 1 && d.type <= 3) {
      ++SectionCount;
      SecClass[static_cast<size_t>(SectionCount)] = d.type == 3 ? 0 : 1;
      CantSign[static_cast<size_t>(k)] = Sign(d.slope[0]);
      // In a new group, a section whose CantSet entry is still false shows the default direction
      // instead of the one in its slope rows. Both arrays are indexed by record, so the default
      // follows the section when an insert shifts its position.
      if (!CantSet[static_cast<size_t>(r)] && adding) CantSign[static_cast<size_t>(k)] = Sign(DefCant[static_cast<size_t>(r)]);
    } else if (d.type == 4) {
      ++SectionCount;
      SecClass[static_cast<size_t>(SectionCount)] = 2;
    }
  }
  if (SectionCount == 0) {
    ShowMessage(windowTitle(), QStringLiteral("区間のデータがありません。"), MsgIcon::Information);
    // Line position 1 must keep a line record in use: the first box writes
    // its name there and inserts take free records only.
    if (Get_Idx_FH_LINE(1) == 0) {
      for (int32_t r = 1; r <= s.MaxFhLine(); ++r) {
        if (s.FH_LINE_Kijun[static_cast<size_t>(r)] != kFreeLine) continue;
        s.Idx_FH_LINE[1] = static_cast<int16_t>(r);
        s.FH_LINE_Kijun[static_cast<size_t>(r)] = 0;
        break;
      }
    }
  }
  for (int32_t i = 1; i <= SectionCount + 1; ++i) {
    const int32_t kind = KindAt(i);
    // The line after the last section has no section at its own position, so its kind cannot
    // qualify it. The second half of the condition lets it through.
    if ((i <= SectionCount && kind >= 1 && kind <= 4) || i == SectionCount + 1) {
      const int16_t line = Get_Idx_FH_LINE(i);
      if (line > 0) LineNameDisp[static_cast<size_t>(i)] = TrimmedText(s.FH_LINE[static_cast<size_t>(line)].line);
    }
  }
  PicY_Stored();
  // Line records mapped beyond the last line fell off the end: free them
  // unless a position of the composition still maps them, and clear the
  // stale map entries.
  for (int32_t p = SectionCount + 2; p <= s.MaxFhLine(); ++p) {
    const int16_t r = s.Idx_FH_LINE[static_cast<size_t>(p)];
    if (r <= 0) continue;
    bool mapped = false;
    for (int32_t q = 1; q <= SectionCount + 1 && !mapped; ++q) mapped = s.Idx_FH_LINE[static_cast<size_t>(q)] == r;
    if (!mapped) {
      s.FH_LINE_Kijun[static_cast<size_t>(r)] = kFreeLine;
      s.FH_LINE[static_cast<size_t>(r)] = BlankLine();
    }
    // The entry is cleared even if its record is still mapped by a valid position, because the
    // entry itself lies beyond the last line.
    s.Idx_FH_LINE[static_cast<size_t>(p)] = 0;
  }
}

// Computes the drawing level of each section from left to right: the previous level, one step
// along the previous slope, then a step for a height. Only signs count, so real dimensions do not
// change the step length. With StepTwips 500, a left kerb of slope sign -1 and positive height
// followed by a carriageway gives h for the kerb and h - 500 - 500 = h - 1000 for the carriageway.
void frmSection::PicY_Stored() {
  HeightsEditorState& s = heightsEditor();
  const double h = std::fabs(PicAllHalfHeight());
  const bool adding = s.NewGroupFlag == -1;
  for (int32_t i = 1; i <= SectionCount; ++i) {
    const size_t u = static_cast<size_t>(i);
    if (i == 1) {
      PicY[1] = h;
      continue;
    }
    const int32_t k = KindAt(i), p = KindAt(i - 1);
    // A separator's own level is set to 0 below and cannot be continued from. The section after it
    // goes on from the one before the separator, or starts at h again when the separator comes
    // first.
    if (p == 4)
      PicY[u] = i == 2 ? h : PicY[u - 2] + StepTwips * CantSign[u - 2];
    else
      PicY[u] = PicY[u - 1] + StepTwips * CantSign[u - 1];
    const int32_t own = Get_Idx_FH_DATA(i);
    // The record of section i decides whether defaults apply, even where rise then reads the
    // height of section i - 1.
    const bool defaults = !CantSet[static_cast<size_t>(own)] && adding;
    const auto rise = [&](int32_t j) {
      const int32_t r = Get_Idx_FH_DATA(j);
      return defaults ? DefHeight[static_cast<size_t>(r)] : SectionHeight(s.FH_DATA[static_cast<size_t>(r)]);
    };
    // A right kerb, and a left kerb that follows a carriageway, step by their own height. Other
    // left kerbs and carriageways take back the height of the section before them, except that a
    // left kerb directly after a right kerb gets no height step.
    if (k == 2) {
      PicY[u] += StepTwips * Sign(rise(i));
    } else if (k == 4) {
      PicY[u] = 0;
    } else if (k == 1 && p == 2) {
    } else if (k == 1 && p == 3) {
      PicY[u] += StepTwips * Sign(rise(i));
    } else if (k == 1 || k == 3) {
      PicY[u] -= StepTwips * Sign(rise(i - 1));
    }
  }
}

// Makes the position of the first shown label with text the current one. With TopPos 4, a match on
// the third label selects 4 + 3 - 1 = 6. Without a match CurrentPos stays as it was.
void frmSection::Search_FH_Kijun() {
  HeightsEditorState& s = heightsEditor();
  for (int j = 1; j <= 10; ++j) {
    // Only a shown label counts: a hidden one may keep an earlier caption.
    if (!lblFH[static_cast<size_t>(j)]->isVisibleTo(this)) continue;
    if (!TrimmedText(lblFH[static_cast<size_t>(j)]->text()).isEmpty()) {
      s.CurrentPos = static_cast<int16_t>(TopPos + j - 1);
      return;
    }
  }
}

// Resets the form's own state and the current position; the section and line records are left to
// Clear_Struct.
void frmSection::Init_Variables() {
  HeightsEditorState& s = heightsEditor();
  FormReady = 0;
  std::fill(LineNameDisp.begin(), LineNameDisp.end(), QString());
  std::fill(CantSign.begin(), CantSign.end(), 0.0);
  std::fill(PicY.begin(), PicY.end(), 0.0);
  std::fill(SecClass.begin(), SecClass.end(), int16_t{0});
  s.CurrentPos = 1;
  TopPos = 1;
  LastShownPos = 1;
  VScrollValue = VScrollPic ? static_cast<int16_t>(VScrollPic->value()) : 0;
  WizardStep = 1;
  Edited = 0;
  // get_data and PicY_Stored build their levels from this step, so it has to be set before either
  // of them runs.
  StepTwips = 500;
  std::fill(DefCant.begin(), DefCant.end(), 0.0);
  std::fill(DefHeight.begin(), DefHeight.end(), 0.0);
  std::fill(CantSet.begin(), CantSet.end(), false);
  ClearCopyData();
}

// Releases all section and line records and empties both maps. The section loop starts at 0
// because KindAt reads entry 0 at the ends of the composition, while the line loop starts at 1
// because line position 0 is never looked up.
void frmSection::Clear_Struct() {
  HeightsEditorState& s = heightsEditor();
  for (int32_t i = 0; i <= s.MaxFhData(); ++i) {
    s.FH_DATA[static_cast<size_t>(i)] = BlankSection();
    s.Idx_FH_DATA[static_cast<size_t>(i)] = 0;
  }
  for (int32_t i = 1; i <= s.MaxFhLine(); ++i) {
    s.FH_LINE[static_cast<size_t>(i)] = BlankLine();
    s.FH_LINE_Kijun[static_cast<size_t>(i)] = kFreeLine;
    s.Idx_FH_LINE[static_cast<size_t>(i)] = 0;
  }
}

// ---- Editing commands ----

void frmSection::Insert_Check(int32_t kind, int16_t& refused) const {
  // The new section goes in front of the current one, so its right neighbour is the section now at
  // CurrentPos.
  const int32_t before = KindAt(heightsEditor().CurrentPos - 1), after = KindAt(heightsEditor().CurrentPos);
  // The kinds allowed between a section of kind before and one of kind after.
  const auto allowed = [](int32_t b, int32_t a) -> std::vector<int32_t> {
    // The lists keep three rules: a left kerb is followed by a left kerb or a carriageway, a right
    // kerb follows a right kerb or a carriageway, and two separators never touch. An empty
    // composition has 0 on both sides and accepts only a carriageway; between two carriageways all
    // four kinds fit.
    switch (b) {
      case 0:
      case 1:
      case 4: {
        std::vector<int32_t> kinds = (a == 1 || a == 3) ? std::vector<int32_t>{1, 3} : std::vector<int32_t>{3};
        // A separator can open the composition only if a left kerb or a carriageway comes after
        // it.
        if (b == 0 && (a == 1 || a == 3)) kinds.push_back(4);
        return kinds;
      }
      case 2:
      case 3:
        if (a == 0) return {2, 3, 4};
        if (a == 1 || a == 3) return {1, 2, 3, 4};
        return {2, 3};
      default:
        return {};
    }
  };
  const std::vector<int32_t> kinds = allowed(before, after);
  refused = std::find(kinds.begin(), kinds.end(), kind) == kinds.end() ? 1 : 0;
}

void frmSection::Insert_Section(int32_t kind) {
  HeightsEditorState& s = heightsEditor();
  const int32_t at = s.CurrentPos;
  QString handedOver;
  // When the insert lands just right of a carriageway, the line here is that carriageway's right
  // edge and may carry its vertical reference. The old line moves one position on and the new line
  // becomes the edge, so the name is passed to the new line; otherwise Check_JUDAN_DATA would no
  // longer count it for that carriageway.
  if (KindAt(at) != 3 && KindAt(at - 1) == 3) {
    const int16_t line = Get_Idx_FH_LINE(at);
    if (line > 0) {
      handedOver = TrimmedText(s.FH_LINE[static_cast<size_t>(line)].vertical);
      s.FH_LINE[static_cast<size_t>(line)].vertical = QString(5, QLatin1Char(' '));
    }
  }
  int32_t freeSection = 0, freeLine = 0;
  for (int32_t r = 1; r <= s.MaxFhData() - 1 && freeSection == 0; ++r)
    if (s.FH_DATA[static_cast<size_t>(r)].type == 0) freeSection = r;
  for (int32_t r = 1; r <= s.MaxFhLine() && freeLine == 0; ++r)
    if (s.FH_LINE_Kijun[static_cast<size_t>(r)] == kFreeLine) freeLine = r;
  // Both records have to be found before a map entry moves, so that the section map and the line
  // map stay in step.
  if (freeSection == 0 || freeLine == 0) return;
  // Shifts from the back so that no entry is overwritten before it is copied. With records 1, 2, 3
  // mapped, record 4 free and at = 2, the map becomes 1, 4, 2, 3.
  for (int32_t p = s.MaxFhData() - 1; p >= at + 1; --p) s.Idx_FH_DATA[static_cast<size_t>(p)] = s.Idx_FH_DATA[static_cast<size_t>(p - 1)];
  s.Idx_FH_DATA[static_cast<size_t>(at)] = freeSection;
  for (int32_t p = s.MaxFhLine(); p >= at + 1; --p) s.Idx_FH_LINE[static_cast<size_t>(p)] = s.Idx_FH_LINE[static_cast<size_t>(p - 1)];
  s.Idx_FH_LINE[static_cast<size_t>(at)] = static_cast<int16_t>(freeLine);
  // The type and the mark set here take both records out of the free ones; without them the next
  // insert would pick the same records again.
  s.FH_DATA[static_cast<size_t>(freeSection)].type = kind;
  s.FH_LINE_Kijun[static_cast<size_t>(freeLine)] = 0;
  s.FH_LINE[static_cast<size_t>(freeLine)].vertical = Field5(handedOver);
}

void frmSection::InsertCommand(int32_t kind) {
  HeightsEditorState& s = heightsEditor();
  struct Rule {
    std::vector<int32_t> counted;
    int32_t limit;
    const char* atLimit;
    const char* refusedHere;
    int defaultButton;
  };
  const int32_t maxcg = guiState().limits.maxcg;
  const char* curbLimit = "地覆・高欄区間をこれ以上挿入することはできません。";
  // Left and right kerbs count together against one limit, so eight left and seven right kerbs
  // leave room for neither kind.
  const Rule rule = kind == 1   ? Rule{{1, 2}, 15, curbLimit, "ここに左側の地覆・高欄を挿入することはできません。", 2}
                    : kind == 3 ? Rule{{3}, maxcg, "車道区間をこれ以上挿入することはできません。", "ここに車道を挿入することはできません。", 2}
                    : kind == 2 ? Rule{{1, 2}, 15, curbLimit, "ここに右側の地覆・高欄を挿入することはできません。", 2}
                                : Rule{{4}, maxcg - 1, "セパレーター区間をこれ以上挿入することはできません。",
                                       "ここにセパレーターを挿入することはできません。", 1};
  const auto warn = [this](const char* text) { ShowMessage(windowTitle(), QString::fromUtf8(text), MsgIcon::Exclamation); };
  // An insert turns n + 1 lines into n + 2, which must not exceed MaxFhLine. With MaxFhLine 10,
  // eight sections can still grow to nine sections and ten lines, while nine are refused.
  if (SectionCount >= s.MaxFhLine() - 1) return warn("これ以上区間を挿入することはできません。");
  int32_t count = 0;
  for (int32_t p = 1; p <= s.MaxFhData() - 1; ++p)
    if (std::find(rule.counted.begin(), rule.counted.end(), KindAt(p)) != rule.counted.end()) ++count;
  if (count >= rule.limit) return warn(rule.atLimit);
  int16_t refused = 0;
  Insert_Check(kind, refused);
  if (refused) return warn(rule.refusedHere);
  // Asked at most once for a template layout, because the insert then clears the flag and sets
  // Edited. It comes after the checks, so the user is not asked about an insert that would be
  // refused.
  if (s.WizTemplateFlag == 1 && Edited == 0) {
    const MsgAnswer answer = ShowMessage(windowTitle(),
                                         QStringLiteral("挿入、削除のボタンを押した場合、横断新規作成画面に戻ることはできなくなります。\r\n"
                                                        "挿入しますか？"),
                                         MsgIcon::Question, MsgButtons::YesNo, rule.defaultButton);
    if (answer != MsgAnswer::Yes) return;
  }
  Insert_Section(kind);
  s.WizTemplateFlag = 0;
  get_data();
  Display_Image();
  Button_Enable_Control();
  HScroll_Control();
  if (s.CurrentPos == TopPos + 8 && HScrollPic->value() < HScrollPic->maximum()) HScrollPic->setValue(HScrollPic->value() + 1);
  Edited = 1;
  ResetFocus_LineName();
}

void frmSection::Delete_Check(int16_t& refused, QString& rightName, QString& leftName) const {
  const HeightsEditorState& s = heightsEditor();
  const int32_t at = s.CurrentPos;
  // These two sections would touch after the delete, so the pairs refused below are those that
  // break the order kept by Insert_Check. In left kerb, carriageway, right kerb, the carriageway
  // cannot go, since before = 1 and after = 2.
  const int32_t before = KindAt(at - 1), after = KindAt(at + 1);
  refused = 0;
  if (after == 0 && before == 1) refused = 1;
  if (after == 2 && (before == 0 || before == 1 || before == 4)) refused = 1;
  if (after == 4 && (before == 1 || before == 4)) refused = 1;
  const int16_t left = Get_Idx_FH_LINE(at);
  leftName = left > 0 ? TrimmedText(s.FH_LINE[static_cast<size_t>(left)].line) : QString();
  const int16_t right = at + 1 <= SectionCount + 1 ? Get_Idx_FH_LINE(at + 1) : 0;
  rightName = right > 0 ? TrimmedText(s.FH_LINE[static_cast<size_t>(right)].line) : QString();
}

void frmSection::Delete_Section() {
  HeightsEditorState& s = heightsEditor();
  const int32_t at = s.CurrentPos;
  const int32_t r = Get_Idx_FH_DATA(at);
  if (r > 0) {
    s.FH_DATA[static_cast<size_t>(r)] = BlankSection();
    // These defaults belong to the record. If they stayed, a later insert that reuses the record
    // in a new group would be drawn with the deleted section's direction.
    DefCant[static_cast<size_t>(r)] = 0;
    DefHeight[static_cast<size_t>(r)] = 0;
    CantSet[static_cast<size_t>(r)] = false;
  }
  for (int32_t p = at; p <= SectionCount - 1; ++p) s.Idx_FH_DATA[static_cast<size_t>(p)] = s.Idx_FH_DATA[static_cast<size_t>(p + 1)];
  if (SectionCount >= 1) s.Idx_FH_DATA[static_cast<size_t>(SectionCount)] = 0;
  const int16_t line = Get_Idx_FH_LINE(at);
  if (line > 0) {
    s.FH_LINE[static_cast<size_t>(line)] = BlankLine();
    s.FH_LINE_Kijun[static_cast<size_t>(line)] = kFreeLine;
  }
  for (int32_t p = at; p <= SectionCount && p + 1 <= s.MaxFhLine(); ++p)
    s.Idx_FH_LINE[static_cast<size_t>(p)] = s.Idx_FH_LINE[static_cast<size_t>(p + 1)];
  if (SectionCount + 1 <= s.MaxFhLine()) s.Idx_FH_LINE[static_cast<size_t>(SectionCount + 1)] = 0;
  // Lowered last, because the shifts above run up to the old count.
  --SectionCount;
}

void frmSection::cmdSecDelete_Click() {
  HeightsEditorState& s = heightsEditor();
  const auto warn = [this](const char* text) { ShowMessage(windowTitle(), QString::fromUtf8(text), MsgIcon::Exclamation); };
  if (SectionCount == 0) return warn("区間のデータがないため、削除できません。");
  int16_t refused = 0;
  QString rightName, leftName;
  Delete_Check(refused, rightName, leftName);
  if (refused) return warn("この区間を削除することはできません。");
  if (s.WizTemplateFlag == 1 && Edited == 0) {
    const MsgAnswer answer = ShowMessage(windowTitle(),
                                         QStringLiteral("挿入、削除のボタンを押した場合、横断新規作成画面に戻ることはできなくなります。\r\n"
                                                        "削除しますか？"),
                                         MsgIcon::Question, MsgButtons::YesNo, 1);
    if (answer != MsgAnswer::Yes) return;
  }
  const auto named = [](const QString& name) {
    return name.isEmpty() ? QStringLiteral("（未定義）") : QStringLiteral(" \"%1\" ").arg(name);
  };
  static const char* const kWords[] = {"", "左地覆・高欄", "右地覆・高欄", "車道", "セパレーター"};
  const int32_t kind = KindAt(s.CurrentPos);
  const QString text = QStringLiteral("ライン") + named(leftName) + QStringLiteral("からライン") + named(rightName) +
                       QStringLiteral("の") + QString::fromUtf8(kind >= 1 && kind <= 4 ? kWords[kind] : "") +
                       QStringLiteral("区間を削除します。");
  // This confirmation comes in addition to the question about the template, and the composition is
  // untouched until it is accepted.
  if (ShowMessage(windowTitle(), text, MsgIcon::Information, MsgButtons::OkCancel, 2) != MsgAnswer::Ok) return;
  Delete_Section();
  s.WizTemplateFlag = 0;
  get_data();
  Display_Image();
  Button_Enable_Control();
  HScroll_Control();
  Edited = 1;
}

// Index 0 copies the current section, 2 pastes the copy mirrored, and another index pastes it as
// it is. Separators and empty positions are turned away first.
void frmSection::cmdEdit_Click(int index) {
  HeightsEditorState& s = heightsEditor();
  const int32_t kind = KindAt(s.CurrentPos);
  if (kind < 1 || kind > 3) {
    Button_Enable_Control();
    return;
  }
  GuiCgrdSection& d = s.FH_DATA[static_cast<size_t>(Get_Idx_FH_DATA(s.CurrentPos))];
  if (index == 0) {
    CopyData = d;
    return;
  }
  d = CopyData;
  // The assignment brought the copied kind along. Putting the section's own kind back lets
  // carriageway data be pasted into a kerb without disturbing the order of kinds.
  d.type = kind;
  // The mirrored slopes are computed from CopyData, which stays unchanged, so a repeated paste
  // gives the same result: 2.0 becomes -2.0 each time.
  if (index == 2)
    for (size_t r = 0; r < d.slope.size(); ++r) d.slope[r] = -CopyData.slope[r];
  Display_Image();
}

// ---- Checks before the next step ----

int16_t frmSection::Check_FH_LINE_DATA() {
  const HeightsEditorState& s = heightsEditor();
  QByteArray buffer;
  int32_t count = 0;
  // Without a list of names no line could be confirmed, so a failed or empty read fails the whole
  // check.
  if (GetAllNames(true, buffer, count) != 0 || count < 1) return -1;
  QStringList names;
  for (int32_t i = 0; i < count; ++i) names << TrimmedText(fromAnsi(buffer.mid(i * kNameSlotBytes, kNameSlotBytes)));
  for (int32_t p = 1; p <= SectionCount + 1; ++p) {
    const int16_t r = Get_Idx_FH_LINE(p);
    const QString name = r > 0 ? TrimmedText(s.FH_LINE[static_cast<size_t>(r)].line) : QString();
    // A blank or unlisted name fails here and is never passed on to LNCHK.
    if (name.isEmpty() || !names.contains(name)) return -1;
    TextArg field = TextArg::name(name);
    int32_t list = 1;
    if (qx().LNCHK(field.data(), &list) != 0) return -1;
  }
  return 0;
}

// Collects each repeated name once, as five-character fields in a row, and skips blank names. For
// lines A, B, A, A, the first A finds the third line and is listed; the third finds the fourth but
// is listed already, so count ends at 1.
int16_t frmSection::Check_Line_Duplicate(QString& names, int16_t& count) {
  const HeightsEditorState& s = heightsEditor();
  names.clear();
  count = 0;
  const auto nameAt = [&](int32_t p) {
    const int16_t r = Get_Idx_FH_LINE(p);
    return r > 0 ? TrimmedText(s.FH_LINE[static_cast<size_t>(r)].line) : QString();
  };
  for (int32_t p = 1; p <= SectionCount + 1; ++p) {
    const QString name = nameAt(p);
    if (name.isEmpty()) continue;
    for (int32_t q = p + 1; q <= SectionCount + 1; ++q) {
      if (nameAt(q) != name) continue;
      const QString field = Field5(name);
      bool listed = false;
      for (int32_t j = 0; j < count && !listed; ++j) listed = names.mid(j * 5, 5) == field;
      if (!listed) {
        names += field;
        ++count;
      }
      break;
    }
  }
  return count > 0 ? -1 : 0;
}

// SectionCount is the number of sections found, not the last position used, so a gap in the map
// shows up here: sections at positions 1 and 3 give a count of 2, and position 2 fails.
int16_t frmSection::Check_Property() {
  for (int32_t p = 1; p <= SectionCount; ++p) {
    const int32_t kind = KindAt(p);
    if (kind < 1 || kind > 4) return -1;
  }
  return 0;
}

// Closes a run of adjacent carriageways as one set. With no open run it does nothing, so the
// caller can call it at each section of another kind. The counters are references because they
// carry over between calls and are zeroed here for the next run.
void frmSection::Check_JUDAN_KUMI_SU(int16_t& runLength, int16_t& setCount, int16_t& referenceCount, QString& leftName,
                                     QString& rightName) {
  HeightsEditorState& s = heightsEditor();
  if (runLength == 0) return;
  ++setCount;
  const int32_t maxcg = static_cast<int32_t>(KumiJudan.size()) - 1;
  if (setCount > maxcg) {
    // There are more runs than the arrays hold. The last stored set gets -1 in place of its count,
    // which Data_Next_Check turns into the message about too many sets.
    if (KumiCount >= 1) KumiJudan[static_cast<size_t>(KumiCount)] = -1;
    return;
  }
  KumiCount = setCount;
  KumiLeftName[static_cast<size_t>(KumiCount)] = leftName;
  KumiRightName[static_cast<size_t>(KumiCount)] = rightName;
  // Writes the reference name into each section of the run: blanks if no line had one, the last
  // one found if several did.
  for (int32_t p = KumiStartPos; p <= KumiStartPos + runLength - 1; ++p) {
    const int32_t r = Get_Idx_FH_DATA(p);
    if (r > 0) s.FH_DATA[static_cast<size_t>(r)].name1 = Field5(KumiKijunName);
  }
  KumiStartPos = 0;
  KumiKijunName.clear();
  KumiJudan[static_cast<size_t>(KumiCount)] = referenceCount;
  runLength = 0;
  referenceCount = 0;
}

void frmSection::Check_JUDAN_DATA() {
  const HeightsEditorState& s = heightsEditor();
  KumiCount = 0;
  KumiStartPos = 0;
  KumiKijunName.clear();
  std::fill(KumiLeftName.begin(), KumiLeftName.end(), QString());
  std::fill(KumiRightName.begin(), KumiRightName.end(), QString());
  int16_t runLength = 0, setCount = 0, referenceCount = 0;
  QString leftName, rightName;
  const auto line = [&](int32_t p) -> const GuiCgrdLineSlot* {
    const int16_t r = Get_Idx_FH_LINE(p);
    return r > 0 ? &s.FH_LINE[static_cast<size_t>(r)] : nullptr;
  };
  const auto test = [&](int32_t p) {
    const GuiCgrdLineSlot* l = line(p);
    const QString name = l ? TrimmedText(l->vertical) : QString();
    if (name.isEmpty()) return;
    ++referenceCount;
    KumiKijunName = name;
  };
  for (int32_t p = 1; p <= SectionCount; ++p) {
    if (KindAt(p) == 3) {
      if (++runLength == 1) {
        KumiStartPos = static_cast<int16_t>(p);
        leftName = line(p) ? TrimmedText(line(p)->line) : QString();
      }
      rightName = line(p + 1) ? TrimmedText(line(p + 1)->line) : QString();
      test(p);
      // A carriageway tests its left line, and only the last of a run tests its right line too.
      // Testing both sides each time would count a reference on a shared line twice.
      if (p == SectionCount || KindAt(p + 1) != 3) test(p + 1);
    } else {
      Check_JUDAN_KUMI_SU(runLength, setCount, referenceCount, leftName, rightName);
    }
  }
  // Closes a run that reaches the last section, where no other kind follows to close it.
  Check_JUDAN_KUMI_SU(runLength, setCount, referenceCount, leftName, rightName);
}

// Returns 0 to let the wizard go on and -1 to hold it, with the problems of a step gathered into
// one message. Step 2 is more than a test, since Check_JUDAN_DATA also writes the reference names
// into the sections.
int16_t frmSection::Data_Next_Check() {
  QStringList messages;
  const auto quoted = [](const QString& name) { return QStringLiteral(" \"%1\" ").arg(name); };
  if (WizardStep == 1) {
    if (Check_FH_LINE_DATA() == -1)
      messages << QStringLiteral("名前がラインとして認識できない、または、データを設定していないラインがあります。");
    QString names;
    int16_t count = 0;
    if (Check_Line_Duplicate(names, count) == -1)
      for (int16_t j = 1; j <= count; ++j)
        messages << QStringLiteral("ライン名") + quoted(TrimmedText(names.mid((j - 1) * 5, 5))) + QStringLiteral("が重複しています。");
    if (Check_Property() == -1) messages << QStringLiteral("属性に誤りのある区間があります。");
  } else if (WizardStep == 2) {
    Check_JUDAN_DATA();
    bool overflow = false;
    for (int16_t k = 1; k <= KumiCount; ++k) {
      const QString set = QStringLiteral("ライン") + quoted(KumiLeftName[static_cast<size_t>(k)]) + QStringLiteral("からライン") +
                          quoted(KumiRightName[static_cast<size_t>(k)]);
      const int16_t judan = KumiJudan[static_cast<size_t>(k)];
      if (judan == 0) {
        messages << set + QStringLiteral("の車道区間に縦断基準がありません。");
      } else if (judan >= 2) {
        messages << set + QStringLiteral("の車道区間に複数の縦断基準があります。\r\n"
                                         "縦断基準は連続する車道区間にそれぞれ１つだけ設定することができます。");
      } else if (judan == -1 && !overflow) {
        overflow = true;
        messages << QStringLiteral("横断組数の数が多すぎます。横断組数は、最大 %1までです。").arg(guiState().limits.maxcg);
      }
    }
    // Without a set the loop above adds no message, so this case has to be caught before an empty
    // list counts as success.
    if (KumiCount == 0) {
      ShowMessage(windowTitle(), QStringLiteral("車道区間がありません。車道区間を設定して下さい。"), MsgIcon::Exclamation);
      return -1;
    }
  } else {
    return 0;
  }
  if (messages.isEmpty()) return 0;
  ShowMessage(windowTitle(), messages.join(QStringLiteral("\r\n")), MsgIcon::Exclamation);
  return -1;
}

// ---- Storing ----

bool frmSection::put_cgrd_tp(int16_t order) {
  HeightsEditorState& s = heightsEditor();
  GuiCgrdTpRecord& work = s.CgrdTpWork;
  // Slot k is the line at position k: the library reads the slots in order.
  const int32_t lines = SectionCount + 1;
  for (int32_t k = 1; k <= static_cast<int32_t>(work.lineSlots.size()); ++k) {
    const int16_t r = k <= lines && k <= s.MaxFhLine() ? Get_Idx_FH_LINE(k) : 0;
    // Slots past the last line are blanked, because CgrdTpWork outlives the call and could still
    // hold lines from an earlier store.
    work.lineSlots[static_cast<size_t>(k - 1)] = r > 0 ? s.FH_LINE[static_cast<size_t>(r)] : BlankLine();
    work.slotWord[static_cast<size_t>(k - 1)] = k <= lines ? k : 0;
  }
  for (int32_t i = 0; i < static_cast<int32_t>(work.sections.size()); ++i) {
    const bool held = i <= s.MaxFhData();
    work.sections[static_cast<size_t>(i)] = held ? s.FH_DATA[static_cast<size_t>(i)] : BlankSection();
    // Unlike the lines, the sections go out in record order, so the map has to go with them.
    // sectionKind receives that map, that is record numbers by position, not kinds.
    work.sectionKind[static_cast<size_t>(i)] = held ? s.Idx_FH_DATA[static_cast<size_t>(i)] : 0;
  }
  work.boundary = s.OpenSwitch;
  const int16_t slot = order >= 1 && order < static_cast<int16_t>(s.GroupOrder.size()) ? s.GroupOrder[static_cast<size_t>(order)] : 0;
  // A list position that names a slot takes its header from the table; otherwise the header
  // already current is stored.
  if (slot > 0) s.CurrentGroupHeader = s.GroupTable[static_cast<size_t>(slot)];
  work.head = s.CurrentGroupHeader;
  CgrdNoTpEntry head{};
  auto record = std::make_unique<CgrdTpRecord>();
  ConvCgrdHead(s.CurrentGroupHeader, head, 2);
  ConvCgrdTp(work, *record, 2);
  int32_t result = -1;
  {
    BusyCursor busy;
    // Without a bound library the result is -1 and takes the same failure path as a refused store.
    result = LibraryBound() ? qx().PUTCGRDTP(&head, record.get()) : -1;
  }
  if (result == 0) return true;
  ShowMessage(QStringLiteral("横断ｸﾞﾙｰﾌﾟﾃﾞｰﾀ設定：get_cgrd_tp"), QStringLiteral("横断ﾃﾞｰﾀ設定失敗"), MsgIcon::Critical);
  return false;
}

}  // namespace qxgui
