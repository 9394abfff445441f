// The coupled-model federate against the stand-in library, on the synthetic
// coupled model: what phase 2 registers, in which order and with which
// sizes; the first values and divestitures of phase 3; the discovery of
// phase 4; and the failures, each with its lines and IERR -1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/federation_port.h"
#include "coupling/hla_coupled_setup.h"
#include "coupling/hla_coupled_tables.h"
#include "coupling/hla_wrappers.h"
#include "coupling/tests/jvm/coupled_model_fixture.h"
#include "coupling/tests/jvm/jvm_test_support.h"

namespace tendra::test::hla_coupled_setup_jvm_test {
namespace {

using Lines = std::vector<std::string>;
using coupled_model::CoupledModel;

constexpr int kPrint = 71;

class CoupledSetupJvm : public ::testing::Test {
 protected:
  void SetUp() override {
    TENDRA_REQUIRE_JVM();
    const std::string folder = std::filesystem::path(jvm::kQuenbarJar).parent_path().string();
    int ierr = 99;
    INIT_HLA_AMBASSADOR(folder, false, ierr);
    ASSERT_EQ(ierr, 0);
    hooks = jvm::AmbassadorHooks();
    ASSERT_TRUE(hooks.ready());
    JOIN_FEDERATION("localhost", 8989, "coupled", "tendra", 0.5, ierr);
    ASSERT_EQ(ierr, 0);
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

Lines golden(const std::string& leaf) {
  std::ifstream in(std::string(TENDRA_GOLDEN_DIR) + "/" + leaf);
  Lines lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

int entry(HobjTable t, int i, int b = 1) {
  int ierr = 0;
  return hla_object(t, i, b, kPrint, ierr);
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
  for (const Entry e : {Entry{HOBJ_REFPOINT, 1, 1, 1}, {HOBJ_REFPOINT, 2, 1, 2},
                        {HOBJ_CONTROL, 1, 1, 3}, {HOBJ_CONTROL, 2, 1, -1},
                        {HOBJ_WINCH, 1, 1, 4}, {HOBJ_WINCH, 2, 1, 5},
                        {HOBJ_SPECFORCE, 1, 1, 6}, {HOBJ_SPECFORCE, 2, 1, -1},
                        {HOBJ_THRUSTER, 1, 1, 7}, {HOBJ_THRUSTER, 1, 2, -1},
                        {HOBJ_EXTFORCE, 1, 1, -1}, {HOBJ_EXTFORCE, 2, 1, -1},
                        {HOBJ_EXTFORCE, 3, 1, 8}, {HOBJ_EXTFORCE, 1, 2, -1},
                        {HOBJ_POSELEM, 1, 1, 9}, {HOBJ_POSELEM, 2, 1, 10},
                        {HOBJ_POSELEM, 3, 1, -1}, {HOBJ_POSELEM, 1, 2, 11},
                        {HOBJ_POSELEM, 2, 2, 12}, {HOBJ_COUPLING, 1, 1, 13},
                        {HOBJ_COUPLING, 3, 1, 15}, {HOBJ_FODHF, 1, 1, 16},
                        {HOBJ_FODHF, 1, 2, -1}, {HOBJ_LINESYS, 1, 1, 17},
                        {HOBJ_DIFFWAVE, 1, 1, 20}, {HOBJ_DIFFWAVE, 2, 1, -1},
                        {HOBJ_CONNECTION, 1, 1, 21}, {HOBJ_CONNECTION, 2, 1, -1},
                        {HOBJ_CONNPOINT, 1, 1, 22}, {HOBJ_LINEEND, 1, 1, 23},
                        {HOBJ_LINEEND, 2, 1, 24}, {HOBJ_LINEEND, 1, 2, -1},
                        {HOBJ_DPFORCE, 1, 1, 25}, {HOBJ_DPFORCE, 2, 1, -1},
                        {HOBJ_BODY, 1, 1, -1}, {HOBJ_BODY, 2, 1, -1},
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
      {"kind 4 with both patches", [](CoupledModel&) {},
       {"IncidentWave_LargePatch 47:2 48:6 49:32", "IncidentWave_SmallPatch 47:2 48:6 49:8",
        route + " 73:3 74:4 75:8 76:1"}},
      {"kind 4 without the small patch", [](CoupledModel& m) { m.a650[26] = 0; },
       {"IncidentWave_LargePatch 47:2 48:6 49:32", route + " 73:3 74:4 75:8 76:1"}},
      {"no wave export", [](CoupledModel& m) { m.a657[15] = 0; },
       {route + " 73:3 74:4 75:8 76:1"}},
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
      {"long-crested kind 3", [](CoupledModel& m) {
         m.a650[1] = 3;
         m.n1 = 5;
         m.n2 = 2;
       },
       {"LongCrestedWave 63:1 64:3 65:14 66:14", route + " 73:3 74:4 75:8 76:1"}},
      {"one pipe-route body", [](CoupledModel& m) { m.kb(2, 154) = 0; },
       {"IncidentWave_LargePatch 47:2 48:6 49:32", "IncidentWave_SmallPatch 47:2 48:6 49:8",
        route + " 73:3 74:2 75:4 76:1"}},
      {"no pipe-route body", [](CoupledModel& m) { m.kb(1, 6) = m.kb(2, 6) = 0; },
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
    const bool route_registered = std::any_of(c.registered.begin(), c.registered.end(),
                                              [](const std::string& r) {
                                                return r.find("_soil") != std::string::npos;
                                              });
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

}  // namespace
}  // namespace tendra::test::hla_coupled_setup_jvm_test
