/*
 * Turns the complex VIV response of a line into axial strain and curvatures at the ends of its
 * beam elements, and writes the curvature amplitudes as plot blocks. For each frequency and
 * element, CRVTRE gathers the nodal displacements and CLCCRV rotates them to local axes and
 * applies the shape function derivatives; on request PLTCRV then plots the filled array. All steps
 * rely on one layout of 12 doubles per block with stride NEL. RESP and OMEGA are addressed through
 * IDX, but CURV by the running frequency number k. A failure sets IERR to -1, and each level adds
 * its own ERRRTN entry.
 */
#include "viv_module/fatigue/curvature.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "database/array_views.h"
#include "fem/kernels/element_helpers.h"
#include "linalg/kernels.h"
#include "viv_module/fatigue/fatigue_steps.h"

namespace tendra {

namespace {

constexpr int kCurvatureChunk = 20;

// Drops the trailing blanks of a padded unit name, "m   " giving "m"; an all-blank name gives an
// empty view. The result points into name, which must outlive it.
std::string_view curvature_unit(const std::string& name) {
  const std::size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? std::string_view() : std::string_view(name).substr(0, end + 1);
}

std::string curvature_label(std::initializer_list<std::string_view> pieces) {
  std::string s = " ";
  for (const std::string_view p : pieces) s += p;
  // Pads or cuts the label to exactly 70 characters, the leading blank included.
  s.resize(70, ' ');
  return s;
}

// The rows 2i - 1, 2i (ends 1 and 2 of position i) and columns k of one
// curvature component (offset 2 d2v/dx2, 4 d2w/dx2) as moduli, written in
// chunks of 20 frequencies.
bool curvature_blocks(std::span<const double> CURV, std::span<const double> OMEGA,
                      std::span<const std::int32_t> IDX, std::span<const float> SEND, KVXCTL& kvx,
                      int NEL, int NFRQ, std::size_t offset, std::string_view name,
                      const std::string& xlabel, const std::string& ylabel, std::vector<float>& y,
                      int lpri, int& IERR) {
  // y is stored by columns, one per frequency, with both ends of each element as neighbouring
  // rows. With NEL 3, the second frequency and the third element read the block at 12 (3 + 2) = 60
  // and fill y[10] and y[11]. The caller must supply y with rows x NFRQ values.
  const std::size_t rows = 2 * static_cast<std::size_t>(NEL);
  for (std::size_t k = 0; k < static_cast<std::size_t>(NFRQ); ++k) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(NEL); ++i) {
      const std::size_t b = 12 * (k * static_cast<std::size_t>(NEL) + i) + offset;
      y[k * rows + 2 * i] = static_cast<float>(std::hypot(CURV[b], CURV[b + 1]));
      y[k * rows + 2 * i + 1] = static_cast<float>(std::hypot(CURV[b + 6], CURV[b + 7]));
    }
  }
  for (int first = 1; first <= NFRQ; first += kCurvatureChunk) {
    // The last chunk takes what is left: 45 frequencies give blocks of 20, 20 and 5 columns.
    const int ncol = std::min(kCurvatureChunk, NFRQ - first + 1);
    std::string legends = "'Arclen'";
    for (int k = first; k < first + ncol; ++k) {
      // IDX holds one-based frequency numbers, so the legend names the response frequency behind
      // column k, converted from rad/s to Hz.
      const double w = OMEGA[static_cast<std::size_t>(IDX[static_cast<std::size_t>(k - 1)] - 1)];
      legends += Line().A(" '").F(w / 6.283185307179586, 7, 3).A(" Hz'").str();
    }
    // Only pads, never cuts: a full chunk needs 8 + 20 x 13 = 268 characters and keeps them all.
    if (legends.size() < 256) legends.resize(256, ' ');
    int ierr = 0;
    kvx_prkvx(kvx, SEND.first(rows),
              std::span<const float>(y).subspan(static_cast<std::size_t>(first - 1) * rows),
              static_cast<int>(rows), std::nullopt, ncol, name, xlabel, ylabel, legends, "SWITCHXY",
              lpri, ierr);
    if (ierr != 0) {
      IERR = -1;
      ERRRTN("PLTFAT", 7000, lpri, IERR);
      return false;
    }
  }
  return true;
}

}  // namespace

