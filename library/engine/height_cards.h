#pragma once
// Handlers of the height cards. Vertical alignment: VGRD (code 9) opens a
// profile on a station line, VGRD1 (10) gives its grade points, VGRD2 (11) a
// trapezoid height correction, VGRD3 (48) with its VGRD4 cards (49) a
// cross-slope correction between two lines, built into slope pieces here.
// Cross slopes: CGRD (12) opens a member of a group, CGRD1 (13) gives its
// slope points, CGRDL and CGRDR (51, 52) the curb pieces outside its left and
// right line, CGRDN (69) a group's name and boundary code.
namespace qx {

void inp9();   // VGRD
void inp10();  // VGRD1, reads ahead
void inp11();  // VGRD2
void inp48();  // VGRD3 with its VGRD4 cards, reads ahead
void inp49();  // a VGRD4 card that no VGRD3 card took

void inp12();  // CGRD
void inp13();  // CGRD1, reads ahead
void inp51();  // CGRDL, reads ahead
void inp52();  // CGRDR, reads ahead
void inp69();  // CGRDN, reads ahead

// At the end of the cards: a last VGRD card that no VGRD1 card followed.
void closeHeightCards();

}  // namespace qx
