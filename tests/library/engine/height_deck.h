#pragma once
// Cards of the height tests, written through the fixed-column toolkit so that
// every field stands in its columns, and a straight road to put them on: CL
// from (0, 0) along X over 1200 m with stations every 20 m from No.0 at its
// start, and straights parallel to it (math axes: left is +Y).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fixcol.h"

namespace qxtest::heights {

inline std::string card(qx::fixcol::Writer& w) { return w.str(); }

inline std::string vgrd(const char* line, double startGrade, double endGrade) {
  return card(qx::fixcol::Writer("(A5,A5,2F10.4)") << std::string_view("VGRD ") << std::string_view(line)
                                                 << startGrade << endGrade);
}
inline std::string vgrd1(int number, double plus, double height, double curve) {
  return card(qx::fixcol::Writer("(A5,I5,3F10.4)") << std::string_view("VGRD1") << number << plus << height << curve);
}
inline std::string vgrd2(int v, double dh, int n1, int n2, int n3, int n4) {
  return card(qx::fixcol::Writer("(A5,I5,F10.4,4(I5,F10.4))") << std::string_view("VGRD2") << v << dh << n1 << 0.0
                                                               << n2 << 0.0 << n3 << 0.0 << n4 << 0.0);
}
inline std::string vgrd3(int v, const char* base, const char* dependent) {
  return card(qx::fixcol::Writer("(A5,I5,2A5)") << std::string_view("VGRD3") << v << std::string_view(base)
                                              << std::string_view(dependent));
}
inline std::string vgrd4(int number, double plus, double slope, double curve) {
  return card(qx::fixcol::Writer("(A5,I5,3F10.4)") << std::string_view("VGRD4") << number << plus << slope << curve);
}

struct Member {
  const char* left = "     ";
  int leftV = 0;
  const char* right = "     ";
  int rightV = 0;
  const char* crown = "     ";
  int crownV = 0;
  int group = 1;
  int startNumber = 0, endNumber = 0;
  const char* direction = "     ";
};
inline std::string cgrd(const Member& m) {
  return card(qx::fixcol::Writer("(A5,3(A5,I5),I5,2(I5,F10.4),A5)")
              << std::string_view("CGRD ") << std::string_view(m.left) << m.leftV << std::string_view(m.right)
              << m.rightV << std::string_view(m.crown) << m.crownV << m.group << m.startNumber << 0.0
              << m.endNumber << 0.0 << std::string_view(m.direction));
}
inline std::string cgrd1(int number, double slope, double transition = 0.0, int shape = 0, double plus = 0.0) {
  return card(qx::fixcol::Writer("(A5,I5,3F10.4,I5)") << std::string_view("CGRD1") << number << plus << slope
                                                    << transition << shape);
}
inline std::string curb(const char* tag, const char* line, double rise, double gradient) {
  return card(qx::fixcol::Writer("(A5,A5,2F10.4)") << std::string_view(tag) << std::string_view(line) << rise
                                                 << gradient);
}
inline std::string cgrdn(int group, const char* name, int boundary) {
  return card(qx::fixcol::Writer("(A5,I5,A32,33X,I5)") << std::string_view("CGRDN") << group
                                                     << std::string_view(name) << boundary);
}

// A straight parallel to the X axis at y over 1200 m.
inline std::vector<std::string> straight(const char* name, const char* y) {
  return {card(qx::fixcol::Writer("(A5,A5,2A15)") << std::string_view("LINI ") << std::string_view(name)
                                                 << std::string_view("0.") << std::string_view(y)),
          "LINI1" + std::string(65, ' ') + "     1200."};
}

// CONT (echo on unless `quiet`; `option11` in columns 66-70), TITL with math
// axes, the straights CL, LL (+3.5), G1 (+1.75), G2 (-1.75), RR (-3.5) and
// SL (+5.5), the stations of CL, then `cards` and END.
inline std::vector<std::string> road(const std::vector<std::string>& cards, bool quiet = true, int option11 = 0) {
  std::string cont = "CONT QUIMBLEX" + std::string(quiet ? "      1" : "       ");
  cont = qx::fixcol::padText(cont, 65) + qx::fixcol::formatInt(option11, 5);
  std::vector<std::string> deck = {cont, "TITL     1T"};
  for (auto [name, y] : {std::pair{"CL", "0."}, {"LL", "3.5"}, {"G1", "1.75"}, {"G2", "-1.75"}, {"RR", "-3.5"},
                         {"SL", "5.5"}})
    for (const std::string& c : straight(name, y)) deck.push_back(c);
  deck.push_back("STAL CL       0    0        0.   20");
  deck.insert(deck.end(), cards.begin(), cards.end());
  deck.push_back("END");
  return deck;
}

}  // namespace qxtest::heights
