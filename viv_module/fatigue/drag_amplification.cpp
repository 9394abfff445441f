/*
 * Finds how much vibration raises the drag of the elements, as a factor on the drag at rest.
 * Responses at both nodes of an element are projected on one local axis, giving amplitudes per
 * frequency and an RMS over the frequencies. Cross-flow factors come from two formulas in these
 * amplitudes, in-line factors from the table lookup in CRCIL. The lists are checked first because
 * the later loops index them without further size tests. The print and the key-results curves read
 * the same factor arrays, and a failing lookup returns before either is reached.
 */
#include "viv_module/fatigue/drag_amplification.h"

#include <cmath>
#include <new>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/interpolation.h"
#include "base/units.h"
#include "database/array_views.h"
#include "viv_module/fatigue/fatigue_steps.h"

namespace tendra {

namespace {

constexpr double kDragTwoPi = 6.283185307179586;

// Grid axes of the table below, which runs over A/D fastest: counting from 0, f-hat 0.35 is row 3
// and A/D 0.10 is column 2, so the value is entry 7 * 3 + 2 = 23, that is 1.8. The lengths 7 and
// 15 are repeated in the LINT2 call and must change with these arrays.
constexpr std::array<float, 7> kDragAmplitudes = {0.0F, 0.05F, 0.10F, 0.15F, 0.20F, 0.25F, 0.30F};
constexpr std::array<float, 15> kDragFrequencies = {0.20F, 0.25F, 0.30F, 0.35F, 0.40F,
                                                    0.45F, 0.50F, 0.55F, 0.60F, 0.65F,
                                                    0.70F, 0.75F, 0.80F, 0.85F, 0.90F};
// Drag coefficients of a cylinder oscillating in line with the flow: one
// row of A/D values per f-hat.
constexpr std::array<float, 105> kDragCoefficients = {
    1.33F, 1.4F,  1.4F,  1.4F,  1.6F,  1.6F,  1.8F,   // 0.20
    1.33F, 1.4F,  1.4F,  1.48F, 1.75F, 1.8F,  1.8F,   // 0.25
    1.33F, 1.4F,  1.7F,  1.85F, 1.8F,  1.8F,  1.8F,   // 0.30
    1.33F, 1.7F,  1.8F,  1.8F,  1.4F,  1.15F, 1.0F,   // 0.35
    1.33F, 1.6F,  1.4F,  1.1F,  0.95F, 0.9F,  0.8F,   // 0.40
    1.33F, 1.35F, 1.05F, 0.85F, 0.8F,  0.75F, 0.7F,   // 0.45
    1.33F, 1.25F, 0.95F, 0.8F,  0.7F,  0.7F,  0.7F,   // 0.50
    1.33F, 1.2F,  0.85F, 0.7F,  0.75F, 0.6F,  0.65F,  // 0.55
    1.33F, 1.1F,  0.75F, 0.6F,  0.58F, 0.58F, 0.59F,  // 0.60
    1.33F, 1.1F,  0.7F,  0.57F, 0.55F, 0.55F, 0.55F,  // 0.65
    1.33F, 1.0F,  0.67F, 0.55F, 0.53F, 0.54F, 0.54F,  // 0.70
    1.33F, 0.95F, 0.64F, 0.55F, 0.5F,  0.52F, 0.53F,  // 0.75
    1.33F, 0.9F,  0.6F,  0.51F, 0.47F, 0.5F,  0.48F,  // 0.80
    1.33F, 0.8F,  0.57F, 0.47F, 0.46F, 0.48F, 0.5F,   // 0.85
    1.33F, 0.8F,  0.57F, 0.47F, 0.45F, 0.47F, 0.49F,  // 0.90
};

std::size_t drag_at(std::int64_t k) { return static_cast<std::size_t>(k); }

// Modulus of the projection of node n's complex translations of column c
// on row `axis` of the element's transformation matrix.
float drag_amplitude(const DragLine& line, int n, int c, int e, int axis) {
  // Real and imaginary parts are summed apart and the modulus is taken last; adding the moduli of
  // the three translations would lose their phase differences.
  double re = 0.0, im = 0.0;
  const int first = line.MADOF[drag_at(n - 1)];
  for (int m = 1; m <= 3; ++m) {
    const int q = line.MEQN[drag_at(first + m - 2)];
    // A translation without a positive equation number has no entry in the responses and counts as
    // zero.
    if (q <= 0) continue;
    const double t = line.TRACON[drag_at(9LL * (e - 1) + 3 * (m - 1) + (axis - 1))];
    // Two doubles per equation, one column per frequency: NEQ = 100, c = 2, q = 5 gives 200 + 8 =
    // 208 for the real part and 209 for the imaginary part.
    const std::size_t at = drag_at(2LL * line.NEQ * (c - 1) + 2LL * (q - 1));
    re += t * line.responses[at];
    im += t * line.responses[at + 1];
  }
  return static_cast<float>(std::sqrt(re * re + im * im));
}

void drag_row(int LPRI, int i, float factor) {
  unit_write(LPRI, Line().X(4).I(i, 5).X(13).F(factor, 10, 3).str());
}

void drag_frequency_line(int LPRI, int c, double w) {
  unit_write(LPRI, Line().X(2).A("Frequency no. : ").I(c, 3).A(" (").F(w / kDragTwoPi, 7, 3).A("  Hz.).").str());
}

void drag_lines(int LPRI, std::initializer_list<std::string_view> lines) {
  for (const std::string_view l : lines) unit_write(LPRI, l.empty() ? std::string() : "  " + std::string(l));
}

// The loops stop at the first failing entry, and the node test checks the size of MADOF before
// reading from it, so the order of the conditions matters. The bound MADOF(n) + 2 on MEQN covers
// the three translations that drag_amplitude reads.
bool drag_lists_checked(const DragLine& line, int NEL, int NFRQ, int axis, int LPRI, int& IERR) {
  bool ok = NEL >= 1 && NFRQ >= 0 && axis >= 1 && axis <= 3 && line.nodes.size() >= drag_at(NEL + 1) &&
            line.elements.size() >= drag_at(NEL) && line.IDX.size() >= drag_at(NFRQ) &&
            line.element_arc.size() >= drag_at(2 * NEL);
  for (int k = 0; ok && k < NFRQ; ++k) {
    const int c = line.IDX[drag_at(k)];
    ok = c >= 1 && line.omega.size() >= drag_at(c) && line.responses.size() >= drag_at(2LL * line.NEQ * c) &&
         line.fhat.size() >= drag_at(static_cast<std::int64_t>(c) * NEL);
  }
  for (int i = 0; ok && i < NEL; ++i) {
    const int e = line.elements[drag_at(i)];
    ok = e >= 1 && line.diameter.size() >= drag_at(e) && line.TRACON.size() >= drag_at(9LL * e);
  }
  for (int i = 0; ok && i <= NEL; ++i) {
    const int n = line.nodes[drag_at(i)];
    ok = n >= 1 && line.MADOF.size() >= drag_at(n) && line.MADOF[drag_at(n - 1)] >= 1 &&
         line.MEQN.size() >= drag_at(line.MADOF[drag_at(n - 1)] + 2);
  }
  if (ok) return true;
  IERR = -1;
  ERRRTN("VIVDRG", 7000, LPRI, IERR);
  unit_write(LPRI, "");
  unit_write(LPRI, "  Drag amplification input: response or line lists shorter than the line");
  return false;
}

}  // namespace

void CRCIL(float FHAT, float AD, float& FACTOR, int LPRI, int& IERR) {
  float cd = 0.0F, d1 = 0.0F, d2 = 0.0F;
  int status = 0;
  LINT2(kDragAmplitudes, kDragFrequencies, kDragCoefficients, 7, 7, 15, 0, AD, FHAT, cd, d1, d2,
        LPRI, status);
  // A negative status alone counts as failure; FACTOR then keeps the value the caller gave it.
  if (status < 0) {
    IERR = -1;
    ERRRTN("CRCIL", 7000, LPRI, IERR);
    return;
  }
  // At FHAT 0.35 and AD 0.075 the table gives 1.75, halfway between 1.7 and 1.8, and the factor is
  // 1.75 / 1.33 = 1.316. At AD = 0 the rows start with 1.33, so the factor is 1.
  FACTOR = cd / 1.33F;
}

// IERR must be zero on entry: CRCIL sets it on failure but does not clear it, and the in-line loop
// stops on a nonzero value.
void viv_drag_amplification(const DragLine& line, std::span<const std::int32_t> VIVCTL, KVXCTL& kvx,
                            const std::array<std::string, 6>& units, int IPRDRG, int LPRI, int& IERR) {
  const int NEL = VIVCTL[1], axis = VIVCTL[9], NFRQ = VIVCTL[16], direction = VIVCTL[17];
  if (!drag_lists_checked(line, NEL, NFRQ, axis, LPRI, IERR)) return;
  const std::size_t nel = drag_at(NEL), nf = drag_at(NFRQ);
  std::vector<float> a1, a2, rms1, rms2, method1, method2, inline_factors, mid;
  try {
    a1.assign(nf * nel, 0.0F);
    a2.assign(nf * nel, 0.0F);
    rms1.assign(nel, 0.0F);
    rms2.assign(nel, 0.0F);
    method1.assign(nf * nel, 0.0F);
    method2.assign(nel, 0.0F);
    inline_factors.assign(nf * nel, 0.0F);
    mid.assign(nel, 0.0F);
  } catch (const std::bad_alloc&) {
    IERR = -1;
    ERRRTN("VIVDRG", 7000, LPRI, IERR);
    unit_write_empty(LPRI, 2);
    unit_write(LPRI, Line().X(2).A("Run time error no.: ").I(1, 4).str());
    unit_write(LPRI, "  Error during allocation/deallocation of arrays.");
    unit_write(LPRI, "");
    return;
  }
  // Frequency index fastest: element i's amplitudes at k are a(i * nf + k).
  for (std::size_t k = 0; k < nf; ++k) {
    const int c = line.IDX[k];
    for (std::size_t i = 0; i < nel; ++i) {
      const int e = line.elements[i];
      // Neighbouring elements share a node but project it with their own matrix, so a2 of one
      // element and a1 of the next may differ.
      a1[i * nf + k] = drag_amplitude(line, line.nodes[i], c, e, axis);
      a2[i * nf + k] = drag_amplitude(line, line.nodes[i + 1], c, e, axis);
    }
  }
  for (std::size_t i = 0; i < nel; ++i) {
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t k = 0; k < nf; ++k) {
      s1 += static_cast<double>(a1[i * nf + k]) * a1[i * nf + k];
      s2 += static_cast<double>(a2[i * nf + k]) * a2[i * nf + k];
    }
    // A harmonic of amplitude a has mean square a * a / 2, and the frequencies add up as squares.
    // Amplitudes 0.3 and 0.4 give sqrt(0.5 * 0.25) = 0.354.
    rms1[i] = static_cast<float>(std::sqrt(0.5 * s1));
    rms2[i] = static_cast<float>(std::sqrt(0.5 * s2));
    mid[i] = 0.5F * (line.element_arc[2 * i] + line.element_arc[2 * i + 1]);
  }
  if (direction != 1 && direction != 2) return;
  // Diameters are stored by element number, the amplitudes by position i.
  const auto diameter = [&](std::size_t i) { return line.diameter[drag_at(line.elements[i] - 1)]; };
  const auto ratio = [&](std::size_t i, std::size_t k) {
    return 0.5 * (a1[i * nf + k] + a2[i * nf + k]) / diameter(i);
  };
  if (direction == 1) {
    for (std::size_t i = 0; i < nel; ++i) {
      const double ad = 0.5 * (rms1[i] + rms2[i]) / diameter(i);
      // With an RMS ratio of 0.5 the power term is 1 and method 2 gives 2.043; method 1 at A/D =
      // 0.5 gives 2.05. Method 1 is stored with the position fastest, the reverse of a1 and a2, so
      // that one frequency is a contiguous run for the print.
      method2[i] = static_cast<float>(1.0 + 1.043 * std::pow(2.0 * ad, 0.65));
      for (std::size_t k = 0; k < nf; ++k) method1[k * nel + i] = static_cast<float>(1.0 + 2.1 * ratio(i, k));
    }
  } else {
    for (std::size_t k = 0; k < nf; ++k) {
      const int c = line.IDX[k];
      for (std::size_t i = 0; i < nel; ++i) {
        // f-hat is stored by response column c, the factors by the running index k, so the two
        // offsets differ when IDX skips columns.
        const float fh = line.fhat[drag_at(static_cast<std::int64_t>(c - 1) * NEL) + i];
        CRCIL(fh, static_cast<float>(ratio(i, k)), inline_factors[k * nel + i], LPRI, IERR);
        if (IERR != 0) {
          IERR = -1;
          ERRRTN("VIVDRG", 7000, LPRI, IERR);
          return;
        }
      }
    }
  }

