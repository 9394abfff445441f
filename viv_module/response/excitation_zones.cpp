/*
 * Finds the elements that each candidate frequency can excite, settles which frequency keeps an
 * element wanted by several, and decides which frequencies survive. CALEXP gathers the line data
 * and node depths, excitation_zones works on a case and a result record, and CALEXP stores the
 * outcome in the run and plots it. The steps depend on their order: evaluate fills indicators and
 * sums, rank or the user's list orders the candidates, the claims strip shared elements, and
 * keep_survivors judges what is left. IERR is 2 when the sums show no excitation and -1 after a
 * failure.
 */
#include "viv_module/response/excitation_zones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "fem/stored_system_check.h"
#include "seafloor/seafloor_geometry.h"
#include "viv_module/input/property_checks.h"
#include "viv_module/response/lift_coefficients.h"
#include "viv_module/response/model_plots.h"
#include "viv_module/response/response_steps.h"

namespace tendra {

namespace {

// Each table is a pair of arrays matched by index. The abscissae must rise strictly, since
// excitation_lift divides by their differences, and a pair must have equal lengths to match its
// template.
constexpr std::array<float, 11> kCrossFlowClFhat{0.125F, 0.128F, 0.13F,  0.14F, 0.15F, 0.16F,
                                                 0.17F,  0.175F, 0.18F,  0.19F, 0.2F};
constexpr std::array<float, 11> kCrossFlowCl{0.0F, 0.03F, 0.07F, 0.1F, 0.15F, 0.4F,
                                             0.8F, 0.6F,  0.4F,  0.2F, 0.0F};
constexpr std::array<float, 19> kInLineClFhat{0.2F,  0.25F, 0.275F, 0.3F,  0.325F, 0.35F, 0.375F,
                                              0.4F,  0.425F, 0.45F, 0.5F,  0.55F,  0.6F,  0.65F,
                                              0.7F,  0.75F, 0.8F,   0.85F, 0.9F};
constexpr std::array<float, 19> kInLineCl{0.0F,  0.0F,  0.01F, 0.07F, 0.1F,  0.05F, 0.1F,
                                          0.07F, 0.14F, 0.13F, 0.13F, 0.13F, 0.11F, 0.06F,
                                          0.04F, 0.02F, 0.0F,  0.0F,  0.0F};
// Frequencies are printed as omega / 2 pi in single precision.
constexpr float kExcitationTwoPi = 6.2831855F;

// The last interval of the table that holds fhat, 0 when none does.
template <std::size_t N>
float excitation_lift(double fhat, const std::array<float, N>& x, const std::array<float, N>& y) {
  // Stays 0 outside the table. Between 0.16 (0.4) and 0.17 (0.8), fhat = 0.165 gives 0.4 + 0.8 / 2
  // - 0.4 / 2 = 0.6. At an inner break point two intervals match, and both give the tabulated
  // value.
  float v = 0.0F;
  for (std::size_t j = 0; j + 1 < N; ++j) {
    if (x[j] <= fhat && fhat <= x[j + 1]) {
      v = static_cast<float>(y[j] + (static_cast<double>(y[j + 1]) - y[j]) /
                                        (static_cast<double>(x[j + 1]) - x[j]) * (fhat - x[j]));
    }
  }
  return v;
}

// The amplitude ratio at zero lift of segment s's lift curve at fhat.
void zero_lift_amplitude(const VIV_GROUP_TABLE& table, int s, double fhat, double& a0, int lpri,
                         int& IERR) {
  // Of LIFTCO's results a0 alone is passed on; the coefficient, slope and counts are dropped.
  // evaluate weights sum 8 with a0.
  double cl = 0.0, slope = 0.0;
  int built_in = 0, extrapolations = 0;
  LIFTCO(s, table, 0.0, fhat, 0.0, cl, slope, a0, built_in, extrapolations, lpri, IERR);
}

void zone_put(int lpri, const Line& l) {
  unit_write(lpri, l.str());
}

void zone_say(int lpri, std::string_view text) {
  unit_write(lpri, Line().X(5).A(text).str());
}

}  // namespace

void CALCCL(double fhat, float& Cle) {
  Cle = excitation_lift(fhat, kCrossFlowClFhat, kCrossFlowCl);
}

void CALCIL(double fhat, float& Cle) {
  Cle = excitation_lift(fhat, kInLineClFhat, kInLineCl);
}

namespace {

// The shared state of one evaluation of the excitation zones.
struct ExcitationZones {
  // References to the caller's case and result, so this object must not outlive them and writes
  // through zone and sum land directly in r.
  const ExcitationCase& c;
  ExcitationResult& r;
  int lpri;
  int& IERR;
  std::size_t nel = 0, nf = 0;

