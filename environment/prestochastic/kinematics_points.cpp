/*
 * Chooses which nodes of the line model get wave kinematics and ties the nodes between them to
 * their neighbouring points. PREKIN gathers its arguments in one struct, which its steps share
 * together with the four-column node table. Column 1 first holds marks (1 point, -1 skipped, 0
 * unmarked) and later point numbers, column 2 the second point reference, column 3 the
 * diffracted-wave entry. The order is fixed: sea deviation, depth zones, marking, thinning,
 * numbering, linking. Marks must be final before numbering, since the point count sets the column
 * length of the coordinate array.
 */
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
  // A line without elements gives an empty list; otherwise n elements give n + 1 nodes.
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

// Interior nodes are overwritten with 1, -1 (skipped by the step) or 0 (outside the zone). End
// nodes are only raised to 1, so an end shared by several lines keeps the mark another line gave
// it.
void MRKKIN(int ILIN, int MODE, std::span<const float> LIM, std::span<const int> STP, int NLIM,
            const KinematicsModel& M, std::span<std::int32_t> NODTAB) {
  const std::vector<int> nodes = line_nodes(M, ILIN);
  if (nodes.empty()) return;
  // Compared with zero, not one, because -1 % 2 is -1 in C++ and the zoned call passes MODE -1.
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
      // With step 3 on a line of 8 nodes, positions 3 and 6 become points and 1, 2, 4 and 5 get
      // -1, whatever their depth.
      tab(node, 1) = on_step(i, STP[0]) ? 1 : -1;
      continue;
    }
    // Interval j between LIM(j) and LIM(j+1) takes step STP(j); an index outside 1 to NLIM - 1
    // counts as above or below the zone.
    const int j = TABLOC(LIM, NLIM, z_of(node));
    tab(node, 1) = (j >= 1 && j <= NLIM - 1) ? (on_step(i, STP[sz(j - 1)]) ? 1 : -1) : 0;
  }
  end_node(nodes.back());
  if (!zoned || n < 3) return;
  // An end outside the zone bounds nothing, so the first skipped node from that end becomes a
  // point instead: marks 0, -1, -1, 1 turn into 0, 1, -1, 1. An end that another line has already
  // made a point needs no substitute.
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

namespace {

// What the steps of the kinematics point selection share: the arguments,
// the node table, the depth zones and the point numbers of the nodes.
struct KinematicsPointsCall {
  // SIGMA, NKP and IERR are references and the spans view the caller's arrays, so what a step
  // writes reaches the caller of PREKIN directly. The members up to IERR are initialised by
  // position, so their order must match the list in PREKIN.
  std::span<const std::int32_t> KINI;
  std::span<const float> KINR, PSPEC;
  std::span<const std::int32_t> IDIR;
  const int NTF;
  std::span<const std::complex<float>> FOUCOMW, FOUCOMS;
  const int NDW, NFW, NDS, NFS;
  float& SIGMA;
  const KinematicsModel& M;
  std::span<double> XKP;
  std::span<std::int32_t> NODTAB, NODKP;
  int& NKP;
  const int NWF;
  const float DEPTH;
  std::span<std::int32_t> IPREF, IREFL;
  const int E, NSPEC;
  std::span<std::int32_t> IWORK;
  const int LUNIT;
  int& IERR;

  int NNODE = 0;
  f1view<std::int32_t> tab{};
  int ICOSIM = 0, KINOFF = 0;
  // Depth zones from the top down with the node step of each.
  float lim[5] = {0, 0, 0, 0, 0};
  int stp[4] = {0, 0, 0, 0};
  int nlim = 2;
  // Indexed by node number, entry 0 unused. Kept apart from column 1 because linking overwrites
  // that column for nodes between points.
  std::vector<int> number{};  // point number of each node, 0 for none
  bool any_diffracted = false;

