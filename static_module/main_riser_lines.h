// Element data completed after the element and cross-section generation:
// the main riser lines (chains of lines whose internal fluid is one column),
// the element and node counts of the pipe-in-pipe and contact-surface
// modelling, the memory arrays of beams with bending hysteresis, and the
// kill and choke lines added to the segments they run along.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Main riser lines: NMRL records of LIMIT + 2 integers (number, reference
// end, signed line numbers ended by 0) and four reals each. Fills arrays
// 365 (4 integers per MRL), 366 (4 reals) and 367 (the listed elements,
// negative on a reversed line; connectors not listed), gives segments
// without fluid the MRL's contents (RASEDA 18 and 22) and prints the MRL
// table. IERR -5 (7050) lines not connected, -1 (7000) more elements than
// NELSTR, -2 (7020) an MRL without elements, -3 (7030) another density in a
// segment, -4 (7040) an element in two places.
void GEMRLA(int NMRL, std::span<const std::int32_t> MRLI, std::span<const float> MRLR, int LIMIT,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> LINARS, std::span<float> RASEDA, int NRDATS, int NELSTR,
            float GW, std::span<std::int32_t> A365, std::span<float> A366,
            std::span<std::int32_t> A367, int unit, int& IERR);

// Counts of GET_NELART.
struct ArtificialCounts {
  int slave_elements = 0;
  int surface_items = 0;
  int master_nodes = 0;
  int NELART = 0;
};

// Counts the contact-surface items (NSURFE surfaces of 4 integers in SURF,
// their items of 6 integers one after another in ITEMS; COMPI the first
// integer array of each component in the work array IWA) and the elements
// and nodes of the NPIP pipe-in-pipe definitions (12 integers each in PIP:
// master type, number, first and last segment, then the same for the
// slave). IERR -1 with the message of the faulty definition.
void GET_NELART(std::span<std::int32_t> IWA, std::span<const std::int32_t> SURF,
                std::span<const std::int32_t> ITEMS, std::span<const std::int32_t> COMPI,
                std::span<const std::int32_t> PIP, int PIPLEN, std::span<const std::int32_t> IASEDA,
                std::span<const std::int32_t> IASNC, std::span<const std::int32_t> LINFEM,
                std::span<const std::int32_t> A365, int NSEG, int NLINES, int NMRL, int NSURFE,
                int NPIP, int NIDATS, ArtificialCounts& out, int unit, int& IERR);

// Lengths of arrays 376 (LEN376) and 377/378 (LEN377) and the element
// starts in array 375 (two words per element: start in 377, start in 376)
// for the elements whose segment has a bending curve with hysteresis.
void SIZE_BEAM_MEM(std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
                   std::span<std::int32_t> A375, int NIDATS, int NSEG, int NELSTR, int NPAIRS,
                   int& LEN376, int& LEN377);

// The K memory blocks of one element into BLOCK (5 K values): the ring of
// radius VALUES[0] around which the points carry the area VALUES[1] / K.
void INI_BEAM_MEM(std::span<const double> VALUES, std::span<double> BLOCK, int K);

// Defines the beam memory arrays 376, 377 and 378 (double precision,
// cleared) in the work array and, when the beam memory option is 1, writes
// the memory blocks from the stiffness table of array 374. IERR -1 when a
// definition fails.
void INI_BEAM(std::span<std::int32_t> IWA, int OPTION, int NELSTR, int NSEG, int NIDATS, int unit,
              int& IERR);

// Adds the NAKC kill and choke lines (records of NTLIN + 2 integers: type 1
// inside or 2 outside, number of lines, line numbers; four reals D, m1, m2
// and a fourth value) to each segment of the lines they follow, and stores
// them in IAKCLI and RAKCLI. IERR -1 (7010) for a type, -2 (7020) for a line
// number.
void ADDLIN(int NAKC, std::span<const std::int32_t> AKI, std::span<const float> AKR, int NTLIN,
            int NELSTR, int NRDATS, float GW, float WATDEN, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IASNC, std::span<float> RASEDA,
            std::span<std::int32_t> IAKCLI, std::span<float> RAKCLI, int unit, int& IERR);

}  // namespace tendra
