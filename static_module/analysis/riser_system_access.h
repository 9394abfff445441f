// Whole-line data of a standard riser system for the start configurations:
// length and submerged weight of the main line and the additional lines
// (RISDAT), the straight reference geometry by system type (REFGEO with
// REFSRI) and the constraint equation of a super node (ICONEQ). Arrays as
// the system generation stores them (see riser_segment_data.h); MRLINE the
// main-line segments from the lower end up; IBRADA four integers per
// additional line (type, segment it hangs from, first and last segment),
// TRAN10 three reals per additional line (submerged weight, drag sum,
// length).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Axial strain eps of segment s under the axial force f: f/EA, or from the
// segment's force-strain table; false when neither gives one.
bool segment_strain(std::span<const std::int32_t> IASEDA, int NIDATS,
                    std::span<const std::int32_t> IPSTFD, std::span<const float> STFDAT, int s,
                    float f, float& eps, int unit);

// SMSLIN and WTOT: length and submerged weight of the main line (segments
// and end components) plus, in WTOT, the weight of the NTBRAN additional
// lines, whose values go to TRAN10. LINFEM, IASNC, NTLIN find the segments
// of a line named by a negative type. IERR -1 (reported, labels 1100..1600).
void RISDAT(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> RASEDA,
            int NRDATS, std::span<const std::int32_t> IPSTFD, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, int NELTOT, int NSEG, int NNOD, int NODCOM,
            int NSTDAT, std::span<const float> RNOCOM, std::span<const std::int32_t> INOCOM,
            std::span<const std::int32_t> MRLINE, int NMRSEG, int NTBRAN,
            std::span<const std::int32_t> IBRADA, std::span<float> TRAN10, float& WTOT,
            float& SMSLIN, float RHOG, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IASNC, int NTLIN, int unit, int& IERR);

// Straight reference geometry in the x-z plane into COOR (x, y, z per node)
// by system type IATYPS (1 SA and 2 SB horizontal from the lower end at
// height H, 0.9 H for SB without additional lines; 3 SC hanging down from
// the top node NELTOT + 1 at H; 4 SD standing up from H). ISHAPE = 1 keeps
// the start point in COOR and takes each element's length from its chord
// there shortened by the strain of its axial force AXF (one per element).
// IERR -1 (reported, label 7000) for any failure, after REFSRI's report.
void REFGEO(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> RASEDA,
            int NRDATS, int NELTOT, int NSEG, std::span<const std::int32_t> MRLINE, int NMRSEG,
            int IATYPS, int NTBRAN, std::span<const std::int32_t> IBRADA,
            std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
            std::span<const float> AXF, std::span<const float> TRAN10, float H,
            std::span<float> COOR, std::span<const std::int32_t> INOCOM, int NODCOM,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC, int ISHAPE,
            int unit, int& IERR);

// The work of REFGEO, same arguments; reports under its own name (labels
// 7000 bad system type, 7010 segment lookup or strain interpolation).
void REFSRI(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> RASEDA,
            int NRDATS, int NELTOT, int NSEG, std::span<const std::int32_t> MRLINE, int NMRSEG,
            int IATYPS, int NTBRAN, std::span<const std::int32_t> IBRADA,
            std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
            std::span<const float> AXF, std::span<const float> TRAN10, float H,
            std::span<float> COOR, std::span<const std::int32_t> INOCOM, int NODCOM,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC, int ISHAPE,
            int unit, int& IERR);

// IEQ: the first of the NCEQ constraint equations whose degree of freedom
// (MCEQ) is the first one of super node ISNOD's global node (NODSUP word 2,
// MADOF(n) .. MADOF(n+1) - 1), or 0 for none; NDOFN that node's number of
// degrees of freedom. IERR -1 (reported, label 7000) for ISNOD outside
// 1..NSNOD.
void ICONEQ(std::span<const std::int32_t> NODSUP, int NSNOD, int NCEQ,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MCEQ, int ISNOD,
            int& IEQ, int& NDOFN, int unit, int& IERR);

}  // namespace tendra
