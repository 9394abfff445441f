/*
 * Advances the vibration response of one frequency by one iteration, either by fixed point
 * (FIXPTN) or by Newton-Raphson (NWTRHA). Both count the iteration up, let UPDATE rebuild lift
 * load and damping from the working response s.u, add the seafloor damping, form the complex
 * skyline matrix with HARMAT, and solve for a new response or an increment. CHKUNB judges the
 * force balance before the solve and CHKRSP the change of response after it; both write the
 * history row of the iteration. The state is shared between calls, so size_for must run first and
 * start_frequency before each new frequency. The caller repeats the calls, since each one returns
 * after a single solve at most.
 */
#include "viv_module/response/response_iteration.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/kernels/block_transforms.h"
#include "fem/update.h"
#include "linalg/assembly.h"
#include "viv_module/response/complex_skyline.h"
#include "viv_module/response/element_terms.h"
#include "viv_module/response/key_parameters.h"
#include "viv_module/response/response_prints.h"

namespace tendra {

namespace {

// Floor below which a reference value counts as zero, so that the convergence measures do not
// divide by it.
constexpr double kIterationTiny = 2.2250738585072014E-307;
constexpr double kIterationTwoPi = 6.283185307179586;
constexpr double kIterationEps = 1.0E-6;

// Turns the 1-based model numbering into a vector index. Zero would wrap to a huge index, so
// equation numbers are tested for <= 0 before they get here.
std::size_t iteration_index(int i) {
  return static_cast<std::size_t>(i - 1);
}

// Equation of translation j (1..3) of a node; 0 or less for a fixed dof.
int translation_equation(const VivResponseModel& m, int node, int j) {
  // MADOF gives the first dof of the node and MEQN the equation of a dof. With MADOF 7 and j = 3
  // the dof is 9, read from MEQN[8].
  return m.MEQN[iteration_index(m.MADOF[iteration_index(node)] + j - 1)];
}

// Complex vectors are stored as real and imaginary pairs: equation 3 sits in v[4] and v[5]. A
// fixed dof reads as zero, so callers can sum without testing.
std::complex<double> iteration_value(std::span<const double> v, int eq) {
  if (eq <= 0) return {};
  return {v[2 * iteration_index(eq)], v[2 * iteration_index(eq) + 1]};
}

// The VIV matrix of position i (9 by columns).
std::span<const double> viv_matrix(const VivResponseModel& m, int i) {
  // The index is the position along the VIV line, not the model element number; passing an element
  // number would pick another element's axes.
  return m.T.subspan(9 * iteration_index(i), 9);
}

// End nodes of a model element.
std::array<int, 2> element_nodes(const VivResponseModel& m, int e) {
  const int p = m.MPMNPC[iteration_index(e)];
  return {m.MNPC[iteration_index(p)], m.MNPC[iteration_index(p + 1)]};
}

// The complex translations of a node in u (0 for a fixed dof).
std::array<std::complex<double>, 3> node_translations(const VivResponseModel& m,
                                                      std::span<const double> u, int node) {
  return {iteration_value(u, translation_equation(m, node, 1)),
          iteration_value(u, translation_equation(m, node, 2)),
          iteration_value(u, translation_equation(m, node, 3))};
}

// Row `row` of T applied to global translations g.
std::complex<double> row_component(std::span<const double> T,
                                   const std::array<std::complex<double>, 3>& g, int row) {
  // Columns are stored one after the other, so row 2 is made of entries 2, 5 and 8.
  return T[iteration_index(row)] * g[0] + T[iteration_index(3 + row)] * g[1] +
         T[iteration_index(6 + row)] * g[2];
}

// Row `row` of T applied to the complex translations of `node` in u.
std::complex<double> local_component(const VivResponseModel& m, std::span<const double> u,
                                     std::span<const double> T, int node, int row) {
  std::complex<double> c;
  for (int j = 1; j <= 3; ++j) {
    c += T[iteration_index(3 * (j - 1) + row)] *
         iteration_value(u, translation_equation(m, node, j));
  }
  return c;
}

double frequency_hz(double omega) {
  return omega / kIterationTwoPi;
}

// The console lines of an iteration: the frequency at iteration 0, then the
// iteration numbers run on one line.
void console_iteration(const VivResponseModel& m, const VivFrequencyState& s, const VivCandidate& c,
                       std::string_view head) {
  if (s.iteration == 0) {
    unit_write(m.lcon, "");
    unit_write(m.lcon,
               Line().A(head).I(c.k, 5).A(":").F(frequency_hz(c.omega), 8, 5).A(" (Hz)").str());
    unit_write_prompt(m.lcon, Line().A("Iteration").I(s.iteration, 3).str());
  } else {
    unit_write_prompt(m.lcon, Line().A(", ").I(s.iteration, 3).str());
  }
}

// UPDATE clears Ch on each call, so this must follow every UPDATE exactly once; a second call
// would count the seafloor twice.
void add_seafloor_damping(VivFrequencyState& s, VivCandidate& c) {
  for (std::size_t t = 0; t < s.Cs.size(); ++t) c.Ch[t] += s.Cs[t];
}

void form_dynamic_matrix(const VivResponseModel& m, VivFrequencyState& s, const VivCandidate& c,
                         int& IERR) {
  // The ninth entry of MPAR sets the number of coupling columns, zero when the array is shorter.
  // size_for sizes the coupling arrays by the same rule, so the two must change together.
  const int ncp = m.MPAR.size() > 8 ? m.MPAR[8] : 0;
  HARMAT(s.A, s.coupling_complex, m.K, s.coupling, c.M, c.Ch, s.alpha1, s.alpha2, c.omega, m.NSKY,
         m.NEQ, std::max(ncp, 0), m.LCONS, m.MSKY, m.lpri, IERR);
}

// The best iteration so far: its measure, number and copies.
void track_best(VivFrequencyState& s, const VivCandidate& c) {
  // The strict comparison keeps the earlier of two equal iterations. As the search starts at
  // 10000, a frequency whose measures all reach that value keeps best_iteration at -1 and zero
  // copies.
  if (s.measure < s.best_measure) {
    s.best_measure = s.measure;
    s.best_iteration = s.iteration;
    std::copy(c.F.begin(), c.F.end(), s.best_F.begin());
    std::copy(c.x.begin(), c.x.end(), s.best_x.begin());
    std::copy(s.cl.begin(), s.cl.end(), s.best_cl.begin());
    std::copy(s.slope.begin(), s.slope.end(), s.best_slope.begin());
  }
}

void report_iteration(const VivResponseModel& m, VivFrequencyState& s, const VivCandidate& c,
                      KVXCTL& kvx, bool estimate, int& IERR) {
  const VivResponseParameters& rp = m.table->response;
  // A converged iteration is not printed from here, whatever the print level.
  if (rp.IPRINT < 5 || s.converged) return;
  VivFrequencyReport rep;
  rep.frequency = c.k;
  rep.omega = c.omega;
  rep.N = s.iteration;
  rep.shown = s.iteration;
  rep.dir = m.print_dir;
  rep.IPRINT = rp.IPRINT;
  rep.history = false;
  rep.estimate = estimate;
  rep.ILIM = rp.ILIM;
  rep.MAX_NITER = s.MAX_NITER;
  VIVPRI(kvx, rep, s.u, s.cl, s.slope, c.F, c.x, s.history, m.NNOD, m.NELV, m.MADOF, m.MEQN,
         m.nodes, m.node_arc, m.end_arc, m.units, m.lpri, IERR);
}

// Names the model item of a failed equation, then the scheme's report.
void solver_failed(const VivResponseModel& m, int equation, std::string_view scheme, int& IERR) {
  // An equation number below 1 means the solver named none, so the lookup of node and dof is left
  // out. IERR becomes -1 in both cases.
  if (equation >= 1) {
    const auto key = [&](int w) { return m.keypar[iteration_index(w)]; };
    int node = 0, dof = 0, supernode = 0, found = 0;
    FNDIEQ(equation, m.MEQN, m.MADOF, m.SUPNOD, m.MPMNPC, m.MNPC, m.IASNC, m.LINFEM, m.IASEDA,
           m.NEQ, m.MPAR[2], m.MPAR[0], key(19), m.MPAR[1], key(69), key(15), key(2), node, dof,
           supernode, 1, m.lpri, found);
  }
  IERR = -1;
  ERRRTN(scheme, 7000, m.lpri, IERR);
}

}  // namespace

// Allocates everything that depends on the model size, so that iterations need no allocation of
// these arrays. Negative sizes count as zero. Complex vectors and the matrix take two values per
// entry, while G and Cs stay real with one.
void VivFrequencyState::size_for(const VivResponseModel& m, int max_niter) {
  const std::size_t neq2 = 2 * static_cast<std::size_t>(std::max(m.NEQ, 0));
  const std::size_t nsky = static_cast<std::size_t>(std::max(m.NSKY, 0));
  const std::size_t ends = 2 * static_cast<std::size_t>(std::max(m.NELV, 0));
  const std::size_t ncp =
      static_cast<std::size_t>(std::max(m.MPAR.size() > 8 ? m.MPAR[8] : 0, 0)) * (neq2 / 2);
  for (std::vector<double>* v : {&u, &u_old, &p, &d, &residual, &Au, &work, &best_F, &best_x})
    v->assign(neq2, 0.0);
  A.assign(2 * nsky, 0.0);
  G.assign(nsky, 0.0);
  Cs.assign(nsky, 0.0);
  coupling.assign(ncp, 0.0);
  coupling_complex.assign(2 * ncp, 0.0);
  for (std::vector<double>* v : {&cl, &slope, &best_cl, &best_slope}) v->assign(ends, 0.0);
  MAX_NITER = max_niter;
  // One row per iteration with eight columns, and one row more than max_niter because iterations
  // count from 0: iteration n is written to row n + 1.
  history.assign(static_cast<std::size_t>(std::max(max_niter + 1, 0)) * 8, 0.0F);
  for (int r = 1; r <= max_niter + 1; ++r) {
    // The iteration numbers in column 1 are written once here; start_frequency leaves that column
    // alone.
    hist(r, 1) = static_cast<float>(r - 1);
  }
}

// Resets what one frequency leaves behind for the next. The working response s.u is not touched,
// so the start response has to be put there separately.
void VivFrequencyState::start_frequency() {
  relax = false;
  converged = false;
  best_measure = 10000.0F;
  best_iteration = -1;
  // Both schemes count up before they work, so -1 makes the first iteration number 0.
  iteration = -1;
  for (int r = 1; r <= MAX_NITER + 1; ++r) {
    for (const int col : {2, 4, 5, 6, 7, 8}) hist(r, col) = 0.0F;
  }
  for (std::vector<double>* v : {&u_old, &p, &best_F, &best_x, &coupling, &coupling_complex})
    std::fill(v->begin(), v->end(), 0.0);
  std::fill(best_cl.begin(), best_cl.end(), 0.0);
  std::fill(best_slope.begin(), best_slope.end(), 0.0);
}

// Builds the load F and the damping Ch belonging to the response in s.u. Zone 0 elements give
// lift, zones 1 and 2 give damping, and a zone 0 element with negative lift at an end gives both.
// Neither the stiffness nor s.u is changed.
void UPDATE(const VivResponseModel& m, VivFrequencyState& s, VivCandidate& c, int& IERR) {
  IERR = 0;
  // Everything below is added into these arrays, so leftovers of the previous iteration would be
  // counted again.
  std::fill(c.F.begin(), c.F.end(), 0.0);
  std::fill(c.Ch.begin(), c.Ch.end(), 0.0);
  std::fill(s.cl.begin(), s.cl.end(), 0.0);
  std::fill(s.slope.begin(), s.slope.end(), 0.0);
  const VIV_GROUP_TABLE& table = *m.table;
  float nu = 0.0F;
  KINVIS(m.water_temperature, nu);
  // Rows of the VIV matrix: the response direction, and the transverse one beside it (2 when dir
  // is 3, otherwise 3).
  const int row = m.dir, other = m.dir == 3 ? 2 : 3;
  for (int i = 1; i <= m.NELV; ++i) {
    const int z = c.zones[iteration_index(i)];
    // Elements with any other zone number add neither load nor damping, and their lift
    // coefficients stay zero.
    if (z < 0 || z > 2) continue;
    const int e = m.elements[iteration_index(i)];
    const int segment = m.segments[iteration_index(i)];
    const double L = m.L[iteration_index(i)], U = m.U[iteration_index(i)],
                 D = m.D[iteration_index(i)];
    const double fhat = c.fhat[iteration_index(i)];
    const std::span<const double> T = viv_matrix(m, i);
    const auto [n1, n2] = element_nodes(m, e);
    const auto g1 = node_translations(m, s.u, n1), g2 = node_translations(m, s.u, n2);
    const std::complex<double> r1 = row_component(T, g1, row), r2 = row_component(T, g2, row);
    // The moduli of the complex end displacements are the amplitudes: A1 and A2 along the response
    // direction, A3 and A4 along the other. Phase matters only for the lift, which gets r1 and r2
    // themselves.
    const double A1 = std::abs(r1), A2 = std::abs(r2);
    const double A3 = std::abs(row_component(T, g1, other));
    const double A4 = std::abs(row_component(T, g2, other));
    float fsw = 1.0F, flv = 1.0F, fhv = 1.0F;
    std::string model = "VEN";
    if (m.response_type == 1) DMPFAC(table, segment, fsw, flv, fhv, model, m.lpri, IERR);
    double Cl1 = 0.0, Cl2 = 0.0;
    // Elements outside the excitation zone are damped without condition; zone 0 decides it below
    // from its lift coefficients.
    bool damped = true;
    if (z == 0) {
      double s1 = 0.0, s2 = 0.0;
      ELLVEC(s.ev, Cl1, Cl2, s1, s2, U, D, L, m.rho, r1, r2, A1, A2, T, m.dir, fhat, segment, table,
             m.f, *c.NEXTRA, m.lpri, IERR);
      if (IERR != 0) break;
      // Kept per element end for GRDUNB, which needs the coefficients and slopes of this same
      // response.
      s.cl[2 * iteration_index(i)] = Cl1;
      s.cl[2 * iteration_index(i) + 1] = Cl2;
      s.slope[2 * iteration_index(i)] = s1;
      s.slope[2 * iteration_index(i) + 1] = s2;
      ADDLVC(c.F, 2 * m.NEQ, s.ev, 24, m.MNPC, m.MPMNPC, m.MEQN, m.MADOF, 1, e);
      // One negative end is enough. With 0.3 and -0.1 the element has its load added above and
      // still goes on to ELDMAT, which receives both coefficients.
      damped = Cl1 < 0.0 || Cl2 < 0.0;
    }
    if (!damped) continue;
    ELDMAT(s.em, U, D, L, nu, c.omega, m.rho, A1, A2, A3, A4, 12, m.dir, z, Cl1, Cl2, fsw, flv, fhv,
           m.f, model, segment, *c.NEXTRA, fhat, table, m.lpri, IERR);
    if (IERR != 0) break;
    // The element matrix is formed in VIV axes and must be turned to global axes before ADDEM7
    // adds it to the skyline.
    TTKT12(s.em, T, IERR);
    if (IERR == 0) {
      ADDEM7(s.em, m.TCEQ, m.MPAR, m.MADOF, m.MEQN, m.MPMNPC, m.MNPC, m.MPMCEQ, m.MCEQ, m.MSKY, e,
             12, m.lpri, c.Ch, s.meleq, IERR);
    }
    if (IERR != 0) break;
  }
  // The rest of the model vibrates with the line and is damped by the
  // water outside any excitation; no lift curve covers it, so its damping
  // is the Venugopal model in its own VIV axes.
  for (std::size_t k = 0; IERR == 0 && k < m.outside.size(); ++k) {
    // These elements bring their own matrix, length, diameter, velocity and segment, since they
    // have no position on the VIV line. The zone passed to ELDMAT is 1, with zero lift and zero
    // reduced frequency.
    const VivOutsideElement& o = m.outside[k];
    const auto [n1, n2] = element_nodes(m, o.e);
    const auto g1 = node_translations(m, s.u, n1), g2 = node_translations(m, s.u, n2);
    const double A1 = std::abs(row_component(o.T, g1, row));
    const double A2 = std::abs(row_component(o.T, g2, row));
    const double A3 = std::abs(row_component(o.T, g1, other));
    const double A4 = std::abs(row_component(o.T, g2, other));
    float fsw = 1.0F, flv = 1.0F, fhv = 1.0F;
    std::string model = "VEN";
    if (m.response_type == 1) DMPFAC(table, o.segment, fsw, flv, fhv, model, m.lpri, IERR);
    // DMPFAC may have replaced the model name. Its three factors are kept, but the name is set
    // back so that these elements stay with this damping model.
    model = "VEN";
    double Cl1 = 0.0, Cl2 = 0.0;
    ELDMAT(s.em, o.U, o.D, o.L, nu, c.omega, m.rho, A1, A2, A3, A4, 12, m.dir, 1, Cl1, Cl2, fsw,
           flv, fhv, m.f, model, o.segment, *c.NEXTRA, 0.0, table, m.lpri, IERR);
    if (IERR == 0) TTKT12(s.em, o.T, IERR);
    if (IERR == 0) {
      ADDEM7(s.em, m.TCEQ, m.MPAR, m.MADOF, m.MEQN, m.MPMNPC, m.MNPC, m.MPMCEQ, m.MCEQ, m.MSKY,
             o.e, 12, m.lpri, c.Ch, s.meleq, IERR);
    }
  }
  // Errors from either loop end here: the loops stop at the first one, and its code is replaced by
  // -1.
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("UPDATE", 7000, m.lpri, IERR);
  }
}

