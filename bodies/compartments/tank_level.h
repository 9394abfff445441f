// The liquid level of a tank compartment at heel and trim: the free-surface
// level at which the liquid below a plane of that heel and trim holds a
// given mass, and the centre of that liquid. Single precision in the
// tank's library frame; angles in degrees.
#pragma once

namespace tendra {

// Level H above the reference point (XR, YR, ZR), measured along the
// heeled vertical, at which compartment N of tank ITANK holds the mass M of
// density RHO (below 0.001 taken as 1), with trim height T (rise of the
// surface over the reference length 300) and heel PHI; CENTRE the centre
// of that liquid. False position after bracketing, at most 30 evaluations.
// An empty compartment returns the full centre's x and y on its bottom.
void CMPLEV(int ITANK, float T, float PHI, int N, float RHO, float M, float& H, float* CENTRE,
            float XR, float YR, float ZR);

// Weight WEIGHT and centre (CX, CY, CZ) of the liquid of density RHO
// (below 0.001 taken as 1) in compartment N of tank ITANK below the
// surface whose level is LEVEL / RHO; IOUT 1 with all results 0 when N is
// not a compartment of the model. Leaves the surface in the library's
// plane.
void CMPWPL(int ITANK, float T, float PHI, int N, float RHO, float LEVEL, float XR, float YR,
            float ZR, float& WEIGHT, float& CX, float& CY, float& CZ, int& IOUT);

}  // namespace tendra
