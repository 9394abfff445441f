/*
 * Sums the buoyancy, weight, wave, current and slamming loads on the slender and point elements of
 * one body. FODHF walks the groups and their elements, prepares the water kinematics of each strip
 * and calls dhf_strip_loads, which finds the wetted volumes and scaled coefficients and has CALWFC
 * work out drag and inertia. A DhfBodyState carries the inputs and the running sums through these
 * calls. Vectors change axes on the way: GAMMA turns body axes to global, T turns body axes to
 * element axes, and forces are summed in body axes about the body origin.
 */
#include "bodies/forces/dhf_forces.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "bodies/federation_port.h"
#include "bodies/forces/dhf_kinematics.h"
#include "bodies/forces/dhf_mass.h"
#include "bodies/forces/small_body.h"
#include "environment/current/current_evaluation.h"

namespace tendra {

namespace {

std::size_t sz(long long i) { return static_cast<std::size_t>(i); }

// y = G x and y = Gt x for a 3 x 3 matrix by columns.
void turn(std::span<const float> G, const float* x, float* y) {
  // Row i of a matrix stored by columns sits at i, i + 3 and i + 6. The result is written while x
  // is still being read, so x and y must be different arrays.
  for (int i = 0; i < 3; ++i) y[i] = G[sz(i)] * x[0] + G[sz(i + 3)] * x[1] + G[sz(i + 6)] * x[2];
}
// For a rotation the transpose is the inverse, so this undoes turn. Here too x and y must not
// overlap.
void turn_back(std::span<const float> G, const float* x, float* y) {
  for (int i = 0; i < 3; ++i)
    y[i] = G[sz(3 * i)] * x[0] + G[sz(3 * i + 1)] * x[1] + G[sz(3 * i + 2)] * x[2];
}

// The result c must not share storage with a or b.
void cross(const float* a, const float* b, float* c) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

// Adds the body-axis force f acting at r (body axes) to the 6-vector V.
void add_force(std::span<float> V, const float* f, const float* r) {
  // Words 1-3 of V take the force and words 4-6 its moment about the origin from which r is
  // measured.
  float m[3];
  cross(r, f, m);
  for (int k = 0; k < 3; ++k) {
    V[sz(k)] += f[k];
    V[sz(3 + k)] += m[k];
  }
}

// Adds the global vertical force fz acting at r (body axes) to V.
void add_vertical(std::span<float> V, std::span<const float> GAMMA, float fz, const float* r) {
  // Gravity and buoyancy are vertical in global axes, so they are turned into body axes before the
  // moment is taken.
  const float fg[3] = {0.0F, 0.0F, fz};
  float fb[3];
  turn_back(GAMMA, fg, fb);
  add_force(V, fb, r);
}

// A strip as it lies in the water: its body-axis points, the heights of
// its ends and midpoint, and the point of the strip at a given height.
struct StripPlace {
  // The points start and end follow the element from end 1 to end 2, with heights zs and ze, while
  // zlo and zhi are the same heights sorted. Interpolation uses the first pair, wetting tests the
  // second.
  float mid[3], start[3], end[3];  // body axes
  float zs = 0.0F, ze = 0.0F, zmid = 0.0F, zlo = 0.0F, zhi = 0.0F;
  float global_mid[3];

