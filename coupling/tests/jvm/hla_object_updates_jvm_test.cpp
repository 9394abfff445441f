// The per-step object updates of the coupled body model against the
// stand-in federation: the values of other federates come in through the
// library's test hooks, what the model sends is read from the journal or
// from the federation's own copy of its objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/coupled/controllable_items.h"
#include "coupling/body_model_coupling.h"
#include "coupling/export_services.h"
#include "coupling/hla_coupled_tables.h"
#include "coupling/hla_object_model.h"
#include "coupling/hla_wrappers.h"
#include "coupling/per_step/body_model_arrays.h"
#include "coupling/tests/body_model_fixture.h"
#include "coupling/tests/jvm/jvm_test_support.h"
#include "dynamic_module/drivers/coupled_body_steps.h"

namespace tendra::test::hla_object_updates_jvm_test {
namespace {

// The tests pass this unit to the update routines and capture it with UnitCapture, so error texts
// written there can be compared line by line.
constexpr int kUnit = 66;
using Lines = std::vector<std::string>;

std::string s(int v) {
  return std::to_string(v);
}

bool contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Two bodies with records of 200 words, three connection items of 20 words,
// two coupling elements of 40 words; the arrays the updates read.
struct Model {
  // The members below index from 1, as the routines under test do. A record of body b starts after
  // (b - 1) records, so kb(2, 146) is word 346 of array 20 and state(2, 1) is real 13 of array
  // 661.
  BodyModelFixture f;
  Model() {
    f.place(11, 300);
    f.place(13, 1700);
    f.place(20, 400);
    f.place(21, 100);
    f.place(53, 80);
    f.place(90, 20);
    f.place(91, 40);
    f.place(155, 14);
    f.place(156, 10);
    f.place(157, 60);
    f.place(657, 20);
    f.place(661, 24);
    f.place(664, 18);
    f.place(666, 12);
    f.place(667, 12);
    f.place(673, 24);
    f.place(684, 24);
    f.place(715, 12);
    f.place(651, 40);
    f.place(652, 10);
    f.place(660, 20);
    f.word(11, 13) = 0;
    f.word(11, 14) = 800;
    f.word(11, 26) = 2;
    // The lengths 200, 40 and 20 set here and in the next two lines are the same strides that kb,
    // cpl and item multiply by. Changing one side alone would make the tests write to other words
    // than the records describe.
    f.word(11, 27) = 200;
    f.word(11, 59) = 40;
    f.word(11, 153) = 20;
    // The indices 1, 5, 9 for body 1 and 10, 14, 18 for body 2 are the diagonals of two 3 by 3
    // matrices. Both bodies therefore start with an identity matrix, which suits the zero angles
    // the tests use.
    for (int b = 1; b <= 2; ++b)
      for (int k = 0; k < 3; ++k) f.real(664, 9 * (b - 1) + 4 * k + 1) = 1.0F;
  }
  int& kb(int b, int w) { return f.word(20, 200 * (b - 1) + w); }
  int& cpl(int i, int w) { return f.word(53, 40 * (i - 1) + w); }
  int& item(int j, int w) { return f.word(157, 20 * (j - 1) + w); }
  // Twelve values per body: 1 to 6 are the position and angles, 7 to 12 the velocity and angular
  // rates.
  float& state(int b, int k) { return f.real(661, 12 * (b - 1) + k); }
  BodyModelArea area() { return f.area(); }
};

class HlaObjectUpdatesJvm : public ::testing::Test {
 protected:
  // The order matters: the ambassador must exist before the hooks are taken, and the federation
  // must be joined before the class handles are fetched and published. Starting ierr at 99 makes a
  // routine that never sets it fail the first check.
  void SetUp() override {
    TENDRA_REQUIRE_JVM();
    hla_coupled_tables_reset();
    int ierr = 99;
    INIT_HLA_AMBASSADOR(jvm::kQuenbarJar, false, ierr);
    ASSERT_EQ(ierr, 0);
    hooks = jvm::AmbassadorHooks();
    JOIN_FEDERATION("localhost", 1, "cosim", "tendra", 0.1, ierr);
    ASSERT_EQ(ierr, 0);
    handles(HlaClass::Body, kBodyClass, kBodyAttributes);
    handles(HlaClass::OneAxisControllable, kOneAxisControllableClass,
            kCoupledOneAxisControllableAttributes);
    handles(HlaClass::ConnectionPoint, kConnectionPointClass, kConnectionPointAttributes);
    handles(HlaClass::ConnectableLineEnd, kConnectableLineEndClass, kConnectableLineEndAttributes);
    handles(HlaClass::ActivePipeRoute, kActivePipeRouteClass, kActivePipeRouteAttributes);
    handles(HlaClass::ControllableConnection, kControllableConnectionClass,
            kControllableConnectionAttributes);
    // A round factor keeps the expected values exact: 5000 from the federation becomes 5 in the
    // model, and 4 in the model becomes 4000 outside.
    t().HLA_FORCE_FACTOR = 1000.0F;
    // Reading the journal also empties it. This drops the entries of the set-up, so that a test
    // sees just what its own calls send.
    hooks.journal();
  }
  // The tables are shared state reached through one accessor, so they are reset on both sides of a
  // test. Otherwise the handles and buffers of one test would still be there in the next.
  void TearDown() override { hla_coupled_tables_reset(); }

