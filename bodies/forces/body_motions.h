// Recorded, first-order and prescribed body motions of the dynamic path:
// the start-up ramp, the parabola through three stored samples, responses
// interpolated to the body heading, the total state with the wave-frequency
// motions, the state of a body that follows its recorded motion, and the
// storing of body results. Series come from the component store of the
// coupled run (see component_store.h); codes 29 (STATE 1-6), 30 (ACCSTA),
// 31 (first-order motions), 32 (VELLOC) and 33 (STATOT 1-6).
#pragma once

#include <cstdint>
#include <span>

#include "base/one_based.h"
#include "bodies/forces/component_store.h"

namespace tendra {

// Smooth ramp from 0 at T <= 0 to 1 at T >= TR, polynomial of order IORDER
// (1..8) in T/TR in between, limited to [0, 1].
float RAMPVL(float TR, float T, int IORDER);

// Parabola through the samples S1, S2, S3 at spacing DT, evaluated at
// (K - 1) DTSUB from sample IPOS (1..3): motions X and rates V, as many
// components as X has (6, or 9 for damping coefficients). IPOS outside 1..3
// gives IERR = -1 (label 8000); otherwise IERR = 0.
void FOINT(float DT, float DTSUB, int K, int IPOS, std::span<const float> S1,
           std::span<const float> S2, std::span<const float> S3, std::span<float> X,
           std::span<float> V, int LPRINT, int& IERR);

// Response of code ICODE of body IBODY at storage step IT, interpolated
// linearly to the heading PSI between the NDIR headings DIRS (radians,
// increasing); heading d holds identifiers 10 d + 1.. (9 values for code 28,
// else 6) in VALUES. NDIR = 1 reads identifiers 11... IERR -1 with the
// message block for NDIR < 1 (label 5000), a heading outside the table
// (1000) or bracketing headings closer than 0.001 rad (1100).
void INTBUF(float PSI, std::span<float> VALUES, int NDIR, std::span<const float> DIRS, int ICODE,
            int IBODY, int IT, const ComponentStore& STORE, int LPRINT, int& IERR);

// Once per sub-step K of NSUB: the totals GAMTOT, STATOT, VELTOT, ACCTOT of
// every body are its low-frequency arrays plus, where its switch ISW for
// code 31 is positive, the ramped first-order motions of code 31 (from the
// store when its source value s2 is 1, else from response set 2 with
// INTBUF). NDIR holds 5 counts per body, DIRS 5 heading lists of LDDIR per
// body; ISW NCODES switches and ISRC 2 NCODES source values per body. Bit 1
// of ISTORE stores the motions under code 31 at IT. IERR -1 on a failed
// read (labels 520-523), including a window of NSTO < 3 for K > 1.
void PREMO1(float DT, int IT, int ISTEP, int K, int NSUB, int NRAMP, int NSTO, int NCODES,
            int LDDIR, std::span<const std::int32_t> NDIR, std::span<const float> DIRS, int NBDY,
            std::span<const std::int32_t> ISW, std::span<const std::int32_t> ISRC,
            std::span<const std::int32_t> DIRECTORY, std::span<const std::int32_t> IDS,
            std::span<const float> STATE, std::span<const float> GAMMA, std::span<float> GAMTOT,
            int ISTORE, std::span<float> STORE, std::span<float> STATOT, std::span<float> VELTOT,
            std::span<const float> VELLOC, std::span<const double> ACCLOC,
            std::span<float> ACCTOT, int LPRINT, int& IERR);

// Position and velocity (STATE 1-6 and 7-12) of each body that follows its
// recorded low-frequency motion (IKBDY word 5 = 4, word 150 = 1), from the
// parabola through three stored rows of code 29 around IT at sub-step K.
// ILAST is the step number at which the row after IT is not yet stored;
// there, with IT = 2, the motion goes on along the line through rows 1 and
// 2. IERR -1 on a failed read (labels 1100-1120), including NSTO < 3.
void UPD_STATE(int NIKBDY, std::span<const std::int32_t> IKBDY, float DT, float DTSUB, int K,
               int ISTEP, int ILAST, int IT, int NSTO, std::span<const std::int32_t> DIRECTORY,
               std::span<const std::int32_t> IDS, int NCODES, int NBDY, std::span<float> STORE,
               std::span<float> STATE, int LPRINT, int& IERR);

// Stores the results of body IBODY at storage step IT: STATE 1-6 (code 29),
// ACCSTA (30), VELLOC (32), STATOT 1-6 (33); identifiers 11-16 for codes
// 29, 30 and 32 when the body's IKBDY word 5 is 2. The store's directory
// and identifier list are body arrays 651 and 652 of IWORK (starts IPDMS),
// its codes and window length words 8 and 10 of array 657.
void QAVMOT(int IBODY, int IT, int NIKBDY, std::span<std::int32_t> IWORK, f1view<float> RWORK,
            std::span<const std::int32_t> IPDMS, std::span<const std::int32_t> IKBDY,
            std::span<const float> STATE, std::span<const float> ACCSTA,
            std::span<const float> VELLOC, std::span<const float> STATOT, std::span<float> STORE,
            int LPRINT, int& IERR);

}  // namespace tendra
