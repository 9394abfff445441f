// The nonlinear static finite-element analysis: the load groups applied in
// load steps, each solved by Newton equilibrium iterations on the total
// displacements, then the steps of the static parameter variation (NONSTA);
// and the boundary-change tables it builds before the steps (INIBOU).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// The analysis over the work array IWA. IADR: address table, one word per
// array number 1..399 (refreshed from 6 on). NSTVAR: parameter-variation
// steps; IOFPOS, ICUVAR: vessel-offset and current variation flags; MAXIPV,
// RACUPV: iteration limit and accuracy of a variation step; IBOFRI, IMMEM,
// NBOUVA, ILSPRI: bottom-friction code, material-memory code, number of
// variation boundary specifications, linear-spring code. KEY: key of the
// static results file (word 1 counts the arrays written), MPFSTA its
// file-pointer table; ILGCTL, RLGCTL: load-group control and real data.
// IPRFEM, IPRFOR, IPRNRM, IKURV, ICONF: FEM print switch, print format, norm
// print switch, key-results option, configuration-file option; IRUNTY 1
// analysis, 2 restart. Steps that miss their accuracy are counted and
// warned about; the last step of the run missing it fails the run after its
// prints, unstored. A work array restored from a dump (IRUNTY
// 2) may hold the run's own arrays: they are booked anew. A variation step
// moves the vessel or super node of the offset data and varies the current
// profile; the boundary changes of a load group or of the variation and the
// winch runs set the equation system up anew. A converged load step whose
// state is folded (negative pivots, not judged under nodal moments, or cable
// bars hanging in compression beyond a few element weights) is run again in
// substeps. IERR -1
// divergence, a state that stays folded, a last step short of its accuracy,
// or a failing call in the steps
// (also a refused offset increment, boundary change or winch run), -3
// solver failure, -4 update failure, -5/-6 current data, -11 set-up
// failure (also a model with pipe-soil contact, which the analysis does
// not take), -17..-20 as reported. VESIDS: the support vessels' identifiers
// (6 characters, vessel k at place k), which name the vessels' bodies of the
// visualisation export.
void NONSTA(std::span<std::int32_t> IWA, std::span<std::int32_t> IADR, int ICMETH, int NSTVAR,
            int IOFPOS, int ICUVAR, int MAXIPV, float RACUPV, int IBOFRI, int IMMEM, int NBOUVA,
            int ILSPRI, std::span<std::int32_t> KEY, std::string_view IDRUN,
            std::span<std::int32_t> MPFSTA, std::span<const std::int32_t> ILGCTL,
            std::span<const float> RLGCTL, int IPRFEM, int IRUNTY, int IPRFOR, int IPRNRM,
            int IKURV, int ICONF, std::string_view IDSYS, int LUNPRI, int& IERR,
            std::span<const std::string> VESIDS = {});

// Boundary-change tables 385 (10 integers per change) and 386 (7 doubles)
// from the load groups that change boundaries and the NBVAR changes of the
// parameter variation (IBVAR 11 integers, RBVAR 5 reals each); at least one
// record each when there is none. Sets IADR(385), IADR(386) and KEYPAR word
// 91. IERR -1 (label 7000) when a definition or INICHG fails.
void INIBOU(std::span<std::int32_t> IWA, std::span<std::int32_t> IADR,
            std::span<const std::int32_t> ILGCTL, std::span<const float> RLGCTL,
            std::span<const std::int32_t> IBVAR, std::span<const float> RBVAR, int NBVAR,
            std::span<std::int32_t> KEYPAR, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC, int LUNPRI,
            int& IERR);

}  // namespace tendra
