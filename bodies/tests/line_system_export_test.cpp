// The exported line geometry: the sizes and packed arrays of a small
// hand-built pair of cable line systems, and catenary profiles blended from
// a table whose profiles depend bilinearly on span and height, so that the
// blend must reproduce them exactly inside the table and hold the end
// profiles outside it.
#include "bodies/coupled/line_system_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tendra::test::line_system_export_test {
namespace {

using Ints = std::vector<std::int32_t>;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Two systems over three lines and six elements. System 1 (type 1) holds the
// lines at list positions 2 and 3, lines 2 then 1: elements 3, 4, 5, 1, 2 of
// kinds 1, 3, 1, 1, 2. System 2 (type 2) holds line 3 at position 1: element
// 6 of kind 1.
struct LineSystems {
  Ints sysrec = Ints(44, 0);
  Ints lines = {3, 2, 1};
  Ints linerec = {1, 2, 3, 3, 6, 1};
  Ints elmrec = {1, 4, 2, 9, 1, 3, 3, 5, 1, 2, 1, 7};
  LineSystems() {
    auto set = [&](int isys, int word, int value) { sysrec[(isys - 1) * 22 + word - 1] = value; };
    set(1, 1, 2);
    set(1, 2, 2);
    set(1, 4, 11);
    set(1, 6, 13);
    set(1, 12, 1);
    set(2, 1, 1);
    set(2, 2, 1);
    set(2, 4, 21);
    set(2, 6, 23);
    set(2, 12, 2);
  }
};

TEST(LineSystemDims, CountsPublishedSegmentsAndSkipsOtherTypesUnlessForced) {
  struct Case {
    int isys, force, type;
    bool filled;
    int nlines, nseg, n4, n6;
  };
  const Case cases[] = {
      {1, 0, 1, true, 2, 3, 11, 13},
      {1, 1, 1, true, 2, 3, 11, 13},
      {2, 0, 2, false, 0, 0, 0, 0},
      {2, 1, 2, true, 1, 1, 21, 23},
  };
  const LineSystems ls;
  for (const Case& c : cases) {
    const std::string what =
        "system " + std::to_string(c.isys) + " force " + std::to_string(c.force);
    int type = -9, nlines = -9, nseg = -9, n4 = -9, n6 = -9, aout = -9;
    HLA_LINESYS_DIMS(57, ls.sysrec, ls.lines, ls.linerec, ls.elmrec, c.isys, c.force, type, nlines,
                     nseg, n4, n6, aout);
    EXPECT_EQ(type, c.type) << what;
    if (c.filled) {
      EXPECT_EQ(nlines, c.nlines) << what;
      EXPECT_EQ(nseg, c.nseg) << what;
      EXPECT_EQ(n4, c.n4) << what;
      EXPECT_EQ(n6, c.n6) << what;
      EXPECT_EQ(aout, 57) << what;
    } else {
      EXPECT_EQ(nlines, -9) << what;
      EXPECT_EQ(nseg, -9) << what;
      EXPECT_EQ(n4, -9) << what;
      EXPECT_EQ(n6, -9) << what;
      EXPECT_EQ(aout, -9) << what;
    }
  }
}

// System 1 packed by hand: its line records from list position 2, its three
// published segments with their property values and running point indices
// (element 4 of kind 3 and element 2 of kind 2 take none), node records and
// coordinates cut to the counts asked for, and the mean end-force magnitudes
// at a stride of 2 (3-4-5 and 6-8-10 triangles).
TEST(LineSystemPack, PublishesKindOneSegmentsAndMeanEndForces) {
  const LineSystems ls;
  const Ints linecopy = {101, 102, 201, 202, 301, 302};
  const Ints elmprop = {3, 1, 2, 1, 1, 2};
  constexpr int kProp = 8;
  std::vector<float> prop(3 * kProp, kNaN);
  const float p6[] = {0.25f, 0.5f, 0.125f}, p7[] = {1000.0f, 2000.0f, 4000.0f};
  for (int e = 0; e < 3; ++e) {
    prop[e * kProp + 5] = p6[e];
    prop[e * kProp + 6] = p7[e];
  }
  const Ints noderec = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<double> coord = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<double> elforce = {3, 4, 0, 0, -6, 8, 0, 0, -2, 1, 0, 0, 6, 0, 8, 0, 0, 0};
  constexpr double kScale = 0.5;

  Ints outline(6, -1), outseg(8, -1), outnode(8, -1);
  std::vector<double> outp1(4, -1.0), outp2(4, -1.0), outcoord(9, -1.0), outforce(7, -1.0);
  HLA_LINESYS_PACK(ls.sysrec, ls.lines, linecopy, ls.linerec, ls.elmrec, elmprop, prop, noderec,
                   coord, elforce, 1, 2, 3, 2, 2, kProp, kScale, outline, outseg, outnode, outp1,
                   outp2, outcoord, outforce);

  EXPECT_EQ(outline, (Ints{201, 202, 301, 302, -1, -1}));
  // Elements 3, 5, 1 with 3, 2 and 4 points, property entries 2, 1, 3.
  EXPECT_EQ(outseg, (Ints{1, 3, 4, 5, 6, 9, -1, -1}));
  EXPECT_EQ(outp1, (std::vector<double>{0.5, 0.25, 0.125, -1.0}));
  EXPECT_EQ(outp2, (std::vector<double>{1000.0, 500.0, 2000.0, -1.0}));
  EXPECT_EQ(outnode, (Ints{1, 2, 3, 4, 5, 6, -1, -1}));
  EXPECT_EQ(outcoord, (std::vector<double>{1, 2, 3, 4, 5, 6, -1, -1, -1}));
  EXPECT_EQ(outforce, (std::vector<double>{3.75, -1.0, 0.75, -1.0, 2.5, -1.0, -1.0}));
}

// A profile family bilinear in the span H and the height difference V, so
// that blending the table's blocks must reproduce it: the horizontal
// distance runs evenly from the anchor to H, the global height and the
// segment value mix H and V.
struct Profile {
  float anchor_z;
  int np;
  float x(int p, float h) const { return h * static_cast<float>(p - 1) / (np - 1); }
  float z(int p, float h, float v) const {
    const float s = static_cast<float>(p - 1) / (np - 1);
    return anchor_z + v * s * s + 0.01f * h * v * s;
  }
  float t(int p, float h, float v) const {
    return 1000.0f + 10.0f * p + 2.0f * h + 3.0f * v + 0.05f * h * v;
  }
};

// The line's records and table. The table stands behind NaN words and row 2
// and point 1 of row 4 are NaN: none of them may reach the profile.
struct CatenaryLine {
  Ints line = Ints(21, 0);
  std::vector<float> linedata;
  std::vector<float> prof;
  CatenaryLine(const Profile& pf, const std::vector<float>& tabh, const std::vector<float>& tabv,
               float ax, float ay) {
    const int n1 = static_cast<int>(tabh.size()), n2 = static_cast<int>(tabv.size());
    const int block = 4 * pf.np;
    const int start = block + 7;  // a one-column table read one block early would see the NaNs
    line[3] = n1;
    line[4] = n2;
    line[9] = 1;   // word 10
    line[11] = 2;  // word 12: the table's words are 20 and 21
    line[19] = start;
    line[20] = pf.np - 1;
    linedata.assign(14, kNaN);
    linedata[11] = ax;
    linedata[12] = ay;
    linedata[13] = pf.anchor_z;
    linedata.insert(linedata.end(), tabh.begin(), tabh.end());
    linedata.insert(linedata.end(), tabv.begin(), tabv.end());
    prof.assign(static_cast<std::size_t>(start - 1 + block * n1 * n2 + 5), kNaN);
    for (int j = 0; j < n2; ++j) {
      for (int i = 0; i < n1; ++i) {
        float* b = &prof[static_cast<std::size_t>(start - 1 + block * (i + n1 * j))];
        for (int p = 1; p <= pf.np; ++p) {
          float* col = b + 4 * (p - 1);
          col[0] = pf.x(p, tabh[i]);
          col[2] = pf.z(p, tabh[i], tabv[j]);
          if (p > 1) col[3] = pf.t(p, tabh[i], tabv[j]);
        }
      }
    }
  }
};

bool near(double a, double b) {
  return std::abs(a - b) <= 2.0e-5 * std::max(1.0, std::abs(b));
}

TEST(CatenaryProfile, BlendsTableBilinearlyAndHoldsEndProfilesOutside) {
  struct Case {
    const char* name;
    std::vector<float> tabh, tabv;
    float dx, dy, dz;
  };
  const std::vector<float> h3 = {100.0f, 150.0f, 250.0f}, v3 = {10.0f, 30.0f, 60.0f};
  const Case cases[] = {
      {"inside, first cells", h3, v3, 78.0f, 104.0f, 22.0f},
      {"inside, last cells", h3, v3, -120.0f, 160.0f, 45.0f},
      {"on the last span", h3, v3, 150.0f, -200.0f, 30.0f},
      {"straight above the anchor", h3, v3, 0.0f, 0.0f, 22.0f},
      {"short of the first span", h3, v3, -50.0f, 0.0f, 22.0f},
      {"beyond the last span", h3, v3, 0.0f, -400.0f, 45.0f},
      {"below the first height", h3, v3, 78.0f, 104.0f, 5.0f},
      {"above the last height", h3, v3, 78.0f, 104.0f, 90.0f},
      {"one height", h3, {30.0f}, 120.0f, 160.0f, 22.0f},
      {"one span, inside its height", {150.0f}, v3, 78.0f, 104.0f, 22.0f},
      {"one span, beyond it", {150.0f}, v3, 240.0f, 320.0f, 45.0f},
      {"one span, one height", {150.0f}, {30.0f}, 240.0f, 320.0f, 45.0f},
  };
  const Profile pf{-80.0f, 5};
  const float ax = 12.0f, ay = -7.0f;
  constexpr double kScale = 0.001;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CatenaryLine cl(pf, c.tabh, c.tabv, ax, ay);
    const std::vector<float> fairlead = {ax + c.dx, ay + c.dy, pf.anchor_z + c.dz};
    std::vector<float> x(6, -1.0f), z(6, -1.0f), t(5, -1.0f);
    std::vector<double> points(16, -1.0), segval(5, -1.0);
    int np = 0;
    CATPRO(cl.line, cl.linedata, fairlead, cl.prof, x, z, t, points, segval, np, kScale);
    ASSERT_EQ(np, pf.np);

    const float span = std::sqrt(c.dx * c.dx + c.dy * c.dy);
    const float h = std::clamp(span, c.tabh.front(), c.tabh.back());
    const float v = std::clamp(c.dz, c.tabv.front(), c.tabv.back());
    const double ux = span > 0.0f ? c.dx / span : 1.0, uy = span > 0.0f ? c.dy / span : 0.0;
    for (int p = 1; p <= np; ++p) {
      EXPECT_TRUE(near(x[p - 1], pf.x(p, h))) << "X " << p << ": " << x[p - 1];
      EXPECT_TRUE(near(z[p - 1], pf.z(p, h, v))) << "Z " << p << ": " << z[p - 1];
      if (p < np) {
        EXPECT_TRUE(near(t[p - 1], pf.t(p + 1, h, v))) << "T " << p << ": " << t[p - 1];
        EXPECT_TRUE(near(segval[p - 1], kScale * pf.t(p + 1, h, v))) << "SEGVAL " << p;
        EXPECT_TRUE(near(points[3 * p - 3], ax + ux * pf.x(p, h))) << "point x " << p;
        EXPECT_TRUE(near(points[3 * p - 2], ay + uy * pf.x(p, h))) << "point y " << p;
        EXPECT_TRUE(near(points[3 * p - 1], pf.z(p, h, v))) << "point z " << p;
      }
    }
    for (int c3 = 0; c3 < 3; ++c3) EXPECT_EQ(points[3 * (np - 1) + c3], fairlead[c3]);
    EXPECT_EQ(x[np], -1.0f);
    EXPECT_EQ(t[np - 1], -1.0f);
    EXPECT_EQ(points[3 * np], -1.0);
    EXPECT_EQ(segval[np - 1], -1.0);
  }
}

}  // namespace
}  // namespace tendra::test::line_system_export_test
