/*
 * Turns the six prescribed motions of each moving vessel into the displacements, velocities and
 * accelerations of the nodes and items it carries. For a regular wave, REGOFF shifts the
 * prescribed rates to the previous step, evaluates the motions and passes them to
 * prescribe_vessel_motions, which updates the vessel rows, the carried nodes, the attached items,
 * the output rows and the stroke in that order. The order matters because a nonlinear step (ITDMET
 * 2) forms its lever arms from the output rows and state of the step before. Those rows must
 * therefore be started before the first step, and a node newly taken up by a vessel needs
 * start_carried_node. All calls share the model's arrays through the views that
 * bind_vessel_motion_model collects.
 */
#include "dynamic_module/drivers/vessel_motions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/named_arrays.h"
#include "fem/kernels/finite_rotations.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

// Above this theta the step is a Wilson theta step.
constexpr double kWilsonTheta = 1.36;

// Rotation increments of a vessel stay far below this (degrees); it only
// guards the attached items' matrix update.
constexpr double kVesselTurnLimit = 180.0;

using Mat3 = std::array<std::array<double, 3>, 3>;  // [row][column]

// R = Rx(a1) Ry(a2) Rz(a3).
Mat3 vessel_rotation(const double* a) {
  const double c1 = std::cos(a[0]), s1 = std::sin(a[0]);
  const double c2 = std::cos(a[1]), s2 = std::sin(a[1]);
  const double c3 = std::cos(a[2]), s3 = std::sin(a[2]);
  return {{{c2 * c3, -c2 * s3, s2},
           {s1 * s2 * c3 + c1 * s3, -s1 * s2 * s3 + c1 * c3, -s1 * c2},
           {-c1 * s2 * c3 + s1 * s3, c1 * s2 * s3 + s1 * c3, c1 * c2}}};
}

// Angles of R = Rx Ry Rz: the second from its sine, the others from their
// sine and cosine, so that angles beyond a quarter turn come back whole.
void vessel_angles(const Mat3& R, double* a) {
  // Round-off can leave the sine slightly outside -1 to 1, where asin would return NaN. The result
  // lies within a quarter turn, so its cosine is not negative and cancels out of the two atan2
  // calls below.
  a[1] = std::asin(std::clamp(R[0][2], -1.0, 1.0));
  if (std::hypot(R[0][0], R[0][1]) > 1e-12) {
    a[0] = std::atan2(-R[1][2], R[2][2]);
    a[2] = std::atan2(-R[0][1], R[0][0]);
  } else {
    // With the second angle at a quarter turn the first and third turn about the same line, and
    // only their sum or difference is defined. It all goes into the first angle: angles (0.2,
    // pi/2, 0.3) come back as (0.5, pi/2, 0), which is the same rotation.
    a[0] = std::atan2(R[2][1], R[1][1]);
    a[2] = 0.0;
  }
}

// A 3x3 matrix stored by columns.
Mat3 vessel_matrix(const double* m) {
  // Element (i, j) sits at i + 3j, so m[3] is row 0, column 1. Reading the array by rows would
  // give the transpose, which is the inverse rotation.
  Mat3 R;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) R[i][j] = m[i + 3 * j];
  }
  return R;
}

void vessel_store(const Mat3& R, double* m) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[i + 3 * j] = R[i][j];
  }
}

Mat3 vessel_product(const Mat3& A, const Mat3& B) {
  Mat3 C{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) C[i][j] += A[i][k] * B[k][j];
    }
  }
  return C;
}

Mat3 vessel_transpose(const Mat3& A) {
  Mat3 T;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) T[i][j] = A[j][i];
  }
  return T;
}

void vessel_apply(const Mat3& A, const double* v, double* out) {
  // The result is built in a local first because callers pass the same array as v and out.
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = A[i][0] * v[0] + A[i][1] * v[1] + A[i][2] * v[2];
  std::copy_n(r, 3, out);
}

// Displacement of a point at lever arm d by the three plane rotations r of
// a small-angle vessel motion.
void vessel_plane_rotation(const double* d, const double* r, double* out) {
  // The three rotations act separately on the original arm and their displacements are summed, so
  // products of different angles are dropped; a single rotation is exact. Arm (10, 0, 0) with a
  // third angle of 0.1 moves by about (-0.050, 0.998, 0).
  const double cx = 1.0 - std::cos(r[0]), sx = std::sin(r[0]);
  const double cy = 1.0 - std::cos(r[1]), sy = std::sin(r[1]);
  const double cz = 1.0 - std::cos(r[2]), sz = std::sin(r[2]);
  out[0] = -d[0] * cy + d[2] * sy - d[0] * cz - d[1] * sz;
  out[1] = d[0] * sz - d[1] * cz - d[1] * cx - d[2] * sx;
  out[2] = d[1] * sx - d[2] * cx - d[0] * sy - d[2] * cy;
}

// (R - I) r with R = Rx Ry Rz of the angles.
void vessel_rigid_turn(const double* r, const double* angles, double* out) {
  const Mat3 R = vessel_rotation(angles);
  vessel_apply(R, r, out);
  for (int i = 0; i < 3; ++i) out[i] -= r[i];
}

