#include "static_module/analysis/cable_solver_start.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/one_based.h"
#include "base/units.h"

namespace tendra {

namespace {

constexpr float kDegToRad = 0.017453292f;

// Which master dofs enter the equation of slave dof k (column k).
constexpr int kMask[6][6] = {{1, 0, 0, 0, 1, 1}, {0, 1, 0, 1, 0, 1}, {0, 0, 1, 1, 1, 0},
                             {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1}};

// Rotation by 0.017 rad about each axis, used to step off the singular
// decomposition of a triad whose R(3,1) is +-1; rows.
constexpr double kPerturbation[3][3] = {
    {0.9997110278392607, 0.017285655261243548, -0.01670529672764335},
    {-0.016996724855975726, 0.9997061155491448, 0.017285655261243548},
    {0.01699918117849873, -0.016996724855975726, 0.9997110278392607}};
constexpr double kPerturbationAngle = 0.017;

void write_lines(int unit, std::initializer_list<std::string> lines) {
  for (const std::string& l : lines) unit_write(unit, l.empty() ? l : "       " + l);
}

// Position of the equation of a constrained dof in MCEQ: its slave entry.
// Master entries are free dofs, so the first match is the equation's own.
int equation_position(f1view<const std::int32_t> mceq, int NEMCEQ, int dof) {
  for (int p = 1; p <= NEMCEQ && p <= mceq.size(); ++p) {
    if (mceq(p) == dof) return p;
  }
  return 0;
}

double datn2s(double y, double x) {
  return y == 0.0 && x == 0.0 ? 0.0 : std::atan2(y, x);
}

}  // namespace

void RCBLSO(std::span<const std::int32_t> IARSN, std::span<const std::int32_t> MADOF,
            std::span<std::int32_t> TRAN08, int NSNOD, std::span<const std::int32_t> NODSUP,
            int NNOD, std::span<float> BOUNCO, int NEMCEQ, int /*NRICON*/,
            std::span<const std::int32_t> MCEQ, std::span<const std::int32_t> ISNDOF,
            std::span<const std::int32_t> ISCODE, std::span<const std::int32_t> IROSKW,
            std::span<const double> TROSKW, int /*IOPT*/, std::string_view FILNAM,
            std::span<float> TRAN06, std::span<float> TRAN09, std::span<double> DISTOT,
            int NNODIS, std::span<double> COOBND, std::span<const std::int32_t> INODST,
            std::span<const std::int32_t> /*NODPRE*/, int /*NNPRES*/, int LUNPRI, int& IERR) {
  IERR = 0;
  const int unit = INSPAR(44);
  for (int i = 0; i < 12 * NNOD; ++i) COOBND[static_cast<std::size_t>(i)] = 0.0;

  OPNFIL(trim_trailing(FILNAM), unit, kOpenReadOnly, kAccessSequential, kFormFormatted, 0, 0, 0,
         LUNPRI, IERR);
  if (IERR != 0) {
    IERR = -2;
    ERRRTN("RCBLSO", 7010, LUNPRI, IERR);
    return;
  }
  unit_write(LUNPRI, "Cable solver nodal coordinates are read from file :");
  unit_write(LUNPRI, Line().X(7).A(FILNAM, 60).str());
  FRDSET(3, unit);
  // Ends the routine with an error: the report, then the lines; the file is
  // closed and the reader turned back to the input file on every path.
  const auto fail = [&](int lab, std::initializer_list<std::string> lines) {
    IERR = -1;
    ERRRTN("RCBLSO", lab, LUNPRI, IERR);
    write_lines(LUNPRI, lines);
    int ierr = 0;
    CLSFIL(unit, 1, 0, 0, ierr);
    FRDSET(3, INSPAR(1));
  };
  const std::string title = "Error reading cable solver nodal coordinates from file";
  const std::string read_error = "Formatted read error detected";

  int label = 1100;
  NXTCRD();
  int count = 0;
  FRDIN1(count);
  if (FRDSTA() != 0) return fail(label, {title, read_error});
  if (count != NNOD) {
    return fail(label, {title, "Inconsistent nodal numbers detected",
                        Line().A("Number of FEM nodes ..................:").I(NNOD, 6).str(),
                        Line().A("Number of nodes specified on file.....:").I(count, 6).str()});
  }

  const bool beam = NNODIS == 12;
  const f1view<std::int32_t> flag(TRAN08);
  const f1view<float> x(TRAN06, 3);
  const f1view<double> distot(DISTOT, NNODIS > 0 ? NNODIS : 1);
  for (int n = 1; n <= NNOD; ++n) flag(n) = 1;
  label = 1200;
  for (int card = 1; card <= NNOD; ++card) {
    NXTCRD();
    int inod = 0;
    double cx = 0.0, cy = 0.0, cz = 0.0;
    FRDIN1(inod);
    FRDDP3(cx, cy, cz);
    // An absent item keeps its preset, so a NaN preset shows which base
    // vector components the card carries.
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::array<double, 9> e{none, none, none, none, none, none, none, none, none};
    if (beam) {
      FRDDP3(e[0], e[1], e[2]);
      FRDDP3(e[3], e[4], e[5]);
      FRDDP3(e[6], e[7], e[8]);
    }
    if (FRDSTA() != 0) return fail(label, {title, read_error});
    int given = 0;
    for (const double v : e) given += std::isnan(v) ? 0 : 1;
    if (beam && given != 0 && given != 9) return fail(label, {title, read_error});
    if (inod < 1 || inod > NNOD) {
      return fail(label, {title, "Inconsistent nodal number detected",
                          Line().A("Number of FEM nodes ..................:").I(NNOD, 6).str(),
                          Line().A("Node number specified on file.........:").I(inod, 6).str()});
    }
    if (flag(inod) != 1) {
      return fail(label,
                  {title, "Multiple nodal number definition detected",
                   Line().A("Node number INOD = ").I(inod, 6).A(" defined several times on file")
                       .str()});
    }
    flag(inod) = 0;
    x(1, inod) = static_cast<float>(cx);
    x(2, inod) = static_cast<float>(cy);
    x(3, inod) = static_cast<float>(cz);
    if (!beam) continue;
    if (given == 0) e = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double l1 = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    const double l2 = std::sqrt(e[3] * e[3] + e[4] * e[4] + e[5] * e[5]);
    const std::array<double, 3> a{e[0] / l1, e[1] / l1, e[2] / l1};
    const std::array<double, 3> b{e[3] / l2, e[4] / l2, e[5] / l2};
    const std::array<double, 3> c{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                  a[0] * b[1] - a[1] * b[0]};
    for (int j = 1; j <= 3; ++j) {
      const auto k = static_cast<std::size_t>(j - 1);
      distot(3 + 3 * (j - 1) + 1, inod) = a[k];
      distot(3 + 3 * (j - 1) + 2, inod) = b[k];
      distot(3 + 3 * (j - 1) + 3, inod) = c[k];
    }
  }
  label = 1400;
  for (int n = 1; n <= NNOD; ++n) {
    if (flag(n) == 1) {
      return fail(label, {title, Line().A("Node number INOD = ").I(n, 6).A(" is not defined on file")
                                     .str()});
    }
  }
  int ierr = 0;
  CLSFIL(unit, 1, 0, 0, ierr);

  // Support values and rigid coefficients, from the cable-solver positions.
  const f1view<const std::int32_t> iarsn(IARSN), madof(MADOF), nodsup(NODSUP, 2);
  const f1view<const std::int32_t> iscode(ISCODE, 6), isndof(ISNDOF, 6), inodst(INODST, 10);
  const f1view<const std::int32_t> iroskw(IROSKW), mceq(MCEQ);
  const f1view<const double> troskw(TROSKW, 9);
  const f1view<float> tran09(TRAN09), bounco(BOUNCO, 9);
  for (int p = 1; p <= NEMCEQ; ++p) tran09(p) = 0.0f;
  for (int s = 1; s <= NSNOD; ++s) {
    const int n = nodsup(2, s);
    const int m = madof(n + 1) - madof(n);
    if (iarsn(s) > 3) continue;
    std::array<float, 6> D{};
    if (iarsn(s) == 2 || iarsn(s) == 3) {
      for (int k = 1; k <= 3; ++k) D[static_cast<std::size_t>(k - 1)] = bounco(3 + k, s) - x(k, n);
      const float rot = bounco(7, s) * kDegToRad;
      D[4] = rot;
      if (iroskw(n) > 0) {
        for (int k = 1; k <= 3; ++k) {
          D[static_cast<std::size_t>(2 + k)] =
              rot * static_cast<float>(troskw(2 + 3 * (k - 1), iroskw(n)));
        }
      }
    }
    bool slave_done = false;
    for (int d = 1; d <= m && d <= 6; ++d) {
      if (iscode(d, s) == 1) {
        const int p = equation_position(mceq, NEMCEQ, isndof(d, s));
        if (p > 0) tran09(p) = D[static_cast<std::size_t>(d - 1)];
      } else if (iscode(d, s) == 2 && inodst(1, n) == 3 && !slave_done) {
        slave_done = true;
        const int M = inodst(2, n);
        // Only the equations of slaves of a free master carry coefficients.
        if (inodst(1, M) != 4) continue;
        const int mM = madof(M + 1) - madof(M);
        const float dx = x(1, n) - x(1, M), dy = x(2, n) - x(2, M), dz = x(3, n) - x(3, M);
        float E[6][6] = {};
        for (int i = 0; i < 6; ++i) E[i][i] = 1.0f;
        E[4][0] = dz, E[5][0] = -dy, E[3][1] = -dz, E[5][1] = dx, E[3][2] = dy, E[4][2] = -dx;
        for (int k = 1; k <= m && k <= 6; ++k) {
          const int p = equation_position(mceq, NEMCEQ, isndof(k, s));
          if (p == 0) continue;
          tran09(p) = 0.0f;
          int w = p;
          for (int j = 1; j <= mM && j <= 6; ++j) {
            if (kMask[k - 1][j - 1] != 0 && w < NEMCEQ) tran09(++w) = E[j - 1][k - 1];
          }
        }
      }
    }
  }

  const f1view<double> coobnd(COOBND, 12);
  for (int n = 1; n <= NNOD; ++n) {
    for (int k = 1; k <= 3; ++k) coobnd(k, n) = coobnd(6 + k, n) = x(k, n);
  }
  if (beam) {
    for (int n = 1; n <= NNOD; ++n) {
      if (madof(n + 1) - madof(n) != 6) continue;
      double R[3][3];
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) R[i][j] = distot(4 + 3 * j + i, n);
      }
      double shift = 0.0;
      if (std::fabs(R[2][0]) == 1.0) {
        double P[3][3];
        for (int i = 0; i < 3; ++i) {
          for (int j = 0; j < 3; ++j) {
            P[i][j] = R[i][0] * kPerturbation[0][j] + R[i][1] * kPerturbation[1][j] +
                      R[i][2] * kPerturbation[2][j];
          }
        }
        for (int i = 0; i < 3; ++i) {
          for (int j = 0; j < 3; ++j) R[i][j] = P[i][j];
        }
        shift = kPerturbationAngle;
      }
      const double a = datn2s(-R[2][1], R[2][2]) - shift;
      const double bb = datn2s(-R[1][0], R[0][0]);
      const double c = datn2s(std::cos(bb) * R[2][0], R[0][0]) - shift;
      const double b = bb - shift;
      std::array<double, 3> v{a, c, b};
      if (inodst(3, n) >= 1 && iroskw(n) >= 2) {
        const int t = iroskw(n);
        std::array<double, 3> w{};
        for (int i = 1; i <= 3; ++i) {
          w[static_cast<std::size_t>(i - 1)] = troskw(i, t) * v[0] + troskw(3 + i, t) * v[1] +
                                               troskw(6 + i, t) * v[2];
        }
        v = w;
      }
      for (int k = 1; k <= 3; ++k) {
        coobnd(3 + k, n) = coobnd(9 + k, n) = v[static_cast<std::size_t>(k - 1)];
      }
    }
  }
  FRDSET(3, INSPAR(1));
}

}  // namespace tendra
