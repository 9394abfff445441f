/*
 * Writes the fatigue plots of a line: force and moment amplitudes, stress amplitudes, stress
 * standard deviations and accumulated damage, all against arc length. PLTFAT gathers each quantity
 * into single-precision columns ordered along the line and passes them to a PlotWriter, which
 * calls kvx_prkvx. The standard deviations are formed from the stress columns, so that order must
 * stay. The first block that fails sets IERR and ends the plotting.
 */
#include "viv_module/fatigue/fatigue_plot.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

constexpr double kPlotTwoPi = 6.283185307179586;
// Largest number of curves in one block of a frequency plot: 45 frequencies are written as 20, 20
// and 5.
constexpr int kPlotChunk = 20;

std::size_t plot_at(std::int64_t k) { return static_cast<std::size_t>(k); }

// A label as one list-directed record into 70 characters: a blank, the
// pieces, blanks.
std::string plot_label(std::initializer_list<std::string_view> pieces) {
  std::string s = " ";
  for (const std::string_view p : pieces) s += p;
  s.resize(std::max<std::size_t>(s.size(), 70), ' ');
  s.resize(70);
  return s;
}

// `entry` after the last non-blank character of `legends`.
void append_legend(std::string& legends, std::string_view entry) {
  // Cuts the trailing blanks first, so an entry brings its own leading blank. Text that is all
  // blank becomes empty.
  legends.resize(legends.find_last_not_of(' ') == std::string::npos ? 0 : legends.find_last_not_of(' ') + 1);
  legends += entry;
}

// Fills up to 256 characters; longer legends are kept whole.
std::string padded_legends(std::string legends) {
  if (legends.size() < 256) legends.resize(256, ' ');
  return legends;
}

// Keeps what the blocks of one arc-length axis share. It refers to the caller's control data and
// IERR and only views x, so it must not outlive them; x needs `rows` values.
struct PlotWriter {
  KVXCTL& kvx;
  std::span<const float> x;
  int rows;
  std::string xlabel;
  int LPRI;
  int& IERR;

  // `y` holds ncol columns of `rows` values each, one column after the other. IERR is written only
  // on failure, which leaves an earlier value untouched on success.
  bool block(std::span<const float> y, int ncol, std::string_view name, std::string_view ylabel,
             std::string_view legends) {
    int status = 0;
    kvx_prkvx(kvx, x, y, rows, std::nullopt, ncol, name, xlabel, ylabel, legends, "SWITCHXY", LPRI,
              status);
    if (status == 0) return true;
    IERR = -1;
    ERRRTN("PLTFAT", 7000, LPRI, IERR);
    return false;
  }

  // The columns of `values` (one per response frequency) in blocks of at
  // most 20, each with its frequency legends.
  bool frequency_blocks(std::span<const float> values, int NFRQ, std::span<const double> OMEGA,
                        std::span<const std::int32_t> IDX, std::string_view name,
                        std::string_view ylabel) {
    for (int first = 1; first <= NFRQ; first += kPlotChunk) {
      const int n = std::min(kPlotChunk, NFRQ - first + 1);
      std::string legends = "'Arclen'";
      for (int k = first; k < first + n; ++k) {
        // IDX gives the column from 1, and the legend shows Hz: 3.1416 rad/s becomes 0.500 Hz.
        const double w = OMEGA[plot_at(IDX[plot_at(k - 1)] - 1)];
        append_legend(legends, Line().X(1).A("'").F(w / kPlotTwoPi, 7, 3).A(" Hz'").str());
      }
      // With 200 rows, the block that starts at frequency 21 begins at value 4000.
      const std::size_t from = plot_at(static_cast<std::int64_t>(first - 1) * rows);
      if (!block(values.subspan(from, plot_at(static_cast<std::int64_t>(n) * rows)), n, name, ylabel,
                 padded_legends(legends))) {
        return false;
      }
    }
    return true;
  }
};

}  // namespace

