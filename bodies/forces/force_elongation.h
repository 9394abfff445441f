// Fixed force-elongation elements: a line whose tension is read from a
// characteristic over its length, plus damping from the rate of the length,
// between a body and earth (positioning element type 1) or between two
// bodies (coupling type 1). Kind 5 is a slipping line whose tension stays
// within the characteristic while its reference length follows; kind 4 a
// docking guide, a pin pressed towards a guide axis by a two-parameter
// contact law with wall slope, damping and friction. Either can break or
// connect at a given time and tension. In the dynamic path an element may be
// published to the federation.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Positioning variant for body IBODY (STATE 12, GAMMA 9, VELLOC 6 reals of
// that body). IREC, RREC: the element's records; the connection state, the
// docking contact state, the tension and force angles (reals 4-6) and, when
// NOUPD = 0, a slipping line's reference length are written. FORCE: force
// and moment on the body in body axes; TENSN the tension. MODULE 2 static,
// 3 dynamic; IELEM the element's number in the body's positioning system.
// IERR = -1 on a wrong type word (label 100), a failing reading or a failing
// federation call; untouched on success.
void FOELM1(float TIME, std::span<std::int32_t> IREC, std::span<float> RREC,
            std::span<const float> STATE, std::span<const float> GAMMA,
            std::span<const float> VELLOC, std::span<float> FORCE, float& TENSN, int NOUPD,
            int EXP1, int EXP2, int MODULE, int IBODY, int IELEM, int LUNIT, int& IERR);

// Coupling variant at the visit of body IBODY. STATE, VELLOC and GAMMA are
// the tables of all bodies (12, 6 and 9 reals per body). The force is
// evaluated at the lower-numbered end body's visit, which stores the force
// on the other end in RREC (tension at 10, global force at 11-13); the
// higher body's visit returns it. RES (10 reals): tension, force on IBODY in
// global and in body axes, moment in body axes. With IPRINT >= 1 NAME (its
// length is the field) receives the identifier of the other end. LPT words
// per point record in IPT; RPT the point reals. IERR = -1 on a wrong type
// word or a failing identifier (label 90), equal end bodies (110), a failing
// reading or federation call.
void FOCPL1(int IBODY, int IPRINT, std::string& NAME, std::span<const float> STATE,
            std::span<const float> VELLOC, std::span<std::int32_t> IREC, std::span<float> RREC,
            std::span<const float> GAMMA, int LPT, std::span<const std::int32_t> IPT,
            std::span<const float> RPT, float TIME, std::span<float> RES, int EXP1, int EXP2,
            int MODULE, int ICPL, int LUNIT, int& IERR);

}  // namespace tendra
