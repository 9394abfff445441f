// Entries of the rigid-body force models that the body equation system calls
// before those models are part of the build: the mass and added mass of a
// body's distributed hydrodynamic force elements and the level tables of a
// three-degree-of-freedom body. The force models register their routines in
// the one entries record; an entry left unset fails by name (IERR -1).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

struct ForceModelEntries {
  // 6 x 6 structural mass of the NDHF elements of one body (KDHF, RDHF
  // records) into M (36 words, four 3 x 3 blocks by columns).
  void (*masdhf)(std::span<float> M, std::span<const float> RDHF,
                 std::span<const std::int32_t> KDHF, int NDHF, int LPRINT, int& IERR) = nullptr;
  // 6 x 6 added mass of the same elements, with the element tables of body
  // arrays 92, 93 and 94, the centre of gravity and the position.
  void (*maddhf)(std::span<float> M, std::span<const float> RDHF,
                 std::span<const std::int32_t> KDHF, int NDHF, std::span<const float> A92,
                 std::span<const float> A93, std::span<const float> A94,
                 std::span<const float> COG, std::span<const float> POS, int LPRINT,
                 int& IERR) = nullptr;
  // The four coefficients C of the N-point tables (abscissae X, then four
  // ordinate tables of N values in Y) at P.
  void (*calvmd)(int N, float P, std::span<const float> X, std::span<const float> Y, int LPRINT,
                 std::span<float, 4> C, int& IERR) = nullptr;
};

ForceModelEntries& force_model_entries();

// All entries unset; for tests.
void force_model_entries_reset();

// The entries as the body equation system calls them; an unset entry writes
// "<name> not available yet" on LPRINT and sets IERR = -1.
void MASDHF(std::span<float> M, std::span<const float> RDHF, std::span<const std::int32_t> KDHF,
            int NDHF, int LPRINT, int& IERR);
void MADDHF(std::span<float> M, std::span<const float> RDHF, std::span<const std::int32_t> KDHF,
            int NDHF, std::span<const float> A92, std::span<const float> A93,
            std::span<const float> A94, std::span<const float> COG, std::span<const float> POS,
            int LPRINT, int& IERR);
void CALVMD(int N, float P, std::span<const float> X, std::span<const float> Y, int LPRINT,
            std::span<float, 4> C, int& IERR);

}  // namespace tendra
