// The coupled set-up from the coupling files: the sizes, the restore and the
// steps of each set-up mode, run as the modules run them.
#include "bodies/coupled/coupled_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/coupled/coupling_files.h"
#include "bodies/coupled/force_model_entries.h"
#include "bodies/coupled/wind_filter.h"
#include "bodies/coupling_file_writer.h"
#include "database/namespaces.h"
#include "database/numbered_arrays.h"
#include "environment/current/current_evaluation.h"
#include "environment/current/current_model.h"

namespace tendra::test::coupled_setup_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 75;

class CoupledSetUp : public ::testing::Test {
 protected:
  ~CoupledSetUp() override {
    units_reset();
    NSPFRE();
    body_storage_reset();
    force_model_entries_reset();
    current_model_reset();
  }

  // Writes the files, names them on standard input, opens them for `mode`,
  // sizes the body-system work array and runs QAVREA.
  int run(const CouplingFixture& c, int mode, int ianal) {
    EXPECT_EQ(write_coupling_files(c, dir_.path("ifnini.vekta"), dir_.path("ifnpre.vekta"),
                                   dir_.path("ifntsf.ffi")),
              0);
    const std::string input = dir_.path("stdin.txt");
    std::ofstream(input) << dir_.path("ifnini.vekta") << "\n"
                         << dir_.path("ifnpre.vekta") << "\n"
                         << dir_.path("ifntsf.ffi") << "\n";
    UnitOpen how;
    how.status = kOpenOld;
    EXPECT_EQ(unit_open(kUnitStdin, input, how), 0);
    UnitCapture term(kUnitStdout);
    UnitCapture print(kPrint);
    int ierr = 0;
    QAVOPN(mode, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    std::vector<std::int32_t> module(1300000, 0);
    DMSOPN(module, static_cast<int>(module.size()), 900, 1, kPrint, ierr);
    int nwork = 0, npdms = 0;
    QAVWRK(mode, ianal, module, nwork, npdms, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    ierr = restore(nwork, npdms, mode, ianal);
    printed_ = print.lines();
    return ierr;
  }
  // Sizes the body-system work array for QAVWRK's NWORK and NPDMS and runs
  // QAVREA on the files opened; its status.
  int restore(int nwork, int npdms, int mode, int ianal) {
    iwa_.assign(static_cast<std::size_t>(nwork), 0);
    ipdms_.assign(static_cast<std::size_t>(npdms), 0);
    const f1view<float> rwa(reinterpret_cast<float*>(iwa_.data()),
                            static_cast<std::ptrdiff_t>(iwa_.size()));
    const f1view<double> dwa(reinterpret_cast<double*>(iwa_.data()),
                             static_cast<std::ptrdiff_t>(iwa_.size() / 2));
    int ierr = 0;
    QAVREA(iwa_, rwa, dwa, ipdms_, nwork, npdms, mode, ianal, nper_, nstper_, nstep_, start_, dt_,
           dthf_, tsim_, kPrint, ierr);
    return ierr;
  }
  // Opens the initial-condition file `file` alone on unit 16 and sizes the
  // body system for the static module (QAVWRK mode 0): its status, NWORK
  // and NPDMS.
  int size_from_file(const std::string& file, int& nwork, int& npdms) {
    UnitOpen how;
    how.status = kOpenOld;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    EXPECT_EQ(unit_open(16, file, how), 0);
    module_.assign(1300000, 0);
    int ierr = 0;
    DMSOPN(module_, static_cast<int>(module_.size()), 900, 1, kPrint, ierr);
    QAVWRK(0, 0, module_, nwork, npdms, kPrint, ierr);
    return ierr;
  }
  std::span<std::int32_t> array(int n) {
    const int first = ipdms_[static_cast<std::size_t>(n - 1)];
    return std::span<std::int32_t>(iwa_).subspan(static_cast<std::size_t>(first - 1),
                                                 static_cast<std::size_t>(DMSINF(iwa_, n, 1)));
  }
  std::span<const float> reals(int n) {
    const std::span<std::int32_t> w = array(n);
    return {reinterpret_cast<const float*>(w.data()), w.size()};
  }
  bool printed(const std::string& line) const {
    return std::find(printed_.begin(), printed_.end(), line) != printed_.end();
  }

  TempDir dir_{"coupled_setup"};
  std::vector<std::int32_t> iwa_, ipdms_, module_;
  Lines printed_;
  int nper_ = 0, nstper_ = 0, nstep_ = 0, start_ = 1000;
  float dt_ = 0.1F, dthf_ = 0.0F, tsim_ = 100.0F;
};

TEST_F(CoupledSetUp, StaticModuleRestoresTheBodiesAndBuildsTheirEquations) {
  ASSERT_EQ(run(CouplingFixture{}, 0, 0), 0);
  EXPECT_EQ(array(11)[222], 1);
  EXPECT_EQ(DMSINF(iwa_, 691, 1), 50);
  EXPECT_EQ(DMSINF(iwa_, 711, 1), 6);
  EXPECT_TRUE(stor_state().setup_done);
  EXPECT_TRUE(printed("     !   Initial condition is successfully read from :                       !"));
}

TEST_F(CoupledSetUp, EigenvalueAnalysisSetsUpTheSelectedCurrent) {
  ASSERT_EQ(run(CouplingFixture{}, 3, 1), 0);
  float u = 0, v = 0, w = 0;
  int iret = 0;
  CUREVA(0.0F, 0.0F, -50.0F, 0.0F, u, v, w, iret);
  EXPECT_EQ(iret, 0);
  EXPECT_FLOAT_EQ(u, 0.8F);
  EXPECT_FLOAT_EQ(v, 0.1F);
}

TEST_F(CoupledSetUp, NonlinearTimeDomainFitsTheTimeStepsAndPreparesTheBodies) {
  ASSERT_EQ(run(CouplingFixture{}, 2, 3), 0);
  EXPECT_EQ(dthf_, 0.5F);
  EXPECT_EQ(start_, 21);
  EXPECT_EQ(nstep_, 1000);
  EXPECT_EQ(array(657)[13], 5);
  EXPECT_TRUE(printed("     == PREPARATION OF TIME DOMAIN SIMULATION =="));
  // The body starts at rest at its initial position, and the storage is
  // set up for the time loop with the run's steps.
  const std::span<const float> pos = reals(22), state = reals(661);
  ASSERT_EQ(state.size(), 12U);
  for (std::size_t j = 0; j < 6; ++j) {
    EXPECT_EQ(state[j], pos[j]) << j;
    EXPECT_EQ(state[j + 6], 0.0F) << j;
  }
  EXPECT_TRUE(stor_state().setup_done);
  EXPECT_EQ(stor_scalars().mode, 3);
  EXPECT_EQ(stor_scalars().nstep, array(657)[1] - array(657)[0] + 1);
  EXPECT_FLOAT_EQ(stor_scalars().dt, 0.5F);
}

// Fluctuating wind on body 1 (kind 1: two filter states): the mean wind at
// its reference height 30 from W3 (h / W1)^W2, and the filter of that wind
// for the body time step in its two blocks of array 716.
TEST_F(CoupledSetUp, NonlinearTimeDomainInitialisesTheWindOfTheBody) {
  CouplingFixture f;
  f.wind_kind = 1;
  ASSERT_EQ(run(f, 2, 3), 0);
  const float u = 20.0F * std::pow(30.0F / 10.0F, 0.12F);
  const std::span<const float> mean = reals(717);
  EXPECT_FLOAT_EQ(mean[0], u);
  EXPECT_FLOAT_EQ(mean[2], u);
  EXPECT_EQ(array(650)[10], array(650)[9]);
  std::array<float, 4> phi{};
  std::array<float, 2> gam{};
  int ierr = 0;
  INITIALIZE_WIND(1, 2, u, 20.0F, 1800.0F, 0.002F, 0.5F, phi, gam, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const std::span<const float> a716 = reals(716);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(a716[k], phi[k]) << k;
  for (std::size_t k = 0; k < 2; ++k) EXPECT_EQ(a716[18 + k], gam[k]) << k;
}

TEST_F(CoupledSetUp, LinearTimeDomainIsRefused) {
  EXPECT_EQ(run(CouplingFixture{}, 1, 3), -5);
  EXPECT_EQ(printed_.back(), "Linear dynamic analysis not applicable for coupled analysis");
}

TEST_F(CoupledSetUp, FailuresOfTheStepsStopTheSetUp) {
  struct Case {
    CouplingFixture fixture;
    std::string line;
    int label;
  };
  CouplingFixture version, flag, two;
  version.version = {3, 6, 100};
  flag.error_flag = -1;
  two.two_bodies = true;
  const Case cases[] = {
      {version, "     !   run  5-SEP-2012 14:07  by LOSTEG V-------- linked 24-DEC-2011  9:30 !",
       1001},
      {flag, "     *** ERROR FLAG ON INIFIL, JOB ABORTED ***", 1001},
      {two, " CALVMD not available yet", 1003},
  };
  for (const Case& k : cases) {
    // The mass set-up of the two-body case fails through an entry left unset.
    if (k.fixture.two_bodies) force_model_entries().calvmd = nullptr;
    EXPECT_EQ(run(k.fixture, 0, 0), -1) << k.line;
    force_model_entries_reset();
    EXPECT_TRUE(printed(k.line)) << k.line;
    EXPECT_TRUE(printed("   *** AT OR NEAR LABEL " + std::to_string(k.label) + ", IERR =   -1   ***"))
        << k.line;
    units_reset();
    NSPFRE();
    body_storage_reset();
  }
}

}  // namespace
}  // namespace tendra::test::coupled_setup_test

namespace tendra::test::coupled_setup_test {
namespace {

// Words of a damaged initial-condition file: the set-up either completes or
// reports a failure, and reads nothing outside its arrays (the sanitizer
// build checks the latter).
TEST_F(CoupledSetUp, DamagedInitialConditionFilesEndInAStatus) {
  CouplingFixture two;
  two.two_bodies = true;
  const std::vector<std::int32_t> good = [&] {
    std::vector<std::int32_t> w;
    EXPECT_EQ(write_coupling_files(two, dir_.path("ifnini.vekta"), "", ""), 0);
    std::ifstream f(dir_.path("ifnini.vekta"), std::ios::binary);
    std::int32_t v = 0;
    while (f.read(reinterpret_cast<char*>(&v), 4)) w.push_back(v);
    return w;
  }();
  ASSERT_GT(good.size(), 5000u);
  const std::int32_t values[] = {0, -1, 1, 7, 150, 900, 1000000, 2147483647, -2147483647 - 1};
  std::uint32_t seed = 12345;
  const auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int trial = 0; trial < 150; ++trial) {
    std::vector<std::int32_t> bad = good;
    const int changes = 1 + static_cast<int>(next() % 3);
    for (int c = 0; c < changes; ++c) {
      // Half the changes in the control data, half in the arrays.
      const std::size_t at = trial % 2 == 0 ? next() % 4608 : next() % bad.size();
      bad[at] = values[next() % std::size(values)];
    }
    {
      std::ofstream f(dir_.path("damaged.vekta"), std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(bad.data()),
              static_cast<std::streamsize>(bad.size() * 4));
    }
    UnitCapture print(kPrint);
    int nwork = 0, npdms = 0;
    const int ierr = size_from_file(dir_.path("damaged.vekta"), nwork, npdms);
    EXPECT_LE(ierr, 0);
    if (ierr == 0 && nwork <= 2000000 && npdms <= 2000000) {
      EXPECT_LE(restore(nwork, npdms, 0, 0), 0);
    }
    units_reset();
    NSPFRE();
    body_storage_reset();
  }
}

// A damaged initial-condition file whose item counts exceed the whole body
// database: the set-up refuses it before the body storage is sized (it asked
// for gigabytes).
TEST_F(CoupledSetUp, StorageCountsBeyondTheBodyDatabaseAreRefused) {
  const std::string file =
      (std::filesystem::path(__FILE__).parent_path() / "fixtures" / "oversized_storage_counts.vekta")
          .string();
  UnitCapture print(kPrint);
  int nwork = 0, npdms = 0;
  ASSERT_EQ(size_from_file(file, nwork, npdms), 0);
  ASSERT_LE(nwork, 2000000);
  EXPECT_EQ(restore(nwork, npdms, 0, 0), -1);
  const Lines lines = print.lines();
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) {
                           return l.find("*** BODY STORAGE COUNTS OUTSIDE THE BODY DATABASE") !=
                                  std::string::npos;
                         }),
            lines.end());
}

}  // namespace
}  // namespace tendra::test::coupled_setup_test
