// Fluctuating wind of a body: a gust velocity simulated as the output of a
// linear filter driven by white noise, the filter a rational fit to the wind
// spectrum (kinds 1 and 2: two states, kind 5, the NPD spectrum at 10 m:
// three), and its exact discrete form for the simulation time step.
#pragma once

#include <span>

namespace tendra {

// PHI (N x N by columns) and GAM (N) of the discrete filter of spectrum
// kind KIND and order N for mean wind U at the body (kinds 1, 2), reference
// mean wind W3 (kind 5), length scale W4 and surface coefficient W5, over
// time step DT: state(t + DT) = PHI state(t) + GAM noise. A mean wind of 0
// gives the still filter (PHI = exp(A DT) by its finite series, GAM = 0).
// IERR -1 after a failure reported on `unit`, otherwise left as it is.
void INITIALIZE_WIND(int KIND, int N, float U, float W3, float W4, float W5, float DT,
                     std::span<float> PHI, std::span<float> GAM, int unit, int& IERR);

// The continuous model dx/dt = A x + B w of INITIALIZE_WIND (A N x N by
// columns, companion form, the first state the gust velocity). Returns the
// failure label (500: N not 2 or 3, or 3 with a kind other than 5; 1000: N
// 2 with a kind other than 1 or 2), 0 when built.
int wind_filter_model(int KIND, int N, float U, float W3, float W4, float W5, std::span<float> A,
                      std::span<float> B);

// PHI = exp(A DT) by the eigenvectors of A (LAPACK SGEEV, CGESV) and GAM
// from B, for A (N x N by columns, N at most 3) with a basis of
// eigenvectors. Failures (3000 the eigen solver, 3100 a singular
// eigenvector matrix) are reported as INITIALIZE_WIND's, IERR -1.
void wind_filter_discrete(int N, std::span<const float> A, std::span<const float> B, float DT,
                          std::span<float> PHI, std::span<float> GAM, int unit, int& IERR);

}  // namespace tendra