// The velocity and acceleration of a point that a vessel carries, from the
// vessel's translation rates (rates 0-2), angle rates (3-5) and the point's
// offset turn(angles) from the vessel's translation: the offset's first and
// second time derivatives along the angles' path about the present angles
// (central differences of a step small against the rates), added to the
// translation's; the point turns with the vessel's angle rates.
template <class Turn>
void rigid_node_rates(const Turn& turn, const double* angles, const double* vel, const double* acc,
                      double* node_v, double* node_a) {
  // The scale is an angular rate: the largest angle velocity or square root of an angle
  // acceleration, both per unit of time. If it is zero the vessel is not turning and the point
  // takes the translation rates alone, which also avoids dividing by zero.
  double scale = 0.0;
  for (int j = 3; j < 6; ++j)
    scale = std::max({scale, std::abs(vel[j]), std::sqrt(std::abs(acc[j]))});
  double d1[3] = {}, d2[3] = {};
  if (scale > 0.0) {
    // The step shrinks as the rates grow, so no angle moves by more than about 1.5e-4 radians to
    // either side. A largest rate of 0.05 gives h = 0.002.
    const double h = 1.0e-4 / scale;
    double ahead[3], back[3], here[3], g_ahead[3], g_back[3], g_here[3];
    for (int j = 0; j < 3; ++j) {
      // The acceleration term has the same sign ahead and back, because it is even in time. It
      // cancels in the first difference and brings the angle acceleration into the second.
      ahead[j] = angles[j] + h * vel[3 + j] + 0.5 * h * h * acc[3 + j];
      back[j] = angles[j] - h * vel[3 + j] + 0.5 * h * h * acc[3 + j];
      here[j] = angles[j];
    }
    turn(ahead, g_ahead);
    turn(back, g_back);
    turn(here, g_here);
    for (int j = 0; j < 3; ++j) {
      d1[j] = (g_ahead[j] - g_back[j]) / (2.0 * h);
      d2[j] = (g_ahead[j] - 2.0 * g_here[j] + g_back[j]) / (h * h);
    }
  }
  for (int j = 0; j < 3; ++j) {
    node_v[j] = vel[j] + d1[j];
    node_a[j] = acc[j] + d2[j];
    node_v[3 + j] = vel[3 + j];
    node_a[3 + j] = acc[3 + j];
  }
}

// Newmark update of a displacement increment D with the previous velocity v
// and acceleration a.
double vessel_velocity(std::span<const double> c, double D, double v, double a) {
  // D runs from the start of the step to the time at which the motion was taken, so the
  // coefficients must belong to that same interval; in a linear Wilson step the result is still
  // the value at theta h.
  return c[0] * D - c[4] * v - c[5] * a;
}
double vessel_acceleration(std::span<const double> c, double D, double v, double a) {
  return c[1] * D - c[2] * v - c[3] * a;
}

// Wilson theta: from the values at theta h back to the end of the step.
void vessel_wilson_end(std::span<const double> c, double u_old, double v_old, double a_old,
                       double& u, double& v, double& a) {
  // On entry a holds the acceleration at theta h, and c[13] scales its change back to the step's
  // end. It must be replaced first, since the velocity and displacement are then built from the
  // new a; the values of u and v on entry are not used.
  a = a_old + (a - a_old) * c[13];
  v = v_old + c[10] * a_old + c[9] * a;
  u = u_old + c[25] * v_old + c[11] * a + c[12] * a_old;
}

template <class T>
T* vessel_row(std::span<T> rows, int per, int k) {
  // k counts from 1, so k = 1 gives the start of the array. There is no bounds check here; the
  // caller must have tested the sizes and k.
  return rows.data() + static_cast<std::size_t>(per) * static_cast<std::size_t>(k - 1);
}

// The rows a step writes for NVES vessels are all there: a model that
// sized them for fewer vessels than move must not have them written past.
bool vessel_rows_hold(const VesselRows& ves, int NVES, bool nonlinear) {
  const std::size_t n = static_cast<std::size_t>(std::max(NVES, 0));
  const std::size_t row = kVesselRowValues * n;
  bool held = ves.TBODY.size() >= row && ves.state.size() >= row && ves.output.size() >= row;
  if (nonlinear) {
    // The turn increment and the three orientation matrices are used by nonlinear steps alone, so
    // a linear model may leave these arrays empty.
    held = held && ves.increment.size() >= 3 * n && ves.orientation.size() >= 9 * n &&
           ves.orientation_previous.size() >= 9 * n && ves.initial.size() >= 9 * n;
  }
  return held;
}

}  // namespace

bool motion_vessel_count_allowed(int NVES, std::string_view name, int unit, int& IERR) {
  // On success IERR is left as it was. The limit must hold before motions are stored, because the
  // step routines keep them in fixed arrays of six values for each of kMaxMotionVessels vessels.
  if (NVES <= kMaxMotionVessels) return true;
  unit_write(unit, Line().A("Number of vessels specified:         NVES   = ").I(NVES, 6).str());
  unit_write(unit, Line().A("exceeds allowable number of vessels: MXNVES = ").I(kMaxMotionVessels, 6).str());
  IERR = -1;
  ERRRTN(name, 1000, unit, IERR);
  return false;
}

std::span<double> vessel_output_rows(std::span<double> UBODY, int NSBODY) {
  // The first NSBODY rows belong to other bodies, and the moving vessels follow them. If the array
  // is shorter than those leading rows the result is empty, which the later row-size test turns
  // into an error when vessels move.
  const std::size_t skip = static_cast<std::size_t>(std::max(NSBODY, 0)) * kVesselRowValues;
  return skip <= UBODY.size() ? UBODY.subspan(skip) : std::span<double>{};
}

