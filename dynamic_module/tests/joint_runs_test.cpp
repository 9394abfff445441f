// Flex joints and ball joints through whole runs: kavrin, losteg and murval
// each in a process of its own on small beam models (tests/fixtures/
// flex_cantilever*.inp, ball_joint_beam*.inp). The joint moments are checked
// against the joint's stiffness times its rotation read from the results and
// against the hand equilibrium of the beam; the eigen frequency of the
// cantilever on its flex joint against the root of the frequency equation of
// a beam on a rotational spring.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::joint_runs_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRho = 1.025, kG = 9.81;
// The fixtures' beam: mass and displaced volume per metre, EI, diameter.
constexpr double kMass = 0.080, kVolume = 0.050, kEI = 1.0e5, kDiameter = 0.1;
// Submerged weight per metre of the beam.
constexpr double kWeight = (kMass - kRho * kVolume) * kG;
// The flex joint's bending stiffness, 50 kN m/deg, per radian.
constexpr double kFlexBending = 50.0 * 180.0 / kPi;

// Numbered arrays of the system file and of the dumps.
constexpr int kKeypar = 15, kMnpc = 17, kMpmnpc = 18, kIasnc = 31, kInocom = 33;
constexpr int kStaticDisplacements = 39, kStaticResults = 41;
constexpr int kReference = 65, kDynamicDisplacements = 147, kDynamicResults = 157;

// The element and node tables of a model as losteg stored them.
struct Model {
  int nnodis = 0, nres = 0;
  std::vector<std::int32_t> mnpc, mpmnpc, iasnc, inocom;
  int node(int e, int end) const {
    return mnpc.at(static_cast<std::size_t>(mpmnpc.at(static_cast<std::size_t>(e - 1)) - 2 + end));
  }
  int elements() const { return static_cast<int>(iasnc.size()); }
  // The connector elements, in element order.
  std::vector<int> connectors() const {
    std::vector<int> c;
    for (int e = 1; e <= elements(); ++e) {
      if (iasnc[static_cast<std::size_t>(e - 1)] < 0) c.push_back(e);
    }
    return c;
  }
};

// One job in a directory of its own: kavrin on the model text, losteg on the
// static text, then murval runs on their own inputs.
class JointJob {
 public:
  JointJob(const std::string& model, const std::string& statics) : dir_("joint_job") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    statics_ = murval_run_statics(dir_);
    if (statics_ != 0) return;
    const std::vector<std::int32_t> keypar = murval_system_array(dir_.path("sys.db"), kKeypar);
    model_.nnodis = keypar.at(6), model_.nres = keypar.at(11);
    model_.mnpc = murval_system_array(dir_.path("sys.db"), kMnpc);
    model_.mpmnpc = murval_system_array(dir_.path("sys.db"), kMpmnpc);
    model_.iasnc = murval_system_array(dir_.path("sys.db"), kIasnc);
    model_.inocom = murval_system_array(dir_.path("sys.db"), kInocom);
    model_.iasnc.resize(static_cast<std::size_t>(keypar.at(68)));
  }

  int statics_exit() const { return statics_; }
  const Model& model() const { return model_; }
  std::string report(std::string_view leaf) const {
    return murval_read_file(dir_.path("kavrin.prt")) + murval_read_file(dir_.path(leaf));
  }

  int murval(std::string_view name, const std::string& input) {
    const std::string n(name);
    std::ofstream(dir_.path(n + ".inp"), std::ios::binary) << input;
    return murval_run_program(dir_, TENDRA_MURVAL_EXE,
                              {n + ".inp", n + ".prt", "model.db", "sys.db", n + "_dmp.db",
                               n + "_irr.ffi", n + "_dyn.ffi", n + ".raf"},
                              n + ".txt");
  }
  // Array n (doubles) of the system file.
  std::vector<double> stored(int n) const { return murval_system_doubles(dir_.path("sys.db"), n); }
  std::vector<double> dumped(std::string_view dump, int n) const {
    return murval_dumped_array(dir_.path(dump), n);
  }
  std::vector<std::string> lines(std::string_view leaf) const {
    return murval_lines_of(murval_read_file(dir_.path(leaf)));
  }

 private:
  TempDir dir_;
  int statics_ = -1;
  Model model_;
};

