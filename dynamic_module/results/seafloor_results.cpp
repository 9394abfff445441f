/*
 * Writes the seafloor contact statistics as keyword blocks of headed value rows to one output
 * unit, plus a counter trace on the print unit. PRIBOT wraps the caller's arrays in one
 * SeafloorModel of one-based views and hands it to the block writers in a fixed order. The trace
 * step comes first because it also widens the envelopes in SOIL, which the line blocks print last.
 * The writers share the contact counters and the element-to-soil-point mapping, and skip elements
 * without soil points.
 */
#include "dynamic_module/results/seafloor_results.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/one_based.h"
#include "base/units.h"
#include "database/dms_messages.h"

namespace tendra {

namespace {

constexpr int kSeafloorSegmentWords = 15;    // MSOPT words per segment
constexpr int kSeafloorProfileValues = 650;  // SOIPAR values per segment
constexpr int kSeafloorProfileStart = 51;    // first value of the trench profile
constexpr int kSeafloorPointValues = 33;     // soil point record length
// Three kinds (displacement, stiffness, force) times three directions; seafloor_line_blocks builds
// the same nine in the same order, so the two must change together.
constexpr int kSeafloorEnvelopes = 9;        // quantities with minimum and maximum

// One REAL item of a list-directed line as gfortran writes it: a blank, then
// 16 columns with 9 significant digits; fixed form from 0.1 up to 1e9 (then
// four blanks where the exponent would stand), else d.dddddddde+dd.
std::string seafloor_list_real(float v) {
  const auto right = [](const std::string& s, std::size_t w) {
    return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
  };
  char buf[64];
  // Nine significant digits; the exponent is read back from this rounded text, so digits and
  // exponent always agree.
  std::snprintf(buf, sizeof buf, "%.8e", static_cast<double>(v));
  const std::string e(buf);
  const std::size_t epos = e.find('e');
  // For an infinite value or NaN the text has no 'e': epos + 1 wraps to 0, atoi finds no number
  // and returns 0, and the fixed form prints the word itself.
  const int exp10 = v == 0.0f ? 0 : std::atoi(e.c_str() + epos + 1);
  if (exp10 >= -1 && exp10 <= 8) {
    // The decimals shrink as the exponent grows, keeping nine significant digits: 0.25 (exponent
    // -1) gets 9 decimals, 0.250000000, while a value with exponent 8 gets none and '#' still
    // keeps its decimal point.
    std::snprintf(buf, sizeof buf, "%#.*f", 8 - exp10, static_cast<double>(v));
    return " " + right(buf, 12) + "    ";
  }
  // Outside the fixed range the exponent is rebuilt with a capital E: 0.0009765625 becomes
  // 9.76562500E-04, padded to 16 columns.
  std::snprintf(buf, sizeof buf, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
  return " " + right(e.substr(0, epos) + buf, 16);
}

// Relative time in contact; a point never evaluated has none.
float seafloor_occurrence(int c1, int c2) {
  // 30 steps in contact and 10 free give 0.75; the test on the sum avoids 0 / 0.
  return c1 + c2 > 0 ? static_cast<float>(c1) / static_cast<float>(c1 + c2) : 0.0f;
}

// The arrays of the model as one-based views, and what PRIBOT asks of them.
struct SeafloorModel {
  f1view<const std::int32_t> istbot, msopt, ipscp, iaseda, linfem, iasnc, mpmnpc, mnpc;
  f1view<const float> soipar;
  // The only writable view: changes made through it reach the caller's SOIL even though the model
  // is passed as const.
  f1view<double> soil;
  f1view<const double> coodef;

  int c1(int p) const { return istbot(1, p); }
  int c2(int p) const { return istbot(2, p); }
  // Soil points per element of element k's segment (0 for none).
  int points(int k) const {
    // The segment number is tested before it is used as an index, since 0 would point ahead of the
    // first column of msopt.
    const int s = iasnc(k);
    return s > 0 ? msopt(1, s) : 0;
  }
  // An element with soil points: its segment gives n > 0 and it has a first
  // soil point.
  bool has_points(int k) const { return points(k) > 0 && ipscp(k) > 0; }
  // Lets a writer drop a whole line before its heading is out; an empty element range (last below
  // first) gives false.
  bool line_has_points(int l) const {
    for (int k = linfem(1, l); k <= linfem(2, l); ++k) {
      if (has_points(k)) return true;
    }
    return false;
  }
};

// The six heading lines of a block; `text` is the MATRIX and TITLE text.
void seafloor_result_heading(int kvx, const std::string& text, std::string_view subtitle,
                             const std::string& xlabel, const std::string& ylabel,
                             std::string_view legends) {
  unit_write(kvx, "MATRIX    " + text);
  unit_write(kvx, "TITLE     " + text);
  unit_write(kvx, "SUBTITLE  " + std::string(subtitle));
  unit_write(kvx, "XLABEL    " + xlabel);
  unit_write(kvx, "YLABEL    " + ylabel);
  unit_write(kvx, "LEGENDS   " + std::string(legends));
}

// One value row of a block; `first` selects the VALUES keyword.
template <std::size_t N>
void seafloor_result_row(int kvx, bool first, const std::array<double, N>& v) {
  Line ln;
  // Both alternatives are 10 characters wide, so the values of later rows stand under those of the
  // first.
  ln.A(first ? "VALUES    " : "          ");
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) ln.X(1);
    ln.PE(v[i], 14, 6);
  }
  unit_write(kvx, ln.str());
}

std::string seafloor_numbered(std::string_view text, int n) {
  return Line().A(text).I(n, 4).str();
}

// Counter trace on the print unit; widens the envelopes of every point that
// was free in at least one step so that they hold 0.
void seafloor_trace_and_widen(const SeafloorModel& m, int nelem, int unit) {
  unit_write(unit, " PRIBOT: ISTBOT:");
  for (int k = 1; k <= nelem; ++k) {
    if (!m.has_points(k)) continue;
    const int n = m.points(k);
    for (int j = 1; j <= n; ++j) {
      // The points of an element are numbered consecutively: with first point 21 and n = 5 they
      // are 21 to 25.
      const int p = m.ipscp(k) + j - 1;
      unit_write(unit, Line().I(k, 12).I(j, 12).I(m.c1(p), 12).I(m.c2(p), 12).str() +
                           seafloor_list_real(seafloor_occurrence(m.c1(p), m.c2(p))));
      // A point in contact at every step, or never evaluated, keeps its envelopes unchanged.
      if (m.c2(p) <= 0) continue;
      for (int q = 0; q < kSeafloorEnvelopes; ++q) {
        // Quantity q has its minimum and maximum in values 3q + 5 and 3q + 6, from 5 and 6 for q =
        // 0 to 29 and 30 for q = 8. A pair 0.2, 0.5 becomes 0, 0.5 and a pair -3, -1 becomes -3,
        // 0; repeating the step changes nothing more.
        double& lo = m.soil(3 * q + 5, p);
        double& hi = m.soil(3 * q + 6, p);
        if (lo > 0.0) lo = 0.0;
        if (hi < 0.0) hi = 0.0;
      }
    }
  }
}

void seafloor_occurrence_block(const SeafloorModel& m, int nsoil, int kvx, const std::string& L) {
  seafloor_result_heading(kvx, "Seafloor contact", "from dynamic analysis",
                          "Line length [" + L + "]", "Relative occurrence [-]",
                          "'COORD' 'CONTACT' ");
  // Runs over all soil points without regard to lines or elements; a point never evaluated is
  // listed with occurrence 0.
  for (int p = 1; p <= nsoil; ++p) {
    seafloor_result_row<2>(
        kvx, p == 1, {m.soil(1, p), static_cast<double>(seafloor_occurrence(m.c1(p), m.c2(p)))});
  }
}

void seafloor_configuration_blocks(const SeafloorModel& m, int nlin, int kvx,
                                   const std::string& L) {
  struct Plane {
    const char* name;
    int a, b;  // coordinates of the plane's first and second axis (1 X, 2 Y, 3 Z)
  };
  static constexpr Plane kPlanes[] = {{"XZ", 1, 3}, {"YZ", 2, 3}, {"XY", 1, 2}};
  static constexpr const char* kClasses[] = {
      "Constant seafloor contact", "Intermittent seafloor contact", "No seafloor contact"};
  // Class 0 constant, 1 intermittent, 2 none; -1 never evaluated.
  const auto contact_class = [&m](int p) {
    // With counters (5, 0) the class is 0, with (5, 3) it is 1 and with (0, 3) it is 2; (0, 0)
    // gives -1, which matches no class of the loop below, so such a point is never plotted.
    if (m.c1(p) > 0) return m.c2(p) > 0 ? 1 : 0;
    return m.c2(p) > 0 ? 2 : -1;
  };
  for (const Plane& pl : kPlanes) {
    const std::string axis_a(1, "XYZ"[pl.a - 1]), axis_b(1, "XYZ"[pl.b - 1]);
    for (int c = 0; c < 3; ++c) {
      for (int l = 1; l <= nlin; ++l) {
        // The heading waits for the first matching point, so a combination of plane, class and
        // line without points leaves no block.
        bool first = true;
        for (int k = m.linfem(1, l); k <= m.linfem(2, l); ++k) {
          if (!m.has_points(k)) continue;
          const int n = m.points(k);
          // mpmnpc gives the position of the element's first end node in mnpc; the second node
          // follows directly.
          const int na = m.mnpc(m.mpmnpc(k)), nb = m.mnpc(m.mpmnpc(k) + 1);
          for (int j = 1; j <= n; ++j) {
            if (contact_class(m.ipscp(k) + j - 1) != c) continue;
            if (first) {
              seafloor_result_heading(
                  kvx, seafloor_numbered(std::string(kClasses[c]) + " - " + pl.name + ", line", l),
                  "from dynamic analysis", axis_a + "-coordinate [" + L + "]",
                  axis_b + "-coordinate [" + L + "]",
                  "' " + axis_a + " ' ' " + std::string(pl.name) + " ' ");
            }
            // The points lie evenly spaced on the chord from end 1 to end 2.
            const auto along = [&](int x) {
              const double xa = m.coodef(x, na), xb = m.coodef(x, nb);
              // With n = 5, point j = 2 lies at (3 xa + xb) / 4; a single point is put at end 1,
              // which also avoids dividing by n - 1 = 0.
              return n > 1 ? ((n - j) * xa + (j - 1) * xb) / (n - 1) : xa;
            };
            seafloor_result_row<2>(kvx, first, {along(pl.a), along(pl.b)});
            first = false;
          }
        }
      }
    }
  }
}

void seafloor_trench_profiles(const SeafloorModel& m, int nseg, int kvx, const std::string& L) {
  for (int s = 1; s <= nseg; ++s) {
    const int npt = m.msopt(4, s);
    // A segment is skipped when it has no profile points or when the element named by its second
    // iaseda word has no first soil point.
    if (npt <= 0 || m.ipscp(m.iaseda(2, s)) <= 0) continue;
    seafloor_result_heading(kvx, seafloor_numbered("Initial trench values - segment", s),
                            "(from array SOIPAR)", "Line length [" + L + "]", "[" + L + "]",
                            "'COORD' 'DEPTH' 'WIDTH' ");
    for (int i = 1; i <= npt; ++i) {
      // Each profile point takes three values: 51 to 53 for i = 1, 54 to 56 for i = 2. Values 51
      // to 650 hold 200 such triples, so npt must not exceed 200.
      const int v = kSeafloorProfileStart + 3 * (i - 1);
      seafloor_result_row<3>(
          kvx, i == 1,
          {static_cast<double>(m.soipar(v, s)), -static_cast<double>(m.soipar(v + 1, s)),
           static_cast<double>(m.soipar(v + 2, s))});
    }
  }
}

void seafloor_line_blocks(const SeafloorModel& m, int nlin, int kvx, const std::string& L,
                          const std::string& F) {
  struct Quantity {
    std::string text, subtitle, ylabel, legends;
    int lo;  // record value of the first of the pair; the second follows it
  };
  std::vector<Quantity> quantities{
      {"Trench values, line", "Initial and final", "[" + L + "]", "'COORD' 'INITIAL' 'FINAL' ", 2}};
  static constexpr const char* kDirections[] = {"Axial", "Lateral", "Vertical"};
  const std::string kinds[3][2] = {{" displacements, line", "Displacement [" + L + "]"},
                                   {" soil stiffness, line", "Stiffness [" + F + "/" + L + "^2]"},
                                   {" soil force, line", "Force [" + F + "/" + L + "]"}};
  for (int kind = 0; kind < 3; ++kind) {
    for (int d = 0; d < 3; ++d) {
      const int q = 3 * kind + d;
      // The value index follows the same layout as the widening: vertical stiffness has kind 1 and
      // d = 2, so q = 5 and the pair is values 20 and 21.
      quantities.push_back({std::string(kDirections[d]) + kinds[kind][0], "from dynamic analysis",
                            kinds[kind][1], "'COORD' 'MIN' 'MAX' ", 3 * q + 5});
    }
  }
  for (const Quantity& qu : quantities) {
    for (int l = 1; l <= nlin; ++l) {
      // Tested before the heading, so that each heading written here is followed by at least one
      // row.
      if (!m.line_has_points(l)) continue;
      seafloor_result_heading(kvx, seafloor_numbered(qu.text, l), qu.subtitle,
                              "Line length [" + L + "]", qu.ylabel, qu.legends);
      bool first = true;
      for (int k = m.linfem(1, l); k <= m.linfem(2, l); ++k) {
        if (!m.has_points(k)) continue;
        for (int j = 1; j <= m.points(k); ++j) {
          const int p = m.ipscp(k) + j - 1;
          // The flag lives across the elements of the line, so VALUES appears once per block and
          // not once per element.
          seafloor_result_row<3>(kvx, first,
                                 {m.soil(1, p), m.soil(qu.lo, p), m.soil(qu.lo + 1, p)});
          first = false;
        }
      }
    }
  }
}

}  // namespace

