// The prints of a printed load step in whole runs (kavrin, then losteg on the
// bundled AR cable job, each job in a directory of its own): the side file
// for the outside cross-section program that a negative FEM print switch
// asks for, one block per printed step, read back and checked against the
// supports' final positions and the cable's weight; the run that cannot open
// it; the old print layout of a negative print format; the drag-chain,
// seafloor, temperature and pressure prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/tests/temp_dir.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::static_step_prints_run_test {
namespace {

// The example's static input with the FEM print switch and the print format
// given (the sixth and seventh integers of the control information).
std::string statics(int fem_print, int print_format) {
  std::ostringstream words;
  words << "  1       ARCAB   1      0       0       " << fem_print << "       " << print_format
        << "       1       1      0";
  return replaced(bundled_example("ar_cable_static.inp"),
                  "  1       ARCAB   1      0       0       1       1       1       1      0",
                  words.str());
}

// kavrin, then losteg with the print file "cable_static.prt"; `prepare` may
// put things into the directory before the programs run.
class Job : public ProgramJob {
 public:
  Job(const std::string& model, const std::string& statics,
      const std::function<void(const TempDir&)>& prepare = {})
      : ProgramJob(model, statics, {}, prepare, "cable_static.prt") {}
};

// One block of the side file: its step and its node rows (local node,
// global node, twelve values).
struct SideBlock {
  int step = 0;
  struct Row {
    int local = 0, node = 0;
    std::vector<double> v;
  };
  std::vector<Row> rows;
};

// The blocks of a side file; a line that starts like a node row but does
// not have the row's exact form fails the test.
std::vector<SideBlock> side_blocks(const std::string& text) {
  static const std::regex heading("       Incremental load step number: ([ 0-9]{5})");
  // 7X, I4, 2X, I4, 12(3X, G13.7).
  static const std::regex row("       ([ 0-9]{4})  ([ 0-9]{4})(" + [] {
    std::string r;
    for (int i = 0; i < 12; ++i) r += "   [ 0-9.E+-]{13}";
    return r;
  }() + ")");
  std::vector<SideBlock> blocks;
  for (const std::string& l : lines_of(text)) {
    std::smatch m;
    if (std::regex_match(l, m, heading)) {
      blocks.push_back({std::stoi(m[1].str()), {}});
    } else if (l.size() > 18 && l.compare(0, 7, "       ") == 0 &&
               std::isdigit(static_cast<unsigned char>(l[10])) && l[11] == ' ' &&
               l[12] == ' ' && !blocks.empty()) {
      EXPECT_TRUE(std::regex_match(l, m, row)) << "[" << l << "]";
      if (!std::regex_match(l, m, row)) continue;
      SideBlock::Row r{std::stoi(m[1].str()), std::stoi(m[2].str()), {}};
      std::istringstream in(m[3].str());
      for (double x; in >> x;) r.v.push_back(x);
      EXPECT_EQ(r.v.size(), 12u) << l;
      blocks.back().rows.push_back(r);
    }
  }
  return blocks;
}

// The bundled cable: 20 bar elements over 100 m, stressfree from (0, 0,
// -100) to (100, 0, -100), supports moved to (0, 0, -100) and (96, 0, -70);
// mass 0.040 Mg/m, outer area 0.002 m2, axial stiffness 2.0E4 kN, in water
// of 1.025 Mg/m3, g 9.81.
constexpr int kElements = 20;
constexpr double kG = 9.81, kRho = 1.025, kArea = 0.002, kEA = 2.0e4;
constexpr double kSubmerged = (0.040 - kRho * kArea) * kG * 100.0;  // kN over the whole cable

TEST(StepPrintsRun, NegativeFemPrintSwitchWritesOneSideFileBlockPerPrintedStep) {
  struct Case {
    int fem_print;
    std::vector<int> steps;  // printed steps: the blocks of the side file
  };
  const Case cases[] = {
      {-10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {-5, {10}},
      {-1, {10}},
      {10, {}},  // a positive switch prints the steps but writes no side file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fem_print);
    const Job job(bundled_example("ar_cable.inp"), statics(c.fem_print, 1));
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const std::string side = job.path("cable_consta.asc");
    if (c.steps.empty()) {
      EXPECT_FALSE(std::filesystem::exists(side));
      continue;
    }
    // Announced on the print file, beside it, under its prefix.
    EXPECT_TRUE(contains_block(job.print_lines(),
                               {"", "", "", "   Additional result file opened for Moskel "
                                            "post-processing",
                                "   Key results:", "   " + side, "", ""}))
        << job.print_file();
    const std::vector<SideBlock> blocks = side_blocks(job.text("cable_consta.asc"));
    ASSERT_EQ(blocks.size(), c.steps.size()) << job.text("cable_consta.asc");
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      EXPECT_EQ(blocks[b].step, c.steps[b]);
      // One row per node of the line, numbered along it.
      ASSERT_EQ(blocks[b].rows.size(), static_cast<std::size_t>(kElements + 1));
      for (int k = 1; k <= kElements + 1; ++k) {
        EXPECT_EQ(blocks[b].rows[static_cast<std::size_t>(k - 1)].local, k);
        EXPECT_EQ(blocks[b].rows[static_cast<std::size_t>(k - 1)].node, k);
      }
    }

    // The last block holds the equilibrium: the supports at their final
    // positions, and the vertical pulls of the two end elements on their
    // supports, whose difference carries the cable's submerged weight but the
    // half elements lumped on the supports.
    const auto& rows = blocks.back().rows;
    const auto& first = rows.front().v;
    const auto& last = rows.back().v;
    EXPECT_NEAR(first[0], 0.0, 1e-5);
    EXPECT_NEAR(first[2], -100.0, 1e-4);
    EXPECT_NEAR(last[0], 96.0, 1e-4);
    EXPECT_NEAR(last[2], -70.0, 1e-4);
    // Vertical component of element a's tension, from node a to node a + 1.
    const auto vertical = [&](std::size_t a) {
      const auto& p = rows[a].v;
      const auto& q = rows[a + 1].v;
      const double dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
      return p[5] * dz / std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    EXPECT_NEAR(vertical(kElements - 1) - vertical(0), kSubmerged * (1.0 - 1.0 / kElements),
                2e-3 * kSubmerged);
    // Wall tension: the effective tension less the outer pressure on the
    // outer area at the element's mean depth.
    for (int e = 1; e <= kElements; ++e) {
      const auto& p = rows[static_cast<std::size_t>(e - 1)].v;
      const double zm = (p[2] + rows[static_cast<std::size_t>(e)].v[2]) / 2.0;
      EXPECT_NEAR(p[5] - p[6], std::abs(zm) * kG * kRho * kArea, 1e-6 * std::abs(p[5]) + 1e-4)
          << "element " << e;
    }
  }
}

TEST(StepPrintsRun, SideFileThatCannotBeOpenedStopsTheRun) {
  const Job job(bundled_example("ar_cable.inp"), statics(-1, 1), [](const TempDir& dir) {
    std::filesystem::create_directory(dir.path("cable_consta.asc"));
  });
  EXPECT_GT(job.exit_code(), 0) << job.report();
  const auto lines = job.print_lines();
  EXPECT_TRUE(contains_block(lines, {"ERROR OPENING FILE UNIT  63 ftn63", "",
                                     "   *** ERROR RETURN FROM ROUTINE - NONSTA - ***",
                                     "   *** AT OR NEAR LABEL 7230, IERR =  -18   ***"}))
      << job.print_file();
  EXPECT_TRUE(std::filesystem::is_directory(job.path("cable_consta.asc")));
}

TEST(StepPrintsRun, NegativePrintFormatPrintsDisplacementsCoordinatesAndElementForces) {
  const Job job(bundled_example("ar_cable.inp"), statics(-1, -1));
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const auto lines = job.print_lines();
  for (const std::string& l : lines) {
    ASSERT_EQ(l.find("STATIC FINITE ELEMENT ANALYSIS RESULTS"), std::string::npos) << l;
  }
  // The short box of a model whose nodes carry translations only.
  EXPECT_TRUE(contains_block(lines, {"1              +-----------------------------------+",
                                     "               !                                   !",
                                     "               !  NODAL DISPLACEMENTS              !",
                                     "               !  AND COORDINATES                  !",
                                     "               !                                   !",
                                     "               !  INCREMENTAL LOAD STEP NO.     10 !"}))
      << job.print_file();
  // Coordinates less translations give the stressfree line back, node by
  // node: every fifth metre along x at 100 m depth.
  static const std::regex trio("    ([ 0-9]{3}[0-9])?\\s+U([XYZ])= ([ 0-9.E+-]{12})\\s+"
                               "[XYZ]CO= ([ 0-9.E+-]{12})\\s*");
  int node = 0, seen = 0;
  for (const std::string& l : lines) {
    std::smatch m;
    if (!std::regex_match(l, m, trio)) continue;
    if (m[1].matched) node = std::stoi(m[1].str());
    const double u = std::stod(m[3].str()), x = std::stod(m[4].str());
    const double stressfree = m[2] == "X" ? 5.0 * (node - 1) : (m[2] == "Y" ? 0.0 : -100.0);
    EXPECT_NEAR(x - u, stressfree, 1e-3) << l;
    ++seen;
  }
  EXPECT_EQ(seen, 3 * (kElements + 1));
  // The element forces follow, one row per element; the side file's
  // effective tensions are the same numbers.
  const auto box = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("!  ELEMENT FORCES AND DEFORMATIONS  !") != std::string::npos;
  });
  ASSERT_NE(box, lines.end()) << job.print_file();
  const std::vector<SideBlock> blocks = side_blocks(job.text("cable_consta.asc"));
  ASSERT_EQ(blocks.size(), 1u);
  std::vector<double> forces, strains;
  for (auto it = box; it != lines.end(); ++it) {
    std::istringstream in(*it);
    int e = 0;
    double force = 0.0, elongation = 0.0;
    if (in >> e >> force >> elongation && e == static_cast<int>(forces.size()) + 1) {
      forces.push_back(force);
      strains.push_back(elongation);
    }
  }
  ASSERT_EQ(forces.size(), static_cast<std::size_t>(kElements)) << job.print_file();
  for (int e = 1; e <= kElements; ++e) {
    const double te = blocks[0].rows[static_cast<std::size_t>(e - 1)].v[5];
    EXPECT_NEAR(forces[static_cast<std::size_t>(e - 1)], te, 1e-4 * std::abs(te)) << e;
    // Hooke: the elongation beside it is the strain of the axial force.
    EXPECT_NEAR(strains[static_cast<std::size_t>(e - 1)], te / kEA, 1e-4 * te / kEA) << e;
  }
}


