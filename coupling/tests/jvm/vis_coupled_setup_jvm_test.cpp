// The coupled model's visualisation objects against the stand-in library,
// on the synthetic coupled model: the classes, publication and
// registrations of phase 2 and the first values of phase 3 (golden
// journals), the rules of the forces, line systems and waves by case, the
// profile listing, the user library's calls and the failures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/dialogue_switches.h"
#include "base/tests/unit_capture.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/federation_port.h"
#include "bodies/user_library.h"
#include "coupling/coupled_export/vis_coupled_setup.h"
#include "coupling/hla_coupled_tables.h"
#include "coupling/hla_wrappers.h"
#include "coupling/tests/jvm/coupled_model_fixture.h"
#include "coupling/tests/jvm/journal_reading.h"
#include "coupling/tests/jvm/jvm_test_support.h"
#include "database/namespaces.h"
#include "environment/tests/dispersion_oracle.h"

namespace tendra::test::vis_coupled_setup_jvm_test {
namespace {

using coupled_model::CoupledModel;
using namespace journal;

constexpr int kPrint = 74;
constexpr double kPi = 3.14159265358979323846;

// The model's first NAMES coupling names (namespace 10) and the identifier
// its user-library force lists (namespace 9).
void fill_visual_namespaces(int NAMES = 3) {
  coupled_model::fill_namespaces();
  int ierr = 0, index = 0;
  NSPALC(10, 4, 30, 0, ierr);
  const std::array<const char*, 3> couplings = {"HAWSER", "TOWLINE", "BUMPERS"};
  for (int k = 0; k < NAMES; ++k) NSPADD(couplings[static_cast<std::size_t>(k)], index, 10, ierr);
  NSPADD("WINDSENSOR", index, 9, ierr);
  ASSERT_EQ(ierr, 0);
}

// The journals of phases 2 and 3 and the status after them.
struct Phases {
  Lines registration, values;
  int ierr = 0;
};

class VisSetupJvm : public ::testing::Test {
 protected:
  void SetUp() override {
    TENDRA_REQUIRE_JVM();
    join_stand_in(hooks, "vis-coupled");
    if (HasFatalFailure()) return;
    fresh();
  }
  void TearDown() override {
    int zero = 0;
    SET_IPAR(4, zero);
  }

  // The model as the fixture writes it, empty tables, an empty journal.
  void fresh() {
    hla_coupled_tables_reset();
    fill_visual_namespaces();
    model = coupled_model::coupled_model();
    // The user-library force ExtFor_3_B1 names one identifier.
    CoupledModel::at(model.a47, 41 + 9) = 1;
    CoupledModel::at(model.a47, 41 + 10) = 1;
    // The simple wire's axial stiffness.
    CoupledModel::at(model.a54, 13) = 1.0e8F;
    hooks.journal();
  }

  // One phase in module MODULE; the journal lines it made.
  Lines phase(int p, int& ierr, int module = 3, int nb = coupled_model::kNB) {
    CoupledSetupArguments a = model.arguments(6);
    a.NB = nb;
    VIS_COUPLED_SETUP(a, module, p, kPrint, 6, ierr);
    return hooks.journal();
  }

  Phases both(int module = 3) {
    Phases r;
    r.registration = phase(2, r.ierr, module);
    if (r.ierr == 0) r.values = phase(3, r.ierr, module);
    return r;
  }

  jvm::AmbassadorHooks hooks;
  CoupledModel model;
};

void update_golden(const std::string& leaf, const Lines& lines) {
  if (std::getenv("TENDRA_UPDATE_GOLDEN") == nullptr) return;
  std::ofstream out(std::string(TENDRA_GOLDEN_DIR) + "/" + leaf);
  for (const std::string& l : lines) out << l << "\n";
}

int entry(HobjTable t, int i, int b = 1) {
  return object_entry(t, i, b, kPrint);
}

// The six classes with their attributes in handle order, the five
// published with their type codes (ZUV.Body only asked for), and every
// force, line system and wave registered under its name with its sizes;
// the handles in their tables, -1 for items without object and for the
// co-simulation's tables.
TEST_F(VisSetupJvm, PhaseTwoRegistersEveryObjectUnderItsNameWithItsSizes) {
  UnitCapture out(kPrint);
  int ierr = 0;
  const Lines j = phase(2, ierr);
  update_golden("vis_phase2.journal", j);
  EXPECT_EQ(j, golden("vis_phase2.journal"));
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out.lines(), Lines{});

