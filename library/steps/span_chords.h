#pragma once
// ECLBD: the span analysis of the result stage. Between two print crosses a
// girder line with a polygonal-bend tolerance runs as the straight chord of
// its two points when the chord's sagitta (the line's distance from the
// chord's midpoint, square to the chord) stays within the tolerance.
#include <cstdint>
#include <vector>

namespace qx {

// The chord of one print line over one span: from its point on the span's
// first cross, with its length and direction.
struct SpanChord {
  bool set = false;
  double x = 0.0, y = 0.0, length = 0.0, direction = 0.0;
};

// The chords of the span between print crosses p - 1 and p, by print-line
// ordinal (index 0 unused); returns how many lines run straight. webNumber
// gives each print line its place 1, 2, 3 in the three webs of a box girder
// (0 for other lines): the webs of a box are straight together or not at all,
// judged by the larger sagitta of the first and third web.
int32_t ECLBD(int32_t p, const std::vector<int32_t>& webNumber, std::vector<SpanChord>& chords);

}  // namespace qx
