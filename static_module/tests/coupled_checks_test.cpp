// Consistency checks of a hand-made coupled data set and the placement of
// floater models at element ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "database/namespaces.h"
#include "fem/kernels/finite_rotations.h"
#include "bodies/coupled/force_model_entries.h"
#include "static_module/coupled_checks.h"

namespace tendra::test::coupled_checks_test {
namespace {

// Three routines are run here on small in-memory data: QAVCHK compares the data of the two coupled
// sides, GESIBO places bodies at element ends, and QAVGEN does both in turn. Coupled holds a
// consistent set for the check and Placement one line with two floaters for the placing. Each case
// damages one copy and expects a negative error count and an exact report line, caught from the
// print unit. The last test covers entries without a model behind them. Placement's body names and
// the model entries live outside the fixtures, so both are reset around their use.
constexpr int kUnit = 83;
constexpr int kNwbody = 8;

// k1 is the one-based word number, so the name fills a[k1 - 1] and a[k1]. Padding comes before the
// cut, which gives exactly eight characters: "s" at 22 stores "s   " in element 21 and four blanks
// in element 22. A longer name loses its tail.
void put_name(std::vector<std::int32_t>& a, std::size_t k1, const std::string& s) {
  const std::string t = (s + "        ").substr(0, 8);
  a[k1 - 1] = pack4(t.substr(0, 4));
  a[k1] = pack4(t.substr(4, 4));
}

// Two bodies of model type 1 in a model of matching units and gravity.
struct Coupled {
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(100, 0);
  std::vector<float> rkey = {9.81F, 0, 0, 0, 0, 9.81F};
  std::vector<std::int32_t> intinp = std::vector<std::int32_t>(200, 0);
  std::vector<float> reainp = {9.81F};
  std::vector<std::int32_t> bodies = std::vector<std::int32_t>(2 * kNwbody, 0);
  std::vector<std::int32_t> floaters = std::vector<std::int32_t>(14, 0);
  Coupled() {
    keypar[70] = 2;
    put_name(keypar, 22, "s");
    put_name(keypar, 24, "m");
    put_name(keypar, 26, "Mg");
    intinp[25] = 2;
    intinp[185] = 3;
    intinp[186] = 6;
    put_name(intinp, 5, "S");
    put_name(intinp, 1, "m");
    put_name(intinp, 9, "MG");
    // The model type is the fifth word of each body's record of kNwbody words, so the second
    // body's is element 12.
    bodies[4] = 1;
    bodies[kNwbody + 4] = 1;
  }
  // ierr starts at zero on every call, so the returned value is minus the number of failures found
  // in this call.
  int check(std::vector<std::string>* lines = nullptr) {
    UnitCapture out(kUnit);
    int ierr = 0;
    QAVCHK(0, keypar, rkey, intinp, reainp, bodies, kNwbody, floaters, kUnit, ierr);
    if (lines) *lines = out.lines();
    return ierr;
  }
};

// Whole lines are compared, blanks included: "       BOUY    " matches only with its four trailing
// blanks.
bool has(const std::vector<std::string>& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

TEST(CoupledChecks, QavchkCountsEachFailure) {
  struct Case {
    const char* what;
    void (*damage)(Coupled&);
    int ierr;
    const char* line;
  };
  // The two gravity cases bracket the tolerance: 9.81 / 9.90 = 0.991 passes, 9.81 / 10.0 = 0.981
  // is refused. An expected -2 means two separate failures counted in one call, as with a refused
  // model type together with a differing time unit. A null line leaves the report unchecked.
  const Case cases[] = {
      {"consistent", [](Coupled&) {}, 0, nullptr},
      {"unit names differ only in case", [](Coupled& c) { put_name(c.intinp, 1, "M"); }, 0,
       nullptr},
      {"gravity ratio 0.991", [](Coupled& c) { c.reainp[0] = 9.90F; }, 0, nullptr},
      {"gravity 10.0", [](Coupled& c) { c.reainp[0] = 10.0F; }, -1,
       "       TENDRA : G = 0.9810E+01 L/T**2 "},
      {"mass kg against t",
       [](Coupled& c) {
         put_name(c.keypar, 26, "kg");
         put_name(c.intinp, 9, "t");
       },
       -1, "       QAVO   name for mass   :  M = t       "},
      {"GRAVAC differs", [](Coupled& c) { c.rkey[5] = 9.80665F; }, -1,
       "       Not consistent key parameter in TENDRA"},
      {"both version words", [](Coupled& c) { c.intinp[185] = c.intinp[186] = 0; }, -2,
       "       Inconsistency between QAVO and TENDRA release versions"},
      {"body count", [](Coupled& c) { c.keypar[70] = 3; }, -1,
       "       TENDRA : NSBODY =    3"},
      {"hydrodynamic coupling", [](Coupled& c) { c.intinp[128] = 1; }, -1,
       "        Hydrodynamic coupling data specified"},
      {"model type 2 and a time unit",
       [](Coupled& c) {
         c.bodies[kNwbody + 4] = 2;
         put_name(c.intinp, 5, "h");
       },
       -2, "       Body model type              : IBDTYP =    2"},
      {"elimination code with type 1 warns only", [](Coupled& c) { c.floaters[0] = 3; }, 0,
       "   *** Elimination of motion dofs will be overrided ***"},
  };
  for (const Case& c : cases) {
    // A fresh set for each case keeps one case's damage from adding to the next one's count.
    Coupled data;
    c.damage(data);
    std::vector<std::string> lines;
    EXPECT_EQ(data.check(&lines), c.ierr) << c.what;
    if (c.line) {
      EXPECT_TRUE(has(lines, c.line)) << c.what;
    }
    if (std::string(c.what) == "both version words") {
      EXPECT_FALSE(has(lines, "       Mismatch in number of bodies")) << "stops after versions";
    }
  }
}

// One line of two segments: a bar segment (elements 1..4) and a beam
// segment (elements 5..10); bodies "VESSEL01" and "BUOY" of the namespace.
struct Placement {
  std::vector<std::int32_t> linfem = {1, 10};
  std::vector<std::int32_t> asnc = {1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
  // Each segment has 27 words, which begin with its type (1 bar, 2 beam) and its first and last
  // element.
  std::vector<std::int32_t> seda = std::vector<std::int32_t>(54, 0);
  // Four words per floater: line, segment, element within the segment, and end. Floater 2 names
  // element 3 of segment 2, which starts at element 5, hence global element 5 + 3 - 1 = 7.
  std::vector<std::int32_t> floc = {1, 1, 4, 2, 1, 2, 3, 1};
  std::vector<std::int32_t> fid = std::vector<std::int32_t>(4, 0);
  // Nine values per floater: three rotation angles, then the six values that end up in sisik.
  std::vector<float> freal = {0.1F, 0.2F, 0.3F, 1, 2, 3, 4, 5, 6, 0, 0, 0, 7, 8, 9, 10, 11, 12};
  std::vector<std::int32_t> bodies = std::vector<std::int32_t>(2 * kNwbody, 0);
  // Filled with -1, so that a word GESIBO fails to write shows up in the comparisons.
  std::vector<std::int32_t> iqavbo = std::vector<std::int32_t>(22, -1);
  std::vector<double> tinbod = std::vector<double>(18, 0.0);
  std::vector<float> sisik = std::vector<float>(12, 0.0F);
  Placement() {
    seda[0] = 1;
    seda[1] = 1;
    seda[2] = 4;
    seda[27] = 2;
    seda[28] = 5;
    seda[29] = 10;
    put_name(fid, 1, "BUOY");
    put_name(fid, 3, "VESSEL01");
    put_name(bodies, 1, "VESSEL01");
    bodies[4] = 1;
    put_name(bodies, kNwbody + 1, "BUOY");
    bodies[kNwbody + 4] = 3;
    int ierr = 0, index = 0;
    NSPFRE();
    NSPINI(1, ierr);
    NSPALC(1, 2, 2, 0, ierr);
    NSPADD("VESSEL01", index, 1, ierr);
    NSPADD("BUOY", index, 1, ierr);
  }
  ~Placement() { NSPFRE(); }
  int run(std::vector<std::string>* lines = nullptr) {
    UnitCapture out(kUnit);
    int ierr = 0;
    GESIBO(linfem, asnc, 1, 10, seda, 27, floc, fid, freal, iqavbo, tinbod, 2, kNwbody, bodies,
           sisik, kUnit, ierr);
    if (lines) *lines = out.lines();
    return ierr;
  }
};

TEST(CoupledChecks, GesiboPlacesBodiesByIdentifier) {
  Placement p;
  std::vector<std::string> lines;
  ASSERT_EQ(p.run(&lines), 0) << lines.size();
  // Body 1 (VESSEL01, model type 1) at floater 2: segment 2, element 3 (global
  // 7), end 1. Body 2 (BUOY, model type 3) at floater 1: element 4 of the bar
  // segment, end 2, with 3 coupled degrees of freedom.
  EXPECT_EQ(std::vector<std::int32_t>(p.iqavbo.begin(), p.iqavbo.begin() + 7),
            (std::vector<std::int32_t>{7, 2, 1, 6, 1, 2, 3}));
  // Each body has eleven words, so body 2 starts at element 11. They are global element, element
  // type, end, coupled degrees of freedom, line, segment and local element, followed by the first
  // four words of the body record.
  EXPECT_EQ(std::vector<std::int32_t>(p.iqavbo.begin() + 11, p.iqavbo.begin() + 18),
            (std::vector<std::int32_t>{4, 1, 2, 3, 1, 1, 4}));
  EXPECT_EQ(p.iqavbo[7], pack4("VESS"));
  std::vector<double> r(9);
  ROTM3S(0.1F, 0.2F, 0.3F, r);
  // The angles 0.1, 0.2, 0.3 belong to floater 1, BUOY, which is body 2; its matrix is therefore
  // the second group of nine.
  for (std::size_t k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(p.tinbod[9 + k], r[k]);
  EXPECT_EQ(p.sisik, (std::vector<float>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
}

TEST(CoupledChecks, GesiboRefusals) {
  {
    Placement p;
    p.floc[2] = 5;  // element 5 of a 4-element segment
    std::vector<std::string> lines;
    EXPECT_EQ(p.run(&lines), -1);
    EXPECT_TRUE(has(lines, "       Local element number ...:     5"));
  }
  {
    Placement p;
    p.bodies[kNwbody + 4] = 2;
    std::vector<std::string> lines;
    EXPECT_EQ(p.run(&lines), -1);
    EXPECT_TRUE(has(lines, "       Body identifier.........: BUOY    "));
  }
  {
    Placement p;  // BUOY as a 6-dof body on its bar element
    p.bodies[kNwbody + 4] = 1;
    std::vector<std::string> lines;
    EXPECT_EQ(p.run(&lines), -1);
    EXPECT_TRUE(has(lines, "       6-dof floater model specified at 3-dof element node "));
  }
  {
    Placement p;
    // Two swapped letters leave this floater without a body of its name, and the report must quote
    // the name as given.
    put_name(p.fid, 1, "BOUY");
    std::vector<std::string> lines;
    EXPECT_EQ(p.run(&lines), -1);
    EXPECT_TRUE(has(lines, "       TENDRA/FLOATER identifier mismatch or inconsistency "));
    EXPECT_TRUE(has(lines, "       BOUY    "));
  }
}

TEST(CoupledChecks, QavgenChecksThenPlaces) {
  Placement p;
  Coupled c;
  c.intinp[26] = kNwbody;
  c.keypar[14] = 1;
  c.keypar[68] = 10;
  // The body records come from p, since those in c carry no names to match the floaters against.
  const CoupledRun run{c.intinp, c.reainp, p.bodies, c.floaters};
  {
    UnitCapture out(kUnit);
    int ierr = 0;
    QAVGEN(0, p.fid, p.floc, p.freal, c.keypar, p.seda, p.asnc, p.linfem, c.rkey, run, p.iqavbo,
           p.tinbod, p.sisik, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(p.iqavbo[0], 7);
    EXPECT_EQ(p.iqavbo[11], 4);
  }
  {
    // Only c.reainp changes between the two calls; run refers to that array, so the second QAVGEN
    // sees the new gravity without run being rebuilt.
    c.reainp[0] = 10.0F;
    UnitCapture out(kUnit);
    int ierr = 0;
    QAVGEN(0, p.fid, p.floc, p.freal, c.keypar, p.seda, p.asnc, p.linfem, c.rkey, run, p.iqavbo,
           p.tinbod, p.sisik, kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(has(out.lines(), "   *** AT OR NEAR LABEL 1100, IERR =   -1   ***"));
  }
}

// A body-model entry that a coupled model may reach and that is left unset
// refuses by name: none of them lets a coupled run go on as if it had
// succeeded.
TEST(CoupledChecks, EntriesLeftUnsetRefuseACoupledModel) {
  force_model_entries_reset();
  ForceModelEntries& e = force_model_entries();
  e.masdhf = nullptr;
  e.maddhf = nullptr;
  e.calvmd = nullptr;
  std::vector<float> m(36, 0.0F), none(4, 0.0F);
  std::array<float, 4> c{};
  const std::vector<std::int32_t> kdhf(4, 0);
  struct Case {
    const char* name;
    // A std::function is needed because these lambdas capture the test's local arrays; the plain
    // function pointer of the QAVCHK cases takes only lambdas without captures.
    std::function<void(int&)> call;
  };
  const Case cases[] = {
      {"MASDHF", [&](int& ierr) { call_masdhf(m, none, kdhf, 1, kUnit, ierr); }},
      {"MADDHF",
       [&](int& ierr) {
         call_maddhf(m, none, kdhf, 1, none, none, ComponentStore{}, 1, kdhf, none, 1, 1, 0, none,
                     none, kUnit, ierr);
       }},
      {"CALVMD",
       [&](int& ierr) { call_calvmd(2, none, none, none, none, none, 0.5F, kUnit, c, ierr); }},
  };
  for (const Case& k : cases) {
    UnitCapture out(kUnit);
    int ierr = 0;
    k.call(ierr);
    EXPECT_EQ(ierr, -1) << k.name;
    // The entire output is compared, so an entry that printed anything besides its one refusal
    // would fail.
    EXPECT_EQ(out.lines(), std::vector<std::string>{" " + std::string(k.name) + " not available yet"})
        << k.name;
  }
  // The entries are shared by the whole process. The checks above are EXPECTs, which do not leave
  // the test on failure, so this reset is still reached and later tests do not inherit the null
  // entries.
  force_model_entries_reset();
}

}  // namespace
}  // namespace tendra::test::coupled_checks_test
