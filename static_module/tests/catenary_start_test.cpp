// The catenary start configuration of a standard system laid into a work
// array: the solution against closed-form catenaries, the prescribed end
// positions, the reference geometry and element data it leaves, the
// parameter group, and the runs it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "static_module/analysis/catenary_angles.h"
#include "static_module/analysis/catenary_start.h"
#include "static_module/tests/printed_lines.h"
#include "static_module/tests/standard_system_fixture.h"

namespace tendra::test::catenary_start_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;
constexpr int kUnit = 81;

std::vector<std::string> report(const std::string& name, int label, int ierr) {
  char at[64];
  std::snprintf(at, sizeof at, "   *** AT OR NEAR LABEL %4d, IERR =%5d   ***", label, ierr);
  return {"   *** ERROR RETURN FROM ROUTINE - " + name + " - ***", at};
}

struct StartRun {
  int ierr = 0;
  std::vector<std::string> lines;
};

StartRun run_inicat(StandardSystem& s, int icmeth, int iprcat) {
  UnitCapture out(kUnit);
  reset_catenary_controls();
  StartRun r;
  INICAT(s.iwa(), s.keypar(), s.mpar(), s.rkey(), icmeth, iprcat, kUnit, r.ierr);
  r.lines = out.lines();
  return r;
}

double coor(std::span<const double> c, int n, int k) { return c[3 * (n - 1) + k - 1]; }

// Inextensible catenary resting on the seabed: depth h below the top,
// horizontal tension H, submerged weight w per length, line length L.
struct Touchdown {
  double h, H, w, L;
  double suspended() const { return std::sqrt(h * h + 2 * h * H / w); }
  double span() const { return H / w * std::acosh(1 + w * h / H); }
  double laid() const { return L - suspended(); }
  double top_tension() const { return H + w * h; }
  // Angle of the line at the top from the vertical.
  double top_angle() const { return std::atan2(H, w * suspended()); }
};

