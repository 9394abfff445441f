// Diffracted-wave transfer functions at a kinematics point: the bracketing
// transfer points of a vertical group and the interpolation between them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "environment/prestochastic/diffracted_transfer.h"

namespace tendra::diffracted_transfer_test {
namespace {

using cf = std::complex<float>;
using Lines = std::vector<std::string>;
constexpr int kPrintUnit = 81;

// Transfer points at the given z; those flagged carry an elevation block.
struct Group {
  // Directory records and data in the layout that RDDIFT builds, cut down to what the bracketing
  // needs: there are no frequencies, directions or tables, just three coordinates per point.
  std::vector<std::int32_t> dir;
  std::vector<float> data;
  Group(const std::vector<float>& z, const std::vector<bool>& elevation) {
    for (std::size_t i = 0; i < z.size(); ++i) {
      std::vector<std::int32_t> rec(12, 0);
      // The 1-based start of this point's coordinates, taken before they are appended: 1, 4, 7 for
      // three points.
      rec[0] = static_cast<std::int32_t>(data.size()) + 1;
      // Marks the elevation table as present. The value is no usable position, since these data
      // arrays hold at most nine floats.
      rec[6] = elevation[i] ? 99 : 0;
      // Points are numbered from 1 in the order of z, so a case's expected numbers can be read off
      // its z list.
      rec[10] = static_cast<std::int32_t>(i) + 1;
      rec[11] = 1;
      dir.insert(dir.end(), rec.begin(), rec.end());
      data.insert(data.end(), {0.0f, 0.0f, z[i]});
    }
  }
};

TEST(DiffractedBracket, UpperAndLowerPointsAndWeight) {
  struct Case {
    const char* name;
    std::vector<float> z;
    std::vector<bool> elev;
    std::vector<std::int32_t> refs;
    int icosim;
    float zq;
    std::array<std::int32_t, 2> bracket, elevation;
    float w;
    int idifr;
  };
  // The weight is the distance below the upper point over the spacing: z = -12.5 between -10 and
  // -20 gives 2.5 / 10 = 0.25. A z on a point makes it the upper one with weight 0, except at the
  // lowest point, which is returned twice. Above the group the top pair is kept with weight 0. The
  // elevation pair is chosen apart from the bracket and may name a point outside it; idifr becomes
  // 2 when there is one. With list 3, 1, 2 the result 2, 3 names points, not places in the list.
  const std::vector<Case> cases = {
      {"one point, any z", {-10}, {false}, {1}, 1, -50.0f, {1, 1}, {0, 0}, 0.0f, 0},
      {"one point with elevation", {-10}, {true}, {1}, 1, 3.0f, {1, 1}, {1, 1}, 0.0f, 2},
      {"between two", {0, -10, -20}, {false, false, false}, {1, 2, 3}, 2, -12.5f, {2, 3}, {0, 0}, 0.25f, 0},
      {"on a point", {0, -10, -20}, {false, false, false}, {1, 2, 3}, 2, -10.0f, {2, 3}, {0, 0}, 0.0f, 0},
      {"lowest point", {0, -10, -20}, {false, false, false}, {1, 2, 3}, 2, -20.0f, {3, 3}, {0, 0}, 0.0f, 0},
      {"above the water", {0, -10}, {false, false}, {1, 2}, 3, 4.0f, {1, 2}, {0, 0}, 0.0f, 0},
      {"later of equal z wins", {-10, -10, -20}, {false, false, false}, {1, 2, 3}, 2, -15.0f, {2, 3}, {0, 0}, 0.5f, 0},
      {"elevation at both", {0, -10}, {true, true}, {1, 2}, 2, -5.0f, {1, 2}, {1, 2}, 0.5f, 2},
      {"elevation at the lower", {0, -10}, {false, true}, {1, 2}, 2, -5.0f, {1, 2}, {2, 2}, 0.5f, 2},
      {"elevation outside the bracket", {0, -10, -20}, {false, false, true}, {1, 2, 3}, 2, -5.0f, {1, 2}, {3, 3}, 0.5f, 2},
      {"list order, not point order", {0, -10, -20}, {false, false, false}, {3, 1, 2}, 2, -15.0f, {2, 3}, {0, 0}, 0.5f, 0}};
  for (const Case& c : cases) {
    Group g(c.z, c.elev);
    // The outputs start at -1, which no case expects, so a result left unset cannot pass for 0.
    std::array<std::int32_t, 2> br{-1, -1}, el{-1, -1};
    float w = -1.0f;
    int idifr = 0, ierr = 0;
    GET_IDWRT(g.dir, g.data, 3, c.icosim, idifr, c.zq, c.refs, static_cast<int>(c.refs.size()), 7,
              br, el, w, kPrintUnit, ierr);
    EXPECT_EQ(ierr, 0) << c.name;
    EXPECT_EQ(br, c.bracket) << c.name;
    EXPECT_EQ(el, c.elevation) << c.name;
    EXPECT_FLOAT_EQ(w, c.w) << c.name;
    EXPECT_EQ(idifr, c.idifr) << c.name;
  }
}

TEST(DiffractedBracket, RefusedGroups) {
  struct Case {
    const char* name;
    std::vector<float> z;
    std::vector<std::int32_t> refs;
    int icosim;
    float zq;
    int ierr;
    Lines lines;
  };
  // A single point is accepted at any z with icosim 1 but refused with icosim 2. Below the lowest
  // point there is no extrapolation: z = -30 under -10 is an error, whereas a z above the group is
  // accepted in the table of brackets.
  const std::vector<Case> cases = {
      {"one point, stretched", {-10}, {1}, 2, -5.0f, -1,
       {"", "       *** ERROR ***",
        "       Illegal option: A group of diffracted wave transfer functions ",
        "       has to be given for the options: Moving or streching the potential.",
        "       Error detected for kinematic point no:    12"}},
      {"below the group", {0, -10}, {1, 2}, 2, -30.0f, -1,
       {"", "       *** ERROR ***", "       The Z-coordinate:                   ZP     =      -30.000",
        "       for kinematic point number:         IPOINT =     12",
        "       is outsiede the Z-coordinate range: Zmin   =      -10.000",
        "                                           Zmax   =        0.000",
        "       given by the group of diffracted wave transfer functions"}},
  };
  for (const Case& c : cases) {
    UnitCapture out(kPrintUnit);
    Group g(c.z, std::vector<bool>(c.z.size(), false));
    std::array<std::int32_t, 2> br{}, el{};
    float w = 0.0f;
    int idifr = 0, ierr = 0;
    // The 12 is the kinematics point number that the expected messages quote.
    GET_IDWRT(g.dir, g.data, 3, c.icosim, idifr, c.zq, c.refs, static_cast<int>(c.refs.size()), 12,
              br, el, w, kPrintUnit, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.name;
    const Lines lines = out.lines();
    ASSERT_GE(lines.size(), c.lines.size()) << c.name;
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(c.lines.size())), c.lines)
        << c.name;
  }
}

// Two points on one grid of 2 directions x 2 frequencies; every table of the
// upper point holds U, of the lower L.
struct Pair {
  std::vector<float> dirs = {0.0f, 1.0f}, freqs = {0.5f, 1.0f};
  // Copies of the upper point's grid, so the two agree until a test changes dirs or freqs. These
  // members must stay declared after the ones they are copied from, as members are initialised in
  // order of declaration.
  std::vector<float> ldirs = dirs, lfreqs = freqs;
  std::vector<cf> u, l;
  // Seven tables of 2 x 2 values, table 0 being the elevation. The fill of (9, 9) reveals whether
  // GET_D1WTR has written to a table.
  std::vector<std::vector<cf>> out = std::vector<std::vector<cf>>(7, std::vector<cf>(4, cf{9, 9}));
  std::vector<float> dirt = std::vector<float>(2, -1.0f), frqt = std::vector<float>(2, -1.0f);
  Pair(cf uv, cf lv) : u(4, uv), l(4, lv) {}
  DiffractedPoint point(const std::vector<float>& d, const std::vector<float>& f,
                        const std::vector<cf>& v) const {
    DiffractedPoint p{2, 2, d, f, {}};
    for (auto& b : p.blocks) b = v;
    return p;
  }
  // The upper point is built from dirs and freqs, the lower from ldirs and lfreqs. Passing another
  // ndirt asks for a number of directions that the points do not have.
  int run(int idifr, float w, int ndirt = 2) {
    std::array<std::span<cf>, 7> t;
    // The spans refer to out, so the results stay readable in the struct after the call.
    for (int b = 0; b < 7; ++b) t[b] = out[b];
    int ierr = 0;
    GET_D1WTR(idifr, w, point(dirs, freqs, u), point(ldirs, lfreqs, l), ndirt, 2, dirt, frqt, t, 5,
              kPrintUnit, ierr);
    return ierr;
  }
};

TEST(DiffractedInterpolation, ModulusAndPhaseBetweenThePoints) {
  struct Case {
    cf u, l;
    float w;
    cf want;
  };
  const float r = std::sqrt(0.5f);
  // The result takes its phase from the linear mean and its modulus from the mean of the moduli.
  // For (1, 0) and (0, 1) the plain mean (0.5, 0.5) has modulus 0.707, but the expected modulus is
  // 1, hence (0.707, 0.707). Opposite values cancel to a mean without phase, and the result is 0.
  // At weight 0.25 the upper value counts 0.75: 0.75 * 1 + 0.25 * 3 = 1.5.
  const Case cases[] = {{{1, 0}, {0, 1}, 0.5f, {r, r}},
                        {{1, 0}, {-1, 0}, 0.5f, {0, 0}},
                        {{2, 0}, {0, 4}, 0.5f, {3.0f / std::sqrt(5.0f), 6.0f / std::sqrt(5.0f)}},  // phase of (1, 2), modulus 3
                        {{1, 1}, {3, 3}, 0.25f, {1.5f, 1.5f}},
                        {{0.3f, -0.2f}, {5, 5}, 0.0f, {0.3f, -0.2f}}};
  for (const Case& c : cases) {
    Pair p(c.u, c.l);
    ASSERT_EQ(p.run(2, c.w), 0);
    // With idifr 2 the elevation table is interpolated like the six others.
    for (int b = 0; b < 7; ++b) {
      EXPECT_NEAR(p.out[b][3].real(), c.want.real(), 1e-6f) << b;
      EXPECT_NEAR(p.out[b][3].imag(), c.want.imag(), 1e-6f) << b;
    }
    EXPECT_EQ(p.dirt, p.dirs);
    EXPECT_EQ(p.frqt, p.freqs);
  }
  // Without diffracted elevation the elevation table is left alone.
  Pair p({1, 0}, {0, 1});
  ASSERT_EQ(p.run(1, 0.5f), 0);
  EXPECT_EQ(p.out[0][0], (cf{9, 9}));
}

TEST(DiffractedInterpolation, GridsThatDifferAreRefused) {
  {
    // Within the tolerance of a period change of 0.01: t(1.0) = 0.00159.
    Pair p({1, 0}, {1, 0});
    p.freqs = {0.5f, 1.0015f};
    EXPECT_EQ(p.run(2, 0.5f), 0);
    // The output grid is that of the upper point; the lower one still has 1.0 here.
    EXPECT_EQ(p.frqt[1], 1.0015f);
  }
  struct Case {
    const char* name;
    std::vector<float> dirs, freqs;
    int ndirt, ierr;
    Lines lines;
  };
  // A frequency of 1.002 differs from 1.0 by 0.002, more than the 0.00159 allowed, where 1.0015
  // passed. Differing grids give status -3, while a requested count that does not match the points
  // gives -1.
  const std::vector<Case> cases = {
      {"frequency", {0.0f, 1.0f}, {0.5f, 1.002f}, 2, -3,
       {"", "", "       ***  ERROR DETECTED  ***", "       ",
        "Mismatch in frequencies given for diffracted wave ",
        "        transfer functions: Kinematic point number:     5",
        "       The frequencies are not equal"}},
      {"direction", {0.0f, 1.002f}, {0.5f, 1.0f}, 2, -3,
       {"", "", "       ***  ERROR DETECTED  ***", "       ",
        "Mismatch in directions given for diffracted wave ",
        "        transfer functions: Kinematic point number:     5",
        "       The directions are not equal"}},
      {"sizing", {0.0f, 1.0f}, {0.5f, 1.0f}, 3, -1,
       {"", "", "       ***  PROGRAMMING ERROR DETECTED  ***",
        "       Mismatch in number of directions given for diffracted wave ",
        "        transfer functions: Kinematic point number:     5"}}};
  for (const Case& c : cases) {
    UnitCapture out(kPrintUnit);
    Pair p({1, 0}, {1, 0});
    p.dirs = c.dirs;
    p.freqs = c.freqs;
    EXPECT_EQ(p.run(2, 0.5f, c.ndirt), c.ierr) << c.name;
    // A refused call leaves the output table as it was.
    EXPECT_EQ(p.out[1][0], (cf{9, 9})) << c.name;
    const Lines lines = out.lines();
    ASSERT_GE(lines.size(), c.lines.size()) << c.name;
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(c.lines.size())), c.lines)
        << c.name;
  }
}

}  // namespace
}  // namespace tendra::diffracted_transfer_test