  // One column of nel elements per frequency, with i and j from zero. The codes are -1 not
  // evaluated, 0 in the zone, 1 above the upper limit, and 2 below the lower limit or given up to
  // another frequency.
  std::int32_t& zone(std::size_t i, std::size_t j) { return r.zone[j * nel + i]; }
  // s counts from 1 and j from 0: sum(2, 8) is sums[8 * 2 + 7] = sums[23].
  double sum(std::size_t j, int s) const { return r.sums[8 * j + static_cast<std::size_t>(s - 1)]; }
  double& sum(std::size_t j, int s) { return r.sums[8 * j + static_cast<std::size_t>(s - 1)]; }

  // nel and nf must be set first, as they size the arrays. Starting every zone at -1 lets evaluate
  // pass over an element without writing it.
  void clear() {
    r.sums.assign(8 * nf, 0.0);
    r.zone.assign(nel * nf, -1);
    r.order.assign(nf, 0);
    r.length_before.assign(nf, 0.0);
    r.length_after.assign(nf, 0.0);
    r.survives.assign(nf, 0);
  }

  // Step 2: indicators and sums of every element in the water column.
  bool evaluate();
  bool no_excitation();
  void rank();
  void claim_by_sums();
  void user_order();
  void claim(std::size_t p, std::size_t q);
  void keep_survivors();
  void print_tables();
};

bool ExcitationZones::evaluate() {
  const VivLineData& l = c.line;
  const VIV_GROUP_TABLE& t = c.table;
  const int type = t.control.response_type;
  const std::size_t nn = static_cast<std::size_t>(std::max(l.NN, 0));
  for (std::size_t j = 0; j < nf; ++j) {
    for (std::size_t i = 0; i < nel; ++i) {
      const int k = static_cast<int>(i) + 1;
      const double z = l.z(k);
      // Depth of the element's first node. A missing entry counts as 0, which fails the test below
      // and leaves the element out.
      const double depth = i < c.depth.size() ? c.depth[i] : 0.0;
      const int e = l.elements[i];
      const std::size_t ie = static_cast<std::size_t>(e - 1);
      const int index = e >= 1 && ie < l.IASNC.size() ? l.IASNC[ie] : 0;
      // The still-water level is z = 0.
      if (!(z < 0.0 && std::fabs(z) < std::fabs(depth) && index > 0)) continue;
      const int s = l.segment(k);
      // The starting limits are the ends of the matching lift table, 0.2 to 0.9 for response type
      // 2 and 0.125 to 0.2 otherwise, and go to EXZLIM with the segment.
      float fmax = type == 2 ? 0.9F : 0.2F, fmin = type == 2 ? 0.2F : 0.125F;
      int ierr = 0;
      EXZLIM(fmax, t, s, "MAX", ierr);
      EXZLIM(fmin, t, s, "MIN", ierr);
      const double fh = c.fhat[j * nel + i];
      float Cle = 0.0F;
      if (type == 2) {
        CALCIL(fh, Cle);
      } else {
        CALCCL(fh, Cle);
      }
      double a0 = 0.0;
      // Asked for before the limit tests, so a failing lift curve stops the evaluation even for an
      // element that would lie outside the zone. The sums then hold just what was added so far.
      zero_lift_amplitude(t, s, fh, a0, lpri, IERR);
      if (IERR != 0) {
        IERR = -1;
        ERRRTN("CALEXP", 7000, lpri, IERR);
        return false;
      }
      // Both comparisons are strict: a frequency exactly on a limit is in the zone.
      if (fh < fmin) {
        zone(i, j) = 2;
        continue;
      }
      if (fh > fmax) {
        zone(i, j) = 1;
        continue;
      }
      zone(i, j) = 0;
      const double L = l.length(k), D = l.diameter(k), U = i < l.U.size() ? l.U[i] : 0.0;
      const std::size_t m = j * nn;
      // Mean of the mode shape at the element's two end nodes. The mode shapes hold nn node values
      // per frequency, while zones and fhat hold nel.
      const double phi = (c.mode_shapes[m + i] + c.mode_shapes[m + i + 1]) / 2.0;
      const double d2u = L * D * D * U;
      sum(j, 1) += L * D * U;
      sum(j, 2) += d2u;
      sum(j, 3) += d2u * D;
      sum(j, 4) += d2u * U;
      sum(j, 5) += d2u * std::fabs(phi);
      sum(j, 6) += d2u * Cle;
      sum(j, 7) += d2u * U * U;
      // Sum 8, L D^2 U^3 a0, is the one that ranks the frequencies and decides survival. For L =
      // 10, D = 0.5, U = 2 and a0 = 0.8, d2u is 5 and the element adds 5 * 4 * 0.8 = 16; sum 7
      // gets 20.
      sum(j, 8) += d2u * U * U * a0;
      r.length_before[j] += L;
    }
  }
  return true;
}

bool ExcitationZones::no_excitation() {
  double total = 0.0;
  for (std::size_t j = 0; j < nf; ++j) total += sum(j, 8);
  // The sums start from exact zeros and get nothing without an element in a zone, so this
  // comparison needs no tolerance.
  if (total != 0.0) return false;
  unit_write(lpri, "");
  for (const std::string_view text :
       {"+-----------------------------------+", "!                                   !",
        "!  PELTOS Message                   !", "!                                   !",
        "!                                   !", "!  Excitation parameters for all    !",
        "!  frequencies are zero             !", "!                                   !",
        "!  No VIV                           !", "!                                   !",
        "+-----------------------------------+"}) {
    zone_say(lpri, text);
  }
  unit_write(lpri, "");
  return true;
}

// Largest sum 8 first; of equal sums the later candidate; a negative sum
// never enters.
void ExcitationZones::rank() {
  // Selection works on a copy, where -1 marks a candidate as taken; the sums themselves stay for
  // later steps. Sums 3, 5, 5, -1 give the order 3, 2, 1, 0, the last entry being empty.
  std::vector<double> left(nf);
  for (std::size_t j = 0; j < nf; ++j) left[j] = sum(j, 8);
  std::size_t n = 0;
  for (std::size_t pass = 0; pass < nf; ++pass) {
    std::size_t best = nf;
    for (std::size_t j = 0; j < nf; ++j) {
      if (left[j] >= 0.0 && (best == nf || left[j] >= left[best])) best = j;
    }
    if (best == nf) break;
    r.order[n++] = static_cast<std::int32_t>(best + 1);
    left[best] = -1.0;
  }
}

// The element of both zones stays with the order's earlier frequency p.
void ExcitationZones::claim(std::size_t p, std::size_t q) {
  const std::size_t a = static_cast<std::size_t>(r.order[p] - 1);
  const std::size_t b = static_cast<std::size_t>(r.order[q] - 1);
  for (std::size_t i = 0; i < nel; ++i) {
    // The loser gets 2, the code for below the range, and not -1. Its sums and length_before are
    // not reduced, so they still describe the zone before the claims.
    if (zone(i, a) == 0 && zone(i, b) == 0) zone(i, b) = 2;
  }
}

void ExcitationZones::claim_by_sums() {
  // Pairs are taken from the front of the order, so the strongest frequency claims first.
  // Afterwards an element has indicator 0 for at most one of the listed frequencies.
  for (std::size_t p = 0; p < nf; ++p) {
    for (std::size_t q = p + 1; q < nf; ++q) {
      if (r.order[p] == 0 || r.order[q] == 0) continue;
      const std::size_t a = static_cast<std::size_t>(r.order[p] - 1);
      const std::size_t b = static_cast<std::size_t>(r.order[q] - 1);
      if (sum(b, 8) <= sum(a, 8)) claim(p, q);
    }
  }
}

void ExcitationZones::user_order() {
  const VivResponseParameters& rp = c.table.response;
  zone_say(lpri, "User defined dominating frequency !");
  // The user's list replaces the order that rank made from the sums.
  std::fill(r.order.begin(), r.order.end(), 0);
  int NUDDF = rp.NUDDF;
  const int NFREQ = static_cast<int>(nf);
  if (NUDDF > NFREQ) {
    unit_write(lpri, "");
    zone_say(lpri, "** WARNING **");
    zone_say(lpri, "Number of user defined dominating frequencies is");
    zone_say(lpri, "larger than the number of possible response frequencies.");
    zone_put(lpri, Line().X(5).A("NUDDF      = ").I(NUDDF, 5));
    zone_put(lpri, Line().X(5).A("NFREQ_ITER = ").I(NFREQ, 5));
    zone_put(lpri, Line().X(5).A("The program will continue with").I(NFREQ, 5).A(" frequencies."));
    unit_write(lpri, "");
    // r.order has one entry per candidate, so the loop below must not run past NFREQ.
    NUDDF = NFREQ;
  }
  for (int u = 0; u < NUDDF; ++u) {
    const int number =
        static_cast<std::size_t>(u) < rp.IDFRQ.size() ? rp.IDFRQ[static_cast<std::size_t>(u)] : 0;
    // A user frequency is an active-mode number; its entry is the candidate
    // of that mode.
    std::int32_t candidate = 0;
    // The first match is taken, and the entry stored is the one-based candidate position, not the
    // mode number. With MODE = 2, 3, 5 and the user's list 5, 2 the order becomes 3, 1, 0.
    for (std::size_t j = 0; j < nf && j < c.MODE.size(); ++j) {
      if (c.MODE[j] == number) {
        candidate = static_cast<std::int32_t>(j + 1);
        break;
      }
    }
    if (candidate == 0) {
      unit_write(lpri, "");
      zone_say(lpri, "** WARNING **");
      zone_put(lpri, Line().X(5).A("User defined dominating frequency").I(number, 5));
      zone_say(lpri, "is not a possible response frequency");
      zone_say(lpri, "and will not be included in the response analysis.");
      unit_write(lpri, "");
    }
    // An unknown frequency leaves a 0 here. The later steps skip such gaps, and excitation_zones
    // closes them at the end.
    r.order[static_cast<std::size_t>(u)] = candidate;
  }
  // A single user frequency has nothing to share with, so the other candidates keep their
  // indicators; being absent from the order, they still cannot survive.
  if (NUDDF <= 1) return;
  for (std::size_t p = 0; p < nf; ++p) {
    for (std::size_t q = p + 1; q < nf; ++q) {
      if (r.order[p] != 0 && r.order[q] != 0) claim(p, q);
    }
  }
  // Candidates the user did not name give up every element, including those marked -1.
  for (std::size_t j = 0; j < nf; ++j) {
    if (std::find(r.order.begin(), r.order.end(), static_cast<std::int32_t>(j + 1)) !=
        r.order.end()) {
      continue;
    }
    for (std::size_t i = 0; i < nel; ++i) zone(i, j) = 2;
  }
}

void ExcitationZones::keep_survivors() {
  // A frequency needs both a positive sum 8 and at least one element left after the claims; the
  // sum alone is not enough because it was formed before them. survives is indexed by candidate,
  // while a failed entry is cleared in the order.
  r.excited = 0;
  for (std::int32_t& o : r.order) {
    if (o == 0) continue;
    const std::size_t j = static_cast<std::size_t>(o - 1);
    bool held = false;
    for (std::size_t i = 0; i < nel && !held; ++i) held = zone(i, j) == 0;
    if (sum(j, 8) > 0.0 && held) {
      r.survives[j] = 1;
      ++r.excited;
    } else {
      o = 0;
    }
  }
}

void ExcitationZones::print_tables() {
  // The value is narrowed to float before the division, so the quotient is formed in single
  // precision too.
  const auto hz = [](double w) { return static_cast<float>(w) / kExcitationTwoPi; };
  const std::string rule = "+" + std::string(62, '-') + "+";
  unit_write_empty(lpri, 2);
  zone_say(lpri, rule);
  zone_say(lpri, "!   Information about frequencies that can be excited          !");
  zone_say(lpri, rule);
  zone_say(lpri, "! Frequency       Natural frequency   Response frequency       !");
  zone_say(lpri, "!    number                   (1/T)                (1/T)       !");
  zone_say(lpri, rule);
  for (std::size_t j = 0; j < nf; ++j) {
    const double wn = j < c.natural.size() ? c.natural[j] : 0.0;
    const double wr = j < c.omega.size() ? c.omega[j] : 0.0;
    // The fields take 1 + 10 + 12 + 12 + 9 + 12 + 7 + 1 = 64 columns, the width of the rule with
    // its two plus signs; a changed field width breaks the frame.
    zone_put(lpri, Line()
                       .X(5)
                       .A("!")
                       .I(static_cast<std::int64_t>(j + 1), 10)
                       .X(12)
                       .F(hz(wn), 12, 5)
                       .X(9)
                       .F(hz(wr), 12, 5)
                       .X(7)
                       .A("!"));
  }
  zone_say(lpri, rule);
  unit_write_empty(lpri, 2);
  zone_say(lpri, "Excitation parameters for all frequencies");
  unit_write(lpri, "");
  zone_say(lpri, "   Frequency   Frequency        Expa.1        Expa.2");
  zone_say(lpri, "      number       (1/T)         (OLD)         (NEW)");
  unit_write(lpri, "");
  for (std::size_t j = 0; j < nf; ++j) {
    const double wr = j < c.omega.size() ? c.omega[j] : 0.0;
    zone_put(lpri, Line()
                       .X(5)
                       .I(static_cast<std::int64_t>(j + 1), 12)
                       .F(hz(wr), 12, 5)
                       .PE(sum(j, 7), 14, 5)
                       .PE(sum(j, 8), 14, 5));
  }
  unit_write_empty(lpri, 2);
  zone_say(lpri, "Length of excitation zones.");
  unit_write(lpri, "");
  zone_say(lpri, "   Frequency    Length before     Length after");
  zone_say(lpri, "      number   adjustment (L)   adjustment (L)");
  unit_write(lpri, "");
  for (std::size_t j = 0; j < nf; ++j) {
    zone_put(lpri, Line()
                       .X(5)
                       .I(static_cast<std::int64_t>(j + 1), 12)
                       .F(r.length_before[j], 17, 3)
                       .F(r.length_after[j], 17, 3));
  }
  unit_write(lpri, "");
}

}  // namespace

void excitation_zones(const ExcitationCase& c, ExcitationResult& r, int lpri, int& IERR) {
  IERR = 0;
  ExcitationZones z{c, r, lpri, IERR};
  z.nel = static_cast<std::size_t>(std::max(c.line.NEL, 0));
  z.nf = static_cast<std::size_t>(std::max(c.NFREQ, 0));
  z.clear();
  r.excited = 0;
  // evaluate has already set IERR and reported the failure.
  if (!z.evaluate()) return;
  if (z.no_excitation()) {
    IERR = 2;
    return;
  }
  z.rank();
  if (c.table.response.NUDDF < 1) {
    z.claim_by_sums();
  } else {
    z.user_order();
  }
  z.keep_survivors();
  // Losing every candidate is no error: IERR stays 0 and excited = 0 tells the caller. No tables
  // are printed in that case.
  if (r.excited == 0) return;
  // Closes the gaps left by dropped entries without disturbing the ranking: 0, 3, 0, 1 becomes 3,
  // 1, 0, 0.
  std::stable_partition(r.order.begin(), r.order.end(), [](std::int32_t o) { return o != 0; });
  for (std::size_t j = 0; j < z.nf; ++j) {
    // Measured after the claims, so against length_before it shows what a frequency gave up. A
    // candidate without a positive sum 8 keeps 0.
    if (z.sum(j, 8) <= 0.0) continue;
    for (std::size_t i = 0; i < z.nel; ++i) {
      if (z.zone(i, j) == 0) r.length_after[j] += c.line.length(static_cast<int>(i) + 1);
    }
  }
  z.print_tables();
}

}  // namespace tendra

