/*
 * Exchanges values with the HLA federation during the time simulation: HLAGET brings in vessel
 * motions and segment length rates, and HLAPUT sends out line results, forces and body motions and
 * then requests the time advance. Both work on the shared hla_state() and begin their exchange
 * with the stop flag, which can end the run with its own status. HLAGET turns each received motion
 * sample into interpolation coefficients for one exchange interval, and relies on the samples that
 * earlier calls left in the series. Errors come back in IERR, with the values handled before the
 * error left as they are.
 */
#include "coupling/hla_exchange.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "coupling/hla_setup_support.h"
#include "coupling/hla_state.h"
#include "coupling/hla_wrappers.h"
#include "coupling/slender_export.h"
#include "coupling/slender_export_data.h"
#include "database/array_views.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

constexpr int kMotionUnit = 57;
// The dynamic module's body motion rows, 18 doubles per body.
constexpr int kBodyMotionRows = 226;

// A negative number becomes 0 instead of wrapping to a huge size. A bad index can therefore no
// longer be told from the first element, so range tests such as v < 1 must be made on the int
// itself.
std::size_t sz(int n) {
  return static_cast<std::size_t>(std::max(n, 0));
}

// The stop request's report and lines; `empty` empty lines after them.
void stop_request(std::string_view name, double T, int empty, int unit, int& IERR) {
  // -99 marks a requested stop, while the failures found in this code itself use -1, so a caller
  // can tell the two apart.
  IERR = -99;
  ERRRTN(name, 1000, unit, IERR);
  unit_write(unit, Line().X(7).A("HLA stop request detected at time ").F(T, 14, 3).str());
  unit_write(unit, Line().X(7).A("Returning with error flag set to").I(IERR, 7).str());
  unit_write_empty(unit, empty);
  unit_write(INSPAR(19), ListLine().t("HLA stop request detected at time ").d(T).str());
  FLUSTD();
}

// The stop flag of the simulation manager: 0 go on, else the status to end with.
int stop_check(std::string_view name, double T, int empty, int unit, int& IERR) {
  const HLA_STATE& s = hla_state();
  std::array<std::int32_t, 1> flag = {0};
  int st = 0;
  GET_INT_ATTRIBUTE(s.IOBSIM, s.IASTOP, flag, st);
  if (st != 0) {
    // The callers go on when the returned status is 0, so the error exit has to leave a non-zero
    // IERR for the run to end here.
    hla_error_exit(name, 1000, unit, 100,
                   name == "HLAGET" ? HlaReport::kBeforeTexts : HlaReport::kAfterTexts, IERR);
    return IERR;
  }
  if (flag[0] != 0) {
    stop_request(name, T, empty, unit, IERR);
    return IERR;
  }
  return 0;
}

// Slot k (from 1) of vessel v's column of NT + 8 slots.
float& slot(std::span<float> series, int NT, int v, int k) {
  // With NT = 100 a column has 108 slots, so slot 1 of vessel 2 is element 108, counted from 0.
  return series[sz((v - 1) * (NT + 8) + k - 1)];
}

// Slot k of channel c of vessel v of the coefficient array.
float& coefficient(std::span<float> coeff, int NT, int v, int c, int k) {
  // Each vessel has 15 channels of NT + 8 slots. With NT = 100, slot 5 of channel 3 of vessel 1 is
  // element 2 * 108 + 4 = 220.
  return coeff[sz(((v - 1) * 15 + (c - 1)) * (NT + 8) + k - 1)];
}

// Whether slots `slot0` to `slot0` + 6 of vessel v lie in every series and
// in every channel of the coefficients.
bool slots_held(std::span<const std::span<float>> series, std::span<const float> coeff, int NT,
                int v, int slot0) {
  // Slot slot0 + 6 is the furthest one that HLAGET writes, for methods 3 and 4. This test must
  // pass before slot() or coefficient() is used, as neither checks its index.
  if (v < 1 || slot0 < 1 || slot0 + 6 > NT + 8) return false;
  const std::size_t column = sz(v * (NT + 8));
  for (const std::span<float>& x : series)
    if (x.size() < column) return false;
  return coeff.size() >= sz(15 * v * (NT + 8));
}

