// Save and restore of the step state: the slots follow the array database,
// a save then a restore gives the state back bit for bit, the sub-step grid
// and its integration constants equal those of CCOEFF at DT/2^L, and a
// forced subdivision that the 32-bit step counters cannot hold is refused.
#include "dynamic_module/drivers/step_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "fem/kernels/integration_constants.h"

namespace tendra::test::step_state_test {
namespace {

constexpr int kPrint = 79;

struct Defined {
  int array, count, nwpe;
};

// A work array with the saved arrays that a small run defines, each filled
// with values that tell its words apart.
class StepState : public ::testing::Test {
 protected:
  StepState() : print_(kPrint), wa_(400'000), keypar_(150, 0), record_(60, 0) {
    int ierr = 0;
    DMSOPN(wa_.words(), wa_.size(), 700, 0, 0, ierr);
    EXPECT_EQ(ierr, 0);
    const Defined defined[] = {{79, 5, 1},   {87, 3, 1},   {387, 0, 1},  {310, 4, 1},
                               {379, 6, 1},  {80, 7, 1},   {81, 12, 2},  {88, 4, 2},
                               {89, 4, 2},   {131, 38, 2}, {138, 9, 2},  {147, 12, 2},
                               {191, 12, 2}, {217, 16, 2}, {30, 24, 4},  {152, 12, 2},
                               {154, 12, 2}, {230, 240, 1}};
    for (const Defined& d : defined) {
      int p = 0;
      DEFAL1(wa_.words(), d.array, d.count, d.nwpe, p, 0, ierr);
      EXPECT_EQ(ierr, 0) << d.array;
    }
    fill(1000);
  }

  void fill(int seed) {
    const ArrayViews v(wa_.words());
    for (const int n : {79, 87, 310, 379}) {
      for (std::size_t i = 0; i < v.ints(n).size(); ++i) v.ints(n)[i] = seed + 100 * n + static_cast<int>(i);
    }
    for (std::size_t i = 0; i < v.reals(80).size(); ++i) v.reals(80)[i] = 0.5f * seed + static_cast<float>(i);
    for (const int n : {81, 88, 89, 138, 147, 191, 217, 30, 152, 154}) {
      for (std::size_t i = 0; i < v.dbls(n).size(); ++i) {
        v.dbls(n)[i] = seed / 7.0 + n / 3.0 + static_cast<double>(i) * 1.1e-3;
      }
    }
  }

