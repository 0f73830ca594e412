#pragma once
// What the settings editor says of itself: its version and names.
namespace qxregied {

inline constexpr const char* kEditorVersion = "1.01";
inline constexpr const char* kEditorName = "qxregied";
inline constexpr const char* kEditorComment = "quimblex ﾚｼﾞｽﾄﾘｴﾃﾞｨﾀ";

}  // namespace qxregied
