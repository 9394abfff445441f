// The coupled-model federate against the stand-in library, on the synthetic
// coupled model: what phase 2 registers, in which order and with which
// sizes; the first values and divestitures of phase 3; the discovery of
// phase 4; and the failures, each with its lines and IERR -1.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/federation_port.h"
#include "bodies/user_library.h"
#include "coupling/hla_coupled_setup.h"
#include "coupling/hla_coupled_tables.h"
#include "coupling/hla_wrappers.h"
#include "coupling/link_registration.h"
#include "coupling/tests/jvm/coupled_model_fixture.h"
#include "coupling/tests/jvm/journal_reading.h"
#include "coupling/tests/jvm/jvm_test_support.h"
#include "environment/tests/dispersion_oracle.h"

namespace tendra::test::hla_coupled_setup_jvm_test {
namespace {

using Lines = std::vector<std::string>;
using coupled_model::CoupledModel;
using namespace journal;

constexpr int kPrint = 71;

class CoupledSetupJvm : public ::testing::Test {
 protected:
  void SetUp() override {
    TENDRA_REQUIRE_JVM();
    join_stand_in(hooks, "coupled");
    if (HasFatalFailure()) return;
    hla_coupled_tables_reset();
    coupled_model::fill_namespaces();
    model = coupled_model::coupled_model();
    hooks.journal();
  }

  // One phase; the journal lines it made.
  Lines phase(int p, int& ierr) {
    const CoupledSetupArguments a = model.arguments(kPrint);
    HLA_COUPLED_SETUP(a, p, ierr);
    return hooks.journal();
  }

  static Lines starting(const Lines& lines, const std::string& head) {
    Lines out;
    for (const std::string& l : lines)
      if (l.rfind(head, 0) == 0) out.push_back(l);
    return out;
  }

  jvm::AmbassadorHooks hooks;
  CoupledModel model;
};

int entry(HobjTable t, int i, int b = 1) {
  return object_entry(t, i, b, kPrint);
}

// The journal of phase 2 is golden: the 13 classes and their attributes in
// handle order, publication and subscription in their orders, and every
// marked item registered under its name with its sizes; items without an
// object keep -1.
TEST_F(CoupledSetupJvm, PhaseTwoRegistersEveryMarkedItemUnderItsNameWithItsSizes) {
  UnitCapture out(kPrint);
  int ierr = 0;
  EXPECT_EQ(phase(2, ierr), golden("coupled_phase2.journal"));
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out.lines(), Lines{});