  // The point of the strip (body axes) at global height z; the midpoint
  // for a level strip.
  void at_height(float z, float* p) const {
    if (std::abs(ze - zs) < 1.0E-6F) {
      std::copy(mid, mid + 3, p);
      return;
    }
    // With zs = -4 and ze = 2, height -1 gives s = 0.5, the middle of the strip. The test above
    // keeps the divisor away from zero.
    const float s = (z - zs) / (ze - zs);
    for (int k = 0; k < 3; ++k) p[k] = start[k] + s * (end[k] - start[k]);
  }
};

// Share of the strip's length below the level: zlo = -3, zhi = 1 and level 0 give 0.75. The two
// early returns leave only strips that cross the level, so the divisor is positive. A level strip
// lying exactly at the level counts as dry.
float wet_fraction(float zlo, float zhi, float level) {
  if (zlo >= level) return 0.0F;
  if (zhi <= level) return 1.0F;
  return (level - zlo) / (zhi - zlo);
}

// The strip's volumes and where they act, and its scaled coefficients.
struct StripVolumes {
  // v0 is the volume below the still level, vb the volume below the wave surface, and va the
  // signed volume between the two. The coefficients m0 and meta are added mass for those two
  // states; cl is linear and cq quadratic drag.
  float v0 = 0.0F, va = 0.0F, vb = 0.0F;
  float m0[3] = {0.0F, 0.0F, 0.0F}, meta[3] = {0.0F, 0.0F, 0.0F};
  float cq[3] = {0.0F, 0.0F, 0.0F}, cl[3] = {0.0F, 0.0F, 0.0F};
  // These have no initial value; dhf_strip_loads sets them to the strip's midpoint before it moves
  // them.
  float r_inertia[3], r_drag[3], r_wave[3];
};

// Wave-buoyancy volume Va / (A delta) and its centroid height of a strip
// without a depth table, by how the strip crosses the still level and the
// surface at eta.
void wave_volume(const StripPlace& s, float eta, float& ratio, float& zc, bool& at_mid) {
  const float lo = s.zlo, hi = s.zhi;
  // The comparisons are strict, so a strip that only touches a level does not cross it. A strip
  // from 0 to 2 under a surface at 3 counts as lying between.
  const bool cross0 = lo < 0.0F && 0.0F < hi;
  const bool crossEta = lo < eta && eta < hi;
  const bool between = (hi <= 0.0F && eta <= lo) || (lo >= 0.0F && hi <= eta);
  int c = 0;
  if (cross0 && crossEta) c = 3;
  else if (cross0) c = 1;
  else if (crossEta) c = 2;
  else if (between) c = 4;
  // A strip clear of the zone between the two levels keeps these values: no wave volume, acting at
  // the midpoint.
  ratio = 0.0F;
  zc = s.zmid;
  at_mid = true;
  const float h = hi - lo;
  if (h < 1.0E-6F) {
    // A level strip: only lying wholly between the levels counts.
    if (c == 4) ratio = eta >= 0.0F ? 1.0F : -1.0F;
    return;
  }
  // The ratio takes the sign of eta: a crest adds buoyancy, a trough takes it away.
  const bool up = eta >= 0.0F;
  switch (c) {
    case 1:
      // The surface lies beyond the strip, so the zone ends at the strip's own end. For a strip
      // from -1 to 3, eta = 5 gives 0.75 at height 1.5, and eta = -2 gives -0.25 at height -0.5.
      ratio = (up ? hi : lo) / h;
      zc = 0.5F * (up ? hi : lo);
      at_mid = false;
      break;
    case 2:
      // The strip lies on one side of the still level, so the zone runs from its nearer end to the
      // surface. A strip from 1 to 5 with eta = 2 gives 0.25 at height 1.5.
      ratio = up ? (eta - lo) / h : (eta - hi) / h;
      zc = 0.5F * ((up ? lo : hi) + eta);
      at_mid = false;
      break;
    case 3:
      // With both levels inside the strip, the zone is eta high whatever the ends are: -2 to 6
      // with eta = 2 gives 0.25 at height 1.
      ratio = eta / h;
      zc = 0.5F * eta;
      at_mid = false;
      break;
    case 4:
      ratio = up ? 1.0F : -1.0F;
      break;
    default:
      break;
  }
}

float below_surface(const StripPlace& s, float eta) {
  const float lo = s.zlo, hi = s.zhi, h = hi - lo;
  // A level strip is wholly wet or wholly dry, judged by its midpoint, as there is no height to
  // divide by.
  if (h < 1.0E-6F) return s.zmid < eta ? 1.0F : 0.0F;
  return wet_fraction(lo, hi, eta);
}

// The display nodes of one element for the federation, global axes: the
// start of every strip and the element's end; a point element shows as a
// stick of the length of a cube of its volume, from its point towards end 2.
void add_display_nodes(std::span<const float> RREC, int nsub, std::span<const float> GAMMA,
                       std::span<const float> STATE, std::vector<double>& nodes) {
  const std::span<const float> e1 = RREC.subspan(2, 3), e2 = RREC.subspan(5, 3);
  const auto put = [&](const float* p) {
    float g[3];
    turn(GAMMA, p, g);
    for (int k = 0; k < 3; ++k) nodes.push_back(static_cast<double>(g[k] + STATE[sz(k)]));
  };
  if (nsub == 0) {
    // Volumes below 0.001 are drawn as 1, so that a tiny point element still shows.
    const float v = RREC[0] < 0.001F ? 1.0F : RREC[0];
    // D solves v = pi D^3 / 4, so v = 0.7854 gives a stick of length 1.
    const float D = std::cbrt(4.0F * v / 3.1415927F);
    const float d[3] = {e2[0] - e1[0], e2[1] - e1[1], e2[2] - e1[2]};
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    float end[3];
    // Coinciding ends give no direction, and the stick then shrinks to a point instead of dividing
    // by zero.
    for (int k = 0; k < 3; ++k) end[k] = e1[sz(k)] + (len > 0.0F ? D * d[k] / len : 0.0F);
    put(e1.data());
    put(end);
    return;
  }
  // An element of nsub strips gives nsub + 1 nodes, since neighbouring strips share a node; offset
  // 3 of the strip geometry is the strip's start.
  for (int i = 1; i <= nsub; ++i) {
    float p[9];
    dhf_strip_geometry(p, nsub, i, e1, e2);
    put(p + 3);
  }
  put(e2.data());
}

// Publishes the nodes and strip results (as forces in newtons) of group G
// of body IBODY to its slender-system object.
void export_group(int G, int IBODY, const std::vector<double>& nodes,
                  const std::vector<double>& results, int LUNIT, int& IERR) {
  // A local status gathers the outcome of the port calls, so the test below sees their failures
  // alone.
  int ierr = 0;
  const float factor = hla_force_factor(LUNIT, ierr);
  const std::span<double> node_table = hla_node_table(LUNIT, ierr);
  const std::span<double> element_table = hla_element_table(LUNIT, ierr);
  const int object = hla_object(HobjTable::HOBJ_FODHF, G, IBODY, LUNIT, ierr);
  if (ierr != 0) {
    IERR = -1;
    return;
  }
  if (nodes.size() <= node_table.size() && results.size() <= element_table.size()) {
    std::copy(nodes.begin(), nodes.end(), node_table.begin());
    for (std::size_t k = 0; k < results.size(); ++k) element_table[k] = results[k] * factor;
  }
  publish_slender_system(object, static_cast<int>(nodes.size() / 3),
                         static_cast<int>(results.size()), LUNIT, ierr);
  if (ierr != 0) IERR = -1;
}

}  // namespace

// Finds drag and inertia force on one strip at the global point POS. OMEGA, WVEL, WACC and STATE
// must be in global axes, while RI, RD and the result F are in body axes.
void CALWFC(std::span<float, 6> F, float TIME, std::span<const float> WACC,
            std::span<const float> WVEL, std::span<const float> OMEGA, int KTYPE, float RAMP,
            std::span<const float> RI, std::span<const float> RD, int ISURF, float VB,
            std::span<const float> GAMMA, float RHO, float V0, std::span<const float> M0,
            std::span<const float> META, std::span<const float> CQ, std::span<const float> CL,
            int ICUR, std::span<float, 6> VREL, std::span<const float> T,
            std::span<const float> STATE, std::span<const float> POS, int MODE, int LUNIT,
            int& IERR) {
  std::fill(F.begin(), F.end(), 0.0F);
  const float r[3] = {POS[0] - STATE[0], POS[1] - STATE[1], POS[2] - STATE[2]};
  float vp[3];
  cross(OMEGA.data(), r, vp);
  // Velocity of the point: the body's translation (STATE words 7-9) plus omega x r.
  for (int k = 0; k < 3; ++k) vp[k] += STATE[sz(6 + k)];
  float u[3] = {0.0F, 0.0F, 0.0F};
  if (ICUR >= 1) {
    int iret = 0;
    // Above the still level the current at height 0 is used: a point at +2 gets the same current
    // as one at 0.
    CUREVA(POS[0], POS[1], std::min(POS[2], 0.0F), TIME, u[0], u[1], u[2], iret);
    if (iret < 0) {
      std::string m1, m2;
      CURMSG(m1, m2, iret);
      unit_write_empty(LUNIT, 1);
      unit_write(LUNIT, Line().X(5).A(m1).str());
      unit_write(LUNIT, Line().X(5).A(m2).str());
      IERR = -1;
      ERRWAR("CALWFC", 100, LUNIT, IERR);
      return;
    }
  }
  // Quadratic drag should grow with RAMP itself, so the velocity takes its root: RAMP = 0.25
  // halves the wave velocity and quarters its square. RAMP must not be negative.
  const float root = KTYPE >= 1 ? std::sqrt(RAMP) : 0.0F;
  float vr[3];
  // This is the strip's velocity through the water, so the drag below carries a minus sign.
  for (int k = 0; k < 3; ++k) vr[k] = vp[k] - u[k] - root * WVEL[sz(k)];
  float vb[3], ve[3];
  turn_back(GAMMA, vr, vb);
  turn(T, vb, ve);
  for (int k = 0; k < 3; ++k) {
    // VREL returns the same velocity twice, in global axes and in element axes; the slamming step
    // needs both.
    VREL[sz(k)] = vr[k];
    VREL[sz(3 + k)] = ve[k];
  }
  // Cross flow: the transverse components share the transverse speed.
  const float vn2 = ve[1] * ve[1] + ve[2] * ve[2];
  const float vn = vn2 < 1.0E-12F ? 0.0F : std::sqrt(vn2);
  // For ve = (0, 3, 4) the transverse speed is 5, and the quadratic terms are -15 CQ(2) and -20
  // CQ(3). Their resultant for equal coefficients follows the direction of flow. The axial term
  // uses the axial speed alone.
  const float fd[3] = {-CQ[0] * std::abs(ve[0]) * ve[0] - CL[0] * ve[0],
                       -CQ[1] * ve[1] * vn - CL[1] * ve[1], -CQ[2] * ve[2] * vn - CL[2] * ve[2]};
  float fdb[3];
  turn_back(T, fd, fdb);
  add_force(F, fdb, RD.data());
  // Only kinematic types 2 and 4 bring the water acceleration into the load, and only in the
  // dynamic path.
  if (MODE == 3 && (KTYPE == 2 || KTYPE == 4)) {
    const float ag[3] = {RAMP * WACC[0], RAMP * WACC[1], RAMP * WACC[2]};
    float ab[3], ae[3];
    turn_back(GAMMA, ag, ab);
    turn(T, ab, ae);
    float fi[3];
    // The axial term uses the still-level volume in either case; ISURF = 1 moves the two
    // transverse terms to the volume below the wave surface.
    fi[0] = (RHO * V0 + M0[0]) * ae[0];
    for (int k = 1; k < 3; ++k)
      fi[k] = ISURF == 1 ? (RHO * VB + META[sz(k)]) * ae[k] : (RHO * V0 + M0[sz(k)]) * ae[k];
    float fib[3];
    turn_back(T, fi, fib);
    add_force(F, fib, RI.data());
  }
}

// Adds the loads of strip i (from 1) to the sums in B. Order matters: the volumes and points of
// action come from the geometry and depth factors, and the loads come from those volumes.
void dhf_strip_loads(DhfBodyState& B, std::span<const std::int32_t> KREC,
                     std::span<const float> RREC, std::span<const float> T, int i,
                     const StripKinematics& K, float& RESULT, int LUNIT, int& IERR) {
  const int nsub = KREC[0], isurf = KREC[1], itab = KREC[2], ivol = KREC[4], ktype = KREC[5];
  const bool point = nsub == 0;
  const float area = RREC[0];
  const std::span<const float> e1 = RREC.subspan(2, 3), e2 = RREC.subspan(5, 3);

  // Geometry: body-axis points and global heights.
  StripPlace s;
  // A point element keeps length 1, so its record values count as totals and not as values per
  // unit length.
  float delta = 1.0F;
  if (point) {
    std::copy(e1.begin(), e1.end(), s.mid);
    std::copy(e1.begin(), e1.end(), s.start);
    std::copy(e1.begin(), e1.end(), s.end);
  } else {
    float p[9];
    dhf_strip_geometry(p, nsub, i, e1, e2);
    std::copy(p, p + 3, s.mid);
    std::copy(p + 3, p + 6, s.start);
    std::copy(p + 6, p + 9, s.end);
    const float d[3] = {e2[0] - e1[0], e2[1] - e1[1], e2[2] - e1[2]};
    // Length of one strip: an element of 12 with 4 strips gives 3.
    delta = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / static_cast<float>(nsub);
  }
  const auto height = [&](const float* p) {
    return B.GAMMA[2] * p[0] + B.GAMMA[5] * p[1] + B.GAMMA[8] * p[2] + B.STATE[2];
  };
  turn(B.GAMMA, s.mid, s.global_mid);
  for (int k = 0; k < 3; ++k) s.global_mid[k] += B.STATE[sz(k)];
  s.zmid = s.global_mid[2];
  s.zs = height(s.start);
  s.ze = height(s.end);
  s.zlo = std::min(s.zs, s.ze);
  s.zhi = std::max(s.zs, s.ze);
  const float eta = K.eta;

  // Depth factors.
  float f1d1 = 1.0F, f1d2 = 1.0F, fa[3] = {1, 1, 1}, fb[3] = {1, 1, 1}, fc[6] = {1, 1, 1, 1, 1, 1};
  std::span<const float> table;
  int ndep = 0;
  if (itab != 0) {
    // Three index words describe a depth table: the number of depths, a word handed to GETDDC, and
    // the one-based place of its first value in TABLES.
    ndep = B.IDX[sz(itab - 1)];
    table = B.TABLES.subspan(sz(B.IDX[sz(itab + 1)] - 1));
    // Heights are measured from the table's first value. The factors are looked up twice, against
    // the still level and against the surface.
    const float d1 = s.zmid - table[0];
    GETDDC(B.IDX[sz(itab)], d1, d1 - eta, table, ndep, f1d1, f1d2, fa, fb, fc, LUNIT, IERR);
    if (IERR < 0) return;
  }

  // Wet fractions, volumes and where they act.
  StripVolumes v;
  float phi0 = 0.0F, phieta = 0.0F;
  // Drag and its added mass follow the wave surface only when isurf is 1; otherwise they stop at
  // the still level.
  const float level = isurf == 1 ? eta : 0.0F;
  std::copy(s.mid, s.mid + 3, v.r_inertia);
  std::copy(s.mid, s.mid + 3, v.r_drag);
  std::copy(s.mid, s.mid + 3, v.r_wave);
  if (point) {
    // A point element is either in or out. With a depth table it counts as in, and the table's
    // factors do the scaling.
    const float phi = itab != 0 || s.zmid < level ? 1.0F : 0.0F;
    phi0 = phieta = phi;
    v.v0 = f1d1 * area * phi;
    v.vb = f1d2 * area * phi;
  } else if (itab != 0) {
    phi0 = phieta = 1.0F;
    // The wave volume is the difference between the other two, so v0 + va = vb.
    v.va = (f1d2 - f1d1) * area * delta;
    v.vb = f1d2 * area * delta;
    v.v0 = area * f1d1 * delta;
  } else {
    phi0 = wet_fraction(s.zlo, s.zhi, 0.0F);
    phieta = wet_fraction(s.zlo, s.zhi, level);
    float ratio = 0.0F, zc = 0.0F;
    bool at_mid = true;
    wave_volume(s, eta, ratio, zc, at_mid);
    v.va = ratio * area * delta;
    // The volume acts at its centroid, which lies off the midpoint when a level cuts the strip.
    if (!at_mid) s.at_height(zc, v.r_wave);
    v.vb = area * delta * below_surface(s, eta);
    v.v0 = area * delta * phi0;
    // For a partly wet strip, inertia and buoyancy act midway up the wet part: zlo = -4 gives
    // height -2.
    if (phi0 > 0.0F && phi0 < 1.0F) s.at_height(0.5F * (s.zlo + 0.0F), v.r_inertia);
    if (isurf == 1 && phieta > 0.0F && phieta < 1.0F) s.at_height(0.5F * (s.zlo + level), v.r_drag);
  }
  for (int k = 0; k < 3; ++k) {
    // m0 goes with the still-level wet share, the three below with the share up to the chosen
    // level. The first three factors in fc scale linear drag, the last three quadratic drag.
    v.m0[k] = RREC[sz(17 + k)] * fa[k] * delta * phi0;
    v.meta[k] = RREC[sz(17 + k)] * fb[k] * delta * phieta;
    v.cl[k] = RREC[sz(14 + k)] * fc[k] * delta * phieta;
    v.cq[k] = RREC[sz(11 + k)] * fc[3 + k] * delta * phieta;
  }

  // Added mass of the wetted strip (dynamic path).
  if (B.MODE == 3)
    dhf_add_added_mass(v.meta[0], v.meta[1], v.meta[2], std::span<const float>(v.r_drag, 3), T,
                       B.AMASS, LUNIT, IERR);
  // Buoyancy and weight.
  if (ivol == 1) {
    add_vertical(B.FVOL, B.GAMMA, B.RHO * B.G * v.v0, v.r_inertia);
    // Weight acts on the whole strip at its midpoint, wet or dry, unlike the buoyancy above.
    add_vertical(B.FVOL, B.GAMMA, -RREC[1] * delta * B.G, s.mid);
  }
  float wave[6] = {0, 0, 0, 0, 0, 0};
  // Buoyancy of the water between the still level and the surface.
  if (ktype == 2 || ktype == 4) add_vertical(wave, B.GAMMA, B.RHO * B.G * v.va, v.r_wave);
  float morison[6], vrel[6];
  CALWFC(morison, B.TIME, K.acc, K.vel, B.omega, ktype, B.RAMP, v.r_inertia, v.r_drag, isurf,
         v.vb, B.GAMMA, B.RHO, v.v0, v.m0, v.meta, v.cq, v.cl, B.ICUR, vrel, T, B.STATE,
         s.global_mid, B.MODE, LUNIT, IERR);
  if (IERR < 0) return;
  for (int k = 0; k < 6; ++k) {
    // Drag from current and body motion is part of this sum too, so FWAVE need not be zero without
    // waves.
    wave[k] += morison[k];
    B.FWAVE[sz(k)] += wave[k];
  }
  // Slamming of a member entering the water.
  float slam[3] = {0.0F, 0.0F, 0.0F};
  if (B.MODE == 3 && itab != 0 && ndep >= 1) {
    const float d = s.zmid - table[0] - eta;
    const std::span<const float> depths = table.subspan(1, sz(ndep));
    // Slamming needs a midpoint no higher than the last depth of the table and a strip moving down
    // relative to the water, which is a negative global vertical component.
    if (d <= depths[sz(ndep - 1)] && vrel[2] < 0.0F) {
      float fe[3];
      for (int k = 0; k < 3; ++k) {
        float g = 0.0F;
        // The table holds its reference height, then ndep depths, then columns of ndep values.
        // With ndep = 5 the three columns read here start at offsets 11, 16 and 21.
        AMGRAD(table.subspan(sz(1 + ndep * (2 + k)), sz(ndep)), depths, d, ndep, g, LUNIT, IERR);
        if (IERR < 0) return;
        // Added mass changes at the rate of its slope over height times the vertical velocity;
        // that rate times the velocity along each element axis is the momentum force.
        fe[k] = -(RREC[sz(17 + k)] * delta) * g * vrel[2] * vrel[3 + k];
      }
      turn_back(T, fe, slam);
      float sl[6] = {0, 0, 0, 0, 0, 0};
      add_force(sl, slam, v.r_drag);
      for (int k = 0; k < 6; ++k) B.FSLAM[sz(k)] += sl[k];
    }
  }
  // The strip's force for the federation display: its axial part counts
  // only for a point element.
  const float fx = point ? wave[0] + slam[0] : 0.0F;
  const float fy = wave[1] + slam[1], fz = wave[2] + slam[2];
  // Still-level buoyancy and weight go to FVOL and are not part of this value.
  RESULT = std::sqrt(fx * fx + fy * fy + fz * fz);
}

// Runs over the elements of NGROUP groups in order. The first failure ends the run with IERR = -1
// and leaves TOTAL at zero, though the three partial sums may already hold loads.
void FODHF(int IKIN, std::span<const std::int32_t> KDHF, std::span<const float> RDHF,
           std::span<const std::int32_t> KNODE, int ICUR, float RHO, float G, int MODE,
           int NGROUP, std::span<const std::int32_t> GROUPS, std::span<const std::int32_t> IDX,
           std::span<const float> TABLES, std::span<const float> TDHF, std::span<float, 6> FSLAM,
           std::span<float, 6> FWAVE, std::span<float, 6> FVOL, std::span<float> AMASS,
           std::span<const float> STATE, std::span<const float> GAMMA, std::span<float, 6> TOTAL,
           std::span<const float> VELLOC, int IBODY, const ComponentStore& STORE, int ROW,
           float TIME, float RAMP, int EXPSEL, int EXPALL, int LUNIT, int& IERR) {
  for (const std::span<float, 6> v : {FSLAM, FWAVE, FVOL, TOTAL}) std::fill(v.begin(), v.end(), 0.0F);
  // The values must stand in the order of the members of DhfBodyState. The sums are views of the
  // caller's arrays, so strips add straight into them.
  DhfBodyState b{ICUR, RHO, G, MODE, TIME, RAMP, IDX, TABLES, STATE, GAMMA, {0, 0, 0},
                 FSLAM, FWAVE, FVOL, AMASS};
  // Words 4-6 of VELLOC are the rotation rates in body axes; CALWFC needs them in global axes.
  turn(GAMMA, VELLOC.data() + 3, b.omega);
  // The label tells the stage that failed: 100 kinematics, 200 strip loads, 300 export.
  const auto fail = [&](int label) {
    IERR = -1;
    ERRWAR("FODHF ", label, LUNIT, IERR);
  };
  int e = 0;
  std::vector<double> nodes, results;
  for (int g = 0; g < NGROUP; ++g) {
    const int nel = GROUPS[sz(2 * g)];
    const bool exported =
        MODE == 3 && (EXPALL == 1 || (EXPSEL == 1 && GROUPS[sz(2 * g + 1)] == 1));
    nodes.clear();
    results.clear();
    for (int el = 0; el < nel; ++el) {
      // The counter runs on across groups: if group 1 has 4 elements, group 2 starts with element
      // 5.
      ++e;
      const std::span<const std::int32_t> k = KDHF.subspan(sz(dhf_int_words * (e - 1)), dhf_int_words);
      const std::span<const float> r = RDHF.subspan(sz(dhf_real_words * (e - 1)), dhf_real_words);
      const std::span<const float> t = TDHF.subspan(sz(dhf_transform_words * (e - 1)), 9);
      const int nsub = k[0], ktype = k[5], inode = k[3];
      // Types 2 and 4 need seven values (velocity, acceleration, elevation), the others four,
      // without acceleration.
      const int nkin = ktype == 2 || ktype == 4 ? 7 : 4;
      const bool fetched = MODE == 3 && IKIN >= 1 && ktype >= 1;
      // Kinematics stepped linearly along the element: from its nodes, or
      // from the first and last strip for types 3 and 4.
      bool stepped = false;
      StripKinematics k0, step;
      if (fetched && inode > 0) {
        const auto w = [&](int j) { return KNODE[sz(inode - 1 + j)]; };
        dhf_node_kinematics(k0.vel, k0.acc, k0.eta, nkin, STORE, ROW, w(5), w(6), LUNIT, IERR);
        if (IERR < 0) return fail(100);
        // Only the elevation is ramped here, because CALWFC ramps velocity and acceleration
        // itself.
        k0.eta *= RAMP;
        if (nsub > 1 && w(0) > 1) {
          StripKinematics k1;
          dhf_node_kinematics(k1.vel, k1.acc, k1.eta, nkin, STORE, ROW, w(5), w(7), LUNIT, IERR);
          if (IERR < 0) return fail(100);
          k1.eta *= RAMP;
          const float n = static_cast<float>(nsub);
          for (int c = 0; c < 3; ++c) {
            // Nodes sit at the element's ends but strips are taken at their middles, hence the
            // half step back. With 4 strips and end values 0 and 8, the step is 2, the base is -1,
            // and strips 1 to 4 get 1, 3, 5 and 7.
            step.vel[c] = (k1.vel[c] - k0.vel[c]) / n;
            step.acc[c] = (k1.acc[c] - k0.acc[c]) / n;
            k0.vel[c] -= 0.5F * step.vel[c];
            k0.acc[c] -= 0.5F * step.acc[c];
          }
          // The step must be taken before the base is shifted, as it needs the unshifted value.
          step.eta = (k1.eta - k0.eta) / n;
          k0.eta -= 0.5F * step.eta;
        }
        stepped = true;
      } else if (fetched && (ktype == 3 || ktype == 4) && nsub > 1) {
        StripKinematics k1;
        DHFKIN(k0.vel, k0.acc, k0.eta, nkin, STORE, ROW, IBODY, e, 1, LUNIT, IERR);
        if (IERR < 0) return fail(100);
        DHFKIN(k1.vel, k1.acc, k1.eta, nkin, STORE, ROW, IBODY, e, nsub, LUNIT, IERR);
        if (IERR < 0) return fail(100);
        k0.eta *= RAMP;
        k1.eta *= RAMP;
        // First and last strip are nsub - 1 steps apart, and the base moves back a whole step so
        // that strip 1 gets its own value. With 5 strips from 2 to 10, the step is 2 and the base
        // 0.
        const float n = static_cast<float>(nsub - 1);
        for (int c = 0; c < 3; ++c) {
          step.vel[c] = (k1.vel[c] - k0.vel[c]) / n;
          step.acc[c] = (k1.acc[c] - k0.acc[c]) / n;
          k0.vel[c] -= step.vel[c];
          k0.acc[c] -= step.acc[c];
        }
        step.eta = (k1.eta - k0.eta) / n;
        k0.eta -= step.eta;
        stepped = true;
      }
      // A point element has nsub = 0 but still gets one pass.
      for (int i = 1; i <= std::max(nsub, 1); ++i) {
        StripKinematics kin;
        if (stepped) {
          const float f = static_cast<float>(i);
          for (int c = 0; c < 3; ++c) {
            kin.vel[c] = k0.vel[c] + f * step.vel[c];
            kin.acc[c] = k0.acc[c] + f * step.acc[c];
          }
          kin.eta = k0.eta + f * step.eta;
        } else if (fetched) {
          DHFKIN(kin.vel, kin.acc, kin.eta, nkin, STORE, ROW, IBODY, e, i, LUNIT, IERR);
          if (IERR < 0) return fail(100);
        }
        float result = 0.0F;
        dhf_strip_loads(b, k, r, t, i, kin, result, LUNIT, IERR);
        if (IERR < 0) return fail(200);
        // One result per strip, in the order in which the nodes are laid down.
        if (exported) results.push_back(result);
      }
      if (exported) add_display_nodes(r, nsub, GAMMA, STATE, nodes);
    }
    if (exported) {
      export_group(g + 1, IBODY, nodes, results, LUNIT, IERR);
      // Nodes and results are cleared at the start of each group, so each export holds one group
      // alone.
      if (IERR != 0) return fail(300);
    }
  }
  // Formed only after every group has succeeded.
  for (int c = 0; c < 6; ++c) TOTAL[sz(c)] = FSLAM[sz(c)] + FWAVE[sz(c)] + FVOL[sz(c)];
}

}  // namespace tendra
