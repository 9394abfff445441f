#include "environment/prestochastic/prestochastic_driver.h"

#include <algorithm>
#include <array>
#include <complex>
#include <new>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/release_compact.h"
#include "database/result_files.h"
#include "database/work_array.h"
#include "environment/prestochastic/hf_motions.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/prestochastic/kinematics_points.h"
#include "environment/prestochastic/kinematics_series.h"
#include "environment/prestochastic/lf_motions.h"
#include "environment/prestochastic/measured_series.h"
#include "environment/prestochastic/presto_parameters.h"
#include "environment/waves/diffracted_input.h"
#include "environment/waves/spectra.h"
#include "environment/waves/wave_components.h"

namespace tendra {

namespace {

using cfloat = std::complex<float>;

std::size_t sz(int n) {
  return static_cast<std::size_t>(n);
}

// Irregular-response options of the dynamic input.
constexpr int kNone = 0, kOld = 1, kNew = 2, kFile = 3;

// Numbered arrays read here besides those of irregular_sea_file.h.
constexpr int kWaIval = 101, kWaRval = 102, kWaIposi = 103, kWaIposr = 104;
constexpr int kWaKeypar = 15, kWaMpar = 16, kWaMnpc = 17, kWaMpmnpc = 18, kWaIaseda = 26,
              kWaIasnc = 31, kWaCoodef = 40, kWaLinfem = 51, kWaIpinp = 115;
constexpr int kWaIcwktr = 206, kWaRcwktr = 207, kWaTran0 = 89;
// Model-database directory entries counted from NSTART: the environments'
// integer and real arrays, the transfer functions' header and first real
// array.
constexpr int kDbEnvInt = 11, kDbEnvReal = 12, kDbTfHeader = 14, kDbTfReal = 15;

// Words of the D9 entry of one vessel in the motion time-series groups.
constexpr int kSeriesEntryWords = 26;

// Word k of integer array n; 0 with IERR -1 when the array or the word is
// not there.
int entry(const ArrayViews& a, int n, int k, int label, int& ierr) {
  const std::span<std::int32_t> w = a.fetch({n}, label) ? a.ints(n) : std::span<std::int32_t>{};
  if (k < 1 || sz(k) > w.size()) {
    ierr = -1;
    return 0;
  }
  return w[sz(k - 1)];
}

bool define(std::span<std::int32_t> iwa, int n, int nel, int nwpe, int label, int& ierr) {
  int pos = 0;
  DEFAL1(iwa, n, nel, nwpe, pos, label, ierr);
  if (ierr != 0) {
    if (ierr > 0) ierr = -ierr;
    return false;
  }
  return true;
}

// Record k (one-based) of the records of len values each that a holds.
template <class T>
std::span<T> sea_state_record(std::span<T> a, int k, int len) {
  return a.subspan(sz(len * (k - 1)), sz(len));
}

std::span<cfloat> cplx(std::span<float> f) {
  return {reinterpret_cast<cfloat*>(f.data()), f.size() / 2};
}

// A named array of the dynamic module, booked (or found again); its number
// is the one the work-array constants give it.
bool book(std::span<std::int32_t> iwa, std::string_view name, int nel, std::string_view type,
          int lunit, int& ierr) {
  std::array<std::int32_t, 1> msg{lunit};
  int pos = 0, st = 0;
  ARBOOK(iwa, name, pos, nel, "SKIP", type, msg, st);
  if (st != 0 || pos < 1) {
    ierr = st < 0 ? st : -1;
    return false;
  }
  return true;
}

// Value k (one-based) of an input group, 0 for a group that was not given;
// the group's values from value k on, empty for a group that was not given.
struct Groups {
  std::span<const std::int32_t> ival;
  std::span<const float> rval;
  std::span<const std::int32_t> iposi;
  std::span<const std::int32_t> iposr;
  int ipos(int g) const { return iposi[sz(g - 1)]; }
  int rpos(int g) const { return iposr[sz(g - 1)]; }
  int i(int g, int k) const { return ipos(g) > 0 ? ival[sz(ipos(g) + k - 2)] : 0; }
  std::span<const std::int32_t> irec(int g, int from = 1) const {
    if (ipos(g) < 1) return {};
    return ival.subspan(sz(ipos(g) + from - 2));
  }
  std::span<const float> rrec(int g, int from = 1) const {
    if (rpos(g) < 1) return {};
    return rval.subspan(sz(rpos(g) + from - 2));
  }
};

// The D9 entry of vessel iv in group g (35 wave-frequency, 36 low-frequency
// motions); empty when the group was not given or the vessel's entry names
// no file.
std::span<const std::int32_t> series_entry(const Groups& gr, int g, int iv) {
  if (gr.ipos(g) < 1) return {};
  const std::span<const std::int32_t> e = gr.irec(g, 1 + kSeriesEntryWords * (iv - 1));
  const int nword = e[0];
  if (nword < 0 || sz(nword + 1) >= e.size() || e[sz(nword + 1)] == 0) return {};
  return e;
}

// The wind-sea and swell blocks that IPIRR describes lie inside FOUCOM.
bool fits_components(std::span<const cfloat> fc, int ndw, int nfw, int nds, int nfs) {
  if (ndw < 0 || nfw < 0 || nds < 0 || nfs < 0) return false;
  return static_cast<std::int64_t>(ndw) * nfw + static_cast<std::int64_t>(nds) * nfs <=
         static_cast<std::int64_t>(fc.size());
}

void write_value(int unit, std::string_view text, int value) {
  unit_write(unit, Line().X(5).A(text).I(value, 6).str());
}

}  // namespace

void WRITRA(std::span<std::int32_t> IWA, std::span<std::int32_t> KEY,
            std::span<std::int32_t> MPFIRR, int NSTART, int& IFRQ, int& IDIRP, int& ITRF, int IV,
            int LUNIT, int& IERR) {
  IERR = 0;
  const ArrayViews a(IWA);
  if (!a.fetch({kWaIpirr, kWaIpinp, kWaKeypar}, 7000)) {
    IERR = -1;
    ERRRTN("WRITRA", 7000, LUNIT, IERR);
    return;
  }
  const std::span<std::int32_t> ip = a.ints(kWaIpirr);
  const int nves = ip[kIpVessels - 1];
  if (nves < 1) return;
  const std::span<std::int32_t> inp = a.ints(kWaIpinp);
  const int set = inp[sz(3 * IV + 1)], d = inp[sz(3 * IV + 2)], f = inp[sz(3 * IV + 3)];
  const int nsbody = a.ints(kWaKeypar)[70];
  {
    int tpos = 0, st = 0;
    ARPOIN(IWA, "TBODY", tpos, LUNIT, st);
    if (st != 0 || tpos < 1) IERR = -1;
  }
  const std::span<const double> tbody = a.dbls(DMSNUM(IWA, "TBODY", 0));
  const int hnum = IERR == 0 ? entry(a, NSTART + kDbTfHeader, set, 7000, IERR) : 0;
  const int rnum = IERR == 0 ? entry(a, NSTART + kDbTfReal, set, 7000, IERR) : 0;
  const int ndirs = rnum + 1, nfrqs = rnum + 2, ntrf = kWaTran0 + IV;
  const auto count = [](auto values) { return static_cast<int>(values.size()); };
  if (IERR != 0 || d < 1 || f < 1 || !a.fetch({hnum, ndirs, nfrqs, ntrf}, 7000) ||
      count(a.ints(hnum)) < 2 || count(a.reals(ndirs)) < d || count(a.reals(nfrqs)) < f ||
      count(a.reals(ntrf)) < 12 * d * f || count(tbody) < 18 * (IV + nsbody)) {
    IERR = -1;
    ERRRTN("WRITRA", 7000, LUNIT, IERR);
    return;
  }
  // Where the caller finds the directions, frequencies and transfer
  // functions in the work array.
  int ierr = 0;
  DMSADR(IWA, nfrqs, IFRQ, 0, ierr);
  DMSADR(IWA, ndirs, IDIRP, 0, ierr);
  DMSADR(IWA, ntrf, ITRF, 0, ierr);
  const int t = irr_transfer_slot(nves, IV, ip[kIpNwf - 1], ip[kIpNarays - 1]);
  const std::span<const double> rec = tbody.subspan(sz(18 * (IV + nsbody - 1)), 18);
  const std::array<float, 4> place = {static_cast<float>(rec[0]), static_cast<float>(rec[1]),
                                      static_cast<float>(rec[2]), static_cast<float>(rec[5])};
  const std::span<float> transfer = a.reals(ntrf).first(sz(12 * d * f));
  const std::span<cfloat> blocks = cplx(transfer);
  // The file holds each block with the frequency running fastest.
  auto turn = [&](int m, int n) {
    int st = 0;
    for (int dof = 0; dof < 6; ++dof)
      TRNSPD(blocks.subspan(sz(dof * d * f), sz(d * f)), m, n, LUNIT, st);
  };
  PUTIAR(KEY, MPFIRR, a.ints(hnum).first(2), t, 2, LUNIT, IERR);
  if (IERR == 0) PUTRAR(KEY, MPFIRR, place, t + 1, 4, 1, LUNIT, IERR);
  if (IERR == 0) PUTRAR(KEY, MPFIRR, a.reals(ndirs).first(sz(d)), t + 2, d, 1, LUNIT, IERR);
  if (IERR == 0) PUTRAR(KEY, MPFIRR, a.reals(nfrqs).first(sz(f)), t + 3, f, 1, LUNIT, IERR);
  if (IERR == 0) {
    if (d > 1) turn(d, f);
    PUTRAR(KEY, MPFIRR, transfer, t + 4, 12 * d * f, 1, LUNIT, IERR);
    if (d > 1) turn(f, d);
  }
  if (IERR != 0) {
    IERR = -2;
    ERRRTN("WRITRA", 7010, LUNIT, IERR);
    return;
  }
  KEY[0] += 7;
}

namespace {

// The state of one PRESTO run that the steps share.
struct Run {
  Run(std::span<std::int32_t> iwa, std::span<std::int32_t> key, std::span<std::string> ident,
      std::span<std::int32_t> mpfirr, int nstart, int maxirr, int lunit, int& ierr)
      : IWA(iwa), KEY(key), IDENT(ident), MPFIRR(mpfirr), NSTART(nstart), MAXIRR(maxirr),
        LUNIT(lunit), IERR(ierr) {}