TEST(CatenaryStart, SbLineWithTouchdownMatchesTheInextensibleCatenary) {
  const Touchdown cat{100.0, 20000.0, 500.0, 250.0};
  const float Z1 = -101.0F, Z2 = -1.0F;
  const float X2 = static_cast<float>(cat.laid() + cat.span());
  const float top_deg = static_cast<float>(cat.top_angle() * kDeg);
  StandardSystemSpec spec;
  spec.segments = {{40, 100.0F, 600.0F, 100.0F, 1, 0, 1e13F}, {60, 150.0F, 600.0F, 100.0F, 1, 0, 1e13F}};
  spec.IATYPS = 2;
  // Lower end horizontal (90 degrees from the vertical), upper end 10
  // degrees steeper than the catenary leaves it.
  spec.BOUNCO = {Z1, 0.0F, X2, Z2, 90.0F, top_deg + 10.0F};
  spec.IBTANG = 1;
  const float tol = 1e-5F * 250.0F;
  spec.group = {-1000.0F, -1000.0F, tol, tol};
  StandardSystem s(spec, kUnit);
  const StartRun r = run_inicat(s, 3, 1);
  ASSERT_EQ(r.ierr, 0) << text(r.lines);
  const int nel = s.model.nel, top = nel + 1;

  const auto cooin = s.dbles_of(32);
  EXPECT_NEAR(coor(cooin, 1, 1), 0.0, 1e-5 * cat.L + 1e-4);
  EXPECT_NEAR(coor(cooin, 1, 3), Z1, 1e-5 * cat.L + 1e-4);
  EXPECT_NEAR(coor(cooin, top, 1), X2, 1e-4);
  // The laid part is settled at the depth at which the seabed springs
  // carry it, which moves the whole line by as much as the shot left its
  // lower end off that depth: the end moves take the top back.
  EXPECT_NEAR(coor(cooin, top, 3), Z2, tol + 1e-4);
  // Element forces: H on the bottom, H + w (z - z_bottom) along the
  // suspended part (mid-height of each element).
  const auto axf = s.dbles_of(42);
  ASSERT_EQ(axf.size(), static_cast<std::size_t>(nel));
  for (int e = 1; e <= nel; ++e) {
    const double zmid = 0.5 * (coor(cooin, e, 3) + coor(cooin, e + 1, 3));
    EXPECT_NEAR(axf[e - 1], cat.H + cat.w * (zmid - Z1), 0.0025 * cat.top_tension()) << e;
  }
  // Force angle at the top: the downward direction turned a quarter turn,
  // i.e. the angle from the vertical less a quarter turn.
  const auto catang = s.reals_of(66);
  EXPECT_NEAR(catang[top - 1], cat.top_angle() - kPi / 2, 0.05 / kDeg);

  // Start and target positions of the supported ends: the targets are the
  // specified end points, the target rotation of the top the 10 degrees
  // by which the specified angle differs from the catenary's.
  const auto coobnd = s.dbles_of(383);
  ASSERT_EQ(coobnd.size(), static_cast<std::size_t>(12 * top));
  const auto bnd = [&](int n, int w) { return coobnd[12 * (n - 1) + w - 1]; };
  EXPECT_NEAR(bnd(1, 7), 0.0, 1e-4);
  EXPECT_NEAR(bnd(1, 9), Z1, 1e-4);
  EXPECT_NEAR(bnd(1, 11), 0.0, 0.05 / kDeg);
  EXPECT_NEAR(bnd(top, 7), X2, 1e-4);
  EXPECT_NEAR(bnd(top, 9), Z2, 1e-4);
  EXPECT_NEAR(bnd(top, 11), 10.0 / kDeg, 0.05 / kDeg);
  for (int n : {1, 50, top}) {
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(bnd(n, c), coor(cooin, n, c)) << n << " " << c;
  }
  EXPECT_EQ(bnd(50, 7), bnd(50, 1)) << "an unsupported node keeps its position";

  // Reference geometry: straight along x at 0.9 of the lower-end height,
  // and the element data from it.
  const auto cooref = s.dbles_of(65);
  const auto raelda = s.dbles_of(30);
  for (int n = 1; n <= top; ++n) {
    EXPECT_NEAR(coor(cooref, n, 1), 2.5 * (n - 1), 1e-3) << n;
    EXPECT_NEAR(coor(cooref, n, 3), 0.9 * Z1, 1e-4) << n;
  }
  for (int e = 1; e <= nel; ++e) {
    EXPECT_NEAR(raelda[13 * (e - 1)], 2.5, 1e-4) << e;
    EXPECT_NEAR(raelda[13 * (e - 1) + 1], 1.0, 1e-9) << e;
  }
  // The scratch arrays are given back, the results stay.
  for (int n = 91; n <= 99; ++n) EXPECT_EQ(s.core(n), 0) << "array " << n;
  for (int n : {22, 30, 32, 42, 65, 66, 73, 383}) EXPECT_GT(s.core(n), 0) << "array " << n;
  // The results print names the line.
  EXPECT_TRUE(contains_block(r.lines, {"       RESULTS FROM CATENARY CALCULATIONS",
                                       "       " + std::string(34, '-')}))
      << text(r.lines);
}

