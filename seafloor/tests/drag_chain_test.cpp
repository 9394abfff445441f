// Drag chain against the closed-form catenary with seabed friction: reach,
// suspended and friction lengths, touchdown tension, the points of the
// table, the hanging and sliding states, the tangent, the failures and the
// result print.
#include "seafloor/drag_chain.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/dms_messages.h"
#include "seafloor/drag_chain_print.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::drag_chain_test {
namespace {

constexpr int kUnit = 86;
using test::Dense;

// A chain heaped under its node at (x0, y0), as the static analysis sets it up.
Dense make_record(double lc, double lw, double w, double ww, double mu, int np, int node,
                  double x0, double y0) {
  Dense r(16 + 3 * static_cast<std::size_t>(np), 0.0);
  const double ds = (lc + lw) / (np - 1);
  r[0] = lc, r[1] = lw, r[2] = w, r[3] = ww, r[4] = mu;
  r[9] = np + 0.5;
  r[10] = ds;
  r[11] = node;
  r[13] = x0, r[14] = y0, r[15] = ds / 2;
  for (int i = 0; i < np; ++i) {
    r[16 + i] = x0;
    r[16 + np + i] = y0;
    r[16 + 2 * np + i] = i * ds;
  }
  return r;
}

// Radius A of the catenary with friction that reaches D at height H.
double reach_radius(double D, double H, double mu) {
  double lo = 1e-9, hi = 1e9;
  for (int i = 0; i < 300; ++i) {
    const double a = std::sqrt(lo * hi);
    const double r = a * std::acosh(1 + H / a) + a / mu;
    (r < D ? lo : hi) = a;
  }
  return std::sqrt(lo * hi);
}

struct Eval {
  std::array<double, 3> f{};
  std::array<double, 2> p{};
  double lact = 0;
  Dense table;
  int ierr = 9;
  std::vector<std::string> lines;
};

Eval evaluate(Dense& rec, std::array<double, 3> x, double zb, int upd, int prt) {
  Eval e;
  e.table.assign(3 * 101, 0.0);
  UnitCapture out(kUnit);
  DCEFOR(x, zb, upd, prt, rec, e.f, e.p, e.lact, e.table, kUnit, e.ierr);
  e.lines = out.lines();
  return e;
}

TEST(Dcecat, ReachMatchesTheCatenaryWithFriction) {
  struct Case {
    double a, h, mu;
  };
  // v = 1 + H/A on both sides of the start switch at 1.125.
  for (const Case c : {Case{100, 5, 0.5}, Case{100, 12, 0.8}, Case{20, 60, 1.0},
                       Case{3, 250, 0.3}, Case{500, 40, 2.0}}) {
    const double ls = std::sqrt(c.h * c.h + 2 * c.a * c.h);
    const double s = ls + c.a / c.mu;
    double e = 0, a = 0, r = 0;
    int ierr = 4;
    DCECAT(10, 0, c.h, 0, 0, c.mu, s, e, a, r, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(a, c.a, 1e-9 * c.a);
    const double want = c.a * std::acosh(1 + c.h / c.a) + c.a / c.mu;
    EXPECT_NEAR(r, want, 1e-8 * want) << c.a << " " << c.h;
    EXPECT_NEAR(e, 10 - r, 1e-8 * want);
  }
  // No more chain than the height: no catenary, no reach.
  double e = 0, a = 0, r = 0;
  int ierr = 0;
  DCECAT(3, 4, 50, 0, 0, 0.6, 50, e, a, r, kUnit, ierr);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(r, 0.0);
  EXPECT_DOUBLE_EQ(e, 5.0);
}

TEST(Dcefor, DraggedChainAgreesWithTheClosedForm) {
  // 300 of chain, w = 2, mu = 0.7, node 40 above the seafloor, moved 150
  // away from the heap.
  const double w = 2, mu = 0.7, h = 40, d = 150, zb = -100;
  Dense rec = make_record(300, 0, w, 0, mu, 31, 1, 0, 0);
  const std::array<double, 3> x{d * 0.6, d * 0.8, zb + h};
  const Eval e = evaluate(rec, x, zb, 1, 0);
  ASSERT_EQ(e.ierr, 0);
  const double a = reach_radius(d, h, mu);
  const double ls = std::sqrt(h * h + 2 * a * h);
  // Bisection to (300 - 40) / 2^20 in the active length.
  EXPECT_NEAR(e.lact, ls + a / mu, 1e-3);
  EXPECT_NEAR(std::hypot(e.f[0], e.f[1]), w * a, 1e-4 * w * a);  // touchdown tension
  EXPECT_NEAR(e.f[0] / e.f[1], 0.75, 1e-9);
  EXPECT_NEAR(e.f[2], w * ls, 1e-4 * w * ls);  // the suspended weight
  EXPECT_NEAR(std::fabs(drag_chain_last_mismatch()), 0.0, 1e-3);
  // The radius and reach of the active length found.
  double e_last = 0, al = 0, rl = 0;
  int ierr = 0;
  DCECAT(0, 0, h, 0, 0, mu, e.lact, e_last, al, rl, kUnit, ierr);
  // Without cable F_z is w LS exactly, with LS = LACT - A/mu.
  EXPECT_DOUBLE_EQ(e.f[2], w * (e.lact - al / mu));
  // The stored far end lies the reach away from the node, along the pull.
  const double xe = rec[13], ye = rec[14];
  EXPECT_NEAR(std::hypot(x[0] - xe, x[1] - ye), d, 1e-3);
  EXPECT_DOUBLE_EQ(rec[15], e.lact);
  // The far end of the chain stays on the heap.
  EXPECT_EQ(e.p[0], 0.0);
  EXPECT_EQ(e.p[1], 0.0);

  // The point table lies on the catenary: with t the catenary parameter of
  // the horizontal distance from the touchdown point, z - ZB = A (cosh t - 1)
  // and the arc length above the touchdown point is A sinh t. The stored
  // state of a copy is that of the printed evaluation.
  Dense copy = rec;
  const Eval t = evaluate(copy, x, zb, 1, 1);
  ASSERT_EQ(t.ierr, 0);
  DCECAT(0, 0, h, 0, 0, mu, t.lact, e_last, al, rl, kUnit, ierr);
  const double cx = (x[0] - copy[13]) / rl, cy = (x[1] - copy[14]) / rl;
  const double tdx = copy[13] + al / mu * cx, tdy = copy[14] + al / mu * cy;
  const double ls_t = t.lact - al / mu;
  int catenary = 0;
  for (int i = 0; i < 31; ++i) {
    const std::string& line = t.lines[i];
    if (line.substr(line.size() - 8) != "Catenary") continue;
    ++catenary;
    const double par =
        ((t.table[3 * i] - tdx) * cx + (t.table[3 * i + 1] - tdy) * cy) / (al * (cx * cx + cy * cy));
    EXPECT_NEAR(t.table[3 * i + 2] - zb, al * (std::cosh(par) - 1), 1e-9) << i;
    EXPECT_NEAR(ls_t - 10.0 * i, al * std::sinh(par), 1e-9) << i;
  }
  EXPECT_GE(catenary, 3);
  // The top of the chain is at the node.
  EXPECT_NEAR(t.table[2], x[2], 1e-9);
  EXPECT_NEAR(t.table[0], x[0], 1e-3);
  // The print leaves the lay as it was.
  const Dense before = rec;
  evaluate(rec, x, zb, 0, 1);
  EXPECT_EQ(rec, before);
}

TEST(Dcefor, HangingSlackAndSlidingStates) {
  const double w = 3, ww = 1, lc = 80, lw = 20, zb = -200;
  {
    // Hanging free: the whole weight, cable at its own weight.
    Dense rec = make_record(lc, lw, w, ww, 0.5, 11, 1, 5, 6);
    const Eval e = evaluate(rec, {40, 50, zb + 100}, zb, 1, 0);
    EXPECT_EQ(e.f, (std::array<double, 3>{0, 0, w * 100 - (w - ww) * lw}));
    EXPECT_EQ(e.lact, 100.0);
    for (int i = 0; i < 11; ++i) {
      EXPECT_EQ(rec[16 + i], 40.0);
      EXPECT_EQ(rec[27 + i], 50.0);
    }
    // Its points hang on the vertical through the node, S_i below it.
    const Eval t = evaluate(rec, {40, 50, zb + 130}, zb, 0, 1);
    for (int i = 0; i < 11; ++i) {
      EXPECT_EQ(t.table[3 * i], 40.0);
      EXPECT_NEAR(t.table[3 * i + 2], zb + 130 - 10.0 * i, 1e-12);
    }
  }
  {
    // Fresh chain under an unmoved node: slack and vertical.
    Dense rec = make_record(lc, lw, w, ww, 0.5, 11, 1, 5, 6);
    const Eval e = evaluate(rec, {5, 6, zb + 30}, zb, 0, 0);
    EXPECT_EQ(e.lact, 30.0);
    EXPECT_EQ(e.f, (std::array<double, 3>{0, 0, w * 30 - (w - ww) * lw}));
  }
  {
    // Pulled beyond the reach of the whole chain: everything slides towards
    // the node.
    Dense rec = make_record(lc, lw, w, ww, 0.5, 11, 1, 5, 6);
    const Eval e = evaluate(rec, {5 + 300, 6 - 400, zb + 30}, zb, 1, 0);
    EXPECT_EQ(e.lact, 100.0);
    EXPECT_NEAR(e.f[0] / std::hypot(e.f[0], e.f[1]), 0.6, 1e-12);
    EXPECT_NEAR(e.f[1] / std::hypot(e.f[0], e.f[1]), -0.8, 1e-12);
    double ee = 0, a = 0, r = 0;
    int ierr = 0;
    DCECAT(0, 0, 30, 0, 0, 0.5, 100, ee, a, r, kUnit, ierr);
    EXPECT_NEAR(std::hypot(e.f[0], e.f[1]), w * a, 1e-9);
    EXPECT_NEAR(e.f[2], w * (100 - a / 0.5) - (w - ww) * lw, 1e-9);
    // The far end has followed: reach r behind the node.
    EXPECT_NEAR(std::hypot(rec[13] - 305, rec[14] + 394), r, 1e-9);
  }
}

TEST(Dcemat, TangentIsSymmetricAndMatchesAFinerDifference) {
  Dense rec = make_record(300, 50, 2, 0.5, 0.7, 36, 1, 0, 0);
  // Lay the chain out by dragging it once.
  evaluate(rec, {120, 40, -60}, -100, 1, 0);
  const Dense laid = rec;
  const std::array<double, 3> x{125, 38, -58};
  std::array<double, 3> f{};
  std::array<double, 2> p{};
  std::array<double, 9> k{}, k2{}, k3{};
  k2.fill(5), k3.fill(5);
  Dense table(3 * 36);
  int ierr = 3;
  DCEMAT(x, -100, 0, 0, rec, p, f, k, k2, k3, table, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(rec[12], -100.0);
  rec[12] = laid[12];
  EXPECT_EQ(rec, laid);  // the lay is unchanged
  EXPECT_EQ(k2, (std::array<double, 9>{}));
  EXPECT_EQ(k3, (std::array<double, 9>{}));
  // Half the step of the element; the 20 halvings of the bisection limit
  // the agreement to about half a percent.
  const double h = 5e-5 * 350;
  double scale = 0;
  for (double v : k) scale = std::max(scale, std::fabs(v));
  ASSERT_GT(scale, 0.0);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(k[i + 3 * j], k[j + 3 * i]);
  }
  // The symmetric finer difference.
  std::array<double, 9> d{};
  for (int j = 0; j < 3; ++j) {
    std::array<double, 3> xp = x, xm = x;
    xp[j] += h, xm[j] -= h;
    const Eval ep = evaluate(rec, xp, -100, 0, 0), em = evaluate(rec, xm, -100, 0, 0);
    for (int i = 0; i < 3; ++i) d[j + 3 * i] = (ep.f[i] - em.f[i]) / (2 * h);
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(k[i + 3 * j], 0.5 * (d[i + 3 * j] + d[j + 3 * i]), 1e-2 * scale) << i << j;
    }
  }
  // With the update flag the evaluation at x stores its lay.
  DCEMAT(x, -100, 1, 0, rec, p, f, k, k2, k3, table, kUnit, ierr);
  EXPECT_NE(rec, laid);
}

TEST(Dcefor, RefusedRecords) {
  struct Case {
    const char* name;
    int np;
    double mu;
    int ierr;
    std::string report;
    std::vector<std::string> message;
  };
  const std::vector<Case> cases = {
      {"100 points", 100, 0.5, 0, "", {}},
      {"101 points", 101, 0.5, -1, "7010 -1",
       {"", "   *** MAXIMUM NUMBER OF DRAG ANCHOR ELEMENT POINTS EXCEEDED ***",
        "       MAXIMUM   IS 100", "       SPECIFIED IS 101", ""}},
      {"one point", 1, 0.5, -1, "7020 -1",
       {"", "   *** TOO FEW DRAG ANCHOR ELEMENT POINTS ***", "       MINIMUM   IS   2",
        "       SPECIFIED IS   1", ""}},
      {"no friction", 11, 0.0, -1, "7030 -1",
       {"", "   *** DRAG CHAIN FRICTION COEFFICIENT MUST BE POSITIVE ***",
        "       SPECIFIED IS    0.000    ", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dense rec = make_record(100, 0, 1, 0, c.mu, std::max(c.np, 2), 1, 0, 0);
    rec[9] = c.np + 0.5;
    const Dense before = rec;
    const Eval e = evaluate(rec, {50, 0, -70}, -100, 1, 0);
    EXPECT_EQ(e.ierr, c.ierr);
    if (c.ierr == 0) continue;
    EXPECT_EQ(rec, before);
    EXPECT_EQ(test::last_report(e.lines), c.report);
    ASSERT_GE(e.lines.size(), c.message.size());
    EXPECT_EQ(std::vector<std::string>(e.lines.end() - c.message.size(), e.lines.end()),
              c.message);
  }
}

TEST(Dcefor, PointTableAndSummaryLines) {
  Dense rec = make_record(20, 0, 1, 0, 0.5, 3, 7, 1, 2);
  const Eval e = evaluate(rec, {1, 2, -70}, -100, 0, 1);
  EXPECT_EQ(e.lines, (std::vector<std::string>{
                         "        1              1.000          2.000        -70.000     Vertical",
                         "        2              1.000          2.000        -80.000     Vertical",
                         "        3              1.000          2.000        -90.000     Vertical",
                         "",
                         "   Total length                       :    20.000",
                         "   Catenary length                    :    20.000",
                         "   Active (catenary + friction) length:    20.000",
                         "   Directional cosines                :     0.000          0.000",
                         "   Radius at TDP for catenary         :     0.000",
                         "   Horisontal err. in catenary        : 0.000E+00",
                         "",
                         ""}));
}

// Values of the rows of one key-results block.
std::vector<std::array<double, 2>> block_rows(const std::vector<std::string>& lines,
                                              std::size_t first, int np) {
  std::vector<std::array<double, 2>> rows;
  for (int i = 0; i < np; ++i) {
    std::istringstream in(lines[first + i].substr(10));
    std::array<double, 2> r{};
    in >> r[0] >> r[1];
    rows.push_back(r);
  }
  return rows;
}

TEST(Dcepri, TablesAndPlotBlocks) {
  std::array<std::string, 4> names{"s", "m", "kg", "N"};
  int ierr = 0;
  SAVUNI(names, 0, kUnit, ierr);
  const int np = 6;
  Dense recs = make_record(50, 0, 2, 0, 0.6, np, 2, 0, 0);
  const Dense second = make_record(50, 0, 2, 0, 0.6, np, 1, 10, 10);
  recs.insert(recs.end(), second.begin(), second.end());
  recs[12] = -100;
  recs[16 + 3 * np + 12] = -100;
  const Dense coord{10, 10, -80, 30, 0, -75};
  const int lrec = 16 + 3 * np;
  for (const int iptab : {0, 1}) {
    SCOPED_TRACE(iptab);
    UnitCapture out(kUnit);
    UnitCapture kvx(66);
    DCEPRI(0, 3, iptab, 1, 1, recs, lrec, 2, np, coord, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    const std::vector<std::string> lines = out.lines();
    int headings = 0;
    for (const std::string& l : lines) headings += l.find("Refernce") != std::string::npos;
    EXPECT_EQ(headings, iptab == 1 ? 2 : 1);
    const std::vector<std::string> plot = kvx.lines();
    ASSERT_EQ(plot.size(), 2u * 3 * (6 + np));
    EXPECT_EQ(plot[0], "MATRIX    Static XZ config., drag chain   1 / step    3");
    EXPECT_EQ(plot[1], "TITLE     Static XZ config., drag chain   1");
    EXPECT_EQ(plot[2], "SUBTITLE  After load step   3");
    EXPECT_EQ(plot[3], "XLABEL    X-coordinate [m]");
    EXPECT_EQ(plot[4], "YLABEL    Z-coordinate [m]");
    EXPECT_EQ(plot[5], "LEGENDS   'X' 'XZ' ");
    EXPECT_EQ(plot[6].substr(0, 10), "VALUES    ");
    EXPECT_EQ(plot[7].substr(0, 10), "          ");
    EXPECT_EQ(plot[12 + 5], "LEGENDS   'Y' 'YZ' ");
    EXPECT_EQ(plot[24 + 5], "LEGENDS   'X' 'XY' ");
    // The blocks read back equal the point table of the chain's state.
    Dense rec(recs.begin(), recs.begin() + lrec);
    const Eval t = evaluate(rec, {30, 0, -75}, -100, 0, 1);
    const auto xz = block_rows(plot, 6, np), yz = block_rows(plot, 18, np),
               xy = block_rows(plot, 30, np);
    for (int i = 0; i < np; ++i) {
      const double x = t.table[3 * i], y = t.table[3 * i + 1], z = t.table[3 * i + 2];
      EXPECT_NEAR(xz[i][0], x, 1e-6 * (1 + std::fabs(x)));
      EXPECT_NEAR(xz[i][1], z, 1e-6 * (1 + std::fabs(z)));
      EXPECT_NEAR(yz[i][0], y, 1e-6 * (1 + std::fabs(y)));
      EXPECT_NEAR(xy[i][1], y, 1e-6 * (1 + std::fabs(y)));
    }
    // Force table row of chain 1: -F in G form.
    const Eval f = evaluate(rec, {30, 0, -75}, -100, 0, 0);
    std::string row;
    for (const std::string& l : lines) {
      if (l.rfind("      3       1", 0) == 0) row = l;
    }
    ASSERT_FALSE(row.empty());
    std::istringstream in(row);
    double step = 0, k = 0, lact = 0, zb = 0, fx = 0, fy = 0, fz = 0;
    in >> step >> k >> lact >> zb >> fx >> fy >> fz;
    EXPECT_NEAR(lact, f.lact, 1e-4);
    EXPECT_EQ(zb, -100.0);
    // Three significant digits.
    EXPECT_NEAR(fx, -f.f[0], 5e-3 * std::fabs(f.f[0]));
    EXPECT_NEAR(fz, -f.f[2], 5e-3 * std::fabs(f.f[2]));
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[lines.size() - 3].rfind("   Drag chain element info written to file ", 0),
              0u);
  }
  savuni_reset();
}

}  // namespace
}  // namespace tendra::drag_chain_test
