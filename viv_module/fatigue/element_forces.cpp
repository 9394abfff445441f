/*
 * Gives the complex axial force and two bending moments at both ends of the elements for each
 * frequency, by one of two routes. ELFCRV multiplies strains and curvatures by constant section
 * stiffnesses; element_forces_by_stiffness multiplies stiffness rows by nodal displacements, with
 * ELFSTF working per element. Both store through store_end_forces, so FORCES and AMP have one
 * layout, which print_element_forces relies on. ELFCRV also fills the blocks from which time
 * series are made.
 */
#include "viv_module/fatigue/element_forces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/kernels/block_transforms.h"
#include "fem/time_step_contributions.h"

namespace tendra {

namespace {

// Stores the three complex end values (axial, about y, about z) of end
// `end` (0, 1) of element e at frequency k and their moduli.
void store_end_forces(int e, int k, int end, int NEL, int NFRQ, const std::array<double, 6>& v,
                      std::span<double> FORCES, std::span<double> AMP) {
  // Results are addressed by element number, so e must stay within 1 to NEL or it runs into the
  // next frequency's records.
  const std::size_t pos = static_cast<std::size_t>(k - 1) * NEL + static_cast<std::size_t>(e - 1);
  const std::size_t rec = 24 * pos + 12 * static_cast<std::size_t>(end);
  // Offsets in an end record of six (real, imaginary) pairs: pair 1 is axial, pairs 5 and 6 are
  // the moments, and pairs 2 to 4 are left untouched. For e = 2, k = 1, end = 1 the record starts
  // at 24 + 12 = 36 and the y moment sits at 44 and 45.
  const std::size_t pairs[3] = {0, 8, 10};
  // AMP holds end 1 for the whole set of frequencies before end 2. With NEL = 10 and NFRQ = 2, end
  // 2 of e = 2 at k = 1 starts at 3 + 60 = 63.
  const std::size_t amp = 3 * pos + static_cast<std::size_t>(end) * 3 * NEL * NFRQ;
  for (std::size_t q = 0; q < 3; ++q) {
    FORCES[rec + pairs[q]] = v[2 * q];
    FORCES[rec + pairs[q] + 1] = v[2 * q + 1];
    AMP[amp + q] = std::hypot(v[2 * q], v[2 * q + 1]);
  }
}

void stiffness_failure(std::string_view name, int label, int status, int lpri, int& IERR,
                       std::string_view what) {
  IERR = status;
  ERRRTN(name, label, lpri, IERR);
  unit_write_empty(lpri, 2);
  unit_write(lpri, "  ERROR: ");
  unit_write(lpri, std::string("  ") + std::string(what));
  unit_write(lpri, "");
}

}  // namespace

void print_element_forces(std::span<const double> AMP, std::span<const std::int32_t> DIMS,
                          std::span<const std::int32_t> ELEMENTS, std::span<const std::int32_t> IDX,
                          std::span<const double> OMEGA, int lpri) {
  const int NEL = DIMS[1], NFRQ = DIMS[16];
  const std::string rule = "  " + std::string(77, '-');
  for (int k = 1; k <= NFRQ; ++k) {
    // AMP is ordered by the running index k, OMEGA by the column number c that IDX gives.
    const int c = IDX[static_cast<std::size_t>(k - 1)];
    unit_write_empty(lpri, 2);
    unit_write(lpri, Line()
                         .X(2)
                         .A("Local element forces for frequency no. :")
                         .I(c, 4)
                         .A(" (")
                         .F(OMEGA[static_cast<std::size_t>(c - 1)] / 6.283185307179586, 7, 3)
                         .A(" Hz)")
                         .str());
    unit_write(lpri, rule);
    unit_write(lpri,
               "  Element      Axial force             Bending - y       "
               "      Bending - z      ");
    unit_write(lpri,
               "  number          (F)                    (FL)           "
               "         (FL)          ");
    unit_write(lpri,
               "    (-)    End 1       End 2       End 1       End 2   "
               "    End 1       End 2  ");
    unit_write(lpri, rule);
    for (int i = 1; i <= NEL; ++i) {
      const int e = ELEMENTS[static_cast<std::size_t>(i - 1)];
      const std::size_t a1 = 3 * (static_cast<std::size_t>(k - 1) * NEL + e - 1);
      const std::size_t a2 = a1 + 3 * static_cast<std::size_t>(NEL) * NFRQ;
      Line l;
      l.X(2).I(e, 4).X(3);
      const double v[6] = {AMP[a1], AMP[a2], AMP[a1 + 1], AMP[a2 + 1], AMP[a1 + 2], AMP[a2 + 2]};
      for (int q = 0; q < 6; ++q) {
        if (q > 0) l.X(2);
        l.E(v[q], 10, 4);
      }
      unit_write(lpri, l.str());
    }
  }
}

void ELFCRV(std::span<double> AMP, std::span<double> FORCES, std::span<double> SERIES,
            std::span<const double> CURV, std::span<const std::int32_t> DIMS,
            std::span<const std::int32_t> ELEMENTS, std::span<const std::int32_t> IDX,
            std::span<const double> OMEGA, const CrossSections& sections, int IPRELF, int lpri,
            int& IERR) {
  const int NEL = DIMS[1], NFRQ = DIMS[16];
  const std::size_t block =
      4 * static_cast<std::size_t>(std::max(NEL, 0)) * static_cast<std::size_t>(std::max(NFRQ, 0));
  // Cleared first, so an element number that is absent from ELEMENTS reads as zero in the series.
  std::fill_n(SERIES.begin(), std::min(SERIES.size(), 3 * block), 0.0);
  for (int k = 1; k <= NFRQ; ++k) {
    for (int i = 1; i <= NEL; ++i) {
      const int e = ELEMENTS[static_cast<std::size_t>(i - 1)];
      const int seg = sections.IASNC[static_cast<std::size_t>(e - 1)];
      const std::span<const std::int32_t> rec = sections.ISEGD.subspan(
          static_cast<std::size_t>(sections.NIDATS) * (seg - 1), sections.NIDATS);
      // A moment-curvature table (word 6 above 1) has no EI after EA either:
      // its first curvature would be taken for it.
      if (rec[6] != 0 || rec[5] > 1) {
        return stiffness_failure("ELFCRV   ", 7150, -3, lpri, IERR, "Varying bending stiffness ");
      }
      // The products below rely on a single EA and EI per segment. Status -2 here and -3 above let
      // the caller tell axial from bending stiffness.
      if (rec[3] != 1) {
        return stiffness_failure("ELFCRV   ", 7100, -2, lpri, IERR, "Varying axial stiffness ");
      }
      const std::size_t p =
          static_cast<std::size_t>(sections.MPCRS[static_cast<std::size_t>(seg - 1)] - 1);
      const double EA = sections.CRSDAT[p], EI = sections.CRSDAT[p + 1];
      // Curvatures are read by position i, but the results are stored by element number e.
      const std::span<const double> c =
          CURV.subspan(12 * (static_cast<std::size_t>(k - 1) * NEL + i - 1), 12);
      const std::size_t at =
          static_cast<std::size_t>(k - 1) * NEL + static_cast<std::size_t>(e - 1);
      for (int end = 0; end < 2; ++end) {
        const std::size_t o = 6 * static_cast<std::size_t>(end);
        // A uniform curvature gives opposite moments at the two ends: with EI = 200 and curvature
        // 0.01 at both, end 1 gets -2 and end 2 gets +2. The axial term takes no sign. The input
        // has the pair for the z moment ahead of the one for y, hence c[o + 4] before c[o + 2].
        const double sign = end == 0 ? -1.0 : 1.0;
        const std::array<double, 6> v = {EA * c[o],
                                         EA * c[o + 1],
                                         sign * EI * c[o + 4],
                                         sign * EI * c[o + 5],
                                         sign * EI * c[o + 2],
                                         sign * EI * c[o + 3]};
        store_end_forces(e, k, end, NEL, NFRQ, v, FORCES, AMP);
        // The series keep a force in the axial channel but bare curvature, without EI, in the two
        // bending channels.
        const std::array<double, 6> series = {
            v[0], v[1], sign * c[o + 4], sign * c[o + 5], sign * c[o + 2], sign * c[o + 3]};
        for (std::size_t b = 0; b < 3; ++b) {
          // With NEL = 10 and NFRQ = 2 a block has 80 values; e = 3 at k = 2 has at = 12, so its
          // end 2 in block b = 1 starts at 80 + 48 + 2 = 130.
          SERIES[b * block + 4 * at + 2 * static_cast<std::size_t>(end)] = series[2 * b];
          SERIES[b * block + 4 * at + 2 * static_cast<std::size_t>(end) + 1] = series[2 * b + 1];
        }
      }
    }
  }
  if (IPRELF == 1) print_element_forces(AMP, DIMS, ELEMENTS, IDX, OMEGA, lpri);
}

void TRASQM(std::span<double> A, int N) {
  const std::size_t n = static_cast<std::size_t>(std::max(N, 0));
  // Visits each pair above the diagonal once; running i over the full column would swap the pairs
  // back.
  for (std::size_t j = 1; j < n; ++j) {
    for (std::size_t i = 0; i < j; ++i) std::swap(A[i + n * j], A[j + n * i]);
  }
}

double DOTV12(std::span<const double> X, std::span<const double> Y, int N) {
  // Rounds N down to a multiple of 3 within 0 to 12: 6 stays 6, 8 becomes 6 and 15 becomes 12. X
  // and Y must hold that many values.
  const std::size_t n = 3 * static_cast<std::size_t>(std::clamp(N / 3, 0, 4));
  double s = 0.0;
  for (std::size_t i = 0; i < n; ++i) s += X[i] * Y[i];
  return s;
}

void FIXMOM(std::span<double> EMOM, int NELEM, const ElementForceModel& m, int lpri, int& IERR) {
  for (int e = 1; e <= NELEM; ++e) {
    const int seg = m.IASNC[static_cast<std::size_t>(e - 1)];
    if (seg < 1) continue;  // connectors carry no distributed load
    const int kind = m.ISEGD[static_cast<std::size_t>(m.NIDATS) * (seg - 1)];
    if (kind == 1) {
      IERR = -1;
      ERRRTN("FIXMOM", 7000, lpri, IERR);
      unit_write_empty(lpri, 2);
      unit_write(lpri, "   ** Cable elements are not allowed ! **");
      return;
    }
    if (kind != 2) continue;
    const std::size_t p = static_cast<std::size_t>(m.MPMNPC[static_cast<std::size_t>(e - 1)] - 1);
    const int n1 = m.MNPC[p], n2 = m.MNPC[p + 1];
    const std::span<const double, 3> x1(m.XYZ.subspan(3 * static_cast<std::size_t>(n1 - 1), 3));
    const std::span<const double, 3> x2(m.XYZ.subspan(3 * static_cast<std::size_t>(n2 - 1), 3));
    const std::span<const double> rec =
        m.RAELDA.subspan(static_cast<std::size_t>(m.NREDAT) * (e - 1), m.NREDAT);
    const std::span<const float> hyd =
        m.RSEGD.subspan(static_cast<std::size_t>(m.NRDATS) * (seg - 1), m.NRDATS);
    ElementLoadInput l;
    l.kind = kElementBeam;
    l.T = m.TRANS.subspan(9 * static_cast<std::size_t>(e - 1), 9);
    l.length = rec[0];
    l.weight = hyd[21];
    l.buoyancy = hyd[22];
    constexpr double level = 0.0;
    int ierr = 0;
    // Full submersion without calling WETFRC: node 2 deeper than two element lengths leaves node 1
    // at least one length below the surface. With length 10, z = -25 passes since -20 > -25, while
    // z = -15 goes to WETFRC.
    if (level - 2.0 * VECLEN(x1, x2) > x2[2]) {
      l.gravity = {2, 1.0F, 1.0F};
    } else {
      WETFRC(x1, x2, level, l.gravity.fraction1, l.gravity.fraction2, l.gravity.state, lpri, ierr);
    }
    // The wetting state is shared by both loads, so this copy has to follow the two branches that
    // set it.
    l.hydro = l.gravity;
    std::array<double, 12> g{}, h{};
    if (ierr == 0) {
      ELCO12(1, 0, l, 1, 0, EMOM.subspan(6 * static_cast<std::size_t>(e - 1), 6), g, h, lpri, ierr);
    }
    if (ierr != 0) {
      IERR = -1;
      ERRRTN("FIXMOM", 7020, lpri, IERR);
      return;
    }
  }
}

void ELFSTF(int e, int k, std::span<const double> RESP, std::span<const double> TK,
            std::span<const double> EMOM, int NDOF, int NEL, int NFRQ, const ElementForceModel& m,
            std::span<double> FORCES, std::span<double> AMP) {
  // Real parts in the first half, imaginary parts in the second.
  std::array<double, 24> u{};
  const std::size_t p = static_cast<std::size_t>(m.MPMNPC[static_cast<std::size_t>(e - 1)] - 1);
  const int per = NDOF / 2;
  // Runs on over both nodes: with NDOF = 6, node 2 fills u[3] to u[5], so u lines up with the NDOF
  // values of a stiffness row.
  std::size_t d = 0;
  for (const int node : {m.MNPC[p], m.MNPC[p + 1]}) {
    const int first = m.MADOF[static_cast<std::size_t>(node - 1)];
    for (int i = 0; i < per; ++i, ++d) {
      const int eq = m.MEQN[static_cast<std::size_t>(first - 1 + i)];
      // A degree of freedom without an equation keeps the zero displacement from the
      // initialisation.
      if (eq <= 0) continue;
      u[d] = RESP[2 * static_cast<std::size_t>(eq - 1)];
      u[12 + d] = RESP[2 * static_cast<std::size_t>(eq - 1) + 1];
    }
  }
  const std::span<const double> re(u.data(), 12), im(u.data() + 12, 12);
  const auto row = [&](int j) {
    return TK.subspan(static_cast<std::size_t>(j - 1) * NDOF, static_cast<std::size_t>(NDOF));
  };
  for (int end = 0; end < 2; ++end) {
    const int o = end * per;
    // Row o + 1 gives the axial force of the end, rows o + 5 and o + 6 its moments: for NDOF = 12,
    // end 2 uses rows 7, 11 and 12. With three freedoms per node the moments stay zero.
    std::array<double, 6> v{DOTV12(row(o + 1), re, NDOF), DOTV12(row(o + 1), im, NDOF)};
    if (per == 6) {
      // EMOM is a static moment without an imaginary part, so it comes off the real part alone.
      // The values element_forces_by_stiffness passes are zero.
      v[2] = DOTV12(row(o + 5), re, NDOF) - EMOM[static_cast<std::size_t>(3 * end + 1)];
      v[3] = DOTV12(row(o + 5), im, NDOF);
      v[4] = DOTV12(row(o + 6), re, NDOF) - EMOM[static_cast<std::size_t>(3 * end + 2)];
      v[5] = DOTV12(row(o + 6), im, NDOF);
    }
    store_end_forces(e, k, end, NEL, NFRQ, v, FORCES, AMP);
  }
}

void element_forces_by_stiffness(std::span<double> AMP, std::span<double> FORCES,
                                 std::span<const double> RESPONSES, int NEQ,
                                 std::span<const double> SKGLOB, int NELEM, int DOFCODE,
                                 std::span<const std::int32_t> DIMS,
                                 std::span<const std::int32_t> ELEMENTS,
                                 std::span<const std::int32_t> IDX, std::span<const double> OMEGA,
                                 const ElementForceModel& m, int IPRELF, int lpri, int& IERR) {
  const int NDOF = DOFCODE == 3 ? 6 : 12;
  const std::size_t nd = static_cast<std::size_t>(NDOF);
  const std::size_t nelem = static_cast<std::size_t>(std::max(NELEM, 0));
  std::vector<double> tk(nd * nd * nelem, 0.0), emom(6 * nelem, 0.0);
  for (std::size_t e = 0; e < nelem; ++e) {
    const std::span<double> k(tk.data() + e * nd * nd, nd * nd);
    // The formation keeps 12 values per dof code and element.
    const std::size_t stride = 12 * static_cast<std::size_t>(std::max(DOFCODE, 1));
    // Works on a copy, since the rotation below overwrites it. The stride is 36 for DOFCODE 3 (6 x
    // 6) and 144 for DOFCODE 12 (12 x 12).
    std::copy_n(SKGLOB.begin() + static_cast<std::ptrdiff_t>(e * stride), nd * nd, k.begin());
    const std::span<const double> T = m.TRANS.subspan(9 * e, 9);
    // Rotates the force side alone: the displacements stay in global axes, as RESPONSES has them,
    // and the product comes out as local forces. The matrix is then in general no longer
    // symmetric, so TRASQM has to follow to lay its rows out contiguously for ELFSTF.
    for (std::size_t c = 0; c < nd; ++c) {
      const std::span<double> col = k.subspan(c * nd, nd);
      if (NDOF == 12) {
        TVEC12(col, T);
      } else {
        TRAN33(std::span<double, 6>(col.first(6)), std::span<const double, 9>(T.first(9)));
      }
    }
    TRASQM(k, NDOF);
  }
  FIXMOM(emom, NELEM, m, lpri, IERR);
  // FIXMOM does not clear IERR, so a nonzero value on entry would end the calculation here.
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("VIVELF", 7000, lpri, IERR);
    return;
  }
  // A response amplitude carries no weight or buoyancy: the fixed-end
  // moments of the static load belong to the static element forces, and
  // taken off an amplitude they would offset its moments by w Le^2 / 12.
  // FIXMOM still refuses the cables.
  std::fill(emom.begin(), emom.end(), 0.0);
  const int NEL = DIMS[1], NFRQ = DIMS[16];
  const std::size_t neq2 = 2 * static_cast<std::size_t>(std::max(NEQ, 0));
  for (int k = 1; k <= NFRQ; ++k) {
    const std::size_t c = static_cast<std::size_t>(IDX[static_cast<std::size_t>(k - 1)] - 1);
    for (int i = 1; i <= NEL; ++i) {
      const int e = ELEMENTS[static_cast<std::size_t>(i - 1)];
      const std::size_t at = static_cast<std::size_t>(e - 1);
      ELFSTF(e, k, RESPONSES.subspan(c * neq2, neq2),
             std::span<const double>(tk).subspan(at * nd * nd, nd * nd),
             std::span<const double>(emom).subspan(6 * at, 6), NDOF, NEL, NFRQ, m, FORCES, AMP);
    }
  }
  if (IPRELF == 1) print_element_forces(AMP, DIMS, ELEMENTS, IDX, OMEGA, lpri);
}

}  // namespace tendra
