// The element terms of the VIV response iteration: the complex lift load of
// an element in the excitation zone, its hydrodynamic damping matrix, the
// damping factors of its segment and the assembly of a complex element
// vector into the global complex load.
//
// Complex vectors are pairs of doubles (real part first). An element vector
// holds 12 complex values, 6 per end node (three translations, three
// rotations). Element matrices are 12 by 12, column-major. T is the
// element's 3 by 3 coordinate matrix by columns, its rows the local axes.
// `dir` is the local dof of the VIV direction (2 local y, 3 local z). rho,
// f (the unit factor) and nu are the single-precision values of the model.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "viv_module/input/viv_group_table.h"

namespace tendra {

// Complex load vector EV (24 doubles, global components) of an element in
// the excitation zone: the lift per unit length 0.5 rho U^2 D Cl f at each
// end (none where Cl < 0), varying linearly along the element, in the phase
// of that end's displacement plus pi/2. Cl1, Cl2 and their slopes s1, s2
// (per A/D) come from the segment's lift curve at the end amplitudes A1,
// A2; NEXTRA counts the lift-table extrapolations. IERR -1 (label 7000)
// after a failed lift curve; EV is then not formed.
void ELLVEC(std::span<double> EV, double& Cl1, double& Cl2, double& s1, double& s2, double U,
            double D, double L, float rho, std::complex<double> r1, std::complex<double> r2,
            double A1, double A2, std::span<const double> T, int dir, double fhat, int segment,
            const VIV_GROUP_TABLE& table, float f, int& NEXTRA, int lpri, int& IERR);

// Hydrodynamic damping matrix EC (LD by LD, local components) of an element
// of damping kind `kind` (its zone indicator: 0 in the zone, 1 above, 2
// below the excitation range): Venugopal ("VEN") or lift-curve ("LFT")
// damping for kinds 1 and 2, and the damping of negative lift Cl1, Cl2 for
// every kind. A1, A2 are the end amplitudes in the VIV direction, A3, A4 in
// the other transverse direction. "LFT" with U not 0 takes Cl1, Cl2 from the
// lift curve (NEXTRA counts its extrapolations). IERR -1 after a failed
// lift curve (label 7000) or a positive lift in a damping zone (label 7100,
// with the message); EC is then not formed.
void ELDMAT(std::span<double> EC, double U, double D, double L, float nu, double omega, float rho,
            double A1, double A2, double A3, double A4, int LD, int dir, int kind, double& Cl1,
            double& Cl2, float fsw, float flv, float fhv, float f, std::string_view model,
            int segment, int& NEXTRA, double fhat, const VIV_GROUP_TABLE& table, int lpri,
            int& IERR);

// Damping factors fsw, flv, fhv and damping model tag (3 characters) of
// segment `segment`: 1, 1, 1 and "VEN" without damping factors in the input
// or for damping id 0; the last set of the segment's damping id otherwise;
// left as they are for an id that no set has. IERR 0.
void DMPFAC(const VIV_GROUP_TABLE& table, int segment, float& fsw, float& flv, float& fhv,
            std::string& model, int lpri, int& IERR);

// Adds the complex element array EV (LDE doubles per column) of element
// IEL into the global complex array GV (LDG doubles per column, NCOL
// columns) through the equation numbers of its two end nodes; a dof
// without an equation still takes its place in EV.
void ADDLVC(std::span<double> GV, int LDG, std::span<const double> EV, int LDE,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MADOF, int NCOL,
            int IEL);

}  // namespace tendra
