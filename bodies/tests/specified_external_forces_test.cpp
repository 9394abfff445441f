// Specified forces of time segments and external forces from a user
// library, a stored series or the federation. The user library is the
// Fortran one built beside the tests, which logs what it receives; the
// federation is a recording fake.
#include "bodies/forces/specified_external_forces.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/tests/recording_federation_port.h"
#include "bodies/tests/user_routine_log.h"
#include "bodies/user_library.h"
#include "database/namespaces.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"

namespace tendra::test::specified_external_forces_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 86;
constexpr int kCodes = 33;
const std::string kLibrary = TENDRA_TEST_FORTRAN_USER_LIB;

// Heading 90 degrees: body x along global y.
const std::array<float, 9> kTurned = {0, 1, 0, -1, 0, 0, 0, 0, 1};
const std::array<float, 9> kUpright = {1, 0, 0, 0, 1, 0, 0, 0, 1};

std::array<float, 3> times(const std::array<float, 9>& T, float x, float y, float z) {
  return {T[0] * x + T[3] * y + T[6] * z, T[1] * x + T[4] * y + T[7] * z,
          T[2] * x + T[5] * y + T[8] * z};
}
std::array<float, 3> cross(std::array<float, 3> a, std::array<float, 3> b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Lines failure(const std::string& name, int label) {
  char at[64];
  std::snprintf(at, sizeof at, " *** AT OR NEAR LABEL %4d, IERR =   -1   ***", label);
  return {"", " *** ERROR RETURN FROM ROUTINE - " + name, at, ""};
}

// ---------------------------------------------------------------------
// Specified forces.

// A specified force of the given segments (Ts, Te, A, P, phi, law) on
// direction kind `kind`.
struct Specified {
  std::vector<std::int32_t> I;
  std::vector<float> R;
  Specified(int kind, int dof, std::array<float, 3> d,
            const std::vector<std::array<float, 6>>& segments, int export_flag = 0) {
    const int n = static_cast<int>(segments.size());
    I = {n, 0, kind, dof, export_flag};
    R = {2.0F, -1.0F, 0.5F, d[0], d[1], d[2]};
    for (int f = 0; f < 5; ++f)
      for (const auto& s : segments) R.push_back(s[static_cast<std::size_t>(f)]);
    for (const auto& s : segments) I.push_back(static_cast<int>(s[5]));
  }
};

struct ForceOut {
  std::array<float, 6> F{};
  float S = 0.0F;
  int ierr = 0;
};

ForceOut specified(const Specified& s, float t, const std::array<float, 9>& T = kUpright,
                   int module = 2, int exp1 = 0, int exp2 = 0) {
  ForceOut o;
  o.F.fill(9.0F);
  FOSPEF(s.I, s.R, t, T, 2, 3, exp1, exp2, module, o.F, o.S, kPrint, o.ierr);
  return o;
}

TEST(SpecifiedForce, SegmentsCountFromTheirStartUpToButNotAtTheirEnd) {
  constexpr float pi = 3.14159265F;
  struct Case {
    std::array<float, 6> segment;  // Ts, Te, A, P, phi, law
    float t;
    float S;
  };
  const Case cases[] = {
      {{10, 20, 5, 0, 0, 1}, 10.0F, 5.0F},
      {{10, 20, 5, 0, 0, 1}, 20.0F, 0.0F},
      {{10, 20, 5, 0, 0, 1}, 9.99F, 0.0F},
      {{10, 20, 4, 8, pi / 3, 2}, 10.0F, 4 * std::cos(2 * pi * 10 / 8 + pi / 3)},
      {{10, 20, 4, 8, pi / 3, 2}, 20.0F, 0.0F},
      {{10, 20, 3, 0, 0, 3}, 10.0F, 0.0F},
      {{10, 20, 3, 0, 0, 3}, 19.5F, 3 * 9.5F},
      {{10, 20, 3, 0, 0, 3}, 20.0F, 0.0F},
  };
  for (const Case& c : cases) {
    const ForceOut o = specified(Specified(1, 1, {}, {c.segment}), c.t);
    EXPECT_EQ(o.ierr, 0);
    EXPECT_NEAR(o.S, c.S, 1e-4F) << "law " << c.segment[5] << " at " << c.t;
    EXPECT_NEAR(o.F[0], c.S, 1e-4F);
  }
  // Overlapping segments add.
  const ForceOut both =
      specified(Specified(1, 1, {}, {{0, 10, 2, 0, 0, 1}, {5, 15, 1, 0, 0, 3}}), 7.0F);
  EXPECT_FLOAT_EQ(both.S, 2.0F + 2.0F);
}

TEST(SpecifiedForce, DirectionKindsGiveForceAndMomentInBodyAxes) {
  const std::vector<std::array<float, 6>> two = {{0, 10, 2, 0, 0, 1}};
  // One freedom: the yaw moment alone, the attack point unused.
  const ForceOut yaw = specified(Specified(1, 6, {}, two), 1.0F);
  EXPECT_EQ(yaw.F, (std::array<float, 6>{0, 0, 0, 0, 0, 2}));
  // A body-axes direction, moment about the origin from the attack point
  // (2, -1, 0.5).
  const ForceOut body = specified(Specified(2, 0, {0, 1, 0}, two), 1.0F, kTurned);
  EXPECT_EQ(body.F, (std::array<float, 6>{0, 2, 0, -1, 0, 4}));
  // A global direction: global y is body x after a quarter turn.
  const ForceOut global = specified(Specified(3, 0, {0, 1, 0}, two), 1.0F, kTurned);
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_NEAR(global.F[i], (std::array<float, 6>{2, 0, 0, 0, 1, 2})[i], 1e-6F) << i;
}

TEST(SpecifiedForce, ALawOrDirectionOutsideItsKindsFails) {
  struct Case {
    Specified item;
    int label;
  };
  const Case cases[] = {
      {Specified(1, 1, {}, {{0, 10, 2, 0, 0, 4}}), 400},
      {Specified(4, 1, {}, {{0, 10, 2, 0, 0, 1}}), 950},
      // A freedom outside 1-6 would write beside the force.
      {Specified(1, 7, {}, {{0, 10, 2, 0, 0, 1}}), 950},
  };
  for (const Case& c : cases) {
    UnitCapture print(kPrint);
    const ForceOut o = specified(c.item, 1.0F);
    EXPECT_EQ(o.ierr, -1) << c.label;
    EXPECT_EQ(print.lines(), failure("FOSPEF", c.label));
  }
}

TEST(SpecifiedForce, IsExportedInNewtonsAndGlobalAxesWhenAsked) {
  const Specified item(2, 0, {0, 1, 0}, {{0, 10, 2, 0, 0, 1}}, 1);
  RecordingFederationPort hla;
  hla.factor = 1000.0F;
  hla.objects[{HobjTable::HOBJ_SPECFORCE, 3, 2}] = 41;
  struct Case {
    int module, exp1, exp2, flag;
    bool sent;
  };
  for (const Case c : {Case{3, 1, 0, 1, true}, Case{3, 0, 1, 0, true}, Case{3, 1, 0, 0, false},
                       Case{2, 1, 1, 1, false}}) {
    hla.clear_record();
    Specified s = item;
    s.I[4] = c.flag;
    const ForceOut o = specified(s, 1.0F, kTurned, c.module, c.exp1, c.exp2);
    ASSERT_EQ(o.ierr, 0);
    if (!c.sent) {
      EXPECT_TRUE(hla.updates.empty()) << c.module << c.exp1 << c.exp2 << c.flag;
      continue;
    }
    EXPECT_EQ(hla.sends, std::vector<int>{41});
    EXPECT_EQ(hla.last_update(41, HLA_FORCE_ATTACK_POINT), (std::vector<double>{2.0, -1.0, 0.5}));
    // Body force (0, 2, 0), moment (-1, 0, 4) turned a quarter round.
    EXPECT_EQ(hla.last_update(41, HLA_FORCE_FORCE),
              (std::vector<double>{-2000.0, 0.0, 0.0, 0.0, -1000.0, 4000.0}));
  }
  // A failed send fails the force.
  hla.clear_record();
  hla.fail_call = 3;
  UnitCapture print(kPrint);
  EXPECT_EQ(specified(item, 1.0F, kTurned, 3, 1, 0).ierr, -1);
  EXPECT_EQ(print.lines(), failure("FOSPEF", 950));
}

// ---------------------------------------------------------------------
// External forces.

// Two bodies; body 1 with two external forces, body 2 with one (its slot is
// 2 + 2 + 1 = 5). The storage has 4 state columns; body 2's force owns
// columns 2 and 3 (parameter-range entry 2). Namespace 9 holds three
// texts.
class ExternalForces : public ::testing::Test {
 protected:
  static constexpr int kNik = 80;
  ExternalForces() {
    body_storage_reset();
    int ierr = 0;
    ALLOCATE_STOR(2, 21, 7, 4, 4, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    stor_bodies().STOR_BDY_KIND = {1, 3};
    stor_bodies().STOR_BDY_WORD9 = {10, 20};
    stor_columns().STOR_COL_POS = {1, 1, 1, 20.5F, 21, 22, 30, 31, 32, 40, 41, 42};
    ikbdy[76] = 2;
    ikbdy[kNik + 76] = 1;
    kctrl[25] = 2;
    NSPFRE();
    NSPINI(22, ierr);
    NSPALC(9, 4, 30, 0, ierr);
    int index = 0;
    for (const char* t : {"first text", "second text", "third text"}) NSPADD(t, index, 9, ierr);
    EXPECT_EQ(ierr, 0);
    DMSOPN(wa.words(), wa.size(), 900, 0, kPrint, ierr);
    int iadr = 0;
    DEFAL1(wa.words(), 657, 20, 1, iadr, 657, ierr);
    EXPECT_EQ(ierr, 0);
    ipdms[656] = iadr;
    last_step = &wa.words()[static_cast<std::size_t>(iadr)];  // array 657, word 2
    *last_step = 400;
    // The record: kind 1, body axes, exported, parameter entry 2, three
    // integer parameters and then the identifiers 3 and 1.
    I = {1, 1, 1, 2, 0, 0, 3, 8, 9, 2, 41, 42, 43, 3, 1, 0};
    R = {1, 2, 3, 0.5F, 0.6F, 0.7F, 0.8F, 0.9F, 1.0F};
  }
  ~ExternalForces() override {
    for (std::int32_t& h : stor_items().STOR_ITEM_HANDLE) {
      int st = 0;
      DMOD_RELEASE(h, st);
    }
    body_storage_reset();
    NSPFRE();
  }

  void load(int slot, int flag) {
    int st = 0;
    DMOD_OPEN(stor_items().STOR_ITEM_HANDLE[static_cast<std::size_t>(slot - 1)], st, kLibrary,
              "gfexfo_");
    ASSERT_EQ(st, 0) << dmod_open_message();
    stor_items().STOR_ITEM_INFO[static_cast<std::size_t>(4 * (slot - 1))] = flag;
  }

  // FOEXT for item k of body b with the record's own words.
  int call(int b, int k, int module, int exp1 = 0, int exp2 = 0, int it = 1, int ksub = 1,
           int istep = 1, int nsto = 5) {
    int ierr = 0;
    F.fill(-7.0F);
    O.fill(-8.0F);
    FOEXT(wa.words(), real_view(wa.words()), dble_view(wa.words()), ipdms, kctrl, I, R, slice, k,
          I[0], I[1], I[2], I[6], I[7], I[8], I[9], kNik, ikbdy, b, 1.0F, 0.25F, it, ksub, istep,
          nsto, store.directory, store.ids, kCodes, store.values, module, exp1, exp2, state,
          kTurned_, velloc, ranges, F, O, kPrint, ierr);
    return ierr;
  }

  // Code 25 of body `owner`: the six identifiers 10k+1.. of item k, each
  // with a window of `nsto` rows.
  struct Store {
    std::vector<std::int32_t> directory = std::vector<std::int32_t>(2 * kCodes * 3, 0), ids;
    std::vector<float> values;
    int nsto = 5;
    void add(int owner, std::vector<int> items) {
      const std::size_t e = 2 * (static_cast<std::size_t>(kCodes) * (owner - 1) + 24);
      directory[e] = static_cast<int>(6 * items.size());
      directory[e + 1] = static_cast<int>(ids.size()) + 1;
      for (const int k : items)
        for (int i = 1; i <= 6; ++i) ids.push_back(10 * k + i);
      values.resize(ids.size() * static_cast<std::size_t>(nsto), 0.0F);
    }
    // Value i (1..6) of item k at row `row`, items in the order added.
    float& at(int place, int i, int row) {
      return values[static_cast<std::size_t>((6 * place + i - 1) * nsto + row - 1)];
    }
  };

  WorkArray wa{4000};
  std::vector<std::int32_t> ipdms = std::vector<std::int32_t>(900, 0);
  std::int32_t* last_step = nullptr;
  std::vector<std::int32_t> kctrl = std::vector<std::int32_t>(100, 0);
  std::vector<std::int32_t> ikbdy = std::vector<std::int32_t>(2 * kNik, 0);
  std::vector<std::int32_t> ranges = {1, 2, 4, 5};
  std::vector<std::int32_t> I;
  std::vector<float> R, slice = {0.25F};
  std::array<float, 12> state = {100, 200, -5, 0, 0, 1.5708F, 1, 2, 3, 4, 5, 6};
  std::array<float, 9> kTurned_ = kTurned;
  std::array<float, 6> velloc = {0.1F, 0.2F, 0.3F, 0.4F, 0.5F, 0.6F};
  std::array<float, 6> F{};
  std::array<float, 10> O{};
  Store store;
};

TEST_F(ExternalForces, TheUserRoutineGetsEveryArgumentInOrderAndItsForceReachesFAndO) {
  load(5, 1);
  RecordingFederationPort hla;
  hla.factor = 1000.0F;
  hla.objects[{HobjTable::HOBJ_EXTFORCE, 1, 2}] = 52;
  const std::vector<float> kept_r = R;
  const UserRoutineLog log;
  ASSERT_EQ(call(2, 1, 3, 1, 0), 0);

  const std::vector<LoggedCall> calls = log.calls();
  ASSERT_EQ(calls.size(), 1u);
  const LoggedCall& c = calls[0];
  EXPECT_EQ(c.routine, "gfexfo_");
  EXPECT_EQ(c.count, 25);
  EXPECT_EQ(c.args.size(), 25u);
  EXPECT_EQ(c.int_arg(1), wa.words()[0]);
  EXPECT_EQ(c.singles(2), std::vector<float>{real_view(wa.words())(1)});
  EXPECT_EQ(c.real_arg(3), dble_view(wa.words())(1));
  EXPECT_EQ(c.int_arg(4), ipdms[0]);
  EXPECT_EQ(c.int_arg(5), 4);  // the slot has hlainit_
  EXPECT_EQ(c.arg(6).ints, (std::vector<long long>{2, 3, 20}));
  EXPECT_EQ(c.int_arg(7), 2);      // columns 2 and 3
  EXPECT_EQ(c.int_arg(8), 2);      // the first of them
  EXPECT_EQ(c.real_arg(9), 20.5);  // its x
  EXPECT_EQ(c.arg(10).ints, (std::vector<long long>{41, 42, 43, 3, 1}));
  EXPECT_EQ(c.singles(11), kept_r);
  EXPECT_EQ(c.real_arg(12), 0.25);
  const std::vector<long long> words = {1, 1, 1, 3, 8, 9, 2};  // k, words 1, 2, 7, 8, 9, NID
  for (int n = 13; n <= 19; ++n)
    EXPECT_EQ(c.int_arg(n), words[static_cast<std::size_t>(n - 13)]) << n;
  ASSERT_EQ(c.arg(20).texts.size(), 2u);
  EXPECT_EQ(c.arg(20).texts[0], std::string("third text") + std::string(110, ' '));
  EXPECT_EQ(c.arg(20).texts[1], std::string("first text") + std::string(110, ' '));
  EXPECT_EQ(c.singles(21), (std::vector<float>(state.begin(), state.end())));
  EXPECT_EQ(c.singles(22), (std::vector<float>(kTurned.begin(), kTurned.end())));
  EXPECT_EQ(c.singles(23), (std::vector<float>(velloc.begin(), velloc.end())));
  EXPECT_EQ(c.arg(24).reals, std::vector<double>(6, -8.0));  // O(2..7) as the call found it
  EXPECT_EQ(c.int_arg(25), 0);

  // G(i) = 100 mode + 10 k + i + STATE(i), in body axes; the moment about
  // the origin adds the attack point (1, 2, 3) crossed with the force.
  std::array<float, 6> G{};
  for (int i = 0; i < 6; ++i)
    G[static_cast<std::size_t>(i)] = 400.0F + 10.0F + (i + 1) + state[static_cast<std::size_t>(i)];
  const std::array<float, 3> rf = cross({1, 2, 3}, {G[0], G[1], G[2]});
  const std::array<float, 6> want = {G[0], G[1], G[2], G[3] + rf[0], G[4] + rf[1], G[5] + rf[2]};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(F[i], want[i]) << i;
    EXPECT_FLOAT_EQ(O[1 + i], want[i]) << i;
    EXPECT_FLOAT_EQ(R[3 + i], G[i]) << i;  // kept for the static path
  }
  EXPECT_FLOAT_EQ(O[0], std::hypot(want[0], want[1], want[2]));
  EXPECT_EQ(O[8], -8.0F);

  // Exported in global axes and newtons.
  EXPECT_EQ(hla.sends, std::vector<int>{52});
  EXPECT_EQ(hla.last_update(52, HLA_FORCE_ATTACK_POINT), (std::vector<double>{1, 2, 3}));
  const std::vector<double> sent = hla.last_update(52, HLA_FORCE_FORCE);
  ASSERT_EQ(sent.size(), 6u);
  const std::array<float, 3> f = times(kTurned, want[0], want[1], want[2]);
  const std::array<float, 3> m = times(kTurned, want[3], want[4], want[5]);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(static_cast<float>(sent[i]), 1000.0F * f[i]) << i;
    EXPECT_FLOAT_EQ(static_cast<float>(sent[3 + i]), 1000.0F * m[i]) << i;
  }
}

