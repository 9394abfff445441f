// BRONDELA: the pipe-soil interaction library for a pipe on or in a clay
// seafloor. For one contact point it returns the vertical and lateral soil
// reaction per unit length with their tangents, and carries the soil's memory
// of the pipe (trench, lateral origin, berms, uplift history) in a state
// record of 27 elements.
//
// Inside the library lengths are normalised by the pipe diameter D (z < 0
// below the seafloor, penetration x = -z/D > 0) and forces by su*D. Decimal
// constants are single-precision literals widened to double through `f32`;
// constants given with more digits are exact doubles.
//
// Working values live in the caller's stack, in one `Soil` record per
// evaluation that also holds what depends only on SOILPA and D; nothing is
// allocated. The library checks no input: its only failure, a non-converging
// iteration, ends the run with a message block and a namelist dump.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "seafloor/soil_literals.h"

namespace tendra::brondela {

// Input record SOILPA (19 components; reals double, integers 32-bit).
struct SOILPA {
  double WS = 0, WW = 0, NU = 0, GB = 0, ES = 0, IPX = 0, OCR = 0, Z0 = 0, PR = 0, KMX = 0,
         SU0 = 0, SUG = 0, RA = 0;
  std::int32_t IVC = 1;
  double CC = 0, TC0 = 0, PF0 = 0, PFN = 0;
  std::int32_t ISU = 0;
};

// Berm record SHP: outer abscissa, its level, area above the base level and
// the area's first moments about the start abscissa and about the base.
using Berm = std::array<double, 5>;
enum BermItem { XX = 0, ZX = 1, AR = 2, AX = 3, AZ = 4 };

// Uplift record (state elements 21-27).
using Uplift = std::array<double, 7>;
enum UpliftItem { NMIN = 0, NCAP = 1, ZREF = 2, TCON = 3, TSEP = 4, TLAST = 5, NT = 6 };

// Contact-point state: 26 doubles and the 32-bit contact code in element 10.
struct State {
  double YL = 0, YR = 0, Y0 = 0, KLAT = 0, TD = 0, XEL = 0, KEL = 0, XER = 0, KER = 0;
  std::int32_t code = -2;
  Berm left{}, right{};
  Uplift urec{};
};

// Per-evaluation record: SOILPA, D and the values that depend only on them.
struct Soil {
  SOILPA p;
  double D = 0;
  double delta = 0;   // asin(RA)
  double phi = 0;     // branch angle of the bearing factor
  double np_z0 = 0;   // NP(Z0)
  double np_half = 0; // NP(0.5)
  double ks = 0;      // secant lower bound PR*N(Z0)/Z0 of the elastic stiffness
  double gfac = 0;    // modulus factor 0.88*OCR^kI*(2.97-ES)^2/(1+ES)/(1-NU)
};
Soil make_soil(const SOILPA& p, double D);

// Benchmark reference: when on, every elstiff and vcap call recomputes what
// the per-evaluation record caches (vcap(Z0), NP(Z0), NP(0.5), the modulus
// factor), as a literal transcription of the library does.
void set_reference_evaluation(bool on);
// Number of surfprof evaluations since the last reset (profiling aid).
long profile_evaluations();
void reset_profile_evaluations();

// Sets the message unit of the fatal stop (the interface hands it over).
void set_message_unit(int unit);
int message_unit();

// --- Vertical capacity and stiffness -------------------------------------
double su(double Z, const Soil& s);
double su_c(double x, const Soil& s);
double bearing_factor(double x, const Soil& s);  // NP(x), 0 <= x <= 0.5
void vcap(double& N, double& dN, double x, const Soil& s);
void vcap_empirical(double& N, double& dN, double x, const Soil& s);
void vcap_plasticity(double& N, double& dN, double x, const Soil& s);
double elstiff(double x, const Soil& s);
double latstiff(double kn, const Soil& s);
double z0pl(double zn, const Soil& s);  // fatal after 20 further iterations

// --- Soil-surface profile --------------------------------------------------
struct Profile {
  double t = 0, m = 0, h0 = 0, sa = 0, ha = 0, sb = 0, u = 0;
};
double fvmax(double x);
double slopeang(double x, double v);
void eqdepth(double& veq, double& xr, double v, double xa, const Soil& s);
Profile profgeom(double x, double TR, double v, double k, double veq, double xr);
void surfprof(double& h, double& A, double s, double x, double TR, double v, const Soil& so);
double surfprof_h(double s, double x, double TR, double v, const Soil& so);
double fv0x(double FV, double Z, double TD, double TR, const Soil& s);
void fveq(double& FV, double& dF, double X, double Z, double TD, double TR, const Soil& s);

// --- Berms -------------------------------------------------------------------
void segmom(double& A, double& Sx, double& Sz, double x1, double y1, double x2, double y2,
            double x0, double y0);
void bermshape(std::array<double, 4>& X, std::array<double, 4>& Y, const Berm& SHP, double m,
               double base);
double bermlevel(double s, const Berm& SHP, double m, double base);
double bermarea(const Berm& SHP, double m, double base, double s);
void bermclip(Berm& SHP, double sc, double cap, double w, double m, double base);
void bermgrow(Berm& SHP, double s1, double s, double lev, double slope, double TD, double TR,
              const Soil& so);
void bermupdate(Berm& SHP, double N, double kn, double xi, double zn, double xip, double zpn,
                int IS, double XE, double TD, double TR, const Soil& so);
void fveqp(double& FV, double& TDN, double X, double Z, const Berm& SHP, double TD, double TR,
           const Soil& s);

// --- Vertical reaction in the trench and uplift ---------------------------
void vertforce(double& N, double& dN, double& kn, int& IVERT, double& zb, Berm& SHP, double& TD,
               double xi, double zn, double xip, double zpn, double TR, const Soil& s);
void trenchpen(double& N, double& dN, double& kn, int& IVERT, double& zb, Berm& SHP, double xi,
               double zn, double zpn, double TD, double TR, const Soil& s);
void upliftforce(double& N, double& dN, double& c, int& IVERT, Uplift& UREC, double zn, double vzn,
                 double T, double zpn, double zb, const Soil& s);

// --- Lateral reaction of a trench side --------------------------------------
double peakshape(double x);
double peakforce(double x, double v);
double peakdist(double x, double v);
void bermforce(double& H, double& dH, double s, double x, double TR, double v, double vb,
               const Soil& so);
void bermstiff(double& H, double& dH, double& K0, double s, double x, double TR, double v,
               double vb, const Soil& so);
void sideforce(double& HS, double& KS, double& KE, int& IS, double& W, double& XE, double xi,
               double zn, double N, double xip, double KEold, Berm& SHP, int F, double TD,
               double TR, const Soil& s);

// --- Entry points --------------------------------------------------------------
// Force evaluation of one contact point (per unit length). STATE in and out;
// Y, Z the pipe point in the seafloor axes (Z <= 0 in contact), VZ its vertical
// velocity, T the time, YP, ZP the point of the evaluation that produced STATE.
void pipeforce(double& V, double& KV, double& CV, double& H, double& KH, int& IVERT, int& ILAT,
               State& STATE, double Y, double Z, double VZ, double T, double YP, double ZP,
               const SOILPA& soilpa, double D);
// Fills the uplift record from the trench depth; A2 is not used.
void stateinit(Uplift& UREC, double A2, double TD, const SOILPA& soilpa, double D);
// Copies the state into the caller's point record R (one-based elements 1..42).
void stateout(std::span<double> R, const State& STATE, double D);
// The interface's read-back of a state from the same elements of R.
State statein(std::span<const double> R, double D);

// --- Fatal stop ------------------------------------------------------------------
// One namelist item in gfortran's layout (" NAME=value,").
std::string namelist_real(const std::string& name, double v);
std::string namelist_int(const std::string& name, std::int32_t v);
// The message block of a non-converging iteration, then the dump (when
// `dump` is not empty), then the end of the run with a non-zero exit code.
[[noreturn]] void fatal_stop(const std::string& message, std::span<const std::string> dump);
// The namelist lines of SOILPA (as group items SOILPA%...).
void soilpa_items(std::span<std::string> out19, const SOILPA& p);

}  // namespace tendra::brondela
