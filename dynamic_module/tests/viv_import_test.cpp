// Time-domain VIV loads read from a VIV result file written in the VIV
// module's layout, over a three-element line whose equations are numbered
// from the far end: the load components (amplitude and phase of the
// complex loads, the element and dof each equation belongs to), the random
// phases and their seed, the frequency selection, the added mass in the
// element hydrodynamic blocks, and the refusals: a file of another model, a
// missing file, a model the loads cannot be applied to.
#include "dynamic_module/drivers/viv_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/tests/array_fill.h"
#include "database/tests/dms_test_support.h"
#include "database/work_array.h"
#include "dynamic_module/tests/viv_result_file.h"

namespace tendra::test::viv_import_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 77;
constexpr int kVivUnit = 68;
constexpr int kNel = 3, kNodes = 4, kNdof = 24, kNeq = 18, kNsky = 30, kRseda = 40;
constexpr double kHydroDiameter = 0.5, kRho = 1025.0;
// The element blocks of array 392 start at word 3, ten values each.
constexpr double kUntouched = 7.0;

// A line of three elements (nodes 1 to 4, node 1 fixed) in one segment of
// diameter 2 (area pi), hydrodynamic diameter 0.5. Equations run from the
// far end: node 4 has equations 1 to 6, node 3 7 to 12, node 2 13 to 18, so
// equation j belongs to node 4 - (j - 1) / 6, the second node of element
// node - 1, whose dofs 7 to 12 it is.
class VivImportModel {
 public:
  explicit VivImportModel(int seed = 12345, int isolvr = 1, int nnskew = 0) : wa_(200000) {
    EXPECT_EQ(open_db(wa_, 400, false, kPrint), 0);
    ArrayFill a(wa_);
    std::vector<std::int32_t> keypar(120, 0);
    keypar[0] = 1, keypar[2] = kRseda, keypar[14] = 1, keypar[40] = nnskew;
    keypar[68] = kNel, keypar[74] = isolvr;
    a.set_ints(15, keypar);
    std::vector<std::int32_t> mpar(20, 0);
    mpar[0] = kNodes, mpar[1] = kNel, mpar[2] = kNdof, mpar[10] = kNeq, mpar[11] = kNsky;
    a.set_ints(16, mpar);
    a.set_reals(60, {9.81f, static_cast<float>(kRho)});
    std::vector<float> raseda(kRseda, 0.0f);
    raseda[3] = std::numbers::pi_v<float>;
    raseda[36] = static_cast<float>(kHydroDiameter);
    a.set_reals(27, raseda);
    a.set_ints(17, {1, 2, 2, 3, 3, 4});
    a.set_ints(18, {1, 3, 5});
    a.set_ints(20, {1, 7, 13, 19, 25});
    std::vector<std::int32_t> meqn(kNdof, 0);
    for (int n = 2; n <= kNodes; ++n) {
      for (int c = 1; c <= 6; ++c)
        meqn[static_cast<std::size_t>(6 * (n - 1) + c - 1)] = 6 * (4 - n) + c;
    }
    a.set_ints(24, meqn);
    a.set_ints(51, {1, kNel});
    a.set_ints(31, {1, 1, 1});
    a.set_ints(390, {0, 3, 0, 13, 0, 23});
    std::vector<double> hyd(2 + 10 * kNel, kUntouched);
    hyd[0] = 33.0, hyd[1] = 32.0;
    a.set_dbles(392, hyd);
    a.set_ints(248, {11, seed});
  }

  // REAVIV on the VIV result file of `c` with inclusion code `code`.
  int import(const VivResultContent& c, float code) {
    DaFile file(kVivUnit, "viv");
    write_viv_result_file(kVivUnit, c, kPrint);
    return import_open(code);
  }
  int import_open(float code) {
    int ierr = 0;
    const float spec[2] = {code, 0.0f};
    REAVIV(wa_.words(), iptab_, spec, kVivUnit, kPrint, ierr);
    return ierr;
  }

  std::span<const std::int32_t> ints(int n) { return ArrayViews(wa_.words()).ints(n); }
  std::span<const float> reals(int n) { return ArrayViews(wa_.words()).reals(n); }
  std::span<const double> dbles(int n) { return ArrayViews(wa_.words()).dbls(n); }
  bool defined(int n) { return DMSINF(wa_.words(), n, 1) > 0; }
  std::vector<std::int32_t>& iptab() { return iptab_; }