  if (IPRDRG == 1) {
    const auto rows = [&](const std::vector<float>& f, std::size_t k) {
      for (std::size_t i = 0; i < nel; ++i) drag_row(LPRI, static_cast<int>(i + 1), f[k * nel + i]);
    };
    unit_write_empty(LPRI, 2);
    if (direction == 1) {
      drag_lines(LPRI, {"DRAG AMPLIFICATION FACTOR.", "--------------------------",
                        "The drag amplification is calculated by two", "different methods :", "",
                        "Method 1 : Cd_viv / Cd0  = 1.0 + 2.1 * A/D",
                        "Method 2 : Cd_viv / Cd0  = 1.0 + 1.043 * ( 2.0 * A_rms/D ) ** 0.65",
                        "Results from the calculations are given below. "});
      for (std::size_t k = 0; k < nf; ++k) {
        const int c = line.IDX[k];
        drag_lines(LPRI, {"", "Results, method 1."});
        drag_frequency_line(LPRI, c, line.omega[drag_at(c - 1)]);
        drag_lines(LPRI, {"Element number      Drag ampl. factor"});
        rows(method1, k);
      }
      unit_write_empty(LPRI, 2);
      drag_lines(LPRI, {"Results, method 2.", "Element number      Drag ampl. factor"});
      rows(method2, 0);
    } else {
      drag_lines(LPRI, {"DRAG AMPLIFICATION FACTOR.", "--------------------------",
                        "The drag amplification is found by linear",
                        "interpolation in measured data (Dezevev, 2006).",
                        "The data were recorded for cylinders oscillating",
                        "in-line with the current flow.", "",
                        "Results from the calculations are given below. "});
      for (std::size_t k = 0; k < nf; ++k) {
        const int c = line.IDX[k];
        drag_lines(LPRI, {"", "Results, in-line drag amplification factors."});
        drag_frequency_line(LPRI, c, line.omega[drag_at(c - 1)]);
        drag_lines(LPRI, {"Element number      Drag ampl. factor"});
        rows(inline_factors, k);
      }
    }
  }