// The bundled cable in two segments of ten elements, the second starting
// with a drag chain of 20 m and 0.5 kN/m: 200 m above the seafloor the chain
// hangs straight down from the mid node and pulls it down by its weight.
std::string cable_with_drag_chain() {
  std::string m = replaced(bundled_example("ar_cable.inp"),
                           "  1       1     0                0\n"
                           "' segment: cross section  body at its first end  wrapping  elements  length (m)\n"
                           "  1      0      0      20     100.0\n",
                           "  1       2     0                0\n"
                           "' segment: cross section  body at its first end  wrapping  elements  length (m)\n"
                           "  1      0      0      10     50.0\n"
                           "  1      16     0      10     50.0\n");
  return replaced(m, "ENVIRONMENT IDENTIFICATION",
                  "NEW COMPONENT DRAG\n"
                  "' icmpty\n"
                  "  16\n"
                  "' chain length, weight, friction, cable length, weight\n"
                  "  20.0  0.5  0.3  0.0  0.0\n"
                  "ENVIRONMENT IDENTIFICATION");
}

TEST(StepPrintsRun, DragChainPrintFollowsTheResultsPrint) {
  const Job job(cable_with_drag_chain(), statics(1, 1));
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const auto lines = job.print_lines();
  const auto head = std::find(lines.begin(), lines.end(), "   Drag chain   1 after load step  10");
  ASSERT_NE(head, lines.end()) << job.print_file();
  // The results print comes first.
  const auto results = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("STATIC FINITE ELEMENT ANALYSIS RESULTS") != std::string::npos;
  });
  EXPECT_LT(results, head);
  // The points run straight down from the node over the chain's length.
  static const std::regex point("\\s+(Node\\s+)?([0-9]+)\\s+([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+).*");
  std::vector<std::array<double, 3>> points;
  int node = 0;
  for (auto it = head + 2; it != lines.end() && !it->empty(); ++it) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(*it, m, point)) << *it;
    const std::array<double, 3> x{std::stod(m[3].str()), std::stod(m[4].str()),
                                  std::stod(m[5].str())};
    if (m[1].matched) {
      node = std::stoi(m[2].str());
    } else {
      points.push_back(x);
    }
  }
  EXPECT_EQ(node, 11);
  ASSERT_GE(points.size(), 2u);
  EXPECT_NEAR(points.front()[2] - points.back()[2], 20.0, 2e-3);
  for (const auto& p : points) {
    EXPECT_NEAR(p[0], points.front()[0], 1e-3);
    EXPECT_NEAR(p[1], 0.0, 1e-3);
  }
  // The force table: the whole chain active, the seafloor at the water
  // depth, and its weight as the load.
  EXPECT_TRUE(contains_block(lines, {"   Step     Drag   Active     Refernce          Drag chain load",
                                     "    no.    chain   length      depth       X           Y          Z",
                                     "                    (L)         (L)       (F)         (F)        (F)"}))
      << job.print_file();
  const auto row = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("     10       1", 0) == 0;
  });
  ASSERT_NE(row, lines.end());
  std::istringstream in(*row);
  int step = 0, chain = 0;
  double active = 0, depth = 0, fx = 0, fy = 0, fz = 0;
  in >> step >> chain >> active >> depth >> fx >> fy >> fz;
  EXPECT_NEAR(active, 20.0, 1e-4);
  EXPECT_NEAR(depth, -300.0, 1e-4);
  EXPECT_NEAR(fz, -20.0 * 0.5, 0.05);
  EXPECT_NEAR(fx, 0.0, 0.005);
  // Its configuration blocks are on the key-results file.
  const std::string kvx = job.text("cable_static.kvx");
  for (const char* plane : {"XZ", "YZ", "XY"}) {
    EXPECT_NE(kvx.find(std::string("MATRIX    Static ") + plane + " config., drag chain   1 / step   10"),
              std::string::npos)
        << plane;
  }
}


