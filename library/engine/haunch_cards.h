#pragma once
// Handlers of the haunch cards of a block: the pavement-and-slab thickness
// (HANC), the raised sidewalk parts (HANC1), haunch thicknesses by change
// points (HANC2) or by print cross (HANC3), and haunches from reference lines
// (HANC4).

namespace qx {

void inp30();  // HANC
void inp31();  // HANC1
void inp32();  // HANC2 and its blank-tagged cards
void inp33();  // HANC3 and its blank-tagged cards
void inp55();  // HANC4

}  // namespace qx
