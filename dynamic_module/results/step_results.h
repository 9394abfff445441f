// The step writers of the dynamic result file: at each stored step, one
// array per response kind, gathered into a single-precision buffer and
// written as one new array (PUTRAR) under the number the caller gives. Each
// good array adds 1 to KEYDYN(1). SELSTO counts a storage selection.
//
// Common arguments: KEYDYN the key record and MPFDYN the file-pointer table
// of the dynamic result file; LIST a storage selection list (4 words per
// item, the 4th the global node or element number); ITDMET 1 linear (values
// as they are), otherwise nonlinear (values minus the static state); ISTEP
// is not used. IERR is set to 0 on entry. A failed PUTRAR leaves its status
// after the writer's report (label 2000, STORCP's point array 3000) and the
// lines naming file unit and array; KEYDYN(1) is then not counted.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The number of nodes (NODFLG 1) or elements that the NSPEC (line, segment,
// number) triplets of TRIPL select, with the line model as IELFEM takes it:
// each triplet counts once; a number 0 adds the segment's elements less one
// (its nodes with NODFLG 1); a negative number -n adds n minus the previous
// triplet's number minus 1. A segment IELFEM cannot find adds nothing.
int SELSTO(std::span<const std::int32_t> TRIPL, int NSPEC, int NODFLG,
           std::span<const std::int32_t> ICTL, std::span<const std::int32_t> LINFEM,
           std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC, int unit);

// Displacements of the NNOD listed nodes, NDOF values each, into BUF
// (NNOD * NDOF) and array NARR. Nonlinear: XCUR - XSTAT, NDOF values per
// node. Linear: the node's equations IEQPTR(n) .. IEQPTR(n+1)-1 of XCUR in
// order; a node with fewer than NDOF equations has the rest of its slot
// zeroed (and one with more keeps its first NDOF). IUNIT names the file in
// the failure lines.
void STORDI(int IUNIT, std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN,
            std::span<const double> XCUR, std::span<const double> XSTAT, std::span<float> BUF,
            std::span<const std::int32_t> LIST, int NDOF, std::span<const std::int32_t> IEQPTR,
            int NNOD, int ISTEP, int NARR, int ITDMET, int unit, int& IERR);

// Forces of the NEL listed elements, NVAL values each, into BUF and array
// NARR: NVAL - 6 components from the element records (NRF doubles each),
// taken from the words 1-6, 13, 14, ... (7-12 skipped), then the local x
// and y axes in global components, TRACON words 1, 4, 7, 2, 5, 8 of the
// element's 9.
void STORFO(std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN,
            std::span<const double> ECUR, std::span<const double> ESTAT, int NRF,
            std::span<const double> TRACON, std::span<float> BUF,
            std::span<const std::int32_t> LIST, int NVAL, int NEL, int NARR, int ISTEP, int ITDMET,
            int unit, int& IERR);

// Curvatures of the NEL listed elements: record words 9 .. 8 + NCV of each
// into BUF and array NARR.
void STORCU(std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN,
            std::span<const double> ECUR, std::span<const double> ESTAT, int NRF,
            std::span<float> BUF, std::span<const std::int32_t> LIST, int NCV, int NEL, int NARR,
            int ISTEP, int ITDMET, int unit, int& IERR);

// Contact results: ITEMS (6 per item) as array NARR1 with max(6 NITEM, 6)
// values, then POINTS (4 per point) as array NARR2 with max(4 NPOINT, 4).
// Linear: the static results ITEMS0 (all 6 values) and POINTS0 (values 3
// and 4 of each point) are first added into ITEMS and POINTS. Without items
// (points) the array holds zeros. No point array after a failed item array.
void STORCP(std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN, std::span<float> ITEMS,
            std::span<float> POINTS, std::span<const float> ITEMS0, std::span<const float> POINTS0,
            int NARR1, int NARR2, int NITEM, int NPOINT, int ISTEP, int ITDMET, int unit,
            int& IERR);

// The stroke d of node ISTRND. Nonlinear: z in C minus z in A. Linear: the
// sum over the NLINST lines LINST of the entries w of each line's range in
// LINTAB (first, last per line) of the length RAELDA(1 of record w, NW per
// record) less the element's height h = sqrt(L^2 - dx'^2 - dy'^2), L its
// chord in B and dx', dy' in A, the end nodes MNPC(ELIST(w)) and
// MNPC(ELIST(w) + 1); h is 0 where the square is negative. Coordinates: 3
// per node. ISTORE 1: STRBUF(INDEX) = -d. ISTATE 1: STATE(12..14) become
// the stroke -(d + STATE(15)) and its velocity and acceleration by
// differences over CONSTC(26). IERR -1 for a linear analysis with NLINST
// below 1 (label 910).
void CALSTR(int ITDMET, int ISTRND, int INDEX, int NLINST, std::span<const std::int32_t> LINST,
            std::span<const std::int32_t> LINTAB, std::span<const double> RAELDA, int NW,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> ELIST,
            std::span<const double> A, std::span<const double> B, std::span<const double> C,
            std::span<const double> CONSTC, int ISTORE, int ISTATE, std::span<float> STRBUF,
            std::span<double> STATE, int unit, int& IERR);

}  // namespace tendra