  static HLA_COUPLED_TABLES& t() { return hla_coupled_tables(); }

  // The class's handles as the set-up fetches them, and its publication.
  template <std::size_t N>
  void handles(HlaClass c, std::string_view name, const HlaModelAttribute (&attributes)[N]) {
    // The attribute handles are stored in the order of the name table. That order is what lets
    // attr() find an attribute by its position, so the tables and the positions used in the tests
    // must stay in step.
    HlaClassRecord& r = t().cls(c);
    int ierr = 0;
    GET_CLASS_HANDLE(name, r.handle, ierr);
    ASSERT_EQ(ierr, 0);
    r.attrs.assign(N, 0);
    r.types.clear();
    for (std::size_t k = 0; k < N; ++k) {
      GET_CLASS_ATTR_HANDLE(r.handle, attributes[k].name, r.attrs[k], ierr);
      ASSERT_EQ(ierr, 0);
      r.types.push_back(attributes[k].type);
    }
    PUBLISH_CLASS_ATTRS(r.handle, r.attrs, r.types, static_cast<int>(N), ierr);
    ASSERT_EQ(ierr, 0);
  }

  // An object of our own with the attribute sizes SIZES.
  int own(HlaClass c, const std::string& name, std::vector<std::int32_t> sizes) {
    // The class must have been published before this is called. The sizes are matched to the
    // attributes by position and their number is taken from the list. The checks are EXPECT
    // because a googletest ASSERT cannot be used in a function that returns a value.
    const HlaClassRecord& r = t().cls(c);
    int object = -1, ierr = 0;
    REGISTER_OBJECT(name, r.handle, object, ierr);
    EXPECT_EQ(ierr, 0);
    INITIALIZE_OBJ_ATTRS(object, r.attrs, sizes, static_cast<int>(sizes.size()), ierr);
    EXPECT_EQ(ierr, 0);
    return object;
  }
  int attr(HlaClass c, int position) {
    // Positions count from 1, the stored handles from 0: position 4 of a body, its estimated
    // position, is attrs[3].
    return t().cls(c).attrs[static_cast<std::size_t>(position - 1)];
  }

  std::vector<double> sent(int object, HlaClass c, int position, std::size_t n) {
    // The fill of -99 differs from the values the tests expect, so an element that the get leaves
    // unwritten shows up in the comparison.
    std::vector<double> v(n, -99.0);
    int ierr = 0;
    GET_DP_ATTRIBUTE(object, attr(c, position), v, ierr);
    EXPECT_EQ(ierr, 0);
    return v;
  }

