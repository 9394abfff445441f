// The compartment model of a TDM tank: the checks of the tank's parts, the
// set-up of its model (a box hull holding one compartment "Compartment"
// made of the parts' boxes and cylinders) on its first evaluation, and the
// centre of its liquid at a heel and trim on every evaluation. Single
// precision in the tank's library frame; angles in degrees.
#pragma once

#include <span>
#include <string>

namespace tendra {

// Centre CENTRE (3 reals) of the liquid of mass RMASS and density RHO in
// tank ITANK at TRIM and HEEL, from the NPORT parts ITYPE (1 cylinder, 2
// box), IADD (+1 adds, -1 cuts out) and POSDIM (7 reals per part; a box
// xmin, xmax, zbottom, y upper, ztop, y lower, 0; a cylinder its axis
// start x, y, z, axis code, length and two semi-axes). IFIRST 0 checks the
// data, builds the model and returns the full geometric VOLUME; 1 only
// evaluates. IERR -1 after a failed check (its message and report on
// LUNIT), among them a part that does not lie inside the model's hull.
void CALCCOG5(int ITANK, int NTDM, int IFIRST, int NPLIM, int NPORT, float RMASS, float RHO,
              int NPMAX, float TRIM, float HEEL, std::span<const int> ITYPE,
              std::span<const int> IADD, std::span<const float> POSDIM, std::span<float> CENTRE,
              float& VOLUME, int LUNIT, int& IERR);

// The model builder and evaluator behind CALCCOG5, without checks.
void CMPTDM(int ITANK, int NPMAX, int NTDM, int IFIRST, int NPLIM, int NPORT,
            std::span<const int> ITYPE, std::span<const int> IADD, std::span<const float> POSDIM,
            float RMASS, float RHO, float TRIM, float HEEL, std::span<float> CENTRE, float& VOLUME);

// Sizes the per-tank tables and the element geometry for NTDM tanks of at
// most NPMAX parts; nothing when they are sized already.
void CMPALC(int NTDM, int NPMAX);

// The current hull, stations, points and main dimensions become the copy
// from which every component evaluation restores them.
void CMPSAV();

// Writes the decimal digits of N into LABEL (blank padded to LEN) from
// character IFIRST on; NDIG their count.
void CMPLAB(int N, std::string& LABEL, int LEN, int IFIRST, int& NDIG);

// The decimal digits of N, a leading "-" when negative; NDIG their count.
void CMPITX(int N, std::string& DIGITS, int& NDIG);

}  // namespace tendra
