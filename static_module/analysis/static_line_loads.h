// Loads of the static analysis that come from the line model rather than
// from the load groups' forces: the kill-and-choke lines as nodal loads, and
// the element temperatures and main-riser-line pressures that the load
// groups of load types 12 (TEMP) and 13 (PRES) move.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tendra {

// Values per static temperature record (element, start and end temperature),
// per static pressure record (MRL, start/end pressure, start/end pressure
// drop, start/end flow velocity), and the most pressure records.
inline constexpr int kStaticTemperatureValues = 3;
inline constexpr int kStaticFlowValues = 7;
inline constexpr int kStaticFlowRecords = 5;

// Load-type codes of temperature and internal pressure.
inline constexpr int kLoadTemp = 12;
inline constexpr int kLoadPres = 13;

// The NAKC kill-and-choke lines of IAKCLI (NTLIN + 2 integers each: type,
// number of riser lines, their numbers) and RAKCLI (4 reals each, the fourth
// the line's tension) as ININLO's kill-and-choke entries, appended to IKC
// (count and line numbers) and RKC. False, after a message on LUNPRI, for a
// line that follows no riser line or more than an entry holds, or a record
// cut short.
bool kill_choke_entries(int NAKC, int NTLIN, std::span<const std::int32_t> IAKCLI,
                        std::span<const float> RAKCLI, std::vector<std::int32_t>& IKC,
                        std::vector<float>& RKC, int LUNPRI);

// The temperature or pressure specifications (load type 12 or 13) of the
// load group that applies the type, in the form INITAP reads them: per
// temperature entry 3 integers (line, segment, element) and 3 reals
// (TBEG, TEND, TEMP); per pressure entry 1 integer (MRL) and 5 reals
// (TBEG, TEND, pressure, pressure drop, flow velocity); times 0. Returns the
// number of specifications, 0 when no group applies the type.
int load_group_specifications(std::span<const std::int32_t> ILGCTL,
                              std::span<const float> RLGCTL, int type,
                              std::vector<std::int32_t>& ISPEC, std::vector<float>& RSPEC);

// INITAP for the temperature and for the pressure specifications that the
// load groups apply: RATEMP receives the temperature records (at most
// RATEMP.size() / 3), RAFLOW the pressure records (at most 5); KEYPAR words
// 84 and 87 their counts (0 for a type no group applies). NTEMP returns the
// number of temperature records. IERR is INITAP's status.
void init_temperature_pressure(std::span<const std::int32_t> ILGCTL,
                               std::span<const float> RLGCTL, std::span<std::int32_t> KEYPAR,
                               std::span<const std::int32_t> LINFEM,
                               std::span<const std::int32_t> IASEDA,
                               std::span<const std::int32_t> IASNC,
                               std::span<const float> RASEDA, std::span<const double> RAELDA,
                               std::span<const std::int32_t> IMRL, std::span<const float> RMRL,
                               std::span<float> RATEMP, std::span<float> RAFLOW, int& NTEMP,
                               int LUNPRI, int& IERR);

}  // namespace tendra