  federation_port_reset();
  register_coupled_tables();
  struct Entry {
    HobjTable table;
    int i, b, handle;
  };
  using enum HobjTable;
  for (const Entry e :
       {Entry{HOBJ_REFPOINT, 1, 1, 1}, {HOBJ_REFPOINT, 2, 1, 2},   {HOBJ_CONTROL, 1, 1, 3},
        {HOBJ_CONTROL, 2, 1, -1},      {HOBJ_WINCH, 1, 1, 4},      {HOBJ_WINCH, 2, 1, 5},
        {HOBJ_SPECFORCE, 1, 1, 6},     {HOBJ_SPECFORCE, 2, 1, -1}, {HOBJ_THRUSTER, 1, 1, 7},
        {HOBJ_THRUSTER, 1, 2, -1},     {HOBJ_EXTFORCE, 1, 1, -1},  {HOBJ_EXTFORCE, 2, 1, -1},
        {HOBJ_EXTFORCE, 3, 1, 8},      {HOBJ_EXTFORCE, 1, 2, -1},  {HOBJ_POSELEM, 1, 1, 9},
        {HOBJ_POSELEM, 2, 1, 10},      {HOBJ_POSELEM, 3, 1, -1},   {HOBJ_POSELEM, 1, 2, 11},
        {HOBJ_POSELEM, 2, 2, 12},      {HOBJ_COUPLING, 1, 1, 13},  {HOBJ_COUPLING, 3, 1, 15},
        {HOBJ_FODHF, 1, 1, 16},        {HOBJ_FODHF, 1, 2, -1},     {HOBJ_LINESYS, 1, 1, 17},
        {HOBJ_DIFFWAVE, 1, 1, 20},     {HOBJ_DIFFWAVE, 2, 1, -1},  {HOBJ_CONNECTION, 1, 1, 21},
        {HOBJ_CONNECTION, 2, 1, -1},   {HOBJ_CONNPOINT, 1, 1, 22}, {HOBJ_LINEEND, 1, 1, 23},
        {HOBJ_LINEEND, 2, 1, 24},      {HOBJ_LINEEND, 1, 2, -1},   {HOBJ_DPFORCE, 1, 1, 25},
        {HOBJ_DPFORCE, 2, 1, -1},      {HOBJ_BODY, 1, 1, -1},      {HOBJ_BODY, 2, 1, -1},
        {HOBJ_BODY_IMPORTED, 2, 1, -1}})
    EXPECT_EQ(entry(e.table, e.i, e.b), e.handle)
        << hobj_table_name(e.table) << " (" << e.i << ", " << e.b << ")";
  const HLA_COUPLED_TABLES& t = hla_coupled_tables();
  EXPECT_EQ(t.HOBJ_WAVE_LARGE, 18);
  EXPECT_EQ(t.HOBJ_WAVE_SMALL, 19);
  EXPECT_EQ(t.HOBJ_LCWAVE, 0);
  EXPECT_EQ(t.HOBJ_PIPEROUTE, 26);
  EXPECT_EQ(t.HLA_NPIPE, 2);
  EXPECT_EQ(t.HLA_MAX_LINES, 2);
  EXPECT_EQ(t.HLA_MAX_SEGMENTS, 4);
  EXPECT_EQ(t.HLA_MAX_ELEMENTS, 11);
  EXPECT_EQ(t.HLA_MAX_NODES, 12);
  EXPECT_EQ(t.HLA_MAX_ZSIZE, 75);
  EXPECT_EQ(t.HLA_FORCE_FACTOR, 1.0F);
  EXPECT_EQ(t.HLA_REF_MODULUS, 7.0e10F);
  // The reference point's record: cInfo in the fourth slot.
  EXPECT_EQ(t.HLA_CLASS_HANDLES[2].slots, (std::vector<std::int32_t>{36, 37, 0, 38}));
  federation_port_reset();
}

// Variants of the model and what they register besides the rest.
TEST_F(CoupledSetupJvm, WaveAndRouteObjectsFollowTheirConditions) {
  struct Case {
    const char* what;
    void (*change)(CoupledModel&);
    Lines registered;  // the wave and route objects
  };
  const std::string route = "Tendra" + std::string(114, ' ') + "_soil";
  const std::vector<Case> cases = {
      {"kind 4 with both patches",
       [](CoupledModel&) {},
       {"IncidentWave_LargePatch 47:2 48:6 49:32", "IncidentWave_SmallPatch 47:2 48:6 49:8",
        route + " 73:3 74:4 75:8 76:1"}},
      {"kind 4 without the small patch",
       [](CoupledModel& m) { m.a650[26] = 0; },
       {"IncidentWave_LargePatch 47:2 48:6 49:32", route + " 73:3 74:4 75:8 76:1"}},
      {"no wave export", [](CoupledModel& m) { m.a657[15] = 0; }, {route + " 73:3 74:4 75:8 76:1"}},
      {"long-crested kind 1, 0.3 to 1.2 by 0.1",
       [](CoupledModel& m) {
         m.a650[1] = 1;
         m.a760 = {0.1F, 0.3F, 1.2F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F};
       },
       {"LongCrestedWave 63:1 64:3 65:20 66:20", route + " 73:3 74:4 75:8 76:1"}},
      {"long-crested kind 2 with a second range",
       [](CoupledModel& m) {
         m.a650[1] = 2;
         m.n2 = 3;
         m.a760 = {0.1F, 0.3F, 1.2F, 0.2F, 1.0F, 0.0F, 0.0F, 0.0F};
       },
       {"LongCrestedWave 63:1 64:3 65:22 66:22", route + " 73:3 74:4 75:8 76:1"}},
      {"long-crested kind 3",
       [](CoupledModel& m) {
         m.a650[1] = 3;
         m.n1 = 5;
         m.n2 = 2;
       },
       {"LongCrestedWave 63:1 64:3 65:14 66:14", route + " 73:3 74:4 75:8 76:1"}},
      {"one pipe-route body",
       [](CoupledModel& m) { m.kb(2, 154) = 0; },
       {"IncidentWave_LargePatch 47:2 48:6 49:32", "IncidentWave_SmallPatch 47:2 48:6 49:8",
        route + " 73:3 74:2 75:4 76:1"}},
      {"no pipe-route body",
       [](CoupledModel& m) { m.kb(1, 6) = m.kb(2, 6) = 0; },
       {"IncidentWave_LargePatch 47:2 48:6 49:32", "IncidentWave_SmallPatch 47:2 48:6 49:8"}},
  };
  for (const Case& c : cases) {
    hla_coupled_tables_reset();
    model = coupled_model::coupled_model();
    c.change(model);
    int ierr = 0;
    const Lines j = phase(2, ierr);
    EXPECT_EQ(ierr, 0) << c.what;
    // Each register line followed by its initialize line, for the classes
    // 10, 12 and 16.
    Lines got;
    for (std::size_t k = 0; k + 1 < j.size(); ++k) {
      std::istringstream in(j[k]);
      std::string word;
      int object = 0, cls = 0;
      in >> word >> object >> cls;
      if (word != "register" || (cls != 10 && cls != 12 && cls != 16)) continue;
      const std::size_t q = j[k].find('"');
      const std::string name = j[k].substr(q + 1, j[k].size() - q - 2);
      const std::string init = j[k + 1];
      got.push_back(name + init.substr(init.find(' ', 11)));
    }
    EXPECT_EQ(got, c.registered) << c.what;
    const bool route_registered =
        std::any_of(c.registered.begin(), c.registered.end(),
                    [](const std::string& r) { return r.find("_soil") != std::string::npos; });
    if (!route_registered) {
      EXPECT_EQ(hla_coupled_tables().HOBJ_PIPEROUTE, 0) << c.what;
    }
  }
}

// A model without coupling elements still has one entry in each table of
// couplings; every entry -1.
TEST_F(CoupledSetupJvm, NoCouplingElementsStillGiveTablesOfOneEntry) {
  model.c(57) = 0;
  int ierr = 0;
  phase(2, ierr);
  EXPECT_EQ(ierr, 0);
  HLA_COUPLED_TABLES& t = hla_coupled_tables();
  EXPECT_EQ(t.table(HobjTable::HOBJ_COUPLING).entries, (std::vector<std::int32_t>{-1}));
  EXPECT_EQ(t.table(HobjTable::HOBJ_LINEEND).entries, (std::vector<std::int32_t>{-1, -1}));
}

// A damaged model whose name words lie beyond the text array: a line naming
// the item, IERR -1, the objects registered before it kept.
TEST_F(CoupledSetupJvm, ANameBeyondTheTextArrayIsRefusedNamingTheItem) {
  UnitCapture out(kPrint);
  model.text.resize(2000);
  int ierr = 0;
  const Lines j = phase(2, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{" HLA_COUPLED_SETUP: the name of thruster 1 at text words 2351 "
                                "to 2380 lies outside the text array of 2000 words"}));
  EXPECT_EQ(hla_coupled_tables().table(HobjTable::HOBJ_SPECFORCE)(1, 1), 6);
  EXPECT_EQ(hla_coupled_tables().table(HobjTable::HOBJ_THRUSTER)(1, 1), -1);
  EXPECT_EQ(starting(j, "register").back(), "register 6 4 \"SpecForce_1\"");
}

