#include "linalg/lanczos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "base/tests/unit_capture.h"
#include "linalg/lanczos_steps.h"
#include "linalg/skyline_solver.h"
#include "linalg/tests/beam_line_model.h"
#include "linalg/tests/lapack_oracle.h"

namespace tendra::lanczos_test {
namespace {

constexpr int kUnit = 67;
using IntVec = std::vector<std::int32_t>;
using test::SkylineMatrix;

// Arguments of one LANCZ1 call, sized for N and MAXNIV.
struct Lanczos {
  int n, neval, nevec, maxniv;
  std::vector<double> a, b, tol{0, 0, 0}, evl, err, evec, v, rwork;
  IntVec msky, lopt{1, 1, 3, 2, 2}, linf = IntVec(8, -1), iwork;
  double shift = 0.0;
  int ierr = 99;

  Lanczos(const SkylineMatrix& A, std::vector<double> B, bool diagonal_b, int neval_, int nevec_,
          int maxniv_)
      : n(A.n),
        neval(neval_),
        nevec(nevec_),
        maxniv(maxniv_),
        a(A.sm),
        b(std::move(B)),
        msky(A.msky) {
    lopt[1] = diagonal_b ? 2 : 1;
    evl.assign(maxniv, 0.0);
    err.assign(maxniv, 0.0);
    evec.assign(static_cast<std::size_t>(n) * maxniv, 0.0);
    v.assign(2 * n, 0.0);
    rwork.assign(maxniv * (maxniv + 4), 0.0);
    iwork.assign(2 * maxniv, 0);
  }
  void run(int lpu = 0, int iprint = 0) {
    LANCZ1(a, b, tol, msky, lopt, linf, evl, err, evec, v, rwork, iwork, shift, n, neval, nevec,
           maxniv, lpu, iprint, ierr);
  }
  std::vector<double> column(int k) const {
    return std::vector<double>(evec.begin() + static_cast<std::ptrdiff_t>(k - 1) * n,
                               evec.begin() + static_cast<std::ptrdiff_t>(k) * n);
  }
};

std::vector<double> times(const SkylineMatrix& m, const std::vector<double>& x) {
  std::vector<double> y(m.n), v(m.n);
  int ierr = 0;
  PRESKY(m.sm, x, y, v, m.msky, m.n, 1, 1, 1, 0, ierr);
  return y;
}

std::vector<double> times_diagonal(const std::vector<double>& d, const std::vector<double>& x) {
  std::vector<double> y(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) y[i] = d[i] * x[i];
  return y;
}

double dot(const std::vector<double>& x, const std::vector<double>& y) {
  double s = 0;
  for (std::size_t i = 0; i < x.size(); ++i) s += x[i] * y[i];
  return s;
}

double frobenius(const SkylineMatrix& m) {
  const auto d = m.dense();
  return std::sqrt(dot(d, d));
}

// Checks that the first `count` returned pairs satisfy A q = lambda B q with
// B-orthonormal vectors: the residual measured against |A| |q| + |lambda| |B| |q|
// (a backward error, meaningful also for rigid-body modes). The vectors of
// the last accepted values are the least accurate: eigenvalues are accepted
// on their relative change, and a vector's error goes as its square root.
void expect_eigenpairs(const Lanczos& l, const SkylineMatrix& A, double b_norm,
                       const std::function<std::vector<double>(const std::vector<double>&)>& bx,
                       int count, double tol) {
  const double a_norm = frobenius(A);
  for (int k = 1; k <= count; ++k) {
    const auto q = l.column(k);
    const auto aq = times(A, q);
    const auto bq = bx(q);
    double res = 0;
    for (int i = 0; i < l.n; ++i) res += std::pow(aq[i] - l.evl[k - 1] * bq[i], 2);
    const double qn = std::sqrt(dot(q, q));
    EXPECT_LT(std::sqrt(res), tol * (a_norm + std::abs(l.evl[k - 1]) * b_norm) * qn)
        << "pair " << k;
    for (int m = 1; m <= k; ++m) {
      EXPECT_NEAR(dot(l.column(m), bq), m == k ? 1.0 : 0.0, 1e-9) << k << " " << m;
    }
  }
}

// Eigenvalues sorted by distance from the shift, nearest first.
std::vector<double> nearest_first(std::vector<double> w, double shift) {
  std::stable_sort(w.begin(), w.end(), [shift](double x, double y) {
    return std::abs(x - shift) < std::abs(y - shift);
  });
  return w;
}

// --- Beam frequencies -------------------------------------------------------

struct BeamCase {
  const char* name;
  double tension;
  std::vector<double> beta_l;  // roots beta_n L of the frequency equation
  int rigid_modes;
};

TEST(Lanczos, BeamLineFrequenciesMatchEulerBernoulliTheory) {
  const double length = 30.0;
  const int n = 61;
  const BeamCase cases[] = {
      {"cantilever", 0.0, {1.8751040687, 4.6940911330, 7.8547574382, 10.9955407349}, 0},
      {"simply supported", 0.0, {M_PI, 2 * M_PI, 3 * M_PI, 4 * M_PI}, 0},
      {"tensioned, simply supported", 2e5, {M_PI, 2 * M_PI, 3 * M_PI, 4 * M_PI}, 0},
      {"free-free", 0.0, {4.7300407449, 7.8532046241, 10.9956078380, 14.1371654913}, 2}};
  for (const BeamCase& c : cases) {
    test::BeamSection s;
    s.tension = c.tension;
    const double scale = s.E * s.Iy / (s.rho * s.A * std::pow(length, 4));
    // Simply supported with tension T: (n pi / L)^4 EI / m + (n pi / L)^2 T / m.
    auto theory = [&](int k) {
      const double b = c.beta_l[k] / length;
      return (std::pow(b, 4) * s.E * s.Iy + b * b * s.tension) / (s.rho * s.A);
    };
    test::LineModel m = test::make_line(n, length);
    m.keep_only({2, 4});  // bending in the x-z plane: uz and ry
    if (c.name[0] == 'c') m.set_status(0, {2, 4}, 0);
    if (c.name[0] == 's' || c.name[0] == 't') {
      m.set_status(0, {2}, 0);
      m.set_status(n - 1, {2}, 0);
    }
    test::AssembledLine sys = test::assemble_line(m, s, 1);
    ASSERT_EQ(sys.ierr, 0);
    SkylineMatrix K{sys.neq, sys.mstruc, sys.k}, M{sys.neq, sys.mstruc, sys.m};
    const int want = 4 + c.rigid_modes;
    Lanczos l(K, sys.m, false, want, want, 24);
    // Rigid-body modes make K singular: shift below zero.
    l.shift = c.rigid_modes ? -0.5 * theory(0) : 0.0;
    l.run();
    ASSERT_GE(l.ierr, 0) << c.name;
    ASSERT_GE(l.linf[0], want) << c.name;
    EXPECT_EQ(l.linf[3], 0) << c.name;  // nothing below the shift
    // LAPACK on the dense pencil: its small eigenvalues carry an error of
    // about eps * lambda_max / lambda.
    const auto exact = test::generalised_eigenvalues(K.dense(), M.dense(), K.n);
    for (int k = 0; k < c.rigid_modes; ++k) {
      EXPECT_LT(std::abs(l.evl[k]), 1e-8 * scale * std::pow(c.beta_l[0], 4)) << c.name;
    }
    for (int k = 0; k < 4; ++k) {
      const double fe = l.evl[c.rigid_modes + k];
      EXPECT_NEAR(fe / exact[c.rigid_modes + k], 1.0, 1e-6) << c.name << " mode " << k;
      // Cubic beam elements with consistent matrices converge from above as
      // h^4: with 60 elements the fourth mode is within 1e-5.
      EXPECT_GT(fe, theory(k) * (1 - 1e-10)) << c.name << " mode " << k;
      EXPECT_NEAR(fe / theory(k), 1.0, 1e-5) << c.name << " mode " << k;
    }
    expect_eigenpairs(
        l, K, frobenius(M), [&](const std::vector<double>& x) { return times(M, x); }, want, 1e-10);
  }
}

// --- Spring chains with a diagonal mass ----------------------------------

// Fixed-free chain of n springs k and masses m: lambda_r = 4 k / m sin^2((2r-1) pi / (2 (2n+1))).
SkylineMatrix spring_chain(int n, double k) {
  std::vector<int> tops(n);
  for (int j = 1; j <= n; ++j) tops[j - 1] = std::max(1, j - 1);
  SkylineMatrix a;
  a.n = n;
  a.msky = test::pointers_from_tops(tops);
  a.sm.assign(a.msky.back(), 0.0);
  for (int j = 1; j <= n; ++j) {
    a.at(j, j) = j < n ? 2 * k : k;
    if (j > 1) a.at(j - 1, j) = -k;
  }
  return a;
}

double chain_eigenvalue(int r, int n, double k, double m) {
  return 4 * k / m * std::pow(std::sin((2 * r - 1) * M_PI / (2 * (2 * n + 1))), 2);
}

TEST(Lanczos, SpringChainWithDiagonalMassHasTheClosedFormEigenvalues) {
  const int n = 60;
  const double k = 3.0, mass = 2.0;
  const SkylineMatrix A = spring_chain(n, k);
  const std::vector<double> B(n, mass);
  for (int start : {1, 2, 3, -1}) {
    Lanczos l(A, B, true, 6, 6, 30);
    l.lopt[2] = start;
    l.run();
    ASSERT_EQ(l.ierr, 0) << start;
    for (int r = 1; r <= 6; ++r) {
      EXPECT_NEAR(l.evl[r - 1] / chain_eigenvalue(r, n, k, mass), 1.0, 1e-11) << start << " " << r;
    }
    expect_eigenpairs(
        l, A, mass * std::sqrt(n),
        [&](const std::vector<double>& x) { return times_diagonal(B, x); }, 6, 1e-7);
  }
}

TEST(Lanczos, MasslessNodesGiveInfiniteEigenvaluesAndTheCondensedChain) {
  // 2n nodes, every odd node massless: two springs k in series between
  // masses, a fixed-free chain of n masses and springs k / 2.
  const int n = 20;
  const double k = 1.0, mass = 1.0;
  const SkylineMatrix A = spring_chain(2 * n, k);
  std::vector<double> B(2 * n, 0.0);
  for (int i = 1; i < 2 * n; i += 2) B[i] = mass;
  Lanczos l(A, B, true, 4, 4, 16);
  l.run();
  ASSERT_EQ(l.ierr, 0);
  EXPECT_EQ(l.linf[5], n);  // zero diagonal terms
  for (int r = 1; r <= 4; ++r) {
    EXPECT_NEAR(l.evl[r - 1] / chain_eigenvalue(r, n, k / 2, mass), 1.0, 1e-11) << r;
  }
  expect_eigenpairs(
      l, A, mass * std::sqrt(n), [&](const std::vector<double>& x) { return times_diagonal(B, x); },
      4, 1e-7);

  // Ten dofs, two of them massless: at most eight steps.
  const SkylineMatrix A10 = spring_chain(10, k);
  std::vector<double> B10(10, 1.0);
  B10[3] = B10[7] = 0.0;
  UnitCapture out(kUnit);
  Lanczos bad(A10, B10, true, 2, 2, 9);
  bad.run(kUnit);
  EXPECT_EQ(bad.ierr, -1);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{"", "", "",
                                      " *** ERROR RETURN FROM  V E K T A  LIBRARY ROUTINE LANCZ1",
                                      "     ILLEGAL OR INCONSISTENT INPUT PARAMETERS",
                                      "     PARAMETER MAXNIV (=    9 ) EXCEEDS THE NUMBER OF",
                                      "     FINITE EIGENVALUES (=    8 )"}));
  Lanczos eight(A10, B10, true, 2, 2, 8);
  eight.run();
  EXPECT_GE(eight.ierr, 0);
}

