// Reading of the cable-solver coordinate file: positions, node triads and
// the start rotations taken from them, the prescribed values of the
// supported super nodes relative to the cable-solver positions, and each
// file error.
#include "static_module/analysis/cable_solver_start.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "base/card_reader.h"
#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::cable_solver_start_test {
namespace {

constexpr int kUnit = 74;

std::string report_of(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) {
    const auto p = l.find("*** AT OR NEAR LABEL ");
    if (p == std::string::npos) continue;
    return std::to_string(std::stoi(l.substr(p + 21, 4))) + " " +
           std::to_string(std::stoi(l.substr(l.find("IERR =") + 6)));
  }
  return "";
}

// Three beam nodes; node 1 is fixed super node 1, node 3 super node 2 with
// a final position and a rotation of 90 degrees about its y axis
// (prescribed dofs 1-3 and 5). Constraint equations in node order.
struct CableModel {
  int nnod = 3, nnodis = 12;
  std::vector<std::int32_t> madof{1, 7, 13, 19}, nodsup{0, 1, 0, 3}, iarsn{1, 2};
  std::vector<std::int32_t> iscode{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0};
  std::vector<std::int32_t> isndof{1, 2, 3, 4, 5, 6, 13, 14, 15, 16, 17, 18};
  std::vector<std::int32_t> mceq{1, 2, 3, 4, 5, 6, 13, 14, 15, 17};
  std::vector<std::int32_t> iroskw{0, 0, 0}, inodst = std::vector<std::int32_t>(30, 0);
  std::vector<std::int32_t> tran08 = std::vector<std::int32_t>(3, 0);
  std::vector<double> troskw{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<float> bounco{9, 9, 9, 0, 0, 0, 0, 0, 0, 9, 9, 9, 21, 1, 0.5f, 90, 0, 0};
  std::vector<float> tran06 = std::vector<float>(9, 0.0f), tran09 = std::vector<float>(10, 5.0f);
  std::vector<double> distot = std::vector<double>(36, 0.0), coobnd = std::vector<double>(36, 7.0);
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("tendra_rcblso_" + std::to_string(::getpid()));
  CableModel() {
    inodst[0] = 1, inodst[2] = 1, inodst[3] = 6;
    inodst[10] = 4, inodst[13] = 6;
    inodst[20] = 2, inodst[22] = 2, inodst[23] = 6;
  }
  ~CableModel() { std::filesystem::remove(path); }
  void write(const std::string& text) { std::ofstream(path) << text; }
  int run() {
    FRDINI();
    FRDSET(4, kUnit);
    int ierr = 0;
    RCBLSO(iarsn, madof, tran08, 2, nodsup, nnod, bounco, 10, 0, mceq, isndof, iscode, iroskw,
           troskw, 0, path.string(), tran06, tran09, distot, nnodis, coobnd, inodst, {}, 0, kUnit,
           ierr);
    return ierr;
  }
  std::vector<double> rotation(int n) const {
    const auto b = coobnd.begin() + 12 * (n - 1);
    return {b[3], b[4], b[5]};
  }
};

TEST(Rcblso, TriadsGiveTheStartRotations) {
  const double t = 0.3;
  CableModel m;
  // Node 1 carries no base vectors, node 2 is turned by t about x, node 3
  // has e1 along z (unnormalised): R(3,1) = -1.
  m.write("3\n' nodes\n3 20 1 0  0 0 2  0 1 0  5 5 5\n1 0 1 0\n2 10 1 0  1 0 0  0 " +
          std::to_string(std::cos(t)) + " " + std::to_string(std::sin(t)) + "  0 0 1\n");
  UnitCapture out(kUnit);
  ASSERT_EQ(m.run(), 0) << test::text(out.lines());
  EXPECT_EQ(m.tran06, (std::vector<float>{0, 1, 0, 10, 1, 0, 20, 1, 0}));
  // Rows e1, e2 and e3 = e1 x e2, by columns.
  EXPECT_EQ(std::vector<double>(m.distot.begin() + 3, m.distot.begin() + 12),
            (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(std::vector<double>(m.distot.begin() + 27, m.distot.begin() + 36),
            (std::vector<double>{0, 0, -1, 0, 1, 0, 1, 0, 0}));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(m.rotation(1)[static_cast<std::size_t>(k)], 0.0);
  EXPECT_NEAR(m.rotation(2)[0], t, 1e-6);
  EXPECT_NEAR(m.rotation(2)[1], 0.0, 1e-12);
  EXPECT_NEAR(m.rotation(2)[2], 0.0, 1e-12);
  // The perturbed decomposition (values worked out apart from this code).
  EXPECT_NEAR(m.rotation(3)[0], 0.7854704168775067, 1e-9);
  EXPECT_NEAR(m.rotation(3)[1], -1.5637552752664403, 1e-9);
  EXPECT_NEAR(m.rotation(3)[2], 0.7683259099173899, 1e-9);
  // Start and target are the cable-solver state.
  for (int n = 1; n <= 3; ++n) {
    for (int k = 0; k < 6; ++k) {
      const auto i = static_cast<std::size_t>(12 * (n - 1) + k);
      EXPECT_EQ(m.coobnd[i], m.coobnd[i + 6]) << n << " " << k;
    }
  }
  EXPECT_EQ(m.coobnd[24], 20.0);
}

TEST(Rcblso, PrescribedValuesAreTakenFromTheCableSolverPositions) {
  struct Case {
    const char* name;
    std::string node3;
    std::vector<float> expect;  // TRAN09
  };
  const float rot = 90.0f * 0.017453292f;
  for (const Case& c :
       {Case{"final position off the file position", "3 20 1 0\n",
             {0, 0, 0, 0, 0, 0, 1, 0, 0.5f, rot}},
        Case{"final position on the file position", "3 21 1 0.5\n",
             {0, 0, 0, 0, 0, 0, 0, 0, 0, rot}}}) {
    SCOPED_TRACE(c.name);
    CableModel m;
    m.nnodis = 6;
    m.write("3\n1 0 1 0\n2 10 1 0\n" + c.node3);
    UnitCapture out(kUnit);
    ASSERT_EQ(m.run(), 0) << test::text(out.lines());
    EXPECT_EQ(m.tran09, c.expect);
    // Beam triads are not read from four-item cards.
    for (const double v : m.distot) EXPECT_EQ(v, 0.0);
    // The stressfree positions of the super nodes stay.
    EXPECT_EQ(m.bounco[0], 9.0f);
  }
}

TEST(Rcblso, FileErrorsAreReportedWithTheirLines) {
  const std::string title = "       Error reading cable solver nodal coordinates from file";
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    std::string report;
    std::vector<std::string> block;
  };
  const Case cases[] = {
      {"missing file", nullptr, "7010 -2", {}},
      {"unreadable count", "three\n", "1100 -1", {title, "       Formatted read error detected"}},
      {"wrong node count", "2\n1 0 0 0\n2 10 0 0\n", "1100 -1",
       {title, "       Inconsistent nodal numbers detected",
        "       Number of FEM nodes ..................:     3",
        "       Number of nodes specified on file.....:     2"}},
      {"node number out of range", "3\n1 0 0 0\n0 10 0 0\n3 20 0 0\n", "1200 -1",
       {title, "       Inconsistent nodal number detected",
        "       Number of FEM nodes ..................:     3",
        "       Node number specified on file.........:     0"}},
      {"duplicate before missing", "3\n2 0 0 0\n2 10 0 0\n3 20 0 0\n", "1200 -1",
       {title, "       Multiple nodal number definition detected",
        "       Node number INOD =      2 defined several times on file"}},
      {"some base-vector items", "3\n1 0 0 0 1 0 0\n2 10 0 0\n3 20 0 0\n", "1200 -1",
       {title, "       Formatted read error detected"}},
      {"end of file", "3\n1 0 0 0\n2 10 0 0\n", "1200 -1",
       {title, "       Formatted read error detected"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CableModel m;
    if (c.text != nullptr) m.write(c.text);
    UnitCapture out(kUnit);
    const int ierr = m.run();
    const auto lines = out.lines();
    EXPECT_EQ(report_of(lines), c.report) << test::text(lines);
    EXPECT_EQ(ierr, c.text == nullptr ? -2 : -1);
    EXPECT_TRUE(test::contains_block(lines, c.block)) << test::text(lines);
    FRDSET(3, INSPAR(1));
    EXPECT_FALSE(unit_connected(INSPAR(44)));
  }
}

}  // namespace
}  // namespace tendra::cable_solver_start_test
