// A run that reaches the per-step exchange with a federation is refused by
// name: this build joins no federation.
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

TEST(HlaExchange, ImportAndExportAreRefusedByName) {
  std::vector<std::int32_t> iwa(8, 0);
  for (const std::string name : {"HLAGET", "HLAPUT"}) {
    UnitCapture out(kUnit);
    int ierr = 0;
    if (name == "HLAGET") HLAGET(iwa, 0.5, kUnit, ierr);
    if (name == "HLAPUT") HLAPUT(iwa, 0.5, kUnit, ierr);
    EXPECT_EQ(ierr, -1) << name;
    EXPECT_EQ(out.lines(), (Lines{"", " " + name + " not available yet", "",
                                  "   *** ERROR RETURN FROM ROUTINE - " + name + " - ***",
                                  "   *** AT OR NEAR LABEL  100, IERR =   -1   ***", ""}));
  }
}

}  // namespace
}  // namespace tendra::test::hla_exchange_test
