// Connection points moved by the federation, winches run from their time
// tables, from the federation and by a user-supplied controller, and the
// mooring lines solved for the bodies with their results in the store.
#include "bodies/forces/winch_control.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/rotation_tables.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/coupled/force_model_entries.h"
#include "bodies/coupling_file_writer.h"
#include "bodies/tests/mooring_fixture.h"
#include "bodies/tests/recording_federation_port.h"
#include "bodies/tests/user_routine_log.h"
#include "bodies/user_library.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"

namespace tendra::test::winch_control_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kUnit = 62;
constexpr int kWords = 20;

// Item records of kWords words and their reals, each item's reals from
// word 1 + 30 (i - 1) on.
struct Items {
  std::vector<std::int32_t> w;
  std::vector<float> d;
  std::vector<std::int32_t> idim = std::vector<std::int32_t>(250, 0);

  explicit Items(int n) : w(kWords * static_cast<std::size_t>(n), 0), d(30 * static_cast<std::size_t>(n), 0.0F) {
    idim[152] = kWords;
    idim[153] = n;
    for (int i = 1; i <= n; ++i) at(i, controllable::kReals) = 1 + 30 * (i - 1);
  }
  std::int32_t& at(int i, int word) { return w[static_cast<std::size_t>(kWords * (i - 1) + word - 1)]; }
  // D(k + j) of item i.
  float& r(int i, int j) { return d[static_cast<std::size_t>(30 * (i - 1) + j)]; }
  ControllableItems view() const { return controllable_items(std::span<const std::int32_t>(w), idim); }
  MutableControllableItems edit() { return controllable_items(std::span<std::int32_t>(w), idim); }
};

