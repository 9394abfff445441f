// The wave responses over the body model's arrays with the sea's own
// evaluators: fixed-point and body-point channels against the linear-wave
// closed forms, force channels against the force evaluators called directly
// with the components shifted to the body and turned to its heading, for a
// spectral and a regular sea; the visualisation's components; the failures.
#include "coupling/per_step/body_wave_responses.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <span>
#include <functional>
#include <string>
#include <vector>

#include "base/angles.h"
#include "base/tests/unit_capture.h"
#include "bodies/coupling_file_writer.h"
#include "coupling/body_model_coupling.h"
#include "coupling/per_step/body_model_arrays.h"
#include "coupling/tests/wave_sea_fixture.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"

namespace tendra::test::body_wave_responses_test {
namespace {

using namespace wave_sea;
using Lines = std::vector<std::string>;
// The print unit given to the routines under test; UnitCapture opens on the same number, so the
// two must agree for the failure test to see the messages.
constexpr int kPrint = 87;
// Must reach the highest group number that the layouts add, which is the drift group 17.
constexpr int kGroups = 17;
// Each channel holds kSlots consecutive values and the tests use the middle one: channel 1 is word
// 2 of array 660 and channel 2 is word 5. A wrong stride or slot therefore reads another word.
constexpr int kSlots = 3;
constexpr int kSlot = 2;
// Words per body in array 20. The constructor also stores it in word 27 of array 11, and body 2's
// word w lies at 150 + w.
constexpr int kRecord = 150;

// Position in earth axes and heading in radians. The tests turn body-axis offsets by psi before
// adding x and y.
struct BodyPose {
  float x, y, psi;
};

// Two bodies and the origin with channels of every kind the export fills.
class WaveModel {
 public:
  // Items 1 and 2 of the layout are the bodies; item 3, one past them, is the origin, which has
  // only fixed-point channels.
  WaveModel(const Sea& sea, std::vector<BodyPose> bodies)
      : sea_(sea), bodies_(std::move(bodies)), layout_(2, kGroups, kSlots) {
    // An array has to be placed before its first word is touched: until then its pointer is 0, and
    // word 1 would index one before the work area.
    f_.place(11, 250);
    f_.place(20, 2 * kRecord);
    f_.place(650, 30);
    f_.place(657, 20);
    f_.place(661, 24);
    f_.word(11, 26) = 2;
    f_.word(11, 27) = kRecord;
    for (std::size_t b = 0; b < bodies_.size(); ++b) {
      // Array 661 has twelve words per body, so body 2 starts at word 13: x in 13, y in 14 and the
      // heading in 18. The words left unset stay 0.
      const int s = 12 * static_cast<int>(b);
      f_.real(661, s + 1) = bodies_[b].x;
      f_.real(661, s + 2) = bodies_[b].y;
      f_.real(661, s + 6) = bodies_[b].psi;
    }
    sea_.install(f_);
    // Body 2's one distributed element: two samples from end 1 to end 2.
    f_.place(51, 8);
    // The ends fill words 3 to 8 of array 52, three coordinates for end 1 and then three for end
    // 2, in body axes.
    f_.place(52, 22);
    f_.word(20, kRecord + 82) = 1;
    f_.word(20, kRecord + 83) = 1;
    f_.word(20, kRecord + 84) = 1;
    f_.word(51, 1) = 2;
    f_.word(51, 6) = 1;
    for (int k = 0; k < 6; ++k) f_.real(52, 3 + k) = kEnds[static_cast<std::size_t>(k)];
    layout_.add(1, 2, {0, 1, 3});
    layout_.add(1, 3, {1, 3, 26, 6});
    layout_.add(3, 2, {0, 2});
    layout_.add(3, 3, {4});
    // Four channels per sample, three velocities and then the elevation, so sample 2 begins at
    // channel 5. The test's index 4 * sample + q depends on this order.
    layout_.add(2, 4, {1, 2, 3, 0, 1, 2, 3, 0});
    layout_.add(1, 12, {1, 2, 3});
    layout_.add(2, 12, {1, 2, 6});
    layout_.add(1, 17, {1, 2});
    // Body 2's element: one run of seven channels of class 1, taken in two
    // calls (identifiers 11 to 13 with 14, then 15 to 17).
    layout_.add(2, 5, {11, 12, 13, 14, 15, 16, 17});
    // Pairs with the kind 2 that the test passes to the direct evaluation of group 17; the other
    // force groups are compared with kind 1.
    layout_.mode(1, 17, 2);
    // The layout goes into the work area only after the channels and the mode are complete. Array
    // 660, which value() reads, is not placed by this constructor itself, so no value can be read
    // before this call.
    layout_.install(f_);
    wave_force_tables().reset();
    // The keys are body, group and element; element 0 stands for a group that has no distributed
    // element. Body 2's element 1 has its own table under {2, 5, 1}.
    wave_force_tables().tables[{1, 12, 0}] = force_table();
    wave_force_tables().tables[{2, 12, 0}] = force_table(0.5F);
    wave_force_tables().tables[{1, 17, 0}] = force_table(0.25F);
    wave_force_tables().tables[{2, 5, 1}] = force_table(0.75F);
  }
  // The tables are global and not owned by a model, so destroying one model also empties them for
  // any other that is still alive. Calls that need tables must come before that, or after another
  // model is built.
  ~WaveModel() { wave_force_tables().reset(); }