// The bundled catenary riser rests on seafloor springs: with key results the
// seafloor blocks go to the key-results file and the spring and friction
// status to the print file, after the results print; the static analysis
// asks the status print for no key-results block of its own.
TEST(StepPrintsRun, SeafloorModelPrintsTheSoilBlocksAndTheContactStatus) {
  const LostegRun run(bundled_example("catenary_riser_static.inp"));
  ASSERT_EQ(run.exit_code(), 0) << run.terminal() << run.print_file();
  const std::vector<std::string> kvx = lines_of(read_file(run.path("job.kvx")));
  for (const char* block : {"Seafloor displacements", "Soil stiffness", "Soil force"}) {
    EXPECT_TRUE(has_line(kvx, std::string("MATRIX    ") + block + ", line   1 / step   10"))
        << block;
  }
  for (const std::string& l : kvx) {
    ASSERT_EQ(l.find("Applied soil stiffness"), std::string::npos) << l;
  }
  const auto lines = run.print_lines();
  const auto status = std::find(lines.begin(), lines.end(), "   Seafloor spring / friction status");
  ASSERT_NE(status, lines.end()) << run.print_file();
  const auto results = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("STATIC FINITE ELEMENT ANALYSIS RESULTS") != std::string::npos;
  });
  EXPECT_LT(results, status);
}


