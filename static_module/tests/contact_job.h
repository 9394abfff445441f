// Test helper: whole static jobs (kavrin, then losteg) of the contact
// fixtures, with the load groups filled into the shared static input, the
// key results of a line read as nodes and tensions, and the arrays that
// the system file keeps after the analysis; the line draped over one
// contact read whole, with the hand equilibrium of its touched element.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fortran_format.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/system_model_fixture.h"

namespace tendra::test {

inline constexpr double kContactGravity = 9.81, kContactWaterDensity = 1.025;

// Submerged weight per unit length of a cross section.
inline double submerged_weight(double mass, double volume) {
  return (mass - kContactWaterDensity * volume) * kContactGravity;
}

// `text` with every placeholder replaced; a missing placeholder fails the
// test.
inline std::string filled(std::string text,
                          const std::vector<std::pair<std::string, std::string>>& values) {
  for (const auto& [from, to] : values) {
    EXPECT_NE(text.find(from), std::string::npos) << from;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
      text.replace(at, from.size(), to);
      at += to.size();
    }
  }
  return text;
}

// One load group: its steps, iterations, accuracy and load types.
inline std::string load_group(int steps, std::string_view accuracy, std::string_view types) {
  return "LOAD GROUP DATA\n  " + std::to_string(steps) + "  50  " + std::string(accuracy) + "\n" +
         std::string(types) + "\n";
}

// The static input of the contact fixtures for the system `idris` with the
// load groups `groups`.
inline std::string contact_statics(std::string_view idris, const std::string& groups) {
  return filled(static_fixture("contact_static.inp"),
                {{"@IDRIS", std::string(idris)}, {"@GROUPS\n", groups}});
}

// The doubles that a system-file array holds, two words each.
inline std::vector<double> as_doubles(const std::vector<std::int32_t>& words) {
  std::vector<double> d(words.size() / 2);
  std::memcpy(d.data(), words.data(), d.size() * sizeof(double));
  return d;
}

// The force (x, z) that a contact puts on the element between nodes n and
// n + 1 of a line in the xz plane (nodes `p` along the line from 1, element
// k joining nodes k and k + 1, tensions `t`): what balances, at its two
// nodes, the tensions of the neighbouring elements and the weight lumped
// there, half of each neighbour and the whole element, for a weight w per
// length of elements of length L.
inline std::array<double, 2> contact_force_on_element(const std::vector<std::array<double, 2>>& p,
                                                      const std::vector<double>& t, int n, double w,
                                                      double L) {
  const auto node = [&](int k) { return p[static_cast<std::size_t>(k - 1)]; };
  const auto unit = [&](int from, int to) {
    const double dx = node(to)[0] - node(from)[0], dz = node(to)[1] - node(from)[1];
    const double d = std::hypot(dx, dz);
    return std::array<double, 2>{dx / d, dz / d};
  };
  const double tl = t[static_cast<std::size_t>(n - 2)], tr = t[static_cast<std::size_t>(n)];
  const auto ul = unit(n, n - 1), ur = unit(n + 1, n + 2);
  return {-(tl * ul[0] + tr * ur[0]), -(tl * ul[1] + tr * ur[1]) + w * 2.0 * L};
}

// One job in a directory of its own: the model through kavrin, the static
// input through losteg.
class ContactJob : public ProgramJob {
 public:
  using ProgramJob::ProgramJob;
  std::string report() const { return text("kavrin.prt") + ProgramJob::report(); }
  // Every load step reached its accuracy.
  void expect_every_step_converged(int steps) const {
    const std::string terminal = text("terminal.txt");
    EXPECT_EQ(terminal.find("NOT CONVERGED"), std::string::npos) << terminal;
    for (int s = 1; s <= steps; ++s) {
      EXPECT_NE(terminal.find(Line().A(" Load step").I(s, 6).A(" of").I(steps, 6).str()),
                std::string::npos)
          << "step " << s << "\n"
          << terminal;
    }
  }
  // Nodes (x, z) and element tensions of `line` at step s.
  std::vector<std::array<double, 2>> nodes(int s, int line) const {
    const auto x = column("Static XZ configuration", s, 1, line);
    const auto z = column("Static XZ configuration", s, 2, line);
    std::vector<std::array<double, 2>> p;
    for (std::size_t i = 0; i < std::min(x.size(), z.size()); ++i) p.push_back({x[i], z[i]});
    return p;
  }
  std::vector<double> tensions(int s, int line) const {
    return column("Static forces", s, 2, line);
  }
  // Arrays of the system file that losteg wrote after the analysis.
  std::vector<std::vector<std::int32_t>> system_arrays(const std::vector<int>& numbers) const {
    return system_file_arrays(87, path("sys.db"), numbers);
  }
};

