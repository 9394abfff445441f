// Pipe-soil interface of the soil-contact element: CASOPA picks the soil model
// of the segment and returns three uncoupled springs (axial, lateral,
// vertical) for one contact point; with the friction spring, the clay friction
// coefficient, the BRONDELA set-up and the velocity-reversal estimate.
#pragma once

#include <span>

#include "seafloor/brondela.h"

namespace tendra {

// Elastic-plastic friction spring: x0 (elastic origin) in and out; slide is
// -1 or +1 while sliding, else 0.
void FRISPR(double& K, double& F, double& x0, int& slide, double x, double N, double k, double mu);

// Friction coefficient; mu0 except for the clay model.
void CLAFRI(double& mu, double mu0, double z, double V, std::span<const float> SOIPAR, double D,
            int model);

// Fills the library records from the point soil state (50 words) and the soil
// data and hands the print unit to the library. Soil data that the library
// would divide by or take asin of out of range gives IERR -1 after CASOPA's
// error block.
void BRNSET(brondela::State& state, brondela::SOILPA& soilpa, std::span<const double> STATE,
            std::span<const float> SOIPAR, double D, double gw, int IPRINT, int& IERR);

// Position xr, zr where the velocity of a sliding direction changes sign
// inside the step, on the Hermite cubics through both end states; found 1
// when evaluated (slide non-zero and end velocities of opposite signs).
void VELREV(double& xr, double& zr, int& found, double x0, double vx0, double x1, double vx1,
            double z0, double vz0, double z1, double vz1, double dt, int slide);

// One contact point: stiffnesses k, damping c, forces f (with damping) and f0
// (without), all in contact axes (axial, lateral, minus vertical reaction);
// WORK receives the point soil state after the call, STORED is left alone.
// MSOPT8 holds MSOPT words 8 to 14. ITSOIL is the soil model's iteration
// number: the reference-level iterations of the sand and clay models'
// vertical soil state for the returned force, 0 when the point needed none
// (Coulomb and BRONDELA models, no contact, linear springs, unloaded pipe).
// IERR 0, or -1 after the error block.
void CASOPA(std::span<double> k, std::span<double> c, std::span<double> f, std::span<double> f0,
            std::span<double> WORK, std::span<const double> pos_s, std::span<const double> vel_s,
            std::span<const double> pos, std::span<const double> vel, double time, double dt,
            std::span<const double> STORED, std::span<const float> SOIPAR,
            std::span<const int> MSOPT8, int LFRIC, int kind, int& ITSOIL, double D, double ws,
            double gw, int IPRINT, int& IERR);

}  // namespace tendra
