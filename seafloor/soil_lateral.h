// Lateral soil resistance and trench memory of the sand and clay pipe-soil
// models: friction plus a passive resistance that depends on the pipe's
// embedment in its trench, with trench edges, walls, depth and plastic work
// kept in the point soil state (50 words, one-based in the comments).
#pragma once

#include <array>
#include <span>

namespace tendra {

// The lateral resistance curve: displacements y1, y2, y3 and forces F1, F2, F3.
using LateralCurve = std::array<double, 6>;

// Curve at the trench depth `depth` for vertical force V and lateral stiffness
// K (second depth not used). For models other than sand and clay the curve is
// all zeros.
void LATPAR(LateralCurve& P, double V, double K, double depth, double depth2,
            std::span<const float> SOIPAR, double D, double ws, double gw, int model);

void LATCRV(double& F, double& dF, double y, const LateralCurve& P);

// Smallest trench depth (second output not written).
void TRNMIN(double& zmin, double& unused, double V, std::span<const float> SOIPAR, double D,
            double ws, double gw, int model);

// Trench depth z gained from the plastic work dW at distance `dist` from the
// trench centre.
void LATPEN(double& z, double dW, double V, double dist, std::span<const float> SOIPAR, double D,
            double ws, double gw, int model);

// Spring-law set-up at a new contact and trench re-initiation.
void SPRINI(std::span<double> STATE, double u, double v, double D, std::span<const float> SOIPAR,
            int model, int stiffness_option, int previous_contact, int reinit_option);

// Trench edges and embedment when the pipe moves from vs to v.
void TRNUPD(std::span<double> STATE, double v, double vs, double D, double ws, double gw,
            std::span<const float> SOIPAR, int model, int symmetry);

// Lateral force H and tangent KH for vertical force V at lateral position v.
void LATRES(double& H, double& KH, std::span<double> STATE, double V, double v,
            std::span<const float> SOIPAR, double D, double ws, double gw, int model);

}  // namespace tendra
