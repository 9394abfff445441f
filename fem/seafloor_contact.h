// Contact of a line element's two ends with the horizontal or 3-D seafloor:
// vertical springs (linear, softening or hardening), elastic-perfectly-
// plastic friction springs along and across the seafloor with stick and
// slide, seafloor damping and the torsion of the lateral friction of beams;
// the per-element contact results and the assembly of the contributions.
// Also the arc-length coordinates of an element along its line.
#pragma once

#include <cstdint>
#include <span>

#include "seafloor/seafloor_springs.h"

namespace tendra {

// The soil contact points of the pipe-soil model (IBTANG 2) as the
// formation and the step-end forces read them.
struct SoilContactData {
  std::span<const std::int32_t> IPSCP;   // per element: its first point, 0 none
  std::span<double> POINTS;              // point records, 65 values each
  std::span<const std::int32_t> MSOPT;   // soil integer record, 15 per segment
  std::span<const float> SOIPAR;         // soil real record, 650 per segment
  std::span<const float> BOTPAR;         // seafloor reference record
  std::span<const std::int32_t> LINFEM;  // first and last element of each line
  std::span<double> RESULTS;             // point result blocks, 33 each
  std::span<std::int32_t> COUNTERS;      // three per point
  std::span<double> MODEL;               // handed to the soil model
};

// The 3-D seafloor grid as FONDOE reads it.
struct SeafloorGrid {
  std::span<const std::int32_t> data;    // depths in hundredths
  std::span<const float> frame;          // real header
  std::span<const std::int32_t> header;  // integer header
  int ngx = 0, ngy = 0;
};

// Words of the formation control record that BOT_3D reads, with its mode.
struct ContactSwitches {
  int formation = 0;  // word 1
  int mode = 0;       // 1 matrices, 2 matrices and forces, -2 forces and results only
  int stiffness = 0;  // word 3
  int LITER = 0;      // word 9
  int friction = 0;   // word 41: 0 none, 1 friction, 2 with the torsion of beams
  int damping = 0;    // word 40
  int touchdown = 0;  // word 56
  int word5 = 0;      // prescribed-displacement switch
};

// Values per element in the contact result block.
inline constexpr int kContactResultValues = 66;

// Element IEL (KIND 1 bar, 2 beam) with nodes N1, N2. RKEY the seafloor and
// environment record; ISTHOR(4) and ELONG(4) the element's friction status
// and spring elongations (end 1 axial, lateral, end 2 axial, lateral); XCUR
// the current coordinates (3 per node); DISP and DISPREF the nodal
// displacement arrays (NNODIS values per node) now and at the reference;
// V1, V2, A1, A2 the velocities and accelerations of the ends (3 or 6
// values); CONST the integration constants; R the contact radius; OFFSET
// the touchdown-search offset; NNSKEW, IASKEW, TSKEW the skew systems;
// RESULT the element's 66 result values; TEL its transformation; L0 its
// stress-free length. IERR 0, or the status of the failure reported under
// "BOT_3D" (7000 assembly, 7010 FONDOE, 7020 friction status).
void BOT_3D(const ContactSwitches& sw, int IBOT3D, std::span<const float> RKEY,
            const SeafloorGrid& grid, int N1, int N2, int NNODIS,
            std::span<std::int32_t> ISTHOR, std::span<const double> XCUR,
            std::span<const double> DISP, std::span<const double> DISPREF,
            std::span<const double> V1, std::span<const double> V2, std::span<const double> A1,
            std::span<const double> A2, std::span<const double> CONST, std::span<float> ELONG,
            int IEL, int KIND, float R, double OFFSET, int NNSKEW,
            std::span<const std::int32_t> IASKEW, std::span<const double> TSKEW, int ISOLVR,
            const SeafloorAssembly& as, std::span<double> RESULT, std::span<const double> TEL,
            double L0, int unit, int& IERR);

// Arc-length coordinates S1, S2 of the ends of element IEL along its line.
// LINFEM holds the first and last element of each line, RASEDA the segment
// real records (word 1 the segment length). IERR -1 line not found, -2
// element outside its segment, each with its message.
void LINCOO(float& S1, float& S2, int IEL, std::span<const std::int32_t> IASEDA, int NIDATS,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASNC,
            std::span<const float> RASEDA, int NRDATS, std::span<const std::int32_t> ICTRL,
            int unit, int& IERR);

// The data of one element's soil contact points that SEARES reads.
struct SoilElement {
  std::span<const std::int32_t> IFOCTL, ICTRL;
  int IEL = 0, ISEG = 0, KIND = 0, ISCP = 0;  // ISCP: the element's first point
  std::span<const double> X1, X2;             // current node coordinates
  std::span<const std::int32_t> ISOIL;        // segment soil integer record (word 1 NC)
  std::span<const float> SEAREF;              // seafloor reference record (word 3 top level)
  std::span<std::int32_t> COUNTERS;           // three integers per point
  int lumping = 0;                            // nodal lumping switch (or soil word 2)
  std::span<const double> R1, R2;             // node rotation matrices (beams)
  std::span<const double> TEL, TREF;          // element transformation, reference orientation
  std::span<const double> V1, V2;             // node velocities (3 or 6 values)
  int NDOF1 = 3, NDOF2 = 3;
  std::span<const float> SOIPAR;              // segment soil real record (650 values)
  SeafloorGrid grid;
  std::span<const float> RSEG;                // segment real record (words 4, 22, 23)
  float S1 = 0.0f, S2 = 0.0f;                 // arc-length coordinates of the ends
  std::span<const double> CONST;              // integration constants (word 26 the step)
  std::span<const float> RKEY;                // seafloor and environment record
  std::span<double> POINTS;                   // the element's point records, 65 values each
  double time = 0.0;
};

// Soil contact results of one element at the end of a step: the point
// result blocks (33 values per point of the model) in RESULTS and the
// contact counters; IHEAD is the running header flag of the trench print.
// IERR 0, or negative after the message and a report under "SEARES": -6
// (9060) eccentricities, -1 (9010) fewer than 2 points, -4 (9040) element
// kind, -7 (9070) seafloor lookup or trench set-up, -5 (9050) soil model.
void SEARES(const SoilElement& el, std::span<double> RESULTS, int& IHEAD, int unit, int& IERR);

}  // namespace tendra
