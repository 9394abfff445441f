// The soil tables that the static analysis hands to the formation: on the
// generated AR cable, soil arrays that reach every element's contact points
// are accepted, and each table too short for the points that IPSCP and
// MSOPT give the elements is named instead of being read past its end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "fem/soil_contact_tables.h"
#include "static_module/tests/ar_cable_fixture.h"

namespace tendra::test::static_soil_test {
namespace {

constexpr int kUnit = 83;
constexpr int kNc = 2;  // soil points per element

// The cable with soil arrays of the given point capacities: every element
// has kNc points, element e from point kNc (e - 1) + 1 on.
struct SoilTables {
  int points = 0;             // KEYPAR word 79
  int records = 0;            // point records in SOISTA
  int results = 0;            // result blocks in array 370
  int counters = 0;           // counter triples in array 369
  int first_of_last = 0;      // IPSCP of the last element (0: the regular one)
  bool last_without_segment = false;
};

int hand_over(const SoilTables& t) {
  ArCableLayout layout;
  layout.elements = 8;
  ArCable cable(layout, kUnit);
  auto iwa = cable.iwa();
  const int nel = layout.elements;
  const int nseg = cable.ints(15)[0];
  int p = 0, ierr = 0;
  DEFAL1(iwa, 344, 10, 1, p, 0, ierr);
  DEFAL1(iwa, 345, 15 * nseg, 1, p, 0, ierr);
  DEFAL1(iwa, 346, 650 * nseg, 1, p, 0, ierr);
  DEFAL1(iwa, 347, nel, 1, p, 0, ierr);
  DEFAL1(iwa, 348, 65 * t.records, 2, p, 0, ierr);
  DEFAL1(iwa, 369, 3 * t.counters, 1, p, 0, ierr);
  DEFAL1(iwa, 370, 33 * t.results, 2, p, 0, ierr);
  EXPECT_EQ(ierr, 0);
  cable.ints(15)[78] = t.points;
  for (int g = 0; g < nseg; ++g) cable.ints(345)[static_cast<std::size_t>(15 * g)] = kNc;
  const auto ipscp = cable.ints(347);
  for (int e = 0; e < nel; ++e) ipscp[static_cast<std::size_t>(e)] = kNc * e + 1;
  if (t.first_of_last > 0) ipscp[static_cast<std::size_t>(nel - 1)] = t.first_of_last;
  if (t.last_without_segment) cable.ints(31)[static_cast<std::size_t>(nel - 1)] = 0;
  SoilContactData soil;
  const int absent = soil_contact_tables(iwa, soil);
  if (absent == 0) {
    EXPECT_EQ(soil.POINTS.size(), static_cast<std::size_t>(65 * t.records));
    EXPECT_EQ(soil.IPSCP.size(), static_cast<std::size_t>(nel));
  } else {
    EXPECT_TRUE(soil.POINTS.empty() && soil.IPSCP.empty());
  }
  return absent;
}

TEST(StaticSoilTables, AcceptedOnlyWhenEveryElementsPointsFit) {
  constexpr int kAll = 8 * kNc;
  struct Case {
    const char* what;
    SoilTables tables;
    int expected;
  };
  const Case cases[] = {
      {"all points in every table", {kAll, kAll, kAll, kAll}, 0},
      {"the last element reaches past the point count", {kAll - 1, kAll, kAll, kAll}, 347},
      {"a first point beyond the points", {kAll, kAll, kAll, kAll, kAll}, 347},
      // An element without a segment is no soil contact element: its
      // table entry is never read.
      {"points of an element without a segment", {kAll, kAll, kAll, kAll, kAll, true}, 0},
      {"point records short", {kAll, kAll - 1, kAll, kAll}, 348},
      {"result blocks short", {kAll, kAll, kAll - 1, kAll}, 370},
      {"contact counters short", {kAll, kAll, kAll, kAll - 1}, 369},
  };
  for (const Case& c : cases) {
    UnitCapture out(kUnit);
    EXPECT_EQ(hand_over(c.tables), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tendra::test::static_soil_test