  federation_port_reset();
  register_coupled_tables();
  struct Entry {
    HobjTable table;
    int i, b;
    std::string name;  // "" for -1
  };
  using enum HobjTable;
  for (const Entry& e : std::vector<Entry>{
           {HOBJ_SPECFORCE, 1, 1, "SpecifiedForce_1_B1"},
           {HOBJ_SPECFORCE, 1, 2, ""},
           {HOBJ_THRUSTER, 1, 1, "Thruster_1_B1"},
           {HOBJ_EXTFORCE, 1, 1, "ExtFor_1_B1"},
           {HOBJ_EXTFORCE, 2, 1, ""},  // imported, not computed by a library
           {HOBJ_EXTFORCE, 3, 1, "ExtFor_3_B1"},
           {HOBJ_EXTFORCE, 1, 2, ""},
           {HOBJ_POSELEM, 1, 1, "Positioning_1_B1_DockingCone"},
           {HOBJ_POSELEM, 2, 1, "Positioning_2_B1_CatenarySystem"},
           {HOBJ_POSELEM, 3, 1, ""},  // the group's second line
           {HOBJ_POSELEM, 1, 2, "Positioning_1_B2_Fender"},
           {HOBJ_POSELEM, 2, 2, "Positioning_2_B2_Bumper"},
           {HOBJ_COUPLING, 1, 1, "Coupling_1_SimpleWire_HAWSER"},
           {HOBJ_COUPLING, 2, 1, "Coupling_2_External_TOWLINE"},
           {HOBJ_COUPLING, 3, 1, "Coupling_3_Bumper_BUMPERS"},
           {HOBJ_FODHF, 1, 1, "DistrElemGroup_1_B1"},
           {HOBJ_FODHF, 1, 2, ""},
           {HOBJ_LINESYS, 1, 1, "GeneralLineSystem_1"},
           {HOBJ_DIFFWAVE, 1, 1, "DiffWave_B1"},
           {HOBJ_DIFFWAVE, 2, 1, ""},  // field flag 0
           {HOBJ_BODY, 1, 1, ""},
           {HOBJ_BODY, 2, 1, ""},
           {HOBJ_REFPOINT, 1, 1, ""},
           {HOBJ_CONTROL, 1, 1, ""},
           {HOBJ_WINCH, 1, 1, ""},
           {HOBJ_DPFORCE, 1, 1, ""},
           {HOBJ_LINEEND, 1, 1, ""},
       })
    EXPECT_EQ(entry(e.table, e.i, e.b), e.name.empty() ? -1 : object_named(j, e.name))
        << hobj_table_name(e.table) << " (" << e.i << ", " << e.b << ") " << e.name;
  const HLA_COUPLED_TABLES& t = hla_coupled_tables();
  EXPECT_EQ(t.HOBJ_WAVE_LARGE, object_named(j, "IncidentWave_LargePatch"));
  EXPECT_EQ(t.HOBJ_WAVE_SMALL, object_named(j, "IncidentWave_SmallPatch"));
  EXPECT_EQ(t.HOBJ_LCWAVE, 0);
  EXPECT_EQ(t.HLA_MAX_LINES, 2);
  EXPECT_EQ(t.HLA_MAX_SEGMENTS, 4);
  EXPECT_EQ(t.HLA_MAX_ELEMENTS, 11);
  EXPECT_EQ(t.HLA_MAX_NODES, 12);
  EXPECT_EQ(t.HLA_MAX_ZSIZE, 300);
  EXPECT_EQ(t.HLA_FORCE_FACTOR, 1.0F);
  EXPECT_EQ(t.HLA_REF_MODULUS, 7.0e10F);
  federation_port_reset();
}

// Every object's first values in the order of phase 2, each object's
// attributes then its send; nothing divested.
TEST_F(VisSetupJvm, PhaseThreeSendsEveryObjectsFirstValues) {
  UnitCapture out(kPrint);
  const Phases r = both();
  update_golden("vis_phase3.journal", r.values);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(out.lines(), Lines{});
  EXPECT_EQ(r.values, golden("vis_phase3.journal"));
  const HLA_COUPLED_TABLES& t = hla_coupled_tables();
  EXPECT_EQ(t.HLA_NODE_BUF.size(), 36U);
  EXPECT_EQ(t.HLA_ELEM_BUF.size(), 11U);
  EXPECT_EQ(t.HLA_CAT_WORK[0].size(), 21U);
  EXPECT_EQ(t.HLA_DIFFWAVE_BUF, std::vector<float>(300, 0.0F));
  EXPECT_EQ(stor_scalars().STOR_MODE, 4);
}

// A force's values by the object's name and attribute position (1
// attackPoint, 2 force, 3 iInfo, 4 dInfo, 5 cInfo; slender systems and
// waves by the positions of their classes).
std::vector<double> sent(const Phases& r, const std::string& name, int first, int position) {
  return values(r.values, object_named(r.registration, name), first + position - 1);
}

constexpr int kForce = 22, kSlender = 39, kIncident = 47, kLongCrested = 63;

void expect_near(const std::vector<double>& got, const std::vector<double>& want,
                 const std::string& what, double relative = 1e-6) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t k = 0; k < want.size(); ++k)
    EXPECT_NEAR(got[k], want[k], relative * std::max(1.0, std::abs(want[k]))) << what << " " << k;
}

