#include "environment/waves/wave_components.h"

#include <algorithm>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/result_files.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/waves/spectra.h"
#include "environment/waves/uniform_draws.h"

namespace tendra {

void DIRFAC(int K, std::span<const float> DIRPAR, int& D, std::span<float> DIR,
            std::span<float> W, int /*INORM*/, int /*IPRI*/, int /*LUNIT*/, int& IERR) {
  IERR = 0;
  if (K < 0) return;
  if (K == 0) {
    D = 1;
    DIR[0] = DIRPAR[0];
    W[0] = 1.0f;
    return;
  }
  D = K;
  // The spreading keeps its own pi: the directions do not depend on the
  // environment constants.
  constexpr float pi = 3.1415927f;
  const float dth = pi / static_cast<float>(D + 1);
  float sum = 0.0f;
  for (int j = 1; j <= D; ++j) {
    const float rel = -pi / 2.0f + static_cast<float>(j) * dth;
    DIR[j - 1] = DIRPAR[0] + rel;
    W[j - 1] = std::pow(std::fabs(std::cos(rel)), DIRPAR[1]);
    sum += W[j - 1];
  }
  if (sum > 0.0f) {
    for (int j = 0; j < D; ++j) W[j] /= sum;
  }
}

namespace {

void write_floats(std::span<std::int32_t> KEY, std::span<std::int32_t> MPFIRR,
                  std::span<const float> data, int slot, int n, int LUNIT, int& IERR) {
  PUTRAR(KEY, MPFIRR, data, slot, n, 1, LUNIT, IERR);
  if (IERR != 0) {
    ERRRTN("WAFOCO", 7100, LUNIT, IERR);
    unit_write(LUNIT, Line().A("*** ARRAY NO (IO)  = ").I(slot, 5).str());
    return;
  }
  KEY[0] += 1;
}

void print_key_table(std::span<const std::int32_t> IPIRR, std::span<const float> WWASP,
                     int LUNIT) {
  auto ip = [&](int k) { return IPIRR[static_cast<std::size_t>(k - 1)]; };
  unit_write_empty(LUNIT, 2);
  unit_write(LUNIT, "   Key FFT data used in prestochastic simulation");
  unit_write(LUNIT, "   ---------------------------------------------");
  unit_write(LUNIT, "                                   Wind Sea       Swell");
  unit_write(LUNIT, Line().A("   No of wave directions      :").I(ip(1), 12).I(ip(4), 12).str());
  unit_write(LUNIT, Line().A("   No of non-zero frequencies :").I(ip(2), 12).I(ip(5), 12).str());
  unit_write(LUNIT,
             Line().A("   Lower frequency no         :").I(ip(3) + 1, 12).I(ip(6) + 1, 12).str());
  unit_write(LUNIT,
             Line().A("   Lower frequency            :").F(WWASP[1], 12, 4).F(WWASP[3], 12, 4).str());
  unit_write(LUNIT,
             Line().A("   Upper frequency            :").F(WWASP[2], 12, 4).F(WWASP[4], 12, 4).str());
  unit_write(LUNIT,
             Line().A("   Frequency increment        :").F(WWASP[0], 12, 4).F(WWASP[0], 12, 4).str());
  unit_write(LUNIT, "   Frequencies are given in (RAD/T)");
}

// Amplitudes a = sqrt(S*C) in place; returns the sum of the squares.
float to_amplitudes(std::span<float> s, float c) {
  float sum = 0.0f;
  for (float& v : s) {
    sum += v * c;
    v = std::sqrt(std::max(v * c, 0.0f));
  }
  return sum;
}

// Components of one sea: frequency outer, direction inner; the draws carry on
// from the generator's state. Returns the sum over frequencies of the squared
// modulus of the direction sum.
float draw_components(std::span<const float> amp, std::span<const float> sqw, int nd, float twopi,
                      float pi, int& seed, std::span<std::complex<float>> out) {
  float sum = 0.0f;
  std::size_t k = 0;
  for (const float a : amp) {
    std::complex<float> s{0.0f, 0.0f};
    for (int j = 0; j < nd; ++j) {
      const float phi = UNIRAN(0.0f, twopi, 1, seed) - pi / 2.0f;
      const float m = a * sqw[static_cast<std::size_t>(j)];
      out[k] = {m * std::cos(phi), m * std::sin(phi)};
      s += out[k];
      ++k;
    }
    sum += std::norm(s);
  }
  return sum;
}

void print_sums(int seq, const char* sea, int nd, float sampled, float spectrum, int LUNIT) {
  unit_write(LUNIT, Line().A("SEQUENCE NO:").I(seq, 4).A(sea).str());
  unit_write(LUNIT, Line()
                        .A("SUM OF SQUARED AMPLITUDES, SAMPLED OVER ")
                        .I(nd, 4)
                        .A(" DIR :")
                        .PE(sampled, 13, 5)
                        .str());
  unit_write(LUNIT,
             Line().A("SUM OF SQUARED AMPLITUDES OF WAVE SPECTRUM       :").PE(spectrum, 13, 5).str());
}

}  // namespace

void WAFOCO(int ISPRED, std::span<const std::int32_t> IFFTPR, std::span<const float> RFFTPR,
            int IRCNO, int& IARR, std::span<std::int32_t> KEY, std::span<std::int32_t> MPFIRR,
            std::span<const float> ENVCON, std::span<std::int32_t> IPIRR,
            std::span<const std::int32_t> ISEA, std::span<const float> WINPAR,
            std::span<const float> SWEPAR, std::span<const float> WINDIR,
            std::span<const float> SWEDIR, std::span<float> DWASP, std::span<float> WWASP,
            std::span<float> WEIGHT, std::span<float> AMPL,
            std::span<std::complex<float>> FOUCOM, int IPRI, int ICOMP, int LUNIT, int& IERR) {
  IERR = 0;
  auto ip = [&](int k) -> std::int32_t& { return IPIRR[static_cast<std::size_t>(k - 1)]; };
  const int nwf = IFFTPR[kIfNwf - 1];
  const float dtwf = RFFTPR[kRfDtwf - 1];
  const float pi = ENVCON[5];
  const float twopi = 2.0f * pi;
  const float g = ENVCON[4];
  const float dw = twopi / (static_cast<float>(nwf) * dtwf);
  const float c = static_cast<float>(nwf) * dw / 2.0f;
  const int nmax = nwf / 2 + 1;
  ip(kIpHalfPlusOne) = nmax;
  const bool generate = ICOMP <= 0;
  int nwd = 1, nsd = 1, nw = 0, ns = 0;
  float wind_sum = 0.0f, swell_sum = 0.0f;

  if (generate) {
    const float init[6] = {dw, 100.0f, 0.0f, 100.0f, 0.0f, ENVCON[0]};
    std::copy(std::begin(init), std::end(init), WWASP.begin());
    DIRFAC(ISPRED == 1 ? 0 : ISEA[1], WINDIR, nwd, DWASP, WEIGHT, 1, IPRI, LUNIT, IERR);
    if (IERR != 0) {
      ERRRTN("WAFOCO", 7000, LUNIT, IERR);
      return;
    }
    nw = nwf / 2;
    SPEC(AMPL, nw, WWASP[1], WWASP[2], dw, WINPAR, g, ISEA[0], ISEA[4], pi, LUNIT, IERR);
    if (IERR != 0) {
      ERRRTN("WAFOCO", 7005, LUNIT, IERR);
      return;
    }
    if (nw > nmax) {
      IERR = 0;
      ERRRTN("WAFOCO", 7010, LUNIT, IERR);
      unit_write(LUNIT, Line().A("TOO MANY WIND SEA COMPONENTS NW =").I(nw, 6).A(" NWMAX=").I(nmax, 6).str());
      return;
    }
    ip(kIpWindDirections) = nwd;
    ip(kIpWindFrequencies) = nw;
    wind_sum = to_amplitudes(AMPL.subspan(0, static_cast<std::size_t>(nw)), c);

    if (ISEA[2] < 1) {
      ip(kIpSwellDirections) = 1;
      ip(kIpSwellFrequencies) = 0;
      ip(kIpSwellLowIndex) = 0;
      nsd = 1;
    } else {
      const std::size_t o = static_cast<std::size_t>(nwd);
      DIRFAC(ISPRED == 1 ? 0 : ISEA[3], SWEDIR, nsd, DWASP.subspan(o), WEIGHT.subspan(o), 1, IPRI,
             LUNIT, IERR);
      if (IERR != 0) {
        ERRRTN("WAFOCO", 7015, LUNIT, IERR);
        return;
      }
      ns = nwf / 2 + 1;
      std::span<float> sw = AMPL.subspan(static_cast<std::size_t>(nw));
      SPEC(sw, ns, WWASP[3], WWASP[4], dw, SWEPAR, g, ISEA[2], ISEA[5], pi, LUNIT, IERR);
      if (IERR != 0) {
        ERRRTN("WAFOCO", 7016, LUNIT, IERR);
        return;
      }
      if (WWASP[3] > WWASP[4]) {
        WWASP[3] = WWASP[1];
        if (WWASP[3] > WWASP[4]) WWASP[4] = WWASP[1];
      }
      if (ns > nmax) {
        IERR = 0;
        ERRRTN("WAFOCO", 7020, LUNIT, IERR);
        unit_write(LUNIT, Line().A("TOO MANY SWELL COMPONENTS NW =").I(ns, 6).A(" NWMAX=").I(nmax, 6).str());
        return;
      }
      swell_sum = to_amplitudes(sw.subspan(0, static_cast<std::size_t>(ns)), c);
      ip(kIpSwellDirections) = nsd;
      ip(kIpSwellFrequencies) = ns;
      ip(kIpSwellLowIndex) = static_cast<int>(WWASP[3] / dw + 0.01f);
    }
    ip(kIpWindLowIndex) = static_cast<int>(WWASP[1] / dw + 0.01f);
    ip(kIpIrcno) = IRCNO;
  } else {
    nwd = std::max(ip(kIpWindDirections), 1);
    nsd = std::max(ip(kIpSwellDirections), 1);
    nw = ip(kIpWindFrequencies);
    ns = ip(kIpSwellFrequencies);
  }

  const int ndir = nwd + nsd;
  if (IPRI >= 3) {
    unit_write(LUNIT, "SCALING FACTORS - DIRECTION : WIND WAVES AND SWELL");
    for (int j = 0; j < ndir; j += 11) {
      Line ln;
      for (int k = j; k < std::min(j + 11, ndir); ++k) ln.F(WEIGHT[static_cast<std::size_t>(k)], 11, 5);
      unit_write(LUNIT, ln.str());
    }
  }
  for (int j = 0; j < ndir; ++j) {
    WEIGHT[static_cast<std::size_t>(j)] = std::sqrt(WEIGHT[static_cast<std::size_t>(j)]);
  }
  print_key_table(IPIRR, WWASP, LUNIT);

  IARR = irr_directions_slot();
  write_floats(KEY, MPFIRR, DWASP, IARR, ndir, LUNIT, IERR);
  if (IERR != 0) return;
  IARR = irr_parameters_slot();
  write_floats(KEY, MPFIRR, WWASP, IARR, 6, LUNIT, IERR);
  if (IERR != 0) return;

  int seed = IFFTPR[kIfSeed - 1];
  const int nseq = 1;
  for (int s = 1; s <= nseq; ++s) {
    UNIRAN(0.0f, twopi, 0, seed);
    const std::size_t wind_len = static_cast<std::size_t>(nw) * static_cast<std::size_t>(nwd);
    if (generate) {
      const float sampled =
          draw_components(AMPL.subspan(0, static_cast<std::size_t>(nw)), WEIGHT, nwd, twopi, pi,
                          seed, FOUCOM);
      if (IPRI > 1) print_sums(s, " WIND SEA ", nwd, sampled, wind_sum, LUNIT);
    }
    IARR += 1;
    write_floats(KEY, MPFIRR,
                 complex_as_floats(std::span<const std::complex<float>>(FOUCOM.subspan(0, wind_len))),
                 IARR, static_cast<int>(2 * wind_len), LUNIT, IERR);
    if (IERR != 0) return;

    const bool no_swell = generate ? ISEA[2] < 1 : ns == 0;
    if (no_swell) {
      IARR += 1;
    } else {
      const std::size_t swell_len = static_cast<std::size_t>(ns) * static_cast<std::size_t>(nsd);
      if (generate) {
        const float sampled = draw_components(
            AMPL.subspan(static_cast<std::size_t>(nw), static_cast<std::size_t>(ns)),
            WEIGHT.subspan(static_cast<std::size_t>(nwd)), nsd, twopi, pi, seed, FOUCOM);
        if (IPRI > 1) print_sums(s, " SWELL    ", nsd, sampled, swell_sum, LUNIT);
      } else {
        std::copy(FOUCOM.begin() + static_cast<std::ptrdiff_t>(wind_len),
                  FOUCOM.begin() + static_cast<std::ptrdiff_t>(wind_len + swell_len), FOUCOM.begin());
      }
      IARR += 1;
      write_floats(
          KEY, MPFIRR,
          complex_as_floats(std::span<const std::complex<float>>(FOUCOM.subspan(0, swell_len))),
          IARR, static_cast<int>(2 * swell_len), LUNIT, IERR);
      if (IERR != 0) return;
    }
    // The next sequence would start from the next seed.
  }
}

}  // namespace tendra
