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
  const auto entofi = [](int iforc, int nsamp, int iviv) {
    return [=](int& ierr) {
      int next = 40;
      ENTOFI(iwa, ints, ints, 2, 4, 3, 6, next, 0, iforc, 0, 1, 0, 0, nsamp, 0, 0, iviv, 1, 1, 1, 1,
             1, kUnit, ierr);
    };
  };
  const auto priext = [](std::span<const std::int32_t> lines, int ncp) {
    return [=](int& ierr) {
      PRIEXT(6, ints, ints, reals, ints, dbls, lines, 1025.0f, 9.81f, 0.0, dbls, ncp, reals, kUnit,
             ierr);
    };
  };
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
  const auto export_writer = [](auto writer, int format) {
    return [=](int& ierr) { writer(54, format, 0.5, lists, reals, 2, 3, kUnit, ierr); };
  };
  return {
      {"ENTOFI", entofi(1, 3, 0), entofi(1, 2, 0)},
      {"ENTOFI", entofi(0, 0, 1), entofi(0, 50, 0)},
      {"PRIEXT", priext(linfem, 0), priext({}, 0)},
      {"PRIEXT", priext({}, 2), priext({}, 0)},
      {"ASCDIS", export_writer(ASCDIS, 1), export_writer(ASCDIS, 0)},
      {"ASCFOR", export_writer(ASCFOR, 2), export_writer(ASCFOR, 0)},
      {"ASCCNT", export_writer(ASCCNT, 1), export_writer(ASCCNT, 0)},
      {"ASCTRA", export_writer(ASCTRA, 1), export_writer(ASCTRA, 0)},
      {"ASCCUR", export_writer(ASCCUR, 1), export_writer(ASCCUR, 0)},
      {"ASCSST", export_writer(ASCSST, 1), export_writer(ASCSST, 0)},
      {"PRISTO",
       [](int& ierr) { PRISTO(1, 54, "run1_dis.asc", 1, lists, lists, kUnit, ierr); },
       {}},
      {"TENUPD", tenupd(1, 2), tenupd(1, 0)},
      {"TENUPD", tenupd(4, 1), tenupd(5, 1)},
      {"SLGEFF", slgeff(1, 1), slgeff(0, 1)},
      {"SLGEFF", slgeff(2, 1), slgeff(2, 0)},
      {"INISLG", [](int& ierr) { INISLG(iwa, ints, ints, kUnit, ierr); }, {}},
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
