// Whole-line data of a standard system: line sums of the main and the
// additional lines, the straight reference geometry by system type, and the
// constraint equation of a super node.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/analysis/riser_system_access.h"
#include "static_module/tests/catenary_line_model.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::riser_system_access_test {
namespace {

constexpr int kUnit = 82;
constexpr float kRhoG = 10050.0F;

// Five segments: 1 and 2 the main line, 3, 4 and 5 one additional line
// each (lines 2, 3 and 4 of the system). Two node components: one at end 2
// of segment 1 (horizontal drag reference), one at end 1 of segment 4.
struct SumsModel {
  LineModel m{{{10, 100.0F, 300.0F, 100.0F, 1.0F, 0, 1e9F},
               {5, 50.0F, 50.0F, 150.0F, 1.0F, 0, 1e9F},
               {4, 40.0F, 100.0F, 0.0F, 2.0F, 0, 1e9F},
               {2, 20.0F, 100.0F, 50.0F, 3.0F, 0, 1e9F},
               {1, 10.0F, 50.0F, 0.0F, 1.0F, 0, 1e9F}}};
  std::vector<std::int32_t> inocom = {3, 1, 0, 3, 2, 0};
  std::vector<float> rnocom = std::vector<float>(42, 0.0F);
  std::vector<std::int32_t> linfem = {1, 15, 16, 19, 20, 21, 22, 22};
  SumsModel() {
    m.iaseda[kNid * 0 + 11] = 1;  // end 2 of segment 1
    m.iaseda[kNid * 3 + 10] = 2;  // end 1 of segment 4
    rnocom[1] = 2.0F;             // displaced volume: buoyancy 20100
    rnocom[14] = 1000.0F;         // submerged weight
    rnocom[21 + 14] = 300.0F;
    rnocom[21 + 7] = 7.0F;
    rnocom[21 + 5] = 9.0F;
  }
  void risdat(std::vector<std::int32_t> ibrada, std::vector<float>& tran10, float& wtot,
              float& smslin, int& ierr) {
    const int nt = static_cast<int>(ibrada.size() / 4);
    tran10.assign(3 * static_cast<std::size_t>(nt), -1.0F);
    RISDAT(m.iaseda, kNid, m.raseda, kNrd, m.ipstfd, m.mpmnpc, m.mnpc, m.nel, m.nseg, m.nnod(), 2,
           static_cast<int>(m.stfdat.size()), rnocom, inocom, std::vector<std::int32_t>{1, 2}, 2,
           nt, ibrada, tran10, wtot, smslin, kRhoG, linfem, m.iasnc, 4, kUnit, ierr);
  }
};

TEST(LineSums, MainAndAdditionalLinesSumWeightDragAndLength) {
  SumsModel s;
  UnitCapture out(kUnit);
  std::vector<float> tran10;
  float wtot = 0, smslin = 0;
  int ierr = 9;
  // Line 2 of type 3 (halved), line 3 of type 1, line 4 of type -2 (adds
  // half of line 2's sums).
  s.risdat({3, 1, 3, 3, 1, 2, 4, 4, -2, 2, 5, 5}, tran10, wtot, smslin, ierr);
  ASSERT_EQ(ierr, 0) << text(out.lines());
  EXPECT_FLOAT_EQ(smslin, 150.0F);
  // Main line: 200*100 - 100*50 + the component's 1000; lines: 2000, 1300
  // and 500 + 2000.
  EXPECT_FLOAT_EQ(wtot, 16000.0F + 2000.0F + 1300.0F + 2500.0F);
  const std::vector<float> expect = {2000.0F, 40.0F, 20.0F,   // 4000, 80, 40 halved
                                     1300.0F, 67.0F, 20.0F,   // drag 60 + RNOCOM 8 (reference 2)
                                     2500.0F, 50.0F, 10.0F};  // 500 + 2000, 10 + 40
  EXPECT_EQ(tran10, expect);
}

TEST(LineSums, AFailingSegmentIsReportedByTheLineItBelongsTo) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> ibrada;
    int bad_segment, label;
  };
  const std::vector<Case> cases = {
      {"main line", {}, 2, 1100},
      {"additional line", {1, 2, 3, 3}, 3, 1400},
      {"line named by a negative type", {-9, 2, 5, 5}, 0, 1500},
      {"segments of the named line", {-2, 2, 5, 5}, 3, 1600},
  };
  for (const Case& c : cases) {
    SumsModel s;
    if (c.bad_segment > 0) s.m.raseda[kNrd * (c.bad_segment - 1)] = 0.0F;
    // Line 2 must not fail on its own for the last case: segment 3 only
    // appears through the negative type.
    UnitCapture out(kUnit);
    std::vector<float> tran10;
    float wtot = 0, smslin = 0;
    int ierr = 0;
    s.risdat(c.ibrada, tran10, wtot, smslin, ierr);
    EXPECT_EQ(ierr, -1) << c.what;
    char at[64];
    std::snprintf(at, sizeof at, "   *** AT OR NEAR LABEL %4d, IERR =%5d   ***", c.label, -1);
    EXPECT_TRUE(contains_block(out.lines(), {"   *** ERROR RETURN FROM ROUTINE - RISDAT - ***", at}))
        << c.what << "\n" << text(out.lines());
  }
}

