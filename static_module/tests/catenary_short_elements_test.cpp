// The catenary start of a long SB line divided into short elements: 2,000 m
// of line in 1,000 m of water, 0.1 m elements. The catenary solution and
// the stressfree line are summed up in single precision, whose positions
// drift along the line by more than an element over the first kilometre;
// the start and stressfree coordinates laid out again in double precision
// must still follow the line element by element, never turning back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/analysis/catenary_start.h"
#include "static_module/tests/printed_lines.h"
#include "static_module/tests/standard_system_fixture.h"

namespace tendra::test::catenary_short_elements_test {
namespace {

constexpr int kUnit = 81;
constexpr double kPi = 3.14159265358979323846;

double coor(std::span<const double> c, int n, int k) { return c[3 * (n - 1) + k - 1]; }

TEST(CatenaryShortElements, StartAndStressfreeLinesFollowTheLineElementByElement) {
  // Submerged weight w = 500 N/m, horizontal tension H = 200 kN, depth h;
  // the upper end where the inextensible catenary puts it.
  const double h = 1000.0, H = 2.0e5, w = 500.0, L = 2000.0, EA = 1.0e9, le = 0.1;
  const double suspended = std::sqrt(h * h + 2.0 * h * H / w);
  const double span = H / w * std::acosh(1.0 + w * h / H);
  const float X2 = static_cast<float>(L - suspended + span);
  const float top_deg = static_cast<float>(std::atan2(H, w * suspended) * 180.0 / kPi);
  StandardSystemSpec spec;
  spec.segments = {{8000, 800.0F, 600.0F, 100.0F, 1, 0, static_cast<float>(EA)},
                   {12000, 1200.0F, 600.0F, 100.0F, 1, 0, static_cast<float>(EA)}};
  spec.IATYPS = 2;
  spec.BOUNCO = {static_cast<float>(-h), 0.0F, X2, 0.0F, 90.0F, top_deg + 10.0F};
  spec.IBTANG = 1;
  StandardSystem s(spec, kUnit);
  UnitCapture out(kUnit);
  reset_catenary_controls();
  int ierr = 0;
  INICAT(s.iwa(), s.keypar(), s.mpar(), s.rkey(), 3, 0, kUnit, ierr);
  ASSERT_EQ(ierr, 0) << text(out.lines());
  const int nel = s.model.nel;
  ASSERT_EQ(nel, 20000);

  // Stressfree line: straight along x, every element of its segment's
  // length and pointing the same way, so that its transformation is the
  // identity.
  const auto cooref = s.dbles_of(65);
  const auto raelda = s.dbles_of(30);
  std::vector<int> turned;
  for (int e = 1; e <= nel; ++e) {
    const double dx = coor(cooref, e + 1, 1) - coor(cooref, e, 1);
    const double dz = coor(cooref, e + 1, 3) - coor(cooref, e, 3);
    if (std::fabs(dx - le) > 1e-9 || dz != 0.0 || std::fabs(raelda[13 * (e - 1) + 1] - 1.0) > 1e-12) {
      turned.push_back(e);
    }
  }
  EXPECT_TRUE(turned.empty()) << turned.size() << " stressfree elements off the line, first "
                              << turned.front();

  // Start: consecutive elements turn by little more than the catenary's
  // curvature over an element, and every element is stretched by the
  // strain of its catenary force (within 2e-5, 20 kN here).
  const auto cooin = s.dbles_of(32);
  const auto axf = s.dbles_of(42);
  ASSERT_EQ(axf.size(), static_cast<std::size_t>(nel));
  std::vector<int> kinked, stretched;
  for (int e = 1; e <= nel; ++e) {
    double a[3], b[3];
    for (int k = 1; k <= 3; ++k) {
      a[k - 1] = coor(cooin, e + 1, k) - coor(cooin, e, k);
      if (e < nel) b[k - 1] = coor(cooin, e + 2, k) - coor(cooin, e + 1, k);
    }
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    if (std::fabs(la / le - 1.0 - axf[e - 1] / EA) > 2e-5) stretched.push_back(e);
    if (e == nel) break;
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    const double cosine = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
    if (cosine < std::cos(0.01)) kinked.push_back(e);
  }
  EXPECT_TRUE(kinked.empty()) << kinked.size() << " start elements turned against the next, first "
                              << kinked.front();
  EXPECT_TRUE(stretched.empty()) << stretched.size()
                                 << " start elements without their catenary strain, first "
                                 << stretched.front();
}

}  // namespace
}  // namespace tendra::test::catenary_short_elements_test
