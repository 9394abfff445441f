/*
 * Finds the volume and centre of the liquid in a tank's parts below a tilted plane, then sums them
 * for the tank. CMPVOL builds a part's stations and section polygons on first use and caches them;
 * later calls just clip the cached polygons, measure them and integrate along x. The steps hand
 * data on through the shared record cmp(), whose work polygon, station table and areas are
 * overwritten for each part until RSTGEO restores the hull. CMPFUL evaluates the parts under a
 * high plane, after which CMPTOT adds the signed volumes and CMPEXT joins the boxes.
 */
#include "bodies/compartments/tank_volumes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "bodies/compartments/compartment_extent.h"
#include "bodies/compartments/element_sections.h"
#include "bodies/compartments/halfplane_clip.h"
#include "bodies/compartments/hull_polygon.h"
#include "bodies/compartments/near_equality.h"
#include "bodies/compartments/planar_primitives.h"
#include "bodies/compartments/polygon_thinning.h"
#include "bodies/compartments/section_measures.h"
#include "bodies/compartments/station_insertion.h"

namespace tendra {
namespace {

using compartment::cmp;
using compartment::CompartmentData;
using compartment::kMaxStations;

std::unique_ptr<TankLibrary>& tank_library_record() {
  static std::unique_ptr<TankLibrary> record;
  return record;
}

// Offset of u for point p of station k, both counted from 1: station 2, point 3 gives 2 * (25 * 1
// + 2) = 54, with v at 55.
std::size_t tank_uv(int k, int p) {
  return static_cast<std::size_t>(2 * (kTankSectionPoints * (k - 1) + p - 1));
}

// Keeps the work polygon of station k in the cache, thinned to the cache's
// size; a polygon that stays larger (thinning refused) is not kept.
void tank_store_section(TankGeometryCache& c, int k) {
  compartment::WorkPolygon& w = cmp().poly;
  if (w.NW > kTankSectionPoints) {
    int f1 = 0, f2 = 0;
    compartment::THINWP(kTankSectionPoints, 1, f1, f2);
  }
  // A count of 0 makes tank_integrate give the station no area and tank_bounding_box pass over it.
  const int n = w.NW <= kTankSectionPoints ? w.NW : 0;
  c.np[static_cast<std::size_t>(k - 1)] = n;
  for (int p = 1; p <= n; ++p) {
    c.uv[tank_uv(k, p)] = w.XW(p);
    c.uv[tank_uv(k, p) + 1] = w.YW(p);
  }
}

// A copy is needed because CMPVOL restores the hull afterwards; later calls put these stations
// back from the cache.
void tank_keep_stations(TankGeometryCache& c) {
  const compartment::HullGeometry& h = cmp().hull;
  c.nst = h.NST;
  for (int k = 1; k <= h.NST; ++k) c.xst[static_cast<std::size_t>(k - 1)] = h.XST(k);
}

bool tank_in_range(float x, float lo, float hi) {
  return lo <= x && x <= hi;
}

// Component j: its ends from its definition row, the hull's stations, the
// ends and (below 40 stations) evenly spaced ones between them, and at each
// station within the ends the hull section cut at the row's sides.
void tank_build_component(int itank, int j, TankGeometryCache& c) {
  float xlo = 0.0F, xhi = 0.0F, z1 = 0.0F, z2 = 0.0F, xf = 0.0F, xa = 0.0F, offset = 0.0F;
  float y1 = 0.0F, y2 = 0.0F, level = 0.0F;
  int sta = 0, stf = 0;
  bool f14 = false, f15 = false, f16 = false, f17 = false, f18 = false, f19 = false;
  std::array<int, 6> ndef{};
  compartment::CMPEXT(itank, 2, xlo, xhi, ndef, z1, z2, 0.0F, sta, stf, xf, xa, offset, f14, f15,
                      f16, f17, f18, f19, j, y1, y2, level, false, false);
  compartment::HullGeometry& h = cmp().hull;
  // Taken before STAADD enlarges the table, so the number of steps and their spacing stay fixed
  // during the loop. With 30 stations, 15 more are offered at sixteenths of the way from xa to xf.
  const int n = h.NST;
  if (n < 40) {
    for (int k = 1; k <= 45 - n; ++k) {
      bool added = false;
      compartment::STAADD(xa + static_cast<float>(k) * (xf - xa) / static_cast<float>(46 - n),
                          added);
    }
  }
  // Must follow the insertions, because np and uv are indexed by the final station numbers.
  tank_keep_stations(c);
  c.xlo = xlo;
  c.xhi = xhi;
  for (int k = 1; k <= h.NST; ++k) {
    c.np[static_cast<std::size_t>(k - 1)] = 0;
    if (!tank_in_range(h.XST(k), xlo, xhi)) continue;
    int mode = ndef[4] == 0 ? 0 : -1;
    compartment::HULSEC(k, mode, 0.0F);
    for (int side = 1; side <= 4; ++side)
      compartment::CMPSID(j, side, ndef, 0, k, false, 0.0F, false, 0.0F, false, false);
    tank_store_section(c, k);
  }
}

// Cylinder part j (element j of the tank): its range from its edge lines;
// along y or z 48 cosine-spaced stations replace the table, along x its
// ends and 46 even steps go through the station insertion.
void tank_build_cylinder(int itank, int j, TankGeometryCache& c) {
  float xlo = 0.0F, xhi = 0.0F, z1 = 0.0F, z2 = 0.0F, xf = 0.0F, xa = 0.0F, offset = 0.0F;
  float y1 = 0.0F, y2 = 0.0F, level = 0.0F;
  int sta = 0, stf = 0;
  bool f14 = false, f15 = false, f16 = false, f17 = false, f18 = false, f19 = false;
  std::array<int, 6> ndef{};
  compartment::CMPEXT(itank, 1, xlo, xhi, ndef, z1, z2, 0.0F, sta, stf, xf, xa, offset, f14, f15,
                      f16, f17, f18, f19, j, y1, y2, level, false, false);
  compartment::HullGeometry& h = cmp().hull;
  const int axis = cmp().elements.ELTYP(j, itank);
  if (axis == 2 || axis == 3) {
    // Denser towards both ends, where the section changes fastest.
    h.NST = kMaxStations;
    // With 48 stations the first step is about 0.0011 of the length, against 0.0213 for even
    // steps.
    for (int k = 0; k <= kMaxStations - 1; ++k) {
      const double t = (1.0 - std::cos(k * std::numbers::pi / (kMaxStations - 1))) / 2.0;
      h.XST(k + 1) = xlo + static_cast<float>(t * static_cast<double>(xhi - xlo));
      // The hull's points do not belong to the new stations, so their counts are cleared.
      h.NPT(k + 1) = 0;
    }
  } else {
    bool added = false;
    compartment::STAADD(xlo, added);
    compartment::STAADD(xhi, added);
    for (int k = 1; k <= 46; ++k)
      compartment::STAADD(xlo + static_cast<float>(k) * (xhi - xlo) / 47.0F, added);
  }
  tank_keep_stations(c);
  // Just outside the end stations, as the ends of a component, so that the
  // integration takes the end sections in.
  c.xlo = xlo - 0.0011F;
  c.xhi = xhi + 0.0011F;
  for (int k = 1; k <= h.NST; ++k) {
    c.np[static_cast<std::size_t>(k - 1)] = 0;
    // Tests against the part's true ends, not the widened limits just stored.
    if (!tank_in_range(h.XST(k), xlo, xhi)) continue;
    compartment::ELMSEC(itank, k, ndef, j, false);
    tank_store_section(c, k);
  }
}

// Wet end at the aft side (step +1 from the first station) or the forward
// side (step -1 from the last): moved in from the limit where the areas
// show a tip, never past the nearest dry station outside the first wet one.
float tank_wet_end(const TankGeometryCache& c, float limit, int dir) {
  // Reads the areas from the shared record, so they must be complete for the stations of this item
  // before the call.
  CompartmentData& d = cmp();
  const int n = c.nst;
  std::array<int, 3> wet{};
  int nwet = 0, dry = 0;
  // Gathers up to three wet stations from the chosen end inwards. dry becomes the last dry station
  // passed before the first wet one and stays 0 when the end station itself is wet.
  for (int s = 1; s <= n && nwet < 3; ++s) {
    const int k = dir > 0 ? s : n + 1 - s;
    if (d.SAREA(k) > 0.0F) {
      wet[static_cast<std::size_t>(nwet++)] = k;
    } else if (nwet == 0) {
      dry = k;
    }
  }
  // A single wet station shows no trend of the area, so the limit stands.
  if (nwet < 2) return limit;
  const auto X = [&](int m) { return c.xst[static_cast<std::size_t>(wet[m] - 1)]; };
  const auto A = [&](int m) { return d.SAREA(wet[static_cast<std::size_t>(m)]); };
  const auto before = [&](float x, float ref) { return dir > 0 ? x < ref : x > ref; };
  float bound = limit;
  if (dry != 0 && before(bound, c.xst[static_cast<std::size_t>(dry - 1)]))
    bound = c.xst[static_cast<std::size_t>(dry - 1)];
  const auto clamp = [&](float x) { return dir > 0 ? std::max(x, bound) : std::min(x, bound); };
  float end = limit;
  if (A(0) < A(1)) {
    // An area that vanishes at a tip grows with the square of the distance.
    const float r0 = std::sqrt(A(0)), r1 = std::sqrt(A(1));
    // Extends the line through the roots to zero. Areas 1 and 4 at x = 2 and 3 have roots 1 and 2,
    // so the tip falls at 2 - 1 * 1 / 1 = 1; seen from the aft side, a dry station at 1.5 would
    // hold it at 1.5.
    const float x0 = X(0) - r0 * (X(1) - X(0)) / (r1 - r0);
    if (before(x0, X(0))) end = clamp(x0);
  }
  // A negative area from QUAINT at the end found so far means the liquid stops short of it, so the
  // end moves to the zero of the straight line from there to the first wet station. With end 1,
  // area -1 there and area 3 at x = 2, xz = 1 + 1 * 1 / 4 = 1.25.
  if (nwet == 3 && !compartment::RNEAR(A(0), A(2))) {
    const float pa = compartment::QUAINT(X(0), X(1), X(2), A(0), A(1), A(2), end);
    if (pa < 0.0F) {
      const float xz = end - pa * (X(0) - end) / (A(0) - pa);
      if (before(end, xz) && before(xz, X(0))) end = xz;
    }
  }
  return end;
}

// Clip, measure and integrate the cached polygons below the plane.
void tank_integrate(const TankGeometryCache& c, int iori, float& V, float& CX, float& CY,
                    float& CZ) {
  CompartmentData& d = cmp();
  compartment::HullGeometry& h = d.hull;
  compartment::WorkPolygon& w = d.poly;
  // The plane is A x + B y + C z = D. Both heights below divide by C, so it must not be zero.
  const double A = d.FSPLN[0], B = d.FSPLN[1], C = d.FSPLN[2], D = d.FSPLN[3];
  h.NST = c.nst;
  for (int k = 1; k <= c.nst; ++k) {
    const float x = c.xst[static_cast<std::size_t>(k - 1)];
    h.XST(k) = x;
    d.cross.NCA(k) = 0;
    // Cleared before the test for an empty station, so that no value of the item computed before
    // stays behind.
    d.SAREA(k) = d.SYC(k) = d.SZC(k) = 0.0F;
    const int np = c.np[static_cast<std::size_t>(k - 1)];
    if (np == 0) continue;
    w.NW = np;
    for (int p = 1; p <= np; ++p) {
      w.XW(p) = c.uv[tank_uv(k, p)];
      w.YW(p) = c.uv[tank_uv(k, p) + 1];
    }
    // The plane meets the section in a straight line, given to CLIPHP by its heights at y = 0 and
    // y = 10. A = 0.1, B = 0.2, C = 1 and D = 5 give 4 and 2 at x = 10.
    const auto z = static_cast<float>((D - A * x) / C);
    const auto z10 = static_cast<float>((D - A * x - 10.0 * B) / C);
    int ist = 0;
    compartment::CLIPHP(0.0F, z, 10.0F, z10, iori, ist, 1, k);
    double P = 0.0, Q = 0.0, R = 0.0;
    compartment::SECMOM(w.XYW, w.NW, P, Q, R);
    d.SAREA(k) = static_cast<float>(P);
    // Q and R are first moments, so the centroid needs a division by the area; where that is near
    // zero the centroid stays 0.
    if (!compartment::RNEAR(d.SAREA(k), 0.0F)) {
      d.SYC(k) = static_cast<float>(Q / P);
      d.SZC(k) = static_cast<float>(R / P);
    }
  }
  const float xa = tank_wet_end(c, c.xlo, 1);
  const float xf = tank_wet_end(c, c.xhi, -1);
  // The zero-area ends take the centroid of the nearest wet station.
  int first = 0, last = 0;
  for (int k = 1; k <= c.nst; ++k)
    if (d.SAREA(k) > 0.0F) {
      if (first == 0) first = k;
      last = k;
    }
  const float ya = first != 0 ? d.SYC(first) : 0.0F, za = first != 0 ? d.SZC(first) : 0.0F;
  const float yf = last != 0 ? d.SYC(last) : 0.0F, zf = last != 0 ? d.SZC(last) : 0.0F;
  compartment::VOLINT(xa, xf, ya, yf, za, zf, V, CX, CY, CZ, 0);
}

// Takes x from the integration limits and y and z from the unclipped polygons, so the box does not
// depend on the plane. Without a polygon at any station the reversed start values remain.
void tank_bounding_box(const TankGeometryCache& c, std::array<float, 6>& box) {
  box = {c.xlo, c.xhi, 10000.0F, -10000.0F, -10000.0F, 10000.0F};
  for (int k = 1; k <= c.nst; ++k) {
    for (int p = 1; p <= c.np[static_cast<std::size_t>(k - 1)]; ++p) {
      const float u = c.uv[tank_uv(k, p)], v = c.uv[tank_uv(k, p) + 1];
      box[2] = std::min(box[2], v);
      box[4] = std::max(box[4], v);
      box[3] = std::max(box[3], u);
      box[5] = std::min(box[5], u);
    }
  }
}

}  // namespace

TankLibrary& tank_library() {
  auto& record = tank_library_record();
  if (!record) record = std::make_unique<TankLibrary>();
  return *record;
}

// The library object is emptied in place: a reference from tank_library still holds, but
// references to tank records or their items do not.
void tank_library_reset() {
  tank_library() = TankLibrary{};
  compartment::compartment_data_reset();
}

bool CMPEQ(float A, float B) {
  return compartment::RNEAR(A, B);
}

float CMPINT(float VA, float V, float VB, float HA, float HB) {
  return compartment::RLINT(VA, V, VB, HA, HB);
}

void CMPVOL(int ITANK, int J, float& V, float& CX, float& CY, float& CZ, std::array<float, 6>& BOX,
            int IPASS, int ICYL, int IORI) {
  TankLibrary& lib = tank_library();
  TankRecord& t = lib.tank(ITANK);
  const bool cylinder = ICYL == -1;
  TankGeometryCache& c =
      (cylinder ? t.cylinders : t.components)[static_cast<std::size_t>(J - 1)].geometry;
  // Nothing in this routine clears the flag, so a part whose definition changes needs an empty
  // cache before the next call; otherwise its old sections are used again.
  if (!c.cached) {
    if (cylinder)
      tank_build_cylinder(ITANK, J, c);
    else
      tank_build_component(ITANK, J, c);
    c.cached = true;
  }
  ++lib.evaluations;
  tank_integrate(c, IORI, V, CX, CY, CZ);
  if (IPASS == 0) tank_bounding_box(c, BOX);
  // Building and integrating both overwrite the station table, and the next item must be built
  // from the hull, not from the stations of this one.
  compartment::RSTGEO();
}

void CMPFUL(int ITANK) {
  TankRecord& t = tank_library().tank(ITANK);
  std::array<double, 4>& plane = cmp().FSPLN;
  const auto full = [&](TankItem& item, int j, int icyl) {
    // Fills an item wholly only if it lies under z = 100. The plane stays in the shared record on
    // return, so a caller sets its own again before using CMPVOL.
    plane = {0.0, 0.0, 1.0, 100.0};
    CMPVOL(ITANK, j, item.volume, item.cx, item.cy, item.cz, item.box, 0, icyl, 3);
  };
  for (int j = 1; j <= t.ncomp; ++j) full(t.components[static_cast<std::size_t>(j - 1)], j, 0);
  for (int j = 1; j <= t.ncyl; ++j) {
    TankItem& item = t.cylinders[static_cast<std::size_t>(j - 1)];
    if (item.present) {
      full(item, j, -1);
    } else {
      // With zero volume, a list entry that points to an absent cylinder adds nothing in CMPTOT.
      item.volume = item.cx = item.cy = item.cz = 0.0F;
    }
  }
  CMPTOT(ITANK);
  CMPEXT(ITANK, 0);
}

void CMPTOT(int ITANK) {
  TankRecord& t = tank_library().tank(ITANK);
  TankCompartment& m = t.compartment;
  // Moments are summed first and divided once at the end. A box of volume 10 at cx 2 less a
  // cylinder of volume 4 at cx 1 gives v = 6 and mx = 16, so cx is 2.667.
  double v = 0.0, mx = 0.0, my = 0.0, mz = 0.0;
  bool negative = false;
  for (std::size_t e = 0; e < m.members.size() && !negative; ++e) {
    const int signed_number = m.members[e];
    if (signed_number == 0) continue;
    const int kind = m.kinds[e];
    const double sigma = signed_number > 0 ? 1.0 : -1.0;
    const auto j = static_cast<std::size_t>(std::abs(signed_number) - 1);
    const TankItem& item = kind == kKindCylinder ? t.cylinders[j] : t.components[j];
    if (item.volume < 0.0F) {
      negative = true;
      break;
    }
    // A pair is a component with its mirror image in y = 0: twice the volume, and y moments that
    // cancel.
    const double share = sigma * (kind == kKindPair ? 2.0 : 1.0) * item.volume;
    const double y = kind == kKindPair ? 0.0 : (kind == kKindMirrored ? -item.cy : item.cy);
    v += share;
    mx += share * item.cx;
    my += share * y;
    mz += share * item.cz;
  }
  if (negative) {
    // The centre is not touched here and keeps its earlier values, so the volume must be looked at
    // first.
    m.volume = -10.0F;
    return;
  }
  m.volume = static_cast<float>(v);
  // A total near zero, as from a list without members, has no centre to divide out.
  if (CMPEQ(m.volume, 0.0F)) {
    m.cx = m.cy = m.cz = 0.0F;
  } else {
    m.cx = static_cast<float>(mx / v);
    m.cy = static_cast<float>(my / v);
    m.cz = static_cast<float>(mz / v);
  }
}

// Joins the stored boxes of the members, unlike compartment::CMPEXT, which the builders call. The
// sign of a member plays no part, so a part that cuts out can widen the extents too.
void CMPEXT(int ITANK, int ICOMP) {
  TankLibrary& lib = tank_library();
  TankRecord& t = lib.tank(ITANK);
  if (ICOMP > 1) return;  // a tank holds one compartment
  TankCompartment& m = t.compartment;
  m.xmin = m.zmin = m.ymin = 10000.0F;
  m.xmax = m.zmax = m.ymax = -10000.0F;
  for (std::size_t e = 0; e < m.members.size(); ++e) {
    if (m.members[e] == 0) continue;
    const int kind = m.kinds[e];
    const auto j = static_cast<std::size_t>(std::abs(m.members[e]) - 1);
    const std::array<float, 6>& b = (kind == kKindCylinder ? t.cylinders[j] : t.components[j]).box;
    m.xmin = std::min(m.xmin, b[0]);
    m.xmax = std::max(m.xmax, b[1]);
    m.zmin = std::min(m.zmin, b[2]);
    m.zmax = std::max(m.zmax, b[4]);
    // Mirroring negates and swaps the y limits: 1 to 3 becomes -3 to -1, while a pair spans -3 to
    // 3.
    float lo = b[5], hi = b[3];
    if (kind == kKindMirrored) {
      lo = -b[3];
      hi = -b[5];
    } else if (kind == kKindPair) {
      lo = -b[3];
    }
    m.ymin = std::min(m.ymin, lo);
    m.ymax = std::max(m.ymax, hi);
  }
  // Caps sizes, including those of an empty list: its extents keep their start values, so the
  // length is -20000 and comes out as 999.99.
  const auto size = [](float s) { return std::fabs(s) > 999.0F ? 999.99F : s; };
  m.length = size(m.xmax - m.xmin);
  m.height = size(m.zmax - m.zmin);
  m.breadth = size(std::fabs(m.ymax - m.ymin));
}

}  // namespace tendra
