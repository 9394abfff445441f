#include "static_module/output/moskel_result_file.h"

#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "seafloor/seafloor_geometry.h"

namespace tendra {

namespace {

void put(int unit, const Line& ln) {
  unit_write(unit, ln.str());
}

double single(double x) {
  return static_cast<double>(static_cast<float>(x));
}

// Placed array N of the work array as `count` words from word `pos`.
std::span<const std::int32_t> words_at(std::span<const std::int32_t> IWA, int N, int pos) {
  if (pos < 1) return {};
  const int count = std::max(DMSINF(IWA, N, 1), 0);
  return IWA.subspan(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count));
}

std::span<const float> reals_at(std::span<const std::int32_t> IWA, int N, int pos) {
  const std::span<const std::int32_t> w = words_at(IWA, N, pos);
  return {reinterpret_cast<const float*>(w.data()), w.size()};
}

}  // namespace

void open_moskel_file(int print_unit, int& IERR) {
  const int lun = INSPAR(61);
  const std::string name = moskel_file_name(unit_file_name(print_unit));
  UnitOpen how;
  how.status = kOpenUnknown;
  if (unit_open(lun, name, how) != 0) {
    put(print_unit, Line().A("ERROR OPENING FILE UNIT").I(lun, 4).A(" ftn63"));
    IERR = -18;
    return;
  }
  IERR = 0;
  unit_write_empty(print_unit, 3);
  put(print_unit, Line().X(3).A("Additional result file opened for Moskel").A(" post-processing"));
  put(print_unit, Line().X(3).A("Key results:"));
  put(print_unit, Line().X(3).A(name));
  unit_write_empty(print_unit, 2);
}

