// The transformation of the step arrays of the dynamic result file into one
// time series per node or element, after the time loop. Per kind the file
// holds, from IARR0 + 1 on, NSTEP step arrays (NITEM items of NV values
// each) followed by NITEM series arrays; the series of item i is array
// IARR0 + NSTEP + i with NV * NSTEP values, component-major (component k at
// step s is value (k-1) NSTEP + s). Each series array written adds
// 2 - IRUNCO to KEYDYN(1).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

// The series of every kind whose storage flag (IDISP, IFORC, ICURV) is 1 or
// more, in the order displacements (NNOD nodes, NSTEPD steps, NDOF values,
// IARR0 15), forces (NELF, NSTEPF, NVAL, after the displacement block) and
// curvatures (NELC, NSTEPC, NCV, after the force block), through DYNTRA
// with the kind's step buffer and the work space WORK of LWORK words. When
// the environment variable TENDRA_TRANTS begins "NO" after its leading
// blanks the transformation is skipped (with its notes on the print file
// and the terminal) and IERR is 0. A kind that fails ends TRANTS with its
// status after the report "TRANTS" (label 1000).
void TRANTS(int IUNIT, std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN, int NNOD,
            int NSTEPD, int NELF, int NSTEPF, int NELC, int NSTEPC, int NDOF, int NVAL, int NCV,
            int IRUNCO, int IDISP, int IFORC, int ICURV, std::span<float> DISBUF,
            std::span<float> FORBUF, std::span<float> CURBUF, std::span<float> WORK, int LWORK,
            int unit, int& IERR);

// The series of one kind (NAME of 13 characters in the notes): in groups of
// as many items as LWORK words hold whole histories of, each step array is
// read into BUF (at least NITEM * NV values) once per group. With no item
// or no stored value (NITEM, NSTEP or NV below 1) there is nothing to do
// and IERR is 0. IERR negative after the report "DYNTRA" (label 1000) for
// a work space that cannot hold one history, a failed read or a failed
// write; the key's count keeps the arrays written before. The progress
// lines go to the terminal once a transformation has run a minute.
void DYNTRA(int IUNIT, std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN, int NITEM,
            int NSTEP, std::span<float> WORK, int LWORK, std::span<float> BUF, int NV, int IARR0,
            int IRUNCO, std::string_view NAME, int unit, int& IERR);

}  // namespace tendra
