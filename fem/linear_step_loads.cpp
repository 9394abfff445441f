/*
 * Prepares the loads and geometry of a time step. DFOFIL interpolates nodal loads between two time
 * levels read from a file, UPDCOO and the ZERPRE pair update coordinates and clear prescribed
 * values, and CURFLX turns tabulated curves into flexibilities. DYFORC forms the dynamic load
 * vectors: it clears them, finds the water motion and relative velocities, then forms and
 * assembles the vectors of one element after another, and last takes the static loads off gravity.
 * Its steps share one DynamicLoadsCall and must run in that order. Errors travel as a negative
 * IERR, and the first one ends the work.
 */
#include "fem/linear_step_loads.h"

#include <array>
#include <cmath>
#include <string>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "environment/waves/regular_waves.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/element_expansion.h"
#include "fem/kernels/line_tools.h"
#include "linalg/assembly.h"

namespace tendra {

namespace {

// Load list and values of one file-driven load (0-based load index).
struct LoadRow {
  // Eight integers per load, of which the second is the kind (0 means read from file), and five
  // floats: time and value of the older level A, of the newer level B, and the current value.
  std::span<std::int32_t> list;
  std::span<float> vals;
  int kind(int i) const { return list[8 * i + 1]; }
  float& tA(int i) const { return vals[5 * i]; }
  float& tB(int i) const { return vals[5 * i + 1]; }
  float& vA(int i) const { return vals[5 * i + 2]; }
  float& vB(int i) const { return vals[5 * i + 3]; }
  float& value(int i) const { return vals[5 * i + 4]; }
};

// Restores the card reader's input unit on every return.
class InputUnitSwitch {
 public:
  explicit InputUnitSwitch(int unit) {
    // The old unit must be fetched before the new one is set, or there would be nothing to go back
    // to.
    FRDGET(3, saved_);
    FRDSET(3, unit);
  }
  ~InputUnitSwitch() { FRDSET(3, saved_); }
  // A copy would restore the saved unit when it goes out of scope, possibly while reading is still
  // under way.
  InputUnitSwitch(const InputUnitSwitch&) = delete;
  InputUnitSwitch& operator=(const InputUnitSwitch&) = delete;