void ENRICO(int ISTEP, int NIDATS, int NRDATS, int& NRES, std::span<const std::int32_t> KEYPAR,
            std::span<std::int32_t> IWA, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> IASEDA,
            std::span<const float> RASEDA, std::span<const std::int32_t> IASNC,
            std::span<const double> COODEF, std::span<const double> ELRES,
            std::span<const std::int32_t> LINFEM, std::span<const float> RKEY,
            std::span<const std::int32_t> MCNTCE, std::span<const std::int32_t> LCNTCE,
            std::span<const std::int32_t> IPCNTY, std::span<const std::int32_t> ICNTCT,
            std::span<const float> CNTRES, int unit, int& IERR) {
  constexpr int label = 100;
  IERR = 0;
  NRES = KEYPAR[11];
  const int IBTANG = KEYPAR[37], NSURFE = KEYPAR[59], IBOT3D = KEYPAR[71];

  // Seafloor arrays for the depth under each node.
  std::span<const std::int32_t> grid, header;
  std::span<const float> frame, botpar;
  int ngx = 0, ngy = 0;
  if (IBOT3D == 0) {
    int p344 = 0;
    DMSADR(IWA, 344, p344, label, IERR);
    if (IERR != 0) {
      ERRRTN("ENRICO", label, unit, IERR);
      return;
    }
    botpar = reals_at(IWA, 344, p344);
  } else {
    int p335 = 0, p336 = 0, p337 = 0, p344 = 0, unused = 0;
    DMSAD5(IWA, 335, p335, 336, p336, 337, p337, 344, p344, 0, unused, label, IERR);
    if (IERR != 0) {
      ERRRTN("ENRICO", label, unit, IERR);
      return;
    }
    ngx = INGET1(IWA, 335, 1);
    ngy = INGET1(IWA, 335, 2);
    header = words_at(IWA, 335, p335);
    frame = reals_at(IWA, 336, p336);
    grid = words_at(IWA, 337, p337);
    botpar = reals_at(IWA, 344, p344);
  }
  auto coo = [&](int n, int k) {
    return COODEF[3 * static_cast<std::size_t>(n - 1) + static_cast<std::size_t>(k - 1)];
  };
  auto res = [&](int e, int w) {
    return ELRES[static_cast<std::size_t>(NRES) * static_cast<std::size_t>(e - 1) +
                 static_cast<std::size_t>(w - 1)];
  };
  auto end_node = [&](int e, int end) {
    return MNPC[static_cast<std::size_t>(MPMNPC[static_cast<std::size_t>(e - 1)] + end - 2)];
  };
  auto seg_word = [&](int s, int w) {
    return IASEDA[static_cast<std::size_t>(NIDATS) * static_cast<std::size_t>(s - 1) +
                  static_cast<std::size_t>(w - 1)];
  };
  auto seg_real = [&](int s, int w) {
    return RASEDA[static_cast<std::size_t>(NRDATS) * static_cast<std::size_t>(s - 1) +
                  static_cast<std::size_t>(w - 1)];
  };
  auto seafloor = [&](int n, double& z) {
    std::array<double, 3> normal{};
    GETDEP(coo(n, 1), coo(n, 2), IBTANG, IBOT3D, 1, grid, frame, header, ngx, ngy, botpar, RKEY, z,
           normal, unit, IERR);
    return IERR == 0;
  };

  const int out = INSPAR(61);
  unit_write_empty(out, 3);
  put(out, Line().X(7).A("FINITE ELEMENT ANALYSIS RESULTS (STATIC)"));
  put(out, Line().X(7).A("--------------------------------------- "));
  unit_write(out, "");
  put(out, Line().X(7).A("Incremental load step number: ").I(ISTEP, 5));
  unit_write(out, "");
  // Only line 1, the pipe, goes to the file.
  unit_write(out, "");
  put(out, Line().X(7).A("LINE NUMBER :").I(1, 6).A("  (PIPE)"));
  unit_write_empty(out, 2);
  put(out, Line()
               .T(8)
               .A("LOCAL")
               .T(15)
               .A("FEM")
               .T(47)
               .A("GLOBAL")
               .T(84)
               .A("Y-BEND.MOM.")
               .T(100)
               .A("EFFECTIVE")
               .T(116)
               .A("AXIAL WALL")
               .T(133)
               .A("Y-CURVATURE")
               .T(151)
               .A("TOR.MOM.")
               .T(168)
               .A("TOR.DEF.")
               .T(183)
               .A("Z-BEND.MOM.")
               .T(200)
               .A("Z-CURVATURE"));
  put(out, Line()
               .T(8)
               .A("NODE ")
               .T(15)
               .A("NODE")
               .T(23)
               .A("X-COORD.")
               .T(43)
               .A("Y-COORD.")
               .T(54)
               .A("Z-COORD.")
               .T(70)
               .A("Z-BOTTOM")
               .T(88)
               .A("MY")
               .T(100)
               .A("AXIAL TENS.")
               .T(117)
               .A("TENSION")
               .T(135)
               .A("CURVY")
               .T(154)
               .A("MT")
               .T(169)
               .A("CURVT")
               .T(186)
               .A("MZ")
               .T(203)
               .A("CURVZ"));
  unit_write(out, "");

  auto row = [&](int k, int n, double zsea, int e, int end, double te, double tw) {
    Line ln;
    ln.X(7).I(k, 4).X(2).I(n, 4);
    const int d = end - 1;  // end-2 values are the next word
    const double values[12] = {single(coo(n, 1)),
                               single(coo(n, 2)),
                               single(coo(n, 3)),
                               single(zsea),
                               res(e, 3 + d),
                               te,
                               tw,
                               res(e, 9 + d),
                               res(e, 2),
                               res(e, 8),
                               res(e, 5 + d),
                               res(e, 11 + d)};
    for (const double v : values) ln.X(3).G(v, 13, 7);
    put(out, ln);
  };
  const int IEL1 = LINFEM.size() >= 2 ? LINFEM[0] : 1, IEL2 = LINFEM.size() >= 2 ? LINFEM[1] : 0;
  int k = 0;
  for (int e = IEL1; e <= IEL2; ++e) {
    ++k;
    const int na = end_node(e, 1), nb = end_node(e, 2);
    double za = 0.0, zb = 0.0;
    if (!seafloor(na, za) || !seafloor(nb, zb)) {
      ERRRTN("ENRICO", label, unit, IERR);
      return;
    }
    const int s = IASNC[static_cast<std::size_t>(e - 1)];
    if (s <= 0) continue;  // a connector: no row, but its local number is used
    const double zm = (coo(na, 3) + coo(nb, 3)) / 2.0;
    const double te = res(e, 1);
    // Wall tension: the external pressure acts on segment areas 5 and 32
    // (their sum in single precision, as the data are).
    const float area = seg_real(s, 5) + seg_real(s, 32);
    const double tw = zm < 0.0 ? te - std::abs(zm) * RKEY[0] * RKEY[1] * area : te;
    row(k, na, za, e, 1, te, tw);
    if (e == IEL2) row(k + 1, nb, zb, e, 2, te, tw);
  }

  if (NSURFE == 0) return;
  unit_write_empty(out, 3);
  put(out, Line().X(7).A("CONTACT FORCES (REF. CONTACT SURFACE)"));
  unit_write(out, "");
  std::size_t r = 0;  // CNTRES entries, consumed across points and surfaces
  for (int i = 1; i <= NSURFE; ++i) {
    unit_write(out, "");
    put(out, Line().X(7).A("CONTACT SURFACE NUMBER:").I(i, 6));
    unit_write_empty(out, 2);
    put(out, Line()
                 .T(8)
                 .A("LOCAL")
                 .T(17)
                 .A("FEM")
                 .T(33)
                 .A("GLOBAL")
                 .T(58)
                 .A("CONTACT FORCE COMPONENTS")
                 .T(92)
                 .A("TOTAL CONTACT"));
    put(out, Line()
                 .T(8)
                 .A("CONTACT")
                 .T(17)
                 .A("NODE")
                 .T(25)
                 .A("X-COORD.")
                 .T(39)
                 .A("Z-COORD.")
                 .T(55)
                 .A("FX")
                 .T(69)
                 .A("FY")
                 .T(83)
                 .A("FZ")
                 .T(96)
                 .A("FORCE"));
    const std::size_t m = 7 * static_cast<std::size_t>(i - 1);
    const int npoints = MCNTCE[m], first = MCNTCE[m + 2];
    for (int j = 1; j <= npoints; ++j) {
      const std::size_t pair = 2 * static_cast<std::size_t>(first + j - 2);
      const int seg = LCNTCE[pair], end = LCNTCE[pair + 1];
      const int c = seg_word(seg, end == 1 ? 19 : 20);
      const int n = end == 1 ? end_node(seg_word(seg, 2), 1) : end_node(seg_word(seg, 3), 2);
      float f[3] = {0.0F, 0.0F, 0.0F};
      if (c != 0) {
        const int rollers =
            ICNTCT[static_cast<std::size_t>(IPCNTY[2 * static_cast<std::size_t>(c - 1)] - 1)];
        for (int h = 0; h < rollers; ++h, ++r) {
          for (std::size_t q = 0; q < 3; ++q) f[q] += CNTRES[6 * r + q];
        }
      }
      const float total = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
      Line ln;
      ln.X(7).I(j, 4).X(4).I(n, 4);
      for (const double v :
           {coo(n, 1), coo(n, 3), static_cast<double>(f[0]), static_cast<double>(f[1]),
            static_cast<double>(f[2]), static_cast<double>(total)}) {
        ln.X(3).G(v, 13, 7);
      }
      put(out, ln);
    }
  }
}

}  // namespace tendra