  // Word f of kinematics request k (a row of PSPEC).
  float request(int k, int f) const { return PSPEC[sz((6 + E) * (k - 1) + f - 1)]; }
};

// The standard deviation of the sea elevation from the Fourier components
// of wind sea and swell.
void set_sea_elevation_deviation(KinematicsPointsCall& kp) {
  // Squared magnitudes are summed in double so that small components are not rounded away. A sum
  // of 50 with NWF = 100 gives sqrt(2 * 50 / 100) = 1.
  double sum = 0.0;
  for (int i = 0; i < kp.NDW * kp.NFW; ++i)
    sum += std::norm(std::complex<double>(kp.FOUCOMW[sz(i)]));
  if (kp.NFS >= 1)
    for (int i = 0; i < kp.NDS * kp.NFS; ++i)
      sum += std::norm(std::complex<double>(kp.FOUCOMS[sz(i)]));
  kp.SIGMA = static_cast<float>(std::sqrt(2.0 * sum / kp.NWF));
}

// The zone between the lower and upper limits (the seafloor and four
// standard deviations by default); a negative step splits its lower part
// into three zones of doubling steps below two standard deviations.
void set_kinematics_zones(KinematicsPointsCall& kp) {
  const float SIGMA = kp.SIGMA;
  float zlower = kp.KINR[1], zupper = kp.KINR[2];
  // An extreme value on the wrong side selects the default limit. The default top needs SIGMA, so
  // the deviation has to be computed before the zones.
  if (zlower >= 9999998.0f) zlower = -kp.DEPTH;
  if (zupper <= -9999998.0f) zupper = 4.0f * SIGMA;
  const int s = nint(kp.KINR[0]), S = std::abs(s);
  float* lim = kp.lim;
  int* stp = kp.stp;
  lim[0] = zupper;
  for (int k = 1; k < 5; ++k) lim[k] = zlower;
  for (int k = 0; k < 4; ++k) stp[k] = S;
  if (s >= 0) return;
  // With step -2, depth 100 and SIGMA 2 the zone is 8 to -100, and z1 is the lower of 8 - 27 = -19
  // and -4. Then d = 27, the limits are 8, -19, -46, -73, -100 and the steps 2, 4, 8, 16.
  const float z1 = std::min(zupper - 0.25f * std::fabs(zupper - zlower), -2.0f * SIGMA);
  // If z1 is not above the bottom there is nothing to divide, and the single zone with step S
  // stays.
  if (z1 > zlower) {
    const float d = std::fabs(z1 - zlower) / 3.0f;
    lim[1] = z1;
    lim[2] = z1 - d;
    lim[3] = lim[2] - d;
    stp[1] = 2 * S;
    stp[2] = 4 * S;
    stp[3] = 8 * S;
    kp.nlim = 5;
  }
}

// Runs before marking, so a line number that is too high is refused while the node table is still
// clear.
bool kinematics_lines_exist(KinematicsPointsCall& kp) {
  const int LUNIT = kp.LUNIT;
  for (int k = 1; k <= kp.NSPEC; ++k) {
    if (nint(kp.request(k, 1)) > kp.M.NLIN) {
      kp.IERR = -1;
      ERRRTN("PREKIN", 7000, LUNIT, kp.IERR);
      unit_write_empty(LUNIT, 2);
      unit_write(LUNIT, Line()
                            .X(7)
                            .A("KINEMATIC POINTS SPECIFIED WITHIN NONE")
                            .A("-EXISTENT LINE NO:")
                            .I(nint(kp.request(k, 1)), 8)
                            .str());
      return false;
    }
  }
  return true;
}

// The nodes of each line by its own node step, else by the zones unless
// the default points are off.
void mark_line_kinematics_points(KinematicsPointsCall& kp) {
  for (int line = 1; line <= kp.M.NLIN; ++line) {
    int found = 0;
    // The first matching request in input order decides for the line. Type 3 names a single node
    // and is left to mark_diffracted_wave_points.
    for (int k = 1; k <= kp.NSPEC && found == 0; ++k)
      if (nint(kp.request(k, 1)) == line && nint(kp.request(k, 2)) != 3) found = k;
    if (found != 0) {
      const int t = nint(kp.request(found, 3));
      const int step[4] = {t, t, t, t};
      // MODE 0 ignores the depth zones and uses step(1) alone. A step of 0 or less marks nothing
      // on this line and also keeps the default points away.
      if (t > 0) MRKKIN(line, 0, kp.lim, step, kp.nlim, kp.M, kp.NODTAB);
    } else if (kp.KINOFF == 0) {
      MRKKIN(line, -1, kp.lim, kp.stp, kp.nlim, kp.M, kp.NODTAB);
    }
  }
}

// Single specified nodes, each with the diffracted-wave transfer
// functions of its vessel.
bool mark_diffracted_wave_points(KinematicsPointsCall& kp) {
  const int LUNIT = kp.LUNIT;
  // K numbers the entries that have transfer functions, and Q is the next free place in IREFL.
  // IWORK keeps start and count per entry: entries with 3 and then 2 transfer points give (1, 3)
  // and (4, 2).
  int K = 1, Q = 1;
  for (int k = 1; k <= kp.NSPEC; ++k) {
    if (nint(kp.request(k, 2)) != 3) continue;
    // In a type 3 request, word 3 is the segment, 4 the local node, 5 the vessel and 6 the number
    // of transfer points, whose numbers follow from word 7.
    const int ilin = nint(kp.request(k, 1)), iseg = nint(kp.request(k, 3)), iloc = nint(kp.request(k, 4));
    const int node = IELFEM(ilin, iseg, iloc, kp.M.ICTL, kp.M.LINFEM, kp.M.IASEDA, kp.M.IASNC,
                            kp.M.L, kp.M.P, 1, LUNIT);
    if (node < 1) {
      kp.IERR = -10;
      ERRRTN("PREKIN", 7010, LUNIT, kp.IERR);
      return false;
    }
    // Column 3 is nonzero once an entry has claimed the node, with or without a vessel, so a
    // second entry is refused.
    if (kp.tab(node, 3) != 0) {
      kp.IERR = -11;
      ERRRTN("PREKIN", 7100, LUNIT, kp.IERR);
      write7(LUNIT, "Multiple specification of diffracted wave at node:");
      unit_write(LUNIT, Line().X(7).A("Line number                       ILIN   : ").I(ilin, 6).str());
      unit_write(LUNIT, Line().X(7).A("Local segment number within line  ILSEG  : ").I(iseg, 6).str());
      unit_write(LUNIT, Line().X(7).A("Local node number within segment  ILNODE : ").I(iloc, 6).str());
      return false;
    }
    const int ives = nint(kp.request(k, 5));
    // Overrides the mark from the line step, so a specified node is a point even outside the depth
    // zone.
    kp.tab(node, 1) = 1;
    if (ives == 0) {
      // Vessel 0 asks for a point without diffracted wave. The -1 lets thinning recognise it as
      // specified, and numbering resets it to 0.
      kp.tab(node, 3) = -1;
      continue;
    }
    const int m = nint(kp.request(k, 6));
    kp.tab(node, 3) = K;
    kp.IWORK[sz(2 * (K - 1))] = Q;
    kp.IWORK[sz(2 * (K - 1) + 1)] = m;
    for (int i = 1; i <= m; ++i) {
      const int ptnous = nint(kp.request(k, 6 + i));
      int rec = 0;
      for (int r = 1; r <= kp.NTF && rec == 0; ++r)
        if (kp.IDIR[sz(12 * (r - 1) + 11)] == ives && kp.IDIR[sz(12 * (r - 1) + 10)] == ptnous)
          rec = r;
      if (rec == 0) {
        write3(LUNIT, "*** ERROR ***");
        write3(LUNIT, " Specified diffracted wave transfer function ");
        write3(LUNIT, " is non-existent:");
        unit_write(LUNIT, Line().X(3).A(" Vessel number (IVES) : ").I(ives, 6).str());
        unit_write(LUNIT, Line().X(3).A(" Point number (PTNOUS): ").I(ptnous, 6).str());
        kp.IERR = -3;
        ERRRTN("PREKIN", 7300, LUNIT, kp.IERR);
        return false;
      }
      kp.IREFL[sz(Q - 1)] = rec;
      ++Q;
    }
    ++K;
  }
  return true;
}

// Specified points take over between themselves.
void thin_between_specified_points(KinematicsPointsCall& kp) {
  for (int line = 1; line <= kp.M.NLIN; ++line) {
    const std::vector<int> nodes = line_nodes(kp.M, line);
    if (nodes.size() < 3) continue;
    int c = 0;
    for (int node : nodes) c += kp.tab(node, 3) != 0 ? 1 : 0;
    if (c <= 1) continue;
    int count = kp.tab(nodes.front(), 3) != 0 ? 1 : 0;
    // Only points between the first and last specified node are dropped. With points at positions
    // 0, 2, 4, 6, 8 and specified nodes at 2 and 6, position 4 becomes -1 while 0 and 8 stay.
    for (std::size_t i = 1; i + 1 < nodes.size() && count < c; ++i) {
      const int node = nodes[i];
      if (kp.tab(node, 3) != 0)
        ++count;
      else if (kp.tab(node, 1) == 1 && count >= 1)
        kp.tab(node, 1) = -1;
    }
  }
}

// Point numbers in node order, with each point's node, position and
// diffracted-wave references.
void number_kinematics_points(KinematicsPointsCall& kp) {
  kp.number.assign(sz(kp.NNODE + 1), 0);
  // All points are counted before any coordinate is stored, because NKP is the column length of
  // XKP: with 10 points, z of point 3 goes to index 2 * 10 + 3 - 1 = 22.
  for (int node = 1; node <= kp.NNODE; ++node)
    if (kp.tab(node, 1) > 0) {
      kp.tab(node, 1) = ++kp.NKP;
      kp.number[sz(node)] = kp.NKP;
    }
  for (int node = 1; node <= kp.NNODE; ++node) {
    const int p = kp.number[sz(node)];
    if (p == 0) continue;
    kp.NODKP[sz(p - 1)] = node;
    for (int c = 0; c < 3; ++c) kp.XKP[sz(c * kp.NKP + p - 1)] = kp.M.XYZ[sz(3 * (node - 1) + c)];
    if (kp.tab(node, 3) >= 1) {
      // Moves the start and count in IREFL from entry order to point order.
      kp.IPREF[sz(2 * (p - 1))] = kp.IWORK[sz(2 * (kp.tab(node, 3) - 1))];
      kp.IPREF[sz(2 * (p - 1) + 1)] = kp.IWORK[sz(2 * (kp.tab(node, 3) - 1) + 1)];
      kp.any_diffracted = true;
    } else if (kp.tab(node, 3) == -1) {
      kp.tab(node, 3) = 0;
    }
  }
}

// Each node between two points of its line refers to both.
void link_nodes_between_points(KinematicsPointsCall& kp) {
  for (int line = 1; line <= kp.M.NLIN; ++line) {
    const std::vector<int> nodes = line_nodes(kp.M, line);
    int prev = -1;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      // Tested by number and not by column 1, which is also positive for a node already linked.
      const int p = kp.number[sz(nodes[i])];
      if (p == 0) continue;
      kp.tab(nodes[i], 2) = p;
      if (prev >= 0) {
        const int before = kp.number[sz(nodes[sz(prev)])];
        // With points 4 and 5 at positions 2 and 5, the nodes at 3 and 4 get (4, 5), even if they
        // were marked 0. Nodes before the first or after the last point of the line are not
        // touched.
        for (std::size_t j = sz(prev) + 1; j < i; ++j) {
          kp.tab(nodes[j], 1) = before;
          kp.tab(nodes[j], 2) = p;
        }
      }
      prev = static_cast<int>(i);
    }
  }
}

