#pragma once
// Handlers of the output range cards: which lines and crosses a block lists,
// their cross-section groups, labels and width reference lines.

namespace qx {

void inp26();  // LPRT, XPRT: lines (LPRT) or lines serving as crosses (XPRT)
void inp27();  // CPRT: crosses
void inp75();  // LPRT1, XPRT1: cross-section group of each selected line
void inp82();  // LPRTN, XPRTN: label of a selected line
void inp83();  // CPRTN: label of a selected cross
void inp85();  // LPRTW, XPRTW: width reference line

}  // namespace qx
