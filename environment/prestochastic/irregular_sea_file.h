// The irregular-sea file ifnirr: its array slots, its control records IPIRR,
// IFFTPR and RFFTPR and the work-array numbers of the pre-stochastic phase.
// Every writer of the file and every reader of the time loop takes its slot
// numbers from here. Slots are one-based array numbers of the file-pointer
// table MPFIRR (two words per array: first record, length); the formulas hold
// for one sequence (NSEQ = 1), which is all the generation produces.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Unit of the irregular-sea file (installation parameter 23) and the length
// of its identification text in words (KEY(5) of a new file).
inline constexpr int kIrrFileUnit = 12;
inline constexpr int kIrrIdentWords = 20;

// Work-array numbers of the pre-stochastic phase.
inline constexpr int kWaIpirr = 116;      // IPIRR, 25 integers
inline constexpr int kWaIfftpr = 117;     // IFFTPR, 12 integers
inline constexpr int kWaRfftpr = 118;     // RFFTPR, 6 floats
inline constexpr int kWaDwasp = 119;      // wave directions
inline constexpr int kWaWwasp = 120;      // six wave-component parameters
inline constexpr int kWaWeights = 121;    // directional factors
inline constexpr int kWaAmplitudes = 122; // spectral amplitudes, 2*(NWF/2+1)
inline constexpr int kWaGeneral = 123;    // general work space
inline constexpr int kWaTransfer = 124;   // 12 floats per transfer-function frequency
inline constexpr int kWaFoucom = 125;     // Fourier components
inline constexpr int kWaKinNodes = 126;   // three doubles per kinematics node
inline constexpr int kWaKinWork = 127;    // kinematics work space
inline constexpr int kWaKinNodeNo = 128;  // one integer per kinematics node
inline constexpr int kWaNodeTable = 129;  // four integers per model node

// Lengths of the control records.
inline constexpr int kIpirrLength = 25;
inline constexpr int kIfftprLength = 12;
inline constexpr int kRfftprLength = 6;

// IPIRR elements (one-based).
inline constexpr int kIpWindDirections = 1;
inline constexpr int kIpWindFrequencies = 2;
inline constexpr int kIpWindLowIndex = 3;  // zero-based grid index of the lowest wind-sea line
inline constexpr int kIpSwellDirections = 4;
inline constexpr int kIpSwellFrequencies = 5;
inline constexpr int kIpSwellLowIndex = 6;
inline constexpr int kIpSequences = 7;
inline constexpr int kIpHalfPlusOne = 8;  // NWF/2 + 1
inline constexpr int kIpSeed = 9;
inline constexpr int kIpIrcno = 10;
inline constexpr int kIpVessels = 11;
inline constexpr int kIpNwf = 12;
inline constexpr int kIpNlf = 13;
inline constexpr int kIpOne = 14;
inline constexpr int kIpStepsPerK = 15;
inline constexpr int kIpNwfCopy = 16;
inline constexpr int kIpKinPoints = 17;
inline constexpr int kIpNarays = 18;
inline constexpr int kIpIcosim = 19;
inline constexpr int kIpKinPointsCopy = 21;

// IFFTPR elements (one-based): IRAND, NSEQ, m, mLF, NWF, NLF, NWF/2+1,
// NLF/2+1, 1, 1, NWF/2, NLF/2.
inline constexpr int kIfSeed = 1;
inline constexpr int kIfSequences = 2;
inline constexpr int kIfExponent = 3;
inline constexpr int kIfExponentLf = 4;
inline constexpr int kIfNwf = 5;
inline constexpr int kIfNlf = 6;

// RFFTPR elements (one-based): DTWF, DTLF, dw, dw of LF, DTWF, DTLF.
inline constexpr int kRfDtwf = 1;
inline constexpr int kRfDtlf = 2;
inline constexpr int kRfDw = 3;
inline constexpr int kRfDwLf = 4;

// 2*pi of the FFT parameters, single precision.
inline constexpr float kTwoPiSingle = 6.2831855f;

// Slots of the file. IV is the vessel number 1..NVES; DOF 1..6 for the
// wave-frequency motions; J 1..3 (surge, sway, yaw) for the low-frequency and
// total motions.
inline constexpr int irr_control_slot() { return 1; }
inline constexpr int irr_directions_slot() { return 2; }
inline constexpr int irr_parameters_slot() { return 3; }
inline constexpr int irr_wind_sea_slot() { return 4; }
inline constexpr int irr_swell_slot() { return 5; }
inline constexpr int irr_wf_header_slot(int IV) { return 7 * IV - 1; }
inline constexpr int irr_wf_motion_slot(int IV, int DOF) { return 7 * IV - 1 + DOF; }
inline constexpr int irr_lf_header_slot(int NVES, int IV) { return 7 * NVES + 4 * IV + 2; }
inline constexpr int irr_lf_motion_slot(int NVES, int IV, int J) {
  return 7 * NVES + 4 * IV + 2 + J;
}
inline constexpr int irr_total_header_slot(int NVES, int IV) { return 11 * NVES + 4 * IV + 2; }
inline constexpr int irr_total_motion_slot(int NVES, int IV, int J) {
  return 11 * NVES + 4 * IV + 2 + J;
}
inline constexpr int irr_kin_coordinates_slot(int NVES) { return 15 * NVES + 6; }
inline constexpr int irr_kin_node_numbers_slot(int NVES) { return 15 * NVES + 7; }
inline constexpr int irr_kin_node_table_slot(int NVES) { return 15 * NVES + 8; }
// Kinematics block B = 0 .. (NWF-1)/NARAYS.
inline constexpr int irr_kin_block_slot(int NVES, int B) { return 15 * NVES + 9 + B; }
// Transfer-function header T(IV); T(IV)+1 .. T(IV)+4 follow, +5 and +6 are reserved.
inline constexpr int irr_transfer_slot(int NVES, int IV, int NWF, int NARAYS) {
  return 7 * IV + (NWF - 1) / NARAYS + 15 * NVES + 3;
}
// Number of array slots of a complete file (KEY(1) at the end of the generation).
inline constexpr int irr_slot_count(int NVES, int NWF, int NARAYS) {
  return (NWF - 1) / NARAYS + 22 * NVES + 9;
}

// The array counter handed to the motion writers: the slot before the header.
inline constexpr int irr_wf_counter(int IV) { return 7 * IV - 2; }
inline constexpr int irr_lf_counter(int NVES, int IV) { return 7 * NVES + 4 * IV + 1; }

// Fills IFFTPR and RFFTPR from the seed, the exponents m (NWF = 2^m) and mLF
// (0: no low-frequency motions, NLF = 1) and DTWF.
void irr_fft_parameters(int IRAND, int M, int MLF, float DTWF, std::span<std::int32_t> IFFTPR,
                        std::span<float> RFFTPR);

// The key record of a new file on UNIT with MAXIRR table entries: KEY(2) =
// MAXIRR, KEY(4) = NVES + 10, KEY(5) = kIrrIdentWords, KEY(10) = UNIT, the
// rest 0 (the array-file writer places the table at its first write).
void irr_new_key(std::span<std::int32_t> KEY, int UNIT, int MAXIRR, int NVES);

}  // namespace tendra