// Phases 2 and 3 on the model with its line system not exported; the
// journals of both.
struct Phases {
  Lines registration, values;
  int ierr = 0;
};

class CoupledValuesJvm : public CoupledSetupJvm {
 protected:
  Phases run(void (*change)(CoupledModel&) = nullptr) {
    model.ls(1, 12) = 2;
    if (change != nullptr) change(model);
    Phases r;
    r.registration = phase(2, r.ierr);
    if (r.ierr == 0) r.values = phase(3, r.ierr);
    return r;
  }
};

// The journal of phase 3 is golden: every registered object's first values
// in the phase's order (reference points, controllables, winches, forces,
// slender systems, waves, connections, positioning forces, connection
// points, line ends, pipe route) and the divestitures.
TEST_F(CoupledValuesJvm, PhaseThreeSendsEveryObjectsFirstValuesAndHandsOverTheDrivenOnes) {
  UnitCapture out(kPrint);
  const Phases r = run();
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(out.lines(), Lines{});
  EXPECT_EQ(r.values, golden("coupled_phase3.journal"));
  const HLA_COUPLED_TABLES& t = hla_coupled_tables();
  EXPECT_EQ(t.HLA_CONN_POS, (std::vector<double>{1.5, 2.5, 3.5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(t.HLA_CONN_VEL, std::vector<double>(12, 0.0));
  EXPECT_EQ(t.HLA_LINEEND_BUF, (std::vector<std::int32_t>{2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(t.HLA_PIPE_BODY, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(t.HLA_PIPE_XY, (std::vector<double>{100, 50, -20, 10}));
  EXPECT_EQ(t.HLA_CAT_WORK[0].size(), 21U);
  EXPECT_EQ(t.HLA_NODE_BUF.size(), 36U);
  EXPECT_EQ(t.HLA_DIFFWAVE_BUF, std::vector<float>(75, 0.0F));
}

// Each slender-system object's systemInfo matches the sizes it was
// registered with.
TEST_F(CoupledValuesJvm, EachSlenderSystemSendsTheSizesItWasRegisteredWith) {
  const Phases r = run();
  ASSERT_EQ(r.ierr, 0);
  int checked = 0;
  for (int object = 1; object <= 30; ++object) {
    const std::vector<double> info = values(r.values, object, 39);
    if (info.empty()) continue;
    const std::vector<int> z = sizes(r.registration, object);
    ASSERT_EQ(z.size(), 8U) << object;
    const int nn = static_cast<int>(info[0]), ne = static_cast<int>(info[1]),
              ns = static_cast<int>(info[2]), nl = static_cast<int>(info[3]);
    EXPECT_EQ(z, (std::vector<int>{5, 3 * nn, ne, ns, ns, 2 * ne, 2 * ns, 2 * nl})) << object;
    EXPECT_EQ(info[4], 1.0) << object;
    ++checked;
  }
  EXPECT_EQ(checked, 8);
}

// The nodes of the detailed catenary line lie on z = -350 + 200 (cosh(x /
// 200) - 1) in the vertical plane y = 50 through its anchor, the last one
// the fairlead.
TEST_F(CoupledValuesJvm, TheNodesOfADetailedCatenaryLineLieOnItsCatenary) {
  const Phases r = run();
  ASSERT_EQ(r.ierr, 0);
  const std::vector<double> nodes = values(r.values, 10, 40);
  ASSERT_EQ(nodes.size(), 24U);
  for (int p = 0; p < 6; ++p) {
    const double x = nodes[static_cast<std::size_t>(3 * p)];
    EXPECT_NEAR(x, 19.0 * p, 1e-9) << p;
    EXPECT_EQ(nodes[static_cast<std::size_t>(3 * p + 1)], 50.0) << p;
    EXPECT_NEAR(nodes[static_cast<std::size_t>(3 * p + 2)],
                -350.0 + 200.0 * (std::cosh(x / 200.0) - 1.0), 2e-4)
        << p;
  }
}

// A specified force at t = 2 by its components, reference system and
// direction: the force sent (ff 1) and dInfo.
TEST_F(CoupledValuesJvm, ASpecifiedForceIsEvaluatedAtTheTimeGiven) {
  struct Case {
    const char* what;
    void (*change)(CoupledModel&);
    std::vector<double> force, dinfo;
  };
  using M = CoupledModel;
  const std::vector<Case> cases = {
      {"kind 1, window closed, sys 1, dir 2", [](M&) {}, {0, 0, 0, 0, 0, 0}, {50, 50}},
      {"kind 1 in its window, sys 1, dir 2",
       [](M& m) { M::at(m.a46, 8) = 5.0F; },
       {0, 50, 0, 0, 0, 0},
       {50, 50}},
      {"kind 2 at a quarter period: cos(pi/2)",
       [](M& m) {
         M::at(m.a45, 6) = 2;
         M::at(m.a46, 8) = 5.0F;
         M::at(m.a46, 10) = 8.0F;
       },
       {0, 50 * std::cos(2 * 3.141593 * 2 / 8), 0, 0, 0, 0},
       {50, 50}},
      {"sys 1, dir 6, attack point at distance 2",
       [](M& m) {
         M::at(m.a46, 8) = 5.0F;
         M::at(m.a45, 4) = 6;
         M::at(m.a46, 3) = 2.0F;
       },
       {0, 0, 0, 0, 0, 50},
       {25, 50}},
      {"sys 2: along d, moment a x f",
       [](M& m) {
         M::at(m.a46, 8) = 5.0F;
         M::at(m.a45, 3) = 2;
         M::at(m.a46, 1) = 0.0F;
         M::at(m.a46, 2) = 3.0F;
         M::at(m.a46, 4) = 1.0F;
       },
       {50, 0, 0, 0, 0, -150},
       {50, 150}},
      {"sys 5: nothing but dInfo",
       [](M& m) {
         M::at(m.a46, 8) = 5.0F;
         M::at(m.a45, 3) = 5;
       },
       {0, 0, 0, 0, 0, 0},
       {50, 50}},
  };
  for (const Case& c : cases) {
    hla_coupled_tables_reset();
    model = coupled_model::coupled_model();
    c.change(model);
    const Phases r = run();
    ASSERT_EQ(r.ierr, 0) << c.what;
    const int force = object_named(r.registration, "SpecForce_1");
    const std::vector<double> f = values(r.values, force, 23);
    ASSERT_EQ(f.size(), 6U) << c.what;
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(f[k], c.force[k], 1e-4) << c.what << " " << k;
    EXPECT_EQ(values(r.values, force, 25), c.dinfo) << c.what;
  }
}

// The tonne scales forces and capacities by 1000, a kind-1 winch's too; a
// kind-2 winch never scales.
TEST_F(CoupledValuesJvm, TheTonneScalesForcesCapacitiesAndKindOneWinches) {
  struct Case {
    const char* unit;
    int winch_kind;
    std::vector<double> winch, thruster, element;
  };
  for (const Case& c : {Case{"kg", 1, {30, 40, 50, 100}, {5000, 25000}, {120000, 120000}},
                        Case{"Mg", 1, {30000, 40000, 50000, 100000}, {5e6, 2.5e7}, {1.2e8, 1.2e8}},
                        Case{"Mg", 2, {30, 40, 50, 100}, {5e6, 2.5e7}, {1.2e8, 1.2e8}}}) {
    hla_coupled_tables_reset();
    model = coupled_model::coupled_model();
    model.mass_unit(c.unit);
    model.a90[0] = c.winch_kind;
    const Phases r = run();
    ASSERT_EQ(r.ierr, 0) << c.unit;
    const int winch = object_named(r.registration, "WINCH1");
    EXPECT_EQ(values(r.values, winch, 29), c.winch) << c.unit << c.winch_kind;
    EXPECT_EQ(values(r.values, winch, 30), (std::vector<double>{1, 1.0 + c.winch_kind}));
    EXPECT_EQ(values(r.values, object_named(r.registration, "Thruster_1"), 25), c.thruster)
        << c.unit;
    EXPECT_EQ(values(r.values, object_named(r.registration, "PosElem_B1_1"), 41), c.element)
        << c.unit;
  }
}

// A catenary line of more profile points than word 150 allows is refused
// before its profile is written: a line naming body and line, IERR -1.
TEST_F(CoupledValuesJvm, ACatenaryLineLongerThanItsWorkListsIsRefused) {
  UnitCapture out(kPrint);
  const Phases r = run([](CoupledModel& m) { m.c(150) = 4; });
  EXPECT_EQ(r.ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{" HLA_COUPLED_SETUP: catenary line 1 of body 1 has 6 profile "
                                "points, beyond its 5 catenary points or its object's nodes and "
                                "elements"}));
  EXPECT_TRUE(values(r.values, 10, 39).empty());
  EXPECT_FALSE(values(r.values, 9, 39).empty());
}

// A body without a diffracted wave of its own that would take over one of
// its z-attributes is refused before phase 3 sends anything.
TEST_F(CoupledValuesJvm, ABodyTakingOverAZAttributeOfNoWaveIsRefusedBeforeAnyCall) {
  UnitCapture out(kPrint);
  const Phases r = run([](CoupledModel& m) {
    m.a155[7 + 4] = 1;
    m.a155[7 + 5] = 3;
  });
  EXPECT_EQ(r.ierr, -1);
  EXPECT_EQ(r.values, Lines{});
  EXPECT_EQ(out.lines(), (Lines{" HLA_COUPLED_SETUP: body 2 takes over z-attribute 3 of a "
                                "diffracted wave it does not own"}));
}

// An exported cable line system sends the cable solver's nodes and the mean
// of each element's end forces times ff (tonnes: 1000), the diameters and
// breaking strengths of its segments' cross sections and its maps.
TEST_F(CoupledValuesJvm, AnExportedCableLineSystemSendsTheSolversNodesAndForces) {
  UnitCapture out(kPrint);
  const Phases r = run([](CoupledModel& m) {
    m.ls(1, 12) = 1;
    m.mass_unit("Mg");
    for (int e = 1; e <= 4; ++e) {
      double* f = m.ls_forces(e);
      const std::array<double, 6> v = {3.0 * e, 0, -4.0 * e, 0, 6.0 * e, 8.0 * e};
      std::copy(v.begin(), v.end(), f);
    }
  });
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(out.lines(), Lines{});
  const int object = object_named(r.registration, "LineSystem_1");
  ASSERT_GT(object, 0);
  // Its eight attributes in order, after the FODHF line's and before the
  // first wave's.
  const auto head = [](const std::string& l) { return l.substr(0, l.find(' ', 7)); };
  const auto mine = std::find_if(r.values.begin(), r.values.end(), [&](const std::string& l) {
    return head(l) == "update " + std::to_string(object);
  });
  ASSERT_GE(std::distance(mine, r.values.end()), 9);
  ASSERT_NE(mine, r.values.begin());
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(mine[k].substr(0, mine[k].find(' ', mine[k].find(' ', 7) + 1)),
              "update " + std::to_string(object) + " " + std::to_string(39 + k));
  EXPECT_EQ(head(mine[-1]),
            "update " + std::to_string(object_named(r.registration, "FODHF_B1_1")));
  EXPECT_EQ(head(mine[8]),
            "update " + std::to_string(object_named(r.registration, "IncidentWave_LargePatch")));
  std::vector<double> start;
  for (const auto& l : coupled_model::kLineStart) start.insert(start.end(), l.begin(), l.end());
  struct Case {
    int attribute;
    std::vector<double> values;
  };
  // Mean force of element e: (5e + 10e) / 2.
  for (const Case& c : {Case{39, {6, 4, 4, 2, 1}},
                        Case{40, start},
                        Case{41, {7500, 15000, 22500, 30000}},
                        Case{42, {0.12F, 0.12F, 0.09F, 0.09F}},
                        Case{43, {9.0e6, 9.0e6, 6.0e6, 6.0e6}},
                        Case{44, {1, 2, 2, 3, 4, 5, 5, 6}},
                        Case{45, {1, 1, 2, 2, 3, 3, 4, 4}},
                        Case{46, {1, 2, 3, 4}}}) {
    const std::vector<double> got = values(r.values, object, c.attribute);
    ASSERT_EQ(got.size(), c.values.size()) << c.attribute;
    EXPECT_EQ(static_cast<int>(got.size()),
              sizes(r.registration, object)[static_cast<std::size_t>(c.attribute - 39)])
        << c.attribute;
    for (std::size_t k = 0; k < got.size(); ++k)
      EXPECT_NEAR(got[k], c.values[k], 1e-9 * std::abs(c.values[k])) << c.attribute << " " << k;
  }
}

// Line tables that miss what the system's records refer to, as a damaged
// file leaves them: a line naming the system, IERR -1, nothing of it sent.
TEST_F(CoupledValuesJvm, DamagedLineTablesAreRefusedNamingTheSystem) {
  struct Case {
    const char* what;
    void (*change)(CoupledModel&);
    bool in_phase2;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"system record beyond the table", [](CoupledModel& m) { m.a73[1] = 200; }, true,
       "cable line system 1 lies outside its system records"},
      {"line 50 beyond the line records",
       [](CoupledModel& m) { m.a74[static_cast<std::size_t>(m.a73[2])] = 50; }, true,
       "cable line system 1: line 50 lies outside the line records"},
      {"section type 3 of two",
       [](CoupledModel& m) { m.a74[static_cast<std::size_t>(m.a73[5])] = 3; }, false,
       "cable line system 1: segment 2 has no diameter and strength in the cross sections"},
      {"five values a section", [](CoupledModel& m) { m.a74[0] = 5; }, false,
       "cable line system 1: segment 1 has no diameter and strength in the cross sections"},
      {"coordinates beyond the double pool", [](CoupledModel& m) { m.a95[20] = 200; }, false,
       "cable line system 1: its nodes or elements lie outside the cable solver's pools"},
  };
  for (const Case& c : cases) {
    hla_coupled_tables_reset();
    model = coupled_model::coupled_model();
    c.change(model);
    UnitCapture out(kPrint);
    int ierr = 0;
    phase(2, ierr);
    if (!c.in_phase2) {
      ASSERT_EQ(ierr, 0) << c.what;
      phase(3, ierr);
    }
    EXPECT_EQ(ierr, -1) << c.what;
    EXPECT_EQ(out.lines(), Lines{" HLA_COUPLED_SETUP: " + c.line}) << c.what;
  }
}

// A one-line kind-1 positioning element takes its diameter and capacity
// from its breaking strength by the line rule (kg: E = 7.0e10).
TEST_F(CoupledValuesJvm, AKindOneLineTakesDiameterAndCapacityFromItsBreakingStrength) {
  struct Case {
    float k;
    double diameter, capacity;
  };
  for (const Case c : {Case{0.0F, 0.03, 7.0e10 * 0.014 * 0.000706858},
                       Case{1.0e6F, std::sqrt(4.0e6 / (0.014 * 3.141593 * 7.0e10)), 1.0e6}}) {
    hla_coupled_tables_reset();
    model = coupled_model::coupled_model();
    model.a41[5] = 0;
    model.a42[1] = c.k;
    const Phases r = run();
    ASSERT_EQ(r.ierr, 0);
    const int object = object_named(r.registration, "PosElem_B1_1");
    EXPECT_EQ(values(r.values, object, 39), (std::vector<double>{2, 1, 1, 1, 1}));
    EXPECT_EQ(values(r.values, object, 40), (std::vector<double>{300, 50, -350, 105, 50, -2}));
    const std::vector<double> d = values(r.values, object, 42);
    const std::vector<double> cap = values(r.values, object, 43);
    ASSERT_EQ(d.size(), 1U);
    ASSERT_EQ(cap.size(), 1U);
    EXPECT_NEAR(d[0], c.diameter, 1e-6 * c.diameter) << c.k;
    EXPECT_NEAR(cap[0], c.capacity, 1e-6 * c.capacity) << c.k;
  }
}

using tendra::test::wave_number;

// The long-crested wave of kinds 1 and 2: components at w1 + (i - 1) r1 with
// their wave numbers from the dispersion relation, amplitudes scaled by s
// (kind 2 with a second range: the sums of both tables).
TEST_F(CoupledValuesJvm, LongCrestedComponentsCarryTheirWaveNumbersAndScaledAmplitudes) {
  struct Case {
    int kind, n2;
    int nc;
    double w1;
  };
  for (const Case c : {Case{1, 0, 10, 0.3}, Case{2, 3, 11, 0.2}}) {
    hla_coupled_tables_reset();
    model = coupled_model::coupled_model();
    model.a650[1] = c.kind;
    model.n2 = c.n2;
    model.a760 = {0.1F, 0.3F, 1.2F, 0.2F, 1.0F, 0.0F, 0.0F, 0.0F};
    model.lcscale = 2.0F;
    for (int i = 1; i <= 20; ++i) {
      model.amp1[static_cast<std::size_t>(2 * i - 2)] = static_cast<float>(i);
      model.amp1[static_cast<std::size_t>(2 * i - 1)] = -static_cast<float>(i);
      model.amp2[static_cast<std::size_t>(2 * i - 2)] = 0.5F;
    }
    const Phases r = run();
    ASSERT_EQ(r.ierr, 0) << c.kind;
    const int object = object_named(r.registration, "LongCrestedWave");
    EXPECT_EQ(values(r.values, object, 63), (std::vector<double>{1.0 * c.nc}));
    EXPECT_EQ(values(r.values, object, 64), (std::vector<double>{1.25, 0, 0}));
    const std::vector<double> info = values(r.values, object, 65);
    const std::vector<double> comp = values(r.values, object, 66);
    ASSERT_EQ(info.size(), static_cast<std::size_t>(2 * c.nc));
    ASSERT_EQ(comp.size(), static_cast<std::size_t>(2 * c.nc));
    for (int i = 1; i <= c.nc; ++i) {
      const double w = info[static_cast<std::size_t>(2 * i - 2)];
      EXPECT_NEAR(w, c.w1 + 0.1 * (i - 1), 1e-6) << i;
      const double k = wave_number(w, 9.81, 350.0);
      EXPECT_NEAR(info[static_cast<std::size_t>(2 * i - 1)], k, 2e-4 * k) << c.kind << " " << i;
      const double re = 2.0 * (i + (c.n2 > 0 ? 0.5 : 0.0));
      EXPECT_EQ(comp[static_cast<std::size_t>(2 * i - 2)], re) << i;
      EXPECT_EQ(comp[static_cast<std::size_t>(2 * i - 1)], -2.0 * i) << i;
    }
  }
}

// What the per-step code of the bodies publishes through the federation
// port reaches the line system's object with the sizes it was registered
// with: 6 nodes and 4 elements.
TEST_F(CoupledSetupJvm, ThePortPublishesALineSystemWithItsRegisteredSizes) {
  federation_port_reset();
  register_coupling_links();
  int ierr = 0;
  const Lines registration = phase(2, ierr);
  ASSERT_EQ(ierr, 0);
  UnitCapture out(kPrint);
  phase(3, ierr);  // sizes the buffers
  ASSERT_EQ(ierr, 0);
  const int object = hla_object(HobjTable::HOBJ_LINESYS, 1, 1, kPrint, ierr);
  EXPECT_EQ(object, 17);
  std::span<double> nodes = hla_node_table(kPrint, ierr);
  std::span<double> elems = hla_element_table(kPrint, ierr);
  for (std::size_t k = 0; k < 18; ++k) nodes[k] = static_cast<double>(k);
  for (std::size_t k = 0; k < 4; ++k) elems[k] = 10.0 * static_cast<double>(k);
  hooks.journal();
  ierr = 0;
  publish_slender_system(object, 6, 4, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const Lines j = hooks.journal();
  EXPECT_EQ(sizes(registration, object)[1], 18);
  EXPECT_EQ(values(j, object, 40).size(), 18U);
  EXPECT_EQ(values(j, object, 41), (std::vector<double>{0, 10, 20, 30}));
  federation_port_reset();
}

// Phase 4 after phases 2 and 3, with the other federate's objects: the
// imported forces of body 1 (kind 3) and body 2 (kind 4) and body 2.
class CoupledDiscoveryJvm : public CoupledValuesJvm {
 protected:
  static constexpr int kBody = 3, kForce = 4;
  static constexpr int kAttack = 22, kForceAttr = 23;
  static constexpr int kPosition = 17, kVelocity = 18, kAcceleration = 19, kEstPosition = 20,
                       kEstVelocity = 21;

  void remote_forces() {
    f1 = hooks.discover("ImportedForce_B1", kForce);
    f2 = hooks.discover("ImportedForce_B2", kForce);
    hooks.receive_doubles(f1, kForceAttr, {1, 2, 3, 4, 5, 6}, 0.0);
    hooks.receive_doubles(f1, kAttack, {7, 8, 9}, 0.0);
    hooks.receive_doubles(f2, kForceAttr, {6, 5, 4, 3, 2, 1}, 0.0);
    hooks.receive_doubles(f2, kAttack, {-1, -2, -3}, 0.0);
  }
  int remote_body(bool estimates, bool acceleration) {
    const int b = hooks.discover("Imported_B2", kBody);
    hooks.receive_doubles(b, kPosition, {1, 2, 3, 0.1, 0.2, 0.3}, 0.0);
    hooks.receive_doubles(b, kVelocity, {0, 0, 0, 0, 0, 0}, 0.0);
    if (acceleration) hooks.receive_doubles(b, kAcceleration, {9, 9, 9, 9, 9, 9}, 0.0);
    if (estimates) {
      hooks.receive_doubles(b, kEstPosition, {4, 5, 6, 0.4, 0.5, 0.6}, 0.0);
      hooks.receive_doubles(b, kEstVelocity, {1, 1, 1, 1, 1, 1}, 0.0);
    }
    return b;
  }

  int f1 = -1, f2 = -1;
};

struct BodyCase {
  bool estimates, acceleration;
  std::vector<float> state;
  std::vector<double> acc;
};

class ImportedBodyJvm : public CoupledDiscoveryJvm,
                        public ::testing::WithParamInterface<BodyCase> {};

// One case a process: the library finds the first object of a name.
INSTANTIATE_TEST_SUITE_P(
    Estimates, ImportedBodyJvm,
    ::testing::Values(BodyCase{true, true, {4, 5, 6, 0.4F, 0.5F, 0.6F}, {9, 9, 9, 9, 9, 9}},
                      BodyCase{false, true, {1, 2, 3, 0.1F, 0.2F, 0.3F}, {9, 9, 9, 9, 9, 9}},
                      BodyCase{true, false, {4, 5, 6, 0.4F, 0.5F, 0.6F}, {0, 0, 0, 0, 0, 0}}));

TEST_P(ImportedBodyJvm, StartsFromItsEstimatesWhenSentElseFromItsPosition) {
  const BodyCase& c = GetParam();
  {
    const Phases r = run();
    ASSERT_EQ(r.ierr, 0);
    remote_forces();
    const int body = remote_body(c.estimates, c.acceleration);
    stor_scalars().STOR_MODE = 0;
    UnitCapture out(kPrint);
    int ierr = 0;
    phase(4, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(out.lines(), Lines{});
    HLA_COUPLED_TABLES& t = hla_coupled_tables();
    EXPECT_EQ(t.table(HobjTable::HOBJ_BODY_IMPORTED).entries,
              (std::vector<std::int32_t>{-1, body}));
    EXPECT_EQ(std::vector<float>(model.state.begin() + 6, model.state.end()), c.state);
    EXPECT_EQ(std::vector<double>(t.HLA_BODY_READ[2].begin(), t.HLA_BODY_READ[2].end()), c.acc);
    EXPECT_EQ(t.table(HobjTable::HOBJ_EXTFORCE)(2, 1), f1);
    EXPECT_EQ(t.table(HobjTable::HOBJ_EXTFORCE)(1, 2), f2);
    // Kind 3 keeps its attack point; kind 4 takes the remote one.
    EXPECT_EQ(std::vector<float>(model.a48.begin() + 10, model.a48.begin() + 13),
              (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(std::vector<float>(model.a48.begin() + 30, model.a48.begin() + 33),
              (std::vector<float>{-1, -2, -3}));
    EXPECT_EQ(stor_scalars().STOR_MODE, 4);
  }
}

// An imported force that no other federate registered ends the set-up with
// both bridge texts and IERR -1.
TEST_F(CoupledDiscoveryJvm, AMissingRemoteForceEndsTheSetUpWithBothBridgeTexts) {
  const Phases r = run();
  ASSERT_EQ(r.ierr, 0);
  f2 = hooks.discover("ImportedForce_B2", kForce);
  UnitCapture out(kPrint);
  int ierr = 0;
  phase(4, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(),
            (Lines{"     Object not found", "     No object 'ImportedForce_B1' of class 4"}));
  EXPECT_EQ(hla_coupled_tables().table(HobjTable::HOBJ_EXTFORCE)(1, 2), -1);
}

#ifdef TENDRA_TEST_RECORDING_LIB
// The last call the bodies' recording library saw and its call count.
struct RecordedCall {
  std::vector<void*> args;
  int calls = 0;
};

RecordedCall last_call() {
  void* lib = ::dlopen(TENDRA_TEST_RECORDING_LIB, RTLD_NOW);
  EXPECT_NE(lib, nullptr);
  using Query = int (*)(const char**, int*, void**);
  const auto query =
      reinterpret_cast<Query>(reinterpret_cast<std::uintptr_t>(::dlsym(lib, "recorded_call")));
  RecordedCall r;
  const char* routine = "";
  int count = 0;
  std::array<void*, 30> args{};
  r.calls = query(&routine, &count, args.data());
  r.args.assign(args.begin(), args.begin() + count);
  ::dlclose(lib);
  return r;
}

// A kind-1 external force whose library has the HLA initialisation entry
// gets one call of its routine in each phase, flagged or not, with the
// storage mode of the phase and its body current.
TEST_F(CoupledDiscoveryJvm, UserForceRoutinesAreCalledOnceInEachPhaseWithThePhasesMode) {
  int ierr = 0;
  ALLOCATE_STOR(2, 1, 4, 1, 4, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  std::int32_t slot = 0;
  DMOD_OPEN(slot, ierr, TENDRA_TEST_RECORDING_LIB, "gfexfo_");
  ASSERT_EQ(ierr, 0);
  StorageItems& items = stor_items();
  for (std::size_t z : {0U, 2U}) {  // items 1 and 3 of body 1, both of kind 1
    items.STOR_ITEM_HANDLE[z] = slot;
    items.STOR_ITEM_INFO[4 * z] = 1;
  }
  const int before = last_call().calls;
  model.ls(1, 12) = 2;
  const std::array<int, 3> phases = {2, 3, 4};
  const std::array<int, 3> modes = {1, 2, 3};
  for (std::size_t k = 0; k < 3; ++k) {
    if (phases[k] == 4) {
      remote_forces();
      remote_body(true, true);
    }
    phase(phases[k], ierr);
    ASSERT_EQ(ierr, 0) << phases[k];
    const RecordedCall c = last_call();
    EXPECT_EQ(c.calls, before + 2 * static_cast<int>(k + 1));
    ASSERT_EQ(c.args.size(), 25U);
    EXPECT_EQ(c.args[4], &stor_scalars().STOR_MODE);
    EXPECT_EQ(stor_scalars().body, 1);
    EXPECT_EQ(stor_scalars().STOR_MODE, k < 2 ? modes[k] : 4);
  }
  DMOD_RELEASE(slot, ierr);
}
#endif

}  // namespace
}  // namespace tendra::test::hla_coupled_setup_jvm_test
