// The services of later subsystems that the time-domain drivers call: each
// refuses by name when it is given work and stays silent with status 0 when
// it is not, so that no run with work for them is taken for done.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "dynamic_module/drivers/result_services.h"
#include "dynamic_module/drivers/time_loop_services.h"

namespace tendra::test::pending_services_test {
namespace {

using I = std::vector<std::int32_t>;
using F = std::vector<float>;
using D = std::vector<double>;
using Lines = std::vector<std::string>;
constexpr int kUnit = 64;

Lines refusal(const std::string& name) {
  return {"",
          " " + name + " not available yet",
          "",
          "   *** ERROR RETURN FROM ROUTINE - " + name + " - ***",
          "   *** AT OR NEAR LABEL  100, IERR =   -1   ***",
          ""};
}

struct Pending {
  std::string name;
  std::function<void(int&)> with_work;
  std::function<void(int&)> without_work;  // empty: every call has work
};

std::vector<Pending> pending_services() {
  static I iwa(16, 0), ints(64, 0);
  static F reals(64, 0.0f);
  return {
      {"INITDL",
       [](int& ierr) { INITDL(iwa, ints, ints, reals, 0.1, ints, 6, 10, kUnit, ierr); },
       {}},
  };
}

TEST(PendingServices, RefuseWorkByNameAndPassOverNoWork) {
  for (const Pending& p : pending_services()) {
    {
      UnitCapture out(kUnit);
      int ierr = 0;
      p.with_work(ierr);
      EXPECT_EQ(ierr, -1) << p.name;
      EXPECT_EQ(out.lines(), refusal(p.name)) << p.name;
    }
    if (p.without_work) {
      UnitCapture out(kUnit);
      int ierr = 77;
      p.without_work(ierr);
      EXPECT_EQ(ierr, 0) << p.name;
      EXPECT_TRUE(out.lines().empty()) << p.name;
    }
  }
}

}  // namespace
}  // namespace tendra::test::pending_services_test
