// The main riser line: its node and element lists, element diameters and
// lengths, and the local VIV axes with the riser plane, the current axis,
// the normal current and the arc lengths.
#include "viv_module/model/riser_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "viv_module/tests/hand_model.h"

namespace tendra::test::riser_line_test {
namespace {

using hand_model::HandModel;
using Lines = std::vector<std::string>;

// Unit number handed to the routines as their print unit. A UnitCapture must be opened on the same
// number to collect the lines that a test compares.
constexpr int kPrint = 49;

TEST(MainRiserLine, ArbitrarySystemTakesEverySegmentInOrder) {
  HandModel m;
  m.build({{3, 2}});
  m.ints(15)[17] = 5;
  // One chain of 3 + 2 = 5 elements has 6 nodes. The lists are filled with -1, which is no valid
  // number, so an entry left unwritten shows up in the comparison.
  std::vector<std::int32_t> nodes(static_cast<std::size_t>(m.NNOD), -1);
  std::vector<std::int32_t> elements(static_cast<std::size_t>(m.NEL), -1);
  std::array<std::int32_t, 20> vivctl{};
  int ierr = 0;
  RMRINF(m.ints(49), m.ints(26), nodes, elements, m.ints(18), m.ints(17), m.ints(15), m.ints(16),
         vivctl, kPrint, ierr);
  EXPECT_EQ(vivctl[0], 6);
  EXPECT_EQ(vivctl[1], 5);
  EXPECT_EQ(nodes, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(elements, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

TEST(MainRiserLine, ConnectorAtEndOneIsWarnedOfAndCountsOneMore) {
  HandModel m;
  m.build({{3, 2}});
  // Segment 2 is put before segment 1. It holds elements 4 and 5, so the expected line is 4, 5, 1,
  // 2, 3, and the segment named in the warning is the first one along the line.
  const std::vector<std::int32_t> order{2, 1};
  std::copy(order.begin(), order.end(), m.ints(49).begin());
  m.ints(26)[hand_model::kNidats + 10] = 4;
  // One place more than the model has nodes: the connector raises the element count from 5 to 6,
  // and with it the node count from 6 to 7. The element list keeps the length NEL, since the
  // expected list holds the five model elements alone.
  std::vector<std::int32_t> nodes(static_cast<std::size_t>(m.NNOD + 1), 0);
  std::vector<std::int32_t> elements(static_cast<std::size_t>(m.NEL), 0);
  std::array<std::int32_t, 20> vivctl{};
  UnitCapture out(kPrint);
  int ierr = 0;
  RMRINF(m.ints(49), m.ints(26), nodes, elements, m.ints(18), m.ints(17), m.ints(15), m.ints(16),
         vivctl, kPrint, ierr);
  EXPECT_EQ(vivctl[1], 6);
  EXPECT_EQ(vivctl[0], 7);
  EXPECT_EQ(elements, (std::vector<std::int32_t>{4, 5, 1, 2, 3}));
  EXPECT_EQ(out.lines(), (Lines{"       ** WARNING : Connector component in segment    2",
                                "                    Component number :    4"}));
}

TEST(ElementGeometry, DiameterFromWord37OrFromTheArea) {
  // The record length decides the source of the diameter. With 41 words, word 37 exists and gives
  // 0.5; with 36 it lies past the end, so the diameter follows from the area as sqrt(4 A / pi),
  // 0.2 for A = 0.0314.
  for (const int nrdats : {41, 36}) {
    HandModel m;
    m.build({{4}});
    m.ints(15)[2] = nrdats;
    const std::vector<std::int32_t> elements{1, 2, 3, 4};
    std::vector<double> diameter(4, -1.0), length(4, -1.0);
    int ierr = 0;
    BSTROU(diameter, length, 4, elements, m.ints(31), m.ints(15), m.reals(27), m.ints(26),
           m.reals(34), kPrint, ierr);
    // Word 37 holds 0.5; word 4 the area of a 0.2 diameter.
    for (int e = 0; e < 4; ++e) {
      EXPECT_NEAR(diameter[static_cast<std::size_t>(e)], nrdats >= 37 ? 0.5 : 0.2, 1e-7);
      EXPECT_DOUBLE_EQ(length[static_cast<std::size_t>(e)], 10.0);
    }
  }
}

// A line of `elements` from the nodes' coordinates, in current `u` at every
// node, with current direction `degrees`.
struct AxesRun {
  std::array<std::int32_t, 20> vivctl{};
  std::vector<double> coordinates, normal, matrices, copy;
  std::vector<float> node_arc, element_arc, midpoint_arc;
  std::vector<double> raelda;
  Lines lines;
  int ierr = 0;
};

// Builds a chain in which element e joins nodes e and e + 1, sizes the output buffers from it and
// runs CDNCUR once. `coodef` holds x, y, z per node, so its length must be a multiple of three,
// with at least two nodes.
AxesRun run_axes(const std::vector<double>& coodef, const std::array<double, 3>& u, float degrees,
                 int response_type, const std::vector<double>& tracon = {}) {
  AxesRun r;
  const int nnod = static_cast<int>(coodef.size() / 3), nel = nnod - 1;
  std::vector<std::int32_t> mnpc, mpmnpc, nodes, elements;
  for (int e = 1; e <= nel; ++e) {
    // One-based start of the node pair of element e in `mnpc`: for three elements the starts are
    // 1, 3, 5 and the pairs 1 2, 2 3, 3 4.
    mpmnpc.push_back(2 * e - 1);
    mnpc.insert(mnpc.end(), {e, e + 1});
    elements.push_back(e);
  }
  for (int n = 1; n <= nnod; ++n) nodes.push_back(n);
  std::vector<double> cur;
  for (int n = 0; n < nnod; ++n) cur.insert(cur.end(), u.begin(), u.end());
  r.vivctl[0] = nnod;
  r.vivctl[1] = nel;
  r.vivctl[17] = response_type;
  const std::size_t ne = static_cast<std::size_t>(nel);
  r.coordinates.assign(3 * static_cast<std::size_t>(nnod), 0.0);
  // The value -1 cannot be a current speed, which separates an element set to zero above the
  // surface from one that was not written.
  r.normal.assign(ne, -1.0);
  // Nine terms per element and one matrix more, so that there is one for each node of the chain.
  r.matrices.assign(9 * (ne + 1), 0.0);
  r.copy.assign(3 * static_cast<std::size_t>(nnod), 0.0);
  r.node_arc.assign(ne + 1, 0.0F);
  r.element_arc.assign(2 * ne, 0.0F);
  r.midpoint_arc.assign(ne, 0.0F);
  r.raelda.assign(13 * ne, 0.0);
  std::vector<double> t = tracon;
  // Zero matrices do where the result does not rest on the static element axes, as with a current
  // normal to the riser plane. A case with the current in that plane has to pass real ones.
  if (t.empty()) t.assign(9 * ne, 0.0);
  const std::vector<float> curdir{degrees * 3.14159265F / 180.0F};
  UnitCapture out(kPrint);
  CDNCUR({r.coordinates, r.normal, r.node_arc, r.element_arc, r.midpoint_arc, r.matrices, r.copy},
         cur, mpmnpc, mnpc, nnod, curdir, t, coodef, nodes, elements, r.vivctl, r.raelda, 13,
         kPrint, r.ierr);
  r.lines = out.lines();
  return r;
}

TEST(VivAxes, VerticalRiserInCurrentAlongX) {
  // The ends lie 0.05 apart in x and y over a height of 35, an offset small enough for the line to
  // be taken as vertical.
  const std::vector<double> coodef{0.0, 0.0, -30.0, 0.02, 0.03, -20.0, 0.03, 0.04, -5.0, 0.05, 0.05, 5.0};
  for (const int type : {1, 2}) {
    const AxesRun r = run_axes(coodef, {1.0, 0.0, 0.0}, 0.0F, type);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_EQ(r.vivctl[7], 0);
    EXPECT_EQ(r.vivctl[15], 1);
    EXPECT_EQ(r.vivctl[9], type == 1 ? 2 : 3);
    EXPECT_EQ(r.vivctl[3], 23);
    EXPECT_EQ(r.vivctl[4], 13);
    // In-line along the current, cross flow along y, for a nearly vertical axis.
    EXPECT_NEAR(r.matrices[1], 1.0, 1e-3);
    EXPECT_NEAR(r.matrices[5], 1.0, 1e-3);
    EXPECT_EQ(r.lines[7].substr(0, 14), "             1");
    // Arc lengths: the summed element lengths, written into the element data.
    double s = 0.0;
    // The element lengths are close to 10, 15 and 10, so the end pairs run 0 to 10, 10 to 25 and
    // 25 to 35, with midpoints near 5, 17.5 and 30. The sum is kept in double and rounded to float
    // at each comparison.
    for (int k = 1; k <= 3; ++k) {
      const double len = std::hypot(coodef[3 * k] - coodef[3 * k - 3],
                                    coodef[3 * k + 1] - coodef[3 * k - 2],
                                    coodef[3 * k + 2] - coodef[3 * k - 1]);
      EXPECT_DOUBLE_EQ(r.raelda[13 * (k - 1)], len);
      EXPECT_FLOAT_EQ(r.element_arc[2 * k - 2], static_cast<float>(s));
      s += len;
      EXPECT_FLOAT_EQ(r.element_arc[2 * k - 1], static_cast<float>(s));
      EXPECT_FLOAT_EQ(r.midpoint_arc[k - 1], (r.element_arc[2 * k - 2] + r.element_arc[2 * k - 1]) / 2);
    }
    EXPECT_FLOAT_EQ(r.node_arc[3], static_cast<float>(s));
    // The last node has no element of its own after it and repeats the matrix of the third
    // element.
    EXPECT_EQ(std::vector<double>(r.matrices.begin() + 27, r.matrices.end()),
              std::vector<double>(r.matrices.begin() + 18, r.matrices.begin() + 27));
  }
}

TEST(VivAxes, CurrentNormalToTheRiserPlaneActsWhollyBelowTheSurface) {
  // A riser in the xz plane, current along y (270 degrees).
  const std::vector<double> coodef{0.0, 0.0, -40.0, 10.0, 0.0, -20.0, 20.0, 0.0, -1.0, 30.0, 0.0, 10.0};
  const AxesRun r = run_axes(coodef, {0.0, -0.8, 0.0}, 270.0F, 1);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(r.vivctl[7], 2);
  EXPECT_EQ(r.vivctl[15], 2);
  EXPECT_EQ(r.vivctl[9], 3);
  EXPECT_EQ(r.vivctl[3], 13);
  EXPECT_EQ(r.vivctl[4], 23);
  // The mean z of an element decides whether the current acts on it. The means are -30, -10.5 and
  // 4.5, so the third element gets zero although its lower node is at -1.
  EXPECT_EQ(r.normal, (std::vector<double>{0.8, 0.8, 0.0}));
}

TEST(VivAxes, CurrentInTheRiserPlaneTakesItsPartNormalToTheElement) {
  // A vertical riser in current along x at 45 degrees off its axis in the
  // static element axes: rows 2 and 3 of TRACON span the normal plane.
  const std::vector<double> coodef{0.0, 0.0, -20.0, 0.0, 0.0, -10.0, 0.0, 0.0, 15.0};
  const double c = std::sqrt(0.5);
  // Element axis (c, 0, c), local y (0, 1, 0), local z (-c, 0, c), by columns.
  const std::vector<double> one{c, 0.0, -c, 0.0, 1.0, 0.0, c, 0.0, c};
  std::vector<double> tracon = one;
  tracon.insert(tracon.end(), one.begin(), one.end());
  const AxesRun r = run_axes(coodef, {2.0, 0.0, 0.0}, 180.0F, 1, tracon);
  ASSERT_EQ(r.ierr, 0);
  // The current has no part along local y and -2c along local z, which leaves a normal speed of 2c
  // = 1.414. The static axes decide here, not the coordinates, whose vertical line would give 2.0.
  EXPECT_NEAR(r.normal[0], 2.0 * c, 1e-12);
  EXPECT_EQ(r.normal[1], 0.0);  // mean z above the surface
}

TEST(VivAxes, DirectionPlaneAndStillWaterRefusals) {
  const std::vector<double> vertical{0.0, 0.0, -20.0, 0.0, 0.0, -10.0};
  const std::vector<double> skew{0.0, 0.0, -20.0, 5.0, 5.0, -10.0};
  // Vertical to the orientation print, which rounds: both ends differ by
  // more than 0.1 here.
  const std::vector<double> nearly{100.4, 0.3, -20.0, 99.6, -0.2, -10.0};
  struct Case {
    std::vector<double> coodef;
    std::array<double, 3> u;
    float degrees;
    int status;
    // A line that must be printed in exactly this form; left empty, the case checks the status
    // alone.
    std::string last;
  };
  // A direction 0.0005 degrees off an axis is accepted, while 360 is refused and not folded back
  // to 0. The skew line leaves both vertical coordinate planes, with 5 in x and 5 in y. In
  // `nearly` the x values both round to 100 and the y values to 0, yet the unrounded differences
  // of 0.8 and 0.5 have it refused.
  const Case cases[] = {
      {vertical, {1.0, 0.0, 0.0}, 90.0005F, 0, ""},
      {vertical, {1.0, 0.0, 0.0}, 45.0F, -1, "  horizontal axes! Please edit your input file."},
      {vertical, {1.0, 0.0, 0.0}, 360.0F, -1, "  horizontal axes! Please edit your input file."},
      {skew, {1.0, 0.0, 0.0}, 0.0F, -1, "                  the main global coordinate planes."},
      {nearly, {1.0, 0.0, 0.0}, 0.0F, -1, "                  the main global coordinate planes."},
      {vertical, {0.0, 0.0, 0.0}, 0.0F, -1, ""},
  };
  for (const Case& c : cases) {
    const AxesRun r = run_axes(c.coodef, c.u, c.degrees, 1);
    EXPECT_EQ(r.ierr, c.status) << c.degrees;
    if (!c.last.empty()) {
      EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), c.last), r.lines.end()) << c.degrees;
    }
    // Exact comparison holds because 45 is a float without rounding and comes unchanged from the
    // table.
    if (c.degrees == 45.0F) {
      EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "  Current direction given : 45.00 deg."),
                r.lines.end());
    }
  }
  // Still water: the element axis is parallel to the vertical fallback too.
  const AxesRun still = run_axes(vertical, {0.0, 0.0, 0.0}, 0.0F, 1);
  EXPECT_TRUE(std::any_of(still.lines.begin(), still.lines.end(),
                          [](const std::string& l) { return l.find("7900") != std::string::npos; }));
}

}  // namespace
}  // namespace tendra::test::riser_line_test
