// Closed-form kernels of the elastic catenary cable element and the
// double-precision table routines of the cable solver. Pure functions: they
// keep no state and report nothing; forces and projections are in the
// element's vertical plane, vertical components positive upwards.
//
// The cable loads and the element iteration know these routines under older
// names, mapped at the end of this header:
//   CATTEN = CATST1, CATGEO = CATSPN, CATFLX = CATFLX,
//   TABLCD = TABSRC, LINP2D = TABLIN, SLOP2D = TABSLP.
#pragma once

#include <span>

namespace tendra::cable {

// H = start value of the chord tension of an element of unstretched length
// L0 and axial stiffness EA whose chord l carries the load q (> 0) per unit
// length across it: the root of the parabolic-sag equation with elastic
// stretch, solved in closed form as a cubic in 1/H. Needs q, l, EA > 0.
void CATST1(double q, double L0, double EA, double l, double& H);

// Elastic catenary from the forces (H1, V1) on the element at end 1: the
// forces at end 2 (H2 = -H1, V2 = w L0 - V1) and the projections (X, Z) of
// the chord from end 1 to end 2. w < 0 (a buoyant element) mirrors the
// element; H1 and V1 are negated while computing and restored on return.
// Needs both end tensions positive.
void CATSPN(double& H1, double& V1, double w, double L0, double EA, double& H2, double& V2,
            double& X, double& Z);

// CATSPN for w > 0 that also returns the end tensions T1 and T2, which the
// element iteration reuses for the flexibility.
void catenary_span(double H1, double V1, double w, double L0, double EA, double& H2, double& V2,
                   double& X, double& Z, double& T1, double& T2);

// CATFLX from the end tensions T1 and T2 that catenary_span gave.
inline void catenary_flexibility(double w, double L0, double EA, double Xs, double H1, double V1,
                                 double V2, double T1, double T2, double& F11, double& F12,
                                 double& F21, double& F22) {
  const double sv = (V1 / T1 + V2 / T2) / w;
  F11 = sv + Xs / H1;
  F12 = H1 * (1.0 / T2 - 1.0 / T1) / w;
  F21 = F12;
  F22 = -(sv + L0 / EA);
}

// Flexibility of CATSPN: F11 = dX/dH1, F12 = F21 = dX/dV1 = dZ/dH1, F22 =
// dZ/dV1, from the forces that CATSPN took and returned and Xs, the
// horizontal projection that enters F11 (the required one in the element
// iteration).
void CATFLX(double w, double L0, double EA, double Xs, double H1, double V1, double H2, double V2,
            double& F11, double& F12, double& F21, double& F22);

// Interval j of x in the monotone table xx(1..n) by bisection: ascending
// (xx(1) < xx(n)) xx(j) <= x < xx(j+1), descending xx(j) >= x > xx(j+1);
// 0 before the first value, n at or beyond the last.
void TABSRC(std::span<const double> xx, int n, double x, int& j);

// Value at x of the straight line through (x1, y1) and (x2, y2); x1 != x2.
double TABLIN(double x1, double y1, double x2, double y2, double x);

// Slope of the straight line through (x1, y1) and (x2, y2); x1 != x2.
double TABSLP(double x1, double y1, double x2, double y2);

// Value y and slope dydx of the table (xx, yy) of n >= 2 points at x,
// extrapolated linearly beyond both ends.
void TABLKP(std::span<const double> xx, std::span<const double> yy, int n, double x, double& y,
            double& dydx);

// The older names.
inline void CATTEN(double W, double L0, double EA, double C, double& T) { CATST1(W, L0, EA, C, T); }
inline void CATGEO(double& H, double& V, double Q, double L0, double EA, double& H2, double& V2,
                   double& X, double& Z) {
  CATSPN(H, V, Q, L0, EA, H2, V2, X, Z);
}
inline void TABLCD(std::span<const double> XX, int N, double X, int& J) { TABSRC(XX, N, X, J); }
inline double LINP2D(double X1, double Y1, double X2, double Y2, double X) {
  return TABLIN(X1, Y1, X2, Y2, X);
}
inline double SLOP2D(double X1, double Y1, double X2, double Y2) {
  return TABSLP(X1, Y1, X2, Y2);
}

}  // namespace tendra::cable