// The force objects' values: a force at the body origin carries a moment
// capacity equal to its force capacity, a thruster there none; components
// outside their windows leave the force zero and the capacity whole; the
// body's name in cInfo is padded with NULs.
TEST_F(VisSetupJvm, ForceObjectsCarryTheirForcesAndCapacitiesInNewtons) {
  struct Case {
    const char* what;
    void (*change)(CoupledModel&);
    const char* name;
    std::vector<double> attack, force, dinfo;
  };
  using M = CoupledModel;
  const double thrust = 1.0e4, a = 0.5;
  const std::vector<Case> cases = {
      {"specified force at the origin, its component's window closed",
       [](M&) {},
       "SpecifiedForce_1_B1",
       {0, 0, 0},
       {0, 0, 0, 0, 0, 0},
       {50, 50}},
      {"specified force at (0, 2, 0) in its window, along y",
       [](M& m) {
         M::at(m.a46, 8) = 5.0F;
         M::at(m.a46, 2) = 2.0F;
       },
       "SpecifiedForce_1_B1",
       {0, 2, 0},
       {0, 50, 0, 0, 0, 0},
       {50, 100}},
      {"specified force in tonnes",
       [](M& m) {
         m.mass_unit("Mg");
         M::at(m.a46, 8) = 5.0F;
       },
       "SpecifiedForce_1_B1",
       {0, 0, 0},
       {0, 50000, 0, 0, 0, 0},
       {50000, 50000}},
      {"thruster of type 2 at (3, 4, 0): no thrust",
       [](M&) {},
       "Thruster_1_B1",
       {3, 4, 0},
       {0, 0, 0, 0, 0, 0},
       {5000, 25000}},
      {"thruster at the origin",
       [](M& m) { M::at(m.a50, 2) = M::at(m.a50, 3) = 0.0F; },
       "Thruster_1_B1",
       {0, 0, 0},
       {0, 0, 0, 0, 0, 0},
       {5000, 0}},
      {"thruster of type 1 before its end time",
       [](M& m) { M::at(m.a49, 2) = 1; },
       "Thruster_1_B1",
       {3, 4, 0},
       {thrust * std::cos(a), thrust * std::sin(a), 0, 0, 0,
        3 * thrust * std::sin(a) - 4 * thrust * std::cos(a)},
       {5000, 25000}},
      {"user-library force in body axes on the turned body",
       [](M& m) {
         // Item 1 of body 2 made a user-library force in body axes.
         M::at(m.a47, 61) = 1;
         M::at(m.a47, 62) = 1;
         for (int k = 0; k < 9; ++k)
           M::at(m.a48, 31 + k) =
               std::array<float, 9>{0, 0, 0, 3, 0, 4, 0, 0, 2}[static_cast<std::size_t>(k)];
       },
       "ExtFor_1_B2",
       {0, 0, 0},
       {0, 3, 4, 0, 0, 2},
       {5, 0}},
  };
  for (const Case& c : cases) {
    fresh();
    c.change(model);
    const Phases r = both();
    ASSERT_EQ(r.ierr, 0) << c.what;
    expect_near(sent(r, c.name, kForce, 1), c.attack, c.what);
    expect_near(sent(r, c.name, kForce, 2), c.force, c.what, 1e-5);
    expect_near(sent(r, c.name, kForce, 4), c.dinfo, c.what);
    EXPECT_EQ(sent(r, c.name, kForce, 3), std::vector<double>{120}) << c.what;
  }
  // "B1" and 118 NULs, not blanks.
  const Phases r = both();
  std::vector<double> cinfo(120, 0.0);
  cinfo[0] = 'B';
  cinfo[1] = '1';
  EXPECT_EQ(sent(r, "SpecifiedForce_1_B1", kForce, 5), cinfo);
}

