// Eigenvalue counts of a symmetric pencil A*q = lambda*B*q by Sylvester's law
// of inertia: the number of negative pivots of the L*D*L^T factor of A - s*B
// is the number of eigenvalues below s. LANCZ1 uses the counts to confirm that
// no eigenvalue in the range of the accepted ones was passed over, which a
// single Lanczos sequence cannot see for a repeated eigenvalue.
//
// A and B share the skyline pointers MSKY (see skyline_solver.h); B may be
// diagonal (N words). The pencil is kept as copies taken before LANCZ1
// factorises A and B; a copy not taken, or used up by a count, is formed
// again from the factors (A - SIGMA*B = L*D*L^T, B = U^T*U).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tendra {

class PencilInertia {
 public:
  PencilInertia(std::span<const std::int32_t> msky, int n, bool diagonal_b)
      : msky_(msky), n_(n), diagonal_b_(diagonal_b) {}

  // Copies of the unfactorised matrices (A as given, before any shift).
  void keep_a(std::span<const double> a);
  void keep_b(std::span<const double> b);

  // Number of eigenvalues below s: the negative pivots of A - s*B factorised
  // with the pivot tolerance tol2, or -1 when that factorisation fails (s at
  // or too near an eigenvalue). factor is the L*D*L^T factor of A - sigma*B
  // and u the factor of B (skyline U = sqrt(D)*L^T, or square roots of a
  // diagonal), from which the copies are formed again when needed. No
  // messages are printed.
  int count_below(double s, std::span<const double> factor, double sigma, std::span<const double> u,
                  double tol2);

  // The largest |A(j,j)| / B(j,j) over the positive B(j,j): rounding in A
  // and B moves the eigenvalues by about the machine precision times this,
  // so a count at a shift nearer than that to an eigenvalue means nothing.
  // Arguments as for count_below.
  double diagonal_ratio(std::span<const double> factor, double sigma, std::span<const double> u);

 private:
  std::span<const std::int32_t> msky_;
  int n_;
  bool diagonal_b_;
  void form_copies(std::span<const double> factor, double sigma, std::span<const double> u);

  std::vector<double> a_, b_;
  bool have_a_ = false, have_b_ = false;
  double a_shift_ = 0.0;  // a_ holds A - a_shift_*B
};

// Negative pivots of a skyline L*D*L^T factor (D on the diagonal).
int negative_pivots(std::span<const double> factor, std::span<const std::int32_t> msky, int n);

// F^T*W*F for an upper skyline triangle F stored in the profile of MSKY, into
// `product` (same profile). unit_ldlt: F is the unit upper triangle of an
// L*D*L^T factor with W = D on its diagonal (the product is the factorised
// matrix); otherwise F = U with its own diagonal and W = I (the product is
// U^T*U).
void skyline_gram_product(std::span<const double> factor, std::span<const std::int32_t> msky, int n,
                          bool unit_ldlt, std::span<double> product);

}  // namespace tendra
