/*
 * Checks the geometric tank model that turns a liquid mass, a trim and a heel into a full volume
 * and a liquid centre. Parts made by box and cylinder are laid out as arrays by Model and passed
 * to CALCCOG5, through evaluate or directly where its messages are wanted. A call with first = 0
 * builds the model in the shared tank library, and calls with 1 reuse it. Tests that call CMPLEV,
 * CMPWPL or CMPVOL themselves run evaluate beforehand, since these routines work on the model it
 * leaves behind. Expected values come from closed formulas for boxes and elliptic cylinders.
 */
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
  // itype is 1 for a cylinder and 2 for a box. iadd is 1 for a part that adds volume and -1 for
  // one that is cut out.
  int itype, iadd;
  std::array<float, 7> pos;
};

// Upper y comes before lower y in the stored order, so the breadth is pos[3] - pos[5] and the
// height pos[4] - pos[2]. Swapping arguments here would turn the box inside out.
Part box(float x0, float x1, float y0, float y1, float z0, float z1, int iadd = 1) {
  return {2, iadd, {x0, x1, z0, y1, z1, y0, 0.0F}};
}
// The point x, y, z is the middle of the end face with the lower coordinate, and the cylinder runs
// from it by L in the positive direction of its axis (1 = x, 2 = y, 3 = z). a1 and a2 are half
// axes, so the volume is pi * a1 * a2 * L.
Part cylinder(int axis, float x, float y, float z, float L, float a1, float a2, int iadd = 1) {
  return {1, iadd, {x, y, z, static_cast<float>(axis), L, a1, a2}};
}

struct Model {
  std::vector<int> itype, iadd;
  std::vector<float> pos;
  // pos is one flat list with seven values per part, in the same order as itype and iadd.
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
  // The volume goes in far above the size of any tank here and comes back as the model's full
  // volume when first is 0. Trim and heel are in degrees.
  e.volume = 1.0E12F;
  CALCCOG5(tank, 2, first, 5, m.nport(), mass, rho, 5, trim, heel, m.itype, m.iadd, m.pos, e.centre,
           e.volume, 6, e.ierr);
  return e;
}