// Line-system objects by their kind's rule: counts and maps, the drawn
// geometry, and diameters and capacities from closed forms (a bar of
// modulus E reaching its capacity at 1.4 % strain), in newtons whatever
// the mass unit.
TEST_F(VisSetupJvm, LineSystemsAreDrawnByTheirKindsRules) {
  struct Case {
    const char* what;
    void (*change)(CoupledModel&);
    const char* name;
    int position;
    std::vector<double> want;
  };
  using M = CoupledModel;
  const double bar_003 = 0.014 * 7.0e10 * kPi * 0.03 * 0.03 / 4.0;  // N
  const double bar_01 = 0.014 * 7.0e10 * kPi * 0.1 * 0.1 / 4.0;
  const auto fixed = [](M& m) { M::at(m.a41, 1 + 5) = 0; };
  const auto fixed_mg = [](M& m) {
    M::at(m.a41, 1 + 5) = 0;
    m.mass_unit("mg");
  };
  const char* elong = "Positioning_1_B1_FixedForceElong";
  const char* external = "Coupling_2_External_TOWLINE";
  const char* catenary = "Positioning_2_B1_CatenarySystem";
  const char* wire = "Coupling_1_SimpleWire_HAWSER";
  const std::vector<Case> cases = {
      {"fixed-force elongation: counts", fixed, elong, 1, {2, 1, 1, 1, 1}},
      {"fixed-force elongation: element nodes", fixed, elong, 6, {1, 2}},
      {"fixed-force elongation: segment elements", fixed, elong, 7, {1, 1}},
      {"fixed-force elongation: line elements", fixed, elong, 8, {1, 1}},
      {"fixed-force elongation: body point, then fixed point",
       fixed,
       elong,
       2,
       {105, 50, -2, 300, 50, -350}},
      {"fixed-force elongation: a 0.03 bar without capacity", fixed, elong, 4, {0.03}},
      {"fixed-force elongation: its capacity in kilograms", fixed, elong, 5, {bar_003}},
      {"fixed-force elongation: its capacity in tonnes", fixed_mg, elong, 5, {bar_003}},
      {"fixed-force elongation: its force in tonnes", fixed_mg, elong, 3, {1.2e8}},
      {"external coupling: counts", [](M&) {}, external, 1, {3, 2, 1, 1, 1}},
      {"external coupling: element nodes", [](M&) {}, external, 6, {1, 2, 2, 3}},
      {"external coupling: segment elements", [](M&) {}, external, 7, {1, 2}},
      {"external coupling: line elements", [](M&) {}, external, 8, {1, 2}},
      {"external coupling: its middle node halfway",
       [](M&) {},
       external,
       2,
       {100, 50, 0, 40, 30.5, 0, -20, 11, 0}},
      {"external coupling: a 0.1 bar, its diameter given or not",
       [](M& m) { M::at(m.a54, 41 + 16) = 0.5F; },
       external,
       4,
       {0.1}},
      {"external coupling: a 0.1 bar's capacity", [](M&) {}, external, 5, {bar_01}},
      {"external coupling: its capacity given",
       [](M& m) { M::at(m.a54, 42) = 3.0e6F; },
       external,
       5,
       {3.0e6}},
      {"catenary line without segment data: strength 500 raised to 1000",
       [](M&) {},
       catenary,
       5,
       {2.0e6, 2.0e6, 1000}},
      {"catenary line without segment data: diameter sqrt(1000) / 832",
       [](M&) {},
       catenary,
       4,
       {0.1, 0.08, std::sqrt(1000.0) / 832.0}},
      {"slack simple wire: the diameter of a bar of its stiffness",
       [](M&) {},
       wire,
       4,
       {std::sqrt(4.0 * 1.0e8 / (kPi * 7.0e10))}},
      {"slack simple wire: its stiffness at 1.4 % strain", [](M&) {}, wire, 5, {0.014 * 1.0e8}},
  };
  for (const Case& c : cases) {
    fresh();
    c.change(model);
    const Phases r = both();
    ASSERT_EQ(r.ierr, 0) << c.what;
    expect_near(sent(r, c.name, kSlender, c.position), c.want, c.what);
  }
}

