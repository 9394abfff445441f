#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/free_surface.h"
#include "bodies/compartments/tank_level.h"
#include "bodies/compartments/tank_model.h"
#include "bodies/compartments/tank_volumes.h"

namespace tendra::compartment_tank_model_test {
namespace {

constexpr double kPi = std::numbers::pi;

// One part of a tank in the library frame.
struct Part {
  int itype, iadd;
  std::array<float, 7> pos;
};

Part box(float x0, float x1, float y0, float y1, float z0, float z1, int iadd = 1) {
  return {2, iadd, {x0, x1, z0, y1, z1, y0, 0.0F}};
}
Part cylinder(int axis, float x, float y, float z, float L, float a1, float a2, int iadd = 1) {
  return {1, iadd, {x, y, z, static_cast<float>(axis), L, a1, a2}};
}

struct Model {
  std::vector<int> itype, iadd;
  std::vector<float> pos;
  explicit Model(const std::vector<Part>& parts) {
    for (const Part& p : parts) {
      itype.push_back(p.itype);
      iadd.push_back(p.iadd);
      pos.insert(pos.end(), p.pos.begin(), p.pos.end());
    }
  }
  int nport() const { return static_cast<int>(itype.size()); }
};

struct Evaluation {
  std::array<float, 3> centre{};
  float volume = 0.0F;
  int ierr = 0;
};

// CALCCOG5 for tank `tank` of a run with two tanks of at most five parts.
Evaluation evaluate(const Model& m, int first, float mass, float rho, float trim, float heel,
                    int tank = 1) {
  Evaluation e;
  e.volume = 1.0E12F;
  CALCCOG5(tank, 2, first, 5, m.nport(), mass, rho, 5, trim, heel, m.itype, m.iadd, m.pos,
           e.centre, e.volume, 6, e.ierr);
  return e;
}

class TankModel : public ::testing::Test {
 protected:
  void SetUp() override { tank_library_reset(); }
};

TEST_F(TankModel, FullVolumesOfBoxesOnEitherSideOfTheCentrePlaneAndAcrossIt) {
  struct Case {
    const char* what;
    Part part;
  };
  const std::vector<Case> cases = {
      {"positive y", box(-10.0F, 30.0F, 2.0F, 14.0F, -20.0F, 5.0F)},
      {"negative y", box(-10.0F, 30.0F, -14.0F, -2.0F, -20.0F, 5.0F)},
      {"across", box(-10.0F, 30.0F, -3.0F, 9.0F, -20.0F, 5.0F)},
      {"at the centre plane", box(0.0F, 8.0F, 0.0F, 6.0F, -100.0F, 100.0F)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tank_library_reset();
    const Model m({c.part});
    const Evaluation e = evaluate(m, 0, 0.0F, 1.0F, 0.0F, 0.0F);
    ASSERT_EQ(e.ierr, 0);
    const auto& p = c.part.pos;
    const double L = p[1] - p[0], B = p[3] - p[5], H = p[4] - p[2];
    EXPECT_NEAR(e.volume, L * B * H, 1e-4 * L * B * H);
    const TankCompartment& cm = tank_library().tank(1).compartment;
    EXPECT_NEAR(cm.cx, (p[0] + p[1]) / 2.0, 2e-3);
    EXPECT_NEAR(cm.cy, (p[3] + p[5]) / 2.0, 2e-3);
    EXPECT_NEAR(cm.cz, (p[2] + p[4]) / 2.0, 2e-3);
    EXPECT_NEAR(cm.ymin, p[5], 1e-4);
    EXPECT_NEAR(cm.ymax, p[3], 1e-4);
    EXPECT_NEAR(cm.zmin, p[2], 1e-4);
    EXPECT_NEAR(cm.zmax, p[4], 1e-4);
  }
}

TEST_F(TankModel, FullVolumesOfEllipticCylindersAlongEachAxis) {
  // Along x the sections are the ellipse thinned to 25 vertices; along y
  // and z rectangles at cosine-spaced stations.
  struct Case {
    int axis;
    double tolerance;
  };
  for (const Case& c : {Case{1, 0.015}, Case{2, 0.005}, Case{3, 0.005}}) {
    SCOPED_TRACE(c.axis);
    tank_library_reset();
    const float a1 = 6.0F, a2 = 4.0F, L = 30.0F;
    const Model m({cylinder(c.axis, 5.0F, 12.0F, -20.0F, L, a1, a2)});
    const Evaluation e = evaluate(m, 0, 0.0F, 1.0F, 0.0F, 0.0F);
    ASSERT_EQ(e.ierr, 0);
    const double exact = kPi * a1 * a2 * L;
    EXPECT_NEAR(e.volume, exact, c.tolerance * exact);
    const TankCompartment& cm = tank_library().tank(1).compartment;
    const std::array<double, 3> mid = {c.axis == 1 ? 5.0 + L / 2 : 5.0,
                                       c.axis == 2 ? 12.0 + L / 2 : 12.0,
                                       c.axis == 3 ? -20.0 + L / 2 : -20.0};
    EXPECT_NEAR(cm.cx, mid[0], 0.02);
    EXPECT_NEAR(cm.cy, mid[1], 0.02);
    EXPECT_NEAR(cm.cz, mid[2], 0.02);
  }
}

TEST_F(TankModel, CutOutBoxTakesItsVolumeFromTheTank) {
  const Model m({box(0.0F, 20.0F, -5.0F, 5.0F, -10.0F, 0.0F),
                 box(5.0F, 10.0F, 1.0F, 3.0F, -8.0F, -2.0F, -1)});
  const Evaluation e = evaluate(m, 0, 0.0F, 1.0F, 0.0F, 0.0F);
  ASSERT_EQ(e.ierr, 0);
  EXPECT_NEAR(e.volume, 2000.0 - 60.0, 0.05);
  // Moments of the difference about the origin.
  const TankCompartment& cm = tank_library().tank(1).compartment;
  EXPECT_NEAR(cm.cx, (2000.0 * 10.0 - 60.0 * 7.5) / 1940.0, 2e-3);
  EXPECT_NEAR(cm.cy, (0.0 - 60.0 * 2.0) / 1940.0, 2e-3);
  EXPECT_NEAR(cm.cz, (2000.0 * -5.0 - 60.0 * -5.0) / 1940.0, 2e-3);
}

TEST_F(TankModel, UprightBoxHalfFullAndEmptyAndFull) {
  // 20 x 10 x 10 box, density 2.
  const Model m({box(0.0F, 20.0F, -5.0F, 5.0F, -10.0F, 0.0F)});
  struct Case {
    float fill;
    double cz;
  };
  bool first = true;
  for (const Case& c : {Case{0.5F, -7.5}, Case{0.25F, -8.75}, Case{0.0F, -10.0}, Case{1.0F, -5.0}}) {
    SCOPED_TRACE(c.fill);
    const Evaluation e = evaluate(m, first ? 0 : 1, c.fill * 2000.0F * 2.0F, 2.0F, 0.0F, 0.0F);
    first = false;
    ASSERT_EQ(e.ierr, 0);
    EXPECT_NEAR(e.centre[0], 10.0, 2e-3);
    EXPECT_NEAR(e.centre[1], 0.0, 2e-3);
    EXPECT_NEAR(e.centre[2], c.cz, 2e-3);
  }
}

// Centre of the liquid of a heeled rectangular tank of breadth B with mean
// depth h whose surface stays inside its walls, relative to the middle of
// its bottom: sideways B^2 tan(phi) / (12 h) to the low side, up h/2 + B^2
// tan^2(phi) / (24 h).
TEST_F(TankModel, HeeledAndTrimmedRectangularTankMovesItsCentreToTheLowSide) {
  const float B = 10.0F, h = 4.0F;
  struct Case {
    float trim, heel;
  };
  for (const Case& c : {Case{0.0F, 10.0F}, Case{0.0F, -20.0F}, Case{3.0F, 0.0F}, Case{-5.0F, 0.0F}}) {
    SCOPED_TRACE(testing::Message() << "trim " << c.trim << " heel " << c.heel);
    tank_library_reset();
    // Across the heel the breadth is B, along the trim the length.
    const bool heel = c.heel != 0.0F;
    const Model m({heel ? box(0.0F, 30.0F, -B / 2, B / 2, -10.0F, 0.0F)
                        : box(-B / 2, B / 2, 0.0F, 30.0F, -10.0F, 0.0F)});
    const double volume = 30.0 * B * h;
    const Evaluation e = evaluate(m, 0, static_cast<float>(volume) * 1.5F, 1.5F, c.trim, c.heel);
    ASSERT_EQ(e.ierr, 0);
    const double t = std::tan((heel ? c.heel : c.trim) * kPi / 180.0);
    const double shift = B * B * t / (12.0 * h);
    const double rise = h / 2.0 + B * B * t * t / (24.0 * h);
    EXPECT_NEAR(e.centre[2], -10.0 + rise, 1e-3 * B);
    if (heel) {
      // The surface rises towards +y, where the liquid gathers.
      EXPECT_NEAR(e.centre[1], shift, 1e-3 * B);
      EXPECT_NEAR(e.centre[0], 15.0, 1e-3 * B);
    } else {
      // A positive trim lowers the surface towards +x.
      EXPECT_NEAR(e.centre[0], -shift, 1e-3 * B);
      EXPECT_NEAR(e.centre[1], 15.0, 1e-3 * B);
    }
  }
}

}  // namespace
}  // namespace tendra::compartment_tank_model_test
