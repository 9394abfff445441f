/*
 * Follows wave components into time series of kinematics on the irregular-sea file and back.
 * KinematicsFixture::run() stores a sea state, lets WAVEAC add the point arrays and the series
 * blocks, and returns the bytes of the file, while direct() computes the same series through
 * WKQAV1B without a file. The tests compare the bytes of two ways of working, and the blocks read
 * by a forked process with the direct series. KINCNT, TRNSPD and one error status of TSVEAC are
 * checked on their own.
 */
#include "environment/prestochastic/kinematics_series.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "database/result_files.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/prestochastic/wave_kinematics.h"
#include "environment/tests/irregular_sea_fixture.h"
#include "environment/waves/wave_utils.h"

namespace tendra::kinematics_series_test {
namespace {

using cf = std::complex<float>;
constexpr int kUnit = 65;

// One sea state, one vessel, two points on two lines; NWF = 64 in blocks of
// 16 steps.
struct KinematicsFixture {
  // NTOTW is NWF / 2 + 1 = 33 grid frequencies, the first at zero, and NWF / NARAYS = 4 is the
  // number of blocks.
  static constexpr int NWF = 64, NTOTW = 33, NARAYS = 16, NVES = 1, NKP = 2, NNODE = 2;
  const float dw = 0.05f;
  std::vector<float> dwasp = {0.2f, 1.0f, 3.0f};
  std::vector<float> wwasp = {0.05f, 0.25f, 0.7f, 0.1f, 0.25f, 0.0f};
  std::vector<float> envcon = {100.0f, 0, 0, 0, 9.81f, 3.1415927f};
  std::vector<cf> wind, swell;
  std::vector<std::int32_t> ipirr = std::vector<std::int32_t>(25, 0);
  // Stored by column, all x before y and z: point 1 is (10, 0, -5) and point 2 is (-30, 20, -40).
  std::vector<double> xkp = {10.0, -30.0, 0.0, 20.0, -5.0, -40.0};
  std::vector<std::int32_t> nodkp = {1, 2}, nodtab = {1, 2, 1, 2, 0, 0, 0, 0};
  std::vector<std::int32_t> ipref = {0, 0, 0, 0};
  std::vector<double> vesrec = std::vector<double>(18, 0.0);
  KinematicsFixture() {
    // The direction index runs fastest, so line n of direction d is wind[2 * n + d]; direct()
    // relies on this order.
    for (int n = 0; n < 10; ++n)
      for (int d = 0; d < 2; ++d)
        wind.emplace_back(0.1f * std::cos(1.3f * n + d), 0.1f * std::sin(0.7f * n * n - d));
    for (int n = 0; n < 4; ++n) swell.emplace_back(0.2f * std::cos(2.1f * n), 0.2f * std::sin(2.1f * n));
    ipirr[0] = 2;   // wind-sea directions
    ipirr[1] = 10;  // wind-sea lines from grid index 5
    ipirr[2] = 5;
    ipirr[3] = 1;  // swell: one direction, 4 lines from grid index 2
    ipirr[4] = 4;
    ipirr[5] = 2;
    ipirr[6] = 1;
    ipirr[7] = NTOTW;
    ipirr[17] = NARAYS;
    ipirr[18] = 1;
  }

