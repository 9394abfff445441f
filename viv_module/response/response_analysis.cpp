/*
 * Computes the response at each excited candidate frequency in turn and decides which responses
 * are large enough to keep. The outer VIVRES gathers views of the analysis record and checks their
 * sizes; the inner one starts from scaled mode shapes, then for each frequency sets the damping,
 * iterates, falls back on the best iteration where needed and records the largest amplitude. The
 * steps share one ResponseAnalysis, whose arrays must be sized before the first frequency runs.
 * Loads and responses live in the caller's storage, one column per candidate, and the closing
 * overview turns the recorded amplitudes into the list of applied frequencies.
 */
#include "viv_module/response/response_analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <new>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/array_views.h"
#include "fem/bar_cable_element.h"
#include "linalg/kernels.h"
#include "seafloor/seafloor_geometry.h"
#include "viv_module/response/key_parameters.h"
#include "viv_module/response/response_prints.h"
#include "viv_module/response/response_steps.h"

namespace tendra {

namespace {

constexpr double kAnalysisTwoPi = 6.283185307179586;
constexpr std::string_view kBoxRule = "+-----------------------------------+";
constexpr std::string_view kBoxBlank = "!                                   !";

// Turns a one-based number into an array offset. The argument must be at least 1, since 0 wraps
// round to the largest std::size_t.
std::size_t analysis_index(int i) {
  return static_cast<std::size_t>(i - 1);
}

// MADOF gives the one-based position of the node's first degree of freedom and j = 1 to 3 steps
// through its translations: with MADOF(node) = 13 and j = 2 the result is MEQN(14). Callers take
// only results above 0 as equation numbers and leave the other components out.
int node_translation(const VivResponseModel& m, int node, int j) {
  return m.MEQN[analysis_index(m.MADOF[analysis_index(node)] + j - 1)];
}

// Reads exactly two entries from MPMNPC(e) on, whatever the element is, so e must have at least
// two nodes.
std::array<int, 2> connected_nodes(const VivResponseModel& m, int e) {
  const int p = m.MPMNPC[analysis_index(e)];
  return {m.MNPC[analysis_index(p)], m.MNPC[analysis_index(p + 1)]};
}

// The outcome of one excited frequency.
struct FrequencySummary {
  std::string status;  // "YES" or "NO "
  int k = 0;
  float hz = 0.0F;
  std::string criterion;  // 10 characters
  float largest = 0.0F;
  int iteration = 0;
};

// The names are padded to ten characters to fill their column in the overview. An ILIM outside 1
// to 4, including the 0 for which the last iteration is reported, gives "NO CNV".
std::string criterion_name(int ILIM) {
  switch (ILIM) {
    case 1:
      return "QNORM     ";
    case 2:
      return "RELMAX    ";
    case 3:
      return "DIFMAX    ";
    case 4:
      return "FUNBNM    ";
    default:
      return "NO CNV    ";
  }
}

// The state of the analysis that its steps share.
struct ResponseAnalysis {
  // The references bind to the caller's data, so a change to IERR or VIVCTL here is a change
  // there. VIVRES fills this aggregate by position, so members added or moved here must be matched
  // in its initialiser.
  const VivResponseModel& m;
  const VivResponseCandidates& cand;
  const VivSeafloor& sea;
  VivResponseResults& out;
  KVXCTL& kvx;
  std::span<std::int32_t, 20> VIVCTL;
  int& IERR;
  const VivResponseParameters& rp;
  int label = 7000;
  float threshold = 0.0F;
  VivFrequencyState s{};
  // Indexed by the position j in the excitation order, not by the candidate number k.
  std::vector<int> extrapolations{};
  std::vector<FrequencySummary> summaries{};

