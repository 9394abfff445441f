#include "environment/prestochastic/prestochastic_driver.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/release_compact.h"
#include "database/result_files.h"
#include "database/tests/array_fill.h"
#include "database/work_array.h"
#include "environment/channels/coupled_sea.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/tests/irregular_sea_fixture.h"
#include "environment/tests/dispersion_oracle.h"

namespace tendra::prestochastic_driver_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kUnit = 71;
constexpr int kNla = 700, kStart = 600, kMaxIrr = IrregularSeaFile::kMaxArrays;

bool has(const Lines& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// What the dynamic input, the model database and the line model hand the
// pre-stochastic phase, set up in a work array the way the dynamic module
// leaves it: one sea state (wind sea of three directions plus a swell), one
// vessel with transfer functions of three directions and six frequencies,
// and two lines of four elements (line 1 at the origin from z = -40 to 40,
// line 2 at x = 50 from z = -110 to -20) in 150 m of water.
struct PrestoInput {
  // Options.
  int nves = 1, ircno = 1, irwav = 2, irmot = 2, irlfm = 0, iuppos = 1, icosim = 1, kinoff = 0;
  int m = 7, mlf = 4, ns = 1;
  bool kin_group = true;  // the input gives no kinematics group with IRWAV = OLD
  int nsbody = 0;  // coupled bodies ahead of the vessels in TBODY
  float dtwf = 0.5f;
  std::vector<std::vector<float>> specs;  // kind-3 and line specifications, 6 values each
  // Time-series groups: the wave entry with its direction and position, and
  // one wave-frequency motion entry per vessel (empty: group not given).
  std::vector<std::int32_t> wave_entry, wf_entries;
  std::vector<float> wave_rec;
  static constexpr int kE = 30;

  // The vessel's transfer functions.
  static constexpr int D = 3, F = 6;
  std::vector<float> tfdir = {-3.2f, 0.0f, 3.2f};
  std::vector<float> tffrq = {0.05f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f};
  std::vector<float> tran;  // 6 blocks of D x F complex, direction fastest
  std::vector<double> vessel = {30.0, -10.0, 0.0, 0.0, 0.0, 0.3};

  PrestoInput() {
    for (int dof = 0; dof < 6; ++dof)
      for (int f = 0; f < F; ++f)
        for (int d = 0; d < D; ++d) {
          tran.push_back(0.1f * (dof + 1) + 0.01f * f + 0.001f * d);
          tran.push_back(-0.02f * (dof + 1) + 0.003f * d);
        }
  }
};

class PrestoRun {
 public:
  explicit PrestoRun(const PrestoInput& in, int words = 400000) : in_(in), wa_(words) { build(); }

  WorkArray& wa() { return wa_; }

  // PRESTO on a new file in the fixture's directory; returns IERR.
  int run(IrregularSeaFile& f, int maxirr = kMaxIrr) {
    EXPECT_TRUE(f.create(in_.nves));
    f.mpfirr.assign(2 * static_cast<std::size_t>(kMaxIrr), 0);
    int ierr = 0;
    PRESTO(wa_.words(), f.key, f.ident, f.mpfirr, kStart, maxirr, kUnit, ierr);
    return ierr;
  }

  // Element i (one-based) of numbered array n through the views.
  std::int32_t& word(int n, int i) { return wa_.word(pos(n) + i - 1); }
  float& real(int n, int i) { return wa_.real(pos(n) + i - 1); }
  int pos(int n) {
    int p = 0, ierr = 0;
    DMSADR(wa_.words(), n, p, 0, ierr);
    EXPECT_EQ(ierr, 0) << "array " << n;
    return p;
  }

 private:
  std::span<std::int32_t> ints(int n, int nel) { return test::ArrayFill(wa_).ints(n, nel); }
  void set_ints(int n, const std::vector<std::int32_t>& v) { test::ArrayFill(wa_).set_ints(n, v); }
  void set_reals(int n, const std::vector<float>& v) { test::ArrayFill(wa_).set_reals(n, v); }
  void set_dbles(int n, const std::vector<double>& v) { test::ArrayFill(wa_).set_dbles(n, v); }

  void build() {
    const int tpos = open_generation_database(wa_, kNla, std::max(in_.nsbody + in_.nves, 1), kUnit);
    ASSERT_GT(tpos, 0);
    for (int b = 0; b < 18 * in_.nsbody; ++b) wa_.dble(tpos + b) = 999.0;
    for (int v = 0; v < in_.nves; ++v)
      for (int k = 0; k < 6; ++k)
        wa_.dble(tpos + 18 * (in_.nsbody + v) + k) =
            in_.vessel[static_cast<std::size_t>(k)] + 5.0 * v;

    // Dynamic input: groups 1 at 1, 9 at 10, 10 at 20, 12 at 30, 16 at 40,
    // 13 to 15 at 50, 52, 54 (integers); 9 at 1, 10 at 10, 12 at 200, 13 to
    // 15 at 210, 220, 230 (reals).
    std::vector<std::int32_t> ival(300, 0), iposi(41, 0), iposr(41, 0);
    std::vector<float> rval(300, 0.0f);
    iposi[0] = 1;
    ival[2] = in_.nves;
    iposi[8] = 10;
    iposr[8] = 1;
    const float time = 64.0f, dt = 0.25f;
    const std::vector<std::int32_t> g9 = {in_.ircno,
                                          in_.irwav,
                                          in_.irmot,
                                          in_.irlfm,
                                          static_cast<std::int32_t>(std::lround(time / dt)),
                                          0,
                                          0};
    std::copy(g9.begin(), g9.end(), ival.begin() + 9);
    rval[0] = time;
    rval[1] = dt;
    iposi[9] = in_.kin_group ? 20 : 0;
    iposr[9] = in_.kin_group ? 10 : 0;
    const std::vector<std::int32_t> g10 = {in_.iuppos,
                                           in_.icosim,
                                           in_.kinoff,
                                           1,
                                           0,
                                           PrestoInput::kE,
                                           static_cast<std::int32_t>(in_.specs.size())};
    std::copy(g10.begin(), g10.end(), ival.begin() + 19);
    rval[9] = 1.0f;
    rval[10] = 9999999.0f;
    rval[11] = -9999999.0f;
    for (std::size_t s = 0; s < in_.specs.size(); ++s)
      std::copy(in_.specs[s].begin(), in_.specs[s].end(),
                rval.begin() + 12 + 36 * static_cast<long>(s));
    iposi[11] = 30;
    iposr[11] = 200;
    ival[29] = 7;
    ival[30] = in_.m;
    ival[31] = in_.mlf;
    rval[199] = in_.dtwf;
    iposi[15] = 40;
    // Low-frequency spectra of surge, sway and yaw for each vessel.
    for (int j = 0; j < 3; ++j) {
      iposi[static_cast<std::size_t>(12 + j)] = 50 + 2 * j * std::max(in_.nves, 1);
      iposr[static_cast<std::size_t>(12 + j)] = 210 + 10 * j;
      for (int v = 0; v < in_.nves; ++v) {
        ival[static_cast<std::size_t>(49 + 2 * j * in_.nves + 2 * v)] = 2;
        ival[static_cast<std::size_t>(50 + 2 * j * in_.nves + 2 * v)] = 1;
      }
      const std::vector<float> tab = {0.01f, 0.2f, 1.0f + j, 0.5f};
      std::copy(tab.begin(), tab.end(), rval.begin() + 209 + 10 * j);
    }
    if (!in_.wave_entry.empty()) {
      iposi[33] = 120;
      iposr[33] = 250;
      std::copy(in_.wave_entry.begin(), in_.wave_entry.end(), ival.begin() + 119);
      std::copy(in_.wave_rec.begin(), in_.wave_rec.end(), rval.begin() + 249);
    }
    if (!in_.wf_entries.empty()) {
      iposi[34] = 150;
      std::copy(in_.wf_entries.begin(), in_.wf_entries.end(), ival.begin() + 149);
    }
    set_ints(101, ival);
    set_reals(102, rval);
    set_ints(103, iposi);
    set_ints(104, iposr);

    // Line model.
    std::vector<std::int32_t> keypar(100, 0);
    keypar[1] = 3;
    keypar[14] = 2;
    keypar[70] = in_.nsbody;
    set_ints(15, keypar);
    std::vector<std::int32_t> mpar(50, 0);
    mpar[0] = 10;
    set_ints(16, mpar);
    set_ints(17, {1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 7, 8, 8, 9, 9, 10});
    set_ints(18, {1, 3, 5, 7, 9, 11, 13, 15});
    set_ints(26, {0, 1, 4, 0, 5, 8});
    set_ints(31, {1, 1, 1, 1, 2, 2, 2, 2});
    set_ints(51, {1, 4, 5, 8});
    std::vector<double> xyz;
    for (double z : {-40, -20, 0, 20, 40}) xyz.insert(xyz.end(), {0.0, 0.0, z});
    for (double z : {-110, -80, -60, -40, -20}) xyz.insert(xyz.end(), {50.0, 0.0, z});
    set_dbles(40, xyz);

    // IPINP: environment 1, one irregular sea state; vessel 1 with transfer
    // function set 1.
    std::vector<std::int32_t> ipinp(50, 0);
    ipinp[0] = 1;
    ipinp[1] = in_.ns;
    for (int v = 1; v <= in_.nves; ++v) {
      ipinp[static_cast<std::size_t>(3 * v + 1)] = 1;
      ipinp[static_cast<std::size_t>(3 * v + 2)] = PrestoInput::D;
      ipinp[static_cast<std::size_t>(3 * v + 3)] = PrestoInput::F;
    }
    ipinp[49] = in_.nves;
    set_ints(115, ipinp);
    set_ints(206, std::vector<std::int32_t>(12, 0));
    set_reals(207, {0.0f});
    for (int v = 1; v <= in_.nves; ++v) set_reals(89 + v, in_.tran);

    // Model database: environment 1 in arrays 620 (integers) and 630
    // (reals), transfer-function set 1 in 640 (header) and 641 on.
    set_ints(kStart + 11, {620});
    set_ints(kStart + 12, {630});
    set_ints(kStart + 14, {640});
    set_ints(kStart + 15, {641});
    set_ints(620, {in_.ns, 0, 0});
    std::vector<std::int32_t> isea;
    for (int s = 0; s < std::max(in_.ns, 1); ++s) isea.insert(isea.end(), {1, 3, 1, 0, 0, 0});
    set_ints(621, isea);
    set_reals(630, {150.0f, 0, 0, 0, 9.81f, 3.1415927f, 0, 0, 0, 0});
    set_reals(631, {2.0f, 6.0f, 0, 0, 0, 0, 0});
    set_reals(632, {0.3f, 2.0f});
    set_reals(633, {1.0f, 11.0f, 0, 0, 0, 0, 0});
    set_reals(634, {-1.0f, 0.0f});
    set_ints(640, {PrestoInput::D, PrestoInput::F});
    set_reals(641, {0.0f});
    set_reals(642, in_.tfdir);
    set_reals(643, in_.tffrq);
  }

  PrestoInput in_;
  WorkArray wa_;
};

// ---------------------------------------------------------------------------
// The brute-force series of one point from the components on the file: the
// direct double sum (2/sqrt(N)) Re sum C exp(-ik(x cos th + y sin th)) F(z)
// exp(i w t), wave numbers from the dispersion relation solved in double.

using tendra::test::wave_number;

struct FileSea {
  std::vector<std::int32_t> ipirr = std::vector<std::int32_t>(25, 0);
  std::vector<float> dwasp, wwasp;
  std::vector<std::complex<float>> wind, swell;
};

// The seven series at (x, y, z) for code 1 (kinematics to the mean water
// level), the deep-water factors where half a wave length is below the depth.
std::vector<double> brute_force(const FileSea& s, double x, double y, double z, int nwf, double dt,
                                double g, double h) {
  std::vector<double> out(7 * static_cast<std::size_t>(nwf), 0.0);
  z = std::min(z, 0.0);
  const double dw = s.wwasp[0];
  auto add = [&](const std::complex<float>& c, double w, double th) {
    const double k = wave_number(w, g, h);
    if (k <= 0.0) return;
    double fh = 0.0, fv = 0.0;
    if (k * h > M_PI) {
      fh = fv = w * std::exp(k * z);
    } else {
      fh = w * std::cosh(k * (z + h)) / std::sinh(k * h);
      fv = w * std::sinh(k * (z + h)) / std::sinh(k * h);
    }
    const std::complex<double> a =
        std::complex<double>(c) *
        std::exp(std::complex<double>(0, -k * (x * std::cos(th) + y * std::sin(th))));
    const std::complex<double> iw(0, w);
    const std::complex<double> v[7] = {a,
                                       fh * std::cos(th) * a,
                                       fh * std::sin(th) * a,
                                       std::complex<double>(0, fv) * a,
                                       iw * fh * std::cos(th) * a,
                                       iw * fh * std::sin(th) * a,
                                       iw * std::complex<double>(0, fv) * a};
    for (int j = 0; j < nwf; ++j) {
      const std::complex<double> e = std::exp(std::complex<double>(0, w * j * dt));
      for (int c7 = 0; c7 < 7; ++c7)
        out[static_cast<std::size_t>(c7 * nwf + j)] += 2.0 / std::sqrt(nwf) * (v[c7] * e).real();
    }
  };
  const int ndw = s.ipirr[0], nfw = s.ipirr[1], n1w = s.ipirr[2];
  for (int n = 0; n < nfw; ++n)
    for (int d = 0; d < ndw; ++d)
      add(s.wind[static_cast<std::size_t>(n * ndw + d)], (n1w + n) * dw,
          s.dwasp[static_cast<std::size_t>(d)]);
  const int nds = s.ipirr[3], nfs = s.ipirr[4], n1s = s.ipirr[5];
  for (int n = 0; n < nfs; ++n)
    for (int d = 0; d < nds; ++d)
      add(s.swell[static_cast<std::size_t>(n * nds + d)], (n1s + n) * dw,
          s.dwasp[static_cast<std::size_t>(ndw + d)]);
  return out;
}

// Opens the file at `path` as a reader of the time loop would, checks the
// slots of the fixture's run and compares every kinematics block with the
// brute-force series; 0 when everything holds, else the number of the first
// failed check.
int check_file(const std::string& path, int nkp_expected) {
  int st = 0;
  OPNFIL(path, kIrrFileUnit, kOpenOld, kAccessDatabase, kFormUnformatted, 0, 0, 0, 0, st);
  if (st != 0) return 1;
  struct Closer {
    ~Closer() { unit_close(kIrrFileUnit, kCloseKeep); }
  } closer;
  std::vector<std::int32_t> key(10, 0), mp(2 * kMaxIrr, 0);
  std::vector<std::string> names(kIrrIdentWords);
  GETKAR(kIrrFileUnit, key, names, mp, 0, st);
  if (st != 0) return 2;
  FileSea s;
  GETIAR(kIrrFileUnit, mp, s.ipirr, irr_control_slot(), 0, st);
  if (st != 0) return 3;
  const int nves = s.ipirr[kIpVessels - 1], nwf = s.ipirr[kIpNwf - 1];
  const int narays = s.ipirr[kIpNarays - 1], nkp = s.ipirr[kIpKinPoints - 1];
  if (key[0] != irr_slot_count(nves, nwf, narays)) return 4;
  if (s.ipirr[kIpSequences - 1] != 1 || nkp != nkp_expected ||
      s.ipirr[kIpKinPointsCopy - 1] != nkp || s.ipirr[kIpIcosim - 1] != 1 ||
      s.ipirr[kIpNwfCopy - 1] != nwf)
    return 5;
  auto len = [&](int slot) { return mp[static_cast<std::size_t>(2 * slot - 1)]; };
  const int nd = s.ipirr[0] + s.ipirr[3];
  if (len(irr_directions_slot()) != nd || len(irr_parameters_slot()) != 6) return 6;
  s.dwasp.resize(static_cast<std::size_t>(nd));
  s.wwasp.resize(6);
  s.wind.resize(static_cast<std::size_t>(s.ipirr[0] * s.ipirr[1]));
  s.swell.resize(static_cast<std::size_t>(s.ipirr[3] * s.ipirr[4]));
  GETRAR(kIrrFileUnit, mp, s.dwasp, irr_directions_slot(), 1, 0, st);
  GETRAR(kIrrFileUnit, mp, s.wwasp, irr_parameters_slot(), 1, 0, st);
  GETRAR(kIrrFileUnit, mp,
         std::span<float>(reinterpret_cast<float*>(s.wind.data()), 2 * s.wind.size()),
         irr_wind_sea_slot(), 1, 0, st);
  if (!s.swell.empty())
    GETRAR(kIrrFileUnit, mp,
           std::span<float>(reinterpret_cast<float*>(s.swell.data()), 2 * s.swell.size()),
           irr_swell_slot(), 1, 0, st);
  if (st != 0) return 7;
  // Vessel slots: the wave-frequency motions and the transfer functions.
  for (int iv = 1; iv <= nves; ++iv) {
    if (len(irr_wf_header_slot(iv)) != 2) return 8;
    for (int dof = 1; dof <= 6; ++dof)
      if (len(irr_wf_motion_slot(iv, dof)) != nwf) return 8;
    const int t = irr_transfer_slot(nves, iv, nwf, narays);
    if (len(t) != 2 || len(t + 1) != 4 || len(t + 2) != PrestoInput::D ||
        len(t + 3) != PrestoInput::F || len(t + 4) != 12 * PrestoInput::D * PrestoInput::F ||
        len(t + 5) != 0 || len(t + 6) != 0)
      return 9;
  }
  // Every slot up to KEY(1): filled exactly where the layout puts an array
  // of this run (no low-frequency motions; reserved slots empty).
  std::vector<bool> filled(static_cast<std::size_t>(key[0]) + 1, false);
  for (int slot : {irr_control_slot(), irr_directions_slot(), irr_parameters_slot(),
                   irr_wind_sea_slot(), irr_kin_coordinates_slot(nves),
                   irr_kin_node_numbers_slot(nves), irr_kin_node_table_slot(nves)})
    filled[static_cast<std::size_t>(slot)] = true;
  if (!s.swell.empty()) filled[irr_swell_slot()] = true;
  for (int b = 0; b <= (nwf - 1) / narays; ++b)
    filled[static_cast<std::size_t>(irr_kin_block_slot(nves, b))] = true;
  for (int iv = 1; iv <= nves; ++iv) {
    for (int k = 0; k <= 6; ++k)
      filled[static_cast<std::size_t>(irr_wf_header_slot(iv) + k)] = true;
    for (int k = 0; k <= 4; ++k)
      filled[static_cast<std::size_t>(irr_transfer_slot(nves, iv, nwf, narays) + k)] = true;
  }
  for (int slot = 1; slot <= key[0]; ++slot)
    if ((len(slot) > 0) != filled[static_cast<std::size_t>(slot)]) return 1000 + slot;
  // Point arrays and blocks.
  std::vector<double> xyz(3 * static_cast<std::size_t>(nkp));
  GETDAR(kIrrFileUnit, mp, xyz, irr_kin_coordinates_slot(nves), 2, 0, st);
  if (st != 0) return 10;
  const int nblocks = (nwf - 1) / narays + 1;
  std::vector<std::vector<double>> want;
  for (int p = 0; p < nkp; ++p)
    want.push_back(brute_force(s, xyz[static_cast<std::size_t>(p)],
                               xyz[static_cast<std::size_t>(nkp + p)],
                               xyz[static_cast<std::size_t>(2 * nkp + p)], nwf, 0.5, 9.81, 150.0));
  std::vector<std::vector<double>> got(static_cast<std::size_t>(nkp),
                                       std::vector<double>(7 * static_cast<std::size_t>(nwf)));
  std::vector<float> block(7 * static_cast<std::size_t>(nkp * narays));
  for (int b = 0; b < nblocks; ++b) {
    GETRAR(kIrrFileUnit, mp, block, irr_kin_block_slot(nves, b), 1, 0, st);
    if (st != 0) return 11;
    for (int r = 0; r < narays && b * narays + r < nwf; ++r)
      for (int p = 0; p < nkp; ++p)
        for (int c = 0; c < 7; ++c)
          got[static_cast<std::size_t>(p)][static_cast<std::size_t>(c * nwf + b * narays + r)] =
              block[static_cast<std::size_t>(r * 7 * nkp + 7 * p + c)];
  }
  for (int p = 0; p < nkp; ++p)
    for (int c = 0; c < 7; ++c) {
      double e2 = 0.0, w2 = 0.0;
      for (int j = 0; j < nwf; ++j) {
        const std::size_t i = static_cast<std::size_t>(c * nwf + j);
        e2 +=
            std::pow(got[static_cast<std::size_t>(p)][i] - want[static_cast<std::size_t>(p)][i], 2);
        w2 += std::pow(want[static_cast<std::size_t>(p)][i], 2);
      }
      if (w2 <= 0.0 || std::sqrt(e2 / w2) > 1e-4) return 100 + 10 * p + c;
    }
  return 0;
}

std::vector<char> bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Points of the fixture: line 1 from the floor to 4 sigma (nodes 1 to 3),
// line 2 whole (nodes 6 to 10).
constexpr int kFixturePoints = 8;

TEST(Presto, SecondProcessFindsSlotsAndBruteForceSeries) {
  PrestoInput in;
  PrestoRun run(in);
  IrregularSeaFile f;
  UnitCapture out(kUnit);
  ASSERT_EQ(run.run(f), 0) << testing::PrintToString(out.lines());
  f.close();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) _exit(check_file(f.path(), kFixturePoints));
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Presto, ScratchFileGivesTheSameFileAsMemory) {
  PrestoInput in;
  std::vector<char> memory, scratch;
  int high = 0;
  {
    PrestoRun run(in);
    IrregularSeaFile f;
    UnitCapture out(kUnit);
    ASSERT_EQ(run.run(f), 0);
    f.close();
    memory = bytes_of(f.path());
    high = DMSHDR(run.wa().words(), 6);
  }
  // Room for everything but the series of all points at once.
  const int nwf = 1 << in.m;
  PrestoRun run(in, high - 7 * nwf * kFixturePoints + 7 * nwf + 64);
  IrregularSeaFile f;
  UnitCapture out(kUnit);
  ASSERT_EQ(run.run(f), 0) << testing::PrintToString(out.lines());
  f.close();
  scratch = bytes_of(f.path());
  EXPECT_LT(DMSHDR(run.wa().words(), 6), high - 7 * nwf);
  EXPECT_FALSE(memory.empty());
  EXPECT_TRUE(memory == scratch);
  EXPECT_FALSE(unit_connected(99));
}

