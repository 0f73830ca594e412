#pragma once
// Handlers of the bridge-skeleton cards: the skeleton kinds of the listed
// lines and crosses, the polygonal-bend tolerance and the box girders.

namespace qx {

void inp23();  // SKLTB: polygonal-bend tolerance of listed lines
void inp28();  // SKLTL: skeleton kind of listed lines over a range of crosses
void inp29();  // SKLTC: skeleton kind of listed crosses over a range of lines
void inp53();  // BOXL: box-girder normal lines
void inp54();  // BOXC: box-girder fold crosses

}  // namespace qx
