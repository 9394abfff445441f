// The working parameters of a time-domain run, set up before the first step:
// the run length and step of a regular-wave run (INIREG), the prescribed
// values of single-entry constraint equations cleared (ZERCEQ), the wave
// number, the Newmark/Wilson constants CONSTC and the dynamic control array
// IPDYN (INNTIM), the dynamic tension variation (INIDTV), and the body-model
// step that matches a line step of a coupled run (BODSTP). Counts and
// positions are one-based; arrays are the numbered arrays named in each
// comment.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Regular-wave run: NPER and NSTPPR from IPAREG (array 133), the wave flag
// IWAVE (1 with a wave case, else 0), the motion code IMOTD, the line steps
// per wave step STPWAV (1.0), the first step of the last period ILAST and
// DT = period / NSTPPR. Without a wave the period of motion of the first
// vessel (group C3) becomes RPAREG(1). IPDYN(31) receives IMOTD. IWA is the
// work array with arrays 101 to 104 and 132 to 134. IERR 0.
void INIREG(std::span<std::int32_t> IWA, int& NPER, int& NSTPPR, int& IWAVE, int& IMOTD,
            double& STPWAV, int& ILAST, double& DT, int unit, int& IERR);

// COEFF(MPMCEQ(i)) = 0 for every constraint equation i = 1..NCEQ that holds a
// single entry (its prescribed value).
void ZERCEQ(int NCEQ, std::span<const std::int32_t> MPMCEQ, std::span<double> COEFF);

// The time-integration set-up of the nonlinear driver for analysis type IANAL
// (2 regular, 3 irregular waves): the wave number and direction cosines in
// RPAREG, CONSTC from CCOEFF, IPDYN (word 31 is kept), KEYPAR(53) = NVES, the
// current at time 0 into CURNOD when it does not follow the structure, the
// solver tolerance TOLSOL, the current update flag ICUUPD and the
// coefficients of the floating cross sections (arrays 83 to 85). IINP, RINP,
// IGRP, RGRP are the input arrays 101 to 104. NDOF, NFVAL and NCVAL are the
// driver's value counts; IPDYN's words 12 to 15 follow KEYPAR(7). IERR 0, or
// negative after a failure reported as "INNTIM" (label 7010); nothing after
// the failing step is set.
void INNTIM(int IANAL, std::span<std::int32_t> KEYPAR, std::span<const std::int32_t> MPAR,
            std::span<const float> RKEY, std::span<double> CURNOD,
            std::span<const std::int32_t> IINP, std::span<const float> RINP,
            std::span<const std::int32_t> IGRP, std::span<const std::int32_t> RGRP,
            std::span<const float> CONST, std::span<double> CONSTC, std::span<std::int32_t> IPDYN,
            std::span<std::int32_t> IPAREG, std::span<float> RPAREG, std::span<const double> COORD,
            std::span<double> WAVACC, double DT, int NNODD, int NELF, int NELC, int NSTEP,
            int IDISP, int IFORC, int ICURV, double& TOLSOL, int& ICUUPD, int IRAYL, int IDAMOP,
            int NVES, int NDOF, int NFVAL, int NCVAL, std::span<const std::int32_t> CRSIDX,
            std::span<const std::int32_t> CRSINT, std::span<float> CRSREA, int ISTRO, int IDCURV,
            int NLOADR, int IE10FL, int NW36, int ISEGL, int ITEMP, int IFLOW, int IBOUN,
            int IWINCH, int unit, int& IERR);

// The dynamic tension variation of group E12 (IE12 integers, RE12 reals)
// into TVAR (array 217, 16 doubles): the supernode's global node, the option,
// the three coefficients, IOPSTR and, for the linear method (ITDMET 1),
// minus the length sum over the NLINST stroke lines LINST. SUPNOD holds two
// words per supernode (its number, its global node); LINTAB two per line
// (first, last element); RAELDA NW doubles per element; MNPC/MPMNPC the
// element node list and each element's start in it. ISTRND is the stroke
// node (0 without stroke storage). IERR 0, or -1 after a message and a
// report "INIDTV": 7010 illegal supernode, 7020 its vertical degree of
// freedom not free, 7030 not the stroke node.
void INIDTV(std::span<const std::int32_t> IE12, std::span<const float> RE12,
            std::span<const std::int32_t> SUPNOD, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, int ISTRND, int IOPSTR, int ITDMET,
            std::span<const std::int32_t> LINST, int NLINST, std::span<const std::int32_t> LINTAB,
            std::span<const double> RAELDA, int NW, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const double> COODEF,
            std::span<double> TVAR, int unit, int& IERR);

// Body step IS, its slot M in the body model's cycle of N entries, the body
// value VAL (element 1 of body array 658) and the body array position IPOS
// (IPSDMS(37)) for line step IP with IEXCH line steps per body step and body
// step index IR. IPSDMS is array 332; IWQAVO/RWQAVO array 331 as integers
// and reals. A cycle length below 1 leaves M = IS.
void BODSTP(int IP, int IEXCH, int IR, std::span<const std::int32_t> IPSDMS,
            std::span<const std::int32_t> IWQAVO, std::span<const float> RWQAVO, int& IS, int& M,
            int& N, float& VAL, int& IPOS);

}  // namespace tendra
