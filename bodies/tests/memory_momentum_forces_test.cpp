// Memory and momentum forces: the retardation convolution against a direct
// sum in double precision over a recorded history (exponential kernels, a
// sinusoid, wrapping), cached sums in later iterations, the hydrodynamic
// coupling's transposed kernels, and the Munk moment of a translating body.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/rotation_tables.h"
#include "base/tests/unit_capture.h"
#include "bodies/forces/momentum_forces.h"
#include "bodies/forces/retardation_forces.h"
#include "environment/current/current_model.h"

namespace tendra::test::memory_momentum_forces_test {
namespace {

constexpr int kPrint = 85;

// Three terms with exponential kernels K(m) = k0 exp(-m / tau), m = 0..L-1,
// a term with only K0 and a term without kernel (L = 0).
struct Memory {
  explicit Memory(int L) {
    add(1, 1, L, 2.0, 40.0);
    add(2, 6, L / 2, -0.5, 15.0);
    add(6, 2, L, 0.3, 90.0);
    add(3, 3, 1, 4.0, 1.0);
    terms.insert(terms.end(), {4, 4, 0, static_cast<std::int32_t>(kernel.size() + 1)});
    kernel.push_back(7.0F);  // K0 of the term without kernel: never overwritten
  }
  void add(int I, int J, int L, double k0, double tau) {
    terms.insert(terms.end(), {I, J, L, static_cast<std::int32_t>(kernel.size() + 1)});
    for (int m = 0; m < L; ++m) kernel.push_back(static_cast<float>(k0 * std::exp(-m / tau)));
    kernel.push_back(-999.0F);  // cache slot
  }
  int nterm() const { return static_cast<int>(terms.size() / 4); }
  std::vector<std::int32_t> terms;
  std::vector<float> kernel;
};

// History of NBUF slots per freedom: a sinusoid per column.
std::vector<float> sinusoid_history(int NBUF) {
  std::vector<float> h(6 * static_cast<std::size_t>(NBUF));
  for (int j = 0; j < 6; ++j) {
    for (int s = 0; s < NBUF; ++s)
      h[static_cast<std::size_t>(j * NBUF + s)] = std::sin(0.07F * s + j);
  }
  return h;
}

// The force of RETFOR formed directly in double precision.
std::array<double, 6> direct_force(const Memory& mem, const std::vector<float>& history, int POS,
                                   int NBUF, const std::array<double, 6>& V,
                                   const std::array<float, 9>& T, double DT) {
  std::array<double, 6> G{};
  for (int t = 0; t < mem.nterm(); ++t) {
    const int I = mem.terms[4 * t], J = mem.terms[4 * t + 1], L = mem.terms[4 * t + 2],
              OFS = mem.terms[4 * t + 3];
    if (L < 1) continue;
    double sum = mem.kernel[OFS - 1] * V[J - 1];
    for (int m = 1; m <= L - 1; ++m) {
      const int slot = (POS + m - 1) % NBUF + 1;
      sum += double(mem.kernel[OFS - 1 + m]) * history[(J - 1) * NBUF + slot - 1];
    }
    G[I - 1] += sum * DT;
  }
  std::array<double, 6> F{};
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) {
      F[i] -= T[3 * i + k] * G[k];  // T^T
      F[3 + i] -= T[3 * i + k] * G[3 + k];
    }
  }
  return F;
}

std::array<float, 9> rotation(float roll, float pitch, float heading) {
  std::array<float, 6> sc{};
  std::array<float, 9> T{};
  const std::array<float, 3> a = {roll, pitch, heading};
  EULMTS(a, sc, T);
  return T;
}

