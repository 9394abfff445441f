// The services of later subsystems that the time-domain drivers call: each
// refuses by name when it is given work and stays silent with status 0 when
// it is not, so that no run with work for them is taken for done; the
// coupled-host processing looks for its group in the input file once.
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
  static I iwa(16, 0), ints(64, 0), lists(16, 1), stctl(60, 0);
  static F reals(64, 0.0f);
  static D dbls(64, 0.0);
  static I linfem = {1, 4};
  const auto tenupd = [](int mode, int ntens) {
    return [=](int& ierr) {
      TENUPD(mode, ints, ints, ntens, ints, dbls, dbls, dbls, dbls, dbls, ints, ints, dbls, dbls,
             dbls, dbls, dbls, dbls, dbls, ints, 6, 3, kUnit, ierr);
    };
  };
  const auto slgeff = [](int option, int stiffness) {
    return [=](int& ierr) {
      stctl[26] = option;
      stctl[10] = stiffness;
      SLGEFF(stctl, ints, ints, dbls, dbls, 0.1, 1.0, 4, kUnit, ierr);
    };
  };
  return {
      {"PRIBOT",
       [](int& ierr) {
         PRIBOT(ints, ints, ints, reals, 1, ints, 4, dbls, 2, dbls, 4, 3, 1, linfem, ints, ints,
                ints, kUnit, ierr);
       },
       {}},
      {"PRIVIV", [](int& ierr) { PRIVIV(iwa, ints, kUnit, ierr); }, {}},
      {"TENUPD", tenupd(1, 2), tenupd(1, 0)},
      {"TENUPD", tenupd(4, 1), tenupd(5, 1)},
      {"SLGEFF", slgeff(1, 1), slgeff(0, 1)},
      {"SLGEFF", slgeff(2, 1), slgeff(2, 0)},
      {"INITDL",
       [](int& ierr) { INITDL(iwa, ints, ints, reals, 0.1, ints, 6, 10, kUnit, ierr); },
       {}},
      {"INIWKC", [](int& ierr) { INIWKC(iwa, ints, ints, reals, kUnit, ierr); }, {}},
      {"INISLG", [](int& ierr) { INISLG(iwa, ints, ints, kUnit, ierr); }, {}},
      {"RCUDYN",
       [](int& ierr) {
         double t1 = 0.0, t2 = 0.0;
         int set = 0;
         RCUDYN(30, 1.0, 3, reals, reals, t1, t2, reals, set, 4, kUnit, ierr);
       },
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

// ONRESP has work when the input file holds the coupled-host group, in any
// case and indentation; it looks once and keeps what it found.
TEST(PendingServices, CoupledHostProcessingLooksForItsGroupOnce) {
  TempDir dir("pending_services");
  struct Case {
    std::string text;
    bool group;
  };
  const std::vector<Case> cases = {
      {"MURVCONTINFO\n'\n  start velkor result processing   \nEND\n", true},
      {"VELKOR STANDARD RESULT PROCESSING\n", true},
      {"MURVCONTINFO\nSTART VELKOR RESULT PROCESSING NOW\nEND\n", false},
      {"", false},
  };
  int serial = 0;
  for (const Case& k : cases) {
    const std::string path = dir.path("input" + std::to_string(++serial) + ".inp");
    std::ofstream(path) << k.text;
    UnitOpen how;
    how.status = kOpenReadOnly;
    ASSERT_EQ(unit_open(INSPAR(1), path, how), 0);
    onresp_reset();
    I ints(8, 0);
    D dbls(8, 0.0);
    F reals(8, 0.0f);
    for (int call = 1; call <= 2; ++call) {
      UnitCapture out(kUnit);
      int ierr = 5;
      ONRESP(ints, ints, 0.1f, 0.1f * call, dbls, dbls, dbls, dbls, 2, 1, 4, 2, ints, ints, 3,
             reals, 2, ints, ints, 1, 1, 1, 1, 1, 0, 0, 69, 75, kUnit, ierr);
      EXPECT_EQ(ierr, k.group ? -1 : 0) << k.text << call;
      EXPECT_EQ(out.lines(), k.group ? refusal("ONRESP") : Lines{}) << k.text << call;
    }
    unit_close(INSPAR(1));
  }
  onresp_reset();
}

}  // namespace
}  // namespace tendra::test::pending_services_test