// --- Random pencils against LAPACK -----------------------------------------

TEST(Lanczos, RandomDefinitePencilsAgreeWithLapackDsygvd) {
  std::mt19937 rng(77);
  const int n = 70;
  for (int trial = 0; trial < 4; ++trial) {
    const bool diagonal = trial % 2 == 1;
    const SkylineMatrix A = test::random_spd(n, 8, rng);
    SkylineMatrix Bs = test::random_spd_like(A, rng);
    std::vector<double> bdiag(n);
    for (double& x : bdiag) x = std::uniform_real_distribution<double>(0.5, 2.0)(rng);
    std::vector<double> bdense = Bs.dense();
    if (diagonal) {
      std::fill(bdense.begin(), bdense.end(), 0.0);
      for (int i = 0; i < n; ++i) bdense[i + n * i] = bdiag[i];
    }
    const auto w = test::generalised_eigenvalues(A.dense(), bdense, n);
    ASSERT_EQ(static_cast<int>(w.size()), n);
    // A shift inside the spectrum, between two eigenvalues.
    const double shift = w[10 + trial] + 0.3 * (w[11 + trial] - w[10 + trial]);
    Lanczos l(A, diagonal ? bdiag : Bs.sm, diagonal, 5, 5, 40);
    l.shift = shift;
    l.run();
    ASSERT_GE(l.ierr, 0) << trial;
    EXPECT_EQ(l.linf[3], 11 + trial);  // negative pivots: eigenvalues below the shift
    const auto expected = nearest_first(w, shift);
    for (int k = 0; k < l.linf[0]; ++k) {
      EXPECT_NEAR(l.evl[k], expected[k], 1e-9 * std::abs(expected[k])) << trial << " " << k;
    }
    EXPECT_GE(l.linf[0], 5);
    auto bx = [&](const std::vector<double>& x) {
      return diagonal ? times_diagonal(bdiag, x) : times(Bs, x);
    };
    expect_eigenpairs(l, A, diagonal ? std::sqrt(dot(bdiag, bdiag)) : frobenius(Bs), bx, 5, 1e-7);
  }
}

