// The wave responses of the export and the visualisation with evaluators
// that record what they are given: the amplitudes advanced to t and back
// after each body, the fixed points, the sample points along body point
// records, the heading-relative directions, the force groups in their order
// with the element bookkeeping of group 5, and the failures.
#include "coupling/per_step/wave_responses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::test::wave_responses_test {
namespace {

using Lines = std::vector<std::string>;
using Ids = std::vector<std::int32_t>;
constexpr int kPrint = 86;
constexpr int kGroups = 31;
constexpr int kSlots = 3;
constexpr int kSlot = 2;
constexpr float kPi = std::numbers::pi_v<float>;

// Channel tables of nb bodies and the origin, filled group by group.
class Channels {
 public:
  explicit Channels(int nb) : items_(nb + 1) {
    kinds_.assign(static_cast<std::size_t>(kGroups * items_), 0);
    modes_.assign(static_cast<std::size_t>(2 * kGroups * items_), 0);
    directory_.assign(static_cast<std::size_t>(2 * kGroups * items_), 0);
  }
  // The group of the item gets channels of these identifiers and kind 2.
  void add(int item, int group, const Ids& ids, int kind = 2) {
    const std::size_t e = static_cast<std::size_t>((item - 1) * kGroups + group - 1);
    kinds_[e] = kind;
    directory_[2 * e] = static_cast<int>(ids.size());
    directory_[2 * e + 1] = static_cast<int>(ids_.size()) + 1;
    ids_.insert(ids_.end(), ids.begin(), ids.end());
    values_.resize(ids_.size() * kSlots, -99.0F);
  }
  void mode(int item, int group, int value) {
    modes_[static_cast<std::size_t>(2 * ((item - 1) * kGroups + group - 1))] = value;
  }
  // Value of channel c (from 1) at the current slot.
  float value(int c) const {
    return values_[static_cast<std::size_t>((c - 1) * kSlots + kSlot - 1)];
  }
  CouplingChannels table() {
    CouplingChannels c;
    c.NGRP = kGroups;
    c.NSLOT = kSlots;
    c.SLOT = kSlot;
    c.kinds = kinds_;
    c.modes = modes_;
    c.directory = directory_;
    c.ids = ids_;
    c.values = values_;
    return c;
  }

 private:
  int items_;
  std::vector<std::int32_t> kinds_, modes_, directory_, ids_;
  std::vector<float> values_;
};

// One component set of NF frequencies and ND directions.
struct Components {
  std::vector<float> omegas;
  std::vector<std::complex<float>> start, work, reference;
  std::vector<float> directions;

  Components(std::vector<float> w, std::vector<std::complex<float>> a, std::vector<float> dirs)
      : omegas(std::move(w)),
        start(std::move(a)),
        work(start.size()),
        reference(start.size()),
        directions(std::move(dirs)) {}
  WaveComponentSet set(int nd) {
    WaveComponentSet s;
    s.NFREQ = static_cast<int>(omegas.size());
    s.NDIR = nd;
    s.OMEGAS = omegas;
    s.START = start;
    s.WORK = work;
    s.REFERENCE = reference;
    s.DIRECTIONS = directions;
    return s;
  }
};

// What the evaluators saw, one line per call.
struct Recorder {
  Lines calls;
  std::string failing;  // "point" or "force <group>"
  WaveComponentSet* seen = nullptr;
  std::vector<std::vector<float>> directions;
  std::vector<std::vector<std::complex<float>>> amplitudes;