  // Constants as the time-integration set-up forms them for step dt.
  std::vector<double> ccoeff(double dt) {
    std::vector<float> rinp = {6.0f, 0.5f, 1.4f, 0.01f, 0.02f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    std::vector<std::int32_t> ictl(60, 0);
    ictl[16] = 2;
    std::vector<double> c(38, -9.0);
    int ierr = 0;
    CCOEFF(dt, rinp, ictl, c, 2, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    return c;
  }

  std::span<std::int32_t> table() { return ArrayViews(wa_.words()).ints(kStepSaveTable); }

  void call(int mode, SubstepGrid& grid) {
    const ArrayViews v(wa_.words());
    STPSAV(mode, step_save_arrays(wa_.words()), table(), v.ints(kStepSaveInts),
           v.reals(kStepSaveReals), v.dbls(kStepSaveDbls), record_, keypar_, grid);
  }

  UnitCapture print_;
  WorkArray wa_;
  std::vector<std::int32_t> keypar_;
  std::vector<std::int32_t> record_;
};

TEST_F(StepState, SlotsFollowTheArrayDatabaseAndEmptyArraysTakeNoRoom) {
  int ierr = 0;
  INIVAR(wa_.words(), keypar_, table(), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const auto t = table();
  const auto start = [&](int block, int s) { return t[static_cast<std::size_t>(block * 40 + s - 1)]; };
  const auto len = [&](int block, int s) { return t[static_cast<std::size_t>((block + 1) * 40 + s - 1)]; };
  // Integer slots 1-7: 79 (5), 87 (3), 188 (none), 245 (none), 387 (0), 310 (4), 379 (6).
  const int int_len[7] = {5, 3, 0, 0, 0, 4, 6};
  int next = 1;
  for (int s = 1; s <= 7; ++s) {
    EXPECT_EQ(start(0, s), next) << s;
    EXPECT_EQ(len(0, s), int_len[s - 1]) << s;
    next += int_len[s - 1];
  }
  EXPECT_EQ(len(0, 8), 0);  // no coupled bodies: no body slots
  EXPECT_EQ(len(2, 1), 7);
  EXPECT_EQ(len(4, 1), 12);
  EXPECT_EQ(len(4, 4), 38);
  EXPECT_EQ(len(4, 25), 0);
  EXPECT_EQ(len(4, 28), 48);  // RAELDA: 24 elements of two doubles
  const ArrayViews v(wa_.words());
  EXPECT_EQ(v.ints(kStepSaveInts).size(), 18u);
  EXPECT_EQ(v.reals(kStepSaveReals).size(), 7u);
  EXPECT_EQ(static_cast<int>(v.dbls(kStepSaveDbls).size()),
            12 + 4 + 4 + 38 + 9 + 12 + 12 + 16 + 48 + 12 + 12);
}

TEST_F(StepState, ARestoreGivesTheSavedStateBackAndTheGridOfItsLevel) {
  keypar_[51] = 1;  // KEYPAR(52): curvature arrays 87, 88, 89 are saved
  int ierr = 0;
  INIVAR(wa_.words(), keypar_, table(), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const std::vector<double> basic = ccoeff(0.2);
  std::span<double> constc = ArrayViews(wa_.words()).dbls(131);
  std::copy(basic.begin(), basic.end(), constc.begin());
  const std::vector<std::int32_t> before(wa_.words().begin(), wa_.words().end());

  SubstepGrid grid;
  grid.NTRAMP = 100;
  grid.ISTEP = 10;
  grid.first = 1;
  grid.E = 5;
  grid.DT = 0.2;
  grid.r = 5.0;
  grid.Lmax = 2;
  call(1, grid);
  fill(7);  // the failed attempt leaves other values behind
  constc[0] = -1.0;

  for (int L = 1; L <= 3; ++L) {
    grid.L = L;
    call(3, grid);
    const std::vector<double> sub = ccoeff(0.2 / (1 << L));
    for (int i = 1; i <= 38; ++i) {
      EXPECT_EQ(constc[static_cast<std::size_t>(i - 1)], sub[static_cast<std::size_t>(i - 1)])
          << "level " << L << " constant " << i;
    }
  }
  // Every saved array is back bit for bit; only CONSTC (own check) differs.
  const ArrayViews v(wa_.words());
  for (const int n : {79, 87, 310, 379, 80, 81, 88, 89, 138, 147, 191, 217, 30, 152, 154}) {
    const std::int32_t* now = v.ints(n).data();
    const std::int32_t* was = before.data() + (now - wa_.words().data());
    const std::size_t words = static_cast<std::size_t>(DMSINF(wa_.words(), n, 1) * DMSINF(wa_.words(), n, 2));
    EXPECT_TRUE(std::equal(now, now + words, was)) << "array " << n;
  }

  grid.L = 1;
  call(3, grid);
  EXPECT_EQ(grid.NSUB, 2);
  EXPECT_EQ(grid.h, 0.1);
  EXPECT_EQ(grid.C, 19);
  EXPECT_EQ(grid.first_work, 1);
  EXPECT_EQ(grid.E_work, 10);
  EXPECT_EQ(grid.NTRAMP_work, 200);
  EXPECT_EQ(grid.r_work, 10.0);
  EXPECT_EQ(grid.S, 1);
  EXPECT_EQ(record_[24], 200);
  EXPECT_EQ(record_[46], 10);
  EXPECT_EQ(record_[48], 19);
  EXPECT_EQ(record_[51], 1);
  grid.L = 2;
  call(3, grid);
  EXPECT_EQ(grid.S, 0);
  EXPECT_EQ(record_[51], 0);

  // Mode 2 keeps the constants of the first step; mode 4 brings them back.
  constc[5] = 123.0;
  call(2, grid);
  call(4, grid);
  for (int i = 1; i <= 38; ++i) EXPECT_EQ(constc[static_cast<std::size_t>(i - 1)], basic[static_cast<std::size_t>(i - 1)]) << i;
  EXPECT_EQ(record_[24], 100);
  EXPECT_EQ(record_[46], 5);
  EXPECT_EQ(record_[48], 10);
  EXPECT_EQ(record_[51], 1);
}

TEST_F(StepState, SlotsOutsideTheirConditionAndUnknownModesChangeNothing) {
  int ierr = 0;
  INIVAR(wa_.words(), keypar_, table(), kPrint, ierr);  // KEYPAR(52) 0: 87-89 not saved
  ASSERT_EQ(ierr, 0);
  SubstepGrid grid;
  grid.DT = 0.1;
  grid.ISTEP = 1;
  call(1, grid);
  fill(3);
  const std::vector<std::int32_t> scrambled(wa_.words().begin(), wa_.words().end());
  SubstepGrid other = grid;
  for (const int mode : {0, 5, -1}) {
    call(mode, other);
    EXPECT_EQ(std::vector<std::int32_t>(wa_.words().begin(), wa_.words().end()), scrambled) << mode;
  }
  grid.L = 1;
  call(3, grid);
  const ArrayViews v(wa_.words());
  EXPECT_EQ(v.ints(87)[0], 3 + 8700);
  EXPECT_EQ(v.dbls(88)[0], 3 / 7.0 + 88 / 3.0);
  EXPECT_EQ(v.ints(79)[0], 1000 + 7900);
}

TEST_F(StepState, ForcedSubdivisionBeyondThe32BitCountersIsRefused) {
  struct Case {
    int ivarst, nstep, ntramp, nstppr, level;
    bool refused;
  };
  const Case cases[] = {
      {2, 1000, 100, 80, 2, false},
      {-3, 1000, 100, 80, 3, false},
      {40, 0, 0, 0, 30, false},                  // 2^30 sub-steps of one step fit
      {-31, 0, 0, 0, 30, true},
      {12, 1'000'000, 0, 0, 11, false},          // 2^11 * 1000001 < 2^31 <= 2^12 * 1000001
      {-12, 1'000'000, 0, 0, 11, true},
      {-12, 100, 1'000'000, 0, 11, true},        // the start-up length alone is too long
      {-5, 100, 0, 100'000'000, 4, true},        // so is the wave period in sub-steps
      {0, 2'147'483'646, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    int ierr = 0;
    EXPECT_EQ(subdivision_level_limit(c.ivarst, c.nstep, c.ntramp, c.nstppr, kPrint, ierr), c.level)
        << c.ivarst << " " << c.nstep;
    EXPECT_EQ(ierr, c.refused ? -1 : 0) << c.ivarst << " " << c.nstep;
  }
  const std::vector<std::string> lines = print_.lines();
  bool reported = false;
  for (const std::string& l : lines) reported = reported || l.find("AT OR NEAR LABEL 1100") != std::string::npos;
  EXPECT_TRUE(reported);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Forced step subdivision IVARST = -12 cannot be used with"),
            lines.end());
}

}  // namespace
}  // namespace tendra::test::step_state_test