// The profiles of the detailed catenary lines on the listing, under switch
// 4 = 5 only.
TEST_F(VisSetupJvm, SwitchFourFiveListsTheCatenaryProfiles) {
  for (int value : {0, 4, 5}) {
    fresh();
    SET_IPAR(4, value);
    UnitCapture out(kPrint);
    const Phases r = both();
    ASSERT_EQ(r.ierr, 0) << value;
    if (value != 5) {
      EXPECT_EQ(out.lines(), Lines{}) << value;
      continue;
    }
    EXPECT_EQ(out.lines(),
              (Lines{"", "     Body  1  Line profile for positioning element  2",
                     "    Hdist           Xg            Yg            Zg          Tens",
                     "      95.00000       0.00000      50.00000    -350.00000    2000.00000",
                     "      76.00000      19.00000      50.00000    -349.09683    2000.00000",
                     "      57.00000      38.00000      50.00000    -346.37915    3000.00000",
                     "      38.00000      57.00000      50.00000    -341.82236    4000.00000",
                     "      19.00000      76.00000      50.00000    -335.38541    5000.00000",
                     "       0.00000      95.00000      50.00000    -327.01007    6000.00000"}));
  }
}

// The sea that is exported: patches for kind 4 in the dynamic module only,
// the long-crested wave for kinds 1 to 3 (its component count from the
// range and step or the component lists), diffracted waves for the bodies
// with a field in both modules.
TEST_F(VisSetupJvm, WaveObjectsFollowTheSeaAndTheModule) {
  struct Case {
    const char* what;
    int module;
    void (*change)(CoupledModel&);
    Lines registered;
  };
  using M = CoupledModel;
  const std::vector<Case> cases = {
      {"kind 4, dynamic module",
       3,
       [](M&) {},
       {"IncidentWave_LargePatch 47:2 48:6 49:32", "IncidentWave_SmallPatch 47:2 48:6 49:8",
        "DiffWave_B1 50:3 51:2 52:3 53:300"}},
      {"kind 4, static module", 2, [](M&) {}, {"DiffWave_B1 50:3 51:2 52:3 53:300"}},
      {"kind 4 without export",
       3,
       [](M& m) { m.a657[15] = 0; },
       {"DiffWave_B1 50:3 51:2 52:3 53:300"}},
      {"kind 1, 0.2 to 2.0 by 0.05",
       3,
       [](M& m) {
         m.a650[1] = 1;
         m.a760 = {0.05F, 0.2F, 2.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F};
       },
       {"DiffWave_B1 50:3 51:2 52:3 53:300", "LongCrestedWave 63:1 64:3 65:74 66:74"}},
      {"kind 1 in the static module",
       2,
       [](M& m) {
         m.a650[1] = 1;
         m.a760 = {0.05F, 0.2F, 2.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F};
       },
       {"DiffWave_B1 50:3 51:2 52:3 53:300"}},
      {"kind 2 with a second range widening the first",
       3,
       [](M& m) {
         m.a650[1] = 2;
         m.n2 = 3;
         m.a760 = {0.1F, 0.3F, 1.2F, 0.2F, 1.5F, 0.0F, 0.0F, 0.0F};
       },
       {"DiffWave_B1 50:3 51:2 52:3 53:300", "LongCrestedWave 63:1 64:3 65:28 66:28"}},
      {"kind 3, lists of 5 and 2",
       3,
       [](M& m) {
         m.a650[1] = 3;
         m.n1 = 5;
         m.n2 = 2;
       },
       {"DiffWave_B1 50:3 51:2 52:3 53:300", "LongCrestedWave 63:1 64:3 65:14 66:14"}},
      {"no field on either body",
       3,
       [](M& m) { m.a155[0] = 0; },
       {"IncidentWave_LargePatch 47:2 48:6 49:32", "IncidentWave_SmallPatch 47:2 48:6 49:8"}},
  };
  for (const Case& c : cases) {
    fresh();
    c.change(model);
    int ierr = 0;
    const Lines j = phase(2, ierr, c.module);
    ASSERT_EQ(ierr, 0) << c.what;
    Lines got;
    for (std::size_t k = 0; k + 1 < j.size(); ++k) {
      std::istringstream in(j[k]);
      std::string word;
      int object = 0, cls = 0;
      in >> word >> object >> cls;
      if (word != "register" || cls < 10 || cls > 12) continue;
      const std::size_t q = j[k].find('"');
      const std::string init = j[k + 1];
      got.push_back(j[k].substr(q + 1, j[k].size() - q - 2) + init.substr(init.find(' ', 11)));
    }
    EXPECT_EQ(got, c.registered) << c.what;
    EXPECT_EQ(entry(HobjTable::HOBJ_DIFFWAVE, 2), -1) << c.what;
  }
}

