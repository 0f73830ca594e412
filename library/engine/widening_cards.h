#pragma once
// Handlers of the widening-line cards: LIND opens a dependent line, LIND1
// reads its change sections (ranges of base elements with the widths at both
// ends) and LIND2 its change points along one base line; after the group the
// kernel builds the line from its base lines.
namespace qx {

void inp5();
void inp6();
void inp56();

}  // namespace qx