// Forms A = K - w^2 M - i w (C + a1 M + a2 K) in skyline form. For K = 100, M = 2, C = 4, w = 3,
// a1 = 0 and a2 = 0.01, the real part is 100 - 18 = 82 and the imaginary part -(12 + 3) = -15.
void HARMAT(std::span<double> A, std::span<double> coupling_complex, std::span<const double> K,
            std::span<const double> coupling, std::span<const double> M, std::span<const double> C,
            float alpha1, float alpha2, double omega, int NSKY, int NEQ, int ncoupling, int LCONS,
            std::span<const std::int32_t> MSKY, int /*lpri*/, int& IERR) {
  IERR = 0;
  const std::size_t nsky = static_cast<std::size_t>(NSKY);
  const std::size_t ncp = static_cast<std::size_t>(NEQ) * static_cast<std::size_t>(ncoupling);
  std::fill_n(coupling_complex.begin(), 2 * ncp, 0.0);
  const double w = omega, w2 = omega * omega, a1 = alpha1, a2 = alpha2;
  // With LCONS 1 the mass has the same skyline layout as the stiffness, so one pass covers all
  // terms.
  if (LCONS == 1) {
    for (std::size_t t = 0; t < nsky; ++t) {
      A[2 * t] = K[t] - w2 * M[t];
      A[2 * t + 1] = -(w * C[t] + a1 * w * M[t] + a2 * w * K[t]);
    }
  } else if (LCONS == 0) {
    // With LCONS 0 the mass holds one value per equation. The pass over the skyline therefore
    // leaves it out, and the loop below adds it on the diagonal.
    for (std::size_t t = 0; t < nsky; ++t) {
      A[2 * t] = K[t];
      A[2 * t + 1] = -(w * C[t] + a2 * w * K[t]);
    }
    for (int i = 1; i <= NEQ; ++i) {
      // MSKY holds the 1-based skyline position of the diagonal term of each equation.
      const std::size_t t = static_cast<std::size_t>(MSKY[iteration_index(i)] - 1);
      const double mass = M[iteration_index(i)];
      A[2 * t] -= w2 * mass;
      if (a1 != 0.0) A[2 * t + 1] -= a1 * w * mass;
    }
  } else {
    // Both formulations above write every term; clearing first would be a
    // second pass over the largest array of the iteration.
    std::fill_n(A.begin(), 2 * nsky, 0.0);
  }
  for (std::size_t t = 0; t < ncp; ++t) {
    // The coupling terms carry stiffness and stiffness-proportional damping only; mass and the
    // other damping do not enter them.
    coupling_complex[2 * t] = coupling[t];
    coupling_complex[2 * t + 1] = a2 != 0.0 ? -a2 * w * coupling[t] : 0.0;
  }
}

