// Axial strain and bending curvatures of the line's beam elements from the
// complex VIV response, and their plot.
//
// Curvature array: 12 doubles per element position iel (1..NEL) and
// response frequency k (1..NFRQ), the block at 12 ((k - 1) NEL + iel - 1):
// real and imaginary du/dx, d2v/dx2, d2w/dx2 at end 1, then the same at end
// 2, in the element's local axes (v along local y, w along local z). Raw
// derivatives: moment signs belong to the force calculation.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "viv_module/viv_analysis.h"
#include "viv_module/viv_key_results.h"

namespace tendra {

// The model arrays CRVTRE reads, all one-based as the system file holds
// them: the line's element numbers and first nodes (the second node of a
// position is the next node number), node-to-dof pointers MADOF and
// equation numbers MEQN (0 or less: suppressed), per element its real
// record of NREDAT values in RAELDA (length first), its transformation
// matrix T of the static state in TRANS (9 values by columns, global to
// local) and its segment IASNC, per segment its record of NIDATS words
// (word 1: 2 for a beam). KEYPAR word 2 is NIDATS, word 6 NREDAT, word 7 the
// dof code (3 or 6 per node, 12 per element).
struct CurvatureModel {
  std::span<const std::int32_t> elements, first_nodes, MADOF, MEQN, IASNC, ISEGD, KEYPAR;
  std::span<const double> RAELDA, TRANS;
};

// Fills CURV (cleared first over DIMS word 14 values) for NFRQ response
// frequencies from the response columns IDX(k) of RESP (NEQ complex values
// each) over the NNODE - 1 positions of the line; non-beam elements keep
// zeros. With IPRCRV 1 PLTCRV follows. IERR = -1 after a failure of
// CLCCRV or PLTCRV (label 7000); CURV then holds what was computed.
void CRVTRE(std::span<double> CURV, KVXCTL& kvx, int NFRQ, std::span<const double> RESP,
            std::span<const double> OMEGA, int NEQ, int NEL, int NNODE, const CurvatureModel& m,
            std::span<const std::int32_t> IDX, std::span<const std::int32_t> DIMS,
            std::span<const std::string, 6> units, int IPRCRV, std::span<const float> SEND,
            int lpri, int& IERR);

// One element: CURV (12 values) from its NDOF complex displacements U
// (global components, real and imaginary parts interleaved), T (3 x 3 by
// columns, global to local) and length L, through the beam shape functions
// at both ends. IERR = -1 (label 7000) when BE_FUNC refuses NDOF.
void CLCCRV(std::span<double> CURV, std::span<const double> T, std::span<const double> U, double L,
            int NDOF, int lpri, int& IERR);

// The "Z-axis curvature" (d2v/dx2) and "Y-axis curvature" (d2w/dx2)
// amplitudes at both ends of every element, one column per response
// frequency, against the element-end arc lengths SEND; DIMS word 2 NEL,
// word 17 NFRQ. IERR = -1 on a failed block write, reported as "PLTFAT".
void PLTCRV(std::span<const double> CURV, std::span<const double> OMEGA,
            std::span<const std::int32_t> IDX, std::span<const float> SEND, KVXCTL& kvx,
            std::span<const std::int32_t> DIMS, std::span<const std::string, 6> units, int lpri,
            int& IERR);

}  // namespace tendra
