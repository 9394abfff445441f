// The user routines of the dynamic positioning: a demanded force (dpexfo_,
// controller kind 3) and a reference (dpref_, reference type "EXTREF  "),
// called through the body's library slots with every argument by address.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// What the positioning code hands through to the user routines unchanged:
// the three views of the body-system work array and its start-word table,
// the dimension array, the parameter-range table, and the counts that
// place a routine's library slot.
struct DpUserData {
  std::span<std::int32_t> IWA;
  std::span<float> RWA;
  std::span<double> DWA;
  std::span<std::int32_t> IPDMS;
  std::span<const std::int32_t> IDIM;
  std::span<const std::int32_t> IPRANG;
  int NBDY = 0;
  int NCPL = 0;
};

// The demanded force TAU (3) of body IBDY from dpexfo_ in the body's slot
// (the first slot group, slot IBDY), with the parameter set IPSET, the
// measured ETA (3), the body's RDYN record, its reference point REFPT (2),
// the controller work area CW (the routine may keep data there) and the
// reference velocity VR (3). A failed call or a negative status of the
// routine gives IERR -1, reported as "EXDPFO" at label 0.
void EXDPFO(const DpUserData& U, int IPSET, int IBDY, std::span<float> ETA, std::span<float> RDYN,
            std::span<float> REFPT, std::span<float> CW, std::span<float> VR, std::span<float> TAU,
            int LUNIT, int& IERR);

// The reference of body IBDY from dpref_ in its slot NBDY + dimension word
// 83 + NCPL + dimension word 154 + IBDY, with the parameter set IPSET and the
// measured ETA (3): REFPT (RDYN 4-5), REF (RDYN 1-3) and VR (3) are what the
// routine leaves. Failures as EXDPFO, reported as "EXDPR ".
void EXDPR(const DpUserData& U, int IPSET, int IBDY, std::span<float> ETA, std::span<float> REFPT,
           std::span<float> REF, std::span<float> VR, int LUNIT, int& IERR);

}  // namespace tendra