void PRIBOT(std::span<const std::int32_t> ISTBOT, std::span<const std::int32_t> MSOPT,
            std::span<const std::int32_t> IPSCP, std::span<const float> SOIPAR, int NSEG,
            std::span<const std::int32_t> IASEDA, int NWSEG, std::span<double> SOIL, int NSOIL,
            std::span<const double> COODEF, int, int NELEM, int NLIN,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC, int unit,
            int& IERR) {
  IERR = 0;
  unit_write(unit, " PRIBOT: Entering routine");
  const int kvx = INSPAR(64);
  std::array<std::string, 4> names;
  int status = 0;
  SAVUNI(names, 2, unit, status);
  // L is copied out before the second SAVUNI call, which reuses names.
  const std::string L = names[0].substr(0, LSTNBL(names[0]));
  SAVUNI(names, 4, unit, status);
  const std::string F = names[0].substr(0, LSTNBL(names[0]));

  // The initialisers go by position and must follow the member order; the first eight views share
  // one type, so a swap among them would still compile.
  const SeafloorModel m{
      f1view<const std::int32_t>(ISTBOT, 3),
      f1view<const std::int32_t>(MSOPT, kSeafloorSegmentWords),
      f1view<const std::int32_t>(IPSCP),
      f1view<const std::int32_t>(IASEDA, NWSEG),
      f1view<const std::int32_t>(LINFEM, 2),
      f1view<const std::int32_t>(IASNC),
      f1view<const std::int32_t>(MPMNPC),
      f1view<const std::int32_t>(MNPC),
      f1view<const float>(SOIPAR, kSeafloorProfileValues),
      f1view<double>(SOIL, kSeafloorPointValues),
      f1view<const double>(COODEF, 3),
  };
  // Must run before seafloor_line_blocks, which would otherwise print envelopes that leave out the
  // zero of the free steps.
  seafloor_trace_and_widen(m, NELEM, unit);
  seafloor_occurrence_block(m, NSOIL, kvx, L);
  seafloor_configuration_blocks(m, NLIN, kvx, L);
  seafloor_trench_profiles(m, NSEG, kvx, L);
  seafloor_line_blocks(m, NLIN, kvx, L, F);
}

}  // namespace tendra
