#include "environment/prestochastic/kinematics_points.h"

#include <cmath>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/one_based.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

int nint(float v) { return static_cast<int>(std::lround(v)); }

// Nodes of line ILIN in order: first end of the first element, the first
// ends of the following elements, second end of the last element.
std::vector<int> line_nodes(const KinematicsModel& M, int ILIN) {
  const f1view<const std::int32_t> linfem(M.LINFEM, 2), list(M.L), pointer(M.P);
  const int first = linfem(1, ILIN), last = linfem(2, ILIN);
  std::vector<int> nodes;
  if (first < 1 || last < first) return nodes;
  for (int e = first; e <= last; ++e) nodes.push_back(list(pointer(e)));
  nodes.push_back(list(pointer(last) + 1));
  return nodes;
}

// A node step of 0 or less marks no interior node of its zone.
bool on_step(int i, int step) { return step > 0 && i % step == 0; }

void write3(int unit, std::string_view text) { unit_write(unit, Line().X(3).A(text).str()); }
void write7(int unit, std::string_view text) { unit_write(unit, Line().X(7).A(text).str()); }

}  // namespace

void MRKKIN(int ILIN, int MODE, std::span<const float> LIM, std::span<const int> STP, int NLIM,
            const KinematicsModel& M, std::span<std::int32_t> NODTAB) {
  const std::vector<int> nodes = line_nodes(M, ILIN);
  if (nodes.empty()) return;
  const bool zoned = MODE % 2 != 0;
  const f1view<std::int32_t> tab(NODTAB, M.NNODE);
  const float top = LIM[0], bottom = LIM[sz(NLIM - 1)];
  auto z_of = [&](int node) { return static_cast<float>(M.XYZ[sz(3 * (node - 1) + 2)]); };
  auto end_node = [&](int node) {
    const float z = z_of(node);
    if (!zoned || (bottom <= z && z <= top)) tab(node, 1) = 1;
  };
  end_node(nodes.front());
  const int n = static_cast<int>(nodes.size());
  for (int i = 1; i < n - 1; ++i) {
    const int node = nodes[sz(i)];
    if (!zoned) {
      tab(node, 1) = on_step(i, STP[0]) ? 1 : -1;
      continue;
    }
    const int j = TABLOC(LIM, NLIM, z_of(node));
    tab(node, 1) = (j >= 1 && j <= NLIM - 1) ? (on_step(i, STP[sz(j - 1)]) ? 1 : -1) : 0;
  }
  end_node(nodes.back());
  if (!zoned || n < 3) return;
  if (tab(nodes.front(), 1) == 0)
    for (int i = 1; i < n - 1; ++i)
      if (tab(nodes[sz(i)], 1) == -1) {
        tab(nodes[sz(i)], 1) = 1;
        break;
      }
  if (tab(nodes.back(), 1) == 0)
    for (int i = n - 2; i >= 1; --i)
      if (tab(nodes[sz(i)], 1) == -1) {
        tab(nodes[sz(i)], 1) = 1;
        break;
      }
}

