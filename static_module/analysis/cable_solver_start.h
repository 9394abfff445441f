// Start of the static finite-element analysis of an AR system from nodal
// positions (and, for beam models, nodal triads) computed by a cable solver
// and written to a text file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

// Reads the cable-solver coordinate file FILNAM (node count, then one card
// "node x y z" per node in any order, with NNODIS 12 followed by the nine
// components of the base vectors e1, e2, e3) into TRAN06 (3 reals per node)
// and, for NNODIS 12, the node triads into DISTOT words 4-12 (rows e1, e2,
// e1 x e2 after normalising, by columns). A beam card that carries no base
// vector keeps the identity triad. Then, like the stressfree file, the
// prescribed values of the supported super nodes (final BOUNCO position
// minus the cable-solver position) and the rigid coefficients of the slaves
// of free masters go to TRAN09 at their equation's position in MCEQ, and
// COOBND gets start and target positions (the cable-solver positions) and
// start rotations of six-dof nodes. TRAN08 is a work array of NNOD flags.
// IOPT, NRICON, NODPRE and NNPRES are not used. IERR -2 (label 7010) when
// the file cannot be opened, -1 for a read error, a node count or number
// out of range, a node given twice or missing, or a card with some but not
// all nine base-vector components.
void RCBLSO(std::span<const std::int32_t> IARSN, std::span<const std::int32_t> MADOF,
            std::span<std::int32_t> TRAN08, int NSNOD, std::span<const std::int32_t> NODSUP,
            int NNOD, std::span<float> BOUNCO, int NEMCEQ, int NRICON,
            std::span<const std::int32_t> MCEQ, std::span<const std::int32_t> ISNDOF,
            std::span<const std::int32_t> ISCODE, std::span<const std::int32_t> IROSKW,
            std::span<const double> TROSKW, int IOPT, std::string_view FILNAM,
            std::span<float> TRAN06, std::span<float> TRAN09, std::span<double> DISTOT,
            int NNODIS, std::span<double> COOBND, std::span<const std::int32_t> INODST,
            std::span<const std::int32_t> NODPRE, int NNPRES, int LUNPRI, int& IERR);

}  // namespace tendra
