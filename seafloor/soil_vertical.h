// Vertical soil resistance of the Coulomb, sand and clay pipe-soil models:
// the linear spring, the elastic-plastic penetration along a bearing curve
// with a penetration-dependent unloading stiffness, and clay suction.
//
// w is the height of the pipe underside above the local seafloor (negative
// when penetrated), D the contact diameter, ws the submerged weight per
// length, gw the unit weight of water; forces are per unit length. SOIPAR is
// the segment's 650-word single-precision soil record, STATE the point's
// 50-word soil state (both one-based in the comments).
#pragma once

#include <span>

namespace tendra {

// Soil models of MSOPT(8).
inline constexpr int kSoilCoulomb = 1;
inline constexpr int kSoilSand = 2;
inline constexpr int kSoilClay = 3;
inline constexpr int kSoilBrondela = 4;

// Bearing-capacity factors of the sand guideline (phi in degrees).
double sand_nq(double phi);
double sand_ngamma(double phi);

// Spring stiffnesses at penetration p; kv is also an input for models other
// than 1 to 3 (its limits and the derived ka, kl still apply).
void SOISTF(double& ka, double& kl, double& kv, double p, double D, std::span<const float> SOIPAR,
            int model, int option);

// Plastic bearing resistance V and its derivative KV with penetration at w.
void VERCAP(double& V, double& KV, double w, double D, double ws, double gw,
            std::span<const float> SOIPAR, int model, int option);

// Elastic-plastic update: zp (reference level) and flag (-1 no contact,
// 0 elastic, 1 plastic) in and out. IERR -1 without convergence.
void UPDSST(double& V, double& KV, double& ka, double& kl, double& kv, double& zp, int& flag,
            double w, double D, double ws, double gw, std::span<const float> SOIPAR, int model,
            int option, int IPRINT, int& IERR);

// Reference-level iterations made by the last UPDSST call: 0 when it
// returned without iterating (linear springs, or the pipe at or above its
// reference level), else the number of stiffness evaluations of the loop.
int updsst_iterations();

// Clay suction: may replace V, KV and flag; Fs, Fr, zm in and out.
void SUCTIO(double& V, double& KV, double w, double zp, double& Fs, double& Fr, double& zm,
            int& flag, double D, double ws, double gw, std::span<const float> SOIPAR, int model,
            int option, int suction);

// Vertical force and stiffness at w for the Coulomb, sand and clay models;
// updates STATE words 1-3, 5-7, 14, 21, 22 (and 29-31 with suction). On an
// UPDSST failure IERR -1 and the state is left as it was.
void CHUVST(double& V, double& KV, std::span<double> STATE, double w, double u, double v, double D,
            double ws, double gw, std::span<const float> SOIPAR, int model, int option,
            int update, int suction, int LFRIC, int IPRINT, int& IERR);

}  // namespace tendra