  // Only records the failure. The step must still return false, because VIVRES stops on that
  // result and then passes the label to ERRRTN.
  void fail(int at) {
    IERR = -1;
    label = at;
  }
  bool prepare();
  void damping_for_frequency(const VivCandidate& c);
  void seafloor_damping(const VivCandidate& c);
  bool iterate(VivCandidate& c);
  void report_unconverged(const VivCandidate& c);
  bool report_frequency(VivCandidate& c, float largest);
  bool run_frequency(int j);
  void overview();
  void overview_rows(bool significant);
  void no_significant_viv();
  bool summary_prints();
};

// Everything that is common to all frequencies is done here once; a false result keeps the
// frequency loop from starting.
bool ResponseAnalysis::prepare() {
  float dmin = 0.0F;
  for (int i = 1; i <= m.NELV; ++i) {
    const float d = static_cast<float>(m.D[analysis_index(i)]);
    if (i == 1 || d < dmin) dmin = d;
  }
  // Amplitudes below one per cent of the smallest element diameter count as insignificant: with
  // diameters of 0.25 and 0.40 the threshold is 0.0025.
  threshold = 0.01F * dmin;
  // Rejecting other values here lets iterate treat everything that is not 1 as method 2.
  if (VIVCTL[18] != 1 && VIVCTL[18] != 2) {
    unit_write(m.lpri, "");
    unit_write(m.lpri,
               Line().A("  Illegal response iteration method IFRIT =").I(VIVCTL[18], 5).str());
    fail(7000);
    return false;
  }
  try {
    // The shared arrays are sized once for all frequencies. Each candidate later gets a pointer
    // into extrapolations, so that vector must not be resized afterwards.
    s.size_for(m, rp.MAX_NITER);
    extrapolations.assign(static_cast<std::size_t>(std::max(cand.NEXC, 0)), 0);
    summaries.reserve(static_cast<std::size_t>(std::max(cand.NEXC, 0)));
  } catch (const std::bad_alloc&) {
    unit_write(m.lpri, Line().A("Run time error no.: ").I(1, 4).str());
    unit_write(m.lpri, "Error during allocation/deallocation of arrays.");
    fail(7100);
    return false;
  }
  // The limit column is the same for every frequency.
  for (int r = 1; r <= rp.MAX_NITER + 1; ++r) s.hist(r, 3) = rp.CONLIM;
  // Gives every candidate a start response, excited or not, so the clearing below has to come
  // after it. With NFREQ = 4, NEXC = 2 and an order that begins 3, 1, columns 2 and 4 are set back
  // to zero.
  INIRSP(out.responses, m, cand.mode_shapes, cand.NFREQ, IERR);
  // Candidates that are not excited keep a zero response.
  const std::size_t col = 2 * static_cast<std::size_t>(m.NEQ);
  for (int k = 1; k <= cand.NFREQ; ++k) {
    const auto first = cand.order.begin();
    const auto last = first + std::max(cand.NEXC, 0);
    if (std::find(first, last, k) != last) continue;
    std::fill_n(out.responses.begin() + static_cast<std::ptrdiff_t>(analysis_index(k) * col), col,
                0.0);
  }
  return true;
}

void ResponseAnalysis::damping_for_frequency(const VivCandidate& c) {
  s.alpha1 = 0.0F;
  // Damping of alpha2 times the stiffness has the relative value alpha2 * omega / 2, which equals
  // RELDAM at this frequency only, hence a new factor for each one. RELDAM = 0.003 at 1 Hz gives
  // 0.006 / 6.2832 = 0.00095. The frequency must not be zero.
  s.alpha2 = 2.0F * rp.RELDAM / static_cast<float>(c.omega);
  unit_write(m.lpri, kBoxRule);
  unit_write(m.lpri, kBoxBlank);
  unit_write(m.lpri, "!  DAMPING FOR FREQUENCY            !");
  unit_write(m.lpri,
             Line().A("!  ").F(c.omega / kAnalysisTwoPi, 12, 4).A(" Hz                  !").str());
  unit_write(m.lpri, kBoxBlank);
  unit_write(m.lpri, kBoxRule);
  unit_write(m.lpri, "");
  unit_write(m.lpri, Line().A("Input relative damping:").F(rp.RELDAM, 14, 4).str());
  unit_write(m.lpri, Line().A("Alfa2 for this freq.  :").F(s.alpha2, 14, 4).str());
}

void ResponseAnalysis::seafloor_damping(const VivCandidate& c) {
  // Cleared for every frequency, because SOILDM adds to what is there and its terms depend on
  // alpha2. The clearing comes before the return so that a line without seafloor gets a zero
  // matrix and not the previous contents.
  std::fill(s.Cs.begin(), s.Cs.end(), 0.0);
  if (sea.IBTANG != -1 && sea.IBOT3D == 0) return;
  const auto word = [&](int w) { return sea.RKEY[analysis_index(w)]; };
  // Axial, lateral, vertical: damping and stiffness per unit length.
  const std::array<float, 3> cd{word(13), word(14), word(12)}, kd{word(8), word(9), word(4)};
  std::array<float, 3> ratio{};
  for (std::size_t d = 0; d < 3; ++d) {
    // The inverse of the alpha2 relation: damping c on stiffness k has the relative value c *
    // omega / (2 k). With c = 500, k = 100000 and omega = 2 this is 0.005.
    ratio[d] = 0.5F * cd[d] * static_cast<float>(c.omega) / kd[d];
  }
  unit_write(m.lpri, "         Axial       Lateral      Vertical");
  unit_write(
      m.lpri,
      Line().A("Input soil damping    :").F(cd[0], 14, 4).F(cd[1], 14, 4).F(cd[2], 14, 4).str());
  unit_write(m.lpri, Line()
                         .A("Corres. rel. damping  :")
                         .F(ratio[0], 14, 4)
                         .F(ratio[1], 14, 4)
                         .F(ratio[2], 14, 4)
                         .str());
  constexpr std::array<std::string_view, 3> kDirection{"axial", "lateral", "vertical"};
  for (std::size_t d = 0; d < 3; ++d) {
    // A ratio below RELDAM is the same condition as c < alpha2 * k, for which SOILDM adds nothing
    // in that direction. A ratio of zero over zero is not a number, fails the comparison and gives
    // no warning.
    if (!(ratio[d] < rp.RELDAM)) continue;
    unit_write(m.lpri, Line()
                           .A("*** Warning: The specified ")
                           .A(kDirection[d])
                           .A(" seafloor damping is less")
                           .str());
    unit_write(m.lpri, "than the relative damping specified in PELTOS.");
    unit_write(m.lpri, Line()
                           .A("The relative damping specified in PELTOS (")
                           .F(rp.RELDAM, 12, 4)
                           .A(") is therefore used")
                           .str());
  }
  SOILDM(m, sea, s.alpha2, s.Cs, IERR);
}

bool ResponseAnalysis::iterate(VivCandidate& c) {
  // The start response is copied to s.u before the first step, so the iteration begins from what
  // INIRSP left in the candidate's column.
  std::copy(c.x.begin(), c.x.end(), s.u.begin());
  s.start_frequency();
  // A negative limit means no iteration at all; from 0 upwards the loop below runs at least once,
  // since its condition is tested after the step.
  if (rp.MAX_NITER < 0) return true;
  const bool estimate = rp.IPRINT > 1;
  do {
    if (VIVCTL[18] == 1) {
      FIXPTN(m, s, c, kvx, estimate, IERR);
    } else {
      NWTRHA(m, s, c, kvx, estimate, IERR);
    }
    if (IERR != 0) {
      fail(7000);
      return false;
    }
  } while (s.iteration < rp.MAX_NITER && !s.converged);
  return true;
}

// Must run before the largest amplitude is taken, because it may replace the response that the
// amplitude is measured on. c.F and c.x are views of the result arrays, so restoring the best
// iteration also changes what the caller gets. The iteration count in s stays that of the last
// step and is what the overview shows.
void ResponseAnalysis::report_unconverged(const VivCandidate& c) {
  const bool best = rp.ILIM != 0;
  // Without an iteration there is no best one: the start response stands.
  if (best && s.best_iteration >= 0) {
    // Loads, response, lift coefficients and slopes are restored together, so that the report
    // shows values of one and the same iteration.
    std::copy(s.best_F.begin(), s.best_F.end(), c.F.begin());
    std::copy(s.best_x.begin(), s.best_x.end(), c.x.begin());
    std::copy(s.best_cl.begin(), s.best_cl.end(), s.cl.begin());
    std::copy(s.best_slope.begin(), s.best_slope.end(), s.slope.begin());
  }
  unit_write(m.lpri, " ** WARNING ** ");
  unit_write(m.lpri, best ? "Reporting response for minimum of convergence criterion"
                          : "Reporting response for last iteration");
  unit_write(m.lpri, Line().A("Frequency No.          ").I(c.k, 8).str());
  unit_write(
      m.lpri,
      Line().A("Frequency              ").F(c.omega / kAnalysisTwoPi, 8, 3).A(" (Hz)").str());
  unit_write(m.lpri,
             Line().A("Iteration No.          ").I(best ? s.best_iteration : s.iteration, 8).str());
}

bool ResponseAnalysis::report_frequency(VivCandidate& c, float largest) {
  // A small response is not an error: it gets no detailed print, but the frequency still enters
  // the summaries and appears among the skipped ones.
  if (largest < threshold) return true;
  VivFrequencyReport rep;
  rep.frequency = c.k;
  rep.omega = c.omega;
  rep.N = s.iteration;
  rep.shown = -1;
  rep.dir = m.print_dir;
  rep.IPRINT = rp.IPRINT;
  // Without an iteration there is no history to show.
  rep.history = s.iteration >= 0;
  // The estimate is also shown for a frequency that did not converge, whatever the print level.
  rep.estimate = rp.IPRINT > 1 || !s.converged;
  rep.ILIM = rp.ILIM;
  rep.MAX_NITER = rp.MAX_NITER;
  VIVPRI(kvx, rep, s.u, s.cl, s.slope, c.F, c.x, s.history, m.NNOD, m.NELV, m.MADOF, m.MEQN,
         m.nodes, m.node_arc, m.end_arc, m.units, m.lpri, IERR);
  if (IERR == 0) return true;
  fail(7000);
  return false;
}

bool ResponseAnalysis::run_frequency(int j) {
  const int k = cand.order[analysis_index(j)];
  // An entry without a candidate is passed over with a warning. It gets no summary, so it is in
  // neither table of the overview.
  if (k == 0) {
    unit_write(m.lpri, " *** WARNING from VIVRES ***");
    unit_write(m.lpri, Line().A("     Frequency number   IRSP  =").I(j, 12).str());
    unit_write(m.lpri, Line().A("     Response frequency IFREQ =").I(k, 12).str());
    return true;
  }
  // Responses and loads hold a real and an imaginary part per equation, so a column has 2 * NEQ
  // values. With NEQ = 300 candidate 3 starts at offset 1200.
  const std::size_t col = 2 * static_cast<std::size_t>(m.NEQ);
  const std::size_t nsky = static_cast<std::size_t>(m.NSKY);
  const std::size_t mt = static_cast<std::size_t>(cand.mass_terms);
  const std::size_t nel = static_cast<std::size_t>(m.NELV);
  VivCandidate c;
  c.k = k;
  c.omega = cand.omega[analysis_index(k)];
  // The spans cut out this candidate's column without copying, so what the iteration writes to F,
  // x and Ch is already in place for the caller. They are indexed by k, while the extrapolation
  // count goes by j.
  c.F = out.loads.subspan(analysis_index(k) * col, col);
  c.x = out.responses.subspan(analysis_index(k) * col, col);
  c.Ch = out.damping.subspan(analysis_index(k) * nsky, nsky);
  c.M = cand.mass.subspan(analysis_index(k) * mt, mt);
  c.zones = cand.zones.subspan(analysis_index(k) * nel, nel);
  c.fhat = cand.fhat.subspan(analysis_index(k) * nel, nel);
  c.NEXTRA = &extrapolations[analysis_index(j)];

  // alpha2 has to be set first, since the seafloor damping is reduced by it.
  damping_for_frequency(c);
  seafloor_damping(c);
  if (IERR != 0) {
    fail(7000);
    return false;
  }
  if (!iterate(c)) return false;
  unit_write(m.lcon, "");
  unit_write(m.lcon, "");
  unit_write(m.lcon, s.converged ? "- converged!" : "- did not converge");
  if (!s.converged) report_unconverged(c);
  float largest = 0.0F;
  // Measured after the possible return to the best iteration, so the threshold test applies to the
  // response that is reported.
  GETCMX(m, c.x, largest, IERR);
  if (IERR != 0) {
    fail(7000);
    return false;
  }
  if (!report_frequency(c, largest)) return false;
  summaries.push_back({s.converged ? "YES" : "NO ", k, static_cast<float>(c.omega / kAnalysisTwoPi),
                       criterion_name(rp.ILIM), largest, s.iteration});
  return true;
}

// Prints one side of the threshold: false selects the amplitudes below it, true those at or above
// it. An amplitude equal to the threshold counts as applied.
void ResponseAnalysis::overview_rows(bool significant) {
  unit_write_empty(m.lpri, 2);
  unit_write(m.lpri, "Mode.No.  Mode.Frq. Convergence    Max.Amplitude  No.Iter.  Convergence");
  unit_write(m.lpri, "           (1/T)      criteria        (m)                      Status");
  unit_write(m.lpri, std::string(72, '-'));
  for (const FrequencySummary& f : summaries) {
    if ((f.largest >= threshold) != significant) continue;
    unit_write(m.lpri, Line()
                           .X(6)
                           .I(f.k, 5)
                           .F(f.hz, 12, 4)
                           .X(5)
                           .A(f.criterion, 10)
                           .E(f.largest, 14, 5)
                           .I(f.iteration, 10)
                           .A(f.status, 10)
                           .str());
  }
}

void ResponseAnalysis::overview() {
  unit_write(m.lpri, kBoxRule);
  unit_write(m.lpri, kBoxBlank);
  unit_write(m.lpri, "!  CONVERGENCE OVERVIEW             !");
  unit_write(m.lpri, "!  SKIPPED FREQUENICES              !");
  unit_write(m.lpri, Line().A("!  MAXRESP < ").E(threshold, 14, 5).A("         !").str());
  unit_write(m.lpri, kBoxBlank);
  unit_write(m.lpri, kBoxRule);
  overview_rows(false);
  unit_write_empty(m.lpri, 2);
  unit_write(m.lpri, kBoxRule);
  unit_write(m.lpri, kBoxBlank);
  unit_write(m.lpri, "!  CONVERGENCE OVERVIEW             !");
  unit_write(m.lpri, "!  APPLIED FREQUENICES              !");
  unit_write(m.lpri, kBoxBlank);
  unit_write(m.lpri, kBoxRule);
  overview_rows(true);
  // Packs the applied candidates to the front of IDX and maxima in excitation order. If candidates
  // 4, 2 and 7 were run and 2 stayed below the threshold, IDX begins 4, 7 and the count is 2.
  // Entries past the count are not touched.
  int nrf = 0;
  for (const FrequencySummary& f : summaries) {
    if (f.largest < threshold) continue;
    out.IDX[analysis_index(++nrf)] = f.k;
    out.maxima[analysis_index(nrf)] = f.largest;
  }
  // The count is handed on through VIVCTL word 17: VIVRES tests it for zero and summary_prints
  // reads it, so the overview must come before both.
  VIVCTL[16] = nrf;
}

void ResponseAnalysis::no_significant_viv() {
  unit_write(m.lpri, kBoxRule);
  unit_write(m.lpri, kBoxBlank);
  unit_write(m.lpri, "!  PELTOS RESULT                    !");
  unit_write(m.lpri, kBoxBlank);
  unit_write(m.lpri, kBoxBlank);
  unit_write(m.lpri, "!  No significant VIV occur         !");
  unit_write(m.lpri, "!  Displacement amplitudes          !");
  unit_write(m.lpri, Line().A("!  are less than < ").E(threshold, 14, 5).A("   !").str());
  unit_write(m.lpri, kBoxBlank);
  unit_write(m.lpri, kBoxRule);
}

bool ResponseAnalysis::summary_prints() {
  const int nrf = VIVCTL[16];
  VIVPRN(kvx, nrf, m.print_dir, out.responses, cand.omega, m.NEQ, m.NELV, m.NNOD, m.MADOF, m.MEQN,
         m.elements, m.nodes, out.maxima, m.TRACON, out.IDX, m.node_arc, m.units, m.lpri, IERR);
  if (IERR != 0) {
    fail(7000);
    return false;
  }
  // Goes through all excited frequencies and not just the applied ones, so a skipped frequency
  // that needed extrapolated lift data is reported as well.
  for (int j = 1; j <= cand.NEXC; ++j) {
    const int count = extrapolations[analysis_index(j)];
    if (count <= 0) continue;
    unit_write(m.lpri, " ** WARNING ** ");
    unit_write(m.lpri, Line()
                           .A("Lift coefficient data for frequency no. . : ")
                           .I(cand.order[analysis_index(j)], 8)
                           .str());
    unit_write(m.lpri, "has been extrapolated on. ");
    unit_write(m.lpri, Line().A("Number of extrapolations. . . . . . . . . : ").I(count, 8).str());
    unit_write(m.lpri, "");
    unit_write(m.lpri, "The lift curves does not cover the frequency regime");
    unit_write(m.lpri, "The data set should be extended");
  }
  if (m.table->result_print.IPRRSP == 1) {
    WRTRSP(out.responses, m.NNOD, nrf, m.MADOF, m.MEQN, m.nodes, cand.omega, m.NEQ, out.IDX, m.lpri,
           IERR);
  }
  return true;
}

}  // namespace

// IERR comes back as 2 when the analysis ran but no amplitude reached the threshold, and as -1
// when a step failed. In the first case the summary prints are left out and ERRRTN is not called.
// m.table must point to a table, since the response parameters are taken from it by reference.
void VIVRES(const VivResponseModel& m, const VivResponseCandidates& cand, const VivSeafloor& sea,
            VivResponseResults& out, KVXCTL& kvx, std::span<std::int32_t, 20> VIVCTL, int& IERR) {
  IERR = 0;
  ResponseAnalysis a{m,    cand, sea, out, kvx, VIVCTL, IERR, m.table->response,
                     7000, 0.0F, {},  {},  {}};
  bool ok = a.prepare();
  for (int j = 1; ok && j <= cand.NEXC; ++j) ok = a.run_frequency(j);
  if (ok) {
    a.overview();
    if (VIVCTL[16] == 0) {
      a.no_significant_viv();
      IERR = 2;
      return;
    }
    ok = a.summary_prints();
  }
  if (!ok) {
    IERR = -1;
    ERRRTN("VIVRES", a.label, m.lpri, IERR);
  }
}

// Builds the start response of every candidate from its mode shape, in the VIV direction and with
// zero imaginary part, that is, all nodes in phase.
void INIRSP(std::span<double> responses, const VivResponseModel& m, std::span<const double> modes,
            int NFREQ, int& IERR) {
  IERR = 0;
  const std::size_t col = 2 * static_cast<std::size_t>(m.NEQ);
  std::fill_n(responses.begin(), col * static_cast<std::size_t>(NFREQ), 0.0);
  std::vector<std::int32_t> rows(static_cast<std::size_t>(std::max(NFREQ, 0)), 0);
  IMAXCL(rows, modes, m.NNOD, m.NELV, NFREQ, m.lpri, IERR);
  if (IERR < 0) {
    IERR = -1;
    ERRRTN("INIRSP", 7000, m.lpri, IERR);
    return;
  }
  const double Dm = m.statistics[1];
  for (int k = 1; k <= NFREQ; ++k) {
    const int r = rows[analysis_index(k)];
    if (r == 0) continue;  // a mode without shape starts at rest
    const auto phi = [&](int n) {
      return modes[analysis_index(k) * static_cast<std::size_t>(m.NNOD) + analysis_index(n)];
    };
    // Scales the mode so that the row found by IMAXCL moves with half of Dm. With Dm = 0.3 and a
    // mode value of -0.8 there, the scale is 0.15 / 0.8 = 0.1875 and the row gets -0.15: the sign
    // of the shape is kept.
    const double scale = 0.5 * Dm / std::abs(phi(r));
    const std::span<double> x = responses.subspan(analysis_index(k) * col, col);
    for (int j = 1; j <= m.NELV; ++j) {
      const std::span<const double> T = m.T.subspan(9 * analysis_index(j), 9);
      // Mode row j is used for the element's first node and row j + 1 for its second, so the
      // connectivity of the line's elements must run in the direction of the line.
      const auto ends = connected_nodes(m, m.elements[analysis_index(j)]);
      for (int end = 0; end < 2; ++end) {
        const double v = scale * phi(j + end);
        for (int c = 1; c <= 3; ++c) {
          const int eq = node_translation(m, ends[static_cast<std::size_t>(end)], c);
          if (eq <= 0) continue;
          // T is stored by columns, so this picks row dir of column c, the global component c of
          // the VIV direction. The value is assigned and not added: a node shared by two elements
          // is written twice and keeps the axis of the later one.
          x[2 * analysis_index(eq)] = T[analysis_index(3 * (c - 1) + m.dir)] * v;
          x[2 * analysis_index(eq) + 1] = 0.0;
        }
      }
    }
  }
}

// Finds for each column the one-based row of the largest absolute value; for 0.2, -0.9, 0.9 that
// is row 2, as a tie goes to the first. A column of zeros gives 0, which callers must test before
// using it as an index. LD is the stored column length and may exceed the NROW rows searched.
void IMAXCL(std::span<std::int32_t> rows, std::span<const double> matrix, int LD, int NROW,
            int NCOL, int /*lpri*/, int& IERR) {
  IERR = 0;
  for (int c = 1; c <= NCOL; ++c) {
    int best = 0;
    double largest = 0.0;
    for (int r = 1; r <= NROW; ++r) {
      const double v =
          std::abs(matrix[analysis_index(c) * static_cast<std::size_t>(LD) + analysis_index(r)]);
      if (v > largest) {
        largest = v;
        best = r;
      }
    }
    rows[analysis_index(c)] = best;
  }
}

// Adds to Cs the damping of the seafloor under the elements that touch it, as a 3 by 3 block on
// the translations of each penetrating end. Cs must hold zeros on entry or the sums build on old
// values.
void SOILDM(const VivResponseModel& m, const VivSeafloor& sea, float alpha2, std::span<double> Cs,
            int& IERR) {
  IERR = 0;
  const auto word = [&](int w) { return static_cast<double>(sea.RKEY[analysis_index(w)]); };
  // Only damping beyond alpha2 times the soil stiffness is added, and never a negative amount.
  // With c = 500, k = 100000 and alpha2 = 0.001 the net value is 400; with c = 80 it is 0.
  const auto net = [&](int cw, int kw) { return std::max(word(cw) - alpha2 * word(kw), 0.0); };
  // Axial, lateral and normal damping per unit length.
  const std::array<double, 3> per_length{net(13, 8), net(14, 9), net(12, 4)};
  for (int e = 1; e <= sea.NELSTR; ++e) {
    const std::size_t rec = 66 * analysis_index(e);
    // Each element has a 66-word contact record with the same value for its two ends 33 words
    // apart. A positive value is a penetration; an element with none at either end is passed over
    // before the costlier seafloor lookup.
    const std::array<double, 2> pen{sea.contact[rec + 9], sea.contact[rec + 42]};
    if (!(pen[0] > 0.0) && !(pen[1] > 0.0)) continue;
    const auto nodes = connected_nodes(m, e);
    std::array<std::array<double, 3>, 2> x{};
    for (int end = 0; end < 2; ++end) {
      for (int c = 0; c < 3; ++c) {
        x[static_cast<std::size_t>(end)][static_cast<std::size_t>(c)] =
            m.coordinates[3 * analysis_index(nodes[static_cast<std::size_t>(end)]) +
                          static_cast<std::size_t>(c)];
      }
    }
    const std::array<double, 3> d{x[1][0] - x[0][0], x[1][1] - x[0][1], x[1][2] - x[0][2]};
    const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    std::array<double, 2> level{};
    std::array<std::array<double, 3>, 2> normal{};
    for (std::size_t end = 0; end < 2; ++end) {
      GETDEP(x[end][0], x[end][1], sea.IBTANG, sea.IBOT3D, 0, sea.grid, sea.frame, sea.header,
             sea.NGX, sea.NGY, sea.botpar, sea.RKEY, level[end], normal[end], m.lpri, IERR);
      if (IERR != 0) return;
    }
    for (std::size_t end = 0; end < 2; ++end) {
      if (!(pen[end] > 0.0)) continue;
      const std::size_t o = 1 - end;
      // With both ends down each takes half the element, so the two shares add up to L.
      double length = 0.5 * L;
      if (!(pen[o] > 0.0)) {
        const double h = x[o][2] - level[o];
        // With one end down the chord is taken to cross the seafloor in proportion to penetration
        // and height: L = 10, a penetration of 0.2 and the other end 0.6 above the floor give 10 *
        // 0.2 / 0.8 = 2.5 in contact.
        length = L * pen[end] / (h + pen[end]);
      }
      // Seafloor axes at the end: normal, normal x chord, and the third.
      const std::array<double, 3>& n = normal[end];
      std::array<double, 3> e2{n[1] * d[2] - n[2] * d[1], n[2] * d[0] - n[0] * d[2],
                               n[0] * d[1] - n[1] * d[0]};
      double l2 = std::sqrt(e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2]);
      // The limit is relative to L, and written so that an element of zero length also takes this
      // branch and e2 is never divided by zero.
      if (!(l2 > 1.0E-12 * L)) {
        // A chord along the normal leaves the horizontal axes free: take
        // the lateral one across global X (across Y when the normal is X).
        const bool along_x = std::abs(n[0]) > 0.9;
        e2 = along_x ? std::array<double, 3>{n[2], 0.0, -n[0]}
                     : std::array<double, 3>{0.0, n[2], -n[1]};
        l2 = std::sqrt(e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2]);
      }
      for (double& v : e2) v /= l2;
      // The cross product of the lateral axis and the normal is the chord's direction within the
      // seafloor plane. It has unit length only if the normal from GETDEP has.
      const std::array<double, 3> e1{e2[1] * n[2] - e2[2] * n[1], e2[2] * n[0] - e2[0] * n[2],
                                     e2[0] * n[1] - e2[1] * n[0]};
      std::array<double, 9> T{}, Q{};
      for (std::size_t c = 0; c < 3; ++c) {
        // The axes form the rows of T, stored by columns, so T takes global components to axial,
        // lateral and normal ones. CONGTR then turns the diagonal damping Q into the global block.
        T[3 * c] = e1[c];
        T[3 * c + 1] = e2[c];
        T[3 * c + 2] = n[c];
      }
      for (std::size_t c = 0; c < 3; ++c) Q[4 * c] = per_length[c] * length;
      std::array<double, 3> work{};
      CONGTR(T, Q, work, 3);
      const int node = nodes[end];
      for (int a = 1; a <= 3; ++a) {
        // Only the upper triangle is visited, since the matrix stores one half and a second pass
        // over the lower terms would count the coupling twice.
        for (int b = a; b <= 3; ++b) {
          const int qa = node_translation(m, node, a), qb = node_translation(m, node, b);
          if (qa <= 0 || qb <= 0) continue;
          const int lo = std::min(qa, qb), hi = std::max(qa, qb);
          // MSKY(hi) is the position of the diagonal of column hi and the rows above it lie
          // directly before it: with MSKY(7) = 20, row 5 of column 7 is at 18. Sorting the pair is
          // needed because equation numbers need not follow the order of the components.
          Cs[analysis_index(m.MSKY[analysis_index(hi)] - hi + lo)] +=
              Q[analysis_index(3 * (b - 1) + a)];
        }
      }
    }
  }
}

