/*
 * Turns the complex nodal vectors, lift data and iteration history of the VIV response into
 * single-precision tables for the key results, and prints nodal amplitudes as text. Equation
 * numbers lead from a node to its complex values, which become moduli and phases, are narrowed to
 * float and go block by block through a small writer around kvx_prkvx. The first refused block
 * sets IERR and ends the routine, so later blocks are missing. Success leaves IERR untouched, so a
 * caller that tests it must clear it beforehand. Tables are stored column by column, with the row
 * count as stride.
 */
#include "viv_module/response/response_prints.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

// Double-precision 2 pi for the summary blocks and the printed table; VIVPRI divides by the
// single-precision value instead, a relative difference of about 3e-8.
constexpr double kPrintTwoPi = 6.283185307179586;

// Drops the trailing blanks of a fixed-width unit name so that they do not end up inside the
// parentheses of a label: "m   " gives "(m)". An all-blank name becomes empty and the label shows
// "()".
std::string trimmed_unit(const std::string& s) {
  const std::size_t e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// A list-directed write of the pieces into a 70-character text: a blank,
// the pieces run together, blanks to the end.
std::string print_label(std::initializer_list<std::string_view> pieces) {
  std::string s = " ";
  for (const std::string_view p : pieces) s += p;
  // The 70 characters include the leading blank. A longer text keeps its full length, since
  // nothing is cut here.
  if (s.size() < 70) s.resize(70, ' ');
  return s;
}

// Only lengthens: a text already at or beyond the width comes back unchanged.
std::string padded(std::string s, std::size_t width) {
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

// The complex value of equation q of a vector; 0 for a fixed dof.
std::complex<double> print_value(std::span<const double> v, int q) {
  // Equation numbers count from 1 and a pair takes two doubles, so equation 3 is read from entries
  // 4 and 5. The early return also keeps a fixed dof from producing a negative index.
  if (q <= 0) return {};
  const std::size_t i = 2 * static_cast<std::size_t>(q - 1);
  return {v[i], v[i + 1]};
}

// Equation number of dof j of a node, with node, j and the MADOF entry all counted from 1. If
// MADOF(node) is 13, dof 2 is entry 14 of MEQN, index 13 here. A result of 0 or less means a fixed
// dof, which the caller must check or pass to print_value.
int node_equation(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN, int node,
                  int j) {
  return MEQN[static_cast<std::size_t>(MADOF[static_cast<std::size_t>(node - 1)] - 1 + j - 1)];
}

// Moduli of the X, Y, Z components of v at the nodes along the line (n by
// 3, column by column).
void nodal_moduli(std::span<const double> v, std::span<const std::int32_t> MADOF,
                  std::span<const std::int32_t> MEQN, std::span<const std::int32_t> nodes, int n,
                  std::vector<float>& out) {
  for (int k = 1; k <= n; ++k) {
    const int node = nodes[static_cast<std::size_t>(k - 1)];
    for (int j = 1; j <= 3; ++j) {
      // Component j starts at offset (j - 1) n: with n = 5, the Y value of the second node goes to
      // index 6. The buffer must hold 3 n values.
      out[static_cast<std::size_t>((j - 1) * n + k - 1)] =
          static_cast<float>(std::abs(print_value(v, node_equation(MADOF, MEQN, node, j))));
    }
  }
}

// Phases in radians, from -pi to pi, of the single component `dir` in global axes, not of the
// projection on the element axes that VIVPRN uses. A fixed dof or a zero value gets phase 0.
void nodal_phases(std::span<const double> v, std::span<const std::int32_t> MADOF,
                  std::span<const std::int32_t> MEQN, std::span<const std::int32_t> nodes, int n,
                  int dir, std::span<float> out) {
  for (int k = 1; k <= n; ++k) {
    const std::complex<double> c =
        print_value(v, node_equation(MADOF, MEQN, nodes[static_cast<std::size_t>(k - 1)], dir));
    out[static_cast<std::size_t>(k - 1)] =
        std::abs(c) > 0.0 ? static_cast<float>(std::atan2(c.imag(), c.real())) : 0.0F;
  }
}

// One block; false (IERR -1 and the report of `routine`) when refused.
struct BlockWriter {
  // Both references reach through to the caller of the report, so a refusal is visible there
  // without any further copying of status.
  KVXCTL& kvx;
  std::string_view routine;
  int lpri;
  int& IERR;

  // NLIN is the number of rows the arrays are laid out with; NLIN_USE is given when only the first
  // part of them is filled, as in the iteration history. Without X, the first column of Y serves
  // as the abscissa and is counted in NCOL. The result is true when the block was accepted, so
  // callers return on false.
  bool write(std::optional<std::span<const float>> X, std::span<const float> Y, int NLIN,
             std::optional<int> NLIN_USE, int NCOL, std::string_view name, std::string_view xl,
             std::string_view yl, std::string_view legends, std::optional<std::string_view> opt) {
    int status = 0;
    kvx_prkvx(kvx, X, Y, NLIN, NLIN_USE, NCOL, name, xl, yl, legends, opt, lpri, status);
    if (status == 0) return true;
    IERR = -1;
    ERRRTN(routine, 7000, lpri, IERR);
    return false;
  }
};

}  // namespace

// The moduli buffer is refilled for u, F and x in turn, so each block has to be written before the
// next vector is reduced. Only the lift coefficients and the response are written unconditionally;
// the other blocks depend on IPRINT, `estimate` or `history`.
void VIVPRI(KVXCTL& kvx, const VivFrequencyReport& rep, std::span<const double> u,
            std::span<const double> cl, std::span<const double> slope, std::span<const double> F,
            std::span<const double> x, std::span<const float> history, int n, int NEL,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> nodes, std::span<const float> node_arc,
            std::span<const float> end_arc, const std::array<std::string, 6>& units, int lpri,
            int& IERR) {
  const std::string length = trimmed_unit(units[1]), force = trimmed_unit(units[3]);
  const std::string xlabel = print_label({"Arc length (", length, ")"});
  // `shown` lets the names carry an earlier iteration than the last, for instance when the vectors
  // passed in come from it. The estimate and convergence blocks use N regardless.
  const int shown = rep.shown >= 0 ? rep.shown : rep.N;
  const double hz = rep.omega / static_cast<double>(6.2831855F);
  // Builds a block name from frequency number, frequency in Hz and iteration, which keeps the
  // blocks of different frequencies apart. With omega 7.854 rad/s the middle field reads 1.250.
  const auto name = [&](std::string_view head, std::string_view tail, int iter, std::size_t w) {
    return padded(Line().A(head).I(rep.frequency, 3).A(" (").F(hz, 7, 3).A(tail).I(iter, 3).str(),
                  w);
  };
  std::vector<float> moduli(3 * static_cast<std::size_t>(n)),
      phases(2 * static_cast<std::size_t>(n));
  // One value per element end, not per node: neighbouring elements each bring their own value at
  // the shared node, so a jump in lift coefficient between them stays visible.
  std::vector<float> ends(2 * static_cast<std::size_t>(NEL));
  const std::span<const float> arc = node_arc.first(static_cast<std::size_t>(n));
  const std::span<const float> earc = end_arc.first(2 * static_cast<std::size_t>(NEL));
  BlockWriter b{kvx, "VIVPRI", lpri, IERR};
  const std::string ylen = print_label({"(", length, ")"});
  const std::string_view xyz = "'Arclen' 'X' 'Y' 'Z'";

  if (rep.estimate || rep.IPRINT > 1) {
    nodal_moduli(u, MADOF, MEQN, nodes, n, moduli);
    if (!b.write(arc, moduli, n, std::nullopt, 3,
                 name("Response estimate freq.", " Hz), for iter.", rep.N, 70), xlabel, ylen, xyz,
                 "SWITCHXY")) {
      return;
    }
  }
  for (std::size_t k = 0; k < ends.size(); ++k) ends[k] = static_cast<float>(cl[k]);
  if (!b.write(earc, ends, 2 * NEL, std::nullopt, 1,
               name("Lift coefficients freq.", " Hz), iter.", shown, 70), xlabel, "(-)",
               "'Arclen' 'CL'", "SWITCHXY")) {
    return;
  }
  if (rep.IPRINT > 1) {
    for (std::size_t k = 0; k < ends.size(); ++k) ends[k] = static_cast<float>(slope[k]);
    if (!b.write(earc, ends, 2 * NEL, std::nullopt, 1,
                 name("Slope of lift coefficients freq.", " Hz), iter.", shown, 70), xlabel, "(-)",
                 "'Arclen' 'DCL/DAD'", "SWITCHXY")) {
      return;
    }
    nodal_moduli(F, MADOF, MEQN, nodes, n, moduli);
    // Load phases fill the first n entries of `phases` and response phases the second n, which
    // makes the two columns 'Load' and 'Resp' of the later phase block. This half is filled only
    // under the same IPRINT condition that writes that block.
    nodal_phases(F, MADOF, MEQN, nodes, n, rep.dir, std::span<float>(phases).first(n));
    if (!b.write(arc, moduli, n, std::nullopt, 3, name("VIV loads freq.", " Hz), iter.", shown, 70),
                 xlabel, print_label({"(", force, ")"}), xyz, "SWITCHXY")) {
      return;
    }
  }
  nodal_moduli(x, MADOF, MEQN, nodes, n, moduli);
  nodal_phases(x, MADOF, MEQN, nodes, n, rep.dir, std::span<float>(phases).subspan(n));
  if (!b.write(arc, moduli, n, std::nullopt, 3,
               name("VIV response freq.", " Hz), iter.", shown, 70), xlabel, ylen, xyz,
               "SWITCHXY")) {
    return;
  }
  if (rep.IPRINT > 1 && !b.write(arc, phases, n, std::nullopt, 2,
                                 name("VIV load and resp. phases freq.", " Hz), iter.", shown, 70),
                                 xlabel, "(rad)", "'Arclen' 'Load' 'Resp'", "SWITCHXY")) {
    return;
  }
  if (!rep.history) return;
  // Row count and column stride of the history. It must follow MAX_NITER, not N, or the columns
  // would be read from the wrong offsets.
  const int rows = rep.MAX_NITER + 1;
  std::string legends = "'Iteration' 'Qnorm' 'Limit'";
  std::string ylabel = print_label({"Convergence (-)"});
  // The legend names the measure that ILIM selects; values other than 2, 3 and 4 keep Qnorm. Only
  // Difmax has the dimension of a length, hence its own axis label.
  if (rep.ILIM == 2) legends = "'Iteration' 'Relmax' 'Limit'";
  if (rep.ILIM == 3) {
    legends = "'Iteration' 'Difmax' 'Limit'";
    ylabel = print_label({"Convergence (", length, ")"});
  }
  if (rep.ILIM == 4) legends = "'Iteration' 'Funb' 'Limit'";
  const std::string hist_name = padded(Line()
                                           .A("Convergence for freq.")
                                           .I(rep.frequency, 3)
                                           .A(" (")
                                           .F(hz, 7, 3)
                                           .A(" Hz), ")
                                           .I(rep.N, 3)
                                           .A(" iter.")
                                           .str(),
                                       70);
  // Takes history columns 1 to 3. Iterations count from 0, so N + 1 rows are in use: with
  // MAX_NITER 30 and N 12, 13 of the 31 rows are shown.
  if (!b.write(std::nullopt, history.first(3 * static_cast<std::size_t>(rows)), rows, rep.N + 1, 3,
               hist_name, "Iteration", ylabel, padded(legends, 70), "YLOG")) {
    return;
  }
  const std::string max_name = padded(Line()
                                          .A("Development of max response amplitude for freq.")
                                          .I(rep.frequency, 3)
                                          .A(" (")
                                          .F(hz, 7, 3)
                                          .A(" Hz), ")
                                          .I(rep.N, 3)
                                          .A(" iter.")
                                          .str(),
                                      80);
  // Plots history column 8 against column 1; with 31 rows, column 8 starts at index 217. The
  // result needs no test because nothing follows and IERR already holds a refusal.
  b.write(history.first(static_cast<std::size_t>(rows)),
          history.subspan(7 * static_cast<std::size_t>(rows), static_cast<std::size_t>(rows)), rows,
          rep.N + 1, 1, max_name, "Iteration", print_label({"Max amplitude (", length, ")"}),
          "'Iteration' 'Max_resp_amp'", std::nullopt);
}

// Needs at least one listed frequency with a nonzero omega, since the first one sets the snapshot
// period, and NEL = n - 1 elements in line order, since node k is taken to lie between elements k
// - 1 and k.
void VIVPRN(KVXCTL& kvx, int NFRQ, int dir, std::span<const double> responses,
            std::span<const double> omega, int NEQ, int NEL, int n,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> elements, std::span<const std::int32_t> nodes,
            std::span<const float> maxima, std::span<const double> T,
            std::span<const std::int32_t> list, std::span<const float> node_arc,
            const std::array<std::string, 6>& units, int lpri, int& IERR) {
  const std::string length = trimmed_unit(units[1]), time = trimmed_unit(units[0]);
  const std::string xlabel = print_label({"Arc length (", length, ")"});
  const std::string ylen = print_label({"(", length, ")"});
  const std::size_t nn = static_cast<std::size_t>(n);
  const std::size_t cols = static_cast<std::size_t>(std::max(NFRQ, 2));
  std::vector<float> amp(nn * cols, 0.0F), snap(nn * 20, 0.0F), hz(cols, 0.0F);
  std::vector<double> snapshots(nn * 20, 0.0);
  // Goes from position in the list to frequency number to omega; both steps count from 1.
  const auto omega_of = [&](int i) {
    return omega[static_cast<std::size_t>(list[static_cast<std::size_t>(i - 1)] - 1)];
  };
  const double T1 = kPrintTwoPi / omega_of(1);
  // Row a, column j of the transformation of the element at position `pos`. T is indexed by the
  // model's element number, not by the position, so element number 2, row 3, column 1 is index 11.
  const auto Tm = [&](int pos, int a, int j) {
    const int e = elements[static_cast<std::size_t>(pos - 1)];
    return T[static_cast<std::size_t>(9 * (e - 1) + 3 * (j - 1) + (a - 1))];
  };
  for (int k = 1; k <= n; ++k) {
    const int node = nodes[static_cast<std::size_t>(k - 1)];
    std::array<double, 3> w{};
    for (int j = 1; j <= 3; ++j) {
      if (k == 1) {
        w[j - 1] = Tm(1, dir, j);
      } else if (k == n) {
        w[j - 1] = Tm(NEL, dir, j);
      } else {
        // An inner node takes the mean direction of its two elements; the end nodes have just one
        // element to take it from.
        w[j - 1] = 0.5 * (Tm(k - 1, dir, j) + Tm(k, dir, j));
      }
    }
    for (int i = 1; i <= NFRQ; ++i) {
      const std::size_t col = static_cast<std::size_t>(list[static_cast<std::size_t>(i - 1)] - 1);
      const std::span<const double> r = responses.subspan(2 * static_cast<std::size_t>(NEQ) * col,
                                                          2 * static_cast<std::size_t>(NEQ));
      std::complex<double> c;
      for (int j = 1; j <= 3; ++j) {
        const int q = node_equation(MADOF, MEQN, node, j);
        // The components are summed as complex numbers before the modulus is taken, so their
        // relative phase counts. With weights 0.6 and 0.8 on values 1 and i the amplitude is 1,
        // whereas adding moduli would give 1.4.
        if (q > 0) c += w[j - 1] * print_value(r, q);
      }
      const double A = std::abs(c);
      amp[static_cast<std::size_t>(i - 1) * nn + static_cast<std::size_t>(k - 1)] =
          static_cast<float>(A);
      const double phi = A > 0.0 ? std::atan2(c.imag(), c.real()) : 0.0;
      for (int t = 1; t <= 20; ++t) {
        // The frequencies are superposed with their own phases, and the sum is kept in double
        // until all are added. The 20 instants divide the period T1 of the first listed frequency,
        // so t = 5 lies a quarter period on; other frequencies need not repeat over T1.
        snapshots[static_cast<std::size_t>(t - 1) * nn + static_cast<std::size_t>(k - 1)] +=
            A * std::sin(omega_of(i) * (3600.0 + t * T1 / 20.0) + phi);
      }
    }
  }
  for (std::size_t k = 0; k < snap.size(); ++k) snap[k] = static_cast<float>(snapshots[k]);
  for (int i = 1; i <= NFRQ; ++i)
    hz[static_cast<std::size_t>(i - 1)] = static_cast<float>(omega_of(i) / kPrintTwoPi);

  BlockWriter b{kvx, "VIVPRN", lpri, IERR};
  const std::span<const float> arc = node_arc.first(nn);
  // The amplitudes in blocks of at most 20 frequencies.
  for (int first = 1; first <= NFRQ; first += 20) {
    // The last block takes what is left: 45 frequencies give blocks of 20, 20 and 5.
    const int m = std::min(20, NFRQ - first + 1);
    std::string legends = "'Arclen'";
    for (int i = first; i < first + m; ++i) {
      legends += Line().A(" '").F(hz[static_cast<std::size_t>(i - 1)], 7, 3).A(" Hz'").str();
    }
    if (!b.write(arc,
                 std::span<const float>(amp).subspan(static_cast<std::size_t>(first - 1) * nn,
                                                     static_cast<std::size_t>(m) * nn),
                 n, std::nullopt, m, "Response amplitudes", xlabel, ylen, padded(legends, 256),
                 "SWITCHXY")) {
      return;
    }
  }
  // Here the amplitudes are the abscissa and the frequencies the ordinate. `maxima` is indexed by
  // list position, unlike `omega` and `responses`, which go by frequency number.
  if (!b.write(maxima.first(static_cast<std::size_t>(NFRQ)),
               std::span<const float>(hz).first(static_cast<std::size_t>(NFRQ)), NFRQ, std::nullopt,
               1, "Max response amplitudes", "(" + length + ")", "Response freq. (Hz)",
               padded("'Displacement''Displacement'", 256), "SWITCHXY")) {
    return;
  }
  std::string legends = "'Arclen'";
  for (int t = 1; t <= 20; ++t) {
    legends += Line().A(" '").F(t * T1 / 20.0, 6, 2).A(" ").A(time).A("'").str();
  }
  if (!b.write(arc, snap, n, std::nullopt, 20, "Response snapshots", xlabel, ylen,
               padded(legends, 256), "SWITCHXY")) {
    return;
  }
  std::vector<float> sd(nn), acc(nn);
  for (std::size_t k = 0; k < nn; ++k) {
    double s = 0.0, a = 0.0;
    for (int i = 1; i <= NFRQ; ++i) {
      const double A = amp[static_cast<std::size_t>(i - 1) * nn + k];
      // A harmonic of amplitude A has variance A^2 / 2, and variances of different frequencies
      // add: amplitudes 3 and 4 give sqrt(0.5 * 25) = 3.54. The acceleration amplitude is omega^2
      // A, hence omega to the fourth power in its sum.
      const double w2 = omega_of(i) * omega_of(i);
      s += A * A;
      a += A * A * w2 * w2;
    }
    sd[k] = static_cast<float>(std::sqrt(0.5 * s));
    acc[k] = static_cast<float>(std::sqrt(0.5 * a));
  }
  if (!b.write(arc, sd, n, std::nullopt, 1, "Response standard deviations", xlabel, ylen,
               "'Arclen' 'Displacement'", "SWITCHXY")) {
    return;
  }
  b.write(arc, acc, n, std::nullopt, 1, "Acceleration standard deviations", xlabel,
          print_label({"(", length, "/", time, "**2)"}), "'Arclen' 'Acceleration'", "SWITCHXY");
}

void WRTRSP(std::span<const double> responses, int n, int NFRQ, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> nodes,
            std::span<const double> omega, int NEQ, std::span<const std::int32_t> list, int lpri,
            int& /*IERR*/) {
  for (int i = 1; i <= NFRQ; ++i) {
    // The frequency number picks both the response column and the omega, so unlisted columns are
    // skipped and the table follows the order of the list.
    const int f = list[static_cast<std::size_t>(i - 1)];
    const std::span<const double> r =
        responses.subspan(2 * static_cast<std::size_t>(NEQ) * static_cast<std::size_t>(f - 1),
                          2 * static_cast<std::size_t>(NEQ));
    unit_write(lpri, "");
    unit_write(lpri, Line()
                         .X(5)
                         .A("Response at frequency no. :")
                         .I(f, 4)
                         .A(" (")
                         .F(omega[static_cast<std::size_t>(f - 1)] / kPrintTwoPi, 7, 3)
                         .A(" Hz)")
                         .str());
    unit_write(lpri, "");
    unit_write(lpri, "     Node no.    X-ampl.       Y-ampl        Z-ampl. ");
    unit_write(lpri, "     " + std::string(48, '-'));
    for (int k = 1; k <= n; ++k) {
      const int node = nodes[static_cast<std::size_t>(k - 1)];
      bool free = true;
      // Reads six consecutive MEQN entries, so each node on the line must own six dofs. One fixed
      // dof, even a rotation, leaves the node out of the table.
      for (int j = 1; j <= 6; ++j) free = free && node_equation(MADOF, MEQN, node, j) > 0;
      if (!free) continue;
      Line l;
      l.X(5).I(node, 4).X(4);
      for (int j = 1; j <= 3; ++j) {
        if (j > 1) l.X(2);
        l.F(std::abs(print_value(r, node_equation(MADOF, MEQN, node, j))), 12, 7);
      }
      unit_write(lpri, l.str());
    }
  }
}

}  // namespace tendra