  jvm::AmbassadorHooks hooks;
  Model m;
};

// ---- bodies ----

// Body 1 imported under "ship"; the other federate sends what CASE names.
TEST_F(HlaObjectUpdatesJvm, ImportedBodiesTakeEstimatesOnlyWhenBothCame) {
  // Estimates replace the plain values only as a pair. With both sent, x is 5.0 and the velocity
  // 0.5. With the estimated position alone, the 5.0 is ignored and the plain 1.0 and 2.0 are used.
  struct Case {
    const char* what;
    bool est_position, est_velocity, acceleration;
    double x, vx, ax;  // expected state x, velocity x, acceleration x
  };
  const Case cases[] = {
      {"all sent", true, true, true, 5.0, 0.5, 0.25},
      {"no estimates", false, false, true, 1.0, 2.0, 0.25},
      {"est_position only", true, false, true, 1.0, 2.0, 0.25},
      {"nothing optional", false, false, false, 1.0, 2.0, 0.0},
  };
  // Value 2 in word 150 marks the body as imported in these tests; an exported body has 1 in word
  // 146 instead.
  m.kb(1, 150) = 2;
  const int body_class = t().cls(HlaClass::Body).handle;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh object per case: a value once received stays.
    const std::string name = "ship" + s(++n);
    m.f.text(13, 736, name, 30);
    const int ship = hooks.discover(name, body_class);
    // Sends one attribute of six values, built so that the components can be told apart: send(4,
    // 5.0, 0.5) gives 5, 10, 15, 0, 0, 0.5. The two angles in the middle stay zero.
    const auto send = [&](int position, double x, double last) {
      ASSERT_EQ(hooks.receive_doubles(ship, attr(HlaClass::Body, position),
                                      {x, 2 * x, 3 * x, 0.0, 0.0, last}, 0.0),
                0);
    };
    send(1, 1.0, 0.5);
    send(2, 2.0, 0.2);
    if (c.acceleration) send(3, 0.25, 0.1);
    if (c.est_position) send(4, 5.0, 0.5);
    if (c.est_velocity) send(5, 0.5, 0.3);
    UnitCapture out(kUnit);
    // The start value 7 shows that a successful update sets ierr to 0 itself.
    int ierr = 7;
    UPD_HLA_BODY(m.area(), {}, 0.1, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(out.lines().empty());
    EXPECT_FLOAT_EQ(m.state(1, 1), c.x);
    EXPECT_FLOAT_EQ(m.state(1, 3), 3 * c.x);
    EXPECT_FLOAT_EQ(m.state(1, 7), c.vx);
    // The last case follows one that stored 0.25 in the same model. Its expected 0 therefore shows
    // that a missing acceleration is written as zero and not left at the old value.
    EXPECT_FLOAT_EQ(m.f.real(666, 1), c.ax);
    // Zero angles: body axes are global and the rates are the angular velocity.
    const float r = c.est_velocity && c.est_position ? 0.3F : 0.2F;
    EXPECT_FLOAT_EQ(m.f.real(667, 6), r);
    EXPECT_FLOAT_EQ(m.f.real(715, 6), r);
    EXPECT_FLOAT_EQ(m.state(1, 12), r);
    EXPECT_FLOAT_EQ(m.f.real(666, 6), c.acceleration ? 0.1F : 0.0F);
  }
}

TEST_F(HlaObjectUpdatesJvm, AnImportedBodyWithoutPositionFailsWithTheTexts) {
  m.kb(1, 150) = 2;
  m.f.text(13, 736, "ship", 30);
  const int ship = hooks.discover("ship", t().cls(HlaClass::Body).handle);
  // The object is known but has received no values, so the failure below comes from the missing
  // position and not from a missing object.
  ASSERT_GT(ship, 0);
  UnitCapture out(kUnit);
  int ierr = 0;
  UPD_HLA_BODY(m.area(), {}, 0.1, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines lines = out.lines();
  // The bridge's two texts (a get without data may leave them blank),
  // indented by five blanks, and no error-stack report.
  ASSERT_EQ(lines.size(), 2U) << ::testing::PrintToString(lines);
  for (const std::string& l : lines) EXPECT_EQ(l.substr(0, 5), "     ");
}

TEST_F(HlaObjectUpdatesJvm, AnExportedBodySendsItsEstimatesOneStepAhead) {
  m.kb(2, 146) = 1;
  // The table is indexed by body number, so the object of body 2 goes into entry 2 and entry 1
  // stays without an object.
  t().table(HobjTable::HOBJ_BODY).allocate(2, 1);
  const int object = own(HlaClass::Body, "barge", {6, 6, 6, 6, 6});
  t().table(HobjTable::HOBJ_BODY)(2) = object;
  const std::array<float, 6> pos = {10.0F, 20.0F, 0.0F, 0.0F, 0.0F, 0.5F};
  for (int k = 0; k < 6; ++k) m.state(2, k + 1) = pos[static_cast<std::size_t>(k)];
  // Array 667 holds six velocities per body. Entries 7 and 12 are the x velocity and the last
  // angular rate of body 2.
  m.f.real(667, 7) = 1.0F;
  m.f.real(667, 12) = 0.1F;
  HlaObjectCounts counts;
  // The estimate looks ahead by this step. The time 0.2 passed to the update is a separate value,
  // which appears in the journal as the time of what is sent.
  counts.DT = 0.1;
  int ierr = 0;
  UPD_HLA_BODY(m.area(), counts, 0.2, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  // Position plus velocity times step: 10.0 + 1.0 * 0.1 = 10.1 and 0.5 + 0.1 * 0.1 = 0.51. The
  // components without velocity stay as they are. The comparison allows 1e-6 because the model
  // stores single precision.
  const std::vector<double> want = {10.1, 20.0, 0.0, 0.0, 0.0, 0.51};
  const std::vector<double> est = sent(object, HlaClass::Body, 4, 6);
  const std::vector<double> vel = sent(object, HlaClass::Body, 2, 6);
  const std::vector<double> est_vel = sent(object, HlaClass::Body, 5, 6);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_NEAR(est[k], want[k], 1e-6) << k;
    EXPECT_DOUBLE_EQ(est_vel[k], vel[k]) << k;
  }
  const Lines journal = hooks.journal();
  // Counts the updates of this object at time 0.2 with type 3 (double) and six values. Five means
  // that all five attributes of the body were sent in one update.
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                          [&](const std::string& l) {
                            return l.rfind("update " + s(object) + " ", 0) == 0 &&
                                   l.find(" 0.2 3 6 ") != std::string::npos;
                          }),
            5);
}

// ---- controllables ----

struct Controllables : HlaObjectUpdatesJvm {
  // Body 2 has two controllables from its one record at word 5 of array
  // 90: unit flag, B = 2, O = 10, type 1.
  void SetUp() override {
    HlaObjectUpdatesJvm::SetUp();
    // A skip in the base set-up returns from that function alone. Without this check the lines
    // below would register objects without a joined federation.
    if (IsSkipped()) return;
    m.kb(1, 132) = 1;
    m.kb(1, 133) = 0;
    m.kb(2, 132) = 5;
    m.kb(2, 133) = 2;
    // With B = 2 and O = 10 the current value lies at 2 + 10 + 11 = 23 and the divisor at 10 + 8 =
    // 18. The second feedback value is real 20 divided by real 18, here 2.0 / 8.0 = 0.25.
    m.f.word(90, 6) = 2;
    m.f.word(90, 7) = 10;
    m.f.word(90, 8) = 1;
    m.f.real(91, 23) = 4.0F;  // current value, B + O + 11
    m.f.real(91, 18) = 8.0F;  // O + 8
    m.f.real(91, 20) = 2.0F;  // O + 10
    // Entries 1 and 2 are both controllables of body 2: this table runs over the controllables,
    // not over the bodies.
    t().table(HobjTable::HOBJ_WINCH).allocate(2, 1);
    for (int k = 1; k <= 2; ++k) {
      objects[k - 1] = own(HlaClass::OneAxisControllable, "winch" + s(k), {1, 2, 128, 4, 2});
      t().table(HobjTable::HOBJ_WINCH)(k) = objects[k - 1];
    }
    hooks.journal();
  }
  std::array<int, 2> objects{};
};

TEST_F(Controllables, TheUnitFlagScalesByTheForceFactor) {
  for (const int flag : {1, 0}) {
    SCOPED_TRACE(flag);
    m.f.word(90, 5) = flag;
    // The pass before has stored a received value here, so the start value is set again for the
    // second flag.
    m.f.real(91, 23) = 4.0F;
    const double F = flag == 1 ? 1000.0 : 1.0;
    // The other federate sets only the first controllable.
    ASSERT_EQ(
        hooks.receive_doubles(objects[0], attr(HlaClass::OneAxisControllable, 1), {5000.0}, 0.0),
        0);
    // The first object's feedback is sent before its received value is stored, which is why 4.0 *
    // F is expected for it and not the new value.
    int ierr = 0;
    UPD_HLA_CONTROLLABLE(m.area(), {}, 0.0, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    // Both share the one current value: the second's feedback already has
    // the value the first received.
    EXPECT_EQ(sent(objects[0], HlaClass::OneAxisControllable, 2, 2),
              (std::vector<double>{4.0 * F, 0.25 * F}));
    // With the flag set, 5000 is stored as 5 and sent back as 5000; without it, 5000 is stored and
    // sent unchanged. The second controllable reports 5000 either way, but the value in the model
    // differs.
    const double stored = 5000.0 / F;
    EXPECT_EQ(sent(objects[1], HlaClass::OneAxisControllable, 2, 2),
              (std::vector<double>{stored * F, 0.25 * F}));
  }
}

// The divisor is tested before anything is sent, so the journal stays empty. The message names the
// place by its index: O + 8 = 18.
TEST_F(Controllables, AZeroDivisorFailsWithoutTheBridgeTexts) {
  m.f.real(91, 18) = 0.0F;
  hooks.journal();
  UnitCapture out(kUnit);
  int ierr = 0;
  UPD_HLA_CONTROLLABLE(m.area(), {}, 0.0, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{" UPD_HLA_CONTROLLABLE: controllable 1 of body 2 has a zero "
                                "feedback divisor (real value 18)"}));
  EXPECT_TRUE(hooks.journal().empty());
}

TEST_F(Controllables, OtherTypesAreSkippedButCounted) {
  // Both controllables share this one record, so changing its type word takes both out of the
  // exchange. Neither sends feedback, and that is no error.
  m.f.word(90, 8) = 2;
  int ierr = 0;
  UPD_HLA_CONTROLLABLE(m.area(), {}, 0.0, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(hooks.journal().empty());
}

// ---- line ends ----

// Coupling element 1 (type 2) from body 1 (end 1) to body 2 (end 2), both
// ends over HLA; connection items 1 on body 1 and 2 on body 2 with points.
struct LineEnds : HlaObjectUpdatesJvm {
  void SetUp() override {
    HlaObjectUpdatesJvm::SetUp();
    if (IsSkipped()) return;
    m.f.word(11, 57) = 1;
    m.f.word(11, 154) = 2;
    m.f.word(11, 25) = 10;  // lists of connected elements from word 11
    m.f.word(11, 58) = 3;
    m.cpl(1, 5) = 2;
    m.cpl(1, 15) = 1;
    m.cpl(1, 16) = 2;
    m.cpl(1, 25) = m.cpl(1, 26) = 1;
    for (int j = 1; j <= 2; ++j) {
      m.item(j, controllable::kBody) = j;
      m.item(j, controllable::kPoint) = 1;
    }
    // One entry per line end, holding the status last sent. An end whose status has not changed
    // since then is not reported again.
    t().HLA_LINEEND_BUF.assign(2, 0);
    t().table(HobjTable::HOBJ_LINEEND).allocate(2, 1);
    t().table(HobjTable::HOBJ_CONNPOINT).allocate(2, 1);
    for (int e = 1; e <= 2; ++e) {
      ends[e - 1] = own(HlaClass::ConnectableLineEnd, "end" + s(e), {1, 1});
      // The first index is the end, the second the coupling element.
      t().table(HobjTable::HOBJ_LINEEND)(e, 1) = ends[e - 1];
      points[e - 1] = own(HlaClass::ConnectionPoint, "point" + s(e), {1});
      t().table(HobjTable::HOBJ_CONNPOINT)(e) = points[e - 1];
    }
    hooks.journal();
  }
  // The other federate asks end E to connect to point object P; one step.
  Lines step(int e, int point) {
    // End 0 means a step without a new request, in which an update can come only from a change in
    // the model itself.
    if (e > 0) {
      EXPECT_EQ(hooks.receive_integers(ends[static_cast<std::size_t>(e - 1)],
                                       attr(HlaClass::ConnectableLineEnd, 1), {point}, 0.0),
                0);
    }
    int ierr = 0;
    UPD_HLA_LINEEND(m.area(), {}, 0.0, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    return hooks.journal();
  }
  std::string status(int object, int value) {
    // An end reports its status in its second attribute, since the first carries the request; a
    // point reports in its first. The dash stands where a timed update shows its time, followed by
    // type 1 (integer), one value and the value itself.
    const int a = t().cls(HlaClass::ConnectableLineEnd).attrs[1];
    const int p = t().cls(HlaClass::ConnectionPoint).attrs[0];
    const bool end = object == ends[0] || object == ends[1];
    return "update " + s(object) + " " + s(end ? a : p) + " - 1 1 " + s(value);
  }
  // Body B's list of connected elements: count (word 75), then entries.
  std::vector<int> list(int b) {
    // Reads the count first and then that many entries from word 11 on, so entries left behind
    // after a release are not seen.
    std::vector<int> v;
    for (int k = 1; k <= m.kb(b, 75); ++k) v.push_back(m.kb(b, 10 + k));
    return v;
  }
  std::array<int, 2> ends{}, points{};
};

TEST_F(LineEnds, AnEndRefusesAPointOnTheBodyAtItsOtherEnd) {
  // End 1 to point 2 on body 2, where end 2 sits: stays free, iStatus 0 sent.
  const Lines j = step(1, points[1]);
  // The buffer already holds 0, yet the 0 is sent: a refused request gets an answer even though
  // the status has not changed.
  EXPECT_EQ(j, (Lines{status(ends[0], 0)}));
  EXPECT_EQ(m.cpl(1, 27), 0);
  EXPECT_EQ(m.cpl(1, 29), 0);
  EXPECT_TRUE(list(2).empty());
}

TEST_F(LineEnds, ConnectReleaseAndReconnect) {
  // A connection is recorded in three places that must agree: words 27 and 29 of the coupling
  // element (status and connection item), the item's coupling and end, and the body's list of
  // connected elements.
  Lines j = step(1, points[0]);
  EXPECT_EQ(j, (Lines{status(ends[0], 1), status(points[0], 1)}));
  EXPECT_EQ(m.cpl(1, 27), 1);
  EXPECT_EQ(m.cpl(1, 29), 1);
  EXPECT_EQ(m.item(1, controllable::kCoupling), 1);
  EXPECT_EQ(m.item(1, controllable::kCouplingEnd), 1);
  EXPECT_EQ(list(1), std::vector<int>{1});
  EXPECT_EQ(t().HLA_LINEEND_BUF[0], 1);
  // No news: nothing sent; once the model marks the end connected (2) the
  // status follows once.
  EXPECT_TRUE(step(0, 0).empty());
  // Stands in for the model, which moves the end from status 1 to 2. The buffer still holds 1, so
  // the difference triggers one update.
  m.cpl(1, 27) = 2;
  EXPECT_EQ(step(0, 0), (Lines{status(ends[0], 2)}));
  EXPECT_TRUE(step(0, 0).empty());
  // Asked again while connected: released first, then connected anew.
  j = step(1, points[0]);
  // The release reports the point first and then the end; the new connection reports the end first
  // and then the point. The order of the four lines is part of the expectation.
  EXPECT_EQ(j, (Lines{status(points[0], 0), status(ends[0], 0), status(ends[0], 1),
                      status(points[0], 1)}));
  // Still one entry: the release must take the element off the list before the new connection adds
  // it, or it would stand there twice.
  EXPECT_EQ(list(1), std::vector<int>{1});
  EXPECT_EQ(m.cpl(1, 29), 1);
  // Released by a point of 0: stays released.
  j = step(1, 0);
  EXPECT_EQ(j, (Lines{status(points[0], 0), status(ends[0], 0)}));
  // A released end has -1 here, while an end that was never connected keeps its 0.
  EXPECT_EQ(m.cpl(1, 29), -1);
  EXPECT_EQ(m.cpl(1, 27), 0);
  EXPECT_EQ(m.item(1, controllable::kCoupling), 0);
  EXPECT_TRUE(list(1).empty());
}

// ---- diffracted waves ----

// Body 1 of motion kind 2 has the field and computes part K = 2 of N = 3
// points (channel identifiers 47, 57, 67 in group 5 at time slot 2).
TEST_F(HlaObjectUpdatesJvm, TheDiffractedWaveSendsItsPositionAndItsPart) {
  // The set-up does not prepare this class, so the record is filled by hand. Its last two
  // attribute names come from DIFFWAVE_ATTR_NAME, called with 1 and 2 for k = 3 and 4. Part 2 is
  // therefore attribute position 5.
  HlaClassRecord& r = t().cls(HlaClass::DiffractedWave);
  int ierr = 0;
  GET_CLASS_HANDLE(kDiffractedWaveClass, r.handle, ierr);
  r.attrs.assign(5, 0);
  r.types = {1, 3, 3, 2, 2};
  for (std::size_t k = 0; k < 5; ++k) {
    std::string name(3, ' ');
    if (k >= 3) DIFFWAVE_ATTR_NAME(static_cast<int>(k) - 2, name);
    const std::string n = k == 0 ? "iInfo" : k == 1 ? "rInfo" : k == 2 ? "position" : name;
    GET_CLASS_ATTR_HANDLE(r.handle, n, r.attrs[k], ierr);
  }
  PUBLISH_CLASS_ATTRS(r.handle, r.attrs, r.types, 5, ierr);
  ASSERT_EQ(ierr, 0);
  t().table(HobjTable::HOBJ_DIFFWAVE).allocate(2, 1);
  const int object = own(HlaClass::DiffractedWave, "wave1", {3, 2, 3, 3, 3});
  t().table(HobjTable::HOBJ_DIFFWAVE)(1) = object;
  t().HLA_DIFFWAVE_BUF.assign(3, -1.0F);
  m.kb(1, 5) = 2;
  m.f.real(684, 1) = 10.0F;
  m.f.real(684, 2) = 20.0F;
  m.f.real(684, 6) = 0.5F;
  // For motion kind 2 the position is taken from array 684. The -99 would spoil the expected
  // coordinates if the state array were read instead.
  m.state(1, 1) = -99.0F;
  const std::array<int, 7> rec = {1, 2, 3, 2, 1, 2, 3};
  for (int k = 0; k < 7; ++k) m.f.word(155, k + 1) = rec[static_cast<std::size_t>(k)];
  m.f.real(156, 3) = 2.0F;
  m.f.real(156, 4) = 1.0F;
  m.f.real(156, 5) = 0.25F;
  // Group 5 of body 1: five channels, 57 twice (the last one counts) and
  // one not asked for.
  m.f.word(657, 8) = 5;
  m.f.word(657, 9) = 5;
  m.f.word(657, 10) = 2;
  m.f.word(651, 9) = 5;
  m.f.word(651, 10) = 1;
  const std::array<int, 5> ids = {47, 57, 99, 67, 57};
  const std::array<float, 5> values = {1.5F, -1.0F, 8.0F, 2.5F, 3.25F};
  // Each channel has two time slots side by side: channel c has slot 1 at 2c + 1 and slot 2 at 2c
  // + 2. The 100 in slot 1 would show up if the wrong slot were read.
  for (int c = 0; c < 5; ++c) {
    m.f.word(652, c + 1) = ids[static_cast<std::size_t>(c)];
    m.f.real(660, 2 * c + 2) = values[static_cast<std::size_t>(c)];
    m.f.real(660, 2 * c + 1) = 100.0F;  // slot 1
  }
  hooks.journal();
  ierr = 7;
  UPD_HLA_DIFFWAVE(m.area(), {}, 2, 0.3, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  // The heading 0.5 plus the offset angle 0.25. The offset (2, 1) is turned by this angle and
  // added to (10, 20), which gives about (10.782, 22.095).
  const double psi = 0.75;
  const std::vector<double> at = sent(object, HlaClass::DiffractedWave, 3, 3);
  EXPECT_NEAR(at[0], 10.0 + 2.0 * std::cos(psi) - std::sin(psi), 1e-6);
  EXPECT_NEAR(at[1], 20.0 + 2.0 * std::sin(psi) + std::cos(psi), 1e-6);
  EXPECT_NEAR(at[2], psi, 1e-7);
  std::vector<float> z(3, 0.0F);
  GET_FLOAT_ATTRIBUTE(object, attr(HlaClass::DiffractedWave, 5), z, ierr);
  // The values follow the order of the identifiers asked for, not that of the channels: 47 gives
  // 1.5, 57 its later value 3.25, and 67 gives 2.5. Channel 99 is left out.
  EXPECT_EQ(z, (std::vector<float>{1.5F, 3.25F, 2.5F}));
  // The same as a read of the three identifiers through GATHRV.
  std::vector<float> direct(3, 0.0F);
  const std::vector<std::int32_t> asked = {47, 57, 67};
  channel_values(body_model_channels(m.area(), 2), 2, direct, 3, asked, 5, 1, kUnit);
  EXPECT_EQ(z, direct);
  const Lines journal = hooks.journal();
  // A step sends just the position and the part computed here. The two info attributes and the
  // other part are not sent.
  ASSERT_EQ(journal.size(), 2U);
  EXPECT_EQ(journal[1], "update " + s(object) + " " + s(attr(HlaClass::DiffractedWave, 5)) +
                            " 0.3 2 3 1.5 3.25 2.5");
}

TEST_F(HlaObjectUpdatesJvm, APartWithoutChannelsFailsAtLabel2000) {
  t().table(HobjTable::HOBJ_DIFFWAVE).allocate(2, 1);
  t().table(HobjTable::HOBJ_DIFFWAVE)(1) = 5;
  t().HLA_DIFFWAVE_BUF.assign(3, 0.0F);
  // Unlike the test above, no channel group, identifiers or values are filled in, so the part has
  // nothing to be read from.
  const std::array<int, 7> rec = {0, 2, 3, 2, 1, 1, 3};
  for (int k = 0; k < 7; ++k) m.f.word(155, k + 1) = rec[static_cast<std::size_t>(k)];
  UnitCapture out(kUnit);
  int ierr = 0;
  UPD_HLA_DIFFWAVE(m.area(), {}, 1, 0.0, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(contains(out.lines(), " *** ERROR RETURN FROM ROUTINE - UPD_HLA_DIFFWAVE"));
  EXPECT_TRUE(contains(out.lines(), " *** AT OR NEAR LABEL 2000, IERR =   -1   ***"));
}

// ---- controllable connections ----

TEST_F(HlaObjectUpdatesJvm, ConnectionsTakePositionAndVelocityIntoTheirColumns) {
  m.f.word(11, 154) = 2;
  m.item(2, controllable::kPrescribed) = 1;
  m.item(1, controllable::kPrescribed) = 0;
  // The -1 marks what the update leaves alone. Each item owns six consecutive values, so item 2
  // fills entries 7 to 12, and the first six must still be -1 because item 1 is not prescribed.
  t().HLA_CONN_POS.assign(12, -1.0);
  t().HLA_CONN_VEL.assign(12, -1.0);
  t().table(HobjTable::HOBJ_CONNECTION).allocate(2, 1);
  const int object = own(HlaClass::ControllableConnection, "hook", {2, 6, 6});
  t().table(HobjTable::HOBJ_CONNECTION)(2) = object;
  int ierr = 0;
  ASSERT_EQ(hooks.receive_doubles(object, attr(HlaClass::ControllableConnection, 2),
                                  {1, 2, 3, 4, 5, 6}, 0.0),
            0);
  ASSERT_EQ(hooks.receive_doubles(object, attr(HlaClass::ControllableConnection, 3),
                                  {-1, -2, -3, -4, -5, -6}, 0.0),
            0);
  UPD_HLA_CONNECTION(m.area(), {}, 0.0, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(t().HLA_CONN_POS, (std::vector<double>{-1, -1, -1, -1, -1, -1, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(t().HLA_CONN_VEL,
            (std::vector<double>{-1, -1, -1, -1, -1, -1, -1, -2, -3, -4, -5, -6}));
}

// ---- the coupled step ----

// Three coupled steps through the step's driver: at the start of each the
// controllable, after it the imported body 1, the exported body 2 and the
// time advance.
TEST_F(HlaObjectUpdatesJvm, TheCoupledStepDriverRunsSeveralSteps) {
  m.f.word(11, 138) = 1;
  m.kb(1, 150) = 2;
  m.f.text(13, 736, "ship", 30);
  const int ship = hooks.discover("ship", t().cls(HlaClass::Body).handle);
  m.kb(2, 146) = 1;
  t().table(HobjTable::HOBJ_BODY).allocate(2, 1);
  const int barge = own(HlaClass::Body, "barge", {6, 6, 6, 6, 6});
  t().table(HobjTable::HOBJ_BODY)(2) = barge;
  m.kb(2, 132) = 1;
  m.kb(2, 133) = 1;
  m.f.word(90, 1) = 1;
  m.f.word(90, 3) = 0;
  m.f.word(90, 4) = 1;
  // The divisor has to be nonzero, or the controllable update would stop the step with an error.
  m.f.real(91, 8) = 2.0F;  // O + 8 with O = 0
  t().table(HobjTable::HOBJ_WINCH).allocate(1, 1);
  const int winch = own(HlaClass::OneAxisControllable, "winch", {1, 2, 128, 4, 2});
  t().table(HobjTable::HOBJ_WINCH)(1) = winch;
  m.f.real(667, 7) = 1.0F;  // barge moves along x at 1
  hooks.journal();
  const CoupledStepServices services = coupled_step_services();
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const double x = n;
    ASSERT_EQ(
        hooks.receive_doubles(winch, attr(HlaClass::OneAxisControllable, 1), {1000.0 * n}, 0.0), 0);
    ASSERT_EQ(hooks.receive_doubles(ship, attr(HlaClass::Body, 1), {x, 0, 0, 0, 0, 0}, 0.0), 0);
    ASSERT_EQ(hooks.receive_doubles(ship, attr(HlaClass::Body, 2), {1, 0, 0, 0, 0, 0}, 0.0), 0);
    int ierr = 0;
    coupled_hla_updates(n, 0.1F, m.area(), 1, 1, services, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(m.f.real(91, 11), static_cast<float>(n));  // B + O + 11, value / 1000
    // Plays the part of the motion calculation between the two calls: the barge moves 0.1 per
    // step. The second call must run after this to send the new position.
    m.state(2, 1) = static_cast<float>(0.1 * n);
    coupled_hla_updates(n, 0.1F, m.area(), 1, 2, services, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(m.state(1, 1), static_cast<float>(x));
    const Lines journal = hooks.journal();
    // Written out as text because 0.1 * 3 is not exactly 0.3 in double precision.
    const std::string time = n == 1 ? "0.1" : n == 2 ? "0.2" : "0.3";
    EXPECT_TRUE(contains(journal, "advance " + time)) << ::testing::PrintToString(journal);
    // The comparison is exact, so it repeats the arithmetic: the position is rounded to single
    // precision, as the model stores it, and the advance 1.0 * 0.1 is added in double.
    EXPECT_EQ(sent(barge, HlaClass::Body, 4, 6)[0], static_cast<float>(0.1 * n) + 0.1);
  }
}

// ---- pipe route ----

TEST_F(HlaObjectUpdatesJvm, WithoutRoutePointsThePipeRouteIsLeftAlone) {
  t().HLA_NPIPE = 0;
  t().HOBJ_PIPEROUTE = 0;
  int ierr = 7;
  UPD_HLA_PIPEROUTE(m.area(), {}, 0.0, kUnit, ierr);
  // The 7 survives because the routine returns before it sets ierr. A caller cannot take ierr as a
  // result when there are no route points.
  EXPECT_EQ(ierr, 7);
  EXPECT_TRUE(hooks.journal().empty());
}

TEST_F(HlaObjectUpdatesJvm, ThePipeRouteTakesIncrementsAndSendsPlanPositions) {
  t().HLA_NPIPE = 2;
  t().HLA_PIPE_BODY = {1, 2};
  t().HLA_PIPE_XY.assign(4, 0.0);
  t().HLA_PIPE_ZINC.assign(8, 0.0);
  t().HLA_PIPE_INFO = {2, 2, 1};
  t().HOBJ_PIPEROUTE = own(HlaClass::ActivePipeRoute, "tendra_soil", {3, 4, 8, 1});
  // Word 70 gives the base of each body's place in array 21, and the increment goes 11 further: 10
  // + 11 = 21 and 40 + 11 = 51.
  m.kb(1, 70) = 10;
  m.kb(2, 70) = 40;
  m.state(1, 1) = 1.5F;
  m.state(1, 2) = -2.0F;
  m.state(2, 1) = 3.0F;
  m.state(2, 2) = 4.25F;
  const int object = t().HOBJ_PIPEROUTE;
  hooks.journal();
  ASSERT_EQ(hooks.receive_doubles(object, attr(HlaClass::ActivePipeRoute, 3),
                                  {0.5, -0.75, 0, 0, 0, 0, 0, 0}, 0.0),
            0);
  int ierr = 7;
  UPD_HLA_PIPEROUTE(m.area(), {}, 0.0, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(m.f.real(21, 21), 0.5F);
  EXPECT_FLOAT_EQ(m.f.real(21, 51), -0.75F);
  const std::string o = s(object);
  EXPECT_EQ(hooks.journal(),
            (Lines{"update " + o + " " + s(attr(HlaClass::ActivePipeRoute, 1)) + " - 1 3 2 2 2",
                   "update " + o + " " + s(attr(HlaClass::ActivePipeRoute, 2)) +
                       " - 3 4 1.5 -2.0 3.0 4.25"}));
  // Not updated again: the increments stay, the counter goes on.
  m.f.real(21, 21) = 9.0F;
  UPD_HLA_PIPEROUTE(m.area(), {}, 0.0, kUnit, ierr);
  EXPECT_FLOAT_EQ(m.f.real(21, 21), 9.0F);
  EXPECT_TRUE(
      contains(hooks.journal(),
               "update " + o + " " + s(attr(HlaClass::ActivePipeRoute, 1)) + " - 1 3 2 2 3"));
}

}  // namespace
}  // namespace tendra::test::hla_object_updates_jvm_test