TEST(Lanczos, FactoriseOnlyCountsEigenvaluesBelowTheShiftAndLeavesB) {
  std::mt19937 rng(5);
  const int n = 40;
  const SkylineMatrix A = test::random_spd(n, 5, rng);
  const SkylineMatrix B = test::random_spd_like(A, rng);
  const auto w = test::generalised_eigenvalues(A.dense(), B.dense(), n);
  for (int below : {0, 7, 39}) {
    Lanczos l(A, B.sm, false, 0, 0, 1);
    l.shift = below == 0 ? 0.5 * w[0] : 0.5 * (w[below - 1] + w[below]);
    l.run();
    EXPECT_EQ(l.ierr, 0);
    EXPECT_EQ(l.linf[3], below);
    EXPECT_EQ(l.b, B.sm);
  }
}

TEST(Lanczos, SecondCallReusesTheFactorsAndIgnoresItsShift) {
  const SkylineMatrix A = spring_chain(30, 1.0);
  const std::vector<double> B(30, 1.0);
  Lanczos first(A, B, true, 3, 0, 20);
  first.run();
  ASSERT_EQ(first.ierr, 0);
  Lanczos second(A, B, true, 3, 0, 20);
  second.a = first.a;
  second.b = first.b;
  second.lopt[0] = -1;
  second.lopt[1] = -2;
  second.shift = 5.0;
  second.run();
  ASSERT_EQ(second.ierr, 0);
  EXPECT_EQ(second.shift, 0.0);
  EXPECT_EQ(second.linf[3], 0);
  for (int r = 0; r < 3; ++r) EXPECT_DOUBLE_EQ(second.evl[r], first.evl[r]);
}

TEST(Lanczos, GivenStartVectorIsTheFirstLanczosVector) {
  const SkylineMatrix A = spring_chain(12, 1.0);
  Lanczos l(A, std::vector<double>(12, 1.0), true, 2, 0, 10);
  l.lopt[2] = -4;
  for (int i = 0; i < 12; ++i) l.v[i] = i < 6 ? 3.0 : -4.0;
  l.run();
  ASSERT_GE(l.ierr, 0);
  const double norm = std::sqrt(6 * 9.0 + 6 * 16.0);
  EXPECT_NEAR(l.evec[0], 3.0 / norm, 1e-15);
  EXPECT_NEAR(l.evec[11], -4.0 / norm, 1e-15);
}

TEST(Lanczos, TooFewStepsStillReturnTheAcceptedPairsWithAWarning) {
  const int n = 80;
  const SkylineMatrix A = spring_chain(n, 1.0);
  Lanczos l(A, std::vector<double>(n, 1.0), true, 12, 12, 20);
  UnitCapture out(kUnit);
  l.run(kUnit);
  ASSERT_EQ(l.ierr, 1);
  ASSERT_GT(l.linf[0], 0);
  ASSERT_LT(l.linf[0], 12);
  EXPECT_EQ(l.linf[2], 20);
  EXPECT_EQ(l.linf[4], l.linf[0]);
  for (int r = 1; r <= l.linf[0]; ++r) {
    EXPECT_NEAR(l.evl[r - 1] / chain_eigenvalue(r, n, 1.0, 1.0), 1.0, 1e-9) << r;
  }
  const auto lines = out.lines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[3], " *** WARNING FROM  V E K T A  LIBRARY ROUTINE LANCZ1");
  EXPECT_EQ(lines[5], "     IN   20  LANCZOS STEPS");
  EXPECT_EQ(lines[6], "     (THE REQUESTED NUMBER WAS   12  )");
}

TEST(Lanczos, InconsistentCountsAreRejectedOnEveryCall) {
  const SkylineMatrix A = spring_chain(10, 1.0);
  const std::vector<double> B(10, 1.0);
  struct Case {
    int n, neval, nevec, maxniv, ksb;
    std::vector<std::string> text;
  };
  const Case cases[] = {
      {1, 1, 1, 1, 2, {"     DIMENSION TOO SMALL ( N =   1 )"}},
      {10, 3, 4, 5, 2, {"     NEVAL =    3     NEVEC =    4     MAXNIV =    5"}},
      {10, 6, 0, 5, 2, {"     NEVAL =    6     NEVEC =    0     MAXNIV =    5"}},
      {10, 2, 0, 11, 2, {"     NEVAL =    2     NEVEC =    0     MAXNIV =   11"}},
      {10, 2, 0, 5, 3, {"     STORAGE CODES :  KSA =    1     KSB =    3"}},
  };
  for (const Case& c : cases) {
    Lanczos l(A, B, true, c.neval, c.nevec, std::max(c.maxniv, 1));
    l.n = c.n;
    l.maxniv = c.maxniv;
    l.lopt[1] = c.ksb;
    const auto a0 = l.a;
    UnitCapture out(kUnit);
    l.run(kUnit);
    EXPECT_EQ(l.ierr, -1);
    EXPECT_EQ(l.a, a0);  // nothing factorised
    std::vector<std::string> expected = {
        "", "", "", " *** ERROR RETURN FROM  V E K T A  LIBRARY ROUTINE LANCZ1",
        "     ILLEGAL OR INCONSISTENT INPUT PARAMETERS"};
    expected.insert(expected.end(), c.text.begin(), c.text.end());
    EXPECT_EQ(out.lines(), expected);
  }
}

