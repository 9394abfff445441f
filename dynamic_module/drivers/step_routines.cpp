/*
 * Turns start-of-step vectors, stretches segments, tracks extremes and prints the closing report,
 * in four routines that do not call one another. They work in place on arrays that the caller
 * passes, with node, element and step numbers counting from 1. What must last from step to step
 * (variation states, update times, extremes) lives in those arrays; the one static object here is
 * a scratch buffer that STPEXT refills on each call. UPDSEG measures elapsed time from its
 * previous update, so its calls need times that do not run backwards.
 */
#include "dynamic_module/drivers/step_routines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"

namespace tendra {

namespace {

constexpr int kContactSeriesPoints = 10000;
constexpr int kContactSeriesValuesPerLine = 200;

// u := S (B^T u) for one group of three components, matrices by columns.
void skew_group_turn(const double* B, const double* S, double* u) {
  // The first product goes into g because u is both input and output: writing u[0] early would
  // spoil the sums for the other two components.
  double g[3];
  for (int i = 0; i < 3; ++i) g[i] = B[3 * i] * u[0] + B[3 * i + 1] * u[1] + B[3 * i + 2] * u[2];
  for (int i = 0; i < 3; ++i) u[i] = S[i] * g[0] + S[i + 3] * g[1] + S[i + 6] * g[2];
}

// The contact-force buffer of the series file, kept for the run.
std::vector<float>& contact_series_buffer() {
  // Being static, the buffer keeps its capacity between calls, so the series line of a later step
  // needs no new allocation.
  static std::vector<float> buffer;
  return buffer;
}

}  // namespace

void SKWVEC(int SWITCH, int NLIST, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const double> TSKEW,
            std::span<double> VVELST, std::span<double> VACCST, std::span<const double> PVPVEL,
            std::span<const double> PVPACC, std::span<const double> SKWOLD,
            std::span<const std::int32_t> LIST, std::span<const std::int32_t> FLAGS) {
  if (SWITCH == 0) return;
  for (int i = 1; i <= NLIST; ++i) {
    if (FLAGS[static_cast<std::size_t>(3 * (i - 1) + 2)] <= 0) continue;
    const int n = LIST[static_cast<std::size_t>(i - 1)];
    const int first = MADOF[static_cast<std::size_t>(n - 1)];
    // The dof count of node n is the distance to the next node's first dof, so MADOF needs an
    // entry beyond the last node. Starts 13 and 19 give k = 6; a larger distance is cut to the six
    // places of vel and acc.
    const int k = std::min(MADOF[static_cast<std::size_t>(n)] - first, 6);
    double vel[6] = {0, 0, 0, 0, 0, 0};
    double acc[6] = {0, 0, 0, 0, 0, 0};
    for (int d = 0; d < k; ++d) {
      const std::size_t dof = static_cast<std::size_t>(first + d - 1);
      if (MEQN[dof] > 0) {
        vel[d] = VVELST[dof];
        acc[d] = VACCST[dof];
      } else if (MEQN[dof] < 0) {
        vel[d] = PVPVEL[dof];
        acc[d] = PVPACC[dof];
      }
    }
    const double* B = &SKWOLD[9 * static_cast<std::size_t>(i - 1)];
    const double* S = &TSKEW[9 * static_cast<std::size_t>(i - 1)];
    // Rounds up to whole groups: k = 3 gives one group and k = 4 gives two, with the places beyond
    // k taking part as zeros.
    for (int g = 0; g < (k + 2) / 3; ++g) {
      skew_group_turn(B, S, vel + 3 * g);
      skew_group_turn(B, S, acc + 3 * g);
    }
    for (int d = 0; d < k; ++d) {
      const std::size_t dof = static_cast<std::size_t>(first + d - 1);
      if (MEQN[dof] <= 0) continue;
      VVELST[dof] = vel[d];
      VACCST[dof] = acc[d];
    }
  }
}

void UPDSEG(double T, int NDPE, std::span<const std::int32_t> KEYPAR, std::span<double> RAELDA,
            std::span<std::int32_t> IVAR, std::span<double> RVAR) {
  const auto length = [&](int e) -> double& { return RAELDA[static_cast<std::size_t>(NDPE) * static_cast<std::size_t>(e - 1)]; };
  for (int i = 1; i <= KEYPAR[82]; ++i) {
    std::int32_t* iv = &IVAR[6 * static_cast<std::size_t>(i - 1)];
    double* rv = &RVAR[4 * static_cast<std::size_t>(i - 1)];
    // Both comparisons are strict: at T equal to the start the variation still waits, and at T
    // equal to the end it still runs. State -1 matches neither test, so a finished variation does
    // not start again.
    if (iv[3] == 0 && T > rv[0]) iv[3] = 1;
    if (iv[3] == 1 && T > rv[1]) iv[3] = -1;
    if (iv[3] != 1) continue;
    const double since = T - rv[3];
    // Moved forward on every running call, so that the next one covers just the time since this
    // one. A second call at the same T gets since = 0 and a factor of 1.
    rv[3] = T;
    double total = 0.0;
    for (int e = iv[1]; e <= iv[2]; ++e) total += length(e);
    if (total == 0.0) continue;
    // The segment changes by rate x elapsed time, shared in proportion to
    // the element lengths. Word 12 is the nominal length from which the
    // formation derives word 1 with the thermal and pressure expansion:
    // both take the same factor, or the expansion would be taken off the
    // nominal length again at every update.
    const double f = since * rv[2] / total + 1.0;
    // With since = 2, a rate of 0.5 and a total of 50, f is 1.02: an element of length 10 becomes
    // 10.2 and the segment 51.
    for (int e = iv[1]; e <= iv[2]; ++e) {
      length(e) = f * length(e);
      (&length(e))[11] *= f;
    }
  }
}

void STPEXT(std::span<const std::int32_t> KEYPAR, double T, std::span<const double> DELRES,
            int NDELRS, std::span<double> A229, const ContactExtremeData& contact,
            std::span<float> SUPERB, int W) {
  if (W == 1) {
    // The 16 words of an element are four records of value, companion, r[0] and time, in the order
    // largest q1, largest q2, smallest q1, smallest q2.
    for (int j = 1; j <= KEYPAR[68]; ++j) {
      const double* r = &DELRES[static_cast<std::size_t>(NDELRS) * static_cast<std::size_t>(j - 1)];
      double* x = &A229[16 * static_cast<std::size_t>(j - 1)];
      const double x1 = r[0], q1 = r[2], q2 = r[3], c1 = r[8], c2 = r[9];
      const auto keep = [&](int at, double q, double c) {
        x[at] = q;
        x[at + 1] = c;
        x[at + 2] = x1;
        x[at + 3] = T;
      };
      // The strict tests keep the time of the first occurrence when a value is reached again. They
      // compare with what A229 already holds, so the caller must carry it from step to step.
      if (q1 > x[0]) keep(0, q1, c1);
      if (q2 > x[4]) keep(4, q2, c2);
      if (q1 < x[8]) keep(8, q1, c1);
      if (q2 < x[12]) keep(12, q2, c2);
    }
  }

  std::vector<float>& buffer = contact_series_buffer();
  buffer.assign(3 * static_cast<std::size_t>(kContactSeriesPoints), 0.0f);
  int points = 0;
  // Position in the force records, which are read as packed in the order of the loops below. It
  // runs on across groups, and each point must step over exactly its own count, or later points
  // would read another point's forces.
  std::size_t next_force = 0;
  for (int g = 1; g <= KEYPAR[59]; ++g) {
    const std::int32_t* group = &contact.MCNTCE[7 * static_cast<std::size_t>(g - 1)];
    for (int p = 0; p < group[0]; ++p) {
      const int point = group[2] + p;
      const std::int32_t* lp = &contact.LCNTCE[2 * static_cast<std::size_t>(point - 1)];
      const std::int32_t* el = &contact.elements[static_cast<std::size_t>(contact.NWCON) * static_cast<std::size_t>(lp[0] - 1)];
      const int node = lp[1] == 1 ? el[19] : el[20];
      const int matrix = lp[1] == 1 ? el[2] : el[3];
      const int count = contact.ICNTCT[static_cast<std::size_t>(
          contact.IPCNTY[static_cast<std::size_t>(contact.LDPCNT) * static_cast<std::size_t>(node - 1)] - 1)];
      float* s = &SUPERB[4 * static_cast<std::size_t>(point - 1)];
      // Counted before the test for an empty point, so that such a point still takes its three
      // columns, zeros from the cleared buffer, and the columns of later points do not shift
      // between steps.
      ++points;
      if (count == 0) {
        std::fill_n(s, 4, 0.0f);
        continue;
      }
      float F[3] = {0.0f, 0.0f, 0.0f};
      for (int k = 0; k < count; ++k, ++next_force) {
        for (int i = 0; i < 3; ++i) {
          F[i] += static_cast<float>(contact.forces[static_cast<std::size_t>(contact.NWFORC) * next_force + static_cast<std::size_t>(i)]);
        }
      }
      if (W == 1) {
        const float r = std::sqrt(F[0] * F[0] + F[1] * F[1] + F[2] * F[2]);
        const float t = static_cast<float>(T);
        if (r > s[0]) {
          s[0] = r;
          s[1] = t;
        }
        if (r < s[2]) {
          s[2] = r;
          s[3] = t;
        }
      }
      // Points after the first 10000 still update their extremes and use up their force records;
      // only the series leaves them out.
      if (points <= kContactSeriesPoints) {
        const double* M = &contact.matrices[9 * static_cast<std::size_t>(matrix - 1)];
        float* b = &buffer[3 * static_cast<std::size_t>(points - 1)];
        for (int i = 0; i < 3; ++i) {
          b[i] = static_cast<float>(M[3 * i] * F[0] + M[3 * i + 1] * F[1] + M[3 * i + 2] * F[2]);
        }
      }
    }
  }

  // (F8.2,200(1X,E10.4)): the time, then 200 values a line.
  const int unit = INSPAR(63);
  const int values = 3 * std::min(points, kContactSeriesPoints);
  Line line;
  line.F(T, 8, 2);
  for (int v = 0; v < values; ++v) {
    // The break comes before a value, not after one: 600 values fill three lines with no empty
    // line behind them, and 603 put three values on a fourth line, which carries no time. Without
    // points the line holds the time alone.
    if (v > 0 && v % kContactSeriesValuesPerLine == 0) {
      unit_write(unit, line.str());
      line.clear();
    }
    line.X(1).E(buffer[static_cast<std::size_t>(v)], 10, 4);
  }
  unit_write(unit, line.str());
}

void SUBINF(int INFO, int FIRST, int N, int ISUBDV, float DACCU, double DT,
            std::span<const std::int32_t> ICONV, std::span<const float> RCONV, int unit) {
  const auto time_of = [&](int i) { return (FIRST + i - 1) * DT; };
  bool missed = false;
  // All steps are scanned first, so that the warning and its table heading appear only when at
  // least one step will be listed.
  for (int i = 1; i <= N; ++i) missed = missed || RCONV[static_cast<std::size_t>(i - 1)] > DACCU;
  if (missed) {
    unit_write(unit, "");
    unit_write(unit, "     *** WARNING***");
    unit_write(unit, Line().X(5).A("Required accuracy (DACCU=").E(DACCU, 13, 7)
                         .A(") has not been obtained").A(" during:").str());
    unit_write(unit, "     time step no.      time     obtained accuray");
    for (int i = 1; i <= N; ++i) {
      const float r = RCONV[static_cast<std::size_t>(i - 1)];
      if (r <= DACCU) continue;
      unit_write(unit, Line().X(5).I(FIRST + i - 1, 9).F(time_of(i), 15, 3).X(5).E(r, 13, 7).str());
    }
  }
  if (ISUBDV != 1) return;
  // The levels follow the N iteration counts: with N = 100, the level of step 1 is ICONV[100].
  const auto level = [&](int i) { return ICONV[static_cast<std::size_t>(N + i - 1)]; };
  int count = 0;
  for (int i = 1; i <= N; ++i) count += level(i) > 0 ? 1 : 0;
  unit_write(unit, "");
  unit_write(unit, "   Information on subdivision of basic time step");
  unit_write(unit, "   ---------------------------------------------");
  unit_write(unit, "");
  if (count == 0) {
    unit_write(unit, "     No subdivision of basic time step was required.");
    return;
  }
  unit_write(unit, Line().X(5).A("Subdivision of basic time step:").I(count, 9).A(" of").I(N, 9).A(" steps").str());
  if (INFO < 1) return;
  unit_write(unit, "");
  unit_write(unit, "     Subdivision of time steps:");
  unit_write(unit, "     time step no.      time     no. of subdivision");
  for (int i = 1; i <= N; ++i) {
    if (level(i) <= 0) continue;
    // Prints the number of sub-steps, not the level: level 3 appears as 8.
    unit_write(unit, Line().X(5).I(FIRST + i - 1, 9).F(time_of(i), 15, 3).X(5).I(1LL << level(i), 9).str());
  }
}

}  // namespace tendra