TEST(PrescribedPositions, FederationPositionIsCarriedOnThroughTheSubStep) {
  Items it(2);
  it.idim[137] = 1;  // co-simulation on
  it.idim[58] = 30;  // words per coupling record
  it.at(1, controllable::kPrescribed) = 1;
  it.at(1, controllable::kCoupling) = 2;
  it.at(2, controllable::kCoupling) = 2;
  it.r(2, 0) = 9.0F;
  std::vector<std::int32_t> kcpl(60, 0);
  kcpl[30 + 4] = 3;  // element 2: a branching wire segment
  kcpl[30 + 5] = 11;  // its reals from 11 on
  std::vector<float> rcpl(20, -1.0F);
  RecordingFederationPort hla;
  hla.conn_pos_buf = {10, 20, -5, 0, 0, 0, 7, 7, 7, 0, 0, 0};
  hla.conn_vel_buf = {1, -2, 0.5, 0, 0, 0, 1, 1, 1, 0, 0, 0};
  int ierr = 5;
  // Sub-step 3 of 4 of a step of 2: (3 - 1) 2 / 4 = 1 along V.
  UPD_PRESC_POS(it.view(), it.d, it.idim, kcpl, rcpl, 2.0F, 3, 4, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(it.r(1, 0), 11.0F);
  EXPECT_EQ(it.r(1, 1), 18.0F);
  EXPECT_EQ(it.r(1, 2), -4.5F);
  EXPECT_EQ(it.r(2, 0), 9.0F);  // not prescribed
  EXPECT_EQ((std::vector<float>(rcpl.begin() + 12, rcpl.begin() + 15)),
            (std::vector<float>{11.0F, 18.0F, -4.5F}));
  EXPECT_EQ(rcpl[11], -1.0F);
  EXPECT_EQ(rcpl[15], -1.0F);

  // Co-simulation off: nothing moves, nothing is asked.
  it.idim[137] = 0;
  it.r(1, 0) = 0.0F;
  UPD_PRESC_POS(it.view(), it.d, it.idim, kcpl, rcpl, 2.0F, 1, 4, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(it.r(1, 0), 0.0F);
}

TEST(PrescribedPositions, MissingFederationTablesFailByName) {
  Items it(1);
  it.idim[137] = 1;
  it.at(1, controllable::kPrescribed) = 1;
  federation_port_reset();
  UnitCapture out(kUnit);
  int ierr = 0;
  UPD_PRESC_POS(it.view(), it.d, it.idim, {}, {}, 1.0F, 1, 1, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{" HLA_CONN_POS: coupling library not present",
                                " HLA_CONN_VEL: coupling library not present"}));
}

// One winch of a two-row time table: rows from 1 to 4 at 0.5 and from 5 to
// 8 at -0.2; pay-in and pay-out 100, speed 10.
struct TableWinch {
  Items it{1};
  DpUserData U;
  TableWinch() {
    it.at(1, controllable::kWinchControl) = 1;
    it.at(1, controllable::kTableRows) = 2;
    it.r(1, 3) = 1.0E6F;
    it.r(1, 4) = 10.0F;
    it.r(1, 5) = 100.0F;
    it.r(1, 6) = 100.0F;
    const float table[6] = {1.0F, 5.0F, 4.0F, 8.0F, 0.5F, -0.2F};
    for (int j = 0; j < 6; ++j) it.r(1, 12 + j) = table[j];
    U.IDIM = it.idim;
    U.NBDY = 1;
  }
  void run(float t) {
    int ierr = 0;
    RUNWI(U, t, 1, 0, it.edit(), it.d, {}, {}, {}, {}, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
  }
  std::array<float, 3> state() { return {it.r(1, 7), it.r(1, 8), it.r(1, 9)}; }  // S, t0, v
};

TEST(Winches, TimeTableRunsRowByRow) {
  TableWinch w;
  struct Step {
    float t;
    std::array<float, 3> after;  // S, t0, v
  };
  const std::vector<Step> steps = {
      {0.5F, {0.0F, 0.0F, 0.0F}},   // before the table: nothing moves
      {2.0F, {0.5F, 2.0F, 0.5F}},   // row 1 from its start
      {3.0F, {1.0F, 3.0F, 0.5F}},   // row 1 on
      {4.5F, {1.0F, 5.0F, 0.0F}},   // past its end: waits for row 2
      {6.0F, {0.8F, 6.0F, -0.2F}},  // row 2
      {9.0F, {0.8F, 9.0F, 0.0F}},   // past the last row's end
  };
  for (const Step& s : steps) {
    w.run(s.t);
    const std::array<float, 3> got = w.state();
    for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(got[j], s.after[j], 1e-6F) << "t " << s.t << " value " << j;
  }
}

TEST(Winches, LimitsOfLengthAndChangeOfSpeed) {
  {
    // A length beyond the pay-out stops the winch and keeps its length;
    // standing, it waits for the next row.
    TableWinch w;
    w.it.r(1, 6) = 0.2F;
    w.it.r(1, 7) = 0.3F;
    w.run(2.0F);
    EXPECT_EQ(w.state(), (std::array<float, 3>{0.3F, 5.0F, 0.0F}));
  }
  {
    // Starting exactly at the limit it runs and may end beyond it.
    TableWinch w;
    w.it.r(1, 6) = 0.2F;
    w.it.r(1, 7) = 0.2F;
    w.run(2.0F);
    EXPECT_NEAR(w.state()[0], 0.7F, 1e-6F);
  }
  {
    // At rest with a change of speed of 0.1 per unit time: 0.1 after 1.
    TableWinch w;
    w.it.r(1, 3) = 0.1F;
    w.run(2.0F);
    EXPECT_NEAR(w.state()[2], 0.1F, 1e-7F);
    EXPECT_NEAR(w.state()[0], 0.1F, 1e-7F);
  }
}

TEST(Winches, FederationGivesTheSpeedAndGetsTheLengthBack) {
  Items it(2);
  it.at(2, controllable::kWinchControl) = 2;
  it.r(2, 3) = 0.5F;    // change of speed
  it.r(2, 4) = 2.0F;    // largest speed
  it.r(2, 5) = 1.0F;    // pay-in
  it.r(2, 6) = 1.5F;    // pay-out
  it.r(2, 7) = 1.0F;    // S
  it.r(2, 8) = 10.0F;   // t0
  it.r(2, 9) = 1.0F;    // v
  DpUserData U;
  U.IDIM = it.idim;
  RecordingFederationPort hla;
  hla.objects[{HobjTable::HOBJ_CONTROL, 2, 1}] = 55;
  hla.received[{55, RecordingFederationPort::handle(HLA_CONTROL_VALUE)}] = {3.0};
  int ierr = 0;
  // Co-simulation off: the winch stands.
  RUNWI(U, 12.0F, 1, 0, it.edit(), it.d, {}, {}, {}, {}, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(hla.gets.empty());
  EXPECT_EQ(it.r(2, 7), 1.0F);

  it.idim[137] = 1;
  U.IDIM = it.idim;
  RUNWI(U, 12.0F, 1, 0, it.edit(), it.d, {}, {}, {}, {}, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  // Asked 3.0: limited to v + 0.5 * 2 = 2.0; S = 1 + 2 * 2 clipped at 1.5.
  EXPECT_EQ(it.r(2, 9), 2.0F);
  EXPECT_EQ(it.r(2, 7), 1.5F);
  EXPECT_EQ(it.r(2, 8), 12.0F);
  EXPECT_EQ(hla.last_update(55, HLA_CONTROL_FEEDBACK), (std::vector<double>{2.0, 1.5}));
  EXPECT_EQ(hla.sends, std::vector<int>{55});

  // A failing send stops RUNWI.
  hla.clear_record();
  hla.fail_call = 3;
  UnitCapture out(kUnit);
  RUNWI(U, 13.0F, 1, 0, it.edit(), it.d, {}, {}, {}, {}, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{"", " *** ERROR RETURN FROM ROUTINE - RUNWI ",
                                " *** AT OR NEAR LABEL  100, IERR =   -1   ***", ""}));
}

// The controller hcomp_ of the Fortran test library: VALUE = 2 DZ + W13,
// W12 = 1, its integer work word 1 counts the calls, its real one sums DZ.
// Two bodies, one external force, one coupling: item 2's routine sits in
// slot 2 + 1 + 1 + 2 = 6.
struct ControllerFixture {
  Items it{2};
  std::vector<float> statot = std::vector<float>(24, 0.0F), gamtot = std::vector<float>(18, 0.0F);
  std::vector<std::int32_t> prang = {1, 3, 6}, iwork = std::vector<std::int32_t>(20, 0);
  std::vector<float> rwork = std::vector<float>(40, 0.0F);
  DpUserData U;
  UserRoutineLog log;

  ControllerFixture() {
    it.idim[82] = 1;
    it.idim[56] = 1;
    it.at(2, controllable::kKind) = 2;
    it.at(2, controllable::kBody) = 2;
    it.at(2, controllable::kLibrary) = 7;
    it.at(2, controllable::kUserItem) = 2;
    it.r(2, 0) = 1.0F;  // the attachment point
    it.r(2, 2) = -2.0F;
    // Body 2 pitched by 90 degrees: body x points down.
    gamtot[9 + 2] = -1.0F;
    gamtot[9 + 4] = 1.0F;
    gamtot[9 + 6] = 1.0F;
    statot[12 + 2] = 5.0F;
    U = {{}, {}, {}, {}, it.idim, prang, 2, 1};
    body_storage_reset();
    int ierr = 0;
    ALLOCATE_STOR(2, 1, 8, 1, 4, kUnit, ierr);
    STOR_SET_FLAG(4);
    int st = 0;
    DMOD_OPEN(stor_items().STOR_ITEM_HANDLE[5], st, TENDRA_TEST_FORTRAN_USER_LIB, "hcomp_");
    EXPECT_EQ(st, 0);
  }
  ~ControllerFixture() {
    int st = 0;
    for (std::int32_t& h : stor_items().STOR_ITEM_HANDLE) {
      if (h != 0) DMOD_RELEASE(h, st);
    }
    body_storage_reset();
  }
  int run(int k, int iter) {
    int ierr = 0;
    RUNWI(U, 1.0F, k, iter, it.edit(), it.d, statot, gamtot, iwork, rwork, kUnit, ierr);
    return ierr;
  }
};

TEST(Winches, ControllerGetsTheHeightChangeAtTheFirstSubStepOnly) {
  ControllerFixture f;
  // The point's height: -1 (the turned body x) + 5 = 4, the reference.
  ASSERT_EQ(f.run(1, 0), 0);
  EXPECT_EQ(f.it.r(2, 11), 4.0F);
  EXPECT_EQ(f.it.r(2, 10), 7.0F);
  EXPECT_EQ(f.it.at(2, controllable::kControllerFlag), 1);
  // The body rises by 1.5: the height changes by 1.5 from the reference.
  f.statot[14] = 6.5F;
  ASSERT_EQ(f.run(1, 0), 0);
  EXPECT_EQ(f.it.r(2, 10), 10.0F);
  EXPECT_EQ(f.it.r(2, 11), 4.0F);
  // Later sub-steps and iterations leave the controller alone.
  f.statot[14] = 9.0F;
  ASSERT_EQ(f.run(2, 0), 0);
  ASSERT_EQ(f.run(1, 1), 0);
  EXPECT_EQ(f.it.r(2, 10), 10.0F);
  const std::vector<LoggedCall> calls = f.log.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].routine, "hcomp_");
  EXPECT_EQ(calls[1].count, 19);
  EXPECT_EQ(calls[1].int_arg(6), 2);  // the current body
  EXPECT_EQ(calls[1].int_arg(7), 3);  // parameter set 2: columns 3 .. 5
  EXPECT_EQ(calls[1].int_arg(13), 7);
  EXPECT_EQ(calls[1].int_arg(14), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(calls[1].real_arg(17)), 1.5F);
  EXPECT_EQ(f.iwork[10], 2);  // item 2's work areas
  EXPECT_FLOAT_EQ(f.rwork[20], 1.5F);
}

TEST(Winches, FailingControllerStopsTheRun) {
  ControllerFixture f;
  UnitCapture out(kUnit);
  f.log.fail_with(-7);
  EXPECT_EQ(f.run(1, 0), -7);
  // No library in the slot: the call fails.
  int st = 0;
  DMOD_RELEASE(stor_items().STOR_ITEM_HANDLE[5], st);
  EXPECT_EQ(f.run(1, 0), -1);
  EXPECT_EQ(out.lines(), (Lines{"", " *** ERROR RETURN FROM ROUTINE - RUNWI ",
                                " *** AT OR NEAR LABEL  100, IERR =   -7   ***", "", "",
                                " *** ERROR RETURN FROM ROUTINE - RUNWI ",
                                " *** AT OR NEAR LABEL  100, IERR =   -1   ***", ""}));
}

// GELIFO over the tables of a Mooring: the line-system index record (NR 10)
// placing the cross-section leading dimension, records, spring types and
// bottom switches in the integer table and the bottom records, cross
// sections, stiffness and tolerances in the real table.
struct LineTables {
  Mooring& moor;
  std::vector<std::int32_t> index = std::vector<std::int32_t>(20, 0), lint, idim = std::vector<std::int32_t>(250, 0);
  std::vector<float> lreal;
  MooringLineTables L;

  explicit LineTables(Mooring& m) : moor(m) {
    const auto put_i = [&](int w, const std::vector<std::int32_t>& v) {
      index[static_cast<std::size_t>(w - 1)] = static_cast<std::int32_t>(lint.size()) + 1;
      lint.insert(lint.end(), v.begin(), v.end());
    };
    const auto put_r = [&](int w, const std::vector<float>& v) {
      index[static_cast<std::size_t>(w - 1)] = static_cast<std::int32_t>(lreal.size()) + 1;
      lreal.insert(lreal.end(), v.begin(), v.end());
    };
    put_i(1, {4});
    put_i(2, moor.sysrec);
    put_i(7, moor.sprtyp);
    put_i(8, moor.ibot);
    put_r(11, moor.botrec);
    put_r(13, moor.crs);
    put_r(14, moor.ea);
    put_r(18, moor.tol);
    idim[193] = moor.nsys;
    idim[199] = 1;
    idim[204] = 10;
    idim[208] = 1;
    L.NR = 10;
    L.index = index;
    L.lint = lint;
    L.lreal = lreal;
    L.cindex = moor.index;
    L.ipool = moor.ipool;
    L.rpool = moor.rpool;
    L.dpool = moor.dpool;
    L.attint = moor.attint;
    L.attreal = moor.attreal;
    L.force = moor.force;
    L.channels = moor.channels;
    L.channel_area = moor.channel_area;
  }
  int run(int module, int stage, int istflg, std::span<const std::int32_t> sw, const ComponentStore& s,
          int unit = 0, int row = 3, float time = 1.0F) {
    int ierr = 0;
    GELIFO(module, stage, time, 0.1F, 2, 0, 2, 150, idim, moor.state, moor.body, 0, L, 0, row, istflg,
           sw, s, unit, ierr);
    return ierr;
  }
};

// A store of codes 1 to 6 for two bodies: body 1 holds code 6 identifiers
// 1-6 and 10-16, 20-26 of its two lines, body 2 code 6 identifiers 1-6.
struct LineStore {
  static constexpr int kCodes = 6;
  int kSteps = 4;
  std::vector<std::int32_t> directory = std::vector<std::int32_t>(2 * kCodes * 3, 0), ids;
  std::vector<float> values;
  explicit LineStore(int steps = 4, int lines = 2) : kSteps(steps) {
    const auto entry = [&](int owner, const std::vector<int>& list) {
      const std::size_t e = 2 * (kCodes * (owner - 1) + 5);
      directory[e] = static_cast<std::int32_t>(list.size());
      directory[e + 1] = static_cast<std::int32_t>(ids.size()) + 1;
      ids.insert(ids.end(), list.begin(), list.end());
    };
    std::vector<int> body1 = {1, 2, 3, 4, 5, 6};
    for (int j = 1; j <= lines; ++j)
      for (int v = 0; v < 7; ++v) body1.push_back(10 * j + v);
    entry(1, body1);
    entry(2, {1, 2, 3, 4, 5, 6});
    values.assign(ids.size() * kSteps, -9.0F);
  }
  ComponentStore view() { return {directory, ids, kCodes, kSteps, values}; }
  float at(std::size_t item, int step) const {
    return values[item * static_cast<std::size_t>(kSteps) + static_cast<std::size_t>(step - 1)];
  }
};

TEST(MooringLines, DynamicSolutionStoresTheLineResultsOfItsBodies) {
  const double pi = std::acos(-1.0);
  Mooring moor({0.0, pi}, 10, 400.0, 30.0);
  moor.state[0] = 2.0F;  // a surge
  LineTables t(moor);
  LineStore store;
  std::vector<std::int32_t> sw(12, 2);
  // Not storing: the flag's bit 1 is off.
  ASSERT_EQ(t.run(3, 1, 2, sw, store.view()), 0);
  for (const float v : store.values) EXPECT_EQ(v, -9.0F);
  EXPECT_LT(moor.force[0], 0.0F);  // pulled back
  ASSERT_EQ(t.run(3, 1, 1, sw, store.view()), 0);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(store.at(i, 3), moor.force[i]);
  for (std::size_t j = 0; j < 2; ++j) {
    for (std::size_t v = 0; v < 7; ++v) {
      EXPECT_EQ(store.at(6 + 7 * j + v, 3), moor.attreal[10 * j + v]) << "line " << j + 1;
    }
  }
  // Body 2 has no lines: nothing stored for it.
  for (std::size_t i = 20; i < 26; ++i) EXPECT_EQ(store.at(i, 3), -9.0F);
  // The static path stores nothing.
  store.values.assign(store.values.size(), -9.0F);
  ASSERT_EQ(t.run(2, 0, 1, sw, store.view()), 0);
  for (const float v : store.values) EXPECT_EQ(v, -9.0F);
  // Code 6 switched off for body 1.
  sw[5] = 1;
  ASSERT_EQ(t.run(3, 1, 1, sw, store.view()), 0);
  for (const float v : store.values) EXPECT_EQ(v, -9.0F);
}

// A surge prescribed over 100 sub-steps: every solution starts from the
// last one and gives the closed-form restoring force of the four lines at
// that offset, so the tensions follow the surge without a jump; the store
// holds what the attachments and the force sum held at each row.
TEST(MooringLines, PrescribedSurgeGivesContinuousTensionsAndStoresThem) {
  const double pi = std::acos(-1.0);
  Mooring moor({0.0, 0.5 * pi, pi, 1.5 * pi}, 20, 400.0, 30.0);
  LineTables t(moor);
  constexpr int kSteps = 100;
  LineStore store(kSteps, 4);
  const std::vector<std::int32_t> sw(12, 2);
  ASSERT_EQ(t.run(2, 0, 0, sw, {}), 0);
  const double R = 400.0 - 30.0;
  double last = moor.attreal[0];
  for (int k = 1; k <= kSteps; ++k) {
    SCOPED_TRACE(k);
    const double x = 5.0 * std::sin(2.0 * pi * k / kSteps);
    moor.state[0] = static_cast<float>(x);
    ASSERT_EQ(t.run(3, 1, 1, sw, store.view(), 0, k, 0.1F * static_cast<float>(k)), 0);
    const double xf = moor.state[0];
    const double d = std::hypot(xf, R);
    const double Fx = catenary_H(R - xf) - catenary_H(R + xf) - 2.0 * catenary_H(d) * xf / d;
    EXPECT_NEAR(moor.force[0], Fx, 2e-4 * catenary_H(R));
    EXPECT_NEAR(std::hypot(moor.attreal[1], moor.attreal[2]), catenary_H(R - xf),
                1e-4 * catenary_H(R));
    // A step of at most 0.32 m moves the tension by far less than a tenth.
    EXPECT_LT(std::abs(moor.attreal[0] - last), 0.1 * last);
    last = moor.attreal[0];
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(store.at(i, k), moor.force[i]);
    for (std::size_t j = 0; j < 4; ++j) {
      for (std::size_t v = 0; v < 7; ++v) {
        EXPECT_EQ(store.at(6 + 7 * j + v, k), moor.attreal[10 * j + v]) << "line " << j + 1;
      }
    }
  }
}

// The mooring-line entry of the coupled step over the body database of the
// coupling-file writer (body 1 at (50, 0, 0), turned by (0.01, -0.02, 0.3),
// on four 450 m lines whose anchors lie 400 m from (50, 0) at 0, 90, 180 and 270
// degrees): each line's horizontal tension is the catenary's at the span
// and height of its fairlead, placed by the state (static path) or by the
// total state (dynamic path, where the results go to the store).
class MooringLineEntry : public ::testing::Test {
 protected:
  static constexpr int kCodes = 6, kNsto = 3, kItems = 34;
  std::vector<std::int32_t> iwa, ipdms = std::vector<std::int32_t>(900, 0);

  void SetUp() override {
    CouplingFixture c;
    c.mooring_lines = 4;
    iwa = coupling_database(c, false);
    DMSZRO(iwa, 890);
    int ierr = 0;
    for (const auto& [n, count] :
         {std::pair<int, int>{86, 6}, {661, 12}, {684, 12}, {653, kCodes}, {651, 4 * kCodes},
          {652, kItems}, {657, 20}, {660, kItems * kNsto}}) {
      int iadr = 0;
      DEFAL1(iwa, n, count, 1, iadr, n, ierr);
    }
    ASSERT_EQ(ierr, 0);
    CORADA(iwa, ipdms, 899, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    const std::array<float, 6> pos = {50.0F, 0.0F, 0.0F, 0.01F, -0.02F, 0.3F};
    std::copy(pos.begin(), pos.end(), reals(661).begin());
    std::copy(pos.begin(), pos.end(), reals(684).begin());
    ints(653)[5] = 2;  // code 6 stored
    ints(651)[10] = kItems;
    ints(651)[11] = 1;
    std::vector<std::int32_t> ids = {1, 2, 3, 4, 5, 6};
    for (int j = 1; j <= 4; ++j)
      for (int v = 0; v < 7; ++v) ids.push_back(10 * j + v);
    std::copy(ids.begin(), ids.end(), ints(652).begin());
    ints(657)[7] = kCodes, ints(657)[8] = kItems, ints(657)[9] = kNsto;
    std::fill(reals(660).begin(), reals(660).end(), -9.0F);
  }
  void TearDown() override { force_model_entries_reset(); }

  std::span<std::int32_t> ints(int n) {
    return std::span<std::int32_t>(iwa).subspan(static_cast<std::size_t>(ipdms[static_cast<std::size_t>(n - 1)] - 1),
                                                static_cast<std::size_t>(DMSINF(iwa, n, 1)));
  }
  std::span<float> reals(int n) {
    const std::span<std::int32_t> w = ints(n);
    return {reinterpret_cast<float*>(w.data()), w.size()};
  }
  int run(const BodyStepValues& step) {
    int ierr = 0;
    force_model_entries().gelifo(
        iwa, f1view<float>(reinterpret_cast<float*>(iwa.data()), static_cast<std::ptrdiff_t>(iwa.size())),
        f1view<double>(reinterpret_cast<double*>(iwa.data()), static_cast<std::ptrdiff_t>(iwa.size() / 2)),
        ipdms, step, kUnit, ierr);
    return ierr;
  }
  // Line j's horizontal tension against the catenary's at its fairlead as
  // STATE places it.
  void expect_catenary_tensions(std::span<const float> state) {
    std::array<float, 6> sc{};
    std::array<float, 9> R{};
    EULMTS(state.subspan(3, 3), sc, R);
    const double pi = std::acos(-1.0);
    const std::span<float> att = reals(78);
    for (int j = 0; j < 4; ++j) {
      const float* r = &att[10 * static_cast<std::size_t>(j)];
      std::array<double, 3> p{};
      for (std::size_t i = 0; i < 3; ++i)
        p[i] = state[i] + R[i] * r[7] + R[3 + i] * r[8] + R[6 + i] * r[9];
      const double th = 0.5 * pi * j;
      const double span = std::hypot(p[0] - 50.0 - 400.0 * std::cos(th), p[1] - 400.0 * std::sin(th));
      const double H = catenary_H(span, p[2] + kDepth, kWriterLineLength);
      EXPECT_NEAR(std::hypot(r[1], r[2]), H, 1e-4 * H) << "line " << j + 1;
    }
  }
};

TEST_F(MooringLineEntry, StaticAndDynamicPathsPlaceTheFairleadsByTheirStates) {
  BodyStepValues step;
  step.mode = 2;
  ASSERT_EQ(run(step), 0);
  expect_catenary_tensions(reals(661));
  for (const float v : reals(660)) EXPECT_EQ(v, -9.0F);

  // The dynamic path at a total state 3 m further in surge, storing at row 2.
  reals(684)[0] = 53.0F;
  step.mode = 3;
  step.time = 1.0F;
  step.dt = 0.1F;
  step.store = 1;
  step.position = 2;
  ASSERT_EQ(run(step), 0);
  expect_catenary_tensions(reals(684));
  const std::span<float> store = reals(660), att = reals(78), force = reals(86);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(store[kNsto * i + 1], force[i]);
  for (std::size_t j = 0; j < 4; ++j) {
    for (std::size_t v = 0; v < 7; ++v) EXPECT_EQ(store[kNsto * (6 + 7 * j + v) + 1], att[10 * j + v]);
  }
  EXPECT_LT(force[0], 0.0F);  // the lines pull the body back
}

TEST(MooringLines, BadLineSystemsFailWithTheirLines) {
  constexpr int kPrint = 66;
  const std::vector<std::string> report = {"", " *** ERROR RETURN FROM ROUTINE - CABLE_SOLVER",
                                           " *** AT OR NEAR LABEL 4003, IERR =   -1   ***", "",
                                           "", " *** ERROR RETURN FROM ROUTINE - GELIFO",
                                           " *** AT OR NEAR LABEL 1000, IERR =   -1   ***", ""};
  {
    SCOPED_TRACE("maxit 0");
    Mooring moor({0.0}, 5, 400.0, 30.0, 0);
    LineTables t(moor);
    UnitCapture out(kPrint);
    EXPECT_EQ(t.run(2, 0, 0, {}, {}, kPrint), -1);
    Lines want = {"", "       Maximum number of iterations below 1 for line system number   1   MAXIT =     0"};
    want.insert(want.end(), report.begin(), report.end());
    EXPECT_EQ(out.lines(), want);
  }
  {
    SCOPED_TRACE("no continuation steps with a bottom");
    Mooring moor({0.0}, 60, 250.0, 30.0);
    moor.ibot = {1};
    moor.botrec = {0, 0, static_cast<float>(-kDepth), 0, 0, 1, 1.0E7F, 0.5F, 0, 1.0F, 0.01F, 0.0F};
    LineTables t(moor);
    UnitCapture out(kPrint);
    EXPECT_EQ(t.run(2, 0, 0, {}, {}, kPrint), -1);
    Lines want = {"", "       FEM routine failed to converge for line system number   1"};
    want.insert(want.end(), report.begin(), report.end());
    EXPECT_EQ(out.lines(), want);
  }
  {
    SCOPED_TRACE("an element that does not converge");
    Mooring moor({0.0}, 5, 400.0, 30.0);
    moor.dpool[2] = std::nan("");
    LineTables t(moor);
    UnitCapture out(kPrint);
    EXPECT_EQ(t.run(2, 0, 0, {}, {}, kPrint), -1);
    Lines texts;
    for (const std::string& l : out.lines()) {
      if (l.find("** Error in routine") != std::string::npos) texts.push_back(l);
    }
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(Lines(texts.begin(), texts.begin() + 3),
              (Lines{"     ** Error in routine LOCAFX **", "     ** Error in routine CAST3D **",
                     "     ** Error in routine CABSK3 **"}));
    const Lines all = out.lines();
    EXPECT_EQ(Lines(all.end() - 8, all.end()), report);
  }
  {
    SCOPED_TRACE("tables that do not hold the systems");
    Mooring moor({0.0}, 5, 400.0, 30.0);
    LineTables t(moor);
    t.idim[193] = 3;
    UnitCapture out(kPrint);
    EXPECT_EQ(t.run(2, 0, 0, {}, {}, kPrint), -1);
    EXPECT_EQ(out.lines(), (Lines{" *** GELIFO: the line-system tables do not hold the line systems", "",
                                  " *** ERROR RETURN FROM ROUTINE - GELIFO",
                                  " *** AT OR NEAR LABEL 1000, IERR =   -1   ***", ""}));
  }
}

}  // namespace
}  // namespace tendra::test::winch_control_test
