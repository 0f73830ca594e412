// OUDN1, OUDN2, OUDN3 and SLPAT: the cross-slope members.
#include <cstdlib>
#include <string>
#include <vector>

#include "geometry/result_listing.h"
#include "engine/work_stream.h"
#include "geometry/station.h"
#include "steps/height_steps.h"
#include "engine/piece_chain.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"

namespace qx {
namespace {

// OUDN1 requires this code on each member record it steps to; the payload of the very first member
// is read without checking a code.
constexpr int32_t kCgrdCode = 12;
constexpr int kFirstTraceSwitch = 7;
constexpr int kSecondTraceSwitch = 8;
// The station number of an open start or end of a member.
constexpr int32_t kOpenStation = 999999;

bool tracing(int index) { return engineTables().switches.debug(index) == 1; }
// Silences verticalWarning only; the messages about slope points are listed whatever this option
// says.
bool quiet() { return engineTables().switches.contOption(7) >= 1; }

void trace(const std::string& record) { listRecord(record, 1); }

// Listing is all that happens here: no status changes, so a run with conflicting or absent
// profiles goes on.
void verticalWarning() {
  if (!quiet()) listRecord(cp932("0********** 横断データ エラー  縦断の指定エラー"), 2);
}

// The fold feeds the items to the writer from left to right, so their order must follow the fields
// of the format.
template <class... Items>
std::string record(const char* format, Items... items) {
  fixcol::Writer w(format);
  (void)(w << ... << items);
  return w.str();
}

// Vertical numbers carried across the line two neighbouring members share.
void shareBoundaries(CrossSlopeTable& c, int32_t g, int32_t n) {
  // A number crosses only the shared line, not the member itself: what member P + 1 receives on
  // its left is not copied to its right. With right profile 3 on member 1 and 0 on member 2's
  // left, both become 3; with 3 and 4 both stay and the conflict is listed.
  for (int32_t P = 1; P < n; ++P) {
    if (c.rightLine(P, g) != c.leftLine(P + 1, g)) continue;
    int32_t& mine = c.rightProfile(P, g);
    int32_t& next = c.leftProfile(P + 1, g);
    if (mine < 1) {
      if (next > 0) mine = next;
    } else if (next < 1) {
      next = mine;
    } else if (mine != next) {
      verticalWarning();
    }
  }
}

// Reference profile, line and member of each member of group g.
void findReferences(CrossSlopeTable& c, int32_t g, int32_t n) {
  // Expects shareBoundaries to have run, so that a profile given on one side of a shared line
  // counts for both neighbours. Each member starts as its own reference; only a member without any
  // profile ends up pointing to another one.
  for (int32_t P = 1; P <= n; ++P) {
    const int32_t left = c.leftProfile(P, g), right = c.rightProfile(P, g), crown = c.crownProfile(P, g);
    c.refProfile(P, g) = 0;
    c.refLine(P, g) = 0;
    c.refMember(P, g) = P;
    // Kind 2 needs both a crown profile and a crown line; readSlopePoints tests it when it checks
    // the sign of a slope.
    c.memberKind(P, g) = crown != 0 && c.crownLine(P, g) != 0 ? 2 : 1;
    if (left != 0 && right == 0) {
      c.refProfile(P, g) = left;
      c.refLine(P, g) = c.leftLine(P, g);
    } else if (left != 0 && right != 0) {
      // With profiles on both sides refProfile stays 0, and memberProfile then falls back to the
      // left one.
      c.refLine(P, g) = c.crownLine(P, g) != 0 ? c.crownLine(P, g) : c.leftLine(P, g);
    } else if (right != 0) {
      c.refProfile(P, g) = right;
      c.refLine(P, g) = c.rightLine(P, g);
    } else if (crown != 0) {
      c.refProfile(P, g) = crown;
      c.refLine(P, g) = c.crownLine(P, g);
    } else {
      auto anyProfile = [&](int32_t Q) {
        return c.leftProfile(Q, g) != 0 || c.rightProfile(Q, g) != 0 || c.crownProfile(Q, g) != 0;
      };
      bool found = false;
      // The search goes right first, and only across members that share a line with their
      // neighbour; a gap ends it. refProfile of P stays 0, since memberProfile reaches the number
      // through refMember.
      for (int32_t Q = P + 1; Q <= n && c.rightLine(Q - 1, g) == c.leftLine(Q, g); ++Q) {
        if (anyProfile(Q)) {
          // The reference line is the side of P that faces the member found: the right line here,
          // the left line in the search below.
          c.refLine(P, g) = c.rightLine(P, g);
          c.refMember(P, g) = Q;
          found = true;
          break;
        }
      }
      // Runs only when nothing was found to the right, because found is part of the loop
      // condition.
      for (int32_t Q = P - 1; !found && Q >= 1 && c.rightLine(Q, g) == c.leftLine(Q + 1, g); --Q) {
        if (anyProfile(Q)) {
          c.refLine(P, g) = c.leftLine(P, g);
          c.refMember(P, g) = Q;
          found = true;
        }
      }
      if (!found) verticalWarning();
    }
  }
}

// The station-line entry along which the points and the range of a member
// are measured: its direction line when that is a station line, else the
// station line of its profile; 0 when it has neither.
int32_t memberStationEntry(int32_t P, int32_t g) {
  const EngineTables& t = engineTables();
  const CrossSlopeTable& c = t.crossSlopeTable;
  if (c.directionLine(P, g) != 0) {
    if (const int32_t entry = stationEntryOfLine(c.directionLine(P, g)); entry != 0) return entry;
  }
  // This reads refMember and refProfile, so findReferences must have handled the group before any
  // caller gets here.
  const int32_t v = memberProfile(P, g);
  return v != 0 ? t.profileTable.stationLine(v) : 0;
}

// The slope points of member P from the stream, and its slope pieces.
bool readSlopePoints(CrossSlopeTable& c, int32_t P, int32_t g) {
  // On entry pieceCount holds the number of points on the cards; further down it is overwritten
  // with the number of slope pieces. The point count is therefore saved in pointCount first, and a
  // second call for the same member would start from the wrong number.
  const int32_t n = c.pieceCount(P, g);
  const int32_t entry = memberStationEntry(P, g);
  c.pointCount(P, g) = n;
  std::vector<ChainPoint> points;
  StreamReader payload;
  for (int32_t k = 1; k <= n; ++k) {
    int32_t number = 0, shape = 0;
    double plus = 0.0, slope = 0.0, transition = 0.0;
    payload.get(number).get(plus).get(slope).get(transition).get(shape);
    if (!payload.ok()) return false;
    // Shapes are stored one higher than on the card, so card shape 0 becomes 1, the straight shape
    // that SLPAT tests for.
    c.pointShape(P, k, g) = shape + 1;
    // The point is listed but still kept, and reading goes on.
    if (slope <= 0.0 && shape != 0 && c.memberKind(P, g) == 2)
      listRecord(cp932("0********** 横断データ(CGRD1) エラー  PARABORA GRADE<0.0"), 2);
    if (tracing(kFirstTraceSwitch))
      trace(record("(' ',2I5,3F15.4,I5)", n, number, plus, slope, transition, shape));
    // A member without a station line gets length 0.0 for all its points.
    const double s = entry != 0 ? lengthAtStation(entry, number, plus) : 0.0;
    c.pointLength(P, k, g) = s;
    // A point at the length of the one before: its piece gets slope 0, and
    // the line says so before the next point's lines.
    if (!points.empty() && s == points.back().length) {
      fixcol::Writer line(cp932("('0',10('*'),' 横断データ(CGRD1) エラー  ','変化点の位置が重複しています',I5,I5,F15.6)"));
      line << P << number << plus;
      listRecord(line.str(), 2);
    }
    // Slope 2.5 is stored as 0.025 and a transition of 20 as 10. A point listed above as a
    // duplicate is added as well, so the chain has as many points as pointCount says.
    points.push_back({s, slope * 0.01, transition * 0.5});
  }

  std::vector<Piece> pieces;
  chainPieces(points, 0.0, 0.0, pieces, nullptr);
  // Element 0 of pieces is not copied to the table; the stored pieces count from 1, hence one less
  // than the size.
  const int32_t m = int32_t(pieces.size()) - 1;
  c.pieceCount(P, g) = m;
  for (int32_t j = 1; j <= m; ++j) {
    c.slopeA(P, j, g) = pieces[j].A;
    c.slopeB(P, j, g) = pieces[j].B;
    c.slopeK(P, j, g) = pieces[j].K;
    c.slopeEnd(P, j, g) = pieces[j].end;
  }
  // Wrong order is only listed; the pieces stay in the table and the member counts as read.
  if (firstPieceOutOfOrder(pieces) != 0) {
    fixcol::Writer line(cp932("('0',10('*'),' 横断データ(CGRD1) エラー  ','変化点がライン進行方向に並んでいません',I5)"));
    line << P;
    listRecord(line.str(), 2);
  }
  if (tracing(kFirstTraceSwitch))
    for (int32_t j = 1; j <= m; ++j)
      trace(record("(' ',10('*'),2I5,5F15.4)", P, j, pieces[j].A, pieces[j].B, pieces[j].K, pieces[j].end,
                   c.pointLength(P, j, g)));
  return true;
}

}  // namespace

// Goes through refMember, so a member without a profile of its own answers with that of the
// neighbour findReferences chose. A number outside the profile table gives 0, which callers take
// as no profile.
int32_t memberProfile(int32_t P, int32_t g) {
  const EngineTables& t = engineTables();
  const CrossSlopeTable& c = t.crossSlopeTable;
  int32_t v = c.refProfile(c.refMember(P, g), g);
  if (v == 0) v = c.leftProfile(P, g);
  return v >= 1 && v <= t.profileTable.profileCount ? v : 0;
}

// For each group the boundaries are shared first, then the references found, and only then the
// slope points read, because turning their stations into lengths needs the references. Any failure
// of the stream sets status to -1 and returns at once, leaving later members unread.
void OUDN1(int32_t& status) {
  EngineTables& t = engineTables();
  CrossSlopeTable& c = t.crossSlopeTable;
  status = 0;
  const bool traced = tracing(kFirstTraceSwitch);
  if (traced) trace(record("(' ',15('OUDN1 '),'  OUDN1 SUB INPUT')"));
  // Sets status itself, so the callers only have to return.
  auto nextMember = [&]() {
    if (readStreamCode() && t.switches.cardCode == kCgrdCode) return true;
    status = -1;
    return false;
  };
  for (int32_t gi = 1; gi <= c.groupCount; ++gi) {
    const int32_t g = c.groupNumber(gi);
    const int32_t n = c.memberCount(g);
    if (traced)
      for (int32_t P = 1; P <= n; ++P)
        trace(record("(' ',6I5)", c.leftProfile(P, g), c.leftLine(P, g), c.rightProfile(P, g), c.rightLine(P, g),
                     c.crownProfile(P, g), c.crownLine(P, g)));
    shareBoundaries(c, g, n);
    findReferences(c, g, n);
    if (traced) {
      for (int32_t P = 1; P <= n; ++P)
        trace(record("(' ',3I5)", c.refProfile(P, g), c.refLine(P, g), c.refMember(P, g)));
      std::string line = " ";
      for (int32_t v = 1; v <= 4; ++v)
        line += fixcol::formatInt(v <= sizeLimits().maxvg ? t.profileTable.stationLine(v) : 0, 5);
      trace(line);
    }
    for (int32_t P = 1; P <= n; ++P) {
      // The code of a group's first member is already consumed here: before the step for the first
      // group, at the end of the previous round for the others. Reading it again would shift the
      // stream by one record.
      if (P > 1 && !nextMember()) return;
      if (!readSlopePoints(c, P, g)) {
        status = -1;
        return;
      }
    }
    // The code after the group: the next group's first member, or the record
    // that the pass dispatches next.
    if (gi < c.groupCount) {
      if (!nextMember()) return;
    } else if (!readStreamCode()) {
      status = -1;
      return;
    }
  }
  if (traced) {
    for (int32_t gi = 1; gi <= c.groupCount; ++gi) {
      const int32_t g = c.groupNumber(gi);
      for (int32_t P = 1; P <= c.memberCount(g); ++P) {
        trace(record("(' ',9I5)", c.leftProfile(P, g), c.leftLine(P, g), c.rightProfile(P, g), c.rightLine(P, g),
                     c.crownProfile(P, g), c.crownLine(P, g), c.refProfile(P, g), c.refLine(P, g),
                     c.refMember(P, g)));
        trace(record("(' ',15('OUDN1 '),'  OUDN1 SUB OUTPT')"));
      }
    }
  }
}

// Works on the table alone and reads nothing from the stream.
void OUDN2() {
  CrossSlopeTable& c = engineTables().crossSlopeTable;
  const bool traced = tracing(kSecondTraceSwitch);
  for (int32_t gi = 1; gi <= c.groupCount; ++gi) {
    const int32_t g = c.groupNumber(gi);
    const int32_t count = c.curbCount(g);
    if (traced) {
      trace(record("(' ',15('OUDN2 '),'  OUDN2 SUB INPUT')"));
      for (int32_t e = 1; e <= count; ++e)
        trace(record("(' ',2I5,2F15.4)", c.curbFromLine(e, g), c.curbLine(e, g), c.curbRise(e, g),
                     c.curbGradient(e, g)));
    }
    // A chain runs from the member's line outwards: from the first entry that
    // starts at it, each next entry starting at the line of the one before.
    auto chain = [&](int32_t memberLine, int32_t& first, int32_t& last, int32_t& outer) {
      first = last = 0;
      outer = memberLine;
      for (int32_t e = 1; e <= count; ++e) {
        // Only the first entry that starts at the member's line is followed; no match leaves first
        // and last at 0 and the outer line equal to the member's own.
        if (c.curbFromLine(e, g) != memberLine) continue;
        first = last = e;
        while (c.curbLine(last, g) != 0 && last < count && c.curbFromLine(last + 1, g) == c.curbLine(last, g))
          ++last;
        if (c.curbLine(last, g) != 0) outer = c.curbLine(last, g);
        return;
      }
    };
    for (int32_t P = 1; P <= c.memberCount(g); ++P) {
      chain(c.leftLine(P, g), c.leftCurbFirst(P, g), c.leftCurbLast(P, g), c.outerLeftLine(P, g));
      chain(c.rightLine(P, g), c.rightCurbFirst(P, g), c.rightCurbLast(P, g), c.outerRightLine(P, g));
    }
    if (traced)
      trace(record("(' ',15('OUDN2 '),'  OUDN2 SUB OUTPT')"));
  }
}

// Depends on the references that OUDN1 leaves, through memberStationEntry.
void OUDN3() {
  EngineTables& t = engineTables();
  CrossSlopeTable& c = t.crossSlopeTable;
  for (int32_t gi = 1; gi <= c.groupCount; ++gi) {
    const int32_t g = c.groupNumber(gi);
    for (int32_t P = 1; P <= c.memberCount(g); ++P) {
      const int32_t entry = memberStationEntry(P, g);
      c.memberStationLine(P, g) = entry;
      const double interval = entry != 0 ? t.stationLineTable.realParam(entry, 3) : 0.0;
      for (int end = 1; end <= 2; ++end) {
        int32_t number = c.memberStation(end, P, g);
        const double plus = c.memberPlus(end, P, g);
        // Number 0 with plus 0.0 means not given, so a bound at exactly station 0 cannot be told
        // from an open one.
        if (number == 0 && plus == 0.0) {
          // Open: far before the line's start or beyond its end, by the
          // direction in which the stations count.
          const bool before = end == 1 ? interval > 0.0 : interval < 0.0;
          // With an interval of 20 the start becomes -999999 and the end 999999; with -20 the two
          // signs swap, so that the start still lies before the end along the line.
          number = before ? -kOpenStation : kOpenStation;
        }
        c.memberLength(end, P, g) = entry != 0 ? lengthAtStation(entry, number, plus) : 0.0;
      }
    }
  }
}

// OUDN3 must not run on references that a failed OUDN1 left incomplete, so a nonzero status ends
// the sequence.
void crossSlopeSteps(int32_t& status) {
  OUDN1(status);
  if (status != 0) return;
  OUDN2();
  OUDN3();
}

// Slope and shape are looked up separately: the slope in the pieces by their end lengths, the
// shape in the points as read, since the two counts may differ.
void SLPAT(int32_t P, int32_t g, double s, double& slope, int32_t& shape, int32_t& shape1, int32_t& shape2,
           double& weight) {
  const CrossSlopeTable& c = engineTables().crossSlopeTable;
  const int32_t m = c.pieceCount(P, g);
  // Stays 0 when the member has no pieces.
  slope = 0.0;
  if (m >= 1) {
    const int32_t j = pieceAt(m, s, [&](int32_t i) { return c.slopeEnd(P, i, g); });
    slope = pieceValue(j, c.slopeA(P, j, g), c.slopeB(P, j, g), c.slopeK(P, j, g), s);
  }
  weight = 0.0;
  const int32_t n = c.pointCount(P, g);
  if (n < 1) {
    shape = shape1 = shape2 = 1;
    return;
  }
  const int32_t k = pieceAt(n, s, [&](int32_t i) { return c.pointLength(P, i, g); });
  shape = shape1 = shape2 = c.pointShape(P, k, g);
  // The first and last points are left out because both neighbours are read below. When the
  // neighbours agree, shape stays 1 while shape1 and shape2 carry the neighbours' shape.
  if (shape == 1 && k > 1 && k < n) {
    // A straight point between points of two shapes blends the earlier shape
    // into the later one along the station.
    shape1 = c.pointShape(P, k - 1, g);
    shape2 = c.pointShape(P, k + 1, g);
    if (shape1 != shape2) {
      // Shape 5 tells the caller to blend shape1 and shape2 by weight.
      shape = 5;
      const double span = c.pointLength(P, k, g) - c.pointLength(P, k - 1, g);
      // Runs from 0 at the previous point to 1 at point k: with points at 100 and 120, s = 105
      // gives 0.25. Two points at one length give 0 instead of a division by zero.
      weight = span != 0.0 ? (s - c.pointLength(P, k - 1, g)) / span : 0.0;
    }
  }
}

}  // namespace qx
