// The export files of a time-domain analysis: one record per stored step
// with the time and the values of the selected nodes or elements, in single
// precision, and the key file that tells what each column holds.
//
// Common arguments of the writers: IFORM the format code (1 one formatted
// line of 1X,E20.14 fields for displacements, 1X,E21.14 for the others; 2
// one unformatted sequential record; other codes write nothing); LIST a
// storage selection list (4 words per item: line, local segment, local
// number, global number); BUF the single-precision buffer, overwritten with
// the time and the values (room for the whole record); TIME the step's time.
// Element types and cross sections come from PROP, NWP words per property
// set (word 1 type: 1 bar, 2 beam; word 13 cross-section type, word 25
// stress points), reached through IPROP (property set of each element).
// Each writer takes its unit from the installation parameters. IERR 0, or
// negative when the record cannot be written (the unit layer's status
// negated, e.g. a full disk), after a report by the writer's name (label
// 100) with a line naming the unit.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

// Coordinates x, y, z of the NNOD listed nodes from COORD (3 per node) on
// "_noddis" (INSPAR(54)).
void ASCDIS(int IFORM, std::span<const double> COORD, std::span<const std::int32_t> LIST, int NNOD,
            int NUNUSED, std::span<float> BUF, double TIME, int unit, int& IERR);

// Element forces (total values: ITDMET 1 static + current, else current;
// NRF doubles per element record) on "_elmfor" (INSPAR(55)): a bar its
// axial force, a beam record words 1-6 and 13-16; other types nothing.
void ASCFOR(std::span<const double> ESTAT, std::span<const double> ECUR, int NRF, int NUNUSED,
            std::span<const std::int32_t> LIST, int ITDMET, int NEL,
            std::span<const std::int32_t> PROP, std::span<float> BUF, int NWP, int IFORM,
            double TIME, std::span<const std::int32_t> IPROP, int unit, int& IERR);

// Curvatures of the listed beams (record words 9-12, totals as ASCFOR) on
// "_elmcur" (INSPAR(56)).
void ASCCUR(std::span<const double> ESTAT, std::span<const double> ECUR, int NRF, int NUNUSED,
            std::span<const std::int32_t> LIST, int ITDMET, int NEL,
            std::span<const std::int32_t> PROP, std::span<float> BUF, int NWP, int IFORM,
            double TIME, std::span<const std::int32_t> IPROP, int unit, int& IERR);

// The nine TRACON values of every listed element, as stored, on "_elmtra"
// (INSPAR(72)).
void ASCTRA(std::span<const double> TRACON, int NUNUSED, std::span<const std::int32_t> LIST,
            int NEL, std::span<float> BUF, int IFORM, double TIME, int unit, int& IERR);

// For each of the NCP entries of CONLST (7 words each), the first four of
// the 12 doubles of contact record CONLST(1) - ICOFF in CONREC, on
// "_cntfor" (INSPAR(73)). A record outside CONREC is refused (IERR -1,
// nothing written).
void ASCCNT(std::span<const double> CONREC, std::span<const std::int32_t> CONLST, int ICOFF,
            int NUNUSED, int NCP, std::span<float> BUF, int IFORM, double TIME, int unit,
            int& IERR);

// Strains and stresses at the circumference points of the listed beams with
// a type-14 cross section on "sselres" (INSPAR(69)): points 1, 1 + R, ...
// (R = max(1, NPT div 4)), the first six of the 25 doubles of each point of
// PTREC; IPPT holds two words per element, the first the position in PTREC
// of the element's first value (its first wall point at its first Gauss
// point). A point outside PTREC is refused as ASCCNT.
void ASCSST(std::span<const std::int32_t> LIST, int NEL, int IFORM,
            std::span<const std::int32_t> PROP, int NWP, std::span<const std::int32_t> IPROP,
            std::span<const std::int32_t> IPPT, std::span<const double> PTREC, double TIME,
            std::span<float> BUF, int unit, int& IERR);

// Writes on KUNIT the key file of data file NAME holding NITEM items of kind
// KIND (1 nodal displacements, 2 element forces, 3 curvatures, 4 strains and
// stresses, 5 transformation matrices, 6 contact forces); NVALN the values
// per node; FORMAT "ASCII" or "BINARY"; DESCR the kind's description, LABEL
// the item word of the table. Kinds 1-5 list the items of LIST, kind 6 the
// entries of CONLST (7 words each; line, segment and node in words 5-7).
// IERR 0, or negative (as the writers) when a line cannot be written.
void PRISTO(std::string_view NAME, int KUNIT, int NITEM, int KIND, int NVALN,
            std::string_view FORMAT, std::string_view DESCR, std::string_view LABEL,
            std::span<const std::int32_t> LIST, std::span<const std::int32_t> PROP,
            std::span<const std::int32_t> CONLST, int NWP, std::span<const std::int32_t> IPROP,
            int NUNUSED1, int NUNUSED2, int unit, int& IERR);

}  // namespace tendra
