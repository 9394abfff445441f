#include "fem/time_step_contributions.h"

#include <algorithm>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/line_tools.h"
#include "linalg/assembly.h"

namespace tendra {

namespace {

int dofs_per_node(int kind) {
  return kind == kElementBeam ? 6 : 3;
}

double t(std::span<const double> T, int i, int j) {
  return T[(i - 1) + 3 * (j - 1)];
}

// Relative velocities and water accelerations of both nodes, in element
// axes: the caller's, when it formed them.
std::array<double, 12> kinematics_in_element_axes(const ElementLoadInput& in) {
  if (in.axes_kinematics != nullptr) return *in.axes_kinematics;
  return element_axes_kinematics(in);
}

// Morison load per unit length at one node, element axes: inertia times si,
// drag times sd.
void morison(const ElementLoadInput& in, const double* u, const double* a, double si, double sd,
             double* q) {
  q[0] = q[1] = q[2] = 0.0;
  if (in.model != 1 && in.model != 14 && in.model != 2) return;
  const double m = static_cast<double>(in.rho) * in.fk_area;
  const double cross = std::sqrt(u[1] * u[1] + u[2] * u[2]);
  q[0] = (m + in.added[0]) * a[0] * si +
         (in.quad_drag[0] * std::abs(u[0]) + in.lin_drag[0]) * u[0] * sd;
  for (int i = 1; i < 3; ++i) {
    const double U = in.model == 2 ? std::abs(u[i]) : cross;
    q[i] = (m + in.added[i]) * a[i] * si + (in.quad_drag[i] * U + in.lin_drag[i]) * u[i] * sd;
  }
}

// Morison load of a body from its node's velocity u and acceleration a (in
// the axes of its coefficients), added to f; inertia scaled by s.
void add_body_load(std::span<const float> r, float rho, float s, const double* u, const double* a,
                   double* f) {
  const double fk = static_cast<double>(rho) * r[1];
  const double cross = std::sqrt(u[1] * u[1] + u[2] * u[2]);
  f[0] += (fk + r[8]) * a[0] * s + r[5] * std::abs(u[0]) * u[0];
  for (int i = 1; i < 3; ++i) f[i] += (fk + r[8 + i]) * a[i] * s + r[5 + i] * cross * u[i];
}

double body_weight(std::span<const float> r, bool wet, float g) {
  return wet ? r[14] : static_cast<double>(r[0]) * g;
}

bool end1_wet(int state) {
  return state == 1 || state == 2;
}
bool end2_wet(int state) {
  return state == 2 || state == -1;
}

int axes_of(const EndBody& b) {
  return b.row.size() > 1 ? b.row[1] : 0;
}

// End-body Morison loads: element-axes bodies into the local vector before
// the turn back (ue, ae element-axis kinematics of both nodes), global-axes
// bodies after it.
void element_axes_bodies(const ElementLoadInput& in, int state, const std::array<double, 12>& e,
                         double* loc, int d) {
  if (in.body1.present() && axes_of(in.body1) == 2 && end1_wet(state)) {
    add_body_load(in.body1.record, in.rho, in.s, &e[0], &e[6], loc);
  }
  if (in.body2.present() && axes_of(in.body2) == 2 && end2_wet(state)) {
    add_body_load(in.body2.record, in.rho, in.s, &e[3], &e[9], loc + d);
  }
}

void global_axes_bodies(const ElementLoadInput& in, int state, double* loc, int d) {
  if (in.body1.present() && axes_of(in.body1) == 1 && end1_wet(state)) {
    add_body_load(in.body1.record, in.rho, in.s, in.vrel1.data(), in.acc1.data(), loc);
  }
  if (in.body2.present() && axes_of(in.body2) == 1 && end2_wet(state)) {
    add_body_load(in.body2.record, in.rho, in.s, in.vrel2.data(), in.acc2.data(), loc + d);
  }
}

void turn_back(int kind, std::array<double, 12>& loc, std::span<const double> T) {
  if (kind == kElementBeam) {
    TTVC12(loc, T);
  } else {
    TTVEC6(std::span<double>(loc.data(), 6), T);
  }
}

void clear(std::span<double> v, int n) {
  std::fill(v.begin(), v.begin() + n, 0.0);
}

// State and wetted fraction xi of the consistent integration: state 1 wets
// [0, xi], state -1 wets [xi, 1]; a wetted length below 0.0001 counts as dry.
void wetted_part(const Submergence& sm, int& state, double& xi) {
  state = sm.state;
  xi = 1.0;
  const double mean = (static_cast<double>(sm.fraction1) + sm.fraction2) / 2.0;
  if (state == 1) {
    xi = mean;
    if (xi < 0.0001) state = 0;
  } else if (state == -1) {
    xi = 1.0 - mean;
    if (xi > 0.9999) state = 0;
  }
}

// Shape-function integrals of the consistent Morison load over [0, xi]; the
// whole element for state 2 and the whole minus [0, xi] for state -1: lin
// for the linear (bar and axial) shape functions, P for the beam's cubic
// ones and their end moments.
struct ConsistentWeights {
  std::array<double, 4> lin;
  std::array<double, 8> P;
};

ConsistentWeights consistent_weights(int sh, double xh) {
  const double x = sh == 2 ? 1.0 : xh;
  const double x2 = x * x, x3 = x2 * x, x4 = x3 * x, x5 = x4 * x;
  ConsistentWeights w{{6 * x - 6 * x2 + 2 * x3, 3 * x2 - 2 * x3, 3 * x2 - 2 * x3, 2 * x3},
                      {60 * x - 30 * x2 - 60 * x3 + 75 * x4 - 24 * x5,
                       -30 * x2 + 60 * x3 - 45 * x4 + 12 * x5,
                       60 * x3 - 75 * x4 + 24 * x5,
                       20 * x3 - 30 * x4 + 12 * x5,
                       30 * x2 - 45 * x4 + 24 * x5,
                       -20 * x3 + 30 * x4 - 12 * x5,
                       45 * x4 - 24 * x5,
                       15 * x4 - 12 * x5}};
  if (sh == -1) {
    constexpr std::array<double, 4> full_lin{2, 1, 1, 2};
    constexpr std::array<double, 8> full_P{21, -3, 9, 2, 9, -2, 21, 3};
    for (int i = 0; i < 4; ++i) w.lin[i] = full_lin[i] - w.lin[i];
    for (int i = 0; i < 8; ++i) w.P[i] = full_P[i] - w.P[i];
  }
  return w;
}

// The derivative of the drag part of the Morison load per unit length
// (element axes, as `morison` forms it) with respect to the relative
// velocity u: J by columns.
void drag_derivative(const ElementLoadInput& in, const double* u, std::array<double, 9>& J) {
  J.fill(0.0);
  if (in.model != 1 && in.model != 14 && in.model != 2) return;
  J[0] = 2.0 * in.quad_drag[0] * std::abs(u[0]) + in.lin_drag[0];
  const double cross = std::sqrt(u[1] * u[1] + u[2] * u[2]);
  for (int i = 1; i < 3; ++i) {
    if (in.model == 2) {
      J[i + 3 * i] = 2.0 * in.quad_drag[i] * std::abs(u[i]) + in.lin_drag[i];
      continue;
    }
    J[i + 3 * i] = in.quad_drag[i] * cross + in.lin_drag[i];
    if (cross <= 0.0) continue;
    for (int j = 1; j < 3; ++j) J[i + 3 * j] += in.quad_drag[i] * u[i] * u[j] / cross;
  }
}

// The relative velocities and the accelerations of both ends in global
// axes, packed as TVEC12 turns them: vrel1, vrel2, acc1, acc2.
std::array<double, 12> end_kinematics(const ElementLoadInput& in) {
  std::array<double, 12> v{};
  for (int i = 0; i < 3; ++i) {
    v[i] = in.vrel1[i];
    v[3 + i] = in.vrel2[i];
    v[6 + i] = in.acc1[i];
    v[9 + i] = in.acc2[i];
  }
  return v;
}

}  // namespace

std::array<double, 12> element_axes_kinematics(const ElementLoadInput& in) {
  std::array<double, 12> v = end_kinematics(in);
  TVEC12(v, in.T);
  return v;
}

void WETFRC(std::span<const double> X1, std::span<const double> X2, double ZS, float& FR1,
            float& FR2, int& state, int /*unit*/, int& IERR) {
  IERR = 0;
  const double z1 = X1[2];
  const double z2 = X2[2];
  const double zmin = std::min(z1, z2);
  const double zmax = std::max(z1, z2);
  const double zmid = (zmin + zmax) / 2.0;
  const double f = ZS;
  double lower = 0.0;
  double upper = 0.0;
  if (f > zmax) {
    state = 2;
    lower = upper = 1.0;
  } else if (f < zmin) {
    state = 0;
  } else if (f >= zmid) {
    if (f >= zmax) {
      state = 2;
      lower = upper = 1.0;
    } else {
      state = 1;
      lower = 1.0;
      upper = (f - zmid) / (zmax - zmid);
    }
  } else {
    lower = f > zmin ? (f - zmin) / (zmid - zmin) : 0.0;
    state = f > zmin ? 1 : 0;
  }
  if (z1 <= z2) {
    FR1 = static_cast<float>(lower);
    FR2 = static_cast<float>(upper);
  } else {
    FR1 = static_cast<float>(upper);
    FR2 = static_cast<float>(lower);
    if (state == 1) state = -1;
  }
}

void ELLUMP(int IGRAV, int IHYD, const ElementLoadInput& in, std::span<double> G,
            std::span<double> H) {
  const int d = dofs_per_node(in.kind);
  const double L = in.length;
  if (IGRAV != 0) {
    if (IGRAV == 1) clear(G, 2 * d);
    const Submergence& sw = in.gravity;
    G[2] += (static_cast<double>(sw.fraction1) * in.buoyancy - in.weight) * L / 2.0;
    G[d + 2] += (static_cast<double>(sw.fraction2) * in.buoyancy - in.weight) * L / 2.0;
    if (in.body1.present()) G[2] -= body_weight(in.body1.record, end1_wet(sw.state), in.g);
    if (in.body2.present()) G[d + 2] -= body_weight(in.body2.record, end2_wet(sw.state), in.g);
  }
  if (IHYD == 0) return;
  if (IHYD == 1) clear(H, 2 * d);
  const Submergence& sh = in.hydro;
  if (sh.state == 0) return;
  const std::array<double, 12> e = kinematics_in_element_axes(in);
  std::array<double, 12> loc{};
  const double h1 = sh.fraction1 * L / 2.0;
  const double h2 = sh.fraction2 * L / 2.0;
  double q[3];
  morison(in, &e[0], &e[6], in.s, 1.0, q);
  for (int i = 0; i < 3; ++i) loc[i] = q[i] * h1;
  morison(in, &e[3], &e[9], in.s, 1.0, q);
  for (int i = 0; i < 3; ++i) loc[d + i] = q[i] * h2;
  element_axes_bodies(in, sh.state, e, loc.data(), d);
  turn_back(in.kind, loc, in.T);
  global_axes_bodies(in, sh.state, loc.data(), d);
  for (int i = 0; i < 2 * d; ++i) H[i] += loc[i];
}

void ELCO12(int IGRAV, int IHYD, const ElementLoadInput& in, int IEMOM, int ISURF,
            std::span<double> EMOM, std::span<double> G, std::span<double> H, int /*unit*/,
            int& IERR) {
  IERR = 0;
  const int d = dofs_per_node(in.kind);
  // Weight and buoyancy end moments with IEMOM 1 only; the store holds the
  // end moments of the loads that carry them (IEMOM 1, and 3 the Morison's).
  const bool moments = in.kind == kElementBeam && IEMOM == 1;
  const bool store = in.kind == kElementBeam && (IEMOM == 1 || IEMOM == 3);
  const double L = in.length;
  const double L12 = L * L / 12.0;
  int sw = 0, sh = 0;
  double xw = 1.0, xh = 1.0;
  wetted_part(in.gravity, sw, xw);
  wetted_part(in.hydro, sh, xh);
  if (store && (IGRAV == 1 || IHYD == 1)) std::fill(EMOM.begin(), EMOM.begin() + 6, 0.0);

  if (IGRAV != 0) {
    if (IGRAV == 1) clear(G, 2 * d);
    std::array<double, 3> m1{}, m2{};
    G[2] -= in.weight * L / 2.0;
    G[d + 2] -= in.weight * L / 2.0;
    if (moments) {
      const double qy = -in.weight * t(in.T, 2, 3);
      const double qz = -in.weight * t(in.T, 3, 3);
      m1 = {0.0, -qz * L12, qy * L12};
      m2 = {0.0, qz * L12, -qy * L12};
    }
    // Buoyancy over the wetted part: force factors of L/2 at the nodes and
    // moment factors of L^2/12 (full element: -1 at node 1, +1 at node 2).
    double f1 = 0.0, f2 = 0.0, g1 = 0.0, g2 = 0.0;
    if (sw == 2) {
      f1 = f2 = 1.0;
      g1 = -1.0;
      g2 = 1.0;
    } else if (sw == 1 || sw == -1) {
      const double x = xw, x2 = x * x, x3 = x2 * x, x4 = x3 * x;
      if (in.kind == kElementBeam) {
        f1 = 2 * x - 2 * x3 + x4;
        f2 = 2 * x3 - x4;
      } else {
        f1 = 2 * x - x2;
        f2 = x2;
      }
      g1 = 8 * x3 - 6 * x2 - 3 * x4;
      g2 = 4 * x3 - 3 * x4;
      if (sw == -1) {
        f1 = 1.0 - f1;
        f2 = 1.0 - f2;
        g1 = -1.0 - g1;
        g2 = 1.0 - g2;
      }
    }
    G[2] += in.buoyancy * L / 2.0 * f1;
    G[d + 2] += in.buoyancy * L / 2.0 * f2;
    if (moments) {
      const double qy = in.buoyancy * t(in.T, 2, 3);
      const double qz = in.buoyancy * t(in.T, 3, 3);
      m1[1] += g1 * qz * L12;
      m1[2] -= g1 * qy * L12;
      m2[1] += g2 * qz * L12;
      m2[2] -= g2 * qy * L12;
      for (int i = 0; i < 3; ++i) {
        EMOM[i] += m1[i];
        EMOM[3 + i] += m2[i];
      }
      // All three global components of T^T m: an element out of the global
      // x-z plane has a moment about global x as well.
      for (int k = 1; k <= 3; ++k) {
        double a = 0.0, b = 0.0;
        for (int i = 1; i <= 3; ++i) {
          a += t(in.T, i, k) * m1[i - 1];
          b += t(in.T, i, k) * m2[i - 1];
        }
        G[2 + k] += a;
        G[8 + k] += b;
      }
    }
    if (in.body1.present()) G[2] -= body_weight(in.body1.record, end1_wet(sh), in.g);
    if (in.body2.present()) G[d + 2] -= body_weight(in.body2.record, end2_wet(sh), in.g);
  }

  if (IHYD == 0) return;
  if (IHYD == 1) clear(H, 2 * d);
  if (sh == 0) return;
  const std::array<double, 12> e = kinematics_in_element_axes(in);
  double q1[3], q2[3];
  morison(in, &e[0], &e[6], in.s, 1.0, q1);
  morison(in, &e[3], &e[9], in.s, 1.0, q2);
  if (ISURF != 4) {
    for (int i = 0; i < 3; ++i) {
      if (sh == 1) q2[i] = q1[i] + (q2[i] - q1[i]) / xh;
      if (sh == -1) q1[i] = (q1[i] - xh * q2[i]) / (1.0 - xh);
    }
  }
  const ConsistentWeights w = consistent_weights(sh, xh);
  const std::array<double, 4>& lin = w.lin;
  const std::array<double, 8>& P = w.P;
  std::array<double, 12> loc{};
  const int linear_dirs = in.kind == kElementBeam ? 1 : 3;
  for (int i = 0; i < linear_dirs; ++i) {
    loc[i] = (lin[0] * q1[i] + lin[1] * q2[i]) * L / 6.0;
    loc[d + i] = (lin[2] * q1[i] + lin[3] * q2[i]) * L / 6.0;
  }
  if (in.kind == kElementBeam) {
    const double L60 = L / 60.0, LL60 = L * L / 60.0;
    for (int i = 1; i < 3; ++i) {
      loc[i] = (P[0] * q1[i] + P[4] * q2[i]) * L60;
      loc[6 + i] = (P[2] * q1[i] + P[6] * q2[i]) * L60;
    }
    loc[4] = (P[1] * q1[2] + P[5] * q2[2]) * LL60;
    loc[10] = (P[3] * q1[2] + P[7] * q2[2]) * LL60;
    loc[5] = -(P[1] * q1[1] + P[5] * q2[1]) * LL60;
    loc[11] = -(P[3] * q1[1] + P[7] * q2[1]) * LL60;
    if (IEMOM == 1 || IEMOM == 3) {
      EMOM[1] += loc[4];
      EMOM[2] += loc[5];
      EMOM[4] += loc[10];
      EMOM[5] += loc[11];
    } else if (IEMOM != 2) {
      loc[4] = loc[5] = loc[10] = loc[11] = 0.0;
    }
  }
  element_axes_bodies(in, sh, e, loc.data(), d);
  turn_back(in.kind, loc, in.T);
  global_axes_bodies(in, sh, loc.data(), d);
  for (int i = 0; i < 2 * d; ++i) H[i] += loc[i];
}

void morison_drag_tangent(const ElementLoadInput& in, int lumped, int ISURF, std::span<double> D) {
  const int d = dofs_per_node(in.kind), n = 2 * d;
  const auto none = [&] { std::fill(D.begin(), D.begin() + n * n, 0.0); };
  const double L = in.length;
  // C[k][2a + b]: the load of direction k at node a per unit drag per length
  // at node b, element axes.
  std::array<std::array<double, 4>, 3> C;
  if (lumped == 1) {
    if (in.hydro.state == 0) return none();
    const double h1 = in.hydro.fraction1 * L / 2.0, h2 = in.hydro.fraction2 * L / 2.0;
    for (auto& c : C) c = {h1, 0.0, 0.0, h2};
  } else {
    int sh = 0;
    double xh = 1.0;
    wetted_part(in.hydro, sh, xh);
    if (sh == 0) return none();
    // The waterline extrapolation of the nodal loads, q' = A q.
    std::array<double, 4> A{1.0, 0.0, 0.0, 1.0};
    if (ISURF != 4 && sh == 1) A = {1.0, 0.0, 1.0 - 1.0 / xh, 1.0 / xh};
    if (ISURF != 4 && sh == -1) A = {1.0 / (1.0 - xh), -xh / (1.0 - xh), 0.0, 1.0};
    const ConsistentWeights w = consistent_weights(sh, xh);
    // The weights of the linear shape functions serve every direction of a
    // bar and the axial one of a beam, the cubic ones a beam's transverse
    // directions: each set is formed once.
    const std::array<double, 4> linear{w.lin[0] * L / 6.0, w.lin[1] * L / 6.0,
                                       w.lin[2] * L / 6.0, w.lin[3] * L / 6.0};
    std::array<double, 4> cubic = linear;
    if (in.kind == kElementBeam) {
      cubic = {w.P[0] * L / 60.0, w.P[4] * L / 60.0, w.P[2] * L / 60.0, w.P[6] * L / 60.0};
    }
    for (int k = 0; k < 3; ++k) {
      const std::array<double, 4>& B = k > 0 ? cubic : linear;
      for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) C[k][2 * a + b] = B[2 * a] * A[b] + B[2 * a + 1] * A[2 + b];
      }
    }
  }
  // A beam's rotations take no part.
  if (d != 3) none();
  const std::array<double, 12> e = kinematics_in_element_axes(in);
  std::array<std::array<double, 9>, 2> J;
  drag_derivative(in, &e[0], J[0]);
  drag_derivative(in, &e[3], J[1]);
  // T in local storage, and the translations' 6 x 6 block formed there
  // before it goes into D.
  std::array<double, 9> T;
  std::copy(in.T.begin(), in.T.begin() + 9, T.begin());
  std::array<double, 36> Dt;
  for (int b = 0; b < 2; ++b) {
    // J T, then the block of node pair (a, b) in global axes: T^T diag(C) J T.
    std::array<double, 9> JT;
    for (int q = 0; q < 3; ++q) {
      for (int k = 0; k < 3; ++k) {
        JT[k + 3 * q] = J[b][k] * T[3 * q] + J[b][k + 3] * T[1 + 3 * q] +
                        J[b][k + 6] * T[2 + 3 * q];
      }
    }
    for (int a = 0; a < 2; ++a) {
      const double w0 = C[0][2 * a + b], w1 = C[1][2 * a + b], w2 = C[2][2 * a + b];
      for (int q = 0; q < 3; ++q) {
        const double r0 = w0 * JT[3 * q], r1 = w1 * JT[1 + 3 * q], r2 = w2 * JT[2 + 3 * q];
        for (int p = 0; p < 3; ++p) {
          Dt[(3 * a + p) + 6 * (3 * b + q)] =
              T[3 * p] * r0 + T[1 + 3 * p] * r1 + T[2 + 3 * p] * r2;
        }
      }
    }
  }
  // The system matrix is symmetric: the symmetric part of the derivative,
  // over the translations of both nodes.
  for (int j = 1; j < 6; ++j) {
    for (int i = 0; i < j; ++i) {
      const double m = 0.5 * (Dt[i + 6 * j] + Dt[j + 6 * i]);
      Dt[i + 6 * j] = Dt[j + 6 * i] = m;
    }
  }
  // The translations of a bar are its dofs: the block is its matrix.
  if (d == 3) {
    std::copy(Dt.begin(), Dt.end(), D.begin());
    return;
  }
  for (int b = 0; b < 2; ++b) {
    for (int q = 0; q < 3; ++q) {
      for (int a = 0; a < 2; ++a) {
        for (int p = 0; p < 3; ++p) {
          D[(a * d + p) + n * (b * d + q)] = Dt[(3 * a + p) + 6 * (3 * b + q)];
        }
      }
    }
  }
}

