// Segment-by-segment access to the generated line model for the start
// configurations: element and node range, length, axial stiffness pointers,
// load record and the point-load records of the node components at the
// segment ends. Arrays as the system generation stores them (rows from 1):
// IASEDA NIDATS integers and RASEDA NRDATS reals per segment, IPSTFD one
// pointer into STFDAT per segment, MPMNPC/MNPC the element node lists,
// INOCOM 3 integers and RNOCOM 21 reals per node component.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Data of segment ISEG. LOAD = (W, B, DN, DT) from RASEDA words 22, 23, 9, 7;
// PLOAD1/PLOAD2 = (RHOG*V + Wsub, RHOG*V, RNOCOM 8, RNOCOM 6) of the component
// at end 1/2 (first three words 0 without one); ICOO1/ICOO2 their coordinate
// system, 2 (its own axes) for a flex joint. IPEAF = IPELO + IEA for a
// table (IEA >= 2), else IPELO. ICHECK != 0 adds the consistency checks; a
// segment number outside 1..NSEG and a length <= 0 are always refused.
// IERR -1 (reported under CATDAT with labels 7000..7080 and printed).
void CATDAT(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> RASEDA,
            int NRDATS, std::span<const std::int32_t> IPSTFD, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, int ISEG, int NELTOT, int NSEG, int NNOD,
            int NODCOM, int NSTDAT, int ICHECK, int& NEL, int& IEL1, int& IEL2, float& SLGTH,
            int& IEA, int& IPELO, int& IPEAF, int& IBU1, int& IBU2, int& ICOO1, int& ICOO2,
            int& IELCAT, int& IEND1, int& INOD2, int& IEND2, std::span<float> LOAD,
            std::span<float> PLOAD1, std::span<float> PLOAD2,
            std::span<const std::int32_t> INOCOM, std::span<const float> RNOCOM, float RHOG,
            int unit, int& IERR);

// The record of one segment as CATDAT gives it, with its axial stiffness
// table cut from STFDAT: strains `eps` and tensions `ten` (one value each,
// eps[0] = EA, for a constant stiffness).
struct CatenarySegment {
  int nel = 0, iel1 = 0, iel2 = 0, iea = 0, ipelo = 0, ipeaf = 0, ibu1 = 0, ibu2 = 0;
  int icoo1 = 0, icoo2 = 0, ielcat = 0, iend1 = 0, inod2 = 0, iend2 = 0;
  float sseg = 0.0F, ea = 0.0F;
  float load[4] = {}, pload1[4] = {}, pload2[4] = {};
  std::span<const float> eps, ten;
};

// Reads segment ISEG through CATDAT; false (IERR < 0) when CATDAT refuses it
// or its stiffness pointers or nodes lie outside the arrays.
bool read_catenary_segment(std::span<const std::int32_t> IASEDA, int NIDATS,
                           std::span<const float> RASEDA, int NRDATS,
                           std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
                           std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC,
                           int NELTOT, int NSEG, int NNOD, int NODCOM, int NSTDAT,
                           std::span<const float> RNOCOM, std::span<const std::int32_t> INOCOM,
                           int ISEG, int ICHECK, float RHOG, int unit, CatenarySegment& sg,
                           int& IERR);

}  // namespace tendra