TEST(CatenaryStart, SbLineHeldDownByAnAdditionalAnchorLine) {
  // Main line: 80 m from its lower end (0, -100) on the seabed up to the
  // connection node, 80 m on to the vessel at (111, 0). A 30 m anchor line
  // from the connection node to the seabed at -100 holds that node at -70,
  // below where the line would hang without it.
  StandardSystemSpec spec;
  spec.segments = {{20, 80.0F, 300.0F, 100.0F, 1, 0, 1e12F},
                   {40, 80.0F, 300.0F, 100.0F, 1, 0, 1e12F},
                   {8, 30.0F, 300.0F, 100.0F, 1, 0, 1e12F}};
  spec.IATYPS = 2;
  spec.BOUNCO = {-100.0F, -100.0F, 111.0F, 0.0F, 90.0F, 30.0F};
  spec.IBTANG = 1;
  spec.group = {-1000.0F, -1000.0F, 0.0016F, 0.0016F};
  spec.branches = {{2, 1, 1}};
  StandardSystem s(spec, kUnit);
  const StartRun r = run_inicat(s, 1, 0);
  ASSERT_EQ(r.ierr, 0) << text(r.lines);
  const auto cooin = s.dbles_of(32), axf = s.dbles_of(42);
  const int top = s.top(), nc = 21;
  const double ztol = 0.0016, w = 200.0, S = 30.0 / 8;
  EXPECT_NEAR(coor(cooin, 1, 1), 0.0, ztol);
  EXPECT_NEAR(coor(cooin, 1, 3), -100.0, ztol);
  EXPECT_NEAR(coor(cooin, top, 1), 111.0, 1e-4);
  EXPECT_NEAR(coor(cooin, top, 3), 0.0, 1e-4);
  EXPECT_NEAR(coor(cooin, nc, 3), -70.0, ztol) << "connection node at anchor height + length";
  // The anchor line pulls straight down: the horizontal force component is
  // the same in every element of the main line, below and above the node.
  const auto horizontal = [&](int e) {
    const double dx = coor(cooin, e + 1, 1) - coor(cooin, e, 1);
    const double dz = coor(cooin, e + 1, 3) - coor(cooin, e, 3);
    return axf[e - 1] * std::fabs(dx) / std::hypot(dx, dz);
  };
  const double H = horizontal(1);
  EXPECT_GT(H, 100.0);
  for (int e = 2; e < top; ++e) EXPECT_NEAR(horizontal(e), H, 0.005 * H) << e;
  // The anchor line hangs vertically below the connection node down to
  // the seabed, its tension falling by its weight and staying positive.
  for (int n = top + 1; n <= top + 9; ++n) {
    EXPECT_NEAR(coor(cooin, n, 1), coor(cooin, nc, 1), 1e-4) << n;
    EXPECT_NEAR(coor(cooin, n, 3), coor(cooin, nc, 3) - S * (n - top - 1), 1e-3) << n;
  }
  for (int e = top; e < top + 7; ++e) EXPECT_NEAR(axf[e - 1] - axf[e], w * S, 1.0) << e;
  EXPECT_GT(axf[top + 6], 0.0);
  // The drop of the vertical force at the node is the anchor line's
  // upper-end tension. The vertical force at an element's middle is H times
  // its chord slope; it changes by w per unit length along the line.
  const auto vertical_at_node = [&](int e, double half_length) {
    const double dx = coor(cooin, e + 1, 1) - coor(cooin, e, 1);
    const double dz = coor(cooin, e + 1, 3) - coor(cooin, e, 3);
    return H * dz / dx + w * half_length;
  };
  const double drop = vertical_at_node(nc, -1.0) - vertical_at_node(nc - 1, 2.0);
  EXPECT_NEAR(axf[top - 1] + w * S / 2, drop, 0.005 * drop);
}