void CONLOD(int IGRAV, int IHYD, int IWET, int IAXES, int IEND, const ElementLoadInput& in,
            float mass, float volume, float subweight, std::span<const float> added,
            std::span<const float> drag, std::span<double> G, std::span<double> H, int /*unit*/,
            int& IERR) {
  IERR = 0;
  const int nb = IEND == 1 ? 0 : 6;
  if (IGRAV != 0) {
    if (IGRAV == 1) clear(G, 12);
    G[nb + 2] -= IWET != 0 ? static_cast<double>(subweight) : static_cast<double>(mass) * in.g;
  }
  if (IHYD == 0) return;
  if (IHYD == 1) clear(H, 12);
  if (IWET == 0) return;
  std::array<double, 12> v = end_kinematics(in);
  if (IAXES == 2) TVEC12(v, in.T);
  const double* u = IEND == 1 ? &v[0] : &v[3];
  const double* a = IEND == 1 ? &v[6] : &v[9];
  // The body record layout of add_body_load: volume at 2, drag at 6-8,
  // added mass at 9-11.
  std::array<float, 21> r{};
  r[1] = volume;
  for (int i = 0; i < 3; ++i) {
    r[5 + i] = drag[i];
    r[8 + i] = added[i];
  }
  std::array<double, 12> loc{};
  add_body_load(r, in.rho, in.s, u, a, &loc[nb]);
  if (IAXES == 2) TTVC12(loc, in.T);
  for (int i = 0; i < 12; ++i) H[i] += loc[i];
}