void RAOMOT(std::span<const float> row, double w, double A, double k, double t, double beta,
            int code, std::span<const double> position, std::span<double> motion, int /*unit*/,
            int& IERR) {
  IERR = 0;
  const double cb = std::cos(beta), sb = std::sin(beta);
  const auto evaluate = [&](double x, double y) {
    // The phase falls along the wave heading beta, so a point further down-wave meets the same
    // crest later. Each motion has a pair in the row: the first factor goes with the sine, the
    // second with the cosine.
    const double phase = w * t - k * (x * cb + y * sb);
    const double C = A * std::cos(phase);
    const double S = A * std::sin(phase);
    for (std::size_t j = 0; j < 6; ++j) motion[j] = S * row[2 * j] + C * row[2 * j + 1];
  };
  evaluate(position[0], position[1]);
  // Code -1 evaluates the phase again at the position displaced by the first result. It is one
  // correction, not an iteration: with k = 0.02 a first displacement of 5 along the wave heading
  // lowers the phase by 0.1 radians. The new position is passed by value, so overwriting motion
  // does not disturb it.
  if (code == -1) evaluate(position[0] + motion[0], position[1] + motion[1]);
}

void ROTDIF(std::span<const double> a, std::span<const double> b, std::span<double> out) {
  // R(b) times the transpose of R(a) is the rotation that leads from a to b. Subtracting the
  // angles would agree only in special cases, such as turns about one axis: third angles of 10 and
  // 25 degrees alone give 15.
  const Mat3 P = vessel_product(vessel_rotation(b.data()), vessel_transpose(vessel_rotation(a.data())));
  vessel_angles(P, out.data());
}

void PREROT_SKEW(std::span<double> angles, std::span<const double> T, int& IERR, int unit) {
  IERR = 0;
  const Mat3 S = vessel_matrix(T.data());
  const Mat3 M = vessel_transpose(vessel_rotation(angles.data()));
  double turned[9];
  // S M S-transposed expresses the rotation in the skew axes T. The product is formed with the
  // transposed rotation and transposed back before the angles are taken, so an identity T returns
  // the same rotation.
  vessel_store(vessel_product(vessel_product(S, M), vessel_transpose(S)), turned);
  ORTNORM(turned, IERR, unit);
  if (IERR != 0) {
    // Whatever code ORTNORM gave, the caller sees -1, and the angles keep their values from entry.
    IERR = -1;
    ERRRTN("PREROT_SKEW", 7000, unit, IERR);
    return;
  }
  vessel_angles(vessel_transpose(vessel_matrix(turned)), angles.data());
}

void ROTHEA(std::span<const double> row, std::span<const double> motion, std::span<double> out) {
  const double heading[3] = {0.0, 0.0, row[5]};
  // The static heading row[5] is applied first and the motion's rotation after it, so a heading of
  // 30 degrees with a yaw of 5 gives 35. Only out[3] to out[5] are written; the position in front
  // of them is the caller's.
  const Mat3 R = vessel_product(vessel_rotation(motion.data() + 3), vessel_rotation(heading));
  vessel_angles(R, out.data() + 3);
}

void start_prescribed_step(VesselMotionModel& model) {
  // The copy must come before the clearing. Calling this twice in one step would put zeros into
  // the previous rates, because the second call copies the arrays that the first one cleared.
  std::copy(model.CVPVEL.begin(), model.CVPVEL.end(), model.PVPVEL.begin());
  std::copy(model.CVPACC.begin(), model.CVPACC.end(), model.PVPACC.begin());
  std::fill(model.CVPVEL.begin(), model.CVPVEL.end(), 0.0);
  std::fill(model.CVPACC.begin(), model.CVPACC.end(), 0.0);
  // A degree of freedom that no vessel writes during the step stays at zero instead of keeping its
  // last value.
  std::fill(model.nodes.increment.begin(), model.nodes.increment.end(), 0.0);
  std::fill(model.nodes.displacement.begin(), model.nodes.displacement.end(), 0.0);
  std::fill(model.nodes.solved.begin(), model.nodes.solved.end(), 0.0);
}