  const std::string xlabel = "Arc length (" + trim_trailing(units[1]) + ")";
  // Writes one curve of NEL values against the element mid-points. The local status leaves IERR
  // untouched on success, and the result lets the frequency loop stop at the first failed block.
  const auto block = [&](std::span<const float> y, std::string_view name, std::string_view legends) {
    int status = 0;
    kvx_prkvx(kvx, std::span<const float>(mid), y, NEL, std::nullopt, 1, name, xlabel, "(-)",
              legends, "SWITCHXY", LPRI, status);
    if (status == 0) return true;
    IERR = -1;
    ERRRTN("VIVDRG", 7000, LPRI, IERR);
    return false;
  };
  if (direction == 1) {
    // Method 1 factors go to the print alone; the curve holds method 2.
    block(method2, "Drag amplification factor", "'Arclen' 'Daf2'");
    return;
  }
  for (std::size_t k = 0; k < nf; ++k) {
    const int c = line.IDX[k];
    std::string name = Line()
                           .A("Drag amplification factor for freq.")
                           .I(c, 3)
                           .A(" (")
                           .F(line.omega[drag_at(c - 1)] / kDragTwoPi, 7, 3)
                           .A(" Hz).")
                           .str();
    // Brings the title to a fixed 70 characters: its fields add up to 35 + 3 + 2 + 7 + 5 = 52, and
    // 18 blanks follow.
    name.resize(70, ' ');
    if (!block(std::span<const float>(inline_factors).subspan(k * nel, nel), name, "'Arclen' 'Daf_IL'")) return;
  }
}

void VIVDRG(VivAnalysis& run, int& IERR) {
  // The line built here holds spans, not copies, so the arrays behind them must stay in place
  // until the calculation returns.
  const ArrayViews a(run.IWA);
  DragLine line;
  line.responses = run.responses;
  line.NEQ = run.NEQ;
  line.diameter = run.diameter;
  line.MADOF = a.ints(20);
  line.MEQN = a.ints(24);
  line.nodes = run.nodes;
  line.elements = run.elements;
  line.TRACON = a.dbls(86);
  line.omega = run.omega;
  line.IDX = run.IDX;
  line.element_arc = run.element_arc;
  line.fhat = run.fhat;
  viv_drag_amplification(line, run.VIVCTL, run.kvx, run.units, run.table.result_print.IPRDRG,
                         run.lpri, IERR);
}

}  // namespace tendra