TEST_F(ExternalForces, AGlobalForceIsTurnedIntoBodyAxesAndTheStaticPathRepeatsTheLastOne) {
  load(5, 0);
  I[1] = 0;  // global axes
  const UserRoutineLog log;
  ASSERT_EQ(call(2, 1, 3), 0);
  ASSERT_EQ(log.calls().size(), 1u);
  EXPECT_EQ(log.calls()[0].int_arg(5), 0);  // no hlainit_ flag: mode 0
  std::array<float, 6> G{};
  for (int i = 0; i < 6; ++i)
    G[static_cast<std::size_t>(i)] = 10.0F + (i + 1) + state[static_cast<std::size_t>(i)];
  // Global x is body -y after a quarter turn.
  const std::array<float, 3> f = {G[1], -G[0], G[2]};
  const std::array<float, 3> rf = cross({1, 2, 3}, f);
  const std::array<float, 6> want = {f[0], f[1], f[2], G[4] + rf[0], -G[3] + rf[1], G[5] + rf[2]};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(F[i], want[i], 1e-4F) << i;

  // The static path calls nothing and takes the kept force.
  const std::array<float, 6> dynamic = F;
  ASSERT_EQ(call(2, 1, 2), 0);
  EXPECT_EQ(log.calls().size(), 1u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(F[i], dynamic[i], 1e-4F) << i;
    EXPECT_NEAR(O[1 + i], dynamic[i], 1e-4F) << i;
  }
}