 private:
  WorkArray wa_;
  std::vector<std::int32_t> iptab_ = std::vector<std::int32_t>(399, 0);
};

// Equation j's load at frequency f: (3 f j, 4 f j), except (0, 0) at
// equation 5.
std::complex<double> viv_load(int f, int j) {
  return j == 5 ? std::complex<double>{} : std::complex<double>(3.0 * f * j, 4.0 * f * j);
}

// A file of the model above: response amplitudes 2 x `ratios` (diameter 2),
// frequencies 0.5 f, damping 100 f + k, added-mass coefficients f + 0.1 e.
VivResultContent viv_content(const std::vector<float>& ratios, int axis = 2) {
  VivResultContent c;
  c.vivctl[0] = kNodes, c.vivctl[1] = kNel, c.vivctl[9] = axis, c.vivctl[17] = 1;
  for (std::size_t i = 0; i < ratios.size(); ++i) {
    const int f = static_cast<int>(i) + 1;
    c.freq.push_back(0.5f * static_cast<float>(f));
    c.values.push_back(2.0f * ratios[i]);
    c.modes.emplace_back(kNodes, 0.0);
    std::vector<double> load;
    for (int j = 1; j <= kNeq; ++j) {
      load.push_back(viv_load(f, j).real());
      load.push_back(viv_load(f, j).imag());
    }
    c.loads.push_back(load);
    c.responses.emplace_back(2 * kNeq, 9.0);
    std::vector<double> damping, mass;
    for (int k = 1; k <= kNsky; ++k) damping.push_back(100.0 * f + k);
    for (int e = 1; e <= kNel; ++e) mass.push_back(f + 0.1 * e);
    c.damping.push_back(damping);
    c.added_mass.push_back(mass);
  }
  return c;
}

// The frequencies of the load components, one per block of equations.
std::vector<float> component_frequencies(VivImportModel& m) {
  const auto r = m.reals(250);
  std::vector<float> out;
  for (std::size_t at = 0; at + 5 * kNeq <= r.size(); at += 5 * kNeq) out.push_back(r[at + 3]);
  return out;
}

TEST(VivImport, LoadComponentsCarryAmplitudePhaseElementAndDof) {
  VivImportModel m;
  // Ratios 0.2 and 0.5: code 0 takes both.
  ASSERT_EQ(m.import(viv_content({0.2f, 0.5f}), 0.0f), 0);
  const auto ir = m.ints(249);
  const auto r = m.reals(250);
  ASSERT_EQ(r.size(), 5u * kNeq * 2);
  for (int f = 1; f <= 2; ++f) {
    const std::size_t base = static_cast<std::size_t>(f - 1) * kNeq;
    // The phase of the zero load is the frequency's random phase.
    const float phi = r[5 * (base + 4) + 4];
    EXPECT_GE(phi, -std::numbers::pi_v<float>);
    EXPECT_LT(phi, std::numbers::pi_v<float>);
    for (int j = 1; j <= kNeq; ++j) {
      const std::size_t k = base + static_cast<std::size_t>(j - 1);
      const int node = 4 - (j - 1) / 6;
      const std::vector<std::int32_t> want_i = {0, 2, 0, 0, 0, 0, node - 1, 7 + (j - 1) % 6};
      EXPECT_EQ(std::vector<std::int32_t>(ir.begin() + 8 * k, ir.begin() + 8 * k + 8), want_i)
          << f << " " << j;
      const std::complex<double> z = viv_load(f, j);
      EXPECT_EQ(r[5 * k], 0.0f);
      EXPECT_EQ(r[5 * k + 1], 1.0e38f);
      EXPECT_NEAR(r[5 * k + 2], std::abs(z), 1e-6 * std::abs(z)) << j;
      EXPECT_EQ(r[5 * k + 3], 0.5f * static_cast<float>(f));
      EXPECT_NEAR(r[5 * k + 4], phi + std::arg(z), 2e-6) << j;
    }
  }
  EXPECT_NE(r[5 * 4 + 4], r[5 * (kNeq + 4) + 4]) << "each frequency draws its own phase";
  // The damping matrix of the dominating frequency (2) and the work vector.
  const auto damping = m.dbles(253);
  ASSERT_EQ(damping.size(), static_cast<std::size_t>(kNsky));
  for (int k = 1; k <= kNsky; ++k) EXPECT_EQ(damping[static_cast<std::size_t>(k - 1)], 200.0 + k);
  EXPECT_EQ(m.dbles(254).size(), 2u * kNeq);
  // The start table knows the arrays defined.
  for (const int n : {249, 250, 253, 254}) EXPECT_GT(m.iptab()[static_cast<std::size_t>(n - 1)], 0);
}

