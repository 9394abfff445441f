// The environment data groups of the input module and their dispatcher
// ENVDES: group 31 "ENVIIDEN" opens an environment and reserves its array
// block N0..N0+12 (N0 to N0+4 integer, N0+5 to N0+12 real); group 32 sizes
// it (water depth and the numbers of irregular sea states, regular waves and
// current states); group 33 the constants; groups 34 to 37 one irregular sea
// state each; group 38 the regular waves; groups 39 and 40 the current
// states. Each reader is entered with its identifier card current and
// returns with the card after its group current (or the identifier found by
// a skip).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Most levels of a current profile.
inline constexpr int kMaxCurrentLevels = 30;

// Run state of the environment family: the sea states and current states
// read for the open environment, and the group-status entries of groups 31
// to 39 (two words each, group 40 sharing the entry of group 39).
struct EnvironmentState {
  int seas_read = 0;
  int currents_read = 0;
  std::array<std::int32_t, 18> status{};
};

// The first status word of group g (31..39) in STAT.
std::int32_t& environment_status(std::span<std::int32_t> STAT, int g);

// Group 31: describing text and identifier IDENV (6 characters).
void ENVD01(std::string& IDENV, std::span<std::int32_t> STAT, int unit, int& IERR);

// Group 32: water depth and NOIRW, NREGW, NCUSTA (each 0 to 10).
void ENVD02(float& DEPTH, std::int32_t& NOIRW, std::int32_t& NREGW, std::int32_t& NCUSTA,
            std::span<std::int32_t> STAT, int unit, int& IERR);

// Group 33: air density, water density, kinematic viscosity (defaults 1.3,
// 1025, 1.188E-06). UNITS: the unit names in force (time, length, mass,
// force); an omitted density is refused unless the mass unit is KG, the
// unit its default is given in.
void ENVD03(float& RHOAIR, float& RHOWAT, float& VISC, std::span<const std::string> UNITS,
            std::span<std::int32_t> STAT, int unit, int& IERR);

// Group 34: sea-state counter NSEA (in and out) and the four codes of the
// new sea state (words 1 to 4 of its element of N0+1). NOIRW: the number of
// sea states of the environment; a sea state beyond it is refused.
void ENVD04(int& NSEA, int NOIRW, std::span<std::int32_t> CODES, std::span<std::int32_t> STAT,
            int unit, int& IERR);

// Groups 35 (SWELL false) and 36 (SWELL true): the spectrum of sea state
// NSEA. NFREQ: word 5 or 6 of its element of N0+1; CODE: its spectrum code;
// N05: the environment's array N0+5 (the parameter array is N0+6 or N0+8).
void ENVD05(bool SWELL, int NOIRW, int NSEA, std::int32_t& NFREQ, int CODE, int N05,
            std::span<std::int32_t> IWA, std::span<std::int32_t> STAT,
            std::span<const std::string> UNITS, int unit, int& IERR);

// Group 37: the directions and spreading exponents of the current sea state:
// WIND and SWELL (2 words each, elements of N0+7 and N0+9), CODES its words
// 1 to 4 of N0+1.
void ENVD07(std::span<float> WIND, std::span<float> SWELL, std::span<const std::int32_t> CODES,
            std::span<std::int32_t> STAT, int unit, int& IERR);

// Group 38: NREGW regular waves into WAVES (3 words each).
void ENVD08(int NREGW, std::span<float> WAVES, std::span<std::int32_t> STAT, int unit, int& IERR);

// Group 39: one current state: counter NCUR (in and out), NCUSTA, NLEV
// (N0+2), LEXT (N0+3), NAMES (N0+4, 30 words per state), PROF (N0+11, 90
// words per state).
void ENVD09(int& NCUR, int NCUSTA, std::span<std::int32_t> NLEV, std::span<std::int32_t> LEXT,
            std::span<std::int32_t> NAMES, std::span<float> PROF, std::span<std::int32_t> STAT,
            int unit, int& IERR);

// Group 40: a current line of P points, each a current state: NLEV (N0+2),
// POINTS (N0+12, 3 words per state), PROF (N0+11).
void ENVD10(int& NCUR, int NCUSTA, std::span<std::int32_t> NLEV, std::span<float> POINTS,
            std::span<float> PROF, std::span<std::int32_t> STAT, int unit, int& IERR);

// Dispatcher of groups 31 to 44. IDIM, A601: dimension record and control
// array (word 5 the number of environments); ENVIDS, A611, A612: the
// environment list; NEXT: the next-free-array counter; UNITS: the unit names
// (blank before group 2). IERR: 0; -10 when an array cannot be defined or
// located (the run stops); another negative value for a failed group.
void ENVDES(int group, std::span<const std::int32_t> IDIM, std::span<std::int32_t> A601,
            std::span<std::string> ENVIDS, std::span<std::int32_t> A611,
            std::span<std::int32_t> A612, EnvironmentState& state, int& NEXT,
            std::span<const std::string> UNITS, std::span<std::int32_t> IWA, int unit, int& IERR);

// Completeness of the open environment (identifier IDENV, first array N0):
// the group statuses and the numbers of sea states and current states read
// against those specified. AT_END selects the main program's texts instead
// of those of ENVDES. Returns, per check (groups, sea states, currents),
// whether it printed an error.
std::array<bool, 3> close_environment(bool AT_END, std::string_view IDENV, int N0,
                                      EnvironmentState& state, std::span<std::int32_t> IWA,
                                      int unit);

// The unit names in force, upper-cased: group 2's, or S, M, KG, KN where a
// name is blank (group 2 not read yet).
std::array<std::string, 4> units_in_force(std::span<const std::string> UNITS);

}  // namespace tendra