using tendra::test::wave_number;

// The long-crested wave's components: each frequency of the range with its
// wave number at the water depth (within the dispersion routine's 1e-4)
// and its scaled amplitude.
TEST_F(VisSetupJvm, LongCrestedComponentsCarryTheirWaveNumbersAtTheDepth) {
  for (const float depth : {20.0F, 350.0F}) {
    fresh();
    model.a650[1] = 1;
    model.a760 = {0.05F, 0.2F, 2.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F};
    model.r12[3] = depth;
    model.lcscale = 2.0F;
    model.amp1.assign(80, 0.0F);
    for (int i = 0; i < 37; ++i) {
      model.amp1[static_cast<std::size_t>(2 * i)] = 0.01F * static_cast<float>(i + 1);
      model.amp1[static_cast<std::size_t>(2 * i + 1)] = -0.5F;
    }
    const Phases r = both();
    ASSERT_EQ(r.ierr, 0) << depth;
    EXPECT_EQ(sent(r, "LongCrestedWave", kLongCrested, 1), std::vector<double>{37});
    const std::vector<double> info = sent(r, "LongCrestedWave", kLongCrested, 3);
    const std::vector<double> comp = sent(r, "LongCrestedWave", kLongCrested, 4);
    ASSERT_EQ(info.size(), 74U);
    ASSERT_EQ(comp.size(), 74U);
    for (int i = 0; i < 37; ++i) {
      const double w = 0.2 + 0.05 * i;
      const auto at = static_cast<std::size_t>(2 * i);
      EXPECT_NEAR(info[at], w, 1e-6) << depth << " " << i;
      const double k = wave_number(w, 9.81, depth);
      EXPECT_NEAR(info[at + 1], k, 2e-4 * k) << depth << " " << i;
      EXPECT_NEAR(comp[at], 0.02 * (i + 1), 1e-6) << depth << " " << i;
      EXPECT_EQ(comp[at + 1], -1.0) << depth << " " << i;
    }
  }
}