  WaveEvaluators evaluators() {
    WaveEvaluators e;
    // Motion value k is x + 10 k, y + 100 k with the identifier, the
    // elevation z - identifier.
    e.point = [this](float x, float y, float z, std::span<const std::int32_t> el,
                     std::span<const std::int32_t> va, const std::array<bool, 4>& f,
                     std::span<float> vel, std::span<float> vva, int& ierr) {
      char line[160];
      std::snprintf(line, sizeof line, "point %.4f %.4f %.4f el %zu va %zu flags %d%d%d%d", x, y, z,
                    el.size(), va.size(), f[0], f[1], f[2], f[3]);
      calls.emplace_back(line);
      for (std::size_t k = 0; k < vel.size(); ++k) vel[k] = z - static_cast<float>(el[k]);
      for (std::size_t k = 0; k < vva.size(); ++k)
        vva[k] = x + 10.0F * static_cast<float>(k) + 1000.0F * static_cast<float>(va[k]);
      ierr = failing == "point" ? -1 : 0;
    };
    e.force = [this](int group, int kind, int body, int element, int first, int count,
                     std::span<const std::int32_t> ids, int extra, int& ierr) {
      std::string line = "force " + std::to_string(group) + " kind " + std::to_string(kind) +
                         " body " + std::to_string(body) + " element " + std::to_string(element) +
                         " channels " + std::to_string(first) + "+" + std::to_string(count) +
                         " ids";
      for (std::size_t k = 0; k < std::min<std::size_t>(ids.size(), 3); ++k)
        line += " " + std::to_string(ids[k]);
      line += " extra " + std::to_string(extra);
      calls.push_back(line);
      if (seen != nullptr) {
        directions.emplace_back(seen->DIRECTIONS.begin(), seen->DIRECTIONS.end());
        amplitudes.emplace_back(seen->WORK.begin(), seen->WORK.end());
      }
      ierr = failing == "force " + std::to_string(group) ? -1 : 0;
    };
    e.shift = [this](float x, float y, int& ierr) {
      char line[80];
      std::snprintf(line, sizeof line, "shift %.2f %.2f", x, y);
      calls.emplace_back(line);
      if (seen != nullptr)
        for (std::complex<float>& a : seen->WORK) a *= 2.0F;
      ierr = failing == "shift" ? 1 : 0;
    };
    return e;
  }
};

std::vector<float> state_of(std::vector<std::array<float, 6>> bodies) {
  std::vector<float> s;
  for (const auto& b : bodies) {
    s.insert(s.end(), b.begin(), b.end());
    s.insert(s.end(), 6, 0.0F);
  }
  return s;
}

TEST(WaveResponses, AmplitudesTurnWithTheirFrequencyAndComeBackAfterEachBody) {
  // Two frequencies of two directions; at t = 2 pi / omega1 the first
  // frequency's amplitudes are back at their start.
  Components c({0.5F, 1.25F}, {{1.0F, 0.5F}, {-0.25F, 2.0F}, {0.75F, -1.0F}, {0.0F, 1.0F}},
               {0.1F, 0.2F});
  Channels ch(1);
  ch.add(1, 12, {1, 2, 3});
  Recorder rec;
  WaveResponseModel m;
  m.channels = ch.table();
  m.NBODY = 1;
  const std::vector<float> state = state_of({{3.0F, 4.0F, 0.0F, 0.0F, 0.0F, 0.0F}});
  m.STATE = state;
  m.points.resize(1);
  m.elements = {0};
  m.sets = {c.set(2)};
  m.SPECTRAL_SET = 1;
  m.NWSTD1 = 2;
  rec.seen = &m.sets[0];
  m.evaluators = rec.evaluators();
  int ierr = 0;
  const float t = 2.0F * kPi / 0.5F;
  WTDRES(m, t, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_NEAR(c.reference[k].real(), c.start[k].real(), 2e-6F);
    EXPECT_NEAR(c.reference[k].imag(), c.start[k].imag(), 2e-6F);
  }
  for (std::size_t k = 2; k < 4; ++k) {
    const std::complex<float> want = c.start[k] * std::polar(1.0F, 1.25F * t);
    EXPECT_NEAR(std::abs(c.reference[k] - want), 0.0F, 1e-5F);
  }
  // The force evaluator saw the shifted amplitudes; the next body and the
  // caller see them unshifted again.
  ASSERT_EQ(rec.amplitudes.size(), 1U);
  EXPECT_EQ(rec.amplitudes[0][3], 2.0F * c.reference[3]);
  EXPECT_EQ(c.work, c.reference);
  EXPECT_EQ(rec.calls, (Lines{"shift 3.00 4.00",
                              "force 12 kind 1 body 1 element 0 channels 1+3 ids 1 2 3 extra 0"}));

  // At t = 0 nothing turns.
  WTDRES(m, 0.0F, kPrint, ierr);
  EXPECT_EQ(c.reference, c.start);
}

TEST(WaveResponses, FixedPointsAreTheBodiesAndTheOriginWithTheirFlags) {
  Channels ch(1);
  ch.add(1, 2, {0, 3});      // total and one component's elevation
  ch.add(1, 3, {1, 2, 31});  // summed motion and component 3's
  ch.add(2, 2, {0});         // the origin: total elevation only
  ch.add(2, 3, {}, 0);
  Recorder rec;
  WaveResponseModel m;
  m.channels = ch.table();
  m.NBODY = 1;
  const std::vector<float> state = state_of({{5.0F, 6.0F, -2.0F, 0.0F, 0.0F, 0.0F}});
  m.STATE = state;
  m.points.resize(1);
  m.elements = {0};
  m.EXPLICIT_SET = 1;
  m.evaluators = rec.evaluators();
  int ierr = 0;
  WTDRES(m, 1.0F, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(rec.calls[0], "point 5.0000 6.0000 -2.0000 el 2 va 3 flags 1111");
  EXPECT_EQ(rec.calls[1], "point 0.0000 0.0000 0.0000 el 1 va 0 flags 1000");
  EXPECT_EQ(ch.value(1), -2.0F);
  EXPECT_EQ(ch.value(2), -5.0F);
  EXPECT_EQ(ch.value(3), 5.0F + 1000.0F);
  EXPECT_EQ(ch.value(4), 5.0F + 10.0F + 2000.0F);
  EXPECT_EQ(ch.value(5), 5.0F + 20.0F + 31000.0F);
  EXPECT_EQ(ch.value(6), 0.0F);

  // No bodies: the origin alone.
  Channels alone(0);
  alone.add(1, 2, {0});
  Recorder r0;
  WaveResponseModel m0;
  m0.channels = alone.table();
  m0.EXPLICIT_SET = 1;
  m0.evaluators = r0.evaluators();
  WTDRES(m0, 1.0F, kPrint, ierr);
  EXPECT_EQ(r0.calls, Lines{"point 0.0000 0.0000 0.0000 el 1 va 0 flags 1000"});
}

TEST(WaveResponses, BodyPointsAreSampledAtTheMidpointsOfEqualParts) {
  // Point 1 (N 4, T 1): samples at 1/8, 3/8, 5/8, 7/8 with 3 motion and 1
  // elevation channel; point 2 (N 4, T 3): two, at 1/8 and 7/8; point 3
  // (N 0, T 2): one at end 1 with 6 motion channels. The body sits at
  // (100, 0, 0) turned by pi/2, so body x is global y.
  Ids ids;
  for (int s = 0; s < 6; ++s) ids.insert(ids.end(), {1, 2, 3, 0});
  ids.insert(ids.end(), {1, 2, 3, 4, 5, 6, 0});
  Channels ch(1);
  ch.add(1, 4, ids);
  std::vector<std::int32_t> ints(24, 0);
  std::vector<float> reals(60, 0.0F);
  const auto point = [&](int p, int n, int t, std::array<float, 6> ends) {
    ints[static_cast<std::size_t>(8 * p)] = n;
    ints[static_cast<std::size_t>(8 * p + 5)] = t;
    std::copy(ends.begin(), ends.end(), reals.begin() + 20 * p);
  };
  point(0, 4, 1, {0.0F, 0.0F, -1.0F, 8.0F, 0.0F, -1.0F});
  point(1, 4, 3, {0.0F, 0.0F, -2.0F, 8.0F, 0.0F, -2.0F});
  point(2, 0, 2, {1.0F, 0.0F, -3.0F, 9.0F, 9.0F, 9.0F});
  Recorder rec;
  WaveResponseModel m;
  m.channels = ch.table();
  m.NBODY = 1;
  const std::vector<float> state = state_of({{100.0F, 0.0F, 0.0F, 0.0F, 0.0F, kPi / 2}});
  m.STATE = state;
  m.points = {BodyPointRecords{3, ints, reals}};
  m.elements = {0};
  m.EXPLICIT_SET = 1;
  m.evaluators = rec.evaluators();
  int ierr = 0;
  WTDRES(m, 1.0F, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(rec.calls,
            (Lines{"point 100.0000 1.0000 -1.0000 el 1 va 3 flags 1010",
                   "point 100.0000 3.0000 -1.0000 el 1 va 3 flags 1010",
                   "point 100.0000 5.0000 -1.0000 el 1 va 3 flags 1010",
                   "point 100.0000 7.0000 -1.0000 el 1 va 3 flags 1010",
                   "point 100.0000 1.0000 -2.0000 el 1 va 3 flags 1010",
                   "point 100.0000 7.0000 -2.0000 el 1 va 3 flags 1010",
                   "point 100.0000 1.0000 -3.0000 el 1 va 6 flags 1010", "shift 100.00 0.00"}));
  // Motion values in channel order, then the elevation, sample by sample.
  EXPECT_NEAR(ch.value(1), 100.0F + 1000.0F, 1e-3F);
  EXPECT_NEAR(ch.value(3), 100.0F + 20.0F + 3000.0F, 1e-3F);
  EXPECT_EQ(ch.value(4), -1.0F);
  EXPECT_EQ(ch.value(24), -2.0F);
  EXPECT_NEAR(ch.value(30), 100.0F + 50.0F + 6000.0F, 1e-3F);
  EXPECT_EQ(ch.value(31), -3.0F);
}

TEST(WaveResponses, ForcesSeeShiftedComponentsRelativeToTheHeading) {
  // Visualisation: one component of direction pi/2 and wave numbers
  // (0.1, 0.2); body 1 at (10, 5) heads 3 pi/2, so it sees the direction pi
  // and the amplitude times exp(-i (10 0.1 + 5 0.2)).
  Components c({0.8F}, {{1.0F, 0.0F}}, {kPi / 2});
  const std::vector<float> kx = {0.1F}, ky = {0.2F};
  Channels ch(1);
  ch.add(1, 31, {1});
  Recorder rec;
  WaveResponseModel m;
  m.channels = ch.table();
  m.NBODY = 1;
  const std::vector<float> state = state_of({{10.0F, 5.0F, 0.0F, 0.0F, 0.0F, 3 * kPi / 2}});
  m.STATE = state;
  m.points.resize(1);
  m.elements = {0};
  m.sets = {c.set(1)};
  m.KX = kx;
  m.KY = ky;
  rec.seen = &m.sets[0];
  m.evaluators = rec.evaluators();
  int ierr = 0;
  const float t = 0.75F;
  WTDVIS(m, t, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(rec.directions.size(), 1U);
  EXPECT_NEAR(rec.directions[0][0], kPi, 1e-6F);
  const std::complex<float> want = std::polar(1.0F, 0.8F * t) * std::polar(1.0F, -2.0F);
  EXPECT_NEAR(std::abs(rec.amplitudes[0][0] - want), 0.0F, 1e-6F);
  EXPECT_NEAR(c.directions[0], kPi / 2, 1e-6F);
  EXPECT_EQ(c.work[0], c.reference[0]);
}

TEST(WaveResponses, ForceGroupsGoInTheirOrderWithTheirKinds) {
  Channels ch(2);
  ch.add(1, 28, {7});
  ch.mode(1, 28, 2);
  ch.add(1, 17, {6});  // mode not 2: left out
  ch.add(1, 31, {5});
  ch.add(1, 12, {4});
  ch.add(1, 5, {11, 12, 13, 14, 15, 16});
  ch.add(2, 17, {8});
  ch.mode(2, 17, 2);
  ch.add(2, 12, {9}, 1);  // kind 1: not here
  Recorder rec;
  WaveResponseModel m;
  m.channels = ch.table();
  m.NBODY = 2;
  const std::vector<float> state(24, 0.0F);
  m.STATE = state;
  m.points.resize(2);
  m.elements = {1, 0};
  m.EXPLICIT_SET = 2;
  m.evaluators = rec.evaluators();
  int ierr = 0;
  WTDRES(m, 1.0F, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(rec.calls,
            (Lines{"shift 0.00 0.00",
                   "force 5 kind 1 body 1 element 1 channels 5+3 ids 11 12 13 extra 14",
                   "force 5 kind 1 body 1 element 1 channels 8+3 ids 15 16 0 extra 0",
                   "force 12 kind 1 body 1 element 0 channels 4+1 ids 4 extra 0",
                   "force 31 kind 1 body 1 element 0 channels 3+1 ids 5 extra 0",
                   "force 28 kind 3 body 1 element 0 channels 1+1 ids 7 extra 0", "shift 0.00 0.00",
                   "force 17 kind 2 body 2 element 0 channels 11+1 ids 8 extra 0"}));
}

TEST(WaveResponses, ElementCallsCountTheChannelsOfTheFirstClass) {
  struct Case {
    Ids ids;
    int pos, first, second;
  };
  const Case cases[] = {
      {{11, 12, 13, 14, 15, 16}, 1, 3, 3},            // seventh past the end reads 0
      {{11, 12, 13, 14, 15, 16, 17}, 1, 4, 3},        // seventh of the same class
      {{11, 12, 13, 14, 15, 16, 21}, 1, 3, 2},        // seventh of another class
      {{11, 21, 31, 14, 15, 16, 41}, 1, 1, 0},        // no second call
      {{99, 11, 12, 23, 1, 2, 3, 4, 5, 6}, 2, 2, 1},  // from position 2
  };
  for (const Case& c : cases) {
    const ElementCalls e = element_calls(c.ids, c.pos);
    EXPECT_EQ(e.first_count, c.first);
    EXPECT_EQ(e.second_count, c.second);
    EXPECT_EQ(e.first_ids[0], c.ids[static_cast<std::size_t>(c.pos - 1)]);
  }
}

TEST(WaveResponses, FailuresReportTheirLinesAndUndoTheBodysChanges) {
  const Lines report_8000 = {"", " *** ERROR RETURN FROM ROUTINE - WTDRES",
                             " *** AT OR NEAR LABEL 8000, IERR =   -1   ***", ""};
  Components c({1.0F}, {{1.0F, 0.0F}}, {0.5F});
  const std::vector<float> state = state_of({{1.0F, 2.0F, 0.0F, 0.0F, 0.0F, 1.0F}});
  struct Case {
    const char* what;
    std::string failing;
    int spectral, explicit_set, nwstd1, elements;
    Lines lines;
  };
  const Case cases[] = {
      {"a failing force", "force 12", 0, 1, 0, 0, report_8000},
      {"a failing shift", "shift", 0, 1, 0, 0, report_8000},
      {"an element past the group's end", "", 0, 1, 0, 2, report_8000},
      {"no wind-sea frequencies",
       "",
       1,
       0,
       0,
       0,
       {"", "       NWSTD1=     0 No. of frequencies of wind sea ", "", "       must  be > 0 ", "",
        " *** ERROR RETURN FROM ROUTINE - WTDRES", " *** AT OR NEAR LABEL 8010, IERR =   -1   ***",
        ""}},
      {"both sets named",
       "",
       3,
       2,
       5,
       0,
       {"     WTDRES: both the explicit wave component set    2 and the spectral wave set    3 "
        "are named",
        "", " *** ERROR RETURN FROM ROUTINE - WTDRES",
        " *** AT OR NEAR LABEL 8020, IERR =   -1   ***", ""}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Channels ch(1);
    ch.add(1, 5, {11, 12, 13, 14, 15, 16});
    ch.add(1, 12, {1});
    ch.add(1, 31, {2});
    Recorder rec;
    rec.failing = k.failing;
    WaveResponseModel m;
    m.channels = ch.table();
    m.NBODY = 1;
    m.STATE = state;
    m.points.resize(1);
    m.elements = {k.elements};
    m.sets = {c.set(1)};
    m.SPECTRAL_SET = k.spectral;
    m.EXPLICIT_SET = k.explicit_set;
    m.NWSTD1 = k.nwstd1;
    rec.seen = &m.sets[0];
    m.evaluators = rec.evaluators();
    UnitCapture print(kPrint);
    int ierr = 0;
    WTDRES(m, 0.5F, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(print.lines(), k.lines);
    EXPECT_FALSE(rec.calls.size() > 0 && rec.calls.back().rfind("force 31", 0) == 0);
    EXPECT_NEAR(c.directions[0], 0.5F, 1e-6F);
    EXPECT_EQ(c.work, c.reference);
  }

  // The visualisation without components evaluates nothing.
  Recorder rec;
  WaveResponseModel m;
  Channels ch(0);
  ch.add(1, 2, {0});
  m.channels = ch.table();
  m.evaluators = rec.evaluators();
  UnitCapture print(kPrint);
  int ierr = 0;
  WTDVIS(m, 0.5F, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(print.lines(),
            (Lines{"", "       NCA =     0 No. of frequencies of waves ", "",
                   "       must  be > 0 ", "", " *** ERROR RETURN FROM ROUTINE - WTDVIS",
                   " *** AT OR NEAR LABEL 8100, IERR =   -1   ***", ""}));
}

}  // namespace
}  // namespace tendra::test::wave_responses_test
