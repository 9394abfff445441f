// The wind gusts of the coupled bodies over a body work area: the filter's
// statistics over many steps against their closed forms, the draws in body
// order from the one seeded sequence, the channels and the wind-mode rule,
// the bodies left alone, and the failure.
#include "coupling/per_step/wind_gusts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/random_numbers.h"
#include "base/tests/unit_capture.h"
#include "coupling/tests/body_model_fixture.h"
#include "environment/channels/wind.h"

namespace tendra::test::wind_gusts_test {
namespace {

constexpr int kPrint = 84;
constexpr int kGroups = 4;
constexpr int kSlots = 3;
constexpr int kOrderMax = 3;

using Ids = std::vector<std::vector<int>>;

// Bodies 1..nb with group-1 channels of the identifiers given per body
// (channels numbered body after body), wind kind 2 and mode 2 unless set.
class WindModel {
 public:
  explicit WindModel(const std::vector<std::vector<int>>& channel_ids) {
    nb_ = static_cast<int>(channel_ids.size());
    int nchan = 0;
    for (const auto& ids : channel_ids) nchan += static_cast<int>(ids.size());
    const int items = nb_ + 1;
    m_.place(11, 250);
    m_.place(650, 30);
    m_.place(657, 20);
    m_.place(651, 2 * kGroups * items);
    m_.place(652, std::max(nchan, 1));
    m_.place(653, kGroups * items);
    m_.place(655, 2 * kGroups * items);
    m_.place(660, std::max(nchan, 1) * kSlots);
    m_.place(716, 4 * kOrderMax * kOrderMax * nb_);
    m_.place(717, (2 * kOrderMax + 2) * nb_);
    m_.word(11, 26) = nb_;
    m_.word(650, 28) = kOrderMax;
    m_.word(657, 8) = kGroups;
    m_.word(657, 9) = nchan;
    m_.word(657, 10) = kSlots;
    int first = 1;
    for (int b = 1; b <= nb_; ++b) {
      const auto& ids = channel_ids[static_cast<std::size_t>(b - 1)];
      m_.word(651, 2 * kGroups * (b - 1) + 1) = static_cast<int>(ids.size());
      m_.word(651, 2 * kGroups * (b - 1) + 2) = first;
      for (const int id : ids) m_.word(652, first++) = id;
      kind(b) = 2;
      mode(b) = 2;
    }
  }
  std::int32_t& kind(int b) { return m_.word(653, kGroups * (b - 1) + 1); }
  std::int32_t& mode(int b) { return m_.word(655, 2 * kGroups * (b - 1) + 2); }
  // Transition matrix entry (i, j) and noise gain i of body b.
  float& phi(int b, int n, int i, int j) {
    return m_.real(716, 4 * kOrderMax * kOrderMax * (b - 1) + (j - 1) * n + i);
  }
  float& gam(int b, int i) {
    return m_.real(716, 4 * kOrderMax * kOrderMax * (b - 1) + 2 * kOrderMax * kOrderMax + i);
  }
  // State word w of body b (w = n + 1 the mean, kOrderMax + 2 the second value).
  float& state(int b, int w) { return m_.real(717, (2 * kOrderMax + 2) * (b - 1) + w); }
  float& channel(int c, int slot) { return m_.real(660, (c - 1) * kSlots + slot); }
  BodyModelArea area() { return m_.area(); }