  // Writes the file through WAVEAC; returns its bytes.
  std::vector<char> run(int ifile, int& ierr) {
    IrregularSeaFile f;
    EXPECT_TRUE(f.create(NVES));
    int st = 0;
    PUTRAR(f.key, f.mpfirr, dwasp, irr_directions_slot(), 3, 1, 0, st);
    PUTRAR(f.key, f.mpfirr, wwasp, irr_parameters_slot(), 6, 1, 0, st);
    EXPECT_EQ(st, 0);
    // The count of arrays is set by hand here. put_complex() then adds one per call, so WAVEAC
    // starts from 5.
    f.key[0] = 3;
    f.put_complex(irr_wind_sea_slot(), wind);
    f.put_complex(irr_swell_slot(), swell);
    // With ifile 1 the series buffer has room for one point only, 7 * 64 = 448 values; otherwise
    // it takes both points, 896 values.
    std::vector<float> block(7 * NKP * NARAYS), series(ifile == 1 ? 7 * NWF : 7 * NWF * NKP);
    // WAVEAC is handed these zeroed buffers and not the fixture's own vectors, so the sea state it
    // uses has to come from the arrays written above.
    std::vector<float> dw_read(3), ww_read(6);
    std::vector<cf> w_read(wind.size()), s_read(swell.size());
    WAVEAC(f.key, f.ident, f.mpfirr, std::vector<std::int32_t>(6, 0), ipirr, xkp, nodkp, nodtab,
           ww_read, dw_read, envcon, block, series, w_read, s_read, 0, 6, NKP, NWF, ifile, {}, {},
           {}, 0, ipref, 1.0f, vesrec, NNODE, NVES, kUnit, ierr);
    // The 5 arrays from before, then 3 for coordinates, node numbers and node table, then 4
    // blocks.
    EXPECT_EQ(f.key[0], 5 + 3 + 4);
    // The key, the identification and the pointer table go out after the last array, when they
    // cover them all; a later reader finds the slots through them.
    PUTKAR(kIrrFileUnit, f.key, f.ident, f.mpfirr, 4, st);
    EXPECT_EQ(st, 0);
    f.close();
    std::ifstream in(f.path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The seven series of point p straight from the components.
  std::vector<float> direct(int p) const {
    std::vector<cf> a(NTOTW * 3);
    // The grid has one column of 33 frequencies per direction, with the wind sea starting at index
    // 5 and the swell at index 2 of the third column. Line n = 3 of direction d = 1 goes from
    // wind[7] to a[33 + 8].
    for (int n = 0; n < 10; ++n)
      for (int d = 0; d < 2; ++d) a[d * NTOTW + 5 + n] = wind[n * 2 + d];
    for (int n = 0; n < 4; ++n) a[2 * NTOTW + 2 + n] = swell[n];
    std::vector<float> k(NTOTW), out(7 * NWF);
    for (int i = 0; i < NTOTW; ++i) k[i] = WAVNUM(3.1415927f, i * dw, 9.81f, 100.0f, kUnit);
    int ierr = 0;
    WKQAV1B(NTOTW, 3, dw, dwasp, k, static_cast<float>(xkp[p - 1]), static_cast<float>(xkp[NKP + p - 1]),
            static_cast<float>(xkp[2 * NKP + p - 1]), a, out, 100.0f, kUnit, ierr);
    return out;
  }
};

// The comparison is byte for byte, without a tolerance, so both ways must also place the arrays
// identically.
TEST(KinematicsSeries, FileThroughScratchEqualsFileFromMemory) {
  KinematicsFixture fx;
  int ierr = 0;
  const auto mem = fx.run(0, ierr);
  ASSERT_EQ(ierr, 0);
  const auto tmp = fx.run(1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_FALSE(mem.empty());
  EXPECT_TRUE(mem == tmp);
}

// A second process opens the file and finds the point arrays and the blocks.
TEST(KinematicsSeries, SecondProcessReadsTheBlocks) {
  KinematicsFixture fx;
  IrregularSeaFile keep;  // a directory that outlives the run
  std::string path;
  {
    int ierr = 0;
    const auto bytes = fx.run(0, ierr);
    ASSERT_EQ(ierr, 0);
    path = keep.path();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Computed before the fork, so the child only reads and compares.
  std::vector<std::vector<float>> want = {fx.direct(1), fx.direct(2)};
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // Failures recorded by test macros in the child would not reach the parent, so the exit code
  // carries the result. _exit skips destructors and exit handlers, which belong to the parent's
  // copy of the fixtures and the test runner.
  if (pid == 0) {
    int code = 0, st = 0;
    OPNFIL(path, kIrrFileUnit, kOpenOld, kAccessDatabase, kFormUnformatted, 0, 0, 0, 0, st);
    std::vector<std::int32_t> key(10, 0), mp(2 * IrregularSeaFile::kMaxArrays, 0);
    std::vector<std::string> names(kIrrIdentWords);
    GETKAR(kIrrFileUnit, key, names, mp, 0, st);
    // The exit code names the stage: 2 key record, 3 coordinates, 4 node arrays, 5 reading a
    // block, 6 a value out of tolerance.
    if (st != 0 || key[0] != 12) _exit(2);
    std::vector<double> xyz(6);
    GETDAR(kIrrFileUnit, mp, xyz, irr_kin_coordinates_slot(1), 2, 0, st);
    if (st != 0 || xyz != fx.xkp) _exit(3);
    std::vector<std::int32_t> nodes(2), table(8);
    GETIAR(kIrrFileUnit, mp, nodes, irr_kin_node_numbers_slot(1), 0, st);
    GETIAR(kIrrFileUnit, mp, table, irr_kin_node_table_slot(1), 0, st);
    if (st != 0 || nodes != fx.nodkp || table != fx.nodtab) _exit(4);
    for (int b = 0; b < 4 && code == 0; ++b) {
      std::vector<float> block(7 * 2 * 16);
      GETRAR(kIrrFileUnit, mp, block, irr_kin_block_slot(1, b), 1, 0, st);
      if (st != 0) _exit(5);
      for (int r = 0; r < 16; ++r)
        for (int p = 0; p < 2; ++p)
          for (int c = 0; c < 7; ++c) {
            // A block keeps the seven values of a point together within each step, while the
            // direct series keeps each component together over time. For b = 2, r = 3, p = 1, c =
            // 4 this compares block[53] with want[1][291].
            const float got = block[r * 14 + 7 * p + c], w = want[p][c * 64 + b * 16 + r];
            if (std::fabs(got - w) > 1e-5f * (1 + std::fabs(w))) code = 6;
          }
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // WEXITSTATUS has a meaning only after a normal exit, so a child ended by a signal stops the
  // test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(KinematicsSeries, TooManyFrequencies) {
  KinematicsFixture fx;
  std::vector<float> series(7 * 64 * 2);
  int ierr = 0;
  TSVEAC(fx.xkp, 33, 6, 40, 10, 3, 6, 4, 1, fx.wwasp, 2, 1, fx.dwasp, fx.wind, fx.swell, 2, series,
         fx.envcon, 64, 0, 5, 2, 0.25f, 0.1f, fx.ipref, fx.vesrec, {}, {}, 0, {}, 1.0f, kUnit, ierr);
  EXPECT_EQ(ierr, -3);
}

TEST(Kincnt, SumsTheSixthValues) {
  // Two records of 6 + 2 = 8 values. The sixth values 2 and 3.4 add up to 5, so the fraction is
  // dropped.
  const std::vector<float> r = {1, 3, 1, 2, 1, 2, 9, 9, 1, 3, 1, 2, 1, 3.4f, 9, 9};
  EXPECT_EQ(KINCNT(r, 2, 2), 5);
  EXPECT_EQ(KINCNT(r, 2, 0), 0);
}

// Against an out-of-place transpose for every shape up to 12 x 12.
TEST(Trnspd, EqualsOutOfPlaceTranspose) {
  for (int m = 1; m <= 12; ++m)
    for (int n = 1; n <= 12; ++n) {
      std::vector<cf> a(m * n), want(m * n);
      for (int k = 0; k < m * n; ++k) a[k] = cf(static_cast<float>(k), -static_cast<float>(k) / 2);
      // Element (i, j) moves from a[i + j * m] to want[j + i * n]; for 2 x 3, a[1] goes to
      // want[3]. Values are only moved, so the test can ask for exact equality.
      for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) want[j + i * n] = a[i + j * m];
      // A single row or column has the same order in memory after transposing, so the input must
      // come back unchanged.
      if (m < 2 || n < 2) want = a;
      int ierr = 5;
      TRNSPD(a, m, n, kUnit, ierr);
      EXPECT_EQ(ierr, 0);
      EXPECT_EQ(a, want) << m << " x " << n;
    }
}

}  // namespace
}  // namespace tendra::kinematics_series_test
