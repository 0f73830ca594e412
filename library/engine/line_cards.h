#pragma once
// Handlers of the independent-line cards: LINI opens a line with its start
// point and direction, LINI1 reads the group of element cards that follows
// it and has the kernel build the element chain.
namespace qx {

void inp3();
void inp4();

}  // namespace qx
