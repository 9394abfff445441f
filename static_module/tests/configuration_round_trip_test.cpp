// Round trips of the static configuration files, as whole programs (kavrin,
// then losteg on the bundled AR cable job, each job in a directory of its
// own): the initial configuration file of a run, given to a second run as
// its stressfree-configuration file, gives the same results to single
// precision; the final configuration file, read as a cable-solver start,
// is already the equilibrium, so a single load step stays where it starts.
// Both on the example as it is (straight along x) and on a variant whose
// stressfree line runs skew in space, so that its coordinates are not exact
// binary numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "static_module/tests/losteg_run.h"

namespace tendra::test::configuration_round_trip_test {
namespace {

// The example's model, or the variant whose second end stands stressfree at
// (60, 48, -36): the same 100 m from the first end, along (0.6, 0.48, 0.64).
std::string model(bool skew) {
  const std::string m = bundled_example("ar_cable.inp");
  if (!skew) return m;
  return replaced(m, "  100.0          0.0  -100.0   96.0", "  60.0          48.0  -36.0   96.0");
}

// The example's static input with the configuration-file option set (the
// last integer of the control information).
std::string statics() {
  return replaced(bundled_example("ar_cable_static.inp"),
                  "  1       ARCAB   1      0       0       1       1       1       1      0",
                  "  1       ARCAB   1      0       0       1       1       1       1      1");
}

constexpr std::string_view kEnd = "'\nEND\n";

std::string with_stressfree_file(const std::string& input) {
  return replaced(input, kEnd, "'\nDEFINE STRESSFREE CONFIGURATION\nsf.dat\n1\nEND\n");
}

// The cable-solver start, its load group of a single step.
std::string with_cable_solver_start(const std::string& input) {
  std::string s = replaced(input, "\n  FEM\n", "\n  STAFEM\n");
  s = replaced(s, "FEM ANALYSIS PARAMETERS\n", "STAFEM ANALYSIS PARAMETERS\ncs.dat 1\n");
  return replaced(s, "  10     50     1.0E-5", "  1      50     1.0E-5");
}

// kavrin, then losteg, with `files` (name, text) written beside the input.
class Job : public ProgramJob {
 public:
  Job(const std::string& model, const std::string& statics, const JobFiles& files = {})
      : ProgramJob(model, statics, files) {}
};

// The values of every key-results block, by MATRIX name.
std::map<std::string, std::vector<double>> blocks(const std::string& kvx) {
  std::map<std::string, std::vector<double>> out;
  std::vector<double>* values = nullptr;
  for (const std::string& l : lines_of(kvx)) {
    if (l.rfind("MATRIX", 0) == 0) {
      values = &out[l.substr(10)];
      continue;
    }
    if (values == nullptr) continue;
    std::string row;
    if (l.rfind("VALUES", 0) == 0) {
      row = l.substr(6);
    } else if (!l.empty() && l[0] == ' ') {
      row = l;
    } else {
      continue;
    }
    std::istringstream in(row);
    for (double v; in >> v;) values->push_back(v);
  }
  return out;
}

// The numbers of a configuration file, the node count first.
std::vector<double> numbers(const std::string& text) {
  std::vector<double> out;
  std::istringstream in(text);
  for (double v; in >> v;) out.push_back(v);
  return out;
}

// Equal to single precision, relative to the larger magnitude in `b` (the
// coordinates' scale is 100 m, the tensions' some kN: a near-zero entry
// is measured against its neighbours).
void expect_close(const std::vector<double>& a, const std::vector<double>& b,
                  const std::string& what, double rel = 2e-6) {
  ASSERT_EQ(a.size(), b.size()) << what;
  ASSERT_FALSE(b.empty()) << what;
  double scale = 0.0;
  for (double v : b) scale = std::max(scale, std::abs(v));
  for (std::size_t i = 0; i < a.size(); ++i)
    EXPECT_NEAR(a[i], b[i], rel * std::max(std::abs(b[i]), 1e-3 * scale) + 1e-12)
        << what << ", value " << i + 1;
}

// The total displacement norms of the iterations of load step 1.
std::vector<double> first_step_norms(const std::string& print) {
  const std::vector<std::string> lines = lines_of(print);
  std::vector<double> norms;
  std::size_t i = 0;
  while (i < lines.size() &&
         lines[i].find("Displacement norms at incremental load step number :    1") ==
             std::string::npos)
    ++i;
  for (i += 5; i < lines.size(); ++i) {
    std::istringstream row(lines[i]);
    int iteration = 0;
    double total = 0.0;
    if (!(row >> iteration >> total)) break;
    norms.push_back(total);
  }
  return norms;
}

class ConfigurationRoundTrip : public testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(Cable, ConfigurationRoundTrip, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) {
                           return p.param ? std::string("SkewStressfreeLine")
                                          : std::string("Example");
                         });

// The initial configuration file (group 0) is the stressfree configuration:
// fed back as the stressfree file, every key-results block of the run
// and both configuration files come out as in the first run.
TEST_P(ConfigurationRoundTrip, InitialFileAsStressfreeConfigurationGivesTheSameResults) {
  const Job first(model(GetParam()), statics());
  ASSERT_EQ(first.exit_code(), 0) << first.report();
  const std::string initial = first.text("__config-lg000.asc");
  ASSERT_FALSE(initial.empty()) << first.report();

  const Job second(model(GetParam()), with_stressfree_file(statics()), {{"sf.dat", initial}});
  ASSERT_EQ(second.exit_code(), 0) << second.report();
  EXPECT_NE(second.text("job.prt").find("DEFINE STRESSFREE CONFIGURATION"), std::string::npos);

  const auto a = blocks(first.text("job.kvx")), b = blocks(second.text("job.kvx"));
  ASSERT_EQ(a.size(), b.size());
  ASSERT_EQ(a.size(), 6u);  // the six blocks of the last step
  for (const auto& [name, values] : b) {
    ASSERT_EQ(a.count(name), 1u) << name;
    expect_close(values, a.at(name), name);
  }
  for (const char* leaf : {"__config-lg000.asc", "__config-lg001.asc"})
    expect_close(numbers(second.text(leaf)), numbers(first.text(leaf)), leaf);
}

// The final configuration file (after the load group), read as the
// cable-solver start of a run with the full loads in one step: the start
// is the equilibrium, so the step's displacements stay at rounding size and
// the state is the first run's final one.
TEST_P(ConfigurationRoundTrip, FinalFileAsCableSolverStartConvergesInTheFirstStep) {
  const Job first(model(GetParam()), statics());
  ASSERT_EQ(first.exit_code(), 0) << first.report();
  const std::string final_state = first.text("__config-lg001.asc");
  ASSERT_FALSE(final_state.empty()) << first.report();

  const Job start(model(GetParam()), with_cable_solver_start(statics()), {{"cs.dat", final_state}});
  ASSERT_EQ(start.exit_code(), 0) << start.report();
  const std::string print = start.text("job.prt");
  // The announcement, then the name left-justified in its 60 columns.
  EXPECT_NE(print.find("Cable solver nodal coordinates are read from file :\n       cs.dat "),
            std::string::npos);
  EXPECT_EQ(print.find("Displacement norms at incremental load step number :    2"),
            std::string::npos);

  // Far below the first run's own first step, whose total norm is tens of
  // metres.
  const std::vector<double> norms = first_step_norms(print);
  ASSERT_FALSE(norms.empty()) << print;
  for (double n : norms) EXPECT_LT(n, 1e-4);

  const auto a = blocks(first.text("job.kvx")), b = blocks(start.text("job.kvx"));
  ASSERT_EQ(b.size(), 6u);
  for (const auto& [name, values] : b) {
    const std::string at_end = replaced(name, "/ step    1", "/ step   10");
    ASSERT_EQ(a.count(at_end), 1u) << at_end;
    expect_close(values, a.at(at_end), name);
  }
  expect_close(numbers(start.text("__config-lg001.asc")), numbers(final_state),
               "final configuration");
}

}  // namespace
}  // namespace tendra::test::configuration_round_trip_test
