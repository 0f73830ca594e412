#pragma once
// The main window's sections of the settings: "DXF" (read only; its values
// go to the library), "TxtEditor" (the result window's page and display
// settings), "MDIForm" (the main window's rectangle) and "Treeview" (the
// tree's display mode and rectangle).
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

#include "foundation/settings.h"

class QWidget;

namespace qxgui {

// The DXF values as the library takes them: ten reals and two flag words
// (word 1: Polyline 1, Polychar 2, PolylineSwell 4; word 2: 1 when Polychar is on).
struct DxfInitData {
  std::array<double, 10> reals{};
  std::array<int32_t, 2> flags{};
};

struct ResultWindowSettings {
  float TopMargin = 20, BotomMargin = 20, LeftMargin = 20, RightMargin = 10;
  int32_t Orientation = 0;
  float TopMargin2 = 5, BotomMargin2 = 5, LeftMargin2 = 25, RightMargin2 = 5;
  int32_t Orientation2 = 1;
  int16_t ScaleType = 0;
  float TextFontSize = 100;
  bool AtOnceDisplay = true, FontSizeSwitch = true, UseFontSize = false, UseRows = false;
  float lFontSize = 8;
  int32_t lRows = 50;
};

// A window rectangle in twips, as stored.
struct WindowRect {
  int32_t Width = 0, Height = 0, Left = 0, Top = 0;
};

struct MainSettings {
  DxfInitData dxf;
  ResultWindowSettings result;
  WindowRect MainWindowRect;
  int32_t treeMode = 1;  // the main window's copy of "Treeview"/"Switch"
  WindowRect TreeViewRect;
  // "PageRows" as read: written back as it stands while no result window
  // gives its own rows per page.
  QString pageRowsText = QStringLiteral("50");
  // What get_inifile read of each key that put_inifile writes (by
  // SettingsKeyName), so that the exit writes what the user changed in this
  // run and nothing else.
  QHash<QString, SettingAsRead> keysAsRead;
  // The keys whose values the last box named as unusable (UnusableSettingLine).
  QStringList unusableReported;
};

// "Section/Key", the name of a key in MainSettings::keysAsRead.
QString SettingsKeyName(const QString& section, const QString& key);

// Reads the four sections, keys in their order, and hands the DXF values to
// the library right after the DXF section. A value that cannot be used (a
// number too large for its field, a DXF size beyond reach) takes its
// default and the reading goes on with the next; the keys are named in one
// report with the form, which a later reading repeats only when they have
// changed. Returns 0.
int32_t get_inifile(MainSettings& settings, const QWidget* form);
// A side of a window's rectangle (section "MDIForm": MainWindowRect,
// "Treeview": TreeViewRect) that is still as the program placed the window
// (its default place, a stored size in its whole pixels, the tree docked
// beside the plan view) is no change of this run: its key keeps what the
// file holds, and a key the file lacks stays missing.
void KeepPlacedSides(MainSettings& settings, const QString& section, const WindowRect& placed);

// The text of "PageRows" for the result window's rows per page at the
// exit. Rows unchanged since the window took the settings read follow from
// them and are no change of this run: the file keeps its "PageRows".
QString TakePageRows(MainSettings& settings, int32_t rows, bool unchanged);

// Writes "TxtEditor" (PageRows as given: the result window's rows per
// page), "MDIForm" and "Treeview" (its numbers with a leading blank unless
// negative: " 1"); "DXF" is never written. Each key goes through
// AppSettings::writeChanged against what get_inifile read: a value changed
// in this run is written, and every other line of the file stays as it is
// (an unchanged value in the file's words, a key the file lacks missing).
// Returns 0.
int32_t put_inifile(const MainSettings& settings, int32_t treeViewMode, const QString& pageRows, const QWidget* form);

// The DXF values of section "DXF" as the program reads them at start: the
// leading number of each text (its default when absent, or when the number
// lies beyond reach: then the key is added to beyondReach), a switch on
// when its text begins with "yes" in any case.
DxfInitData ReadDxfInitData(const AppSettings& store, QStringList* beyondReach = nullptr);
// A key whose stored text cannot be used, with the default taken for it:
// "[DXF] CellParam3=1e300 → 30".
QString UnusableSettingLine(const QString& section, const QString& key, const QString& text,
                            const QString& defaultText);
// The keys of the ten values ("CellParam1" .. "TextParam5") and their defaults, i 0..9.
QString DxfRealKey(int i);
QString DxfRealDefault(int i);

// Hands the DXF values to the library (PUTINITDATA); nothing while no
// library is bound. A start of the library drops them: the main window hands
// them over again after every start. The library's answer (0 taken, -1
// refused) is kept in guiState().dxfInitRefused: no drawing is made on
// values it refused.
int32_t SendDxfInitData(const DxfInitData& data);

// The shortest decimal text that reads back as the same 32-bit real.
QString ShortestText(float value);

}  // namespace qxgui
