/*
 * Brings measured waves or vessel motions from a text file or a time-series library onto the
 * program's time grid and stores them on the irregular-sea file. REWATS and REMOTI unpack the
 * group record into a Request, and read_samples decodes the file name and fills a Samples through
 * read_text or read_library. Both then interpolate linearly to NTXF steps; REWATS goes on to
 * Fourier components moved to the global origin, while REMOTI first converts the motions to the
 * vessel's reference position. Arrays are counted in KEY(1) as they are written, and the key
 * record must come after them.
 */
#include "environment/prestochastic/measured_series.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "database/dms_messages.h"
#include "database/result_files.h"
#include "database/time_series.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/waves/fft.h"
#include "environment/waves/wave_components.h"
#include "environment/waves/wave_utils.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

// Samples read from one file: times t(1..NT) and n columns, v[j*NT + i].
struct Samples {
  // Row count shared by t and by each column of v. A value below 2 is what read_samples turns into
  // the status for too few steps.
  int nt = 0;
  std::vector<float> t;
  std::vector<float> v;
};

// What the common reading needs of its caller.
struct Request {
  std::string_view routine;  // "REWATS" or "REMOTI"
  std::string_view kind;     // "WFMO", "LFMO"; empty for waves
  // 1 for text columns, 2 for a time-series library; anything else ends in status -4.
  int iform = 0;
  // One-based column of the times in a text file. The library reader does not use it, as it builds
  // the times from the step.
  int icotim = 0;
  std::span<const std::int32_t> codes;  // one per column wanted, 0 none
  int ntxf = 0;
  int ipri = 0;
  int lunit = 0;
};

// The file name of the group record, trailing blanks dropped; empty with
// IERR = -1 after the warning when it does not fit the library.
std::string decode_name(const Request& rq, std::span<const std::int32_t> igrp, int& IERR) {
  // Word count of the packed name, which starts in the next word. It is checked before the record
  // is sliced, so a bad count never sets the length of the span. The limit rounds up to whole
  // words: a limit of 10 characters would allow (10 + 3) / 4 = 3 words.
  const int nword = igrp[0];
  std::string name;
  if (nword >= 0 && nword <= (kMaxSeriesFileName + 3) / 4) {
    name = unpack_text(igrp.subspan(1, sz(nword)));
    // For a name of blanks only, the search returns npos and npos + 1 wraps to 0, so the whole
    // text is erased.
    name.erase(name.find_last_not_of(' ') + 1);
  }
  // The length is tested again after trimming, because the last word can carry characters beyond
  // the limit even when the word count is within it.
  if (nword < 0 || static_cast<int>(name.size()) > kMaxSeriesFileName ||
      nword > (kMaxSeriesFileName + 3) / 4) {
    unit_write(rq.lunit, Line().A("WARNING from ").A(rq.routine).str());
    unit_write(rq.lunit, "Possible file name length mismatch");
    unit_write(rq.lunit, "found during decoding");
    IERR = -1;
    return {};
  }
  if (rq.ipri >= 1) unit_write(rq.lunit, Line().A("CHFTSF = ").A(name).str());
  return name;
}

// Prints only; the caller sets the status.
void too_few_steps(const Request& rq, const std::string& name, int nt) {
  if (rq.kind.empty()) {
    unit_write(rq.lunit, Line().A("Illegal number of time steps in wave ").A(" time series file ").A(name).str());
  } else {
    unit_write(rq.lunit,
               Line().A("Illegal number of time steps in ").A(rq.kind).A(" motion file ").A(name).str());
  }
  unit_write(rq.lunit, Line().A("Should be between 2 and ").I(2 * rq.ntxf, 8).str());
  unit_write(rq.lunit, Line().A("ILIN >=").I(nt, 8).A("?").str());
}

