#pragma once
// Program-wide texts of QX420V: the title of most message boxes, the
// description, the version label and the program's own version.
#include <QString>

#include <cstdint>

namespace qxgui {

// The program's own version: major 4, minor 20, revision 4.
inline constexpr int kExeMajor = 4;
inline constexpr int kExeMinor = 20;
inline constexpr int kExeRevision = 4;

// "QUIMBLEX " with one trailing blank: the title of most boxes, and spliced
// into some message texts as it stands.
inline QString ProgramTitle() { return QStringLiteral("QUIMBLEX "); }
inline QString ProgramDescription() { return QStringLiteral("線形計算プログラム"); }
// The caption of boxes that are given no title of their own.
inline QString ApplicationTitle() { return QStringLiteral("QUIMBLEX 4.20"); }
// The program file's own name, without extension.
inline QString ProgramFileName() { return QStringLiteral("QX420V"); }

// "4.20.0004": major, minor with at least two digits, revision with at least four.
QString ExeVersion();
// "Ver.4.20": the version text up to its second point.
QString VersionLabel();

// The program the library runs as, read as the library reads it: 2 the
// bridge-length program when QUIMBLEX_PROGRAM_MODE is "2" in the
// environment, else 1 the alignment program. The windows that differ
// between the two (the wizard, the bridge-length input, the result window)
// ask here.
int32_t ProgramMode();

}  // namespace qxgui
