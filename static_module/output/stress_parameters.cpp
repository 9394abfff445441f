/*
 * Fills the eight words per element of A321 in two passes that must run in this order. The first
 * goes line by line and writes pressures, bending stiffnesses and the axial term from segment
 * data, node heights and, for main riser lines, ELRES. The second goes through the kill-and-choke
 * rows and adds its corrections to words 1 and 2 only, so it relies on the axial terms already
 * being there. Word 1 also serves for a while as scratch space for element lengths.
 */
#include "static_module/output/stress_parameters.h"

#include <algorithm>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/one_based.h"
#include "base/units.h"

namespace tendra {

namespace {

// Returns void so that STRPAR can report and leave in one return statement; IERR is set first
// because ERRRTN is handed it.
void refuse(std::string_view text, int value, int label, int status, int LUNPRI, int& IERR) {
  unit_write(LUNPRI, "");
  unit_write(LUNPRI, Line().X(3).A(text).I(value, 5).str());
  IERR = status;
  ERRRTN("STRPAR", label, LUNPRI, IERR);
}

}  // namespace

void STRPAR(int NAKC, std::span<const std::int32_t> IAKCLI, std::span<const float> RAKCLI,
            int NTLIN, int /*NELSTR*/, int NRDATS, int NREDAT, int /*NSEG*/, int /*NSNOD*/,
            int NIDATS, float GRAVFM, float WATDEN, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> LINARS,
            std::span<const std::int32_t> NODSUP, std::span<const float> RASEDA,
            std::span<const double> RAELDA, std::span<const std::int32_t> IASEDA,
            std::span<const double> COODEF, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const float> STFDAT,
            std::span<const std::int32_t> IPSTFD, std::span<const std::int32_t> MRLTAB,
            std::span<const float> A366, std::span<const std::int32_t> MRLELS, int nmain,
            std::span<const double> ELRES, int NRES, std::span<float> A321, int LUNPRI, int& IERR) {
  IERR = 0;
  const f1view<const std::int32_t> linfem(LINFEM, 2), linars(LINARS, 2), nodsup(NODSUP, 2);
  const f1view<const std::int32_t> iasnc(IASNC), mnpc(MNPC), mpmnpc(MPMNPC), ipstfd(IPSTFD);
  const f1view<const std::int32_t> iaseda(IASEDA, NIDATS), mrltab(MRLTAB, 4), mrlels(MRLELS);
  const f1view<const std::int32_t> iakcli(IAKCLI, NTLIN + 2);
  const f1view<const float> raseda(RASEDA, NRDATS), rakcli(RAKCLI, 4), a366(A366, 4);
  const f1view<const float> stfdat(STFDAT);
  const f1view<const double> raelda(RAELDA, NREDAT), x(COODEF, 3), elres(ELRES, NRES);
  const f1view<float> out(A321, 8);
  const float g = GRAVFM;

  // MPMNPC gives the position in MNPC where the element's nodes start; the second node follows
  // directly.
  const auto node1 = [&](int e) { return mnpc(mpmnpc(e)); };
  const auto node2 = [&](int e) { return mnpc(mpmnpc(e) + 1); };
  const auto z = [&](int n) { return static_cast<float>(x(3, n)); };
  // Differences are taken in double and only the result is narrowed, so short elements far from
  // the origin keep their precision.
  const auto length = [&](int e) {
    const int a = node1(e), b = node2(e);
    const double dx = x(1, b) - x(1, a), dy = x(2, b) - x(2, a), dz = x(3, b) - x(3, a);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
  };
  // Gives the first main riser row whose MRLELS range holds the element, under either sign, or 0
  // if none does.
  const auto main_line = [&](int e) {
    for (int r = 1; r <= nmain; ++r)
      for (int i = mrltab(3, r); i <= mrltab(4, r); ++i)
        if (std::abs(mrlels(i)) == e) return r;
    return 0;
  };
  const auto external = [&](float zz) { return zz < 0.0F ? -WATDEN * g * zz : 0.0F; };

  for (int l = 1; l <= NTLIN; ++l) {
    const float z1 = z(nodsup(2, linars(1, l)));
    const float z2 = z(nodsup(2, linars(2, l)));
    // The whole length is needed before any pressure, since a line fed from end 2 measures its
    // distance as total minus s.
    float total = 0.0F;
    for (int e = linfem(1, l); e <= linfem(2, l); ++e) {
      out(1, e) = length(e);
      total += out(1, e);
    }
    float s = 0.0F;
    float w7 = 0.0F, w8 = 0.0F;
    for (int e = linfem(1, l); e <= linfem(2, l); ++e) {
      const int seg = iasnc(e);
      // An element without a segment gets zero loads but repeats the stiffnesses of the element
      // before it, or 0 at the start of a line.
      if (seg <= 0) {
        for (int w = 1; w <= 6; ++w) out(w, e) = 0.0F;
        out(7, e) = w7;
        out(8, e) = w8;
        continue;
      }
      w7 = w8 = 0.0F;
      // A cable segment may end the stiffness table with its axial value:
      // words past the table are read as 0, not from beyond the array.
      const int p = ipstfd(seg);
      // The offset p counts from zero: with 10 words in the table, p = 8 reads words 9 and 10,
      // while p = 9 leaves both stiffnesses 0.
      if (iaseda(4, seg) < 2 && iaseda(6, seg) < 2 && p >= 0 &&
          p + 2 <= static_cast<int>(STFDAT.size())) {
        w7 = stfdat(p + 1);
        w8 = stfdat(p + 2);
      }
      out(7, e) = w7;
      out(8, e) = w8;
      const float sa = s;
      // Reads the length parked in word 1, so it must come before the axial term overwrites that
      // word.
      s += out(1, e);
      const float sb = s;
      const float ae = raseda(4, seg), ai = raseda(5, seg), rhoi = raseda(18, seg);
      float v = raseda(19, seg);
      float pe1, pe2, pi1, pi2;
      const float ze1 = z(node1(e)), ze2 = z(node2(e));
      if (const int r = main_line(e); r > 0) {
        pe1 = static_cast<float>(elres(17, e));
        pe2 = static_cast<float>(elres(18, e));
        pi1 = static_cast<float>(elres(19, e));
        pi2 = static_cast<float>(elres(20, e));
        v = a366(4, r);
      } else {
        pe1 = external(ze1);
        pe2 = external(ze2);
        const float p0 = raseda(20, seg), dp = raseda(21, seg);
        // Code 1 applies p0 at end 1 of the line, any other value at end 2. With total 100, sa 30
        // and dp 2, the friction drop at element end 1 is 60 in the first case and 140 in the
        // second.
        if (iaseda(9, seg) == 1) {
          pi1 = p0 - dp * sa - rhoi * g * (ze1 - z1);
          pi2 = p0 - dp * sb - rhoi * g * (ze2 - z1);
        } else {
          pi1 = p0 - dp * (total - sa) - rhoi * g * (ze1 - z2);
          pi2 = p0 - dp * (total - sb) - rhoi * g * (ze2 - z2);
        }
      }
      out(3, e) = pe1;
      out(4, e) = pi1;
      out(5, e) = pe2;
      out(6, e) = pi2;
      out(1, e) = pi1 * ai - pe1 * ae + rhoi * ai * v * v;
      out(2, e) = pi2 * ai - pe2 * ae + rhoi * ai * v * v;
    }
  }

  for (int k = 1; k <= NAKC; ++k) {
    const int type = iakcli(1, k);
    const int n = iakcli(2, k);
    const float ml = rakcli(2, k), mc = rakcli(3, k), t = rakcli(4, k);
    // A refusal at row k returns with the corrections of the earlier rows already added to A321.
    if (type != 1 && type != 2)
      return refuse("ERROR IN STRPAR: ILLEGAL KILL & CHOKE LINE TYPE:", type, 7010, -1, LUNPRI,
                    IERR);
    // Every riser line is checked before any is read: a bad number would
    // otherwise index outside the line tables in the weight and top sums.
    for (int i = 1; i <= n; ++i) {
      const int line = iakcli(2 + i, k);
      if (line < 1 || line > NTLIN)
        return refuse("ERROR IN STRPAR: ILLEGAL LINE NUMBER:", line, 7020, -2, LUNPRI, IERR);
    }
    float weight = 0.0F;
    // Only type 1 without tension subtracts the full line weight, the same amount at every element
    // end; with tension, the running sum f is used instead.
    if (type == 1 && t == 0.0F) {
      for (int i = 1; i <= n; ++i) {
        const int line = iakcli(2 + i, k);
        for (int e = linfem(1, line); e <= linfem(2, line); ++e)
          weight += g * ml * static_cast<float>(raelda(1, e));
      }
    }
    float ztop = -999999.999F;
    for (int i = 1; i <= n; ++i) ztop = std::max(ztop, z(nodsup(2, linars(2, iakcli(2 + i, k)))));
    // Starts above any possible cosine, so a row without elements cannot trigger the warning.
    float cosmin = 1.1F;
    float f = 0.0F;
    // Runs from the last element of the last listed line back to the first, so f holds the weight
    // between the tensioned end and the current point. With t = 100 and elements weighing 10 each,
    // the last element gets -100 at end 2 and -90 at end 1, and the next one starts at -90,
    // besides the content term.
    for (int i = n; i >= 1; --i) {
      const int line = iakcli(2 + i, k);
      for (int e = linfem(2, line); e >= linfem(1, line); --e) {
        if (iasnc(e) <= 0) continue;
        const float ze1 = z(node1(e)), ze2 = z(node2(e));
        out(1, e) += g * mc * (ztop - ze1) - t - weight;
        out(2, e) += g * mc * (ztop - ze2) - t - weight;
        if (t != 0.0F) out(2, e) += f;
        // The length is computed again because word 1 now holds the axial term.
        cosmin = std::min(cosmin, (ze2 - ze1) / length(e));
        f += g * ml * static_cast<float>(raelda(1, e));
        if (t != 0.0F) out(1, e) += f;
      }
    }
    // A cosine of 0.9 is about 26 degrees from vertical. This is only a warning: IERR stays 0 and
    // the results are kept.
    if (t > 0.0F && cosmin < 0.9F) {
      unit_write(LUNPRI, "");
      unit_write(LUNPRI, "   WARNING FROM STRPAR:");
      unit_write(LUNPRI, "   SIGN. INCLINED TENSIONED KILL & CHOKE LINE");
      unit_write(LUNPRI, "   MAY GIVE INACCURATE STRESS RESULTS");
      unit_write(LUNPRI, Line().X(3).A("COSMIN =").PE(cosmin, 12, 3).str());
    }
  }
}

}  // namespace tendra