void CRVTRE(std::span<double> CURV, KVXCTL& kvx, int NFRQ, std::span<const double> RESP,
            std::span<const double> OMEGA, int NEQ, int NEL, int NNODE, const CurvatureModel& m,
            std::span<const std::int32_t> IDX, std::span<const std::int32_t> DIMS,
            std::span<const std::string, 6> units, int IPRCRV, std::span<const float> SEND,
            int lpri, int& IERR) {
  const std::size_t clear =
      std::min<std::size_t>(CURV.size(), static_cast<std::size_t>(std::max(DIMS[13], 0)));
  // The zeros matter, because elements that are skipped below are never written.
  std::fill_n(CURV.begin(), clear, 0.0);
  // The element's twelve complex displacements.
  std::array<double, 24> u{};
  const int code = m.KEYPAR[6];
  // Codes 3 and 6 count per node and are doubled; 12 already counts the element. Other codes give
  // 0: no displacement is gathered, and BE_FUNC in CLCCRV decides on the case.
  const int NDOF = code == 12 ? 12 : (code == 3 || code == 6 ? 2 * code : 0);
  const int nidats = m.KEYPAR[1], nredat = m.KEYPAR[5];
  const std::size_t neq = static_cast<std::size_t>(std::max(NEQ, 0));
  for (int k = 1; k <= NFRQ; ++k) {
    const std::size_t column = static_cast<std::size_t>(IDX[static_cast<std::size_t>(k - 1)] - 1);
    // Each column takes 2 NEQ doubles: with NEQ 100, response column 3 starts at 400.
    const std::span<const double> r = RESP.subspan(2 * neq * column, 2 * neq);
    // The positions run to NNODE - 1 but the blocks are spaced by NEL, so NNODE - 1 must not
    // exceed NEL, or a block would run into the next frequency.
    for (int iel = 1; iel <= NNODE - 1; ++iel) {
      const int e = m.elements[static_cast<std::size_t>(iel - 1)];
      const int seg = m.IASNC[static_cast<std::size_t>(e - 1)];
      // The segment number is tested first, since an element without a segment would index ISEGD
      // below its start.
      if (seg < 1 || m.ISEGD[static_cast<std::size_t>(nidats) * (seg - 1)] != 2) continue;
      u.fill(0.0);
      const int n1 = m.first_nodes[static_cast<std::size_t>(iel - 1)];
      std::size_t v = 0;
      for (const int node : {n1, n1 + 1}) {
        const int p = m.MADOF[static_cast<std::size_t>(node - 1)];
        // v advances in the loop header, so a suppressed freedom that is skipped still keeps its
        // place and the zero from the fill above. Later components are not shifted.
        for (int d = 0; d < NDOF / 2; ++d, v += 2) {
          const int eq = m.MEQN[static_cast<std::size_t>(p - 1 + d)];
          if (eq <= 0) continue;
          u[v] = r[2 * static_cast<std::size_t>(eq - 1)];
          u[v + 1] = r[2 * static_cast<std::size_t>(eq - 1) + 1];
        }
      }
      const std::span<const double> rec =
          m.RAELDA.subspan(static_cast<std::size_t>(nredat) * (e - 1), nredat);
      const std::size_t block = 12 * (static_cast<std::size_t>(k - 1) * NEL + iel - 1);
      CLCCRV(CURV.subspan(block, 12), m.TRANS.subspan(9 * static_cast<std::size_t>(e - 1), 9),
             std::span<const double>(u).first(2 * static_cast<std::size_t>(NDOF)), rec[0], NDOF,
             lpri, IERR);
      if (IERR != 0) {
        IERR = -1;
        ERRRTN("CRVTRE", 7000, lpri, IERR);
        return;
      }
    }
  }
  if (IPRCRV != 1) return;
  PLTCRV(CURV, OMEGA, IDX, SEND, kvx, DIMS, units, lpri, IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("CRVTRE", 7000, lpri, IERR);
  }
}

