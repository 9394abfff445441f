/*
 * Prints three sets of static results as fixed-column text: nodal displacements with coordinates,
 * forces between pipe-in-pipe pairs, and forces at roller contact points. PRPIPC prints the common
 * heading and hands the table of each pair to PRPIPP. PRROLC walks the contact points twice
 * through ContactPoints, once for single rollers and once for sums. CNTRES carries no surface or
 * point numbers, so its entries are matched to rollers purely by counting in that walk, and both
 * passes must visit the points in the same order.
 */
#include "static_module/output/static_detail_prints.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

void put(int unit, const Line& ln) {
  unit_write(unit, ln.str());
}

// The boxed title of a print, from `column`, with a page mark in column 1.
void box(int unit, int column, std::initializer_list<std::string_view> titles, int ISTEP) {
  // Titles must be as wide as this edge, since they are neither padded nor cut. The step line fits
  // because its text, the seven-digit number and the closing mark add up to the same width.
  static constexpr std::string_view edge = "+-----------------------------------+";
  static constexpr std::string_view blank = "!                                   !";
  put(unit, Line().A("1").T(column).A(edge));
  put(unit, Line().T(column).A(blank));
  for (const std::string_view t : titles) put(unit, Line().T(column).A(t));
  put(unit, Line().T(column).A(blank));
  put(unit, Line().T(column).A("!  INCREMENTAL LOAD STEP NO.").I(ISTEP, 7).A(" !"));
  put(unit, Line().T(column).A(blank));
  put(unit, Line().T(column).A(edge));
}

// The roller contact points of the contact surfaces in the order in which
// their CNTRES entries follow one another: surface, point, the point's
// contact-component type c and number of rollers m (m is only read for c > 0).
struct ContactPoints {
  std::span<const std::int32_t> KEYPAR, IASEDA, MCNTCE, LCNTCE, IPCNTY, ICNTCT;

  // Calls visit(i, j, c, rollers) surface by surface and, within a surface, point by point.
  // Callers that count through CNTRES depend on this order.
  template <class Visit>
  void each(Visit visit) const {
    const int NSURFE = KEYPAR[59], NIDATS = KEYPAR[1];
    for (int i = 1; i <= NSURFE; ++i) {
      // MCNTCE has seven words per surface: the first is the number of points, the third the
      // one-based number of the surface's first pair in LCNTCE.
      const std::size_t m = 7 * static_cast<std::size_t>(i - 1);
      const int npoints = MCNTCE[m], first = MCNTCE[m + 2];
      for (int j = 1; j <= npoints; ++j) {
        // Both first and j count from one, hence the 2. With first = 4 and j = 2 the offset is 8,
        // the start of the fifth pair.
        const std::size_t pair = 2 * static_cast<std::size_t>(first + j - 2);
        const int seg = LCNTCE[pair], end = LCNTCE[pair + 1];
        // Word 19 of the segment record belongs to end 1 and word 20 to the other end.
        const int c = IASEDA[static_cast<std::size_t>(NIDATS) * static_cast<std::size_t>(seg - 1) +
                             (end == 1 ? 18U : 19U)];
        // IPCNTY has two words per component type, and the first is the one-based place in ICNTCT
        // where the number of rollers stands. Without a component there is no such place, so
        // nothing is looked up.
        const int rollers =
            c > 0
                ? ICNTCT[static_cast<std::size_t>(IPCNTY[2 * static_cast<std::size_t>(c - 1)] - 1)]
                : 0;
        visit(i, j, c, rollers);
      }
    }
  }
};

// Three lines of force and moment components from column 34 and 57.
void force_moment_lines(int unit, int surface, int point, int roller,
                        const std::array<double, 6>& f) {
  static constexpr std::string_view forces[3] = {"FX=", "FY=", "FZ="};
  static constexpr std::string_view moments[3] = {"MX=", "MY=", "MZ="};
  for (int k = 0; k < 3; ++k) {
    Line ln;
    // Surface and point stand on the first of the three lines only. Roller 0 leaves the roller
    // column blank, which is how the resultants are printed.
    if (k == 0) {
      ln.T(6).I(surface, 4).T(15).I(point, 4);
      if (roller > 0) ln.T(24).I(roller, 4);
    }
    ln.T(34).A(forces[k]).E(f[static_cast<std::size_t>(k)], 15, 5);
    ln.T(57).A(moments[k]).E(f[static_cast<std::size_t>(k) + 3], 15, 5);
    put(unit, ln);
  }
  unit_write(unit, "");
}

}  // namespace

