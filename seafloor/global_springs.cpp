#include "seafloor/global_springs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.h"
#include "base/error_stack.h"
#include "base/interpolation.h"
#include "fem/kernels/line_tools.h"
#include "linalg/assembly.h"
#include "seafloor/seafloor_geometry.h"

namespace tendra {

namespace {

// Element matrices of one spring, in module storage.
std::array<double, 144> g_ek, g_ec;
std::array<double, 12> g_ev;

// Force f and tangent k of the spring at displacement x.
void spring_law(int NP, std::span<const double> FIRST, std::span<const double> SECOND, double x,
                double& f, double& k, int unit, int& IERR) {
  if (NP == 1) {
    k = FIRST[0];
    f = k * x;
    return;
  }
  LINT1(SECOND, FIRST, NP, NP, x, f, k, unit, IERR);
}

// Direction cosines from rotations a about x, b about y and g about z.
void rotation(double a, double b, double g, std::span<double> R) {
  const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
  const double cg = std::cos(g), sg = std::sin(g);
  const double rows[3][3] = {{cb * cg, ca * sg + sa * sb * cg, sa * sg - ca * sb * cg},
                             {-cb * sg, ca * cg - sa * sb * sg, sa * cg + ca * sb * sg},
                             {sb, -sa * cb, ca * cb}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) R[i + 3 * j] = rows[i][j];
  }
}

}  // namespace

void ADSPRI(int LOAD, int ISTIFF, int KIND, int ISTORE, int N, int ICODE, int NP, int IEND,
            double P1, double P2, std::span<const double> FIRST, std::span<const double> SECOND,
            double D, double E, std::span<const double> VEL, std::span<const double> ACC,
            std::span<const double> TIP, std::span<double> EK, std::span<double> EV,
            std::span<double> EC, int IEL, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF, int unit,
            int& IERR) {
  IERR = 0;
  std::fill(EV.begin(), EV.begin() + N, 0.0);
  std::fill(EK.begin(), EK.begin() + N * N, 0.0);
  std::fill(EC.begin(), EC.begin() + N * N, 0.0);
  const int m = N / 2;
  const int shift = IEND == 2 ? m : 0;
  const int node = MNPC[MPMNPC[IEL - 1] + IEND - 2];
  const int q = MADOF[node - 1];
  const auto vel = [&](int i) { return VEL[q + i - 2]; };
  const auto acc = [&](int i) { return ACC[q + i - 2]; };
  const double a1 = TIP[0], r5 = TIP[4], r6 = TIP[5];
  const auto at = [&](std::span<double> M, int i, int j) -> double& {
    return M[(i - 1) + N * (j - 1)];
  };

  int ci = 0, cj = 0;  // the pair's components
  if (ICODE == 12) {
    ci = 1, cj = 2;
  } else if (ICODE == 13) {
    ci = 1, cj = 3;
  } else if (ICODE == 23) {
    ci = 2, cj = 3;
  } else if (ICODE < 1 || ICODE > std::min(6, m)) {
    IERR = -1;
    ERRRTN("ADSPRI", 7000, unit, IERR);
    return;
  }

  if (ci == 0) {
    const int I = ICODE + shift;
    double f = 0.0, k = 0.0;
    spring_law(NP, FIRST, SECOND, D, f, k, unit, IERR);
    if (IERR < 0) {
      ERRRTN("ADSPRI", 7000, unit, IERR);
      return;
    }
    double ke = k, fe = f, c = 0.0;
    if (KIND > 0) {
      c = P1 + P2 * k;
      ke = k + a1 * c;
      if (LOAD == 2) {
        const double v = vel(ICODE);
        fe = f + c * v;
        if (KIND == 2 && ISTORE == 0) fe -= c * ((1.0 + r5) * v + r6 * acc(ICODE));
      }
    }
    if (ISTIFF == 1) {
      at(EK, I, I) = ke;
      if (KIND == 1) at(EC, I, I) = c;
    }
    if (LOAD == 2) EV[I - 1] = -fe;
    return;
  }

  // Pair: turn the in-plane displacement onto the first component, apply the
  // spring radially and turn the force back.
  std::array<double, 3> disp{};
  disp[ci - 1] = D;
  disp[cj - 1] = E;
  std::array<double, 9> R{};
  if (ICODE == 12) {
    rotation(0.0, 0.0, DATN2S(E, D), R);
  } else if (ICODE == 13) {
    rotation(0.0, DATN2S(-E, D), 0.0, R);
  } else {
    rotation(DATN2S(E, D), 0.0, 0.0, R);
  }
  TRVEC3(disp, R);
  const double r = disp[ci - 1];
  double f = 0.0, k = 0.0;
  spring_law(NP, FIRST, SECOND, r, f, k, unit, IERR);
  if (IERR < 0) {
    ERRRTN("ADSPRI", 7000, unit, IERR);
    return;
  }
  std::array<double, 3> force{};
  force[ci - 1] = f;
  TTVEC3(force, R);
  const int comp[2] = {ci, cj};
  double fe[2] = {force[ci - 1], force[cj - 1]};
  double ke = k, c = 0.0;
  if (KIND > 0) {
    c = P1 + P2 * k;
    ke = k + a1 * c;
    if (LOAD == 2) {
      for (int t = 0; t < 2; ++t) {
        const double v = vel(comp[t]);
        fe[t] += c * v;
        if (KIND == 2 && ISTORE == 0) fe[t] -= c * ((1.0 + r5) * v + r6 * acc(comp[t]));
      }
    }
  }
  for (int t = 0; t < 2; ++t) {
    const int I = comp[t] + shift;
    if (ISTIFF == 1) {
      at(EK, I, I) = ke;
      if (KIND == 1) at(EC, I, I) += c;
    }
    if (LOAD == 2) EV[I - 1] = -fe[t];
  }
}

