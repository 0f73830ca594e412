#pragma once
// Handler of the bridge-length cards ("$CROS", "$CRO1" to "$CRO6"; bridge-
// length program only). It reads a whole group, numbers the lines the group
// defines, echoes and checks the cards and writes the CrosPayload of
// bridge_length_records.h after card code 61. It reads ahead.
namespace qx {

void inp61();

}  // namespace qx
