// Element temperatures and main-riser-line (MRL) pressures that vary over a
// time interval (dynamic analysis) or over a load group (static analysis):
// INITAP builds the element temperature records (5 values each: element,
// start and end temperature, TBEG, TEND) and the MRL flow records (9 values:
// MRL, start/end pressure, start/end pressure drop, start/end flow velocity,
// TBEG, TEND; 7 in the static analysis), UPTAPV applies them, PRITAP prints
// the resulting temperatures and pressures.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Input entries. Temperature: 3 integers (line, local segment or 0
// for all, local element, 0 for all or -k for a linear variation up to
// element k) and 3 reals (TBEG, TEND, TEMP). Flow: 1 integer (MRL) and 5
// reals (TBEG, TEND, end pressure, end pressure drop, end flow velocity).
inline constexpr int kTemperatureSpecWords = 3, kTemperatureSpecValues = 3;
inline constexpr int kFlowSpecWords = 1, kFlowSpecValues = 5;

// Which input INITAP turns into records: ISECT(1) 1 temperature, 2 flow;
// ISECT(2) the number of entries.
inline constexpr int kTemperatureInput = 1, kFlowInput = 2;

// Element data words (numbered from 1) of the nominal length and the
// current temperature.
inline constexpr int kElementNominalLength = 12, kElementTemperature = 13;

// Builds the records of one input (KIND 0 static, 2 dynamic) and stores
// their count in NREC (and in control word 84 or 87 of ICTRL). IERR
// negative with the labels and texts of each refused entry.
void INITAP(int KIND, std::span<const std::int32_t> ISPEC, std::span<const float> RSPEC,
            std::span<const std::int32_t> ISECT, std::span<std::int32_t> ICTRL,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASEDA,
            int NIDATS, std::span<const std::int32_t> IASNC, std::span<const std::int32_t> L,
            std::span<const std::int32_t> P, std::span<const float> RASEDA, int NRDATS,
            std::span<const double> ELDATA, int NREDAT, std::span<const std::int32_t> IMRL,
            std::span<const float> RMRL, int NMRL, std::span<float> RATEMP, int NDTEMP,
            int NETEMP, std::span<float> RAFLOW, int NDFLOW, int NMFLOW, int& NREC, int unit,
            int& IERR);

// Applies the records at time T (KIND 2) or with the static fractions.
// IERR -1 (label 7010) for a flow record whose MRL is missing.
void UPTAPV(int KIND, std::span<const float> RATEMP, int NDTEMP, int NTEMP,
            std::span<const float> RAFLOW, int NDFLOW, int NFLOW,
            std::span<const std::int32_t> IMRL, std::span<float> RMRL, int NMRL, int ITEMP,
            double FTEMP, int IFLOW, double FFLOW, double T, std::span<double> ELDATA, int NREDAT,
            int unit, int& IERR);

// Prints the element temperatures (ITEMP) and end pressures (IFLOW).
void PRITAP(int ITEMP, int IFLOW, int NEL, std::span<const double> ELDATA, int NREDAT,
            std::span<const double> ELRES, int NRES, int unit);

}  // namespace tendra
