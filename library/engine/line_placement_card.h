#pragma once
// Handler of the LINIC card: places the line built last by a rigid motion
// that carries one of its points and its direction there onto a base point
// and base direction (given by coordinates, by a point of another line or by
// a station of a station line).
namespace qx {

void inp70();

}  // namespace qx
