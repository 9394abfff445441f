// Test helpers of the element kernels: dense products by definition,
// random rotations built from the axis-angle formula (independent of the
// kernels under test), and small checks.
#pragma once

#include <cmath>
#include <random>
#include <vector>

namespace tendra::test {

using Dense = std::vector<double>;  // n by n by columns

inline Dense dense_product(const Dense& a, const Dense& b, int n, bool ta = false,
                           bool tb = false) {
  Dense c(static_cast<std::size_t>(n) * n, 0.0);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      double s = 0.0;
      for (int k = 0; k < n; ++k) {
        const double x = ta ? a[k + i * n] : a[i + k * n];
        const double y = tb ? b[j + k * n] : b[k + j * n];
        s += x * y;
      }
      c[i + j * n] = s;
    }
  }
  return c;
}

inline std::vector<double> dense_apply(const Dense& a, const std::vector<double>& v, int n,
                                       bool ta = false) {
  std::vector<double> r(n, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < n; ++k) r[i] += (ta ? a[k + i * n] : a[i + k * n]) * v[k];
  }
  return r;
}

// Rotation by angle about the unit axis u (Rodrigues), by columns.
inline Dense axis_rotation(const double* axis, double angle) {
  const double n = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  const double u[3] = {axis[0] / n, axis[1] / n, axis[2] / n};
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  Dense r(9);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r[i + 3 * j] = t * u[i] * u[j] + (i == j ? c : 0.0);
  }
  r[1 + 3 * 0] += s * u[2];
  r[0 + 3 * 1] -= s * u[2];
  r[0 + 3 * 2] += s * u[1];
  r[2 + 3 * 0] -= s * u[1];
  r[2 + 3 * 1] += s * u[0];
  r[1 + 3 * 2] -= s * u[0];
  return r;
}

inline Dense random_rotation(std::mt19937& rng) {
  std::normal_distribution<double> g;
  const double axis[3] = {g(rng), g(rng), g(rng)};
  std::uniform_real_distribution<double> a(-3.1, 3.1);
  return axis_rotation(axis, a(rng));
}

inline std::vector<double> random_values(int n, std::mt19937& rng, double lo = -1.0,
                                         double hi = 1.0) {
  std::uniform_real_distribution<double> u(lo, hi);
  std::vector<double> v(n);
  for (double& x : v) x = u(rng);
  return v;
}

// Block-diagonal matrix of nb copies of the 3x3 matrix t.
inline Dense block_diagonal(const Dense& t, int nb) {
  const int n = 3 * nb;
  Dense r(static_cast<std::size_t>(n) * n, 0.0);
  for (int b = 0; b < nb; ++b) {
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) r[(3 * b + i) + (3 * b + j) * n] = t[i + 3 * j];
    }
  }
  return r;
}

// The symmetric matrix the upper triangle of k stands for.
inline Dense symmetric_from_upper(const Dense& k, int n) {
  Dense s = k;
  for (int j = 0; j < n; ++j) {
    for (int i = j + 1; i < n; ++i) s[i + j * n] = k[j + i * n];
  }
  return s;
}

inline double max_abs(const Dense& a) {
  double m = 0.0;
  for (double x : a) m = std::max(m, std::abs(x));
  return m;
}

inline double max_abs_difference(const Dense& a, const Dense& b) {
  double m = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) m = std::max(m, std::abs(a[i] - b[i]));
  return m;
}

inline void cross(const double* a, const double* b, double* c) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace tendra::test