void PRDICO(int ISTEP, int NNODIS, std::span<const std::int32_t> MPAR,
            std::span<const double> DISTOT, std::span<const double> COODEF, int unit, int& IERR) {
  IERR = 0;
  // NNODIS is also the number of DISTOT words per node. The cosines reach offset 11 of a node's
  // record, so a value other than 3 must be at least 12.
  const bool cosines = NNODIS != 3;
  box(unit, cosines ? 30 : 16,
      {"!  NODAL DISPLACEMENTS              !", "!  AND COORDINATES                  !"}, ISTEP);
  unit_write_empty(unit, 3);
  put(unit, Line().T(17).A("NOTE! THE TRANSLATIONS ARE GIVEN RELATIVE"));
  put(unit, Line().T(23).A("TO THE STRESSFREE CONFIGURATION"));
  unit_write_empty(unit, 3);
  if (cosines) {
    put(unit, Line().T(62).A("DIRECTION COSINES FOR NODAL POINT COORDINATE"));
    put(unit, Line().T(6).A("NODE").T(62).A("SYSTEM : NODAL COORDINATE SYSTEM ="));
    put(unit, Line()
                  .T(5)
                  .A("NUMBER")
                  .T(19)
                  .A("TRANSLATIONS")
                  .T(41)
                  .A("COORDINATES")
                  .T(62)
                  .A("T * GLOBAL COORDINATE SYSTEM"));
  } else {
    put(unit, Line().T(6).A("NODE"));
    put(unit, Line().T(5).A("NUMBER").T(19).A("TRANSLATIONS").T(41).A("COORDINATES"));
  }
  static constexpr std::string_view disp[3] = {"UX= ", "UY= ", "UZ= "};
  static constexpr std::string_view coor[3] = {"XCO= ", "YCO= ", "ZCO= "};
  const int NNOD = MPAR[0];
  const std::size_t nd = static_cast<std::size_t>(NNODIS);
  for (int n = 1; n <= NNOD; ++n) {
    const std::size_t d = nd * static_cast<std::size_t>(n - 1);
    const std::size_t c = 3 * static_cast<std::size_t>(n - 1);
    for (std::size_t i = 0; i < 3; ++i) {
      Line ln;
      // A node takes three lines, one per direction, and its number stands on the first.
      if (i == 0) ln.T(5).I(n, 4);
      ln.T(17).A(disp[i]).PE(DISTOT[d + i], 12, 5);
      ln.T(38).A(coor[i]).PE(COODEF[c + i], 12, 5);
      if (cosines) {
        // Row i of T: DISTOT words 3+i, 6+i, 9+i.
        ln.T(60);
        // T is stored by columns and printed by rows, hence the step of 3. For i = 1 the offsets
        // within the record are 4, 7 and 10.
        for (std::size_t j = 0; j < 3; ++j) ln.PE(DISTOT[d + 3 + i + 3 * j], 15, 5);
      }
      put(unit, ln);
    }
    unit_write(unit, "");
  }
}

void PRPIPC(int NELSTR, int /*unused1*/, int unused2, int NPIPE,
            std::span<const std::int32_t> PAIRS, std::span<const std::int32_t> ENTRIES,
            std::span<const double> AELRES, int unit) {
  if (NPIPE <= 0) return;
  unit_write_empty(unit, 2);
  put(unit, Line().X(7).A("STATIC CONTACT FORCES"));
  put(unit, Line().X(7).A(std::string(21, '-')));
  put(unit, Line().X(7).A("Contact forces between Pipe-in-Pipe pairs"));
  put(unit, Line().X(7).A(std::string(41, '-')));
  put(unit, Line()
                .X(7)
                .A("The results are presented pair by pair with ")
                .A("reference to global line identifier,"));
  put(unit, Line().X(7).A("local segment within line and local node within ").A("the segment."));
  put(unit, Line()
                .X(7)
                .A("The contact forces refer to the master pipe and ")
                .A("forces are presented in the actual "));
  put(unit, Line().X(7).A("element end system (reference frame)"));
  for (int p = 1; p <= NPIPE; ++p) {
    const std::size_t row = 12 * static_cast<std::size_t>(p - 1);
    // Word 3 of the pair's record is the number of entries and word 5 the one-based number of its
    // first entry. For pair 2 these are PAIRS[14] and PAIRS[16].
    PRPIPP(p, NELSTR, unused2, PAIRS[row + 2], PAIRS[row + 4], ENTRIES, AELRES, unit);
  }
}

