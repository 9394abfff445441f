// Catenary start configuration of the standard riser systems (SA, SB, SC):
// INICAT sets up the catenary parameters and the current in the line plane,
// runs the shooting solver of the system type, derives the prescribed end
// displacements and node positions, builds the reference geometry and the
// element transformations and prints the results. CATPDS, CATPRI and CATDMP
// are its steps, callable on their own. Catenary values are single
// precision, the persistent copies double; angles are radians inside and
// degrees in prints.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tendra {

// Catenary calculation parameters, kept for the rest of the run once INICAT
// has set them: RCATCO (angle tolerance, sea-surface z, start angle, start
// tension, x and z tolerances), ICATCO (data check, stiff-segment
// iterations, chord passes, chord estimate, element model, z-shots, final
// iterations), the start-angle-given flag and the test-print flag.
struct CatenaryControls {
  float RCATCO[6] = {};
  std::int32_t ICATCO[7] = {};
  int IAT2 = 0;
  bool test_print = false;
};
const CatenaryControls& catenary_controls();
// Back to the state before the first INICAT of a run (tests).
void reset_catenary_controls();

// Catenary start of the system in the work array IWA: defines COEFF (22),
// RAELDA (30), COOIN (32), AXFCAT (42), COOREF (65), CATANG (66), AXFINI (73)
// and array 383, and uses the scratch arrays 91..99 within the call. KEYPAR,
// MPAR and RKEY are the arrays 15, 16 and 60 of IWA. ICMETH 1 (no FE start)
// or 3 (computed without current). IPRCAT: != 0 results print, |.| >= 5 the
// start configuration, |.| >= 10 test print, < 0 the dump. IERR -1 for every
// failure, including a solver that did not converge (after the print).
void INICAT(std::span<std::int32_t> IWA, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> MPAR, std::span<const float> RKEY, int ICMETH,
            int IPRCAT, int unit, int& IERR);

// What the first formation from a catenary start adds to the axial force
// of each bar element in its geometric stiffness (NELSTR values, 0 for any
// other element): the catenary force AXFCAT (array 42) less the force of
// the strain that the start coordinates COOIN (array 32) give the bar over
// its initial length (RAELDA word 1), at its tangent axial stiffness. A bar
// has no lateral stiffness but its axial force over its length, and on a
// nearly inextensible line the strain of the single-precision catenary
// coordinates rounds to nothing or to compression; the first tangent so
// carries the catenary tension. Empty when IWA holds no catenary force for
// every element.
std::vector<double> catenary_start_bar_forces(std::span<std::int32_t> IWA);

// Prescribed end displacements PRESC (NCEQ values, one slot per supported
// super node in the order lines IRIGEO(2)..IRIGEO(3) first meet it; a super
// node shared by two lines has one slot) from the catenary node
// coordinates COOR (x, y, z per node) to the end conditions BOUNCO, and the
// start and target positions COOBND (12 per node) of every node and of the
// NNPRES nodes of NODPRE. LINARS: the two super nodes of each line. CATANG:
// node force angles (first NNOD values). INODST: 10 words per node.
void CATPDS(std::span<const std::int32_t> IRIGEO, std::span<const std::int32_t> LINARS,
            std::span<const std::int32_t> IARSN, std::span<const std::int32_t> NODSUP,
            std::span<const std::int32_t> MADOF, std::span<const float> COOR,
            std::span<const float> BOUNCO, int NCEQ, int IATYPS, std::span<const float> CATANG,
            std::span<float> PRESC, std::span<const std::int32_t> IROSKW,
            std::span<const double> TROSKW, std::span<double> COOBND, int NNOD,
            std::span<const std::int32_t> INODST, std::span<const std::int32_t> NODPRE,
            int NNPRES);

// Results print of the catenary solution: parameters, then per line its
// nodes with coordinates, tensions TENS (one per element) and force angles
// (CATANG, degrees). SMSLIN the main line length; IAT2 the start-angle flag.
void CATPRI(int NTLIN, std::span<const std::int32_t> LINFEM, std::span<const float> COOR,
            std::span<const float> TENS, std::span<const float> CATANG,
            std::span<const std::int32_t> MARIGO, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, int IATYPS, float SMSLIN,
            std::span<const float> RCATCO, std::span<const float> BOUNCO, int IAT2, int unit);

// Dump of the catenary start data: COOREF, COOIN and CATANG per node, the
// first ten RAELDA words per element, and the prescribed displacements held
// in COEFF for each super node (NODSUP, MADOF, MCEQ).
void CATDMP(std::span<const double> COOIN, std::span<const double> COOREF,
            std::span<const float> CATANG, std::span<const double> RAELDA, int NNOD, int NREDAT,
            int NSNOD, int NCEQ, std::span<const std::int32_t> MCEQ,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> NODSUP,
            std::span<const double> COEFF, int NELSTR, int unit);

}  // namespace tendra
