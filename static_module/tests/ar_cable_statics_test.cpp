// The nonlinear static analysis of an AR cable: a line of bar elements laid
// out straight between its supports (ARGEO through INIFEM), whose supports
// are then moved to their final positions in load steps while the weight is
// applied (NONSTA). The equilibrium is the elastic catenary with axial
// stretch, whose two closed-form equations for the end forces H, V are
// solved here by Newton's method; the equilibrium iterations of the last
// step converge quadratically.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/analysis/fem_start.h"
#include "static_module/analysis/static_newton.h"
#include "static_module/tests/ar_cable_fixture.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::ar_cable_statics_test {
namespace {

constexpr int kUnit = 82;

// Equilibrium norms ("Equilibrium norm" column) of the last step's iterations
// as the norm print lists them.
std::vector<double> last_step_norms(const std::vector<std::string>& lines) {
  std::vector<double> norms;
  bool table = false;
  for (const std::string& l : lines) {
    if (l.find("Displacement norms at incremental load step number") != std::string::npos) {
      norms.clear();
      table = true;
    } else if (table && l.size() >= 78 && l.compare(0, 5, "     ") == 0 &&
               std::isdigit(static_cast<unsigned char>(l[8])) != 0) {
      norms.push_back(std::stod(l.substr(63, 15)));
    } else if (table && !norms.empty()) {
      table = false;  // the table ends with the step's iterations
    }
  }
  return norms;
}

struct CableCase {
  const char* name;
  std::array<float, 3> end2;
};

TEST(ArCableStatics, NonstaReachesTheElasticCatenary) {
  const CableCase cases[] = {{"level supports", {80.0f, 0.0f, 0.0f}},
                             {"inclined supports", {70.0f, 0.0f, 30.0f}}};
  for (const CableCase& c : cases) {
    SCOPED_TRACE(c.name);
    ArCableLayout layout;
    layout.end2 = c.end2;
    UnitCapture out(kUnit);
    ArCable cable(layout, kUnit);
    auto iwa = cable.iwa();
    int ierr = 0;
    INIFEM(iwa, cable.ints(15), cable.ints(16), cable.reals(60), 0, kUnit, ierr);
    ASSERT_EQ(ierr, 0) << text(out.lines());
    const int nnod = cable.nodes();
    DISINI(5, 5, nnod, 3, cable.doubles(32), cable.doubles(65), std::vector<float>(2, 0.0f),
           cable.doubles(39), cable.doubles(40), kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    NONSTA(iwa, cable.iadr, 5, 0, 0, 0, 0, 0.0f, 0, 0, 0, 0, cable.key, "CABLE ", cable.mpfsta,
           cable.ilgctl, cable.rlgctl, 1, 1, 0, 1, 0, 0, "SYSTEM", kUnit, ierr);
    const auto lines = out.lines();
    ASSERT_EQ(ierr, 0) << text(lines);
    EXPECT_FALSE(contains_block(lines, {"*** WARNING: THE REQUIRED ACCURACY WAS NOT ACHIEVED ***"}));

    // Every step stored (three arrays each), no boundary change booked, the
    // work array dumped after the load group.
    EXPECT_EQ(cable.key[0], 3 * layout.steps);
    EXPECT_EQ(cable.ints(15)[90], 0);
    EXPECT_EQ(DMSINF(iwa, 385, 1), 1);
    EXPECT_TRUE(contains_block(lines, {" You may restart this run starting with load step   11"}))
        << text(lines);

    ElasticCatenary cat{layout.length, layout.weight, layout.EA};
    ASSERT_TRUE(cat.solve(c.end2[0], c.end2[2]));
    const auto x = cable.doubles(40);
    const double span = std::hypot(c.end2[0], c.end2[2]);
    double zmin = 0.0, zmin_fe = 0.0;
    for (int n = 1; n <= nnod; ++n) {
      const double s = layout.length * (n - 1) / (nnod - 1);
      EXPECT_NEAR(x[3 * (n - 1)], cat.x(s), 0.005 * span) << n;
      EXPECT_NEAR(x[3 * (n - 1) + 2], cat.z(s), 0.005 * span) << n;
      zmin = std::min(zmin, cat.z(s));
      zmin_fe = std::min(zmin_fe, x[3 * (n - 1) + 2]);
    }
    EXPECT_NEAR(zmin_fe, zmin, 0.005 * std::abs(zmin)) << "sag";
    // Axial force of the first and last element against the tension at
    // their middles.
    const auto elres = cable.doubles(41);
    const int ne = layout.elements;
    const double h = layout.length / ne;
    for (int e : {1, ne / 2, ne}) {
      const double t = cat.tension((e - 0.5) * h);
      EXPECT_NEAR(elres[static_cast<std::size_t>(ArCable::kNres * (e - 1))], t, 0.005 * t) << e;
    }

    // Newton's iterations of the last step converge with an order well above
    // one: a tangent that misses a term gives a constant ratio instead.
    const std::vector<double> norms = last_step_norms(lines);
    ASSERT_GE(norms.size(), 3U) << text(lines);
    int checked = 0;
    for (std::size_t i = 2; i < norms.size(); ++i) {
      const double a = std::abs(norms[i - 1]), b = std::abs(norms[i]);
      if (a > 1e-3 || a < 1e-12 || b < 1e-14) continue;
      EXPECT_LT(std::log(b), 1.4 * std::log(a)) << i << ": " << a << " -> " << b;
      ++checked;
    }
    EXPECT_GE(checked, 2) << text(lines);
  }
}

}  // namespace
}  // namespace tendra::test::ar_cable_statics_test