TEST(CatenaryStart, FreeBranchesHangFromTheirNodesAndLoadTheMainLine) {
  // SA line of three 60 m segments from (0, -100) to (120, 0); a 20 m
  // branch (200 per metre) hangs from the upper end of segment 1 and a
  // 12 m branch (500 per metre) from that of segment 2.
  StandardSystemSpec spec;
  spec.segments = {{20, 60.0F, 300.0F, 100.0F, 1, 0, 1e12F}, {20, 60.0F, 300.0F, 100.0F, 1, 0, 1e12F},
                   {20, 60.0F, 300.0F, 100.0F, 1, 0, 1e12F}, {4, 20.0F, 300.0F, 100.0F, 1, 0, 1e12F},
                   {4, 12.0F, 600.0F, 100.0F, 1, 0, 1e12F}};
  spec.IATYPS = 1;
  spec.BOUNCO = {-100.0F, 120.0F, 0.0F, 90.0F, 30.0F};
  spec.group = {-1000.0F, -1000.0F, 0.0018F, 0.0018F};
  spec.branches = {{1, 1, 1}, {1, 2, 1}};
  StandardSystem s(spec, kUnit);
  const StartRun r = run_inicat(s, 1, 0);
  ASSERT_EQ(r.ierr, 0) << text(r.lines);
  const auto cooin = s.dbles_of(32), axf = s.dbles_of(42);
  const int top = s.top();
  const double w = 200.0;
  EXPECT_NEAR(coor(cooin, 1, 1), 0.0, 0.0018);
  EXPECT_NEAR(coor(cooin, top, 1), 120.0, 1e-4);
  const auto dxz = [&](int e) {
    return std::pair<double, double>{coor(cooin, e + 1, 1) - coor(cooin, e, 1),
                                     coor(cooin, e + 1, 3) - coor(cooin, e, 3)};
  };
  const auto horizontal = [&](int e) {
    const auto [dx, dz] = dxz(e);
    return axf[e - 1] * std::fabs(dx) / std::hypot(dx, dz);
  };
  const double H = horizontal(1);
  for (int e = 2; e < top; ++e) EXPECT_NEAR(horizontal(e), H, 0.005 * H) << e;
  // The vertical force drops at each branch node by the branch's weight.
  const auto drop_at = [&](int node) {
    const auto [dxa, dza] = dxz(node);
    const auto [dxb, dzb] = dxz(node - 1);
    return (H * dza / dxa - w * 1.5) - (H * dzb / dxb + w * 1.5);
  };
  EXPECT_NEAR(drop_at(21), 200.0 * 20.0, 40.0) << "branch of segment 1";
  EXPECT_NEAR(drop_at(41), 500.0 * 12.0, 60.0) << "branch of segment 2";
  // Each branch hangs straight down from its node, its force falling to
  // half an element's weight at the free end.
  struct Hang {
    int node, first_node, first_element;
    double S, w;
  };
  for (const Hang& h : {Hang{21, top + 1, top, 5.0, 200.0}, Hang{41, top + 6, top + 4, 3.0, 500.0}}) {
    for (int i = 0; i <= 4; ++i) {
      const int n = h.first_node + i;
      EXPECT_NEAR(coor(cooin, n, 1), coor(cooin, h.node, 1), 1e-4) << n;
      EXPECT_NEAR(coor(cooin, n, 3), coor(cooin, h.node, 3) - h.S * i, 1e-3) << n;
    }
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(axf[h.first_element + i - 1], h.w * h.S * (4 - i - 0.5), 0.5) << h.node << " " << i;
    }
  }
}

StandardSystemSpec vertical_sc() {
  StandardSystemSpec spec;
  // 100 m hanging from z = -10; submerged weight 200 per metre.
  spec.segments = {{20, 100.0F, 300.0F, 100.0F, 1.0F, 0.5F, 1e12F}};
  spec.IATYPS = 3;
  spec.BOUNCO = {-10.0F, 0.0F};
  spec.lower_status = 4;
  spec.upper_status = 1;
  return spec;
}