TEST(Lanczos, PrintsHeadingAndEndReport) {
  const SkylineMatrix A = spring_chain(8, 1.0);
  Lanczos l(A, std::vector<double>(8, 1.0), true, 1, 1, 6);
  l.lopt[4] = 1;
  UnitCapture out(kUnit);
  l.run(kUnit, 1);
  ASSERT_EQ(l.ierr, 0);
  const auto lines = out.lines();
  const std::vector<std::string> heading = {"1",
                                            "     *******************************************",
                                            "",
                                            "     PRINT FROM  V E K T A  LIBRARY ROUTINE LANCZ1",
                                            "     (GENERAL EIGENPROBLEM BY TRUNCATED LANCZOS)",
                                            "",
                                            "     *******************************************",
                                            "",
                                            "",
                                            "     MATRIX DIMENSION  :    8",
                                            "     AVERAGE BANDWIDTH :    1",
                                            "     FORM OF B-MATRIX  :  DIAGONAL",
                                            "     START VECTOR CODE        :    3",
                                            "     REQUESTED EIGENVALUES    :    1",
                                            "     REQUESTED EIGENVECTORS   :    1",
                                            "     MAX. NUMBER OF STEPS     :    6",
                                            "     REORTHOGONALIZATION CODE :    2",
                                            "",
                                            "     SHIFT VALUE              :  0.000E+00"};
  ASSERT_GT(lines.size(), heading.size() + 20);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + heading.size()), heading);
  const auto end = std::find(lines.begin(), lines.end(), "     LEAVING LANCZ1");
  ASSERT_NE(end, lines.end());
  EXPECT_EQ(*(end - 1), "     **************");
  EXPECT_EQ(*(end + 2), "");
  EXPECT_EQ(*(end + 3), "     NO. OF \"GOOD\" EIGENVALUES             :" +
                            std::string(4 - std::to_string(l.linf[0]).size() + 1, ' ') +
                            std::to_string(l.linf[0]));
  EXPECT_EQ(*(end + 11), "     RELATIVE EIGENVALUE TOLERANCE    :  1.000E-10");
  EXPECT_EQ(lines.back().substr(0, 7), "      " + std::to_string(l.linf[2]).substr(0, 1));
}

// --- Repeated eigenvalues ---------------------------------------------------

// Negative pivots of A - s*B (B skyline in the profile of A, or diagonal):
// the number of eigenvalues below s.
int eigenvalues_below(const SkylineMatrix& A, const std::vector<double>& B, bool diagonal_b,
                      double s) {
  std::vector<double> shifted = A.sm;
  if (diagonal_b) {
    for (int i = 0; i < A.n; ++i) shifted[A.msky[i] - 1] -= s * B[i];
  } else {
    for (std::size_t k = 0; k < shifted.size(); ++k) shifted[k] -= s * B[k];
  }
  double unused = 0;
  int negative = -1;
  int ierr = 0;
  SKYSOL(shifted, std::span<double>(&unused, 1), A.msky, 1e-13, A.n, A.n, 1, -1, 1, negative, ierr);
  return ierr == 0 ? negative : -1;
}

std::vector<double> diagonal_dense(const std::vector<double>& d) {
  const std::size_t n = d.size();
  std::vector<double> dense(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i) dense[i + n * i] = d[i];
  return dense;
}

// Identical fixed-fixed strings of n masses (tension t, segment h, mass rho
// per length), `copies` of them interleaved: node i of copy c is equation
// (i-1)*copies + c, so K and M are block-diagonal only after a permutation
// and every eigenvalue has the multiplicity `copies`.
struct Strings {
  SkylineMatrix k, consistent;
  std::vector<double> lumped;
};

constexpr double kStringTension = 2.0, kStringSegment = 0.5, kStringMass = 3.0;

Strings interleaved_strings(int copies, int n) {
  const int neq = copies * n;
  std::vector<int> tops(neq);
  for (int q = 1; q <= neq; ++q) tops[q - 1] = std::max(1, q - copies);
  const double t = kStringTension, h = kStringSegment, rho = kStringMass;
  Strings s;
  s.k.n = neq;
  s.k.msky = test::pointers_from_tops(tops);
  s.k.sm.assign(s.k.msky.back(), 0.0);
  s.consistent = s.k;
  s.lumped.assign(neq, rho * h);
  for (int q = 1; q <= neq; ++q) {
    s.k.at(q, q) = 2 * t / h;
    s.consistent.at(q, q) = 4 * rho * h / 6;
    if (q > copies) {
      s.k.at(q - copies, q) = -t / h;
      s.consistent.at(q - copies, q) = rho * h / 6;
    }
  }
  return s;
}

// Checks a result against the eigenvalues w of LAPACK (nearest the shift
// first): every accepted value, the eigenpairs, and that the accepted values
// are all the eigenvalues within their distance from the shift, counted by
// LAPACK and by the negative pivots of A - s*B just beyond that distance.
void expect_complete(const Lanczos& l, const SkylineMatrix& A, const std::vector<double>& B,
                     bool diagonal_b, const std::vector<double>& w, double shift, int pairs) {
  const int ngood = l.linf[0];
  ASSERT_GE(ngood, l.neval);
  for (int k = 0; k < ngood; ++k) {
    EXPECT_NEAR(l.evl[k], w[k], 1e-9 * std::abs(w[k])) << "eigenvalue " << k + 1;
  }
  double reach = 0;
  for (int k = 0; k < ngood; ++k) reach = std::max(reach, std::abs(l.evl[k] - shift));
  reach *= 1 + 1e-7;
  const auto inside =
      std::count_if(w.begin(), w.end(), [&](double x) { return std::abs(x - shift) < reach; });
  EXPECT_EQ(inside, ngood);
  EXPECT_EQ(eigenvalues_below(A, B, diagonal_b, shift + reach) -
                eigenvalues_below(A, B, diagonal_b, shift - reach),
            ngood);
  SkylineMatrix Bs{A.n, A.msky, B};
  auto bx = [&](const std::vector<double>& x) {
    return diagonal_b ? times_diagonal(B, x) : times(Bs, x);
  };
  expect_eigenpairs(l, A, diagonal_b ? std::sqrt(dot(B, B)) : frobenius(Bs), bx, pairs, 1e-9);
}

