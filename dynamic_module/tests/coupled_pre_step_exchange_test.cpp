// The pre-step driver over several coupled steps with the coupling's own
// wind gusts and external-simulator exchange (the peer answers in process):
// each step's gust, drawn from the sequence the driver carries on in
// 650(11), is the wind speed that the step's message reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/random_numbers.h"
#include "coupling/per_step/vorx_exchange.h"
#include "coupling/tests/vorx_model_fixture.h"
#include "coupling/vorx_codec.h"
#include "dynamic_module/drivers/coupled_body_steps.h"
#include "environment/channels/wind.h"

namespace tendra::test::coupled_pre_step_exchange_test {
namespace {

using namespace vorx_model;

TEST(CoupledPreStepExchange, EachStepsGustIsTheWindTheSimulatorIsTold) {
  vorx_exchange_reset();
  vorx_codec_reset();
  ranuni_reset();
  gausrn_reset();
  VorxModel model;
  BodyModelFixture& f = model.fixture();
  // Wind generation on: order 2 (wind type 1 of condition 1), storage for
  // order 2, body 1's filter white noise of gain 1 about the mean 7.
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

}  // namespace
}  // namespace tendra::test::coupled_pre_step_exchange_test
