// The co-simulation set-up and ten exchanges against a scenario of the
// stand-in library's live federation: a simulation manager, one imported
// body on a known path, one exported force at the line's top, one exported
// body and the slender-system export; the call log against its golden
// file, the force against the element's end forces, and the stop time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/units.h"
#include "coupling/hla_exchange.h"
#include "coupling/hla_setup.h"
#include "coupling/hla_state.h"
#include "coupling/hla_wrappers.h"
#include "coupling/tests/jvm/jvm_test_support.h"
#include "coupling/tests/jvm/line_system_work_array.h"
#include "database/array_views.h"
#include "database/dms_messages.h"

namespace tendra::test::hla_federation_jvm_test {
namespace {

using Lines = std::vector<std::string>;
using jvm::kNres;

constexpr int kPrint = 67;
constexpr int kNt = 40, kNhla = 1;
constexpr double kDt = 0.25;

Lines read(const std::filesystem::path& file) {
  std::ifstream in(file);
  Lines lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

bool has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string joined(const Lines& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// The group's fields as INPHLA leaves them.
void hla_group() {
  HLA_STATE& s = hla_state();
  s.HOSTNM = std::string("localhost").append(111, ' ');
  s.IPORT = 8989;
  s.FEDNAM = std::string("cosim").append(115, ' ');
  s.FDRNAM = std::string("tendra").append(114, ' ');
  s.LVISEX = true;
  s.NIMPB = 1;
  s.NEXPF = 1;
  s.NSEGV = 1;
  s.NEXPB = 1;
  s.IVMINT = 1;
  s.IMPNAM = std::vector<std::string>{"ship"};
  s.IMPVES = std::vector<std::int32_t>{1};
  s.FORNAM = std::vector<std::string>{"topforce"};
  s.IFORCE = std::vector<std::array<std::int32_t, 6>>{{1, 1, 3, 2, 0, 0}};
  s.SEGNAM = std::vector<std::string>{"segvar"};
  s.ISEGVA = std::vector<std::int32_t>{1};
  s.EXPNAM = std::vector<std::string>{"rig"};
  s.IEXPB = std::vector<std::int32_t>{1};
}

TEST(HlaFederationJvm, SetUpAndTenExchangesFollowTheScenario) {
  TENDRA_REQUIRE_JVM();
  hla_state_reset();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tendra_cosim_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream f(dir / "scenario.txt");
    f << "# the other federates\n"
         "object \"simManager\" \"ZUV.SimManager\"\n"
         "value \"simManager\" \"stopRequested\" 0.0 0\n"
         "object \"ship\" \"ZUV.Body\"\n"
         "value \"ship\" \"velocity\" 0.0 0 0 0 0 0 0\n"
         "value \"ship\" \"acceleration\" 0.0 0 0 0 0 0 0\n";
    // The ship moves 0.5 in x per exchange interval.
    for (int k = 0; k <= 12; ++k) {
      f << "value \"ship\" \"position\" " << k * kDt << " " << 0.5 * k << " 0 0 0 0 0\n";
    }
    f << "stop 2.6\n";
  }
  ASSERT_EQ(::setenv("QUENBAR_PATH", jvm::kQuenbarJar.c_str(), 1), 0);
  ASSERT_EQ(::setenv("TENDRA_HLA_SCENARIO", (dir / "scenario.txt").c_str(), 1), 0);
  ASSERT_EQ(::setenv("TENDRA_HLA_LOG", (dir / "calls.log").c_str(), 1), 0);
  UnitOpen how;
  ASSERT_EQ(unit_open(kPrint, (dir / "run_dyn.res").string(), how), 0);
  std::vector<std::string> units = {"S     ", "M     ", "TE    ", "KN    "};
  int ierr = 0;
  SAVUNI(units, 0, kPrint, ierr);
  jvm::LineSystemWorkArray wa(kPrint);
  const ArrayViews v(wa.words());
  // End forces of element 3: R1 axial, R14 and R16 the shears at end 2,
  // R2 torsion, R4 and R6 the end-2 moments.
  const std::span<double> forces = v.dbls(41);
  for (int w = 1; w <= kNres; ++w) forces[static_cast<std::size_t>(2 * kNres + w - 1)] = 10.0 * w;
  wa.start_dynamic_state();
  // One segment-length variation in the time-domain load input (group 37):
  // the block of 12 slots, its entry from word 51, load type 7 and NV 1.
  v.ints(103)[36] = 1;
  const std::span<std::int32_t> block = v.ints(101);
  block[0] = 12, block[1] = 1, block[2] = 51, block[3] = 2;
  block[50] = 7, block[51] = 1;
  std::vector<std::string> ids(20, std::string(6, ' '));
  ids[0] = "RISER1";
  ids[10] = "VESSL1";
  const std::vector<std::int32_t> flags = {1, 0, 0};
  hla_group();
  INIHLA(wa.words(), ids, flags, 1, kPrint, ierr);
  ASSERT_EQ(ierr, 0) << joined(read(dir / "run_dyn.res"));
  const HLA_STATE& s = hla_state();
  EXPECT_EQ((*s.IFORCE)[0], (std::array<std::int32_t, 6>{1, 1, 3, 2, 3, 4}));
  // The join's time is the step: the ship's value of time 0.25 is there at once.
  EXPECT_EQ(s.DIMPOS, (std::array<double, 6>{0.5, 0, 0, 0, 0, 0}));

  // Ten exchanges, one step each.
  std::array<std::vector<float>, 6> series;
  for (auto& x : series) x.assign(kNt + 8, 0.0F);
  std::vector<float> coeff(15 * (kNt + 8), 0.0F);
  std::vector<double> refpos(18, 0.0);
  // The variation's records: global segment 1, from 0 to 5 at the rate 0.1.
  std::vector<std::int32_t> iseg = {1, 0, 0, 0, 0, 0};
  std::vector<double> rseg = {0.0, 5.0, 0.1, 0.0};
  const auto import = [&](int istep, int& st) {
    HLAGET(refpos, 0, 0, kNt, istep * kDt, istep, kNhla, 0, kDt, series[0], series[1], series[2],
           series[3], series[4], series[5], coeff, iseg, rseg, kPrint, st);
  };
  for (int istep = 1; istep <= 10; ++istep) {
    import(istep, ierr);
    ASSERT_EQ(ierr, 0) << istep;
    // The position received is that of the last advance, (istep - 1) dt,
    // and not before the join's time.
    EXPECT_FLOAT_EQ(series[0][static_cast<std::size_t>(istep + 5 - 1)],
                    static_cast<float>(0.5 * std::max(istep - 1, 1)));
    HLAPUT(wa.words(), istep * kDt, 2, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << istep;
  }
  // The controller federate owns the rate now: its value (0) replaced the
  // input's, and the window spans the run.
  EXPECT_EQ(rseg, (std::vector<double>{0.0, kNt * kDt, 0.0, 0.0}));
  // The stop time 2.6 is reached by the eleventh advance.
  import(11, ierr);
  ASSERT_EQ(ierr, 0);
  HLAPUT(wa.words(), 11 * kDt, 2, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  import(12, ierr);
  EXPECT_EQ(ierr, -99);
  RESIGN_FEDERATE(ierr);
  unit_close(kPrint);

  const Lines log = read(dir / "calls.log");
  SCOPED_TRACE(joined(log));
  // The force at end 2 of element 3 in global axes (identity), times -1000:
  // (R1, -R14, -R16, R2, -R4, R6).
  EXPECT_TRUE(has(log, "update 4 23 2.5 3 6 -10000.0 140000.0 160000.0 -20000.0 40000.0 -60000.0"));
  const Lines print = read(dir / "run_dyn.res");
  for (const char* line :
       {" External force            1  is at supernode           2",
        " attached to TENDRA vessel            1", " corresponding to exported HLA body rig",
        " HLA body object ship corresponds to TENDRA vessel VESSL1",
        "       HLA stop request detected at time          3.000",
        "       Returning with error flag set to    -99",
        " Initializing HLA communication... completed"}) {
    EXPECT_TRUE(has(print, line)) << line << "\n" << joined(print);
  }
  // The whole call log, times masked nowhere: the stand-in's log is exact.
  const std::filesystem::path golden =
      std::filesystem::path(TENDRA_COUPLING_GOLDEN_DIR) / "cosim_calls.log";
  if (std::getenv("TENDRA_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden) << joined(log);
  }
  EXPECT_EQ(joined(log), joined(read(golden)));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tendra::test::hla_federation_jvm_test