// Start vectors by code; codes 4 and -4 take the caller's vector, here the
// same shape on every copy, which sees one copy of each eigenvalue only.
void set_start(Lanczos& l, int code, int copies) {
  l.lopt[2] = code;
  if (std::abs(code) != 4) return;
  for (int q = 0; q < l.n; ++q) l.v[q] = std::sin(0.37 * (q / copies) + 0.2);
}

TEST(LanczosRepeatedEigenvalues, InterleavedIdenticalStringsReturnEveryCopy) {
  const int n = 80;
  for (int copies : {2, 4, 6}) {
    const Strings s = interleaved_strings(copies, n);
    for (bool lumped : {true, false}) {
      const std::vector<double>& B = lumped ? s.lumped : s.consistent.sm;
      const auto w = test::generalised_eigenvalues(
          s.k.dense(), lumped ? diagonal_dense(s.lumped) : s.consistent.dense(), s.k.n);
      for (int code : {1, 2, 3, 4, -1, -2, -3, -4}) {
        SCOPED_TRACE(testing::Message()
                     << copies << " copies, " << (lumped ? "lumped" : "consistent")
                     << " mass, start code " << code);
        Lanczos l(s.k, B, lumped, 20, 20, 150);
        set_start(l, code, copies);
        l.run();
        ASSERT_EQ(l.ierr, 0);
        expect_complete(l, s.k, B, lumped, w, 0.0, 20);
      }
    }
  }
}

// A taut cable of n free nodes between two fixed ends along a skew direction
// e, 3-D bar elements of length h: stiffness EA/h along e and T/h (the
// tension's geometric stiffness) across, consistent mass. The two transverse
// directions have the same stiffness, so every transverse eigenvalue is
// double: lambda = 6 c^2 / h^2 (1 - cos theta) / (2 + cos theta), theta =
// r pi / (n + 1), c^2 = T / (rho A) across and EA / (rho A) along.
struct Cable {
  SkylineMatrix k, m;
};

constexpr double kCableTension = 1.0, kCableStiffness = 30.0, kCableMass = 1.0;
constexpr double kCableSegment = 0.25;

Cable taut_cable(int n, double split = 0.0) {
  const double e[3] = {1.0 / 3, 2.0 / 3, 2.0 / 3};
  const double t[3] = {2.0 / 3, 1.0 / 3, -2.0 / 3};  // across e
  const double h = kCableSegment;
  double kb[3][3], mb[3][3];
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      const double along = e[a] * e[b];
      kb[a][b] = (kCableStiffness * along + kCableTension * ((a == b) - along) +
                  split * kCableTension * t[a] * t[b]) /
                 h;
      mb[a][b] = a == b ? kCableMass * h / 6 : 0.0;
    }
  }
  const int neq = 3 * n;
  std::vector<int> tops(neq);
  for (int q = 1; q <= neq; ++q) tops[q - 1] = std::max(1, 3 * ((q - 1) / 3 - 1) + 1);
  Cable c;
  c.k.n = neq;
  c.k.msky = test::pointers_from_tops(tops);
  c.k.sm.assign(c.k.msky.back(), 0.0);
  c.m = c.k;
  // Each element adds [k -k; -k k] and [2m m; m 2m] between its nodes; the
  // fixed end nodes (0 and n+1) carry no equations.
  for (int el = 0; el <= n; ++el) {
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) {
        const int p = 3 * (el - 1) + a + 1, q = 3 * el + b + 1;  // node el, node el+1
        if (el >= 1 && a <= b) {
          c.k.at(p, 3 * (el - 1) + b + 1) += kb[a][b];
          c.m.at(p, 3 * (el - 1) + b + 1) += 2 * mb[a][b];
        }
        if (el < n && a <= b) {
          c.k.at(3 * el + a + 1, q) += kb[a][b];
          c.m.at(3 * el + a + 1, q) += 2 * mb[a][b];
        }
        if (el >= 1 && el < n) {
          c.k.at(p, q) -= kb[a][b];
          c.m.at(p, q) += mb[a][b];
        }
      }
    }
  }
  return c;
}

double cable_eigenvalue(int r, int n, double stiffness) {
  const double theta = r * M_PI / (n + 1);
  return 6 * stiffness / (kCableMass * kCableSegment * kCableSegment) * (1 - std::cos(theta)) /
         (2 + std::cos(theta));
}

TEST(LanczosRepeatedEigenvalues, CableLineWithEqualTransverseStiffnessHasEveryPair) {
  const int n = 40;
  const Cable c = taut_cable(n);
  const auto w = test::generalised_eigenvalues(c.k.dense(), c.m.dense(), c.k.n);
  ASSERT_EQ(static_cast<int>(w.size()), c.k.n);
  // The lowest: the transverse pairs r = 1..9, the first axial mode between
  // pairs 5 and 6, then the pair r = 10, split by the 20th place.
  std::vector<double> theory;
  for (int r = 1; r <= 10; ++r)
    theory.insert(theory.end(), 2, cable_eigenvalue(r, n, kCableTension));
  theory.push_back(cable_eigenvalue(1, n, kCableStiffness));
  std::sort(theory.begin(), theory.end());
  for (std::size_t k = 0; k < theory.size(); ++k) EXPECT_NEAR(w[k] / theory[k], 1.0, 1e-10) << k;
  for (int code : {1, 2, 3, 4, -1, -2, -3, -4}) {
    SCOPED_TRACE(testing::Message() << "start code " << code);
    Lanczos l(c.k, c.m.sm, false, 20, 20, 100);
    set_start(l, code, 1);
    l.run();
    ASSERT_EQ(l.ierr, 0);
    EXPECT_GE(l.linf[0], 21);  // both copies of the pair at the 20th place
    expect_complete(l, c.k, c.m.sm, false, w, 0.0, 20);
  }
}