// Without bodies there are no body objects and no tables, and the sea is
// still exported.
TEST_F(VisSetupJvm, NoBodiesStillRegisterTheWaves) {
  int ierr = 0;
  const Lines j = phase(2, ierr, 3, 0);
  ASSERT_EQ(ierr, 0);
  Lines registered;
  for (const std::string& l : j)
    if (l.rfind("register ", 0) == 0) registered.push_back(l);
  EXPECT_EQ(registered, (Lines{"register 1 10 \"IncidentWave_LargePatch\"",
                               "register 2 10 \"IncidentWave_SmallPatch\""}));
  for (const HobjArray& t : hla_coupled_tables().HOBJ) EXPECT_TRUE(t.entries.empty());
  const Lines values = phase(3, ierr, 3, 0);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(values.size(), 6U);
}

// A bridge call failing halfway through phase 2 (a coupling of a negative
// size): the bridge's two texts, -1, the objects before it kept.
TEST_F(VisSetupJvm, AFailureInPhaseTwoKeepsTheEarlierObjects) {
  model.cp(1, 31) = -6;
  UnitCapture out(kPrint);
  int ierr = 0;
  const Lines j = phase(2, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines lines = out.lines();
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0], "     Negative attribute size");
  EXPECT_EQ(lines[1].rfind("     Size -", 0), 0U) << lines[1];
  HLA_COUPLED_TABLES& t = hla_coupled_tables();
  EXPECT_EQ(t.table(HobjTable::HOBJ_POSELEM)(2, 2), object_named(j, "Positioning_2_B2_Bumper"));
  EXPECT_EQ(t.table(HobjTable::HOBJ_COUPLING)(1, 1),
            object_named(j, "Coupling_1_SimpleWire_HAWSER"));
  EXPECT_EQ(t.table(HobjTable::HOBJ_COUPLING)(2, 1), -1);
  EXPECT_EQ(t.HOBJ_WAVE_LARGE, 0);
}

// A coupling without a name among the coupling names: a line saying so,
// -1, the couplings before it kept.
TEST_F(VisSetupJvm, ACouplingWithoutItsNameIsRefusedNamingTheIdentifier) {
  fill_visual_namespaces(2);
  int ierr = 0;
  UnitCapture out(kPrint);
  const Lines j = phase(2, ierr);
  EXPECT_EQ(ierr, -1);
  ASSERT_EQ(out.lines().size(), 1U);
  EXPECT_EQ(out.lines()[0].rfind(" VIS_COUPLED_SETUP: no identifier 3 in namespace 10 (status ", 0),
            0U)
      << out.lines()[0];
  EXPECT_EQ(hla_coupled_tables().table(HobjTable::HOBJ_COUPLING)(2, 1),
            object_named(j, "Coupling_2_External_TOWLINE"));
  EXPECT_EQ(hla_coupled_tables().table(HobjTable::HOBJ_COUPLING)(3, 1), -1);
}

