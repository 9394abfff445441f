// Visualisation storage on the random-access file of named arrays: the
// storage interval and window from the group, the start state stored with
// the structure class, each storage step's coordinates and element results,
// and the refusals of what is not built.
#include "dynamic_module/drivers/visual_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/raf_file.h"
#include "database/result_files.h"
#include "database/tests/dms_test_support.h"
#include "database/work_array.h"
#include "dynamic_module/input/dynamic_input.h"

namespace tendra::test::visual_storage_test {
namespace {

using D = std::vector<double>;
using Lines = std::vector<std::string>;
constexpr int kPrint = 66;
constexpr int kNla = 400;
constexpr int kNodes = 3;
constexpr int kElements = 2;
constexpr int kResults = 5;

// A run's array database with the dictionary names of the visualisation
// arrays, a model of 3 nodes and 2 elements of 5 results, the regular-wave
// control words, group STORVISURESP when `window` holds (option, start, end,
// interval), and the named-array file open on its unit.
struct VisualRun {
  TempDir dir{"visual_storage"};
  WorkArray wa{300000};
  ArrayViews a{wa.words()};

  explicit VisualRun(std::vector<float> window, int bodies = 0) {
    raf_reset();
    arbook_reset();
    int ierr = 0;
    DMSOPN(wa.words(), wa.size(), kNla, 0, kPrint, ierr);
    std::vector<std::string> dict(kNla - 3, "      ");
    for (const auto& [n, name] : {std::pair{226, "UBODY "},
                                  {325, "TCOORD"},
                                  {326, "UCOORD"},
                                  {327, "TELRES"},
                                  {328, "UELRES"},
                                  {334, "SCSPAR"},
                                  {350, "TBODY "}}) {
      dict[static_cast<std::size_t>(n - 11)] = name;
    }
    ARINIT(wa.words(), dict, 6, kNla - 3, 0, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    define(15, 150, 1);
    define(16, 25, 1);
    define(40, 3 * kNodes, 2);
    define(41, kElements * kResults, 2);
    define(101, 10, 1);
    define(102, 10, 1);
    define(103, kDynEnd, 1);
    define(104, kDynEnd, 1);
    define(132, 60, 1);
    define(138, 3 * kNodes, 2);
    define(157, kElements * kResults, 2);
    key(12) = kResults;
    key(69) = kElements;
    key(71) = bodies;
    a.ints(16)[0] = kNodes;
    a.ints(132)[15] = 2;
    for (int i = 0; i < 3 * kNodes; ++i) a.dbls(40)[static_cast<std::size_t>(i)] = 10.0 + i;
    for (int i = 0; i < kElements * kResults; ++i) {
      a.dbls(41)[static_cast<std::size_t>(i)] = 100.0 + i;
    }
    if (!window.empty()) {
      a.ints(103)[kDynVisualisation - 1] = 2;
      a.ints(104)[kDynVisualisation - 1] = 3;
      a.ints(101)[1] = static_cast<int>(window[0]);
      std::copy(window.begin() + 1, window.end(), a.reals(102).begin() + 2);
    }
    std::vector<std::int32_t> msg = {kPrint};
    INIRAF("NEW", dir.path("ifrdyn.raf"), 1000, INSPAR(40), msg, 0, ierr);
    EXPECT_EQ(ierr, 0);
  }
  ~VisualRun() {
    int ierr = 0;
    RAFCLS(INSPAR(40), ierr);
    raf_reset();
    arbook_reset();
  }
  void define(int n, int len, int words) {
    int pos = 0, ierr = 0;
    DEFAL1(wa.words(), n, len, words, pos, 1, ierr);
    ASSERT_EQ(ierr, 0) << n;
  }
  std::int32_t& key(int w) { return a.ints(15)[static_cast<std::size_t>(w - 1)]; }
  D named(std::string_view name, int n) {
    int pos = 0, ierr = 0;
    ARPOIN(wa.words(), name, pos, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << name;
    return D(dble_view(wa.words()).at(pos), dble_view(wa.words()).at(pos) + n);
  }
  std::vector<float> scspar() {
    int pos = 0, ierr = 0;
    ARPOIN(wa.words(), "SCSPAR", pos, kPrint, ierr);
    return {real_view(wa.words()).at(pos), real_view(wa.words()).at(pos) + 4};
  }
};

TEST(VisualStorage, IntervalAndWindowFollowTheGroupAndTheStep) {
  const double dt = static_cast<double>(0.1f);
  struct Case {
    float start, interval;
    int nvstep;
    double between, first;
  };
  for (const Case& k : {Case{0.0f, 0.25f, 2, 2 * dt, 2 * dt}, Case{0.5f, 0.25f, 2, 2 * dt, 6 * dt},
                        Case{0.4f, 0.25f, 2, 2 * dt, 4 * dt}, Case{1.0f, 0.0f, 1, dt, 10 * dt},
                        Case{0.0f, 0.04f, 1, dt, dt}}) {
    UnitCapture out(kPrint);
    VisualRun run({1.0f, k.start, 10.0f, k.interval});
    VisualStorage v;
    int ierr = 9;
    SCSINI(run.wa.words(), {}, dt, 0.0, 1, v, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << k.start << " " << k.interval;
    EXPECT_EQ(v.IOPT, 1);
    EXPECT_EQ(v.NVSTEP, k.nvstep) << k.interval;
    EXPECT_EQ(v.TSTART, k.start);
    EXPECT_EQ(v.TEND, 10.0);
    const std::vector<float> par = run.scspar();
    EXPECT_EQ(par[0], static_cast<float>(k.nvstep));
    EXPECT_EQ(par[1], 0.0f);
    EXPECT_FLOAT_EQ(par[2], static_cast<float>(k.between));
    EXPECT_FLOAT_EQ(par[3], static_cast<float>(k.first)) << k.start << " " << k.interval;
  }
}

// Option 2: the start state goes to the file with the structure class; each
// storage step copies the current coordinates and element results, counts
// itself in SCSPAR and adds its result arrays to the file.
TEST(VisualStorage, StartStateAndStorageStepsReachTheNamedArrayFile) {
  UnitCapture out(kPrint);
  VisualRun run({2.0f, 0.0f, 10.0f, 0.2f});
  VisualStorage v;
  int ierr = 9;
  SCSINI(run.wa.words(), {}, 0.1, 0.0, 1, v, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(run.named("TCOORD", 3 * kNodes), D(run.a.dbls(40).begin(), run.a.dbls(40).end()));
  EXPECT_EQ(run.named("TELRES", kElements * kResults),
            D(run.a.dbls(41).begin(), run.a.dbls(41).end()));
  const int after_start = raf_control(INSPAR(40)).mfpcur;
  EXPECT_GT(after_start, 0);

  for (int step = 1; step <= 2; ++step) {
    for (int i = 0; i < 3 * kNodes; ++i)
      run.a.dbls(138)[static_cast<std::size_t>(i)] = step + 0.5 * i;
    for (int i = 0; i < kElements * kResults; ++i) {
      run.a.dbls(157)[static_cast<std::size_t>(i)] = -step - 0.25 * i;
    }
    SCSTOR(run.wa.words(), v.IOPT, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << step;
    EXPECT_EQ(run.named("UCOORD", 3 * kNodes), D(run.a.dbls(138).begin(), run.a.dbls(138).end()));
    EXPECT_EQ(run.named("UELRES", kElements * kResults),
              D(run.a.dbls(157).begin(), run.a.dbls(157).end()));
    EXPECT_EQ(run.scspar()[1], static_cast<float>(step));
  }
  EXPECT_GT(raf_control(INSPAR(40)).mfpcur, after_start);
}

// An irregular run takes the Fourier components of its sea state from the
// irregular-sea file: the array after twice the case count and, with a
// second component set, the one after it, one behind the other.
TEST(VisualStorage, IrregularRunCopiesTheFourierComponentsOfItsSea) {
  UnitCapture out(kPrint);
  for (const int sets : {0, 1}) {
    VisualRun run({});
    run.a.ints(132)[15] = 3;
    run.define(116, 20, 1);
    run.define(125, 10, 2);
    run.a.ints(116)[13] = 2;  // word 14: the components are file array 6
    run.a.ints(116)[4] = sets;
    DaFile irr(INSPAR(23), "ifnirr");
    std::vector<std::int32_t> key(10, 0), mfp(2 * 50, 0);
    std::vector<std::string> names(4, "NAME  ");
    key[1] = 50;
    key[4] = 4;
    int ierr = 0;
    PUTKAR(INSPAR(23), key, names, mfp, 4, ierr);
    // Stored as the generation stores them, one single-precision word an
    // element: a double of FOUCOM takes two.
    const D first = {1.0, 2.0, 3.0, 4.0}, second = {5.0, 6.0, 7.0};
    const auto words = [](const D& d) {
      return std::span<const float>(reinterpret_cast<const float*>(d.data()), 2 * d.size());
    };
    PUTRAR(key, mfp, words(first), 6, 8, 1, kPrint, ierr);
    PUTRAR(key, mfp, words(second), 7, 6, 1, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    VisualStorage v;
    SCSINI(run.wa.words(), mfp, 0.0, 0.5, 1, v, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << sets;
    EXPECT_EQ(v.NVSTEP, 1);
    EXPECT_EQ(run.scspar()[2], 0.5f);
    const std::span<const double> foucom = run.a.dbls(125);
    D want = {1.0, 2.0, 3.0, 4.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    if (sets == 1) std::copy(second.begin(), second.end(), want.begin() + 4);
    EXPECT_EQ(D(foucom.begin(), foucom.end()), want) << sets;
  }
}

// With a body the start state holds its position and orientation in UBODY
// before the structure goes to the file, and a storage step stores UBODY as
// the time loop left it.
TEST(VisualStorage, BodyRowsGoToTheNamedArrayFileWithTheStartStateAndEachStep) {
  UnitCapture out(kPrint);
  VisualRun run({2.0f, 0.0f, 10.0f, 0.2f}, 1);
  std::vector<std::int32_t> msg = {kPrint};
  int pos = 0, ierr = 0;
  ARBOOK(run.wa.words(), "TBODY", pos, 18, "STRU", "DP", msg, ierr);
  ASSERT_EQ(ierr, 0);
  const std::span<double> tbody(dble_view(run.wa.words()).at(pos), 18);
  for (std::size_t k = 0; k < 18; ++k) tbody[k] = 1.0 + static_cast<double>(k);
  VisualStorage v;
  SCSINI(run.wa.words(), {}, 0.1, 0.0, 1, v, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  D want(18, 0.0);
  std::copy_n(tbody.begin(), 6, want.begin());
  EXPECT_EQ(run.named("UBODY", 18), want);
  const int after_start = raf_control(INSPAR(40)).mfpcur;
  int upos = 0;
  ARPOIN(run.wa.words(), "UBODY", upos, kPrint, ierr);
  dble_view(run.wa.words()).at(upos)[0] = 7.5;
  SCSTOR(run.wa.words(), v.IOPT, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(run.named("UBODY", 1), D{7.5});
  EXPECT_EQ(run.scspar()[1], 1.0f);
  EXPECT_GT(raf_control(INSPAR(40)).mfpcur, after_start);
}

}  // namespace
}  // namespace tendra::test::visual_storage_test
