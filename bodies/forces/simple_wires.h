// Simple wires (coupling type 2): one elastic wire between points on two
// bodies, optionally running through guide rings fixed on any body, which
// the wire end can be pulled into and out of. One tension along the whole
// wire; the ends are pulled towards their neighbouring path points and each
// engaged guide along the bisector of the wire's two directions there.
// Single precision, global axes unless stated.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Element routine of a simple wire visited for body IBODY (arguments as the
// coupling dispatcher FOCPL hands them for type 2). The wire is evaluated at
// the visit of the lower-numbered end body, which also adds the guide forces
// into component 18 of the guides' bodies in FCOMP and stores the tension
// and the force on the other end in reals 9-12; the other visit returns
// them. Writes CPLFOR, the record's state words, the guide codes and the
// guide points' global reals. IERR = -1 on a wrong type (label 100), a wire
// paid in to zero length without added flexibility (100), equal end bodies
// (110) or a failed export.
void FOCPL2(int IBODY, int IPRINT, std::string& IDENT2, std::span<const float> STATE,
            std::span<std::int32_t> KREC, std::span<float> RREC, std::span<const float> GAMMA,
            float TIME, int ICPL, int EXP1, int LPT, std::span<const std::int32_t> KPNT,
            std::span<float> RPNT, int EXP2, int MODULE, std::span<float> CPLFOR, int NFCOMP,
            int NBDY, std::span<float> FCOMP, int LUNIT, int& IERR);

// Where the straight line from A to B meets the plane through C with unit
// normal N: Q; DQC = |Q - C| and DAC = |A - C| (each 0 below 1.0E-4).
// IFLAG = 1 when A and B lie on opposite sides of the plane; with both on
// one side (IFLAG = 0) the line from A's mirror image to B is taken.
void GUIDPT(std::span<const float> A, std::span<const float> B, std::span<const float> C,
            std::span<const float> N, std::span<float> Q, float& DQC, float& DAC, int& IFLAG);

}  // namespace tendra