void ADM_ADSPRI(int LOAD, int ISTIFF, int KIND, int ISTORE, int WORD5, int ISOLVR, int NSPR,
                std::span<const double> TIP, const SeafloorAssembly& as,
                std::span<const double> VEL, std::span<const double> ACC,
                std::span<double> DAMP, int W, std::span<const std::int32_t> ISPRIN,
                std::span<const double> RSPRIN, int unit, int& IERR) {
  IERR = 0;
  for (int s = 0; s < NSPR; ++s) {
    const std::int32_t* rec = &ISPRIN[6 * static_cast<std::size_t>(s)];
    const int iel = rec[0], iend = rec[1], code = rec[2], m = rec[3], p = rec[4], np = rec[5];
    const int n = 2 * m;
    const std::size_t b = static_cast<std::size_t>(p - 1);
    int status = 0;
    // The damping store holds W values per element; a larger matrix would
    // run into the next element's values.
    if (KIND == 1 && n * n > W) status = -1;
    if (status == 0) {
      const std::span<const double> first =
          RSPRIN.subspan(b + 2, static_cast<std::size_t>(std::max(np, 0)));
      const std::span<const double> second =
          RSPRIN.subspan(b + 2 + std::max(np, 0), static_cast<std::size_t>(std::max(np, 0)));
      const std::size_t t = b + 2 + 2 * static_cast<std::size_t>(std::max(np, 0));
      ADSPRI(LOAD, ISTIFF, KIND, ISTORE, n, code, np, iend, RSPRIN[b], RSPRIN[b + 1], first,
             second, RSPRIN[t], RSPRIN[t + 1], VEL, ACC, TIP, g_ek, g_ev, g_ec, iel, as.MNPC,
             as.MPMNPC, as.MADOF, unit, status);
    }
    if (status == 0) {
      MADDEM(ISOLVR, g_ek, as.TCEQ, as.MPAR, as.MADOF, as.MEQN, as.MPMNPC, as.MNPC, as.MPMCEQ,
             as.MCEQ, as.MSTRUC, iel, n, unit, seafloor_rhs_option(WORD5, KIND, as.MPAR), as.SM,
             as.RHS, status);
    }
    if (status == 0) {
      ADDEV7(g_ev, as.TCEQ, as.MPAR, as.MADOF, as.MEQN, as.MPMNPC, as.MNPC, as.MPMCEQ, as.MCEQ,
             iel, n, unit, as.RHS, as.IWORK, status);
    }
    if (status < 0) {
      IERR = -1;
      ERRRTN("ADM_ADSPRI", 7000, unit, IERR);
      return;
    }
    if (KIND == 1) {
      const std::size_t d0 = static_cast<std::size_t>(iel - 1) * W;
      for (int i = 0; i < n * n; ++i) DAMP[d0 + i] += g_ec[i];
    }
  }
}

}  // namespace tendra
