// Skew boundaries: the transformations the analysis applies where a super
// node's boundary is not given along the global axes (a horizontal
// rotation, a vessel's heading, a local system from two direction vectors).
// Every 3 by 3 matrix holds the local axes as rows and is stored by columns.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// What the skew tables are built from. Super nodes, nodes and vessels count
// from 1.
struct SkewInput {
  int IATYPS = 0;                        // 5 for the arbitrary system
  int NNOD = 0, NSNOD = 0, NVES = 0, NSBODY = 0;
  std::span<const float> BOUNCO;         // 9 per super node: 7 tilt, 8 horizontal rotation (deg)
  std::span<const std::int32_t> IARSN;   // status per super node
  std::span<const std::int32_t> node_of; // node of each super node
  std::span<const std::int32_t> status;  // node status table, 10 words per node
  std::span<const double> TBODY;         // 18 per body, vessel v after NSBODY bodies
  std::span<const std::int32_t> refcode; // 2 per super node: reference code, flag
  std::span<const float> vectors;        // 6 per super node: directions a and b
};

// The tables, sized by the caller: IROSKW, IASKEW (NNOD), TROSKW (9 NNOD),
// VESCOS (9 max(NVES, 1)), ISKREF (3 NNOD), TSKREF (9 NNOD).
struct SkewTables {
  std::span<std::int32_t> IROSKW;
  std::span<double> TROSKW;
  std::span<std::int32_t> IASKEW;
  std::span<double> VESCOS;
  std::span<std::int32_t> ISKREF;
  std::span<double> TSKREF;
  int rotated = 0;  // KEYPAR 80
  int NNSKEW = 0;   // KEYPAR 41
};

// Rotation by A radians about the vertical, as a direction-cosine matrix.
void horizontal_rotation(double A, std::span<double, 9> T);

// Fills the skew tables (the horizontal rotations, the vessel matrices and,
// for the arbitrary system, the skew transformation of every fixed or
// prescribed super-node node whose codes are not all 1). TSKREF is written
// only for nodes that get a transformation; the rotations occupy the first
// `rotated` matrices of TROSKW.
void skew_tables(const SkewInput& in, SkewTables& out);

// The skew tables as system arrays of the work array: IROSKW (354), TROSKW
// (355, then shrunk to 9 per rotated super node, at least 1), IASKEW (72),
// VESCOS (357), ISKREF (358) and TSKREF (359), read from BOUNCO (56), IARSN
// (67), NODSUP (57, word 2 the node), the node status table (379), TBODY
// (350), KEYPAR (15) and MPAR (16); REFCODE (2 per super node) and VECTORS
// (6 per super node) are the model database's reference codes and direction
// vectors. IPTR receives the starts; KEYPAR 80 the rotated super nodes and
// 41 (NNSKEW) the skew nodes. IERR -1 after a report under "BLDSKW" with the
// label of the definition that failed.
void BLDSKW(std::span<std::int32_t> IWA, std::span<std::int32_t> IPTR,
            std::span<const std::int32_t> REFCODE, std::span<const float> VECTORS, int unit,
            int& IERR);

}  // namespace tendra
