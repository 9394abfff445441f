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
// at end 1/2 (first three words 0 without one). IPEAF = IPELO + IEA for a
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

}  // namespace tendra
