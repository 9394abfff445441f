// Test helper: whole static jobs (kavrin, then losteg) of the contact
// fixtures, with the load groups filled into the shared static input, the
// key results of a line read as nodes and tensions, and the arrays that
// the system file keeps after the analysis.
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

}  // namespace tendra::test
