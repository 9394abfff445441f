// PELTOS's eigenvector print word (the second word of EIGENVALUE PRINT
// OPTIONS) through whole runs of kavrin, losteg and peltos on the tensioned
// beam of the example riser (pinned at both ends, L = 290 m), given a
// constant added-mass coefficient Ca = 1.5 on both segments, in the
// example's sheared current, which can excite its first two cross-flow
// modes. The word chooses the mode shapes that go to the key-results file
// with their added mass: a number n the first min(n, 2) modes of the VIV
// plane, 0 (the default) the modes of all response frequencies. Each shape
// is the solver's mass-normalised eigenvector: across the flow (Y) the
// beam's mode sin(n pi s / L) times sqrt(2 / (m L)), m the mass per length
// with the added mass Ca rho pi D^2 / 4, along it and vertically nil; the
// added mass is the property's Ca. The runs differ in nothing else: their
// other key-results blocks are the same, and their prints differ only by
// the word's echo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "viv_module/tests/kvx_blocks.h"
#include "viv_module/tests/tensioned_beam.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::eigenvector_print_runs_test {
namespace {

using kvx_blocks::Block;
using viv_statics::edited;
using viv_statics::example;
using viv_statics::PeltosJob;

constexpr double kCa = 1.5, kD = 0.30, kRho = 1.025;

double added_mass() {
  return kCa * kRho * std::numbers::pi * kD * kD / 4.0;
}

// The VIV input of the example with 12 modes computed, the constant added
// mass, and the eigenvector print word `word` (no EIGENVALUE PRINT OPTIONS
// when empty).
std::string input(const std::string& word) {
  std::ostringstream property;
  property << "PROPERTY ADDED MASS\n1\n1 constant 2\n0.0 " << kCa << "\n5.0 " << kCa << "\n";
  const std::string print = word.empty() ? "" : "EIGENVALUE PRINT OPTIONS\n12 " + word + "\n";
  return edited(
      example("viv_riser_viv.inp"),
      {{"30 30\n", "12 12\n"},
       {"1.0E-6 1.0E-6 1.0E-6 2 10 0 0.0 60\n", "1.0E-10 1.0E-6 1.0E-6 2 10 0 0.0 60\n" + print},
       {"1 0 0 0 0 0\n2 0 0 0 0 0\n", "1 0 1 0 0 0\n2 0 1 0 0 0\n"},
       {"\nEND", "\n" + property.str() + "END"}});
}

// The print of `job` up to its end message's date, the job's folder taken
// out of its lines and the digits of its start date and time masked.
std::vector<std::string> print_of(const PeltosJob& job) {
  const std::string folder = job.path("");
  std::vector<std::string> lines;
  for (std::string l : job.print()) {
    if (l.find("Finished date and time") != std::string::npos) break;
    for (std::size_t at = l.find(folder); at != std::string::npos; at = l.find(folder))
      l.erase(at, folder.size());
    if (l.find("date and time") != std::string::npos)
      for (char& ch : l)
        if (ch >= '0' && ch <= '9') ch = '#';
    lines.push_back(l);
  }
  return lines;
}

// The mode number of a "Mode freq." or "Added mass freq." block, 0 for
// another block.
int mode_of(const Block& b) {
  for (const std::string head : {"Mode freq.", "Added mass freq."}) {
    if (b.matrix.rfind(head, 0) == 0) return std::stoi(b.matrix.substr(head.size(), 3));
  }
  return 0;
}

bool same_block(const Block& a, const Block& b) {
  return a.matrix == b.matrix && a.title == b.title && a.xlabel == b.xlabel &&
         a.ylabel == b.ylabel && a.legends == b.legends && a.options == b.options &&
         a.rows == b.rows;
}

TEST(PeltosEigenvectorPrintRuns, TheWordWritesTheModesItNamesAsTheBeamsMassNormalisedModes) {
  static const viv_statics::Statics s(tensioned_beam::model(), example("viv_riser_static.inp"));
  ASSERT_TRUE(s.ran()) << s.report();
  const PeltosJob all(input("0"), s.system());
  ASSERT_EQ(all.exit_code(), 0) << all.report();
  const std::vector<Block> every = kvx_blocks::read_blocks(all.path("job.kvx"));
  const std::vector<std::string> reference = print_of(all);

  struct Case {
    std::string word;
    std::vector<int> modes;  // the modes whose shape and added mass are written
  };
  for (const Case& c : {Case{"", {1, 2}}, Case{"1", {1}}, Case{"2", {1, 2}}, Case{"5", {1, 2}},
                        Case{"0", {1, 2}}}) {
    SCOPED_TRACE("word " + c.word);
    const PeltosJob job(input(c.word), s.system());
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const std::vector<Block> blocks = kvx_blocks::read_blocks(job.path("job.kvx"));
    // The blocks of the run with every mode, less the modes not named.
    std::vector<const Block*> kept;
    for (const Block& b : every) {
      const int m = mode_of(b);
      if (m == 0 || std::ranges::find(c.modes, m) != c.modes.end()) kept.push_back(&b);
    }
    ASSERT_EQ(blocks.size(), kept.size());
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      EXPECT_TRUE(same_block(blocks[k], *kept[k])) << blocks[k].matrix;
    }
    if (c.word.empty()) continue;  // no group, no echo
    const std::vector<std::string> print = print_of(job);
    ASSERT_EQ(print.size(), reference.size());
    for (std::size_t l = 0; l < print.size(); ++l) {
      if (print[l].find("No. of eigenvectors to be printed ...:") != std::string::npos) {
        EXPECT_EQ(std::stoi(print[l].substr(print[l].find(':') + 1)), std::stoi(c.word));
        continue;
      }
      EXPECT_EQ(print[l], reference[l]) << "line " << l + 1;
    }
  }

  // The shapes and added masses of the run with every mode.
  const double m =
      tensioned_beam::kMass * tensioned_beam::kStressfree / tensioned_beam::kLength + added_mass();
  const double L = tensioned_beam::kLength, amplitude = std::sqrt(2.0 / (m * L));
  int shapes = 0, masses = 0;
  for (const Block& b : every) {
    const int n = mode_of(b);
    if (n == 0) continue;
    SCOPED_TRACE(b.matrix);
    const std::size_t open = b.matrix.find('(');
    const double hz = std::stod(b.matrix.substr(open + 1));
    EXPECT_NEAR(hz, tensioned_beam::natural_hz(n, added_mass()), 6e-4);
    if (b.matrix.rfind("Added mass", 0) == 0) {
      ++masses;
      ASSERT_GT(b.rows.size(), 10U);
      for (const std::vector<double>& r : b.rows) EXPECT_EQ(r[1], kCa) << r[0];
      continue;
    }
    ++shapes;
    ASSERT_EQ(b.rows.size(), 41U);
    double dot = 0.0;
    for (const std::vector<double>& r : b.rows)
      dot += r[2] * std::sin(n * std::numbers::pi * r[0] / L);
    const double sign = dot < 0.0 ? -1.0 : 1.0;
    for (const std::vector<double>& r : b.rows) {
      ASSERT_EQ(r.size(), 4U);
      EXPECT_NEAR(r[2], sign * amplitude * std::sin(n * std::numbers::pi * r[0] / L),
                  1e-3 * amplitude)
          << r[0];
      EXPECT_LT(std::abs(r[1]) + std::abs(r[3]), 1e-6 * amplitude) << r[0];
    }
  }
  EXPECT_EQ(shapes, 2);
  EXPECT_EQ(masses, 2);
}

}  // namespace
}  // namespace tendra::test::eigenvector_print_runs_test