void prescribe_vessel_motions(std::span<const double> motions, int ITDMET,
                              std::span<const double> CONSTC, VesselMotionModel& model, int NVES,
                              std::string_view name, int unit, int& IERR,
                              const VesselRates* RATES) {
  IERR = 0;
  if (!motion_vessel_count_allowed(NVES, name, unit, IERR)) return;
  const std::span<const double> c = CONSTC;
  const bool nonlinear = ITDMET == 2;
  // This test comes before the first write, so a model with too few rows fails with its state
  // unchanged.
  if (!vessel_rows_hold(model.vessels, NVES, nonlinear)) {
    IERR = -1;
    ERRRTN(name, 1000, unit, IERR);
    unit_write(
        unit,
        Line().A(" VESSEL MOTION ARRAYS DO NOT HOLD THE").I(NVES, 3).A(" MOVING VESSELS").str());
    return;
  }
  const bool wilson = c[22] > kWilsonTheta;
  VesselRows& ves = model.vessels;
  std::array<double, 6 * kMaxMotionVessels> vel{};
  std::array<double, 6 * kMaxMotionVessels> acc{};
  // A vessel with given rates takes them as they are: neither the Newmark formulas nor the Wilson
  // step-back is applied to it or its nodes.
  const auto given = [&](int v) {
    return RATES != nullptr && RATES->given[static_cast<std::size_t>(v - 1)];
  };

  // Vessel state: increments, velocities and accelerations of the step.
  for (int v = 1; v <= NVES; ++v) {
    const double* m = &motions[6 * static_cast<std::size_t>(v - 1)];
    double* st = vessel_row(ves.state, kVesselRowValues, v);
    double* inc = vessel_row(ves.increment, 3, v);
    double D[6];
    // The state row still holds the motions of the last step, so this is the increment since then.
    for (int j = 0; j < 6; ++j) D[j] = m[j] - st[j];
    if (nonlinear) {
      // Finite rotations do not subtract angle by angle, so the turn is found from the two
      // orientations. It is kept in the increment row, which the nodes and the attached items use
      // further down.
      ROTDIF(std::span<const double>(st + 3, 3), std::span<const double>(m + 3, 3),
             std::span<double>(inc, 3));
      std::copy_n(inc, 3, D + 3);
    }
    for (int j = 0; j < 6; ++j) {
      const std::size_t k = static_cast<std::size_t>(6 * (v - 1) + j);
      vel[k] = given(v) ? RATES->velocity[k] : vessel_velocity(c, D[j], st[6 + j], st[12 + j]);
      acc[k] =
          given(v) ? RATES->acceleration[k] : vessel_acceleration(c, D[j], st[6 + j], st[12 + j]);
    }
    if (nonlinear) {
      double* M = vessel_row(ves.orientation, 9, v);
      // The present matrix is saved before EULMAT turns it. The node loop needs both: the previous
      // one for the lever arm and the new one for skew systems that turn with the vessel.
      std::copy_n(M, 9, vessel_row(ves.orientation_previous, 9, v));
      EULMAT(std::span<const double>(inc, 3), std::span<double>(M, 9));
    } else {
      // A linear step can overwrite its state here, since nothing below needs the old one. A
      // nonlinear step still needs its old state in the node loop and stores the new one at the
      // end.
      for (int j = 0; j < 6; ++j) {
        double u = m[j];
        double vv = vel[6 * (v - 1) + j];
        double a = acc[6 * (v - 1) + j];
        if (wilson && !given(v)) vessel_wilson_end(c, st[j], st[6 + j], st[12 + j], u, vv, a);
        st[j] = u;
        st[6 + j] = vv;
        st[12 + j] = a;
      }
    }
  }

  // The supported nodes.
  SupportedNodes& nodes = model.nodes;
  const auto support = [&](int n, int w) {
    return nodes.table[static_cast<std::size_t>(kSupportTableWords * (n - 1) + w - 1)];
  };
  const int nnodes = static_cast<int>(nodes.table.size()) / kSupportTableWords;
  const auto vessel_of = [&](int n) {
    const int master = support(n, 2);
    // Kind 3 names a master node in word 2, and the vessel is read from that node's own word 2.
    // Node 12 with words (3, 5), where node 5 has 2 in its word 2, moves with vessel 2. Only one
    // such link is followed.
    if (support(n, 1) == 3 && master >= 1 && master <= nnodes) return support(master, 2);
    return master;
  };
  for (std::size_t i = 0; i < nodes.list.size(); ++i) {
    const int n = nodes.list[i];
    // Entries outside the table, and nodes whose vessel is not among the NVES moving ones, are
    // passed over without an error.
    if (n < 1 || n > nnodes) continue;
    const int v = vessel_of(n);
    if (v < 1 || v > NVES) continue;
    const double* m = &motions[6 * static_cast<std::size_t>(v - 1)];
    const double* P = vessel_row(ves.TBODY, kVesselRowValues, v);
    const auto row = [&](int k) {
      return nodes.history[static_cast<std::size_t>(k)].data() + 6 * static_cast<std::size_t>(n - 1);
    };
    double* prev = row(0);
    double* disp = row(1);
    double* pv = row(2);
    double* nv = row(3);
    double* pa = row(4);
    double* na = row(5);
    double* inc = row(6);
    // The last step's displacement becomes the previous one before it is overwritten, so each call
    // advances the history by one step.
    std::copy_n(disp, 6, prev);

    const int s = n <= static_cast<int>(nodes.IASKEW.size()) ? nodes.IASKEW[static_cast<std::size_t>(n - 1)] : 0;
    double add[3];
    // The lever arm of the node: in the vessel's unrotated orientation
    // (nonlinear), or from the reference position (linear).
    double arm[3];
    if (nonlinear) {
      const double* x = &nodes.current[3 * static_cast<std::size_t>(n - 1)];
      const double* out_prev = vessel_row(ves.output, kVesselRowValues, v);
      // The output row still holds the vessel's position of the last step, matching the node's
      // current coordinates. Writing the output rows earlier would mix two steps in this
      // difference.
      const double lever[3] = {x[0] - out_prev[0], x[1] - out_prev[1], x[2] - out_prev[2]};
      double* r0 = arm;
      // The previous orientation takes the arm into the vessel's axes, and the transposed initial
      // orientation brings it back to where it pointed before any motion. For a vessel yawed from
      // 0 to 90 degrees, an arm now at (0, 10, 0) becomes (10, 0, 0). The full rotation of this
      // step can then be applied to it.
      vessel_apply(vessel_matrix(vessel_row(ves.orientation_previous, 9, v)), lever, r0);
      vessel_apply(vessel_transpose(vessel_matrix(vessel_row(ves.initial, 9, v))), r0, r0);
      vessel_rigid_turn(r0, m + 3, add);
      if (s > 0) {
        const std::int32_t* e = &nodes.skew_entry[3 * static_cast<std::size_t>(s - 1)];
        // This skew system turns with the vessel, so its matrix is renewed from the new
        // orientation, combined with the system's own matrix when e[0] is positive. It must be
        // ready before the increments are turned into skew axes below.
        if (e[2] > 0) {
          const Mat3 M = vessel_matrix(vessel_row(ves.orientation, 9, v));
          const Mat3 T = e[0] > 0 ? vessel_product(vessel_matrix(&nodes.skew_own[9 * static_cast<std::size_t>(s - 1)]), M) : M;
          vessel_store(T, &nodes.TSKEW[9 * static_cast<std::size_t>(s - 1)]);
          const double* st = vessel_row(ves.state, kVesselRowValues, v);
          double turn[3];
          // The previous displacement is rebuilt from the vessel's old state with the same lever
          // arm as the new one. Their difference is then the vessel's motion alone, whatever the
          // stored history held.
          vessel_rigid_turn(r0, st + 3, turn);
          for (int j = 0; j < 3; ++j) {
            prev[j] = st[j] + turn[j];
            prev[3 + j] = st[3 + j];
          }
        }
      }
    } else {
      const double* x = &nodes.reference[3 * static_cast<std::size_t>(n - 1)];
      // A linear step measures from the fixed reference position, so the arm does not change from
      // step to step and no history enters it.
      for (int j = 0; j < 3; ++j) arm[j] = x[j] - P[j];
      vessel_plane_rotation(arm, m + 3, add);
    }
    for (int j = 0; j < 3; ++j) {
      disp[j] = m[j] + add[j];
      disp[3 + j] = m[3 + j];
    }
    for (int j = 0; j < 6; ++j) inc[j] = disp[j] - prev[j];
    // The difference of angles formed above is replaced by the vessel's turn increment, since a
    // rigidly carried node turns exactly as the vessel does.
    if (nonlinear) std::copy_n(vessel_row(ves.increment, 3, v), 3, inc + 3);

    const int first = nodes.MADOF[static_cast<std::size_t>(n - 1)];
    // MADOF holds first degrees of freedom counted from 1, and the next node's entry ends the
    // range, so the table needs one entry beyond the last node. Entries 31 and 37 give six
    // freedoms, at indices 30 to 35.
    const int ndof = std::min(nodes.MADOF[static_cast<std::size_t>(n)] - first, 6);
    double rigid_v[6] = {}, rigid_a[6] = {};
    if (given(v)) {
      const std::size_t k = 6 * static_cast<std::size_t>(v - 1);
      const auto turn = [&](const double* angles, double* out) {
        if (nonlinear) {
          vessel_rigid_turn(arm, angles, out);
        } else {
          vessel_plane_rotation(arm, angles, out);
        }
      };
      rigid_node_rates(turn, m + 3, &RATES->velocity[k], &RATES->acceleration[k], rigid_v, rigid_a);
    }
    for (int d = 0; d < ndof; ++d) {
      const std::size_t dof = static_cast<std::size_t>(first + d - 1);
      // The solved velocity and acceleration are still those of the last step here, and the
      // Newmark formulas start from them.
      pv[d] = nodes.VELOC[dof];
      pa[d] = nodes.ACCEL[dof];
      nv[d] = given(v) ? rigid_v[d] : vessel_velocity(c, inc[d], pv[d], pa[d]);
      na[d] = given(v) ? rigid_a[d] : vessel_acceleration(c, inc[d], pv[d], pa[d]);
    }
    if (nonlinear && s > 0) {
      const Mat3 T = vessel_matrix(&nodes.TSKEW[9 * static_cast<std::size_t>(s - 1)]);
      // The rates were formed in global axes and are turned only now. Translations, velocities and
      // accelerations turn as vectors; the rotation increment is a finite rotation and goes
      // through PREROT_SKEW instead.
      vessel_apply(T, inc, inc);
      for (double* g : {nv, nv + 3, na, na + 3}) vessel_apply(T, g, g);
      PREROT_SKEW(std::span<double>(inc + 3, 3), std::span<const double>(&nodes.TSKEW[9 * static_cast<std::size_t>(s - 1)], 9), IERR, unit);
      if (IERR != 0) {
        ERRRTN(name, 1000, unit, IERR);
        return;
      }
    }
    // The solve of a linear Wilson step works at t + theta dt, where the
    // motions were taken; the node's state goes on from the step's end.
    double solved[6];
    // This copy is taken before the step-back replaces disp; in the other cases the two stay
    // equal.
    std::copy_n(disp, 6, solved);
    if (!nonlinear && wilson && !given(v)) {
      for (int d = 0; d < ndof; ++d) {
        vessel_wilson_end(c, prev[d], pv[d], pa[d], disp[d], nv[d], na[d]);
        inc[d] = disp[d] - prev[d];
      }
    }
    for (int d = 0; d < ndof; ++d) {
      const std::size_t dof = static_cast<std::size_t>(first + d - 1);
      const int code = nodes.MEQN[dof];
      // A negative equation number marks a prescribed freedom and gives its place in the
      // prescribed arrays: -7 is stored at index 6. Freedoms with zero or positive numbers are
      // left to the solution.
      if (code >= 0) continue;
      model.CVPVEL[dof] = nv[d];
      model.CVPACC[dof] = na[d];
      nodes.increment[static_cast<std::size_t>(-code - 1)] = inc[d];
      nodes.displacement[static_cast<std::size_t>(-code - 1)] = disp[d];
      if (!nodes.solved.empty()) nodes.solved[static_cast<std::size_t>(-code - 1)] = solved[d];
    }
  }

  // Items carried by the vessels move rigidly with them.
  if (nonlinear) {
    AttachedItems& items = model.items;
    const std::size_t count = items.words.size() / kAttachedItemWords;
    for (std::size_t i = 0; i < count; ++i) {
      const std::int32_t* w = &items.words[kAttachedItemWords * i];
      const int v = w[7];
      // Only items whose word 7 is 1 follow a vessel, and word 8 names it.
      if (w[6] != 1 || v < 1 || v > NVES) continue;
      double* rec = &items.values[kAttachedItemValues * i];
      const double* m = &motions[6 * static_cast<std::size_t>(v - 1)];
      const double* P = vessel_row(ves.TBODY, kVesselRowValues, v);
      double* pos = rec + 1;
      double* last = rec + 60;
      // The lever arm of the item where it was before any vessel motion.
      const double lever[3] = {pos[0] - last[0] - P[0], pos[1] - last[1] - P[1], pos[2] - last[2] - P[2]};
      double d[3];
      vessel_plane_rotation(lever, m + 3, d);
      for (int j = 0; j < 3; ++j) {
        d[j] += m[j];
        pos[j] += d[j] - last[j];
        last[j] = d[j];
      }
      UPROT(std::span<const double>(vessel_row(ves.increment, 3, v), 3), std::span<double>(rec + 22, 9),
            kVesselTurnLimit, 0, unit, IERR);
      if (IERR != 0) {
        ERRRTN(name, 1000, unit, IERR);
        return;
      }
    }
  }

  // Output rows, and the state of a nonlinear step.
  for (int v = 1; v <= NVES; ++v) {
    const double* m = &motions[6 * static_cast<std::size_t>(v - 1)];
    const double* P = vessel_row(ves.TBODY, kVesselRowValues, v);
    double* out = vessel_row(ves.output, kVesselRowValues, v);
    double* st = vessel_row(ves.state, kVesselRowValues, v);
    // Position is the static row plus the motion, not a sum over steps, so round-off does not
    // build up. These rows serve as the previous position in the next nonlinear step.
    for (int j = 0; j < 3; ++j) out[j] = P[j] + m[j];
    ROTHEA(std::span<const double>(P, kVesselRowValues), std::span<const double>(m, 6),
           std::span<double>(out, kVesselRowValues));
    if (nonlinear) {
      for (int j = 0; j < 6; ++j) {
        st[j] = m[j];
        st[6 + j] = vel[6 * (v - 1) + j];
        st[12 + j] = acc[6 * (v - 1) + j];
      }
    }
    // Velocities and accelerations come from the state row, so after a linear Wilson step they
    // belong to the step's end, while the position above uses the motions as given.
    std::copy_n(st + 6, 12, out + 6);
  }

  // Stroke of a tensioner node and the tension-variation history.
  StrokeRequest& stroke = model.stroke;
  if (!stroke.stroke && !stroke.tension_variation) return;
  // A tension variation brings its own node in its first value, and that node takes precedence
  // over the one in the stroke request.
  const int n = stroke.tension_variation ? static_cast<int>(std::lround(stroke.variation[0])) : stroke.node;
  if (n < 1 || n > nnodes || support(n, 3) == 0) {
    unit_write(unit, Line().A("NODE NUMBER ").I(n, 6).A(" SPECIFIED").str());
    unit_write(unit, "FOR STROKE/TENS.VAR. IS NOT FOUND .");
    IERR = 0;
    ERRRTN(name, 1000, unit, IERR);
    return;
  }
  // Only kind 2 names its vessel directly; a node of another kind is measured against vessel 1.
  const int v = support(n, 1) == 2 ? support(n, 2) : 1;
  if (v < 1 || v > NVES) return;
  const double* m = &motions[6 * static_cast<std::size_t>(v - 1)];
  const double* P = vessel_row(ves.TBODY, kVesselRowValues, v);
  const double* x = &nodes.reference[3 * static_cast<std::size_t>(n - 1)];
  const double lever[3] = {x[0] - P[0], x[1] - P[1], x[2] - P[2]};
  double d[3];
  vessel_plane_rotation(lever, m + 3, d);
  double value = m[2] + d[2];
  const double L = stroke.pendulum;
  if (L > 0.0) {
    const double dx = x[0] + m[0] + d[0] - stroke.xs;
    const double dy = x[1] + m[1] + d[1] - stroke.ys;
    // The horizontal offset from (xs, ys) is the sine of the pendulum's inclination, held at 1 so
    // that the root stays real. A length of 10 with an offset of 6 gives 0.6, a cosine of 0.8 and
    // a drop of 2, which is taken from the stroke.
    const double sa = std::min(std::hypot(dx, dy) / L, 1.0);
    value -= L * (1.0 - std::sqrt(1.0 - sa * sa));
  }
  if (stroke.stroke) stroke.value = value;
  if (stroke.tension_variation) {
    double* h = stroke.variation.data();
    const double dt = c[25];
    // The last stroke, rate and second rate move to elements 5 to 7 before the new ones are
    // written. The new rates are backward differences over the step: a stroke going from 1.0 to
    // 1.2 in 0.5 gives a rate of 0.4, and the second rate then uses that new value.
    std::copy_n(h + 8, 3, h + 5);
    h[8] = value;
    h[9] = (value - h[5]) / dt;
    h[10] = (h[9] - h[6]) / dt;
  }
}

