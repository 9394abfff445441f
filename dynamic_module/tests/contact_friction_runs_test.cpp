// Whole nonlinear time-domain runs (kavrin, losteg, murval, each in a
// process of its own) of a line resting in a tubular contact point whose
// frame rides on a vessel: surging, the vessel pulls the contact along the
// line, and the contact's axial friction is the sliding coefficient times
// the normal force, against the sliding; heaving, it presses the line up
// and down, and the contact's normal force is the spring's force at the
// run's gap plus the damping coefficient times the run's rate of the gap.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/contact_side_files.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::contact_friction_runs_test {
namespace {

// Steps of the runs, their length.
constexpr int kSteps = 400;
constexpr double kStep = 0.05;
// The contact: radius, spring stiffness, frictional stiffness and the
// friction coefficients; the line's outer contact radius.
constexpr double kRadius = 0.5, kStiffness = 1.0E4, kFrictionStiffness = 20.0;
constexpr double kStatic = 0.5, kSliding = 0.3, kLineRadius = 0.125;

// The fixture of the tubular contact with the frame line (supernodes 3 and
// 4) on vessel 1 at the contact point; `tube` the component's card.
std::string model(const std::string& tube) {
  return murval_edited(murval_read_file(std::string(TENDRA_STATIC_FIXTURE_DIR) + "/tubular_ar.inp"),
                       {{"AR ARTUB\n", "AR ARTUB MOSKEL\n"},
                        {"4 2 4 0 0 0 0", "4 2 4 1 0 0 0"},
                        {"3 0 1 1 1 1 1 1 GLOBAL NO", "3 1 1 1 1 1 1 1 GLOBAL NO"},
                        {"4 0 1 1 1 1 1 1 GLOBAL NO", "4 1 1 1 1 1 1 1 GLOBAL NO"},
                        {"0.0 0.0 -100.0 0.0 0.0 -100.0\n",
                         "0.0 0.0 -100.0 0.0 0.0 -100.0\n1  NONE  0.0  0.0  -100.0  0.0\n"},
                        {"@RADII", "0.125 0.1"},
                        {"@TUBE 0.0 0.0 100.0 0.5 0.3 OFF OFF", tube},
                        {"@STIFFNESS", "1.0E4"}});
}

// The roller fixture (a roller of radius 0.5 m and 1.0E4 kN/m under
// mid-span, 1 m below the line's axis) with its frame line on vessel 1 and
// the roller's damping coefficient `damping`.
std::string roller_model(const std::string& damping) {
  return murval_edited(murval_read_file(std::string(TENDRA_STATIC_FIXTURE_DIR) + "/roller_ar.inp"),
                       {{"AR ARROL\n", "AR ARROL MOSKEL\n"},
                        {"4 2 4 0 0 0 0", "4 2 4 1 0 0 0"},
                        {"3 0 1 1 1 1 1 1 GLOBAL NO", "3 1 1 1 1 1 1 1 GLOBAL NO"},
                        {"4 0 1 1 1 1 1 1 GLOBAL NO", "4 1 1 1 1 1 1 1 GLOBAL NO"},
                        {"0.0 0.0 -101.0 0.0 0.0 -101.0\n",
                         "0.0 0.0 -101.0 0.0 0.0 -101.0\n1  NONE  0.0  0.0  -101.0  0.0\n"},
                        {"\n1 0.0\n1.0E4 0.5\n", "\n1 " + damping + "\n1.0E4 0.5\n"}});
}

std::string statics(const std::string& idris) {
  return murval_edited(
      murval_read_file(std::string(TENDRA_STATIC_FIXTURE_DIR) + "/contact_static.inp"),
      {{"@IDRIS", idris},
       {"@GROUPS\n",
        "LOAD GROUP DATA\n  5  50  1.0E-10\nDISP\nROLL\n"
        "LOAD GROUP DATA\n  10  50  1.0E-5\nVOLU\n"}});
}

// `periods` periods of the vessel's regular motion (amplitudes of x, y, z
// in m) in kSteps steps with the Newmark parameters `newmark` (1/beta,
// gamma) and the iteration card `iteration`, storing the displacements of
// the touched element's nodes (line 1, nodes 11 and 12) and of the contact
// point (line 2, node 2).
std::string run(const std::string& idris, const std::array<double, 3>& amplitude, int periods,
                const std::string& newmark, const std::string& iteration) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTubular contact on a vessel\nNonlinear analysis\n"
     << "Analysis run\n  ANAL  REGU  " << idris << "  CALM  STAT01  NOIRR  TUB001\n"
     << "REGULAR WAVE ANALYSIS\n  " << periods << "  " << kSteps / periods << "  0  2\n"
     << "REGULAR VESSEL MOTION\n  " << amplitude[0] << " " << amplitude[1] << " " << amplitude[2]
     << " 0.0 0.0 0.0  " << kSteps * kStep / periods << "\n  0.0 0.0 0.0 0.0 0.0 0.0\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  1  0  0  0\n  " << newmark << "  1.0  0.0  0.0\n"
     << "  1  1  5  0.01  0.0  0  0  0  1\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  " << iteration << "\n"
     << "DISPLACEMENT RESPONSE STORAGE\n  1  3  0\n  1  1  11\n  1  1  12\n  2  1  2\n"
     << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
  return in.str();
}

