// Bumpers: contact between two straight segments, each carried by a body or
// fixed on earth. When the shortest connection of the two lines meets both
// segments strictly inside their ends and is shorter than the end of the
// characteristic, the segments push each other apart along it with a force
// read over the distance and damped by its rate. No friction, no memory.
// Between two bodies (coupling type 6) or a body and earth (positioning
// element type 7).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The bumper law. Segment k runs from Ak to Bk, in its body's axes or, on
// earth (EARTHk = 1), global; body data STATEk 12, GAMMAk 9, VELLOCk 6
// reals. Characteristic X, F, C (N points) over the distance between the
// lines, IOPT its interpolation option, VL and EXPO the damping law's rate
// limit and exponent. RES (5): contact force, force on segment 1 (global),
// word 5 zeroed. F1, F2: force and moment on each segment's body in its
// axes. Lines whose directions differ by less than about 1e-5 rad are taken
// as parallel. IERR = -1 for coinciding lines (label 110), a singular
// crossing (130) or a failing reading (112, 114, 122, 124).
void FOBUMP(int EARTH1, int EARTH2, std::span<const float> A1, std::span<const float> B1,
            std::span<const float> STATE1, std::span<const float> GAMMA1,
            std::span<const float> VELLOC1, std::span<const float> A2, std::span<const float> B2,
            std::span<const float> STATE2, std::span<const float> GAMMA2,
            std::span<const float> VELLOC2, float VL, float EXPO, int IOPT, int N,
            std::span<const float> X, std::span<const float> F, std::span<const float> C,
            std::span<float> RES, std::span<float> F1, std::span<float> F2, int LUNIT, int& IERR);

// Coupling bumper between bodies IBA (segment 1) and IBB (segment 2) at the
// visit of IBODY; STATE, VELLOC, GAMMA the tables of all bodies. The
// lower-numbered body's visit evaluates, stores the other body's force and
// publishes the element when asked; the higher one's returns the stored
// force. RES (10): contact force, force on IBODY (global), force and moment
// on IBODY (its axes). IERR = -1 (label 100) when FOBUMP or a federation
// call fails.
void FOCPL6(int IBODY, int IBA, int IBB, std::span<const float> STATE,
            std::span<const float> VELLOC, std::span<std::int32_t> IREC, std::span<float> RREC,
            std::span<const float> GAMMA, int EXP1, int EXP2, int MODULE, int ICPL,
            std::span<float> RES, int LUNIT, int& IERR);

// Positioning bumper: the body's segment against a segment fixed on earth.
// FORCE (6): force and moment on the body; TENSN the contact force, also
// kept in real word 17. IERR = -1 (label 0) when FOBUMP or a federation call
// fails.
void FOELM3(std::span<const std::int32_t> IREC, std::span<float> RREC,
            std::span<const float> STATE, std::span<const float> GAMMA,
            std::span<const float> VELLOC, std::span<float> FORCE, float& TENSN, int EXP1,
            int EXP2, int MODULE, int IBODY, int IELEM, int LUNIT, int& IERR);

}  // namespace tendra