// Three records of the motion file: a time, then six values. 0, or the
// number (1 to 3) of the record that is missing or does not read.
int read_motion_file(std::array<std::array<double, 6>, 3>& motion) {
  int record = 0;
  for (auto& values : motion) {
    ++record;
    std::string line;
    if (unit_read(kMotionUnit, line) != 0) return record;
    // Commas become blanks, so values may be separated by either. The time is read to step over it
    // but is not compared with the simulation time, and text after the sixth value is ignored.
    for (char& c : line) c = c == ',' ? ' ' : c;
    std::istringstream in(line);
    double time = 0.0;
    if (!(in >> time)) return record;
    for (double& v : values) {
      if (!(in >> v)) return record;
    }
  }
  return 0;
}

std::string g12_3(double v) {
  return Line().G(v, 12, 3).str();
}

}  // namespace

// For each imported vessel this fetches position, velocity and acceleration, takes the position
// relative to the reference, and stores coefficients, sample and rates in the slots from slot0 on.
// The segment rates follow. It is meant to be called once per exchange interval, so that slot0
// moves on by one and the last call's newest sample is found one slot lower.
void HLAGET(std::span<const double> REFPOS, int NSBODY, int, int NT, double T, int ISTEP, int NHLA,
            int IOFF, double DT, std::span<float> X, std::span<float> Y, std::span<float> Z,
            std::span<float> RX, std::span<float> RY, std::span<float> RZ, std::span<float> COEFF,
            std::span<std::int32_t> ISEGV, std::span<double> RSEGV, int unit, int& IERR) {
  IERR = 0;
  HLA_STATE& s = hla_state();
  // The division drops the remainder: ISTEP = 25, NHLA = 10 and IOFF = 3 give slot 5. With NHLA =
  // 0 the slot stays at IOFF, and the interval DT * N is zero.
  const int slot0 = NHLA != 0 ? ISTEP / NHLA + IOFF : IOFF;
  const double N = NHLA;
  if (stop_check("HLAGET", T, 1, unit, IERR) != 0) return;
  const std::array<std::span<float>, 6> series = {X, Y, Z, RX, RY, RZ};
  // The size of IVMINT picks the interpolation method; a negative sign makes the motion file
  // replace the fetched values.
  const int M = std::abs(s.IVMINT);
  const auto fail_bridge = [&]() {
    hla_error_exit("HLAGET", 1000, unit, 100, HlaReport::kBeforeTexts, IERR);
  };
  for (int i = 1; i <= s.NIMPB && s.IMPVES && sz(i) <= s.IMPVES->size(); ++i) {
    const int v = (*s.IMPVES)[sz(i - 1)];
    if (!slots_held(series, COEFF, NT, v, slot0)) {
      IERR = -1;
      ERRRTN("HLAGET", 1000, unit, IERR);
      unit_write(unit, Line()
                           .X(7)
                           .A("Slot")
                           .I(slot0 + 6, 8)
                           .A(" of vessel")
                           .I(v, 4)
                           .A(" lies outside the motion series of")
                           .I(NT + 8, 8)
                           .A(" slots")
                           .str());
      return;
    }
    // Each slot keeps 12 rates, six velocities and then six accelerations. Growing the array keeps
    // the rates already stored and sets the new ones to zero.
    if (s.DIMRAT.size() < sz(12 * v * (NT + 8))) s.DIMRAT.resize(sz(12 * v * (NT + 8)), 0.0);
    const auto rates = [&](int k) { return &s.DIMRAT[sz(12 * ((v - 1) * (NT + 8) + k - 1))]; };
    if (ISTEP == 1) {
      unit_write(
          unit,
          ListLine().t("Initializing the 4 previous steps of the motion time series...").str());
      // Slot s+5 too: the methods that keep its value would otherwise take
      // the irregular-sea file's own motion sample there for the
      // federation's in the first two intervals.
      for (int k = slot0; k <= slot0 + 5; ++k) {
        for (const std::span<float>& x : series) slot(x, NT, v, k) = 0.0F;
        for (int c = 3; c <= 14; ++c) coefficient(COEFF, NT, v, c, k) = 0.0F;
      }
      // Six slots of 12 rates, the same slots that were cleared in the series above.
      std::fill(rates(slot0), rates(slot0) + 6 * 12, 0.0);
    }
    std::array<std::array<double, 6>, 3> motion{};
    int st = 0;
    const int object = s.IOBIMB[sz(i - 1)];
    // The loop ends at the first failed fetch, so st still holds that error for the test after it.
    for (int k = 0; k < 3 && st == 0; ++k)
      GET_DP_ATTRIBUTE(object, s.IABODY[sz(k)], motion[sz(k)], st);
    if (st != 0) return fail_bridge();
    // The file's records overwrite all three fetched sets, but the fetch above must still succeed.
    if (s.IVMINT < 0) {
      if (const int record = read_motion_file(motion); record != 0) {
        IERR = -1;
        ERRRTN("HLAGET", 1000, unit, IERR);
        unit_write(unit, Line()
                             .X(7)
                             .A("Vessel motion file on unit")
                             .I(kMotionUnit, 3)
                             .A(": record")
                             .I(record, 2)
                             .A(" of imported body")
                             .I(i, 4)
                             .A(" missing or unreadable")
                             .str());
        return;
      }
    }
    // The vessels' rows in REFPOS come after those of the NSBODY other bodies, 18 values each. A
    // row beyond the end of the array reads as a zero reference.
    const int body = NSBODY + v;
    const auto ref = [&](int w) {
      const std::size_t p = sz(18 * (body - 1) + w - 1);
      return p < REFPOS.size() ? REFPOS[p] : 0.0;
    };
    std::array<double, 6>& pos = motion[0];
    for (int k = 0; k < 3; ++k) pos[sz(k)] -= ref(k + 1);
    // The rotation relative to the reference rotation.
    const std::array<double, 3> reference = {ref(4), ref(5), ref(6)};
    std::array<double, 3> angles = {pos[3], pos[4], pos[5]};
    ROTMA3(reference, angles);
    pos[3] = angles[0];
    pos[4] = angles[1];
    pos[5] = angles[2];
    for (int d = 1; d <= 6; ++d) {
      const std::span<float> x = series[sz(d - 1)];
      // In time order these are y1, y0 and y2, one interval apart. Methods 1, 2 and 5 work from y0
      // to the new value and overwrite y2's slot; methods 3 and 4 work from y0 to y2 and put the
      // new value one slot further on.
      const double y1 = slot(x, NT, v, slot0 + 3), y0 = slot(x, NT, v, slot0 + 4);
      const double y2 = slot(x, NT, v, slot0 + 5);
      const double p = pos[sz(d - 1)], vel = motion[1][sz(d - 1)], acc = motion[2][sz(d - 1)];
      // Extrapolates one interval ahead with constant acceleration: p = 1, vel = 2, acc = 0.5 and
      // an interval of 1 give 3.25.
      const double e = p + vel * DT * N + 0.5 * acc * DT * N * DT * N;
      const double D = 6.0 * y2 - 6.0 * y0;
      // A and B are the slopes at the start and end of the interval, C0 and C1 the second
      // derivatives there, all per interval and not per second.
      double A = 0, B = 0, C0 = 0, C1 = 0, stored = p;
      int at = slot0 + 5;
      switch (M) {
        // A straight line from the last sample to the new one: y0 = 2 and p = 5 give A = B = 3 and
        // no curvature.
        case 1:
          A = p - y0;
          B = A;
          break;
        // The parabola through the last two samples and the new one. For 1, 2 and 5 the slope is 2
        // at the start and 4 at the end, with a second derivative of 2, which leads from 2 to 2 +
        // 2 + 1 = 5.
        case 2:
          A = 0.5 * p - 0.5 * y1;
          C0 = y1 - 2.0 * y0 + p;
          B = A + C0;
          C1 = C0;
          break;
        case 3:
        // A cubic from y0 to y2 whose end slopes are central differences, so slopes agree from one
        // interval to the next. It needs the sample after y2, hence method 3 runs one interval
        // behind the received motion, while method 4 uses the estimate e instead. For y1 = 0, y0 =
        // 1, y2 = 3 and end = 4, A = B = 1.5, C0 = 3 and C1 = -3.
        case 4: {
          const double end = M == 3 ? p : e;
          A = 0.5 * y2 - 0.5 * y1;
          B = 0.5 * end - 0.5 * y0;
          C0 = D - 4.0 * A - 2.0 * B;
          C1 = D - 6.0 * A - 2.0 * C0;
          stored = end;
          at = slot0 + 6;
          break;
        }
        // The parabola of method 2 with the estimate e in place of the received position.
        case 5:
          A = 0.5 * e - 0.5 * y1;
          C0 = y1 - 2.0 * y0 + e;
          B = A + C0;
          C1 = C0;
          stored = e;
          break;
        default:
          break;
      }
      // Direction d has channels 2d + 1 for the slopes and 2d + 2 for the second derivatives, so
      // channels 3 to 14 in all. When slot0 moves on by one, the next call replaces this
      // interval's end values with its own start values.
      coefficient(COEFF, NT, v, 2 * d + 1, slot0 + 4) = static_cast<float>(A);
      coefficient(COEFF, NT, v, 2 * d + 1, slot0 + 5) = static_cast<float>(B);
      coefficient(COEFF, NT, v, 2 * d + 2, slot0 + 4) = static_cast<float>(C0);
      coefficient(COEFF, NT, v, 2 * d + 2, slot0 + 5) = static_cast<float>(C1);
      slot(x, NT, v, at) = static_cast<float>(stored);
      // The received rates go with the stored sample: an estimate's are
      // those one interval on.
      const bool estimate = M == 4 || M == 5;
      rates(at)[d - 1] = estimate ? vel + acc * DT * N : vel;
      rates(at)[6 + d - 1] = acc;
    }
  }
  const auto iseg = [&](int r, int w) { return ISEGV[sz(6 * (r - 1) + w - 1)]; };
  const auto rseg = [&](int r, int w) -> double& { return RSEGV[sz(4 * (r - 1) + w - 1)]; };
  for (int j = 1; j <= s.NSEGV && s.ISEGVA && sz(j) <= s.ISEGVA->size(); ++j) {
    const int v = (*s.ISEGVA)[sz(j - 1)];
    if (ISTEP == 1) {
      // Two imports for one global segment would overwrite each other's rate, so this is refused
      // at the first step. Each import is compared with those before it, and the table rows of
      // those have been reset by then.
      for (int i = 1; i < j; ++i) {
        if (iseg((*s.ISEGVA)[sz(i - 1)], 1) != iseg(v, 1)) continue;
        IERR = -1;
        ERRRTN("HLAGET", 1000, unit, IERR);
        unit_write(unit, Line().X(7).A("HLA segment length variation").I(j, 6).A(" and").str());
        unit_write(unit, Line().X(7).A("HLA segment length variation").I(i, 6).str());
        unit_write(
            unit, Line().X(7).A("both vary the same TENDRA global segment").I(iseg(v, 1), 6).str());
        unit_write(unit, "");
        return;
      }
      const auto line = [&](std::string_view text) { unit_write(unit, Line().X(7).A(text).str()); };
      unit_write(unit, "");
      line("WARNING: Values from HLA will override the input for segment");
      line("         length variation given on the _murval.inp file");
      unit_write(unit, "");
      line("         The specified values were:");
      line("         Segvar start time:" + g12_3(rseg(v, 1)));
      line("         Segvar   end time:" + g12_3(rseg(v, 2)));
      line("         Segvar       rate:" + g12_3(rseg(v, 3)));
      // The window is stretched over the whole simulated time, so the imported rate applies
      // throughout: NT = 100, DT = 0.1 and N = 10 give an end time of 100.
      rseg(v, 1) = 0.0;
      rseg(v, 2) = NT * DT * N;
      unit_write(unit, "");
      line("         Reset to:");
      line("         Segvar start time:" + g12_3(rseg(v, 1)));
      line("         Segvar   end time:" + g12_3(rseg(v, 2)));
      line("         Segvar rate will be imported from HLA during the analysis");
    }
    std::array<double, 1> rate = {0.0};
    int st = 0;
    GET_DP_ATTRIBUTE(s.IOBSEG[sz(j - 1)], s.IASEG[0], rate, st);
    if (st != 0) return fail_bridge();
    // Unlike the window, the rate is replaced at each call.
    rseg(v, 3) = rate[0];
  }
}

