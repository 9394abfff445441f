// The body system matrices of one static iteration or dynamic step: per
// body the force block FRCBLK (three 6-vectors) and the force-model
// stiffness STFBDY from the force summation, widened to double; per group
// of hydrodynamically coupled bodies the group mass matrix MASGRP and
// force vector FRCGRP.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// The step SYMATR is called for. MODULE 2 static (TIME, DT the static
// time and increment, ITER the iteration), 3 dynamic (ISTEP, IT the
// storage step, KSUB of NSUB sub-steps); ISTORE the force-storage switch,
// IMASS forms MASGRP, IDEBUG 1 forces print level 3 in the summations.
struct BodyMatrixStep {
  int MODULE = 2;
  bool ISTORE = false;
  bool IMASS = true;
  int IDEBUG = 0;
  float TIME = 0.0F, DT = 1.0F;
  int ISTEP = 1, ITER = 0, IT = 1, KSUB = 1, NSUB = 1;
};

// The matrices of all bodies and groups of the body-system work array IWA
// (array 331 with its start table IPDMS): arrays 709 FRCBLK, 710 STFBDY,
// 707 MASGRP and 708 FRCGRP (doubles), groups from 691 word 2, 692, 693 and
// 706. IERR -1 after a refused MODULE, a failed summation (reported as
// "SYMATR" at label 1000 static, 960 dynamic) or a failed group.
void SYMATR(const BodyMatrixStep& STEP, std::span<std::int32_t> IWA,
            std::span<const std::int32_t> IPDMS, int NRPRI, std::span<const std::string> NAMES,
            std::span<const int> LEVELS, int LUNIT, int& IERR);

// One group of NB bodies LIST (order N = 6 NB): FRCGRP (N) the sum of the
// three FRCBLK vectors of each body (rotations 0 for a body of
// degree-of-freedom code 3, IKBDY word 5); with IMASS, MASGRP (N x N) the
// structural plus added mass of each body (MASBDY, 108 per body) on the
// diagonal and the coupling matrices of RHCPL (record IHCPAR(bl, bk) of
// KHCPL, NWREC words each, word 16 the matrix start) between them. IERR -1
// for a missing coupling record, reported as "BSMATR" at label 7100.
void BSMATR(bool IMASS, int NB, int N, std::span<const std::int32_t> LIST, int NBDY, int NIKBDY,
            std::span<const std::int32_t> IKBDY, int NREC, int NWREC, int W130,
            std::span<const std::int32_t> IHCPAR, std::span<const std::int32_t> KHCPL,
            std::span<const float> MASBDY, std::span<const double> FRCBLK,
            std::span<const float> RHCPL, std::span<double> FRCGRP, std::span<double> MASGRP,
            int LUNIT, int& IERR);

}  // namespace tendra
