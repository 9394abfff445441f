// Static forces on coupled bodies: the forces of the lines on a body against
// a hand calculation, the load level of each force group, the print tables
// and the body file for the vessel-motion program.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/namespaces.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "static_module/output/body_forces.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::body_forces_test {
namespace {

constexpr int kPrint = 4;    // the installation's print unit
constexpr int kBodyFile = 78;

// A work array holding an array database, with the arrays of `sizes` (number,
// elements, words per element) placed and their positions in `table`.
struct Database {
  WorkArray wa;
  std::vector<std::int32_t> table = std::vector<std::int32_t>(700, 0);
  Database(int words, int nla, int isec, const std::vector<std::array<int, 3>>& sizes) : wa(words) {
    int ierr = 0;
    DMSOPN(wa.words(), words, nla, isec, 0, ierr);
    EXPECT_EQ(ierr, 0);
    for (const auto& [n, nel, nwpe] : sizes) {
      int p = 0;
      DEFAL1(wa.words(), n, nel, nwpe, p, 0, ierr);
      EXPECT_EQ(ierr, 0) << n;
      table[static_cast<std::size_t>(n - 1)] = p;
    }
  }
  std::int32_t& i(int n, int k) { return wa.word(table[static_cast<std::size_t>(n - 1)] + k - 1); }
  float& r(int n, int k) { return wa.real(table[static_cast<std::size_t>(n - 1)] + k - 1); }
  double& d(int n, int k) { return wa.dble(table[static_cast<std::size_t>(n - 1)] + k - 1); }
};

// The line model: element 1 (nodes 1-2) carries the body at its end 2,
// element 2 (nodes 3-4) hangs from node 3, which is linked to node 2 with a
// lever of 2 m in z. Element 1 is vertical: its local x is global z.
struct LineModel : Database {
  LineModel()
      : Database(6000, 400, 0,
                 {{15, 100, 1}, {16, 25, 1},  {17, 4, 1},   {18, 3, 1},  {26, 30, 1}, {31, 2, 1},
                  {40, 12, 2},  {41, 32, 2},  {86, 18, 2},  {329, 11, 1}, {372, 16, 1},
                  {373, 10, 1}, {379, 40, 1}}) {
    i(15, 2) = 30;   // NIDATS
    i(15, 12) = 16;  // NRES
    i(15, 69) = 2;   // NELSTR
    i(15, 71) = 1;   // NSBODY
    i(16, 1) = 4;    // NNOD
    const int mnpc[4] = {1, 2, 3, 4};
    for (int k = 1; k <= 4; ++k) i(17, k) = mnpc[k - 1];
    i(18, 1) = 1;
    i(18, 2) = 3;
    i(18, 3) = 5;
    i(26, 2) = 2;  // twelve degrees of freedom per element
    i(31, 1) = 1;
    i(31, 2) = 1;
    const double z[4] = {0.0, 10.0, 12.0, 20.0};
    for (int n = 1; n <= 4; ++n) d(40, 3 * (n - 1) + 3) = z[n - 1];
    // Element 1: axial force 100, shear along local y at end 2 of 10.
    d(41, 1) = 100.0;
    d(41, 14) = 10.0;
    // Element 2: axial force 50.
    d(41, 16 + 1) = 50.0;
    // T of element 1 by columns: local x = global z, local y = global y,
    // local z = -global x. Element 2 lies along global x.
    const double t1[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0};
    const double t2[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 1; k <= 9; ++k) {
      d(86, k) = t1[k - 1];
      d(86, 9 + k) = t2[k - 1];
    }
    i(329, 1) = 1;  // element
    i(329, 3) = 2;  // end
    i(329, 4) = 6;  // degrees of freedom
    i(379, 21) = 3;  // node 3 linked to node 2
    i(379, 22) = 2;
    // Point loads: 4 along global z at end 2 of element 1 (dof 9), 6 along
    // global y at end 1 of element 2 (dof 2).
    i(372, 7) = 1;
    i(372, 8) = 9;
    r(373, 3) = 4.0f;
    i(372, 8 + 7) = 2;
    i(372, 8 + 8) = 2;
    r(373, 5 + 3) = 6.0f;
  }
};

// The body store: one body turned 90 degrees about z (body x = global y).
// RESULTS false: no element-result store (arrays 151, 152), as a body model
// without couplings, positioning elements and thrusters may come.
struct BodyStore : Database {
  explicit BodyStore(bool results = true)
      : Database(9000, 700, 1,
                 results ? std::vector<std::array<int, 3>>{{11, 230, 1}, {13, 400, 1}, {20, 150, 1},
                                                  {21, 50, 1},  {22, 6, 1},   {53, 20, 1},
                                                  {77, 6, 1},   {78, 10, 1},  {150, 168, 1},
                                                  {151, 7, 1},  {152, 70, 1}, {153, 10, 1},
                                                  {664, 9, 1}}
                         : std::vector<std::array<int, 3>>{{11, 230, 1}, {13, 400, 1}, {20, 150, 1},
                                                  {21, 50, 1},  {22, 6, 1},   {53, 20, 1},
                                                  {77, 6, 1},   {78, 10, 1},  {150, 168, 1},
                                                  {153, 10, 1}, {664, 9, 1}}) {
    i(11, 26) = 1;    // NBDY
    i(11, 27) = 150;  // NIKBDY
    i(11, 28) = 50;   // NIRBDY
    i(11, 59) = 20;
    i(11, 220) = 28;  // NGROUP
    i(11, 223) = 1;   // the lines couple to the body: the FEM row is printed
    const float a[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    for (int k = 1; k <= 9; ++k) r(664, k) = a[k - 1];
    if (results) i(151, 1) = 1;
    // Force models: stiffness (2, 0, 0), gravity and buoyancy (0, 0, 40),
    // and their sum in group 28.
    group(4)[0] = 2.0f;
    group(26)[2] = 40.0f;
    group(28)[0] = 2.0f;
    group(28)[2] = 40.0f;
    r(22, 1) = 5.0f;
    r(22, 6) = 1.5707964f;
  }
  float* group(int g) { return &r(150, 6 * (g - 1) + 1); }
  std::array<float, 6> values(int g) {
    std::array<float, 6> v{};
    for (int k = 0; k < 6; ++k) v[static_cast<std::size_t>(k)] = group(g)[k];
    return v;
  }
};

class BodyForces : public ::testing::Test {
 protected:
  void SetUp() override {
    NSPFRE();
    int ierr = 0;
    NSPINI(10, ierr);
    for (int k : {1, 2, 3, 10}) NSPALC(k, 4, 2, 0, ierr);
    int index = 0;
    NSPADD("BARGE   ", index, 1, ierr);
    ASSERT_EQ(ierr, 0);
    register_calcfor([this](std::span<std::int32_t>, std::span<const std::int32_t>,
                            std::span<const std::int32_t>, std::span<const std::int32_t>,
                            std::span<const std::int32_t>, std::span<std::int32_t>, int mode, int,
                            std::string_view, std::string_view, int, int& ierr) {
      ++calls;
      EXPECT_EQ(mode, 1);
      ierr = calcfor_status;
    });
    prt_pscfile_reset();
  }
  void TearDown() override {
    register_calcfor({});
    prt_pscfile_reset();
    unit_close(kBodyFile, kCloseDefault);
    NSPFRE();
  }
  int calls = 0;
  int calcfor_status = 0;
};

void expect_near(const std::array<float, 6>& got, const std::array<float, 6>& want) {
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(got[k], want[k], 1e-4f) << "component " << k + 1;
}

TEST_F(BodyForces, LineForcesOnABodyMatchAHandCalculation) {
  LineModel lines;
  BodyStore body;
  UnitCapture pri(kPrint);
  int ierr = 0;
  // f_V = 0.5 halves the volume groups; f_S = 0.5 halves both point loads.
  PRI_NSBODY(lines.wa.words(), lines.table, body.wa.words(), body.table, 2, 0.5, 0.5, 1.0, 1.0, ierr);
  ASSERT_EQ(ierr, 0) << text(pri.lines());
  EXPECT_EQ(calls, 1);
  // Global force: element 1's end (0, 10, -100) turned from its axes and
  // reversed, element 2's end at the linked node (50, 0, 0), the two point
  // loads (0, 0, 2) and (0, 3, 0). Moment: r x F at the linked node,
  // (0, 0, 2) x (50, 3, 0) = (-6, 100, 0). Body axes: (y, -x, z).
  expect_near(body.values(27), {13, -50, -98, 100, 6, 0});
  expect_near(body.values(4), {1, 0, 0, 0, 0, 0});
  expect_near(body.values(26), {0, 0, 20, 0, 0, 0});
  // The total holds the halved groups and the line forces.
  expect_near(body.values(28), {14, -50, -78, 100, 6, 0});
  const auto out = pri.lines();
  EXPECT_TRUE(contains_block(out, {"     TENDRA FEM    13.00      -50.00      -98.00       100.0       6.000       0.000    ",
                                   "     ----------- ----------- ----------- ----------- ----------- ----------- -----------",
                                   "     Total         14.00      -50.00      -78.00       100.0       6.000       0.000    "}))
      << text(out);
  // The lines couple to the body themselves: no body file.
  EXPECT_FALSE(unit_connected(kBodyFile));
}

// Without an element-result store a body without couplings, positioning
// elements and thrusters is printed as it is; one with a thruster stops the
// print, which would read its row from the missing store.
TEST_F(BodyForces, AMissingResultStoreIsAskedForOnlyByItemsThatKeepResults) {
  for (const int thrusters : {0, 1}) {
    LineModel lines;
    BodyStore body(false);
    body.i(20, 80) = thrusters;
    UnitCapture pri(kPrint);
    int ierr = 0;
    PRI_NSBODY(lines.wa.words(), lines.table, body.wa.words(), body.table, 2, 1.0, 1.0, 1.0, 1.0,
               ierr);
    const std::string out = text(pri.lines());
    if (thrusters == 0) {
      EXPECT_EQ(ierr, 0) << out;
      EXPECT_NE(out.find("Static forces and moments on BARGE"), std::string::npos) << out;
    } else {
      EXPECT_EQ(ierr, -1) << out;
      EXPECT_NE(out.find("PRTSTACON"), std::string::npos) << out;
      EXPECT_EQ(out.find("Thruster forces for"), std::string::npos) << out;
    }
  }
}

TEST_F(BodyForces, ThreeDegreeOfFreedomBodiesGetNoMoments) {
  LineModel lines;
  lines.i(329, 4) = 3;
  BodyStore body;
  UnitCapture pri(kPrint);
  int ierr = 0;
  PRI_NSBODY(lines.wa.words(), lines.table, body.wa.words(), body.table, 2, 1.0, 1.0, 1.0, 1.0, ierr);
  ASSERT_EQ(ierr, 0);
  expect_near(body.values(27), {16, -50, -96, 0, 0, 0});
  expect_near(body.values(28), {18, -50, -56, 0, 0, 0});
}

TEST_F(BodyForces, PointLoadsAtTheBodysOwnNodeFollowTheLoadLevel) {
  // Only the point load at the body's node, in element axes this time: its
  // local z of element 1 is global -x, i.e. body y.
  LineModel lines;
  lines.i(372, 1) = 1;
  lines.i(372, 8) = 9;  // end 2, local z
  BodyStore body;
  UnitCapture pri(kPrint);
  for (double fs : {1.0, 0.25}) {
    body.group(28)[1] = 0.0f;
    int ierr = 0;
    PRI_NSBODY(lines.wa.words(), lines.table, body.wa.words(), body.table, 1, 1.0, fs, 1.0, 1.0, ierr);
    ASSERT_EQ(ierr, 0);
    // Element 1 (0, 10, -100) and element 2 (50, 0, 0) at full size, the
    // load 4 along -x times f_S: body y = -(50 - 4 f_S).
    EXPECT_NEAR(body.values(27)[1], -(50.0f - 4.0f * static_cast<float>(fs)), 1e-4f) << fs;
  }
}

TEST_F(BodyForces, FailingForceModelsStopThePrint) {
  LineModel lines;
  BodyStore body;
  calcfor_status = -3;
  UnitCapture pri(kPrint);
  int ierr = 0;
  PRI_NSBODY(lines.wa.words(), lines.table, body.wa.words(), body.table, 0, 1.0, 1.0, 1.0, 1.0, ierr);
  EXPECT_EQ(ierr, -1);
  const std::string out = text(pri.lines());
  EXPECT_NE(out.find("PRI_NSBODY"), std::string::npos) << out;
  EXPECT_EQ(out.find("Static forces and moments"), std::string::npos);
}

TEST_F(BodyForces, WithoutForceModelsTheStandInRefuses) {
  register_calcfor({});
  LineModel lines;
  BodyStore body;
  UnitCapture pri(kPrint);
  int ierr = 0;
  PRI_NSBODY(lines.wa.words(), lines.table, body.wa.words(), body.table, 0, 1.0, 1.0, 1.0, 1.0, ierr);
  EXPECT_EQ(ierr, -1);
  const std::string out = text(pri.lines());
  EXPECT_NE(out.find("CALCFOR not available"), std::string::npos) << out;
}

// Reads the blocks of a body file record by record: per block the body
// count, and per body its name, counts record, force groups and one element
// record per counted element.
struct PscBlock {
  int nbdy = 0;
  std::vector<std::string> names;
  std::vector<std::array<int, 6>> counts;
  std::vector<std::vector<std::string>> groups;
  std::vector<std::vector<std::string>> elements;
};

std::vector<PscBlock> read_psc(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> r;
  for (std::string s; std::getline(in, s);) r.push_back(s);
  std::vector<PscBlock> blocks;
  std::size_t k = 0;
  const auto expect = [&](std::string_view t) {
    EXPECT_LT(k, r.size());
    if (k < r.size()) {
      EXPECT_EQ(r[k], std::string(t) + std::string(80 - t.size(), ' '));
    }
    ++k;
  };
  while (k < r.size()) {
    PscBlock b;
    expect("QAVO_PSC_FILE");
    EXPECT_EQ(r[k++], std::string(17, ' '));
    expect("'FILEPART");
    EXPECT_EQ(r[k++], "SFOR ");
    expect("'NBDY");
    b.nbdy = std::stoi(r[k++]);
    for (int i = 1; i <= b.nbdy; ++i) {
      expect("'IBDY");
      EXPECT_EQ(std::stoi(r[k++]), i);
      expect("'CHBDY");
      b.names.push_back(r[k++]);
      ++k;  // position heading
      ++k;  // positions
      expect("'  NELM   NCPL   NTHR  NGLIN   NSPF   NXFO");
      std::array<int, 6> c{};
      for (int j = 0; j < 6; ++j) c[static_cast<std::size_t>(j)] = std::stoi(r[k].substr(7 * j, 7));
      ++k;
      b.counts.push_back(c);
      expect("'Body forces");
      const int ngroup = std::stoi(r[k++]);
      b.groups.emplace_back(r.begin() + static_cast<std::ptrdiff_t>(k), r.begin() + static_cast<std::ptrdiff_t>(k + ngroup));
      k += static_cast<std::size_t>(ngroup);
      expect("'Element forces");
      int n = 0;
      for (int v : c) n += v;
      b.elements.emplace_back(r.begin() + static_cast<std::ptrdiff_t>(k), r.begin() + static_cast<std::ptrdiff_t>(k + n));
      k += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(r[k++], "");
    EXPECT_EQ(r[k++], "");
    blocks.push_back(b);
  }
  return blocks;
}

TEST_F(BodyForces, BodyFileHoldsOneBlockPerPrintedStep) {
  TempDir dir("psc_file");
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.dir());
  // A longer file of an earlier run is replaced from its start.
  {
    std::ofstream earlier("psc.lis");
    for (int k = 0; k < 500; ++k) earlier << "earlier run\n";
  }
  LineModel lines;
  BodyStore body;
  body.i(11, 223) = 0;  // the body file is written
  body.i(20, 71) = 1;   // one positioning element
  body.i(20, 75) = 1;   // one coupling element
  body.i(21, 39) = 0;   // no coupling table
  body.i(151, 2) = 1;
  body.i(151, 3) = 1;
  for (int k = 1; k <= 7; ++k) {
    body.r(152, k) = static_cast<float>(10 + k);     // coupling element
    body.r(152, 7 + k) = static_cast<float>(20 + k);  // positioning element
  }
  UnitCapture pri(kPrint);
  for (int step = 0; step < 2; ++step) {
    int ierr = 0;
    PRI_NSBODY(lines.wa.words(), lines.table, body.wa.words(), body.table, 0, 1.0, 1.0, 1.0, 1.0, ierr);
    ASSERT_EQ(ierr, 0) << text(pri.lines());
  }
  unit_flush(kBodyFile);
  const auto blocks = read_psc(dir.dir() / "psc.lis");
  std::filesystem::current_path(old);
  ASSERT_EQ(blocks.size(), 2U);
  for (const PscBlock& b : blocks) {
    EXPECT_EQ(b.nbdy, 1);
    EXPECT_EQ(b.names, std::vector<std::string>{"BARGE   "});
    EXPECT_EQ(b.counts[0], (std::array<int, 6>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(b.groups[0].size(), 28U);
    // Positioning elements come first in the file, coupling elements next.
    ASSERT_EQ(b.elements[0].size(), 2U);
    EXPECT_EQ(b.elements[0][0].substr(0, 13), "   21.000    ");
    EXPECT_EQ(b.elements[0][1].substr(0, 13), "   11.000    ");
  }
  EXPECT_EQ(text(pri.lines()).find("TENDRA FEM"), std::string::npos);
}

TEST_F(BodyForces, BodyFileThatCannotBeOpenedIsReportedAndRetried) {
  TempDir dir("psc_blocked");
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.dir());
  std::filesystem::create_directory("psc.lis");  // a folder in the file's place
  BodyStore body;
  UnitCapture pri(kPrint);
  const auto call = [&](int& ierr) {
    PRT_PSCFILE(std::span<const std::int32_t>(&body.i(20, 1), 150), 150,
                std::span<const std::int32_t>(&body.i(11, 1), 230), std::span<const float>(&body.r(22, 1), 6), 28,
                std::span<const float>(&body.r(150, 1), 168), std::span<const std::int32_t>(&body.i(151, 1), 7),
                std::span<const float>(&body.r(152, 1), 70), "        ", "        ", std::string(17, ' '), kPrint, 6,
                ierr);
  };
  int ierr = 0;
  call(ierr);
  EXPECT_EQ(ierr, -1);
  const auto out = pri.lines();
  ASSERT_GE(out.size(), 4U);
  EXPECT_EQ(out[0], "");
  EXPECT_EQ(out[1], " *** ERROR in routine PRT_PSCFILE");
  EXPECT_EQ(out[2], "");
  EXPECT_EQ(out[3], " *** ERROR ** CANNOT OPEN FILE psc.lis" + std::string(43, ' '));
  // The next call tries again and succeeds once the way is free.
  std::filesystem::remove("psc.lis");
  ierr = 0;
  call(ierr);
  EXPECT_EQ(ierr, 0);
  unit_flush(kBodyFile);
  EXPECT_TRUE(std::filesystem::is_regular_file("psc.lis"));
  std::filesystem::current_path(old);
}

TEST_F(BodyForces, BodyFileFailureStopsTheAnalysis) {
  TempDir dir("psc_stop");
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.dir());
  std::filesystem::create_directory("psc.lis");
  LineModel lines;
  BodyStore body;
  body.i(11, 223) = 0;
  UnitCapture pri(kPrint);
  int ierr = 0;
  PRI_NSBODY(lines.wa.words(), lines.table, body.wa.words(), body.table, 0, 1.0, 1.0, 1.0, 1.0, ierr);
  std::filesystem::current_path(old);
  EXPECT_EQ(ierr, -1);
  // The body file, the tables and the print each report themselves.
  const std::string out = text(pri.lines());
  for (const char* name : {"PRT_PSCFILE", "PRTSTACON", "PRI_NSBODY"}) {
    EXPECT_NE(out.find(name), std::string::npos) << name << "\n" << out;
  }
}

}  // namespace
}  // namespace tendra::test::body_forces_test