void PLTFAT(std::span<const double> AMP, std::span<const double> OMEGA,
            std::span<const std::int32_t> IDX, std::span<const std::int32_t> elements,
            std::span<const float> ARC, KVXCTL& kvx, std::span<const double> SIGCMP,
            std::span<const std::int32_t> VIVCTL, int /*unused*/, const VIV_GROUP_TABLE& table,
            std::span<const double> DAMAGE, int NPCS, int IOPPR,
            const std::array<std::string, 6>& units, int LPRI, int& IERR) {
  const int NEL = VIVCTL[1], NFRQ = VIVCTL[16];
  const int rows = 2 * NEL;
  const float RFACT = table.fatigue.RFACT;
  // Distances from end 1 to end 2 in AMP and SIGCMP. The second is word 13 of VIVCTL, which
  // viv_fatigue sets, so it must hold the length SIGCMP was built with.
  const std::int64_t ampcol = 3LL * NEL * NFRQ, sigcol = VIVCTL[12];
  const std::string L = trim_trailing(units[1]), F = trim_trailing(units[3]);
  const std::string S = trim_trailing(units[4]), life = trim_trailing(units[5]);
  std::vector<float> perfreq, points, deviation, nodes;
  try {
    perfreq.assign(plot_at(static_cast<std::int64_t>(rows) * NFRQ), 0.0F);
    points.assign(plot_at(static_cast<std::int64_t>(rows) * NPCS), 0.0F);
    // Also holds the damage per node at the end, which fits because NEL + 1 is at most 2 NEL for a
    // line of one or more elements.
    deviation.assign(plot_at(rows), 0.0F);
    nodes.assign(plot_at(NEL + 1), 0.0F);
  } catch (const std::bad_alloc&) {
    IERR = -2;
    ERRRTN("PLTFAT", 7200, LPRI, IERR);
    unit_write_empty(LPRI, 2);
    unit_write(LPRI, Line().X(2).A("Run time error no.: ").I(1, 4).str());
    unit_write(LPRI, "  Error during allocation/deallocation of arrays.");
    unit_write(LPRI, "");
    return;
  }
  PlotWriter out{kvx, ARC.first(plot_at(rows)), rows, plot_label({"Arc length (", L, ")"}), LPRI, IERR};
  // Ends 1 and 2 of a position take neighbouring rows, in the order of ARC: end 2 of position 3 is
  // row 5, counted from 0.
  const auto row = [](int i, int j) { return plot_at(2 * (i - 1) + (j - 1)); };
  const auto block_of = [&](int e, int k) { return (k - 1) * static_cast<std::int64_t>(NEL) + e - 1; };

  if (table.response.IPRINT > 1) {
    struct Family {
      int component;
      const char* name;
      std::string ylabel;
    };
    const Family families[] = {{0, "Axial force amplitudes", plot_label({"(", F, ")"})},
                               {1, "Y-axis moment amplitudes", plot_label({"(", F, "*", L, ")"})},
                               {2, "Z-axis moment amplitudes", plot_label({"(", F, "*", L, ")"})}};
    for (const Family& f : families) {
      // Each family overwrites every entry of perfreq, so no clearing is needed between them. AMP
      // is read by element number and the row is set by position, which puts the curve in order
      // along the line.
      for (int k = 1; k <= NFRQ; ++k) {
        for (int i = 1; i <= NEL; ++i) {
          const int e = elements[plot_at(i - 1)];
          for (int j = 1; j <= 2; ++j) {
            perfreq[plot_at((k - 1) * static_cast<std::int64_t>(rows)) + row(i, j)] =
                static_cast<float>(AMP[plot_at((j - 1) * ampcol + 3 * block_of(e, k) + f.component)]);
          }
        }
      }
      if (!out.frequency_blocks(perfreq, NFRQ, OMEGA, IDX, f.name, f.ylabel)) return;
    }
  }

  // The loop below keeps a running maximum in these entries, so force or moment amplitudes left in
  // them would hide smaller stresses.
  std::fill(perfreq.begin(), perfreq.end(), 0.0F);
  for (int i = 1; i <= NEL; ++i) {
    const int e = elements[plot_at(i - 1)];
    for (int j = 1; j <= 2; ++j) {
      for (int k = 1; k <= NFRQ; ++k) {
        float& a = perfreq[plot_at((k - 1) * static_cast<std::int64_t>(rows)) + row(i, j)];
        for (int p = 1; p <= NPCS; ++p) {
          const float s = static_cast<float>(
              SIGCMP[plot_at((j - 1) * sigcol + 4LL * NPCS * block_of(e, k) + 4LL * (p - 1) + 3)]);
          // The largest point is taken separately for each frequency, so neighbouring curves can
          // belong to different points of the section.
          a = std::max(a, RFACT * s);
        }
      }
    }
  }
  const std::string stress_label = plot_label({"(", S, ")"});
  if (!out.frequency_blocks(perfreq, NFRQ, OMEGA, IDX, "Stress amplitudes", stress_label)) return;

  for (int r = 0; r < rows; ++r) {
    double sum = 0.0;
    for (int k = 1; k <= NFRQ; ++k) {
      // A harmonic of amplitude a has the variance a^2 / 2, and those of different frequencies
      // add: 30 and 40 give sqrt(0.5 x 2500) = 35.4. RFACT is already contained in the amplitudes.
      const double a = perfreq[plot_at((k - 1) * static_cast<std::int64_t>(rows) + r)];
      sum += a * a;
    }
    deviation[plot_at(r)] = static_cast<float>(std::sqrt(0.5 * sum));
  }
  if (!out.block(deviation, 1, "Stress standard deviations", stress_label, "'Arclen' 'Stress'")) return;

  const std::string damage_label = plot_label({"(1/", life, ")"});
  const auto damage_at = [&](int p, int j, int i) {
    return DAMAGE[plot_at(p - 1 + static_cast<std::int64_t>(NPCS) * ((j - 1) + 2LL * (i - 1)))];
  };
  // All points go into one block with a legend each; the limit of 20 columns applies only to the
  // frequency plots.
  if (IOPPR > 0) {
    std::string legends = "'Arclen'";
    for (int p = 1; p <= NPCS; ++p) {
      for (int i = 1; i <= NEL; ++i) {
        for (int j = 1; j <= 2; ++j) {
          points[plot_at((p - 1) * static_cast<std::int64_t>(rows)) + row(i, j)] =
              static_cast<float>(damage_at(p, j, i));
        }
      }
      append_legend(legends, Line().X(1).A("'").I(p, 4).X(1).A("'").str());
    }
    if (!out.block(points, NPCS, "Accumulated damage - all points", damage_label,
                   padded_legends(legends))) {
      return;
    }
  }

  // Nodes along the line: the larger damage of the two ends that meet.
  const auto end_max = [&](int j, int i) {
    double d = 0.0;
    for (int p = 1; p <= NPCS; ++p) d = std::max(d, damage_at(p, j, i));
    return d;
  };
  // The standard deviations have been written by now, so their array is free for the damage per
  // node.
  std::fill(deviation.begin(), deviation.end(), 0.0F);
  deviation[0] = static_cast<float>(end_max(1, 1));
  nodes[0] = ARC[0];
  for (int i = 2; i <= NEL; ++i) {
    deviation[plot_at(i - 1)] = static_cast<float>(std::max(end_max(2, i - 1), end_max(1, i)));
    nodes[plot_at(i - 1)] = ARC[plot_at(2 * (i - 1))];
  }
  deviation[plot_at(NEL)] = static_cast<float>(end_max(2, NEL));
  nodes[plot_at(NEL)] = ARC[plot_at(2 * NEL - 1)];
  // The axis changes from two rows per element to one per node, hence a second writer with its own
  // x and row count.
  PlotWriter node_out{kvx, nodes, NEL + 1, out.xlabel, LPRI, IERR};
  // The returned flag is not needed after the last plot; a failure still reaches the caller
  // through IERR.
  node_out.block(std::span<const float>(deviation).first(plot_at(NEL + 1)), 1, "Max accumulated damage",
                 damage_label, "'Arclen' 'Maxdam'");
}

}  // namespace tendra
