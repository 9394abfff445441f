// Coupling of the rigid vessel bodies into the finite-element system. Each
// coupled body sits at one end node of one element and has no equations of
// its own: every formation of the system matrices brings the bodies up to
// date and adds each body's stiffness, mass and forces to the element-sized
// arrays of its element, in global and node axes, as an element
// contribution. Body quantities are single precision, the element-sized
// arrays and everything handed to the line system double precision. The 6 x 6
// body matrices the force summation hands over (stiffness, group mass) and
// the element matrices (NEDOF x NEDOF) are by columns.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/one_based.h"

namespace tendra {

// Copies the leading NE x NE part of the 6 x 6 body block BLK into the
// NEDOF x NEDOF matrix EM at rows and columns IPOS .. IPOS + NE - 1.
void PUT_BODY_BLOCK(std::span<double> EM, std::span<const double> BLK, int NEDOF, int NE,
                    int IPOS);

// B(1..N) := A(1..N).
void COPYDV(std::span<double> B, std::span<const double> A, int N);

// One coupled body into the element-sized arrays of its element (NEDOF 6 or
// 12, the body's NE degrees of freedom at element dof 1 or, for IEND 2, NEDOF
// / 2 + 1): the force 6-vectors of FORCE (18 values) into A, B and C
// (IFLGA, IFLGB, IFLGC) turned from body to global axes by T; the stiffness
// STIFF (in the body's yaw-turned axes) into EK (IFLGK) and the mass MASS (in
// body axes) into EM (IFLGM), both turned to global axes; for K = 0 the
// additional static stiffness SISIK on EK's diagonal. STATE: the body state
// (value 6 the yaw). IERR 0, or -1 after a report under "QAVTND" for another
// element size.
void QAVTND(int K, int IFLGA, int IFLGB, int IFLGC, int IFLGM, int IFLGK, int NEDOF, int NE,
            int IEND, std::span<const float> STATE, std::span<const float> T,
            std::span<const double> FORCE, std::span<const double> STIFF,
            std::span<const double> MASS, std::span<double> A, std::span<double> B,
            std::span<double> C, std::span<double> EK, std::span<double> EM,
            std::span<const float> SISIK, int LPRINT, int& IERR);

// Body data of the formation: body conditions from the line model, static
// positions, the bodies' mass matrices (K = 3), the store of the static body
// system (K = 0 with ISTORE 1), the body time-series buffer and the
// prescribed body motions (K = 1, 2). ND: words per node of XNOD. IERR 0;
// -2 body conditions, positions or mass; -3 the static store; -4 the
// time-series buffer; -1 a prescribed motion; each reported under "QAVDAT".
void QAVDAT(int K, int ISTORE, int ND, int NCB, int IBLOCK, int NBUF, bool NEWBLK, int IPOS,
            float TIME, std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MADOF, std::span<const double> XNOD,
            std::span<const double> XCOR, std::span<const double> VEL,
            std::span<const double> ACC, std::span<const std::int32_t> IQAVBO,
            std::span<const double> TINBOD, std::span<std::int32_t> IWORK, f1view<float> RWORK,
            f1view<double> DWORK, std::span<const std::int32_t> IPDMS, int LPRINT, int& IERR);

// Body state and forces of the step in force-summation mode MODE (2 static,
// 3 dynamic): state update, velocities, wave-frequency motions, the body
// storage, prescribed positions, winches, mooring lines and the body system
// matrices and force vectors (body arrays 706 to 710). ISKIP 1 leaves out
// everything before the system matrices. W1, W2, W3: work areas of NW values.
// IERR 0; the status of a failed state step; -1 after a report under
// "QAVO_BODY" when the mooring lines or the system matrices fail.
void QAVO_BODY(int MODE, bool NEWBLK, int IMASS, int ISKIP, std::span<std::int32_t> IWORK,
               f1view<float> RWORK, f1view<double> DWORK, std::span<const std::int32_t> IPDMS,
               float TIME, int NSTORED, float DT, int ITER, int IPOS, int ICYCLE, int INTERVAL,
               int ISTORE, std::span<double> W1, std::span<double> W2, std::span<double> W3,
               int NW, int LPRINT, int& IERR);

// The force-model stiffness of each of the NCB coupled bodies by
// perturbation, placed at its end of its element, turned to the nodes' own
// axes (NNSKEW > 0) and widened for a bar on six-dof nodes, into the system
// matrix SM (solver code ISOLVR; IOPT 1 lets the assembly move prescribed
// displacements to RHS). IERR 0, or -1 after a report under "QAVO_STIFFNESS"
// at label 2000 + the body.
void QAVO_STIFFNESS(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
                    std::span<const std::int32_t> IPDMS, int NCB,
                    std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MNPC,
                    std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
                    std::span<const double> TCEQ, std::span<const std::int32_t> MEQN,
                    std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQ,
                    std::span<std::int32_t> MSTRUC, std::span<double> SM, std::span<double> RHS,
                    std::span<const double> TSKEW, std::span<const std::int32_t> IASKEW,
                    std::span<const double> ACC, std::span<const std::int32_t> IQAVBO,
                    int NNSKEW, int IOPT, int ISOLVR, int LPRINT, int& IERR);

// The coupled bodies' terms of one formation. ICTL: the formation control
// record (words 1 analysis kind, 3 matrix, 4 inertia, 5 assembly option, 6,
// 7, 50 force vectors B, A, C, 9 iteration, 11 mass, 18 mass store, 25
// ramp steps, 43 store and return, 46, 47, 49, 53 body storage and step);
// KEYPAR the system control words (7, 41, 46, 71, 75); MPAR (word 9).
// TCEQ, MEQN, MPMCEQ, MCEQ, MSTRUC: the assembly tables. XNOD: node matrices
// (KEYPAR(7) words per node); XCOR node coordinates. Writes SM, BODYLOAD
// (K = 0), V2 (B), RHS (inertia, prescribed-displacement terms), V3 (A),
// MASS (K = 3), MSLOT (the element mass store), BODYF (C). CONST: the
// time-integration constants (2 mass factor, 26 time step). IQAVBO, IWORK,
// RWORK, DWORK, IPDMS, TINBOD, SISIK: the coupled-run arrays. IERR 0, or
// negative after a report under "TNDQAV": -1 body state, effective loads or
// perturbation stiffness (7000), -2 expansion (7010), -3 matrix assembly
// (7020), -4 vector assembly (6100 inertia, 6200, 6300, 6400), -5 body data
// (7005), -6 body element terms (7006), -10 lumped mass (7100), -11 a body
// with more degrees of freedom than its element's nodes (7110).
void TNDQAV(std::span<std::int32_t> ICTL, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
            std::span<const double> TCEQ, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQ,
            std::span<std::int32_t> MSTRUC, std::span<const double> XNOD,
            std::span<const double> XCOR, std::span<double> SM, std::span<double> BODYLOAD,
            std::span<double> V2, std::span<double> RHS, std::span<double> V3,
            std::span<const double> TSKEW, std::span<const std::int32_t> IASKEW,
            std::span<double> MASS, std::span<double> MSLOT, std::span<const double> CONST,
            std::span<const double> VEL, std::span<const double> ACC,
            std::span<const std::int32_t> IQAVBO, std::span<std::int32_t> IWORK,
            f1view<float> RWORK, f1view<double> DWORK, std::span<const std::int32_t> IPDMS,
            std::span<const double> TINBOD, std::span<double> BODYF,
            std::span<const float> SISIK, int LPRINT, int& IERR);

// What the coupling keeps between calls: the force-summation mode, the
// element size and mass-store stride, the buffer values of the last call,
// the time-series block held, and the element-sized work arrays.
struct FeCouplingState {
  int mode = 2;
  int nedof = 0;
  int stride = 144;
  int block = 0, nbuf = 0, position = 0, cycle = 0;
  int held_block = 0;
  bool buffer_known = false;
  std::array<std::int32_t, 10> key{};
  std::vector<std::int32_t> table;
  std::array<double, 144> E{}, K{}, M{}, C0{}, KS{};
  std::array<double, 36> K6{};
  std::array<double, 12> A{}, B{}, C{}, F{}, Ma{}, acc{}, VS{};
  std::array<double, 6> w1{}, w2{}, w3{};
  std::array<std::int32_t, 12> eq{};
  // Load levels of the static body stiffness: the hydrostatic stiffness
  // (of the first force vector, with the volume forces) and the stiffness
  // by perturbation (the lines' and positioning forces of the third, with
  // the floater force model).
  double volume_level = 1.0, floater_level = 1.0;
};

FeCouplingState& fe_coupling_state();

// The load levels of the static formations to come: the fractions of the
// volume forces and of the floater force model that the step applies to
// the body force vectors; their stiffness is scaled alike, so that the
// iterations see the slope of the forces they balance. A level of 0 (the
// loads not applied) keeps the full stiffness, which only steadies the
// solve. The time domain and the eigenvalue analysis keep levels 1.
void set_static_body_load_levels(double volume, double floater);

// The coupling back to the start of a run; for tests.
void fe_coupling_reset();

}  // namespace tendra
