// Roller contact element: one roller of a contact point (fixed in the frame
// of the contact node NCP, topology node 1) against one element of an
// examined line (nodes 2 and 3, E1 and E2). The roller is placed in space,
// the line-to-line contact is evaluated, and the roller-end forces and
// matrices are carried rigidly to NCP. Element dofs (18): NCP 1-6, E1
// translations 7-9 (rotations 10-12 stay zero), E2 translations 13-15
// (rotations 16-18 stay zero). Matrices are by columns.
#pragma once

#include <span>

namespace tendra {

// End points R1, R2 and reference direction G of the roller with axis angle
// THETA (in the local y-z plane), reference point (0, Y0, Z0) and length ELL
// in the roller frame T = E Q (E the end element's matrix, Q the triad of
// NCP at XNCP). A roller without length (IFIN 0) gets ELL = 1 in its data.
void ROLEND(float THETA, float Y0, float Z0, float& ELL, int IFIN, std::span<const double> XNCP,
            std::span<const double> Q, std::span<const double> E, std::span<double> R1,
            std::span<double> R2, std::span<double> G, int unit, int& IERR);

// NCP load FNCP(6) = (f1 + f2, r1 x f1 + r2 x f2) of the roller-end forces
// FR(6), and with L the rigid transfer of NCP's motion to the roller ends:
// KNN = L^T KRR L, BK = KER L, and with IDAMP nonzero CNN = L^T CRR L,
// BC = CER L (all 6x6).
void ELROKM(std::span<double> FNCP, std::span<double> KNN, std::span<double> CNN,
            std::span<double> BK, std::span<double> BC, std::span<const double> FR,
            std::span<const double> KRR, std::span<const double> CRR,
            std::span<const double> KER, std::span<const double> CER,
            std::span<const double> R1, std::span<const double> R2,
            std::span<const double> XNCP, int IDAMP);

// Stiffness EK, damping EC (18x18) and load EV (18) of the element, the
// contact force FN(3) and status ISTAT of ELROCO. IDAMP is ELROCO's damping
// option, ISTIFF its mode (1 forces and matrices, 0 forces only), IFIN its
// roller range check. A negative IERR on entry returns at once; a failing
// ELROCO sets IERR = -1 with the line " *** ERROR RETURN FROM ELROSA".
void ELROSA(std::span<double> EK, std::span<double> EC, std::span<double> EV,
            std::span<double> FN, int& ISTAT, std::span<const double> R1,
            std::span<const double> R2, std::span<const double> E1, std::span<const double> E2,
            std::span<const double> XNCP, std::span<const double> G,
            std::span<const double> VNCP, std::span<const double> WNCP,
            std::span<const double> VE1, std::span<const double> VE2, float CD,
            std::span<const float> YTAB, std::span<const float> XTAB, int N, int IDAMP,
            int ISTIFF, int ILOAD, int IFIN, int unit, int& IERR);

}  // namespace tendra
