// Plots of what the VIV module derives before the response: the key
// parameters and current profiles along the line, the corrected
// non-dimensional frequency of every candidate that can be excited, and the
// mode shapes, added mass and one-dimensional modes of the iteration
// frequencies. Each writes matrix blocks to the key-results file and
// nothing to the print file but its error messages.
//
// Unit names are the six 20-character names (time, length, mass, force,
// stress, fatigue life); the plots use the first two without trailing
// blanks. Counts along the line are one-based: node k, element k between
// nodes k and k + 1.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "viv_module/viv_analysis.h"
#include "viv_module/viv_key_results.h"

namespace tendra {

// Key parameters per element (shedding frequency, D, U, Strouhal number
// against the arc length of the element's first node) and the current:
// with one current position U against the elements' mean depth, with more
// one profile per position from the current model's arrays 363, 53 and 55
// (at most 30 levels each). COORDS holds the line's nodes (n rows, z the
// third column); VIVCTL word 1 is n, word 2 NEL; OMEGA is not used. IERR
// is negative on failure: the status of a failed block write or array
// lookup (label 7010), -1 for a position of more than 30 levels (7000).
void PLTINI(std::span<const double> OMEGA, std::span<const double> FSHED, std::span<const double> D,
            std::span<const double> U, std::span<const double> COORDS,
            std::span<const std::int32_t> VIVCTL, std::span<const double> STROUH, KVXCTL& kvx,
            std::span<const std::string, 6> units, std::span<const float> SNODE,
            std::span<std::int32_t> IWA, int lpri, int& IERR);

// One block per candidate i whose flag is not 0: min(f_hat, 1) of every
// element (FHAT, NEL rows by NFREQ columns) with the levels 0.125, 0.2 and
// 0.4, against the elements' mid-point arc lengths; OMEGA in rad/s. COORDS
// and n are not used. IERR: the status of a failed block write (label
// 7010); later candidates are not plotted.
void PLTEXZ(std::span<const std::int32_t> FLAGS, int NFREQ, std::span<const double> FHAT,
            std::span<const double> COORDS, int NEL, int n, std::span<const double> OMEGA,
            KVXCTL& kvx, std::span<const std::string, 6> units, std::span<const float> SNODE,
            int lpri, int& IERR);
void PLTEXZ(std::span<const std::int32_t> FLAGS, int NFREQ, std::span<const float> FHAT,
            std::span<const double> COORDS, int NEL, int n, std::span<const double> OMEGA,
            KVXCTL& kvx, std::span<const std::string, 6> units, std::span<const float> SNODE,
            int lpri, int& IERR);

// Mode shapes and added mass of the selected VIV-plane modes and the
// one-dimensional modes in blocks of at most 20 columns. Mode ordinal k
// counts the modes flagged 1 in IFLAG (NEIG modes); NSEL > 0 selects the
// first min(NSEL, NFREQ) ordinals, NSEL = 0 the ordinals of MODE (NFREQ
// entries), NSEL < 0 none. SHAPES (3 n per ordinal: X, Y, Z columns),
// ADDMAS (NEL per ordinal) and OMEGA (rad/s) must hold every ordinal
// selected; OMEGA also gives the frequency of column j of MODES1D (n by
// NFREQ). An element's added mass is plotted only when one of its nodes
// (MNPC from MPMNPC(k) on; XYZ 3 per node, z third) lies at z <= 0.
// IERR = -1 on a failed block write (label 7000).
void PLTMOD(int NEIG, int NSEL, int n, int NEL, int NFREQ, std::span<const std::int32_t> IFLAG,
            std::span<const double> SHAPES, std::span<const double> ADDMAS,
            std::span<const double> OMEGA, std::span<const std::string, 6> units, KVXCTL& kvx,
            std::span<const float> SNODE, std::span<const float> SMID,
            std::span<const double> MODES1D, std::span<const std::int32_t> MODE,
            std::span<const double> XYZ, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, int lpri, int& IERR);

// The number of columns PLTMOD's SHAPES, ADDMAS and OMEGA need for NSEL:
// NFREQ, or the largest ordinal of MODE when NSEL = 0 selects by that list.
int model_plot_columns(int NSEL, int NFREQ, std::span<const std::int32_t> MODE);

}  // namespace tendra
