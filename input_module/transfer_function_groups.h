// The support-vessel transfer-function data groups of the input module and
// their dispatcher TRADES: group 46 "SUPPVESSIDEN" opens a vessel (group 45
// "TRANFUNCFILE" opens one read from a transfer-function file) and reserves
// its array block V0..V0+9; groups 47 to 56 give the reference position, the
// control data, directions, frequencies and the six motion transfer
// functions, which directions over a half or a quarter circle complete by
// symmetry (SYMTRI). Each reader is entered with its identifier card current
// and returns with the card after its group current.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Run state of the support-vessel family: the open vessel's input
// directions, symmetry and format codes, and the group-status entries of
// groups 46 to 56 (two words each).
struct VesselState {
  int ndir = 0;
  int isym = 0;
  int iform = 0;
  std::array<std::int32_t, 22> status{};
};

// The first status word of group g (46..56) in STAT.
std::int32_t& vessel_status(std::span<std::int32_t> STAT, int g);

// Group 46: describing text and the vessel identifier (6 characters).
void TRAD01(std::string& IDENT, std::span<std::int32_t> STAT, int unit, int& IERR);

// Group 47: ZG, the vertical position of the vessel's XV-YV plane.
void TRAD02(float& ZG, std::span<std::int32_t> STAT, int unit, int& IERR);

// Group 48: NDIR (1 or at least 4), NFREQ (at least 4), ISYM (0 to 2; 0 for
// NDIR = 1), IFORM (1 to 3).
void TRAD03(int& NDIR, std::int32_t& NFREQ, int& ISYM, int& IFORM, std::span<std::int32_t> STAT,
            int unit, int& IERR);

// Group 49: NDIR directions (degrees), strictly ascending.
void TRAD04(std::span<float> DIRS, int NDIR, std::span<std::int32_t> STAT, int unit, int& IERR);

// Group 50: NFREQ frequencies (rad/T), strictly ascending.
void TRAD05(std::span<float> FREQ, int NFREQ, std::span<std::int32_t> STAT, int unit, int& IERR);

// Groups 51 to 56 (motion J = 1 surge ... 6 yaw): NDIR x NFREQ complex
// values into TF, pair (IDIR, IFREQ) at IDIR + NDIR (IFREQ - 1); the words
// of TF not given are 0.
void TRAD06(std::span<float> TF, int NDIR, int NFREQ, int J, int IFORM,
            std::span<std::int32_t> STAT, int unit, int& IERR);

// Completion of the directions by symmetry. DIRS: NDIR ascending directions
// (radians) in, NTOT out; TF: NFREQ values per direction (ITRTYP 1 real,
// 2 complex pairs), the blocks of the mirrored directions appended.
void SYMTRI(int J, int ISYM, int ITRTYP, int NDIR, std::span<float> DIRS, std::span<float> TF,
            int NFREQ, int& NTOT, int unit, int& IERR);

// Dispatcher of groups 45 to 60. IDIM, A601: dimension record and control
// array (word 6 the number of vessels); VESIDS, A614, A615: the vessel
// list; NEXT: the next-free-array counter. IERR: 0; -10 when an array cannot
// be defined or located (the run stops); another negative value for a
// failed group.
void TRADES(int group, std::span<const std::int32_t> IDIM, std::span<std::int32_t> A601,
            std::span<std::string> VESIDS, std::span<std::int32_t> A614,
            std::span<std::int32_t> A615, VesselState& state, int& NEXT,
            std::span<std::int32_t> IWA, int unit, int& IERR);

// Completeness of the open vessel: true when an error was printed. AT_END
// selects the main program's texts instead of those of TRADES.
bool close_vessel(bool AT_END, std::string_view IDENT, VesselState& state, int unit);

}  // namespace tendra
