// The job of a long SB riser that CATFEM runs on with short elements: 2,000 m
// of line in 1,000 m of water, about 660 m of it on the seafloor, for kavrin
// and losteg. Shared by the tests and the benchmarks.
#pragma once

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace tendra::test {

inline constexpr double kDepth = 1000.0, kH = 200.0, kW = 0.5, kLength = 2000.0;  // m, kN, kN/m, m

// The riser of n elements, 2/5 of them in the lower 800 m segment; the
// upper end sits where the inextensible catenary of horizontal tension kH
// puts it. Submerged weight (0.06122 - 1.025 * 0.01) * 9.81 = 0.5 kN/m,
// EA 1e6 kN, EI 100 kN m2.
inline std::string long_riser_model(int n) {
  const double suspended = std::sqrt(kDepth * kDepth + 2.0 * kDepth * kH / kW);
  const double span = kH / kW * std::acosh(1.0 + kW * kDepth / kH);
  const double x_upper = kLength - suspended + span;
  const double top_deg = std::atan2(kH, kW * suspended) * 180.0 / 3.14159265358979;
  const int n1 = 2 * n / 5, n2 = n - n1;
  char ends[160], segments[200];
  std::snprintf(ends, sizeof ends, "  %.1f  %.4f  0.0  90.0  %.4f  0.0  0.0\n", -kDepth, x_upper,
                top_deg + 10.0);
  std::snprintf(segments, sizeof segments, "  1 0 0 %d %.1f 3 5 %.1f\n  1 0 0 %d %.1f\n", n1,
                0.4 * kLength, 0.4 * kLength, n2, 0.6 * kLength);
  std::ostringstream s;
  s << "KAVRIN IDENTIFICATION TEXT 3.6\nLong SB riser\nlong riser model\nUnits: s, m, Mg, kN\n"
    << "UNIT NAMES SPECIFICATION\n   S    M      MG   KN     9.81  1.0\n"
    << "NEW SINGLE RISER\n  SB    CATRIS\nSINGLE RISER SB\n  2      1\n  1       1       2\n"
    << ends << "  100.0  10.0  10.0  0.5  0.5\n  1     FPSO    0.0  0.0  0.0  0.0\n"
    << "NEW LINE DATA\n  1       2     0                0\n"
    << segments
    << "NEW COMPONENT CRS1\n  1  20.0  0.0  0.0\n  0.06122  0.01  0.0  0.05\n  1  1  1  0  0\n"
    << "  1.0E6\n  100.0\n  100.0\n  0.0  1.0  0.0  1.0  0.0  0.0  2  0.11\n  5000.0  0.5\n"
    << "ENVIRONMENT IDENTIFICATION\nStill water, 1000 m\nSTORM\n"
    << "WATER AND WAVE\n  1000.0  1  1  1\nENVIRONMENT CONSTANTS\n  1.3E-3   1.025   1.188E-6\n"
    << "NEW IRREGULAR SEASTATE\n  1  9  0  0  0\nWAVE SPECTRUM WIND\n  4.0  10.0\n"
    << "DIRECTION PARAMETERS\n  0.0\nREGULAR WAVE DATA\n  1  2.0  10.0  0.0\n"
    << "NEW CURRENT STATE\n  1  2  0\n  0.0  0.0  0.5\n  -1000.0  0.0  0.1\n"
    << "SUPPORT VESSEL IDENTIFICATION\nVessel\nFPSO\nHFTR REFERENCE POSITION\n  0.0\n"
    << "HFTR CONTROL DATA\n  4  4  1  2\nWAVE DIRECTIONS\n  1  0.0\n  2  45.0\n  3  90.0\n"
    << "  4  180.0\nWAVE FREQUENCIES\n  1  0.2\n  2  0.4\n  3  0.6\n  4  0.8\n"
    << "HFTR FUNCTION HEAVE\n";
  for (int f = 1; f <= 4; ++f) {
    for (int d = 1; d <= 4; ++d) s << "  " << d << "  " << f << "  1.0  0.0\n";
  }
  s << "END\n";
  return s.str();
}

// Catenary start with the default closure tolerances, then the weight with
// the start's residual forces unloaded in ten steps.
inline constexpr const char* kLongRiserStatic =
    "LOSG CONTROL INFORMATION\nLong SB riser\nCATFEM run\nAnalysis run\n**** 3.6\n"
    "  1  CATRIS  1  0  0  0  1  1  1  0\nRUN IDENTIFICATION\n  STAT01\n"
    "ENVIRONMENT REFERENCE IDENTIFIER\n  STORM\nSTATIC CONDITION INPUT\n  0  0  1.0  1  1\n"
    "COMPUTATIONAL PROCEDURE\n  CATFEM\nCATFEM ANALYSIS PARAMETERS\n"
    "  -1000.0 -1000.0 -1000.0 -1000.0\nLOAD GROUP DATA\n  10  20  1.0E-5\nVOLU\nEND\n";
}  // namespace tendra::test
