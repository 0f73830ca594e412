#pragma once
// Handler of the correction-line card CORR (code 7): a named line that
// follows a base line, crosses over to a sub line and back at four stations.
namespace qx {

void inp7();  // CORR

}  // namespace qx