// A state of the model: nodal coordinates, displacements (translations and
// rotation matrix by columns) and element results.
struct State {
  const Model* model = nullptr;
  std::vector<double> x, disp, res;
  double coord(int n, int c) const { return x.at(3 * static_cast<std::size_t>(n - 1) + c); }
  // The rotation matrix of node n, by columns.
  std::array<double, 9> rotation(int n) const {
    std::array<double, 9> r{};
    const std::size_t p = static_cast<std::size_t>(model->nnodis) * (n - 1) + 3;
    for (int i = 0; i < 9; ++i) r[static_cast<std::size_t>(i)] = disp.at(p + i);
    return r;
  }
  double result(int e, int row) const {
    return res.at(static_cast<std::size_t>(model->nres) * (e - 1) + row - 1);
  }
  // Bending moment of element e at end `end` (1 or 2): the resultant of the
  // moments about its local y and z axes.
  double bending(int e, int end) const {
    return std::hypot(result(e, 2 + end), result(e, 4 + end));
  }
  // Angle of the relative rotation between the two nodes of element e.
  double relative_rotation(int e) const {
    const std::array<double, 9> a = rotation(model->node(e, 1)), b = rotation(model->node(e, 2));
    double trace = 0.0;  // trace of a^T b
    for (std::size_t i = 0; i < 9; ++i) trace += a[i] * b[i];
    return std::acos(std::clamp((trace - 1.0) / 2.0, -1.0, 1.0));
  }
  // Moment about the y axis through node n of the submerged weight of the
  // beam elements `first` to `last` (stress-free length l each), taken at
  // their chord midpoints in the current configuration.
  double weight_moment(int n, int first, int last, double l) const {
    double m = 0.0;
    for (int e = first; e <= last; ++e) {
      const double xm = 0.5 * (coord(model->node(e, 1), 0) + coord(model->node(e, 2), 0));
      m += kWeight * l * (xm - coord(n, 0));
    }
    return m;
  }
};

// Coordinates of `s` from the reference positions `x` and its displacements.
void add_displacements(State& s) {
  const std::size_t nodes = s.x.size() / 3;
  for (std::size_t n = 0; n < nodes; ++n) {
    for (std::size_t c = 0; c < 3; ++c) {
      s.x[3 * n + c] += s.disp.at(static_cast<std::size_t>(s.model->nnodis) * n + c);
    }
  }
}

// losteg's final state, from the system file.
State static_state(const JointJob& job) {
  State s{&job.model(), job.stored(kReference), job.stored(kStaticDisplacements),
          job.stored(kStaticResults)};
  add_displacements(s);
  return s;
}

// murval's state at the end of run `name`: coordinates from the reference
// positions and the displacements.
State dynamic_state(const JointJob& job, std::string_view name) {
  const std::string dump = std::string(name) + "_dmp.db";
  State s{&job.model(), job.dumped(dump, kReference), job.dumped(dump, kDynamicDisplacements),
          job.dumped(dump, kDynamicResults)};
  add_displacements(s);
  return s;
}

// The flex-joint cantilever with its joint at the line end (the fixture) or
// between a first segment of 10 m and a second of 10 m.
std::string flex_between_segments() {
  return murval_fixture(
      "flex_cantilever.inp",
      {{"  1       1     0      0", "  1       2     0      0"},
       {"  1      2      0      20     20.0",
        "  1      0      0      10     10.0\n  1      2      0      10     10.0"}});
}

