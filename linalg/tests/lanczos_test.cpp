#include "linalg/lanczos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "base/tests/unit_capture.h"
#include "linalg/lanczos_steps.h"
#include "linalg/skyline_solver.h"
#include "linalg/tests/beam_line_model.h"
#include "linalg/tests/lapack_oracle.h"

namespace tendra {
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
}  // namespace tendra