 private:
  std::int32_t saved_ = 0;
};

bool read_failed() {
  return FRDEOF() || FRDSTA() < 0;
}

void read_error(double T, int file, int label, int unit, int& IERR) {
  IERR = -1;
  ERRRTN("DFOFIL", label, unit, IERR);
  unit_write(unit, Line().A("ERROR DETECTED READING FILE UNIT : ").I(file, 6).str());
  unit_write(unit, Line().A("SIMULATION TIME (T) . . . . . . .: ").F(T, 17, 10).str());
}

// Reads one level: count and time, then one value per file-driven load into
// tB and vB. Returns false after a report.
bool read_level(double T, int NDCOMP, const LoadRow& rows, int N, int file, float tprev, bool first,
                int label, int unit, int& IERR) {
  int mdcomp = 0;
  float time = 0.0f;
  NXTCRD();
  FRDIN1(mdcomp);
  FRDRE1(time);
  if (read_failed()) {
    read_error(T, file, label, unit, IERR);
    return false;
  }
  // The count on each level must match the caller's before any value is taken, since the values
  // carry no load number and are matched to loads by order alone.
  if (mdcomp != NDCOMP) {
    IERR = -4;
    ERRRTN("DFOFIL", label, unit, IERR);
    unit_write(unit, "MISMATCH BETWEEN INITIAL NUMBER OF LOAD COMPONENTS");
    unit_write(unit, "AND NUMBER OF COMPONENTS TO BE READ");
    unit_write(unit, "");
    unit_write(unit, Line().A("INITIAL NUMBER,    NDCOMP   =").I(NDCOMP, 7).str());
    unit_write(unit, Line().A("LEVELS TO BE READ, MDCOMP   =").I(mdcomp, 7).str());
    unit_write(unit, Line().A("AT TIME ").F(T, 17, 10).A(" FILE UNIT").I(file, 6).str());
    return false;
  }
  // The first level may start at time 0, while later ones must be strictly later than the one
  // before. This keeps tB - tA above zero in the interpolation once a second level is in. The
  // negated comparison also rejects a time that is not a number.
  if ((first && time < 0.0f) || (!first && !(time > tprev))) {
    IERR = -5;
    ERRRTN("DFOFIL", label, unit, IERR);
    unit_write(unit, "SPECIFIED TIME FOR DYNAMIC NODAL LOADS");
    unit_write(unit, " HAS TO BE GIVEN IN INCREASING ORDER");
    unit_write(unit, Line().A("T1 = ").F(tprev, 17, 10).str());
    unit_write(unit, Line().A("T2 = ").F(time, 17, 10).A("  ERROR INPUT").str());
    return false;
  }
  for (int i = 0; i < N; ++i) {
    // Loads of other kinds take no card from the file, so skipping them keeps cards and loads in
    // step.
    if (rows.kind(i) != 0) continue;
    float v = 0.0f;
    NXTCRD();
    FRDRE1(v);
    if (read_failed()) {
      read_error(T, file, label, unit, IERR);
      return false;
    }
    rows.tB(i) = time;
    rows.vB(i) = v;
  }
  return true;
}

}  // namespace

// Called with successive times, it keeps its place in the file through the header words in LIST,
// so LIST and VALS must survive between calls. IERR is -1 for a failed read, -3 for fewer than one
// level, -4 for a changed load count and -5 for times out of order.
void DFOFIL(double T, int NDCOMP, std::span<std::int32_t> LIST, std::span<float> VALS, int N,
            int unit, int& IERR) {
  IERR = 0;
  const LoadRow rows{LIST, VALS};
  // Four header words follow the N rows of eight: with N = 3 they start at index 24. Used here are
  // the file unit (index 1), the number of levels read (2) and the number of levels in the file
  // (3).
  std::span<std::int32_t> header = LIST.subspan(static_cast<std::size_t>(8) * N, 4);
  const int file = header[1];
  InputUnitSwitch reader(file);
  // File-driven loads get the same times from each level, so the first of them can stand for all
  // when times are compared.
  int first = -1;
  for (int i = 0; i < N && first < 0; ++i) {
    if (rows.kind(i) == 0) first = i;
  }
  if (first < 0) return;  // no load comes from the file

  if (header[2] == 0) {
    int ntdfo = 0;
    NXTCRD();
    FRDIN1(ntdfo);
    if (read_failed()) {
      read_error(T, file, 2000, unit, IERR);
      return;
    }
    if (ntdfo < 1) {
      IERR = -3;
      ERRRTN("DFOFIL", 2000, unit, IERR);
      unit_write(unit, "DYNAMIC NODAL LOADS");
      unit_write(unit, Line().A("ERROR INPUT : NTDFO = ").I(ntdfo, 10).str());
      return;
    }
    for (int i = 0; i < N; ++i) {
      // Level A starts as zero load at time 0, so loads grow linearly up to the first level: 10 at
      // time 2 gives 5 at T = 1.
      if (rows.kind(i) == 0) rows.tA(i) = rows.vA(i) = 0.0f;
    }
    if (!read_level(T, NDCOMP, rows, N, file, 0.0f, true, 2000, unit, IERR)) return;
    // Set only once the level is in, so a failed first read leaves the count of levels at 0.
    header[3] = ntdfo;
    header[2] = 1;
  }

  // Steps forward until level B reaches T or the file has no more levels; a long time step can
  // pass several levels in one call. B moves to A before the next read overwrites it.
  while (header[2] < header[3] && rows.tB(first) < T) {
    for (int i = 0; i < N; ++i) {
      if (rows.kind(i) != 0) continue;
      rows.tA(i) = rows.tB(i);
      rows.vA(i) = rows.vB(i);
    }
    if (!read_level(T, NDCOMP, rows, N, file, rows.tA(first), false, 3000, unit, IERR)) return;
    ++header[2];
  }

  for (int i = 0; i < N; ++i) {
    if (rows.kind(i) != 0) continue;
    const double ta = rows.tA(i), tb = rows.tB(i), va = rows.vA(i), vb = rows.vB(i);
    // Levels before A are gone, so a T that has moved back is extended from the line through A and
    // B: 10 at time 2 and 20 at time 4 give 5 at T = 1. The warning comes once per load.
    if (T < ta) {
      unit_write(unit, "*** Warning from DFOFIL ***");
      unit_write(unit, Line().A("Extrapolating nodal loads from file at time").F(T, 12, 3).str());
      unit_write(
          unit, Line().A("using the loads at time").F(ta, 12, 3).A(" and time").F(tb, 12, 3).str());
      unit_write(unit, "The loads may be inaccurate.");
      unit_write(unit, "");
      unit_write(unit, "The probable cause of the extrapolation is");
      unit_write(unit, "subdivision of the time step.");
    }
    // Beyond the last level its value is held. Equal times arise when the first level is at time
    // 0, and taking vb avoids a division by zero.
    if (T > tb || tb == ta) {
      rows.value(i) = static_cast<float>(vb);
    } else {
      rows.value(i) = static_cast<float>(va + (vb - va) * (T - ta) / (tb - ta));
    }
  }
}

void UPDCOO(std::span<double> X, std::span<const double> X0, std::span<const double> U, int NNODES,
            std::span<const std::int32_t> IEQ, int /*unused*/, int& IERR) {
  IERR = 0;
  for (int n = 0; n < NNODES; ++n) {
    // IEQ holds the one-based start of the node's values in U, whose first three are added.
    // Starting from X0 each time means that repeated calls do not accumulate.
    const int e = IEQ[n] - 1;
    for (int k = 0; k < 3; ++k) X[3 * n + k] = X0[3 * n + k] + U[e + k];
  }
}

void ZERPRE(int NEL, std::span<const std::int32_t> IPNT, std::span<const std::int32_t> MAP,
            std::span<const std::int32_t> ICODE, std::span<double> V) {
  for (int e = 0; e < NEL; ++e) {
    for (int k = 0; k < 6; ++k) {
      // IPNT gives the one-based start of the element's six codes. A negative code -c selects
      // entry c of MAP, which is the place in V to clear; zero and positive codes leave V alone.
      const int c = ICODE[IPNT[e] - 1 + k];
      if (c < 0) V[MAP[-c - 1] - 1] = 0.0;
    }
  }
}

void ZERPRE(std::span<const std::int32_t> MPAR, std::span<const std::int32_t> /*MADOF*/,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MEQN,
            std::span<double> COEFF) {
  for (int d = 1; d <= MPAR[2]; ++d) {
    const int e = MEQN[d - 1];
    if (e >= 0) continue;
    const int q = -e;
    // Constraint q owns the coefficients from MPMCEQ(q) up to MPMCEQ(q+1) - 1, the constant first.
    // Pointers 1 and 5 mean a constant and three more, so nothing is cleared; pointers 1 and 2
    // mean a constant alone.
    const int first = MPMCEQ[q - 1];
    // A slave with masters keeps its constant: only a prescribed value goes.
    if (MPMCEQ[q] - first == 1) COEFF[first - 1] = 0.0;
  }
}

// Fills four flexibilities from the table: the first two from its first curve, the last two from
// its second. FLEX is left as it was on an error and for IEJ = 0.
void CURFLX(std::span<const double> C, double PRESS, std::span<const double> TABLE, int IEA,
            int IEJ, int IPRESS, std::span<double> FLEX, int unit, int& IERR) {
  IERR = 0;
  auto fail = [&](int label) {
    IERR = -1;
    ERRRTN("CURFLX", label, unit, IERR);
    unit_write_empty(unit, 3);
  };
  if (IPRESS != 0) {
    fail(7030);
    unit_write(unit, "*** ERROR ***,IPRESS > 0 NOT IMPLEMENTED,");
    unit_write(unit, Line().A("    IPRESS = ").I(IPRESS, 5).A(" PRESS = ").E(PRESS, 12, 3).str());
    return;
  }
  if (IEA < 1) {
    fail(7010);
    unit_write(unit, Line().A("*** ERROR ***,IEA OUT OF RANGE, IEA = ").I(IEA, 5).str());
    return;
  }
  // IEA 1 starts at TABLE[1], IEA 3 at TABLE[6].
  const int off = IEA == 1 ? 1 : 2 * IEA;
  if (IEJ < 0) {
    fail(7020);
    unit_write(unit, "*** ERROR ***,IEJ OR/AND IPRESS OUT OF RANGE,");
    unit_write(unit, Line().A("IEJ = ").I(IEJ, 5).A(" IPRESS = ").I(IPRESS, 5).str());
    return;
  }
  if (IEJ == 0) return;
  auto tab = [&](int i) { return TABLE[off + i - 1]; };  // tab(1) is the word after the offset
  // A single entry means constant stiffnesses, so the flexibilities are their reciprocals and C is
  // not used.
  if (IEJ == 1) {
    FLEX[0] = FLEX[1] = 1.0 / tab(1);
    FLEX[2] = FLEX[3] = 1.0 / tab(2);
    return;
  }
  // From two points on, the table holds IEJ abscissas, then IEJ ordinates of the first curve, then
  // IEJ of the second.
  auto x = [&](int k) { return tab(k); };
  auto y = [&](int k) { return tab(IEJ + k); };
  auto z = [&](int k) { return tab(2 * IEJ + k); };
  // Returns the upper point of the segment containing |c|. The sign is dropped, so one half of the
  // curve serves both directions. A value on a point belongs to the segment after it, and one
  // beyond the table uses the last segment.
  auto segment = [&](double c) {
    for (int k = 2; k <= IEJ; ++k) {
      if (std::abs(c) < x(k)) return k;
    }
    return IEJ;
  };
  for (int r = 0; r < 4; ++r) {
    const int k = segment(C[r]);
    const double dm = r < 2 ? y(k) - y(k - 1) : z(k) - z(k - 1);
    // The inverse slope of the segment, not the secant from the origin. With x = {0, 1, 3} and y =
    // {0, 10, 20}, C = -2 picks k = 3 and gives (3 - 1) / (20 - 10) = 0.2. Neighbouring ordinates
    // must differ.
    FLEX[r] = (x(k) - x(k - 1)) / dm;
  }
}

namespace {

void dyforc_element_line(int iel, int unit) {
  unit_write(unit, Line().A("DETECTED FOR ELEMENT ").I(iel, 3).str());
}

void range_dump(const DyforcInput& in, std::span<const double> VREL, int iel, int n1, int n2,
                int unit) {
  dyforc_element_line(iel, unit);
  unit_write(
      unit,
      Line().A("AT TIME STEP NO ").I(in.step, 5).A(" TIME ").F(in.time, 9, 2).A(" SEC").str());
  unit_write(unit, "VELOCITIES AND/OR ACCELERATIONS OUT OF RANGE");
  unit_write(unit, "");
  auto row = [&](const char* label, const double* v) {
    Line l;
    l.A(label);
    for (int k = 0; k < 3; ++k) l.E(v[k], 9, 2);
    unit_write(unit, l.str());
  };
  const char* second = "                     NODE 2 ";
  row("RELATIVE VELOCITIES  NODE 1 ", &VREL[3 * (n1 - 1)]);
  row(second, &VREL[3 * (n2 - 1)]);
  // Structure velocities are found through the node's start in IEQ, whereas the water values are
  // stored three per node.
  row("STRUCTURE VELOCITIES NODE 1 ", &in.V[in.IEQ[n1 - 1] - 1]);
  row(second, &in.V[in.IEQ[n2 - 1] - 1]);
  row("WATER PARTICLE VEL.  NODE 1 ", &in.VW[3 * (n1 - 1)]);
  row(second, &in.VW[3 * (n2 - 1)]);
  row("WATER PARTICLE ACC.  NODE 1 ", &in.AW[3 * (n1 - 1)]);
  row(second, &in.AW[3 * (n2 - 1)]);
}

}  // namespace

namespace {

// What the steps of one load formation share: the arguments, the limits
// and the element vectors (the gravity and hydrodynamic vectors carry over
// between elements, as the formation routines overwrite them).
struct DynamicLoadsCall {
  // DYFORC fills the members up to IERR by position, so their order must match its initializer.
  const DyforcInput& in;
  std::span<double> VREL, H, G, E;
  const int unit;
  int& IERR;

