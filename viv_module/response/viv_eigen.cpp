/*
 * Finds the natural modes of the line at its static state and keeps those that move mainly in the
 * VIV plane. VIVEIG drives the work: BMATRI forms and factorises the matrices, CALEIG runs the
 * Lanczos solver on them, and SELEIG expands the eigenvectors to the line nodes and marks the
 * active modes. RAREIG then turns the marked modes into frequencies and projected shapes, and
 * NOREIG scales these shapes. The steps share the numbered arrays behind run.IWA and the mode
 * fields of the analysis record, so they must run in this order. The number of active modes
 * travels from VIVEIG to the later steps in VIVCTL(3).
 */
#include "viv_module/response/viv_eigen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "dynamic_module/drivers/eigen_analysis.h"
#include "fem/kernels/node_status.h"
#include "fem/system_formation.h"
#include "linalg/lanczos.h"
#include "linalg/skyline_solver.h"
#include "viv_module/response/response_steps.h"

namespace tendra {

namespace {

// Numbered arrays of the model and of the eigen solution.
enum VivEigenArray : int {
  kEigKeypar = 15,
  kEigMpar = 16,
  kEigMnpc = 17,
  kEigMpmnpc = 18,
  kEigMadof = 20,
  kEigMceq = 21,
  kEigCoeff = 22,
  kEigMpmceq = 23,
  kEigMeqn = 24,
  kEigMsol = 25,
  kEigIaseda = 26,
  kEigRaseda = 27,
  kEigIpstfd = 29,
  kEigRaelda = 30,
  kEigIasnc = 31,
  kEigInocom = 33,
  kEigIconb = 35,
  kEigIconf2 = 36,
  kEigStdaco = 37,
  kEigDistot = 39,
  kEigCoodef = 40,
  kEigElres = 41,
  kEigAxfcat = 42,
  // Holds the stiffness as formed only until BMATRI factorises it in place. After that the
  // unfactorised terms are found only in BMATRI's KCOPY, which is run.stiffness when VIVEIG calls.
  kEigSystif = 43,
  kEigSupernodes = 57,
  kEigRkey = 60,
  kEigCooref = 65,
  kEigTskew = 71,
  kEigIaskew = 72,
  kEigFlxrot = 75,
  kEigIsthor = 79,
  kEigDref = 80,
  kEigDislas = 81,
  kEigSymass = 105,
  kEigLwa = 106,
  kEigEvl = 107,
  kEigEverr = 108,
  kEigVectors = 109,
  kEigR = 110,
  kEigRwae = 111,
  kEigTramat = 141,
  kEigSprings = 317,
  kEigSpringReals = 318,
  kEigRqavo = 333,
  kEigGridHead = 335,
  kEigGridFrame = 336,
  kEigGridDepths = 337,
  kEigMrlInts = 365,
  kEigMrlReals = 366,
  kEigMrlElements = 367,
  kEigSeafloorState = 370,
  kEigDrag = 371,
  kEigCrsdat = 374,
  kEigNodeStatus = 379,
  kEigRigidSlaves = 382,
  kEigHydroIndex = 390,
  kEigHydroCoefficients = 392
};

constexpr double kEigTwoPi = 2.0 * std::numbers::pi;

// Reads word k counted from 1, as the arrays are numbered in the comments. There is no range
// check, so k must lie between 1 and the size of the array.
template <class T>
T eig_word(std::span<const T> a, int k) {
  return a[static_cast<std::size_t>(k - 1)];
}

void eig_console(int unit, std::string_view text) {
  unit_write(unit, "");
  unit_write(unit, std::string("    ") + std::string(text));
  FLUSTD();
}

void eig_allocation_lines(int lpri, std::string_view what) {
  unit_write_empty(lpri, 2);
  unit_write(lpri, Line().X(2).A("Run time error no.: ").I(1, 4).str());
  unit_write(lpri, std::string("  ") + std::string(what));
}

// ---------------------------------------------------------------------------
// BMATRI

// The node whose dofs hold global dof `dof`, and the dof's place 1 to 6 in it.
void eig_node_of_dof(std::span<const std::int32_t> madof, int nnod, int dof, int& node,
                     int& place) {
  node = 0;
  place = 0;
  // MADOF holds the first dof of each node, with one more entry that closes the last node. With
  // MADOF = 1, 7, 10, dof 8 lies in 7 to 9 and gives node 2, place 8 - 7 + 1 = 2. A node without
  // dofs has two equal entries and never matches, and a dof of 0 leaves node and place at 0.
  for (int n = 1; n <= nnod && static_cast<std::size_t>(n) < madof.size(); ++n) {
    if (dof >= madof[n - 1] && dof < madof[n]) {
      node = n;
      place = dof - madof[n - 1] + 1;
      return;
    }
  }
}

// The stability failure of equation `equation`: its node and dof, and the
// supernode at that node when there is one.
void eig_stability_report(const ArrayViews& a, int equation, int lpri) {
  const std::span<const std::int32_t> meqn = a.ints(kEigMeqn), madof = a.ints(kEigMadof);
  const std::span<const std::int32_t> mpar = a.ints(kEigMpar);
  const int ndof = eig_word(mpar, 3), nnod = eig_word(mpar, 1);
  int dof = 0;
  // Searches MEQN backwards from equation to dof and takes the first dof that carries the number.
  // If none does, dof stays 0 and the report prints node 0 and dof 0.
  for (int d = 1; d <= ndof && static_cast<std::size_t>(d) <= meqn.size(); ++d) {
    if (meqn[d - 1] == equation) {
      dof = d;
      break;
    }
  }
  int node = 0, place = 0;
  eig_node_of_dof(madof, nnod, dof, node, place);
  unit_write(lpri, "");
  unit_write(lpri, "   *** ERROR IN BMATRI ***");
  unit_write(
      lpri,
      Line().A("    EQUATION").I(equation, 6).A(": NODE").I(node, 6).A(" DOF").I(place, 2).str());
  unit_write(lpri, "    FAILED THE STABILITY TEST");
  // Two words per supernode, the second its node.
  const std::span<const std::int32_t> supernodes = a.ints(kEigSupernodes);
  // The test on node stops the search when the equation could not be traced to a node. The second
  // word of supernode k sits at index 2k - 1, so supernode 3 is read from index 5.
  for (std::size_t k = 1; node > 0 && 2 * k <= supernodes.size(); ++k) {
    if (supernodes[2 * k - 1] != node) continue;
    unit_write(lpri, Line().A("    CORRESPONSDING SUPERNODE:").I(static_cast<int>(k), 6).str());
    break;
  }
}

}  // namespace

void BMATRI(std::span<std::int32_t> IWA, std::span<double> MASS, std::span<double> KCOPY, int lpri,
            int& IERR) {
  IERR = 0;
  // Makes IERR negative for whichever status comes in: -3 stays -3, while a positive status
  // becomes -1. Callers can therefore rely on IERR being non-zero after a failure.
  const auto fail = [&](int status) {
    IERR = status < 0 ? status : -1;
    ERRRTN("BMATRI", 1000, lpri, IERR);
  };
  ArrayViews a(IWA);
  const std::span<const std::int32_t> KEYPAR = a.required_ints(kEigKeypar);
  const std::span<const std::int32_t> MPAR = a.required_ints(kEigMpar);
  const std::span<std::int32_t> MSOL = a.required_ints(kEigMsol);
  const std::span<double> SYSTIF = a.required_dbls(kEigSystif);
  // The returned views are dropped here. The calls matter only for the a.ok() test that follows,
  // which then also covers arrays this function does not read itself.
  for (const int n : {kEigMnpc, kEigMpmnpc, kEigMadof, kEigMeqn}) a.required_ints(n);
  if (!a.ok()) return fail(-1);
  const int neq = eig_word(MPAR, 11), nsky = eig_word(MPAR, 12), ndof = eig_word(MPAR, 3);
  const bool consistent = eig_word(KEYPAR, 46) != 0;
  // A consistent mass matrix has the skyline's NSKY terms, a lumped one just a value per equation.
  // With NEQ = 100 and NSKY = 900, MASS needs 900 values in the first case and 100 in the second.
  // Checking before DYFORM keeps the formation and the copy below within their arrays.
  if (SYSTIF.size() < static_cast<std::size_t>(nsky) ||
      KCOPY.size() < static_cast<std::size_t>(nsky) ||
      MASS.size() < static_cast<std::size_t>(consistent ? nsky : neq)) {
    return fail(-1);
  }

  std::vector<std::int32_t> request = eigen_formation_request(KEYPAR, MPAR);
  // The line at rest in its static state: no velocities or accelerations.
  const std::vector<double> rest(static_cast<std::size_t>(std::max(12, ndof)), 0.0);
  std::vector<double> constants(64, 0.0);
  // The load vector is formed too; the model's internal forces stay as the
  // statics left them.
  std::vector<double> loads(static_cast<std::size_t>(std::max({neq, ndof, 1})), 0.0);
  EigenFormationStore store;
  FormationModel m = eigen_formation_model(a, request, KEYPAR, MPAR, rest, store);
  // Points the formation at its targets: the stiffness goes straight to array 43 and the mass to
  // the caller's MASS. The load vector is local and is dropped on return.
  m.MSTRUC = MSOL, m.SM = SYSTIF, m.B = loads, m.MASS = MASS;
  m.CONST = constants;
  int st = 0;
  DYFORM(m, lpri, st);
  if (st != 0) return fail(st);

  // This copy has to come before SKYSOL, which overwrites SYSTIF with its factor. Taken
  // afterwards, KCOPY would hold the factor instead of the stiffness.
  std::copy_n(SYSTIF.begin(), nsky, KCOPY.begin());
  const std::span<double> R = a.dbls(kEigR);
  std::fill_n(R.begin(), std::min<std::size_t>(336, R.size()), 0.0);
  const double eps = std::pow(10.0, -(INSPAR(11) / 2));
  int equation = 0;
  SKYSOL(SYSTIF, R, MSOL, eps, neq, neq, 1, lpri, 1, equation, st);
  // Status -4 has its own printed explanation, so it leaves without going through fail and without
  // an ERRRTN entry from BMATRI. VIVEIG still adds its own entry when it sees the non-zero IERR.
  if (st == -4) {
    eig_stability_report(a, equation, lpri);
    IERR = -4;
    return;
  }
  // A positive status counts as a failure here too, and comes out as -1. CALEIG is different:
  // there a positive status of the solver lets the work go on.
  if (st != 0) fail(st);
}

void CALEIG(const VIV_GROUP_TABLE& table, std::span<std::int32_t> IWA, std::span<double> K,
            std::span<double> M, int& NEIG, int& NVEC, int lpri, int& IERR) {
  IERR = 0;
  ArrayViews a(IWA);
  const std::span<const std::int32_t> KEYPAR = a.required_ints(kEigKeypar);
  const std::span<const std::int32_t> MPAR = a.required_ints(kEigMpar);
  const std::span<const std::int32_t> MSOL = a.required_ints(kEigMsol);
  const std::span<std::int32_t> LWA = a.required_ints(kEigLwa);
  const std::span<double> EVL = a.required_dbls(kEigEvl), ERR = a.required_dbls(kEigEverr);
  const std::span<double> EVEC = a.required_dbls(kEigVectors);
  const std::span<double> RWAE = a.required_dbls(kEigRwae);
  std::span<double> V = a.required_dbls(kEigR);
  if (!a.ok()) {
    IERR = -1;
    ERRRTN("CALEIG", 1000, lpri, IERR);
    return;
  }
  const VivEigenParameters& e = table.eigen;
  const int neq = eig_word(MPAR, 11);
  // The solver's two work vectors of NEQ values.
  std::vector<double> own;
  // Array 110 serves as work space when it is long enough; otherwise a local vector takes its
  // place. That vector is declared outside the block because V still points into it during the
  // LANCZ1 call.
  if (V.size() < 2 * static_cast<std::size_t>(neq)) {
    own.assign(2 * static_cast<std::size_t>(neq), 0.0);
    V = own;
  }
  std::array<double, 3> tol{e.EPS1, e.EPS2, e.EPS3};
  // The second option tells the solver how the mass is stored: 2 for lumped, 1 for consistent. It
  // depends on the same KEYPAR word 46 that BMATRI uses to size MASS, and the two must stay in
  // step, or the solver would read M in the wrong layout.
  const std::array<std::int32_t, 5> lopt{-1, eig_word(KEYPAR, 46) == 0 ? 2 : 1, e.KSR, e.MAXIT,
                                         e.KEX};
  std::array<std::int32_t, 8> linf{};
  double shift = e.SHIFT;
  int st = 0;
  LANCZ1(K, M, tol, MSOL, lopt, linf, EVL, ERR, EVEC, V, RWAE, LWA, shift, neq, NEIG,
         e.eigenvectors, e.MAXNIV, lpri, table.eigen_print.third_word, st);
  if (st < 0) {
    IERR = st;
    ERRRTN("CALEIG", 1000, lpri, IERR);
    return;
  }
  // The counts are taken over only after a run without a negative status. On a failure NVEC keeps
  // the value the caller gave it. The two counts can differ, which is why VIVEIG goes on with the
  // smaller one.
  NEIG = linf[0];
  NVEC = linf[4];
}

// ---------------------------------------------------------------------------
// SELEIG and its expansions

namespace {

// What SELEIG remembers from one call to the next: the re-analysis flag of
// its previous call, which decides the headings of the classification.
struct SeleigState {
  int previous = 0;
};

// The state is static, so it is shared by every analysis record in the process. A new analysis
// that needs first-call headings has to go through reset_seleig_state first.
SeleigState& seleig_state() {
  static SeleigState state;
  return state;
}

void eig_box_line(int lpri, std::string_view text) {
  unit_write(lpri, Line().X(20).A(text).str());
}

void print_eigenvalue_table(const VivAnalysis& run, std::span<const double> evl,
                            std::span<const double> err) {
  const int lpri = run.lpri;
  const int neig = run.NEIG;
  unit_write_empty(lpri, 2);
  eig_box_line(lpri, "+---------------------------------+");
  eig_box_line(lpri, "!                                 !");
  eig_box_line(lpri, "!  EIGENVALUES AND DERIVED UNITS  !");
  eig_box_line(lpri, "!                                 !");
  eig_box_line(lpri, "+---------------------------------+");
  unit_write(lpri, "");
  unit_write(lpri, Line().X(3).A("NUMBER OF EIGENVALUES COMPUTED :").I(neig, 5).str());
  unit_write_empty(lpri, 2);
  unit_write(lpri, "   EIGENVALUE      EIGEN     FREQUENCY       NATURAL      RELATIVE");
  unit_write(lpri,
             std::string("   ") + "     NO         VALUE                      PERIOD        ERR.");
  unit_write(lpri, std::string("   ") + "             ((rad/s)^2)    (Hz)            (s)");
  unit_write(lpri, "");
  // The print setting limits the rows, never the count in the heading: with 10 computed and a
  // setting of 5, the heading says 10 and five rows follow.
  const int shown = std::min(run.table.eigen_print.eigenvalues, neig);
  for (int i = 1; i <= shown; ++i) {
    const double lambda = eig_word(evl, i);
    // The table derives everything from omega = sqrt(lambda). For lambda = 39.48 omega is about
    // 6.283, the frequency 1 Hz and the period 1 s. A zero or negative eigenvalue prints 0 for
    // both, which avoids the root of a negative number and a division by zero.
    const double omega = lambda > 0.0 ? std::sqrt(lambda) : 0.0;
    unit_write(lpri, Line()
                         .X(5)
                         .I(i, 5)
                         .X(3)
                         .PE(lambda, 12, 4)
                         .X(2)
                         .PE(omega / kEigTwoPi, 12, 4)
                         .X(2)
                         .PE(omega > 0.0 ? kEigTwoPi / omega : 0.0, 12, 4)
                         .X(2)
                         .PE(eig_word(err, i), 12, 4)
                         .str());
  }
}

// Global dof d of the VIV nodes' block of mode k in the mode table.
std::size_t eig_table_at(int nn, int node, int dof, int mode) {
  // Node runs fastest, then dof, then mode. With nn = 10, node 3, dof 2 and mode 2 the index is 2
  // + 10 + 60 = 72. The layout keeps the translations of a mode together in the first half of its
  // block, which SELEIG relies on when it copies them.
  return static_cast<std::size_t>(node - 1) + static_cast<std::size_t>(nn) * (dof - 1) +
         6 * static_cast<std::size_t>(nn) * (mode - 1);
}

// Row `row` (1 to 3) of the VIV matrix at position k (9 values by columns).
std::array<double, 3> eig_viv_row(std::span<const double> matrices, int k, int row) {
  // Elements of one row lie three apart because the matrix is stored by columns. For k = 2 and row
  // 3 the start is 9 + 2 = 11, so the values come from indices 11, 14 and 17.
  const std::size_t at = 9 * static_cast<std::size_t>(k - 1) + static_cast<std::size_t>(row - 1);
  return {matrices[at], matrices[at + 3], matrices[at + 6]};
}

// The dot product of direction v with the three translations of a line node in one mode. Dofs 4 to
// 6, the rotations, do not enter. Here node is the position along the line, not the global node
// number.
double eig_projection(const std::array<double, 3>& v, std::span<const double> table, int nn,
                      int node, int mode) {
  double s = 0.0;
  for (int d = 1; d <= 3; ++d) s += v[d - 1] * table[eig_table_at(nn, node, d, mode)];
  return s;
}

// The classification line of one mode; the count only for an active one.
void print_mode_line(int lpri, int k, double lambda, double cf, double il, int count) {
  const double f = lambda > 0.0 ? std::sqrt(lambda) / kEigTwoPi : 0.0;
  Line l;
  l.X(4).I(k, 5).F(f, 8, 3).PE(cf, 10, 2).PE(il, 10, 2);
  if (count > 0) l.I(count, 5);
  unit_write(lpri, l.str());
}

}  // namespace

void reset_seleig_state() {
  seleig_state() = SeleigState{};
}

void PRIMSL(std::span<const std::int32_t> INODST, std::span<const std::int32_t> NODRIC, int NRICON,
            int lpri) {
  const NodeStatusTable<const std::int32_t> status(INODST);
  unit_write_empty(lpri, 2);
  unit_write(lpri, "     *** WARNING *** ");
  unit_write(
      lpri,
      Line().X(5).A("There are").I(NRICON, 4).A(" rigid supernode connections present.").str());
  for (const char* text :
       {"The slave degrees of freedom (dofs) are not included",
        "in the system of equations, and no values for these",
        "dofs are therefore calculated by the program for the",
        "eigenvectors. However, the eigenvectors printed below",
        "include values for the slave dofs taken from their",
        "masters, so that the calculated eigenvector-value for",
        "a master is applied at all slaves belonging to this",
        "master. It is strictly not correct to use this",
        "simplification, and care should be taken in", "interpreting the results."}) {
    unit_write(lpri, std::string(5, ' ') + text);
  }
  unit_write(lpri, "");
  unit_write(lpri, "     Master - slave relations are given below.");
  unit_write(lpri, "");
  unit_write(lpri, "     SN. number     Global master     SN. number     Global slave ");
  unit_write(lpri, "     Master node      node number     Slave node     node number");
  unit_write(lpri, "");
  // The shorter of NRICON and the NODRIC list ends the table. A slave or master without a status
  // record is printed with zeros here, whereas RIGEIG treats the same case as an error.
  for (int k = 1; k <= NRICON && static_cast<std::size_t>(k) <= NODRIC.size(); ++k) {
    const int slave = NODRIC[k - 1];
    const int master = status.has(slave) ? status.vessel_or_master(slave) : 0;
    unit_write(lpri, Line()
                         .X(5)
                         .I(status.has(master) ? status.super_node(master) : 0, 10)
                         .I(master, 17)
                         .I(status.has(slave) ? status.super_node(slave) : 0, 15)
                         .I(slave, 16)
                         .str());
  }
  unit_write(lpri, "");
}

void EXPEIG(std::span<const double> X, std::span<const std::int32_t> MEQN, std::span<double> PRESC,
            int NDOF, bool zero, std::span<double> R) {
  // PRESC is cleared only on request, because RIGEIG fills it with slave values just before it
  // calls this function.
  if (zero) std::fill(PRESC.begin(), PRESC.end(), 0.0);
  for (int d = 1; d <= NDOF; ++d) {
    // With X = 0.2, 0.5, PRESC = 0.7 and MEQN = 1, 0, 2, -1, the result R is 0.2, 0, 0.5, 0.7. A
    // negative number that points past the end of PRESC gives 0.
    const int q = MEQN[d - 1];
    double v = 0.0;
    if (q > 0) {
      v = X[q - 1];
    } else if (q < 0 && static_cast<std::size_t>(-q) <= PRESC.size()) {
      v = PRESC[-q - 1];
    }
    R[d - 1] = v;
  }
}

void RIGEIG(std::span<const double> X, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> INODST,
            std::span<const std::int32_t> NODRIC, int NRICON, std::span<double> PRESC, int NDOF,
            std::span<double> R, int lpri, int& IERR) {
  IERR = 0;
  // The same PRESC serves one mode after another, so values left by the previous mode must go
  // before the slaves of this one are filled in.
  std::fill(PRESC.begin(), PRESC.end(), 0.0);
  const NodeStatusTable<const std::int32_t> status(INODST);
  const int nnod = static_cast<int>(MADOF.size()) - 1;
  for (int k = 1; k <= NRICON; ++k) {
    const int slave = static_cast<std::size_t>(k) <= NODRIC.size() ? NODRIC[k - 1] : 0;
    const int master = status.has(slave) ? status.vessel_or_master(slave) : 0;
    // Both nodes must have a status record and lie within MADOF before they are used as indices
    // below. The first bad connection ends the function, and R is then not written for this mode.
    if (!status.has(slave) || !status.has(master) || slave > nnod || master > nnod) {
      IERR = -1;
      ERRRTN("RIGEIG", 1000, lpri, IERR);
      return;
    }
    const int ns = status.dofs(slave), nm = status.dofs(master);
    std::array<double, 6> values{};
    for (int i = 0; i < std::min(nm, 6); ++i) {
      // A master dof without an equation of its own counts as 0. A master that is itself a slave
      // thus passes on no motion for those dofs; chains of connections are not followed.
      const int q = MEQN[static_cast<std::size_t>(MADOF[master - 1] - 1 + i)];
      values[static_cast<std::size_t>(i)] = q > 0 ? X[q - 1] : 0.0;
    }
    std::array<double, 6> taken{};
    // Translations are taken over as they are, with no contribution from the master's rotation
    // times the distance, which is the simplification that PRIMSL's text warns about. Rotations
    // follow only between two six-dof nodes; in other pairings the slave's rotations stay 0.
    if (nm == 3 || nm == 6) std::copy_n(values.begin(), 3, taken.begin());
    if (nm == 6 && ns == 6) std::copy_n(values.begin() + 3, 3, taken.begin() + 3);
    for (int i = 0; i < std::min(ns, 6); ++i) {
      const int q = MEQN[static_cast<std::size_t>(MADOF[slave - 1] - 1 + i)];
      // Only slave dofs with a negative equation number take the master's value. One that has its
      // own equation keeps what the eigenvector gives it.
      if (q < 0 && static_cast<std::size_t>(-q) <= PRESC.size()) {
        PRESC[-q - 1] = taken[static_cast<std::size_t>(i)];
      }
    }
  }
  // The false keeps EXPEIG from clearing the slave values that were just stored.
  EXPEIG(X, MEQN, PRESC, NDOF, false, R);
}

void SELEIG(VivAnalysis& run, int flag, int& IERR) {
  IERR = 0;
  const int lpri = run.lpri;
  ArrayViews a(run.IWA);
  const std::span<const std::int32_t> KEYPAR = a.required_ints(kEigKeypar);
  const std::span<const std::int32_t> MPAR = a.required_ints(kEigMpar);
  const std::span<const std::int32_t> MADOF = a.required_ints(kEigMadof);
  const std::span<const std::int32_t> MEQN = a.required_ints(kEigMeqn);
  const std::span<const double> EVL = a.required_dbls(kEigEvl);
  const std::span<const double> ERR = a.required_dbls(kEigEverr);
  const std::span<const double> EVEC = a.required_dbls(kEigVectors);
  if (!a.ok()) {
    IERR = -1;
    ERRRTN("SELEIG", 1000, lpri, IERR);
    return;
  }
  const int neig = run.NEIG;
  if (flag == 0) print_eigenvalue_table(run, EVL, ERR);

  const int ndof = eig_word(MPAR, 3), neq = eig_word(MPAR, 11);
  std::vector<double> R, PRESC;
  try {
    R.assign(static_cast<std::size_t>(std::max(ndof, 1)), 0.0);
    int slaves = 0;
    // PRESC must reach the largest magnitude among the negative equation numbers: MEQN = 1, -1, 2,
    // -3 asks for 3 places. Without negative numbers it stays empty, which EXPEIG's size test
    // allows for.
    for (int d = 0; d < ndof; ++d) slaves = std::max(slaves, -MEQN[static_cast<std::size_t>(d)]);
    PRESC.assign(static_cast<std::size_t>(slaves), 0.0);
  } catch (const std::bad_alloc&) {
    IERR = -1;
    ERRRTN("SELEIG", 7100, lpri, IERR);
    eig_allocation_lines(lpri, "Error during allocation of scratch array.");
    unit_write(lpri, Line().X(2).A("Work array dimension : ").I(ndof, 10).str());
    unit_write(lpri, "  This number may be too large.");
    return;
  }

  const int nricon = eig_word(KEYPAR, 74);
  const std::span<const std::int32_t> INODST = a.ints(kEigNodeStatus);
  const std::span<const std::int32_t> NODRIC = a.ints(kEigRigidSlaves);
  if (nricon > 0) PRIMSL(INODST, NODRIC, nricon, lpri);

  const int nn = run.VIVCTL[0], nel = run.VIVCTL[1];
  const std::size_t block = 6 * static_cast<std::size_t>(std::max(nn, 0));
  run.mode_table.assign(block * static_cast<std::size_t>(std::max(neig, 0)), 0.0);
  run.mode_components.assign(
      3 * static_cast<std::size_t>(std::max(nn, 0)) * static_cast<std::size_t>(std::max(neig, 0)),
      0.0);
  // Modes start out as not active (-1). The classification at the end sets each to 1 or -1, and
  // VIVEIG and RAREIG look for the value 1.
  run.mode_flags.assign(static_cast<std::size_t>(std::max(neig, 0)), -1);
  for (int k = 1; k <= neig; ++k) {
    // Eigenvectors lie one after another with NEQ values each, so mode 3 starts at 2 NEQ. VIVEIG
    // has cut run.NEIG to the number of vectors returned, which keeps this view on vectors that
    // the solver delivered.
    const std::span<const double> x = EVEC.subspan(static_cast<std::size_t>(k - 1) * neq, neq);
    if (nricon > 0) {
      RIGEIG(x, MEQN, MADOF, INODST, NODRIC, nricon, PRESC, ndof, R, lpri, IERR);
      if (IERR != 0) {
        ERRRTN("SELEIG", 7000, lpri, IERR);
        return;
      }
    } else {
      EXPEIG(x, MEQN, PRESC, ndof, true, R);
    }
    for (int p = 1; p <= nn; ++p) {
      const int node = run.nodes[static_cast<std::size_t>(p - 1)];
      const int first = MADOF[static_cast<std::size_t>(node - 1)];
      // A node with three dofs fills only its translations, and its rotations keep the 0 from the
      // assign above. Both first and d count from 1, hence the - 2: with first = 7 and d = 1 the
      // value comes from R[6].
      const int count = std::min(6, MADOF[static_cast<std::size_t>(node)] - first);
      for (int d = 1; d <= count; ++d) {
        run.mode_table[eig_table_at(nn, p, d, k)] = R[static_cast<std::size_t>(first + d - 2)];
      }
    }
    // Half a block is the 3 nn translations of the mode, since the table stores dofs 1 to 3 of all
    // line nodes before the rotations.
    std::copy_n(run.mode_table.begin() + static_cast<std::ptrdiff_t>(block * (k - 1)), block / 2,
                run.mode_components.begin() + static_cast<std::ptrdiff_t>(block / 2 * (k - 1)));
  }

  // The classification by the mean square motion across and along the flow.
  const bool cross_flow = run.VIVCTL[17] == 1;
  SeleigState& state = seleig_state();
  if (flag == 0) {
    unit_write_empty(lpri, 2);
    unit_write(lpri, "    Identification of modes in the VIV-active plane:");
    unit_write(lpri, "    " + std::string(48, '-'));
    unit_write(lpri, Line().X(4).A("ICURDIR      =").I(run.VIVCTL[15], 3).str());
    unit_write(lpri, "");
  }
  // The headings appear in a first analysis and again in the call right after one, whose rows
  // start a new list. Later re-analyses add rows under the same headings, with a blank line
  // whenever the frequency number changes.
  if (flag == 0 || state.previous == 0) {
    unit_write(
        lpri, std::string("    Eigen   Freq.   NormCF    NormIL    ") + (cross_flow ? "CF" : "IL"));
    unit_write(lpri, "    value   (Hz)                       mode");
  } else if (state.previous != flag) {
    unit_write(lpri, "");
  }
  int active = 0;
  for (int k = 1; k <= neig; ++k) {
    double cf = 0.0, il = 0.0;
    for (int e = 1; e <= nel; ++e) {
      const int element = run.elements[static_cast<std::size_t>(e - 1)];
      // Lengths are looked up by the global element number, but VIV matrices by the position e
      // along the line. Mixing up the two indices would pair an element with another one's data.
      const double length = run.length[static_cast<std::size_t>(element - 1)];
      const std::array<double, 3> inline_row = eig_viv_row(run.viv_matrices, e, 2);
      const std::array<double, 3> cross_row = eig_viv_row(run.viv_matrices, e, 3);
      const double c1 = eig_projection(cross_row, run.mode_table, nn, e, k);
      const double c2 = eig_projection(cross_row, run.mode_table, nn, e + 1, k);
      const double i1 = eig_projection(inline_row, run.mode_table, nn, e, k);
      const double i2 = eig_projection(inline_row, run.mode_table, nn, e + 1, k);
      // Trapezoidal rule for the squared motion over the element. With length 2 and end values 1
      // and 3 it adds 0.5 * 2 * (1 + 9) = 10. Both ends weigh the same, so the element's own
      // direction does not matter here, unlike in RAREIG.
      cf += 0.5 * length * (c1 * c1 + c2 * c2);
      il += 0.5 * length * (i1 * i1 + i2 * i2);
    }
    // A tie goes to the in-line side, so a mode with cf equal to il is active in an in-line
    // analysis and not in a cross-flow one. This includes a mode with no motion in either
    // direction.
    const bool in_plane = cross_flow ? cf > il : il >= cf;
    run.mode_flags[static_cast<std::size_t>(k - 1)] = in_plane ? 1 : -1;
    const double lambda = eig_word(EVL, k);
    if (in_plane) {
      ++active;
      // A re-analysis for frequency n prints just the n-th active mode: flag 3 gives the row with
      // count 3. A flag of 0 or below lists all modes, those that are not active without a count.
      if (active == flag || flag < 1) print_mode_line(lpri, k, lambda, cf, il, active);
    } else if (flag < 1) {
      print_mode_line(lpri, k, lambda, cf, il, 0);
    }
  }
  if (flag == 0) unit_write(lpri, "");
  // Stored only when the call gets to its end. After an early error return the next call still
  // compares with the flag of the last completed one.
  state.previous = flag;
}

// ---------------------------------------------------------------------------
// RAREIG and NOREIG

void RAREIG(std::span<double> SHAPES, std::span<double> OMEGA, std::span<const std::int32_t> VIVCTL,
            std::span<const std::int32_t> MARKS, std::span<const double> MODE_TABLE,
            std::span<const std::int32_t> NODES, std::span<const std::int32_t> ELEMENTS,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const double> EIGENVALUES, int NEIG, std::span<const double> VIV_MATRICES,
            int lpri, int& IERR) {
  IERR = 0;
  const int nn = VIVCTL[0], nel = VIVCTL[1], nact = VIVCTL[2];
  // These row numbers must match SELEIG, which classifies with row 2 in line and row 3 across the
  // flow. Otherwise the shapes would show a direction other than the one the modes were chosen
  // for.
  const int row = VIVCTL[17] == 2 ? 2 : 3;
  const std::size_t rows = static_cast<std::size_t>(nel) + 1;
  int n = 0;
  for (int k = 1; k <= NEIG; ++k) {
    if (MARKS[static_cast<std::size_t>(k - 1)] != 1) continue;
    ++n;
    // Counting goes on past nact but storing stops, so SHAPES and OMEGA are not overrun and n
    // still holds the true number for the check and the message at the end.
    if (n > nact) continue;
    const double lambda = EIGENVALUES[static_cast<std::size_t>(k - 1)];
    OMEGA[static_cast<std::size_t>(n - 1)] = lambda > 0.0 ? std::sqrt(lambda) : 0.0;
    double* column = SHAPES.data() + rows * static_cast<std::size_t>(n - 1);
    for (int e = 1; e <= nel; ++e) {
      // The element's first node is line node e, or e + 1 for an element
      // that runs against the line.
      const int element = ELEMENTS[static_cast<std::size_t>(e - 1)];
      const int first =
          MNPC[static_cast<std::size_t>(MPMNPC[static_cast<std::size_t>(element - 1)] - 1)];
      // NODES[e] is line node e + 1, as the list counts from 0. If the element starts there it
      // runs against the line, and row e takes its value from the position e + 1.
      const int p = first == NODES[static_cast<std::size_t>(e)] ? e + 1 : e;
      column[e - 1] = eig_projection(eig_viv_row(VIV_MATRICES, e, row), MODE_TABLE, nn, p, k);
    }
    column[nel] = eig_projection(eig_viv_row(VIV_MATRICES, nel, row), MODE_TABLE, nn, nel + 1, k);
  }
  if (n == nact) return;
  IERR = -1;
  ERRRTN("RAREIG", 7100, lpri, IERR);
  unit_write_empty(lpri, 2);
  unit_write(lpri, "    ** ERROR **");
  unit_write(lpri, Line().X(4).A("Number of active modes :").I(n, 5).str());
  unit_write(lpri, "    This is not the same as what");
  unit_write(lpri, Line().X(4).A("the program found in SELEIG :").I(nact, 5).str());
}

void NOREIG(std::span<double> TABLE, int NROW, int NCOL) {
  constexpr int kBlock = 64;
  const std::size_t rows = static_cast<std::size_t>(std::max(NROW, 0));
  std::array<double, kBlock> sums;
  // Columns are handled in groups of up to 64, so one fixed array is enough for the sums: 100
  // columns give a group of 64 and one of 36.
  for (int c0 = 0; c0 < NCOL; c0 += kBlock) {
    const int width = std::min(kBlock, NCOL - c0);
    sums.fill(0.0);
    for (std::size_t r = 0; r < rows; ++r) {
      for (int c = 0; c < width; ++c) {
        const double v = TABLE[r + rows * static_cast<std::size_t>(c0 + c)];
        sums[static_cast<std::size_t>(c)] += v * v;
      }
    }
    for (int c = 0; c < width; ++c) {
      const double s = sums[static_cast<std::size_t>(c)];
      if (s == 0.0) continue;  // a mode without motion in the VIV direction
      // A column 3, 4 has the sum of squares 25 and the scale 0.2, and becomes 0.6, 0.8. The zero
      // test above keeps this from dividing by zero.
      const double scale = 1.0 / std::sqrt(s);
      double* column = TABLE.data() + rows * static_cast<std::size_t>(c0 + c);
      for (std::size_t r = 0; r < rows; ++r) column[r] *= scale;
    }
  }
}

// ---------------------------------------------------------------------------
// The steps on the analysis record

void VIVEIG(VivAnalysis& run, int frequency_number, int& IERR) {
  IERR = 0;
  const int lpri = run.lpri;
  // Adds this function's entry after the step that failed has set IERR, and leaves that status as
  // it is. It must be called only once IERR holds the error.
  const auto failed_step = [&] { ERRRTN("VIVEIG", 7000, lpri, IERR); };
  ArrayViews a(run.IWA);
  const std::span<const std::int32_t> KEYPAR = a.required_ints(kEigKeypar);
  const std::span<const std::int32_t> MPAR = a.required_ints(kEigMpar);
  if (!a.ok()) {
    IERR = -1;
    return failed_step();
  }
  const int nsky = eig_word(MPAR, 12), neq = eig_word(MPAR, 11);
  std::vector<double> scratch;
  try {
    scratch.assign(static_cast<std::size_t>(std::max(nsky, 0)), 0.0);
  } catch (const std::bad_alloc&) {
    IERR = -1;
    ERRRTN("VIVEIG", 7110, lpri, IERR);
    eig_allocation_lines(lpri, "Error during allocation/deallocation of arrays.");
    return;
  }
  if (eig_word(KEYPAR, 49) > 0) {
    IERR = -1;
    ERRRTN("VIVEIG", 1000, lpri, IERR);
    unit_write(lpri, "    CRS5 IS NOT ALLOWED IN EIGEN VALUE ANLYSIS");
    return;
  }
  if (eig_word(KEYPAR, 75) == 2) {
    IERR = -1;
    ERRRTN("VIVEIG", 1100, lpri, IERR);
    unit_write(lpri, "");
    unit_write(lpri, "    ***  ERROR  ***");
    unit_write(lpri, "");
    unit_write(lpri, "    Impossible to do eigenvalue analysis with Sparse matrix technology");
    unit_write(lpri, "    Re-run LOSTEG with Skyline matrix technology (B1.2)");
    return;
  }

  // Has to agree with the size that BMATRI demands of MASS, which follows from the same KEYPAR
  // word 46. It is also the length of one frequency's column in run.mass.
  const std::size_t mass_terms = static_cast<std::size_t>(eig_word(KEYPAR, 46) != 0 ? nsky : neq);
  run.stiffness.resize(static_cast<std::size_t>(std::max(nsky, 0)));
  // A view of array 43. BMATRI replaces its contents with the factor of the stiffness, and it is
  // this factor that CALEIG receives as K, so BMATRI has to run first in both branches.
  const std::span<double> K = a.dbls(kEigSystif);
  int neig = run.table.eigen.eigenvalues, nvec = 0;
  if (frequency_number == 0) {
    const std::span<double> M = a.dbls(kEigSymass);
    if (M.size() < mass_terms) {
      report_array_not_in_core(lpri, "VIVEIG", kEigSymass, "mass matrix array");
      IERR = -1;
      return failed_step();
    }
    eig_console(run.lcon, "Building system matrices for eigenvalue analysis .....");
    BMATRI(run.IWA, M, run.stiffness, lpri, IERR);
    if (IERR != 0) return failed_step();
    eig_console(run.lcon, "Computing eigenvalues and eigenvectors ....");
    CALEIG(run.table, run.IWA, K, M, neig, nvec, lpri, IERR);
  } else {
    // The caller's mass matrix of this frequency stays as formed: the
    // solver works on a copy.
    const std::size_t column = static_cast<std::size_t>(std::abs(frequency_number) - 1);
    if (run.mass.size() < (column + 1) * mass_terms) {
      unit_write(lpri, " *** VIVEIG: no mass matrix column for the frequency");
      IERR = -1;
      return failed_step();
    }
    const std::span<double> M =
        std::span<double>(run.mass).subspan(column * mass_terms, mass_terms);
    BMATRI(run.IWA, M, run.stiffness, lpri, IERR);
    if (IERR != 0) return failed_step();
    // The copy can only be made after BMATRI, which forms the mass in M. CALEIG then overwrites
    // the scratch copy with its factor and leaves run.mass intact.
    std::copy(M.begin(), M.end(), scratch.begin());
    CALEIG(run.table, run.IWA, K, std::span<double>(scratch).first(mass_terms), neig, nvec, lpri,
           IERR);
  }
  if (IERR != 0) return failed_step();
  // Only the modes that come with their eigenvector can be classified.
  run.NEIG = std::min(neig, nvec);
  const std::span<const double> EVL = a.dbls(kEigEvl);
  // RAREIG takes its eigenvalues from this copy and not from array 107. It has one value per
  // classified mode, in the same order as run.mode_flags.
  run.mode_eigenvalues.assign(EVL.begin(), EVL.begin() + std::max(run.NEIG, 0));

  SELEIG(run, frequency_number, IERR);
  if (IERR != 0) return failed_step();
  const int nact = static_cast<int>(std::count(run.mode_flags.begin(), run.mode_flags.end(), 1));
  // RAREIG sizes its results from this count and checks its own count of marked modes against it,
  // so the two must not be changed separately.
  run.VIVCTL[2] = nact;
  // An analysis without an active mode is an error, since there would be no shape to work with.
  // The mode table and the flags stay filled.
  if (nact == 0) {
    IERR = -1;
    ERRRTN("VIVEIG", 1200, lpri, IERR);
    unit_write(lpri, "");
    unit_write(lpri, "    No perpendicular modes, PELTOS failed!!");
  }
}

void RAREIG(VivAnalysis& run, int& modes, int& IERR) {
  IERR = 0;
  ArrayViews a(run.IWA);
  const int nact = run.VIVCTL[2];
  // One row per element plus one for the end node of the last element. NOREIG is given the same
  // NEL + 1 and would mix up the columns with a different number.
  const std::size_t rows = static_cast<std::size_t>(std::max(run.VIVCTL[1], 0)) + 1;
  run.eigenvalues.assign(static_cast<std::size_t>(std::max(nact, 0)), 0.0);
  run.eigenvectors.assign(rows * run.eigenvalues.size(), 0.0);
  RAREIG(run.eigenvectors, run.eigenvalues, run.VIVCTL, run.mode_flags, run.mode_table, run.nodes,
         run.elements, a.ints(kEigMnpc), a.ints(kEigMpmnpc), run.mode_eigenvalues, run.NEIG,
         run.viv_matrices, run.lpri, IERR);
  // The caller gets a mode count only on success. After an error modes is 0, although
  // run.eigenvalues and run.eigenvectors keep the size set above.
  modes = IERR == 0 ? nact : 0;
}

void NOREIG(VivAnalysis& run, int& IERR) {
  IERR = 0;
  NOREIG(run.eigenvectors, run.VIVCTL[1] + 1, run.VIVCTL[2]);
}

}  // namespace tendra