// The flex joint's moment equals its bending stiffness times its rotation,
// and the beam's weight outboard of it, about it.
void expect_flex_equilibrium(const State& s, const std::string& what) {
  const std::vector<int> joints = s.model->connectors();
  ASSERT_EQ(joints.size(), 1U) << what;
  const int j = joints[0];
  const double theta = s.relative_rotation(j);
  const double moment = s.bending(j, 1);
  EXPECT_GT(theta, 1e-3) << what;  // the joint bends
  EXPECT_NEAR(moment / (kFlexBending * theta), 1.0, 1e-3) << what;
  // The beam elements beyond the joint: those after it up to the line's end.
  const int last = s.model->elements();
  const double hand = s.weight_moment(s.model->node(j, 1), j + 1, last, 1.0);
  EXPECT_NEAR(moment / hand, 1.0, 1e-3) << what;
  // The beam element next to the joint carries the joint's moment.
  EXPECT_NEAR(s.bending(j + 1, 1) / moment, 1.0, 1e-3) << what;
}

TEST(FlexJointRuns, TheJointMomentIsItsStiffnessTimesItsRotationInStaticsAndTimeDomain) {
  struct Case {
    const char* what;
    std::string model;
  };
  const Case cases[] = {{"joint at the line end", murval_fixture("flex_cantilever.inp")},
                        {"joint between two segments", flex_between_segments()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JointJob job(c.model, murval_fixture("flex_cantilever_static.inp"));
    ASSERT_EQ(job.statics_exit(), 0) << job.report("losteg.prt");
    expect_flex_equilibrium(static_state(job), std::string(c.what) + ", losteg");
    ASSERT_EQ(job.murval("still", murval_still_water_run("Joint model", "FLEXB")), 0)
        << job.report("still.prt");
    expect_flex_equilibrium(dynamic_state(job, "still"), std::string(c.what) + ", murval");
  }
}

// The ball-joint beam in a state: its clamp moment, the joint's moment and
// the moment of the beam element next to the joint against the hand values.
// Each half (length a) is a beam clamped at its support whose end at the
// joint, by symmetry, has no shear and turns against the other half's end:
// a joint spring k about the bending axes gives the joint moment
// M = w a^2 / 6 x r / (1 + r), r = 2 k a / EI, and the clamp moment
// w a^2 / 2 - M.
void expect_ball_joint_moments(const State& s, double k, const std::string& what) {
  const std::vector<int> joints = s.model->connectors();
  ASSERT_EQ(joints.size(), 1U) << what;
  const int j = joints[0];
  constexpr double a = 10.0;
  const double r = 2.0 * k * a / kEI;
  const double joint = kWeight * a * a / 6.0 * r / (1.0 + r);
  const double clamp = kWeight * a * a / 2.0 - joint;
  EXPECT_NEAR(s.bending(1, 1) / clamp, 1.0, 1e-3) << what;
  EXPECT_NEAR(s.bending(j + 1, 1), joint, 1e-3 * clamp) << what;
  EXPECT_NEAR(s.bending(j - 1, 2), joint, 1e-3 * clamp) << what;
  // The joint's own moment: its spring times its rotation (both zero for a
  // released joint, which turns freely).
  EXPECT_NEAR(s.bending(j, 1), joint, 1e-3 * clamp) << what;
  EXPECT_NEAR(s.bending(j, 1), k * s.relative_rotation(j), 1e-3 * clamp) << what;
  EXPECT_GT(s.relative_rotation(j), 1e-4) << what;
}

TEST(BallJointRuns, FixedCodesCarryTheBendingMomentAndFreeCodesReleaseIt) {
  struct Case {
    const char* codes;
    double k;  // the joint's bending spring
  };
  // A fixed rotation is a spring of 0.01 EA / l of the element beside the
  // joint (EA 2.5E5 kN, l = 0.25 m).
  const Case cases[] = {{"  1  1  1", 0.01 * 2.5e5 / 0.25}, {"  0  0  0", 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes);
    JointJob job(murval_fixture("ball_joint_beam.inp", {{"  1  1  1", c.codes}}),
                 murval_fixture("ball_joint_beam_static.inp"));
    ASSERT_EQ(job.statics_exit(), 0) << job.report("losteg.prt");
    expect_ball_joint_moments(static_state(job), c.k, "losteg");
    ASSERT_EQ(job.murval("still", murval_still_water_run("Joint model", "BALLB")), 0)
        << job.report("still.prt");
    expect_ball_joint_moments(dynamic_state(job, "still"), c.k, "murval");
  }
}

// A catenary fixture of the static tests with `edits` made.
std::string static_fixture_text(std::string_view leaf, const MurvalEdits& edits) {
  std::string path = TENDRA_STATIC_FIXTURE_DIR;
  path.append("/").append(leaf);
  return murval_edited(murval_read_file(path), edits);
}

// A flex-joint component 2 of torsion stiffness 100 kN m/deg, combined
// bending stiffness `bending` kN m/deg and mass and volume `mass`, put
// before the environment.
std::pair<std::string, std::string> flex_component(std::string_view bending,
                                                   std::string_view mass = "0 0") {
  return {"ENVIRONMENT IDENTIFICATION",
          "NEW COMPONENT FLEX\n2\n" + std::string(mass) +
              " 0 0 0\n0 0 0 0 0 0 0 0 0\nIRX 1\nIRYZ 1\n100.0\n" + std::string(bending) +
              "\nENVIRONMENT IDENTIFICATION"};
}

// The vertical force that the two ends of a single line hold: the axial
// forces of its end elements along them (the upper end holds the pull of
// the last element towards its first node, the lower end that of the
// first towards its second) and half the weight (`w` per metre) of their
// stress-free lengths `l` that goes to the end nodes.
double end_support(const State& s, double w, double l) {
  const int top = s.model->elements();
  const auto rise = [&](int e) {
    const int a = s.model->node(e, 1), b = s.model->node(e, 2);
    const double dx = s.coord(b, 0) - s.coord(a, 0), dz = s.coord(b, 2) - s.coord(a, 2);
    return s.result(e, 1) * dz / std::hypot(dx, dz);
  };
  return rise(top) - rise(1) + w * l;
}

// losteg on riser `idris` by the finite-element procedure from the
// catenary start.
std::string catenary_fem_statics(std::string_view idris) {
  return "LOSG CONTROL INFORMATION\nCatenary start\nwith a flex joint\nAnalysis run\n**** 3.6\n"
         "1 " + std::string(idris) + " 1 0 1 1 1 1 0 0\nRUN IDENTIFICATION\nSTAT01\n"
         "ENVIRONMENT REFERENCE IDENTIFIER\nCALM\nSTATIC CONDITION INPUT\n0 0 1.0\n"
         "COMPUTATIONAL PROCEDURE\nCATFEM\nCATFEM ANALYSIS PARAMETERS\n-1000.0\n"
         "LOAD GROUP DATA\n10 20 1.0E-8\nVOLU\nEND\n";
}

bool catenary_printed(const JointJob& job) {
  for (const std::string& l : job.lines("losteg.prt")) {
    if (l == "       RESULTS FROM CATENARY CALCULATIONS") return true;
  }
  return false;
}

TEST(FlexJointRuns, CatenarySystemsStartOnTheCatenaryAndTakeTheJointInTheFiniteElementAnalysis) {
  // The SA riser of two segments (20 and 25 elements of 10 m) with the
  // joint at the start of the second; without it the same riser.
  const MurvalEdits sa_joint = {{"1 0 0 25 250.0", "1 2 0 25 250.0"}};
  JointJob plain(static_fixture_text("cat_sa.inp", {}), catenary_fem_statics("CATSA"));
  ASSERT_EQ(plain.statics_exit(), 0) << plain.report("losteg.prt");
  const State p = static_state(plain);
  ASSERT_TRUE(p.model->connectors().empty());
  const int top = p.model->elements();

  // A joint far stiffer than the riser's 50 kN m2 over 10 m leaves the
  // riser as it is: the bending moment where the joint sits and the top
  // tension.
  MurvalEdits stiff = sa_joint;
  stiff.push_back(flex_component("1000.0"));
  JointJob rigid(static_fixture_text("cat_sa.inp", stiff), catenary_fem_statics("CATSA"));
  ASSERT_EQ(rigid.statics_exit(), 0) << rigid.report("losteg.prt");
  EXPECT_TRUE(catenary_printed(rigid));
  const State r = static_state(rigid);
  ASSERT_EQ(r.model->connectors(), std::vector<int>{21});
  EXPECT_GT(p.bending(20, 2), 0.1);
  EXPECT_NEAR(r.bending(21, 1) / p.bending(20, 2), 1.0, 1e-3);
  EXPECT_NEAR(r.bending(21, 1) / (1000.0 * 180.0 / kPi * r.relative_rotation(21)), 1.0, 1e-3);
  EXPECT_NEAR(r.bending(20, 2) / p.bending(20, 2), 1.0, 1e-3);
  EXPECT_NEAR(r.result(top + 1, 1) / p.result(top, 1), 1.0, 1e-4);

  // A soft joint of 2 t and 0.5 m3 bends: its moment is its stiffness times
  // its rotation and both elements beside it carry that moment. The ends
  // hold the submerged weight of the line and the joint.
  MurvalEdits soft = sa_joint;
  soft.push_back(flex_component("0.5", "2.0 0.5"));
  JointJob hinge(static_fixture_text("cat_sa.inp", soft), catenary_fem_statics("CATSA"));
  ASSERT_EQ(hinge.statics_exit(), 0) << hinge.report("losteg.prt");
  const State h = static_state(hinge);
  const double k = 0.5 * 180.0 / kPi, theta = h.relative_rotation(21);
  EXPECT_GT(theta, 1e-3);
  EXPECT_NEAR(h.bending(21, 1) / (k * theta), 1.0, 1e-3);
  EXPECT_NEAR(h.bending(20, 2) / h.bending(21, 1), 1.0, 1e-3);
  EXPECT_NEAR(h.bending(22, 1) / h.bending(21, 1), 1.0, 1e-3);
  // The fixture's line: 0.8797 kN/m submerged over 450 m, elements of 10 m.
  const double w = (0.140 - kRho * 0.0491) * kG, joint = (2.0 - kRho * 0.5) * kG;
  EXPECT_NEAR(end_support(p, w, 10.0) / (450.0 * w), 1.0, 1e-3);
  EXPECT_NEAR(end_support(h, w, 10.0) / (450.0 * w + joint), 1.0, 1e-3);

  // The SC riser of two segments of 100 m joined by the joint hangs
  // straight: the joint neither turns nor carries a moment.
  MurvalEdits sc = {{"1 1 0 0", "1 2 0 0"}, {"1 0 0 20 200.0", "1 0 0 10 100.0\n1 2 0 10 100.0"}};
  sc.push_back(flex_component("0.5"));
  JointJob hanging(static_fixture_text("cat_sc.inp", sc), catenary_fem_statics("CATSC"));
  ASSERT_EQ(hanging.statics_exit(), 0) << hanging.report("losteg.prt");
  EXPECT_TRUE(catenary_printed(hanging));
  const State s = static_state(hanging);
  ASSERT_EQ(s.model->connectors(), std::vector<int>{11});
  EXPECT_LT(s.relative_rotation(11), 1e-6);
  EXPECT_LT(s.bending(11, 1), 1e-3);
}

TEST(FlexJointRuns, TheBundledSbRiserTakesAJointBetweenItsSections) {
  // The example's SB riser on its seafloor springs, CATFEM procedure, with
  // a flex joint (component 3, far stiffer than the riser over its 5 m
  // elements) where its second section begins: the riser stays as it is.
  std::string path = TENDRA_EXAMPLES_DIR;
  path.append("/catenary_riser.inp");
  const std::string model = murval_read_file(path);
  std::string statics = TENDRA_EXAMPLES_DIR;
  statics.append("/catenary_riser_static.inp");
  const std::string static_input = murval_read_file(statics);
  MurvalEdits joint = {
      {"  2      0      0      60     320.0", "  2      3      0      60     320.0"},
      {"\nENVIRONMENT IDENTIFICATION",
       "\nNEW COMPONENT FLEX\n3\n0 0 0 0 0\n0 0 0 0 0 0 0 0 0\nIRX 1\nIRYZ 1\n"
       "100.0\n1.0E4\nENVIRONMENT IDENTIFICATION"}};
  JointJob plain(model, static_input);
  ASSERT_EQ(plain.statics_exit(), 0) << plain.report("losteg.prt");
  JointJob rigid(murval_edited(model, joint), static_input);
  ASSERT_EQ(rigid.statics_exit(), 0) << rigid.report("losteg.prt");
  EXPECT_TRUE(catenary_printed(rigid));
  const State p = static_state(plain), r = static_state(rigid);
  ASSERT_TRUE(p.model->connectors().empty());
  ASSERT_EQ(r.model->connectors(), std::vector<int>{51});
  const int top = p.model->elements();
  EXPECT_GT(std::abs(p.bending(50, 2)), 0.1);
  // The joint's moment is its stiffness times its rotation and the moment
  // that the section ends carry without it; the top tension is the same.
  EXPECT_NEAR(r.bending(51, 1) / (1.0e4 * 180.0 / kPi * r.relative_rotation(51)), 1.0, 1e-3);
  EXPECT_NEAR(r.bending(51, 1) / p.bending(50, 2), 1.0, 2e-3);
  EXPECT_NEAR(r.result(top + 1, 1) / p.result(top, 1), 1.0, 1e-4);
}

TEST(FlexJointRuns, TheLinearTimeStepTakesTheJointStiffness) {
  // The cantilever's support on a motionless vessel (the linear analysis
  // moves the line with its vessels) and a vertical tip force
  // sin(2 pi t / 400 s) kN, far below the cantilever's first frequency: at
  // 100 s the force is at its peak of 1 kN with the line at rest, and the
  // joint has turned by F L / k beyond its static angle.
  const std::string model =
      murval_fixture("flex_cantilever.inp",
                     {{"  2      1     1       0     0       0     0",
                       "  2      1     1       1     0       0     0"},
                      {"  1      0     1   1   1   1    1    1    GLOBAL  NO",
                       "  1      1     1   1   1   1    1    1    GLOBAL  NO"},
                      {"  2      20.0    0.0  -100.0\n",
                       "  2      20.0    0.0  -100.0\n  1  NONE  0.0  0.0  -100.0  0.0\n"}});
  JointJob job(model, murval_fixture("flex_cantilever_static.inp"));
  ASSERT_EQ(job.statics_exit(), 0) << job.report("losteg.prt");
  const std::string linear =
      "MURVAL CONTROL INFORMATION 3.6\nFlex-joint cantilever\nLinear analysis\nAnalysis run\n"
      "  ANAL    REGU   FLEXB   CALM   STAT01  NOIRR   LIN001\n"
      "REGULAR WAVE ANALYSIS\n  1     400      0      2\n"
      "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  100.0\n"
      "  0.0  0.0  0.0  0.0  0.0  0.0\n"
      "REGWAV PRINT OPTIONS\n  0  0  0\n"
      "TIME DOMAIN PROCEDURE\n  1   1   0   0   0   0\n  4.0  0.5  1.0  0.5  0.0\n"
      "  1   1   5   0.01   0.0   0   0   0   1\n"
      "DYNAMIC NODAL FORCES\n  1  NOFILE\n  1  1  21  3  GLOBAL  2  0.0  1.0E5  1.0  400.0  0.0\n"
      "ENVELOPE CURVE SPECIFICATION\n  1 1 1  1.0E5  1.0E6  0 0 0  2\nEND\n";
  ASSERT_EQ(job.murval("linear", linear), 0) << job.report("linear.prt");
  const std::vector<int> joints = job.model().connectors();
  ASSERT_EQ(joints.size(), 1U);
  // The dynamic displacements, six dofs a node: the rotation about y of
  // the beam's end at the joint (the joint's other node is held).
  const std::vector<double> u = job.dumped("linear_dmp.db", kDynamicDisplacements);
  const int n = job.model().node(joints[0], 2);
  const double theta = std::abs(u.at(6 * static_cast<std::size_t>(n - 1) + 4));
  // The step is linearised about the deflected static state, whose lever
  // arm and weight differ from the straight beam's by some 1e-4.
  EXPECT_NEAR(kFlexBending * theta / (1.0 * 20.0), 1.0, 2e-3);
}

// The lowest circular frequency of a uniform beam (EI, mass m per length,
// length L) held at x = 0 by a rotational spring K, its other end free:
// the first root beta of the determinant of w(0) = 0, EI w''(0) = K w'(0),
// w''(L) = w'''(L) = 0 for w = A cosh + B sinh + C cos + D sin (beta x),
// omega = beta^2 sqrt(EI / m).
double spring_cantilever_frequency(double EI, double m, double L, double K) {
  const auto det = [&](double b) {
    const double ch = std::cosh(b * L), sh = std::sinh(b * L), c = std::cos(b * L),
                 s = std::sin(b * L);
    const double a[4][4] = {{1.0, 0.0, 1.0, 0.0},
                            {EI * b, -K, -EI * b, -K},
                            {ch, sh, -c, -s},
                            {sh, ch, s, -c}};
    // Expansion along the first row (entries 1 and 3).
    const auto minor = [&](int skip) {
      int col[3], n = 0;
      for (int j = 0; j < 4; ++j) {
        if (j != skip) col[n++] = j;
      }
      const auto e = [&](int i, int j) { return a[i + 1][col[j]]; };
      return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) -
             e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
             e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
    };
    return minor(0) + minor(2);
  };
  double lo = 1e-4 / L, hi = lo;
  const double step = 1e-3 / L;
  while (det(lo) * det(hi + step) > 0.0) hi += step, lo = hi;
  hi += step;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (det(lo) * det(mid) <= 0.0 ? hi : lo) = mid;
  }
  const double beta = 0.5 * (lo + hi);
  return beta * beta * std::sqrt(EI / m);
}