double regular_motion_time(int ISTEP, int NSTPPR, double T, double Tm, double theta, double h) {
  const int steps = std::max(NSTPPR, 1);
  // Taking the remainder keeps the time within one period, so the phase stays accurate in long
  // runs. With T = 10 and 20 steps per period, step 45 gives 2.5.
  double t = static_cast<double>(ISTEP % steps) * T / steps;
  // A motion with a period of its own is continued across the wave period.
  if (Tm > 0.0 && Tm != T) {
    // The full elapsed time is needed here, because the motion does not repeat with the wave. In
    // the same example, step 45 is at 22.5, and a motion period of 7 leaves 1.5.
    const double whole = static_cast<double>(ISTEP / steps) * T + t;
    t = std::fmod(whole, Tm);
  }
  // The equations are solved at theta h past the step's start, so the motion is taken there too:
  // theta 1.4 and h 0.5 move the time forward by 0.2.
  if (theta > kWilsonTheta) t = t - h + theta * h;
  return t;
}

void REGOFF(int IMOTD, int ITDMET, std::span<const float> REGTRA, int NSTPPR,
            std::span<const float> RPAREG, int ISTEP, int NSTART, std::span<const float> CONST,
            std::span<const double> CONSTC, VesselMotionModel& model, int NVES, int unit,
            int& IERR) {
  IERR = 0;
  // The shift comes before the checks, so it has already happened when the call returns with an
  // error.
  start_prescribed_step(model);
  if (!motion_vessel_count_allowed(NVES, "REGOFF", unit, IERR)) return;
  const double T = RPAREG[0];
  const double w = RPAREG[1];
  const double A = RPAREG[2];
  const double beta = RPAREG[3];
  const double k = RPAREG[4];
  const double pi = CONST[5];
  const double theta = CONSTC[22];
  const double h = CONSTC[25];
  const double cb = std::cos(beta), sb = std::sin(beta);
  const int code = std::abs(IMOTD);
  // The motions start at zero, so an IMOTD other than 1, 2 and their negatives holds the vessels
  // at their static positions.
  std::array<double, 6 * kMaxMotionVessels> motions{};

  for (int v = 1; v <= NVES; ++v) {
    const std::span<const float> row = REGTRA.subspan(20 * static_cast<std::size_t>(v - 1), 20);
    double* m = &motions[6 * static_cast<std::size_t>(v - 1)];
    if (code == 1) {
      const double t = regular_motion_time(ISTEP, NSTPPR, T, T, theta, h);
      const double* P = vessel_row(model.vessels.TBODY, kVesselRowValues, v);
      RAOMOT(row, w, A, k, t, beta, IMOTD, std::span<const double>(P, 3), std::span<double>(m, 6),
             unit, IERR);
    } else if (code == 2) {
      // A period not above 0 stands for the wave period.
      const double Tm = row[12] > 0.0f ? row[12] : T;
      const double t = regular_motion_time(ISTEP, NSTPPR, T, Tm, theta, h);
      const double wm = 2.0 * pi / Tm;
      double shift = 0.0;
      if (IMOTD == -2) {
        const double ux = row[0] * std::sin(wm * t + row[6]);
        const double uy = row[1] * std::sin(wm * t + row[7]);
        // Mode -2 corrects the phases for the vessel's own horizontal displacement along the wave.
        // With k = 0.05, beta = 0 and a first motion of 2, the phases fall by 0.1 radians.
        shift = k * (ux * cb + uy * sb);
      }
      for (int j = 0; j < 6; ++j) m[j] = row[static_cast<std::size_t>(j)] * std::sin(wm * t + (row[static_cast<std::size_t>(6 + j)] - shift));
    }
    if (ISTEP < NSTART) {
      // The ramp scales the motions before any rates are formed, so the velocities and
      // accelerations derived from them include the effect of the growing amplitude.
      const double ramp = RAMPFA(NSTART, ISTEP, 4);
      for (int j = 0; j < 6; ++j) m[j] *= ramp;
    }
  }
  prescribe_vessel_motions(std::span<const double>(motions.data(), 6 * static_cast<std::size_t>(std::max(NVES, 0))),
                           ITDMET, CONSTC, model, NVES, "REGOFF", unit, IERR);
}