void PREKIN(std::span<const std::int32_t> KINI, std::span<const float> KINR,
            std::span<const float> PSPEC, std::span<const std::int32_t> IDIR, int NTF,
            std::span<const std::complex<float>> FOUCOMW,
            std::span<const std::complex<float>> FOUCOMS, int NDW, int NFW, int NDS, int NFS,
            float& SIGMA, std::span<std::int32_t> IPIRR, const KinematicsModel& M,
            std::span<double> XKP, std::span<std::int32_t> NODTAB, std::span<std::int32_t> NODKP,
            int& NKP, int NWF, float DEPTH, std::span<std::int32_t> IPREF,
            std::span<std::int32_t> IREFL, int E, int NSPEC, std::span<std::int32_t> IWORK,
            int LUNIT, int& IERR) {
  IERR = 0;
  NKP = 0;
  const int NNODE = M.NNODE;
  std::fill(NODTAB.begin(), NODTAB.begin() + 4 * NNODE, 0);
  const f1view<std::int32_t> tab(NODTAB, NNODE);
  double sum = 0.0;
  for (int i = 0; i < NDW * NFW; ++i) sum += std::norm(std::complex<double>(FOUCOMW[sz(i)]));
  if (NFS >= 1)
    for (int i = 0; i < NDS * NFS; ++i) sum += std::norm(std::complex<double>(FOUCOMS[sz(i)]));
  SIGMA = static_cast<float>(std::sqrt(2.0 * sum / NWF));

  const int ICOSIM = KINI[1], KINOFF = KINI[2];
  if (ICOSIM < 0 || ICOSIM > 4) {
    IERR = -1;
    ERRRTN("PREKIN", 7020, LUNIT, IERR);
    return;
  }
  float zlower = KINR[1], zupper = KINR[2];
  if (zlower >= 9999998.0f) zlower = -DEPTH;
  if (zupper <= -9999998.0f) zupper = 4.0f * SIGMA;
  const int s = nint(KINR[0]), S = std::abs(s);
  float lim[5] = {zupper, zlower, zlower, zlower, zlower};
  int stp[4] = {S, S, S, S};
  int nlim = 2;
  if (s < 0) {
    const float z1 = std::min(zupper - 0.25f * std::fabs(zupper - zlower), -2.0f * SIGMA);
    if (z1 > zlower) {
      const float d = std::fabs(z1 - zlower) / 3.0f;
      lim[1] = z1;
      lim[2] = z1 - d;
      lim[3] = lim[2] - d;
      stp[1] = 2 * S;
      stp[2] = 4 * S;
      stp[3] = 8 * S;
      nlim = 5;
    }
  }
  const int width = 6 + E;
  auto spec = [&](int k, int f) { return PSPEC[sz(width * (k - 1) + f - 1)]; };
  for (int k = 1; k <= NSPEC; ++k) {
    if (nint(spec(k, 1)) > M.NLIN) {
      IERR = -1;
      ERRRTN("PREKIN", 7000, LUNIT, IERR);
      unit_write_empty(LUNIT, 2);
      unit_write(LUNIT, Line()
                            .X(7)
                            .A("KINEMATIC POINTS SPECIFIED WITHIN NONE")
                            .A("-EXISTENT LINE NO:")
                            .I(nint(spec(k, 1)), 8)
                            .str());
      return;
    }
  }
  for (int line = 1; line <= M.NLIN; ++line) {
    int found = 0;
    for (int k = 1; k <= NSPEC && found == 0; ++k)
      if (nint(spec(k, 1)) == line && nint(spec(k, 2)) != 3) found = k;
    if (found != 0) {
      const int t = nint(spec(found, 3));
      const int step[4] = {t, t, t, t};
      if (t > 0) MRKKIN(line, 0, lim, step, nlim, M, NODTAB);
    } else if (KINOFF == 0) {
      MRKKIN(line, -1, lim, stp, nlim, M, NODTAB);
    }
  }
  int K = 1, Q = 1;
  for (int k = 1; k <= NSPEC; ++k) {
    if (nint(spec(k, 2)) != 3) continue;
    const int ilin = nint(spec(k, 1)), iseg = nint(spec(k, 3)), iloc = nint(spec(k, 4));
    const int node = IELFEM(ilin, iseg, iloc, M.ICTL, M.LINFEM, M.IASEDA, M.IASNC, M.L, M.P, 1,
                            LUNIT);
    if (node < 1) {
      IERR = -10;
      ERRRTN("PREKIN", 7010, LUNIT, IERR);
      return;
    }
    if (tab(node, 3) != 0) {
      IERR = -11;
      ERRRTN("PREKIN", 7100, LUNIT, IERR);
      write7(LUNIT, "Multiple specification of diffracted wave at node:");
      unit_write(LUNIT, Line().X(7).A("Line number                       ILIN   : ").I(ilin, 6).str());
      unit_write(LUNIT, Line().X(7).A("Local segment number within line  ILSEG  : ").I(iseg, 6).str());
      unit_write(LUNIT, Line().X(7).A("Local node number within segment  ILNODE : ").I(iloc, 6).str());
      return;
    }
    const int ives = nint(spec(k, 5));
    tab(node, 1) = 1;
    if (ives == 0) {
      tab(node, 3) = -1;
      continue;
    }
    const int m = nint(spec(k, 6));
    tab(node, 3) = K;
    IWORK[sz(2 * (K - 1))] = Q;
    IWORK[sz(2 * (K - 1) + 1)] = m;
    for (int i = 1; i <= m; ++i) {
      const int ptnous = nint(spec(k, 6 + i));
      int rec = 0;
      for (int r = 1; r <= NTF && rec == 0; ++r)
        if (IDIR[sz(12 * (r - 1) + 11)] == ives && IDIR[sz(12 * (r - 1) + 10)] == ptnous) rec = r;
      if (rec == 0) {
        write3(LUNIT, "*** ERROR ***");
        write3(LUNIT, " Specified diffracted wave transfer function ");
        write3(LUNIT, " is non-existent:");
        unit_write(LUNIT, Line().X(3).A(" Vessel number (IVES) : ").I(ives, 6).str());
        unit_write(LUNIT, Line().X(3).A(" Point number (PTNOUS): ").I(ptnous, 6).str());
        IERR = -3;
        ERRRTN("PREKIN", 7300, LUNIT, IERR);
        return;
      }
      IREFL[sz(Q - 1)] = rec;
      ++Q;
    }
    ++K;
  }
  // Specified points take over between themselves.
  for (int line = 1; line <= M.NLIN; ++line) {
    const std::vector<int> nodes = line_nodes(M, line);
    if (nodes.size() < 3) continue;
    int c = 0;
    for (int node : nodes) c += tab(node, 3) != 0 ? 1 : 0;
    if (c <= 1) continue;
    int count = tab(nodes.front(), 3) != 0 ? 1 : 0;
    for (std::size_t i = 1; i + 1 < nodes.size() && count < c; ++i) {
      const int node = nodes[i];
      if (tab(node, 3) != 0)
        ++count;
      else if (tab(node, 1) == 1 && count >= 1)
        tab(node, 1) = -1;
    }
  }
  std::vector<int> number(sz(NNODE + 1), 0);
  for (int node = 1; node <= NNODE; ++node)
    if (tab(node, 1) > 0) {
      tab(node, 1) = ++NKP;
      number[sz(node)] = NKP;
    }
  bool any_diffracted = false;
  for (int node = 1; node <= NNODE; ++node) {
    const int p = number[sz(node)];
    if (p == 0) continue;
    NODKP[sz(p - 1)] = node;
    for (int c = 0; c < 3; ++c) XKP[sz(c * NKP + p - 1)] = M.XYZ[sz(3 * (node - 1) + c)];
    if (tab(node, 3) >= 1) {
      IPREF[sz(2 * (p - 1))] = IWORK[sz(2 * (tab(node, 3) - 1))];
      IPREF[sz(2 * (p - 1) + 1)] = IWORK[sz(2 * (tab(node, 3) - 1) + 1)];
      any_diffracted = true;
    } else if (tab(node, 3) == -1) {
      tab(node, 3) = 0;
    }
  }
  for (int line = 1; line <= M.NLIN; ++line) {
    const std::vector<int> nodes = line_nodes(M, line);
    int prev = -1;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const int p = number[sz(nodes[i])];
      if (p == 0) continue;
      tab(nodes[i], 2) = p;
      if (prev >= 0) {
        const int before = number[sz(nodes[sz(prev)])];
        for (std::size_t j = sz(prev) + 1; j < i; ++j) {
          tab(nodes[j], 1) = before;
          tab(nodes[j], 2) = p;
        }
      }
      prev = static_cast<int>(i);
    }
  }
  if (NKP < 1) {
    unit_write_empty(LUNIT, 2);
    write3(LUNIT, " GENERATED INPUT -");
    unit_write_empty(LUNIT, 1);
    unit_write(LUNIT, Line().X(3).A(" Water kinematics computed at ").I(0, 6).A(" FEM nodes").str());
    write3(LUNIT, " Change input so that kinematic nodes are selected");
    unit_write(LUNIT, Line()
                          .X(3)
                          .A(" OR set IRWAV = NONE if wave kinematics may be ")
                          .A("neglected")
                          .str());
    unit_write_empty(LUNIT, 2);
    IERR = -1;
    ERRRTN("PREKIN", 7500, LUNIT, IERR);
    return;
  }
  unit_write_empty(LUNIT, 2);
  write3(LUNIT, " GENERATED INPUT -");
  unit_write_empty(LUNIT, 1);
  unit_write(LUNIT,
             Line().X(3).A(" Water kinematics computed at ").I(NKP, 6).A(" FEM nodes :").str());
  unit_write_empty(LUNIT, 1);
  if (any_diffracted) {
    write3(LUNIT, "  FEM        Global      Global      Global  Diffracted wave");
    write3(LUNIT, " node      X-coord.    Y-coord.    Z-coord.  IVES   PTNOUS . . . . . . . .");
  } else {
    write3(LUNIT, "  FEM        Global      Global      Global");
    write3(LUNIT, " node      X-coord.    Y-coord.    Z-coord.");
  }
  unit_write_empty(LUNIT, 1);
  for (int p = 1; p <= NKP; ++p) {
    Line ln;
    ln.X(3).I(NODKP[sz(p - 1)], 5).X(2);
    for (int c = 0; c < 3; ++c) ln.F(XKP[sz(c * NKP + p - 1)], 12, 3);
    const int first = IPREF[sz(2 * (p - 1))], count = IPREF[sz(2 * (p - 1) + 1)];
    if (any_diffracted && first >= 1) {
      ln.I(IDIR[sz(12 * (IREFL[sz(first - 1)] - 1) + 11)], 6);
      for (int i = 0; i < count; ++i) {
        if (i > 0 && i % 5 == 0) {
          unit_write(LUNIT, ln.str());
          ln.clear();
          ln.X(52);
        }
        ln.I(IDIR[sz(12 * (IREFL[sz(first - 1 + i)] - 1) + 10)], 6);
      }
    }
    unit_write(LUNIT, ln.str());
  }
  IPIRR[16] = NKP;
  IPIRR[18] = ICOSIM;
  IPIRR[20] = NKP;
}

}  // namespace tendra
