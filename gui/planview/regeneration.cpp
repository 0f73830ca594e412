#include "planview/regeneration.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/call_layer.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/utilities.h"
#include "planview/crip.h"
#include "planview/display_items.h"
#include "planview/dxf_line_data.h"
#include "planview/plan_view_fit.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"

namespace qxgui {
namespace {

constexpr float kFitFactor = 0.9f;
// The coarse pass that places the frame and measures the drawing.
constexpr double kFirstPassScale = 10000;
// The writer adds the points of whole stations to each line.
constexpr int32_t kStationPoints = 0x20;
constexpr double kMetresPerTwip = 0.0254 / 1440;
constexpr double kSmallestPitch = 0.003;
constexpr double kDegenerate = 1e-6;
// Twips of the output per metre of a drawing shown at 1:1000, the scale of a
// drawing that has no extent to fit.
constexpr double kStandardScale = 56692.913 / 1000;
constexpr double kScrollSteps = 65535;
constexpr double kLastScrollStep = 32767;
// The data set holds no coordinate of this magnitude or more: a view value
// beyond it is one the library does not keep.
constexpr double kCoordinateReach = 1e15;
// The data set keeps the frame's origin and angle as fifteen-digit texts:
// read back, they turn every point of the drawing by some 1e-15 of its
// distance from the origin, and the extent measured anew moves by as much
// (a side at 0 comes back as 1.7e-12 some 400 m away). A move within this
// part of the drawing's largest coordinate is that rounding.
constexpr double kStoredRounding = 1e-10;

// WRITEFILELIP with the view's frame, extent and pitch; the frame comes back
// when the writer places it (frame mode 0). A plot file that could not be
// written (a full disk) is not read: it goes at once, as a read one does.
int32_t WriteLip(PlanViewState& s) {
  QByteArray path = QFile::encodeName(s.LipFilePath.trimmed());
  path.append('\0');
  int32_t switches = s.LipFrameMode | kStationPoints;
  const int32_t result = qx().WRITEFILELIP(path.constData(), &s.AxisSign, &s.FrameX0, &s.FrameY0, &s.FrameAngle,
                                           &s.LipXMin, &s.LipYMin, &s.LipXMax, &s.LipYMax, &s.TwipLength, &switches);
  if (result < 0) QFile::remove(s.LipFilePath.trimmed());
  return result;
}

void widen(double x, double y, double& xmin, double& ymin, double& xmax, double& ymax) {
  xmin = std::min(xmin, x);
  ymin = std::min(ymin, y);
  xmax = std::max(xmax, x);
  ymax = std::max(ymax, y);
}

void widenByLine(const PlotLineTable& t, int32_t i, double& xmin, double& ymin, double& xmax, double& ymax) {
  for (int32_t k = 1; k <= t.LinePointCount(i); ++k) widen(t.PointX(i, k), t.PointY(i, k), xmin, ymin, xmax, ymax);
}

// A measured drawing that no view shows whole: with an extent, a fit of
// its extent into the view (at the regeneration's factor) below the
// smallest scale that the view takes (below kDegenerate twips per metre a
// scale counts as none, 1:1e30), or a corner or its centre beyond the reach
// of coordinates.
bool TooLargeToShow(const PlanViewState& s) {
  const double w = s.LipXMax - s.LipXMin, h = s.LipYMax - s.LipYMin;
  if (!(std::fabs(w) >= kDegenerate || std::fabs(h) >= kDegenerate)) return false;
  // The fit's smaller ratio, as FitView takes it; an extent of no width (or
  // height) leaves the other ratio to decide. A view not laid out yet (no
  // output) fits nothing and judges nothing by its scale.
  const double ow = double{s.OutRight} - s.OutLeft, oh = double{s.OutBottom} - s.OutTop;
  const double rx = w == 0 ? HUGE_VAL : ow / w, ry = h == 0 ? HUGE_VAL : oh / h;
  if (ow > 0 && oh > 0 && !(std::fabs(kFitFactor * std::min(rx, ry)) >= kDegenerate)) return true;
  double cx = 0, cy = 0;
  LipToPlan(s, (s.LipXMin + s.LipXMax) / 2, (s.LipYMin + s.LipYMax) / 2, cx, cy);
  for (const double v : {s.LipXMin, s.LipYMin, s.LipXMax, s.LipYMax, cx, cy})
    if (!(std::fabs(v) < kCoordinateReach)) return true;
  return false;
}

// The extent of a view of a drawing too large to show: the window it shows.
void ShownWindowAsExtent(PlanViewState& s) {
  double cx = 0, cy = 0;
  PlanToLip(s, s.ViewCentreX, s.ViewCentreY, cx, cy);
  s.LipXMin = cx - s.ViewWidth / 2;
  s.LipXMax = cx + s.ViewWidth / 2;
  s.LipYMin = cy - s.ViewHeight / 2;
  s.LipYMax = cy + s.ViewHeight / 2;
}

// The extent measured anew, each side put back where it stood when it moved
// by the rounding of the stored frame alone: a data set read and saved
// again is the same file, also after a redraw that moved no line.
void KeepStoredExtent(PlanViewState& s, const double (&stored)[4]) {
  double* measured[4] = {&s.LipXMin, &s.LipYMin, &s.LipXMax, &s.LipYMax};
  double largest = 1;
  for (int side = 0; side < 4; ++side) largest = std::max({largest, std::fabs(stored[side]), std::fabs(*measured[side])});
  for (int side = 0; side < 4; ++side)
    if (std::fabs(*measured[side] - stored[side]) <= kStoredRounding * largest) *measured[side] = stored[side];
}

}  // namespace

void ShowDrawingTooLarge() {
  ShowMessage(QString(), QStringLiteral("図形が大きすぎてイメージビューに表示できません。"), MsgIcon::Exclamation);
}

void SetTwipLength(double S) { PlanView().TwipLength = std::max(S * kMetresPerTwip, kSmallestPitch); }

void GetDrawExtent(double& xmin, double& ymin, double& xmax, double& ymax, int16_t mode) {
  const PlanViewState& s = PlanView();
  const PlotLineTable& t = PlotLines();
  xmin = s.LipXMin;
  ymin = s.LipYMin;
  xmax = s.LipXMax;
  ymax = s.LipYMax;
  switch (mode) {
    case 0:
      for (int32_t i = 1; i <= t.LineCount; ++i)
        if (t.Display(i).LineShow > 0) widenByLine(t, i, xmin, ymin, xmax, ymax);
      // A drawing without a point (the writer's extent is still the empty
      // one it starts from) is measured as the frame's origin.
      if (xmin > xmax || ymin > ymax) xmin = ymin = xmax = ymax = 0;
      break;
    case 1:
      for (int32_t i = 1; i <= t.LineCount; ++i) {
        const PlotLineTable::DisplayState& d = t.Display(i);
        if (d.LineShow <= 0 || (std::fabs(d.LabelX) >= kUnsetCoordinate && std::fabs(d.LabelY) >= kUnsetCoordinate))
          continue;
        double x, y;
        PlanToLip(s, d.LabelX, d.LabelY, x, y);
        widen(x, y, xmin, ymin, xmax, ymax);
      }
      break;
    case 2:
      xmin = ymin = 1e100;
      xmax = ymax = -1e100;
      for (int32_t i = 1; i <= t.LineCount; ++i)
        if (t.LineHighlight(i)) widenByLine(t, i, xmin, ymin, xmax, ymax);
      break;
    default: break;
  }
}

void MakePartialLipFile() {
  PlanViewState& s = PlanView();
  const double angle = s.FrameAngle, pitch = s.TwipLength;
  s.FrameAngle -= s.AxisSign * s.ViewRotation;
  s.LipFrameMode = 1;
  SetTwipLength(kFirstPassScale);
  if (WriteLip(s) < 0) {
    // Nothing was written: the frame and pitch stay those of the drawing shown.
    s.FrameAngle = angle;
    s.TwipLength = pitch;
    return;
  }
  lipread(s.LipFilePath);
  GetDrawExtent(s.LipXMin, s.LipYMin, s.LipXMax, s.LipYMax, 0);
  float fit = 0;
  FitView(float(s.LipXMin), float(s.LipYMin), float(s.LipXMax), float(s.LipYMax), s.OutLeft, s.OutBottom, s.OutRight,
          s.OutTop, kFitFactor, fit);
  // No view of it is kept: MakeLipFile places the drawing anew.
  s.ViewTooLarge = TooLargeToShow(s) ? -1 : 0;
  if (s.ViewTooLarge != 0) return;
  double R = std::fabs(fit) < kDegenerate ? 1 : s.BaseScale / fit;
  if (std::fabs(R) < kDegenerate) R = 1;
  // The scroll positions count steps of 1/65535 of the extent from its
  // centre, as the scroll bars do everywhere else.
  const double w = s.LipXMax - s.LipXMin, h = s.LipYMax - s.LipYMin;
  s.HScrollPos = std::clamp(s.HScrollPos, -kLastScrollStep, kLastScrollStep);
  s.VScrollPos = std::clamp(s.VScrollPos, -kLastScrollStep, kLastScrollStep);
  const double cx = (s.LipXMin + s.LipXMax) / 2 + w / kScrollSteps * s.HScrollPos;
  const double cy = (s.LipYMin + s.LipYMax) / 2 + h / kScrollSteps * s.VScrollPos;
  LipToPlan(s, cx, cy, s.ViewCentreX, s.ViewCentreY);
  if (std::fabs(s.BaseScale) < kDegenerate || std::fabs(s.ViewScale / s.BaseScale) < kDegenerate) {
    s.ViewWidth = w;
    s.ViewHeight = h;
  } else {
    s.ViewWidth = (s.BaseScale / s.ViewScale) * w / R;
    s.ViewHeight = (s.BaseScale / s.ViewScale) * h / R;
  }
}

void MakeLipFile(int16_t mode) {
  PlanViewState& s = PlanView();
  // The coarse pass and the final one write the same lines: a line that
  // cannot be drawn is said once.
  const LibraryBoxesOnce onceEach;
  s.LipFilePath = MakeTempFileName();
  bool told = false;
  bool tookEntries = false;
  // The extent as it stands: as the data set holds it, after a reading.
  const double storedExtent[4] = {s.LipXMin, s.LipYMin, s.LipXMax, s.LipYMax};
  if (mode == 0 || mode == -1) {
    float S = 0;
    int32_t decision = -1;
    if (mode == 0) {
      // Storing the switches is not a change of the data. Switches as the
      // data set gave them are its own already: storing them again would
      // put the view's defaults over image-view flags that the data set
      // holds without the view's entries.
      if (ViewItemsChangedSinceRead()) {
        int32_t status = qx().GETSTATUS();
        PutViewFlags(ViewItems());
        qx().PUTSTATUS(&status);
      }
      decision = CheckFrame(s);
    }
    if (decision == 0) {
      MakePartialLipFile();
      // A kept view of a drawing that no view shows whole is not kept: the
      // drawing is placed anew, as the first time.
      if (s.ViewTooLarge != 0) {
        decision = -1;
      } else {
        // A data set without lines has no drawing entries: nothing to take
        // and nothing to say, as for any data set drawn.
        get_dxfdata(nullptr, EntryBoxes::FailureOnly);
        tookEntries = true;
        S = s.ViewScale;
      }
    }
    if (decision == -1) {
      s.LipFrameMode = 0;
      s.ViewRotation = 0;
      if (mode == -1) {
        PlotLines().ResetLineDisplayState();
        if (put_dxfdata() < 0) return;
      }
      SetTwipLength(kFirstPassScale);
      if (WriteLip(s) < 0) {
        s.LineStoreBehind = -1;
        return;
      }
      lipread(s.LipFilePath);
      GetDrawExtent(s.LipXMin, s.LipYMin, s.LipXMax, s.LipYMax, 0);
      FitView(float(s.LipXMin), float(s.LipYMin), float(s.LipXMax), float(s.LipYMax), s.OutLeft, s.OutBottom,
              s.OutRight, s.OutTop, kFitFactor, S);
      s.ViewTooLarge = TooLargeToShow(s) ? -1 : 0;
      if (s.ViewTooLarge != 0) {
        ShowDrawingTooLarge();
        told = true;
        s.LipXMin = s.LipYMin = s.LipXMax = s.LipYMax = 0;
      }
      s.WinXMin = float(s.LipXMin);
      s.WinYMin = float(s.LipYMin);
      s.WinXMax = float(s.LipXMax);
      s.WinYMax = float(s.LipYMax);
      s.ViewWidth = s.LipXMax - s.LipXMin;
      s.ViewHeight = s.LipYMax - s.LipYMin;
      LipToPlan(s, (s.LipXMin + s.LipXMax) / 2, (s.LipYMin + s.LipYMax) / 2, s.ViewCentreX, s.ViewCentreY);
    } else if (decision != 0) {
      S = s.ViewScale;
      get_dxfdata(nullptr, EntryBoxes::FailureOnly);
      tookEntries = true;
      s.ViewWidth = std::fabs(double{s.WinXMax} - s.WinXMin);
      s.ViewHeight = std::fabs(double{s.WinYMax} - s.WinYMin);
    }
    // A drawing without width or height takes the output's proportions.
    const double w = std::fabs(double{s.OutRight} - s.OutLeft), h = std::fabs(double{s.OutTop} - s.OutBottom);
    if (std::fabs(s.ViewWidth) < kDegenerate) s.ViewWidth = w / h * s.ViewHeight;
    if (std::fabs(s.ViewHeight) < kDegenerate) s.ViewHeight = h / w * s.ViewWidth;
    // Nor the one nor the other (nothing drawn, or all of it on one point):
    // no scale fits it, and the window around it is the output at the
    // standard scale.
    s.ViewFitsNothing = std::fabs(s.ViewWidth) < kDegenerate && std::fabs(s.ViewHeight) < kDegenerate ? -1 : 0;
    if (s.ViewFitsNothing != 0) {
      S = float(kStandardScale);
      s.ViewWidth = kFitFactor * w / kStandardScale;
      s.ViewHeight = kFitFactor * h / kStandardScale;
    }
    SetTwipLength(scale_perscale(S, "twips"));
    s.LipFrameMode = 1;
    s.StopsExactFlag = s.StopsExact != 0 ? -1 : 0;
  }
  if ((mode == 0 && s.FrameFixed == 0) || mode == 3 || mode == -1) {
    s.SavedFrameAngle = s.FrameAngle;
    s.FrameAngle -= s.ViewRotation;
  }
  s.SavedLipExtent[0] = s.LipXMin;
  s.SavedLipExtent[1] = s.LipYMin;
  s.SavedLipExtent[2] = s.LipXMax;
  s.SavedLipExtent[3] = s.LipYMax;
  int32_t category = s.StopsExact != 0 ? 0 : 1;
  s.StopsExactFlag = s.StopsExact != 0 ? -1 : 0;
  s.LineStoreBehind = -1;
  if (qx().CALCLINECATEGORY(&category) < 0) return;
  if (WriteLip(s) < 0) return;
  // The lines drawn before: they keep their state through the reload.
  std::unordered_set<std::string> namesBefore;
  for (int32_t i = 1; i <= std::min(PlotLines().LineCount, PlotLines().Capacity()); ++i)
    namesBefore.insert(PlotLines().LineNameTrimmed(i));
  if (ReloadLip(mode, s.LipFilePath, [](int32_t lines) { ClearImageViewLabels(lines); })) {
    s.LineStoreBehind = 0;
    // The first drawing of a data set read its drawing entries into the
    // lines the store held before; the lines read now take theirs by name
    // (the data set's entries hold lines of other blocks among them), with
    // the table pairs the data set holds.
    if (tookEntries) {
      get_dxfdata(nullptr, EntryBoxes::None);
      TakeKeptTablePairs();
    } else if (mode != 0 && mode != 5) {
      // A line the redraw brings in (the lines of a block just calculated)
      // takes its own entry, not the state a line before it left there.
      TakeEntriesOfNewLines(namesBefore);
    }
  }
  GetDrawExtent(s.LipXMin, s.LipYMin, s.LipXMax, s.LipYMax, 0);
  KeepStoredExtent(s, storedExtent);
  // However the view was placed (anew, kept with the data set, turned), it
  // works in no extent that it cannot show or keep.
  s.ViewTooLarge = TooLargeToShow(s) ? -1 : 0;
  if (s.ViewTooLarge != 0) {
    if (!told) ShowDrawingTooLarge();
    ShownWindowAsExtent(s);
  }
}

bool RenewLineStore() {
  const PlanViewState& s = PlanView();
  // A view not drawn yet (the data set begun empty, the automatic redraw
  // switched off before its first line) has no frame of its own: the
  // writer places one for the copy, at the first pass's pitch. The lines
  // are what the step needs; no picture shows them until the first drawing.
  const bool drawn = s.ViewDrawn != 0;
  if (drawn && s.LipFrameMode != 1) return false;
  PlotLineTable& t = PlotLines();
  std::vector<std::string> names;
  names.reserve(std::size_t(std::max(t.LineCount, 0)));
  for (int32_t i = 1; i <= t.LineCount; ++i) names.push_back(t.LineNameTrimmed(i));
  // The writer is given a copy: the frame, extent and pitch of the view stay.
  PlanViewState frame = s;
  if (!drawn) {
    frame.LipFrameMode = 0;
    frame.TwipLength = std::max(kFirstPassScale * kMetresPerTwip, kSmallestPitch);
  }
  int32_t status = qx().GETSTATUS();
  int32_t category = s.StopsExact != 0 ? 0 : 1;
  bool written = qx().CALCLINECATEGORY(&category) >= 0;
  if (written) {
    frame.LipFilePath = MakeTempFileName();
    written = !frame.LipFilePath.isEmpty() && WriteLip(frame) >= 0;
  }
  qx().PUTSTATUS(&status);
  if (!written) return false;
  const int32_t oldCount = t.LineCount;
  if (!ReloadLip(1, frame.LipFilePath, {})) return false;
  PlanView().LineStoreBehind = 0;
  // Each line's old number: the first old line of its name, as the display
  // state went.
  std::unordered_map<std::string, int32_t> oldLineOfName;
  for (int32_t j = oldCount; j >= 1; --j) oldLineOfName[names[std::size_t(j - 1)]] = j;
  std::vector<int32_t> from;
  bool same = t.LineCount == oldCount;
  for (int32_t i = 1; i <= t.LineCount; ++i) {
    const auto found = oldLineOfName.find(t.LineNameTrimmed(i));
    from.push_back(found == oldLineOfName.end() ? 0 : found->second);
    same = same && t.LineNameTrimmed(i) == names[std::size_t(i - 1)];
  }
  // A label belongs to the line of its number: the labels of the picture
  // shown go with their lines.
  if (!same) CarryImageViewLabels(from, oldCount);
  return !same;
}

}  // namespace qxgui
