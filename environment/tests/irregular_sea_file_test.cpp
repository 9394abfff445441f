// The irregular-sea file across processes: one process writes the components
// and the wave-frequency, low-frequency and total motions of two vessels; a
// second process opens the file, reads every slot through the file-pointer
// table and checks slot numbers, lengths, the key and the values against
// the layout, a direct synthesis of the responses and a regeneration.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/result_files.h"
#include "database/tests/child_run.h"
#include "environment/prestochastic/hf_motions.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/prestochastic/lf_motions.h"
#include "environment/waves/wave_components.h"

namespace tendra::irregular_sea_file_test {
namespace {

using cf = std::complex<float>;
// Names the environment variable that hands the directory to the second process. When it is not
// set, the child test skips itself.
constexpr const char* kChildVariable = "TENDRA_IFNIRR_CHILD";
constexpr int kPrintUnit = 78;
// The child regenerates the components here while the file under test is open on kIrrFileUnit, so
// the two units must differ.
constexpr int kScratchUnit = 13;
// Slots in the file-pointer table, which takes two words per slot. This run reaches slot 35, the
// last total motion of vessel 2.
constexpr int kMaxArrays = 200;
constexpr float kPi = 3.1415927f;

// The run both processes know.
struct Run {
  // Both lengths must stay powers of two that match their exponents: 2^9 = 512 and 2^5 = 32.
  static constexpr int nves = 2, m = 9, mlf = 5, seed = 4711, nwf = 512, nlf = 32;
  static constexpr float dtwf = 0.5f;
  static constexpr float env[6] = {1500.0f, 0, 0, 0, 9.81f, kPi};
  static constexpr std::array<std::int32_t, 6> isea = {9, 3, 9, 1, 0, 0};
  static constexpr std::array<float, 7> winpar = {3.0f, 8.0f, 3.3f, 0, 0, 0, 0};
  static constexpr std::array<float, 7> swepar = {1.5f, 15.0f, 2.0f, 0, 0, 0, 0};
  static constexpr std::array<float, 2> windir = {0.4f, 2.0f};
  static constexpr std::array<float, 2> swedir = {-1.0f, 2.0f};
  // Vessel 1 is at the origin and sees no phase shift; vessel 2 is away from it, so its series
  // also test the position term.
  static constexpr std::array<std::array<double, 2>, 2> position = {{{0.0, 0.0}, {150.0, -60.0}}};
  // Low-frequency spectra: vessel 1 surge and yaw, vessel 2 sway.
  static constexpr std::array<std::array<int, 3>, 2> np = {{{3, 0, 2}, {0, 3, 0}}};
  // Each table lists np abscissas and then np ordinates. Surge has three points: 4.0 at 0.1, and
  // zero at 0.0 and 0.3.
  static constexpr std::array<float, 6> surge = {0.0f, 0.1f, 0.3f, 0.0f, 4.0f, 0.0f};
  static constexpr std::array<float, 4> yaw = {0.0f, 0.2f, 0.0f, 0.02f};
  static constexpr std::array<float, 6> sway = {0.01f, 0.05f, 0.2f, 1.0f, 2.0f, 0.0f};