// Measures how far the response is from balance: the residual F - A u, relative to the mean of
// internal and external force. With norms of 90 and 110 and a residual norm of 5 the measure is 5
// / 100 = 0.05.
void CHKUNB(const VivResponseModel& m, VivFrequencyState& s, std::span<const double> A,
            const VivCandidate& c, int& IERR) {
  IERR = 0;
  DC_PRESKY(A, s.u, s.Au, s.work, m.MSKY, m.NEQ, 1, 1, 1, m.lpri, IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("CHKUNB", 7000, m.lpri, IERR);
    return;
  }
  // The residual covers all equations because NWTRHA uses it as right-hand side; the norms below
  // take only the translations of the VIV nodes.
  for (std::size_t k = 0; k < s.residual.size(); ++k) s.residual[k] = c.F[k] - s.Au[k];
  double fint = 0.0, fext = 0.0, funb = 0.0;
  for (int n = 1; n <= m.NNOD; ++n) {
    const int node = m.nodes[iteration_index(n)];
    for (int j = 1; j <= 3; ++j) {
      const int eq = translation_equation(m, node, j);
      if (eq <= 0) continue;
      fint += std::norm(iteration_value(s.Au, eq));
      fext += std::norm(iteration_value(c.F, eq));
      funb += std::norm(iteration_value(s.residual, eq));
    }
  }
  const double nn = m.NNOD;
  fint = std::sqrt(fint / nn);
  fext = std::sqrt(fext / nn);
  funb = std::sqrt(funb / nn);
  const VivResponseParameters& rp = m.table->response;
  const double ref = 0.5 * (fint + fext);
  // Without any force the ratio has no meaning. Twice the limit is used instead, so an unloaded
  // response does not pass as converged.
  const float funbnm = ref > kIterationTiny ? static_cast<float>(funb / ref) : 2.0F * rp.CONLIM;
  const int row = s.iteration + 1;
  s.hist(row, 7) = funbnm;
  // Only this criterion converges on the force balance, and it may do so in iteration 0. With ILIM
  // 0 the balance is computed and printed, but no test in either check sets converged.
  if (rp.ILIM == 4) {
    s.measure = funbnm;
    s.hist(row, 2) = funbnm;
    s.converged = funbnm < rp.CONLIM;
  }
  if (m.table->result_print.IPRCNG != 1 || (rp.ILIM != 0 && rp.ILIM != 4)) return;
  if (s.iteration == 0) {
    unit_write_empty(m.lpri, 2);
    unit_write(m.lpri, Line()
                           .X(5)
                           .A("Convergence for frequency ")
                           .I(c.k, 5)
                           .A(" :")
                           .F(static_cast<float>(c.omega) / 6.2831855F, 8, 4)
                           .A("[Hz]")
                           .str());
    unit_write_empty(m.lpri, 2);
    unit_write(m.lpri, "       Iter-     F_int       F_ext       F_unb       Conv.       Conv.");
    unit_write(m.lpri, "       ation     norm        norm        norm        crit.       limit");
    unit_write(m.lpri, "     " + std::string(67, '-'));
  }
  unit_write(m.lpri, Line()
                         .X(5)
                         .I(s.iteration, 5)
                         .X(2)
                         .PE(fint, 12, 3)
                         .PE(fext, 12, 3)
                         .PE(funb, 12, 3)
                         .PE(funbnm, 12, 3)
                         .PE(rp.CONLIM, 12, 3)
                         .str());
  if (s.converged) {
    unit_write(m.lpri, "");
    unit_write(m.lpri, "     - Converged!");
    unit_write(m.lpri, "");
  }
}

