// Interpolation services and the support-vessel transfer-function set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "environment/waves/regular_waves.h"
#include "environment/waves/wave_utils.h"

namespace tendra::wave_utils_test {
namespace {

using Lines = std::vector<std::string>;
using cf = std::complex<float>;

TEST(Linint, InterpolatesAndExtrapolatesWithTheEndSegments) {
  // Outside the table the end segments are extended: at -1 the first gives 1 - 2 = -1, at 5 the
  // last gives 2 - 0.5 * 2 = 1. Such arguments set check to 1 and still count as success, which
  // also clears the ierr preset to 7.
  const std::vector<float> x = {0, 1, 3};
  const std::vector<float> y = {1, 3, 2};
  const std::vector<float> xi = {-1, 0, 0.5f, 2, 3, 5};
  std::vector<float> yi(6);
  int check = 0, ierr = 7;
  LININT(y, yi, x, xi, 3, 6, check, 6, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(check, 1);
  EXPECT_EQ(yi, (std::vector<float>{-1, 1, 2, 2.5f, 2, 1}));
  // One table point: its value everywhere and no check recorded.
  check = 0;
  LININT(y, yi, x, xi, 1, 6, check, 6, ierr);
  EXPECT_EQ(yi, (std::vector<float>(6, 1.0f)));
  EXPECT_EQ(check, 0);
}

TEST(Linint, DecreasingArgumentsAreRefusedAndListed) {
  // Two equal neighbours already count as not increasing. The results stay at 9, so a refused call
  // writes no output.
  const std::vector<float> x = {0, 2, 2};
  const std::vector<float> y = {1, 3, 2};
  std::vector<float> yi = {9, 9};
  const std::vector<float> xi = {1, 0.5f};
  UnitCapture out(78);
  int check = 0, ierr = 0;
  LININT(y, yi, x, xi, 3, 2, check, 78, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(check, 0);
  EXPECT_EQ(yi, (std::vector<float>{9, 9}));
  EXPECT_EQ(out.lines(),
            (Lines{"", "   *** ERROR RETURN FROM ROUTINE - LININT - ***",
                   "   *** AT OR NEAR LABEL 1011, IERR =   -1   ***", "",
                   "       ARGUMENTS NOT IN INCREASING ORDER", "", "       ARGUMENTS:", "",
                   "                     0.00000E+00", "                     0.20000E+01",
                   "                     0.20000E+01"}));
  // With a valid table the refusal comes from xi, which falls from 1 to 0.5, and carries its own
  // label 1012. The first report took 11 lines, so index 13 is the third line of the second
  // report.
  const std::vector<float> good = {0, 1, 2};
  LININT(y, yi, good, xi, 3, 2, check, 78, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_NE(out.lines()[13].find("1012"), std::string::npos);
}

TEST(Intpo2, BilinearTableIsReproducedExactly) {
  // z = 1 + 2x + 3y + xy is bilinear: reproduced exactly inside the cells.
  const std::vector<float> x = {0, 1, 2}, y = {0, 0.5f, 2};
  // x runs fastest, so z[j * 3 + i] belongs to x[i] and y[j]; the result zi follows the same order
  // with its own row length 2.
  std::vector<float> z(9);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) z[j * 3 + i] = 1 + 2 * x[i] + 3 * y[j] + x[i] * y[j];
  const std::vector<float> xi = {0.25f, 1.5f}, yi = {0.1f, 1.0f, 1.9f};
  std::vector<float> zi(6), work(2 * 3 + 3 + 3);
  int ierr = 0;
  INTPO2(1, 1, 3, 3, x, 3, y, z, 2, 2, xi, 3, yi, zi, work, 0, 6, ierr);
  ASSERT_EQ(ierr, 0);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 2; ++i)
      EXPECT_FLOAT_EQ(zi[j * 2 + i], 1 + 2 * xi[i] + 3 * yi[j] + xi[i] * yi[j]);
  // The complex form keeps the interpolated modulus.
  std::vector<cf> c = {{1, 0}, {0, 1}, {0, 1}, {-1, 0}};
  // Along the first row the value goes from 1 to i. Averaging real and imaginary parts would give
  // 0.5 + 0.5i with modulus 0.707; the expected result keeps modulus 1 and takes the middle phase,
  // pi / 4.
  const std::vector<float> x2 = {0, 1}, y2 = {0, 1};
  std::vector<cf> ci(1);
  std::vector<float> w(3 * 4 + 16);
  const std::vector<float> half = {0.5f};
  INTPC2(1, 1, 2, 2, x2, 2, y2, c, 1, 1, half, 1, std::vector<float>{0.0f}, ci, w, 0, 6, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(std::abs(ci[0]), 1.0f, 1e-6);
  EXPECT_NEAR(std::arg(ci[0]), 0.7853982f, 1e-6);
}

TEST(Intpo2, SplinesAlongXReproduceACubic) {
  // Not-a-knot splines reproduce a cubic; linear along y.
  const std::vector<float> x = {0, 1, 2, 3, 4}, y = {0, 1};
  std::vector<float> z(10);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 5; ++i) z[j * 5 + i] = x[i] * x[i] * x[i] + y[j];
  // Code 3 selects splines along x and code 1 linear interpolation along y. The expected values
  // are 0.5^3 + 0.25 and 2.5^3 + 0.25.
  const std::vector<float> xi = {0.5f, 2.5f}, yi = {0.25f};
  std::vector<float> zi(2), work(2 + 4);
  int ierr = 0;
  INTPO2(3, 1, 5, 5, x, 2, y, z, 2, 2, xi, 1, yi, zi, work, 0, 6, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(zi[0], 0.125f + 0.25f, 1e-4);
  EXPECT_NEAR(zi[1], 15.625f + 0.25f, 1e-3);
}

TEST(Intpo2, IllegalCodes) {
  const std::vector<float> x = {0, 1}, z = {1, 2, 3, 4};
  std::vector<float> zi = {-5}, w(8);
  int ierr = 3;
  // Code 2 along x returns ierr 0 and leaves zi at -5, whereas code 4 along y below gives -1 and a
  // message that names both codes.
  INTPO2(2, 1, 2, 2, x, 2, x, z, 1, 1, x, 1, x, zi, w, 0, 6, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(zi[0], -5.0f);
  UnitCapture out(79);
  INTPO2(1, 4, 2, 2, x, 2, x, z, 1, 1, x, 1, x, zi, w, 0, 79, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines().back(), "       INTX =  1   INTY =  4");
}

TEST(Regrao, SingleDirectionAndFrequencyTableGivesItsValues) {
  std::vector<float> dirs = {0.3f}, freqs = {0.8f};
  std::vector<cf> trf(6);
  for (int j = 0; j < 6; ++j) trf[j] = {float(j + 1), -float(j)};
  std::vector<cf> rao(6);
  std::vector<float> work(2 + 2 + 8);
  int ierr = 0;
  REGRAO(0.8f, 0.3f, rao, dirs, freqs, trf, 1, 1, work, 6, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(rao, trf);
  // Two frequencies: linear in between; the tables become the point.
  std::vector<float> d2 = {0.0f}, f2 = {0.5f, 1.0f};
  std::vector<cf> t2(12);
  // The frequency runs fastest within each of the six components. For component 3 the table holds
  // 3 and 5 + 4i, and 0.75 lies halfway, so the result is 4 + 2i: real and imaginary parts are
  // averaged separately here, unlike in INTPC2.
  for (int j = 0; j < 6; ++j) {
    t2[2 * j] = {float(j), 0};
    t2[2 * j + 1] = {float(j) + 2, 4};
  }
  std::vector<float> w2(4 + 4 + 8);
  REGRAO(0.75f, 0.0f, rao, d2, f2, t2, 1, 2, w2, 6, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(rao[3], cf(4, 2));
  // REGRAO overwrites the tables passed to it, so a caller that needs them again must keep a copy.
  EXPECT_EQ(f2[0], 0.75f);
}

TEST(Regwpa, RotatesScalesAndShiftsTheTransferFunctions) {
  // The vessel stands 10 m along x and the wave runs along x, so each value gains the phase -k *
  // 10. The heading of 90 degrees moves what was along the vessel's x axis to the global y axis,
  // while heave and yaw keep their places.
  const std::vector<double> pos = {10, 0, 0, 0, 0, 1.5707963267948966};
  const std::vector<float> dirs = {0.0f};
  const std::vector<float> freqs = {0.6f};
  const std::vector<float> env = {100, 0, 0, 0, 9.81f, 3.1415927f};
  std::vector<cf> trf = {{1, 0}, {0, 0}, {2, 0}, {1, 0}, {0, 0}, {0, 1}};
  int ierr = 0;
  REGWPA(pos, dirs, freqs, env, trf, 1, 1, 1, 1.0f, 1, 6, ierr);
  ASSERT_EQ(ierr, 0);
  const float k = WAVNUM(3.1415927f, 0.6f, 9.81f, 100.0f, 6);
  const cf shift = std::polar(1.0f, -k * 10.0f);
  // Heading 90 degrees: surge becomes sway, roll becomes pitch (times k).
  EXPECT_NEAR(std::abs(trf[0]), 0.0f, 1e-6);
  EXPECT_NEAR(std::abs(trf[1] - shift), 0.0f, 1e-5);
  EXPECT_NEAR(std::abs(trf[2] - 2.0f * shift), 0.0f, 1e-5);
  EXPECT_NEAR(std::abs(trf[4] - k * shift), 0.0f, 1e-5);
  EXPECT_NEAR(std::abs(trf[5] - cf(0, k) * shift), 0.0f, 1e-5);
}

TEST(Regwpa, FifthOrderBeyondBreakingTakesTheLinearWaveNumber) {
  // A 6 m amplitude breaks at 1.5 rad/s (4.2 s): the linear k is used there,
  // while 0.4 rad/s keeps the fifth-order k.
  const std::vector<double> pos = {0, 0, 0, 0, 0, 0};
  // Deep-water wavelengths are about 385 m at 0.4 rad/s and 27 m at 1.5 rad/s. A height of 12 m
  // gives steepnesses of 0.03 and 0.44, and waves break at about 0.14.
  const std::vector<float> dirs = {0.0f};
  const std::vector<float> freqs = {0.4f, 1.5f};
  const std::vector<float> env = {200, 0, 0, 0, 9.81f, 3.1415927f};
  std::vector<cf> trf(12, cf(0, 0));
  // Frequency runs fastest, so roll, the fourth component, starts at 3 * 2 = 6. A unit roll at the
  // origin with zero heading comes back as the wave number itself, which lets the test read k
  // directly.
  trf[6] = trf[7] = {1, 0};  // roll of both frequencies
  int ierr = 0;
  UnitCapture out(80);
  REGWPA(pos, dirs, freqs, env, trf, 1, 2, 2, 6.0f, 0, 80, ierr);
  EXPECT_EQ(ierr, 0);
  // Falling back to the linear wave number is not reported: ierr stays 0 and nothing is written.
  EXPECT_TRUE(out.lines().empty());
  EXPECT_FLOAT_EQ(trf[7].real(), WAVNUM(3.1415927f, 1.5f, 9.81f, 200.0f, 6));
  const float klin = WAVNUM(3.1415927f, 0.4f, 9.81f, 200.0f, 6);
  EXPECT_NEAR(trf[6].real() / klin, 1.0f, 0.05f);
  EXPECT_NE(trf[6].real(), klin);
}

TEST(Rmckin, NodesInsideTheColumnMoveWithTheVessel) {
  // One column on vessel 1 with levels -10 .. 0 below the reference point;
  // one line of two elements with nodes 1, 2, 3 at z = 0, -10, -20.
  const std::vector<std::int32_t> icol = {1};
  const std::vector<std::int32_t> m = {1, 7, 1, 1, 1};
  const std::vector<double> levels = {-10.0, 0.0};
  const std::vector<std::int32_t> nodes = {1, 2, 2, 3};
  // One-based starts: element e uses nodes[ielpos[e] - 1] onward, and ieq gives the first of the
  // three entries of each node in the motion arrays.
  const std::vector<std::int32_t> ielpos = {1, 3, 5};
  const std::vector<std::int32_t> ieq = {1, 4, 7};
  const std::vector<std::int32_t> lines = {1, 2};
  // Six positions, then six velocities, then six accelerations, which is why surge velocity is
  // entry 6 and surge acceleration entry 12.
  std::vector<double> vstat(18, 0.0), vcurr(18, 0.0);
  vcurr[2] = 0.5;   // heave
  vcurr[6] = 1.0;   // surge velocity
  vcurr[12] = 0.2;  // surge acceleration
  const std::vector<double> xyz = {0, 0, 0, 0, 0, -10, 0, 0, -20};
  const std::vector<double> v = {0, 0, 0, 0.25, 0, 0, 0, 0, 0};
  // The value 9 marks untouched entries. Node 3 at -20 lies below the column and keeps it in all
  // three arrays.
  std::vector<double> elev(3, 9.0), acc(9, 9.0), rel(9, 9.0);
  RMCKIN(icol, m, levels, nodes, ielpos, ieq, lines, vstat, vcurr, xyz, v, elev, acc, rel, 1);
  EXPECT_EQ(elev, (std::vector<double>{0.5, 0.5, 9.0}));
  // Relative velocity is vessel minus node: node 2 moves at 0.25 itself, so 1 - 0.25 = 0.75.
  EXPECT_EQ(rel, (std::vector<double>{1, 0, 0, 0.75, 0, 0, 9, 9, 9}));
  EXPECT_EQ(acc, (std::vector<double>{0.2, 0, 0, 0.2, 0, 0, 9, 9, 9}));
}

}  // namespace
}  // namespace tendra::wave_utils_test