TEST(LanczosRepeatedEigenvalues, ShiftInsideTheSpectrumChecksBothSides) {
  const int copies = 2, n = 80;
  const Strings s = interleaved_strings(copies, n);
  const auto w = test::generalised_eigenvalues(s.k.dense(), diagonal_dense(s.lumped), s.k.n);
  // Between the sixth and seventh distinct eigenvalues: twelve below.
  const double shift = w[11] + 0.3 * (w[12] - w[11]);
  for (int code : {1, 3, -4}) {
    SCOPED_TRACE(testing::Message() << "start code " << code);
    Lanczos l(s.k, s.lumped, true, 10, 10, 100);
    l.shift = shift;
    set_start(l, code, copies);
    l.run();
    ASSERT_EQ(l.ierr, 0);
    EXPECT_EQ(l.linf[3], 12);
    expect_complete(l, s.k, s.lumped, true, nearest_first(w, shift), shift, 10);
  }
}

TEST(LanczosRepeatedEigenvalues, SecondCallOnTheFactorsFindsTheCopiesToo) {
  const int copies = 2, n = 80;
  const Strings s = interleaved_strings(copies, n);
  for (bool lumped : {true, false}) {
    SCOPED_TRACE(lumped ? "lumped mass" : "consistent mass");
    const std::vector<double>& B = lumped ? s.lumped : s.consistent.sm;
    const auto w = test::generalised_eigenvalues(
        s.k.dense(), lumped ? diagonal_dense(s.lumped) : s.consistent.dense(), s.k.n);
    Lanczos first(s.k, B, lumped, 6, 0, 60);
    first.lopt[2] = 1;
    first.run();
    ASSERT_EQ(first.ierr, 0);
    // The factors of K and M from the first call; the counts rebuild the
    // pencil from them.
    Lanczos second(s.k, B, lumped, 12, 12, 80);
    second.a = first.a;
    second.b = first.b;
    second.lopt = {-1, lumped ? -2 : -1, 3, 2, 2};
    second.run();
    ASSERT_EQ(second.ierr, 0);
    expect_complete(second, s.k, B, lumped, w, 0.0, 12);
  }
}

TEST(LanczosRepeatedEigenvalues, TooFewStepsForTheCopiesGiveAWarningWithTheCount) {
  const int copies = 2, n = 80;
  const Strings s = interleaved_strings(copies, n);
  const auto w = test::generalised_eigenvalues(s.k.dense(), diagonal_dense(s.lumped), s.k.n);
  Lanczos l(s.k, s.lumped, true, 10, 10, 14);
  l.lopt[2] = 3;
  UnitCapture out(kUnit);
  l.run(kUnit);
  ASSERT_EQ(l.ierr, 1);
  // The warning that fewer than NEVAL were accepted, then the count.
  const auto lines = out.lines();
  ASSERT_GE(lines.size(), 14u);
  EXPECT_EQ(lines[4], "     ONLY" + std::string(5 - std::to_string(l.linf[0]).size(), ' ') +
                          std::to_string(l.linf[0]) + "  EIGENVALUES ACCEPTED");
  const auto head = lines.end() - 4;
  ASSERT_EQ(*head, " *** WARNING FROM  V E K T A  LIBRARY ROUTINE LANCZ1");
  int counted = 0, accepted = 0;
  double lower = 0, upper = 0;
  ASSERT_EQ(std::sscanf(head[1].c_str(),
                        "     THE FACTORIZATIONS COUNT %d  EIGENVALUES BETWEEN %lf  AND %lf",
                        &counted, &lower, &upper),
            3)
      << head[1];
  ASSERT_EQ(std::sscanf(head[2].c_str(), "     WHERE %d  EIGENVALUES WERE ACCEPTED", &accepted), 1)
      << head[2];
  EXPECT_EQ(head[3], "     (MAXNIV =   14 )");
  EXPECT_GT(counted, accepted);
  EXPECT_LE(accepted, l.linf[0]);
  EXPECT_EQ(lower, -upper);
  // The bounds are printed to four digits; the strings' eigenvalues are far
  // apart compared with that.
  EXPECT_EQ(std::count_if(w.begin(), w.end(), [&](double x) { return x < upper * (1 + 1e-3); }),
            counted);
  // The accepted values are still eigenvalues.
  for (int k = 0; k < l.linf[0]; ++k) {
    const double nearest = *std::min_element(w.begin(), w.end(), [&](double x, double y) {
      return std::abs(x - l.evl[k]) < std::abs(y - l.evl[k]);
    });
    EXPECT_NEAR(l.evl[k], nearest, 1e-9 * nearest) << k;
  }
}

// `copies` copies of the skyline matrix m one after the other on the
// diagonal, the last one scaled by `last_scale`.
SkylineMatrix diagonal_blocks(const SkylineMatrix& m, int copies, double last_scale) {
  SkylineMatrix r;
  r.n = m.n * copies;
  std::vector<int> tops(r.n);
  for (int c = 0; c < copies; ++c) {
    for (int j = 1; j <= m.n; ++j) tops[c * m.n + j - 1] = c * m.n + m.top(j);
  }
  r.msky = test::pointers_from_tops(tops);
  r.sm.assign(r.msky.back(), 0.0);
  for (int c = 0; c < copies; ++c) {
    const double f = c == copies - 1 ? last_scale : 1.0;
    for (int j = 1; j <= m.n; ++j) {
      for (int i = m.top(j); i <= j; ++i) r.at(c * m.n + i, c * m.n + j) = f * m.get(i, j);
    }
  }
  return r;
}

