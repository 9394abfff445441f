// The pre-step driver over several coupled steps with the coupling's own
// wind gusts, external-simulator exchange (the peer answers in process) and
// wave responses: each step's gust, drawn from the sequence the driver
// carries on in 650(11), is the wind speed that the step's message reports,
// and each step's wave channels carry the sea at the step's time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/random_numbers.h"
#include "coupling/per_step/vorx_exchange.h"
#include "coupling/tests/vorx_model_fixture.h"
#include "coupling/tests/wave_sea_fixture.h"
#include "coupling/vorx_codec.h"
#include "dynamic_module/drivers/coupled_body_steps.h"
#include "environment/channels/wind.h"

namespace tendra::test::coupled_pre_step_exchange_test {
namespace {

using namespace vorx_model;

// The generators back at their start, and wind generation on: order 2 (wind
// type 1 of condition 1), storage for order 2, body 1's filter white noise
// of gain 1 about the mean 7.
void with_wind_gusts(VorxModel& model) {
  vorx_exchange_reset();
  vorx_codec_reset();
  ranuni_reset();
  gausrn_reset();
  BodyModelFixture& f = model.fixture();
  f.place(650, 30);
  f.place(716, 4 * 4 * 3);
  f.place(717, 6 * 3);
  f.word(650, 8) = 2;
  f.word(650, 11) = 2024;
  f.word(650, 28) = 2;
  f.word(69, 5) = 1;
  f.real(717, 1) = 7.0F;
  f.real(717, 3) = 7.0F;
  f.real(716, 2 * 4 + 1) = 1.0F;
  model.ctl(156) = 1;
}

TEST(CoupledPreStepExchange, EachStepsGustIsTheWindTheSimulatorIsTold) {
  VorxModel model;
  with_wind_gusts(model);
  BodyModelFixture& f = model.fixture();

  std::vector<std::string> sent;
  CoupledStepServices s = coupled_step_services();
  s.message_exchange = [&](const BodyModelArea& a, int step, int slot, int unit, int& ierr) {
    const VorxLink peer = [&](std::span<const char> send, std::span<char> recv, int, int& st) {
      sent.emplace_back(send.data(), send.size());
      std::string r = reply();
      r.resize(recv.size(), ' ');
      std::copy(r.begin(), r.end(), recv.begin());
      st = 0;
    };
    vorx_exchange(a, step, slot, peer, unit, ierr);
  };
  for (int n = 1; n <= 3; ++n) {
    int ierr = 0;
    coupled_pre_step(n, 2, 2, 2, 0.5F, 0.5F * n, {}, model.area(), s, 6, ierr);
    ASSERT_EQ(ierr, 0);
  }

  ranuni_reset();
  gausrn_reset();
  int seed = 2024;
  ASSERT_EQ(sent.size(), 3U);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    char speed[32];
    std::snprintf(speed, sizeof speed, "%.5f", static_cast<double>(7.0F + GAUSRN(seed)));
    EXPECT_EQ(sent[static_cast<std::size_t>(n - 1)].substr(
                  0, sent[static_cast<std::size_t>(n - 1)].find(",28.")),
              "$NEWMD,1," + std::to_string(n) + "," + speed);
  }
  EXPECT_EQ(f.word(650, 11), seed);
  vorx_exchange_reset();
}

TEST(CoupledPreStepExchange, EachStepsWaveChannelsCarryTheSeaAtItsTime) {
  VorxModel model;
  with_wind_gusts(model);
  BodyModelFixture& f = model.fixture();
  // The channels again with the wave groups: body 1's wind (identifiers 2
  // and 1), elevations at body 1 and the origin, forces of the two
  // simulated bodies 1 and 3.
  constexpr int kWaveGroups = 12;
  constexpr int kWaveSlots = 3;
  wave_sea::ChannelLayout layout(3, kWaveGroups, kWaveSlots);
  layout.add(1, 1, {2, 1});
  layout.add(1, 2, {0, 2});
  layout.add(4, 2, {0});
  layout.add(1, 12, {1, 2, 3});
  layout.add(3, 12, {1, 2});
  layout.install(f);
  const wave_sea::Sea sea;
  sea.install(f);
  wave_force_tables().reset();
  wave_force_tables().tables[{1, 12, 0}] = wave_sea::force_table();
  wave_force_tables().tables[{3, 12, 0}] = wave_sea::force_table(2.0F);

  int sent = 0;
  CoupledStepServices s = coupled_step_services();
  s.message_exchange = [&](const BodyModelArea& a, int step, int slot, int unit, int& ierr) {
    const VorxLink peer = [&](std::span<const char>, std::span<char> recv, int, int& st) {
      ++sent;
      std::string r = reply();
      r.resize(recv.size(), ' ');
      std::copy(r.begin(), r.end(), recv.begin());
      st = 0;
    };
    vorx_exchange(a, step, slot, peer, unit, ierr);
  };
  const auto value = [&](int item, int group, int k, int slot) {
    return f.real(660, (layout.first(item, group) + k - 2) * kWaveSlots + slot);
  };
  struct Body {
    int number;
    float x, y, psi;
  };
  const Body bodies[] = {{1, 10.5F, -3.25F, 1.5F}, {3, 100.0F, 200.0F, 3.14159F}};
  // Steps of an interval of 2 (one time point, at the step's start), then
  // the first step of an interval of 3 (three points, slots 1 to 3).
  struct Step {
    int n, K, C1, C2, points;
  };
  for (const Step& st : {Step{1, 2, 2, 2, 1}, Step{2, 2, 2, 2, 1}, Step{3, 3, 1, 3, 3}}) {
    SCOPED_TRACE(st.n);
    int ierr = 0;
    coupled_pre_step(st.n, st.K, st.C1, st.C2, 0.5F, 0.5F * st.n, {}, model.area(), s, 6, ierr);
    ASSERT_EQ(ierr, 0);
    for (int j = 0; j < st.points; ++j) {
      const int slot = st.C1 + j;
      SCOPED_TRACE(slot);
      const double t = 0.5 * (st.n - 1) + 0.5 * j;
      EXPECT_NEAR(value(1, 2, 1, slot), wave_sea::elevation(sea, t, 10.5, -3.25, 0), 2e-4);
      EXPECT_NEAR(value(1, 2, 2, slot), wave_sea::elevation(sea, t, 10.5, -3.25, 2), 2e-4);
      EXPECT_NEAR(value(4, 2, 1, slot), wave_sea::elevation(sea, t, 0.0, 0.0, 0), 2e-4);
      for (const Body& b : bodies) {
        const std::vector<float> want =
            wave_sea::direct_forces(model.area(), sea, t, {b.x, b.y, b.psi}, b.number, 12, 1, slot);
        ASSERT_EQ(want.size(), b.number == 1 ? 3U : 2U);
        for (std::size_t k = 0; k < want.size(); ++k)
          EXPECT_NEAR(value(b.number, 12, static_cast<int>(k) + 1, slot), want[k],
                      1e-4 * (1.0 + std::abs(want[k])))
              << "body " << b.number << " channel " << k + 1;
      }
    }
  }
  EXPECT_EQ(sent, 3);
  EXPECT_NE(f.word(650, 11), 2024) << "the gusts drew from the sequence";
  wave_force_tables().reset();
  vorx_exchange_reset();
}

}  // namespace
}  // namespace tendra::test::coupled_pre_step_exchange_test