TEST_F(ExternalForces, AFailedUserRoutineCallFailsTheForceAtLabel400) {
  struct Case {
    const char* what;
    int flag;  // STOR_ITEM_INFO row 1 of the slot
    bool loaded;
    int returned;  // the routine's IERR
  };
  const Case cases[] = {
      {"negative IERR", 1, true, -2},
      {"empty slot", 0, false, 0},
      {"slot flag other than 0 or 1", 2, true, 0},
  };
  for (const Case& c : cases) {
    if (c.loaded) load(5, c.flag);
    const UserRoutineLog log;
    if (c.returned != 0) log.fail_with(c.returned);
    UnitCapture print(kPrint);
    EXPECT_EQ(call(2, 1, 3), -1) << c.what;
    EXPECT_EQ(print.lines(), failure("FOEXT ", 400)) << c.what;
    EXPECT_EQ(log.calls().size(), c.returned != 0 ? 1u : 0u) << c.what;
    int st = 0;
    DMOD_RELEASE(stor_items().STOR_ITEM_HANDLE[4], st);
  }
}

TEST_F(ExternalForces, AnIdentifierTheTextsLackFailsAtLabel300) {
  load(5, 1);
  I[14] = 9;
  UnitCapture print(kPrint);
  EXPECT_EQ(call(2, 1, 3), -1);
  EXPECT_EQ(print.lines(), failure("FOEXT ", 300));
}