TEST(VivImport, SameSeedSamePhasesAnotherSeedOthers) {
  const auto phases = [](int seed) {
    VivImportModel m(seed);
    EXPECT_EQ(m.import(viv_content({0.2f, 0.5f}), 0.0f), 0);
    const auto r = m.reals(250);
    return std::vector<float>{r[5 * 4 + 4], r[5 * (kNeq + 4) + 4]};
  };
  EXPECT_EQ(phases(12345), phases(12345));
  EXPECT_NE(phases(12345), phases(4711));
}

TEST(VivImport, InclusionCodeSelectsFrequencies) {
  const struct {
    std::vector<float> ratios;
    float code;
    std::vector<float> frequencies;  // of the components, in order
  } cases[] = {
      {{0.2f, 0.5f, 0.35f}, 0.35f, {1.0f, 1.5f}},       // ratio at least the code
      {{0.2f, 0.5f, 0.35f}, 0.0f, {0.5f, 1.0f, 1.5f}},  // all
      {{0.2f, 0.5f, 0.35f}, -1.0f, {1.0f}},             // the dominating one
      {{0.5f, 0.2f, 0.5f}, -1.0f, {1.5f}},              // the last of equal maxima
      {{0.1f, 0.1f, 0.1f}, -1.0f, {1.5f}},
  };
  for (const auto& c : cases) {
    VivImportModel m;
    ASSERT_EQ(m.import(viv_content(c.ratios), c.code), 0) << c.code;
    EXPECT_EQ(component_frequencies(m), c.frequencies) << c.code;
  }
}

TEST(VivImport, NoFrequencySelectedIsRefused) {
  for (const float code : {0.9f, -0.5f}) {
    VivImportModel m;
    UnitCapture out(kPrint);
    EXPECT_EQ(m.import(viv_content({0.2f, 0.5f, 0.35f}), code), -2) << code;
    const Lines lines = out.lines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 8),
              (Lines{"", "Error in routine REAVIV", "", "Illegal number of response modes detected",
                     "Number of response modes :         0", "",
                     "Check Input Card - TIME DOMAIN LOADING -", ""}));
    EXPECT_FALSE(m.defined(249));
  }
}

TEST(VivImport, AddedMassOfTheResponseAxis) {
  for (const int axis : {2, 3}) {
    VivImportModel m;
    // The main riser line of the file holds two elements; the third has none.
    VivResultContent c = viv_content({0.2f, 0.5f}, axis);
    for (auto& mass : c.added_mass) mass.pop_back();
    UnitCapture out(kPrint);
    ASSERT_EQ(m.import(c, 0.0f), 0) << axis;
    const auto hyd = m.dbles(392);
    for (int e = 1; e <= kNel; ++e) {
      const double ca = e < 3 ? 2.0 + 0.1 * e : 0.0;  // dominating frequency 2
      const double added = std::numbers::pi * kHydroDiameter * kHydroDiameter / 4.0 * kRho * ca;
      const std::size_t j = 2 + 10 * static_cast<std::size_t>(e - 1);  // block start
      for (int w = 0; w < 10; ++w) {
        const double want = w == axis - 1 ? 0.0 : w == axis + 5 ? added : kUntouched;
        EXPECT_NEAR(hyd[j + static_cast<std::size_t>(w)], want, 1e-12 * added)
            << "axis " << axis << " element " << e << " value " << w + 1;
      }
    }
    const Lines lines = out.lines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(Lines(lines.begin() + 1, lines.begin() + 8),
              (Lines{"     Added mass coefficients from PELTOS:", "",
                     "             Global     Added mass", "     Line    element      coeff.",
                     "        1          1      2.1000", "        1          2      2.2000",
                     "        1          3      0.0000"}));
  }
}

