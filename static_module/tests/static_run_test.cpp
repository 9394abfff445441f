// A whole static analysis through the driver: the AR cable of the
// nonlinear-analysis tests, given the static input of a FEM run (one load
// group that applies the weight and moves the supports), runs from the
// stressfree start to the equilibrium; every step is on the static results
// file, and the system file holds the final state as the dynamic module
// will restore it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "static_module/analysis/static_driver.h"
#include "static_module/analysis/static_results_file.h"
#include "static_module/tests/ar_cable_fixture.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::static_run_test {
namespace {

constexpr int kUnit = 83;

// What the input reader and the system generation leave beyond the
// fixture's arrays: the static input with the FEM group, the riser
// identification, the current and vessel tables, the kill-and-choke and
// stress-parameter arrays, and the array names the driver books by.
void complete_system(ArCable& cable, const ArCableLayout& layout) {
  auto iwa = cable.iwa();
  int ierr = 0;
  const auto define = [&](int n, int nel, int nwpe) {
    if (DMSINF(iwa, n, 3) > 0) DMSREL(iwa, n, 1, ierr);
    int pos = 0;
    DEFAL1(iwa, n, nel, nwpe, pos, 1, ierr);
    ASSERT_EQ(ierr, 0) << n;
    clear_words(iwa, nwpe == 2 ? 2 * pos - 1 : pos, static_cast<std::int64_t>(nel) * nwpe);
  };
  const int ctl = 10;
  const int block = static_cast<int>(cable.ilgctl.size());
  define(11, ctl + block, 1);
  auto intinp = cable.ints(11);
  // Control words: catenary print 0, FEM print 1 (last step), format 0,
  // norm print 1, no key results, no configuration file.
  intinp[4] = 1;
  intinp[6] = 1;
  std::copy(cable.ilgctl.begin(), cable.ilgctl.end(), intinp.begin() + ctl);
  define(12, static_cast<int>(cable.rlgctl.size()), 1);
  std::copy(cable.rlgctl.begin(), cable.rlgctl.end(), cable.reals(12).begin());
  cable.ints(13)[10] = ctl + 1;
  define(14, 30, 1);
  cable.ints(14)[10] = 1;
  define(52, 4, 1);
  define(54, 2, 1);
  define(55, 4, 1);
  define(76, 6, 2);
  define(319, 1, 1);
  define(320, 4, 1);
  define(321, 8 * layout.elements, 1);
  DMSREL(iwa, 384, 1, ierr);  // the driver defines the lever arms itself
  cable.ints(16)[14] = 2 * layout.elements;
  for (const auto& [n, name] : {std::pair{39, "DISTOT"}, std::pair{40, "COODEF"}}) {
    std::int32_t c1 = 0, c2 = 0;
    DMSNCD(iwa, name, 1, c1, c2);
    DMSSCD(n, c1, c2, name_table(iwa));
  }
  ASSERT_EQ(ierr, 0);
}

TEST(StaticRun, FemRunOfAnArCableStoresEveryStepAndTheSystemFile) {
  ArCableLayout layout;
  layout.end2 = {70.0f, 0.0f, 30.0f};
  UnitCapture out(kUnit);
  ArCable cable(layout, kUnit);
  complete_system(cable, layout);
  if (HasFatalFailure()) return;
  const int lsys = INSPAR(26);
  DaFile system_file(lsys, "ifnsys");
  int ierr = 0;
  DMSFIL(cable.iwa(), lsys, 40, 1, ierr);
  ASSERT_EQ(ierr, 0);

  std::array<std::string, 10> ids;
  ids.fill("CABLE ");
  const std::array<std::string, 3> titles = {"AR cable", "", ""};
  const std::vector<std::string> generated(10, "SYSTEM");
  STAFIX(cable.iwa(), cable.key, ids, cable.mpfsta, titles, 1, 5, generated, 1, kUnit, ierr);
  const auto lines = out.lines();
  ASSERT_EQ(ierr, 0) << text(lines);
  EXPECT_FALSE(contains_block(lines, {"*** WARNING: THE REQUIRED ACCURACY WAS NOT ACHIEVED ***"}));

  // Start state (11 arrays and the stressfree coordinates), three arrays per
  // step, the stress parameters.
  const int nnod = cable.nodes(), ne = layout.elements;
  EXPECT_EQ(cable.key[0], 12 + 3 * layout.steps + 1);
  const int lsta = INSPAR(22);
  std::array<std::int32_t, kControlWords> control{};
  GETIAR(lsta, cable.mpfsta, control, 1, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  const std::array<std::int32_t, kControlWords> expected = {1, 5, ne, nnod,       2 * ne, 0,
                                                            0, 0, 0,  layout.steps, 0};
  EXPECT_EQ(control, expected);
  std::vector<double> last(static_cast<std::size_t>(3 * nnod));
  GETDAR(lsta, cable.mpfsta, last, 3 * layout.steps + 13, 2, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  const auto coodef = cable.doubles(40);
  for (std::size_t k = 0; k < last.size(); ++k) ASSERT_EQ(last[k], coodef[k]) << k;
  std::vector<float> stress(static_cast<std::size_t>(8 * ne));
  GETRAR(lsta, cable.mpfsta, stress, 14, 1, kUnit, ierr);
  EXPECT_EQ(ierr, 0);

  // The system file restored into another work array: the final
  // coordinates and the procedure word of a successful analysis.
  WorkArray other(2'000'000);
  DMSRST(other.words(), other.size(), lsys, INSPAR(3), kUnit, 1, ierr);
  ASSERT_EQ(ierr, 0);
  DMSFET(other.words(), 15, 40, 0, 0, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
  int p15 = 0, p40 = 0;
  DMSADR(other.words(), 15, p15, 1, ierr);
  DMSADR(other.words(), 40, p40, 1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(int_view(other.words())(p15 + 39), 5);
  for (int k = 1; k <= 3 * nnod; ++k)
    ASSERT_EQ(dble_view(other.words())(p40 + k - 1), coodef[static_cast<std::size_t>(k - 1)]) << k;
  EXPECT_EQ(DMSINF(other.words(), 319, 3), 0);
}

// A data-check run stores the start state and books nothing for the
// analysis.
TEST(StaticRun, DataCheckStopsAfterTheStoredStartState) {
  ArCableLayout layout;
  UnitCapture out(kUnit);
  ArCable cable(layout, kUnit);
  complete_system(cable, layout);
  if (HasFatalFailure()) return;
  std::array<std::string, 10> ids;
  ids.fill("CABLE ");
  const std::array<std::string, 3> titles = {"AR cable", "", ""};
  const std::vector<std::string> generated(10, "SYSTEM");
  int ierr = 0;
  STAFIX(cable.iwa(), cable.key, ids, cable.mpfsta, titles, 1, 5, generated, 0, kUnit, ierr);
  ASSERT_EQ(ierr, 0) << text(out.lines());
  EXPECT_EQ(cable.key[0], 12);
  EXPECT_LE(DMSINF(cable.iwa(), 41, 3), 0);   // no element results booked
  EXPECT_LE(DMSINF(cable.iwa(), 384, 3), 0);  // nor the lever arms
}

// A cable without axial stiffness has a singular stiffness matrix: the
// analysis fails, the driver still writes the closing records and the
// system file, which marks the static analysis as failed.
TEST(StaticRun, FailedAnalysisIsMarkedOnTheSystemFile) {
  ArCableLayout layout;
  layout.EA = 0.0f;
  UnitCapture out(kUnit);
  ArCable cable(layout, kUnit);
  complete_system(cable, layout);
  if (HasFatalFailure()) return;
  const int lsys = INSPAR(26);
  DaFile system_file(lsys, "ifnsys");
  int ierr = 0;
  DMSFIL(cable.iwa(), lsys, 40, 1, ierr);
  ASSERT_EQ(ierr, 0);
  std::array<std::string, 10> ids;
  ids.fill("CABLE ");
  const std::array<std::string, 3> titles = {"AR cable", "", ""};
  const std::vector<std::string> generated(10, "SYSTEM");
  STAFIX(cable.iwa(), cable.key, ids, cable.mpfsta, titles, 1, 5, generated, 1, kUnit, ierr);
  const auto lines = out.lines();
  ASSERT_EQ(ierr, -3) << text(lines);
  EXPECT_TRUE(contains_block(lines, {"   *** ERROR RETURN FROM ROUTINE - STAFIX - ***",
                                     "   *** AT OR NEAR LABEL 7040, IERR =   -3   ***"}))
      << text(lines);
  WorkArray other(2'000'000);
  ierr = 0;
  DMSRST(other.words(), other.size(), lsys, INSPAR(3), kUnit, 1, ierr);
  ASSERT_EQ(ierr, 0);
  DMSFET(other.words(), 15, 0, 0, 0, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
  int p15 = 0;
  DMSADR(other.words(), 15, p15, 1, ierr);
  EXPECT_EQ(int_view(other.words())(p15 + 39), -3);
}

// Runs the driver on `cable` with the system file on its unit; status out.
int run_driver(ArCable& cable, int run_type, std::span<std::int32_t> iwa) {
  std::array<std::string, 10> ids;
  ids.fill("CABLE ");
  const std::array<std::string, 3> titles = {"AR cable", "", ""};
  const std::vector<std::string> generated(10, "SYSTEM");
  int ierr = 0;
  STAFIX(iwa, cable.key, ids, cable.mpfsta, titles, 1, 5, generated, run_type, kUnit, ierr);
  return ierr;
}

// Two load groups: the weight, then the supports moved.
void two_groups(ArCable& cable, const ArCableLayout& layout, int groups) {
  LoadSequence seq;
  const int first[] = {kLoadVolu};
  const int second[] = {kLoadDisp};
  seq.add_plain_group(layout.steps, layout.maxit, layout.accuracy, first);
  if (groups == 2) seq.add_plain_group(layout.steps, layout.maxit, layout.accuracy, second);
  load_block_words(seq, cable.ilgctl, cable.rlgctl);
}

// A restart from the work-array dump after group 1 of 2 ends where the run
// without interruption ends: the analysis takes over the restored work
// array, whose equation-system arrays it builds again.
TEST(StaticRun, RestartAfterTheFirstGroupEndsAsTheUninterruptedRun) {
  ArCableLayout layout;
  layout.steps = 4;
  layout.end2 = {70.0f, 0.0f, 30.0f};
  const int lsys = INSPAR(26);
  UnitCapture out(kUnit);
  std::vector<double> whole;
  {
    ArCable cable(layout, kUnit);
    two_groups(cable, layout, 2);
    complete_system(cable, layout);
    if (HasFatalFailure()) return;
    DaFile system_file(lsys, "ifnsys");
    int ierr = 0;
    DMSFIL(cable.iwa(), lsys, 40, 1, ierr);
    ASSERT_EQ(run_driver(cable, 1, cable.iwa()), 0) << text(out.lines());
    const auto x = cable.doubles(40);
    whole.assign(x.begin(), x.end());
  }

  // The basis run has group 1 only; its dump holds the state after it.
  ArCable basis(layout, kUnit);
  two_groups(basis, layout, 1);
  complete_system(basis, layout);
  if (HasFatalFailure()) return;
  DaFile system_file(lsys, "ifnsys");
  int ierr = 0;
  DMSFIL(basis.iwa(), lsys, 40, 1, ierr);
  ASSERT_EQ(run_driver(basis, 1, basis.iwa()), 0) << text(out.lines());

  // The restart run: the work array restored from the dump, the static
  // input with both groups, the key of the static results file read back.
  WorkArray restored(6'000'000);
  auto iwa = restored.words();
  const int ldmp = INSPAR(33);
  DMSRST(iwa, restored.size(), ldmp, INSPAR(3), kUnit, 1, ierr);
  ASSERT_EQ(ierr, 0);
  const int nla = DMSHDR(iwa, 1);
  // Every array but the scratch slots 90 to 99, which the analysis books
  // for itself.
  DMSFET(iwa, 11, -89, 100, -399, 0, 1, ierr);
  DMSFET(iwa, nla - 2, nla - 1, nla, 0, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
  // The static input of the restart, with both groups: the control words
  // of the stored input, then the longer load blocks.
  int p11 = 0;
  DMSADR(iwa, 11, p11, 1, ierr);
  const std::vector<std::int32_t> control(iwa.begin() + (p11 - 1), iwa.begin() + (p11 - 1 + 10));
  two_groups(basis, layout, 2);
  DMSREL(iwa, 11, 1, ierr);
  DEFAL1(iwa, 11, 10 + static_cast<int>(basis.ilgctl.size()), 1, p11, 1, ierr);
  ASSERT_EQ(ierr, 0);
  std::copy(control.begin(), control.end(), iwa.begin() + (p11 - 1));
  std::copy(basis.ilgctl.begin(), basis.ilgctl.end(), iwa.begin() + (p11 - 1 + 10));
  int p12 = 0;
  DMSREL(iwa, 12, 1, ierr);
  DEFAL1(iwa, 12, static_cast<int>(basis.rlgctl.size()), 1, p12, 1, ierr);
  ASSERT_EQ(ierr, 0);
  std::copy(basis.rlgctl.begin(), basis.rlgctl.end(), real_view(iwa).at(p12));
  int p15 = 0;
  DMSADR(iwa, 15, p15, 1, ierr);
  EXPECT_EQ(int_view(iwa)(p15 + 46), layout.steps);  // restart step on the dump
  std::fill(basis.key.begin(), basis.key.end(), 0);
  basis.key[1] = 2000;
  std::fill(basis.mpfsta.begin(), basis.mpfsta.end(), 0);
  ASSERT_EQ(run_driver(basis, 2, iwa), 0) << text(out.lines());

  int p40 = 0;
  DMSADR(iwa, 40, p40, 1, ierr);
  double scale = 0.0;
  for (const double v : whole) scale = std::max(scale, std::abs(v));
  for (std::size_t k = 0; k < whole.size(); ++k) {
    ASSERT_NEAR(dble_view(iwa)(p40 + static_cast<int>(k)), whole[k], 1e-10 * scale) << k;
  }
  // Every step of both runs is on the static results file.
  EXPECT_EQ(basis.key[0], 12 + 3 * 2 * layout.steps + 2);
}

}  // namespace
}  // namespace tendra::test::static_run_test