// Projects each node's complex displacement on the VIV direction and returns the largest modulus,
// so the phase does not matter: a projection of 0.03 + 0.04i counts as 0.05. Components without an
// equation contribute nothing.
void GETCMX(const VivResponseModel& m, std::span<const double> x, float& largest, int& IERR) {
  IERR = 0;
  // Any node replaces this value, as a modulus is not negative; it survives only when there are no
  // nodes.
  largest = -3.4028235E+38F;
  const auto T = [&](int pos, int j) {
    return m.T[9 * analysis_index(pos) + analysis_index(3 * (j - 1) + m.dir)];
  };
  for (int k = 1; k <= m.NNOD; ++k) {
    const int node = m.nodes[analysis_index(k)];
    std::complex<double> c;
    for (int j = 1; j <= 3; ++j) {
      double w = 0.0;
      if (k == 1) {
        w = T(1, j);
      } else if (k == m.NNOD) {
        w = T(m.NELV, j);
      } else {
        // An inner node takes the mean of the axes of its two elements, without scaling it back to
        // unit length. This relies on element k joining nodes k and k + 1.
        w = 0.5 * (T(k - 1, j) + T(k, j));
      }
      const int eq = node_translation(m, node, j);
      if (eq > 0)
        c += w * std::complex<double>{x[2 * analysis_index(eq)], x[2 * analysis_index(eq) + 1]};
    }
    largest = std::max(largest, static_cast<float>(std::abs(c)));
  }
}