// A stored series of item 2 of body 1 and item 1 of body 1: row r of value
// i holds r^2 + 10 i for item 2 and -r - i for item 1; a parabola through
// three rows gives the series between them exactly.
struct StoredCase {
  int it, ksub, istep, nsto;
  float row;  // the row (with fraction) the value belongs to
};

TEST_F(ExternalForces, AStoredSeriesIsReadAtTheSubStepFromItsOwnRows) {
  I = {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const StoredCase cases[] = {
      {3, 1, 3, 5, 3.0F},    // first sub-step: the row itself
      {3, 3, 3, 5, 3.5F},    // rows 2-4 around it
      {1, 2, 1, 5, 1.25F},   // window start: rows 1-3
      {5, 4, 9, 5, 5.75F},   // window end: rows 3-5
      {4, 3, 400, 5, 4.5F},  // the run's last step: rows 2-4, row 5 not stored
  };
  for (const StoredCase& c : cases) {
    store = Store{};
    store.nsto = c.nsto;
    store.add(1, {2, 1});
    for (int r = 1; r <= c.nsto; ++r) {
      for (int i = 1; i <= 6; ++i) {
        store.at(0, i, r) = static_cast<float>(r * r + 10 * i);
        store.at(1, i, r) = static_cast<float>(-r - i);
      }
    }
    // Rows after the last step hold nothing of the series.
    if (c.istep == 400) store.at(0, 1, 5) = store.at(0, 2, 5) = 1.0E6F;
    ASSERT_EQ(call(1, 2, 3, 0, 0, c.it, c.ksub, c.istep, c.nsto), 0) << c.it << " " << c.ksub;
    for (int i = 1; i <= 2; ++i) {
      const float want = c.row * c.row + 10.0F * i;
      EXPECT_NEAR(O[static_cast<std::size_t>(i)], want, 1e-3F) << c.it << " " << c.ksub;
      EXPECT_NEAR(R[static_cast<std::size_t>(2 + i)], want, 1e-3F);
    }
    // Item 1 of the same body reads its own series.
    ASSERT_EQ(call(1, 1, 3, 0, 0, c.it, c.ksub, c.istep, c.nsto), 0);
    EXPECT_NEAR(O[1], -c.row - 1.0F, 1e-3F) << c.it << " " << c.ksub;
  }
}

TEST_F(ExternalForces, AtTheLastStepAWindowLongerThanTheRunIsNotLeft) {
  // The last step's number lies beyond the window of 5 rows: the rows read
  // are those before IT, not those of the step numbers.
  I = {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  store.add(1, {1});
  for (int r = 1; r <= 5; ++r)
    for (int i = 1; i <= 6; ++i) store.at(0, i, r) = static_cast<float>(r * r);
  store.at(0, 1, 4) = 1.0E6F;
  ASSERT_EQ(call(1, 1, 3, 0, 0, 3, 3, 400, 5), 0);
  EXPECT_NEAR(O[1], 3.5F * 3.5F, 1e-3F);
  // With IT = 2 only two rows lie before it: the series goes on along
  // their line.
  ASSERT_EQ(call(1, 1, 3, 0, 0, 2, 3, 400, 5), 0);
  EXPECT_NEAR(O[1], 4.0F + 0.5F * 3.0F, 1e-3F);
}

TEST_F(ExternalForces, AStoredSeriesNeedsThreeRowsAndTheStaticPathRepeatsTheLastValue) {
  I = {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  store.nsto = 2;
  store.add(1, {1});
  {
    UnitCapture print(kPrint);
    EXPECT_EQ(call(1, 1, 3, 0, 0, 1, 2, 1, 2), -1);
    Lines want = {"     *** TOO FEW STORED STEPS FOR THREE SAMPLES, NSTO =     2"};
    for (const std::string& l : failure("FOEXT ", 530)) want.push_back(l);
    EXPECT_EQ(print.lines(), want);
  }
  // Global axes: the kept force turned into the body, O the force as kept.
  I[1] = 0;
  ASSERT_EQ(call(1, 1, 2), 0);
  const std::array<float, 6> kept = {0.5F, 0.6F, 0.7F, 0.8F, 0.9F, 1.0F};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(O[1 + i], kept[i]) << i;
  EXPECT_NEAR(F[0], 0.6F, 1e-6F);
  EXPECT_NEAR(F[1], -0.5F, 1e-6F);
}

TEST_F(ExternalForces, FederationForcesAreTakenInGlobalAxesAndKeptForLaterSteps) {
  RecordingFederationPort hla;
  hla.factor = 1000.0F;
  hla.objects[{HobjTable::HOBJ_EXTFORCE, 1, 2}] = 61;
  const int force = RecordingFederationPort::handle(HLA_FORCE_FORCE);
  const int attack = RecordingFederationPort::handle(HLA_FORCE_ATTACK_POINT);
  hla.received[{61, force}] = {2000, 0, 0, 0, 0, 3000};
  hla.received[{61, attack}] = {0, 1, 0};
  for (const int kind : {3, 4}) {
    I = {kind, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    R = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(call(2, 1, 3, 1, 0), 0) << kind;
    // G = (2, 0, 0 | 0, 0, 3) in global axes, whatever word 2 says; the
    // force is -2 along body y.
    const std::array<float, 3> r =
        kind == 4 ? std::array<float, 3>{0, 1, 0} : std::array<float, 3>{1, 0, 0};
    const std::array<float, 3> rf = cross(r, {0, -2, 0});
    const std::array<float, 6> want = {0, -2, 0, rf[0], rf[1], 3 + rf[2]};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(F[i], want[i], 1e-6F) << kind << " " << i;
    const std::array<float, 3> m = times(kTurned, want[3], want[4], want[5]);
    const std::array<float, 6> o = {2, 0, 0, m[0], m[1], m[2]};
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_NEAR(O[1 + i], o[i], 1e-6F) << kind << " " << i;
      EXPECT_NEAR(R[3 + i], o[i], 1e-6F) << kind << " " << i;
    }
    EXPECT_EQ(R[0], r[0]);
    EXPECT_NEAR(O[0], 2.0F, 1e-6F);
    EXPECT_TRUE(hla.sends.empty());
  }
  // Without the federation switch the kept values count.
  hla.clear_record();
  I = {3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  R = {0, 0, 0, 0, 0, 5, 0, 0, 0};
  ASSERT_EQ(call(2, 1, 3, 0, 1), 0);
  EXPECT_TRUE(hla.gets.empty());
  EXPECT_NEAR(F[2], 5.0F, 1e-6F);
  // A failed read fails at label 600.
  hla.fail_call = 1;
  UnitCapture print(kPrint);
  EXPECT_EQ(call(2, 1, 3, 1, 0), -1);
  EXPECT_EQ(print.lines(), failure("FOEXT ", 600));
}

TEST_F(ExternalForces, AStoredSeriesIsExportedAsGivenTimesTheForceUnitFactor) {
  RecordingFederationPort hla;
  hla.factor = 1000.0F;
  hla.objects[{HobjTable::HOBJ_EXTFORCE, 1, 1}] = 71;
  I = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  store.add(1, {1});
  for (int i = 1; i <= 6; ++i) store.at(0, i, 2) = static_cast<float>(i);
  ASSERT_EQ(call(1, 1, 3, 0, 1, 2, 1, 2, 5), 0);
  EXPECT_EQ(hla.last_update(71, HLA_FORCE_FORCE),
            (std::vector<double>{1000, 2000, 3000, 4000, 5000, 6000}));
  EXPECT_EQ(hla.last_update(71, HLA_FORCE_ATTACK_POINT), (std::vector<double>{1, 2, 3}));
  // A kind outside 1-4 leaves F and O alone and sends nothing.
  hla.clear_record();
  I[0] = 5;
  ASSERT_EQ(call(1, 1, 3, 0, 1), 0);
  EXPECT_EQ(F, (std::array<float, 6>{-7, -7, -7, -7, -7, -7}));
  EXPECT_EQ(O[0], -8.0F);
  EXPECT_TRUE(hla.updates.empty());
}

}  // namespace
}  // namespace tendra::test::specified_external_forces_test