// Reference geometry of a line model: 2 segments of 2 and 3 elements (main
// line), and optionally additional lines of 2 elements each.
struct GeometryCase {
  const char* what;
  int iatyps;
  float H;
  std::vector<std::int32_t> ibrada;
  std::vector<float> tran10;
  std::vector<std::array<float, 2>> xz;  // expected (x, z) of every node
};

TEST(ReferenceGeometry, StraightLinesBySystemType) {
  // Main line: elements 1-2 of 10 m, 3-5 of 5 m; additional line
  // segments 3 and 4 of 2 elements of 4 m.
  const LineModel m({{2, 20.0F, 1, 0, 0, 0, 1e6F}, {3, 15.0F, 1, 0, 0, 0, 1e6F},
                     {2, 8.0F, 1, 0, 0, 0, 1e6F}, {2, 8.0F, 1, 0, 0, 0, 1e6F}});
  const std::vector<GeometryCase> cases = {
      {"SA from the lower end at H", 1, -50.0F, {}, {},
       {{0, -50}, {10, -50}, {20, -50}, {25, -50}, {30, -50}, {35, -50}}},
      {"SB without additional lines at 0.9 H", 2, -50.0F, {}, {},
       {{0, -45}, {10, -45}, {20, -45}, {25, -45}, {30, -45}, {35, -45}}},
      {"SC hanging from the top node", 3, -5.0F, {}, {},
       {{0, -40}, {0, -30}, {0, -20}, {0, -15}, {0, -10}, {0, -5}}},
      {"SD standing on its lower end", 4, -100.0F, {}, {},
       {{0, -100}, {0, -90}, {0, -80}, {0, -75}, {0, -70}, {0, -65}}},
      // A buoy line (type 1, negative first value) rises from the end of
      // segment 1, an anchor line (type 2) hangs from the end of segment 2;
      // the start height clears the anchor line (the type-2 value replaces
      // the running maximum): -50 + 1.01*8.
      {"SB with additional lines", 2, -50.0F, {1, 1, 3, 3, 2, 2, 4, 4},
       {-3.0F, 0.0F, 30.0F, 5.0F, 0.0F, 8.0F},
       {{0, -41.92F}, {10, -41.92F}, {20, -41.92F}, {25, -41.92F}, {30, -41.92F},
        {35, -41.92F}, {20, -41.92F}, {20, -37.92F}, {20, -33.92F}, {35, -41.92F},
        {35, -45.92F}, {35, -49.92F}}},
  };
  for (const GeometryCase& c : cases) {
    const int nt = static_cast<int>(c.ibrada.size() / 4);
    const int nmain = 2, nnod_main = 6;
    const int nnod = nt > 0 ? m.nnod() + nt : nnod_main;
    // The additional lines' elements get nodes of their own after the main
    // line's: element 6 joins nodes 7 and 8, element 7 nodes 8 and 9, ...
    std::vector<std::int32_t> mnpc = m.mnpc;
    if (nt > 0) mnpc = {1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 8, 9, 10, 11, 11, 12};
    std::vector<float> coor(3 * static_cast<std::size_t>(std::max(nnod, 12)), 99.0F);
    UnitCapture out(kUnit);
    int ierr = 9;
    REFGEO(m.iaseda, kNid, m.raseda, kNrd, nt > 0 ? m.nel : 5, m.nseg, m.mrline, nmain, c.iatyps,
           nt, c.ibrada, m.stfdat, m.ipstfd, {}, c.tran10, c.H, coor, m.inocom, 1, mnpc, m.mpmnpc,
           0, kUnit, ierr);
    ASSERT_EQ(ierr, 0) << c.what << "\n" << text(out.lines());
    for (std::size_t n = 0; n < c.xz.size(); ++n) {
      EXPECT_NEAR(coor[3 * n], c.xz[n][0], 1e-4) << c.what << " node " << n + 1;
      EXPECT_FLOAT_EQ(coor[3 * n + 1], 0.0F) << c.what << " node " << n + 1;
      EXPECT_NEAR(coor[3 * n + 2], c.xz[n][1], 1e-4) << c.what << " node " << n + 1;
    }
  }
}