// Text columns through the card reader.
void read_text(const Request& rq, const std::string& name, Samples& s, int& IERR) {
  // Finds the highest and lowest column asked for. A motion code of 0 means no column and is left
  // out of the lowest, but for waves it counts and is refused, since the one column is needed.
  // Motion codes 2, 3, 0, 0, 0, 4 with the times in column 1 give ilin = 4 and lowest = 1.
  const int ncol = static_cast<int>(rq.codes.size());
  int ilin = rq.icotim;
  int lowest = rq.icotim;
  for (int c : rq.codes) {
    ilin = std::max(ilin, static_cast<int>(c));
    if (c != 0 || rq.kind.empty()) lowest = std::min(lowest, static_cast<int>(c));
  }
  // The line buffer has this many places, so the check also bounds the reading loop below.
  if (ilin > kMaxSeriesColumn) {
    IERR = -3;
    unit_write(rq.lunit, Line().A("Specified column number").I(ilin, 8).A(" is too large").str());
    unit_write(rq.lunit, Line().A("Maximum is").I(kMaxSeriesColumn, 8).str());
    return;
  }
  // A column before the first would be taken from outside the line.
  if (lowest < 1) {
    IERR = -3;
    unit_write(rq.lunit, Line().A("Specified column number").I(lowest, 8).A(" is too small").str());
    unit_write(rq.lunit, Line().A("Minimum is").I(1, 8).str());
    return;
  }
  const int unit = INSPAR(37);
  OPNFIL(name, unit, kOpenReadOnly, kAccessSequential, kFormFormatted, 0, 0, 0, rq.lunit, IERR);
  if (IERR != 0) {
    IERR = -1;
    return;
  }
  // The card reader is switched to this file for the time of the reading. Each return from here on
  // has to go through restore, or later input would be read from the wrong unit.
  FRDSET(3, unit);
  FRDEOW(0);
  auto restore = [&] {
    // The status of the close is dropped so that it cannot replace an error already in IERR.
    int ignored = 0;
    CLSFIL(unit, 1, 0, rq.lunit, ignored);
    FRDSET(3, INSPAR(1));
    FRDEOW(1);
  };
  // First of two passes: it counts cards up to the end of the file or the first one CARDBL
  // refuses, so the arrays can be sized before the values are read.
  int nt = 0;
  NXTCRD();
  while (!FRDEOF() && CARDBL()) {
    ++nt;
    NXTCRD();
  }
  s.nt = nt;
  // Returns with IERR still 0; read_samples sees the short count, sets -2 and prints the message.
  if (nt < 2) {
    restore();
    return;
  }
  s.t.assign(sz(nt), 0.0f);
  // Columns with code 0 are not filled later and keep these zeros.
  s.v.assign(sz(nt) * sz(ncol), 0.0f);
  unit_rewind(unit);
  std::array<float, kMaxSeriesColumn> line{};
  for (int i = 0; i < nt; ++i) {
    NXTCRD();
    if (rq.ipri >= 1) PRCARD(i + 1, rq.lunit);
    // Every column up to the highest one wanted is read as a real, including those not asked for.
    // Columns further right are not read.
    for (int c = 0; c < ilin; ++c) FRDRE1(line[sz(c)]);
    if (FRDSTA() != 0) {
      IERR = -1;
      restore();
      return;
    }
    s.t[sz(i)] = line[sz(rq.icotim - 1)];
    for (int j = 0; j < ncol; ++j)
      if (rq.codes[sz(j)] > 0) s.v[sz(j) * sz(nt) + sz(i)] = line[sz(rq.codes[sz(j)] - 1)];
  }
  restore();
}

