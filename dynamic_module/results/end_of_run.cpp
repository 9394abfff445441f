/*
 * Turns what a time-domain run gathered into stored arrays and printed reports, and writes a
 * separate table of pipe extremes. ENTOFI runs its steps in a fixed order over one EndOfRun
 * object, which carries the work array, the result file's control arrays and the caller's IERR by
 * reference. Each step returns false once it has reported a failure, and ENTOFI then leaves
 * without the later steps. One scratch array is defined twice with different sizes, first to store
 * the envelopes, then to print them. PRIEXT shares none of this state and works from its arguments
 * alone.
 */
#include "dynamic_module/results/end_of_run.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/result_files.h"
#include "dynamic_module/drivers/result_services.h"
#include "dynamic_module/drivers/seafloor_status_report.h"
#include "dynamic_module/results/response_statistics.h"
#include "fem/system_matrices.h"
#include "seafloor/drag_chain_print.h"

namespace tendra {

namespace {

// Numbers of arrays inside IWA. Each is read through a view of one type (ints, reals or dbls), so
// a number must keep the view that matches its contents.
constexpr int kEndLinfem = 51, kEndMpmnpc = 18, kEndMnpc = 17, kEndRaelda = 30, kEndIsthor = 79,
              kEndDref = 80, kEndSoilState = 370, kEndKeypar = 15, kEndCoodef = 40,
              kEndIaseda = 26, kEndIasnc = 31, kEndMsopt = 345, kEndSoipar = 346,
              kEndIpscp = 347, kEndIstbot = 369, kEndDrag = 371, kEndConstc = 131,
              kEndIpdyn = 132, kEndTsarr = 168;

std::size_t esz(long long k) {
  return static_cast<std::size_t>(k);
}

// Word w counted from 1. A word outside the array reads as 0, so a control array that is too short
// acts as if the option were off.
int end_word(std::span<const std::int32_t> a, int w) {
  return w >= 1 && esz(w) <= a.size() ? a[esz(w - 1)] : 0;
}

// The shared state of ENTOFI's steps.
struct EndOfRun {
  std::span<std::int32_t> IWA, KEYDYN, MPFDYN;
  int unit;
  int& IERR;
  ArrayViews v{IWA};