void CLCCRV(std::span<double> CURV, std::span<const double> T, std::span<const double> U, double L,
            int NDOF, int lpri, int& IERR) {
  // Real and imaginary displacements, each turned into local axes group by
  // group; rows of the shape functions of both ends.
  std::array<double, 16> re{}, im{};
  std::array<std::array<double, 16>, 10> rows{};
  // Limits the count to the 16 places of the local arrays; BE_FUNC still receives NDOF itself and
  // can refuse it.
  const std::size_t n = static_cast<std::size_t>(std::clamp(NDOF, 0, 16));
  for (std::size_t i = 0; i < n && 2 * i + 1 < U.size(); ++i) {
    re[i] = U[2 * i];
    im[i] = U[2 * i + 1];
  }
  for (std::size_t g = 0; g + 3 <= n; g += 3) {
    for (auto* v : {&re, &im}) {
      std::array<double, 3> local{};
      for (std::size_t a = 0; a < 3; ++a) {
        // Translations and rotations turn in the same way, three components at a time. The product
        // goes to a separate array, since writing into v directly would overwrite components that
        // the next rows still need.
        for (std::size_t b = 0; b < 3; ++b) local[a] += T[a + 3 * b] * (*v)[g + b];
      }
      std::copy(local.begin(), local.end(), v->begin() + static_cast<std::ptrdiff_t>(g));
    }
  }
  for (int end = 0; end < 2; ++end) {
    int ierr = 0;
    BE_FUNC(lpri, NDOF, 33, static_cast<double>(end), L, rows[0], rows[1], rows[2], rows[3],
            rows[4], rows[5], rows[6], rows[7], rows[8], rows[9], 0.0, ierr);
    if (ierr != 0) {
      IERR = -1;
      ERRRTN("CLCCRV", 7000, lpri, IERR);
      return;
    }
    // du/dx, d2v/dx2 and d2w/dx2: rows 4, 7 and 8.
    const int which[3] = {3, 6, 7};
    for (int q = 0; q < 3; ++q) {
      const std::span<const double> row(rows[static_cast<std::size_t>(which[q])].data(), n);
      // End 2 starts at 6 and each quantity takes a pair: d2w/dx2 at end 2 lands in places 10 and
      // 11.
      const std::size_t at = static_cast<std::size_t>(6 * end + 2 * q);
      // One row times one column, the sum of shape function derivative times displacement. Real
      // and imaginary parts go through the same real row separately.
      MPRDAB(row, std::span<const double>(re.data(), n), CURV.subspan(at, 1), 1, NDOF, 1, 0);
      MPRDAB(row, std::span<const double>(im.data(), n), CURV.subspan(at + 1, 1), 1, NDOF, 1, 0);
    }
  }
}

void PLTCRV(std::span<const double> CURV, std::span<const double> OMEGA,
            std::span<const std::int32_t> IDX, std::span<const float> SEND, KVXCTL& kvx,
            std::span<const std::int32_t> DIMS, std::span<const std::string, 6> units, int lpri,
            int& IERR) {
  const int NEL = DIMS[1], NFRQ = DIMS[16];
  // With nothing to plot it returns without touching IERR.
  if (NEL < 1 || NFRQ < 1) return;
  const std::string_view length = curvature_unit(units[1]);
  const std::string xlabel = curvature_label({"Arc length (", length, ")"});
  std::vector<float> y(2 * static_cast<std::size_t>(NEL) * static_cast<std::size_t>(NFRQ));
  // Bending in the local x-y plane, d2v/dx2, turns about the z axis, hence the title for offset 2;
  // offset 4 is the reverse case. If this block fails, the second is not attempted.
  if (!curvature_blocks(CURV, OMEGA, IDX, SEND, kvx, NEL, NFRQ, 2, "Z-axis curvature", xlabel,
                        curvature_label({"(1/", length, ")"}), y, lpri, IERR)) {
    return;
  }
  // Overwrites y, which both plots share. The return value is not needed, as a failure is already
  // in IERR.
  curvature_blocks(CURV, OMEGA, IDX, SEND, kvx, NEL, NFRQ, 4, "Y-axis curvature", xlabel,
                   curvature_label({"( 1/", length, ")"}), y, lpri, IERR);
}

}  // namespace tendra
