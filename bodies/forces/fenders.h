// Fenders: a rectangular one-sided contact plane carried by one end against
// which a contact point of the other end presses. The normal force is read
// from a characteristic over the point's signed distance from the plane and
// damped by the normal rate; the tangential force is a spring to a
// remembered stick point, limited by static and dynamic friction, in the
// fender plane or along one direction. Between two bodies (coupling type 5)
// or between a body and earth (positioning element type 2).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The fender law. End 1 carries the contact point ATT1, end 2 the fender
// (reference point ATT2, in-plane axes T1, T2 with half-widths W1, W2, unit
// NORMAL to its free side, friction direction FDIR), each in its body's axes
// or, on earth (EARTH1, EARTH2 = 1), global. Body data: STATE 12, GAMMA 9,
// VELLOC 6 reals. Written: ISTATE (contact: -2 before the first evaluation,
// -1 blocked, 0 free), ISTICK (0 sticking, 1 sliding), STICK (stick point
// or stored elastic displacement), SAVED1, SAVED2 (6 reals each: position
// and angles at the last accepted evaluation), INIT (1 at every return);
// with NOUPD other than 0 the friction history (ISTICK, STICK, SAVED1,
// SAVED2) is left alone. The characteristic X, F, C (N points) is over the
// signed distance; IOPT its interpolation option; VL and EXPO the damping
// law's rate limit and exponent; KT, MUS, MUD the tangential stiffness and
// static and dynamic friction; IFRIC 1 friction in the plane, 2 along FDIR.
// RES: contact force magnitude, contact force on end 1 (global), normal
// force, friction force. F1, F2: force and moment on each end's body in its
// axes. IERR = -1 when both ends are earth or IFRIC is not 1 or 2 where
// friction acts (label 100), or a reading fails (112, 114, 122, 124).
void FOFEN(int EARTH1, int EARTH2, std::span<const float> STATE1, std::span<const float> GAMMA1,
           std::span<const float> VELLOC1, std::span<const float> ATT1,
           std::span<const float> STATE2, std::span<const float> GAMMA2, int& ISTATE,
           std::span<const float> T1, std::span<const float> T2, float W1, float W2,
           std::span<const float> VELLOC2, std::span<const float> NORMAL,
           std::span<const float> ATT2, float VL, std::span<float> STICK, int& ISTICK, float KT,
           float MUS, float MUD, float EXPO, int IFRIC, int& INIT, std::span<const float> FDIR,
           std::span<float> SAVED1, std::span<float> SAVED2, int IOPT, int NOUPD, int N,
           std::span<const float> X, std::span<const float> F, std::span<const float> C,
           std::span<float> RES, std::span<float> F1, std::span<float> F2, int LUNIT, int& IERR);

// Coupling fender between bodies IBA (contact point) and IBB (fender), at
// the visit of IBODY; STATE, VELLOC, GAMMA the tables of all bodies. The
// lower-numbered body's visit evaluates and stores the other body's force;
// the higher one's returns it and publishes the element when asked. RES:
// words 1-4 as FOFEN's, 5-10 force and moment on IBODY, and, when RES holds
// 12 words, the normal and the friction force. NOUPD as in FOFEN (the
// caller passes its iteration number). IERR = -1 (label 100) when FOFEN or
// a federation call fails.
void FOCPL5(int NOUPD, int IBODY, int IBA, int IBB, std::span<const float> STATE,
            std::span<const float> VELLOC, std::span<std::int32_t> IREC, std::span<float> RREC,
            std::span<const float> GAMMA, int EXP1, int EXP2, int MODULE, int ICPL,
            std::span<float> RES, int LUNIT, int& IERR);

// Positioning fender of body IBODY against earth: side 1 the fender on earth
// and the contact point on the body, side 0 the reverse. FORCE (8): force
// and moment on the body, normal and friction force; TENSN the contact force
// magnitude. IERR = -1 (label 0) for a side other than 0, 1, a failing
// FOFEN or federation call.
void FOELM2(std::span<std::int32_t> IREC, std::span<float> RREC, std::span<const float> STATE,
            std::span<const float> GAMMA, std::span<const float> VELLOC, std::span<float> FORCE,
            float& TENSN, int NOUPD, int EXP1, int EXP2, int MODULE, int IBODY, int IELEM,
            int LUNIT, int& IERR);

}  // namespace tendra