// Four cantilevers bending in one plane, as separate blocks: every
// eigenvalue four times, or three times and once more 1e-12 apart. The
// copies a sequence misses are found by restarts, each of which must leave
// the new sequence the checks it needs to accept anything before the
// budget ends; a larger budget then never accepts fewer values than a
// smaller one, and what is accepted is correct and complete.
TEST(LanczosRepeatedEigenvalues, LargerBudgetsAcceptNoFewerCopies) {
  test::BeamSection section;
  test::LineModel line = test::make_line(41, 30.0);
  line.keep_only({2, 4});
  line.set_status(0, {2, 4}, 0);
  test::AssembledLine sys = test::assemble_line(line, section, 1);
  ASSERT_EQ(sys.ierr, 0);
  const SkylineMatrix K{sys.neq, sys.mstruc, sys.k}, M{sys.neq, sys.mstruc, sys.m};
  const SkylineMatrix M4 = diagonal_blocks(M, 4, 1.0);
  for (double scale : {1.0, 1.0 + 1e-12}) {
    const SkylineMatrix K4 = diagonal_blocks(K, 4, scale);
    const auto w = test::generalised_eigenvalues(K4.dense(), M4.dense(), K4.n);
    int before = 1;
    for (int maxniv : {60, 65, 70, 80, 100}) {
      SCOPED_TRACE(testing::Message() << "last block scaled by " << scale << ", MAXNIV " << maxniv);
      Lanczos l(K4, M4.sm, false, 40, 40, maxniv);
      l.lopt[2] = 2;
      l.run();
      ASSERT_GE(l.ierr, 0);
      const int ngood = l.linf[0];
      EXPECT_GE(ngood, before);
      before = std::min(ngood, l.neval);
      // LAPACK's small eigenvalues carry an error of about eps * lambda_max.
      for (int k = 0; k < ngood; ++k) {
        EXPECT_NEAR(l.evl[k], w[k], 1e-9 * w[k] + 1e-14 * w.back()) << "eigenvalue " << k + 1;
      }
      // Complete unless the count warned that copies are missing.
      if (l.ierr == 0) {
        const double reach = l.evl[ngood - 1] * (1 + 1e-7);
        EXPECT_EQ(std::count_if(w.begin(), w.end(), [&](double x) { return x < reach; }), ngood);
      }
      expect_eigenpairs(
          l, K4, frobenius(M4), [&](const std::vector<double>& x) { return times(M4, x); },
          std::min(ngood, l.nevec), 1e-9);
    }
    EXPECT_EQ(before, 40);
  }
}

// The B-norm of q (M q given) outside LAPACK's eigenvectors z (n by n) of
// the eigenvalues w within 1e-7 of lambda: its distance from that
// eigenspace, or from the subspace of a cluster of close eigenvalues.
double outside_eigenspace(const std::vector<double>& w, const std::vector<double>& z,
                          const std::vector<double>& mq, double lambda) {
  const int n = static_cast<int>(w.size());
  double outside = 0.0;
  for (int e = 0; e < n; ++e) {
    if (std::abs(w[e] / lambda - 1.0) < 1e-7) continue;
    const std::vector<double> ze(z.begin() + static_cast<std::ptrdiff_t>(e) * n,
                                 z.begin() + static_cast<std::ptrdiff_t>(e + 1) * n);
    outside += std::pow(dot(ze, mq), 2);
  }
  return std::sqrt(outside);
}

// Four exact copies of the cantilever: a vector whose Ritz value has
// settled may still carry components of other modes, stiff ones above all,
// that a residual |K q - lambda M q| magnifies. Every returned pair must
// have a vector as accurate as its eigenvalue allows: at the default
// TOL(1) = 1e-10 an eigenvalue exact to TOL(1) leaves a vector error of
// sqrt(TOL(1)) = 1e-5, both in its residual and in its angle to LAPACK's
// eigenspace of that eigenvalue. Both faults show here: a pair accepted on
// its value's change alone (start 1, MAXNIV 150), and the Ritz vectors of
// pairs locked by a restart returned as found (start 2, NEVAL 50). With the
// last block 1e-8 stiffer the copies become close eigenvalues, whose single
// vectors are not determined: a vector must lie in the subspace of its
// cluster. Started from the diagonal of B, which is
// alike in the four blocks, the first sequence spans only their common
// modes and runs out of new directions before NEVAL 60 are found.
TEST(LanczosRepeatedEigenvalues, EveryReturnedVectorIsAsAccurateAsItsEigenvalue) {
  test::BeamSection section;
  test::LineModel line = test::make_line(41, 30.0);
  line.keep_only({2, 4});
  line.set_status(0, {2, 4}, 0);
  test::AssembledLine sys = test::assemble_line(line, section, 1);
  ASSERT_EQ(sys.ierr, 0);
  const SkylineMatrix K{sys.neq, sys.mstruc, sys.k}, M{sys.neq, sys.mstruc, sys.m};
  const SkylineMatrix M4 = diagonal_blocks(M, 4, 1.0);
  struct Case {
    int start, neval, maxniv;
  };
  for (const double scale : {1.0, 1.0 + 1e-8}) {
    const SkylineMatrix K4 = diagonal_blocks(K, 4, scale);
    const int n = K4.n;
    std::vector<double> z;
    const auto w = test::generalised_eigenvalues(K4.dense(), M4.dense(), n, &z);
    ASSERT_EQ(static_cast<int>(w.size()), n);
    for (const Case c : {Case{2, 60, 100}, Case{2, 50, 100}, Case{1, 60, 100}, Case{1, 40, 150},
                         Case{2, 40, 150}}) {
      SCOPED_TRACE(testing::Message() << "last block scaled by " << scale << ", start " << c.start
                                      << ", NEVAL " << c.neval << ", MAXNIV " << c.maxniv);
      Lanczos l(K4, M4.sm, false, c.neval, c.neval, c.maxniv);
      l.lopt[2] = c.start;
      l.run();
      ASSERT_GE(l.ierr, 0);
      ASSERT_GT(l.linf[4], 0);
      ASSERT_EQ(l.linf[4], std::min(l.linf[0], l.nevec));
      for (int k = 1; k <= l.linf[4]; ++k) {
        const double lambda = l.evl[k - 1];
        // LAPACK's small eigenvalues carry an error of about eps * lambda_max.
        EXPECT_NEAR(lambda, w[k - 1], 1e-9 * w[k - 1] + 1e-14 * w.back()) << "eigenvalue " << k;
        const auto q = l.column(k);
        const auto kq = times(K4, q), mq = times(M4, q);
        double res = 0.0;
        for (int i = 0; i < n; ++i) res += std::pow(kq[i] - lambda * mq[i], 2);
        EXPECT_LT(std::sqrt(res / dot(mq, mq)) / lambda, 1e-5) << "pair " << k;
        EXPECT_LT(outside_eigenspace(w, z, mq, lambda), 1e-5) << "pair " << k;
      }
      // B-orthonormal, with a backward error at the level of those residuals.
      expect_eigenpairs(
          l, K4, frobenius(M4), [&](const std::vector<double>& x) { return times(M4, x); },
          l.linf[4], 1e-8);
    }
  }
}

