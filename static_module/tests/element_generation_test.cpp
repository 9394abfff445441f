// Segment, element, stiffness, node-component, drag and soil arrays of the
// SB fixture against hand values from its input (system_sb.inp), and the
// failures of the generation.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "database/secondary_storage.h"
#include "static_module/tests/printed_lines.h"
#include "static_module/tests/system_model_fixture.h"

namespace tendra::test::element_generation_test {
namespace {

constexpr int kIaseda = 26, kRaseda = 27, kStfdat = 28, kIpstfd = 29, kIasnc = 31, kInocom = 33,
              kRnocom = 34, kIconb = 35, kLinfem = 51, kNodsup = 57, kIcmpsg = 58, kIcmpno = 59,
              kMsopt = 345, kIpscp = 347;

std::vector<std::int32_t> words(SystemModel& m, int n, int from, int count) {
  std::vector<std::int32_t> v;
  for (int i = from; i < from + count; ++i) v.push_back(m.word(n, i));
  return v;
}

int iaseda(SystemModel& m, int seg, int w) {
  return m.word(kIaseda, 27 * (seg - 1) + w);
}
float raseda(SystemModel& m, int seg, int w) {
  return m.real(kRaseda, 41 * (seg - 1) + w);
}

TEST(ElementGeneration, SbFixtureSegmentRecords) {
  SystemModel m("system_sb");
  ASSERT_EQ(m.generate(), 0) << text(m.printed());

  // Elements: 4 bar, 5 beam, the ball joint, 6 beam.
  const std::vector<std::vector<int>> first_last = {{1, 4}, {5, 9}, {11, 16}};
  for (int s = 1; s <= 3; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(iaseda(m, s, 2), first_last[static_cast<std::size_t>(s - 1)][0]);
    EXPECT_EQ(iaseda(m, s, 3), first_last[static_cast<std::size_t>(s - 1)][1]);
    EXPECT_EQ(iaseda(m, s, 13), 1) << "CRS1";
    EXPECT_EQ(iaseda(m, s, 24), 0);
  }
  std::vector<std::int32_t> iasnc(16, 0);
  for (int e = 1; e <= 16; ++e) iasnc[static_cast<std::size_t>(e - 1)] = e <= 4 ? 1 : (e <= 9 ? 2 : 3);
  iasnc[9] = -1;  // the ball joint, node component 1
  EXPECT_EQ(words(m, kIasnc, 1, 16), iasnc);
  // Bar: kind 1, one axial value, linear; beams: kind 2, two axial pairs.
  EXPECT_EQ((std::vector<int>{iaseda(m, 1, 1), iaseda(m, 1, 4), iaseda(m, 1, 5), iaseda(m, 1, 6),
                              iaseda(m, 1, 23)}),
            (std::vector<int>{1, 1, 0, 0, 1}));
  EXPECT_EQ((std::vector<int>{iaseda(m, 2, 1), iaseda(m, 2, 4), iaseda(m, 2, 5), iaseda(m, 2, 6),
                              iaseda(m, 2, 23)}),
            (std::vector<int>{2, 2, 1, 1, 2}));
  EXPECT_EQ(iaseda(m, 3, 11), 1) << "the ball joint at the start of segment 3";
  EXPECT_EQ(iaseda(m, 2, 12), 0);

  // Section values, weight and buoyancy per length (g_w 9.81, water 1.025).
  EXPECT_FLOAT_EQ(raseda(m, 1, 1), 100.0F);
  EXPECT_FLOAT_EQ(raseda(m, 1, 36), 100.0F);
  EXPECT_FLOAT_EQ(raseda(m, 1, 2), 20.0F);
  EXPECT_FLOAT_EQ(raseda(m, 1, 3), 0.20F);
  EXPECT_FLOAT_EQ(raseda(m, 1, 4), 0.0531F);
  EXPECT_FLOAT_EQ(raseda(m, 1, 5), 0.0324F);
  EXPECT_FLOAT_EQ(raseda(m, 1, 6), 0.09F);
  EXPECT_NEAR(raseda(m, 1, 22), 9.81 * 0.20, 1e-5);
  EXPECT_NEAR(raseda(m, 1, 23), 9.81 * 1.025 * 0.0531, 1e-5);
  EXPECT_NEAR(raseda(m, 3, 22), 9.81 * 0.14, 1e-5);
  EXPECT_NEAR(raseda(m, 3, 23), 9.81 * 1.025 * 0.0491, 1e-5);
  // Non-dimensional coefficients (code 2): normal drag 0.5 rho D, added
  // mass rho pi D^2 / 4, copied to z.
  const double D = 0.26, rho = 1.025;
  EXPECT_NEAR(raseda(m, 1, 8), 0.5 * rho * D, 1e-6);
  EXPECT_NEAR(raseda(m, 1, 9), 0.5 * rho * D, 1e-6);
  EXPECT_NEAR(raseda(m, 1, 12), rho * std::numbers::pi * D * D / 4, 1e-6);
  EXPECT_NEAR(raseda(m, 1, 13), rho * std::numbers::pi * D * D / 4, 1e-6);
  EXPECT_EQ(raseda(m, 1, 7), 0.0F);
  EXPECT_FLOAT_EQ(raseda(m, 1, 37), 0.26F);
  EXPECT_EQ(raseda(m, 1, 10), 0.0F);
  EXPECT_EQ(raseda(m, 1, 14), 0.0F);

  EXPECT_EQ(words(m, kIcmpsg, 1, 9), (std::vector<std::int32_t>{1, 0, 0, 2, 0, 0, 2, 0, 0}));
  EXPECT_EQ(words(m, kLinfem, 1, 2), (std::vector<std::int32_t>{1, 16}));
  EXPECT_EQ(words(m, kNodsup, 1, 4), (std::vector<std::int32_t>{1, 1, 2, 17}));
}

TEST(ElementGeneration, SbFixtureStiffnessTables) {
  SystemModel m("system_sb");
  ASSERT_EQ(m.generate(), 0) << text(m.printed());
  EXPECT_EQ(words(m, kIpstfd, 1, 4), (std::vector<std::int32_t>{1, 2, 9, 16}));
  // Bar: EA; beam: the axial pairs (10, 1e5) and (25, 3e5) as second
  // members then first members, EI about y and z, GT.
  const std::vector<float> expected = {8.0e5F, 1.0e5F, 3.0e5F, 10, 25, 50, 50, 100,
                                       1.0e5F, 3.0e5F, 10,     25, 50, 50, 100};
  for (int i = 1; i <= 15; ++i) {
    EXPECT_EQ(m.real(kStfdat, i), expected[static_cast<std::size_t>(i - 1)]) << i;
    EXPECT_EQ(m.dble(374, i), static_cast<double>(expected[static_cast<std::size_t>(i - 1)])) << i;
  }
}

// The SB fixture with CRS0 beam segments (E, nu, yield, 0, hardening, 0 and
// a curve of N = 2 points), as generated with and without the pipe's memory
// option (option 8): each segment's stiffness data hold the axial value, the
// bending data and the torsion value, and the next segment starts right
// after them, where the sizing of the system data ends the table.
TEST(ElementGeneration, Crs0BendingDataEndWhereTheNextDataStart) {
  for (int memory : {1, 0}) {
    SCOPED_TRACE(memory);
    SystemModel m("system_sb_crs0");
    // Component 2, the CRS0 pipe, in core with all its arrays.
    const int ci = m.lookup().comp_int[1], cr = m.lookup().comp_real[1];
    int ierr = 0;
    DMSFET(m.iwa(), ci, -(ci + 1), cr, -(cr + 6), 0, 1, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(m.word(ci, 1), 14);
    ASSERT_EQ(m.word(ci + 1, 2), 2);
    PUTIN1(m.iwa(), ci + 1, 5, memory);
    ASSERT_EQ(m.generate(), 0) << text(m.printed());
    EXPECT_EQ(iaseda(m, 2, 8), memory);
    const int n = 2, bending = memory == 1 ? 2 * n + 16 : 2 * n + 7;
    const std::vector<std::int32_t> ip = words(m, kIpstfd, 1, 4);
    EXPECT_EQ(ip, (std::vector<std::int32_t>{1, 2, 2 + 2 + bending, 2 + 2 * (2 + bending)}));
    EXPECT_EQ(m.counts.NSTDAT, ip[3] - 1);
    EXPECT_EQ(m.length(kStfdat), ip[3] - 1);
    for (int s = 2; s <= 3; ++s) {
      const int p = ip[static_cast<std::size_t>(s - 1)];
      const float ea = m.real(kStfdat, p), gt = m.real(kStfdat, p + 1 + bending);
      EXPECT_GT(ea, 0.0F) << s;
      EXPECT_FLOAT_EQ(m.real(kStfdat, p + 1), 2.1E8F) << s;  // E, the first bending word
      // EA = E As and GT = G pi (D^4 - Di^4) / 32 of the 0.3 x 0.02 pipe.
      const double as = 0.25 * std::numbers::pi * (0.3 * 0.3 - 0.26 * 0.26);
      const double it = std::numbers::pi * (std::pow(0.3, 4) - std::pow(0.26, 4)) / 32.0;
      EXPECT_NEAR(ea, 2.1E8 * as, 1e-5 * 2.1E8 * as) << s;
      EXPECT_NEAR(gt, 8.0769231E7 * it, 1e-5 * 8.0769231E7 * it) << s;
    }
  }
}

TEST(ElementGeneration, SbFixtureNodeComponentsAndDragBlocks) {
  SystemModel m("system_sb");
  ASSERT_EQ(m.generate(), 0) << text(m.printed());
  EXPECT_EQ(m.word(kInocom, 1), 4);
  EXPECT_EQ(m.word(kInocom, 3), 1) << "ball joint 1";
  EXPECT_EQ(m.word(kIcmpno, 1), 3);
  EXPECT_EQ(words(m, kIconb, 1, 3), (std::vector<std::int32_t>{1, 0, 0}));
  EXPECT_FLOAT_EQ(m.real(kRnocom, 1), 1.0F);
  EXPECT_FLOAT_EQ(m.real(kRnocom, 2), 1.0F);
  EXPECT_NEAR(m.real(kRnocom, 15), (1.0 - 1.025) * 9.81, 1e-6);

  // DALOCO: 15 blocks of 10 after the two header words; the connector has
  // none.
  EXPECT_EQ(m.dble(392, 1), 152.0);
  EXPECT_EQ(m.dble(392, 2), 162.0);
  EXPECT_EQ(words(m, 390, 1, 2), (std::vector<std::int32_t>{0, 3}));
  EXPECT_EQ(words(m, 390, 19, 2), (std::vector<std::int32_t>{0, 0})) << "element 10";
  EXPECT_EQ(words(m, 390, 21, 2), (std::vector<std::int32_t>{0, 93})) << "element 11";
  const double cdn = 0.5 * 1.025 * 0.26, cm = 1.025 * std::numbers::pi * 0.26 * 0.26 / 4;
  const std::vector<double> block = {0, cdn, cdn, 0, 0, 0, 0, cm, cm, 0};
  for (int v = 0; v < 10; ++v) EXPECT_NEAR(m.dble(392, 3 + v), block[static_cast<std::size_t>(v)], 1e-6) << v;
}

TEST(ElementGeneration, SbFixtureSoilPoints) {
  SystemModel m("system_sb");
  ASSERT_EQ(m.generate(), 0) << text(m.printed());
  const int soil_ci = m.lookup().comp_int[3];
  const int np = m.word(soil_ci + 1, 1);
  ASSERT_GT(np, 0);
  EXPECT_EQ(m.word(kMsopt, 2 * 15 + 1), np);
  for (int e = 1; e <= 10; ++e) EXPECT_EQ(m.word(kIpscp, e), 0) << e;
  for (int e = 11; e <= 16; ++e) EXPECT_EQ(m.word(kIpscp, e), 1 + (e - 11) * np) << e;
}

TEST(ElementGeneration, DragAmplificationScalesTheCrossFlowCoefficients) {
  SystemModel m("system_sb");
  ASSERT_EQ(m.generate(), 0);
  int p = 0, ierr = 0;
  DEFAL1(m.iwa(), kDragFactorArray, 16, 1, p, 1, ierr);
  ASSERT_EQ(ierr, 0);
  for (int e = 1; e <= 16; ++e) m.wa().real(p + e - 1) = e == 1 ? 0.0F : 2.0F;
  const double cdn = 0.5 * 1.025 * 0.26;
  // The blocks were written by the first run; DALOCO is filled afresh by
  // the run with the factors.
  PUTDP1(m.iwa(), 392, 1, 2.0);
  ASSERT_EQ(m.gensys(true), 0) << text(m.printed());
  EXPECT_EQ(m.dble(392, 4), 0.0) << "factor 0 clears element 1";
  EXPECT_NEAR(m.dble(392, 13 + 1), 2 * cdn, 1e-6) << "element 2";
  EXPECT_NEAR(m.dble(392, 13 + 2), 2 * cdn, 1e-6);
  const std::vector<std::string> p2 = m.printed();
  EXPECT_TRUE(contains_block(p2, {"", "", "       DRAG AMPLIFICATION INPUT",
                                  "       The dragcoeffisients to are modified to: ", "",
                                  "       " + std::string(55, '-'),
                                  "       Element number    Cdy                 Cdz",
                                  "                         Old       Modified  Old       Modified",
                                  "                1        0.1332    0.0000    0.1332    0.0000"}))
      << text(p2);
  // One row (7 + 10 + 4 + 4 x 10 columns) per element that is not a connector.
  EXPECT_EQ(std::count_if(p2.begin(), p2.end(), [](const std::string& l) { return l.size() == 61; }),
            15);
}

TEST(ElementGeneration, TooFewDragFactorsFail) {
  SystemModel m("system_sb");
  ASSERT_EQ(m.generate(), 0);
  int p = 0, ierr = 0;
  DEFAL1(m.iwa(), kDragFactorArray, 15, 1, p, 1, ierr);
  ASSERT_EQ(ierr, 0);
  PUTDP1(m.iwa(), 392, 1, 2.0);
  EXPECT_EQ(m.gensys(true), -3);
  EXPECT_TRUE(contains_block(m.printed(), {"   *** ERROR RETURN FROM ROUTINE - GENSYS - ***",
                                           "   *** AT OR NEAR LABEL 7030, IERR =   -3   ***"}))
      << text(m.printed());
  EXPECT_TRUE(contains_block(m.printed(), {"     Factors given     :      15",
                                           "     Number of elements:      16"}));
}

TEST(ElementGeneration, DalocoOneValueShortFails) {
  SystemModel m("system_sb");
  ASSERT_EQ(m.ipsiri(), 0);
  ASSERT_EQ(m.reasys(), 0);
  SystemSizes s = m.sizes();
  s.IBTANG = 2;
  int isolvr = 1;
  ASSERT_EQ(m.allsys(s, isolvr), 0);
  // 15 blocks of 10 after the two header words: 152 positions.
  PUTDP1(m.iwa(), 392, 2, 152.0);
  ASSERT_EQ(m.gensys(), 0) << text(m.printed());
  PUTDP1(m.iwa(), 392, 1, 2.0);
  PUTDP1(m.iwa(), 392, 2, 151.0);
  EXPECT_EQ(m.gensys(), -2);
  EXPECT_TRUE(contains_block(m.printed(), {"", "", "     Insufficient space in array DALOCO",
                                           "     Currently needed:     152",
                                           "     Available       :     151", "", ""}))
      << text(m.printed());
}

TEST(ElementGeneration, HigherCrossSectionsNeedConsistentMass) {
  SystemModel m("system_sb");
  ASSERT_EQ(m.ipsiri(), 0);
  ASSERT_EQ(m.reasys(), 0);
  SystemSizes s = m.sizes();
  int isolvr = 1;
  ASSERT_EQ(m.allsys(s, isolvr), 0);
  const int ci = m.lookup().comp_int[1];
  PUTIN1(m.iwa(), ci, 1, 9);  // the beam section read as CRS4
  EXPECT_EQ(m.gensys(), -1);
  EXPECT_TRUE(contains_block(m.printed(),
                             {"", "", "     *** ERROR ***", "     LCONS =  0",
                              "     CONSISTENT FORMULATION (LCONS =  1) IS REQUIRED WHEN",
                              "     CROSS SECTION TYPE: CRS4 IS SPECIFIED !"}))
      << text(m.printed());
  PUTIN1(m.iwa(), kKeyparArray, 46, 1);
  PUTDP1(m.iwa(), 392, 1, 2.0);
  EXPECT_EQ(m.gensys(), 0) << text(m.printed());
}

// The generated arrays dumped after GENSYS and restored by another process
// hold the hand values: the system file carries them to the later modules.
// The child reports the first mismatch as its exit code.
int check_restored(const std::string& path, int np) {
  constexpr int kUnit = 27;  // the unit the dump names for its arrays
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  if (unit_open(kUnit, path, how) != 0) return 2;
  WorkArray wa(3'000'000);
  int ierr = 0;
  DMSRST(wa.words(), static_cast<int>(wa.size()), kUnit, 1, 0, 1, ierr);
  if (ierr != 0) return 3;
  for (const int n : {kKeyparArray, kMparArray, kIaseda, kRaseda, kStfdat, kMsopt, kIpscp, 369}) {
    DMSFET(wa.words(), n, 0, 0, 0, 0, 1, ierr);
    if (ierr != 0) return 4;
  }
  const auto w = [&](int n, int i) { return INGET1(wa.words(), n, i); };
  const auto r = [&](int n, int i) { return REGET1(wa.words(), real_view(wa.words()), n, i); };
  if (w(kKeyparArray, 1) != 3 || w(kKeyparArray, 2) != 27 || w(kKeyparArray, 3) != 41 ||
      w(kKeyparArray, 69) != 16 || w(kKeyparArray, 79) != 6 * np)
    return 10;
  if (w(kMparArray, 1) != 17 || w(kMparArray, 3) != 90) return 11;
  if (w(kIaseda, 27 * 2 + 2) != 11 || w(kIaseda, 27 * 2 + 3) != 16 || w(kIaseda, 27 * 2 + 11) != 1)
    return 12;
  if (r(kRaseda, 3) != 0.20F || std::abs(r(kRaseda, 22) - 9.81F * 0.20F) > 1e-5F) return 13;
  const std::vector<float> stf = {8.0e5F, 1.0e5F, 3.0e5F, 10, 25, 50, 50, 100};
  for (int i = 1; i <= 8; ++i)
    if (r(kStfdat, i) != stf[static_cast<std::size_t>(i - 1)]) return 14;
  if (w(kMsopt, 31) != np || w(kIpscp, 11) != 1 || w(kIpscp, 16) != 1 + 5 * np) return 15;
  if (DMSINF(wa.words(), 369, 1) != 3 * 6 * np) return 16;
  unit_close(kUnit);
  return 0;
}

TEST(ElementGeneration, DumpRestoredInAnotherProcessHoldsTheHandValues) {
  TempDir dir("system_dump");
  const std::string path = dir.path("dump.db");
  int np = 0;
  {
    SystemModel m("system_sb");
    ASSERT_EQ(m.generate(), 0) << text(m.printed());
    np = m.word(m.lookup().comp_int[3] + 1, 1);
    constexpr int kDumpUnit = 27;
    UnitOpen how;
    how.status = kOpenUnknown;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    ASSERT_EQ(unit_open(kDumpUnit, path, how), 0);
    int ierr = 0;
    DADUMP(m.iwa(), kDumpUnit, 0, 0, kSystemPrintUnit, ierr);
    unit_close(kDumpUnit);
    ASSERT_EQ(ierr, 0) << text(m.printed());
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(check_restored(path, np));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "first mismatch code in check_restored";
}

}  // namespace
}  // namespace tendra::test::element_generation_test