namespace tendra::test::ar_cable_statics_test {
namespace {

TEST(ArCableStart, TheStressfreeFileIsOpenedByItsWholeName) {
  // A name past 60 characters: cut short it would name another file.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("tendra_stressfree_configuration_directory_of_a_long_name_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "cable_stressfree_coordinates.txt";
  ASSERT_GT(file.string().size(), 60U);
  ArCableLayout layout;
  layout.elements = 4;
  {
    std::ofstream f(file);
    f << "5\n";
    for (int n = 1; n <= 5; ++n) f << n << " " << 25.0 * (n - 1) << " 5.0 -2.0\n";
  }
  layout.stressfree_file = file.string();
  UnitCapture out(kUnit);
  ArCable cable(layout, kUnit);
  int ierr = 0;
  INIFEM(cable.iwa(), cable.ints(15), cable.ints(16), cable.reals(60), 0, kUnit, ierr);
  EXPECT_EQ(ierr, 0) << text(out.lines());
  const auto cooref = cable.doubles(65);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(cooref[static_cast<std::size_t>(3 * (n - 1))], 25.0 * (n - 1));
    EXPECT_EQ(cooref[static_cast<std::size_t>(3 * (n - 1) + 1)], 5.0);
  }
  // Initial axial force 0.001 EA and the element lengths.
  EXPECT_EQ(cable.doubles(73)[0], 0.001 * static_cast<double>(layout.EA));
  EXPECT_NEAR(cable.doubles(30)[0], 25.0, 1e-9);
  std::filesystem::remove_all(dir);
}

// The system generation leaves its line tables in the scratch slots 97 and
// 98; the start configuration books its own work arrays there.
TEST(ArCableStart, ScratchSlotsLeftByTheGenerationDoNotStopTheStart) {
  ArCableLayout layout;
  layout.elements = 4;
  UnitCapture out(kUnit);
  ArCable cable(layout, kUnit);
  int ierr = 0;
  for (int n : {97, 98}) {
    int pos = 0;
    DEFAL1(cable.iwa(), n, 7, 1, pos, 1, ierr);
    ASSERT_EQ(ierr, 0) << n;
  }
  INIFEM(cable.iwa(), cable.ints(15), cable.ints(16), cable.reals(60), 0, kUnit, ierr);
  ASSERT_EQ(ierr, 0) << text(out.lines());
  for (int n : {97, 98}) EXPECT_LE(DMSINF(cable.iwa(), n, 3), 0) << n;
  EXPECT_NEAR(cable.doubles(30)[0], 25.0, 1e-9);
}

// A stressfree start from the file prints the start configuration with the
// prescribed displacements of the supported super nodes: final position
// minus stressfree position, by degree of freedom.
TEST(ArCableStart, ThePrintListsThePrescribedDisplacementsOfTheSupports) {
  ArCableLayout layout;
  layout.elements = 4;
  layout.end1 = {1.0f, 2.0f, 3.0f};
  layout.end2 = {80.0f, 0.0f, 30.0f};
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("tendra_prescribed_print_" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream f(file);
    f << "5\n";
    for (int n = 1; n <= 5; ++n) f << n << " " << 25.0 * (n - 1) << " 0.0 0.0\n";
  }
  layout.stressfree_file = file.string();
  UnitCapture out(kUnit);
  ArCable cable(layout, kUnit);
  int ierr = 0;
  INIFEM(cable.iwa(), cable.ints(15), cable.ints(16), cable.reals(60), 0, kUnit, ierr);
  std::filesystem::remove(file);
  ASSERT_EQ(ierr, 0) << text(out.lines());
  const auto lines = out.lines();
  // Label, 10 blanks and the value as G12.4, indented 7.
  const auto row = [](const char* label, const char* value) {
    return std::string(7, ' ') + label + std::string(10, ' ') + value;
  };
  const std::string head = "       Degree of freedom            Prescribed displacement";
  EXPECT_TRUE(contains_block(lines, {head, row("X - translation (L)   :  ", "   1.000    "),
                                     row("Y - translation (L)   :  ", "   2.000    "),
                                     row("Z - translation (L)   :  ", "   3.000    ")}))
      << text(lines);
  EXPECT_TRUE(contains_block(lines, {head, row("X - translation (L)   :  ", "  -20.00    "),
                                     row("Y - translation (L)   :  ", "   0.000    "),
                                     row("Z - translation (L)   :  ", "   30.00    ")}))
      << text(lines);
}

TEST(ArCableStart, AnUnknownFileFormatIsRefusedBeforeAnyFileIsRead) {
  ArCableLayout layout;
  layout.elements = 4;
  layout.stressfree_file = "no_such_file.txt";
  layout.file_format = 2;
  UnitCapture out(kUnit);
  ArCable cable(layout, kUnit);
  int ierr = 0;
  INIFEM(cable.iwa(), cable.ints(15), cable.ints(16), cable.reals(60), 0, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  const auto lines = out.lines();
  EXPECT_TRUE(contains_block(lines, {"Stressfree configuration definition error",
                                     "Impossible File format specification : IFORM =      2"}))
      << text(lines);
}

}  // namespace
}  // namespace tendra::test::ar_cable_statics_test