// A taut cable whose two transverse directions differ in stiffness by
// 3e-10: every transverse eigenvalue is one of a pair that close. Early in
// a run the first of the lowest pair has converged while its partner is
// still on its way; the residual of the first, judged by the gap to the
// rest of the spectrum rather than to its partner, certifies it. Values
// against LAPACK, vectors in the subspace of their pair.
TEST(LanczosRepeatedEigenvalues, ConvergedMemberOfAClosePairIsAcceptedBeforeItsPartner) {
  const Cable c = taut_cable(40, 3e-10);
  const int n = c.k.n;
  std::vector<double> z;
  const auto w = test::generalised_eigenvalues(c.k.dense(), c.m.dense(), n, &z);
  ASSERT_EQ(static_cast<int>(w.size()), n);
  ASSERT_LT(w[1] / w[0] - 1.0, 1e-9);
  struct Case {
    int start, neval, maxniv;
  };
  for (const Case cs : {Case{1, 2, 10}, Case{2, 1, 11}, Case{2, 1, 13}}) {
    SCOPED_TRACE(testing::Message() << "start " << cs.start << ", NEVAL " << cs.neval
                                    << ", MAXNIV " << cs.maxniv);
    Lanczos l(c.k, c.m.sm, false, cs.neval, cs.neval, cs.maxniv);
    l.lopt[2] = cs.start;
    l.lopt[3] = 5;
    l.run();
    ASSERT_GE(l.ierr, 0);
    ASSERT_GE(l.linf[4], 1);
    for (int k = 1; k <= l.linf[4]; ++k) {
      EXPECT_NEAR(l.evl[k - 1], w[k - 1], 1e-9 * w[k - 1]) << "eigenvalue " << k;
      EXPECT_LT(outside_eigenspace(w, z, times(c.m, l.column(k)), l.evl[k - 1]), 1e-5)
          << "pair " << k;
    }
  }
}

// Ritz vectors Q*Z(:, 1..NV) in place, against the plain product, with work
// room for one row at a time, for blocks of rows with a short last block, and
// with a column count that is not a multiple of the blocks of columns.
TEST(LanczosSteps, RitzVectorsAreTheProductWithTheTridiagonalEigenvectors) {
  std::mt19937 rng(59);
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  const int n = 600, j = 7, nv = 3;
  std::vector<double> q0(n * j), z(j * j);
  for (double& x : q0) x = val(rng);
  for (double& x : z) x = val(rng);
  std::vector<double> expected(n * nv, 0.0);
  for (int k = 0; k < nv; ++k) {
    for (int i = 0; i < n; ++i) {
      for (int l = 0; l < j; ++l) expected[i + n * k] += q0[i + n * l] * z[l + j * k];
    }
  }
  for (int room : {nv, 2 * n}) {
    std::vector<double> q = q0, w(room);
    MPRQZ(q, z, n, j, nv, w);
    for (int i = 0; i < n * nv; ++i) EXPECT_NEAR(q[i], expected[i], 1e-14) << room << " " << i;
    EXPECT_TRUE(std::equal(q.begin() + n * nv, q.end(), q0.begin() + n * nv)) << room;
  }
}

// The back substitutions of all eigenvectors in one pass over U do on each
// vector exactly what LANBTB does on it alone; a diagonal term <= 0 fails.
TEST(LanczosSteps, BackSubstitutionOfAllVectorsEqualsOneByOne) {
  const IntVec msky = {1, 3, 4, 7, 9, 13};  // column heights 1, 2, 1, 3, 2, 4
  const int n = 6, nrhs = 3;
  std::vector<double> u(13);
  for (int k = 0; k < 13; ++k) u[k] = 0.3 + 0.1 * k - 0.05 * (k % 3);
  for (int j = 0; j < n; ++j) u[msky[j] - 1] = 1.5 + 0.25 * j;
  std::vector<double> x(n * nrhs);
  for (int i = 0; i < n * nrhs; ++i) x[i] = std::sin(1.7 * i) + 0.1;
  std::vector<double> expected = x;
  int ierr = 7;
  for (int k = 0; k < nrhs; ++k) {
    LANBTB(u, std::span<double>(expected).subspan(k * n, n), msky, n, 1, ierr);
    ASSERT_EQ(ierr, 0);
  }
  lanczos_back_substitutions(u, x, msky, n, 1, nrhs, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(x, expected);
  u[msky[3] - 1] = 0.0;
  lanczos_back_substitutions(u, x, msky, n, 1, nrhs, ierr);
  EXPECT_EQ(ierr, -1);
}

TEST(LanczosSteps, ExtremeSearchAndNormalisationRules) {
  const std::vector<double> v = {3, -5, 1, 5, -1};
  struct Case {
    int k, n, kode, expected;
  };
  for (const Case& c : {Case{1, 5, 1, 2}, Case{1, 5, 2, 3}, Case{1, 5, 3, 4}, Case{1, 5, 4, 2},
                        Case{3, 5, 2, 3}, Case{4, 4, 1, 4}, Case{5, 4, 1, 0}, Case{1, 5, 7, 0}}) {
    EXPECT_EQ(IXTRM(v, c.k, c.n, c.kode), c.expected) << c.k << " " << c.n << " " << c.kode;
  }
  std::vector<double> x = {3, -5, 1};
  int ierr = 0;
  VNORM1(x, 3, 0, ierr);  // by the signed element of largest magnitude
  EXPECT_EQ(x, (std::vector<double>{-0.6, 1.0, -0.2}));
  std::vector<double> z(3, 0.0);
  VNORM1(z, 3, 1, ierr);
  EXPECT_EQ(ierr, -1);
  std::vector<double> d = {1, -4, 2}, order = d;
  DSORTK(order, 3, 4);
  EXPECT_EQ(order, (std::vector<double>{-4, 2, 1}));
}

}  // namespace
}  // namespace tendra::lanczos_test
