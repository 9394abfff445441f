/*
 * Turns the results of a vibration analysis into blocks of plot data, each a set of columns over a
 * shared abscissa, and hands them to kvx_prkvx through one small wrapper. PLTINI writes the
 * starting data and current profiles, PLTEXZ one block per flagged frequency, and PLTMOD the mode
 * shapes, added mass and 1D modes. Values are narrowed to float and stored column after column
 * before each write. The VivAnalysis form of PLTMOD first lays the results out in columns sized by
 * model_plot_columns, then calls the other form. A failed block ends the routine, and IERR is
 * assigned only on failure, so it must be cleared beforehand.
 */
#include "viv_module/response/model_plots.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "viv_module/response/response_steps.h"

namespace tendra {

namespace {

// The current profile buffers hold one point more than this, because a zero point is put in front
// of the levels.
constexpr int kModelPlotMaxLevels = 30;  // MXNCUR
// Largest number of 1D mode columns in one block; PLTMOD starts a new block after that many.
constexpr int kModelPlotChunk = 20;
constexpr double kModelPlotTwoPi = 6.283185307179586;
// PLTMOD divides by this in float while PLTEXZ divides in double, so exchanging the two constants
// can change the last printed digit of a frequency.
constexpr float kModelPlotTwoPiSingle = 6.2831855F;

// Returns a view into the caller's string without its trailing blanks, so the string must outlive
// the view. An all-blank name gives an empty view.
std::string_view model_plot_unit(const std::string& name) {
  const std::size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? std::string_view() : std::string_view(name).substr(0, end + 1);
}

// Only lengthens: text already at or beyond the width comes back whole, unlike the 70-character
// labels, which are also cut.
std::string model_plot_padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// A label as a list-directed write of the pieces leaves it in a
// 70-character text: a leading blank, the pieces run together, blanks.
std::string model_plot_label(std::initializer_list<std::string_view> pieces) {
  std::string s = " ";
  for (const std::string_view p : pieces) s += p;
  // The resize pads short labels and also cuts long ones, so a long unit name can push the end of
  // a label out.
  s.resize(70, ' ');
  return s;
}

// A block name written into a 70-character text.
std::string model_plot_name(const Line& l) {
  std::string s = l.str();
  s.resize(70, ' ');
  return s;
}

// Appends a frequency entry after the last non-blank character.
void model_plot_append_frequency(std::string& legends, double hz) {
  // Trailing blanks go first so that entries stay one blank apart; a wholly blank text is emptied.
  // The quotes keep the number and its unit together as one entry.
  const std::size_t end = legends.find_last_not_of(' ');
  legends.resize(end == std::string::npos ? 0 : end + 1);
  legends += Line().A(" '").F(hz, 7, 3).A(" Hz'").str();
}

// Expects y to hold ncol columns of nlin values one after another, matching the nlin values of x.
// The error code is reset here, so a code left from an earlier block can't be taken for a failure
// of this one.
void model_plot_block(KVXCTL& kvx, std::span<const float> x, std::span<const float> y, int nlin,
                      int ncol, std::string_view name, std::string_view xlabel,
                      std::string_view ylabel, std::string_view legends, int lpri, int& ierr) {
  ierr = 0;
  kvx_prkvx(kvx, x, y, nlin, std::nullopt, ncol, name, xlabel, ylabel, legends, "SWITCHXY", lpri,
            ierr);
}

template <class Real>
void pltexz_blocks(std::span<const std::int32_t> FLAGS, int NFREQ, std::span<const Real> FHAT,
                   int NEL, std::span<const double> OMEGA, KVXCTL& kvx,
                   std::span<const std::string, 6> units, std::span<const float> SNODE, int lpri,
                   int& IERR) {
  // FHAT holds NEL values per frequency, while SNODE needs NEL + 1 entries because each element is
  // plotted at the midpoint of its two ends. The three constant columns are filled once, outside
  // the frequency loop; only the first column of y is rewritten for each frequency.
  const std::size_t nel = static_cast<std::size_t>(std::max(NEL, 0));
  std::vector<float> x(nel), y(4 * nel);
  for (std::size_t k = 0; k < nel; ++k) {
    x[k] = 0.5F * (SNODE[k] + SNODE[k + 1]);
    y[nel + k] = 0.125F;
    y[2 * nel + k] = 0.2F;
    y[3 * nel + k] = 0.4F;
  }
  const std::string xlabel = model_plot_label({"Arclength (", model_plot_unit(units[1]), ")"});
  const std::string ylabel = model_plot_label({"Non-dimensional freq. (-)"});
  for (int i = 1; i <= NFREQ; ++i) {
    const std::size_t c = static_cast<std::size_t>(i - 1);
    const std::string name = model_plot_name(Line()
                                                 .A("Corrected non-dimensional frequency, freq.: ")
                                                 .I(i, 3)
                                                 .A(" (")
                                                 .F(OMEGA[c] / kModelPlotTwoPi, 7, 3)
                                                 .A(" Hz)"));
    // A zero flag skips the frequency but keeps its number: with flags 1, 0, 1 the blocks are
    // labelled 1 and 3.
    if (FLAGS[c] == 0) continue;
    for (std::size_t k = 0; k < nel; ++k) {
      // Values above 1 are drawn at 1, so 1.7 is plotted as 1.0; the FHAT array itself is not
      // changed.
      y[k] = std::min(static_cast<float>(FHAT[c * nel + k]), 1.0F);
    }
    int ierr = 0;
    model_plot_block(kvx, x, y, NEL, 4, name, xlabel, ylabel,
                     " 'Arclen' 'Non-dim.frq.'  'FGPMIN' 'FGPMAX' '0.4' ", lpri, ierr);
    if (ierr != 0) {
      IERR = ierr;
      ERRRTN("PLTEXZ", 7010, lpri, IERR);
      return;
    }
  }
}

// The current blocks of PLTINI; false after a reported failure.
bool pltini_current_blocks(int NPOS, std::span<const double> U, std::span<const double> COORDS,
                           int n, int NEL, KVXCTL& kvx, const std::string& xlabel,
                           const std::string& ylabel, std::span<std::int32_t> IWA, int lpri,
                           int& IERR) {
  constexpr std::string_view legends = " 'Zcoord'  'Cur.vel.'  ";
  const std::size_t nel = static_cast<std::size_t>(std::max(NEL, 0));
  int ierr = 0;
  // With one position the profile comes from the element velocities. COORDS is stored by column
  // with n nodes each, so z starts at offset 2n, and the element's z is the mean of its two nodes.
  if (NPOS == 1) {
    std::vector<float> z(nel), u(nel);
    const std::size_t z0 = 2 * static_cast<std::size_t>(std::max(n, 0));
    for (std::size_t k = 0; k < nel; ++k) {
      z[k] = static_cast<float>(0.5 * (COORDS[z0 + k] + COORDS[z0 + k + 1]));
      u[k] = static_cast<float>(U[k]);
    }
    model_plot_block(kvx, z, u, NEL, 1, model_plot_name(Line().A("Current velocity ")), xlabel,
                     ylabel, legends, lpri, ierr);
    if (ierr == 0) return true;
    IERR = ierr;
    ERRRTN("PLTINI", 7010, lpri, IERR);
    return false;
  }
  // No positions means no current block, and this counts as success.
  if (NPOS < 1) return true;
  // Array 363 holds the one-based index of each position's first level in arrays 53 and 55, plus
  // one closing entry. With entries 1, 4, 6 position 1 has 3 levels at offsets 0 to 2 and position
  // 2 has 2 levels at offsets 3 and 4.
  const ArrayViews a(IWA);
  const std::span<const std::int32_t> first = a.ints(363);
  const std::span<const float> level = a.reals(53), speed = a.reals(55);
  std::vector<float> z(kModelPlotMaxLevels + 1), u(kModelPlotMaxLevels + 1);
  for (int p = 1; p <= NPOS; ++p) {
    const int from = first[static_cast<std::size_t>(p - 1)];
    const int ncl = first[static_cast<std::size_t>(p)] - from;
    // This has to come before the copy below, which would otherwise write past the end of z and u.
    if (ncl > kModelPlotMaxLevels) {
      IERR = -1;
      ERRRTN("PLTINI", 7000, lpri, IERR);
      unit_write(lpri, "Number of current levels larger than MXNCUR");
      unit_write(lpri, Line().A(" NCL   = ").I(ncl, 10).str());
      unit_write(lpri, Line().A(" MXNCUR= ").I(kModelPlotMaxLevels, 10).str());
      return false;
    }
    // Row 0 is a point of zero level and zero speed, so 3 levels give a block of 4 rows.
    z[0] = 0.0F;
    u[0] = 0.0F;
    for (int l = 1; l <= ncl; ++l) {
      z[static_cast<std::size_t>(l)] = level[static_cast<std::size_t>(from + l - 2)];
      u[static_cast<std::size_t>(l)] = speed[static_cast<std::size_t>(from + l - 2)];
    }
    // A position without levels still gives the single zero row, and a negative count gives 0
    // rows. The buffers are reused between positions, so only the first rows are passed on and
    // older values stay out of the block.
    const int nlin = std::max(ncl, -1) + 1;
    const std::size_t rows = static_cast<std::size_t>(std::max(nlin, 0));
    model_plot_block(kvx, std::span<const float>(z).first(rows),
                     std::span<const float>(u).first(rows), nlin, 1,
                     model_plot_name(Line().A("Current velocity, position ").I(p, 5)), xlabel,
                     ylabel, legends, lpri, ierr);
    if (ierr != 0) {
      IERR = ierr;
      ERRRTN("PLTINI", 7010, lpri, IERR);
      return false;
    }
  }
  return true;
}

// The ordinals PLTMOD marks, in walking order.
std::vector<int> pltmod_selection(int NEIG, int NSEL, int NFREQ,
                                  std::span<const std::int32_t> IFLAG,
                                  std::span<const std::int32_t> MODE) {
  // The result holds ordinals among the entries with IFLAG = 1, not positions in IFLAG. A negative
  // NSEL marks nothing, a positive one marks the first NSEL but at most NFREQ, and zero marks the
  // ordinals listed in the first NFREQ entries of MODE, which must exist. With IFLAG 1, 0, 1, 1,
  // NSEL = 2 and NFREQ = 3 the result is 1, 2.
  std::vector<int> marked;
  if (NSEL < 0) return marked;
  int k = 0;
  for (int m = 1; m <= NEIG; ++m) {
    if (IFLAG[static_cast<std::size_t>(m - 1)] != 1) continue;
    ++k;
    if (NSEL > 0) {
      if (k > NSEL || k > NFREQ) break;
      marked.push_back(k);
    } else if (std::find(MODE.begin(), MODE.begin() + std::max(NFREQ, 0), k) !=
               MODE.begin() + std::max(NFREQ, 0)) {
      marked.push_back(k);
    }
  }
  return marked;
}

// True when a node of element k lies at or below z = 0.
bool pltmod_element_wet(int k, int NEL, std::span<const double> XYZ,
                        std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC) {
  // MPMNPC gives the one-based start of each element's nodes in MNPC. With starts 1, 3 and four
  // entries in MNPC, element 1 takes entries 1 and 2 and element 2 takes 3 and 4. An element
  // beyond MPMNPC counts as wet, so its added mass is kept.
  const std::size_t e = static_cast<std::size_t>(k - 1);
  if (e >= MPMNPC.size()) return true;
  const int from = MPMNPC[e];
  // The last element of the list ends with the list itself.
  const int to =
      k < NEL && e + 1 < MPMNPC.size() ? MPMNPC[e + 1] : static_cast<int>(MNPC.size()) + 1;
  for (int i = from; i < to; ++i) {
    if (i < 1 || static_cast<std::size_t>(i) > MNPC.size()) break;
    const int node = MNPC[static_cast<std::size_t>(i - 1)];
    // Node numbers outside the coordinate table are passed over. XYZ holds three values per node,
    // so z of node 2 is at offset 5. An element with no usable node at or below zero ends up dry.
    if (node < 1 || 3 * static_cast<std::size_t>(node) > XYZ.size()) continue;
    if (XYZ[3 * static_cast<std::size_t>(node - 1) + 2] <= 0.0) return true;
  }
  return false;
}

}  // namespace

void PLTINI(std::span<const double> /*OMEGA*/, std::span<const double> FSHED,
            std::span<const double> D, std::span<const double> U, std::span<const double> COORDS,
            std::span<const std::int32_t> VIVCTL, std::span<const double> STROUH, KVXCTL& kvx,
            std::span<const std::string, 6> units, std::span<const float> SNODE,
            std::span<std::int32_t> IWA, int lpri, int& IERR) {
  const int n = VIVCTL[0], NEL = VIVCTL[1];
  const int NPOS = INGET1(IWA, 15, 85);
  // The three arrays are looked up before anything is plotted, so a failed lookup leaves no block
  // behind. They are needed only for several positions; a single one uses U and COORDS.
  if (NPOS > 1) {
    for (const int array : {363, 53, 55}) {
      int adr = 0, ierr = 0;
      DMSADR(IWA, array, adr, 0, ierr);
      if (ierr < 0) {
        IERR = ierr;
        ERRRTN("PLTINI", 7010, lpri, IERR);
        return;
      }
    }
  }
  const std::string_view length = model_plot_unit(units[1]), time = model_plot_unit(units[0]);
  const std::size_t nel = static_cast<std::size_t>(std::max(NEL, 0));
  // Four columns of NEL values in the order of the legend: shedding frequency, diameter, velocity
  // and Strouhal number.
  std::vector<float> x(nel), y(4 * nel);
  for (std::size_t k = 0; k < nel; ++k) {
    x[k] = SNODE[k];
    y[k] = static_cast<float>(FSHED[k]);
    y[nel + k] = static_cast<float>(D[k]);
    y[2 * nel + k] = static_cast<float>(U[k]);
    y[3 * nel + k] = static_cast<float>(STROUH[k]);
  }
  int ierr = 0;
  model_plot_block(
      kvx, x, y, NEL, 4,
      model_plot_name(
          Line().A("Shedding frequency, diameter, current velocity and ").A("Strouhal number")),
      model_plot_label({"Arclength (", length, ")"}),
      model_plot_label({"Freq.(Hz) / D (", length, ") / U (", length, "/", time, ")  / St (-)"}),
      " 'Arclen' 'Shed.freq.'  'Diam.' 'Cur.vel.' 'St' ", lpri, ierr);
  if (ierr != 0) {
    IERR = ierr;
    ERRRTN("PLTINI", 7010, lpri, IERR);
    return;
  }
  // A failure in here reaches the caller through IERR, so the returned flag is not needed.
  pltini_current_blocks(NPOS, U, COORDS, n, NEL, kvx,
                        model_plot_label({"Z-coordinate (", length, ")"}),
                        model_plot_label({" U (", length, "/", time, ")"}), IWA, lpri, IERR);
}

// Both overloads share one template and differ only in the type of FHAT, whose values are narrowed
// to float for plotting either way.
void PLTEXZ(std::span<const std::int32_t> FLAGS, int NFREQ, std::span<const double> FHAT,
            std::span<const double> /*COORDS*/, int NEL, int /*n*/, std::span<const double> OMEGA,
            KVXCTL& kvx, std::span<const std::string, 6> units, std::span<const float> SNODE,
            int lpri, int& IERR) {
  pltexz_blocks(FLAGS, NFREQ, FHAT, NEL, OMEGA, kvx, units, SNODE, lpri, IERR);
}

void PLTEXZ(std::span<const std::int32_t> FLAGS, int NFREQ, std::span<const float> FHAT,
            std::span<const double> /*COORDS*/, int NEL, int /*n*/, std::span<const double> OMEGA,
            KVXCTL& kvx, std::span<const std::string, 6> units, std::span<const float> SNODE,
            int lpri, int& IERR) {
  pltexz_blocks(FLAGS, NFREQ, FHAT, NEL, OMEGA, kvx, units, SNODE, lpri, IERR);
}

void PLTMOD(int NEIG, int NSEL, int n, int NEL, int NFREQ, std::span<const std::int32_t> IFLAG,
            std::span<const double> SHAPES, std::span<const double> ADDMAS,
            std::span<const double> OMEGA, std::span<const std::string, 6> units, KVXCTL& kvx,
            std::span<const float> SNODE, std::span<const float> SMID,
            std::span<const double> MODES1D, std::span<const std::int32_t> MODE,
            std::span<const double> XYZ, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, int lpri, int& IERR) {
  // The marked ordinals also serve as one-based column numbers in SHAPES, ADDMAS and OMEGA. With
  // NSEL = 0 they can exceed NFREQ, so those arrays need as many columns as model_plot_columns
  // returns.
  const std::vector<int> marked = pltmod_selection(NEIG, NSEL, NFREQ, IFLAG, MODE);
  const std::size_t nn = static_cast<std::size_t>(std::max(n, 0));
  const std::size_t nel = static_cast<std::size_t>(std::max(NEL, 0));
  // One buffer serves all three kinds of block: three components of n values, NEL added masses, or
  // up to NFREQ 1D modes. The minimum of three columns keeps room for X, Y and Z when NFREQ is 1
  // or 2.
  std::vector<float> y(nn * static_cast<std::size_t>(std::max(NFREQ, 3)));
  const std::string_view length = model_plot_unit(units[1]);
  const std::string xlabel = model_plot_label({"Arc length (", length, ")"});
  const std::string length_label = model_plot_label({"(", length, ")"});
  const auto hz = [&](int k) {
    return static_cast<float>(OMEGA[static_cast<std::size_t>(k - 1)]) / kModelPlotTwoPiSingle;
  };
  // Whatever code the plot call gives, the caller sees -1. The true result makes the loops below
  // return, so later blocks are not attempted.
  const auto failed = [&](int ierr) {
    if (ierr == 0) return false;
    IERR = -1;
    ERRRTN("PLTMOD", 7000, lpri, IERR);
    return true;
  };
  int ierr = 0;
  for (const int k : marked) {
    // Each shape takes 3n values, all X, then all Y, then all Z. With n = 101 the shape of ordinal
    // 2 starts at offset 303.
    const std::size_t base = static_cast<std::size_t>(k - 1) * 3 * nn;
    for (std::size_t i = 0; i < 3 * nn; ++i) y[i] = static_cast<float>(SHAPES[base + i]);
    model_plot_block(
        kvx, SNODE.first(nn), y, n, 3,
        model_plot_name(Line().A("Mode freq.").I(k, 3).A(" (").F(hz(k), 7, 3).A(" Hz)")), xlabel,
        length_label, "'Arclen' 'X' 'Y' 'Z'", lpri, ierr);
    if (failed(ierr)) return;
  }
  for (const int k : marked) {
    const std::size_t base = static_cast<std::size_t>(k - 1) * nel;
    for (std::size_t e = 0; e < nel; ++e) {
      const bool wet = pltmod_element_wet(static_cast<int>(e) + 1, NEL, XYZ, MNPC, MPMNPC);
      // Elements wholly above z = 0 are plotted with zero added mass, whatever ADDMAS holds for
      // them.
      y[e] = wet ? static_cast<float>(ADDMAS[base + e]) : 0.0F;
    }
    model_plot_block(
        kvx, SMID.first(nel), std::span<const float>(y).first(nel), NEL, 1,
        model_plot_name(Line().A("Added mass freq.").I(k, 3).A(" (").F(hz(k), 7, 3).A(" Hz)")),
        xlabel, model_plot_label({"(-)"}), "'Arclen' 'Added mass' ", lpri, ierr);
    if (failed(ierr)) return;
  }
  // The 1D modes cover every iteration frequency, regardless of the marked ordinals. NFREQ = 45
  // gives blocks of 20, 20 and 5 columns starting at frequencies 1, 21 and 41, each refilling y
  // from its first column.
  for (int first = 1; first <= NFREQ; first += kModelPlotChunk) {
    const int ncol = std::min(kModelPlotChunk, NFREQ - first + 1);
    std::string legends = "'Arclen'";
    for (int j = first; j < first + ncol; ++j) {
      model_plot_append_frequency(legends, hz(j));
      const std::size_t c = static_cast<std::size_t>(j - 1);
      for (std::size_t i = 0; i < nn; ++i) {
        y[static_cast<std::size_t>(j - first) * nn + i] = static_cast<float>(MODES1D[c * nn + i]);
      }
    }
    model_plot_block(kvx, SNODE.first(nn), y, n, ncol, "1D modes", xlabel, length_label,
                     model_plot_padded(legends, 256), lpri, ierr);
    if (failed(ierr)) return;
  }
}

void PLTMOD(VivAnalysis& r, int& IERR) {
  const int NSEL = r.table.eigen_print.eigenvectors;
  const int n = r.VIVCTL[0], NEL = r.VIVCTL[1], NFREQ = r.NFREQ;
  const std::size_t nn = static_cast<std::size_t>(std::max(n, 0));
  const std::size_t nel = static_cast<std::size_t>(std::max(NEL, 0));
  const int columns = model_plot_columns(NSEL, NFREQ, r.MODE);
  const std::size_t cols = static_cast<std::size_t>(columns);
  // Zero filling matters: a column the analysis can't supply stays at zero and is still valid to
  // plot.
  std::vector<double> shapes(3 * nn * cols, 0.0), added(nel * cols, 0.0), omega(cols, 0.0);
  const auto copy_column = [](const std::vector<double>& from, std::size_t c, std::size_t length,
                              std::vector<double>& to, std::size_t into) {
    // A column is copied whole or not at all, so a result array that is too short is never read
    // past its end.
    if ((c + 1) * length > from.size()) return;
    std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(c * length), length,
                to.begin() + static_cast<std::ptrdiff_t>(into * length));
  };
  const std::size_t nfreq = static_cast<std::size_t>(std::max(NFREQ, 0));
  for (std::size_t j = 0; j < std::min(nfreq, cols); ++j) {
    copy_column(r.mode_plot, j, 3 * nn, shapes, j);
    copy_column(r.added_mass, j, nel, added, j);
    if (j < r.omega.size()) omega[j] = r.omega[j];
  }
  // Ordinals of the MODE list beyond the iteration frequencies: the shape
  // and frequency of that mode in the last eigen analysis, and the added
  // mass of the iteration frequency whose mode it is.
  for (std::size_t k = nfreq; k < cols; ++k) {
    // Column k belongs to ordinal k + 1. With NFREQ = 2 and MODE = 2, 5 there are five columns;
    // the last three are filled here, and the fifth also gets the added mass of the second
    // iteration frequency.
    copy_column(r.mode_components, k, 3 * nn, shapes, k);
    if (k < r.eigenvalues.size()) omega[k] = r.eigenvalues[k];
    for (std::size_t j = 0; j < std::min(nfreq, r.MODE.size()); ++j) {
      if (static_cast<std::size_t>(r.MODE[j]) == k + 1) copy_column(r.added_mass, j, nel, added, k);
    }
  }
  const ArrayViews a(r.IWA);
  // Padding with zeros gives pltmod_selection the NFREQ entries it searches, and a zero can't
  // match because ordinals start at 1.
  std::vector<std::int32_t> mode(nfreq, 0);
  std::copy_n(r.MODE.begin(), std::min(nfreq, r.MODE.size()), mode.begin());
  std::vector<double> modes1d(nn * nfreq, 0.0);
  std::copy_n(r.mode_shapes.begin(), std::min(modes1d.size(), r.mode_shapes.size()),
              modes1d.begin());
  const std::span<const std::int32_t> flags(r.mode_flags);
  // The flag count is passed as NEIG, so the walk over the flags ends with the array.
  PLTMOD(static_cast<int>(flags.size()), NSEL, n, NEL, NFREQ, flags, shapes, added, omega, r.units,
         r.kvx, r.node_arc, r.midpoint_arc, modes1d, mode, a.dbls(40), a.ints(17), a.ints(18),
         r.lpri, IERR);
}

// Must agree with pltmod_selection on the largest ordinal it can mark. A nonzero NSEL never marks
// beyond NFREQ; zero can mark any ordinal listed in MODE, so NFREQ = 3 with MODE = 2, 7, 4 needs 7
// columns.
int model_plot_columns(int NSEL, int NFREQ, std::span<const std::int32_t> MODE) {
  int columns = std::max(NFREQ, 0);
  if (NSEL != 0) return columns;
  for (int j = 0; j < NFREQ && static_cast<std::size_t>(j) < MODE.size(); ++j) {
    columns = std::max(columns, static_cast<int>(MODE[static_cast<std::size_t>(j)]));
  }
  return columns;
}

}  // namespace tendra