TEST(RetardationForce, MatchesADirectSumOverTheRecordedHistory) {
  const std::array<float, 9> T = rotation(0.1F, -0.05F, 0.7F);
  const std::array<float, 6> velloc = {1.2F, -0.4F, 0.3F, 0.02F, -0.01F, 0.05F};
  std::array<double, 6> V{};
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) V[i] += T[3 * k + i] * velloc[k];
    V[3 + i] = velloc[3 + i];
  }
  struct Case {
    int L, NBUF, POS;
  };
  // No wrap, a wrap in the middle, the pointer at the last slot (the sum
  // starts at slot 1), kernels as long as the buffer.
  const Case cases[] = {{50, 500, 10}, {300, 500, 400}, {120, 300, 300}, {200, 200, 77}};
  for (const Case& c : cases) {
    Memory mem(c.L);
    std::vector<float> history = sinusoid_history(c.NBUF);
    const std::vector<float> recorded = history;
    std::array<float, 6> F{};
    RETFOR(mem.nterm(), mem.terms, mem.kernel, c.POS, c.NBUF, history, velloc, F, 0, 1, T, 0.1F);
    const auto expected = direct_force(mem, recorded, c.POS, c.NBUF, V, T, 0.1);
    for (int k = 0; k < 6; ++k) {
      EXPECT_NEAR(F[k], expected[k], 2e-5 * (1.0 + std::fabs(expected[k]))) << c.L << " " << k;
    }
    // The velocity goes into slot POS; the kernel-less term keeps its K0.
    for (int j = 0; j < 6; ++j) {
      EXPECT_NEAR(history[j * c.NBUF + c.POS - 1], V[j], 1e-6) << j;
    }
    EXPECT_EQ(mem.kernel.back(), 7.0F);
  }
}

TEST(RetardationForce, LaterIterationsReuseTheSumsOfTheStep) {
  const std::array<float, 9> T = rotation(0.0F, 0.0F, -0.4F);
  Memory mem(150);
  std::vector<float> history = sinusoid_history(400);
  const std::array<float, 6> v1 = {1.0F, 0.5F, 0.0F, 0.0F, 0.0F, 0.1F};
  const std::array<float, 6> v2 = {0.8F, 0.7F, 0.1F, 0.0F, 0.02F, 0.12F};
  std::array<float, 6> F{}, fresh{};
  RETFOR(mem.nterm(), mem.terms, mem.kernel, 390, 400, history, v1, F, 0, 1, T, 0.05F);
  // A fresh evaluation with the second velocity on the same history ...
  Memory mem2 = mem;
  std::vector<float> history2 = history;
  RETFOR(mem2.nterm(), mem2.terms, mem2.kernel, 390, 400, history2, v2, fresh, 0, 1, T, 0.05F);
  // ... equals a later iteration (and a later sub-step) of the step.
  RETFOR(mem.nterm(), mem.terms, mem.kernel, 390, 400, history, v2, F, 1, 1, T, 0.05F);
  EXPECT_EQ(F, fresh);
  RETFOR(mem.nterm(), mem.terms, mem.kernel, 390, 400, history, v2, F, 0, 0, T, 0.05F);
  EXPECT_EQ(F, fresh);
  // The cached sums ignore changes to the history until the next step.
  history[0 * 400 + 390] += 100.0F;
  RETFOR(mem.nterm(), mem.terms, mem.kernel, 390, 400, history, v2, F, 2, 1, T, 0.05F);
  EXPECT_EQ(F, fresh);
}

TEST(RetardationForce, GivenVelocityIsStoredUnturned) {
  const std::array<float, 9> T = rotation(0.0F, 0.0F, 0.5F);
  Memory mem(1);  // K0 terms only
  std::vector<float> history(6 * 10, 0.0F);
  const std::array<float, 6> v = {1.0F, 2.0F, 3.0F, 0.1F, 0.2F, 0.3F};
  std::array<float, 6> F{};
  RETFRH(mem.nterm(), mem.terms, mem.kernel, 3, 10, history, v, F, 0, 1, T, 1.0F);
  for (int j = 0; j < 6; ++j) EXPECT_EQ(history[j * 10 + 2], v[j]);
  std::array<double, 6> V;
  for (int k = 0; k < 6; ++k) V[k] = v[k];
  const auto expected = direct_force(mem, history, 3, 10, V, T, 1.0);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(F[k], expected[k], 1e-5) << k;
}