TEST(FlexJointRuns, TheCantileverOnItsJointVibratesAtTheSpringBeamFrequency) {
  // Weight and buoyancy equal: the static state is the straight beam. The
  // mass per metre adds the added mass across the beam (coefficient 1).
  const std::string model =
      murval_fixture("flex_cantilever.inp", {{"  0.080  0.050", "  0.080  0.078048780"}});
  JointJob job(model, murval_fixture("flex_cantilever_static.inp"));
  ASSERT_EQ(job.statics_exit(), 0) << job.report("losteg.prt");
  const std::string eigen =
      "MURVAL CONTROL INFORMATION 3.6\nEigenvalue analysis\nFlex-joint cantilever\nTest\n"
      "  ANAL    EIGE   FLEXB   CALM   STAT01  NOIRR   EIG001\n"
      "FREE VIBRATION OPTIONS\n  4  4\n  0.0   0.0   0.0   1   5   0   0.0   30\n"
      "EIGENVALUE PRINT OPTIONS\n  4  0  0\nEND\n";
  ASSERT_EQ(job.murval("eigen", eigen), 0) << job.report("eigen.prt");
  const auto rows = murval_eigenvalue_rows(job.lines("eigen.prt"));
  ASSERT_GE(rows.size(), 2U);
  const double m = kMass + kRho * kPi * kDiameter * kDiameter / 4.0;
  const double want = spring_cantilever_frequency(kEI, m, 20.0, kFlexBending);
  // The rigid rotation on the spring alone would give sqrt(3 K / (m L^3)).
  EXPECT_LT(want, 0.95 * std::sqrt(3.0 * kFlexBending / (m * 8000.0)));
  // The first bending mode in the vertical plane and across it.
  EXPECT_NEAR(rows[0][1] / want, 1.0, 1e-3);
  EXPECT_NEAR(rows[1][1] / want, 1.0, 1e-3);
}

}  // namespace
}  // namespace tendra::test::joint_runs_test