 private:
  BodyModelFixture m_;
  int nb_ = 0;
};

void restart_generator() {
  ranuni_reset();
  gausrn_reset();
}

struct Moments {
  double mean = 0.0, variance = 0.0;
};

// The speed channel of body 1 over `steps` steps of order n.
Moments speed_moments(WindModel& w, int n, int steps) {
  restart_generator();
  int seed = 4711;
  double sum = 0.0, sum2 = 0.0;
  for (int k = 0; k < steps; ++k) {
    int ierr = 0;
    WINTD(w.area(), n, 2, seed, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    const double v = w.channel(1, 2);
    sum += v;
    sum2 += v * v;
  }
  Moments m;
  m.mean = sum / steps;
  m.variance = sum2 / steps - m.mean * m.mean;
  return m;
}

TEST(WindGusts, WhiteNoiseAboutTheMeanHasTheGainAsItsDeviation) {
  // Phi = 0: the speed is mean + w Gamma1, a normal number per step.
  constexpr int kSteps = 100000;
  WindModel w(Ids{{1, 2}});
  w.state(1, 1) = 12.0F;
  w.state(1, 3) = 12.0F;  // the mean of order 2
  w.gam(1, 1) = 1.5F;
  w.gam(1, 2) = 0.3F;
  const Moments m = speed_moments(w, 2, kSteps);
  const double sigma = 1.5;
  EXPECT_NEAR(m.mean, 12.0, 3.0 * sigma / std::sqrt(kSteps));
  EXPECT_NEAR(std::sqrt(m.variance), sigma, 3.0 * sigma / std::sqrt(2.0 * kSteps));
  EXPECT_EQ(w.state(1, 3), 12.0F);  // the mean stays
}

TEST(WindGusts, FirstOrderFilterHasTheStationaryVarianceOfItsPole) {
  // Phi = diag(a, 0), Gamma = (g, 0): the deviation is an AR(1) sequence of
  // variance g^2 / (1 - a^2); its sample variance has the relative spread
  // sqrt(2 (1 + a^2) / ((1 - a^2) N)).
  constexpr int kSteps = 100000;
  constexpr double a = 0.6, g = 2.0;
  WindModel w(Ids{{1}});
  w.state(1, 1) = 8.0F;
  w.state(1, 3) = 8.0F;
  w.phi(1, 2, 1, 1) = static_cast<float>(a);
  w.gam(1, 1) = static_cast<float>(g);
  const Moments m = speed_moments(w, 2, kSteps);
  const double variance = g * g / (1.0 - a * a);
  const double spread = std::sqrt(2.0 * (1.0 + a * a) / ((1.0 - a * a) * kSteps));
  EXPECT_NEAR(m.variance / variance, 1.0, 3.0 * spread);
  EXPECT_NEAR(m.mean, 8.0, 3.0 * std::sqrt(variance * (1.0 + a) / (1.0 - a) / kSteps));
}

TEST(WindGusts, BodiesDrawSuccessiveNumbersOfTheOneSequenceInBodyOrder) {
  WindModel w(Ids{{1}, {1}, {1}});
  for (int b = 1; b <= 3; ++b) w.gam(b, 1) = 1.0F;
  w.kind(2) = 1;  // its speed comes from elsewhere: no draw
  restart_generator();
  int seed = 12345, ierr = 0;
  WINTD(w.area(), 3, 1, seed, kPrint, ierr);
  ASSERT_EQ(ierr, 0);

  restart_generator();
  int direct = 12345;
  const float first = GAUSRN(direct);
  const float second = GAUSRN(direct);
  EXPECT_EQ(w.channel(1, 1), first);
  EXPECT_EQ(w.channel(2, 1), 0.0F);
  EXPECT_EQ(w.state(2, 1), 0.0F);
  EXPECT_EQ(w.channel(3, 1), second);
  EXPECT_EQ(seed, direct);
}

TEST(WindGusts, ChannelsTakeSpeedAndSecondValueByIdentifierAndTheModeRule) {
  // Body 1 keeps its second value (mode 2), body 2 reports 0 (mode 1), body
  // 3's one channel takes only the speed, even with identifier 2 on it.
  WindModel w(Ids{{2, 1}, {1, 2}, {2}});
  w.mode(2) = 1;
  for (int b = 1; b <= 3; ++b) {
    w.state(b, 3) = 5.0F;  // mean of order 2
    w.state(b, 1) = 5.0F + static_cast<float>(b);
    w.phi(b, 2, 1, 1) = 1.0F;
    w.state(b, kOrderMax + 2) = 0.25F * static_cast<float>(b);
    w.channel(5, 3) = -9.0F;
  }
  restart_generator();
  int seed = 99, ierr = 0;
  WINTD(w.area(), 2, 3, seed, kPrint, ierr);  // Gamma = 0: no noise enters
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(w.channel(1, 3), 0.25F);  // identifier 2
  EXPECT_EQ(w.channel(2, 3), 6.0F);   // identifier 1
  EXPECT_EQ(w.channel(3, 3), 7.0F);
  EXPECT_EQ(w.channel(4, 3), 0.0F);
  EXPECT_EQ(w.state(2, kOrderMax + 2), 0.0F);
  EXPECT_EQ(w.channel(5, 3), -9.0F);
  EXPECT_EQ(w.channel(1, 1), 0.0F);  // other slots untouched
}

TEST(WindGusts, NoBodiesChangeNothingAndAFailedStepStopsTheBodiesAfterIt) {
  WindModel none(Ids{});
  int seed = 5, ierr = 0;
  WINTD(none.area(), 2, 1, seed, kPrint, ierr);
  EXPECT_EQ(seed, 5);
  EXPECT_EQ(ierr, 0);

  // Order 4 does not fit the storage laid out for order 3.
  UnitCapture print(kPrint);
  WindModel w(Ids{{1}, {1}});
  w.state(2, 1) = 3.0F;
  WINTD(w.area(), 4, 1, seed, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(seed, 5);
  EXPECT_EQ(w.state(2, 1), 3.0F);
  EXPECT_EQ(print.lines(),
            (std::vector<std::string>{"", " *** ERROR RETURN FROM ROUTINE - WINTD ",
                                      " *** AT OR NEAR LABEL 8000, IERR =   -1   ***", ""}));
}

}  // namespace
}  // namespace tendra::test::wind_gusts_test
