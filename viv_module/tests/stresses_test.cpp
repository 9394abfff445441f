// Stresses round the cross section from the end forces: the four
// components at points 90 degrees apart against the beam formulas, the
// complex stresses, the replacements ASI, WSTI and THI, the refusal of a
// section without area, and the print with RFACT applied.
#include "viv_module/fatigue/stresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "viv_module/tests/fatigue_fixture.h"

namespace tendra::test::stresses_test {
namespace {

using fatigue_fixture::cplx;
using fatigue_fixture::FatigueFixture;
using Lines = std::vector<std::string>;
// CELSTR prints on this unit, and the captures are opened on it.
constexpr int kOut = 72;

// Runs CELSTR in its constructor and keeps the results. Forces, sections and factors must
// therefore be set in the fixture beforehand, and a UnitCapture has to be open already if the
// print is to be checked.
struct Stresses {
  std::vector<double> sig, cst;
  std::vector<float> thick;
  int ierr = 0;
  std::int64_t column = 0;

  explicit Stresses(FatigueFixture& f) {
    const FatigueLine l = f.line();
    // Number of values for one end: four components for each point, element and frequency. With 4
    // points, 2 elements and 1 frequency this is 32. CELSTR is given it through VIVCTL, so it must
    // be stored before the call.
    column = 4LL * f.table.fatigue.NPCS * f.NEL * f.NFRQ;
    f.VIVCTL[12] = static_cast<std::int32_t>(column);
    sig.assign(static_cast<std::size_t>(2 * column), -1.0);
    // The complex stresses need the same count for another reason: two ends times two parts give
    // the factor 4, so 32 values hold 16 complex numbers.
    cst.assign(static_cast<std::size_t>(column), -1.0);
    thick.assign(static_cast<std::size_t>(f.NEL), -1.0F);
    CELSTR(sig, cst, l.amplitudes, l.force_records, f.VIVCTL, l.keypar, thick, l.RASEDA, l.IASNC,
           f.table, l.elements, l.IDX, l.omega, f.table.fatigue.RFACT, f.units, kOut, ierr);
  }
  // Component q (1 axial, 2 y, 3 z, 4 sum) of point p, end j, element e at k.
  double at(const FatigueFixture& f, int e, int k, int j, int p, int q) const {
    const int npcs = f.table.fatigue.NPCS;
    // The component runs fastest, then point, element and frequency, with the end slowest. For
    // element 2, frequency 1, end 2, point 3, component 4 of the case above the index is 32 + 16 +
    // 8 + 3 = 59.
    return sig[static_cast<std::size_t>((j - 1) * column + 4LL * npcs * ((k - 1) * f.NEL + e - 1) +
                                        4 * (p - 1) + q - 1)];
  }
  cplx complex(const FatigueFixture& f, int e, int k, int j, int p) const {
    const int npcs = f.table.fatigue.NPCS;
    // Here the end comes directly after the point, ahead of element and frequency, unlike in `at`.
    // Element 2, end 2, point 2 with four points gives c = 14, whose parts lie at 26 and 27.
    const int c = p + npcs * ((j - 1) + 2 * ((e - 1) + f.NEL * (k - 1)));
    return {cst[static_cast<std::size_t>(2 * (c - 1))], cst[static_cast<std::size_t>(2 * c - 1)]};
  }
};

TEST(CrossSectionStresses, FourPointsRoundTheSectionTakeTheBendingWithTheirSineAndCosine) {
  FatigueFixture f(2, {2.0});
  f.table.fatigue.DSCFY = 1.5F;
  f.table.fatigue.DSCFZ = 2.0F;
  // The axial amplitude is |60 + 80i| = 100, and the moments have amplitudes 10 and 20. The minus
  // sign of the z moment is lost in the amplitude, so the signs in the expected table come from
  // the angle of the point alone.
  f.force(2, 1, 2, {60, 80}, {0, 10}, {-20, 0});
  const Stresses s(f);
  ASSERT_EQ(s.ierr, 0);
  // Area 0.01 and section modulus 0.001: N/A = 10000, 1.5 My/W = 15000,
  // 2 Mz/W = 40000, at 90, 180, 270 and 360 degrees.
  const double expected[4][4] = {{10000, 15000, 0, 25000},
                                 {10000, 0, -40000, -30000},
                                 {10000, -15000, 0, -5000},
                                 {10000, 0, 40000, 50000}};
  for (int p = 1; p <= 4; ++p) {
    for (int q = 1; q <= 4; ++q) {
      EXPECT_NEAR(s.at(f, 2, 1, 2, p, q), expected[p - 1][q - 1], 0.01) << p << " " << q;
      // The other end and the other element carry no force. Zero there shows that nothing spilled
      // into a neighbouring place and that the fill value -1 was overwritten.
      EXPECT_EQ(s.at(f, 2, 1, 1, p, q), 0.0);
      EXPECT_EQ(s.at(f, 1, 1, 2, p, q), 0.0);
    }
  }
  // Complex stress at 180 degrees: 100 N - 2000 Mz per part.
  const cplx z = s.complex(f, 2, 1, 2, 2);
  // The complex stress keeps the sign that the amplitude drops: the cosine of -1 and the moment of
  // -20 add 40000 to the axial 6000, where the real amplitudes above subtract.
  EXPECT_NEAR(z.real(), 100.0 * 60 + 2000.0 * 20, 1e-6 * 46000);
  EXPECT_NEAR(z.imag(), 100.0 * 80, 1e-2);
  EXPECT_EQ(s.complex(f, 1, 1, 1, 1), cplx(0.0, 0.0));
  EXPECT_EQ(s.thick, (std::vector<float>{0.02F, 0.02F}));
}

TEST(CrossSectionStresses, GivenAreaModulusAndThicknessReplaceTheSectionsOfTheWholeLine) {
  FatigueFixture f(2, {2.0});
  // A single point lies at 360 degrees, where the cosine is 1 and the z moment acts in full: 40 /
  // 0.004 = 10000. The axial part is 100 / 0.02 = 5000.
  f.table.fatigue.NPCS = 1;
  f.table.fatigue.ASI = 0.02F;
  f.table.fatigue.WSTI = 0.004F;
  f.table.fatigue.THI = 0.03F;
  f.force(1, 1, 1, {100, 0}, {0, 0}, {40, 0});
  const Stresses s(f);
  ASSERT_EQ(s.ierr, 0);
  EXPECT_NEAR(s.at(f, 1, 1, 1, 1, 1), 5000.0, 5e-3);
  EXPECT_NEAR(s.at(f, 1, 1, 1, 1, 3), 10000.0, 1e-2);
  // THI replaces the thickness of both elements, including the one without force.
  EXPECT_EQ(s.thick, (std::vector<float>{0.03F, 0.03F}));
}

TEST(CrossSectionStresses, ASectionWithoutAreaIsRefused) {
  FatigueFixture f(2, {2.0});
  f.section(2, 0.0F, 0.001F, 0.02F);
  // Opened before `Stresses`, whose constructor does the printing.
  UnitCapture out(kOut);
  const Stresses s(f);
  EXPECT_EQ(s.ierr, -1);
  const Lines lines = out.lines();
  // Guards the access to the last but one line below; an ASSERT is needed, since an EXPECT would
  // go on and index a list that is too short.
  ASSERT_GE(lines.size(), 3U);
  EXPECT_EQ(lines[lines.size() - 2], "  Element       2: cross-section area or section modulus is not positive");
  EXPECT_EQ(lines.back(), "  Give ASI and WSTI in VIVRESPONSE FATIGUE DAMAGE");
}

TEST(CrossSectionStresses, ThePrintScalesTheStoredStressesByRfact) {
  FatigueFixture f(1, {2.0});
  f.table.fatigue.NPCS = 1;
  f.table.fatigue.RFACT = 0.001F;
  f.table.result_print.IPRSTR = 1;
  f.force(1, 1, 2, {100, 0}, {0, 0}, {0, 20});
  UnitCapture out(kOut);
  const Stresses s(f);
  // The stored sum stays at 10000 + 20000 = 30000, while the table shows 10, 20 and 30 after the
  // factor 0.001. Code that reads the stored stresses has to apply RFACT itself.
  EXPECT_NEAR(s.at(f, 1, 1, 2, 1, 4), 30000.0, 1e-3);
  const std::string zero = "  0.0000E+00";
  // The frequency in the heading is 2.0 / (2 pi) = 0.318 Hz, converted from the angular frequency
  // given to the fixture.
  EXPECT_EQ(out.lines(),
            (Lines{"", "", "", "  Stress amplitudes are printed below for all response frequencies",
                   "  Stresses are in Pa",
                   "  The specified default stress concentration factors (DSCFs) are included", "", "", "",
                   "  Stress amplitude for frequency no. :   1 (  0.318 Hz)", "  " + std::string(53, '-'),
                   "  Element no.   End no.   Point no.   Ax.stress   YB-stress   ZB-stress   Res-stress.",
                   "        1          1          1       0.0000E+00" + zero + zero + zero,
                   "        1          2          1       0.1000E+02" + zero + "  0.2000E+02  0.3000E+02"}));
}

}  // namespace
}  // namespace tendra::test::stresses_test