  std::span<std::int32_t> IWA, KEY;
  std::span<std::string> IDENT;
  std::span<std::int32_t> MPFIRR;
  const int NSTART, MAXIRR, LUNIT;
  int& IERR;
  // The arrays, found by number at each use.
  const ArrayViews a{IWA};
  int stdout_unit = 6;
  int unit = 0;  // the irregular-sea file
  Groups gr;
  int nves = 0, ircno = 0, irwav = 0, irmot = 0, irlfm = 0, icomp = 0;
  int nnode = 0, nkn = 1;
  std::array<int, 6> ipri{};
  int ntbody = 0;  // the number of TBODY
  // The sea state: its environment constants and the records of the
  // requested case (the swell records empty without swell).
  std::span<std::int32_t> isea;
  std::span<float> envcon, winpar, windir, swepar, swedir;
  int nd = 0;
  int nwf = 0, nlf = 0, narays = 0, nline = 0;
  float dtwf = 0.0f;
  int iarr = 1;  // the array counter the wave components leave
  int kin_estimate = 0;
  // The column codes of the last vessel read by the motion readers.
  std::array<std::int32_t, 6> wfmo_codes{}, lfmo_codes{};
  // The kinematics points: transfer tables and points.
  int ntf = 0, nkp = 0;
  float sigma = 0.0f;
  std::vector<std::int32_t> ipref, irefl, iwork;