// Series of a KOLVETS file, times DT, 2 DT, ...
void read_library(const Request& rq, const std::string& name, Samples& s, int& IERR) {
  const int unit = INSPAR(37);
  std::string padded = name;
  // The library open gets the name in a fixed field of 256 characters, filled with blanks.
  padded.resize(256, ' ');
  OPNTSF(unit, padded, kOpenReadOnly, rq.lunit, IERR);
  if (IERR != 0) {
    IERR = -1;
    return;
  }
  const int ncol = static_cast<int>(rq.codes.size());
  float dt0 = 0.0f;
  // The first series with a code above 0 fixes the number of samples and the step; later ones must
  // match both, since all columns share one time vector.
  bool first = true;
  for (int j = 0; j < ncol && IERR == 0; ++j) {
    const int c = rq.codes[sz(j)];
    if (c <= 0) continue;
    // The code packs the series number and a two-digit version: 1203 is series 12, version 3.
    const int ser = c / 100, ver = c - 100 * ser;
    int nhead = 0, nts = 0;
    GTSDIM(unit, ser, ver, nhead, nts, rq.lunit, IERR);
    // Failures inside the loop leave by break and not by return, so that the file is closed below.
    if (IERR != 0) {
      IERR = -1;
      break;
    }
    if (first) {
      s.nt = nts;
      s.t.assign(sz(std::max(nts, 0)), 0.0f);
      s.v.assign(sz(std::max(nts, 0)) * sz(ncol), 0.0f);
    }
    // At least one element each, so a series without header words or samples still has a buffer to
    // pass.
    std::vector<std::int32_t> head(sz(std::max(nhead, 1)));
    std::vector<float> ts(sz(std::max(nts, 1)));
    int nh = nhead, n = nts;
    float dt = 0.0f;
    RTS(unit, ser, ver, nh, n, dt, head, ts, rq.lunit, IERR);
    // Mapped to the status for too few steps. With nt set to 0, read_samples then prints the
    // matching message.
    if (IERR == -7) {
      IERR = -2;
      s.nt = 0;
      break;
    }
    if (IERR != 0) {
      IERR = -1;
      break;
    }
    if (first) {
      dt0 = dt;
      first = false;
      // The first sample is at one step, not at 0: with dt = 0.5 the times are 0.5, 1.0, 1.5 and
      // so on.
      for (int i = 0; i < s.nt; ++i) s.t[sz(i)] = static_cast<float>(i + 1) * dt;
    } else if (n != s.nt || dt != dt0) {
      IERR = -6;
      unit_write(rq.lunit, Line().A("Error in input from ").A(rq.kind).A(" time series file").str());
      unit_write(rq.lunit, Line().A("Dof").I(j + 1, 3).A("(time series").I(c / 100, 5).A(") has different").str());
      unit_write(rq.lunit, "length or time step from previous time series");
      unit_write(rq.lunit, Line().A("Old length:").I(s.nt, 8).A(", time step;").G(dt0, 12, 5).str());
      unit_write(rq.lunit, Line().A("New length:").I(n, 8).A(", time step;").G(dt, 12, 5).str());
      unit_write(rq.lunit, "Please check your time series file!");
      break;
    }
    // Bounded by both lengths, because the count returned by the read can differ from the one used
    // to size the column.
    std::copy(ts.begin(), ts.begin() + std::min(n, s.nt), s.v.begin() + j * s.nt);
  }
  int ignored = 0;
  CLSTSF(unit, 1, rq.lunit, ignored);
}

// Common reading: name, file kind, samples. IERR as the routines return it.
Samples read_samples(const Request& rq, std::span<const std::int32_t> igrp, int& IERR) {
  // Statuses that leave here: -1 for the name, opening or reading, -2 for too few samples, -3 for
  // a column out of range, -4 for an unknown format and -6 for library series that do not match.
  Samples s;
  const std::string name = decode_name(rq, igrp, IERR);
  if (IERR != 0) return s;
  if (rq.iform == 1) {
    if (rq.kind.empty()) {
      unit_write(rq.lunit, Line().A("Reading wave time series from file ").A(name).str());
      unit_write(rq.lunit, Line().A("Columns").I(rq.icotim, 5).A(" and").I(rq.codes[0], 5).str());
    } else {
      unit_write(rq.lunit, Line().A("Reading ").A(rq.kind).A(" time series from file ").A(name).str());
    }
    read_text(rq, name, s, IERR);
  } else if (rq.iform == 2) {
    if (rq.kind.empty()) {
      unit_write(rq.lunit, Line().A("Reading wave time series from file ").A(name).str());
      unit_write(rq.lunit, Line().A("Time series").F(rq.codes[0] / 100.0, 8, 2).str());
    } else {
      unit_write(rq.lunit, Line().A("Reading ").A(rq.kind).A(" time series from file ").A(name).str());
    }
    read_library(rq, name, s, IERR);
  } else {
    IERR = -4;
    if (rq.kind.empty()) {
      unit_write(rq.lunit, Line().A("Illegal file format for wave time series file:").I(rq.iform, 5).str());
    } else {
      unit_write(rq.lunit, Line().A("Illegal file format for ").A(rq.kind).A(" file:").I(rq.iform, 5).str());
    }
    return s;
  }
  // Other failures pass through with their own status, as their sample count says nothing.
  if ((IERR == 0 || IERR == -2) && s.nt < 2) {
    IERR = -2;
    too_few_steps(rq, name, s.nt);
  }
  return s;
}