namespace tendra {

namespace {

// The water depth under each node of the line from the model's seafloor.
bool node_depths(const VivAnalysis& run, const VivLineData& line, std::vector<double>& depth,
                 int& IERR) {
  const ArrayViews a(run.IWA);
  // The 3-D seafloor word also carries the grid's spring law: any nonzero
  // value means the grid, as the formation reads it.
  const SeafloorLookup look = seafloor_lookup_options(run.IBTANG, INGET1(run.IWA, 15, 72));
  std::span<const std::int32_t> grid, header;
  std::span<const float> frame;
  int ngx = 0, ngy = 0;
  // The grid arrays are fetched just for a grid bottom; otherwise the spans stay empty and the
  // sizes 0 in the GETDEP call.
  if (look.grid == 1) {
    const std::optional<SeafloorGridShape> shape = stored_seafloor_grid(run.IWA, run.lpri);
    if (!shape) {
      IERR = -1;
      return false;
    }
    ngx = shape->NGX;
    ngy = shape->NGY;
    header = a.ints(335);
    frame = a.reals(336);
    grid = a.ints(337);
  }
  depth.assign(static_cast<std::size_t>(std::max(line.NN, 0)), 0.0);
  const std::span<const float> botpar = a.reals(344), RKEY = a.reals(60);
  // The flat and sloped bottoms read the environment and slope records.
  if (RKEY.size() < 7 || (look.grid == 0 && look.ibtang == 2 && botpar.size() < 6)) {
    IERR = -1;
    return false;
  }
  const std::size_t nn = depth.size();
  for (std::size_t n = 0; n < nn; ++n) {
    std::array<double, 3> normal{};
    double Z = 0.0;
    // Coordinates are stored by component: the first nn values are one horizontal coordinate of
    // the nodes, the next nn the other.
    GETDEP(line.coordinates[n], line.coordinates[nn + n], look.ibtang, look.grid, 0, grid, frame,
           header, ngx, ngy, botpar, RKEY, Z, normal, run.lpri, IERR);
    if (IERR != 0) return false;
    depth[n] = Z;
  }
  return true;
}

// The plot of the corrected non-dimensional frequencies along the line.
void plot_excitation_zones(VivAnalysis& run, const ExcitationResult& r, int& IERR) {
  std::vector<std::int32_t> flags(r.survives.size(), 0);
  // PLTEXZ is given -1 for a surviving frequency and 0 for the rest, in candidate order.
  for (std::size_t j = 0; j < flags.size(); ++j) flags[j] = r.survives[j] != 0 ? -1 : 0;
  PLTEXZ(flags, run.NFREQ, std::span<const float>(run.fhat), run.line_coordinates, run.NEL,
         run.VIVCTL[0], run.omega, run.kvx, run.units, run.node_arc, run.lpri, IERR);
}

}  // namespace

void CALEXP(VivAnalysis& run, int& IERR) {
  IERR = 0;
  const VivLineData line = viv_line_data(run);
  std::vector<double> depth;
  // The code from node_depths is replaced by -1, so callers see one value for a depth that could
  // not be found.
  if (!node_depths(run, line, depth, IERR)) {
    IERR = -1;
    ERRRTN("CALEXP", 7000, run.lpri, IERR);
    return;
  }
  const ExcitationCase c{run.table, line, run.NFREQ, run.fhat, run.mode_shapes, run.omega,
                         run.F0,    run.MODE, depth};
  ExcitationResult r;
  excitation_zones(c, r, run.lpri, IERR);
  // Copied before IERR is tested, so the run also gets the arrays of a case that failed or found
  // no excitation. The order is then all zeros, since rank has not run.
  run.excitation_sums = r.sums;
  run.zone_indicator = r.zone;
  run.excitation_order = r.order;
  if (IERR != 0) return;
  // Set to 0 as well when nothing survives, but left unchanged when IERR is not 0.
  run.VIVCTL[10] = r.excited;
  if (r.excited == 0) return;
  plot_excitation_zones(run, r, IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("CALEXP", 7000, run.lpri, IERR);
  }
}

}  // namespace tendra