class TankModel : public ::testing::Test {
 protected:
  // The library outlives a test, so each one starts without models of earlier tanks.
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
    // A mass of 0 is enough here: the first call measures the full tank and stores its volume,
    // centre and extents in the library whatever the filling. The first box gives 40 * 12 * 25 =
    // 12000.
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
  // An ellipse drawn with 25 evenly spaced vertices loses about 1.1% of its area, so the cylinder
  // along x needs the wider limit of 1.5%. The exact volume is pi * 6 * 4 * 30 = 2262.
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
  // The hole of 5 * 2 * 6 = 60 lies wholly inside the 2000 of the box, so volumes and first
  // moments subtract. Both centres are at z = -5, so cz stays there, while cy moves to -120 / 1940
  // = -0.062.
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
  // Only the first case builds the model; the others reuse it with a new mass.
  bool first = true;
  // At half filling the mass of 2000 is a volume of 1000 on a floor of 200, so the depth is 5 and
  // the centre lies at -10 + 2.5 = -7.5. An empty tank puts its centre on the bottom.
  for (const Case& c :
       {Case{0.5F, -7.5}, Case{0.25F, -8.75}, Case{0.0F, -10.0}, Case{1.0F, -5.0}}) {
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
  // The formulas hold only while the surface meets both side walls. At 20 degrees it stands 5 *
  // 0.364 = 1.8 above and below the mean depth of 4, well within the height of 10. At 10 degrees
  // the shift is 0.37 and the rise 2.03.
  const float B = 10.0F, h = 4.0F;
  struct Case {
    float trim, heel;
  };
  for (const Case& c :
       {Case{0.0F, 10.0F}, Case{0.0F, -20.0F}, Case{3.0F, 0.0F}, Case{-5.0F, 0.0F}}) {
    SCOPED_TRACE(testing::Message() << "trim " << c.trim << " heel " << c.heel);
    tank_library_reset();
    // Across the heel the breadth is B, along the trim the length.
    const bool heel = c.heel != 0.0F;
    const Model m({heel ? box(0.0F, 30.0F, -B / 2, B / 2, -10.0F, 0.0F)
                        : box(-B / 2, B / 2, 0.0F, 30.0F, -10.0F, 0.0F)});
    const double volume = 30.0 * B * h;
    // The mass carries the density of 1.5, which the routine has to divide out again to reach the
    // volume of 1200.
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

TEST_F(TankModel, LevelSearchHoldsTheLiquidVolumeAtHeelAndTrim) {
  // A box less a cylinder along y, at heel and trim together.
  const Model m({box(0.0F, 40.0F, -8.0F, 8.0F, -12.0F, 0.0F),
                 cylinder(2, 20.0F, -8.0F, -6.0F, 16.0F, 2.0F, 2.0F, -1)});
  const float rho = 1.025F;
  bool first = true;
  for (const float fill : {0.1F, 0.45F, 0.8F}) {
    SCOPED_TRACE(fill);
    // 7680 less 201.1 for the cylinder, which runs through the whole breadth of the box.
    const double capacity = 40.0 * 16.0 * 12.0 - kPi * 4.0 * 16.0;
    const float mass = static_cast<float>(fill * capacity) * rho;
    const Evaluation e = evaluate(m, first ? 0 : 1, mass, rho, 2.0F, 10.0F);
    first = false;
    ASSERT_EQ(e.ierr, 0);
    // Re-measure the liquid below the level the search found.
    TankRecord& t = tank_library().tank(1);
    // CMPLEV and CMPWPL take the trim as a height difference over a length of 300, not as an
    // angle: 300 * tan(2 degrees) = 10.48. It must be the same float that CALCCOG5 works with,
    // because the centres are compared exactly below.
    const float T = 300.0F * std::tan(2.0F * 3.1415927F / 180.0F);
    float h = 0.0F;
    std::array<float, 3> c{};
    // Repeats the search from the stored reference point xr, yr, zr, from which the height h is
    // measured.
    CMPLEV(1, T, 10.0F, 1, rho, mass, h, c.data(), t.xr, t.yr, t.zr);
    float w = 0.0F, cx = 0.0F, cy = 0.0F, cz = 0.0F;
    int iout = 0;
    // CMPWPL takes the level as density times height, so h from CMPLEV has to be multiplied by
    // rho. The mass it measures below that level must be the one the search was given.
    CMPWPL(1, T, 10.0F, 1, rho, rho * h, t.xr, t.yr, t.zr, w, cx, cy, cz, iout);
    EXPECT_NEAR(w / rho, mass / rho, 1e-5 * mass / rho);
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(c[k], (std::array<float, 3>{cx, cy, cz})[k], 1e-5F);
      EXPECT_EQ(c[k], e.centre[k]);
    }
  }
}

TEST_F(TankModel, ComponentAboveTheSurfaceHoldsNoLiquid) {
  // The box straddles y = 0, so the set-up splits it into two components, one on either side of
  // the centre plane.
  const Model m({box(0.0F, 10.0F, -5.0F, 5.0F, -10.0F, 0.0F)});
  ASSERT_EQ(evaluate(m, 0, 0.0F, 1.0F, 0.0F, 0.0F).ierr, 0);
  // The plane z = -20 lies below the box.
  compartment::cmp().FSPLN = {0.0, 0.0, -5.0, 100.0};
  float v = -1.0F, cx = 0.0F, cy = 0.0F, cz = 0.0F;
  std::array<float, 6> bb{};
  // The last argument picks the side of the plane that holds liquid: 3 takes what lies below it, 1
  // what lies above.
  CMPVOL(1, 1, v, cx, cy, cz, bb, 2, 0, 3);
  EXPECT_EQ(v, 0.0F);
  // The same plane with the liquid above it: upside down, the whole box.
  CMPVOL(1, 1, v, cx, cy, cz, bb, 2, 0, 1);
  // 500 is all of component 1, a 10 x 5 x 10 half of the box.
  EXPECT_NEAR(v, 500.0F, 0.05F);
}

TEST_F(TankModel, EmptyAndLevelTanksFollowTheirEdgeRules) {
  const Model m({box(0.0F, 10.0F, 0.0F, 4.0F, -10.0F, -4.0F)});
  // Empty: the full compartment's x and y on its bottom.
  Evaluation e = evaluate(m, 0, 0.0F, 1.0F, 3.0F, 15.0F);
  ASSERT_EQ(e.ierr, 0);
  EXPECT_NEAR(e.centre[0], 5.0F, 2e-3F);
  EXPECT_NEAR(e.centre[1], 2.0F, 2e-3F);
  EXPECT_EQ(e.centre[2], -10.0F);
  // Full and upright: the level stays within the compartment's height.
  TankRecord& t = tank_library().tank(1);
  float h = 0.0F;
  std::array<float, 3> c{};
  // 240 is the full volume, 10 * 4 * 6. The level may therefore not pass 6 above the reference
  // point on the bottom, and the centre is at half height, -7.
  CMPLEV(1, 0.0F, 0.0F, 1, 1.0F, 240.0F, h, c.data(), t.xr, t.yr, t.zr);
  EXPECT_LE(h, 6.0F);
  EXPECT_NEAR(c[2], -7.0F, 2e-3F);
  // An upside-down tank (heel beyond 90) still fills from its low side.
  CMPLEV(1, 0.0F, 179.0F, 1, 1.0F, 60.0F, h, c.data(), t.xr, t.yr, t.zr);
  EXPECT_NEAR(c[2], -4.75F, 0.05F);
}

TEST_F(TankModel, DensityBelowTheLimitsFindsTheLevelOfTheGivenMass) {
  // Both routines take an unset density as 1: the volume found is the
  // mass itself, whatever the density below 0.001 or between it and 0.1.
  const Model m({box(0.0F, 10.0F, -5.0F, 5.0F, -10.0F, 0.0F)});
  ASSERT_EQ(evaluate(m, 0, 0.0F, 1.0F, 0.0F, 0.0F).ierr, 0);
  TankRecord& t = tank_library().tank(1);
  // The mass passed is 300 for 0.0005 and 300 * 0.05 = 15 for 0.05. Both must come out as a volume
  // of 300 on the floor of 100: a height of 3 and a centre at -10 + 1.5 = -8.5.
  for (const float rho : {0.0005F, 0.05F}) {
    SCOPED_TRACE(rho);
    float h = 0.0F;
    std::array<float, 3> c{};
    CMPLEV(1, 0.0F, 0.0F, 1, rho, 300.0F * (rho < 0.001F ? 1.0F : rho), h, c.data(), t.xr, t.yr,
           t.zr);
    EXPECT_NEAR(h, 3.0F, 1e-3F);
    EXPECT_NEAR(c[2], -8.5F, 1e-3F);
  }
}

TEST_F(TankModel, OutOfRangeCompartmentGivesTheFlagAndZeros) {
  const Model m({box(0.0F, 10.0F, -5.0F, 5.0F, -10.0F, 0.0F)});
  ASSERT_EQ(evaluate(m, 0, 0.0F, 1.0F, 0.0F, 0.0F).ierr, 0);
  // The tank has one compartment, so 0 and 2 are the nearest numbers outside the range. The
  // outputs start at 9 to show any that is left unwritten.
  for (const int n : {0, 2}) {
    float w = 9.0F, cx = 9.0F, cy = 9.0F, cz = 9.0F;
    int iout = 0;
    CMPWPL(1, 0.0F, 0.0F, n, 1.0F, 3.0F, 0.0F, 0.0F, -10.0F, w, cx, cy, cz, iout);
    EXPECT_EQ(iout, 1);
    EXPECT_EQ((std::array<float, 4>{w, cx, cy, cz}), (std::array<float, 4>{}));
  }
}

TEST_F(TankModel, SetUpWritesNamedPlanesLabelsAndComponentKinds) {
  // Two boxes: the second across the centre plane (y from -3 to 1) gives
  // two components meeting there; the first is cut out.
  const Model m({box(0.0F, 10.0F, 2.0F, 6.0F, -10.0F, -2.0F, -1),
                 box(-20.0F, 20.0F, -3.0F, 1.0F, -12.0F, 0.0F)});
  ASSERT_EQ(evaluate(m, 0, 0.0F, 1.0F, 0.0F, 0.0F).ierr, 0);
  const compartment::CompartmentData& d = compartment::cmp();
  // The texts follow the order of pos, with the upper y in fourth place and the lower y in sixth.
  // In the two halves of the split box "cl" takes the place of the y at which they meet.
  const std::vector<std::vector<std::string>> rows = {
      {"x1  ", "x2  ", "z1  ", "y2  ", "z2  ", "y1  "},
      {"x3  ", "x4  ", "z3  ", "y3  ", "z4  ", "cl  "},
      {"x3  ", "x4  ", "z3  ", "y4  ", "z4  ", "cl  "}};
  for (int row = 1; row <= 3; ++row)
    for (int k = 1; k <= 6; ++k)
      EXPECT_EQ(std::string(d.CMPDEF(row, k)),
                rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(k - 1)])
          << "row " << row << " text " << k;
  const auto pos = [](const std::array<float, compartment::kPositionTableSize>& a) {
    return std::vector<float>(a.begin(), a.begin() + 4);
  };
  EXPECT_EQ(pos(d.XPOS_), (std::vector<float>{0.0F, 10.0F, -20.0F, 20.0F}));
  // The third value is 3 although the box reaches to y = -3: the half on the negative side is
  // stored by its distance from the centre plane, and its mirrored kind puts it back.
  EXPECT_EQ(pos(d.YPOS_), (std::vector<float>{2.0F, 6.0F, 3.0F, 1.0F}));
  EXPECT_EQ(pos(d.ZPOS_), (std::vector<float>{-10.0F, -2.0F, -12.0F, 0.0F}));
  const TankCompartment& cm = tank_library().tank(1).compartment;
  // A member is the number of its component, negative when the component is taken away. The first
  // part gives one component and the split box two, so the numbers run to 3.
  EXPECT_EQ(cm.members[0], -1);
  EXPECT_EQ(cm.kinds[0], kKindPlain);
  EXPECT_EQ(cm.members[1], 2);
  EXPECT_EQ(cm.kinds[1], kKindMirrored);
  EXPECT_EQ(cm.members[2], 3);
  EXPECT_EQ(cm.kinds[2], kKindPlain);
  EXPECT_EQ(cm.name, "Compartment              ");
  // 1920 - 320 = 1600, although the boxes do not overlap: the second ends at y = 1 and the first
  // starts at y = 2. The cut-out volume is subtracted in full, wherever the part lies.
  EXPECT_NEAR(cm.volume, 40.0 * 4.0 * 12.0 - 10.0 * 4.0 * 8.0, 0.05);
  EXPECT_NEAR(cm.ymin, -3.0F, 1e-4F);
  EXPECT_NEAR(cm.ymax, 6.0F, 1e-4F);  // cut-out parts count in the extents
  // The reference point of the level is the last part's.
  const TankRecord& t = tank_library().tank(1);
  // For the second box this is the middle in x and y, (0, -1), on its bottom at z = -12.
  EXPECT_EQ((std::array<float, 3>{t.xr, t.yr, t.zr}), (std::array<float, 3>{0.0F, -1.0F, -12.0F}));
}

TEST_F(TankModel, LabelsTakeTheDigitsOfTheirNumber) {
  struct Case {
    int n;
    const char* label;
  };
  for (const Case& c : {Case{1, "x1  "}, Case{12, "x12 "}, Case{-7, "x-7 "}, Case{123, "x123"}}) {
    std::string label = "x";
    int ndig = 0;
    // The digits go in from position 2 and blanks fill the label up to 4. A minus sign counts in
    // ndig, so -7 gives 2.
    CMPLAB(c.n, label, 4, 2, ndig);
    EXPECT_EQ(label, c.label);
    EXPECT_EQ(ndig, static_cast<int>(std::to_string(c.n).size()));
  }
}

TEST_F(TankModel, TwoTanksKeepTheirOwnModels) {
  const Model a({box(0.0F, 10.0F, -5.0F, 5.0F, -10.0F, 0.0F)});
  const Model b({cylinder(1, -10.0F, 0.0F, -5.0F, 20.0F, 3.0F, 3.0F)});
  // A mass of 500 fills half of the 1000 of the box, hence the centre at -7.5; 250 is a depth of
  // 2.5 and gives -8.75 in the later call.
  const Evaluation ea = evaluate(a, 0, 500.0F, 1.0F, 0.0F, 0.0F, 1);
  const Evaluation eb = evaluate(b, 0, 100.0F, 1.0F, 0.0F, 0.0F, 2);
  ASSERT_EQ(ea.ierr, 0);
  ASSERT_EQ(eb.ierr, 0);
  // Tank 1 again after tank 2 was set up: its cached model answers.
  const Evaluation again = evaluate(a, 1, 250.0F, 1.0F, 0.0F, 0.0F, 1);
  EXPECT_NEAR(again.centre[2], -8.75F, 2e-3F);
  EXPECT_NEAR(ea.centre[2], -7.5F, 2e-3F);
  EXPECT_NEAR(eb.centre[0], 0.0F, 2e-3F);
}

// Crossing lists that the component volume leaves for the free-surface
// moments: a rectangular surface l x b of a box under a level plane.
TEST_F(TankModel, FreeSurfaceOfABoxFromTheCrossingListsOfItsVolume) {
  const float l = 20.0F, b = 8.0F;
  // The box starts at y = 1 and so stays on one side of the centre plane, which makes component 1
  // the whole box.
  const Model m({box(0.0F, l, 1.0F, 1.0F + b, -10.0F, 0.0F)});
  ASSERT_EQ(evaluate(m, 0, 0.0F, 1.0F, 0.0F, 0.0F).ierr, 0);
  compartment::CompartmentData& d = compartment::cmp();
  d.FSPLN = {0.0, 0.0, -20.0, 100.0};  // z = -5
  float v = 0.0F, cx = 0.0F, cy = 0.0F, cz = 0.0F;
  std::array<float, 6> bb{};
  // This call has to come before FSINER, which works from the crossing lists it leaves in the
  // shared data. The liquid below z = -5 is 20 * 8 * 5 = 800.
  CMPVOL(1, 1, v, cx, cy, cz, bb, 2, 0, 3);
  ASSERT_NEAR(v, l * b * 5.0F, 0.05F);
  const TankGeometryCache& g = tank_library().tank(1).components[0].geometry;
  // The stations belong to the component's own cache, while FSINER looks for them in the shared
  // hull, so they are copied across. XST counts from 1 and the cache from 0.
  d.hull.NST = g.nst;
  for (int k = 1; k <= g.nst; ++k) d.hull.XST(k) = g.xst[static_cast<std::size_t>(k - 1)];
  std::array<float, 8> out{};
  int ierr = 0;
  compartment::FSINER(out, ierr);
  ASSERT_EQ(ierr, 0);
  // The area is 160 with its centre at (10, 5, -5). The moments about axes through that centre are
  // 20 * 512 / 12 = 853.3 for the x axis and 8 * 8000 / 12 = 5333.3 for the y axis.
  EXPECT_NEAR(out[0], l * b, 1e-3 * l * b);
  EXPECT_NEAR(out[1], l / 2.0F, 1e-3F);
  EXPECT_NEAR(out[2], 1.0F + b / 2.0F, 1e-3F);
  EXPECT_NEAR(out[3], -5.0F, 1e-3F);
  EXPECT_NEAR(out[4], l * b * b * b / 12.0F, 1e-3 * l * b * b * b / 12.0F);
  EXPECT_NEAR(out[6], b * l * l * l / 12.0F, 1e-3 * b * l * l * l / 12.0F);
}

TEST_F(TankModel, BadTankDataIsRefusedWithItsMessageAndLabel) {
  const Part ok = box(0.0F, 10.0F, -5.0F, 5.0F, -10.0F, 0.0F);
  struct Case {
    std::vector<Part> parts;
    float mass, rho;
    std::string message;
    int label;
  };
  Part bad_type = ok;
  bad_type.itype = 4;
  Part bad_add = ok;
  bad_add.iadd = 0;
  Part bad_axis = cylinder(1, 0.0F, 0.0F, 0.0F, 10.0F, 1.0F, 1.0F);
  // The fourth value of a cylinder is its axis, which must be 1, 2 or 3.
  bad_axis.pos[3] = 4.0F;
  // The first two cases lie just outside the allowed number of parts, 1 to 5. In the cases with
  // several parts the faulty one comes last, so the sound parts before it must pass.
  const std::vector<Case> cases = {
      {std::vector<Part>(6, ok), 1.0F, 1.0F, "Illegal value of NPORT =     6", 100},
      {{}, 1.0F, 1.0F, "Illegal value of NPORT =     0", 100},
      {{ok}, -1.0F, 1.0F, "Illegal value of RMASS = -0.100000E+01", 110},
      {{ok}, 1.0F, 0.0F, "Illegal value of RHO =  0.000000E+00", 120},
      {{ok, ok, bad_type}, 1.0F, 1.0F, "Illegal value of ITYPE =     4", 206},
      {{bad_add}, 1.0F, 1.0F, "Illegal value of IADD =     0", 201},
      {{ok, bad_axis}, 1.0F, 1.0F, "Illegal value of POSDIM(4,i) =  0.400000E+01", 203},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    tank_library_reset();
    UnitCapture out(77);
    const Model m(c.parts);
    Evaluation e;
    // Called directly because evaluate sends its messages to unit 6, and the capture listens on
    // 77.
    CALCCOG5(1, 1, 0, 5, m.nport(), c.mass, c.rho, 5, 0.0F, 0.0F, m.itype, m.iadd, m.pos, e.centre,
             e.volume, 77, e.ierr);
    EXPECT_EQ(e.ierr, -1);
    EXPECT_EQ(out.lines(),
              (std::vector<std::string>{
                  "", "         *** ERROR ***. " + c.message, "",
                  " *** ERROR RETURN FROM ROUTINE - CALCCOG5",
                  " *** AT OR NEAR LABEL  " + std::to_string(c.label) + ", IERR =  -1"}));
  }
  // Five parts and a mass of 0 are fine.
  tank_library_reset();
  const Model five(std::vector<Part>(5, ok));
  // The upper limit of five parts and the lower limit of zero mass are themselves allowed.
  EXPECT_EQ(evaluate(five, 0, 0.0F, 1.0F, 0.0F, 0.0F).ierr, 0);
}

// The model's hull reaches from x = -300 to 600, y = -100 to 100 and z =
// -100 to 100; a part beyond it would be cut silently.
TEST_F(TankModel, PartOutsideTheHullIsRefusedNamingItAndTheHull) {
  const Part ok = box(0.0F, 10.0F, -5.0F, 5.0F, -10.0F, 0.0F);
  // One part in each list passes a limit of the hull. The cylinder along y ends at 90 + 20 = 110,
  // and the one along x reaches y = 99.5 + 1 = 100.5, so the half axes count as well as the
  // length.
  const std::vector<std::vector<Part>> cases = {
      {ok, box(-301.0F, 0.0F, 0.0F, 1.0F, 0.0F, 1.0F)},
      {ok, ok, box(0.0F, 1.0F, 0.0F, 1.0F, 0.0F, 100.5F)},
      {cylinder(2, 0.0F, 90.0F, 0.0F, 20.0F, 1.0F, 1.0F)},
      {cylinder(3, 0.0F, 0.0F, -101.0F, 2.0F, 1.0F, 1.0F)},
      {cylinder(1, 0.0F, 99.5F, 0.0F, 2.0F, 1.0F, 1.0F)},
  };
  for (const auto& parts : cases) {
    // The part at fault is the last in its list, so its number is the size of the list.
    const int bad = static_cast<int>(parts.size());
    SCOPED_TRACE(bad);
    tank_library_reset();
    UnitCapture out(77);
    const Model m(parts);
    Evaluation e;
    CALCCOG5(1, 1, 0, 5, m.nport(), 1.0F, 1.0F, 5, 0.0F, 0.0F, m.itype, m.iadd, m.pos, e.centre,
             e.volume, 77, e.ierr);
    // The label is 220 plus the number of the part, 223 for the third, so it names the part as the
    // message does.
    EXPECT_EQ(e.ierr, -1);
    EXPECT_EQ(out.lines(),
              (std::vector<std::string>{
                  "",
                  "         *** ERROR ***. Part  " + std::to_string(bad) +
                      " of the tank lies outside x = -300.0 to  600.0, y = -100.0 to  100.0, z = "
                      "-100.0 to  100.0",
                  "", " *** ERROR RETURN FROM ROUTINE - CALCCOG5",
                  " *** AT OR NEAR LABEL  22" + std::to_string(bad) + ", IERR =  -1"}));
  }
}

}  // namespace
}  // namespace tendra::compartment_tank_model_test