namespace {

// The dynamic module keeps the state of the step in its own copies of the
// static arrays: current coordinates 138, node records 147, element results
// 157 and element transformation matrices 141. The export sends these, not
// the static state they started from.
bool take_dynamic_state(std::span<std::int32_t> IWA, LineSystem& ls) {
  ArrayViews v(IWA);
  const std::span<double> coord = v.required_dbls(138), nodes = v.required_dbls(147),
                          results = v.required_dbls(157), tramat = v.required_dbls(141);
  // All four arrays must be there before any view is changed, so ls never mixes dynamic and static
  // state. The call has to come after locate_line_system, whose views it replaces.
  if (!v.ok()) return false;
  ls.a40 = coord;
  ls.a39 = nodes;
  ls.a41 = results;
  ls.a86 = tramat;
  return true;
}

}  // namespace

// Sends the state at time T in a fixed order: line results if the visualisation export is on, end
// forces, body motions, the step counter in the static module, and last the time advance. A failed
// call ends the routine at once, so the advance is not requested after an incomplete export.
void HLAPUT(std::span<std::int32_t> IWA, double T, int MODULE, int unit, int& IERR) {
  IERR = 0;
  HLA_STATE& s = hla_state();
  const auto short_exit = [&]() {
    IERR = -1;
    ERRRTN("HLAPUT", 1000, unit, IERR);
  };
  const auto bridge = [&](int st) {
    if (st == 0) return true;
    hla_error_exit("HLAPUT", 1000, unit, 100, HlaReport::kAfterTexts, IERR);
    return false;
  };
  LineSystem ls;
  if (!locate_line_system(IWA, ls)) return short_exit();
  if (MODULE == 2 && !take_dynamic_state(IWA, ls)) return short_exit();
  if (stop_check("HLAPUT", T, 2, unit, IERR) != 0) return;
  int st = 0;
  if (s.LVISEX) {
    const int object = s.IOBSLS.empty() ? -1 : s.IOBSLS[0];
    UPDATE_DP_ATTRIBUTE(object, s.IASLS[1], ls.a40.first(std::min(sz(3 * ls.NNOD), ls.a40.size())),
                        st);
    if (!bridge(st)) return;
    ELERES(ls.NELSTR, ls.NIDATS, ls.NRDATS, ls.NSEG, ls.NRES, ls.a26, ls.a31, ls.a41, ls.a27,
           ls.a375, ls.a377, ls.a321, unit, st);
    if (st < 0) return short_exit();
    ELEORI(ls.NNOD, ls.NELSTR, ls.NNODIS, ls.NREDAT, ls.a39, ls.a30);
    NODRES(ls.NELSTR, ls.NELART, ls.IBTANG, ls.NCONT, ls.a17, ls.a18, ls.a370, ls.a388, ls.a313);
    UPDATE_DP_ATTRIBUTE(object, s.IASLS[2], s.DELRES, st);
    // Each later call runs only while st is 0, so the first error is the one reported.
    if (st == 0) UPDATE_DP_ATTRIBUTE(object, s.IASLS[9], s.DELORI, st);
    if (st == 0) UPDATE_DP_ATTRIBUTE(object, s.IASLS[12], s.DNODRE, st);
    if (st == 0) SEND_TS_OBJ_UPDATES(object, T, st);
    if (!bridge(st)) return;
  }
  for (int i = 1; i <= s.NEXPF && s.IFORCE && sz(i) <= s.IFORCE->size(); ++i) {
    const auto& f = (*s.IFORCE)[sz(i - 1)];
    const int e = f[4];
    // Result w of element e, with NRES values per element; a place beyond the array reads as 0.
    const auto R = [&](int w) {
      const std::size_t p = sz((e - 1) * ls.NRES + w - 1);
      return p < ls.a41.size() ? ls.a41[p] : 0.0;
    };
    // The two ends of an element use different results with opposite signs. At end 1, R(1) = 1000
    // gives -1000 here, and the factor -FFACT below makes it positive again when FFACT is
    // positive.
    std::array<double, 6> force =
        f[3] == 1 ? std::array<double, 6>{-R(1), R(13), R(15), -R(2), R(3), -R(5)}
                  : std::array<double, 6>{R(1), -R(14), -R(16), R(2), -R(4), R(6)};
    const std::size_t t = sz(9 * (e - 1));
    // Turns the six components with the element's own nine-value matrix, which in the dynamic
    // module is that of the current step. If the matrix lies outside the array, the force stays in
    // element axes.
    if (t + 9 <= ls.a86.size()) TTVEC6(force, ls.a86.subspan(t, 9));
    for (double& v : force) v *= -s.FFACT;
    UPDATE_DP_ATTRIBUTE(s.IOBFOR[sz(i - 1)], s.IAFOR[1], force, st);
    if (st == 0) SEND_TS_OBJ_UPDATES(s.IOBFOR[sz(i - 1)], T, st);
    if (!bridge(st)) return;
  }
  // The bodies' rows: in the static module the body table, in the dynamic
  // module the rows of the body motions of the step (position and angles,
  // velocity, acceleration) that the vessel motions keep.
  const std::span<const double> bodies =
      MODULE == 0 ? ls.a350 : std::span<const double>(ArrayViews(IWA).dbls(kBodyMotionRows));
  for (int j = 1; j <= s.NEXPB && s.IEXPB && sz(j) <= s.IEXPB->size(); ++j) {
    const int b = (*s.IEXPB)[sz(j - 1)];
    const std::size_t p = sz(18 * (b - 1));
    // Body 3 starts at 36 and needs 54 values. The test b < 1 is needed besides the size test,
    // because sz() would turn a negative start into row 1.
    if (b < 1 || p + 18 > bodies.size()) return short_exit();
    const std::span<const double> m = bodies.subspan(p, 18);
    const int object = s.IOBEXB[sz(j - 1)];
    UPDATE_DP_ATTRIBUTE(object, s.IABODY[0], m.subspan(0, 6), st);
    if (st == 0) UPDATE_DP_ATTRIBUTE(object, s.IABODY[1], m.subspan(6, 6), st);
    if (st == 0) UPDATE_DP_ATTRIBUTE(object, s.IABODY[2], m.subspan(12, 6), st);
    if (st == 0) SEND_TS_OBJ_UPDATES(object, T, st);
    if (!bridge(st)) return;
  }
  if (MODULE == 0) {
    UPDATE_INT_ATTRIBUTE(s.IOBSTP, s.IASTEP, s.ISTEPC, st);
    if (st == 0) SEND_TS_OBJ_UPDATES(s.IOBSTP, T, st);
    if (!bridge(st)) return;
  }
  // Must stay behind the updates: they carry the time stamp T, and in HLA a federate may not send
  // a message stamped earlier than its own time plus lookahead.
  REQ_TIME_ADVANCE(T, st);
  if (!bridge(st)) return;
  IERR = 0;
}

}  // namespace tendra
