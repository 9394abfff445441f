// Mass and added mass of the distributed hydrodynamic force elements of a
// body: slender members fixed to the body, cut into equal strips, and point
// elements. Single precision.
//
// Per element an integer record of 8 words (1 strips NSUB, 0 a point
// element; 2 surface option; 3 depth-table index; 4 kinematics-node index;
// 5 volume flag; 6 kinematics type), 20 reals (1 area, or the volume of a
// point element; 2 mass per unit length, or the mass; 3-5 end 1; 6-8 end 2;
// 12-14 quadratic drag, 15-17 linear drag, 18-20 added-mass coefficients in
// element axes) and a 3 x 3 transform from body to element axes (9 reals by
// columns). A 6 x 6 matrix is 36 reals in four 3 x 3 blocks by columns, the
// blocks in the order rows 1-3/columns 1-3, rows 4-6/columns 1-3, rows
// 1-3/columns 4-6, rows 4-6/columns 4-6.
//
// A depth table holds z0, N increasing depths and ten columns of N factors
// (1 volume, 2-4 added mass, 5-7 linear drag, 8-10 quadratic drag); the
// index list gives for table index t at words t, t + 1, t + 2 the count N,
// the option IOPT and the first word of the table.
#pragma once

#include <cstdint>
#include <span>

#include "bodies/forces/component_store.h"

namespace tendra {

inline constexpr int dhf_int_words = 8;
inline constexpr int dhf_real_words = 20;
inline constexpr int dhf_transform_words = 9;

// P = midpoint (words 1-3), start (4-6) and end (7-9) of strip i of NSUB
// equal strips from E1 to E2 (body axes).
void dhf_strip_geometry(std::span<float, 9> P, int NSUB, int i, std::span<const float> E1,
                        std::span<const float> E2);

// Adds the added masses (m1, m2, m3) along the element axes of T (body to
// element, by columns), acting at R (body axes), to the 6 x 6 matrix A:
// Tt diag(m) T, its moments about the body origin and their inertia.
// Cannot fail; IERR is left alone.
void dhf_add_added_mass(float m1, float m2, float m3, std::span<const float> R,
                        std::span<const float> T, std::span<float> A, int LUNIT, int& IERR);

// Depth factors of a depth table (TABLE from its z0, N depths): F1D1, F1D2
// volume factor at D1 and D2, FA added mass at D1, FB at D2, FC linear (1-3)
// and quadratic (4-6) drag at D2, or at D1 when IOPT is 0. Depths outside the
// table take the end factors. IERR -1 after a failed interpolation
// (reported "GETDDC" with the label of the column).
void GETDDC(int IOPT, float D1, float D2, std::span<const float> TABLE, int N, float& F1D1,
            float& F1D2, std::span<float, 3> FA, std::span<float, 3> FB, std::span<float, 6> FC,
            int LUNIT, int& IERR);

// M = the structural mass of the NDHF elements about the body origin:
// point masses at the strip midpoints (at the point of a point element).
// Cannot fail; IERR is left alone.
void MASDHF(std::span<float> M, std::span<const float> RDHF, std::span<const std::int32_t> KDHF,
            int NDHF, int LUNIT, int& IERR);

// A = the added mass of the wet strips of the NDHF elements (TDHF their
// transforms) about the body origin; an element whose volume flag is 0
// adds nothing. Strips lie at R r + X1 for MODE 1, 2, R r + X2 for MODE 3,
// 4, R r otherwise (R body to global, by columns); with MODE 3 and IKIN >= 1
// the surface elevation of each strip comes from the kinematics of body
// IBODY in STORE at storage step ROW. IDX, TABLES: depth-table index list
// and tables. IERR -1 after a failed depth table or kinematics fetch
// (reported "MADDHF" label 10).
void MADDHF(std::span<float> A, std::span<const float> RDHF, std::span<const std::int32_t> KDHF,
            int NDHF, std::span<const float> TDHF, std::span<const float> R,
            const ComponentStore& STORE, int ROW, std::span<const std::int32_t> IDX,
            std::span<const float> TABLES, int IBODY, int MODE, int IKIN,
            std::span<const float> X1, std::span<const float> X2, int LUNIT, int& IERR);

// Factor of column COL (1..10) of a depth table at depth D, the end factors
// outside the depths; false for a table without depths or after a failed
// interpolation (reported by LININT). Shared with the force elements.
bool dhf_depth_factor(std::span<const float> TABLE, int N, int COL, float D, float& F, int LUNIT);

}  // namespace tendra
