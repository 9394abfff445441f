#include "viv_module/fatigue/stresses.h"

#include <cmath>
#include <cstddef>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

constexpr double kStressTwoPi = 6.283185307179586;

// Word w (from 1) of cross section s's record of `nr` reals; 0 outside.
float section_word(std::span<const float> RASEDA, int s, int nr, int w) {
  if (s < 1) return 0.0F;
  const std::size_t at = static_cast<std::size_t>(s - 1) * static_cast<std::size_t>(nr) +
                         static_cast<std::size_t>(w - 1);
  return at < RASEDA.size() ? RASEDA[at] : 0.0F;
}

void print_stresses(std::span<const double> SIGCMP, std::int64_t column, int NEL, int NFRQ, int NPCS,
                    std::span<const std::int32_t> elements, std::span<const std::int32_t> IDX,
                    std::span<const double> OMEGA, float RFACT,
                    const std::array<std::string, 6>& units, int LPRI) {
  unit_write_empty(LPRI, 3);
  unit_write(LPRI, "  Stress amplitudes are printed below for all response frequencies");
  unit_write(LPRI, "  Stresses are in " + trim_trailing(units[4]));
  unit_write(LPRI, "  The specified default stress concentration factors (DSCFs) are included");
  unit_write(LPRI, "");
  for (int k = 1; k <= NFRQ; ++k) {
    const int c = IDX[static_cast<std::size_t>(k - 1)];
    unit_write_empty(LPRI, 2);
    unit_write(LPRI, Line()
                         .X(2)
                         .A("Stress amplitude for frequency no. :")
                         .I(c, 4)
                         .A(" (")
                         .F(OMEGA[static_cast<std::size_t>(c - 1)] / kStressTwoPi, 7, 3)
                         .A(" Hz)")
                         .str());
    const std::string rule = "  " + std::string(53, '-');
    unit_write(LPRI, rule);
    unit_write(LPRI,
               "  Element no.   End no.   Point no.   Ax.stress   YB-stress   ZB-stress   Res-stress.");
    for (int i = 1; i <= NEL; ++i) {
      const int e = elements[static_cast<std::size_t>(i - 1)];
      for (int j = 1; j <= 2; ++j) {
        for (int p = 1; p <= NPCS; ++p) {
          const std::int64_t at = (j - 1) * column +
                                  4LL * NPCS * ((k - 1) * static_cast<std::int64_t>(NEL) + e - 1) +
                                  4LL * (p - 1);
          Line l;
          l.X(5).I(e, 4).X(7).I(j, 4).X(7).I(p, 4).X(7);
          for (int q = 0; q < 4; ++q) {
            if (q > 0) l.X(2);
            l.E(RFACT * SIGCMP[static_cast<std::size_t>(at + q)], 10, 4);
          }
          unit_write(LPRI, l.str());
        }
      }
    }
  }
}

}  // namespace

void CELSTR(std::span<double> SIGCMP, std::span<double> CSTRS, std::span<const double> AMP,
            std::span<const double> FRC, std::span<const std::int32_t> VIVCTL,
            std::span<const std::int32_t> keypar, std::span<float> THICK,
            std::span<const float> RASEDA, std::span<const std::int32_t> IASNC,
            const VIV_GROUP_TABLE& table, std::span<const std::int32_t> elements,
            std::span<const std::int32_t> IDX, std::span<const double> OMEGA, float RFACT,
            const std::array<std::string, 6>& units, int LPRI, int& IERR) {
  const VivFatigueDamage& fat = table.fatigue;
  const int NEL = VIVCTL[1], NFRQ = VIVCTL[16], NPCS = fat.NPCS;
  const std::int64_t ampcol = VIVCTL[11], sigcol = VIVCTL[12];
  const int nr = keypar.size() >= 3 ? keypar[2] : 0;
  constexpr double tiny = 2.2250738585072014e-307;
  for (int i = 1; i <= NEL; ++i) {
    const int e = elements[static_cast<std::size_t>(i - 1)];
    const int s = IASNC[static_cast<std::size_t>(e - 1)];
    const double A = fat.ASI > 0.0F ? fat.ASI : section_word(RASEDA, s, nr, 32);
    const double W = fat.WSTI > 0.0F ? fat.WSTI : section_word(RASEDA, s, nr, 33);
    THICK[static_cast<std::size_t>(i - 1)] = fat.THI > 0.0F ? fat.THI : section_word(RASEDA, s, nr, 35);
    if (!(A > tiny) || !(W > tiny)) {
      IERR = -1;
      ERRRTN("CELSTR", 7000, LPRI, IERR);
      unit_write(LPRI, "");
      unit_write(LPRI, Line()
                           .X(2)
                           .A("Element")
                           .I(e, 8)
                           .A(": cross-section area or section modulus is not positive")
                           .str());
      unit_write(LPRI, "  Give ASI and WSTI in VIVRESPONSE FATIGUE DAMAGE");
      return;
    }
    const float ca = static_cast<float>(fat.DSCFA / A);
    for (int p = 1; p <= NPCS; ++p) {
      const float theta = static_cast<float>(p * kStressTwoPi / NPCS);
      const float sn = std::sin(theta), cs = std::cos(theta);
      const float cy = static_cast<float>(fat.DSCFY * sn / W);
      const float cz = static_cast<float>(fat.DSCFZ * cs / W);
      for (int k = 1; k <= NFRQ; ++k) {
        const std::int64_t block = (k - 1) * static_cast<std::int64_t>(NEL) + e - 1;
        for (int j = 1; j <= 2; ++j) {
          const double* a = AMP.data() + (j - 1) * ampcol + 3 * block;
          double* sig = SIGCMP.data() + (j - 1) * sigcol + 4LL * NPCS * block + 4LL * (p - 1);
          sig[0] = fat.DSCFA * a[0] / A;
          sig[1] = fat.DSCFY * static_cast<double>(sn) * a[1] / W;
          sig[2] = fat.DSCFZ * static_cast<double>(cs) * a[2] / W;
          sig[3] = sig[0] + sig[1] + sig[2];
          const double* f = FRC.data() + 24 * block + 12LL * (j - 1);
          const std::int64_t c = p + static_cast<std::int64_t>(NPCS) *
                                         ((j - 1) + 2 * ((e - 1) + static_cast<std::int64_t>(NEL) * (k - 1)));
          double* z = CSTRS.data() + 2 * (c - 1);
          z[0] = ca * f[0] + cy * f[8] + cz * f[10];
          z[1] = ca * f[1] + cy * f[9] + cz * f[11];
        }
      }
    }
  }
  if (table.result_print.IPRSTR == 1) {
    print_stresses(SIGCMP, sigcol, NEL, NFRQ, NPCS, elements, IDX, OMEGA, RFACT, units, LPRI);
  }
}

}  // namespace tendra