void CHKRSP(const VivResponseModel& m, VivFrequencyState& s, std::span<const double> now,
            std::span<const double> old, const VivCandidate& c, int& IERR) {
  IERR = 0;
  const VivResponseParameters& rp = m.table->response;
  double Lt = 0.0;
  for (int i = 1; i <= m.NELV; ++i) Lt += m.L[iteration_index(i)];
  const double area = Lt * m.statistics[1];
  double sum = 0.0, largest = 0.0, difmax = 0.0;
  for (int n = 1; n <= m.NNOD; ++n) {
    const int node = m.nodes[iteration_index(n)];
    for (int j = 1; j <= 3; ++j) {
      const int eq = translation_equation(m, node, j);
      if (eq <= 0) continue;
      const double a = std::abs(iteration_value(now, eq));
      const double dif = a - std::abs(iteration_value(old, eq));
      sum += dif * dif;
      largest = std::max(largest, a);
      difmax = std::max(difmax, std::abs(dif));
    }
  }
  // Mean square change per node divided by length times statistics(2); no root is taken. A sum of
  // 0.02 over 10 nodes with an area of 20 gives 0.0001.
  const float qnorm =
      area > kIterationTiny ? static_cast<float>(sum / m.NNOD / area) : 2.0F * rp.CONLIM;
  float relmax = 0.0F;
  if (largest > kIterationTiny) {
    // The largest change and the largest amplitude may belong to different equations: 0.01 against
    // 0.5 gives 0.02 wherever they occur.
    relmax = static_cast<float>(difmax / largest);
  } else {
    // With no response left, a remaining change gives twice the limit and fails. No change gives
    // exactly the limit, which passes only because the ILIM 2 test below is <= and not <.
    relmax = difmax > kIterationTiny ? 2.0F * rp.CONLIM : rp.CONLIM;
  }
  const int row = s.iteration + 1;
  s.hist(row, 4) = qnorm;
  s.hist(row, 5) = relmax;
  s.hist(row, 6) = static_cast<float>(difmax);
  s.hist(row, 8) = static_cast<float>(largest);
  // Iterations 0 and 1 cannot converge on the response change, however small it is.
  if (s.iteration > 1) {
    if ((rp.ILIM == 1 && qnorm < rp.CONLIM) || (rp.ILIM == 2 && relmax <= rp.CONLIM) ||
        (rp.ILIM == 3 && static_cast<float>(difmax) <= rp.CONLIM)) {
      s.converged = true;
    }
  }
  // ILIM 4 keeps the measure that CHKUNB has set; ILIM 0 falls to the default and is ranked by the
  // quadratic norm.
  switch (rp.ILIM) {
    case 2:
      s.measure = relmax;
      break;
    case 3:
      s.measure = static_cast<float>(difmax);
      break;
    case 4:
      break;
    default:
      s.measure = qnorm;
  }
  if (rp.ILIM > 3) return;
  s.hist(row, 2) = s.measure;
  if (m.table->result_print.IPRCNG != 1) return;
  if (s.iteration == 0) {
    unit_write_empty(m.lpri, 2);
    unit_write(m.lpri, Line()
                           .X(5)
                           .A("Convergence for frequency ")
                           .I(c.k, 5)
                           .A(" (")
                           .F(frequency_hz(c.omega), 8, 4)
                           .A(" Hz):")
                           .str());
    unit_write_empty(m.lpri, 2);
    unit_write(m.lpri, "       Iter-   Quadratic   Max rel.    Max         Limit");
    unit_write(m.lpri, "       ation   norm        difference  difference");
    unit_write(m.lpri, "     " + std::string(57, '-'));
  }
  unit_write(m.lpri, Line()
                         .X(5)
                         .I(s.iteration, 5)
                         .X(2)
                         .PE(qnorm, 12, 3)
                         .PE(relmax, 12, 3)
                         .PE(difmax, 12, 3)
                         .PE(rp.CONLIM, 12, 3)
                         .str());
  if (s.converged) {
    unit_write(m.lpri, "");
    unit_write(m.lpri, "     - Converged!");
    unit_write(m.lpri, "");
  }
}

