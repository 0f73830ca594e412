// Output-range selections of the current block: lines, crosses and
// coordinate points with their titles and switches, and the reference lines.
#include "exports/export.h"
#include "store/output_range_items.h"

// Passes the selections of lines, crosses and points between the caller's flat arrays and the
// shared routines getSelection and putSelection, and the reference lines through getReferenceLine
// and putReferenceLine. Each export refuses null pointers with -1 before anything is dereferenced,
// then names the selection it means by the kind it passes. The result of the shared routine goes
// back to the caller unchanged. Every body is a function try block, so an exception ends in the
// QX_GUARD handler instead of crossing the export boundary.
QX_EXPORT int32_t GETLPRT(char* names, char* titles, int32_t* switches, int32_t* count) try {
  QX_NEEDS_START(-1);
  if (names == nullptr || titles == nullptr || switches == nullptr || count == nullptr) return -1;
  return qx::getSelection(qx::lineSelectionKind(), {names, titles, switches}, *count);
} QX_GUARD

QX_EXPORT int32_t PUTLPRT(const char* names, const char* titles, const int32_t* switches, const int32_t* count) try {
  QX_NEEDS_START(-1);
  if (names == nullptr || titles == nullptr || switches == nullptr || count == nullptr) return -1;
  return qx::putSelection(qx::lineSelectionKind(), names, titles, switches, *count);
} QX_GUARD

QX_EXPORT int32_t GETCPRT(char* names, char* titles, int32_t* count) try {
  QX_NEEDS_START(-1);
  if (names == nullptr || titles == nullptr || count == nullptr) return -1;
  // Crosses carry no switches, so the third pointer of the group is null; getSelection has to cope
  // with that for this kind.
  return qx::getSelection(qx::crossSelectionKind(), {names, titles, nullptr}, *count);
} QX_GUARD

QX_EXPORT int32_t PUTCPRT(const char* names, const char* titles, const int32_t* count) try {
  QX_NEEDS_START(-1);
  if (names == nullptr || titles == nullptr || count == nullptr) return -1;
  // The null keeps the place of the switches, as in GETCPRT, so that the count stays the last
  // argument.
  return qx::putSelection(qx::crossSelectionKind(), names, titles, nullptr, *count);
} QX_GUARD

QX_EXPORT int32_t GETXPRT(char* names, char* titles, int32_t* switches, int32_t* count) try {
  QX_NEEDS_START(-1);
  if (names == nullptr || titles == nullptr || switches == nullptr || count == nullptr) return -1;
  return qx::getSelection(qx::kPointSelection, {names, titles, switches}, *count);
} QX_GUARD

QX_EXPORT int32_t PUTXPRT(const char* names, const char* titles, const int32_t* switches, const int32_t* count) try {
  QX_NEEDS_START(-1);
  if (names == nullptr || titles == nullptr || switches == nullptr || count == nullptr) return -1;
  return qx::putSelection(qx::kPointSelection, names, titles, switches, *count);
} QX_GUARD

QX_EXPORT int32_t GETLPRTW(char* line) try {
  QX_NEEDS_START(-1);
  if (line == nullptr) return -1;
  // Reference lines exist for the line and point kinds here; the cross kind has no such pair.
  return qx::getReferenceLine(qx::lineSelectionKind(), line);
} QX_GUARD

QX_EXPORT int32_t PUTLPRTW(const char* line) try {
  QX_NEEDS_START(-1);
  if (line == nullptr) return -1;
  return qx::putReferenceLine(qx::lineSelectionKind(), line);
} QX_GUARD

QX_EXPORT int32_t GETXPRTW(char* line) try {
  QX_NEEDS_START(-1);
  if (line == nullptr) return -1;
  return qx::getReferenceLine(qx::kPointSelection, line);
} QX_GUARD

QX_EXPORT int32_t PUTXPRTW(const char* line) try {
  QX_NEEDS_START(-1);
  if (line == nullptr) return -1;
  return qx::putReferenceLine(qx::kPointSelection, line);
} QX_GUARD