  float value(int item, int group, int k) {
    // Both first() and k count from 1. With first() = 4 and k = 2 the channel is number 5, and its
    // value is word (4 + 2 - 2) * 3 + 2 = 14.
    return f_.real(660, (layout_.first(item, group) + k - 2) * kSlots + kSlot);
  }
  std::int32_t id(int item, int group, int k) const {
    return layout_.id(layout_.first(item, group) + k - 1);
  }
  BodyModelArea area() { return f_.area(); }
  BodyModelFixture& fixture() { return f_; }
  const ChannelLayout& layout() const { return layout_; }

  // Body 2's element ends in body axes.
  static constexpr std::array<float, 6> kEnds = {4.0F, 1.0F, -2.0F, -6.0F, 3.0F, -10.0F};

 private:
  Sea sea_;
  std::vector<BodyPose> bodies_;
  BodyModelFixture f_;
  ChannelLayout layout_;
};

TEST(BodyWaveResponses, ChannelsCarryTheSeaAtEachPointAndTheForcesOfTheTurnedShiftedComponents) {
  Sea spectral;
  Sea regular;
  regular.regular = true;
  // The second heading lies beyond pi, so the sine and the cosine are both negative and a sign
  // error in the turning shows up.
  const std::vector<BodyPose> poses = {{12.0F, -5.0F, 0.8F}, {-20.0F, 7.5F, 4.2F}};
  for (const Sea& sea : {spectral, regular}) {
    SCOPED_TRACE(sea.regular ? "regular" : "spectral");
    WaveModel m(sea, poses);
    const double t = 3.7;
    int ierr = 0;
    WTDRES(m.area(), static_cast<float>(t), kSlot, kPrint, ierr);
    ASSERT_EQ(ierr, 0);

    // Fixed points: body 1 and the origin.
    struct Point {
      int item;
      double x, y;
    };
    for (const Point& p : {Point{1, 12.0, -5.0}, Point{3, 0.0, 0.0}}) {
      SCOPED_TRACE(p.item);
      // The counts repeat the lists of the layout: three elevations and four motions for body 1,
      // two and one for the origin. They have to change together with the add() calls.
      const int n2 = p.item == 1 ? 3 : 2, n3 = p.item == 1 ? 4 : 1;
      for (int k = 1; k <= n2; ++k)
        EXPECT_NEAR(m.value(p.item, 2, k), elevation(sea, t, p.x, p.y, m.id(p.item, 2, k)), 2e-4)
            << "elevation identifier " << m.id(p.item, 2, k);
      // The quantity checked is the channel's position k, not its identifier. Only the
      // identifier's tens go into the closed form: 26 gives 2, while 1, 3, 4 and 6 give 0.
      for (int k = 1; k <= n3; ++k)
        EXPECT_NEAR(m.value(p.item, 3, k),
                    motion(sea, t, p.x, p.y, 0.0, k, m.id(p.item, 3, k) / 10), 2e-4)
            << "motion identifier " << m.id(p.item, 3, k);
    }

    // Body 2's samples at 1/4 and 3/4 of its element, turned by its
    // heading: three velocities, then the elevation.
    const double c = std::cos(4.2), s = std::sin(4.2);
    for (int sample = 0; sample < 2; ++sample) {
      // The fractions are the middles of the element's two halves. At 0.25 the body-axis point is
      // (1.5, 1.5, -4), at 0.75 it is (-3.5, 2.5, -8); the heading turns x and y and leaves z
      // alone.
      const double f = sample == 0 ? 0.25 : 0.75;
      const auto& e = WaveModel::kEnds;
      const double bx = e[0] + (e[3] - e[0]) * f, by = e[1] + (e[4] - e[1]) * f,
                   bz = e[2] + (e[5] - e[2]) * f;
      const double x = -20.0 + c * bx - s * by, y = 7.5 + s * bx + c * by;
      for (int q = 1; q <= 3; ++q)
        EXPECT_NEAR(m.value(2, 4, 4 * sample + q), motion(sea, t, x, y, bz, q), 2e-4)
            << "sample " << sample << " velocity " << q;
      EXPECT_NEAR(m.value(2, 4, 4 * sample + 4), elevation(sea, t, x, y, 0), 2e-4)
          << "sample " << sample;
    }

    // Forces: group 12 of both bodies, the drift group 17 of body 1.
    struct Force {
      int body, group, kind;
    };
    for (const Force& g : {Force{1, 12, 1}, Force{2, 12, 1}, Force{1, 17, 2}}) {
      SCOPED_TRACE(std::to_string(g.body) + " group " + std::to_string(g.group));
      // Building this second model reloads the global tables, and its destructor empties them at
      // the end of the pass. That does not touch m, whose channel values are already in its own
      // work area.
      WaveModel direct(sea, poses);
      const BodyPose& p = poses[static_cast<std::size_t>(g.body - 1)];
      const std::vector<float> want =
          direct_forces(direct.area(), sea, t, {p.x, p.y, p.psi}, g.body, g.group, g.kind, kSlot);
      ASSERT_EQ(want.size(), g.group == 17 ? 2U : 3U);
      // The tolerance grows with the force, since the channels are single precision: a value of
      // 5000 may differ by about 0.5, while a value near zero is still held to 1e-4.
      for (std::size_t k = 0; k < want.size(); ++k)
        EXPECT_NEAR(m.value(g.body, g.group, static_cast<int>(k) + 1), want[k],
                    1e-4 * (1.0 + std::abs(want[k])))
            << "channel " << k + 1;
    }

    // Body 2's element: each call's channels as the evaluator gives them
    // for the call's codes, in element axes turned to the earth's.
    using Call = std::pair<std::vector<std::int32_t>, int>;
    // The second member is the first channel of the call. Codes 15 to 17 are thus compared with
    // channels 5 to 7 only.
    for (const Call& call : {Call{{11, 12, 13, 14}, 1}, Call{{15, 16, 17}, 5}}) {
      SCOPED_TRACE(call.second);
      WaveModel direct(sea, poses);
      const std::vector<float> want =
          direct_forces(direct.area(), sea, t, {-20.0F, 7.5F, 4.2F}, 2, 5, 1, kSlot, 1, call.first);
      // The evaluator's result covers the whole run of seven channels, whichever codes are asked
      // for, so it is indexed by channel and not by position within the call.
      ASSERT_EQ(want.size(), 7U);
      for (std::size_t k = 0; k < call.first.size(); ++k) {
        const std::size_t channel = static_cast<std::size_t>(call.second) + k;
        EXPECT_NEAR(m.value(2, 5, static_cast<int>(channel)), want[channel - 1],
                    1e-4 * (1.0 + std::abs(want[channel - 1])))
            << "channel " << channel;
      }
    }

    // The working and reference amplitudes hold the sea at t, unshifted;
    // the directions are as given.
    const std::vector<Component> comps = sea.components();
    // For a spectral sea only the first a1.size() components are compared; for a regular sea all
    // of them are.
    for (std::size_t k = 0; k < (sea.regular ? comps.size() : sea.a1.size()); ++k) {
      const cd want = comps[k].a * std::polar(1.0, comps[k].w * t);
      for (const int n : {771, 787}) {
        // Complex amplitudes lie as pairs of reals: component 0 in words 1 and 2, component 1 in
        // words 3 and 4.
        EXPECT_NEAR(m.fixture().real(n, 2 * static_cast<int>(k) + 1), want.real(), 1e-5) << n;
        EXPECT_NEAR(m.fixture().real(n, 2 * static_cast<int>(k) + 2), want.imag(), 1e-5) << n;
      }
    }
    if (!sea.regular) {
      EXPECT_EQ(m.fixture().real(761, 1), sea.dirs1[0]);
      EXPECT_EQ(m.fixture().real(762, 1), sea.dirs2[0]);
    }
  }
}

TEST(BodyWaveResponses, TheVisualisationsComponentsGiveItsChannels) {
  // Three components with their own wave-number vectors.
  VisualWaveComponents& v = visual_wave_components();
  v.reset();
  v.W = {0.4F, 0.7F, 1.1F};
  v.A = {{0.8F, 0.2F}, {-0.3F, 0.5F}, {0.25F, -0.1F}};
  const std::vector<float> beta = {0.2F, 1.9F, 3.6F};
  const Sea sea;
  for (std::size_t i = 0; i < 3; ++i) {
    const float k = static_cast<float>(wave_number(v.W[i], sea.g, sea.depth));
    v.K.push_back(k);
    v.KX.push_back(k * std::cos(beta[i]));
    v.KY.push_back(k * std::sin(beta[i]));
  }
  // DIRT holds three blocks of equal length: the directions, their cosines and their sines. With
  // three components the cosine of component i is DIRT[3 + i], which the velocity check below
  // relies on.
  v.DIRT = beta;
  for (const float b : beta) v.DIRT.push_back(std::cos(b));
  for (const float b : beta) v.DIRT.push_back(std::sin(b));
  const std::vector<BodyPose> poses = {{12.0F, -5.0F, 0.8F}, {-20.0F, 7.5F, 4.2F}};
  WaveModel m(sea, poses);
  m.fixture().word(650, 2) = 4;
  const double t = 2.25;
  int ierr = 0;
  WTDVIS(m.area(), static_cast<float>(t), kSlot, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // The amplitude turns forward by W t in time and back by KX x + KY y in space. Elevations and
  // velocities are the real part of the sum over the components.
  const auto component = [&](std::size_t i, double x, double y) {
    return cd(v.A[i]) * std::polar(1.0, v.W[i] * t) * std::polar(1.0, -(v.KX[i] * x + v.KY[i] * y));
  };
  cd total{};
  for (std::size_t i = 0; i < 3; ++i) total += component(i, 12.0, -5.0);
  EXPECT_NEAR(m.value(1, 2, 1), total.real(), 2e-4);
  // Velocity x of the summed motion at the surface.
  cd vx{};
  for (std::size_t i = 0; i < 3; ++i) {
    const double k = v.K[i], h = sea.depth;
    // The surface factor is coth(kh). Once the depth exceeds a wavelength it is taken as 1: at
    // that limit kh = 2 pi and coth differs from 1 by only about 7e-6, while cosh and sinh would
    // overflow for very large kh.
    const double f1 = h > 2.0 * kPi / k ? 1.0 : std::cosh(k * h) / std::sinh(k * h);
    vx += v.W[i] * f1 * static_cast<double>(v.DIRT[3 + i]) * component(i, 12.0, -5.0);
  }
  EXPECT_NEAR(m.value(1, 3, 1), vx.real(), 2e-4);

  // Body 2's forces from the components shifted to it, turned by 4.2.
  std::vector<std::complex<float>> a;
  std::vector<float> dirs;
  for (std::size_t i = 0; i < 3; ++i) {
    a.emplace_back(component(i, -20.0, 7.5));
    // The force tables are read relative to the heading, so the body's 4.2 is subtracted. All
    // three differences are negative, for example 3.6 - 4.2 = -0.6, before ANGRED reduces them.
    dirs.push_back(ANGRED(beta[i] - 4.2F));
  }
  WaveModel direct(sea, poses);
  const CouplingChannels ch = body_model_channels(direct.area(), kSlot);
  // WVIFRC is given this copy of the channel values, so the expected forces are read from the
  // vector and m's channels stay as WTDVIS left them.
  std::vector<float> values(ch.values.begin(), ch.values.end());
  // The reference points into the global tables, so no model may be built or destroyed before its
  // last use. The entry exists because the constructor of direct has just stored it.
  const WaveForceTable& t0 = *wave_force_tables().find(2, 12, 0);
  const std::vector<float> state = {-20.0F, 7.5F, 0.0F, 0.0F, 0.0F, 4.2F}, vel(6, 0.0F);
  const std::span<const std::int32_t> ids =
      ch.ids.subspan(static_cast<std::size_t>(ch.first(2, 12) - 1), 3);
  int st = 0;
  WVIFRC(1, {12, 2, kSlot, kSlots, kGroups, ch.directory, ch.ids, values}, static_cast<float>(t), 0,
         3, v.W, dirs, a, 3, ids, {t0.NDIRTF, t0.NFRQTF, t0.IMAP, t0.TDIR, t0.TFREQ, t0.STORE},
         {vel, state, t0.FLAGS}, kPrint, st);
  // A positive status is accepted; only a negative one ends the test.
  ASSERT_GE(st, 0);
  for (int k = 1; k <= 3; ++k) {
    const float want =
        values[static_cast<std::size_t>((ch.first(2, 12) + k - 2) * kSlots + kSlot - 1)];
    EXPECT_NEAR(m.value(2, 12, k), want, 1e-4 * (1.0 + std::abs(want))) << k;
  }
  v.reset();
}

// Body 2's sample at fraction F of its element in earth axes, turned by
// its heading PSI about (X, Y).
std::array<double, 3> sample_point(double f, double X, double Y, double psi) {
  const auto& e = WaveModel::kEnds;
  const double bx = e[0] + (e[3] - e[0]) * f, by = e[1] + (e[4] - e[1]) * f,
               bz = e[2] + (e[5] - e[2]) * f;
  const double c = std::cos(psi), s = std::sin(psi);
  return {X + c * bx - s * by, Y + s * bx + c * by, bz};
}

TEST(BodyWaveResponses, TheVisualisationShowsTheRunsOwnSea) {
  // The wind sea above a swell, its highest frequency beyond the force
  // tables, so that the components must be ordered to be cut there.
  Sea crossed;
  crossed.frequencies = {0.2F, 1.5F, 0.0F, 0.3F, 0.0F, 0.2F};
  Sea regular;
  regular.regular = true;
  struct Case {
    std::string name;
    Sea sea;
  };
  const std::vector<Case> cases = {{"spectral", Sea{}}, {"regular", regular}, {"crossed", crossed}};
  const std::vector<BodyPose> poses = {{12.0F, -5.0F, 0.8F}, {-20.0F, 7.5F, 4.2F}};
  // The components are built at the first call and again when the run's
  // sea changes: the record is not reset between the cases.
  visual_wave_components().reset();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each model has its own work area, so the two routines fill separate channels from the same
    // sea and the same global tables.
    WaveModel exported(c.sea, poses), shown(c.sea, poses);
    shown.fixture().word(650, 2) = 4;
    // The channels of summed quantities (motion channels carry the quantity
    // of their position): item, group, channel, the point and quantity of
    // the closed form (0 the elevation).
    struct Channel {
      int item, group, k;
      std::array<double, 3> at;
      int q;
    };
    // Left out are the channels whose identifier gives the closed form a nonzero last argument,
    // such as body 1's motion channel 3 with identifier 26; the expected values below are formed
    // without one.
    std::vector<Channel> channels = {{1, 2, 1, {12.0, -5.0, 0.0}, 0},
                                     {1, 3, 1, {12.0, -5.0, 0.0}, 1},
                                     {1, 3, 2, {12.0, -5.0, 0.0}, 2},
                                     {1, 3, 4, {12.0, -5.0, 0.0}, 4},
                                     {3, 2, 1, {0.0, 0.0, 0.0}, 0},
                                     {3, 3, 1, {0.0, 0.0, 0.0}, 1}};
    for (int sample = 0; sample < 2; ++sample) {
      const std::array<double, 3> p = sample_point(sample == 0 ? 0.25 : 0.75, -20.0, 7.5, 4.2);
      for (int q = 1; q <= 3; ++q) channels.push_back({2, 4, 4 * sample + q, p, q});
      channels.push_back({2, 4, 4 * sample + 4, {p[0], p[1], 0.0}, 0});
    }
    // The later times run with the components already built, so their time dependence is checked
    // apart from their building.
    for (const double t : {0.0, 3.7, 41.3}) {
      SCOPED_TRACE(t);
      int ierr = 0;
      WTDRES(exported.area(), static_cast<float>(t), kSlot, kPrint, ierr);
      ASSERT_EQ(ierr, 0);
      WTDVIS(shown.area(), static_cast<float>(t), kSlot, kPrint, ierr);
      ASSERT_EQ(ierr, 0);
      // Checked at each time and for each sea: a rebuild that added to the old components instead
      // of replacing them would fail here.
      ASSERT_EQ(visual_wave_components().count(),
                static_cast<int>(c.sea.components().size()));
      for (const Channel& ch : channels) {
        // Each value is compared twice, with the export and with the closed form, so an error
        // common to both routines cannot pass as agreement.
        const float v = shown.value(ch.item, ch.group, ch.k);
        EXPECT_NEAR(v, exported.value(ch.item, ch.group, ch.k), 2e-4)
            << "item " << ch.item << " group " << ch.group << " channel " << ch.k;
        const double want = ch.q == 0 ? elevation(c.sea, t, ch.at[0], ch.at[1], 0)
                                      : motion(c.sea, t, ch.at[0], ch.at[1], ch.at[2], ch.q);
        EXPECT_NEAR(v, want, 2e-4) << "item " << ch.item << " group " << ch.group << " channel "
                                   << ch.k;
      }
      // First-order forces: group 12 of both bodies, body 2's element.
      struct Force {
        int body, group, n;
      };
      // The drift group 17 is not compared. The forces have no closed form here, so the exported
      // value is the reference and the tolerance scales with it.
      for (const Force& f : {Force{1, 12, 3}, Force{2, 12, 3}, Force{2, 5, 7}})
        for (int k = 1; k <= f.n; ++k) {
          const float want = exported.value(f.body, f.group, k);
          EXPECT_NEAR(shown.value(f.body, f.group, k), want, 1e-4 * (1.0 + std::abs(want)))
              << "body " << f.body << " group " << f.group << " channel " << k;
        }
    }
  }
  visual_wave_components().reset();
}

// The coupling-file writer's body database as the body model's work area,
// with arrays placed behind the stored ones.
class WriterDatabase {
 public:
  // The pointer table is passed to CORADA for the arrays already stored, and place() adds the new
  // ones. The status is checked with EXPECT because a googletest ASSERT returns from its function
  // and cannot be used in a constructor.
  explicit WriterDatabase(const CouplingFixture& c)
      : words_(coupling_database(c, false)), ptr_(900, 0) {
    int ierr = 0;
    DMSZRO(words_, 890);
    CORADA(words_, ptr_, 899, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
  }
  void place(int n, int count) {
    int at = 0, ierr = 0;
    DEFAL1(words_, n, count, 1, at, 100, ierr);
    // On failure this leaves place() only, not the calling test; the pointer and the words then
    // stay as they were.
    ASSERT_EQ(ierr, 0) << "array " << n;
    ptr_[static_cast<std::size_t>(n - 1)] = at;
    // Zeroing lets a test set just the words it needs, such as x, y and the heading among the
    // twelve of array 661.
    for (int w = 1; w <= count; ++w) word(n, w) = 0;
  }
  std::int32_t& word(int n, int w) {
    return words_[static_cast<std::size_t>(ptr_[static_cast<std::size_t>(n - 1)] + w - 2)];
  }
  float& real(int n, int w) { return reals()[static_cast<std::size_t>(&word(n, w) - words_.data())]; }
  BodyModelArea area() { return {words_, reals(), {}, ptr_}; }

 private:
  std::span<float> reals() { return {reinterpret_cast<float*>(words_.data()), words_.size()}; }

  std::vector<std::int32_t> words_;
  std::vector<std::int32_t> ptr_;
};

TEST(BodyWaveResponses, TheWritersTransferFunctionsGiveTheLinearWaveForce) {
  // The writer's regular wave alone: amplitude 2, period 10 s, phase 0,
  // direction 0.3, in 350 m of water; body 1 at (50, -20) heading 1.1.
  CouplingFixture c;
  c.selected_irregular = 0;
  c.force_transfer_functions = true;
  WriterDatabase db(c);
  wave_force_tables().reset();
  constexpr double kX = 50.0, kY = -20.0, kPsi = 1.1;
  db.place(661, 12);
  db.real(661, 1) = static_cast<float>(kX);
  db.real(661, 2) = static_cast<float>(kY);
  db.real(661, 6) = static_cast<float>(kPsi);
  // Two words hold the single component of a regular sea as a real and an imaginary part.
  db.place(771, 2);
  db.place(787, 2);
  db.place(657, 20);
  ChannelLayout layout(1, kGroups, kSlots);
  const std::vector<std::int32_t> ids = {1, 2, 3, 6};
  layout.add(1, 12, ids);
  layout.install(db);
  const auto value = [&](int k) {
    return db.real(660, (layout.first(1, 12) + k - 2) * kSlots + kSlot);
  };

  Sea sea;
  sea.regular = true;
  sea.g = 9.81;
  sea.depth = 350.0;
  sea.waves = {{2.0F, 10.0F, 0.0F, 0.3F}};
  // The evaluator's own tables of the writer's transfer functions.
  WaveForceTable direct;
  direct.NDIRTF = 9;
  direct.NFRQTF = 7;
  // Nine directions in steps of pi / 4 close the full circle from 0 to 2 pi, so a relative
  // direction in that range lies between two table points.
  for (int j = 0; j < 9; ++j) direct.TDIR.push_back(0.25F * 3.14159265F * static_cast<float>(j));
  for (int f = 0; f < 7; ++f) direct.TFREQ.push_back(0.2F + 0.5F * static_cast<float>(f));
  for (int k = 1; k <= 6; ++k) {
    // The position, counted from 1, where response k begins. Each response takes 7 x 9 x 2 = 126
    // reals, so the entries are 1, 127, 253 and so on, with the direction running fastest.
    direct.IMAP.push_back(static_cast<std::int32_t>(direct.STORE.size()) + 1);
    for (const float w : direct.TFREQ)
      for (const float b : direct.TDIR) {
        const std::complex<float> h = wave_force_transfer(k, b, w);
        direct.STORE.insert(direct.STORE.end(), {h.real(), h.imag()});
      }
  }
  direct.IMAP.resize(9, 0);
  direct.FLAGS.assign(9, 0);

  const double w = 6.2831855 / 10.0, k = wave_number(w, sea.g, sea.depth);
  // 0.3 - 1.1 is negative, so a full turn is added to bring the angle into the table's range:
  // about 5.483.
  const double beta = 0.3 - kPsi + 2.0 * kPi;  // relative to the heading
  for (const double t : {0.0, 7.3, 55.0}) {
    SCOPED_TRACE(t);
    int ierr = 0;
    WTDRES(db.area(), static_cast<float>(t), kSlot, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    const cd a = 2.0 * std::polar(1.0, w * t - k * (kX * std::cos(0.3) + kY * std::sin(0.3)));
    const std::vector<float> evaluator = direct_forces(
        db.area(), sea, t, {static_cast<float>(kX), static_cast<float>(kY), static_cast<float>(kPsi)},
        1, 12, 1, kSlot, 0, {}, &direct);
    ASSERT_EQ(evaluator.size(), ids.size());
    for (std::size_t m = 0; m < ids.size(); ++m) {
      // The transfer function is evaluated directly here. Neither 5.483 nor the frequency 0.628 is
      // a table point (the neighbours are 4.712 and 5.498, 0.2 and 0.7), so the comparison also
      // covers reading between points.
      const cd h(wave_force_transfer(ids[m], static_cast<float>(beta), static_cast<float>(w)));
      // The scale is the force amplitude and not its value at t, which can pass through zero and
      // would then leave no tolerance.
      const double scale = std::abs(h) * std::abs(a);
      EXPECT_NEAR(value(static_cast<int>(m) + 1), (h * a).real(), 2e-5 * scale)
          << "response " << ids[m];
      EXPECT_NEAR(value(static_cast<int>(m) + 1), evaluator[m], 2e-5 * scale)
          << "response " << ids[m];
    }
  }
}

TEST(BodyWaveResponses, MissingTablesAndComponentsFailTheCall) {
  const std::vector<BodyPose> poses = {{12.0F, -5.0F, 0.8F}, {-20.0F, 7.5F, 4.2F}};
  const auto report = [](const std::string& name, int label) {
    return Lines{"", " *** ERROR RETURN FROM ROUTINE - " + name,
                 " *** AT OR NEAR LABEL " + std::to_string(label) + ", IERR =   -1   ***", ""};
  };
  struct Case {
    std::string name;
    bool visual;
    std::function<void(WaveModel&)> change;
    Lines lines;
    int label;
  };
  const std::vector<Case> cases = {
      {"body 2 without tables",
       false,
       [](WaveModel&) { wave_force_tables().tables.erase({2, 12, 0}); },
       {"     WTDRES: no wave-force transfer functions for body   2, group 12, element   0"},
       8000},
      {"body 2's table without response 6",
       false,
       [](WaveModel&) { wave_force_tables().tables[{2, 12, 0}].IMAP.resize(5); },
       {"     WTDRES: no table of response 6 for body   2, group 12, element   0"},
       8000},
      {"body 2's table records outside their array",
       false,
       [](WaveModel& m) {
         m.fixture().word(20, kRecord + 105) = 1;
         // Far beyond the fixture's 40000 words. The offset kRecord puts both words in body 2's
         // record.
         m.fixture().word(20, kRecord + 106) = 1000000;
       },
       {"     WTDRES: the wave-force transfer functions of body   2, group  5, element   1 lie "
        "outside their arrays"},
       8000},
      {"a sea without components",
       true,
       [](WaveModel& m) { m.fixture().word(11, 91) = 0; },
       {"", "       NCA =     0 No. of frequencies of waves ", "", "       must  be > 0 "},
       8100},
      {"a sea of both kinds",
       true,
       [](WaveModel& m) { m.fixture().word(11, 90) = 2; },
       {"     WTDVIS: both the explicit wave component set    2 and the spectral wave set    1 "
        "are named"},
       8020},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, components left by an earlier test could be reused and the failure in building
    // them would not be reached.
    visual_wave_components().reset();
    WaveModel m(Sea{}, poses);
    // Must follow the construction, which refills the global tables and would undo an erased or
    // shortened one.
    c.change(m);
    int ierr = 0;
    Lines got;
    {
      UnitCapture out(kPrint);
      if (c.visual) {
        WTDVIS(m.area(), 1.0F, kSlot, kPrint, ierr);
      } else {
        WTDRES(m.area(), 1.0F, kSlot, kPrint, ierr);
      }
      // The lines are taken while the capture is still open; the block then ends it before
      // anything is checked.
      got = out.lines();
    }
    EXPECT_EQ(ierr, -1);
    // Guards the iterator arithmetic below. The first lines and the last four are compared, so
    // other output between them is allowed.
    ASSERT_GE(got.size(), c.lines.size() + 4);
    EXPECT_EQ(Lines(got.begin(), got.begin() + static_cast<long>(c.lines.size())), c.lines);
    EXPECT_EQ(Lines(got.end() - 4, got.end()), report(c.visual ? "WTDVIS" : "WTDRES", c.label));
    if (!c.visual) {
      // Body 1 was done before body 2 failed.
      EXPECT_NE(m.value(1, 12, 1), -99.0F);
    }
  }
  visual_wave_components().reset();
}

}  // namespace
}  // namespace tendra::test::body_wave_responses_test