// Corrects the matrix for the way lift changes with amplitude, which turns the plain solve into a
// Newton step. It needs the coefficients and slopes of the latest UPDATE and the matrix already
// formed in s.A.
void GRDUNB(const VivResponseModel& m, VivFrequencyState& s, const VivCandidate& c, int& IERR) {
  IERR = 0;
  std::fill(s.G.begin(), s.G.end(), 0.0);
  const bool cross_flow = m.response_type == 1;
  const int row = cross_flow ? 3 : 2;
  const double rho = m.rho, f = m.f;
  for (int i = 1; i <= m.NELV; ++i) {
    const std::size_t i1 = 2 * iteration_index(i), i2 = i1 + 1;
    const bool zone = c.zones[iteration_index(i)] == 0;
    const double Cl1 = zone ? s.cl[i1] : 0.0, Cl2 = zone ? s.cl[i2] : 0.0;
    const double s1 = zone ? s.slope[i1] : 0.0, s2 = zone ? s.slope[i2] : 0.0;
    const double U = m.U[iteration_index(i)], D = m.D[iteration_index(i)];
    const double L = m.L[iteration_index(i)];
    const double q = 0.5 * rho * U * U;
    const int e = m.elements[iteration_index(i)];
    const std::span<const double> T = viv_matrix(m, i);
    const auto [n1, n2] = element_nodes(m, e);
    // Negative lift acts as damping; its gradient comes from the amplitude.
    const auto gradient = [&](double Cl, double slope, int node) {
      // The slope term comes first. Negative lift then adds a positive part: with rho 1000, f 1, D
      // 0.2, U 1, Cl -0.1 and amplitude 0.1 it is 1000 * 0.2 * 0.1 / 0.2 = 100.
      double g = slope * q * f;
      if (Cl < 0.0) {
        const double a = std::abs(local_component(m, s.u, T, node, row));
        // A node at rest has no amplitude to divide by, so it keeps the slope term alone.
        if (a > 0.0) g -= rho * f * D * U * U * Cl / (2.0 * a);
      }
      return g;
    };
    const double g1 = gradient(Cl1, s1, n1), g2 = gradient(Cl2, s2, n2);
    std::fill(s.em.begin(), s.em.end(), 0.0);
    // Weights of the consistent end loads of a beam under a load varying linearly from g1 to g2.
    // For equal values g they give 30 L g / 60 = L g / 2 per end and 5 L^2 g / 60 = L^2 g / 12 for
    // the rotations.
    const double F = L / 60.0, G2 = L * L / 60.0;
    // Diagonal term k of the 12 by 12 matrix lies at 13 (k - 1), so k = 3 is entry 26.
    const auto diag = [&](int k, double v) { s.em[iteration_index(k) * 13] = v; };
    if (cross_flow) {
      // Translation 3 pairs with the rotation about axis 2 (dofs 5 and 11), translation 2 with the
      // rotation about axis 3 (dofs 6 and 12). The rotation signs are opposite in the two planes.
      diag(3, F * (21.0 * g1 + 9.0 * g2));
      diag(5, -G2 * (3.0 * g1 + 2.0 * g2));
      diag(9, F * (9.0 * g1 + 21.0 * g2));
      diag(11, G2 * (2.0 * g1 + 3.0 * g2));
    } else {
      diag(2, F * (21.0 * g1 + 9.0 * g2));
      diag(6, G2 * (3.0 * g1 + 2.0 * g2));
      diag(8, F * (9.0 * g1 + 21.0 * g2));
      diag(12, -G2 * (2.0 * g1 + 3.0 * g2));
    }
    TTKT12(s.em, T, IERR);
    if (IERR == 0) {
      ADDEM7(s.em, m.TCEQ, m.MPAR, m.MADOF, m.MEQN, m.MPMNPC, m.MNPC, m.MPMCEQ, m.MCEQ, m.MSKY, e,
             12, m.lpri, s.G, s.meleq, IERR);
    }
    if (IERR != 0) {
      IERR = -1;
      ERRRTN("GRDUNB", 7000, m.lpri, IERR);
      return;
    }
  }
  // The gradient acts on the imaginary parts only and is subtracted once, after all elements are
  // assembled.
  for (std::size_t t = 0; t < s.G.size(); ++t) s.A[2 * t + 1] -= s.G[t];
}

