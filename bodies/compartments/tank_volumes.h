// The tank side of the compartment library: per TDM tank its compartment
// (one, of signed components), its box components and cylinder parts with
// their cached station polygons, and the routines that integrate a
// component's liquid below the library's plane (FSPLN of the compartment
// record) and sum the full compartment. Single precision in the tank's
// library frame (x along the tank x-axis, y along the reversed tank
// y-axis, z up).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "bodies/compartments/compartment_data.h"

namespace tendra {

// Points of a cached station polygon, the closing vertex included.
inline constexpr int kTankSectionPoints = 25;

// Stations and section polygons of one component or cylinder part, built
// on its first computation and reused by every later one.
struct TankGeometryCache {
  bool cached = false;
  int nst = 0;
  std::array<float, compartment::kMaxStations> xst{};
  std::array<int, compartment::kMaxStations> np{};
  // (u, v) of point p of station k at [2 * (kTankSectionPoints * (k - 1) + p - 1)].
  std::array<float, 2 * compartment::kMaxStations * kTankSectionPoints> uv{};
  float xlo = 0.0F, xhi = 0.0F;  // integration limits
};

// A box component or a cylinder part: its cache and its full volume,
// centre and bounding box (xmin, xmax, zmin, ymax, zmax, ymin).
struct TankItem {
  TankGeometryCache geometry;
  bool present = false;
  float volume = 0.0F, cx = 0.0F, cy = 0.0F, cz = 0.0F;
  std::array<float, 6> box{};
};

// Component-list kinds.
inline constexpr int kKindPlain = 1;
inline constexpr int kKindMirrored = -1;
inline constexpr int kKindPair = 2;
inline constexpr int kKindCylinder = 3;

struct TankCompartment {
  std::string name;
  // Signed component (or cylinder-part) numbers, 0 for an empty entry, and
  // their kinds; 2 NPMAX entries.
  std::vector<int> members, kinds;
  int permeability = 1;
  float volume = 0.0F, cx = 0.0F, cy = 0.0F, cz = 0.0F;
  float xmin = 0.0F, xmax = 0.0F, zmin = 0.0F, zmax = 0.0F, ymin = 0.0F, ymax = 0.0F;
  float length = 0.0F, height = 0.0F, breadth = 0.0F;
};

struct TankRecord {
  int ncomp = 0, ncyl = 0;
  float xr = 0.0F, yr = 0.0F, zr = 0.0F;  // reference point of the level
  TankCompartment compartment;
  std::vector<TankItem> components, cylinders;
};

// The per-tank tables and what the set-up of the tank last set up shares.
struct TankLibrary {
  bool allocated = false;
  int ntdm = 0, npmax = 0;
  std::vector<TankRecord> tanks;
  int ncompartments = 0;
  float density_liquid = 0.0F, density_water = 0.0F;
  int nx = 0, ny = 0, nz = 0;  // named-plane counters
  float L0 = 0.0F, B0 = 0.0F;
  // Evaluations of CMPVOL since the last reset; the benchmark reads it.
  long long evaluations = 0;

  TankRecord& tank(int n) { return tanks[static_cast<std::size_t>(n - 1)]; }
};

TankLibrary& tank_library();

// Everything back to the start of a run (the compartment record included);
// for tests.
void tank_library_reset();

// Approximately equal: the single-precision near-equality of the library.
bool CMPEQ(float A, float B);

// Level between (VA, HA) and (VB, HB) at V; HA when VA and VB or VA and V
// are approximately equal, HB when VB and V are.
float CMPINT(float VA, float V, float VB, float HA, float HB);

// Volume V and centre (CX, CY, CZ) of component J of tank ITANK (cylinder
// part J when ICYL is -1) below the library's plane, the liquid on the low
// side for IORI 3 and on the high side for IORI 1. The first call for an
// item builds and caches its stations and polygons; IPASS 0 also fills BOX
// (xmin, xmax, zmin, ymax, zmax, ymin). The crossing lists of its stations
// stay for the free-surface moments; the hull is restored.
void CMPVOL(int ITANK, int J, float& V, float& CX, float& CY, float& CZ, std::array<float, 6>& BOX,
            int IPASS, int ICYL, int IORI);

// Full volumes, centres and boxes of every component and cylinder part of
// tank ITANK under the plane z = 100, then CMPTOT and CMPEXT.
void CMPFUL(int ITANK);

// Volume and centre of each compartment of tank ITANK as the signed sum of
// its members, mirror kinds reflected; -10 when a member's volume is
// negative.
void CMPTOT(int ITANK);

// Extents and sizes of compartment ICOMP of tank ITANK (0: all).
void CMPEXT(int ITANK, int ICOMP);

}  // namespace tendra
