// The handle tables of the coupled model's federation objects: the class and
// attribute handles of the 13 coupled classes with their type and size
// lists, the object-handle tables, the single handles, the largest sizes, the
// value buffers and the two unit factors. The set-up of a co-simulation run
// fills them (HLA_COUPLED_SETUP) and the per-step routines of the body model
// read them for the rest of the run, through the federation port of
// bodies/federation_port.h, which register_coupled_tables fills.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bodies/federation_port.h"

namespace tendra {

inline constexpr int kCoupledClassCount = 13;

// One class-handle record: the class handle, the attribute handles in handle
// order as the record keeps them (ZUV.ReferencePoint has four slots, the
// third never filled), and the lists handed to publication, subscription and
// object initialisation (type codes 1 integer, 2 single, 3 double, 4
// character; sizes fixed or set per object just before a registration).
struct HlaClassRecord {
  std::int32_t handle = 0;
  std::vector<std::int32_t> slots;
  std::vector<std::int32_t> attrs;
  std::vector<std::int32_t> types;
  std::vector<std::int32_t> sizes;
};

// An object-handle table of ROWS x COLS entries, column by column, one-based;
// -1 for an item without object.
struct HobjArray {
  int rows = 0;
  int cols = 0;
  std::vector<std::int32_t> entries;

  // ROWS = max(R, 1) by COLS = max(C, 1) entries, all -1.
  void allocate(int R, int C);
  bool contains(int I, int B) const { return I >= 1 && I <= rows && B >= 1 && B <= cols; }
  std::int32_t& operator()(int I, int B = 1) {
    return entries[static_cast<std::size_t>((B - 1) * rows + (I - 1))];
  }
};

struct HLA_COUPLED_TABLES {
  float HLA_FORCE_FACTOR = 0.0F;
  float HLA_REF_MODULUS = 0.0F;
  // In the order of HlaClass (ZUV.Body first, ZUV.SimManager last).
  std::array<HlaClassRecord, kCoupledClassCount> HLA_CLASS_HANDLES;
  // In the order of HobjTable.
  std::array<HobjArray, 17> HOBJ;

  std::int32_t HOBJ_WAVE_LARGE = 0;
  std::int32_t HOBJ_WAVE_SMALL = 0;
  std::int32_t HOBJ_LCWAVE = 0;
  std::int32_t HOBJ_PIPEROUTE = 0;

  int HLA_MAX_LINES = 0;
  int HLA_MAX_SEGMENTS = 0;
  int HLA_MAX_ELEMENTS = 0;
  int HLA_MAX_NODES = 0;
  int HLA_MAX_ZSIZE = 0;
  int HLA_NPIPE = 0;

  std::vector<double> HLA_NODE_BUF;                // 3 x HLA_MAX_NODES
  std::vector<double> HLA_ELEM_BUF;                // HLA_MAX_ELEMENTS
  std::vector<float> HLA_DIFFWAVE_BUF;             // HLA_MAX_ZSIZE
  // Per body, the channel (from 1; 0 none) of each point of the diffracted
  // wave's part it computes, built at its first exchange: the channel
  // layout does not change during a run.
  std::vector<std::vector<std::int32_t>> HLA_DIFFWAVE_INDEX;
  std::vector<double> HLA_CONN_POS;                // 6 x NCTRL
  std::vector<double> HLA_CONN_VEL;                // 6 x NCTRL
  std::array<std::vector<float>, 3> HLA_CAT_WORK;  // NCATP each
  std::vector<double> HLA_PIPE_XY;                 // 2 x HLA_NPIPE
  std::vector<double> HLA_PIPE_ZINC;               // 4 x HLA_NPIPE
  std::vector<std::int32_t> HLA_PIPE_BODY;         // HLA_NPIPE
  // The pipe route's systemInfo as last sent; its third value counts the sends.
  std::array<std::int32_t, 3> HLA_PIPE_INFO{};
  std::vector<std::int32_t> HLA_LINEEND_BUF;       // 2 x NCPL

  // What discovery reads: a force, an attack point and the five Body
  // attributes (position, velocity, acceleration, est_position, est_velocity).
  std::array<double, 6> HLA_FORCE_READ{};
  std::array<double, 6> HLA_ATTACK_READ{};
  std::array<std::array<double, 6>, 5> HLA_BODY_READ{};
  // The set-up's word handed to the user external-force routines (their
  // 12th and 24th arguments).
  std::int32_t HLA_USER_WORD = 0;

  HlaClassRecord& cls(HlaClass C) { return HLA_CLASS_HANDLES[static_cast<std::size_t>(C) - 1]; }
  HobjArray& table(HobjTable T) { return HOBJ[static_cast<std::size_t>(T)]; }
};

HLA_COUPLED_TABLES& hla_coupled_tables();

// Everything back to the start of a run: no handles, no tables, no buffers,
// factors 0; for tests and before a set-up.
void hla_coupled_tables_reset();

// Registers the tables in the federation port: the force factor, the node,
// element, connection and catenary buffers, the object-handle entries (-1
// outside a table or before its allocation) and the attribute handles by
// class and position in handle order (-1 when not fetched).
void register_coupled_tables();

}  // namespace tendra
