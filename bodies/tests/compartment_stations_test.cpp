/*
 * Builds a small hull in the one shared record that cmp() returns, then checks how its station
 * table is read, edited, cleaned, reset and restored. The geometry routines take station, point
 * and line numbers rather than data, so the record has to be filled before they are called. Hull
 * tests start from hull_fixture, which resets the record first, so edits made by one test do not
 * reach the next. Indices are 1-based throughout, and refused requests come back as status -1.
 * Several tests also compare the stored arrays, to show that a refused call changed nothing or
 * that a vacated slot was cleared.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/station_table.h"

namespace tendra::compartment_stations_test {
namespace {

using namespace tendra::compartment;

// Fields follow the order of the three SEC columns. When the code marks a reference, u carries the
// number of a guide line or curve instead of a coordinate.
struct StoredPoint {
  float u, v, code;
};

// NPT(i) grows with each point and so doubles as the 1-based slot being written. Slots past the
// new count keep their old contents, and NST is left to the caller.
void set_section(int i, float x, std::initializer_list<StoredPoint> pts) {
  HullGeometry& h = cmp().hull;
  h.XST(i) = x;
  h.NPT(i) = 0;
  for (const StoredPoint& p : pts) {
    ++h.NPT(i);
    h.SEC(i, h.NPT(i), 1) = p.u;
    h.SEC(i, h.NPT(i), 2) = p.v;
    h.SEC(i, h.NPT(i), 3) = p.code;
  }
}

// Three stations; guide line 1 straight from (x 0, u 1, v 5) to (20, 3, 9),
// guide line 2 through three points; the profile curve crosses x = 10 at
// v = -4 and v = 6.
void hull_fixture() {
  // The reset comes first because the lines below fill only the slots they need, while some tests
  // expect zeros elsewhere, such as in a vacated station.
  compartment_data_reset();
  HullGeometry& h = cmp().hull;
  h.NST = 3;
  set_section(1, 10.0F,
              {{2, 3, 0},
               {1, 0, 9.6F},
               {5, 6, 9.4F},
               {1, 0, 11},
               {25, 0, 10},
               {5, 0, 10},
               {1, 0, 12},
               {2, 0, 11}});
  set_section(2, 20.0F, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}});
  set_section(3, 30.0F, {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}});
  h.NGL = 2;
  h.NGP(1) = 2;
  h.GL(1, 1, 1) = 0, h.GL(1, 1, 2) = 1, h.GL(1, 1, 3) = 5;
  h.GL(1, 2, 1) = 20, h.GL(1, 2, 2) = 3, h.GL(1, 2, 3) = 9;
  h.GLCOD(1) = 3;
  h.NGP(2) = 3;
  // Rows are x, u, v. The slope changes at x = 10, so a reading at x = 20 must use the second
  // piece: halfway from (1, 2) to (5, 4) gives (3, 3).
  const float g2[3][3] = {{0, 0, 0}, {10, 1, 2}, {30, 5, 4}};
  for (int j = 1; j <= 3; ++j)
    for (int c = 1; c <= 3; ++c) h.GL(2, j, c) = g2[j - 1][c - 1];
  h.GLCOD(2) = 1;
  h.GLCOD(5) = 7;  // beyond NGL: never reported
  h.NLC = 1;
  h.ULC(1) = 0.5F;
  h.NLP(1) = 4;
  // Rows are x and v. The curve runs out along v = -4, up at x = 20 and back along v = 6, so one x
  // can have two crossings and x beyond 20 has none.
  const float lc[4][2] = {{0, -4}, {20, -4}, {20, 6}, {0, 6}};
  for (int j = 1; j <= 4; ++j) h.LC(1, j, 1) = lc[j - 1][0], h.LC(1, j, 2) = lc[j - 1][1];
}

TEST(StationTable, SectionPointsAreReadByTheirCodes) {
  hull_fixture();
  struct Case {
    const char* what;
    int i, j;
    float u, v;
    int code, status;
  };
  // A value no reading here produces, so finding it afterwards proves the kind was not written.
  constexpr int kPassed = -77;
  const Case cases[] = {
      {"stored point", 1, 1, 2, 3, 0, 0},
      {"code 9.6 reads as a guide-line reference", 1, 2, 2, 7, 3, 0},
      {"code 9.4 reads as a stored point of code 9", 1, 3, 5, 6, 9, 0},
      {"profile crossing nearest to height 0", 1, 4, 0.5F, -4, 1, 0},
      {"guide line above 18: kind left as passed", 1, 5, 0, 0, kPassed, -1},
      {"guide line beyond NGL: kind left as passed", 1, 6, 0, 0, kPassed, -1},
      {"code 12 is not readable", 1, 7, 99, 99, kPassed, -1},
      {"missing curve", 1, 8, 0, 0, 1, -1},
      {"point 0", 1, 0, 99, 99, kPassed, -1},
      {"point beyond NPT", 2, 4, 99, 99, kPassed, -1},
      {"station 0", 0, 1, 99, 99, kPassed, -1},
      {"station beyond NST", 4, 1, 99, 99, kPassed, -1},
  };
  for (const Case& c : cases) {
    // The starting values tell two failures apart: 99 left in u and v means the call returned
    // before touching them, while 0 means it cleared them. Status 9 is neither of the expected
    // results.
    float u = 99, v = 99;
    int code = kPassed, status = 9;
    SECPNT(c.i, c.j, u, v, code, status);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_FLOAT_EQ(u, c.u) << c.what;
    EXPECT_FLOAT_EQ(v, c.v) << c.what;
    EXPECT_EQ(code, c.code) << c.what;
  }
}

TEST(StationTable, GuideLinesHoldFromTheirFirstToTheirLastPointAndCurvesGiveTheNearestCrossing) {
  hull_fixture();
  struct Case {
    int k;
    float x, u, v;
    int status;
  };
  const Case cases[] = {
      {1, 0.0F, 1, 5, 0},     {1, 20.0F, 3, 9, 0},    {1, 5.0F, 1.5F, 6, 0},
      {1, -0.001F, 0, 0, -1}, {1, 20.001F, 0, 0, -1}, {2, 20.0F, 3, 3, 0},
      {2, 30.0F, 5, 4, 0},    {3, 10.0F, 0, 0, -1},   {0, 10.0F, 0, 0, -1},
  };
  for (const Case& c : cases) {
    float u = 99, v = 99;
    int status = 9;
    GLNPNT(c.k, c.x, u, v, status);
    EXPECT_EQ(status, c.status) << c.k << " at " << c.x;
    EXPECT_FLOAT_EQ(u, c.u) << c.k << " at " << c.x;
    EXPECT_FLOAT_EQ(v, c.v) << c.k << " at " << c.x;
  }
  struct CurveCase {
    int k;
    float x, vref, v;
    bool notfound;
  };
  // From height 2 the crossings at x = 10 lie 6 and 4 away, so v = 6 wins. From height 1 both are
  // 5 away.
  const CurveCase curves[] = {
      {1, 10.0F, 0.0F, -4.0F, false}, {1, 10.0F, 2.0F, 6.0F, false},
      {1, 10.0F, 1.0F, -4.0F, false},  // equally far: the first in curve order
      {1, 20.0F, 5.0F, 6.0F, false},   // both ends of the vertical segment touch
      {1, 25.0F, 0.0F, 0.0F, true},   {2, 10.0F, 0.0F, 0.0F, true},
  };
  for (const CurveCase& c : curves) {
    float u = 99, v = 99;
    // Starts as the opposite of the expected answer, so a call that never sets the flag fails.
    bool notfound = !c.notfound;
    LCVPNT(c.k, c.x, c.vref, u, v, notfound);
    EXPECT_EQ(notfound, c.notfound) << c.x << " " << c.vref;
    EXPECT_FLOAT_EQ(u, c.notfound ? 0.0F : 0.5F) << c.x << " " << c.vref;
    EXPECT_FLOAT_EQ(v, c.v) << c.x << " " << c.vref;
  }
  // Outside the table the end value holds: 10 below x = 1 and 0 above x = 4. Between entries it is
  // linear, so x = 3 lies midway from 20 to 0 and gives 10.
  const std::array<float, 3> xs = {1, 2, 4}, ys = {10, 20, 0};
  EXPECT_FLOAT_EQ(TABINT(3, xs, ys, 0.0F), 10.0F);
  EXPECT_FLOAT_EQ(TABINT(3, xs, ys, 5.0F), 0.0F);
  EXPECT_FLOAT_EQ(TABINT(3, xs, ys, 2.0F), 20.0F);
  EXPECT_FLOAT_EQ(TABINT(3, xs, ys, 3.0F), 10.0F);
  EXPECT_FLOAT_EQ(TABINT(3, xs, ys, 1.5F), 15.0F);
}

TEST(StationTable, StationDeletionShiftsTheLaterStationsAndClearsTheLast) {
  hull_fixture();
  HullGeometry& h = cmp().hull;
  int status = 9;
  STADEL(4, status);
  EXPECT_EQ(status, -1);
  STADEL(0, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(h.NST, 3);
  STADEL(2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(h.NST, 2);
  // Old station 3 now sits in slot 2 with its position, count and point codes moved together.
  EXPECT_EQ(h.XST(2), 30.0F);
  EXPECT_EQ(h.NPT(2), 3);
  EXPECT_EQ(h.SEC(2, 2, 3), 1.0F);
  EXPECT_EQ(h.XST(3), 0.0F);
  EXPECT_EQ(h.NPT(3), 0);
  for (int p = 1; p <= kMaxSectionPoints; ++p)
    for (int c = 1; c <= 3; ++c) ASSERT_EQ(h.SEC(3, p, c), 0.0F);
  // The last station is only cleared.
  STADEL(2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(h.NST, 1);
  EXPECT_EQ(h.XST(1), 10.0F);
  EXPECT_EQ(h.XST(2), 0.0F);
  EXPECT_EQ(h.SEC(2, 2, 3), 0.0F);
  // The first call removes the only station left, so the second finds station 1 out of range in an
  // empty table.
  STADEL(1, status);
  STADEL(1, status);
  EXPECT_EQ(status, -1);
}

TEST(StationTable, PointEditsRefuseWhatWouldNotFit) {
  hull_fixture();
  HullGeometry& h = cmp().hull;
  int ist = 9;
  // Insertion puts the new point at the given position and moves the later ones up. Position NPT +
  // 1 is still allowed, which is why 5 works once the section holds four points.
  INSPNT(2, 1, 7, 8, 1, ist);
  EXPECT_EQ(ist, 0);
  INSPNT(2, 5, 9, 9, 0, ist);  // appends
  EXPECT_EQ(ist, 0);
  ASSERT_EQ(h.NPT(2), 5);
  const float expected[5][3] = {{7, 8, 1}, {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {9, 9, 0}};
  for (int j = 1; j <= 5; ++j)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(h.SEC(2, j, c), expected[j - 1][c - 1]) << j << "," << c;
  const HullGeometry before = h;
  // Station and point pairs. Station 2 holds five points, so insertion is valid up to 6 and 7 is
  // the first refusal.
  const int refused[][2] = {{2, 7}, {2, 0}, {0, 1}, {4, 1}};
  for (const auto& r : refused) {
    INSPNT(r[0], r[1], 1, 1, 0, ist);
    EXPECT_EQ(ist, -1) << r[0] << " " << r[1];
    // Deletion needs an existing point, so its first bad position is 6, one lower than for
    // insertion.
    DELPNT(r[0], r[1] == 7 ? 6 : r[1], ist);
    EXPECT_EQ(ist, -1) << r[0] << " " << r[1];
  }
  EXPECT_EQ(h.SEC_, before.SEC_);
  EXPECT_EQ(h.NPT_, before.NPT_);
  // A full section takes no more points.
  for (int j = h.NPT(3); j < kMaxSectionPoints; ++j) INSPNT(3, 1, 0, 0, 0, ist);
  // The loop bound was read before the first insertion and each insertion adds one point, so the
  // count must land exactly on the capacity.
  ASSERT_EQ(h.NPT(3), kMaxSectionPoints);
  const HullGeometry full = h;
  INSPNT(3, 1, 5, 5, 0, ist);
  EXPECT_EQ(ist, -1);
  EXPECT_EQ(h.SEC_, full.SEC_);
  EXPECT_EQ(h.NPT(3), kMaxSectionPoints);
  // Deleting point 1 of a three-point section.
  hull_fixture();
  DELPNT(2, 1, ist);
  EXPECT_EQ(ist, 0);
  EXPECT_EQ(h.NPT(2), 2);
  EXPECT_EQ(h.SEC(2, 1, 1), 1.0F);
  EXPECT_EQ(h.SEC(2, 2, 1), 2.0F);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(h.SEC(2, 3, c), 0.0F);
}

TEST(StationTable, SectionCleaningRemovesOnlyRedundantOrdinaryPoints) {
  struct Case {
    const char* what;
    std::initializer_list<StoredPoint> in;
    std::vector<StoredPoint> out;
    int ist;
  };
  // Of two nearly coincident points the earlier goes, so (1, 0) is dropped and (1.001, 0.001)
  // stays. In the run along a line, (1, 0) and (2, 0) both go but (3, 0) stays as a corner.
  // Finding nothing to remove still returns 0, whereas a section of two points returns -1
  // unchanged.
  const Case cases[] = {
      {"collinear middle point", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {{0, 0, 0}, {2, 2, 0}}, 0},
      {"collinear middle point of kind 1",
       {{0, 0, 0}, {1, 1, 1}, {2, 2, 0}},
       {{0, 0, 0}, {1, 1, 1}, {2, 2, 0}},
       0},
      {"a point within 0.002 of the next",
       {{0, 0, 0}, {1, 0, 0}, {1.001F, 0.001F, 0}, {3, 3, 0}},
       {{0, 0, 0}, {1.001F, 0.001F, 0}, {3, 3, 0}},
       0},
      // Removing one point makes its neighbour collinear in turn.
      {"a run along a line",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 4, 0}},
       {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}},
       0},
      {"a corner stays", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0},
      {"the ends are never removed", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}, 0},
      {"two points", {{0, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 1, 0}}, -1},
  };
  for (const Case& c : cases) {
    // Rebuilt for each case because cleaning edits the section in place.
    hull_fixture();
    set_section(2, 20.0F, c.in);
    int ist = 9;
    CLNSEC(2, ist);
    EXPECT_EQ(ist, c.ist) << c.what;
    const HullGeometry& h = cmp().hull;
    ASSERT_EQ(h.NPT(2), static_cast<int>(c.out.size())) << c.what;
    for (int j = 1; j <= h.NPT(2); ++j) {
      const StoredPoint& p = c.out[static_cast<std::size_t>(j - 1)];
      EXPECT_EQ(h.SEC(2, j, 1), p.u) << c.what << " point " << j;
      EXPECT_EQ(h.SEC(2, j, 2), p.v) << c.what << " point " << j;
      EXPECT_EQ(h.SEC(2, j, 3), p.code) << c.what << " point " << j;
    }
  }
  int ist = 9;
  CLNSEC(4, ist);
  EXPECT_EQ(ist, -1);
}

TEST(CompartmentRecord, ElementArraysGiveEveryIndexItsOwnSlotAndResetClearsTheRecord) {
  compartment_data_reset();
  CompartmentData& d = cmp();
  EXPECT_EQ(d.vertex_limit, 0);
  allocate_compartment_arrays(2, 3, 4);
  EXPECT_EQ(d.vertex_limit, 25);
  ElementGeometry& g = d.elements;
  // Write a value naming its indices into every slot, then read them all.
  const auto code = [](int s, int e, int i, int c) { return 1000 * s + 100 * e + 10 * i + c; };
  // The indices stay below 10, so each one keeps its own decimal digit: s = 2, e = 3, i = 4, c = 3
  // gives 2343. Writing everything before reading anything matters, since two index sets sharing a
  // slot would leave only the later value. Paired arrays get opposite signs so that a mix-up
  // between them shows too.
  for (int i = 1; i <= 4; ++i)
    for (int e = 1; e <= 3; ++e) {
      g.ELTYP(e, i) = code(0, e, i, 1);
      g.NESEG(e, i) = code(0, e, i, 2);
      g.IDEF(e, i) = code(0, e, i, 3);
      for (int c = 1; c <= 3; ++c) {
        g.ELSTA(e, i, c) = static_cast<float>(code(0, e, i, c));
        g.ELEND(e, i, c) = static_cast<float>(-code(0, e, i, c));
      }
      for (int s = 1; s <= 2; ++s) {
        g.SEGON(s, e, i) = code(s, e, i, 0);
        g.SEGPOS(s, e, i) = static_cast<float>(code(s, e, i, 0));
        for (int c = 2; c <= 3; ++c) {
          g.SEGCEN(s, e, i, c) = static_cast<float>(code(s, e, i, c));
          g.SEGHW(s, e, i, c) = static_cast<float>(-code(s, e, i, c));
        }
      }
    }
  for (int i = 1; i <= 4; ++i)
    for (int e = 1; e <= 3; ++e) {
      EXPECT_EQ(g.ELTYP(e, i), code(0, e, i, 1));
      EXPECT_EQ(g.NESEG(e, i), code(0, e, i, 2));
      EXPECT_EQ(g.IDEF(e, i), code(0, e, i, 3));
      for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(g.ELSTA(e, i, c), static_cast<float>(code(0, e, i, c)));
        EXPECT_EQ(g.ELEND(e, i, c), static_cast<float>(-code(0, e, i, c)));
      }
      for (int s = 1; s <= 2; ++s) {
        EXPECT_EQ(g.SEGON(s, e, i), code(s, e, i, 0));
        EXPECT_EQ(g.SEGPOS(s, e, i), static_cast<float>(code(s, e, i, 0)));
        for (int c = 2; c <= 3; ++c) {
          EXPECT_EQ(g.SEGCEN(s, e, i, c), static_cast<float>(code(s, e, i, c)));
          EXPECT_EQ(g.SEGHW(s, e, i, c), static_cast<float>(-code(s, e, i, c)));
        }
      }
    }
  // Entries are held at a fixed four characters: shorter text is padded with blanks and longer
  // text is cut.
  d.set_CMPDEF(3, 6, "cl");
  d.set_CMPDEF(3, 1, "x12345");
  EXPECT_EQ(d.CMPDEF(3, 6), "cl  ");
  EXPECT_EQ(d.CMPDEF(3, 1), "x123");
  d.hull.NST = 4;
  compartment_data_reset();
  // The reference d was taken before the reset and is still used here, so the reset has to clear
  // the record in place.
  EXPECT_EQ(d.CMPDEF(3, 6), "    ");
  EXPECT_EQ(d.hull.NST, 0);
  EXPECT_TRUE(d.elements.ELTYP_.empty());
  EXPECT_EQ(d.vertex_limit, 0);
}

TEST(HullRestore, EditedGeometryReturnsToTheSavedCopyIncludingEntriesBeyondTheSavedCount) {
  hull_fixture();
  CompartmentData& d = cmp();
  d.hull.XST(40) = 123.0F;  // a stale entry beyond NST is saved too
  d.hull.body.BODY_L = 300.0F;
  d.hull.body.BOX_H = 12.5F;
  // The copy takes whole arrays, not just the entries within the counts, which is how the value in
  // slot 40 gets into it.
  d.saved = d.hull;
  int ist = 0;
  INSPNT(1, 1, 4, 4, 0, ist);
  STADEL(2, ist);
  d.hull.NST = 5;
  d.hull.XST(4) = 44.0F;
  d.hull.NPT(4) = 2;
  d.hull.SEC(4, 2, 2) = 8.0F;
  d.hull.XST(40) = 0.0F;
  d.hull.GL(1, 1, 1) = -5.0F;
  d.hull.NGP(2) = 9;
  d.hull.LC(1, 3, 2) = 0.0F;
  d.hull.NLC = 2;
  d.hull.ULC(1) = 0.0F;
  d.hull.GLCOD(1) = 0;
  d.hull.body.BOX_H = 0.0F;
  // Compares complete arrays, so differences past NST, NGL or NLC count as well.
  const auto same = [](const HullGeometry& a, const HullGeometry& b) {
    return a.NLC == b.NLC && a.NST == b.NST && a.NGL == b.NGL && a.SEC_ == b.SEC_ &&
           a.XST_ == b.XST_ && a.NPT_ == b.NPT_ && a.LC_ == b.LC_ && a.ULC_ == b.ULC_ &&
           a.NLP_ == b.NLP_ && a.GL_ == b.GL_ && a.GLCOD_ == b.GLCOD_ && a.NGP_ == b.NGP_ &&
           a.body.BODY_L == b.body.BODY_L && a.body.BODY_B == b.body.BODY_B &&
           a.body.BODY_VAL == b.body.BODY_VAL && a.body.BOX_X0 == b.body.BOX_X0 &&
           a.body.BOX_LX == b.body.BOX_LX && a.body.BOX_B == b.body.BOX_B &&
           a.body.BOX_Z0 == b.body.BOX_Z0 && a.body.BOX_H == b.body.BOX_H;
  };
  // Without this check the comparison after the restore could pass merely because the edits had
  // changed nothing.
  ASSERT_FALSE(same(d.hull, d.saved));
  RSTGEO();
  EXPECT_TRUE(same(d.hull, d.saved));
  EXPECT_EQ(d.hull.XST(40), 123.0F);
  EXPECT_EQ(d.hull.NST, 3);
  const HullGeometry once = d.hull;
  // A second restore must give the same geometry, which shows that the first one left the saved
  // copy intact.
  RSTGEO();
  EXPECT_TRUE(same(d.hull, once));
}

}  // namespace
}  // namespace tendra::compartment_stations_test