// A file written for another model: each array this run takes is checked
// before anything is applied, whatever its order on the file.
TEST(VivImport, FileOfAnotherModelIsRefusedBeforeAnythingIsApplied) {
  const struct {
    std::string what;
    std::function<void(VivResultContent&)> change;
    Lines message;
  } cases[] = {
      {"load vector",
       [](VivResultContent& c) { c.loads[0].resize(2 * kNeq + 12, 1.0); },
       {"Inconsistent size of VIV load vector", "Response frequency no:         1",
        "2*NEQ from PELTOS   :        48", "2*NEQ   in MURVAL   :        36"}},
      {"shorter load vector",
       [](VivResultContent& c) { c.loads[1].resize(2 * kNeq - 12); },
       {"Inconsistent size of VIV load vector", "Response frequency no:         2",
        "2*NEQ from PELTOS   :        24", "2*NEQ   in MURVAL   :        36"}},
      {"added mass",
       [](VivResultContent& c) { c.added_mass[1].push_back(1.0); },
       {"Inconsistent size of added mass vector", "Elements from PELTOS:         4",
        "Room      in MURVAL:         3"}},
      {"damping matrix",
       [](VivResultContent& c) { c.damping[1].resize(kNsky - 2); },
       {"Inconsistent size of system damping matrix", "NSKY from PELTOS:        28",
        "NSKY   in MURVAL:        30"}},
  };
  for (const auto& c : cases) {
    VivImportModel m;
    VivResultContent content = viv_content({0.2f, 0.5f});
    c.change(content);
    UnitCapture out(kPrint);
    EXPECT_EQ(m.import(content, 0.0f), -5) << c.what;
    Lines want = {"", "Error in routine REAVIV", ""};
    want.insert(want.end(), c.message.begin(), c.message.end());
    want.insert(want.end(),
                {"Finite element topology must be identical", "for import of VIV loads", ""});
    const Lines lines = out.lines();
    ASSERT_GE(lines.size(), want.size()) << c.what;
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(want.size())), want)
        << c.what;
    for (const int n : {249, 250, 253, 254}) EXPECT_FALSE(m.defined(n)) << c.what << " " << n;
    const auto hyd = m.dbles(392);
    for (std::size_t k = 2; k < hyd.size(); ++k) EXPECT_EQ(hyd[k], kUntouched) << c.what;
  }
}

TEST(VivImport, ModelsTheLoadsCannotBeAppliedToAreRefused) {
  const struct {
    int isolvr, nnskew, status;
    Lines message;
  } cases[] = {
      {2,
       0,
       -3,
       {"Matrix formulation, ISOLVR =         2", "PELTOS and time domain VIV loads in MURVAL",
        "require Skyline matrix formulation"}},
      {1,
       1,
       -4,
       {"No of supernodes with boundaries in skew coordinate system, NNSKEW =         1",
        "PELTOS and time domain VIV loads in MURVAL", "require NNSKEW = 0"}},
  };
  for (const auto& c : cases) {
    VivImportModel m(1, c.isolvr, c.nnskew);
    UnitCapture out(kPrint);
    // No file on the unit: the model is refused before the file is read.
    EXPECT_EQ(m.import_open(0.0f), c.status);
    Lines want = {"", "Error in routine REAVIV", ""};
    want.insert(want.end(), c.message.begin(), c.message.end());
    want.push_back("");
    const Lines lines = out.lines();
    ASSERT_GE(lines.size(), want.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(want.size())), want);
  }
}

// The file is opened as an existing file, read-only: a missing one is
// named and not created; an existing one is read.
TEST(VivImport, ResultFileIsOpenedOldAndReadOnly) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string missing = (dir / "tendra_viv_import_missing.viv").string();
  std::filesystem::remove(missing);
  {
    UnitCapture out(kPrint);
    int ierr = 0;
    open_viv_result_file(missing, kVivUnit, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_FALSE(std::filesystem::exists(missing));
    const Lines lines = out.lines();
    bool named = false;
    for (const std::string& s : lines) named = named || s == "     " + missing;
    EXPECT_TRUE(named);
    EXPECT_FALSE(unit_connected(kVivUnit));
  }
  VivImportModel m;
  DaFile file(kVivUnit, "vivro");
  write_viv_result_file(kVivUnit, viv_content({0.2f, 0.5f}), kPrint);
  file.close();
  const auto size = std::filesystem::file_size(file.path());
  int ierr = 0;
  open_viv_result_file(file.path().string(), kVivUnit, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(m.import_open(-1.0f), 0);
  EXPECT_EQ(component_frequencies(m), std::vector<float>{1.0f});
  const std::vector<std::int32_t> record(kRecordWords, 0);
  EXPECT_NE(unit_write_record(kVivUnit, 1, record.data(), 4 * record.size()), 0);
  unit_close(kVivUnit);
  EXPECT_EQ(std::filesystem::file_size(file.path()), size);
}

}  // namespace
}  // namespace tendra::test::viv_import_test
