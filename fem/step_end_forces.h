// Element internal forces at the end of a converged step: every element's
// end forces in forces-only mode into the element result array, renewed
// element transformations, and the seafloor contact results of elements on
// the seafloor.
#pragma once

#include <cstdint>
#include <span>

#include "fem/seafloor_contact.h"
#include "fem/stress_strain_beam.h"

namespace tendra {

// The arrays NONFOR reads and fills, in the order of its argument list.
struct StepEndModel {
  std::span<const std::int32_t> ICTRL, IFOCTL;
  std::span<const double> CONST;
  std::span<const std::int32_t> MNPC, MPMNPC, IASNC;
  std::span<const std::int32_t> ISEGD;  // segment records, NSI words each
  int NSI = 0;
  std::span<const std::int32_t> MPCRS;  // first cross-section value of each segment
  std::span<double> ELDAT;              // element data, NR values per element
  int NR = 0;
  std::span<const double> AXFORC, AXCORR;  // per element
  std::span<const std::int32_t> INOCOM;
  std::span<const float> RSEGD;  // segment real records, NSR values each
  int NSR = 0;
  std::span<const double> CRSDAT;
  std::span<const double> XREF;
  std::span<const double> DISP;  // NRD values per node
  int NRD = 0;
  std::span<double> TRANS;
  std::span<const double> XCUR;
  std::span<std::int32_t> IHFLAG;
  std::span<double> STA, STB;
  std::span<const std::int32_t> ICONAT, IROT;
  std::span<double> ELRES;
  int NRES = 0;
  std::span<const std::int32_t> IPAIR;
  std::span<double> HDIR, HSTATE;
  // Handed to HYDPRE: the seafloor and environment record, the MRL tables.
  std::span<const float> RKEY;
  std::span<const std::int32_t> LINI;
  std::span<const float> LINR;
  std::span<const std::int32_t> LELEM;
  int NLIN = 0;
  // Seafloor contact.
  std::span<const double> VEL, ACC;
  std::span<const std::int32_t> MADOF;
  SeafloorGrid grid;
  std::span<double> SEARES_BLOCKS;  // the seafloor result array
  std::span<const double> DISPREF;
  std::span<float> ELONG;
  std::span<std::int32_t> ISTHOR;
  std::span<const std::int32_t> ISCP;  // soil contact index per element
  SoilContactData soil;                // the soil tables (their IPSCP is not read)
  double time = 0.0;                   // handed to the soil model
  // Flex joints: records (6 words each, word 6 the first data value of the
  // joint), data and the four state values.
  std::span<const std::int32_t> IFLX;
  std::span<const double> FDATA;
  std::span<double> FSTATE;
  Crs0Data crs0;  // stress-strain beams
};

// Fills the element result array (rows 1-6 the end forces) of every
// element. IERR 0, or the failing routine's status after its report and one
// under "NONFOR" (label 0); elements after the failing one keep zero forces.
void NONFOR(const StepEndModel& m, int unit, int& IERR);

}  // namespace tendra