// What a run gives, step by step: the positions of the three nodes and the
// contact's force on the contact point.
struct Motions {
  std::vector<std::array<double, 9>> at;  // nodes 11, 12, contact point: x y z
  std::vector<std::array<double, 3>> force;
};

// The run of `system` in the model `model_text`.
Motions run_job(const TempDir& dir, const std::string& model_text, const std::string& system,
                const std::array<double, 3>& amplitude, int periods,
                const std::string& newmark = "4.0  0.5",
                const std::string& iteration = "1  1  20  1.0E-10  1  0  0") {
  Motions out;
  std::ofstream(dir.path("model.inp"), std::ios::binary) << model_text;
  std::ofstream(dir.path("static.inp"), std::ios::binary) << statics(system);
  std::ofstream(dir.path("job.inp"), std::ios::binary)
      << run(system, amplitude, periods, newmark, iteration);
  EXPECT_EQ(murval_run_statics(dir), 0)
      << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
  EXPECT_EQ(murval_run_named(dir, "job"), 0)
      << murval_read_file(dir.path("job.txt")) << murval_read_file(dir.path("job.prt"));
  const std::vector<double> x0 = murval_dumped_array(dir.path("job_dmp.db"), 40);
  EXPECT_EQ(x0.size(), 3u * 24);
  if (x0.size() != 3u * 24) return out;
  DynamicResultFile file(dir.path("job_dyn.ffi"));
  EXPECT_TRUE(file.ok());
  if (!file.ok()) return out;
  const std::size_t nodes[3] = {10, 11, 23};
  const std::vector<ContactSeriesRow> series =
      contact_series(murval_read_file(dir.path("job_contts.asc")));
  EXPECT_GE(series.size(), static_cast<std::size_t>(kSteps));
  if (series.size() < static_cast<std::size_t>(kSteps)) return out;
  for (int k = 0; k <= kSteps; ++k) {
    std::array<double, 9> p{};
    // Twelve values a node: the displacement, then the triad.
    const std::vector<float> d = k == 0 ? std::vector<float>(36, 0.0F) : file.reals(15 + k);
    EXPECT_EQ(d.size(), 36u);
    if (d.size() != 36u) return out;
    for (std::size_t n = 0; n < 3; ++n) {
      for (std::size_t j = 0; j < 3; ++j) p[3 * n + j] = x0[3 * nodes[n] + j] + d[12 * n + j];
    }
    out.at.push_back(p);
    std::array<double, 3> f{};
    if (k > 0) {
      const ContactSeriesRow& r = series[static_cast<std::size_t>(k - 1)];
      f = r.f;
      EXPECT_NEAR(r.t, kStep * k, 1e-9);
    }
    out.force.push_back(f);
  }
  return out;
}

// The share of the touched element's second node in its axis point across
// the contact point.
double share(const std::array<double, 9>& p) {
  const double e = p[3] - p[0];
  return (p[6] - p[0]) / e;
}

// The rates of the three nodes' positions at every step, from rest, by the
// trapezoidal rule of the Newmark step with gamma 1/2:
// v_k = 2 (x_k - x_{k-1}) / dt - v_{k-1}.
std::vector<std::array<double, 9>> rates(const Motions& r) {
  std::vector<std::array<double, 9>> v(r.at.size(), std::array<double, 9>{});
  for (std::size_t k = 1; k < r.at.size(); ++k) {
    for (std::size_t j = 0; j < 9; ++j) {
      v[k][j] = 2.0 * (r.at[k][j] - r.at[k - 1][j]) / kStep - v[k - 1][j];
    }
  }
  return v;
}

// The axial slip of the step ending at k: the touched element's axis point
// across the contact point less the contact point, along the contact's axis
// (the frame's, global x).
double axial_slip(const Motions& r, int k) {
  const auto& p = r.at[static_cast<std::size_t>(k)];
  const auto& q = r.at[static_cast<std::size_t>(k - 1)];
  const double xi = share(p);
  return (1 - xi) * (p[0] - q[0]) + xi * (p[3] - q[3]) - (p[6] - q[6]);
}

