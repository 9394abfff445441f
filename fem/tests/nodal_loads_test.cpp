// Specified nodal loads: where each entry lands in its element's
// load vector, the time functions at their switching times, local loads
// turned to global axes, kill-and-choke lines, and the refused
// entries with their whole messages.
#include "fem/nodal_loads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::nodal_loads_test {
namespace {

using V = std::vector<double>;
using F = std::vector<float>;
using I = std::vector<std::int32_t>;
using Lines = std::vector<std::string>;
constexpr int kUnit = 59;

// Line 1: one bar segment, elements 1-2, nodes 1-3; line 2: one beam
// segment, elements 3-4, nodes 3-5. All nodes carry 6 dofs, all free.
struct Lines2 {
  I ictrl = I(120, 0), linfem = {1, 2, 3, 4}, iaseda = {1, 1, 2, 2, 3, 4}, iasnc = {1, 1, 2, 2},
    mnpc = {1, 2, 2, 3, 3, 4, 4, 5}, mpmnpc = {1, 3, 5, 7, 9}, madof = {1, 7, 13, 19, 25, 31},
    meqn, mpar = I(50, 0), mceq = {0}, mpmceq = {1};
  V coef = {0.0}, trans;
  Lines2() {
    ictrl[1] = 3, ictrl[6] = 12, ictrl[14] = 2;
    for (int i = 1; i <= 30; ++i) meqn.push_back(i);
    mpar[0] = 5, mpar[1] = 4, mpar[2] = 30, mpar[10] = 30;
    for (int e = 0; e < 4; ++e) trans.insert(trans.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
  }
  // Builds the components of the static entries given (6 words each,
  // magnitude in `mag`).
  int build(const I& spec, const V& mag, I& iload, F& rload, int mode = 0, int nkc = 0,
            const I& ikc = {}, const F& rkc = {}) {
    const int n = static_cast<int>(spec.size() / 6);
    F rspec;
    for (double m : mag) rspec.insert(rspec.end(), {0.0f, 0.0f, float(m), 0.0f, 0.0f});
    iload.assign(8 * (n + nkc + 1), -7);
    rload.assign(5 * (n + nkc + 1), -7.0f);
    int ierr = 0;
    ININLO(mode, 0, n, nkc, 1.0, 0, spec, rspec, ikc, rkc, spec, mnpc, mpmnpc, madof, meqn, iaseda,
           3, iasnc, ictrl, linfem, iload, rload, kUnit, ierr);
    return ierr;
  }
  V apply(I& iload, F& rload, int n, double t, int iwin = 1) {
    V b(30, 0.0);
    int ierr = 0;
    ADDNLO(iload, rload, n, meqn, iwin, t, 1, trans, ictrl, mpar, mnpc, mpmnpc, madof, mceq, coef,
           mpmceq, iaseda, iasnc, 3, b, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    return b;
  }
};

TEST(Ininlo, PlacesEachSpecification) {
  struct Case {
    std::string what;
    I spec;
    I words;      // words 1 and 3-8 of the component
    int loaded;   // dof of the system vector that receives the load
  };
  const Case cases[] = {
      {"global, first node of a bar segment", {1, 1, 1, 2, 0, 1}, {0, 2, 0, 0, 0, 1, 2}, 2},
      {"global, last node of a bar segment", {1, 1, 3, 1, 0, 1}, {0, 13, 0, 0, 0, 2, 4}, 13},
      {"global, last node of a beam segment", {2, 1, 3, 5, 0, 1}, {0, 29, 0, 0, 0, 4, 11}, 29},
      {"local, bar end 2 translation", {1, 1, 2, 8, 1, 1}, {1, 13, 14, 15, 2, 2, 5}, 14},
      {"local, beam end 2 rotation", {2, 1, 1, 10, 1, 1}, {1, 22, 23, 24, 4, 3, 10}, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines2 m;
    I il;
    F rl;
    ASSERT_EQ(m.build(c.spec, {2.5}, il, rl), 0);
    EXPECT_EQ((I{il[0], il[2], il[3], il[4], il[5], il[6], il[7]}), c.words);
    EXPECT_EQ(il[1], 1);
    EXPECT_EQ(rl[1], 1e38f);
    EXPECT_EQ(rl[2], 2.5f);
    EXPECT_EQ(il[8], 0);  // no file-driven components
    V expected(30, 0.0);
    expected[c.loaded - 1] = 2.5;
    EXPECT_EQ(m.apply(il, rl, 1, 0.0), expected);
  }
}

// A local load turns to global axes with the element's transformation.
TEST(Addnlo, LocalLoadInGlobalAxes) {
  Lines2 m;
  I il;
  F rl;
  ASSERT_EQ(m.build({2, 1, 1, 2, 1, 1}, {3.0}, il, rl), 0);  // local y at end 1 of element 3
  // Local axes as rows: x' = Y, y' = Z, z' = X.
  const V t = {0, 0, 1, 1, 0, 0, 0, 1, 0};
  std::copy(t.begin(), t.end(), m.trans.begin() + 18);
  const V b = m.apply(il, rl, 1, 0.0);
  V expected(30, 0.0);
  expected[12 + 2] = 3.0;  // node 3, global Z
  EXPECT_EQ(b, expected);
}

TEST(Addnlo, TimeFunctions) {
  struct Case {
    int func;
    double on, off, p1, omega, phase, t;
    int iwin;
    double expected;
  };
  const double pi = std::numbers::pi;
  const Case cases[] = {
      {1, 1.0, 2.0, 4.0, 0, 0, 0.5, 1, 0.0},   // before switch-on
      {1, 1.0, 2.0, 4.0, 0, 0, 1.0, 1, 4.0},   // at switch-on
      {1, 1.0, 2.0, 4.0, 0, 0, 2.0, 1, 0.0},   // already off at switch-off
      {1, 1.0, 2.0, 4.0, 0, 0, 5.0, 0, 4.0},   // no time window
      // Period 4, phase 30 degrees, as the dynamic input stores them.
      {2, 1.0, 9.0, 2.0, pi / 2, pi / 6, 1.0, 1, 2.0 * std::sin(pi / 6)},
      {2, 1.0, 9.0, 2.0, pi / 2, pi / 6, 2.0, 1, 2.0 * std::sin(pi / 2 + pi / 6)},
      {3, 1.0, 9.0, 2.0, 0, 0, 3.5, 1, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.func * 100 + c.t);
    Lines2 m;
    const I spec = {1, 1, 2, 1, 0, c.func};
    const F rspec = {float(c.on), float(c.off), float(c.p1), float(c.omega), float(c.phase)};
    I il(16, 0);
    F rl(10, 0.0f);
    int ierr = 0;
    ININLO(1, 0, 1, 0, 1.0, 0, spec, rspec, I{}, F{}, I{}, m.mnpc, m.mpmnpc, m.madof, m.meqn,
           m.iaseda, 3, m.iasnc, m.ictrl, m.linfem, il, rl, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(m.apply(il, rl, 1, c.t, c.iwin)[6], c.expected, 1e-6);
  }
}

// Kill-and-choke lines: a constant local axial load on the last line.
TEST(Ininlo, KillAndChokeLines) {
  struct Case {
    std::string what;
    I entry;
    I linfem;
    int element, position;
    float value;
  };
  const Case cases[] = {
      {"one line", {1, 2}, {1, 2, 3, 4}, 4, 7, 6.0f},
      {"second line starts at the joint", {2, 1, 2}, {1, 2, 3, 4}, 4, 7, 6.0f},
      // Line 1 listed second: its first node is no end of line 2, so the
      // load acts at end 1 of line 1's first element with minus the value.
      {"second line ends at the joint", {2, 2, 1}, {1, 2, 3, 4}, 1, 1, -6.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines2 m;
    I ikc(11, 0);
    std::copy(c.entry.begin(), c.entry.end(), ikc.begin());
    I il;
    F rl;
    ASSERT_EQ(m.build({}, {}, il, rl, 0, 1, ikc, F{0, 0, 0, 6.0f}), 0);
    EXPECT_EQ(il[0], 1);
    EXPECT_EQ(il[6], c.element);
    EXPECT_EQ(il[7], c.position);
    EXPECT_EQ(rl[2], c.value);
  }
}

TEST(Ininlo, ScalingOfStaticComponents) {
  Lines2 m;
  I il;
  F rl;
  ASSERT_EQ(m.build({1, 1, 1, 2, 0, 1, 1, 1, 2, 1, 0, 1}, {2.0, 3.0}, il, rl), 0);
  il.resize(8 * 4, 0);
  rl.resize(5 * 4, 0.0f);
  il[8 + 1] = 3;  // the second static component is not constant
  UnitCapture out(kUnit);
  int ierr = 0;
  ININLO(1, 2, 0, 0, 1.0, 0, I{}, F{}, I{}, F{}, I{}, m.mnpc, m.mpmnpc, m.madof, m.meqn, m.iaseda,
         3, m.iasnc, m.ictrl, m.linfem, il, rl, kUnit, ierr);
  EXPECT_TRUE(out.lines().empty());  // SCALSF 1: nothing scaled, nothing listed
  ININLO(1, 2, 0, 0, 0.5, 0, I{}, F{}, I{}, F{}, I{}, m.mnpc, m.mpmnpc, m.madof, m.meqn, m.iaseda,
         3, m.iasnc, m.ictrl, m.linfem, il, rl, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(rl[2], 1.0f);
  EXPECT_EQ(rl[7], 3.0f);
  const Lines expected = {"*** WARNING from routine ININLO ***",
                          "    Static load nr    :     2",
                          "    Internal load type:     3",
                          "    Cannot be scaled",
                          "    Scaling factor    :  5.00000E-01",
                          "Additional, static load components after scaling with",
                          "SCALSF =   5.00000E-01",
                          " Load       FEM             Local     Magnitude of",
                          " comp.      element         dof       load component",
                          " -----      -------         -----     --------------",
                          "     1            1             2        1.00000E+00   GLOBAL",
                          "     2            1             4        3.00000E+00   GLOBAL"};
  EXPECT_EQ(out.lines(), expected);
}

TEST(Ininlo, RefusedSpecifications) {
  Lines2 m;
  UnitCapture out(kUnit);
  I il;
  F rl;
  // Faulty: global node 5 of a 3-node segment; local rotation on a bar;
  // global dof 7. Then a good one, then a local element 3 of 2.
  EXPECT_EQ(m.build({1, 1, 5, 1, 0, 1, 1, 1, 1, 4, 1, 1, 1, 1, 1, 7, 0, 1, 1, 1, 1, 1, 0, 1, 2, 1,
                     3, 1, 1, 1},
                    {1, 1, 1, 1, 1}, il, rl),
            -1);
  const auto block = [](const std::string& first, const std::string& second,
                        const std::string& label, int comp, int line, int loc, int dof) {
    const auto i6 = [](int v) {
      std::string s = std::to_string(v);
      return std::string(6 - s.size(), ' ') + s;
    };
    return Lines{"",
                 "*** ERROR ***",
                 "",
                 "STATIC " + first,
                 second,
                 "",
                 "Load component number . . :" + i6(comp),
                 "Line number . . . . . . . :" + i6(line),
                 "Segment number within line:" + i6(1),
                 label + i6(loc),
                 "Degree of freedom . . . . :" + i6(dof)};
  };
  Lines expected;
  const auto add = [&](const Lines& l) { expected.insert(expected.end(), l.begin(), l.end()); };
  const Lines lines = out.lines();
  // IELFEM's own warnings come before the two lookup faults; they are its
  // business, so take them from the output.
  std::size_t at = 0;
  while (at < lines.size() && lines[at] != "*** ERROR ***") ++at;
  ASSERT_GT(at, 1u);
  add(Lines(lines.begin(), lines.begin() + (at - 1)));
  add(block(" NODAL POINT LOAD IN GLOAL SYSTEM HAS BEEN ", "SPECIFIED FOR AN ILLEGAL NODE",
            "Node number within segment:", 1, 1, 5, 1));
  add(block(" NODAL POINT LOAD HAS BEEN SPECIFIED FOR ",
            "A DEGREE OF FREEDOM THAT DOES NOT ENTER THE EQUATION SYSTEN",
            "Node/el. no within segment:", 2, 1, 1, 4));
  add(block(" NODAL POINT LOAD HAS BEEN SPECIFIED FOR ",
            "A DEGREE OF FREEDOM THAT DOES NOT ENTER THE EQUATION SYSTEN",
            "Node/el. no within segment:", 3, 1, 1, 7));
  std::size_t second = at + 33;
  while (second < lines.size() && lines[second] != "*** ERROR ***") ++second;
  ASSERT_LT(second, lines.size());
  add(Lines(lines.begin() + expected.size(), lines.begin() + (second - 1)));
  add(block(" NODAL POINT LOAD IN LOCAL SYSTEM HAS BEEN ", "SPECIFIED FOR AN ILLEGAL ELEMENT",
            "Element no within segment :", 5, 2, 3, 1));
  add({"", "   *** ERROR RETURN FROM ROUTINE - ININLO - ***",
       "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***", ""});
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(il[8 * 3 + 6], 1);  // the good component is built all the same
}

TEST(Ininlo, KillAndChokeLinesNotAdjacent) {
  Lines2 m;
  m.mnpc = {1, 2, 2, 3, 6, 4, 4, 5};  // line 2 now runs 6-4-5
  I ikc(11, 0);
  ikc[0] = 2, ikc[1] = 1, ikc[2] = 2;
  UnitCapture out(kUnit);
  I il;
  F rl;
  EXPECT_EQ(m.build({}, {}, il, rl, 0, 1, ikc, F{0, 0, 0, 6.0f}), -2);
  const Lines expected = {"*** ERROR in kill and choke line specification:",
                          "Kill and choke line number:     1",
                          "Riser lines are not adjacent",
                          "Line number:     1",
                          "Line number:     2",
                          "",
                          "   *** ERROR RETURN FROM ROUTINE - ININLO - ***",
                          "   *** AT OR NEAR LABEL 7100, IERR =   -2   ***",
                          ""};
  EXPECT_EQ(out.lines(), expected);
}

}  // namespace
}  // namespace tendra::nodal_loads_test