TEST(CatenaryStart, ScLineWithoutCurrentHangsVerticallyUnderItsWeight) {
  StandardSystem s(vertical_sc(), kUnit);
  const StartRun r = run_inicat(s, 1, 0);
  ASSERT_EQ(r.ierr, 0) << text(r.lines);
  const auto cooin = s.dbles_of(32), cooref = s.dbles_of(65), axf = s.dbles_of(42);
  for (int n = 1; n <= 21; ++n) {
    EXPECT_NEAR(coor(cooin, n, 1), 0.0, 1e-5) << n;
    EXPECT_NEAR(coor(cooin, n, 3), -110.0 + 5.0 * (n - 1), 0.1) << n;
    EXPECT_NEAR(coor(cooref, n, 1), 0.0, 1e-6) << n;
    EXPECT_NEAR(coor(cooref, n, 3), -110.0 + 5.0 * (n - 1), 1e-4) << n;
  }
  // Tension linear in z: the weight of the line below each element middle.
  for (int e = 1; e <= 20; ++e) EXPECT_NEAR(axf[e - 1], 200.0 * 5.0 * (e - 0.5), 1.0) << e;
  const auto coobnd = s.dbles_of(383);
  EXPECT_NEAR(coobnd[12 * 20 + 6], 0.0, 1e-5);
  EXPECT_NEAR(coobnd[12 * 20 + 8], -10.0, 1e-4);
  EXPECT_NEAR(coobnd[12 * 20 + 10], 0.0, 1e-5);
  EXPECT_NE(s.core(30), 0);
}

TEST(CatenaryStart, ScratchSlotsLeftByTheSystemGenerationAreTakenOver) {
  // Slots 97 and 98 still hold the generation's line tables, below every
  // system array: they are given back first, and the arrays above them
  // move down without losing their contents.
  StandardSystemSpec spec = vertical_sc();
  spec.generation_scratch = true;
  StandardSystem s(spec, kUnit);
  const StartRun r = run_inicat(s, 1, 0);
  ASSERT_EQ(r.ierr, 0) << text(r.lines);
  const auto cooin = s.dbles_of(32), axf = s.dbles_of(42);
  for (int n = 1; n <= 21; ++n) EXPECT_NEAR(coor(cooin, n, 3), -110.0 + 5.0 * (n - 1), 0.1) << n;
  EXPECT_NEAR(axf[19], 200.0 * 5.0 * 19.5, 1.0);
  EXPECT_EQ(s.core(97), 0);
  EXPECT_EQ(s.core(98), 0);
  EXPECT_EQ(s.array_words(15)[0], 1) << "KEYPAR moved with its contents";
}

TEST(CatenaryStart, TheFiniteElementProcedureStartsWithoutCurrent) {
  StandardSystemSpec spec = vertical_sc();
  spec.curlev = {0.0F, -500.0F};
  spec.curvel = {4.0F, 4.0F};
  spec.curdir = {0.0F, 0.0F};
  const auto bottom_x = [&](int icmeth) {
    StandardSystem s(spec, kUnit);
    const StartRun r = run_inicat(s, icmeth, 0);
    EXPECT_EQ(r.ierr, 0) << text(r.lines);
    const auto cooin = s.dbles_of(32);
    EXPECT_NEAR(coor(cooin, 21, 1), 0.0, 1e-4) << "top node at x = 0";
    return coor(cooin, 1, 1);
  };
  EXPECT_GT(std::fabs(bottom_x(1)), 1.0) << "the catenary procedure drifts with the current";
  EXPECT_NEAR(bottom_x(3), 0.0, 1e-5) << "the catenary start of the finite-element procedure";
}