// Surging 0.2 m, the vessel pulls the contact along the resting line. The
// friction law run over the run's own slips, step by step: sticking, the
// force is the frictional stiffness times the normal force times the slip
// gathered since sticking began, up to the static coefficient's force;
// beyond, the contact slides with the sliding coefficient's force, until a
// step slower than the stopping velocity; each step's state is committed
// for the next one. On the contact point the force acts along the line's
// slip past it; on the line, against its sliding.
TEST(ContactFrictionRuns, PulledAlongTheLineTheContactSticksThenSlidesWithItsFriction) {
  constexpr double kStop = 0.005;
  const TempDir dir("contact_friction_run");
  std::ostringstream tube;
  tube << kRadius << " INWARDS 1 0.0 0.0 " << kFrictionStiffness << " " << kStatic << " "
       << kSliding << " ON OFF " << kStop;
  const Motions r = run_job(dir, model(tube.str()), "ARTUB", {0.2, 0.0, 0.0}, 1);
  ASSERT_EQ(r.at.size(), static_cast<std::size_t>(kSteps + 1));
  bool sliding = false;
  double gathered = 0.0;
  int slid = 0, stuck = 0, stuck_high = 0;
  for (int k = 1; k <= kSteps; ++k) {
    SCOPED_TRACE(k);
    const std::array<double, 3>& f = r.force[static_cast<std::size_t>(k)];
    const double slip = axial_slip(r, k), s = std::fabs(slip);
    // The normal force: the force across the axis, which the line's weight
    // keeps at about 43 kN.
    const double fn = std::hypot(f[1], f[2]);
    ASSERT_GT(fn, 40.0);
    double friction = 0.0;
    if (!sliding) {
      const double trial = gathered + s;
      if (kFrictionStiffness * trial <= kStatic) {
        friction = kFrictionStiffness * fn * trial;
        gathered = trial;
        ++stuck;
        if (kFrictionStiffness * trial > 0.8 * kStatic) ++stuck_high;
      } else {
        friction = kSliding * fn;
        sliding = true;
        gathered = 0.0;
        ++slid;
      }
    } else {
      friction = kSliding * fn;
      sliding = s / kStep >= kStop;
      ++slid;
    }
    // Four digits of the series.
    EXPECT_NEAR(f[0], std::copysign(friction, slip), 1e-3 * fn) << slip;
  }
  // Both laws took part: most of the period slid, sticking reached near the
  // static coefficient's force.
  EXPECT_GT(slid, kSteps / 2);
  EXPECT_GT(stuck_high, 3);
  EXPECT_GT(stuck, 10);
}

// Heaving 0.05 m ten times in the run, the vessel presses the contact up
// and down against the resting line. Across the axis the contact's force on
// the contact point is the spring's at the run's eccentricity plus the
// damping coefficient times the eccentricity's rate: the given coefficient
// and the relative damping's 2 zeta sqrt(k m), m the masses of the frame's
// element and of the touched one. The rate is taken from the velocities
// the integrator gives the stored displacements, from rest, v = 2 du / dt -
// v0 (the vessel's nodes get theirs from their prescribed displacements
// so too, which a sudden start makes alternate from step to step).
TEST(ContactFrictionRuns, HeavedTheContactDampsTheRateOfItsGap) {
  constexpr double kDamping = 100.0, kZeta = 0.05;
  // Mass per length 0.10 of both lines; the frame's element 10 m, the
  // line's 200 / 21 m.
  const double mass = 0.10 * 10.0 + 0.10 * 200.0 / 21.0;
  const double c = kDamping + 2.0 * kZeta * std::sqrt(kStiffness * mass);
  const TempDir dir("contact_damping_run");
  std::ostringstream tube;
  tube << kRadius << " INWARDS 1 " << kZeta << " " << kDamping << " " << kFrictionStiffness << " "
       << kStatic << " " << kSliding << " OFF OFF";
  const Motions r = run_job(dir, model(tube.str()), "ARTUB", {0.0, 0.0, 0.05}, 10);
  ASSERT_EQ(r.at.size(), static_cast<std::size_t>(kSteps + 1));
  const std::vector<std::array<double, 9>> rate_at = rates(r);
  double largest = 0.0, worst = 0.0;
  for (int k = 1; k <= kSteps; ++k) {
    SCOPED_TRACE(k);
    const auto& p = r.at[static_cast<std::size_t>(k)];
    const auto& v = rate_at[static_cast<std::size_t>(k)];
    // From the contact point to the axis point across it, and its rate.
    const double xi = share(p);
    std::array<double, 3> d{}, dv{};
    for (std::size_t j = 0; j < 3; ++j) {
      d[j] = (1 - xi) * p[j] + xi * p[3 + j] - p[6 + j];
      dv[j] = (1 - xi) * v[j] + xi * v[3 + j] - v[6 + j];
    }
    const double eps = std::hypot(d[1], d[2]);
    const double n1 = d[1] / eps, n2 = d[2] / eps;
    const double rate = n1 * dv[1] + n2 * dv[2];
    const std::array<double, 3>& f = r.force[static_cast<std::size_t>(k)];
    const double across = f[1] * n1 + f[2] * n2;
    const double expected = kStiffness * (eps - (kRadius - kLineRadius)) + c * rate;
    ASSERT_GT(expected, 0.0);
    EXPECT_NEAR(across, expected, 2e-3 * std::fabs(expected) + 0.01) << rate;
    // No friction: nothing along the axis, nothing round it.
    EXPECT_NEAR(f[0], 0.0, 1e-6);
    EXPECT_NEAR(f[2] * n1 - f[1] * n2, 0.0, 1e-3 * std::fabs(across));
    largest = std::max(largest, std::fabs(c * rate));
    worst = std::max(worst, std::fabs(across - expected));
  }
  // The damping is a large part of the force, the agreement that of the
  // series' four digits.
  EXPECT_GT(largest, 20.0);
  EXPECT_LT(worst, 0.05);
}

