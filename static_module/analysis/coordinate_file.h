// What the stressfree-coordinate and cable-solver files share: their node
// cards and the rigid master-slave coefficients taken from the positions
// they give.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/one_based.h"

namespace tendra {

// One node card: node number, position and, on cards of beam models, the
// nine base-vector components row by row (NaN where the card has none).
struct NodeCard {
  int node = 0;
  std::array<double, 3> x{};
  std::array<double, 9> e{};
};

// A refused coordinate file: the label and the lines after the file's title.
struct NodeCardError {
  int label = 0;
  std::vector<std::string> lines;
};

// Reads the node-count card and NNOD node cards, in any order, from the
// card reader's current unit into cards (index node - 1). Positions are
// read as double items, or as single ones when doubles is false; with
// base_vectors each card may go on with all nine base-vector components or
// none. FLAGS is NNOD words of work. Label 1100 for the count card, 1200 for
// a node card (read error, number out of range, node given twice, some but
// not all base-vector components), 1400 for a node not on the file.
NodeCardError read_node_cards(int NNOD, bool doubles, bool base_vectors,
                              std::span<std::int32_t> FLAGS, std::vector<NodeCard>& cards);

// Rigid coefficients of the equation at position p of TRAN09 for slave dof
// k (1-6) of a node on a master with mM dofs, lever arm (dx, dy, dz) from
// master to slave: the constant 0, then the masked master coefficients.
void rigid_coefficients(f1view<float> tran09, int NEMCEQ, int p, int k, int mM, float dx,
                        float dy, float dz);

}  // namespace tendra