// Any failure of the write is reduced to -1, and KEY(1) grows only after a successful write, so it
// never counts an array that was refused.
void write_array(std::span<std::int32_t> KEY, std::span<std::int32_t> MPFIRR,
                 std::span<const float> data, int slot, int n, int LUNIT, int& IERR) {
  PUTRAR(KEY, MPFIRR, data, slot, n, 1, LUNIT, IERR);
  if (IERR != 0) {
    IERR = -1;
    return;
  }
  KEY[0] += 1;
}

// Integers pass through a double, which holds every 32-bit value exactly.
void list_value(int unit, std::string_view label, double v, bool integer) {
  if (integer) {
    unit_write(unit, Line().A(label).I(static_cast<std::int64_t>(v), 8).str());
  } else {
    unit_write(unit, Line().A(label).PE(v, 13, 5).str());
  }
}

}  // namespace

void REWATS(std::span<const std::int32_t> IGRP, std::span<const float> WAVREC, int NTXF,
            float DTXF, int IPRI, std::span<const std::int32_t> ISEA,
            std::span<std::int32_t> IPIRR, std::span<float> DWASP, std::span<float> WWASP,
            std::span<const float> ENVCON, float GRAV, std::span<std::int32_t> KEY,
            std::span<std::int32_t> MPFIRR, std::span<const std::string> IDENT,
            std::span<std::complex<float>> FOUCOM, int LUNIT, int& IERR) {
  IERR = 0;
  int label = 1000;
  // The name takes nword words after the count, so the fields behind it move with its length: for
  // nword = 3 the format is at index 4, the time column at 5 and the wave column at 6.
  const int nword = IGRP[0];
  const int iform = IGRP[sz(nword + 1)];
  const int icotim = IGRP[sz(nword + 2)];
  const int icowav = IGRP[sz(nword + 3)];
  const float wavdir = WAVREC[0], xg = WAVREC[1], yg = WAVREC[2];
  // Two floats more than the series, because the transform below works in place and returns NTXF/2
  // + 1 complex values.
  std::vector<float> w(sz(NTXF + 2), 0.0f);
  std::vector<float> tgrid(sz(NTXF));
  if (ISEA[1] > 0) {
    unit_write(LUNIT, "WARNING from REWATS");
    unit_write(LUNIT, "Attempt to combine input wave time series and ");
    unit_write(LUNIT, Line().A("wave spreading with IWADR1 =").I(ISEA[1], 5).str());
    unit_write(LUNIT, "Number of wave directions reduced to 1");
  }
  // At least one swell direction is stored, even though no swell frequencies are set below.
  const int nd2 = ISEA[3] == 0 ? 1 : ISEA[3];
  if (IPRI >= 1) {
    unit_write(LUNIT, "ENTERING REWATS");
    list_value(LUNIT, "NTXF   =", NTXF, true);
    list_value(LUNIT, "NWORD  =", nword, true);
    list_value(LUNIT, "IFORM  =", iform, true);
    list_value(LUNIT, "ICOTIM =", icotim, true);
    list_value(LUNIT, "ICOWAV =", icowav, true);
    list_value(LUNIT, "WAVDIR =", wavdir, false);
    list_value(LUNIT, "XGWAV  =", xg, false);
    list_value(LUNIT, "YGWAV  =", yg, false);
    list_value(LUNIT, "DTXF   =", DTXF, false);
  }
  const std::int32_t codes[1] = {icowav};
  const Request rq{"REWATS", "", iform, icotim, codes, NTXF, IPRI, LUNIT};
  Samples s = read_samples(rq, IGRP, IERR);
  auto fail = [&] { ERRRTN("REWATS", label, LUNIT, IERR); };
  if (IERR != 0) return fail();
  int ignored = 0;
  if (IPRI >= 1) PRIRAR("WAVEIN", s.nt, s.v, LUNIT, ignored);
  // Length of the record from its first to its last time. A shortfall of more than 5 per cent
  // gives a warning only: for 1024 steps of 0.5 it appears when tlen is below 486.4.
  const float tlen = s.t[sz(s.nt - 1)] - s.t[0];
  const float span = static_cast<float>(NTXF) * DTXF;
  if (0.95f * span > tlen) {
    unit_write(LUNIT, "WARNING from REWATS");
    unit_write(LUNIT, Line().A("Wave time series only given for").F(100.0f * tlen / span, 7, 3).A(" % of").str());
    unit_write(LUNIT, Line().A("the wave time series length ").G(span, 12, 5).str());
    unit_write(LUNIT, Line().A("(").I(NTXF, 8).A(" steps of").G(DTXF, 12, 5).A(" s each)").str());
    unit_write(LUNIT, "The rest of wave time series will be set to zero");
  }
  for (int i = 0; i < NTXF; ++i) tgrid[sz(i)] = static_cast<float>(i) * DTXF;
  int icheck = 0;
  LININT(s.v, std::span<float>(w).first(sz(NTXF)), s.t, tgrid, s.nt, NTXF, icheck, LUNIT, IERR);
  if (IERR != 0) return fail();
  // Index from which the interpolated values are replaced by zeros, so the end of a short record
  // is not carried on. For tlen = 100 and DTXF = 0.5 it is 202. The loop also clears the two extra
  // floats; max guards against a negative length when the times run backwards.
  const int nlast = static_cast<int>(tlen / DTXF + 2.0f);
  for (int i = std::max(nlast, 0); i < NTXF + 2; ++i) w[sz(i)] = 0.0f;
  if (IPRI >= 1) PRIRAR("WAVOUT", NTXF, w, LUNIT, ignored);

  // For NTXF = 1024 and DTXF = 0.5, nf is 513 and dw is 2 pi / 512 = 0.01227.
  const int nf = NTXF / 2 + 1;
  const float dw = kTwoPiSingle / (static_cast<float>(NTXF) * DTXF);
  auto ip = [&](int k) -> std::int32_t& { return IPIRR[sz(k - 1)]; };
  // The measured wave is entered as wind sea from a single direction on the lines of the
  // transform, and the swell gets no frequencies.
  ip(kIpWindDirections) = 1;
  ip(kIpWindFrequencies) = nf;
  ip(kIpSwellDirections) = nd2;
  ip(kIpSwellFrequencies) = 0;
  ip(kIpSwellLowIndex) = 0;
  ip(kIpHalfPlusOne) = nf;
  const float ww[6] = {dw, 0.0f, static_cast<float>(nf) * dw, 100.0f, 0.0f, ENVCON[0]};
  std::copy(std::begin(ww), std::end(ww), WWASP.begin());
  // One wind-sea direction followed by nd2 swell directions, which stay zero.
  std::fill(DWASP.begin(), DWASP.begin() + nd2 + 1, 0.0f);
  DWASP[0] = wavdir;
  write_array(KEY, MPFIRR, DWASP, irr_directions_slot(), nd2 + 1, LUNIT, IERR);
  if (IERR == 0) write_array(KEY, MPFIRR, WWASP, irr_parameters_slot(), 6, LUNIT, IERR);
  if (IERR != 0) return fail();

  const int nn[1] = {NTXF};
  FOUR2(w, nn, 1, -1, 0, LUNIT, IERR);
  if (IERR != 0) return fail();
  // A view of w as complex pairs, not a copy: the phase shift below changes w itself, and that is
  // what is written to the file.
  std::span<std::complex<float>> x(reinterpret_cast<std::complex<float>*>(w.data()), sz(nf));
  if (IPRI >= 1) {
    unit_write(LUNIT, "WAVE SPECTRUN (FREQ. IN HZ):");
    for (int k = 0; k < nf; ++k)
      unit_write(LUNIT, Line().G(k * dw / kTwoPiSingle, 12, 4).G(std::norm(x[sz(k)]), 12, 4).str());
  }
  // To the global origin: the wave passes the measuring point later by the
  // phase k (x cos b + y sin b).
  const float cb = std::cos(wavdir), sb = std::sin(wavdir);
  // Each line has its own wave number, so the shift differs from line to line. With kw = 0.1, xg =
  // 50, yg = 0 and direction 0 the phase is 5 radians. The factor has modulus 1, so the amplitudes
  // do not change. The caller gets the same values in FOUCOM.
  for (int k = 0; k < nf; ++k) {
    const float kw = WAVNUM(3.1415927f, static_cast<float>(k) * dw, GRAV, ENVCON[0], LUNIT);
    const float ph = kw * (xg * cb + yg * sb);
    x[sz(k)] *= std::complex<float>(std::cos(ph), std::sin(ph));
    FOUCOM[sz(k)] = x[sz(k)];
  }
  write_array(KEY, MPFIRR, w, irr_wind_sea_slot(), 2 * nf, LUNIT, IERR);
  if (IERR != 0) return fail();
  // Separates a failure of the key record from the earlier steps, which report 1000.
  label = 200;
  PUTKAR(KEY[9], KEY, IDENT, MPFIRR, 1, IERR);
  if (IERR != 0) return fail();
}