void PRPIPP(int IPAIR, int NELSTR, int /*unused*/, int NENTRY, int FIRST,
            std::span<const std::int32_t> ENTRIES, std::span<const double> AELRES, int unit) {
  unit_write_empty(unit, 2);
  put(unit, Line().X(7).A("Pipe-in-pipe pair number:").I(IPAIR, 6));
  unit_write(unit, "");
  Line head;
  head.X(3).A("line  segm  node    FX");
  for (const std::string_view s : {"FY", "FZ", "MX", "MY", "MZ"}) head.X(12).A(s);
  put(unit, head);
  put(unit, Line().X(3).A(" id    no    no"));
  // Entries are numbered from one and those of a pair follow one another. NENTRY = 0 leaves just
  // the heading of the table.
  for (int k = FIRST; k < FIRST + NENTRY; ++k) {
    const std::size_t e = 7 * static_cast<std::size_t>(k - 1);
    // The first word of an entry is an element number, and AELRES starts with element NELSTR + 1.
    // With NELSTR = 100, element 103 begins at offset 24.
    const std::size_t r = 12 * static_cast<std::size_t>(ENTRIES[e] - NELSTR - 1);
    Line ln;
    ln.X(1).I(ENTRIES[e + 4], 5).I(ENTRIES[e + 5], 6).I(ENTRIES[e + 6], 6);
    // Only the first six of the element's twelve words are printed, in the order of the heading.
    for (std::size_t w = 0; w < 6; ++w) ln.G(AELRES[r + w], 14, 5);
    put(unit, ln);
  }
}

void PRROLC(int ISTEP, std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> MCNTCE, std::span<const std::int32_t> LCNTCE,
            std::span<const std::int32_t> IPCNTY, std::span<const std::int32_t> ICNTCT,
            std::span<const float> CNTRES, int unit, int& IERR) {
  IERR = 0;
  if (KEYPAR[59] == 0) return;
  const ContactPoints points{KEYPAR, IASEDA, MCNTCE, LCNTCE, IPCNTY, ICNTCT};
  auto entry = [&](std::size_t r, std::size_t k) { return static_cast<double>(CNTRES[6 * r + k]); };

  // Forces of each roller.
  box(unit, 30, {"!  CONTACT FORCES                   !"}, ISTEP);
  unit_write_empty(unit, 3);
  put(unit, Line().T(17).A("NOTE! THE CONTACT FORCES ARE GIVEN RELATIVE"));
  put(unit, Line().T(23).A("TO THE CONTACT SURFACE"));
  unit_write_empty(unit, 3);
  put(unit,
      Line().T(6).A("CONTACT").T(15).A("CONTACT").T(24).A("ROLLER").T(37).A("CONTACT").T(60).A(
          "CONTACT"));
  put(unit, Line().T(6).A("SURFACE").T(16).A("POINT").T(24).A("NUMBER").T(38).A("FORCE").T(60).A(
                "MOMENT"));
  // The running entry number lives outside the visitor because it goes on over points and
  // surfaces. Points with 2, 0 and 3 rollers use entries 0 to 1, none, and 2 to 4.
  std::size_t r = 0;
  points.each([&](int i, int j, int c, int m) {
    if (c == 0) {
      put(unit, Line().T(6).I(i, 4).T(15).I(j, 4).T(24).A("NO ROLLERS AT THIS CONTACT POINT"));
      unit_write(unit, "");
      return;
    }
    for (int h = 1; h <= m; ++h, ++r) {
      std::array<double, 6> f;
      for (std::size_t k = 0; k < 6; ++k) f[k] = entry(r, k);
      force_moment_lines(unit, i, j, h, f);
    }
  });

  // Resultants per contact point.
  box(unit, 30, {"!  CONTACT FORCE RESULTANT          !"}, ISTEP);
  unit_write_empty(unit, 3);
  put(unit, Line().T(17).A("NOTE! THE CONTACT FORCE RESULTANTS ARE "));
  put(unit, Line().T(23).A("GIVEN RELATIVE TO THE CONTACT SURFACE"));
  unit_write_empty(unit, 3);
  put(unit, Line().T(6).A("CONTACT").T(15).A("CONTACT").T(37).A("CONTACT").T(60).A("CONTACT"));
  put(unit, Line().T(6).A("SURFACE").T(16).A("POINT").T(38).A("FORCE").T(60).A("MOMENT"));
  // The second pass starts again at the first entry; without the reset it would go on behind the
  // last roller.
  r = 0;
  points.each([&](int i, int j, int c, int m) {
    if (c == 0) {
      put(unit, Line().T(6).I(i, 4).T(15).I(j, 4).T(34).A("NO ROLLERS AT THIS CONTACT POINT"));
      unit_write(unit, "");
      return;
    }
    // Sums of single-precision entries, formed in single precision.
    std::array<float, 6> sum{};
    for (int h = 1; h <= m; ++h, ++r) {
      for (std::size_t k = 0; k < 6; ++k) sum[k] += CNTRES[6 * r + k];
    }
    std::array<double, 6> f;
    // The sums are widened only after the last addition, for the print.
    for (std::size_t k = 0; k < 6; ++k) f[k] = sum[k];
    force_moment_lines(unit, i, j, 0, f);
  });
}

}  // namespace tendra