// A step without iterations is the integrator's predictor alone: the
// damping's load in it from the start of the step, c (c5 v + c6 a), must be
// the integrator's, or the step's equilibrium is off. With beta 0.3 (c6 =
// -dt / 6 not 0) the heaved run without iterations keeps within 1.5 kN of
// the converged run, whose damping the test above proves; the step's
// displacements, velocities or nothing in place of its accelerations put
// it some 8 kN off.
TEST(ContactFrictionRuns, AStepWithoutIterationsDampsAsTheConvergedOne) {
  std::ostringstream tube;
  tube << kRadius << " INWARDS 1 0.0 100.0 " << kFrictionStiffness << " " << kStatic << " "
       << kSliding << " OFF OFF";
  const TempDir converged("contact_damping_converged"), predicted("contact_damping_predicted");
  const std::string newmark = "3.3333333  0.5";
  const Motions a = run_job(converged, model(tube.str()), "ARTUB", {0.0, 0.0, 0.05}, 10, newmark);
  const Motions b = run_job(predicted, model(tube.str()), "ARTUB", {0.0, 0.0, 0.05}, 10, newmark,
                            "0  1  20  1.0E-10  1  0  0");
  ASSERT_EQ(a.force.size(), static_cast<std::size_t>(kSteps + 1));
  ASSERT_EQ(b.force.size(), a.force.size());
  for (int k = 1; k <= kSteps; ++k) {
    SCOPED_TRACE(k);
    const std::size_t s = static_cast<std::size_t>(k);
    ASSERT_GT(std::fabs(a.force[s][2]), 10.0);
    EXPECT_NEAR(b.force[s][2], a.force[s][2], 1.5);
    EXPECT_NEAR(b.at[s][2], a.at[s][2], 1e-3);
  }
}

// Heaved as the tubular contact, the roller's force on the line is its
// spring's at the run's separation of the two axes less the damping
// coefficient times the separation's rate: the roller's end points move
// with the frame's node, the line's point with the touched element's
// nodes, at the velocities the integrator gives the stored displacements.
TEST(ContactFrictionRuns, HeavedTheRollerDampsTheRateOfItsSeparation) {
  constexpr double kDamping = 50.0;
  // Where the spring comes to zero: the roller's radius and the line's
  // contact radius, that of its external area 0.0491.
  const double reach = 0.5 + std::sqrt(0.0491 / M_PI);
  const TempDir dir("roller_damping_run");
  const Motions r =
      run_job(dir, roller_model(std::to_string(kDamping)), "ARROL", {0.0, 0.0, 0.05}, 10);
  ASSERT_EQ(r.at.size(), static_cast<std::size_t>(kSteps + 1));
  const std::vector<std::array<double, 9>> rate_at = rates(r);
  double largest = 0.0;
  for (int k = 1; k <= kSteps; ++k) {
    SCOPED_TRACE(k);
    const auto& p = r.at[static_cast<std::size_t>(k)];
    const auto& v = rate_at[static_cast<std::size_t>(k)];
    // The roller's axis runs along y through the frame's node: the line's
    // point above it, at the frame node's x.
    const double xi = share(p);
    const double separation = (1 - xi) * p[2] + xi * p[5] - p[8];
    const double rate = (1 - xi) * v[2] + xi * v[5] - v[8];
    const std::array<double, 3>& f = r.force[static_cast<std::size_t>(k)];
    const double pressed = std::hypot(f[0], f[1], f[2]);
    const double expected = kStiffness * (reach - separation) - kDamping * rate;
    ASSERT_GT(expected, 0.0);
    EXPECT_NEAR(pressed, expected, 2e-3 * expected + 0.01) << rate;
    largest = std::max(largest, std::fabs(kDamping * rate));
  }
  EXPECT_GT(largest, 10.0);
}

}  // namespace
}  // namespace tendra::test::contact_friction_runs_test
