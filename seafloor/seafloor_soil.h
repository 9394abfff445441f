// The soil-contact element: NC contact points along a line element, each
// with a pipe-soil law in axes that follow the seafloor and the element, the
// point records that remember position, velocity and soil state, the
// soil-state initialisation from the trench table, and the trench results
// table.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Words of a contact-point record and of a soil result record.
inline constexpr int kContactPointWords = 65;
inline constexpr int kSoilResultWords = 33;

// Trench depth and width at arc length s from the table of npts triples
// (arc length, depth, excess width); the last two arguments are not used.
void TRTABI(float& depth, float& width, float s, std::span<const float> table, int npts, int unit,
            int& IERR);

// Initialises one point soil state (50 words) at contact position (u, v, w)
// and arc length s; table is SOIPAR from word 51.
void INISOI(std::span<double> STATE, double u, double v, double w, float s,
            std::span<const float> SOIPAR, std::span<const float> table, int npts, int model,
            int unit, int& IERR);

// One row of the trench results table (with the header first when header < 1);
// nothing for the BRONDELA model.
void GTARCL(std::span<const double> STATE, std::span<const double> k, std::span<const double> f,
            std::span<const double> P, float s, double zbot, std::span<const float> SOIPAR,
            double D, double ws, double gw, int model, int header, int unit);

// Adds one contact point's diagonal springs k, dampers c and forces f (contact
// axes) to the 12-dof element K, C (12x12 by columns) and F at (xi, eta) with
// the Hermite values N(4); moment option MSOPT(3), damping flag control word 40.
void SOIDIS(std::span<double> K, std::span<double> C, std::span<double> F,
            std::span<const double> k, std::span<const double> c, std::span<const double> f,
            double xi, double eta, std::span<const double> N, int moment, int damping);

// Adds rows and columns 1, 2, 3, 7, 8, 9 of the 12x12 K12 to the 6x6 K6.
void ADDK6(std::span<const double> K12, std::span<double> K6);

// The soil-contact element of one line element in one iteration: adds its
// stiffness EK, damping EC and load EV (12 or 6 dofs by IELTYP) and keeps the
// NC contact-point records RECS (65 words each). ICTRL is the caller's
// control record, SOIRES the soil result array located through IRESBL(IEL).
// IERR 0, or the status of the failure (-1, -2, -4, -5, -6, -7) after the
// error-stack report under "SEAFLO".
void SEAFLO(std::span<double> EK, std::span<double> EC, std::span<double> EV,
            std::span<double> RECS, std::span<const double> X1, std::span<const double> X2,
            std::span<const double> R1, std::span<const double> R2, std::span<const double> T,
            std::span<const double> TREF, std::span<const double> V1,
            std::span<const double> V2, std::span<const double> A1,
            std::span<const double> A2, int NDOF1, int NDOF2, int IELTYP,
            std::span<const float> SOIPAR, std::span<const std::int32_t> MSOPT,
            std::span<const std::int32_t> GRID, std::span<const float> FRAME,
            std::span<const std::int32_t> HEADER, int NGX, int NGY,
            std::span<const std::int32_t> KEYPAR, std::span<const float> BOTPAR,
            std::span<const float> ELDATA, float S1, float S2, std::span<const double> TIMPAR,
            std::span<const float> RKEY, std::span<const std::int32_t> ICTRL, int IEL, int unused34,
            int unused35, std::span<const std::int32_t> IRESBL, int unused37, int unused38,
            double TIME, std::span<double> SOIRES, int& IHEAD, int IPRINT, int& IERR);

}  // namespace tendra
