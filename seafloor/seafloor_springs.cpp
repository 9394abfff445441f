/*
 * Turns the penetration and horizontal drift of a line element's two end nodes into lumped spring
 * stiffness, nodal loads and a 66-word result record, then adds stiffness and load to the system.
 * The element arrays are built in global axes at 6 or 12 dofs, go through ADELMS when there are
 * skew boundaries and through an expansion when a bar sits on wider nodes, and reach MADDEM before
 * ADDEV7. Stick/slip state is read from the caller's arrays, worked on in local copies and written
 * back on a storing call; only a first contact is recorded at once.
 */
#include "seafloor/seafloor_springs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/element_expansion.h"
#include "linalg/assembly.h"
#include "seafloor/seafloor_geometry.h"

namespace tendra {

namespace {

// Work matrices of BOTTOM, in module storage as the element loop expects.
std::array<double, 144> g_k;
// BOTTOM clears and refills both arrays for each element it assembles, so nothing carries over
// between elements, but two calls must not overlap in time.
std::array<double, 12> g_f;

}  // namespace

int seafloor_rhs_option(int word5, int kind, std::span<const std::int32_t> MPAR) {
  if (word5 != 1) return 0;
  return (kind == 1 || kind == 4) ? MPAR[8] : 1;
}

void BOTTOM(const SeafloorSwitches& sw, int ISOLVR, int NSKEW, int IEL, int IELTYP,
            const SpringSeafloor& sf, int N1, int N2, int NNODIS, const SeafloorAssembly& as,
            std::span<std::int32_t> ISTATE, std::span<const double> COORD,
            std::span<const double> CUR, std::span<const double> PREV, std::span<float> RSTATE,
            std::span<const std::int32_t> MARK, std::span<const double> AXES,
            std::span<double> RESULT, int unit, int& IERR) {
  IERR = 0;
  const std::size_t r0 = static_cast<std::size_t>(IEL - 1) * 66;
  // Cleared ahead of the early returns, so an element that has lifted off reports zeros and not
  // its last contact.
  std::fill(RESULT.begin() + r0, RESULT.begin() + r0 + 66, 0.0);

  const int nodes[2] = {N1, N2};
  const double* c[2] = {&COORD[3 * static_cast<std::size_t>(N1 - 1)],
                        &COORD[3 * static_cast<std::size_t>(N2 - 1)]};
  const double z1 = c[0][2], z2 = c[1][2];
  // Height above which mode 1 drops the element: w - b = 500 with kv = 100000 puts zs 0.005 above
  // ZBOT.
  const double zs = sf.ZBOT + (sf.w - sf.b) / sf.kv;
  if (sw.mode == 0 && z1 >= sf.ZBOT && z2 >= sf.ZBOT) return;
  if (sw.mode == 1 && z1 >= zs && z2 >= zs) return;

  const double dx = c[1][0] - c[0][0];
  const double dy = c[1][1] - c[0][1];
  const double dz = c[1][2] - c[0][2];
  const double L = std::sqrt(dx * dx + dy * dy + dz * dz);
  const double Lh = std::sqrt(dx * dx + dy * dy);
  // The friction part divides by Lh, so a vertical or zero-length element gets no seafloor
  // contribution at all.
  if (L <= 0.0 || Lh <= 0.0) return;
  const double Lspring = sf.L0 > 0.0 ? sf.L0 : L;

  if (IELTYP != 1 && IELTYP != 2) {
    ZERK12(g_k);
    ZERV12(g_f);
    IERR = -2;
    ERRRTN("BOTTOM", 7001, unit, IERR);
    return;
  }
  const int n = IELTYP == 1 ? 6 : 12;
  // A bar on 3-dof nodes adds its 6 x 6 alone; any other element may be
  // added at the widened size of its nodes.
  std::fill(g_k.begin(), g_k.begin() + (IELTYP == 1 && NNODIS == 3 ? 36 : 144), 0.0);
  ZERV12(g_f);
  const bool stiff = sw.stiffness == 1;
  const bool load = sw.load == 2;

  for (int k = 0; k < 2; ++k) {
    const int node = nodes[k];
    const int row0 = IELTYP == 1 ? 3 * k : 6 * k;  // 0-based row of the node's x
    const auto is_free = [&](int d) {
      // MADOF and d both count from 1, hence the 2: a node starting at dof 7 has its z at index 7
      // + 3 - 2 = 8. A dof without a positive equation number receives neither stiffness nor load.
      return as.MEQN[as.MADOF[node - 1] + d - 2] > 0;
    };
    const bool fx = is_free(1), fy = is_free(2), fz = is_free(3);
    // Stored by columns with leading dimension n: for node 2 of a bar, row0 is 3 and K(2, 2) is
    // word 5 + 6 * 5 = 35, the last of the 36.
    const auto K = [&](int i, int j) -> double& { return g_k[row0 + i + n * (row0 + j)]; };
    double* res = &RESULT[r0 + 33 * k];  // res[w - 1] is result word w
    const double zk = c[k][2];

    if (zk < sf.ZBOT) {
      // Half the stress-free length carries the node: lumped on the current
      // length the force would also change with the stretch and the turn of
      // the element, which the spring matrix does not hold.
      const double p = sf.ZBOT - zk;
      // With kv = 1000, p = 0.02 and Lspring = 10 the node carries N = 100, while res[27] holds
      // the force per length, 20.
      const double N = sf.kv * 0.5 * p * Lspring;
      if (stiff && fz) K(2, 2) = sf.kv * 0.5 * Lspring;
      if (load && fz) g_f[row0 + 2] = N;
      res[9] = p;
      if (stiff && fz) res[18] = sf.kv;
      if (load) res[27] = sf.kv * p;

      if (sw.LFRIC != 0) {
        std::int32_t* st = &ISTATE[2 * k];
        float* rs = &RSTATE[2 * k];
        double du = 0.0, dv = 0.0;
        // First contact starts both directions sticking at zero displacement, so this call gives
        // no friction force. The caller's state is set here whatever sw.store says.
        if (st[0] == 0) {
          st[0] = st[1] = 1;
          rs[0] = rs[1] = 0.0f;
        } else {
          const std::size_t q = static_cast<std::size_t>(node - 1) * NNODIS;
          const double ddx = CUR[q] - PREV[q];
          const double ddy = CUR[q + 1] - PREV[q + 1];
          du = (ddx * dx + ddy * dy) / Lh;
          dv = (ddy * dx - ddx * dy) / Lh;
        }
        // Local copies let repeated non-storing calls start from the same stored state; otherwise
        // each would add its increment again.
        int state[2] = {st[0], st[1]};
        double disp[2] = {rs[0] + du, rs[1] + dv};
        const double inc[2] = {du, dv};
        const double stf[2] = {sf.ka, sf.kl};
        const double mu[2] = {sf.mua, sf.mul};
        for (int d = 0; d < 2; ++d) {
          const double us = rs[d];
          if (state[d] == 2 && inc[d] * us < 0.0) {
            // A slipping spring whose increment opposes its displacement sticks again, starting
            // from the slip limit ul. With mu * N = 50 and stf * 0.5 * Lh = 5000, ul is 0.01; a
            // stored 0.04 and an increment of -0.002 give 0.008, hence a force of 40.
            const double ul = mu[d] * N / (stf[d] * 0.5 * Lh);
            state[d] = 1;
            disp[d] = us >= 0.0 ? inc[d] + ul : inc[d] - ul;
          } else if (state[d] == 1) {
            if (mu[d] * N < std::fabs(disp[d]) * stf[d] * 0.5 * Lh) state[d] = 2;
          } else if (state[d] != 2) {
            IERR = -1;
            ERRRTN("BOTTOM", 7000, unit, IERR);
            return;
          }
        }
        const double u = disp[0], v = disp[1];
        // Axial direction (dx, dy)/Lh.
        if (state[0] == 1) {
          if (stiff) {
            // The nodal spring ka * Lh / 2 turned into global axes: (ka * Lh / 2) * (dx / Lh)^2
            // leaves one Lh below the line.
            if (fx) K(0, 0) += sf.ka * 0.5 * dx * dx / Lh;
            if (fy) K(1, 1) += sf.ka * 0.5 * dy * dy / Lh;
            if (fx && fy) {
              K(0, 1) += sf.ka * 0.5 * dx * dy / Lh;
              K(1, 0) += sf.ka * 0.5 * dx * dy / Lh;
            }
            res[12] = sf.ka;
          }
          if (load) {
            if (fx) g_f[row0] += -0.5 * sf.ka * u * dx;
            if (fy) g_f[row0 + 1] += -0.5 * sf.ka * u * dy;
            res[21] = -sf.ka * u;
          }
        } else if (load) {
          // A slipping node gets the constant force mu * N against its displacement and no
          // stiffness.
          const double s = u <= 0.0 ? 1.0 : -1.0;
          if (fx) g_f[row0] += s * sf.mua * N * dx / Lh;
          if (fy) g_f[row0 + 1] += s * sf.mua * N * dy / Lh;
          res[21] = 2.0 * s * sf.mua * N / Lh;
        }
        // Lateral direction (-dy, dx)/Lh.
        if (state[1] == 1) {
          if (stiff) {
            if (fx) K(0, 0) += sf.kl * 0.5 * dy * dy / Lh;
            if (fy) K(1, 1) += sf.kl * 0.5 * dx * dx / Lh;
            if (fx && fy) {
              K(0, 1) += -sf.kl * 0.5 * dx * dy / Lh;
              K(1, 0) += -sf.kl * 0.5 * dx * dy / Lh;
            }
            res[15] = sf.kl;
          }
          if (load) {
            if (fx) g_f[row0] += 0.5 * sf.kl * v * dy;
            if (fy) g_f[row0 + 1] -= 0.5 * sf.kl * v * dx;
            res[24] = -sf.kl * v;
          }
        } else if (load) {
          const double s = v <= 0.0 ? 1.0 : -1.0;
          if (fx) g_f[row0] -= s * sf.mul * N * dy / Lh;
          if (fy) g_f[row0 + 1] += s * sf.mul * N * dx / Lh;
          res[24] = 2.0 * s * sf.mul * N / Lh;
        }
        res[1] = state[0];
        res[2] = state[1];
        res[3] = u;
        res[6] = v;
        if (sw.store == 0) {
          st[0] = state[0];
          st[1] = state[1];
          rs[0] = static_cast<float>(u);
          rs[1] = static_cast<float>(v);
        }
      }
    }
    // The activation mode holds a node just above the seafloor with a stiff
    // spring; a node in contact keeps the stiffness of its spring, which is
    // the derivative of the force it gets.
    if (sw.mode == 1 && zk >= sf.ZBOT && zk < zs && stiff && fz) K(2, 2) = sf.kv * 5.0 * L;
  }

  int nexp = n;
  if (NSKEW > 0) {
    ADELMS(stiff ? 1 : 2, sw.stiffness, n, N1, N2, 0, MARK, AXES, g_f, g_k);
  }
  if (NNODIS != 3 && IELTYP == 1) {
    const int nd1 = as.MADOF[N1] - as.MADOF[N1 - 1];
    const int nd2 = as.MADOF[N2] - as.MADOF[N2 - 1];
    if (nd1 != 3 || nd2 != 3) {
      // One end with 6 dofs and the other with 3 give nexp = 9; assembly must then use nexp, not
      // n.
      nexp = 6 + (nd1 == 6 ? 3 : 0) + (nd2 == 6 ? 3 : 0);
      int status = 0;
      ELEXPA(1, sw.stiffness, nd1, nd2, nexp, g_k, g_f, unit, status);
      if (status < 0) {
        IERR = -3;
        ERRRTN("BOTTOM", 7002, unit, IERR);
        return;
      }
    }
  }
  int status = 0;
  MADDEM(ISOLVR, g_k, as.TCEQ, as.MPAR, as.MADOF, as.MEQN, as.MPMNPC, as.MNPC, as.MPMCEQ, as.MCEQ,
         as.MSTRUC, IEL, nexp, unit, seafloor_rhs_option(sw.word5, sw.kind, as.MPAR), as.SM, as.RHS,
         status);
  if (status == 0) {
    ADDEV7(g_f, as.TCEQ, as.MPAR, as.MADOF, as.MEQN, as.MPMNPC, as.MNPC, as.MPMCEQ, as.MCEQ, IEL,
           nexp, unit, as.RHS, as.IWORK, status);
  }
  if (status < 0) {
    IERR = -3;
    ERRRTN("BOTTOM", 7002, unit, IERR);
  }
}

}  // namespace tendra
