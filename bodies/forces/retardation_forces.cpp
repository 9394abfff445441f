#include "bodies/forces/retardation_forces.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "base/rotation_tables.h"

namespace tendra {

namespace {

std::size_t sz(int i) {
  return static_cast<std::size_t>(i);
}

// Eight singles in one vector of GCC's vector extension: two SSE registers
// by default, one AVX register in the AVX2 clone below.
using Floats8 = float __attribute__((vector_size(32)));

// s += a(0..7) * b(0..7).
inline void add_products8(Floats8& s, const float* a, const float* b) {
  Floats8 x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  s += x * y;
}

// Dot product of n contiguous singles in two vectors of eight partial sums,
// so that the additions do not wait for each other; where the processor has
// AVX2, a clone chosen at load time uses the wider registers.
__attribute__((target_clones("avx2", "default"))) float dot(const float* a, const float* b, int n) {
  Floats8 s0 = {}, s1 = {};
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    add_products8(s0, a + i, b + i);
    add_products8(s1, a + i + 8, b + i + 8);
  }
  if (i + 8 <= n) {
    add_products8(s0, a + i, b + i);
    i += 8;
  }
  s0 += s1;
  float sum = ((s0[0] + s0[4]) + (s0[1] + s0[5])) + ((s0[2] + s0[6]) + (s0[3] + s0[7]));
  for (; i < n; ++i) sum += a[i] * b[i];
  return sum;
}

bool history_step(int ITER, int NEWSTEP) {
  return ITER == 0 && NEWSTEP == 1;
}

// Stores V(1..6) in slot POS of the six history columns.
void store_velocity(std::span<float> history, int POS, int NBUF, std::span<const float> V) {
  for (int j = 0; j < 6; ++j) history[sz(j * NBUF + POS - 1)] = V[sz(j)];
}

// Contribution (K0 v + sum) DT of one kernel of length L at OFS, its history
// sum over `column` cached at `cache` (both from 1).
float convolution(std::span<float> KERNEL, int L, int OFS, int cache, float v, const float* column,
                  int POS, int NBUF, bool new_sums, float DT) {
  if (new_sums) KERNEL[sz(cache - 1)] = history_sum(&KERNEL[sz(OFS)], L - 1, column, POS, NBUF);
  return (KERNEL[sz(OFS - 1)] * v + KERNEL[sz(cache - 1)]) * DT;
}

void retardation_terms(int NTERM, std::span<const std::int32_t> TERMS, std::span<float> KERNEL,
                       int POS, int NBUF, std::span<float> HISTORY, std::span<const float> V,
                       std::span<float> F, int ITER, int NEWSTEP, std::span<const float> T,
                       float DT) {
  std::fill(F.begin(), F.begin() + 6, 0.0F);
  const bool new_sums = history_step(ITER, NEWSTEP);
  if (new_sums) store_velocity(HISTORY, POS, NBUF, V);
  for (int t = 0; t < NTERM; ++t) {
    const int I = TERMS[sz(4 * t)], J = TERMS[sz(4 * t + 1)];
    const int L = TERMS[sz(4 * t + 2)], OFS = TERMS[sz(4 * t + 3)];
    // Without a K0 there is no kernel; its cache slot would be K0 itself.
    if (L < 1) continue;
    F[sz(I - 1)] += convolution(KERNEL, L, OFS, OFS + L, V[sz(J - 1)], &HISTORY[sz((J - 1) * NBUF)],
                                POS, NBUF, new_sums, DT);
  }
  const std::array<float, 3> force = {F[0], F[1], F[2]}, moment = {F[3], F[4], F[5]};
  MTXVEC(T, force, F.first(3));
  MTXVEC(T, moment, F.subspan(3, 3));
  for (int k = 0; k < 6; ++k) F[sz(k)] = -F[sz(k)];
}

}  // namespace

float history_sum(const float* K, int n, const float* column, int POS, int NBUF) {
  if (n < 1 || NBUF < 1) return 0.0F;
  float sum = 0.0F;
  int done = 0;
  int slot = POS % NBUF;  // from 0: the slot after POS
  while (done < n) {
    const int chunk = std::min(n - done, NBUF - slot);
    sum += dot(K + done, column + slot, chunk);
    done += chunk;
    slot = 0;
  }
  return sum;
}

void RETFOR(int NTERM, std::span<const std::int32_t> TERMS, std::span<float> KERNEL, int POS,
            int NBUF, std::span<float> HISTORY, std::span<const float> VELLOC, std::span<float> F,
            int ITER, int NEWSTEP, std::span<const float> T, float DT) {
  std::array<float, 6> V{};
  MXVEC(T, VELLOC.first(3), std::span<float>(V).first(3));
  std::copy_n(VELLOC.begin() + 3, 3, V.begin() + 3);
  retardation_terms(NTERM, TERMS, KERNEL, POS, NBUF, HISTORY, V, F, ITER, NEWSTEP, T, DT);
}

