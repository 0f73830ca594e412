#pragma once
// The settings editor's own version, as its program reports it
// (QCoreApplication::applicationVersion).
namespace qxregied {

inline constexpr const char* kEditorVersion = "1.01";

}  // namespace qxregied