TEST(Presto, StandardOutputAndTheGeneratedInputTable) {
  PrestoInput in;
  PrestoRun run(in);
  IrregularSeaFile f;
  UnitCapture out(kUnit);
  testing::internal::CaptureStdout();
  const int ierr = run.run(f);
  const std::string text = testing::internal::GetCapturedStdout();
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(text, " Generating time series of waves and motions...\n ...completed\n");
  const Lines lines = out.lines();
  const auto at = std::find(lines.begin(), lines.end(), "    GENERATED INPUT -");
  ASSERT_NE(at, lines.end());
  const Lines table(at, std::min(lines.end(), at + 15));
  EXPECT_EQ(table, (Lines{"    GENERATED INPUT -", "",
                          "    Water kinematics computed at      8 FEM nodes :", "",
                          "     FEM        Global      Global      Global",
                          "    node      X-coord.    Y-coord.    Z-coord.", "",
                          "       1         0.000       0.000     -40.000",
                          "       2         0.000       0.000     -20.000",
                          "       3         0.000       0.000       0.000",
                          "       6        50.000       0.000    -110.000",
                          "       7        50.000       0.000     -80.000",
                          "       8        50.000       0.000     -60.000",
                          "       9        50.000       0.000     -40.000",
                          "      10        50.000       0.000     -20.000"}));
}