void start_carried_node(VesselMotionModel& model, int n, int NVES) {
  SupportedNodes& nodes = model.nodes;
  const VesselRows& ves = model.vessels;
  const int nnodes = static_cast<int>(nodes.table.size()) / kSupportTableWords;
  // The test on current also makes this a no-op where that array is empty, and such a node keeps
  // its stored displacement.
  if (n < 1 || n > nnodes || 3 * static_cast<std::size_t>(n) > nodes.current.size()) return;
  const auto support = [&](int k, int w) {
    return nodes.table[static_cast<std::size_t>(kSupportTableWords * (k - 1) + w - 1)];
  };
  int v = support(n, 2);
  if (support(n, 1) == 3 && v >= 1 && v <= nnodes) v = support(v, 2);
  if (v < 1 || v > NVES) return;
  // The lever arm as the next call forms it, from the vessel's position and
  // present orientation back in its unrotated orientation.
  const double* x = &nodes.current[3 * static_cast<std::size_t>(n - 1)];
  const double* out = vessel_row(ves.output, kVesselRowValues, v);
  const double lever[3] = {x[0] - out[0], x[1] - out[1], x[2] - out[2]};
  double r0[3];
  // The present orientation is used, not the previous one, because the next step copies it into
  // the previous matrix before forming its own lever arm.
  vessel_apply(vessel_matrix(vessel_row(ves.orientation, 9, v)), lever, r0);
  vessel_apply(vessel_transpose(vessel_matrix(vessel_row(ves.initial, 9, v))), r0, r0);
  const double* st = vessel_row(ves.state, kVesselRowValues, v);
  double turn[3];
  vessel_rigid_turn(r0, st + 3, turn);
  // Row 1 is the displacement that the next step takes as its previous one. Without this start,
  // the first increment would contain the whole motion the vessel had already made.
  double* disp = nodes.history[1].data() + 6 * static_cast<std::size_t>(n - 1);
  for (int j = 0; j < 3; ++j) {
    disp[j] = st[j] + turn[j];
    disp[3 + j] = st[3 + j];
  }
}

