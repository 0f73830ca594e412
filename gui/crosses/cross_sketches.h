#pragma once
// The sketches of the cross-line dialogs: each draws its construction with
// the circled numbers of the box labels beside it, the cross to set red.
// Elements are numbered as the boxes light them; 0 is a fixed stroke.
namespace qxgui {

class DefinitionSketch;

inline constexpr int kCrossSketchWidth = 300;
inline constexpr int kCrossSketchHeight = 140;

// The base cross ③ (4) moved along the line ② (1) toward the direction
// cross ④ (6) by ⑤ to the cross to set ① (5); with a ratio also the "1:"
// stretch from ③ to ④.
void SketchOneLine(DefinitionSketch& s);
void SketchOneLineRatio(DefinitionSketch& s);
// Two lines ② (13) and ③ (14) across, the base cross ④ (11) and the
// direction cross ⑤ (12) over them, the cross to set ① (5) through the
// points at ⑥ and ⑦ (ratios: "1:" up to ⑤).
void SketchTwoLines(DefinitionSketch& s);
void SketchTwoLinesRatio(DefinitionSketch& s);
// The intersection line ② (13) and cross ④ (11) meeting in a point, the
// perpendicular line ③ (14), the direction cross ⑤ (12), the cross to set
// ① (5) at right angles to ③, ⑥ from the point.
void SketchPerpendicular(DefinitionSketch& s);
// The base cross ② (3), the cross to set ① (4) parallel to it at the move
// ④ (5), the direction cross ③ (2).
void SketchParallel(DefinitionSketch& s);
// The lines ② (2) and ③ (3) crossing at "交点", the base cross ④ (4), the
// cross to set ① (1) through the crossing point parallel to ④.
void SketchCrossing(DefinitionSketch& s);
// The shift base line ② (21-26) and the direction line ③ (31-36), six
// pieces each, the chord between the base crosses ④ (4) and ⑤ (5), the
// cross to set ① (1) where the shift from the chord is largest.
void SketchChordShift(DefinitionSketch& s);

}  // namespace qxgui