  int neq = 0;
  int full = 0;     // (2d)^2
  int mstride = 0;  // values per element in the mass array
  double limit = 0.0;
  int nn = 0;
  std::array<double, 12> ev{}, gv{}, hv{};
  // Filler for routines that take a matrix as well as a vector, where only the vector is wanted
  // here.
  std::array<double, 144> no_matrix{};
  std::array<std::int32_t, 12> work{};

  // Const although it reports an error, because IERR is a reference. Callers make IERR negative
  // first.
  void fail(int label) const { ERRRTN("DYFORC", label, unit, IERR); }
  void fail_at(int label, int iel) const {
    fail(label);
    dyforc_element_line(iel, unit);
  }
};

// One element's nodes, kind and flow.
struct DynamicLoadElement {
  int iel = 0, n1 = 0, n2 = 0, group = 0;
  // Stays a connector unless the element has a positive property group.
  int kind = kElementConnector;
  std::span<const std::int32_t> prop;
  int d = 6;
  const double* x1 = nullptr;
  const double* x2 = nullptr;
  ElementLoadInput l;
  bool unloaded = false;  // a connector that carries no load
};

void clear_dynamic_load_vectors(DynamicLoadsCall& c) {
  const DyforcInput& in = c.in;
  c.neq = in.tab.MPAR[10];
  // G is cleared only when gravity is formed, and E is not cleared here at all.
  if (in.gravity == 1) std::fill(c.G.begin(), c.G.begin() + c.neq, 0.0);
  std::fill(c.H.begin(), c.H.begin() + c.neq, 0.0);
  c.full = 12 * in.dof_control;
  // A consistent mass takes a full matrix per element, a lumped one only a diagonal: dof_control
  // 12 gives 144 or 12 values.
  c.mstride = in.consistent == 1 ? c.full : static_cast<int>(std::lround(std::sqrt(c.full)));
  c.limit = std::pow(10.0, INSPAR(13) / 3);
  c.nn = in.nnode;
}

// Water kinematics at the nodes, ramped over the first steps, and the
// relative velocities.
bool dynamic_water_kinematics(DynamicLoadsCall& c) {
  const DyforcInput& in = c.in;
  const int nn = c.nn, unit = c.unit;
  int& IERR = c.IERR;
  // For other wave values the caller's velocities and accelerations are kept and used as they
  // come.
  if (in.wave == 0 || in.wave == 1) {
    std::fill(in.VW.begin(), in.VW.begin() + 3 * nn, 0.0);
    std::fill(in.AW.begin(), in.AW.begin() + 3 * nn, 0.0);
  }
  if (in.wave == 1 && in.position <= 2) {
    // Positions below 2 evaluate the wave at the static coordinates, position 2 at the current
    // ones.
    std::span<const double> at = in.position < 2 ? in.XSTAT : std::span<const double>(in.XCUR);
    REGWAV(at, in.time, in.WCTRL, in.WPAR, in.VW, in.AW, in.ETA, in.depth, nn, unit, IERR);
    if (IERR < 0) {
      c.fail(7010);
      return false;
    }
  }
  // The scaling is done in place, so fields supplied by the caller must be fresh for each call, or
  // the factor is applied twice. It has to precede KINPOS, which takes the ramped velocities.
  if (in.wave > 0 && in.step < in.ramp_steps) {
    const double r = RAMPFA(in.ramp_steps, in.step, 4);
    for (int i = 0; i < 3 * nn; ++i) {
      in.VW[i] *= r;
      in.AW[i] *= r;
    }
    for (int i = 0; i < nn; ++i) in.ETA[i] *= r;
  }
  KINPOS(c.VREL, in.VW, in.VC, in.V, nn, in.IEQ, unit, IERR);
  if (IERR < 0) {
    c.fail(7010);
    return false;
  }
  // Runs after KINPOS because it is handed the relative velocities formed there.
  if (in.moonpool.count > 0) {
    const MoonpoolColumns& m = in.moonpool;
    RMCKIN(m.ICOL, m.M, m.LEVELS, m.NODES, m.IELPOS, in.IEQ, m.LINES, m.VSTAT, m.VCURR, in.XCUR,
           in.V, in.ETA, in.AW, c.VREL, m.count);
  }
  return true;
}

void start_dynamic_load_element(const DynamicLoadsCall& c, DynamicLoadElement& e) {
  const DyforcInput& in = c.in;
  const int first = in.tab.MPMNPC[e.iel - 1];
  e.n1 = in.tab.MNPC[first - 1];
  e.n2 = in.tab.MNPC[first];
  e.group = in.IPROP[e.iel - 1];
  // Group g selects record g - 1 of the property table, whose first word is the kind. For zero or
  // negative groups prop stays empty, so only the bar and beam branch may read it.
  if (e.group > 0) {
    e.prop = in.PROP.subspan(static_cast<std::size_t>(e.group - 1) * in.pstride, in.pstride);
    e.kind = e.prop[0];
  }
  e.d = e.kind == kElementBar ? 3 : 6;
}

// False after the report and dump of a relative velocity out of range.
bool dynamic_velocities_in_range(DynamicLoadsCall& c, const DynamicLoadElement& e) {
  // Checked before any load is formed from the velocities. A component equal to the limit already
  // counts as out of range.
  for (const int node : {e.n1, e.n2}) {
    for (int k = 0; k < 3; ++k) {
      if (std::abs(c.VREL[3 * (node - 1) + k]) >= c.limit) {
        c.IERR = -1;
        c.fail(7100);
        range_dump(c.in, c.VREL, e.iel, e.n1, e.n2, c.unit);
        return false;
      }
    }
  }
  return true;
}

void set_dynamic_element_flow(const DynamicLoadsCall& c, DynamicLoadElement& e) {
  const DyforcInput& in = c.in;
  const int n1 = e.n1, n2 = e.n2;
  e.x1 = &in.XCUR[3 * (n1 - 1)];
  e.x2 = &in.XCUR[3 * (n2 - 1)];
  ElementLoadInput& l = e.l;
  // Connectors are passed on as beams, matching their six degrees of freedom per node.
  l.kind = e.kind == kElementBar ? kElementBar : kElementBeam;
  l.rho = in.rho;
  // The element record starts with the length, and the nine values after it are the axes. Like the
  // velocity spans below, this is a view and not a copy.
  l.T = in.ELDAT.subspan(static_cast<std::size_t>(e.iel - 1) * in.estride + 1, 9);
  l.vrel1 = std::span<const double>(&c.VREL[3 * (n1 - 1)], 3);
  l.vrel2 = std::span<const double>(&c.VREL[3 * (n2 - 1)], 3);
  l.acc1 = std::span<const double>(&in.AW[3 * (n1 - 1)], 3);
  l.acc2 = std::span<const double>(&in.AW[3 * (n2 - 1)], 3);
  l.g = in.g;
  l.s = in.s;
}

// Crossing state and fractions of a bar or beam, kept as the element's
// own last state.
bool dynamic_element_submergence(DynamicLoadsCall& c, const DynamicLoadElement& e,
                                 Submergence& sub) {
  const DyforcInput& in = c.in;
  const int n1 = e.n1, n2 = e.n2;
  const double *x1 = e.x1, *x2 = e.x2;
  ElementSubmergence& own = in.own[e.iel - 1];
  // Starts from the element's last state, which also remains the answer when none of the cases
  // below applies.
  sub = own.sub;
  auto wet = [&](const double* a, const double* b, double level) {
    WETFRC(std::span<const double>(a, 3), std::span<const double>(b, 3), level, sub.fraction1,
           sub.fraction2, sub.state, c.unit, c.IERR);
  };
  if (in.position == 0) {
    wet(&in.XSTAT[3 * (n1 - 1)], &in.XSTAT[3 * (n2 - 1)], 0.0);
  } else if (in.surface == 1) {
    wet(x1, x2, 0.0);
  } else if (in.surface >= 2) {
    const double e1 = in.ETA[n1 - 1], e2 = in.ETA[n2 - 1];
    // Each end is compared with the elevation at its own node. An element with both ends exactly
    // at the surface counts as wet, because this test comes first.
    if (x1[2] <= e1 && x2[2] <= e2) {
      sub = {2, 1.0f, 1.0f};
    } else if (x1[2] >= e1 && x2[2] >= e2) {
      sub = {0, 0.0f, 0.0f};
    } else {
      // One end is wet and one dry, so the element is cut at the mean level: elevations 1 and 3
      // give 2.
      wet(x1, x2, (e1 + e2) / 2.0);
    }
  } else if (!own.known) {
    // The element's own last state; at first the static positions.
    wet(&in.XSTAT[3 * (n1 - 1)], &in.XSTAT[3 * (n2 - 1)], 0.0);
  }
  if (c.IERR < 0) {
    c.fail(7010);
    return false;
  }
  // A wetted fraction under a thousandth is treated as dry.
  if (sub.state == 1 && sub.fraction1 < 0.001f) sub = {0, 0.0f, 0.0f};
  if (sub.state == -1 && sub.fraction2 < 0.001f) sub = {0, 0.0f, 0.0f};
  // Stored after the error check, so a failed call leaves the last state untouched.
  own = {true, sub};
  return true;
}

// The quadratic drag, linear drag and added mass of element IEL from its
// block in COEF; zeros for an element without one.
std::array<float, 9> element_coefficients(const DyforcInput& in, int iel) {
  std::array<float, 9> coef{};
  // IPAIR holds two words per element, and the second is the one-based start in COEF: element 3
  // looks at index 5. Zero, a missing pair or a block of nine that would run past the end leaves
  // the coefficients at zero.
  const std::size_t pair = 2 * static_cast<std::size_t>(iel - 1) + 1;
  const std::int32_t start = pair < in.IPAIR.size() ? in.IPAIR[pair] : 0;
  if (start >= 1 && static_cast<std::size_t>(start) + 8 <= in.COEF.size()) {
    for (std::size_t i = 0; i < coef.size(); ++i) {
      coef[i] = static_cast<float>(in.COEF[static_cast<std::size_t>(start) - 1 + i]);
    }
  }
  return coef;
}

// Gravity and hydrodynamic vectors of a bar or beam with the bodies at
// its component's ends.
bool dynamic_beam_loads(DynamicLoadsCall& c, DynamicLoadElement& e) {
  const DyforcInput& in = c.in;
  Submergence sub;
  if (!dynamic_element_submergence(c, e, sub)) return false;
  // Gives an empty body unless the index is positive and its row is of type 3, the type that
  // dynamic_connector_loads leaves out.
  auto body = [&](int index) {
    if (index <= 0) return EndBody{};
    std::span<const std::int32_t> row =
        in.BODYROW.subspan(3 * static_cast<std::size_t>(index - 1), 3);
    if (row[0] != 3) return EndBody{};
    return EndBody{row, in.BODYREC.subspan(21 * static_cast<std::size_t>(index - 1), 21)};
  };
  const std::span<const std::int32_t> prop = e.prop;
  ElementLoadInput& l = e.l;
  // Words 1 and 2 of the record are element numbers, and a body is attached only where this
  // element matches them. The elements between a component's ends therefore carry none.
  l.body1 = e.iel == prop[1] ? body(prop[3]) : EndBody{};
  l.body2 = e.iel == prop[2] ? body(prop[4]) : EndBody{};
  std::span<const float> h =
      in.HYD.subspan(static_cast<std::size_t>(e.group - 1) * in.hstride, in.hstride);
  l.model = prop[5];
  l.length = in.ELDAT[static_cast<std::size_t>(e.iel - 1) * in.estride];
  l.fk_area = h[3];
  l.weight = h[21];
  l.buoyancy = h[22];
  const std::array<float, 9> coef = element_coefficients(in, e.iel);
  l.quad_drag = {coef[0], coef[1], coef[2]};
  l.lin_drag = {coef[3], coef[4], coef[5]};
  l.added = {coef[6], coef[7], coef[8]};
  l.hydro = l.gravity = sub;
  // The lumped form ends here: it has no end moments to store or correct.
  if (in.consistent != 1) {
    ELLUMP(in.gravity, 1, l, c.gv, c.hv);
    return true;
  }
  // Weight and buoyancy in the form the static equilibrium balanced them,
  // without end moments; the Morison load with its end moments, kept for the
  // element forces.
  const std::span<double> emom = in.EMOM.subspan(6 * static_cast<std::size_t>(e.iel - 1), 6);
  ELCO12(in.gravity, 1, l, 3, in.surface, emom, c.gv, c.hv, c.unit, c.IERR);
  if (c.IERR < 0) {
    c.fail_at(7020, e.iel);
    return false;
  }
  if (e.kind == kElementBeam && !in.EMOM0.empty()) {
    // Only the change of the Morison load from the static state brings end
    // moments: the local ones of the static state come off, turned to
    // global axes for the load.
    const std::span<const double> m0 = in.EMOM0.subspan(6 * static_cast<std::size_t>(e.iel - 1), 6);
    // Local moments go to global axes through the transpose of T, summing over i for each global
    // axis k. They belong at places 3 to 5 and 9 to 11 of the twelve-value vector, which is why
    // this is limited to beams.
    for (int k = 0; k < 3; ++k) {
      for (int i = 0; i < 3; ++i) {
        const double tik = l.T[static_cast<std::size_t>(i + 3 * k)];
        c.hv[static_cast<std::size_t>(3 + k)] -= tik * m0[static_cast<std::size_t>(i)];
        c.hv[static_cast<std::size_t>(9 + k)] -= tik * m0[static_cast<std::size_t>(3 + i)];
      }
    }
    // The stored moments stay in local axes, so the static ones come off without turning. This
    // must follow ELCO12, which is given the same storage.
    for (std::size_t j = 0; j < 6; ++j) emom[j] -= m0[j];
  }
  return true;
}

// Gravity and hydrodynamic vectors of a connector at the end its beam
// is attached to, wet below the surface elevation.
bool dynamic_connector_loads(DynamicLoadsCall& c, DynamicLoadElement& e) {
  const DyforcInput& in = c.in;
  const int cn = -e.group;
  std::span<const std::int32_t> row = in.BODYROW.subspan(3 * static_cast<std::size_t>(cn - 1), 3);
  // Such a body gets its load through the beam whose end carries it, so adding it here would count
  // it twice.
  if (row[0] == 3) {
    e.unloaded = true;
    return true;
  }
  const int k = row[2];
  // Type 5 rows use the attachment slots after the first nball: with nball 4, k = 2 is slot 6.
  const int slot = row[0] == 5 ? in.nball + k : k;
  const bool held = slot >= 1 && 2 * static_cast<std::size_t>(slot) <= in.ATTACH.size();
  int end = 0;
  // Each slot has two words. A positive second word selects end 1, otherwise a positive first word
  // selects end 2; with neither there is no end to load and the call fails with -5.
  if (held && in.ATTACH[2 * (slot - 1) + 1] > 0) {
    end = 1;
  } else if (held && in.ATTACH[2 * (slot - 1)] > 0) {
    end = 2;
  } else {
    c.IERR = -5;
    c.fail_at(7025, e.iel);
    unit_write(c.unit, Line().A("NO BEAM CONNECTED TO CONNECTOR NO ").I(k, 3).str());
    return false;
  }
  const int node = end == 1 ? e.n1 : e.n2;
  const int wet = in.XCUR[3 * (node - 1) + 2] < in.ETA[node - 1] ? 1 : 0;
  std::span<const float> r = in.BODYREC.subspan(21 * static_cast<std::size_t>(cn - 1), 21);
  // The vectors still hold the previous element's values, and the connector load is formed from
  // zero.
  c.gv.fill(0.0);
  c.hv.fill(0.0);
  CONLOD(in.gravity == 0 ? 0 : 1, 1, wet, row[1], end, e.l, r[0], r[1], r[14], r.subspan(8, 3),
         r.subspan(5, 3), c.gv, c.hv, c.unit, c.IERR);
  if (c.IERR < 0) {
    c.fail_at(7020, e.iel);
    return false;
  }
  return true;
}

bool dynamic_effective_vector(DynamicLoadsCall& c, const DynamicLoadElement& e) {
  const DyforcInput& in = c.in;
  if (in.effective != 1) return true;
  const int iel = e.iel, d = e.d;
  const int i1 = in.IEQ[e.n1 - 1] - 1, i2 = in.IEQ[e.n2 - 1] - 1;
  // Without damping of their own the elements have no separate place in DAMP, so the offset stays
  // 0 and does not run past a short array.
  const bool own_damping = in.damp_a != 0 || in.damp_b > 0;
  const std::span<const double> v = in.VE.empty() ? in.V : in.VE;
  EFFELM(0, in.damp_a, in.damp_b, in.consistent, 1, in.K,
         in.XM.subspan(static_cast<std::size_t>(iel - 1) * c.mstride),
         in.DAMP.subspan(own_damping ? static_cast<std::size_t>(iel - 1) * c.full : 0),
         in.U.subspan(i1, d), in.U.subspan(i2, d), v.subspan(i1, d), v.subspan(i2, d),
         in.A.subspan(i1, d), in.A.subspan(i2, d), d, d, c.ev, c.unit, c.IERR);
  if (c.IERR < 0) {
    c.fail(7010);
    return false;
  }
  return true;
}

// The element vectors through skew boundaries and the expansion of a bar
// to its nodes' degrees of freedom into the system vectors.
bool add_dynamic_element_vectors(DynamicLoadsCall& c, const DynamicLoadElement& e) {
  const DyforcInput& in = c.in;
  const int iel = e.iel, n1 = e.n1, n2 = e.n2, unit = c.unit;
  int& IERR = c.IERR;
  const int nd = 2 * e.d;
  // Turned while the vectors still have nd values, before a bar is expanded to the degrees of
  // freedom of its nodes.
  if (in.nskew > 0) {
    if (in.effective == 1) ADELMS(2, 0, nd, n1, n2, 0, in.MARK, in.AXES, c.ev, c.no_matrix);
    if (in.gravity == 1) ADELMS(2, 0, nd, n1, n2, 0, in.MARK, in.AXES, c.gv, c.no_matrix);
    ADELMS(2, 0, nd, n1, n2, 0, in.MARK, in.AXES, c.hv, c.no_matrix);
  }
  int nedof = nd;
  if (e.kind == kElementBar && in.dof_control == 12) {
    // The difference of neighbouring starts in IEQ is a node's number of degrees of freedom, so
    // IEQ needs an entry after the last node.
    const int d1 = in.IEQ[n1] - in.IEQ[n1 - 1], d2 = in.IEQ[n2] - in.IEQ[n2 - 1];
    if (!(d1 == 3 && d2 == 3)) {
      // A bar between a node with 3 and one with 6 degrees of freedom grows from 6 to 9 values,
      // and between two with 6 to 12. With 3 at both ends it already fits.
      nedof = 6 + (d1 == 6 ? 3 : 0) + (d2 == 6 ? 3 : 0);
      for (std::array<double, 12>* v : {&c.ev, &c.gv, &c.hv}) {
        ELEXPA(2, 0, d1, d2, nedof, c.no_matrix, *v, unit, IERR);
        if (IERR < 0) {
          c.fail(7010);
          return false;
        }
      }
    }
  }
  const AssemblyTables& t = in.tab;
  auto add = [&](const std::array<double, 12>& v, std::span<double> into) {
    ADDEV7(v, t.TCEQ, t.MPAR, t.MADOF, t.MEQN, t.MPMNPC, t.MNPC, t.MPMCEQ, t.MCEQ, iel, nedof,
           unit, into, c.work, IERR);
    return IERR >= 0;
  };
  // The chain stops at the first failure, so system vectors may then hold part of this element.
  if ((in.effective == 1 && !add(c.ev, c.E)) || !add(c.hv, c.H) ||
      (in.gravity == 1 && !add(c.gv, c.G))) {
    c.fail_at(7020, iel);
    return false;
  }
  return true;
}

bool dynamic_element_loads(DynamicLoadsCall& c, int iel) {
  // Cleared for each element, unlike gv and hv, which are left to the load routines.
  c.ev.fill(0.0);
  DynamicLoadElement e;
  e.iel = iel;
  start_dynamic_load_element(c, e);
  if (!dynamic_velocities_in_range(c, e)) return false;
  set_dynamic_element_flow(c, e);
  if (e.kind == kElementBar || e.kind == kElementBeam) {
    if (!dynamic_beam_loads(c, e)) return false;
  } else {
    if (!dynamic_connector_loads(c, e)) return false;
    // Leaves before the effective vector too, so such a connector adds nothing to any system
    // vector.
    if (e.unloaded) return true;
  }
  if (!dynamic_effective_vector(c, e)) return false;
  return add_dynamic_element_vectors(c, e);
}

// The effective vectors of the articulation dampers, and the gravity
// vector less the static loads into the hydrodynamic vector.
bool finish_dynamic_loads(DynamicLoadsCall& c) {
  const DyforcInput& in = c.in;
  // The dampers add to E after the element loop and only when effective vectors are wanted.
  if (in.ndamp3 > 0 && in.ndamp3_enable > 0 && in.effective == 1) {
    DAMART(in.nel, in.ndamp3, in.nskew, in.tab, in.IEQ, in.K, in.U, in.V, in.A, in.DAMP3, in.MARK,
           in.AXES, c.E, c.unit, c.IERR);
    if (c.IERR < 0) {
      c.fail(7010);
      return false;
    }
  }
  if (in.gravity == 1) {
    for (int i = 0; i < c.neq; ++i) {
      // G must be fully assembled first, since the static loads are taken off the system sum. With
      // G 12, S 10 and H 3, G becomes 2 and H becomes 5.
      c.G[i] -= in.S[i];
      c.H[i] += c.G[i];
    }
  }
  return true;
}

}  // namespace

// On a negative IERR the vectors are incomplete and must not be used.
void DYFORC(const DyforcInput& in, std::span<double> VREL, std::span<double> H, std::span<double> G,
            std::span<double> E, int unit, int& IERR) {
  IERR = 0;
  DynamicLoadsCall c{in, VREL, H, G, E, unit, IERR};
  clear_dynamic_load_vectors(c);
  if (!dynamic_water_kinematics(c)) return;
  for (int iel = 1; iel <= in.nel; ++iel) {
    if (!dynamic_element_loads(c, iel)) return;
  }
  // The result is not tested because a failure is already in IERR.
  finish_dynamic_loads(c);
}

}  // namespace tendra
