#pragma once
// What the plan view calls of the tools that work on it (the ruler and its
// window, the click list and the crossing-point pick, the sky view) and what
// the main window's view commands call of them. The tools install the hooks
// when they register; an empty hook is passed over, so the plan view draws
// and answers its mouse without them.
#include <QString>

#include <cstdint>
#include <functional>

namespace qxgui {

class frmMainW;

struct ViewToolHooks {
  // The ruler: a point of the view's local frame, mode 2 the end point,
  // any other mode the start point.
  std::function<void(double lx, double ly, int16_t mode)> ShowRulerPoint;
  // The mouse mode applied: the ruler's window shown while the ruler alone
  // is on, unloaded in every other mode.
  std::function<void(bool rulerOn)> RulerModeApplied;
  // A plan length or coordinate as text with the decimals the view's scale
  // makes meaningful.
  std::function<QString(double value)> FormatLength;
  // A press on the picture (pickWindowToo) or on a name label: the click
  // list, and the crossing-point pick window with it, unloaded.
  std::function<void(bool pickWindowToo)> UnloadClickWindows;
  // A click in click select (ShowWithXY) or in the crossing-point pick
  // (ShowWithXYb): the click in the picture's twips and in the local frame.
  std::function<void(frmMainW& form, float x, float y, double lx, double ly)> ShowWithXY, ShowWithXYb;
  // The last step of every refresh while the sky view is shown: its frame
  // (and, when stale, its reduced drawing) brought up to date.
  std::function<void()> RefreshSkyView;
  // The crossing-point pick switched on from the menu: the query's first
  // pick forgotten.
  std::function<void()> CrossingPickStarted;
};

ViewToolHooks& ViewTools();

}  // namespace qxgui