void refuse_no_kinematics_points(KinematicsPointsCall& kp) {
  const int LUNIT = kp.LUNIT;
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
  kp.IERR = -1;
  ERRRTN("PREKIN", 7500, LUNIT, kp.IERR);
}

void print_kinematics_points(const KinematicsPointsCall& kp) {
  const int LUNIT = kp.LUNIT;
  unit_write_empty(LUNIT, 2);
  write3(LUNIT, " GENERATED INPUT -");
  unit_write_empty(LUNIT, 1);
  unit_write(LUNIT,
             Line().X(3).A(" Water kinematics computed at ").I(kp.NKP, 6).A(" FEM nodes :").str());
  unit_write_empty(LUNIT, 1);
  if (kp.any_diffracted) {
    write3(LUNIT, "  FEM        Global      Global      Global  Diffracted wave");
    write3(LUNIT, " node      X-coord.    Y-coord.    Z-coord.  IVES   PTNOUS . . . . . . . .");
  } else {
    write3(LUNIT, "  FEM        Global      Global      Global");
    write3(LUNIT, " node      X-coord.    Y-coord.    Z-coord.");
  }
  unit_write_empty(LUNIT, 1);
  for (int p = 1; p <= kp.NKP; ++p) {
    Line ln;
    ln.X(3).I(kp.NODKP[sz(p - 1)], 5).X(2);
    for (int c = 0; c < 3; ++c) ln.F(kp.XKP[sz(c * kp.NKP + p - 1)], 12, 3);
    // Numbering writes IPREF just for diffracted points, so the pairs of other points must be zero
    // on entry.
    const int first = kp.IPREF[sz(2 * (p - 1))], count = kp.IPREF[sz(2 * (p - 1) + 1)];
    if (kp.any_diffracted && first >= 1) {
      // The references of a point share one vessel, so the first record supplies it.
      ln.I(kp.IDIR[sz(12 * (kp.IREFL[sz(first - 1)] - 1) + 11)], 6);
      for (int i = 0; i < count; ++i) {
        // Five point numbers fill a row. The indent of 52 is 3 + 5 + 2 + 3 * 12 + 6, the width
        // before the first number, so continued rows line up.
        if (i > 0 && i % 5 == 0) {
          unit_write(LUNIT, ln.str());
          ln.clear();
          ln.X(52);
        }
        ln.I(kp.IDIR[sz(12 * (kp.IREFL[sz(first - 1 + i)] - 1) + 10)], 6);
      }
    }
    unit_write(LUNIT, ln.str());
  }
}

}  // namespace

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
  KinematicsPointsCall kp{KINI,  KINR,  PSPEC, IDIR, NTF,   FOUCOMW, FOUCOMS, NDW, NFW,
                          NDS,   NFS,   SIGMA, M,    XKP,   NODTAB,  NODKP,   NKP, NWF,
                          DEPTH, IPREF, IREFL, E,    NSPEC, IWORK,   LUNIT,   IERR};
  kp.NNODE = M.NNODE;
  // Marking and the duplicate check both read 0 as not set, so the table must be cleared before
  // either runs.
  std::fill(NODTAB.begin(), NODTAB.begin() + 4 * kp.NNODE, 0);
  kp.tab = f1view<std::int32_t>(NODTAB, kp.NNODE);
  set_sea_elevation_deviation(kp);
  kp.ICOSIM = KINI[1];
  kp.KINOFF = KINI[2];
  if (kp.ICOSIM < 0 || kp.ICOSIM > 4) {
    IERR = -1;
    ERRRTN("PREKIN", 7020, LUNIT, IERR);
    return;
  }
  set_kinematics_zones(kp);
  if (!kinematics_lines_exist(kp)) return;
  mark_line_kinematics_points(kp);
  if (!mark_diffracted_wave_points(kp)) return;
  thin_between_specified_points(kp);
  number_kinematics_points(kp);
  link_nodes_between_points(kp);
  if (NKP < 1) return refuse_no_kinematics_points(kp);
  print_kinematics_points(kp);
  // Reached only on success; a refused call leaves these words as they were. WAVEAC takes ICOSIM
  // from index 18.
  IPIRR[16] = NKP;
  IPIRR[18] = kp.ICOSIM;
  IPIRR[20] = NKP;
}

}  // namespace tendra