// Replaces Q by T^T Q T, both N by N and stored by columns. Q must be symmetric, since the lower
// half of the result is copied from the upper. work needs N values, which hold a column or row
// until its products are finished, because Q is overwritten in place.
void CONGTR(std::span<const double> T, std::span<double> Q, std::span<double> work, int N) {
  const std::size_t n = static_cast<std::size_t>(N);
  // Q := T^T Q, column by column.
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t i = 0; i < n; ++i) {
      work[i] = DDOTST(T.subspan(i * n), Q.subspan(j * n), 1, 1, N);
    }
    std::copy_n(work.begin(), n, Q.begin() + static_cast<std::ptrdiff_t>(j * n));
  }
  // Q := Q T, upper triangle row by row (a row reads only its own row of
  // T^T Q), then mirrored.
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i; j < n; ++j) work[j] = DDOTST(Q.subspan(i), T.subspan(j * n), N, 1, N);
    for (std::size_t j = i; j < n; ++j) Q[j * n + i] = work[j];
  }
  // The mirroring waits until every row is done: the products of row i still read its entries left
  // of the diagonal, which up to here belong to T^T Q.
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t i = j + 1; i < n; ++i) Q[j * n + i] = Q[i * n + j];
  }
}

namespace {

// The response analysis's views of the analysis record and the model.
struct ResponseViews {
  VivResponseModel m;
  VivResponseCandidates cand;
  VivSeafloor sea;
  // These vectors hold what is assembled here instead of being found in the record. They are
  // filled completely before the model's members are set from them.
  std::vector<std::int32_t> segments;
  std::vector<double> D, L;
  std::vector<VivOutsideElement> outside;
};

// The ordinary elements of the model that are not on the line and lie
// below the still-water level, with what their damping needs: the section
// row of their input segment, hydrodynamic diameter (as the line's elements
// get it), and, as the line's elements get them, their VIV axes (local z
// across the element and the mean current of its nodes, or the vertical
// when these are parallel), current length and the part of that current
// normal to them. Connectors and contact elements carry no section.
std::vector<VivOutsideElement> elements_outside_the_line(const VivAnalysis& r,
                                                         const VivResponseModel& m) {
  const ArrayViews a(r.IWA);
  const std::span<const double> eldat = a.dbls(30), current = a.dbls(61);
  const std::span<const float> raseda = a.reals(27);
  const int nredat = m.keypar.size() >= 6 ? m.keypar[5] : 0;
  const int nrdats = m.keypar.size() >= 3 ? m.keypar[2] : 0;
  const int neltot = m.MPAR.size() >= 2 ? m.MPAR[1] : 0;
  // Reading past the end of an array gives zero instead of failing. A diameter or length that is
  // missing therefore becomes 0 and the element is dropped at the end.
  const auto dbl = [](std::span<const double> v, std::size_t i) {
    return i < v.size() ? v[i] : 0.0;
  };
  const auto real = [](std::span<const float> v, std::size_t i) {
    return i < v.size() ? static_cast<double>(v[i]) : 0.0;
  };
  // One entry more than there are elements, so that the one-based element number can be the index.
  std::vector<char> on_line(static_cast<std::size_t>(std::max(neltot, 0)) + 1, 0);
  for (int k = 1; k <= m.NELV; ++k) {
    const int e = m.elements[analysis_index(k)];
    if (e >= 1 && e <= neltot) on_line[static_cast<std::size_t>(e)] = 1;
  }
  std::vector<VivOutsideElement> out;
  for (int e = 1; e <= neltot && static_cast<std::size_t>(e) <= m.IASNC.size(); ++e) {
    const int seg = m.IASNC[analysis_index(e)];
    if (on_line[static_cast<std::size_t>(e)] != 0 || seg < 1) continue;
    const auto [n1, n2] = connected_nodes(m, e);
    const std::size_t c1 = 3 * analysis_index(n1), c2 = 3 * analysis_index(n2);
    if (0.5 * (dbl(m.coordinates, c1 + 2) + dbl(m.coordinates, c2 + 2)) >= 0.0) continue;
    VivOutsideElement o;
    o.e = e;
    o.segment = static_cast<std::size_t>(seg) <= r.ISEGOR.size()
                    ? r.ISEGOR[analysis_index(seg)]
                    : 0;
    o.L = dbl(eldat, analysis_index(e) * static_cast<std::size_t>(std::max(nredat, 0)));
    const std::size_t rec = analysis_index(seg) * static_cast<std::size_t>(std::max(nrdats, 0));
    // Word 37 of the section row is used where the rows are long enough. Otherwise the diameter is
    // that of a circle with the area in word 4: an area of 0.0314 gives 0.2.
    o.D = nrdats >= 37 ? real(raseda, rec + 36)
                       : std::sqrt(4.0 * real(raseda, rec + 3) / 3.14159265358979323846);
    for (std::size_t j = 0; j < 9; ++j) o.T[j] = dbl(m.TRACON, 9 * analysis_index(e) + j);
    const std::array<double, 3> V{0.5 * (dbl(current, c1) + dbl(current, c2)),
                                  0.5 * (dbl(current, c1 + 1) + dbl(current, c2 + 1)),
                                  0.5 * (dbl(current, c1 + 2) + dbl(current, c2 + 2))};
    const std::array<double, 3> xa{dbl(m.coordinates, c1), dbl(m.coordinates, c1 + 1),
                                   dbl(m.coordinates, c1 + 2)};
    const std::array<double, 3> xb{dbl(m.coordinates, c2), dbl(m.coordinates, c2 + 1),
                                   dbl(m.coordinates, c2 + 2)};
    std::array<double, 9> axes{};
    double length = 0.0;
    int ierr = 0;
    TRACOS(axes, xa, xb, length, 1, V, 1.0e-9, -r.lpri, ierr);
    if (ierr != 0) {
      static constexpr std::array<double, 3> vertical{0.0, 0.0, 1.0};
      ierr = 0;
      // The second attempt covers still water as well as a current along the element, because
      // neither gives a direction across it. The error flag is cleared first so that only this
      // call decides.
      TRACOS(axes, xa, xb, length, 1, vertical, 1.0e-9, -r.lpri, ierr);
    }
    // An element that no axes fit keeps those of the model.
    if (ierr == 0) o.T = axes, o.L = length;
    // Rows 2 and 3 of the axes (stored by columns) across the element.
    const double cy = V[0] * o.T[1] + V[1] * o.T[4] + V[2] * o.T[7];
    const double cz = V[0] * o.T[2] + V[1] * o.T[5] + V[2] * o.T[8];
    // The part along the element is left out: an element parallel to the current gets U = 0, also
    // when its axes came from the vertical.
    o.U = std::sqrt(cy * cy + cz * cz);
    // Without a diameter or a length the water has nothing to damp.
    if (o.D > 0.0 && o.L > 0.0) out.push_back(o);
  }
  return out;
}

// Fills the views and returns false if an array is too short for what the analysis indexes without
// further checks. The lengths are tested at the end, so the steps before that guard their own
// reads of the key parameters and the environment data.
bool response_views(VivAnalysis& r, ResponseViews& v) {
  const ArrayViews a(r.IWA);
  const VivLineData line = viv_line_data(r);
  const int nel = r.VIVCTL[1];
  VivResponseModel& m = v.m;
  m.table = &r.table;
  m.NEQ = r.NEQ;
  m.NSKY = r.NSKY;
  m.keypar = a.ints(15);
  m.MPAR = a.ints(16);
  m.MNPC = a.ints(17);
  m.MPMNPC = a.ints(18);
  m.MADOF = a.ints(20);
  m.MCEQ = a.ints(21);
  m.TCEQ = a.dbls(22);
  m.MPMCEQ = a.ints(23);
  m.MEQN = a.ints(24);
  m.MSKY = a.ints(25);
  m.IASEDA = a.ints(26);
  m.IASNC = a.ints(31);
  m.coordinates = a.dbls(40);
  m.LINFEM = a.ints(51);
  m.SUPNOD = a.ints(57);
  m.TRACON = a.dbls(86);
  m.LCONS = m.keypar.size() >= 72 ? m.keypar[45] : 0;
  m.K = r.stiffness;
  m.NNOD = r.VIVCTL[0];
  m.NELV = nel;
  m.nodes = r.nodes;
  m.elements = r.elements;
  for (int k = 1; k <= nel; ++k) {
    v.segments.push_back(line.segment(k));
    v.D.push_back(line.diameter(k));
    v.L.push_back(line.length(k));
  }
  m.segments = v.segments;
  m.D = v.D;
  m.L = v.L;
  m.T = r.viv_matrices;
  m.U = r.normal_current;
  v.outside = elements_outside_the_line(r, m);
  m.outside = v.outside;
  m.statistics = r.key_statistics;
  const std::span<const float> env = a.reals(60);
  if (env.size() >= 14) {
    m.rho = env[1];
    m.f = env[0] / env[5];
  }
  m.water_temperature = r.table.control.water_temperature;
  m.response_type = r.VIVCTL[17];
  // Selects the row of the element axes along which INIRSP applies the start response and GETCMX
  // measures the amplitude: row 2 for response type 2, otherwise row 3.
  m.dir = m.response_type == 2 ? 2 : 3;
  m.print_dir = r.VIVCTL[9];
  m.node_arc = r.node_arc;
  m.end_arc = r.element_arc;
  m.units = r.units;
  m.lpri = r.lpri;
  m.lcon = r.lcon;

  VivResponseCandidates& c = v.cand;
  c.NFREQ = r.NFREQ;
  c.NEXC = r.VIVCTL[10];
  c.omega = r.omega;
  c.mass = r.mass;
  c.mass_terms = r.mass_terms;
  c.mode_shapes = r.mode_shapes;
  c.zones = r.zone_indicator;
  c.fhat = r.fhat;
  c.order = r.excitation_order;

  VivSeafloor& sea = v.sea;
  sea.IBTANG = r.IBTANG;
  sea.IBOT3D = m.keypar.size() >= 72 ? m.keypar[71] : 0;
  sea.NELSTR = r.NELSTR;
  sea.RKEY = env;
  sea.contact = a.dbls(370);
  sea.botpar = a.reals(344);
  if (sea.IBOT3D != 0) {
    sea.header = a.ints(335);
    sea.frame = a.reals(336);
    sea.grid = a.ints(337);
    if (sea.header.size() >= 2) {
      sea.NGX = sea.header[0];
      sea.NGY = sea.header[1];
    }
  }
  // What the analysis reads must be there in full: a short array is a
  // broken model, not a response.
  const std::size_t nf = static_cast<std::size_t>(std::max(c.NFREQ, 0));
  const std::size_t ne = static_cast<std::size_t>(std::max(nel, 0));
  const std::size_t neq = static_cast<std::size_t>(std::max(m.NEQ, 0));
  const std::size_t nsky = static_cast<std::size_t>(std::max(m.NSKY, 0));
  // True when a seafloor is in use but its data are too short, which is why the result below needs
  // it to be false. The first part is the same test by which seafloor_damping decides whether to
  // read them.
  const bool seafloor = (sea.IBTANG == -1 || sea.IBOT3D != 0) &&
                        (env.size() < 14 || sea.contact.size() < 66 * static_cast<std::size_t>(
                                                                          std::max(sea.NELSTR, 0)));
  // Each per-candidate array must hold its full column length times NFREQ: 300 equations and 12
  // candidates need 2 * 300 * 12 = 7200 values in loads and in responses. Negative counts were
  // raised to 0 above so that the products cannot wrap.
  return env.size() >= 14 && m.K.size() >= nsky && m.MSKY.size() >= neq &&
         c.mass.size() >= static_cast<std::size_t>(std::max(c.mass_terms, 0)) * nf &&
         c.zones.size() >= ne * nf && c.fhat.size() >= ne * nf &&
         c.order.size() >= static_cast<std::size_t>(std::max(c.NEXC, 0)) &&
         c.mode_shapes.size() >= static_cast<std::size_t>(std::max(m.NNOD, 0)) * nf &&
         m.T.size() >= 9 * ne && m.U.size() >= ne &&
         m.nodes.size() >= static_cast<std::size_t>(std::max(m.NNOD, 0)) &&
         r.loads.size() >= 2 * neq * nf && r.responses.size() >= 2 * neq * nf &&
         r.damping.size() >= nsky * nf && !seafloor;
}

}  // namespace

void VIVRES(VivAnalysis& run, int& IERR) {
  IERR = 0;
  ResponseViews v;
  if (!response_views(run, v)) {
    unit_write(run.lpri, "");
    unit_write(run.lpri,
               "  The response analysis lacks data of the model or of the earlier steps.");
    IERR = -1;
    ERRRTN("VIVRES", 7000, run.lpri, IERR);
    return;
  }
  // The results refer to the run's own arrays, so nothing has to be copied back afterwards. The
  // inner call also sets the number of applied frequencies in the run's VIVCTL, and its IERR of 2
  // goes through to the caller unchanged.
  VivResponseResults out{run.loads, run.responses, run.damping, run.IDX, run.response_values};
  VIVRES(v.m, v.cand, v.sea, out, run.kvx, run.VIVCTL, IERR);
}

}  // namespace tendra