// Node amplitude is the root of the summed squared moduli of its three translations, so moduli 3,
// 4 and 0 give 5. The norm is the root sum over all VIV nodes, not a mean, and so grows with their
// number.
void TRAAMP(std::span<const double> v, const VivResponseModel& m, std::span<float> amplitudes,
            double& largest, double& norm, int& IERR) {
  IERR = 0;
  largest = 0.0;
  double sum = 0.0;
  for (int n = 1; n <= m.NNOD; ++n) {
    const int node = m.nodes[iteration_index(n)];
    double a2 = 0.0;
    for (int j = 1; j <= 3; ++j) {
      const int eq = translation_equation(m, node, j);
      if (eq > 0) a2 += std::norm(iteration_value(v, eq));
    }
    const double a = std::sqrt(a2);
    // An empty span means the caller wants only the largest value and the norm.
    if (!amplitudes.empty()) amplitudes[iteration_index(n)] = static_cast<float>(a);
    largest = std::max(largest, a);
    sum += a2;
  }
  norm = std::sqrt(sum);
}

// Solves A x = F with load and matrix taken at s.u, then chooses the next s.u from x. The plain
// solution is taken until the measure first rises, and a damped mix of old and new after that.
void FIXPTN(const VivResponseModel& m, VivFrequencyState& s, VivCandidate& c, KVXCTL& kvx,
            bool estimate, int& IERR) {
  IERR = 0;
  const VivResponseParameters& rp = m.table->response;
  double s_old = 0.0;
  for (const double v : s.u) s_old += v * v;
  bool rescaled = false, skip_solve = false;
  double total = 0.0;
  // Runs once, or a second time after the response has been shrunk; the second pass rebuilds load
  // and matrix from the smaller response.
  for (;;) {
    ++s.iteration;
    console_iteration(m, s, c, "Frequency");
    UPDATE(m, s, c, IERR);
    if (IERR == 0) {
      add_seafloor_damping(s, c);
      form_dynamic_matrix(m, s, c, IERR);
    }
    if (IERR == 0 && (rp.ILIM == 0 || rp.ILIM == 4)) CHKUNB(m, s, s.A, c, IERR);
    if (IERR != 0) {
      IERR = -1;
      ERRRTN("FIXPTN", 7000, m.lpri, IERR);
      return;
    }
    // The working response already balances its load, so it is kept; x also stays as the previous
    // solve left it.
    if (s.converged) {
      skip_solve = true;
      break;
    }
    // The solver works in place: x goes in as the load and comes out as the response.
    std::copy(c.F.begin(), c.F.end(), c.x.begin());
    total = 0.0;
    for (const double v : c.x) total += std::abs(v);
    // A response that gives no load at all is shrunk once and tried again.
    if (s.iteration < s.MAX_NITER && total == 0.0 && !rescaled) {
      // An amplitude of 0.4 becomes 0.02. The retry uses up an iteration number, and the test
      // against MAX_NITER keeps that number within the history rows.
      for (double& v : s.u) v /= 20.0;
      rescaled = true;
      continue;
    }
    break;
  }
  if (!skip_solve) {
    // Still no load after shrinking: the response is zero and needs no solve.
    if (total == 0.0 && rescaled) {
      std::fill(c.x.begin(), c.x.end(), 0.0);
    } else {
      int equation = 0;
      COMSOL(s.A, c.x, m.MSKY, kIterationEps, 2 * m.NEQ, 1, m.lpri, 3, equation, IERR);
      if (IERR != 0) {
        solver_failed(m, equation, "FIXPTN", IERR);
        return;
      }
    }
    // Must be saved before s.u is replaced, as CHKRSP compares the new solution with it.
    std::copy(s.u.begin(), s.u.end(), s.u_old.begin());
    double s_new = 0.0;
    for (const double v : c.x) s_new += v * v;
    const std::size_t n = s.u.size() / 2;
    if (!s.relax) {
      std::copy(c.x.begin(), c.x.end(), s.u.begin());
    } else if (s_new < s_old) {
      // The solution shrank: average the moduli, keep the working phases.
      for (std::size_t k = 0; k < n; ++k) {
        const std::complex<double> ui{s.u[2 * k], s.u[2 * k + 1]};
        const double r = std::abs(ui);
        if (r <= 0.0) continue;
        const double pr = std::abs(std::complex<double>{s.p[2 * k], s.p[2 * k + 1]});
        // Moduli 0.4 in s.u and 0.2 in s.p give 0.3 at the phase of s.u. Until the growing branch
        // has run once, s.p is zero and the modulus is halved.
        const std::complex<double> v = ui * ((0.5 * r + 0.5 * pr) / r);
        s.u[2 * k] = v.real();
        s.u[2 * k + 1] = v.imag();
      }
    } else {
      // The solution grew: take its phase with a damped modulus.
      std::copy(s.u.begin(), s.u.end(), s.p.begin());
      for (std::size_t k = 0; k < n; ++k) {
        const std::complex<double> xi{c.x[2 * k], c.x[2 * k + 1]};
        const std::complex<double> ui{s.u[2 * k], s.u[2 * k + 1]};
        const double xr = std::abs(xi);
        // A solution of modulus 1.0 against a working 0.5 gives 0.2 + 0.4 = 0.6. A zero solution
        // has no phase to scale and is taken as it is.
        const std::complex<double> v = xr == 0.0 ? xi : xi * ((0.2 * xr + 0.8 * std::abs(ui)) / xr);
        s.u[2 * k] = v.real();
        s.u[2 * k + 1] = v.imag();
      }
    }
    // The raw solution is compared, not the relaxed s.u, so damping the step cannot look like
    // convergence.
    CHKRSP(m, s, c.x, s.u_old, c, IERR);
    if (IERR != 0) {
      IERR = -1;
      ERRRTN("FIXPTN", 7000, m.lpri, IERR);
      return;
    }
  }
  // Must come before the previous measure is overwritten below. Once set, relaxation stays on
  // until start_frequency clears it.
  if (s.iteration > 1 && s.previous < s.measure) s.relax = true;
  track_best(s, c);
  s.previous = s.measure;
  report_iteration(m, s, c, kvx, estimate, IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("FIXPTN", 7000, m.lpri, IERR);
  }
}