void EFFELM(int ISKIP, int IDAMPA, int IDAMPB, int ICONS, int METHOD, std::span<const double> K,
            std::span<const double> M, std::span<const double> C, std::span<const double> U1,
            std::span<const double> U2, std::span<const double> V1, std::span<const double> V2,
            std::span<const double> A1, std::span<const double> A2, int N1, int N2,
            std::span<double> EV, int /*unit*/, int& IERR) {
  IERR = 0;
  if (ISKIP != 0) return;
  const int n = N1 + N2;
  const int m = std::min(N1, N2);
  std::array<double, 12> u{}, v{}, a{};
  for (int i = 0; i < m; ++i) {
    // Method 2 has no displacement term; its callers may hand positions of
    // three values for six-dof ends.
    if (METHOD == 1) {
      u[i] = U1[i];
      u[N1 + i] = U2[i];
    }
    v[i] = V1[i];
    v[N1 + i] = V2[i];
    a[i] = A1[i];
    a[N1 + i] = A2[i];
  }
  double cu, cv, ca, mu, mv, ma, sign;
  if (METHOD == 1) {
    cu = K[0], cv = K[4], ca = K[5], mu = K[1], mv = K[2], ma = K[3], sign = 1.0;
  } else if (METHOD == 2) {
    cu = 0.0, cv = K[4] + 1.0, ca = K[5], mu = 0.0, mv = K[2], ma = K[3] + 1.0, sign = -1.0;
  } else {
    return;
  }
  // The sums in local storage, in the order of the columns: EV and the
  // matrices are spans the compiler cannot tell apart.
  std::array<double, 12> w{}, ev{};
  std::copy(EV.begin(), EV.begin() + n, ev.begin());
  if (IDAMPA != 0 || IDAMPB != 0) {
    for (int i = 0; i < n; ++i) w[i] = sign * (cu * u[i] + cv * v[i] + ca * a[i]);
    add_element_matrix_times(C.data(), w.data(), n, ev.data());
  }
  for (int i = 0; i < n; ++i) w[i] = mu * u[i] + mv * v[i] + ma * a[i];
  if (ICONS == 1) {
    for (int i = 0; i < n; ++i) w[i] *= sign;
    add_element_matrix_times(M.data(), w.data(), n, ev.data());
  } else {
    for (int i = 0; i < n; ++i) ev[i] += sign * M[i] * w[i];
  }
  std::copy(ev.begin(), ev.begin() + n, EV.begin());
}

