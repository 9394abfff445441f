// Element masses of the ordinary element path: lumped (LELMAS) and consistent
// (BARMAS, BMASS) masses of bars and beams with the added mass of the wetted
// part, connector and flex-joint masses, and the flex-joint loads. Each forms
// the mass in system axes, the inertia force (mass times end accelerations,
// word 4) and, under local proportional damping (word 15), the
// mass-proportional damping of the element turned to system axes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "fem/kernels/formation_context.h"
#include "fem/time_step_contributions.h"

namespace tendra {

// What the mass routines read. Bodies: row word 2 is 1 (added mass in system
// axes) or 2 (element axes); record word 1 mass, words 9-11 added masses.
struct MassInput {
  int force = 0;          // IFOCTL word 4: inertia force wanted
  int mass = 0;           // word 11: mass wanted
  int local_damping = 0;  // word 15
  int ndof = 6;
  double length = 0.0;
  float q = 0.0f;                // component word 22 times element value 12 / L (weight per length)
  float q3 = 0.0f;               // component word 3 times element value 12 / L
  float radius = 0.0f;           // radius of gyration
  std::array<float, 4> added{};  // per unit length: tangential, normal y, normal z, torsion
  EndBody body1, body2;
  float g = 0.0f;  // environment float 6
  float D = 1.0f;  // environment float 1 / float 6
  Submergence sub;
  std::span<const double> acc1, acc2;  // NDOF/2 values each
  std::span<const double> T;           // 3x3 by columns
  std::array<double, 3> factors{};     // local damping: axial, torsional, bending
};

// Lumped mass: XM holds NDOF diagonal values (system axes); CE (NDOF x NDOF)
// receives the local damping. IERR 0, or negative with a report "LELMAS".
void LELMAS(const MassInput& in, std::span<double> XM, std::span<double> FI, std::span<double> CE,
            int unit, int& IERR);

// Consistent bar mass, 6x6 by columns.
void BARMAS(const MassInput& in, std::span<double> XM, std::span<double> FI, std::span<double> CE);

// Consistent beam mass, 12x12 by columns; IECC (word 8) 1 offsets the ends by
// ECC1 R1 and ECC2 R2 (eccentricity vector as a row times the end rotation
// matrix). IERR 0, or negative with a report "BMASS".
void BMASS(const MassInput& in, int IECC, std::span<const double> R1, std::span<const double> R2,
           std::span<const double> ECC1, std::span<const double> ECC2, std::span<double> XM,
           std::span<double> FI, std::span<double> CE, int unit, int& IERR);

// Connector mass: max(record word 1, 0.001) split over the nodes; added mass
// (record words 9-11) only when ISUB is 1, in element axes for IAXES 2.
// LCONS 0: 12 diagonal values in XM; 1: a 12x12 matrix. IERR 0.
void CONMAS(const MassInput& in, int LCONS, int ISUB, int IAXES, std::span<const float> REC,
            std::span<double> XM, std::span<double> FI, std::span<double> CE, int unit, int& IERR);

// Flex-joint mass XM and rotational dashpots CS (12x12 system axes, CS
// accumulated), inertia force FI and damping force FD. REC: 1 mass, 3-5 radii
// of gyration, 9-11 added masses, 12-14 added inertias, 16-18 dashpots.
void FLXMAS(const MassInput& in, int ISUB, std::span<const float> REC, std::span<const double> VEL1,
            std::span<const double> VEL2, std::span<double> XM, std::span<double> CS,
            std::span<double> FI, std::span<double> FD);

// Flex-joint weight (IGRAV: -m g/2 per node dry, -word 15/2 submerged) and
// Morison load (IHYD, submerged only) into 12-vectors G and H; VW, AW water
// velocity and acceleration at the joint (global); g is environment float 1.
void FLXLOD(int IGRAV, int IHYD, int ISUB, float rho, std::span<const double> T,
            std::span<const double> VW, std::span<const double> AW, float g, float D,
            std::span<const float> REC, std::span<double> G, std::span<double> H);

}  // namespace tendra