void bind_supported_history(std::span<std::int32_t> IWA, SupportedNodes& nodes) {
  const ArrayViews v(IWA);
  for (std::size_t k = 0; k < nodes.history.size(); ++k) {
    // The rows lie in consecutive arrays, in the order the node loop reads them: previous and new
    // displacement, previous and new velocity, previous and new acceleration, then the increment.
    nodes.history[k] = v.dbls(kSupportHistoryArray + static_cast<int>(k));
  }
}

int body_output_words(std::span<const std::int32_t> KEYPAR) {
  const auto key = [&](std::size_t w) { return w <= KEYPAR.size() ? KEYPAR[w - 1] : 0; };
  // There is one row for each body counted by words 71 and 77, so counts of 1 and 2 give three
  // rows. The result is at least 1 even without bodies, and a word beyond the end of KEYPAR counts
  // as 0.
  return std::max(kVesselRowValues * (key(71) + key(77)), 1);
}

void start_vessel_motion_rows(std::span<std::int32_t> IWA, int NBODY) {
  const ArrayViews v(IWA);
  const std::span<double> output = v.dbls(kBodyOutputArray);
  const std::span<const double> tbody = v.dbls(DMSNUM(IWA, "TBODY", 0));
  for (std::size_t b = 0; b < static_cast<std::size_t>(std::max(NBODY, 0)); ++b) {
    const std::size_t o = kVesselRowValues * b;
    // The first nonlinear step subtracts these positions from the node coordinates, so they must
    // hold the static positions by then. Left at zero, the lever arms would be measured from the
    // origin. The copy stops at the end of the shorter array.
    for (std::size_t k = 0; k < 6 && o + k < tbody.size() && o + k < output.size(); ++k) {
      output[o + k] = tbody[o + k];
    }
  }
  const std::span<const double> vescos = v.dbls(DMSNUM(IWA, "VESCOS", 0));
  const std::span<double> vedcos = v.dbls(kVesselOrientationArray);
  // The present orientation starts equal to the initial one, so the two cancel in the first lever
  // arm and the vessel begins unrotated.
  std::copy_n(vescos.begin(), std::min(vescos.size(), vedcos.size()), vedcos.begin());
}