// The static input of the draped-line fixtures (roller_ar.inp,
// roller_table_ar.inp, tubular_ar.inp) for the system `idris`: the supports
// move apart with the contact loads on while the contact acts on nothing
// yet, then the weight follows in a group of its own. Horizontal beam
// lines creep towards equilibrium below a relative norm change of about
// 1e-6, so the weight group asks for 1e-5.
inline constexpr int kDrapedLineSteps = 15;
inline std::string draped_line_statics(std::string_view idris) {
  return contact_statics(idris, load_group(5, "1.0E-10", "DISP\nROLL") +
                                    load_group(10, "1.0E-5", "VOLU"));
}

// The line of a draped-line fixture after the last step: its 22 nodes
// (x, z) and 21 tensions, and of its contact element, the one after the 21
// line elements and the frame, the result (array 313) and record (array
// 353) words and the nodes.
struct DrapedLine {
  std::vector<std::array<double, 2>> nodes;
  std::vector<double> tensions, result, record;
  std::vector<std::int32_t> mnpc;  // the element nodes (array 17)
  int first = 0;                   // the contact element's first word in mnpc, from 1
  // Node k (from 1) of the contact element.
  int contact_node(int k) const { return mnpc.at(static_cast<std::size_t>(first + k - 2)); }
};

// The line that `run` of a draped-line fixture left; fails the test when
// the run failed, a step did not converge or the system file lacks what
// the line's contact element keeps.
inline void read_draped_line(const ContactJob& run, DrapedLine& line) {
  ASSERT_EQ(run.exit_code(), 0) << run.report();
  run.expect_every_step_converged(kDrapedLineSteps);
  line.nodes = run.nodes(kDrapedLineSteps, 1);
  line.tensions = run.tensions(kDrapedLineSteps, 1);
  ASSERT_EQ(line.nodes.size(), 22u);
  ASSERT_EQ(line.tensions.size(), 21u);
  const auto arrays = run.system_arrays({15, 17, 18, 313, 353});
  ASSERT_EQ(arrays.size(), 5u);
  const int nelstr = arrays[0][68];
  ASSERT_EQ(nelstr, 22) << "21 line elements and the frame";
  line.result = as_doubles(arrays[3]);
  line.record = as_doubles(arrays[4]);
  ASSERT_GE(line.record.size(), 20u);
  ASSERT_GE(line.result.size(), 12u);
  line.mnpc = arrays[1];
  line.first = arrays[2][static_cast<std::size_t>(nelstr)];
}

// The distance of the point `axis` (x, z) from the nearest point of the
// segment from a to b.
inline double distance_from_segment(const std::array<double, 2>& a, const std::array<double, 2>& b,
                                    const std::array<double, 2>& axis) {
  const double ex = b[0] - a[0], ez = b[1] - a[1];
  const double s =
      std::clamp(((axis[0] - a[0]) * ex + (axis[1] - a[1]) * ez) / (ex * ex + ez * ez), 0.0, 1.0);
  return std::hypot(a[0] + s * ex - axis[0], a[1] + s * ez - axis[1]);
}

// The line of a draped-line fixture at rest on its roller, whose axis runs
// along y through `axis` (x, z): the line element that the roller touches,
// from the roller element's nodes (NCP, E1, E2), E1 with E2 = E1 + 1 both
// inner nodes; the roller's force on the line by the hand equilibrium of
// that element (contact_force_on_element), which the roller element's
// result words 7 to 9, its load on the contact node in global axes, must
// oppose; and the distance of that element's axis from the roller axis.
struct RollerRest {
  DrapedLine line;
  int e1 = 0;
  std::array<double, 2> F{};
  double force = 0.0, distance = 0.0;
};
inline void read_roller_rest(const ContactJob& run, const std::array<double, 2>& axis,
                             RollerRest& rest) {
  ASSERT_NO_FATAL_FAILURE(read_draped_line(run, rest.line));
  const DrapedLine& line = rest.line;
  ASSERT_GE(std::lround(line.record[0]), 1) << "the roller touches the line";
  const int e1 = line.contact_node(2), e2 = line.contact_node(3);
  ASSERT_EQ(e2, e1 + 1);
  ASSERT_GE(e1, 2);
  ASSERT_LE(e2, 21);
  rest.e1 = e1;
  const double w = submerged_weight(0.10, 0.0491), L = 200.0 / 21.0;
  rest.F = contact_force_on_element(line.nodes, line.tensions, e1, w, L);
  rest.force = std::hypot(rest.F[0], rest.F[1]);
  EXPECT_NEAR(-line.result[6], rest.F[0], 2e-3 * rest.force);
  EXPECT_NEAR(line.result[7], 0.0, 1e-6 * rest.force);
  EXPECT_NEAR(-line.result[8], rest.F[1], 2e-3 * rest.force);
  rest.distance = distance_from_segment(line.nodes[static_cast<std::size_t>(e1 - 1)],
                                        line.nodes[static_cast<std::size_t>(e1)], axis);
}

}  // namespace tendra::test