TEST(CatenaryStart, ParameterGroupReplacesTheDefaultsItGives) {
  struct Case {
    std::vector<float> group;
    float angle;
    int iat2;
    float tension, xtol, ztol;
  };
  // W = 200 * 100 = 20000, L = 100.
  const std::vector<Case> cases = {
      {{-1000.0F, -1000.0F, -1000.0F, -1000.0F}, 0.0F, 0, 20000.0F, 0.1F, 0.1F},
      {{30.0F, -500.0F, -0.02F, 0.03F}, 0.5235988F, 1, 500.0F, 0.02F, 0.03F},
      {{200.0F, -999.999F, 0.0F, -999.0F}, static_cast<float>(-160.0 / kDeg), 1, 20000.0F, 0.0F,
       999.0F},
  };
  for (const Case& c : cases) {
    StandardSystemSpec spec = vertical_sc();
    spec.group = c.group;
    StandardSystem s(spec, kUnit);
    run_inicat(s, 1, 0);
    const CatenaryControls& cc = catenary_controls();
    EXPECT_NEAR(cc.RCATCO[2], c.angle, 1e-6) << c.group[0];
    EXPECT_EQ(cc.IAT2, c.iat2) << c.group[0];
    EXPECT_FLOAT_EQ(cc.RCATCO[3], c.tension) << c.group[0];
    EXPECT_FLOAT_EQ(cc.RCATCO[4], c.xtol) << c.group[0];
    EXPECT_FLOAT_EQ(cc.RCATCO[5], c.ztol) << c.group[0];
    EXPECT_FLOAT_EQ(cc.RCATCO[0], 1.7453292e-8F);
    EXPECT_FLOAT_EQ(cc.RCATCO[1], 0.0F);
    EXPECT_EQ(std::vector<int>(cc.ICATCO, cc.ICATCO + 7), (std::vector<int>{0, 100, 2, 0, 2, 30, 60}));
  }
}

TEST(CatenaryStart, TestPrintStaysOnForTheRun) {
  StandardSystem s(vertical_sc(), kUnit);
  const StartRun r = run_inicat(s, 1, 10);
  ASSERT_EQ(r.ierr, 0) << text(r.lines);
  EXPECT_TRUE(contains_block(r.lines, {"1", "       " + std::string(47, '*'),
                                       "       ***** Test print of catenary calculations *****",
                                       "       " + std::string(47, '*')}));
  EXPECT_TRUE(contains_block(r.lines, {"     NCUR  =        0", "     NCURL =        0"}));
  EXPECT_TRUE(catenary_controls().test_print);
}

TEST(CatenaryStart, ASolverThatDoesNotConvergeStillPrintsThenFails) {
  // The touchdown case of the test above with an axial stiffness table
  // whose strain jumps from 0 to 0.1 at 20000 N, the horizontal tension of
  // the line: the laid part, which carries that tension throughout, is 10 %
  // longer on one side of it, so the x reached by the lower end jumps across
  // 0 and no tension brings it within the tolerance.
  const Touchdown cat{100.0, 20000.0, 500.0, 250.0};
  StandardSystemSpec spec;
  spec.segments = {{40, 100.0F, 600.0F, 100.0F, 1, 0, 1e13F}, {60, 150.0F, 600.0F, 100.0F, 1, 0, 1e13F}};
  spec.IATYPS = 2;
  const float X2 = static_cast<float>(cat.laid() + cat.span()) + 1.0F;
  spec.BOUNCO = {-101.0F, 0.0F, X2, -1.0F, 90.0F, 30.0F};
  spec.IBTANG = 1;
  spec.stiffness_table = {0.0F, 1e-7F, 0.1F, 0.1001F, 0.0F, 20000.0F, 20000.002F, 1e9F};
  StandardSystem s(spec, kUnit);
  const StartRun r = run_inicat(s, 1, 1);
  EXPECT_EQ(r.ierr, -1);
  const auto warning = std::find(r.lines.begin(), r.lines.end(),
                                 "   *** WARNING FROM ROUTINE - SABCAT -      ***");
  const auto print = std::find(r.lines.begin(), r.lines.end(),
                               "       RESULTS FROM CATENARY CALCULATIONS");
  const std::vector<std::string> fail = report("INICAT", 2000, -1);
  const auto failure = std::search(r.lines.begin(), r.lines.end(), fail.begin(), fail.end());
  ASSERT_NE(warning, r.lines.end()) << text(r.lines);
  EXPECT_EQ(*(warning + 1), "   *** AT OR NEAR LABEL 7020, IERR =    1   ***");
  EXPECT_TRUE(contains_block(r.lines, {"     NO OF ITERATIONS      :           60"}));
  ASSERT_NE(print, r.lines.end());
  ASSERT_NE(failure, r.lines.end());
  EXPECT_LT(warning, print);
  EXPECT_LT(print, failure);
  // The end positions were derived, the start configuration was not
  // taken over.
  const auto coobnd = s.dbles_of(383);
  EXPECT_NEAR(coobnd[12 * 100 + 6], X2, 1e-3);
  EXPECT_NEAR(coobnd[12 * 100 + 8], -1.0, 1e-4);
  for (double v : s.dbles_of(32)) EXPECT_EQ(v, 0.0);
}