// Two bodies, one coupling record of 90 words naming bodies 1 and 2: the
// kernel of descriptor (1, 2) (input surge, output sway) has length 3.
struct Coupled {
  Coupled() {
    record[12] = 1;
    record[13] = 2;
    record[15] = 1;
    const int word = 17 + 2 * (1 - 1) + 12 * (2 - 1);
    record[word - 1] = 3;
    record[word] = 1;
    kernel = {2.0F, 0.5F, 0.25F, -1.0F, -1.0F};  // K0..K2 and two caches
    ikbdy[115] = 4;
    ikbdy[120 + 115] = 4;
    ptrs = {0, 2, 24, 4};  // history offsets and pointers
    for (int j = 0; j < 48; ++j) history[j] = 0.1F * (j % 24) + (j >= 24 ? 10.0F : 0.0F);
    source.assign(2 * 30 * 2, 0);
  }
  std::vector<std::int32_t> record = std::vector<std::int32_t>(90, 0);
  std::vector<float> kernel;
  std::vector<std::int32_t> ikbdy = std::vector<std::int32_t>(240, 0);
  std::vector<std::int32_t> ptrs;
  std::vector<float> history = std::vector<float>(48);
  std::vector<std::int32_t> source;
  std::vector<float> state = std::vector<float>(24, 0.0F);
  std::vector<float> posini = std::vector<float>(12, 0.0F);
  std::array<float, 12> velloc = {1.0F, 2.0F, 0, 0, 0, 0, 3.0F, 4.0F, 0, 0, 0, 0};
  std::array<float, 9> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  std::array<float, 6> force(int body, int& found) {
    std::array<float, 6> F{};
    HCPFOR(120, ikbdy, body, 0, 90, 1, record, record, kernel, ptrs, history, velloc, F, 0, 1,
           state, identity, 0.5F, found, 30, source, posini);
    return F;
  }
};

TEST(HydrodynamicCoupling, CoupledBodiesSeeTransposedKernels) {
  Coupled c;
  int found = 0;
  // Body 1 (word 13): its sway from body 2's surge history (column 1 of
  // body 2, slots 5.. of 4 cyclically: 1, 2 after the pointer 4 -> slots 1, 2).
  const auto f1 = c.force(1, found);
  EXPECT_EQ(found, 1);
  const float h2 = 10.0F + 0.1F * 0.0F, h2b = 10.0F + 0.1F * 1.0F;  // body 2, surge, slots 1, 2
  EXPECT_NEAR(f1[1], -(2.0F * 3.0F + 0.5F * h2 + 0.25F * h2b) * 0.5F, 1e-5F);
  for (int k : {0, 2, 3, 4, 5}) EXPECT_EQ(f1[k], 0.0F);
  EXPECT_NEAR(c.kernel[4], 0.5F * h2 + 0.25F * h2b, 1e-6F);  // cache of word 13's body
  // Body 2 (word 14): its surge from body 1's sway history (column 2 of body
  // 1, pointer 2 -> slots 3, 4).
  const auto f2 = c.force(2, found);
  EXPECT_EQ(found, 1);
  const float s3 = 0.1F * 6.0F, s4 = 0.1F * 7.0F;
  EXPECT_NEAR(f2[0], -(2.0F * 2.0F + 0.5F * s3 + 0.25F * s4) * 0.5F, 1e-5F);
  for (int k : {1, 2, 3, 4, 5}) EXPECT_EQ(f2[k], 0.0F);
  EXPECT_NEAR(c.kernel[3], 0.5F * s3 + 0.25F * s4, 1e-6F);
  // The other body's velocity went into its history slot.
  EXPECT_EQ(c.history[24 + 4 - 1], 3.0F);
  EXPECT_EQ(c.history[4 + 2 - 1], 2.0F);
}

TEST(HydrodynamicCoupling, UncoupledBodyAndUnformedRecordGiveNothing) {
  Coupled c;
  int found = 7;
  auto f = c.force(3, found);
  EXPECT_EQ(found, 0);
  for (float v : f) EXPECT_EQ(v, 0.0F);
  c.record[15] = 0;
  found = 7;
  f = c.force(1, found);
  EXPECT_EQ(found, 0);
  for (float v : f) EXPECT_EQ(v, 0.0F);
}

