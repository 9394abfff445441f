// Surface-crossing elements: per-point services (regular-wave elevation,
// surface normal, kinematics and pressure; the submerged part of a circular
// slice; added mass and forces of a circular section and of a net strip; the
// end-face forces of a circular section; the roll stiffness turned to system
// axes) and the loads, mass and hydrostatic stiffness of bar elements of the
// circular cross-section types CRS3 and CRS4.
//
// Points and results are 64-bit; T is the element transformation by columns
// (rows the element axes e1, e2, e3). Regular-wave control words: 6 theory
// (1 Airy, 2 fifth order), 7 stretching code (1..4); parameters: 1 period,
// 2 omega, 3 amplitude, 5 wave number, 6-30 fifth-order coefficients, 31 and
// 32 cos and sin of the direction.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "fem/kernels/formation_context.h"

namespace tendra {

// Regular-wave quantities at point P at time t with ramp factor R in water of
// depth H. IOPT: 0 elevation; 1 and the surface normal; 2 and the velocity and
// acceleration; 3 all. IERR 0, or -1 with a report "WAVREG" (label 1000) when
// the fifth-order kinematics fail.
void WAVREG(int IOPT, std::span<const double> P, double t, std::span<const std::int32_t> ICTRL,
            std::span<const float> PAR, double R, std::span<double> VEL, std::span<double> ACC,
            double& ETA, std::span<double> NORMAL, double H, int unit, int& IERR);

// Linear-wave elevation, surface normal and dynamic pressure at P (stretching
// code 2 for a fifth-order wave); empty ICTRL or PAR: still water (elevation
// 0, normal up, pressure 0). IERR 0.
void PRSPNT(std::span<const double> P, double t, std::span<const std::int32_t> ICTRL,
            std::span<const float> PAR, double R, double& ETA, std::span<double> NORMAL,
            double& PRESS, double H, float g, float rho, int unit, int& IERR);

// Submerged volume VOL of the circular slice of diameter DB and length DS
// centred at P, under the level ETA. P becomes the submerged centroid (system
// axes) and CLOC the centroid T (centroid - X1). IERR 0, or -1 with a report
// "VOLCIR" (label 7010) when no case applies (outputs then unset).
void VOLCIR(std::span<const double> X1, std::span<double> P, float DB, double DS,
            std::span<const double> T, double ETA, double& VOL, std::span<double> CLOC, int unit,
            int& IERR);

// Point record (0, V/A CAY, V/A CAZ, 0, 0); all 0 for A <= 0.
void CIRADM(float A, float CAY, float CAZ, double V, std::span<double> REC, int unit, int& IERR);

// Buoyancy B and force F (element axes, first three of six values) of a
// circular section at a point of submerged volume V. IDRAG 0 drags on the
// relative velocity, otherwise wave and current separately without x drag.
void CIRFRC(int IBUOY, int IHYD, int IDRAG, float D, float rho, float A, float CDX, float CDY,
            float CDZ, float BPL, double V, std::span<const double> REC, std::span<const double> VS,
            std::span<const double> VC, std::span<const double> VW, std::span<const double> AW,
            std::span<const double> T, double& B, std::span<double> F, int unit, int& IERR);

// Buoyancy B and drag-and-lift force F (system axes) of a net strip of width
// P and length DS with net direction DIR (three floats).
void NETFRC(int IBUOY, int IHYD, double P, double DS, double BPL, float CFAC, float CD0, float CD1,
            float CL, std::span<const double> VS, std::span<const double> VC,
            std::span<const double> VW, std::span<const double> T, std::span<const float> DIR,
            double& B, std::span<double> F, int unit, int& IERR);

// Axial end-face pressure forces of a circular section (12 values, the same
// force on dofs 1-3 and 7-9). IERR 0, or -1 when PRSPNT fails.
void ENDCIR(std::span<const double> X1, std::span<const double> X2, float A,
            std::span<const double> T, double t, std::span<const std::int32_t> ICTRL,
            std::span<const float> PAR, double R, double H, float rho, float g, float D,
            std::span<double> F, int unit, int& IERR);

// M := M(1,1) e1 e1^T for a 3x3 matrix by columns.
void ROT3X3(std::span<double> M, std::span<const double> T);

// The tabulated cross section of a CRS5 element: reference value H, the
// submergence list S and roll list Q (radians), the area and centroid-offset
// tables (NSUB rows by NROLL columns, by columns), the immersion-depth list
// and the four added-mass and four damping lists.
struct TabulatedSection {
  float H = 1.0f;
  int nsub = 0, nroll = 0, ndfs = 0;
  std::span<const float> S, Q, area, off2, off3, depth;
  std::array<std::span<const float>, 4> adm, dmp;
};

// The section from the CRS5 counts (NOB, NSUB, NROLL, NDFS) and geometry
// array.
TabulatedSection tabulated_section(std::span<const std::int32_t> counts,
                                   std::span<const float> table);

// Submerged area times DS (VOL), centroid CEN (system axes), local centroid
// offsets CLOC(2), CLOC(3), full volume VFULL, roll and pitch of the section
// at point P under the surface ETA with normal NORMAL; IMPOSED nonzero takes
// ROLL and PITCH as given. IERR 0, or -1 with the lines of GENVOL for an
// angle of magnitude pi/2 or more or a value outside the tables.
void GENVOL(std::span<const double> P, double DS, const TabulatedSection& sec, double ETA,
            std::span<const double> NORMAL, std::span<const double> T, double& VOL,
            std::span<double> CEN, std::span<double> CLOC, double& VFULL, int IMPOSED, float& ROLL,
            float& PITCH, int unit, int& IERR);

// Point records (0, four list values times DS) of the added-mass (CRSADM)
// and damping (CRSDMP) lists at the immersion depth z - ETA.
void CRSADM(std::span<const double> P, double DS, const TabulatedSection& sec, double ETA,
            std::span<double> REC, int unit, int& IERR);
void CRSDMP(std::span<const double> P, double DS, const TabulatedSection& sec, double ETA,
            std::span<double> REC, int unit, int& IERR);

// Buoyancy B, its roll moment MB and the force F (element axes; value 4 the
// roll moment) of a tabulated section at a point.
void CRSFRC(int IBUOY, int IHYD, int IDRAG, float g, float rho, float D, double DS, float CDX,
            float CDY, float CDZ, std::span<const double> VS, std::span<const double> VC,
            std::span<const double> VW, std::span<const double> AW, std::span<const double> T,
            double V, double VFULL, std::span<const double> DMP, std::span<const double> ADM,
            std::span<const double> CLOC, double& B, double& MB, std::span<double> F, int unit,
            int& IERR);

// End-face pressure forces of a tabulated section (12 values). IERR 0, or -1
// with the lines of PRSREG as GENVOL.
void PRSREG(std::span<const double> X1, std::span<const double> X2, const TabulatedSection& sec,
            std::span<const double> T, std::span<double> F, double t,
            std::span<const std::int32_t> ICTRL, std::span<const float> PAR, double R, double H,
            float g, float rho, float D, int unit, int& IERR);

// What SIBAR reads besides the formation-control words.
struct CrossingBarInput {
  std::span<const float> ENVF;  // 1 g, 2 water density, 3 current option, 5 depth, 6 g of masses
  std::span<const float>
      HYD;  // component record: 4 area, 7-9 drag, 12-13 added mass, 22 weight, 23 buoyancy
  double time = 0.0, ramp = 1.0;
  std::span<const std::int32_t> WCTRL;
  std::span<const float> WPAR;
  std::span<const double> T, X1, V1, V2, A1, A2, ELREC;
  int type = kCrs3;
  int points = 0;
  const TabulatedSection* section = nullptr;  // CRS5
  std::span<double> damping;                  // CRS5 hydrodynamic damping (NDOF x NDOF)
  float current_factor = 1.0f;                // on the current profile at the points
};

// Loads, mass (6x6 system axes) and hydrostatic terms of a CRS3 or CRS4 bar
// element integrated over its points. Mass quantities are converted with
// g (environment float 1) and multiplied by D. IERR 0, or -3 with a report
// "SIBAR " (label 3000) when a point routine fails.
void SIBAR(std::span<const std::int32_t> IFOCTL, const CrossingBarInput& in, std::span<double> XM,
           std::span<double> FI, std::span<double> V3, std::span<double> V2,
           HydrostaticStiffness& HS, int unit, int& IERR);

// The beam counterpart of SIBAR for CRS3 and CRS4 (12 dofs): Hermite added
// masses, buoyancy along the vertical in the cross-section plane with the
// end-face forces (analysis mode above 0), end eccentricities ECC1 R1 and
// ECC2 R2 when word 8 is 1. IERR 0, or -3 with a report "SIBEAM" (3000).
void SIBEAM(std::span<const std::int32_t> IFOCTL, const CrossingBarInput& in,
            std::span<const double> X2, std::span<const double> ECC1, std::span<const double> ECC2,
            std::span<const double> R1, std::span<const double> R2, std::span<double> XM,
            std::span<double> FI, std::span<double> V3, std::span<double> V2,
            HydrostaticStiffness& HS, int unit, int& IERR);

// Loads and mass (6x6 system axes) of a net element of component type CRS6
// at position K of its run, integrated over its points with the drag-and-lift
// model; the width varies linearly along the run. NCUR is the current
// profile number. IERR 0, or -5 with a report "SINET " (7080) when current is
// wanted without a profile, -3 (3000) when the wave or current routine fails.
void SINET(std::span<const std::int32_t> IFOCTL, const CrossingBarInput& in, int K, int NCUR,
           std::span<const double> X2, std::span<double> XM, std::span<double> FI,
           std::span<double> V3, std::span<double> V2, int unit, int& IERR);

}  // namespace tendra