TEST(CatenaryStart, RefusedSystemsAndFailedSolversEndWithItsReport) {
  struct Case {
    const char* what;
    StandardSystemSpec spec;
    int icmeth;
    std::vector<std::vector<std::string>> blocks;
  };
  StandardSystemSpec sd = vertical_sc();
  sd.IATYPS = 4;
  StandardSystemSpec ar = vertical_sc();
  ar.IATYPS = 5;
  StandardSystemSpec too_long = vertical_sc();
  too_long.depth = 50.0F;  // 100 m hanging from -10 in 50 m of water
  StandardSystemSpec deep_current = vertical_sc();
  deep_current.curlev = {-200.0F, -300.0F};
  deep_current.curvel = {1.0F, 1.0F};
  deep_current.curdir = {0.0F, 0.0F};
  deep_current.depth = 100.0F;  // limit max(100, 1.5 L) = 150
  StandardSystemSpec sc_supported = vertical_sc();
  sc_supported.lower_status = 1;
  const std::vector<std::string> not_implemented = {
      "        SPECIFIED RISER SYSTEM IS NOT INPLEMENTED IN",
      "        PROGRAM MODULE FOR INITIAL CALCULATIONS"};
  const std::vector<Case> cases = {
      {"SD", sd, 1, {report("INICAT", 2600, -1), not_implemented, {"       IATYPS =        4"}}},
      {"AR", ar, 1, {report("INICAT", 1240, -1), not_implemented, {"       IATYPS =        5"}}},
      {"SC longer than the water", too_long, 1,
       {report("SCCAT ", 7010, -1), report("INICAT", 2400, -1)}},
      {"current below the depth limit", deep_current, 1,
       {report("LOCUR", 7010, -2), report("INICAT", 1240, -1)}},
      {"supported lower end of SC", sc_supported, 1, {report("INICAT", 1250, -1)}},
  };
  for (const Case& c : cases) {
    StandardSystem s(c.spec, kUnit);
    const StartRun r = run_inicat(s, c.icmeth, 0);
    EXPECT_EQ(r.ierr, -1) << c.what;
    for (const auto& b : c.blocks) EXPECT_TRUE(contains_block(r.lines, b)) << c.what << "\n" << text(r.lines);
  }
}

// kavrin gives the inner super nodes of an SA system no support and the
// lower end of an SC system none, so only a direct call reaches these
// refusals: the end conditions hold no values for such ends.
TEST(CatenaryStart, SupportedInnerEndOfAnSaLineIsRefused) {
  // An SA main line of two lines whose joint (the upper end of line 1)
  // is supported: the fixture's branch line serves as line 2.
  StandardSystemSpec spec;
  spec.segments = {{20, 100.0F, 300.0F, 100.0F, 1, 0, 1e12F},
                   {4, 20.0F, 300.0F, 100.0F, 1, 0, 1e12F}};
  spec.IATYPS = 1;
  spec.BOUNCO = {-100.0F, 60.0F, 0.0F, 90.0F, 30.0F};
  spec.branches = {{1, 1, 1}};
  StandardSystem s(spec, kUnit);
  int p = 0, ierr = 0;
  DMSADR(s.iwa(), 48, p, 1, ierr);
  ASSERT_EQ(ierr, 0);
  s.iwa()[static_cast<std::size_t>(p + 1)] = 2;  // IRIGEO: lines 1 to 2
  const StartRun r = run_inicat(s, 1, 0);
  EXPECT_EQ(r.ierr, -1);
  EXPECT_TRUE(contains_block(r.lines, report("INICAT", 1250, -1))) << text(r.lines);
  EXPECT_TRUE(contains_block(r.lines, {"        SUPPORTED INNER LINE END OF AN SA SYSTEM IS NOT",
                                       "        PROVIDED FOR BY THE CATENARY START CONFIGURATION",
                                       "       LINE NUMBER =        1"}))
      << text(r.lines);
  for (double v : s.dbles_of(32)) ASSERT_EQ(v, 0.0) << "no start configuration is taken over";
}