void DAMART(int NEL, int NDAMP, int NSKEW, const AssemblyTables& tab,
            std::span<const std::int32_t> IPOS, std::span<const double> K,
            std::span<const double> U, std::span<const double> V, std::span<const double> A,
            std::span<const double> DAMP, std::span<const std::int32_t> MARK,
            std::span<const double> AXES, std::span<double> E, int unit, int& IERR) {
  IERR = 0;
  std::array<double, 18> w{}, r{};
  std::array<std::int32_t, 18> work{};
  std::array<double, 1> no_matrix{};
  for (int j = 1; j <= NDAMP; ++j) {
    const int iel = NEL + j;
    const int first = tab.MPMNPC[iel - 1];
    std::array<int, 3> node{};
    for (int k = 0; k < 3; ++k) {
      node[k] = tab.MNPC[first - 1 + k];
      const int p = IPOS[node[k] - 1];
      for (int i = 0; i < 6; ++i) {
        w[6 * k + i] = K[0] * U[p - 1 + i] + K[4] * V[p - 1 + i] + K[5] * A[p - 1 + i];
      }
    }
    const std::span<const double> c = DAMP.subspan(static_cast<std::size_t>(j - 1) * 324, 324);
    r.fill(0.0);
    for (int col = 0; col < 18; ++col) {
      for (int i = 0; i < 18; ++i) r[i] += c[i + 18 * col] * w[col];
    }
    if (NSKEW > 0) ADELMS(2, 0, 18, node[0], node[1], node[2], MARK, AXES, r, no_matrix);
    ADDEV7(r, tab.TCEQ, tab.MPAR, tab.MADOF, tab.MEQN, tab.MPMNPC, tab.MNPC, tab.MPMCEQ, tab.MCEQ,
           iel, 18, unit, E, work, IERR);
    if (IERR < 0) {
      ERRRTN("DAMART", 7000, unit, IERR);
      if (unit > 0) unit_write(unit, "DETECTED FOR ELEMENT " + fmt_i(iel, 3));
      return;
    }
  }
}

}  // namespace tendra
