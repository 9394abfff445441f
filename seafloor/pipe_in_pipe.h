// Pipe-in-pipe pairs between equilibrium iterations: the end-to-end vectors
// between the two pipes and the entry of a slave end into a master end
// (CNTGEO), and which slave element each contact element of an active pair
// touches, with the contact elements' nodes moved along the slave pipe
// (CNTSTA).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Pair I's geometry: CLIST (7 integers per contact element of the pair) and
// SLIST (2 per slave element) are the pair's own list entries; VEC the pair
// reals 5 to 28 (committed, then current end vectors); FLAGS pair integers
// 9 to 12; RADII pair reals 1 to 4. IFIRST 1 on the initialising call;
// ISTORE 0 commits the current vectors.
void CNTGEO(int IFIRST, int ISTORE, bool& ACTIVE, int N, int M,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const double> TRACON, std::span<const double> COORD,
            std::span<const std::int32_t> CLIST, std::span<const std::int32_t> SLIST,
            std::span<double> VEC, std::span<std::int32_t> FLAGS, std::span<const double> RADII);

// Pair I's contact elements: kinds -6/-7, references and topology in REC
// (20 per contact element) and MNPC; ICHG becomes -1 when a node changes.
void CNTSTA(std::span<std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const double> COORD, std::span<double> REC,
            std::span<const std::int32_t> CLIST, std::span<const std::int32_t> SLIST, int N,
            int M, int NELSTR, int I, std::span<std::int32_t> FLAGS, int& ICHG, bool& ACTIVE,
            int IFIRST);

}  // namespace tendra