// The transfer-function slots of the vessel: header, position and heading,
// grid, and the blocks with the frequency running fastest; the blocks in the
// work array are left direction-fastest.
TEST(Writra, RecordsOfTheVessel) {
  PrestoInput in;
  PrestoRun run(in);
  IrregularSeaFile f;
  UnitCapture out(kUnit);
  ASSERT_EQ(run.run(f), 0);
  const int nwf = 1 << in.m, narays = std::min(nwf / 2, 512);
  const int t = irr_transfer_slot(1, 1, nwf, narays);
  ASSERT_EQ(t, 7 + (nwf - 1) / narays + 15 + 3);
  std::vector<std::int32_t> head(2);
  int st = 0;
  GETIAR(kIrrFileUnit, f.mpfirr, head, t, 0, st);
  EXPECT_EQ(head, (std::vector<std::int32_t>{PrestoInput::D, PrestoInput::F}));
  EXPECT_EQ(f.floats(t + 1), (std::vector<float>{30.0f, -10.0f, 0.0f, 0.3f}));
  EXPECT_EQ(f.floats(t + 2), in.tfdir);
  EXPECT_EQ(f.floats(t + 3), in.tffrq);
  const std::vector<float> blocks = f.floats(t + 4);
  ASSERT_EQ(blocks.size(), in.tran.size());
  const int D = PrestoInput::D, F = PrestoInput::F;
  for (int dof = 0; dof < 6; ++dof)
    for (int fr = 0; fr < F; ++fr)
      for (int d = 0; d < D; ++d)
        for (int c = 0; c < 2; ++c) {
          const std::size_t file = static_cast<std::size_t>(dof * 2 * D * F + 2 * (fr + F * d) + c);
          const std::size_t mem = static_cast<std::size_t>(dof * 2 * D * F + 2 * (d + D * fr) + c);
          ASSERT_EQ(blocks[file], in.tran[mem]) << dof << " " << fr << " " << d;
        }
  for (std::size_t k = 0; k < in.tran.size(); ++k)
    ASSERT_EQ(run.real(90, static_cast<int>(k) + 1), in.tran[k]) << k;
}

