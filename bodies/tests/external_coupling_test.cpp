// The user-library coupling between two bodies: what its routine receives,
// where its forces go, the release and the failures. The routine is the
// Fortran library built beside the tests, which logs its arguments; the
// federation is a recording fake.
#include "bodies/forces/external_coupling.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/tests/recording_federation_port.h"
#include "bodies/tests/user_routine_log.h"
#include "bodies/user_library.h"
#include "database/namespaces.h"
#include "database/work_array.h"

namespace tendra::test::external_coupling_test {
namespace {

using Lines = std::vector<std::string>;
using V3 = std::array<float, 3>;
// Print unit handed to the routine and captured by the failure cases, so both must use this
// constant.
constexpr int kPrint = 87;
constexpr int kLpt = 12;
const std::string kLibrary = TENDRA_TEST_FORTRAN_USER_LIB;

// FOCPL4's error-stack block. %4d pads the label to four places, so 110 prints as " 110", and IERR
// is fixed at -1, the status FOCPL4 returns in the failure cases here.
Lines failure(int label) {
  char at[64];
  std::snprintf(at, sizeof at, " *** AT OR NEAR LABEL %4d, IERR =   -1   ***", label);
  return {"", " *** ERROR RETURN FROM ROUTINE - FOCPL4", at, ""};
}

// Body axes to global axes, with T stored by columns. Body 2's matrix takes (x, y, z) to (-y, x,
// z), so its point (0, 2, 1) becomes (-2, 0, 1).
V3 rotate(const float* T, V3 x) {
  return {T[0] * x[0] + T[3] * x[1] + T[6] * x[2], T[1] * x[0] + T[4] * x[1] + T[7] * x[2],
          T[2] * x[0] + T[5] * x[1] + T[8] * x[2]};
}
// Global axes to body axes. T is a pure rotation, so its transpose is its inverse; a matrix with
// scaling would break this.
V3 rotate_back(const float* T, V3 x) {
  return {T[0] * x[0] + T[1] * x[1] + T[2] * x[2], T[3] * x[0] + T[4] * x[1] + T[5] * x[2],
          T[6] * x[0] + T[7] * x[1] + T[8] * x[2]};
}
V3 cross(V3 a, V3 b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 plus(V3 a, V3 b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

// Two bodies: body 1 upright at the origin, body 2 turned a quarter round
// at (10, 0, -20). The element is coupling 2 of the body system, whose
// library slot is NBDY (2) + 3 external forces + 2 = 7; its parameter set
// is entry 2 of the range table (state columns 2 and 3).
class ExternalCoupling : public ::testing::Test {
 public:
  ExternalCoupling() {
    body_storage_reset();
    int ierr = 0;
    ALLOCATE_STOR(2, 21, 9, 3, 4, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    stor_bodies().STOR_BDY_KIND = {1, 1};
    stor_bodies().STOR_BDY_WORD9 = {0, 0};
    stor_columns().STOR_COL_POS = {0, 0, 0, 7.5F, 0, 0, 0, 0, 0};
    kctrl[25] = 2;
    kctrl[82] = 3;
    NSPFRE();
    NSPINI(22, ierr);
    NSPALC(1, 2, 2, 0, ierr);
    NSPALC(20, 2, 2, 0, ierr);
    int index = 0;
    for (const char* t : {"BODY1", "BODY2"}) NSPADD(t, index, 1, ierr);
    for (const char* t : {"HOOK", "WINCH7"}) NSPADD(t, index, 20, ierr);
    EXPECT_EQ(ierr, 0);
    // Record words count from 1 while the vectors count from 0: word 5, the element type, is
    // krec[4]. Words 15 and 16 are the bodies of ends A and B, and word 19 is 1 while the element
    // is connected.
    krec[4] = 4;
    krec[14] = 1, krec[15] = 2;
    krec[18] = 1;
    krec[20] = 1;
    krec[24] = 2;
    // Word 2 of the reals is the horizontal force limit. It is far above the forces formed here,
    // so the limit plays no part unless a test lowers it.
    rrec[1] = 1.0E9F;
    rrec[2] = 1, rrec[3] = 0, rrec[4] = -1;  // end A on body 1
    rrec[5] = 0, rrec[6] = 2, rrec[7] = 1;   // end B on body 2
    rrec[19] = 15.0F;
    const std::array<float, 9> upright = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // By columns: body 2's x axis lies along global y and its y axis along global -x, matching the
    // yaw set in the state.
    const std::array<float, 9> turned = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    std::copy(upright.begin(), upright.end(), gamma.begin());
    std::copy(turned.begin(), turned.end(), gamma.begin() + 9);
    state[12] = 10, state[14] = -20, state[17] = 1.5708F;
    velloc = {0.1F, 0.2F, 0.3F, 0.01F, 0.02F, 0.03F, -0.1F, 0.4F, 0.0F, 0.0F, 0.0F, 0.05F};
    // Differs from velloc in each body's values, so a mix-up of the two velocity sets shows in the
    // logged arguments.
    velloc2 = {1, 2, 3, 0, 0, 0.5F, -1, -2, -3, 0, 0, -0.5F};
    acc = {0.5F, 0, 0, 0, 0, 0.2F, 0, 0.25F, 0, 0.1F, 0, 0};
    // Distinct values, so a shifted or reordered work array cannot pass the comparison.
    for (int i = 0; i < 11; ++i) work[static_cast<std::size_t>(i)] = 0.5F * i;
    // Point 1: on body 1 at (1, 1, -2), a winch with 2.0 and 0.5 paid out.
    points[0] = 1, points[1] = 1, points[2] = 2, points[6] = 1, points[9] = 1;
    preals = {1, 1, -2, 0, 0, 0, 0, 2.0F, 0, 0, 0.5F};
  }
  ~ExternalCoupling() override {
    // The handles live in the body storage, so they are released before the reset below. This also
    // covers a test that stopped early at a failed assertion.
    for (std::int32_t& h : stor_items().STOR_ITEM_HANDLE) {
      int st = 0;
      DMOD_RELEASE(h, st);
    }
    body_storage_reset();
    NSPFRE();
  }

  // Opens the logging routine in library slot 7, index 6 here. A failed ASSERT leaves only this
  // function; the calling test carries on.
  void load() {
    int st = 0;
    DMOD_OPEN(stor_items().STOR_ITEM_HANDLE[6], st, kLibrary, "cpexfo_");
    ASSERT_EQ(st, 0) << dmod_open_message();
  }

  // One visit to the element from `body`. Module 3 is the dynamic path and 2 the static one. The
  // records, kept forces and work array are not reset between calls, and the tests rely on this to
  // see what one visit leaves for the next.
  int call(int body, float time = 1.0F, int module = 3, int exp1 = 0, int iprint = 0) {
    int ierr = 0;
    // A fill that is no valid result: zeros found afterwards were written by FOCPL4, not left
    // over.
    cplfor.fill(-3.0F);
    FOCPL4(wa.words(), real_view(wa.words()), dble_view(wa.words()), ipdms, kctrl, ranges, body,
           iprint, ident2, 2, gravrho, 7.5F, state, krec, rrec, kLpt, points, preals, 10, irbdy,
           velloc, acc, gamma, velloc2, time, work, cplfor, exp1, 0, module, kPrint, ierr);
    return ierr;
  }

  const float* T(int body) const { return gamma.data() + 9 * (body - 1); }
  V3 position(int body, V3 p) const {
    return plus(rotate(T(body), p),
                {state[12 * (body - 1)], state[12 * (body - 1) + 1], state[12 * (body - 1) + 2]});
  }
  // Velocity of point p of a body from body-axes velocities `vel`.
  V3 velocity(int body, V3 p, const std::array<float, 12>& vel) const {
    // Both velocity parts are in body axes and are turned before the cross product. For body 2 at
    // (0, 2, 1): (-0.4, -0.1, 0) from the origin plus (0, -0.1, 0) from the rotation gives (-0.4,
    // -0.2, 0).
    const float* v = vel.data() + 6 * (body - 1);
    return plus(rotate(T(body), {v[0], v[1], v[2]}),
                cross(rotate(T(body), {v[3], v[4], v[5]}), rotate(T(body), p)));
  }
  // Origin acceleration, angular acceleration across the arm, and the centripetal term, which
  // takes its angular velocity from velloc, not velloc2. For body 2 at (0, 2, 1): (-0.25, 0, 0) +
  // (0.1, 0, 0.2) + (0.005, 0, 0) = (-0.145, 0, 0.2).
  V3 acceleration(int body, V3 p) const {
    const float* a = acc.data() + 6 * (body - 1);
    const float* v = velloc.data() + 6 * (body - 1);
    const V3 r = rotate(T(body), p), w = rotate(T(body), {v[3], v[4], v[5]});
    return plus(
        plus(rotate(T(body), {a[0], a[1], a[2]}), cross(rotate(T(body), {a[3], a[4], a[5]}), r)),
        cross(w, cross(w, r)));
  }

  WorkArray wa{64};
  std::vector<std::int32_t> ipdms = std::vector<std::int32_t>(10, 3);
  std::vector<std::int32_t> kctrl = std::vector<std::int32_t>(100, 0);
  // Entry n runs from its own value up to one below the next: entry 2 covers columns 2 to 4 - 1 =
  // 3.
  std::vector<std::int32_t> ranges = {1, 2, 4};
  std::vector<std::int32_t> krec = std::vector<std::int32_t>(30, 0);
  std::vector<float> rrec = std::vector<float>(20, 0.0F);
  std::vector<std::int32_t> points = std::vector<std::int32_t>(kLpt, 0);
  std::vector<float> preals;
  std::vector<std::int32_t> irbdy = std::vector<std::int32_t>(20, 0);
  std::array<float, 24> state{};
  std::array<float, 18> gamma{};
  std::array<float, 12> velloc{}, velloc2{}, acc{};
  std::array<float, 2> gravrho = {9.81F, 1025.0F};
  std::array<float, 11> work{};
  std::array<float, 10> cplfor{};
  std::string ident2 = "--------";
};

// The result at a visit: scalar, global force f, body-axes force and its
// moment about the body origin from attachment point p.
void expect_result(const std::array<float, 10>& cplfor, float scalar, V3 f, const float* T, V3 p) {
  EXPECT_FLOAT_EQ(cplfor[0], scalar);
  // The moment is formed in body axes, from the body-axes arm and the turned force. Its tolerance
  // is wider because the products enlarge single-precision rounding.
  const V3 local = rotate_back(T, f);
  const V3 m = cross(p, local);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(cplfor[1 + i], f[i]) << i;
    EXPECT_NEAR(cplfor[4 + i], local[i], 1e-4F) << i;
    EXPECT_NEAR(cplfor[7 + i], m[i], 1e-3F) << i;
  }
}

TEST_F(ExternalCoupling, TheRoutineGetsBothEndsLowerNumberedFirstAndItsForcesReachBothBodies) {
  struct Case {
    int a, b;  // words 15 and 16
  };
  for (const Case c : {Case{1, 2}, Case{2, 1}}) {
    SCOPED_TRACE(c.a);
    load();
    krec[14] = c.a, krec[15] = c.b;
    // End A's point on its body, end B's on its own.
    const V3 pa = {rrec[2], rrec[3], rrec[4]}, pb = {rrec[5], rrec[6], rrec[7]};
    // Follows the body number, not the end letter: with end A on body 2, body 1's point is end
    // B's.
    const V3 p1 = c.a == 1 ? pa : pb, p2 = c.a == 1 ? pb : pa;
    // Copied before the call because the routine adds 1 to the first work value; the log holds the
    // values on entry.
    const std::vector<float> kept_work(work.begin(), work.end());
    const UserRoutineLog log;
    ASSERT_EQ(call(1), 0);
    const std::vector<LoggedCall> calls = log.calls();
    ASSERT_EQ(calls.size(), 1u);
    const LoggedCall& l = calls[0];
    EXPECT_EQ(l.routine, "cpexfo_");
    EXPECT_EQ(l.args.size(), 30u);
    EXPECT_EQ(l.int_arg(1), wa.words()[0]);
    EXPECT_EQ(l.int_arg(4), ipdms[0]);
    EXPECT_EQ(l.int_arg(5), stor_scalars().STOR_MODE);
    EXPECT_EQ(l.arg(6).ints, (std::vector<long long>{1, 1, 0}));
    EXPECT_EQ(l.int_arg(7), c.a);
    EXPECT_EQ(l.int_arg(8), c.b);
    EXPECT_EQ(l.int_arg(9), 2);
    const std::array<V3, 8> ends = {
        position(1, p1), velocity(1, p1, velloc), velocity(1, p1, velloc2), acceleration(1, p1),
        position(2, p2), velocity(2, p2, velloc), velocity(2, p2, velloc2), acceleration(2, p2)};
    // Arguments 10 to 13 belong to body 1 and 14 to 17 to body 2, each as position, velocity,
    // second velocity and acceleration.
    for (int n = 10; n <= 17; ++n) {
      const std::vector<float> got = l.singles(n);
      ASSERT_EQ(got.size(), 3u) << n;
      for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], ends[static_cast<std::size_t>(n - 10)][i], 1e-5F) << n << " " << i;
    }
    EXPECT_EQ(l.int_arg(18), krec[0]);
    EXPECT_EQ(l.singles(19), std::vector<float>{rrec[0]});
    EXPECT_EQ(l.singles(20), std::vector<float>{9.81F});
    EXPECT_EQ(l.singles(21), std::vector<float>{1025.0F});
    EXPECT_EQ(l.singles(22), std::vector<float>{7.5F});
    EXPECT_EQ(l.singles(23), std::vector<float>{15.0F});
    EXPECT_EQ(l.int_arg(24), 2);
    EXPECT_EQ(l.int_arg(25), 2);
    EXPECT_EQ(l.singles(26), std::vector<float>{7.5F});
    EXPECT_EQ(l.singles(27), kept_work);
    EXPECT_EQ(l.singles(28), std::vector<float>(3, 0.0F));
    EXPECT_EQ(l.singles(29), std::vector<float>(3, 0.0F));
    EXPECT_EQ(l.int_arg(30), 0);
    EXPECT_EQ(work[0], kept_work[0] + 1.0F);  // the element's own reals

    // flo = 100 (xhi - xlo) + n at the lower-numbered body 1, fhi = -flo - g
    // at body 2.
    V3 flo{}, fhi{};
    // With end A on body 1 the ends are at (1, 0, -1) and (8, 0, -19), so flo = (702, 2, -1798)
    // and fhi = (-711.81, -11.81, 1788.19).
    for (std::size_t i = 0; i < 3; ++i) {
      flo[i] = 100.0F * (ends[4][i] - ends[0][i]) + 2.0F;
      fhi[i] = -flo[i] - 9.81F;
    }
    const V3 fa = c.a == 1 ? flo : fhi, fb = c.a == 1 ? fhi : flo;
    // Words 9 to 16 keep the forces by end, not by body: horizontal size and three components for
    // end A, then the same for end B. When end A is on body 2 they therefore start with fhi.
    EXPECT_FLOAT_EQ(rrec[8], std::hypot(fa[0], fa[1]));
    EXPECT_FLOAT_EQ(rrec[12], std::hypot(fb[0], fb[1]));
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(rrec[9 + i], fa[i]);
      EXPECT_FLOAT_EQ(rrec[13 + i], fb[i]);
    }
    expect_result(cplfor, std::hypot(flo[0], flo[1]), flo, T(1), p1);
    // The other visit returns the kept force without a call.
    ASSERT_EQ(call(2), 0);
    // Still one logged call, so body 2's result came from the record.
    EXPECT_EQ(log.calls().size(), 1u);
    expect_result(cplfor, std::hypot(fhi[0], fhi[1]), fhi, T(2), p2);
    int st = 0;
    DMOD_RELEASE(stor_items().STOR_ITEM_HANDLE[6], st);
  }
}

TEST_F(ExternalCoupling, PointEndsCarryTheirWinchLengthsAndIdentifiers) {
  load();
  krec[28] = 1;  // end A: point 1 of body 1
  const UserRoutineLog log;
  ASSERT_EQ(call(1, 1.0F, 3, 0, 1), 0);
  // The name is that of the opposite end: a visit from body 1 reports body 2, and one from body 2
  // reports end A's point. Names are blank-padded to eight characters.
  EXPECT_EQ(ident2, "BODY2   ");
  ASSERT_EQ(log.calls().size(), 1u);
  EXPECT_EQ(log.calls()[0].singles(23), std::vector<float>{15.0F + 2.0F + 0.5F});
  EXPECT_EQ(log.calls()[0].singles(10), (std::vector<float>{1, 1, -2}));
  ASSERT_EQ(call(2, 1.0F, 3, 0, 1), 0);
  EXPECT_EQ(ident2, "WINCH7  ");
  // The static path passes no accelerations; a higher end on a body whose
  // ninth word is set gets no second velocity.
  irbdy[8] = 1;
  ASSERT_EQ(call(1, 1.0F, 2), 0);
  ASSERT_EQ(log.calls().size(), 2u);
  EXPECT_EQ(log.calls()[1].singles(13), std::vector<float>(3, 0.0F));
  EXPECT_EQ(log.calls()[1].singles(17), std::vector<float>(3, 0.0F));
  EXPECT_EQ(log.calls()[1].singles(12), std::vector<float>(3, 0.0F));
  EXPECT_NE(log.calls()[1].singles(16), std::vector<float>(3, 0.0F));
}

TEST_F(ExternalCoupling, FailuresReportAtTheirLabel) {
  struct Case {
    const char* what;
    int label;
    std::function<void(ExternalCoupling&, const UserRoutineLog&)> set;
    Lines before;
  };
  const Case cases[] = {
      {"type 3", 100, [](ExternalCoupling& t, const UserRoutineLog&) { t.krec[4] = 3; }, {}},
      {"both ends on body 2",
       110,
       [](ExternalCoupling& t, const UserRoutineLog&) { t.krec[14] = 2; },
       {}},
      {"end A's point on body 2",
       110,
       [](ExternalCoupling& t, const UserRoutineLog&) {
         // The point's own body must agree with word 15; here the record says body 1 and the point
         // says body 2.
         t.krec[14] = 1, t.krec[28] = 1, t.points[1] = 2;
       },
       {}},
      {"ends at one height",
       300,
       [](ExternalCoupling& t, const UserRoutineLog&) { t.rrec[7] = 19.0F; },
       {"", " *** ERROR, vertical dist. is too small" + std::string(22, ' ')}},
      {"negative IERR",
       500,
       [](ExternalCoupling& t, const UserRoutineLog& log) {
         t.load();
         log.fail_with(-4);
       },
       {}},
      {"empty slot", 500, [](ExternalCoupling&, const UserRoutineLog&) {}, {}},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so whatever an earlier case changed is put back first.
    krec[4] = 4, krec[14] = 1, krec[28] = 0, points[1] = 1, rrec[7] = 1.0F;
    const UserRoutineLog log;
    c.set(*this, log);
    UnitCapture print(kPrint);
    EXPECT_EQ(call(1), -1) << c.what;
    Lines want = c.before;
    for (const std::string& l : failure(c.label)) want.push_back(l);
    EXPECT_EQ(print.lines(), want) << c.what;
    int st = 0;
    // Empties the slot again, since the last case needs it to hold no library.
    DMOD_RELEASE(stor_items().STOR_ITEM_HANDLE[6], st);
  }
}

TEST_F(ExternalCoupling, ABrokenElementStaysReleased) {
  load();
  krec[17] = 1;      // release option 1
  rrec[0] = 5.0F;    // release time
  rrec[1] = 100.0F;  // horizontal force limit: flo is about 1000
  const UserRoutineLog log;
  ASSERT_EQ(call(1, 4.0F), 0);
  // The horizontal force, about 702, already exceeds the limit, but time 4 is before the release
  // time of 5, so the element holds.
  EXPECT_EQ(krec[18], 1);
  EXPECT_GT(cplfor[0], 100.0F);
  ASSERT_EQ(call(1, 6.0F), 0);
  EXPECT_EQ(krec[18], 0);
  EXPECT_EQ(cplfor, (std::array<float, 10>{}));
  for (int w = 9; w <= 16; ++w) EXPECT_EQ(rrec[static_cast<std::size_t>(w - 1)], 0.0F) << w;
  ASSERT_EQ(call(1, 7.0F), 0);
  EXPECT_EQ(cplfor, (std::array<float, 10>{}));
  // Two calls for three visits: the visit at time 6 still needs the force to test the limit, while
  // the one at time 7 finds the element released and skips the routine.
  EXPECT_EQ(log.calls().size(), 2u);
}

TEST_F(ExternalCoupling, AnElementThatConnectsLaterConnectsBelowItsLimit) {
  load();
  krec[17] = 2, krec[18] = 0;
  rrec[0] = 5.0F;
  rrec[1] = 1.0E9F;
  const UserRoutineLog log;
  ASSERT_EQ(call(1, 4.0F), 0);
  EXPECT_EQ(cplfor, (std::array<float, 10>{}));
  // Before its time the element gives zero force without calling the routine; at time 6 it
  // connects and delivers force in the same visit.
  EXPECT_TRUE(log.calls().empty());
  ASSERT_EQ(call(1, 6.0F), 0);
  EXPECT_EQ(krec[18], 1);
  EXPECT_GT(cplfor[0], 0.0F);
}

TEST_F(ExternalCoupling, IsExportedAtTheEvaluatingVisitInNewtons) {
  load();
  RecordingFederationPort hla;
  hla.factor = 1000.0F;
  hla.objects[{HobjTable::HOBJ_COUPLING, 2, 1}] = 90;
  krec[23] = 1;
  const UserRoutineLog log;
  ASSERT_EQ(call(1, 1.0F, 3, 1), 0);
  const V3 xa = position(1, {1, 0, -1}), xb = position(2, {0, 2, 1});
  const std::vector<double> nodes = hla.last_update(90, HLA_NODE_COORDINATES);
  ASSERT_EQ(nodes.size(), 9u);
  // Three nodes: end A, the midpoint and end B, here (1, 0, -1), (4.5, 0, -10) and (8, 0, -19).
  // The factor of 1000 applies to the forces, not to the coordinates.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(nodes[i], xa[i], 1e-5);
    EXPECT_NEAR(nodes[3 + i], (xa[i] + xb[i]) / 2.0, 1e-5);
    EXPECT_NEAR(nodes[6 + i], xb[i], 1e-5);
  }
  EXPECT_EQ(hla.last_update(90, HLA_ELEMENT_RESULTS),
            (std::vector<double>{1000.0 * rrec[8], 1000.0 * rrec[12]}));
  EXPECT_EQ(hla.sends, std::vector<int>{90});
  // The other visit sends nothing; neither does the static path.
  hla.clear_record();
  ASSERT_EQ(call(2, 1.0F, 3, 1), 0);
  ASSERT_EQ(call(1, 1.0F, 2, 1), 0);
  EXPECT_TRUE(hla.updates.empty());
}

}  // namespace
}  // namespace tendra::test::external_coupling_test
