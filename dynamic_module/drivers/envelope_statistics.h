// Running statistics of the time-domain response inside the envelope window
// and the start values of the envelope extremes. A statistics record is 8
// doubles: 1 minimum, 2 static value, 3 maximum, 4 to 7 the sums of the
// values and of their squares, cubes and fourth powers, 8 the signed
// mean-crossing counter (its sign the side of the running mean the last value
// lay on, its magnitude minus 1 the crossings counted). Nodes have 3 records
// (x, y, z), elements 18 (see STAWIN). STAACC adds one sample
// (results/response_statistics.h).
#pragma once

#include <cstdint>
#include <span>

#include "dynamic_module/results/response_statistics.h"

namespace tendra {

// Start values of the envelope extremes: EXT (array 229, 16 doubles per
// element, NEL elements) and SUPERB (array 198, 4 floats per contact point,
// NCP points) to 0 except the running maxima (EXT words 1 and 5, SUPERB word
// 1) at -1.0E20 and the running minima (EXT words 9 and 13, SUPERB word 3) at
// +1.0E20.
void init_envelope_extremes(int NEL, std::span<double> EXT, int NCP, std::span<float> SUPERB);

// Statistics update over all NNOD nodes and NEL elements. With ISTEP 0 it
// only sets every record to its start (minimum 10^INSPAR(13), the static
// value, maximum the negative of that); otherwise it adds the samples with
// STAACC as sample ISTEP. ISTEP is then increased by 1.
//   Nodes: static coordinates XSTAT and current vector XCUR hold NVN values
//   per node. Nonlinear analysis (ITDMET 2): samples current minus static
//   x, y, z. Linear (ITDMET 1): the node's first three entries of the
//   dynamic displacements XCUR from its first equation IEQPTR(n).
//   Elements: records of NVE doubles (static ESTAT, current ECUR). Records
//   1-6 axial force, torsion, moments y1, y2, z1, z2; 7-10 curvatures y1,
//   y2, z1, z2; 13-16 shear forces y1, y2, z1, z2 take the dynamic part
//   (current minus static when nonlinear, current when linear); 11, 12 the
//   resultant curvatures and 17, 18 the resultant moments at ends 1 and 2
//   the total (current when nonlinear, current plus static when linear).
// SNOD holds 24 doubles per node, SELE 144 per element. IERR is set to 0.
void STAWIN(std::span<const double> XSTAT, std::span<double> SNOD, std::span<const double> XCUR,
            std::span<const double> ESTAT, std::span<double> SELE, std::span<const double> ECUR,
            int NNOD, int NEL, int NVN, int NVE, int& ISTEP, int ITDMET, int ICROSS,
            std::span<const std::int32_t> IEQPTR, int unit, int& IERR);

}  // namespace tendra
