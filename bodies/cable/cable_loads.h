// Loads and supports of a cable line system, rebuilt in every equilibrium
// iteration: the distributed element loads (submerged weight, buoyancy,
// quadratic current drag), the bottom-proximity flags and the transfer of
// load from flagged elements to their nodes, the linear bottom springs, the
// nodal springs and the nodal forces. z is positive upwards with the still
// water surface at z = 0. Element loads are per unit length in single
// precision; r (NEQ values) and the band K are double precision. Nothing
// here fails.
#pragma once

#include <cstdint>
#include <span>

#include "bodies/cable/cable_element.h"

namespace tendra::cable {

// Current of a line system: LCUR -1 one velocity (U, V, W) per node, 1 a
// profile of NCUR levels ZLEV with horizontal (U, V), 2 the same with W;
// LCUR 0 or NCUR <= 0 none.
struct CableCurrent {
  int lcur = 0;
  int ncur = 0;
  std::span<const float> zlev;
  std::span<const float> u;
  std::span<const float> v;
  std::span<const float> w;
};

// Cross-section table: weight, buoyancy, normal and tangential drag
// coefficient per unit length of type t at CRS((t - 1) LD + 1 .. 4).
struct CrossSections {
  std::span<const float> crs;
  int ld = 4;
};

// Load (QX, QY, QZ) per unit length on the element from (X1, Y1, Z1) to
// (X2, Y2, Z2) with weight W, buoyancy B, drag coefficients CDN and CDT in
// the current (U, V, WC): the weight in full, buoyancy and drag on the
// submerged part of the element.
void ELMLOD(float X1, float X2, float Y1, float Y2, float Z1, float Z2, float W, float B,
            float CDN, float CDT, float U, float V, float WC, float& QX, float& QY, float& QZ);

// QEL (three per element) from the coordinates COORD (three per node) for
// the NEL elements of section types ICRS and end nodes INOD.
void cable_element_loads(int NEL, std::span<const std::int32_t> ICRS,
                         std::span<const double> COORD, const CableCurrent& cur,
                         const CrossSections& sec, std::span<const std::int32_t> INOD,
                         std::span<float> QEL);

// Signed distance of (X, Y, Z) from the plane A x + B y + C z + D = 0,
// positive on the side the normal points to.
double PLNDST(double A, double B, double C, double D, double X, double Y, double Z);

// Flags of the elements (0 or 1; other values left alone): 1 when an end
// node lies at most DPROX from the plane A x + B y + C z + D = 0.
void BOTFLG(int NNOD, int NEL, std::span<const std::int32_t> INOD, std::span<const double> COORD,
            double A, double B, double C, double D, double DPROX, std::span<std::int32_t> IFLAG);

// For each flagged element the load is scaled by F and (1 - F) q L0 / 2 is
// added to r at the free equations of each end node.
void cable_load_transfer(int NEL, std::span<const std::int32_t> INOD, double F,
                         std::span<const std::int32_t> IFLAG, std::span<const std::int32_t> IEQN,
                         std::span<const float> SEL, std::span<double> r, std::span<float> QEL);

// Linear normal springs KB of the plane A x + B y + C z + D = 0 at every
// node on or behind it (nothing for KB <= 0); no friction.
void cable_bottom_springs(int NNOD, std::span<const std::int32_t> IEQN,
                          std::span<const double> COORD, double A, double B, double C, double D,
                          double KB, BandSystem& sys);

// Springs ISPR (pairs: global freedom, type) of types SPRTYP (pairs: point
// count, first position in SPRVAL of force(1..n) followed by co(1..n)): the
// force F(x) of the characteristic at the freedom's coordinate x is added
// to r and |dF/dx| to the diagonal.
void cable_nodal_springs(int NSPR, std::span<const std::int32_t> ISPR,
                         std::span<const std::int32_t> SPRTYP, std::span<const double> SPRVAL,
                         std::span<const double> COORD, std::span<const std::int32_t> IEQN,
                         BandSystem& sys);

// r(e) += VALUES(k) for the freedoms IDOF(k), k = 1..N, that are free.
void cable_specified_forces(std::span<const std::int32_t> IEQN, std::span<const std::int32_t> IDOF,
                            std::span<const double> VALUES, int N, std::span<double> r);

// Bodies hung at nodes, NB pairs (node, type) with weight, buoyancy and drag
// coefficient per type in TYPES (three a type): above the water the weight,
// in it buoyancy minus weight and the quadratic drag of the current there.
void cable_node_bodies(int NB, std::span<const std::int32_t> NODES, std::span<const float> TYPES,
                       std::span<const double> COORD, const CableCurrent& cur,
                       std::span<const std::int32_t> IEQN, std::span<double> r);

}  // namespace tendra::cable