  // The values differ between the six degrees of freedom of a vessel and between vessels for the
  // same one, so a series stored under the wrong motion or vessel shows up.
  static cf rao(int iv, int dof) { return {0.1f * dof * iv, 0.05f * (7 - dof) - 0.1f * iv}; }
  static std::array<std::span<const float>, 3> tables(int iv) {
    // A degree of freedom without a spectrum gets an empty span, and its entry in np must be zero.
    if (iv == 1) return {surge, std::span<const float>{}, yaw};
    return {std::span<const float>{}, sway, std::span<const float>{}};
  }
  struct Transfer {
    std::vector<float> dirs = {-3.5f, 0.0f, 3.5f};
    std::vector<float> freqs = {0.01f, 1.0f, 10.0f};
    std::vector<cf> blocks;
    explicit Transfer(int iv) {
      for (int j = 1; j <= 6; ++j) blocks.insert(blocks.end(), 9, rao(iv, j));
    }
  };
};

// The components of the run, generated on `unit` (a file of the caller's).
struct Components {
  std::vector<std::int32_t> ipirr = std::vector<std::int32_t>(kIpirrLength, 0);
  std::vector<std::int32_t> ifftpr = std::vector<std::int32_t>(kIfftprLength);
  std::vector<float> rfftpr = std::vector<float>(kRfftprLength);
  std::vector<float> dwasp = std::vector<float>(8), wwasp = std::vector<float>(6);
  std::vector<float> weight = std::vector<float>(8), ampl = std::vector<float>(Run::nwf + 2);
  std::vector<cf> foucom = std::vector<cf>(8 * (Run::nwf / 2 + 1));
  // Starts at a value that is not success, so a test of ierr also catches a generation that never
  // set it.
  int ierr = 99;
  // Takes its input from the constants of Run, the seed included, so both processes can produce
  // the same components. The caller supplies the key and pointer table, and thereby the file that
  // is written.
  void generate(std::span<std::int32_t> key, std::span<std::int32_t> mpfirr) {
    irr_fft_parameters(Run::seed, Run::m, Run::mlf, Run::dtwf, ifftpr, rfftpr);
    int iarr = 0;
    WAFOCO(2, ifftpr, rfftpr, 1, iarr, key, mpfirr, Run::env, ipirr, Run::isea, Run::winpar,
           Run::swepar, Run::windir, Run::swedir, dwasp, wwasp, weight, ampl, foucom, 0, 0,
           kPrintUnit, ierr);
  }
};

// The slots of the run and their lengths.
std::map<int, int> expected_slots(const std::vector<std::int32_t>& ipirr) {
  const int nves = Run::nves;
  std::map<int, int> s;
  // The numbers are spelled out here instead of taken from the slot functions, so that a mistake
  // in those functions cannot hide itself. For two vessels the wave-frequency slots are 6 to 19,
  // the low-frequency ones 20 to 27 and the totals 28 to 35.
  s[1] = kIpirrLength;
  s[2] = ipirr[0] + ipirr[3];
  s[3] = 6;
  // A complex component counts as two floats.
  s[4] = 2 * ipirr[0] * ipirr[1];
  s[5] = 2 * ipirr[3] * ipirr[4];
  for (int iv = 1; iv <= nves; ++iv) {
    s[7 * iv - 1] = 2;
    for (int j = 1; j <= 6; ++j) s[7 * iv - 1 + j] = Run::nwf;
    s[7 * nves + 4 * iv + 2] = 2;
    for (int j = 1; j <= 3; ++j)
      if (Run::np[iv - 1][j - 1] > 0) s[7 * nves + 4 * iv + 2 + j] = Run::nlf;
    s[11 * nves + 4 * iv + 2] = 2;
    for (int j = 1; j <= 3; ++j) s[11 * nves + 4 * iv + 2 + j] = Run::nwf;
  }
  return s;
}

TEST(IrregularSeaFileLayout, SlotFormulasTileTheFile) {
  // Headers and series of every vessel, the kinematics and the transfer
  // functions follow each other without gaps or overlaps.
  for (int nves : {1, 3}) {
    const int nwf = 1024, narays = 512;
    EXPECT_EQ(irr_wf_header_slot(1), 6);
    EXPECT_EQ(irr_wf_motion_slot(nves, 6) + 1, irr_lf_header_slot(nves, 1));
    EXPECT_EQ(irr_lf_motion_slot(nves, nves, 3) + 1, irr_total_header_slot(nves, 1));
    EXPECT_EQ(irr_total_motion_slot(nves, nves, 3) + 1, irr_kin_coordinates_slot(nves));
    EXPECT_EQ(irr_kin_node_table_slot(nves), 15 * nves + 8);
    // With 1024 steps in blocks of 512 the last block index is 1023 / 512 = 1; the transfer
    // functions must begin right after that block.
    EXPECT_EQ(irr_kin_block_slot(nves, (nwf - 1) / narays) + 1,
              irr_transfer_slot(nves, 1, nwf, narays));
    EXPECT_EQ(irr_transfer_slot(nves, nves, nwf, narays) + 6, irr_slot_count(nves, nwf, narays));
  }
}

TEST(IrregularSeaFile, WrittenFileReadsBackInASecondProcess) {
  TempDir dir("ifnirr_run");
  const std::string path = dir.path("ifnirr.bin");
  const std::string marker = dir.path("checked");
  {
    UnitCapture out(kPrintUnit);
    int ierr = 0;
    OPNFIL(path, kIrrFileUnit, kOpenNew, kAccessDatabase, kFormUnformatted, 0, 0, 0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<std::int32_t> key(10), mpfirr(2 * kMaxArrays, 0);
    std::vector<std::string> ident(kIrrIdentWords, "");
    ident[0] = "IFNIRR";
    irr_new_key(key, kIrrFileUnit, kMaxArrays, Run::nves);
    Components c;
    c.generate(key, mpfirr);
    ASSERT_EQ(c.ierr, 0);
    // Without swell lines the swell comparisons in the child would pass with nothing to compare.
    ASSERT_GT(c.ipirr[4], 0);  // a swell
    c.ipirr[kIpSequences - 1] = 1;
    std::vector<std::int32_t> vestb(3 * Run::nves + 4, 0);
    std::vector<float> work(3 * Run::nwf + 2 + 2 * Run::nlf + 4);
    for (int iv = 1; iv <= Run::nves; ++iv) {
      Run::Transfer tf(iv);
      // The numbers of directions and frequencies of vessel iv. For vessel 2 they fall on entries
      // 8 and 9, the end of the ten-word table.
      vestb[3 * iv + 2] = 3;
      vestb[3 * iv + 3] = 3;
      const double ref[6] = {Run::position[iv - 1][0], Run::position[iv - 1][1], 0, 0, 0, 0};
      int iarr = irr_wf_counter(iv);
      HFMOTN(key, mpfirr, ident, c.ipirr, c.ifftpr, c.rfftpr, Run::isea, c.dwasp, c.wwasp, vestb,
             tf.dirs, tf.freqs, tf.blocks, work, c.foucom, 0, iarr, ref, Run::env, iv, kPrintUnit,
             ierr);
      ASSERT_EQ(ierr, 0) << ::testing::PrintToString(out.lines());
      LFMOTN(0, key, mpfirr, ident, c.ifftpr, c.rfftpr, Run::env, Run::np[iv - 1], Run::tables(iv),
             work, irr_lf_counter(Run::nves, iv), iv, kPrintUnit, ierr);
      ASSERT_EQ(ierr, 0);
    }
    // The IPIRR positions count from 1, hence the -1. They are filled in before TOTMOT is handed
    // ipirr and before the array is written to its slot.
    c.ipirr[kIpSequences - 1] = 1;
    c.ipirr[kIpSeed - 1] = Run::seed;
    c.ipirr[kIpVessels - 1] = Run::nves;
    c.ipirr[kIpNwf - 1] = Run::nwf;
    c.ipirr[kIpNlf - 1] = Run::nlf;
    c.ipirr[kIpOne - 1] = 1;
    c.ipirr[kIpNwfCopy - 1] = Run::nwf;
    const std::vector<std::int32_t> lfmo(6, 0);
    std::vector<float> wfbuf(Run::nwf + 2), lfbuf(Run::nlf), rsbuf(Run::nwf), eq(3 * Run::nlf);
    // A second loop, since each total is the sum of wave-frequency and low-frequency series that
    // must be on the file first.
    for (int iv = 1; iv <= Run::nves; ++iv) {
      TOTMOT(kIrrFileUnit, key, ident, mpfirr, 1, 0, c.ipirr, wfbuf, lfbuf, rsbuf, eq,
             Run::np[iv - 1], lfmo, iv, Run::nves, kPrintUnit, ierr);
      ASSERT_EQ(ierr, 0) << ::testing::PrintToString(out.lines());
    }
    PUTIAR(key, mpfirr, c.ipirr, irr_control_slot(), kIpirrLength, kPrintUnit, ierr);
    // Adds the control slot to the number of stored arrays; the child expects this count to be 32,
    // the 35 slots less the three empty ones.
    key[0] += 1;
    // The key and pointer table go out last, because the writes above fill them in. The child
    // finds each slot through this copy.
    PUTKAR(kIrrFileUnit, key, ident, mpfirr, 4, ierr);
    ASSERT_EQ(ierr, 0);
    // The file has to be closed here, before the second process opens it by path.
    unit_close(kIrrFileUnit, kCloseKeep);
  }
  ASSERT_NO_FATAL_FAILURE(
      run_child(kChildVariable, dir.path("").c_str(), "IrregularSeaFileChild.*"));
  // A child that skips its test also ends without a failure, so only the marker proves that the
  // checks ran.
  EXPECT_TRUE(std::filesystem::exists(marker)) << "the second process did not finish its checks";
}

// Direct synthesis of a vessel's response in one degree of freedom at step n.
double direct_response(const std::vector<float>& comp, int nd, int k0, const std::vector<float>& dirs,
                       float dw, cf r, double x, double y, int n) {
  double v = 0.0;
  const std::size_t lines = comp.size() / 2 / static_cast<std::size_t>(nd);
  for (std::size_t i = 0; i < lines; ++i) {
    const double w = (k0 + static_cast<double>(i)) * dw;
    const double k = w * w / 9.81;  // deep water
    for (int d = 0; d < nd; ++d) {
      const std::size_t q = 2 * (i * nd + d);
      const std::complex<double> z =
          std::complex<double>(comp[q], comp[q + 1]) * std::complex<double>(r);
      const double th = dirs[d];
      v += 2.0 / std::sqrt(double(Run::nwf)) * std::abs(z) *
           std::cos(w * n * Run::dtwf + std::arg(z) - k * (x * std::cos(th) + y * std::sin(th)));
    }
  }
  return v;
}

// Runs only as the second process of the test above.
TEST(IrregularSeaFileChild, EverySlotMatchesTheLayoutAndTheWriter) {
  const char* dir = std::getenv(kChildVariable);
  if (!dir) GTEST_SKIP() << "runs as the second process of WrittenFileReadsBackInASecondProcess";
  const std::string path = std::string(dir) + "/ifnirr.bin";
  UnitCapture out(kPrintUnit);
  int ierr = 0;
  OPNFIL(path, kIrrFileUnit, kOpenReadOnly, kAccessDatabase, kFormUnformatted, 0, 0, 0, 0, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<std::int32_t> key(10, 0), mpfirr(2 * kMaxArrays, 0);
  std::vector<std::string> names(kIrrIdentWords);
  GETKAR(kIrrFileUnit, key, names, mpfirr, 0, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(names[0], "IFNIRR");
  EXPECT_EQ(key[1], kMaxArrays);
  EXPECT_EQ(key[3], Run::nves + 10);
  EXPECT_EQ(key[4], kIrrIdentWords);
  EXPECT_EQ(key[9], kIrrFileUnit);
  auto read = [&](int slot) {
    // The second word of a slot is its length. Clamping at zero matters because a negative length
    // cast to size_t would ask for a huge vector.
    std::vector<float> v(static_cast<std::size_t>(std::max(mpfirr[2 * slot - 1], 0)));
    int st = 0;
    GETRAR(kIrrFileUnit, mpfirr, v, slot, 1, kPrintUnit, st);
    // The lambda returns a value, so a fatal ASSERT would not compile here; an unreadable slot is
    // reported and the reading goes on.
    EXPECT_EQ(st, 0) << "slot " << slot;
    return v;
  };

  std::vector<std::int32_t> ipirr(kIpirrLength);
  GETIAR(kIrrFileUnit, mpfirr, ipirr, irr_control_slot(), kPrintUnit, ierr);
  ASSERT_EQ(ierr, 0);

  // The components again, from the seed, on a scratch file of this process.
  Components c;
  {
    TempDir scratch("ifnirr_regen");
    OPNFIL(scratch.path("regen.bin"), kScratchUnit, kOpenNew, kAccessDatabase, kFormUnformatted, 0,
           0, 0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<std::int32_t> k2(10), m2(2 * kMaxArrays, 0);
    irr_new_key(k2, kScratchUnit, kMaxArrays, Run::nves);
    c.generate(k2, m2);
    ASSERT_EQ(c.ierr, 0);
    // The unit is closed before the enclosing directory object goes out of scope.
    unit_close(kScratchUnit, kCloseDelete);
  }
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(ipirr[k - 1], c.ipirr[k - 1]) << "IPIRR " << k;
  EXPECT_EQ(ipirr[kIpHalfPlusOne - 1], Run::nwf / 2 + 1);
  EXPECT_EQ(ipirr[kIpVessels - 1], Run::nves);
  EXPECT_EQ(ipirr[kIpNwf - 1], Run::nwf);
  EXPECT_EQ(ipirr[kIpNlf - 1], Run::nlf);

  // Every slot through the table: the written ones with their lengths, the
  // others empty; KEY(1) counts them.
  const std::map<int, int> slots = expected_slots(ipirr);
  for (int s = 1; s <= kMaxArrays; ++s) {
    const auto it = slots.find(s);
    if (it == slots.end()) {
      // A pointer word below 1 marks a slot that was never written, while stored arrays begin at 2
      // or later.
      EXPECT_LT(mpfirr[2 * s - 2], 1) << "slot " << s << " written";
    } else {
      EXPECT_GE(mpfirr[2 * s - 2], 2) << "slot " << s;
      EXPECT_EQ(mpfirr[2 * s - 1], it->second) << "slot " << s;
    }
  }
  EXPECT_EQ(key[0], static_cast<int>(slots.size()));

  const std::vector<float> dwasp = read(2), wwasp = read(3), wind = read(4), swell = read(5);
  EXPECT_EQ(wwasp, std::vector<float>(c.wwasp.begin(), c.wwasp.end()));
  // After generate the front of foucom holds the swell components, so these are what is compared,
  // and exactly, since seed and input are the same.
  const std::vector<cf> regen(c.foucom.begin(), c.foucom.begin() + ipirr[3] * ipirr[4]);
  // The standard lets an array of complex<float> be read as pairs of floats, real part first.
  EXPECT_EQ(swell, std::vector<float>(reinterpret_cast<const float*>(regen.data()),
                                      reinterpret_cast<const float*>(regen.data()) + swell.size()));
  const std::vector<float> wind_dirs(dwasp.begin(), dwasp.begin() + ipirr[0]);
  const std::vector<float> swell_dirs(dwasp.begin() + ipirr[0], dwasp.end());

  for (int iv = 1; iv <= Run::nves; ++iv) {
    EXPECT_EQ(read(irr_wf_header_slot(iv)), (std::vector<float>{0.0f, Run::dtwf}));
    EXPECT_EQ(read(irr_total_header_slot(Run::nves, iv)), (std::vector<float>{0.0f, Run::dtwf}));
    // Both series span the same time: 512 * 0.5 = 256, divided by 32 steps, gives a step of 8.
    const float dtlf = Run::nwf * Run::dtwf / Run::nlf;
    EXPECT_EQ(read(irr_lf_header_slot(Run::nves, iv)), (std::vector<float>{0.0f, dtlf}));
    const double x = Run::position[iv - 1][0], y = Run::position[iv - 1][1];
    // Seven entries so that the index is the degree of freedom from 1 to 6; entry 0 stays unused.
    std::vector<std::vector<float>> wf(7);
    for (int j = 1; j <= 6; ++j) {
      wf[j] = read(irr_wf_motion_slot(iv, j));
      double worst = 0.0, peak = 0.0;
      for (int n = 0; n < Run::nwf; n += 3) {
        const double want =
            direct_response(wind, ipirr[0], ipirr[2], wind_dirs, wwasp[0], Run::rao(iv, j), x, y, n) +
            direct_response(swell, ipirr[3], ipirr[5], swell_dirs, wwasp[0], Run::rao(iv, j), x, y,
                            n);
        worst = std::max(worst, std::abs(wf[j][n] - want));
        peak = std::max(peak, std::abs(want));
      }
      // The bound scales with the largest expected value. A response that is zero throughout would
      // fail, because the comparison is strict.
      EXPECT_LT(worst, 1e-4 * peak) << "vessel " << iv << " dof " << j;
    }
    // Low-frequency series from their seeds; totals are WF plus resampled LF.
    const int dof[3] = {1, 2, 6};
    const auto tables = Run::tables(iv);
    for (int j = 1; j <= 3; ++j) {
      // Begins as the wave-frequency series and stays so where there is no spectrum, as for sway
      // of vessel 1.
      std::vector<float> total = wf[dof[j - 1]];
      const int np = Run::np[iv - 1][j - 1];
      if (np > 0) {
        std::vector<float> fw(Run::nlf / 2 + 1), sw(Run::nlf / 2 + 1), s(Run::nlf + 2);
        // The seed depends on the component and not on the vessel: 4711, 4713 and 4715 for surge,
        // sway and yaw. The table is split into its first np and next np values.
        TSGENR(kPi, Run::mlf, dtlf, Run::seed + 2 * (j - 1), np, tables[j - 1].first(np),
               tables[j - 1].subspan(np, np), fw, sw, s, s, kPrintUnit, ierr);
        // Drops the two extra places given to TSGENR, so that the length agrees with the 32 stored
        // values.
        s.resize(Run::nlf);
        EXPECT_EQ(read(irr_lf_motion_slot(Run::nves, iv, j)), s) << "vessel " << iv << " LF " << j;
        std::vector<float> rs(Run::nwf), eq(3 * Run::nlf);
        EQUINT(Run::nlf, s, Run::nwf, rs, eq, kPrintUnit, ierr);
        // Adds in single precision on top of the stored series, since the comparison below allows
        // no rounding difference.
        for (int i = 0; i < Run::nwf; ++i) total[i] += rs[i];
      }
      EXPECT_EQ(read(irr_total_motion_slot(Run::nves, iv, j)), total)
          << "vessel " << iv << " total " << j;
    }
  }
  unit_close(kIrrFileUnit);
  // A fatal failure returns before this point and other failures are caught by the condition, so
  // the marker appears only after a clean pass.
  if (!::testing::Test::HasFailure()) std::ofstream(std::string(dir) + "/checked") << "ok\n";
}

}  // namespace
}  // namespace tendra::irregular_sea_file_test
