/*
 * Loads node cards into a table indexed by node number and, separately, turns a lever arm into the
 * coefficients of one rigid constraint equation. The card reader checks the count first and then
 * card after card, and returns at the first refusal with a label and report lines, so the table
 * may then be partly filled; label 0 means success. The two functions share no state.
 */
#include "static_module/analysis/coordinate_file.h"

#include <cmath>
#include <limits>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/fortran_format.h"

namespace tendra {

namespace {

// Which master dofs enter the equation of slave dof k (column k).
constexpr int kMask[6][6] = {{1, 0, 0, 0, 1, 1}, {0, 1, 0, 1, 0, 1}, {0, 0, 1, 1, 1, 0},
                             {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1}};

}  // namespace

NodeCardError read_node_cards(int NNOD, bool doubles, bool base_vectors,
                              std::span<std::int32_t> FLAGS, std::vector<NodeCard>& cards) {
  const std::string read_error = "Formatted read error detected";
  NXTCRD();
  int count = 0;
  FRDIN1(count);
  if (FRDSTA() != 0) return {1100, {read_error}};
  if (count != NNOD) {
    return {1100, {"Inconsistent nodal numbers detected",
                   Line().A("Number of FEM nodes ..................:").I(NNOD, 6).str(),
                   Line().A("Number of nodes specified on file.....:").I(count, 6).str()}};
  }
  // A flag of 1 marks a node still awaited and 0 one already stored, which lets the cards come in
  // any order and exposes a repeated number.
  const f1view<std::int32_t> flag(FLAGS);
  for (int n = 1; n <= NNOD; ++n) flag(n) = 1;
  cards.assign(static_cast<std::size_t>(NNOD), NodeCard{});
  for (int card = 1; card <= NNOD; ++card) {
    NXTCRD();
    NodeCard c;
    FRDIN1(c.node);
    if (doubles) {
      FRDDP3(c.x[0], c.x[1], c.x[2]);
    } else {
      // Single items are widened after reading, so the stored doubles keep single-precision
      // rounding.
      float x = 0.0f, y = 0.0f, z = 0.0f;
      FRDRE3(x, y, z);
      c.x = {x, y, z};
    }
    // An absent item keeps its preset, so a NaN preset shows which base
    // vector components the card carries.
    c.e.fill(std::numeric_limits<double>::quiet_NaN());
    if (base_vectors) {
      FRDDP3(c.e[0], c.e[1], c.e[2]);
      FRDDP3(c.e[3], c.e[4], c.e[5]);
      FRDDP3(c.e[6], c.e[7], c.e[8]);
    }
    if (FRDSTA() != 0) return {1200, {read_error}};
    int given = 0;
    for (const double v : c.e) given += std::isnan(v) ? 0 : 1;
    if (base_vectors && given != 0 && given != 9) return {1200, {read_error}};
    if (c.node < 1 || c.node > NNOD) {
      return {1200, {"Inconsistent nodal number detected",
                     Line().A("Number of FEM nodes ..................:").I(NNOD, 6).str(),
                     Line().A("Node number specified on file.........:").I(c.node, 6).str()}};
    }
    if (flag(c.node) != 1) {
      return {1200, {"Multiple nodal number definition detected",
                     Line().A("Node number INOD = ").I(c.node, 6)
                         .A(" defined several times on file").str()}};
    }
    flag(c.node) = 0;
    cards[static_cast<std::size_t>(c.node - 1)] = c;
  }
  for (int n = 1; n <= NNOD; ++n) {
    if (flag(n) == 1) {
      return {1400, {Line().A("Node number INOD = ").I(n, 6).A(" is not defined on file").str()}};
    }
  }
  return {};
}

void rigid_coefficients(f1view<float> tran09, int NEMCEQ, int p, int k, int mM, float dx,
                        float dy, float dz) {
  // Rows of E are master dofs and columns slave dofs, so column k is the equation of slave dof k.
  // For k = 1 and a six-dof master the words from p on become 0, 1, dz, -dy.
  float E[6][6] = {};
  for (int i = 0; i < 6; ++i) E[i][i] = 1.0f;
  E[4][0] = dz, E[5][0] = -dy, E[3][1] = -dz, E[5][1] = dx, E[3][2] = dy, E[4][2] = -dx;
  tran09(p) = 0.0f;
  int w = p;
  for (int j = 1; j <= mM && j <= 6; ++j) {
    // The mask decides what is stored, not the value: a zero lever arm still takes its word, so
    // the words after it do not shift. The test on w stops the writes at NEMCEQ.
    if (kMask[k - 1][j - 1] != 0 && w < NEMCEQ) tran09(++w) = E[j - 1][k - 1];
  }
}

}  // namespace tendra
