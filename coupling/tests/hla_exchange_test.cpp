// The driver's import call is refused by name while the driver keeps no
// vessel-motion series to import into.
#include "coupling/hla_exchange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::test::hla_exchange_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kUnit = 65;

TEST(HlaExchange, DriverImportIsRefusedByName) {
  std::vector<std::int32_t> iwa(8, 0);
  UnitCapture out(kUnit);
  int ierr = 0;
  HLAGET(iwa, 0.5, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(),
            (Lines{"",
                   " HLAGET not available yet: the time-domain driver keeps no vessel motion "
                   "series to import into",
                   "", "   *** ERROR RETURN FROM ROUTINE - HLAGET - ***",
                   "   *** AT OR NEAR LABEL  100, IERR =   -1   ***", ""}));
}

}  // namespace
}  // namespace tendra::test::hla_exchange_test
