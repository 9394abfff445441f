// Readers of the irregular-sea groups of the dynamic input: D1
// IRRERESPANAL, D2 IRREWAVEPROC, D4 IRRETIMEPARA, D5 to D7 LFMOSPECSURG,
// LFMOSPECSWAY, LFMOSPECYAW, D8 IRREFOURPRIN and the time-series file groups
// D9 WAVETIMESERI, WFMOTIMESERI and LFMOTIMESERI. They follow the contract
// of dynamic_group_readers.h: values appended to IINP at IPINT and RINP at
// IPREA, the group's cards read from its identifier card on, the card after
// the group left current.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/data_groups.h"

namespace tendra {

// Words of one D9 entry: the packed-name length, 15 name words, IFORM,
// ICOTIM and the wave column (wave), or the six component columns, IKIND
// and IROT (motions).
inline constexpr int kWaveSeriesEntryWords = 19;
inline constexpr int kMotionSeriesEntryWords = 26;
// Reals of a D2 detail card.
inline constexpr int kKinematicsDetailReals = 36;

// D1: IRCNO, IRWAV, IRMOT, IRLFM, steps, start time in hundredths, ISCALE
// (IPINT + 7); TIME, DT, TBEG and six scaling factors per vessel (IPREA + 3
// + 6 NVES; the factors are left out when the card is refused). IERR -1
// (902) for an illegal value.
void READD1(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int NVES,
            int unit, int& IERR);

// D4: IRAND, MWF, MLF (IPINT + 3); DTWF (IPREA + 1). A series length or an
// increment not above 0 and exponents out of range give -3 (902), nothing
// stored.
void READD4(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            int readflag, int unit, int& IERR);

// D5 (surge), D6 (sway), D7 (yaw): per vessel N and the place of its first
// frequency (IPINT + 2), the N frequencies and N values (IPREA + 2N). ids
// holds the identification list (vessel k in field 10 + k). Negative or
// decreasing frequencies or a negative N give -1 (902); the blocks before
// the failing one stay stored.
void READD5(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int NVES,
            std::span<const std::string> ids, int unit, int& IERR);
void READD6(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int NVES,
            std::span<const std::string> ids, int unit, int& IERR);
void READD7(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int NVES,
            std::span<const std::string> ids, int unit, int& IERR);

// D8: six print switches (IPINT + 6).
void READD8(std::span<std::int32_t> IINP, int& IPINT, int readflag, int unit, int& IERR);

// D2: seven integers and three reals, then 36 reals per detail card; the
// transfer-function file of IDIFF 1 is opened on the unit of installation
// parameter 17 and left open for the model-database reader. table lists the
// group keywords that end the detail cards. IERR: -1 to -7 for illegal
// values (7002), the open's status (7003), -1 for a duplicate line or a
// missing detail card (3001, 3002).
void READD2(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            IdTable table, int ngroups, int unit, int& IERR);

// D9 of kind "WAVE", "WFMO" or "LFMO": one entry (wave) or NVES entries
// (motions) of kWaveSeriesEntryWords or kMotionSeriesEntryWords integers,
// the wave's entry with three reals. Entries with illegal values are stored
// and give IERR -1 without a report.
void READD9(std::string_view kind, std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT,
            int& IPREA, int NVES, int unit, int& IERR);

}  // namespace tendra
