// Finishing a start configuration: the print of the stressfree
// configuration line by line with the prescribed displacements of the super
// nodes, and the element lengths and transformation matrices in RAELDA.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Prints the stressfree configuration (node coordinates X, three per node,
// line by line from LINFEM) and the prescribed displacements of every super
// node (values per constraint equation in PRESC, rotations printed in
// degrees). NODSUP has two words per super node; nceq, MADOF and MCEQ (the
// degree of freedom of each equation) are what ICONEQ needs, MPMCEQ is not
// read; line_codes one code (1..5) per line;
// ICMETH 5 prints no line codes; ISCODE six boundary codes per super node.
// IERR -1 (label 7000) when ICONEQ refuses a super node.
void INIPRI(int NTLIN, int unused2, std::span<const std::int32_t> LINFEM, std::span<const float> X,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> NODSUP, int NSNOD,
            int nceq, std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQ, std::span<const double> PRESC,
            std::span<const std::int32_t> line_codes, int ICMETH,
            std::span<const std::int32_t> ISCODE, int LUNPRI, int& IERR);

// RAELDA (NREDAT doubles per element) from the node coordinates X (three
// doubles per node): word 1 the length, 2-10 the TRACOS matrix, 11 and 12
// the length again, 13 the segment's RASEDA word 2. An element without a
// segment is cleared; a connector element (IASNC -c) then takes the matrix
// of the element that row INOCOM(3, c) (+ offset5 for component type 5) of
// the two-column table conel names. IERR -1 (label 1100) when TRACOS fails.
void INITRA(int NREDAT, int NEL, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> IASEDA, std::span<const float> RASEDA, int NIDATS,
            int NRDATS, std::span<const std::int32_t> LINFEM, int NTLIN, std::span<const double> X,
            int offset5, std::span<const std::int32_t> INOCOM, std::span<const std::int32_t> conel,
            std::span<double> RAELDA, int LUNPRI, int& IERR);

}  // namespace tendra