// MASBDY of a body of mass m with diagonal added mass a (surge, sway,
// heave) and inertia: structural blocks, then added-mass blocks.
std::vector<float> masses(float m, std::array<float, 3> a) {
  std::vector<float> M(108, 0.0F);
  for (int i = 0; i < 3; ++i) {
    M[4 * i] = m;               // M11
    M[27 + 4 * i] = 10.0F * m;  // M22
    M[36 + 4 * i] = a[i];       // A11
  }
  return M;
}

TEST(MomentumForce, TranslatingBodyFeelsOnlyTheMunkMoment) {
  const float a11 = 50.0F, a22 = 400.0F, u = 2.0F, v = -0.7F;
  const auto M = masses(1000.0F, {a11, a22, 300.0F});
  const std::array<float, 9> G = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<float> state(12, 0.0F);
  const std::array<float, 6> vel = {u, v, 0.0F, 0.0F, 0.0F, 0.0F};
  std::array<float, 6> F{};
  int ierr = 0;
  // A current model is present but the body asks for none (ICUSTA = 0).
  KINFOR(0, 0, 0, M, G, state, 0.0F, vel, F, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(F[k], 0.0F, 1e-4F) << k;
  EXPECT_NEAR(F[5], -(a22 - a11) * u * v, 1e-3F);
}

TEST(MomentumForce, StructuralMassAloneTurningGivesNoForce) {
  const auto M = masses(1000.0F, {0.0F, 0.0F, 0.0F});
  const std::array<float, 9> G = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<float> state(12, 0.0F);
  const std::array<float, 6> vel = {2.0F, 0.5F, 0.1F, 0.0F, 0.0F, 0.3F};
  std::array<float, 6> F{};
  int ierr = 0;
  KINFOR(0, 0, 1, M, G, state, 0.0F, vel, F, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(F[k], 0.0F, 1e-3F) << k;
}

class MomentumInCurrent : public ::testing::Test {
 protected:
  void SetUp() override { current_model_reset(); }
  void TearDown() override { current_model_reset(); }
};

TEST_F(MomentumInCurrent, BodyDriftingWithTheCurrentFeelsNoMunkMoment) {
  const std::vector<float> tab = {0.0F, -100.0F, 1.0F, 1.0F, -0.5F, -0.5F, 0.0F, 0.0F};
  int ierr = 0;
  CURPRO(1, 2, tab, 0, {}, {}, {}, {}, {}, ierr);
  ASSERT_EQ(ierr, 0);
  const auto M = masses(1000.0F, {50.0F, 400.0F, 300.0F});
  // Heading 90 degrees: the global current (1, -0.5) is (-0.5, -1) in body axes.
  const std::array<float, 9> G = rotation(0.0F, 0.0F, 1.5707964F);
  std::vector<float> state(12, 0.0F);
  state[2] = 5.0F;  // above the surface: the current is read at z = 0
  const std::array<float, 6> vel = {-0.5F, -1.0F, 0.0F, 0.0F, 0.0F, 0.0F};
  std::array<float, 6> F{};
  KINFOR(0, 0, 1, M, G, state, 0.0F, vel, F, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(F[k], 0.0F, 1e-3F) << k;
}

TEST_F(MomentumInCurrent, FailedCurrentIsReportedByBothRoutines) {
  const auto M = masses(1000.0F, {50.0F, 400.0F, 300.0F});
  const std::array<float, 9> G = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<float> state(12, 0.0F);
  const std::array<float, 6> vel = {1.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F};
  std::array<float, 6> F{};
  int ierr = 0;
  UnitCapture out(kPrint);
  KINFOR(0, 0, 1, M, G, state, 0.0F, vel, F, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const auto lines = out.lines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1].substr(0, 25), " ERROR. Wrong data card. ");
  EXPECT_EQ(lines[4], " *** ERROR RETURN FROM ROUTINE - AMNTUM");
  EXPECT_EQ(lines[5], " *** AT OR NEAR LABEL  120, IERR =   -1   ***");
  EXPECT_EQ(lines[8], " *** ERROR RETURN FROM ROUTINE - KINFOR");
}

}  // namespace
}  // namespace tendra::test::memory_momentum_forces_test