// Takes one Newton step: solves the matrix corrected by GRDUNB for the increment that removes the
// force residual, and limits the increment before it is added to s.u.
void NWTRHA(const VivResponseModel& m, VivFrequencyState& s, VivCandidate& c, KVXCTL& kvx,
            bool estimate, int& IERR) {
  IERR = 0;
  const VivResponseParameters& rp = m.table->response;
  // Stiffness-proportional damping with ratio RELDAM at this frequency, since the ratio is alpha2
  // w / 2. For 0.003 at 2 rad/s, alpha2 is 0.003. The frequency must not be zero.
  s.alpha2 = 2.0F * rp.RELDAM / static_cast<float>(c.omega);
  std::fill(s.residual.begin(), s.residual.end(), 0.0);
  std::fill(s.d.begin(), s.d.end(), 0.0);
  std::fill(s.Au.begin(), s.Au.end(), 0.0);
  ++s.iteration;
  console_iteration(m, s, c, "New iteration method: Frequency");
  if (m.LCONS != 1) {
    IERR = -1;
    ERRRTN("NWTRHA", 7100, m.lpri, IERR);
    unit_write_empty(m.lpri, 2);
    unit_write(m.lpri, " *** ERROR ***");
    unit_write(m.lpri, " The Newton-Raphson iteration method can");
    unit_write(m.lpri, " only be used for consistent load and mass formulation.");
    unit_write(m.lpri, " Please set LCONS = 1 on the LOSTEG input file.");
    unit_write(m.lpri, Line().A(" The present value of LCONS is : ").I(m.LCONS, 4).str());
    return;
  }
  const auto failed = [&]() {
    IERR = -1;
    ERRRTN("NWTRHA", 7000, m.lpri, IERR);
  };
  UPDATE(m, s, c, IERR);
  if (IERR == 0) {
    add_seafloor_damping(s, c);
    form_dynamic_matrix(m, s, c, IERR);
  }
  if (IERR != 0) return failed();
  // A' = K - w^2 M + i w (C + a1 M + a2 K).
  for (std::size_t t = 1; t < s.A.size(); t += 2) s.A[t] = -s.A[t];
  // The balance has to be taken before GRDUNB changes the matrix: the residual needs the forces
  // themselves, not their gradient. It runs for every ILIM because the residual is the right-hand
  // side below.
  CHKUNB(m, s, s.A, c, IERR);
  if (IERR != 0) return failed();
  if (!s.converged) {
    GRDUNB(m, s, c, IERR);
    if (IERR != 0) return failed();
    // The solver overwrites its right-hand side, so the residual is copied and s.d comes back as
    // the increment.
    std::copy(s.residual.begin(), s.residual.end(), s.d.begin());
    int equation = 0;
    COMSOL(s.A, s.d, m.MSKY, kIterationEps, 2 * m.NEQ, 1, m.lpri, 3, equation, IERR);
    if (IERR != 0) return solver_failed(m, equation, "NWTRHA", IERR);
    double largest = 0.0, norm = 0.0;
    TRAAMP(s.d, m, {}, largest, norm, IERR);
    // The increment's norm over all nodes may reach a tenth of statistics(2). For 0.3 the limit is
    // 0.03, and a norm of 0.12 is scaled by 0.25.
    const double limit = 0.1 * m.statistics[1];
    double step = 1.0;
    if (norm > limit) {
      step = limit / norm;
      unit_write(m.lpri, Line()
                             .A("Scaling RESINC for response frequency")
                             .I(c.k, 5)
                             .A(", iteration")
                             .I(s.iteration, 3)
                             .A(" by")
                             .F(step, 8, 3)
                             .str());
    }
    for (std::size_t k = 0; k < s.u.size(); ++k) {
      s.u_old[k] = s.u[k];
      // x takes the full increment and s.u the limited one. CHKRSP below sees x, so a step cut
      // short is still judged by its full size.
      c.x[k] = s.u[k] + s.d[k];
      s.u[k] += step * s.d[k];
    }
    CHKRSP(m, s, c.x, s.u_old, c, IERR);
    if (IERR != 0) return failed();
  }
  track_best(s, c);
  report_iteration(m, s, c, kvx, estimate, IERR);
  if (IERR != 0) failed();
}

}  // namespace tendra