namespace tendra::test::ar_cable_statics_test {
namespace {

// Every step short of its accuracy is warned about and counted, and the
// steps go on; the last one short of it leaves no equilibrium and fails the
// analysis, unstored.
TEST(ArCableStatics, StepsShortOfTheAccuracyAreWarningsUpToTheLast) {
  struct Case {
    const char* name;
    int maxit;
    std::vector<std::string> block;  // expected among the printed lines
    bool warned;
  };
  const Case cases[] = {
      {"three iterations", 3,
       {"*** WARNING: THE REQUIRED ACCURACY WAS NOT ACHIEVED ***",
        "    FOR   10 OF THE   10 LOAD STEPS"},
       true},
      {"predictor only", 0, {"        0          0.15609E+04            0.15609E+04              0.10000E+01", ""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArCableLayout layout;
    layout.maxit = c.maxit;
    UnitCapture out(kUnit);
    ArCable cable(layout, kUnit);
    auto iwa = cable.iwa();
    int ierr = 0;
    INIFEM(iwa, cable.ints(15), cable.ints(16), cable.reals(60), 0, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    DISINI(5, 5, cable.nodes(), 3, cable.doubles(32), cable.doubles(65),
           std::vector<float>(2, 0.0f), cable.doubles(39), cable.doubles(40), kUnit, ierr);
    NONSTA(iwa, cable.iadr, 5, 0, 0, 0, 0, 0.0f, 0, 0, 0, 0, cable.key, "CABLE ", cable.mpfsta,
           cable.ilgctl, cable.rlgctl, 1, 1, 0, 1, 0, 0, "SYSTEM", kUnit, ierr);
    const auto lines = out.lines();
    EXPECT_EQ(ierr, c.warned ? -1 : 0) << text(lines);
    EXPECT_TRUE(contains_block(lines, c.block)) << text(lines);
    EXPECT_EQ(contains_block(lines, {"*** WARNING: THE REQUIRED ACCURACY WAS NOT ACHIEVED ***"}),
              c.warned);
    EXPECT_EQ(contains_block(lines, {"     its state is not an equilibrium and is not accepted"}),
              c.warned);
    EXPECT_EQ(cable.key[0], 3 * (c.warned ? layout.steps - 1 : layout.steps));
  }
}

}  // namespace
}  // namespace tendra::test::ar_cable_statics_test

namespace tendra::test::ar_cable_statics_test {
namespace {

TEST(ArCableStatics, ASpecifiedNodalLoadIsCarriedByTheSupports) {
  // A downward point load at the middle node of the level cable: the end
  // elements' forces carry the weight and the load, less the half-element
  // weights that stand directly on the supports, with one horizontal force.
  struct Case {
    const char* name;
    float load;
  };
  for (const Case& c : {Case{"downward 20", -20.0f}, Case{"upward 10", 10.0f}}) {
    SCOPED_TRACE(c.name);
    ArCableLayout layout;
    layout.loads = {{1, 1, 21, 3, 0}};
    layout.load_values = {c.load};
    UnitCapture out(kUnit);
    ArCable cable(layout, kUnit);
    auto iwa = cable.iwa();
    int ierr = 0;
    INIFEM(iwa, cable.ints(15), cable.ints(16), cable.reals(60), 0, kUnit, ierr);
    ASSERT_EQ(ierr, 0) << text(out.lines());
    DISINI(5, 5, cable.nodes(), 3, cable.doubles(32), cable.doubles(65),
           std::vector<float>(2, 0.0f), cable.doubles(39), cable.doubles(40), kUnit, ierr);
    NONSTA(iwa, cable.iadr, 5, 0, 0, 0, 0, 0.0f, 0, 0, 0, 0, cable.key, "CABLE ", cable.mpfsta,
           cable.ilgctl, cable.rlgctl, 1, 1, 0, 0, 0, 0, "SYSTEM", kUnit, ierr);
    ASSERT_EQ(ierr, 0) << text(out.lines());
    const auto x = cable.doubles(40);
    const auto elres = cable.doubles(41);
    const int ne = layout.elements;
    // Unit vector of element e from its first node to its second.
    const auto axis = [&](int e, int k) {
      double d[3], l = 0.0;
      for (int i = 0; i < 3; ++i) {
        d[i] = x[static_cast<std::size_t>(3 * e + i)] - x[static_cast<std::size_t>(3 * (e - 1) + i)];
        l += d[i] * d[i];
      }
      return d[k] / std::sqrt(l);
    };
    const double n1 = elres[0], nn = elres[static_cast<std::size_t>(ArCable::kNres * (ne - 1))];
    const double lifted = nn * axis(ne, 2) - n1 * axis(1, 2);
    const double h = layout.length / ne;
    const double carried = layout.weight * (layout.length - h) - c.load;
    EXPECT_NEAR(lifted, carried, 1e-6 * carried);
    EXPECT_NEAR(n1 * axis(1, 0), nn * axis(ne, 0), 1e-6 * std::abs(n1));
  }
}

}  // namespace
}  // namespace tendra::test::ar_cable_statics_test

namespace tendra::test::ar_cable_statics_test {
namespace {

// Soil contact elements (bottom tangent option 2) take their soil tables
// from the generated system: a model that claims the option without them
// (here the cable, generated without a seafloor) is refused at the set-up
// with a message naming the first missing array.
TEST(ArCableStatics, PipeSoilContactWithoutSoilTablesIsRefusedAtTheSetUp) {
  ArCableLayout layout;
  UnitCapture out(kUnit);
  ArCable cable(layout, kUnit);
  auto iwa = cable.iwa();
  int ierr = 0;
  INIFEM(iwa, cable.ints(15), cable.ints(16), cable.reals(60), 0, kUnit, ierr);
  ASSERT_EQ(ierr, 0) << text(out.lines());
  DISINI(5, 5, cable.nodes(), 3, cable.doubles(32), cable.doubles(65), std::vector<float>(2, 0.0f),
         cable.doubles(39), cable.doubles(40), kUnit, ierr);
  cable.ints(15)[37] = 2;
  NONSTA(iwa, cable.iadr, 5, 0, 0, 0, 0, 0.0f, 0, 0, 0, 0, cable.key, "CABLE ", cable.mpfsta,
         cable.ilgctl, cable.rlgctl, 1, 1, 0, 0, 0, 0, "SYSTEM", kUnit, ierr);
  EXPECT_EQ(ierr, -11);
  const auto lines = out.lines();
  EXPECT_TRUE(contains_block(lines, {" *** NONSTA: soil contact array  344 is missing or too short",
                                     "",
                                     "   *** ERROR RETURN FROM ROUTINE - NONSTA - ***",
                                     "   *** AT OR NEAR LABEL 7200, IERR =  -11   ***"}))
      << text(lines);
}

TEST(ArCableStatics, ADragChainOfOnePointIsRefusedAtTheSetUp) {
  ArCableLayout layout;
  layout.drag_chain_points = 1;
  UnitCapture out(kUnit);
  ArCable cable(layout, kUnit);
  auto iwa = cable.iwa();
  int ierr = 0;
  INIFEM(iwa, cable.ints(15), cable.ints(16), cable.reals(60), 0, kUnit, ierr);
  ASSERT_EQ(ierr, 0) << text(out.lines());
  DISINI(5, 5, cable.nodes(), 3, cable.doubles(32), cable.doubles(65), std::vector<float>(2, 0.0f),
         cable.doubles(39), cable.doubles(40), kUnit, ierr);
  NONSTA(iwa, cable.iadr, 5, 0, 0, 0, 0, 0.0f, 0, 0, 0, 0, cable.key, "CABLE ", cable.mpfsta,
         cable.ilgctl, cable.rlgctl, 1, 1, 0, 0, 0, 0, "SYSTEM", kUnit, ierr);
  const auto lines = out.lines();
  EXPECT_EQ(ierr, -11);
  EXPECT_TRUE(contains_block(
      lines, {"       *** Drag chain at node     1 needs at least 2 points, number of points:     1",
              "", "   *** ERROR RETURN FROM ROUTINE - DCEINI - ***",
              "   *** AT OR NEAR LABEL 7000, IERR =  -11   ***"}))
      << text(lines);
  EXPECT_TRUE(contains_block(lines, {"   *** ERROR RETURN FROM ROUTINE - NONSTA - ***",
                                     "   *** AT OR NEAR LABEL 7200, IERR =  -11   ***"}));
  EXPECT_EQ(cable.key[0], 0);  // nothing stored
}

}  // namespace
}  // namespace tendra::test::ar_cable_statics_test

namespace tendra::test::ar_cable_statics_test {
namespace {

// The final coordinates of the inclined cable analysed in `steps` load steps.
std::vector<double> final_coordinates(int steps) {
  ArCableLayout layout;
  layout.end2 = {70.0f, 0.0f, 30.0f};
  layout.steps = steps;
  UnitCapture out(kUnit);
  ArCable cable(layout, kUnit);
  auto iwa = cable.iwa();
  int ierr = 0;
  INIFEM(iwa, cable.ints(15), cable.ints(16), cable.reals(60), 0, kUnit, ierr);
  DISINI(5, 5, cable.nodes(), 3, cable.doubles(32), cable.doubles(65), std::vector<float>(2, 0.0f),
         cable.doubles(39), cable.doubles(40), kUnit, ierr);
  NONSTA(iwa, cable.iadr, 5, 0, 0, 0, 0, 0.0f, 0, 0, 0, 0, cable.key, "CABLE ", cable.mpfsta,
         cable.ilgctl, cable.rlgctl, 1, 1, 0, 0, 0, 0, "SYSTEM", kUnit, ierr);
  EXPECT_EQ(ierr, 0) << text(out.lines());
  const auto x = cable.doubles(40);
  return {x.begin(), x.end()};
}

TEST(ArCableStatics, TheEquilibriumDoesNotDependOnTheNumberOfSteps) {
  const std::vector<double> a = final_coordinates(10), b = final_coordinates(5);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], b[k], 1e-6 * 100.0) << k;
}

}  // namespace
}  // namespace tendra::test::ar_cable_statics_test