void RETFRH(int NTERM, std::span<const std::int32_t> TERMS, std::span<float> KERNEL, int POS,
            int NBUF, std::span<float> HISTORY, std::span<const float> V, std::span<float> F,
            int ITER, int NEWSTEP, std::span<const float> T, float DT) {
  retardation_terms(NTERM, TERMS, KERNEL, POS, NBUF, HISTORY, V, F, ITER, NEWSTEP, T, DT);
}

void HCPCNV(int IFLAG, float DT, std::span<const std::int32_t> REC, std::span<float> KERNEL,
            int POS, int ITER, int NEWSTEP, int NBUF, std::span<const float> HISTORY,
            std::span<const float> V, std::span<float> F) {
  std::fill(F.begin(), F.begin() + 6, 0.0F);
  const bool new_sums = history_step(ITER, NEWSTEP);
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) {
      // Descriptor (r, c) at words 17 + 2(r - 1) + 12(c - 1) of the record.
      const int r = IFLAG == 1 ? i : j, c = IFLAG == 1 ? j : i;
      const int word = 17 + 2 * (r - 1) + 12 * (c - 1);
      const int L = REC[sz(word - 1)], OFS = REC[sz(word)];
      if (L <= 0) continue;
      F[sz(j - 1)] += convolution(KERNEL, L, OFS, OFS + L + IFLAG, V[sz(i - 1)],
                                  &HISTORY[sz((i - 1) * NBUF)], POS, NBUF, new_sums, DT);
    }
  }
  for (int k = 0; k < 6; ++k) F[sz(k)] = -F[sz(k)];
}

void HCPFOR(int NIKBDY, std::span<const std::int32_t> IKBDY, int IB, int /*IWREC*/, int NWREC,
            int NREC, std::span<const std::int32_t> KHCPL, std::span<const std::int32_t> /*KHCPL2*/,
            std::span<float> KERNEL, std::span<const std::int32_t> PTRS, std::span<float> HISTORY,
            std::span<const float> VELLOC, std::span<float> F, int ITER, int NEWSTEP,
            std::span<const float> STATE, std::span<const float> T, float DT, int& FOUND, int NCODE,
            std::span<const std::int32_t> SOURCE, std::span<const float> POSINI) {
  std::fill(F.begin(), F.begin() + 6, 0.0F);
  FOUND = 0;
  int rec = -1, other = 0, flag = 0;
  for (int k = 0; k < NREC; ++k) {
    const auto words = KHCPL.subspan(sz(k * NWREC), sz(NWREC));
    if (words[12] == IB || words[13] == IB) {
      rec = k;
      flag = words[12] == IB ? 1 : 0;
      other = flag == 1 ? words[13] : words[12];
      break;
    }
  }
  if (rec < 0) return;
  const auto REC = KHCPL.subspan(sz(rec * NWREC), sz(NWREC));
  if (REC[15] <= 0) return;
  const int s = other;
  // s2 of code 8 of the other body is 1: its heading counts from its initial
  // one and its angular velocities are taken as they are.
  const bool relative = SOURCE[sz((s - 1) * 2 * NCODE + (8 - 1) * 2 + 1)] == 1;
  const auto state_s = STATE.subspan(sz(12 * (s - 1)), 12);
  const std::array<float, 3> angles = {state_s[3], state_s[4],
                                       relative ? state_s[5] - POSINI[sz(6 * (s - 1) + 5)] : 0.0F};
  std::array<float, 6> sc{};
  std::array<float, 9> Ts{};
  EULMTS(angles, sc, Ts);
  const auto vel_s = VELLOC.subspan(sz(6 * (s - 1)), 6);
  std::array<float, 6> Vs{};
  MXVEC(Ts, vel_s.first(3), std::span<float>(Vs).first(3));
  if (relative) {
    std::copy_n(vel_s.begin() + 3, 3, Vs.begin() + 3);
  } else {
    MXVEC(Ts, vel_s.subspan(3, 3), std::span<float>(Vs).subspan(3, 3));
  }
  const int offset = PTRS[sz(2 * (s - 1))], POS = PTRS[sz(2 * (s - 1) + 1)];
  const int NBUF = IKBDY[sz((s - 1) * NIKBDY + 115)];
  const auto history = HISTORY.subspan(sz(offset), sz(6 * NBUF));
  if (history_step(ITER, NEWSTEP)) store_velocity(history, POS, NBUF, Vs);
  FOUND = 1;
  std::array<float, 6> G{};
  HCPCNV(flag, DT, REC, KERNEL, POS, ITER, NEWSTEP, NBUF, history, Vs, G);
  MTXVEC(T, std::span<const float>(G).first(3), F.first(3));
  MTXVEC(T, std::span<const float>(G).subspan(3, 3), F.subspan(3, 3));
}

}  // namespace tendra
