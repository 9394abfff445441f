#include "fem/kernels/block_transforms.h"

#include <array>

#include "base/error_stack.h"
#include "linalg/kernels.h"

namespace tendra {

namespace {

// The eccentricity pair a routine remembers from its last call with flag 1.
struct RememberedPair {
  std::array<double, 3> e1{};
  std::array<double, 3> e2{};
};

RememberedPair& ecctra_pair() {
  static RememberedPair pair;
  return pair;
}

RememberedPair& congru_pair() {
  static RememberedPair pair;
  return pair;
}

// Node layout of ADELMS, kept between calls for an NDOF it does not know.
struct NodeLayout {
  int nodes = 2;
  int blocks = 2;
};

NodeLayout& adelms_layout() {
  static NodeLayout layout;
  return layout;
}

// The pair that flag IECC (nonzero) selects: the arguments, remembered, for
// 1; the remembered pair otherwise.
const RememberedPair& select_pair(RememberedPair& memory, int IECC, std::span<const double> E1,
                                  std::span<const double> E2) {
  if (IECC == 1) {
    memory.e1 = {E1[0], E1[1], E1[2]};
    memory.e2 = {E2[0], E2[1], E2[2]};
  }
  return memory;
}

// r += e x v, v and r three values with strides sv and sr.
inline void add_cross(const std::array<double, 3>& e, const double* v, std::ptrdiff_t sv, double* r,
                      std::ptrdiff_t sr) {
  const double v1 = v[0], v2 = v[sv], v3 = v[2 * sv];
  r[0] += e[1] * v3 - e[2] * v2;
  r[sr] += e[2] * v1 - e[0] * v3;
  r[2 * sr] += e[0] * v2 - e[1] * v1;
}

// P := B T for a 3x3 block B with leading dimension ld.
inline void times_t(const double* b, std::ptrdiff_t ld, const double* t, double* p) {
  // A diagonal block (a mass of independent directions) gives the same
  // products without the additions of its zeros.
  if (b[1] == 0.0 && b[2] == 0.0 && b[ld] == 0.0 && b[ld + 2] == 0.0 && b[2 * ld] == 0.0 &&
      b[2 * ld + 1] == 0.0) {
    const double d0 = b[0], d1 = b[ld + 1], d2 = b[2 * ld + 2];
    for (int j = 0; j < 3; ++j) {
      p[3 * j] = d0 * t[3 * j], p[1 + 3 * j] = d1 * t[3 * j + 1], p[2 + 3 * j] = d2 * t[3 * j + 2];
    }
    return;
  }
  for (int j = 0; j < 3; ++j) {
    const double t0 = t[3 * j], t1 = t[3 * j + 1], t2 = t[3 * j + 2];
    for (int i = 0; i < 3; ++i) p[i + 3 * j] = b[i] * t0 + b[i + ld] * t1 + b[i + 2 * ld] * t2;
  }
}

// Element (a, c) of T^T P.
inline double t_transpose_times(const double* t, const double* p, int a, int c) {
  return t[3 * a] * p[3 * c] + t[3 * a + 1] * p[3 * c + 1] + t[3 * a + 2] * p[3 * c + 2];
}

// Congruence by 3x3 blocks of an n by n matrix (n = 3 * nb) of which the
// upper triangle is read; the full symmetric result is written. Each result
// block depends on its own input block only, so the blocks are replaced one
// by one, each upper block also written to its mirror.
template <int nb>
void block_congruence(double* k, const double* tg) {
  constexpr std::ptrdiff_t n = 3 * nb;
  // T in local storage: the stores into k could otherwise change it.
  double t[9];
  for (int i = 0; i < 9; ++i) t[i] = tg[i];
  double p[9];
  for (int bj = 0; bj < nb; ++bj) {
    for (int bi = 0; bi < bj; ++bi) {
      double* blk = k + 3 * bi + 3 * bj * n;
      double* mir = k + 3 * bj + 3 * bi * n;
      times_t(blk, n, t, p);
      for (int c = 0; c < 3; ++c) {
        for (int a = 0; a < 3; ++a) {
          const double v = t_transpose_times(t, p, a, c);
          blk[a + c * n] = v;
          mir[c + a * n] = v;
        }
      }
    }
    // Diagonal block: its lower part comes from the upper one, and only the
    // upper part of the result is formed.
    double* blk = k + 3 * bj + 3 * bj * n;
    const double s[9] = {blk[0],         blk[n],     blk[2 * n],     blk[n],        blk[1 + n],
                         blk[1 + 2 * n], blk[2 * n], blk[1 + 2 * n], blk[2 + 2 * n]};
    times_t(s, 3, t, p);
    for (int c = 0; c < 3; ++c) {
      for (int a = 0; a <= c; ++a) {
        const double v = t_transpose_times(t, p, a, c);
        blk[a + c * n] = v;
        blk[c + a * n] = v;
      }
    }
  }
}

}  // namespace

void TTVC12(std::span<double> V, std::span<const double> T) {
  double r[12];
  for (int g = 0; g < 12; g += 3) {
    const double a = V[g], b = V[g + 1], c = V[g + 2];
    for (int i = 0; i < 3; ++i) r[g + i] = T[3 * i] * a + T[3 * i + 1] * b + T[3 * i + 2] * c;
  }
  for (int i = 0; i < 12; ++i) V[i] = r[i];
}

void TVEC12(std::span<double> V, std::span<const double> T) {
  double r[12];
  for (int g = 0; g < 12; g += 3) {
    const double a = V[g], b = V[g + 1], c = V[g + 2];
    for (int i = 0; i < 3; ++i) r[g + i] = T[i] * a + T[i + 3] * b + T[i + 6] * c;
  }
  for (int i = 0; i < 12; ++i) V[i] = r[i];
}

void TTKT6(std::span<double> K, std::span<const double> T) {
  block_congruence<2>(K.data(), T.data());
}

void TTKT12(std::span<double> K, std::span<const double> T, int& IERR) {
  block_congruence<4>(K.data(), T.data());
  IERR = 0;
}

void ECCTRA(int IECC, std::span<double> V, std::span<const double> T, std::span<const double> E1,
            std::span<const double> E2, int /*unit*/, int& IERR) {
  IERR = 0;
  TTVC12(V, T);
  if (IECC == 0) return;
  const RememberedPair& e = select_pair(ecctra_pair(), IECC, E1, E2);
  add_cross(e.e1, &V[0], 1, &V[3], 1);
  add_cross(e.e2, &V[6], 1, &V[9], 1);
}

void CONGRU(int IECC, std::span<double> K, std::span<const double> T, std::span<const double> E1,
            std::span<const double> E2, int unit, int& IERR) {
  TTKT12(K, T, IERR);
  if (IERR < 0) {
    IERR = -1;
    ERRRTN("CONGRU", 2000, unit, IERR);
    return;
  }
  if (IECC == 0) return;
  const RememberedPair& e = select_pair(congru_pair(), IECC, E1, E2);
  double* k = K.data();
  // E^T K: the moment rows of each end gain the offset times its force rows.
  for (int j = 0; j < 12; ++j) {
    double* col = k + 12 * j;
    add_cross(e.e1, col, 1, col + 3, 1);
    add_cross(e.e2, col + 6, 1, col + 9, 1);
  }
  // (E^T K) E: the same on the columns, row by row.
  for (int i = 0; i < 12; ++i) {
    double* row = k + i;
    add_cross(e.e1, row, 12, row + 36, 12);
    add_cross(e.e2, row + 72, 12, row + 108, 12);
  }
}

void reset_block_transform_state() {
  ecctra_pair() = RememberedPair{};
  congru_pair() = RememberedPair{};
  adelms_layout() = NodeLayout{};
}

void ADELMS(int IOPT, int MFLAG, int NDOF, int N1, int N2, int N3,
            std::span<const std::int32_t> MARK, std::span<const double> AXES, std::span<double> EV,
            std::span<double> EM) {
  NodeLayout& layout = adelms_layout();
  if (NDOF == 6) {
    layout = {2, 1};
  } else if (NDOF == 12) {
    layout = {2, 2};
  } else if (NDOF == 18) {
    layout = {3, 2};
  }
  const int node[3] = {N1, N2, N3};
  bool any = false;
  for (int k = 0; k < layout.nodes; ++k) any = any || MARK[node[k] - 1] > 0;
  if (!any) return;

  const int n = 3 * layout.nodes * layout.blocks;
  std::array<double, 18 * 18> R{};
  for (int k = 0; k < layout.nodes; ++k) {
    const bool own = MARK[node[k] - 1] > 0;
    const double* a = own ? &AXES[9 * (node[k] - 1)] : nullptr;
    for (int b = 0; b < layout.blocks; ++b) {
      const int o = 3 * (k * layout.blocks + b);
      for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
          R[(o + i) + (o + j) * n] = own ? a[i + 3 * j] : (i == j ? 1.0 : 0.0);
        }
      }
    }
  }
  const std::span<const double> r(R.data(), static_cast<std::size_t>(n) * n);
  if (IOPT == 1 && MFLAG != 0) {
    std::array<double, 18 * 18> W;
    const std::span<double> w(W.data(), static_cast<std::size_t>(n) * n);
    MPRDAB(r, EM, w, n, n, n, 0);
    MPRABT(w, r, EM, n, n, n, 0);
  }
  if (IOPT == 1 || IOPT == 2) {
    std::array<double, 18> w{};
    MPRDAB(r, EV, w, n, n, 1, 0);
    for (int i = 0; i < n; ++i) EV[i] = w[i];
  }
}

}  // namespace tendra