TEST(Writra, MissingTransferFunctionsAreRefused) {
  PrestoInput in;
  PrestoRun run(in);
  IrregularSeaFile f;
  ASSERT_TRUE(f.create(1));
  int ierr = 0, pos = 0;
  DEFAL1(run.wa().words(), 116, 25, 1, pos, 0, ierr);
  run.wa().word(pos + kIpVessels - 1) = 1;
  run.wa().word(pos + kIpNwf - 1) = 64;
  run.wa().word(pos + kIpNarays - 1) = 32;
  DMSREL(run.wa().words(), 90, 0, ierr);
  ASSERT_EQ(ierr, 0);
  UnitCapture out(kUnit);
  int ifrq = 0, idir = 0, itrf = 0;
  const int key1 = f.key[0];
  WRITRA(run.wa().words(), f.key, f.mpfirr, kStart, ifrq, idir, itrf, 1, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(has(out.lines(), "WRITRA"));
  EXPECT_EQ(f.key[0], key1);
}

// Which slots a run fills for each choice of options.
TEST(Presto, SlotsFollowTheOptions) {
  struct Case {
    int nves, irwav, irmot, irlfm;
    bool kinematics, motions, low_frequency;
  };
  const std::vector<Case> cases = {
      {1, 2, 2, 0, true, true, false},
      {0, 2, 0, 0, true, false, false},  // no vessel: the blocks start at slot 9
      {1, 0, 2, 0, false, true, false},  // motions only: no kinematics arrays
      {1, 2, 2, 2, true, true, true},    // slow drift and total motions
      {1, 2, 3, 3, true, true, true},    // FILE without a file series: generated
  };
  for (const Case& c : cases) {
    PrestoInput in;
    in.nves = c.nves;
    in.irwav = c.irwav;
    in.irmot = c.irmot;
    in.irlfm = c.irlfm;
    PrestoRun run(in);
    IrregularSeaFile f;
    UnitCapture out(kUnit);
    ASSERT_EQ(run.run(f), 0) << c.nves << c.irwav << c.irmot << c.irlfm << "\n"
                             << testing::PrintToString(out.lines());
    const int nwf = 1 << in.m, narays = std::min(nwf / 2, 512);
    EXPECT_EQ(f.key[0], (nwf - 1) / narays + 22 * c.nves + 9);
    auto len = [&](int slot) { return f.mpfirr[static_cast<std::size_t>(2 * slot - 1)]; };
    EXPECT_EQ(len(irr_kin_block_slot(c.nves, 0)) > 0, c.kinematics);
    EXPECT_EQ(len(irr_kin_coordinates_slot(c.nves)) > 0, c.kinematics);
    if (c.nves > 0) {
      EXPECT_EQ(len(irr_wf_motion_slot(1, 6)), c.motions ? nwf : 0);
      EXPECT_EQ(len(irr_lf_motion_slot(c.nves, 1, 1)), c.low_frequency ? 1 << in.mlf : 0);
      EXPECT_EQ(len(irr_total_motion_slot(c.nves, 1, 3)), c.low_frequency ? nwf : 0);
    }
    std::vector<std::int32_t> ipirr(25);
    int st = 0;
    GETIAR(kIrrFileUnit, f.mpfirr, ipirr, irr_control_slot(), 0, st);
    EXPECT_EQ(ipirr[kIpNlf - 1], c.irlfm != 0 ? 1 << in.mlf : 1);
    EXPECT_EQ(ipirr[kIpVessels - 1], c.nves);
  }
}

// A rerun on the old file's kinematics names no points; the control record
// it writes at the end must keep the old file's point counts, or the time
// loop would find no kinematics on a file that holds them.
TEST(Presto, OldKinematicsKeepTheirPointCounts) {
  IrregularSeaFile f;
  UnitCapture out(kUnit);
  {
    PrestoInput in;
    PrestoRun run(in);
    ASSERT_EQ(run.run(f), 0) << testing::PrintToString(out.lines());
  }
  f.close();
  PrestoInput in;
  in.irwav = 1;
  in.irmot = 1;
  in.kin_group = false;
  PrestoRun run(in);
  ASSERT_EQ(run.run(f), 0) << testing::PrintToString(out.lines());
  std::vector<std::int32_t> ipirr(25);
  int st = 0;
  GETIAR(kIrrFileUnit, f.mpfirr, ipirr, irr_control_slot(), 0, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(ipirr[kIpKinPoints - 1], kFixturePoints);
  EXPECT_EQ(ipirr[kIpKinPointsCopy - 1], kFixturePoints);
  EXPECT_EQ(ipirr[kIpIcosim - 1], 1);
}

// A run coupled with the vessel-motion model: the sea is the coupled model's
// condition, taken over into the work array before the phase starts; the
// components are written as they are and the vessel is the body after the
// coupled ones.
TEST(Presto, CoupledRunWritesTheExistingComponents) {
  using cf = std::complex<float>;
  PrestoInput in;
  in.nsbody = 1;
  PrestoRun run(in);
  std::span<std::int32_t> iwa = run.wa().words();
  int ierr = 0, pos = 0;
  DEFAL1(iwa, 130, 10, 1, pos, 0, ierr);
  for (float v : {150.0f, 0.0f, 0.0f, 0.0f, 9.81f, 3.1415927f}) run.wa().real(pos++) = v;
  std::vector<std::int32_t> msg = {kUnit};
  int ip = 0, id = 0, iw = 0, ifc = 0, ifac = 0;
  ARBOOK(iwa, "IPIRR", ip, 25, "SKIP", "IN", msg, ierr);
  ARBOOK(iwa, "DWASP", id, 3, "SKIP", "SP", msg, ierr);
  ARBOOK(iwa, "WWASP", iw, 6, "SKIP", "SP", msg, ierr);
  ARBOOK(iwa, "FOUCOM", ifc, 2 * 10 + 4, "SKIP", "DP", msg, ierr);
  DEFAL1(iwa, 121, 3, 1, ifac, 0, ierr);
  ASSERT_EQ(ierr, 0);
  // Condition 1: wind sea from H and T (code 22) in two directions, swell
  // code 13 in one; 10 wind-sea lines from grid index 5, 4 swell lines from 3.
  std::vector<std::int32_t> rec(14, 0), ictrl(20, 0);
  rec[4] = 22;
  rec[5] = 1;
  rec[6] = 13;
  rec[10] = 1;
  rec[11] = 1;
  ictrl[16] = 5;
  ictrl[17] = 3;
  ictrl[18] = 10;
  ictrl[19] = 4;
  const float dw = 6.2831855f / (128 * 0.5f);
  std::vector<float> pw = {4.0f, 9.0f}, ps = {2.0f, 12.0f}, dwp = {0.3f, 2.0f}, dsp = {1.2f, 4.0f};
  std::vector<float> frq = {dw, 5 * dw, 14 * dw, 3 * dw, 6 * dw};
  std::vector<float> dir1 = {0.1f, 0.6f}, dir2 = {1.3f}, s1(2), s2(1);
  std::vector<cf> c1, c2;
  for (int k = 0; k < 20; ++k)
    c1.emplace_back(0.2f * std::cos(0.9f * k), 0.2f * std::sin(1.7f * k));
  for (int k = 0; k < 4; ++k) c2.emplace_back(0.3f * std::cos(2.1f * k), 0.1f);
  auto floats = [&](int p, int n) {
    return std::span<float>(reinterpret_cast<float*>(iwa.data()) + p - 1,
                            static_cast<std::size_t>(n));
  };
  const std::span<cf> foucom(reinterpret_cast<cf*>(iwa.data() + 2 * (ifc - 1)), 14);
  QAVIRR(iwa, rec, pw, dwp, ps, dsp, ictrl, frq, dir1, dir2, c1, c2, s1, s2, 2, 1, 1, 650, 660,
         iwa.subspan(static_cast<std::size_t>(run.pos(115) - 1), 4),
         iwa.subspan(static_cast<std::size_t>(ip - 1), 25), floats(id, 3), floats(iw, 6),
         floats(ifac, 3), foucom, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  run.word(kStart + 11, 1) = 650;
  run.word(kStart + 12, 1) = 660;

  IrregularSeaFile f;
  UnitCapture out(kUnit);
  ASSERT_EQ(run.run(f), 0) << testing::PrintToString(out.lines());
  std::vector<std::int32_t> ipirr(25);
  int st = 0;
  GETIAR(kIrrFileUnit, f.mpfirr, ipirr, irr_control_slot(), 0, st);
  EXPECT_EQ(std::vector<std::int32_t>(ipirr.begin(), ipirr.begin() + 6),
            (std::vector<std::int32_t>{2, 10, 5, 1, 4, 3}));
  const std::vector<float> wind = f.floats(irr_wind_sea_slot());
  ASSERT_EQ(wind.size(), 40u);
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(wind[static_cast<std::size_t>(2 * k)], c1[static_cast<std::size_t>(k)].real()) << k;
    EXPECT_EQ(wind[static_cast<std::size_t>(2 * k + 1)], c1[static_cast<std::size_t>(k)].imag())
        << k;
  }
  const int t = irr_transfer_slot(1, 1, 128, 64);
  EXPECT_EQ(f.floats(t + 1), (std::vector<float>{30.0f, -10.0f, 0.0f, 0.3f}));
  f.close();
  EXPECT_EQ(check_file(f.path(), kFixturePoints), 0);
}

// Entry of a time-series group: the name in NWORD words, IFORM 1 (text
// columns), the time column, then the rest.
std::vector<std::int32_t> series_entry(const std::string& name, std::vector<std::int32_t> rest) {
  const int nword = static_cast<int>((name.size() + 3) / 4);
  std::vector<std::int32_t> g(1 + static_cast<std::size_t>(nword));
  g[0] = nword;
  pack_text(name, std::span(g).subspan(1));
  g.push_back(1);
  g.push_back(1);
  g.insert(g.end(), rest.begin(), rest.end());
  return g;
}

// A measured sea and measured vessel motions: the elevation series of every
// kinematics point on the measuring point's vertical is the measured one,
// and the stored surge is the measured surge.
TEST(Presto, MeasuredSeaAndMotions) {
  const int nwf = 128;
  const double dw = 2.0 * M_PI / (nwf * 0.5);
  auto eta = [&](double t) {
    return 0.8 * std::cos(5 * dw * t + 0.2) + 0.3 * std::sin(9 * dw * t);
  };
  auto surge = [&](double t) { return 0.5 * std::sin(3 * dw * t); };
  TempDir dir("ms");
  const std::string wave = dir.path("w.txt"), motion = dir.path("m.txt");
  ASSERT_LE(std::max(wave.size(), motion.size()), 60u);
  {
    std::ofstream w(wave), m(motion);
    for (int i = 0; i < nwf; ++i) {
      const double t = 0.5 * i;
      w << t << " " << eta(t) << "\n";
      m << t << " " << surge(t) << " 0 0 0 0 0\n";
    }
  }
  PrestoInput in;
  in.irwav = 3;
  in.irmot = 3;
  in.wave_entry = series_entry(wave, {2});
  in.wave_rec = {0.0f, 0.0f, 0.0f};
  in.wf_entries = series_entry(motion, {2, 0, 0, 0, 0, 0, 2, 2});
  in.wf_entries.resize(26, 0);
  PrestoRun run(in);
  IrregularSeaFile f;
  UnitCapture out(kUnit);
  ASSERT_EQ(run.run(f), 0) << testing::PrintToString(out.lines());
  // Surge of vessel 1.
  const std::vector<float> x = f.floats(irr_wf_motion_slot(1, 1));
  ASSERT_EQ(x.size(), static_cast<std::size_t>(nwf));
  for (int i = 0; i < nwf; ++i)
    EXPECT_NEAR(x[static_cast<std::size_t>(i)], surge(0.5 * i), 1e-5) << i;
  // Points 1 to 3 lie on x = y = 0, the measuring point.
  std::vector<std::int32_t> ipirr(25);
  int st = 0;
  GETIAR(kIrrFileUnit, f.mpfirr, ipirr, irr_control_slot(), 0, st);
  const int nkp = ipirr[kIpKinPoints - 1], narays = ipirr[kIpNarays - 1];
  ASSERT_EQ(nkp, kFixturePoints);
  for (int b = 0; b <= (nwf - 1) / narays; ++b) {
    const std::vector<float> block = f.floats(irr_kin_block_slot(1, b));
    for (int r = 0; r < narays; ++r)
      for (int p = 0; p < 3; ++p)
        ASSERT_NEAR(block[static_cast<std::size_t>(r * 7 * nkp + 7 * p)],
                    eta(0.5 * (b * narays + r)), 2e-5)
            << b << " " << r << " " << p;
  }
}

// Each refused input: its status and its text after PRESTO's own report.
TEST(Presto, RefusedInputs) {
  struct Case {
    const char* what;
    void (*set)(PrestoInput&);
    int maxirr;
    int ierr;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"sea state beyond the file", [](PrestoInput& in) { in.ircno = 2; }, kMaxIrr, -1,
       "     NO OF IRREGULAR SEA STATES ON FILE :     1"},
      {"no sea state", [](PrestoInput& in) { in.ns = 0; }, kMaxIrr, -1,
       "     NO OF REQUESTED SEA STATE          :     1"},
      {"case number 0", [](PrestoInput& in) { in.ircno = 0; }, kMaxIrr, -1,
       "     NO OF REQUESTED SEA STATE          :     0"},
      {"one wave-frequency step", [](PrestoInput& in) { in.m = 0; }, kMaxIrr, -1,
       "   *** ERROR RETURN FROM ROUTINE - PRESTO - ***"},
      {"IUPPOS 2", [](PrestoInput& in) { in.iuppos = 2; }, kMaxIrr, -1,
       "     ILLEGAL VALUE OF IUPPOS :     2"},
      {"no kinematics point", [](PrestoInput& in) { in.kinoff = 1; }, kMaxIrr, -1,
       "    Change input so that kinematic nodes are selected"},
      {"line above NLIN",
       [](PrestoInput& in) {
         in.specs.push_back({3, 1, 1, 0, 0, 0});
       },
       kMaxIrr, -1, "       KINEMATIC POINTS SPECIFIED WITHIN NONE-EXISTENT LINE NO:       3"},
      {"two specifications at one node",
       [](PrestoInput& in) {
         in.specs.push_back({1, 3, 1, 2, 0, 0});
         in.specs.push_back({1, 3, 1, 2, 0, 0});
       },
       kMaxIrr, -11, "       Multiple specification of diffracted wave at node:"},
      {"array limit at its lower bound",
       [](PrestoInput& in) {
         in.m = 12;
         in.nves = 5;
       },
       100, -1024, "     Cannot increase NARAYS more - Increase MAXIRR !"},
  };
  for (const Case& c : cases) {
    PrestoInput in;
    c.set(in);
    PrestoRun run(in);
    IrregularSeaFile f;
    UnitCapture out(kUnit);
    EXPECT_EQ(run.run(f, c.maxirr), c.ierr) << c.what;
    const Lines lines = out.lines();
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), c.text) != lines.end())
        << c.what << "\n"
        << testing::PrintToString(lines);
    EXPECT_TRUE(has(lines, "ERROR RETURN FROM ROUTINE - PRESTO")) << c.what;
    EXPECT_FALSE(unit_connected(99)) << c.what;
  }
}

}  // namespace
}  // namespace tendra::prestochastic_driver_test
