#include "static_module/analysis/static_driver.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/work_array.h"

namespace tendra::static_driver_test {
namespace {

constexpr int kPrint = 74;

// Procedures the driver cannot run are refused before any phase: nothing is
// read from the work array and nothing is written to a file.
TEST(StaticDriver, RefusesStiffenedCatenaryAndRestartOfCatenaryRuns) {
  struct Case {
    int procedure, run_type;
    std::string message;
  };
  for (const Case& c :
       {Case{2, 1, "       STCAT procedure (stiffened catenary analysis) is not available"},
        Case{2, 2, "       STCAT procedure (stiffened catenary analysis) is not available"},
        Case{1, 2, "       Restart is not possible for the CAT procedure"}}) {
    SCOPED_TRACE(testing::Message() << c.procedure << " " << c.run_type);
    UnitCapture print(kPrint);
    WorkArray wa(1000);  // no array database: a phase that ran would fail otherwise
    std::array<std::int32_t, 10> key{};
    key[1] = 50;
    const std::array<std::int32_t, 10> key_before = key;
    std::array<std::string, 10> ids;
    ids.fill("      ");
    std::vector<std::int32_t> mpfsta(100, 0);
    const std::array<std::string, 3> titles = {"t1", "t2", "t3"};
    const std::array<std::string, 10> generated = ids;
    int ierr = 0;
    STAFIX(wa.words(), key, ids, mpfsta, titles, 1, c.procedure, generated, c.run_type, kPrint,
           ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(key, key_before);
    const std::vector<std::string> lines = print.lines();
    const std::vector<std::string> head = {"", "", c.message, "",
                                           "   *** ERROR RETURN FROM ROUTINE - STAFIX - ***"};
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), head);
  }
}

}  // namespace
}  // namespace tendra::static_driver_test
