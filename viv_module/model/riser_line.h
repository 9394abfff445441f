// The main riser line of the VIV analysis: its nodes and elements in order
// along the line, each element's hydrodynamic diameter and length, and the
// local VIV coordinate system of each element with the riser plane, the
// current direction, the current normal to each element and the arc
// lengths along the line. Element and node numbers are the model's (from
// 1); lists by position k along the line are counted from 1 as well.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tendra {

// Node list (NNOD entries) and element list (NELTOT entries) of the main
// riser line: the NMRSEG segments of MRLINE, or every segment in order in
// an arbitrary system. Sets VIVCTL(1) (nodes) and VIVCTL(2) (elements, NEL);
// a segment with a connector component at end 1 is warned of and counts
// one element more. IERR is not changed.
void RMRINF(std::span<const std::int32_t> MRLINE, std::span<const std::int32_t> IASEDA,
            std::span<std::int32_t> nodes, std::span<std::int32_t> elements,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> keypar, std::span<const std::int32_t> MPAR,
            std::span<std::int32_t, 20> VIVCTL, int lpri, int& IERR);

// Hydrodynamic diameter and length of the NEL elements of the line, by
// global element number (entry e - 1): from the segment records (word 37
// of RASEDA when a record has 37 words or more, else the area, word 4), or
// from the volume of a connector component. IERR is not changed.
void BSTROU(std::span<double> diameter, std::span<double> length, int NEL,
            std::span<const std::int32_t> elements, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> keypar, std::span<const float> RASEDA,
            std::span<const std::int32_t> IASEDA, std::span<const float> RNOCOM, int lpri,
            int& IERR);

// The arrays of the line that CDNCUR fills, by position k along the line:
// coordinates (NNODL rows, columns x, y, z), normal current (NEL), node arc
// lengths (NEL + 1), element end arc lengths (2 per element), midpoint arc
// lengths (NEL), VIV matrices (9 per element by columns, NEL + 1 of them;
// row 2 the in-line, row 3 the cross-flow direction), and the copy of the
// nodal current (3 per node, all nodes).
struct RiserLineGeometry {
  std::span<double> coordinates;
  std::span<double> normal_current;
  std::span<float> node_arc;
  std::span<float> element_arc;
  std::span<float> midpoint_arc;
  std::span<double> matrices;
  std::span<double> current_copy;
};

// Local VIV coordinate system, riser plane and current direction: sets
// VIVCTL 4, 5, 8, 10 and 16 and writes each element's length into word 1
// of its RAELDA record (NREDAT words). CUR is the nodal current (array 61),
// TRACON the element transformation matrices (array 86). IERR -1: a
// current not along a main horizontal axis (7100), a riser off the global
// planes (7000), an element axis parallel to both reference vectors (7900).
void CDNCUR(const RiserLineGeometry& out, std::span<const double> CUR,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC, int NNOD,
            std::span<const float> CURDIR, std::span<const double> TRACON,
            std::span<const double> COODEF, std::span<const std::int32_t> nodes,
            std::span<const std::int32_t> elements, std::span<std::int32_t, 20> VIVCTL,
            std::span<double> RAELDA, int NREDAT, int lpri, int& IERR);

}  // namespace tendra