// An SB main line of two lines held at their joint (super node 2, node 3)
// by an anchor: each supported node gets one slot of components, the joint
// the z of the anchor only, and every target position is the specified end
// point, the upper end's included.
TEST(CatenaryEndConditions, JointOfTwoLinesTakesOneSlot) {
  const std::vector<std::int32_t> IRIGEO = {2, 1, 2}, LINARS = {1, 2, 2, 3}, IARSN = {1, 1, 1};
  const std::vector<std::int32_t> NODSUP = {1, 1, 2, 3, 3, 5}, MADOF = {1, 7, 13, 19, 25, 31};
  const std::vector<float> COOR = {-0.5F, 0.0F, -101.0F, 10.0F, 0.0F, -95.0F, 20.0F, 0.0F, -88.0F,
                                   40.0F, 0.0F, -50.0F,  60.0F, 0.0F, -2.0F};
  // z lower, z of the anchor, x and z upper, angles lower and upper.
  const std::vector<float> BOUNCO = {-100.0F, -90.0F, 61.0F, 0.0F, 90.0F, 30.0F};
  std::vector<float> CATANG(10, 0.0F);
  CATANG[4] = -1.0F;
  const std::vector<std::int32_t> IROSKW(5, 0);
  const std::vector<double> TROSKW(9, 0.0);
  std::vector<std::int32_t> INODST(50, 0);
  for (int n = 0; n < 5; ++n) INODST[10 * n + 3] = 6;
  const std::vector<std::int32_t> NODPRE = {1, 3, 5};
  std::vector<float> PRESC(18, 7.0F);
  std::vector<double> COOBND(60, 7.0);
  CATPDS(IRIGEO, LINARS, IARSN, NODSUP, MADOF, COOR, BOUNCO, 18, 2, CATANG, PRESC, IROSKW, TROSKW,
         COOBND, 5, INODST, NODPRE, 3);
  const float top_rotation = static_cast<float>(30.0 / kDeg + 1.0 - kPi / 2);
  const std::vector<float> want = {0.5F, 0, 1.0F, 0, 0, 0,     0,    0, -2.0F,
                                   0,    0, 0,    1.0F, 0, 2.0F, 0, top_rotation, 0};
  for (int i = 0; i < 18; ++i) EXPECT_NEAR(PRESC[i], want[i], 1e-6) << "component " << i + 1;
  const auto target = [&](int n, int w) { return COOBND[12 * (n - 1) + w - 1]; };
  struct Target {
    int node;
    double x, z;
  };
  for (const Target& t : {Target{1, 0.0, -100.0}, Target{3, 20.0, -90.0}, Target{5, 61.0, 0.0}}) {
    EXPECT_NEAR(target(t.node, 7), t.x, 1e-5) << t.node;
    EXPECT_NEAR(target(t.node, 9), t.z, 1e-5) << t.node;
  }
  EXPECT_NEAR(target(5, 11), top_rotation, 1e-6);
  EXPECT_EQ(target(4, 7), 40.0) << "a free node keeps its position";
}

}  // namespace
}  // namespace tendra::test::catenary_start_test