TEST(ReferenceGeometry, ShapeSwitchTakesTheUnstretchedChords) {
  // Two elements of a line with EA = 1000 under forces 100 and 200: chords
  // of 2.2 and 3.6 become 2 and 3, laid from the start point as it stands.
  const LineModel m({{2, 5.0F, 1, 0, 0, 0, 1000.0F}});
  std::vector<float> coor = {7, 1, -3, 7, 1, -0.8F, 7 + 3.6F, 1, -0.8F};
  const std::vector<float> axf = {100.0F, 200.0F};
  UnitCapture out(kUnit);
  int ierr = 9;
  REFGEO(m.iaseda, kNid, m.raseda, kNrd, m.nel, m.nseg, m.mrline, 1, 1, 0, {}, m.stfdat, m.ipstfd,
         axf, {}, -50.0F, coor, m.inocom, 1, m.mnpc, m.mpmnpc, 1, kUnit, ierr);
  ASSERT_EQ(ierr, 0) << text(out.lines());
  const std::vector<float> expect = {7, 1, -3, 9, 0, -3, 12, 0, -3};
  for (std::size_t i = 0; i < expect.size(); ++i) {
    EXPECT_NEAR(coor[i], expect[i], 1e-5) << i;
  }
}

TEST(ReferenceGeometry, UnknownSystemTypeIsRefusedByBothRoutines) {
  const LineModel m({{2, 5.0F, 1, 0, 0, 0, 1000.0F}});
  std::vector<float> coor(9, 0.0F);
  UnitCapture out(kUnit);
  int ierr = 0;
  REFGEO(m.iaseda, kNid, m.raseda, kNrd, m.nel, m.nseg, m.mrline, 1, 7, 0, {}, m.stfdat, m.ipstfd,
         {}, {}, 0.0F, coor, m.inocom, 1, m.mnpc, m.mpmnpc, 0, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{
                "", "   *** ERROR RETURN FROM ROUTINE - REFSRI - ***",
                "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***", "",
                "     ILLEGAL SINGLE RISER SYSTEM : IATYPS =         7", "",
                "   *** ERROR RETURN FROM ROUTINE - REFGEO - ***",
                "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***", ""}));
}

TEST(ConstraintEquation, FirstEquationOfTheSuperNodesFirstFreedom) {
  // Super nodes 1..3 on nodes 1, 4 and 2; nodes of 6, 3 and 6 freedoms
  // (MADOF 1, 7, 10, 16, 22). Equations on freedoms 1, 2, 16, 17, 18.
  const std::vector<std::int32_t> nodsup = {1, 1, 1, 4, 1, 2};
  const std::vector<std::int32_t> madof = {1, 7, 10, 16, 22};
  const std::vector<std::int32_t> mceq = {1, 2, 16, 17, 18};
  struct Case {
    int isnod, ieq, ndof, ierr;
  };
  for (const Case& c : std::vector<Case>{{1, 1, 6, 0}, {2, 3, 6, 0}, {3, 0, 3, 0}, {0, 0, 0, -1},
                                         {4, 0, 0, -1}}) {
    UnitCapture out(kUnit);
    int ieq = 9, ndof = 9, ierr = 9;
    ICONEQ(nodsup, 3, 5, madof, mceq, c.isnod, ieq, ndof, kUnit, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.isnod;
    EXPECT_EQ(ieq, c.ieq) << c.isnod;
    if (c.ierr == 0) {
      EXPECT_EQ(ndof, c.ndof) << c.isnod;
    } else {
      EXPECT_EQ(out.lines().back(), c.isnod == 0
                                        ? "     IMPOSSIBLE SUPER NODE NUMBER : ISNOD =     0"
                                        : "     IMPOSSIBLE SUPER NODE NUMBER : ISNOD =     4");
    }
  }
}

}  // namespace
}  // namespace tendra::test::riser_system_access_test