// A body with more specified forces than the control record's per-body
// largest count: a line naming the item, -1, the forces before it kept.
TEST_F(VisSetupJvm, ABodyWithMoreItemsThanItsTableIsRefusedNamingTheItem) {
  model.c(50) = 1;
  model.kb(1, 75) = 2;
  UnitCapture out(kPrint);
  int ierr = 0;
  const Lines j = phase(2, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{" VIS_COUPLED_SETUP: specified force 2 of body 1 beyond the "
                                "table's 1 by 2 entries"}));
  EXPECT_EQ(hla_coupled_tables().table(HobjTable::HOBJ_SPECFORCE)(1, 1),
            object_named(j, "SpecifiedForce_1_B1"));
  EXPECT_EQ(object_named(j, "Thruster_1_B1"), -1);
}

#ifdef TENDRA_TEST_FORTRAN_USER_LIB
// The user library's force routine of ExtFor_3_B1: called once in each
// phase with the storage mode of the phase, its body current and the
// identifier its data names; a failure of the routine is the library's
// (its text) unless it says -901 (the bridge's texts); a warning passes.
TEST_F(VisSetupJvm, UserForceRoutinesAreCalledInBothPhasesAndTheirFailuresNamed) {
  const std::filesystem::path log =
      std::filesystem::temp_directory_path() / ("tendra_vis_gfexfo_" + std::to_string(::getpid()));
  ASSERT_EQ(::setenv("TENDRA_USER_ROUTINE_LOG", log.c_str(), 1), 0);
  struct Case {
    const char* ierr;  // the routine's
    int status;
    Lines printed;
  };
  for (const Case& c :
       {Case{"0", 0, {}}, Case{"3", 0, {}}, Case{"-5", -1, {"     EXTERNAL FORCE DLL FAILED"}},
        Case{"-901", -1, {"     ", "     "}}}) {
    std::filesystem::remove(log);
    ASSERT_EQ(::setenv("TENDRA_USER_ROUTINE_IERR", c.ierr, 1), 0);
    fresh();
    int ierr = 0;
    ALLOCATE_STOR(2, 1, 4, 1, 4, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    std::int32_t slot = 0;
    DMOD_OPEN(slot, ierr, TENDRA_TEST_FORTRAN_USER_LIB, "gfexfo_");
    ASSERT_EQ(ierr, 0);
    stor_items().STOR_ITEM_HANDLE[2] = slot;  // item 3 of body 1
    UnitCapture out(kPrint);
    const Phases r = both();
    EXPECT_EQ(r.ierr, c.status) << c.ierr;
    EXPECT_EQ(out.lines(), c.printed) << c.ierr;
    std::ifstream in(log);
    Lines calls;
    for (std::string l; std::getline(in, l);)
      if (l.rfind("gfexfo_ 5 ", 0) == 0 || l.rfind("gfexfo_ 13 ", 0) == 0 ||
          l.rfind("gfexfo_ 20 ", 0) == 0)
        calls.push_back(l);
    const std::string id = "gfexfo_ 20 T |WINDSENSOR" + std::string(110, ' ') + "|";
    const Lines one = {"gfexfo_ 5 I 1", "gfexfo_ 13 I 3", id};
    Lines both_calls = one;
    both_calls.insert(both_calls.end(), {"gfexfo_ 5 I 2", "gfexfo_ 13 I 3", id});
    EXPECT_EQ(calls, c.status == 0 ? both_calls : one) << c.ierr;
    if (c.status == 0) {
      EXPECT_EQ(stor_scalars().STOR_MODE, 4);
      EXPECT_EQ(stor_scalars().body, 1);
    }
    EXPECT_GT(hla_coupled_tables().table(HobjTable::HOBJ_EXTFORCE)(3, 1), 0) << c.ierr;
    DMOD_RELEASE(slot, ierr);
  }
  ::unsetenv("TENDRA_USER_ROUTINE_IERR");
  ::unsetenv("TENDRA_USER_ROUTINE_LOG");
  std::filesystem::remove(log);
}
#endif

}  // namespace
}  // namespace tendra::test::vis_coupled_setup_jvm_test