// The bar line of the temperature and pressure runs (line_loads_bar.inp: 20
// elements of 5 m), heated from 20 at element 1 linearly to 70 at element 20
// and pressurised with 3000 at its lower end falling by 20 per metre, both in
// a second load group: every printed step starts with the element
// temperatures and end pressures, and after the group they are the given
// ones.
TEST(StepPrintsRun, TemperaturesAndPressuresLeadThePrintOfAStep) {
  const std::string statics =
      replaced(replaced(static_fixture("line_loads_bar_static.inp"), "@LOADS",
                        "0       0       1.0     1      1"),
               "@GROUPS\n",
               "LOAD GROUP DATA\n  10     50     1.0E-12\n"
               "TEMP 2\n  1  1  1  20.0\n  1  1  -20  70.0\n"
               "PRES 1\n  1  3000.0  20.0  0.0\n");
  const Job job(static_fixture("line_loads_bar.inp"), statics);
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const auto lines = job.print_lines();
  const auto is_results = [](const std::string& l) {
    return l.find("STATIC FINITE ELEMENT ANALYSIS RESULTS") != std::string::npos;
  };
  // One print of each kind per printed step (every step of both groups),
  // each ahead of the step's results print.
  int temperatures = 0, results = 0;
  for (const std::string& l : lines) {
    if (l == "Resulting temperature values") {
      EXPECT_EQ(temperatures, results);
      ++temperatures;
    }
    if (is_results(l)) ++results;
  }
  EXPECT_EQ(temperatures, 20);
  EXPECT_EQ(results, 20);

  const auto last = std::find(lines.rbegin(), lines.rend(), "Resulting temperature values");
  ASSERT_NE(last, lines.rend());
  auto it = last.base() + 3;  // past the underline and the two heading lines
  for (int e = 1; e <= 20; ++e, ++it) {
    ASSERT_NE(it, lines.end());
    std::istringstream in(*it);
    int n = 0;
    double t = 0.0;
    ASSERT_TRUE(in >> n >> t) << *it;
    EXPECT_EQ(n, e);
    EXPECT_NEAR(t, 20.0 + 50.0 * (e - 1) / 19.0, 1e-3) << e;
  }
  ASSERT_NE(it, lines.end());
  EXPECT_EQ(*it, "Resulting external and internal pressure values");
  it += 4;
  for (int e = 1; e <= 20; ++e, ++it) {
    ASSERT_NE(it, lines.end());
    std::istringstream in(*it);
    int n = 0;
    double outer1 = -1, outer2 = -1, inner1 = 0, inner2 = 0;
    ASSERT_TRUE(in >> n >> outer1 >> outer2 >> inner1 >> inner2) << *it;
    EXPECT_EQ(n, e);
    EXPECT_EQ(outer1, 0.0);  // the line stands above the water
    EXPECT_EQ(outer2, 0.0);
    EXPECT_NEAR(inner1, 3000.0 - 100.0 * (e - 1), 0.5) << e;
    EXPECT_NEAR(inner2, 3000.0 - 100.0 * e, 0.5) << e;
  }
  EXPECT_TRUE(std::find_if(it, lines.end(), is_results) != lines.end());
}

}  // namespace
}  // namespace tendra::test::static_step_prints_run_test