  std::span<const double> tbody() const { return a.dbls(ntbody); }
  // A double element of FOUCOM holds one complex amplitude.
  std::span<cfloat> fourier() const { return cplx(a.reals(kWaFoucom)); }
  // Ends the run at `label`; false, so that a step returns it.
  bool stop(int label) {
    if (IERR == 0) IERR = -1;
    ERRRTN("PRESTO", label, LUNIT, IERR);
    // The scratch file of the series never outlives a failed run.
    if (unit_connected(kKinScratchUnit)) unit_close(kKinScratchUnit, kCloseDelete);
    return false;
  }
};

int print_switch(const Groups& gr, int k) {
  return gr.i(16, k);
}

// The input control arrays, the vessel table and the line model; the
// options of the run.
bool locate_run_inputs(Run& r) {
  const std::span<std::int32_t> IWA = r.IWA;
  int& IERR = r.IERR;
  if (!r.a.fetch({kWaIval, kWaRval, kWaIposi, kWaIposr}, 100)) return r.stop(100);
  int tpos = 0;
  ARPOIN(IWA, "TBODY", tpos, r.LUNIT, IERR);
  if (IERR != 0 || tpos < 1) return r.stop(100);
  r.ntbody = DMSNUM(IWA, "TBODY", 0);
  if (!r.a.fetch({kWaKeypar, kWaMnpc, kWaMpmnpc, kWaIaseda, kWaIasnc, kWaLinfem, kWaIpinp}, 100))
    return r.stop(100);
  r.gr = {r.a.ints(kWaIval), r.a.reals(kWaRval), r.a.ints(kWaIposi), r.a.ints(kWaIposr)};
  const Groups& gr = r.gr;
  r.nves = gr.i(1, 3);
  r.ircno = gr.i(9, 1);
  r.irwav = gr.i(9, 2);
  r.irmot = gr.i(9, 3);
  r.irlfm = gr.i(9, 4);
  r.icomp = r.a.ints(kWaKeypar)[70];
  // The vessels' records follow the coupled bodies' in TBODY.
  if (r.nves < 0 || r.icomp < 0 || static_cast<int>(r.tbody().size()) < 18 * (r.icomp + r.nves))
    return r.stop(100);
  for (int k = 0; k < 6; ++k) r.ipri[sz(k)] = print_switch(gr, k + 1);
  return true;
}

// The sea state of the environment in use: its records and spectra.
bool select_sea_state(Run& r) {
  int& IERR = r.IERR;
  const ArrayViews& a = r.a;
  const int ienv = r.a.ints(kWaIpinp)[0];
  const int e = entry(a, r.NSTART + kDbEnvInt, ienv, 200, IERR);
  const int rnum = IERR == 0 ? entry(a, r.NSTART + kDbEnvReal, ienv, 200, IERR) : 0;
  if (IERR != 0 || !a.fetch({e}, 200) || a.ints(e).empty()) return r.stop(200);
  const int ns = a.ints(e)[0];
  // A case number below 1 names no sea state either.
  if (ns < 1 || ns < r.ircno || r.ircno < 1) {
    IERR = -1;
    ERRRTN("PRESTO", 200, r.LUNIT, IERR);
    write_value(r.LUNIT, "NO OF IRREGULAR SEA STATES ON FILE :", ns);
    write_value(r.LUNIT, "NO OF REQUESTED SEA STATE          :", r.ircno);
    return false;
  }
  const auto too_short = [](auto values, int n) { return static_cast<int>(values.size()) < n; };
  if (!a.fetch({e + 1, rnum, rnum + 1, rnum + 2}, 200) || too_short(a.ints(e + 1), 6 * r.ircno) ||
      too_short(a.reals(rnum), 6) || too_short(a.reals(rnum + 1), 7 * r.ircno) ||
      too_short(a.reals(rnum + 2), 2 * r.ircno))
    return r.stop(200);
  r.isea = sea_state_record(a.ints(e + 1), r.ircno, 6);
  r.envcon = a.reals(rnum);
  // A numerically defined spectrum holds its table in place of the seven
  // words, as long as its point count says.
  const auto winpar =
      sea_state_spectrum(a.reals(rnum + 1), rnum + 1, r.isea[0], r.isea[4], r.ircno, r.LUNIT);
  if (!winpar) return r.stop(200);
  r.winpar = *winpar;
  r.windir = sea_state_record(a.reals(rnum + 2), r.ircno, 2);
  if (r.isea[2] > 0) {
    if (!a.fetch({rnum + 3, rnum + 4}, 200) || too_short(a.reals(rnum + 3), 7 * r.ircno) ||
        too_short(a.reals(rnum + 4), 2 * r.ircno))
      return r.stop(200);
    const auto swepar =
        sea_state_spectrum(a.reals(rnum + 3), rnum + 3, r.isea[2], r.isea[5], r.ircno, r.LUNIT);
    if (!swepar) return r.stop(200);
    r.swepar = *swepar;
    r.swedir = sea_state_record(a.reals(rnum + 4), r.ircno, 2);
  }
  r.nd = std::max(r.isea[1], 1) + std::max(r.isea[3], 1);
  return true;
}

// The node coordinates and the kinematics node count.
bool count_kinematics_nodes(Run& r) {
  if (!r.a.fetch({kWaCoodef, kWaMpar}, 300)) return r.stop(300);
  r.nnode = r.a.ints(kWaMpar)[0];
  if (r.irwav == kNone) return true;
  r.nkn = r.nnode;
  const int iuppos = r.gr.i(10, 1);
  if (iuppos != 0 && iuppos != 1) {
    r.IERR = -1;
    ERRRTN("PRESTO", 300, r.LUNIT, r.IERR);
    write_value(r.LUNIT, "ILLEGAL VALUE OF IUPPOS :", iuppos);
    return false;
  }
  return true;
}

// The control records: the time-series parameters and a block size that
// keeps the file within its array count.
bool set_up_control_records(Run& r) {
  const std::span<std::int32_t> IWA = r.IWA;
  int& IERR = r.IERR;
  const Groups& gr = r.gr;
  if (r.icomp > 0) {
    if (!r.a.fetch({kWaIpirr}, 400) || static_cast<int>(r.a.ints(kWaIpirr).size()) < kIpirrLength)
      return r.stop(400);
  } else if (!book(IWA, "IPIRR", kIpirrLength, "IN", r.LUNIT, IERR)) {
    return r.stop(400);
  }
  if (!define(IWA, kWaIfftpr, kIfftprLength, 1, 400, IERR) ||
      !define(IWA, kWaRfftpr, kRfftprLength, 1, 400, IERR))
    return r.stop(400);
  const std::span<std::int32_t> ipirr = r.a.ints(kWaIpirr);
  TSPARM(ipirr, r.a.ints(kWaIfftpr), r.a.reals(kWaRfftpr), r.ircno, kTwoPiSingle, gr.ival, gr.rval,
         gr.iposi, gr.iposr, r.nves, r.icomp, r.LUNIT, IERR);
  if (IERR != 0) return r.stop(500);
  r.nwf = ipirr[kIpNwf - 1], r.nlf = ipirr[kIpNlf - 1];
  // The blocks need at least two wave-frequency steps (the input asks for
  // 2^m with m >= 1); the file-pointer table needs its MAXIRR entries.
  if (r.nwf < 2 || r.nlf < 1 || r.MAXIRR < 1 || r.MPFIRR.size() < sz(2 * r.MAXIRR))
    return r.stop(500);
  r.dtwf = r.a.reals(kWaRfftpr)[kRfDtwf - 1];
  irr_fit_block_size(ipirr, r.nwf, r.nves, r.MAXIRR, r.LUNIT, IERR);
  if (IERR != 0) return r.stop(800);
  r.narays = ipirr[kIpNarays - 1];
  return true;
}

// The irregular-sea file: an earlier run's table, or a new file.
bool open_irregular_sea_file(Run& r) {
  int& IERR = r.IERR;
  const int unit = r.unit;
  if (r.irmot == kOld || r.irwav == kOld) {
    GETKAR(unit, r.KEY, r.IDENT, r.MPFIRR, 1, IERR);
    if (IERR == 0) GETKAR(unit, r.KEY, r.IDENT, r.MPFIRR, 3, IERR);
    // With the old kinematics the input names no points: the old file's
    // point counts must survive the control record written at the end.
    if (IERR == 0 && r.irwav == kOld) {
      const std::span<std::int32_t> ipirr = r.a.ints(kWaIpirr);
      std::array<std::int32_t, kIpirrLength> old{};
      GETIAR(unit, r.MPFIRR, old, irr_control_slot(), 0, IERR);
      for (const int w : {kIpKinPoints, kIpIcosim, kIpKinPointsCopy}) ipirr[w - 1] = old[w - 1];
    }
  } else {
    irr_new_key(r.KEY, unit, r.MAXIRR, r.nves);
    std::fill(r.MPFIRR.begin(), r.MPFIRR.begin() + 2 * r.MAXIRR, 0);
    PUTKAR(unit, r.KEY, r.IDENT, r.MPFIRR, 4, IERR);
  }
  return IERR == 0 || r.stop(900);
}

// The Fourier components of the sea state, from the spectra or from a
// measured wave series.
bool generate_wave_components(Run& r) {
  const std::span<std::int32_t> IWA = r.IWA;
  int& IERR = r.IERR;
  const Groups& gr = r.gr;
  // Booked as one double word per complex amplitude.
  r.nline = r.nwf / 2 + 1;
  if (r.icomp > 0) {
    if (!r.a.fetch({kWaFoucom}, 1000)) return r.stop(1000);
  } else if (!book(IWA, "FOUCOM", r.nd * r.nline, "DP", r.LUNIT, IERR)) {
    return r.stop(1000);
  }

  // The sea's components go on every file made in this run, a sea of slow
  // drift alone included: the time loop's sea-surface storage reads them.
  const bool components = r.irwav >= kNew || r.irmot >= kNew || r.irlfm >= kNew || r.icomp > 0;
  if (!components) return true;
  if (r.icomp > 0) {
    if (!r.a.fetch({kWaDwasp, kWaWwasp, kWaWeights}, 1100)) return r.stop(1100);
  } else if (!book(IWA, "DWASP", r.nd, "SP", r.LUNIT, IERR) ||
             !book(IWA, "WWASP", 6, "SP", r.LUNIT, IERR) ||
             !define(IWA, kWaWeights, r.nd, 1, 1100, IERR)) {
    return r.stop(1100);
  }
  if (!define(IWA, kWaAmplitudes, 2 * r.nline, 1, 1100, IERR)) return r.stop(1100);
  const std::span<std::int32_t> ipirr = r.a.ints(kWaIpirr);
  if (r.irwav == kFile) {
    // The input makes the wave time-series group mandatory with FILE.
    if (gr.ipos(34) < 1 || gr.rpos(34) < 1) return r.stop(1100);
    REWATS(gr.irec(34), gr.rrec(34), r.nwf, r.dtwf, r.ipri[0], r.isea, ipirr, r.a.reals(kWaDwasp),
           r.a.reals(kWaWwasp), r.envcon, r.envcon[4], r.KEY, r.MPFIRR, r.IDENT, r.fourier(),
           r.LUNIT, IERR);
    r.iarr = irr_swell_slot();
  } else {
    WAFOCO(2, r.a.ints(kWaIfftpr), r.a.reals(kWaRfftpr), r.ircno, r.iarr, r.KEY, r.MPFIRR, r.envcon,
           ipirr, r.isea, r.winpar, r.swepar, r.windir, r.swedir, r.a.reals(kWaDwasp),
           r.a.reals(kWaWwasp), r.a.reals(kWaWeights), r.a.reals(kWaAmplitudes), r.fourier(),
           r.ipri[0], r.icomp, r.LUNIT, IERR);
  }
  if (IERR != 0) return r.stop(1100);
  r.kin_estimate = 7 * r.narays * r.nkn;
  return true;
}

// The general work space, as large as the largest of its uses.
bool define_general_work(Run& r) {
  const std::span<std::int32_t> inp = r.a.ints(kWaIpinp);
  const int f1 = r.nves >= 1 ? inp[6] : 0, d1 = r.nves >= 1 ? inp[5] : 0;
  const int nwork = std::max({r.kin_estimate, 16 * std::max(r.nwf, r.nlf), 4 * r.nlf + 2 * r.nwf,
                              2 * r.nlf + 4, std::max(5 * f1 * d1, 6 * f1)});
  if (!define(r.IWA, kWaGeneral, nwork, 1, 1200, r.IERR)) return r.stop(1200);
  return true;
}

// The wave-frequency records of vessel iv in a run without wave-frequency
// motions: the header and six nil series, so that the total motions are
// the slow drift alone and the time loop finds every series it reads.
bool write_nil_wave_frequency_motions(Run& r, int iv) {
  const float head[2] = {0.0f, r.dtwf};
  const std::vector<float> nil(sz(r.nwf), 0.0f);
  for (int k = 0; k <= 6; ++k) {
    const std::span<const float> data = k == 0 ? std::span<const float>(head) : nil;
    PUTRAR(r.KEY, r.MPFIRR, data, irr_wf_header_slot(iv) + k, static_cast<int>(data.size()), 1,
           r.LUNIT, r.IERR);
    if (r.IERR != 0) return r.stop(1240);
    r.KEY[0] += 1;
  }
  return true;
}

// The motions of vessel iv: wave-frequency motions from its transfer
// functions or a file, slow drift from its spectra or a file, and their sum.
bool generate_vessel_motions(Run& r, int iv) {
  const std::span<std::int32_t> IWA = r.IWA;
  int& IERR = r.IERR;
  const Groups& gr = r.gr;
  const int LUNIT = r.LUNIT;
  const int wf = (r.irmot == kFile && series_entry(gr, 35, iv).empty()) ? kNew : r.irmot;
  const int lf = (r.irlfm == kFile && series_entry(gr, 36, iv).empty()) ? kNew : r.irlfm;
  const std::span<const double> vesref = r.tbody().subspan(sz(18 * (iv + r.icomp - 1)), 18);
  int ifrq = 0, idir = 0, itrf = 0;
  if (wf == kOld || wf == kNew) {
    WRITRA(IWA, r.KEY, r.MPFIRR, r.NSTART, ifrq, idir, itrf, iv, LUNIT, IERR);
    if (IERR != 0) return r.stop(1200);
  }
  if (wf == kNew) {
    const std::span<std::int32_t> inp = r.a.ints(kWaIpinp);
    const int d = inp[sz(3 * iv + 2)], f = inp[sz(3 * iv + 3)];
    if (!define(IWA, kWaTransfer, 12 * f, 1, 1210, IERR)) return r.stop(1210);
    // WRITRA gives the directions, frequencies and transfer functions by
    // their positions in the work array.
    const std::span<float> rw(real_view(IWA).at(1), IWA.size());
    int ia = irr_wf_counter(iv);
    HFMOTN(r.KEY, r.MPFIRR, r.IDENT, r.a.ints(kWaIpirr), r.a.ints(kWaIfftpr), r.a.reals(kWaRfftpr),
           r.isea, r.a.reals(kWaDwasp), r.a.reals(kWaWwasp), inp, rw.subspan(sz(idir - 1), sz(d)),
           rw.subspan(sz(ifrq - 1), sz(f)), cplx(rw.subspan(sz(itrf - 1), sz(12 * d * f))),
           r.a.reals(kWaGeneral), r.fourier(), r.ipri[2], ia, vesref, r.envcon, iv, LUNIT, IERR);
    if (IERR != 0) return r.stop(1220);
    DMSREL(IWA, kWaTransfer, 1230, IERR);
    if (IERR != 0) return r.stop(1230);
  } else if (wf == kFile) {
    REMOTI("WFMO", series_entry(gr, 35, iv), r.nwf, r.dtwf, r.ipri[2], irr_wf_counter(iv), r.KEY,
           r.MPFIRR, r.IDENT, vesref, r.wfmo_codes, LUNIT, IERR);
    if (IERR != 0) return r.stop(1240);
  }
  if (r.irlfm == kNone) return true;
  if (wf == kNone && !write_nil_wave_frequency_motions(r, iv)) return false;
  std::array<int, 3> np{};
  std::array<std::span<const float>, 3> tables{};
  for (int j = 0; j < 3; ++j) {
    const int g = 13 + j;
    if (gr.ipos(g) < 1) continue;
    np[sz(j)] = gr.i(g, 2 * iv - 1);
    if (np[sz(j)] > 0) tables[sz(j)] = gr.rrec(g, gr.i(g, 2 * iv)).first(sz(2 * np[sz(j)]));
  }
  const std::span<float> w = r.a.reals(kWaGeneral);
  const int nwf = r.nwf, nlf = r.nlf;
  if (lf == kNew) {
    LFMOTN(r.ipri[3], r.KEY, r.MPFIRR, r.IDENT, r.a.ints(kWaIfftpr), r.a.reals(kWaRfftpr), r.envcon,
           np, tables, w, irr_lf_counter(r.nves, iv), iv, LUNIT, IERR);
    if (IERR != 0) return r.stop(1250);
  } else if (lf == kFile) {
    REMOTI("LFMO", series_entry(gr, 36, iv), nlf, r.a.reals(kWaRfftpr)[kRfDtlf - 1], r.ipri[3],
           irr_lf_counter(r.nves, iv), r.KEY, r.MPFIRR, r.IDENT, vesref, r.lfmo_codes, LUNIT, IERR);
    if (IERR != 0) return r.stop(1260);
  }
  const std::size_t a = sz(nwf + 2), b = a + sz(nlf), c = b + sz(nwf);
  TOTMOT(r.unit, r.KEY, r.IDENT, r.MPFIRR, 1, r.ipri[4], r.a.ints(kWaIpirr), w.first(a),
         w.subspan(a, sz(nlf)), w.subspan(b, sz(nwf)), w.subspan(c, sz(3 * nlf)), np, r.lfmo_codes,
         iv, r.nves, LUNIT, IERR);
  return IERR == 0 || r.stop(1270);
}

// The kinematics points: their arrays and, when the input gives the
// kinematics group, the points chosen along the lines.
bool prepare_kinematics_points(Run& r) {
  const std::span<std::int32_t> IWA = r.IWA;
  int& IERR = r.IERR;
  const Groups& gr = r.gr;
  r.KEY[0] = r.iarr;
  if (!define(IWA, kWaKinNodeNo, r.nkn, 1, 1300, IERR) ||
      !define(IWA, kWaNodeTable, 4 * r.nnode, 1, 1300, IERR) ||
      !define(IWA, kWaKinNodes, 3 * r.nkn, 2, 1300, IERR) || !r.a.fetch({kWaIcwktr}, 1300))
    return r.stop(1300);
  std::fill_n(r.a.ints(kWaNodeTable).begin(), 4 * r.nnode, 0);
  const std::span<const std::int32_t> keypar = r.a.ints(kWaKeypar);
  const int points =
      keypar.size() >= sz(kDiffractedPointsWord) ? keypar[sz(kDiffractedPointsWord - 1)] : 0;
  r.ntf = std::clamp(points, 0, static_cast<int>(r.a.ints(kWaIcwktr).size()) / 12);
  // The input gives the kinematics group for NEW and FILE only; with OLD
  // there are then no points to prepare.
  const bool kin_group = gr.ipos(10) > 0 && gr.rpos(10) > 0;
  if (r.irwav >= kNew && !kin_group) return r.stop(1400);
  if (r.irwav == kNone || !kin_group) return true;
  const int e = gr.i(10, 6), p = gr.i(10, 7);
  const std::span<const float> kinr = gr.rrec(10);
  try {
    r.ipref.assign(sz(2 * r.nnode), 0);
    r.iwork.assign(sz(2 * std::max(p, 1)), 0);
    r.irefl.assign(sz(std::max(KINCNT(kinr.subspan(3), e, p), 1)), 0);
  } catch (const std::bad_alloc&) {
    IERR = -1;
    ERRRTN("PRESTO", 1400, r.LUNIT, IERR);
    unit_write(r.LUNIT, Line().X(7).A("ARRAY ALLOCATION ERROR, STAT =").I(1, 8).str());
    return false;
  }
  const std::span<std::int32_t> ipirr = r.a.ints(kWaIpirr);
  const int ndw = ipirr[kIpWindDirections - 1], nfw = ipirr[kIpWindFrequencies - 1];
  const int nds = ipirr[kIpSwellDirections - 1], nfs = ipirr[kIpSwellFrequencies - 1];
  const std::span<cfloat> fc = r.fourier();
  if (!fits_components(fc, ndw, nfw, nds, nfs)) return r.stop(1400);
  const KinematicsModel model{
      r.a.ints(kWaKeypar),    r.a.ints(kWaLinfem), r.a.ints(kWaIaseda), r.a.ints(kWaIasnc),
      r.a.ints(kWaMnpc),      r.a.ints(kWaMpmnpc), r.a.dbls(kWaCoodef), r.nnode,
      r.a.ints(kWaKeypar)[14]};
  PREKIN(gr.irec(10), kinr, kinr.subspan(3), r.a.ints(kWaIcwktr), r.ntf, fc.first(sz(ndw * nfw)),
         fc.subspan(sz(ndw * nfw), sz(std::max(nds * nfs, 0))), ndw, nfw, nds, nfs, r.sigma, ipirr,
         model, r.a.dbls(kWaKinNodes), r.a.ints(kWaNodeTable), r.a.ints(kWaKinNodeNo), r.nkp, r.nwf,
         r.envcon[0], r.ipref, r.irefl, e, p, r.iwork, r.LUNIT, IERR);
  if (IERR != 0) return r.stop(1400);
  DMSSHR(IWA, kWaKinNodes, 3 * r.nkp, 1410, IERR);
  if (IERR != 0) return r.stop(1410);
  return true;
}

// The wave kinematics series of the points: all points in the work array
// when it has room, else one point at a time through the scratch file.
bool compute_kinematics_series(Run& r) {
  if (r.irwav != kNew && r.irwav != kFile) return true;
  const std::span<std::int32_t> IWA = r.IWA;
  int& IERR = r.IERR;
  const int nwf = r.nwf, nkp = r.nkp;
  const int ifile = DMSFRE(IWA) < 7 * nwf * nkp ? 1 : 0;
  if (!define(IWA, kWaKinWork, ifile == 1 ? 7 * nwf : 7 * nwf * nkp, 1, 1500, IERR) ||
      !r.a.fetch({kWaRcwktr}, 1500))
    return r.stop(1500);
  const std::span<std::int32_t> ipirr = r.a.ints(kWaIpirr);
  const int ndw = ipirr[kIpWindDirections - 1], nfw = ipirr[kIpWindFrequencies - 1];
  const int nds = ipirr[kIpSwellDirections - 1], nfs = ipirr[kIpSwellFrequencies - 1];
  const std::span<cfloat> fc = r.fourier();
  if (!fits_components(fc, ndw, nfw, nds, nfs)) return r.stop(1500);
  WAVEAC(r.KEY, r.IDENT, r.MPFIRR, r.isea, ipirr, r.a.dbls(kWaKinNodes), r.a.ints(kWaKinNodeNo),
         r.a.ints(kWaNodeTable), r.a.reals(kWaWwasp), r.a.reals(kWaDwasp), r.envcon,
         r.a.reals(kWaGeneral).first(sz(7 * nkp * r.narays)), r.a.reals(kWaKinWork),
         fc.first(sz(ndw * nfw)), fc.subspan(sz(ndw * nfw), sz(std::max(nds * nfs, 0))), r.ipri[5],
         6, nkp, nwf, ifile, r.a.ints(kWaIcwktr), r.a.reals(kWaRcwktr), r.irefl, r.ntf, r.ipref,
         r.sigma, r.tbody().subspan(sz(18 * r.icomp)), r.nnode, r.nves, r.LUNIT, IERR);
  return IERR == 0 || r.stop(1500);
}

// The control record on the file, then the work space and the environment
// arrays back.
bool write_control_record_and_release(Run& r) {
  const std::span<std::int32_t> IWA = r.IWA;
  int& IERR = r.IERR;
  PUTIAR(r.KEY, r.MPFIRR, r.a.ints(kWaIpirr), irr_control_slot(), kIpirrLength, r.LUNIT, IERR);
  if (IERR != 0) return r.stop(1700);
  const int nla = DMSHDR(IWA, 1);
  DMSRL5(IWA, kWaKinWork, kWaGeneral, kWaKinNodes, kWaNodeTable, kWaKinNodeNo, 1710, IERR);
  if (IERR == 0 && r.NSTART <= nla - 3) DMSRL5(IWA, r.NSTART, -(nla - 3), 0, 0, 0, 1720, IERR);
  if (IERR != 0) return r.stop(1710);
  DMSCLR(IWA);
  return true;
}

// The key record and file-pointer table of the finished file.
bool close_irregular_sea_file(Run& r) {
  r.KEY[0] = irr_slot_count(r.nves, r.nwf, r.narays);
  PUTKAR(r.unit, r.KEY, r.IDENT, r.MPFIRR, 4, r.IERR);
  return r.IERR == 0 || r.stop(1800);
}

}  // namespace

void PRESTO(std::span<std::int32_t> IWA, std::span<std::int32_t> KEY, std::span<std::string> IDENT,
            std::span<std::int32_t> MPFIRR, int NSTART, int MAXIRR, int LUNIT, int& IERR) {
  IERR = 0;
  Run r(IWA, KEY, IDENT, MPFIRR, NSTART, MAXIRR, LUNIT, IERR);
  r.stdout_unit = INSPAR(19);
  r.unit = INSPAR(23);
  unit_write(r.stdout_unit, " Generating time series of waves and motions...");
  unit_flush(r.stdout_unit);
  if (!locate_run_inputs(r)) return;
  if (!select_sea_state(r)) return;
  if (!count_kinematics_nodes(r)) return;
  if (!set_up_control_records(r)) return;
  if (!open_irregular_sea_file(r)) return;
  if (!generate_wave_components(r)) return;
  if (!define_general_work(r)) return;
  if (r.irmot >= kNew || r.irlfm >= kNew) {
    for (int iv = 1; iv <= r.nves; ++iv) {
      if (!generate_vessel_motions(r, iv)) return;
    }
  }
  if (!prepare_kinematics_points(r)) return;
  if (!compute_kinematics_series(r)) return;
  r.ipref = {};
  r.irefl = {};
  r.iwork = {};
  if (!write_control_record_and_release(r)) return;
  if (!close_irregular_sea_file(r)) return;
  unit_write(r.stdout_unit, " ...completed");
  unit_flush(r.stdout_unit);
}

}  // namespace tendra