void REMOTI(std::string_view KIND, std::span<const std::int32_t> IGRP, int NTXF, float DTXF,
            int IPRI, int IARR, std::span<std::int32_t> KEY, std::span<std::int32_t> MPFIRR,
            std::span<const std::string> IDENT, std::span<const double> VESREF,
            std::span<std::int32_t> MODREC, int LUNIT, int& IERR) {
  IERR = 0;
  int label = 1000;
  auto fail = [&] { ERRRTN("REMOTI", label, LUNIT, IERR); };
  // Cleared for all six places, since LFMO fills only the first three.
  std::fill(MODREC.begin(), MODREC.begin() + 6, 0);
  int n = 0;
  if (KIND == "WFMO") {
    n = 6;
  } else if (KIND == "LFMO") {
    n = 3;
  } else {
    IERR = -5;
    unit_write(LUNIT, Line().A("Routine ").A("REMOTI").A(" called with illegal time series ").A("type ").A(KIND).str());
    return fail();
  }
  const int nword = IGRP[0];
  const int iform = IGRP[sz(nword + 1)];
  const int icotim = IGRP[sz(nword + 2)];
  // The record keeps six places for column codes whatever the kind, so the two flags stay at nword
  // + 9 and nword + 10 even when only three codes are used.
  std::span<const std::int32_t> icomot = IGRP.subspan(sz(nword + 3), sz(n));
  const int ikind = IGRP[sz(nword + 9)];
  const int irot = IGRP[sz(nword + 10)];
  // Done before the file is read, so the codes are present in MODREC even when the reading fails.
  std::copy(icomot.begin(), icomot.end(), MODREC.begin());
  if (IPRI >= 1) {
    unit_write(LUNIT, "ENTERING REMOTI");
    list_value(LUNIT, "NTXF   =", NTXF, true);
    list_value(LUNIT, "NWORD  =", nword, true);
    list_value(LUNIT, "IFORM  =", iform, true);
    list_value(LUNIT, "IKIND  =", ikind, true);
    list_value(LUNIT, "IROT   =", irot, true);
    list_value(LUNIT, "ICOTIM =", icotim, true);
    Line ln;
    ln.A("ICOMOT =");
    for (int c : icomot) ln.I(c, 8);
    unit_write(LUNIT, ln.str());
    list_value(LUNIT, "DTXF   =", DTXF, false);
  }
  const Request rq{"REMOTI", KIND, iform, icotim, icomot, NTXF, IPRI, LUNIT};
  Samples s = read_samples(rq, IGRP, IERR);
  if (IERR != 0) return fail();
  const int nt = s.nt;
  // Time of the last grid point, one step short of NTXF*DTXF: 511.5 for 1024 steps of 0.5. Unlike
  // REWATS, nothing is set to zero past the end of the input; the values LININT gives there are
  // kept.
  const float tend = (static_cast<float>(NTXF) - 1.0f) * DTXF;
  if (s.t[sz(nt - 1)] < tend) {
    unit_write(LUNIT, "*** WARNING from routine REMOTI ***");
    unit_write(LUNIT, Line().A("Input ").A(KIND).A(" time series ends at").F(s.t[sz(nt - 1)], 10, 3).str());
    unit_write(LUNIT, Line().A("and will be extrapolated to ").F(tend, 10, 3).str());
  }
  auto m = [&](int i, int j) -> float& { return s.v[sz(j) * sz(nt) + sz(i)]; };
  // pi / 4 over 45, radians per degree: 90 becomes 1.5708.
  constexpr float deg = 0.7853982f / 45.0f;
  for (int i = 0; i < nt; ++i) {
    if (n == 6) {
      // Must come before the reference is taken off, as the angles are combined with those of
      // VESREF, which are not converted here.
      if (irot == 1)
        for (int j = 3; j < 6; ++j) m(i, j) *= deg;
      if (ikind == 1) {
        // Positions are taken relative to the vessel's reference by plain subtraction. The three
        // angles go through ROTMA3 with the reference angles instead, and ang is both its input
        // and its result.
        for (int j = 0; j < 3; ++j) m(i, j) = static_cast<float>(m(i, j) - VESREF[sz(j)]);
        double ang[3] = {m(i, 3), m(i, 4), m(i, 5)};
        ROTMA3(VESREF.subspan(3, 3), ang);
        for (int j = 0; j < 3; ++j) m(i, 3 + j) = static_cast<float>(ang[j]);
      }
    } else {
      // Only three columns here: surge, sway and yaw. Yaw is the third column but the sixth
      // reference value, and as the sole angle it can be subtracted directly.
      if (irot == 1) m(i, 2) *= deg;
      if (ikind == 1) {
        m(i, 0) = static_cast<float>(m(i, 0) - VESREF[0]);
        m(i, 1) = static_cast<float>(m(i, 1) - VESREF[1]);
        m(i, 2) = static_cast<float>(m(i, 2) - VESREF[5]);
      }
    }
  }
  std::vector<float> tgrid(sz(NTXF)), out(sz(NTXF));
  for (int i = 0; i < NTXF; ++i) tgrid[sz(i)] = static_cast<float>(i) * DTXF;
  int icheck = 0;
  // An array is written for each of the n columns, also for one with code 0, so the slots stay
  // fixed: surge is at IARR + 2 and the header at IARR + 1.
  for (int j = 0; j < n; ++j) {
    LININT(std::span<const float>(s.v).subspan(sz(j) * sz(nt), sz(nt)), out, s.t, tgrid, nt, NTXF,
           icheck, LUNIT, IERR);
    if (IERR != 0) return fail();
    const int slot = IARR + j + 2;
    write_array(KEY, MPFIRR, out, slot, NTXF, LUNIT, IERR);
    if (IERR != 0) return fail();
    if (IPRI >= 1) {
      int ignored = 0;
      unit_write(LUNIT, Line().A("Storing").A(KIND).I(j + 1, 3).A(" on file as array nr").I(slot, 6).str());
      PRIRAR("INPUT ", nt, s.v, LUNIT, ignored);
      PRIRAR(std::string(KIND) + "-" + std::to_string(j + 1), NTXF, out, LUNIT, ignored);
    }
  }
  // The stored series start at time 0 with the grid step, whatever the first time in the input
  // file was.
  const float head[2] = {0.0f, DTXF};
  write_array(KEY, MPFIRR, head, IARR + 1, 2, LUNIT, IERR);
  if (IERR != 0) return fail();
  label = 200;
  PUTKAR(KEY[9], KEY, IDENT, MPFIRR, 1, IERR);
  if (IERR != 0) return fail();
}

}  // namespace tendra
