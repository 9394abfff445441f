// The elementary force laws that the force summations evaluate themselves.
// Every result is a force vector of the body: force along the body axes,
// then the moment about the body's reference point in body axes (single
// precision, 6 values). Matrices are 6 x 6 or 3 x 3 by columns.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Weight of a body of mass MASS with centre of gravity COG (body axes):
// GAMMA^T (0, 0, -MASS GRAV) and its moment COG x force.
void GRVFOR(std::span<const float> COG, float MASS, float GRAV, std::span<const float> GAMMA,
            std::span<float> F);

// F(i) = -C(i) X(i).
void DIAFOR(std::span<const float> C, std::span<const float> X, std::span<float> F);

// Hydrostatic restoring force: STFDAT holds 6 reference values, then K
// (36). The offset of STATE(1..6) from the reference (angles wrapped to
// -pi..pi, horizontal offsets turned into heading axes) times K, each half
// turned by -RNOHDG^T (RNOHDG the rotation without heading). K is copied
// into STIFF.
void HSTFOR(std::span<const float> STFDAT, std::span<const float> STATE,
            std::span<const float> RNOHDG, std::span<float> STIFF, std::span<float> F);

// F = -D V.
void LINDMP(std::span<const float> D, std::span<const float> V, std::span<float> F);

// F = D W with W(i) = -|V(i)| V(i).
void QUADMP(std::span<const float> D, std::span<const float> V, std::span<float> F);

// F(i) = F0(i) where IFLAG(i) is 1, else 0; with IOPT above 1 the flagged
// components add (HEAD - HEADREF) R(i).
void DRIFTL(int IOPT, std::span<const std::int32_t> IFLAG, std::span<const float> F0,
            std::span<const float> R, float HEAD, float HEADREF, std::span<float> F);

// Force and moment of F each replaced by T^T times itself (global to body
// axes with the body's GAMMA).
void ROTF6T(std::span<float> F, std::span<const float> T);

}  // namespace tendra