  // Reports a non-zero status of a step and tells the driver to stop.
  bool failed(int status) {
    // Returns true only for a non-zero status, after setting the caller's IERR. Steps therefore
    // end with "return !r.failed(st)", which gives false exactly when something was reported.
    if (status == 0) return false;
    IERR = status;
    ERRRTN("ENTOFI", 1000, unit, IERR);
    return true;
  }
  // Asks for at least one word, so that a model without nodes or elements still gets an array. The
  // view's length is then checked, and a shorter one is reported as -1. Take the view of the
  // scratch array only after this call.
  bool define_scratch(long long words) {
    int st = 0, at = 0;
    DEFAL1(IWA, kEndTsarr, static_cast<int>(std::max(words, 1LL)), INSPAR(6), at, 1000, st);
    if (failed(st)) return false;
    return v.reals(kEndTsarr).size() >= static_cast<std::size_t>(words) || !failed(-1);
  }
  bool release_scratch() {
    int st = 0;
    DMSREL(IWA, kEndTsarr, 1000, st);
    return !failed(st);
  }
  // One array on the dynamic result file, counted in KEYDYN(1).
  bool put(std::span<const float> values, int n, int number) {
    // Only the first n values go to the file; the span may be longer, as the shared scratch array
    // usually is. The count in KEYDYN(1) rises only after a successful write.
    int st = 0;
    PUTRAR(KEYDYN, MPFDYN, values, number, n, INSPAR(6), unit, st);
    if (failed(st)) return false;
    KEYDYN[0] += 1;
    return true;
  }
};

// The three record words of each envelope quantity: extremes or the sums.
constexpr std::array<int, 3> end_envelope_words(int IANAL) {
  // Any IANAL other than 2 takes the second set, and its order 4, 2, 5 is the order on the file.
  return IANAL == 2 ? std::array<int, 3>{1, 2, 3} : std::array<int, 3>{4, 2, 5};
}

// Both envelope arrays pass through one buffer sized for the larger: 100 nodes and 99 elements
// need max(900, 4752) = 4752 floats. The second fill overwrites the first, so the node array must
// be written before the element loop starts.
bool end_store_envelopes(EndOfRun& r, int IANAL, int NNOD, int NEL, int& NEXT,
                         std::span<const double> SNOD, std::span<const double> SELE) {
  if (!r.define_scratch(std::max(9LL * NNOD, 48LL * NEL))) return false;
  const auto words = end_envelope_words(IANAL);
  std::span<float> t = r.v.reals(kEndTsarr);
  // k runs over the components of all nodes, 8 doubles each. For y of node 2, k is 4: the source
  // starts at SNOD[32] and the target at t[12].
  for (long long k = 0; k < 3LL * NNOD; ++k) {
    for (std::size_t j = 0; j < 3; ++j) {
      t[esz(3 * k) + j] = static_cast<float>(SNOD[esz(8 * k + words[j] - 1)]);
    }
  }
  if (!r.put(t, 9 * NNOD, NEXT)) return false;
  ++NEXT;
  // Quantities 1-16 of each element; the resultant moments are not stored.
  for (long long e = 0; e < NEL; ++e) {
    // The source keeps its stride of 18 quantities although 16 are copied: element 2 starts at
    // SELE[144] but at t[48].
    for (long long q = 0; q < 16; ++q) {
      for (std::size_t j = 0; j < 3; ++j) {
        t[esz(48 * e + 3 * q) + j] =
            static_cast<float>(SELE[esz(8 * (18 * e + q) + words[j] - 1)]);
      }
    }
  }
  // NEXT is not raised after this write, because end_final_data raises it before its own first
  // write.
  if (!r.put(t, 48 * NEL, NEXT)) return false;
  return r.release_scratch();
}

// The seafloor results of the soil-contact model.
bool end_seafloor_results(EndOfRun& r, int NNOD, int NEL, int NLIN) {
  const std::span<const std::int32_t> key = r.v.ints(kEndKeypar);
  int p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0, p6 = 0, st = 0;
  // The addresses p1 to p6 are not used further. The calls establish that the arrays exist before
  // views of them are handed to PRIBOT; a missing one ends the run's output with warning 1.
  DMSAD5(r.IWA, kEndIaseda, p1, kEndIasnc, p2, kEndMsopt, p3, kEndSoipar, p4, kEndIpscp, p5, 1000,
         st);
  if (st == 0) DMSADR(r.IWA, kEndIstbot, p6, 1000, st);
  if (st != 0) return !r.failed(1);
  PRIBOT(r.v.ints(kEndIstbot), r.v.ints(kEndMsopt), r.v.ints(kEndIpscp), r.v.reals(kEndSoipar),
         end_word(key, 1), r.v.ints(kEndIaseda), end_word(key, 2), r.v.dbls(kEndSoilState),
         end_word(key, 79), r.v.dbls(kEndCoodef), NNOD, NEL, NLIN, r.v.ints(kEndLinfem),
         r.v.ints(kEndIasnc), r.v.ints(kEndMpmnpc), r.v.ints(kEndMnpc), r.unit, st);
  return !r.failed(st);
}

bool end_drag_chains(EndOfRun& r) {
  const std::span<const std::int32_t> key = r.v.ints(kEndKeypar);
  const std::span<const std::int32_t> ipdyn = r.v.ints(kEndIpdyn);
  int length = 0, p = 0, st = 0;
  DRCLEN(end_word(key, 89), length);
  DMSADR(r.IWA, kEndDrag, p, 1000, st);
  if (st != 0) return !r.failed(1);
  const std::span<double> records = r.v.dbls(kEndDrag);
  // The number of chains follows from the array's size: 120 doubles with records of 40 give 3. A
  // length of 0 gives no chains and avoids dividing by zero.
  const int nchain = length > 0 ? static_cast<int>(records.size() / esz(length)) : 0;
  DCEPRI(1, end_word(ipdyn, 10), end_word(ipdyn, 17), 1, 1, records, length, nchain,
         end_word(key, 89), r.v.dbls(kEndCoodef), r.unit, st);
  // Only a negative status stops the output here; a positive one is passed over without a report.
  return st >= 0 || !r.failed(st);
}

// The final control data of the run on the dynamic result file or IPDYN.
bool end_final_data(EndOfRun& r, int IANAL, int N, int& NEXT, int NCNT1, int NCNT2, int NCNT3,
                    int IXTRA, std::span<const std::int32_t> IREC, std::span<const float> RREC,
                    std::span<const float> XTRA) {
  const std::span<std::int32_t> ipdyn = r.v.ints(kEndIpdyn);
  const auto set = [&](int w, int value) {
    // A word beyond the end of IPDYN is skipped silently.
    if (esz(w) <= ipdyn.size()) ipdyn[esz(w - 1)] = value;
  };
  // In this case the counters go to IPDYN alone; the result file and NEXT are left as they are.
  if (IANAL == 3) {
    set(27, N), set(28, NCNT1), set(29, NCNT2), set(30, NCNT3);
    return true;
  }
  if (IANAL != 2) return true;
  set(27, N);
  // The records are 30 words whatever the caller's arrays hold.
  std::array<float, 30> rrec{};
  std::array<std::int32_t, 30> irec{};
  std::copy_n(RREC.begin(), std::min(RREC.size(), rrec.size()), rrec.begin());
  std::copy_n(IREC.begin(), std::min(IREC.size(), irec.size()), irec.begin());
  if (!r.put(rrec, 30, ++NEXT)) return false;
  // This number is taken even when IXTRA is not 1, so IREC has the same place either way. If NEXT
  // comes in as 11, RREC gets 12, XTRA 13 and IREC 14.
  ++NEXT;
  if (IXTRA == 1) {
    const int n = 20 * end_word(r.v.ints(kEndKeypar), 53);
    // Checked before the write, since put would otherwise be told to take more values than XTRA
    // holds.
    if (n < 0 || esz(n) > XTRA.size()) return !r.failed(-1);
    if (!r.put(XTRA, n, NEXT)) return false;
  }
  int st = 0;
  PUTIAR(r.KEYDYN, r.MPFDYN, irec, ++NEXT, 30, r.unit, st);
  if (r.failed(st)) return false;
  // PUTIAR is called directly because put takes floats only, so the array has to be counted here.
  r.KEYDYN[0] += 1;
  return true;
}

}  // namespace

// The envelopes are stored before anything is printed, so a failing report does not lose them. It
// does prevent the final data, which come last, from being stored.
void ENTOFI(std::span<std::int32_t> IWA, std::span<std::int32_t> KEYDYN,
            std::span<std::int32_t> MPFDYN, int IANAL, int NNOD, int NEL, int NDOF, int& NEXT,
            int IDISP, int IFORC, int ICURV, const std::array<int, 3>& PRINT, int LKEY, int NCNT1,
            int NCNT2, int NSAMP, int NCNT3, int IXTRA, int IVIV, std::span<const std::int32_t> IREC, std::span<const float> RREC,
            std::span<const float> XTRA, std::span<const double> SNOD,
            std::span<const double> SELE, int unit, int& IERR) {
  IERR = 0;
  EndOfRun r{IWA, KEYDYN, MPFDYN, unit, IERR};
  {
    int p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0, st = 0;
    // Only four arrays are asked for here; the 0 fills the fifth place.
    DMSAD5(IWA, kEndLinfem, p1, kEndMpmnpc, p2, kEndMnpc, p3, kEndRaelda, p4, 0, p5, 1000, st);
    if (st == 0) {
      DMSAD5(IWA, kEndIsthor, p1, kEndDref, p2, kEndSoilState, p3, kEndKeypar, p4, kEndCoodef, p5,
             1000, st);
    }
    // Without the model's arrays there is nothing to report on.
    if (st != 0) {
      r.failed(1);
      return;
    }
  }
  const std::span<const std::int32_t> key = r.v.ints(kEndKeypar);
  const int nlin = end_word(key, 15), nw = end_word(key, 6);
  const int seafloor_print = end_word(r.v.ints(kEndIpdyn), 17);

  if (!end_store_envelopes(r, IANAL, NNOD, NEL, NEXT, SNOD, SELE)) return;

  const int N = NSAMP - 1;
  // Room for 24 floats a node followed by 144 an element: 10 nodes and 9 elements need 240 + 1296
  // = 1536. The split in the PRIENV call below relies on this size.
  if (!r.define_scratch((18LL * NEL + 3LL * NNOD) * 8)) return;
  {
    const std::span<float> t = r.v.reals(kEndTsarr);
    const std::span<const double> constc = r.v.dbls(kEndConstc);
    // Word 26 of the array, or 0 when the array is shorter.
    const double dt = constc.size() >= 26 ? constc[25] : 0.0;
    int st = 0;
    PRIENV(IANAL, IDISP, IFORC, ICURV, PRINT, SNOD, SELE, t.first(24 * esz(NNOD)),
           t.subspan(24 * esz(NNOD), 144 * esz(NEL)), NNOD, NEL, NDOF, N, LKEY,
           r.v.ints(kEndLinfem), r.v.ints(kEndMpmnpc), r.v.ints(kEndMnpc), r.v.dbls(kEndRaelda),
           nlin, nw, dt, unit, st);
    // Unlike the seafloor status and drag-chain steps, a positive status stops the output here
    // too.
    if (r.failed(st)) return;
  }

  const int ibot = end_word(key, 38);
  if (ibot == 2 && !end_seafloor_results(r, NNOD, NEL, nlin)) return;
  // Not an alternative to the step above: with ibot 2 and the print switch at 1, both reports are
  // written.
  if (ibot != 0 && seafloor_print == 1) {
    int st = 0;
    PRBSTA(1, 1, 1, 1, r.v.ints(kEndIsthor), r.v.reals(kEndDref), r.v.dbls(kEndSoilState), key,
           r.v.ints(kEndMpmnpc), r.v.ints(kEndMnpc), r.v.ints(kEndLinfem), r.v.dbls(kEndCoodef),
           r.v.dbls(kEndRaelda), nw, unit, st);
    if (st < 0 && r.failed(st)) return;
  }
  if (IVIV == 1) {
    int st = 0;
    PRIVIV(IWA, MPFDYN, unit, st);
    if (r.failed(st)) return;
  }
  if (end_word(key, 88) > 1 && !end_drag_chains(r)) return;
  if (!r.release_scratch()) return;
  // The result can be ignored, because a failure has already reached the caller through IERR.
  end_final_data(r, IANAL, N, NEXT, NCNT1, NCNT2, NCNT3, IXTRA, IREC, RREC, XTRA);
}

void PRIEXT(int NWP, std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const float> PROP, std::span<const std::int32_t> IPROP,
            std::span<const double> COORD, std::span<const std::int32_t> LINFEM, float C1,
            float C2, double T0, std::span<const double> EXT, int NCP,
            std::span<const float> SUPERB, int unit, int& IERR) {
  IERR = 0;
  const int out = INSPAR(62);
  int ios = 0;
  const auto line = [&](const std::string& text) {
    // Keeps the first write error and skips all later lines, so the status tested at the end is
    // that of the first failure.
    if (ios == 0) ios = unit_write(out, text);
  };
  line("");
  line(Line().X(7).A("LINE NUMBER :").I(1, 6).A("  (PIPE)").str());
  line("");
  line("");
  line(Line().T(8).A("LOCAL").T(14).A("FEM").T(21).A("MAX BENDING").T(36).A("CURVATURE").T(52)
           .A("TIME").T(61).A("AXIAL WALL").T(75).A("MIN BENDING").T(90).A("CURVATURE").T(106)
           .A("TIME").T(115).A("AXIAL WALL").str());
  line(Line().T(8).A("NODE ").T(14).A("NODE").T(21).A("MOMENT (MY)").T(37).A("(CURVY)").T(52)
           .A("(SEC)").T(62).A("TENSION").T(75).A("MOMENT (MY)").T(91).A("(CURVY)").T(106)
           .A("(SEC)").T(116).A("TENSION").str());

  const auto prop_set = [&](int e) { return IPROP[esz(e - 1)]; };
  // MPMNPC holds positions in MNPC counted from 1: with a value of 3, end 1 is MNPC[2] and end 2
  // is MNPC[3].
  const auto node = [&](int e, int end) { return MNPC[esz(MPMNPC[esz(e - 1)] - 1 + end - 1)]; };
  // Wall tension from the effective tension: below the surface the
  // pressure of the displaced water is taken off.
  const auto wall = [&](int e, double tension) {
    // Mean height of the element's two ends, with the surface at z = 0. Ends at -10 and -30 give
    // -20; with C1 * C2 = 10 and an area of 0.5, the tension drops by 100.
    const double z = 0.5 * (COORD[3 * esz(node(e, 1) - 1) + 2] + COORD[3 * esz(node(e, 2) - 1) + 2]);
    if (z >= 0.0) return tension;
    const std::size_t at = esz(static_cast<long long>(NWP) * (prop_set(e) - 1));
    // Reads as far as word 32 of the property set, so NWP must be at least 32.
    const double area = static_cast<double>(PROP[at + 4]) + static_cast<double>(PROP[at + 31]);
    return tension - static_cast<double>(C1) * static_cast<double>(C2) * std::abs(z) * area;
  };
  // One row: the maximum (record words from `max`) and the minimum (`min`).
  const auto row = [&](int local, int n, int e, int max, int min) {
    Line ln;
    ln.X(7).I(local, 4).I(n, 4);
    for (const int w : {max, min}) {
      // An element's 16 words are four groups of moment, curvature, tension and time: maxima at
      // ends 1 and 2 (words 1 and 5), then minima (9 and 13). Time is printed before tension,
      // hence x[3] ahead of x[2].
      const double* x = &EXT[16 * esz(e - 1) + esz(w - 1)];
      ln.X(3).G(x[0], 11, 5).X(3).G(x[1], 11, 5).X(2).F(x[3] - T0, 9, 2).X(3)
          .G(wall(e, x[2]), 11, 5);
    }
    line(ln.str());
  };
  // With fewer than two words in LINFEM the range is empty, and neither the loop nor the end-node
  // row below runs.
  const int first = LINFEM.size() >= 2 ? LINFEM[0] : 1, last = LINFEM.size() >= 2 ? LINFEM[1] : 0;
  for (int e = first; e <= last; ++e) {
    // Elements without a positive property set have no record in PROP for wall to read. Skipping
    // them leaves a gap in the local numbers, which still follow the position in the line.
    if (prop_set(e) > 0) row(e - first + 1, node(e, 1), e, 1, 9);
  }
  // The line's last node is end 2 of its last element, so words 5 and 13 are used. Elements 5 to 8
  // give local nodes 1 to 4 above and 5 here.
  if (last >= first && prop_set(last) > 0) row(last - first + 2, node(last, 2), last, 5, 13);

  line(Line().X(7).A("CONTACT FORCES  (RESULTANT)").str());
  line("");
  line(Line().X(7).A("CONTACT     MAXIMUM       TIME         ").A("MINIMUM      TIME").str());
  line(Line().X(7).A(" POINT       FORCE                      FORCE").str());
  line("");
  for (int p = 1; p <= NCP; ++p) {
    Line ln;
    ln.X(7).I(p, 4).X(5);
    for (std::size_t j = 0; j < 4; ++j) {
      if (j > 0) ln.X(1);
      ln.G(SUPERB[4 * esz(p - 1) + j], 11, 5);
    }
    line(ln.str());
  }
  // The flush brings out errors that buffered writes had not yet shown.
  if (ios == 0) ios = unit_flush(out);
  if (ios != 0) {
    // IERR is made negative whatever the sign of the status: 28 becomes -28, and -1 stays. The
    // message goes to the report unit, as the extremes file cannot be relied on.
    IERR = ios > 0 ? -ios : ios;
    ERRRTN("PRIEXT", 100, unit, IERR);
    unit_write(unit, Line().X(7).A("WRITE ERROR ON EXTREMES FILE - FILE UNIT").I(out, 3).str());
  }
}

}  // namespace tendra
