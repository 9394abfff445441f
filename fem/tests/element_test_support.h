// Test helpers of the element formulations: the state of a two-node element
// (displacements and node rotation matrices), central-difference Jacobians
// of an internal-force routine with rotations perturbed as the rotation
// update perturbs them (R := R E(+-h e_k)), and a rigidly turned element.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "fem/kernels/finite_rotations.h"
#include "fem/kernels/tests/kernel_test_support.h"

namespace tendra::test {

using V = std::vector<double>;

struct NodeState {
  V d = V(3, 0.0);
  V r = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

struct ElementState {
  NodeState n1, n2;
};

// Internal force F and global tangent K of an element in state s.
using ElementEval = std::function<void(const ElementState& s, V& F, V& K)>;

// R := R E(t) for the single angle t about global axis k.
inline void turn(V& r, int k, double t) {
  V a(3, 0.0), e(9), out(9, 0.0);
  a[k] = t;
  rotation_increment_matrix(a, e);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      for (int m = 0; m < 3; ++m) out[i + 3 * j] += r[i + 3 * m] * e[m + 3 * j];
    }
  }
  r = out;
}

// Central differences of F over the element's global dofs: `per_node`
// translations (3) or translations and rotations (6) per node.
inline Dense jacobian(const ElementEval& eval, const ElementState& s, int per_node,
                      double h = 1e-6) {
  const int n = 2 * per_node;
  Dense J(static_cast<std::size_t>(n) * n, 0.0);
  V fp, fm, k;
  for (int c = 0; c < n; ++c) {
    ElementState sp = s, sm = s;
    NodeState& np = c < per_node ? sp.n1 : sp.n2;
    NodeState& nm = c < per_node ? sm.n1 : sm.n2;
    const int local = c % per_node;
    if (local < 3) {
      np.d[local] += h;
      nm.d[local] -= h;
    } else {
      turn(np.r, local - 3, h);
      turn(nm.r, local - 3, -h);
    }
    eval(sp, fp, k);
    eval(sm, fm, k);
    for (int i = 0; i < n; ++i) J[i + c * n] = (fp[i] - fm[i]) / (2 * h);
  }
  return J;
}

inline double frobenius(const Dense& a) {
  double s = 0.0;
  for (double x : a) s += x * x;
  return std::sqrt(s);
}

inline double relative_difference(const Dense& a, const Dense& b) {
  Dense d(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) d[i] = a[i] - b[i];
  return frobenius(d) / frobenius(a);
}

// Q^T by columns: the node rotation matrix that turns a triad by Q.
inline V transpose3(const V& q) {
  V t(9);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) t[i + 3 * j] = q[j + 3 * i];
  }
  return t;
}

// Q x (3-vector).
inline V apply3(const V& q, const V& x) {
  V y(3, 0.0);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) y[i] += q[i + 3 * j] * x[j];
  }
  return y;
}

}  // namespace tendra::test