VesselMotionModel bind_vessel_motion_model(std::span<std::int32_t> IWA, int NSBODY,
                                           std::span<double> increment,
                                           std::span<double> displacement,
                                           std::span<double> solved) {
  const ArrayViews v(IWA);
  VesselMotionModel m;
  const std::span<double> tbody = v.dbls(DMSNUM(IWA, "TBODY", 0));
  // Only TBODY and the output array begin with rows of other bodies. The state, turn and
  // orientation arrays start at the first moving vessel and are not shifted.
  const std::size_t skip = kVesselRowValues * static_cast<std::size_t>(std::max(NSBODY, 0));
  m.vessels.TBODY = skip <= tbody.size() ? tbody.subspan(skip) : std::span<double>();
  m.vessels.state = v.dbls(kVesselStateArray);
  m.vessels.output = vessel_output_rows(v.dbls(kBodyOutputArray), NSBODY);
  m.vessels.increment = v.dbls(kVesselTurnArray);
  m.vessels.orientation = v.dbls(kVesselOrientationArray);
  m.vessels.orientation_previous = v.dbls(kVesselPreviousArray);
  m.vessels.initial = v.dbls(DMSNUM(IWA, "VESCOS", 0));
  const std::span<const std::int32_t> keypar = v.ints(15), list = v.ints(kCarriedNodeArray);
  // The count of carried nodes is word 78 of array 15, taken as zero when the array is shorter.
  // The list is cut to it, since the array may be longer than its used part.
  const int count = keypar.size() >= 78 ? std::max(keypar[77], 0) : 0;
  m.nodes.list = list.first(std::min(list.size(), static_cast<std::size_t>(count)));
  m.nodes.table = v.ints(kSupportTableArray);
  bind_supported_history(IWA, m.nodes);
  m.nodes.MADOF = v.ints(20);
  m.nodes.MEQN = v.ints(24);
  m.nodes.current = v.dbls(138);
  m.nodes.reference = v.dbls(40);
  m.nodes.VELOC = v.dbls(146);
  m.nodes.ACCEL = v.dbls(191);
  m.nodes.increment = increment;
  m.nodes.displacement = displacement;
  m.nodes.solved = solved;
  m.nodes.IASKEW = v.ints(72);
  m.nodes.skew_entry = v.ints(354);
  m.nodes.TSKEW = v.dbls(71);
  m.nodes.skew_own = v.dbls(355);
  // The dynamic tension variation (array 217, its node in element 1) keeps
  // the vessel's stroke at that node with its rates for the time loops.
  const std::span<double> tvar = v.dbls(kTensionVariationArray);
  // The size is tested first, so element 0 is not read from an array that is too short. A node
  // number below 1 leaves the tension variation unbound.
  if (tvar.size() >= kTensionVariationValues && std::lround(tvar[0]) >= 1) {
    m.stroke.tension_variation = true;
    m.stroke.variation = tvar;
  }
  // The winches are the items that move with a vessel: a winch on a vessel
  // takes its winch point and drum axes along, where its runs put the
  // winch node and lay the line on the drum.
  const int winches = keypar.size() >= 55 ? std::max(keypar[54], 0) : 0;
  const std::span<const std::int32_t> words = v.ints(kWinchRecordArray);
  const std::span<double> values = v.dbls(kWinchRecordArray + 1);
  // The item count is limited by both record arrays, so each item in the view has its integer
  // words and its reals complete.
  const std::size_t items = std::min({static_cast<std::size_t>(winches),
                                      words.size() / kAttachedItemWords,
                                      values.size() / kAttachedItemValues});
  m.items.words = words.first(items * kAttachedItemWords);
  m.items.values = values.first(items * kAttachedItemValues);
  m.CVPVEL = v.dbls(152);
  m.CVPACC = v.dbls(154);
  m.PVPVEL = v.dbls(151);
  m.PVPACC = v.dbls(153);
  return m;
}

}  // namespace tendra
