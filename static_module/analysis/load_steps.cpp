/*
 * Sets the parameters of one static load step and works out the movement of the prescribed nodes.
 * SOLPAR clears the step parameters, finds the load group of step k and fills the active flags and
 * fractions, either for that group or for a parameter variation; the print flags and headings
 * follow. Its helpers share one LoadStepCall that refers to the caller's LoadStepParameters, where
 * the unloading state lives on between calls, so a group's first step must come before its later
 * ones. PREINC turns the remaining movement into constraint values in COEFF, while SKWVES renews
 * the skew matrices from the vessel rotations.
 */
#include "static_module/analysis/load_steps.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/one_based.h"
#include "base/units.h"
#include "bodies/incrementation.h"
#include "fem/kernels/node_status.h"

namespace tendra {

namespace {

// Heading texts of the load types by code; BOUN has none.
constexpr std::string_view kLoadTexts[kLoadTypes] = {
    "Volume forces",
    "Prescribed displacements",
    "Specified forces",
    "Current forces",
    "Tensioner forces",
    "Roller contact forces",
    "Load pre-stressed segments",
    "Floater force model",
    "Bottom friction",
    "Global springs",
    "Bending stiffness",
    "Temperature",
    "Internal pressure",
    "Bottom friction incl. contribution to torsion",
    "Pipe-in-pipe contact forces",
    "Run winch",
    "Material memory formulation",
    "",
};

// The codes count from 1, so the heading text of code t is kLoadTexts[t - 1]. Code 18 has no
// constant and falls to the default case of the switch below.
constexpr int kVolu = 1, kDisp = 2, kSfor = 3, kCurr = 4, kTens = 5, kRoll = 6, kIstr = 7,
              kFloa = 8, kFric = 9, kSpri = 10, kBend = 11, kTemp = 12, kPres = 13, kFrit = 14,
              kPipe = 15, kWinc = 16, kMemo = 17;

// Words of the load-group control data, numbered from 1.
struct ControlBlock {
  // The tables are spaced by NLGDEF, not by NLG. With NLGDEF = 2 and NLT = 17 the integer records
  // are pointed to from words 6 and 8, the real records from words 10 and 12, the groups of the
  // load types fill words 14 to 30 and the boundary flags start at word 31.
  f1view<const std::int32_t> c;
  int nlgdef() const { return c(1); }
  int nlt() const { return c(2); }
  int nlg() const { return c(3); }
  int record(int g) const { return c(4 + 2 * g); }
  int nstep(int g) const { return c(record(g)); }
  int maxit(int g) const { return c(record(g) + 1); }
  int real_record(int g) const { return c(4 + 2 * (nlgdef() + g)); }
  // Load group of type t; types beyond NLT are not applied.
  int lt(int t) const { return t <= nlt() ? c(4 * nlgdef() + 5 + t) : 0; }
  int bc(int g) const { return c(4 * nlgdef() + 5 + nlt() + g); }
};

// The group-heading items: the first in the first form, the others as
// continuations; both on the print unit and on the terminal.
class HeadingItems {
 public:
  HeadingItems(int group, int nstep, int lunpri) : g_(group), n_(nstep), lunpri_(lunpri) {}

  void item(std::string_view text) {
    const int term = INSPAR(19);
    if (first_) {
      unit_write(lunpri_, Line().X(4).A("Application of................: ").A(text, 45).str());
      unit_write(term,
                 Line().A(" Load group.").I(g_, 6).A(",").I(n_, 6).A(" steps: ").A(text).str());
      first_ = false;
    } else {
      continuation(text);
    }
  }
  void continuation(std::string_view text) const {
    unit_write(lunpri_, Line().X(36).A(text, 45).str());
    unit_write(INSPAR(19), Line().X(33).A(text).str());
  }
  // A variation-step mode item: first form on the print unit, indented 33
  // on the terminal.
  void mode(std::string_view text) const {
    unit_write(lunpri_, Line().X(4).A("Application of................: ").A(text, 45).str());
    unit_write(INSPAR(19), Line().X(33).A(text).str());
  }

 private:
  int g_;
  int n_;
  int lunpri_;
  bool first_ = true;
};

std::string left45(std::string_view s) {
  // Cut or filled to 45 characters, which gives the terminal lines, written without a field width,
  // the same length as the printed ones.
  std::string t(s.substr(0, std::min<std::size_t>(s.size(), 45)));
  t.resize(45, ' ');
  return t;
}

}  // namespace

double EXPFAC(int N, int j) {
  // Grows from 0 at j = 0 to 1 at j = N with small steps first: for N = 10 it is about 0.061 at j
  // = 1 and 0.378 at j = 5. N must not be 0.
  const double e = std::numbers::e;
  return (std::exp(static_cast<double>(j) / N) - 1.0) / (e - 1.0);
}

double BSTFAC(int N, int j) {
  // Both numbers are converted before the division; an integer quotient would stay 0 until j
  // reaches N.
  return EXPINC(static_cast<float>(j) / static_cast<float>(N), 0.0F, 2.5F);
}

int load_group_steps(std::span<const std::int32_t> control) {
  const ControlBlock b{f1view<const std::int32_t>(control)};
  int n = 0;
  // The steps of a parameter variation are not counted; find_load_group forms the same sum as
  // nsteps.
  for (int g = 1; g <= b.nlg(); ++g) n += b.nstep(g);
  return n;
}

namespace {

// What the steps of one call share: the arguments, the group of step k and
// the step parameters being set.
struct LoadStepCall {
  // SOLPAR fills these members by position, so their order must match its initializer list. Two
  // neighbouring integers that change places would still compile.
  const int ICMETH, k, ICURIN, NVX, IOFPOS, ICUVAR, MAXIPV;
  const float RACUPV;
  const int current_source, boundary_specs, NSTVAR, memory_code, friction_code, spring_code,
      initial_friction, initial_spring, fem_print, heading_print;
  const ControlBlock b;
  const f1view<const float> reals;
  LoadStepParameters& s;
  std::span<std::int32_t> IPMUVE;
  const int LUNPRI;
  int& IERR;

  // The group of step k (NLGDEF + 1 in a variation step), the step within
  // it and the group's last step; the load steps of the run and all its
  // steps.
  int group = 0;
  int j = 0;
  int last = 0;
  int nsteps = 0;
  int ntot = 0;

  bool in_load_group() const { return group <= b.nlgdef(); }
  void on(int t, double f) {
    // Both arrays are indexed by the code t itself, whereas IPMUVE is indexed by t - 1.
    s.active[static_cast<std::size_t>(t)] = 1;
    s.fraction[static_cast<std::size_t>(t)] = f;
  }
  // IPMUVE(t) from whether load type t applies by its group LT(t).
  template <class Applies>
  void mark_types(Applies applies) {
    // The size test lets the caller pass a short or empty IPMUVE.
    for (int t = 1; t <= static_cast<int>(IPMUVE.size()) && t <= kLoadTypes; ++t)
      IPMUVE[static_cast<std::size_t>(t - 1)] = applies(b.lt(t)) ? 1 : 0;
  }
};

void clear_step_parameters(LoadStepCall& c) {
  // s.unloading is not cleared here: it is set at a group's first step and has to last for the
  // steps after it.
  LoadStepParameters& s = c.s;
  s.active.fill(0);
  s.fraction.fill(0.0);
  s.boundary_change = 0;
  s.variation = 0;
  s.print = 0;
  s.dump = 0;
  s.first_step = 0;
  s.residual_fraction = 0.0;
  s.release_factor = 0.0;
  s.bending_factor = 1.0;
  s.friction_mode = c.initial_friction;
  s.spring_mode = c.initial_spring;
  s.memory_mode = 0;
}

// The first group whose cumulative step count reaches k.
void find_load_group(LoadStepCall& c) {
  const int nlgdef = c.b.nlgdef();
  // Stays at NLGDEF + 1, the mark of a variation step, when k lies beyond the last load group.
  c.group = nlgdef + 1;
  for (int g = 1, before = 0; g <= c.b.nlg(); ++g) {
    const int cum = before + c.b.nstep(g);
    // With groups of 10 and 5 steps, k = 12 falls in group 2 with j = 2 and last = 15, and k = 16
    // falls in none. The loop runs on after the hit because nsteps needs the full sum.
    if (c.group > nlgdef && before < c.k && c.k <= cum) {
      c.group = g;
      c.j = c.k - before;
      c.last = cum;
    }
    before = cum;
    c.nsteps = cum;
  }
  c.ntot = c.nsteps + c.NVX;
  c.s.group = c.group;
}

// A step of load group G: each load type by whether its group LT came
// before G, is G or comes later.
void set_load_group_step(LoadStepCall& c) {
  LoadStepParameters& s = c.s;
  const ControlBlock& b = c.b;
  const int G = c.group;
  const int j = c.j;
  const int nstep = b.nstep(G);
  s.steps = nstep;
  s.step_in_group = j;
  s.maxit = b.maxit(G);
  s.racu = c.reals(b.real_record(G));
  // The first step drops the unloading state of the group before; the boundary change below or
  // unload_residual_forces may set it again.
  if (j == 1) {
    s.first_step = -1;
    s.unloading = 0;
  }
  // Falls evenly to 0 at the last step of group 1: 0.75, 0.5, 0.25, 0 for four steps.
  if (c.ICMETH == 5 && G == 1) s.release_factor = 1.0 - static_cast<double>(j) / nstep;
  const double linear = static_cast<double>(j) / nstep;
  for (int t = 1; t <= kLoadTypes; ++t) {
    // G is at least 1, so a type with group 0 or a negative group is neither earlier nor now and
    // stays off.
    const int lt = b.lt(t);
    const bool earlier = lt > 0 && lt < G;
    const bool now = lt == G;
    switch (t) {
      case kVolu:
        if (earlier) c.on(t, 1.0);
        if (now) c.on(t, EXPFAC(nstep, j));
        break;
      case kDisp:
        if (now) {
          // A fraction of the distance still left, not of the whole. Four steps give 1/4, 1/3, 1/2
          // and 1, and each of them covers a quarter of the whole distance.
          double f = 1.0 / (nstep - j + 1);
          if (c.ICMETH == 5) {
            // The same rule along the EXPFAC curve: this step's growth over what was left after
            // the step before. At j = 1 a1 is 0, and at the last step f is 1.
            const double a1 = EXPFAC(nstep, j - 1);
            f = (EXPFAC(nstep, j) - a1) / (1.0 - a1);
          }
          c.on(t, f);
        }
        break;
      case kSfor:
      case kCurr:
      case kTens:
      case kRoll:
      case kIstr:
      case kFloa:
      case kPipe:
        if (earlier) c.on(t, 1.0);
        if (now) c.on(t, linear);
        break;
      case kTemp:
      case kPres:
        // There is no branch for an earlier group, so these two types are active in their own
        // group alone.
        if (now) c.on(t, linear);
        break;
      case kWinc:
        // An equal share per step, not a running sum: 0.1 in every one of ten steps.
        if (now) c.on(t, 1.0 / nstep);
        break;
      case kFric:
        if (earlier || now) s.friction_mode = 1;
        break;
      case kFrit:
        // Code 14 is handled after code 9, so mode 2 wins when both types apply.
        if (earlier || now) s.friction_mode = 2;
        break;
      case kSpri:
        if (earlier || now) s.spring_mode = 1;
        break;
      case kMemo:
        if (earlier || now) s.memory_mode = 1;
        break;
      // Before its own group the type already has the factor of that group's first step, so the
      // stiffness does not jump when the group begins. A type that is not applied keeps 1.0.
      case kBend:
        if (earlier)
          s.bending_factor = 1.0;
        else if (now)
          s.bending_factor = BSTFAC(nstep, j);
        else if (lt > G)
          s.bending_factor = BSTFAC(b.nstep(lt), 1);
        break;
      default:  // BOUN: only BC(g) starts a boundary change
        break;
    }
  }
  // The change is made once, at the first step, while the unloading it starts runs on through the
  // group.
  if (b.bc(G) == 1 && j == 1) {
    s.unloading = 2;
    s.boundary_change = 1;
  }
}

// The load types whose residual forces are unloaded, and the part of them
// left at this step of the load group.
void unload_residual_forces(LoadStepCall& c) {
  LoadStepParameters& s = c.s;
  const int G = c.group;
  if (G == 1 && c.ICMETH >= 1 && c.ICMETH <= 4) {
    // A catenary or stressfree-AR start already carries the loads of group 1.
    if (c.j == 1) s.unloading = 2;
    // IPMUVE is written while unloading is 2; the fractions below are raised for any positive
    // value.
    if (s.unloading == 2) c.mark_types([](int lt) { return lt == 1; });
    if (s.unloading > 0) {
      // These loads are in balance with the start configuration already, so they act in full from
      // the first step instead of growing with j.
      for (const int t : {kVolu, kSfor, kCurr, kTens, kRoll, kFloa, kPipe})
        if (s.active[static_cast<std::size_t>(t)] == 1)
          s.fraction[static_cast<std::size_t>(t)] = 1.0;
      if (!c.IPMUVE.empty() && c.IPMUVE.size() >= kBend && c.IPMUVE[kBend - 1] == 1)
        s.bending_factor = 1.0;
    }
  } else if (s.unloading == 2) {
    c.mark_types([G](int lt) { return lt > 0 && lt < G; });
  }
  // The part left falls to 0 at the group's last step: 0.8, 0.6, 0.4, 0.2, 0 for five steps.
  if (s.unloading > 0) s.residual_fraction = 1.0 - static_cast<double>(c.j) / c.b.nstep(G);
}

// A parameter-variation step: every load of the load groups in full, with
// the varied offsets and current. False when the current is to be varied
// but comes from a separate current-model file.
bool set_variation_step(LoadStepCall& c) {
  LoadStepParameters& s = c.s;
  s.steps = c.NSTVAR;
  // Beyond the last step no load is switched on, yet the call counts as successful.
  if (c.k > c.ntot) return true;
  // Counted back from the end of the run: with 20 load steps and NVX = NSTVAR = 10, k = 21 gives
  // 21 - (30 - 10) = 1.
  const int j = c.k - (c.ntot - c.NSTVAR);
  c.j = j;
  s.step_in_group = j;
  if (j == 1) {
    s.first_step = -1;
    s.unloading = 0;
  }
  s.maxit = c.MAXIPV;
  s.racu = c.RACUPV;
  c.on(kVolu, 1.0);
  s.variation = 1;
  c.on(kSfor, 1.0);
  if (c.IOFPOS == 1) c.on(kDisp, 1.0);
  if (c.ICUVAR == 1) {
    if (c.current_source == 1) {
      const int LUNPRI = c.LUNPRI;
      c.IERR = -1;
      unit_write(LUNPRI, "");
      unit_write(LUNPRI, "");
      for (const std::string_view m :
           {"*** ERROR  ***", "Parameter variation can not be performed unless ",
            "the current is specified on the KAVRIN input file.",
            "It can NOT be specified on a separate SELVIK file.",
            "Please edit the input for KAVRIN and rerun."})
        unit_write(LUNPRI, Line().X(3).A(m).str());
      ERRRTN("SOLPAR", 7100, LUNPRI, c.IERR);
      return false;
    }
    c.on(kCurr, 1.0);
  } else if (c.ICURIN > 0) {
    c.on(kCurr, 1.0);
  }
  // Set even when the current is not active; the active flag decides.
  s.fraction[kCurr] = 1.0;
  for (const int t : {kTens, kRoll, kIstr, kFloa}) c.on(t, 1.0);
  // A friction mode present from the start is kept; the code of the load data counts when there
  // was none.
  if (c.initial_friction == 0 && (c.friction_code == 1 || c.friction_code == 2))
    s.friction_mode = c.friction_code;
  s.spring_mode = c.spring_code == 1 ? 1 : c.initial_spring;
  if (c.memory_code == 1) s.memory_mode = 1;
  if (c.boundary_specs > 0 && j == 1) {
    s.boundary_change = 1;
    s.unloading = 2;
  }
  c.on(kPipe, 1.0);
  // Every load applied in a load group came before the variation.
  if (s.unloading == 2) c.mark_types([](int lt) { return lt > 0; });
  if (s.unloading > 0) s.residual_fraction = 1.0 - static_cast<double>(j) / c.NSTVAR;
  return true;
}

// Printed steps from the FEM print switch; the state is dumped at the last
// step of every group.
void set_print_and_dump(LoadStepCall& c) {
  LoadStepParameters& s = c.s;
  const int k = c.k;
  // A variation counts as one group that ends at the last step of the run.
  const int group_last = c.in_load_group() ? c.last : c.ntot;
  // The sign of the switch plays no part. 1 prints the last load step and the last step of the
  // run, 5 the last step of each group, 10 all steps.
  switch (std::abs(c.fem_print)) {
    case 1:
      s.print = (k == c.nsteps || k == c.ntot) ? 1 : 0;
      break;
    case 5:
      s.print = (k == group_last || k == c.ntot) ? 1 : 0;
      break;
    case 10:
      s.print = 1;
      break;
    default:
      s.print = 0;
      break;
  }
  s.dump = k == group_last ? 1 : 0;
}

// The heading of a group's first step, on the print unit and the terminal.
void print_group_heading(const LoadStepCall& c) {
  const LoadStepParameters& s = c.s;
  const int LUNPRI = c.LUNPRI;
  const int group = c.group;
  const int nstep = s.steps;
  unit_write(LUNPRI, "");
  unit_write(LUNPRI, "");
  const std::string dashes(53, '-');
  unit_write(LUNPRI, Line().X(4).A(dashes).str());
  unit_write(
      LUNPRI,
      Line().X(4).A("- Start incremental loading, Load group number : ").I(group, 2).A(" -").str());
  unit_write(LUNPRI, Line().X(4).A(dashes).str());
  unit_write(LUNPRI, Line().X(4).A("Number of load steps..........: ").I(nstep, 4).str());
  unit_write(LUNPRI, Line().X(4).A("Maximum number of iterations..: ").I(s.maxit, 4).str());
  unit_write(LUNPRI, Line().X(4).A("Displacement norm ............: ").G(s.racu, 10, 4).str());
  HeadingItems items(group, nstep, LUNPRI);
  if (c.in_load_group()) {
    for (int t = 1; t <= kLoadTypes; ++t)
      if (c.b.lt(t) == group) items.item(left45(kLoadTexts[t - 1]));
    if (s.boundary_change == 1) items.item(left45("Boundary change"));
    if (s.unloading == 2) items.item(left45("Residual forces (unloading)"));
  } else {
    items.item(left45("Parameter variation"));
    // Compared with the initial modes, so that a mode already present before the variation is not
    // announced.
    if (s.friction_mode > c.initial_friction) items.mode(left45("Bottom friction"));
    if (s.spring_mode > c.initial_spring) items.mode(left45("Global springs"));
    if (s.memory_mode > 0) items.mode(left45("Material memory"));
    if (s.boundary_change == 1) items.continuation(left45("Boundary change"));
    if (s.unloading == 2) items.continuation(left45("Residual forces (unloading)"));
  }
}

// Without a current profile the current loads are switched off, with a
// warning.
void switch_off_unspecified_current(LoadStepCall& c) {
  if (c.ICURIN != 0 || c.s.active[kCurr] != 1) return;
  const int LUNPRI = c.LUNPRI;
  // The heading is printed before this, so it may still list the current forces. The fraction is
  // left as set.
  c.s.active[kCurr] = 0;
  unit_write(LUNPRI, "");
  unit_write(LUNPRI, "");
  unit_write(LUNPRI, Line().A("*** WARNING from SOLPAR step").I(c.k, 7).A(" ***").str());
  unit_write(
      LUNPRI,
      Line().X(4).A("No current specified ").A("- current loads will not be calculated").str());
  unit_write(LUNPRI, "");
}

}  // namespace

void SOLPAR(int ICMETH, int k, int ICURIN, int NVX, int IOFPOS, int ICUVAR, int MAXIPV,
            float RACUPV, int current_source, int boundary_specs, int NSTVAR, int memory_code,
            int friction_code, int spring_code, int initial_friction, int initial_spring,
            int fem_print, int heading_print, std::span<const std::int32_t> control,
            std::span<const float> reals, LoadStepParameters& step, std::span<std::int32_t> IPMUVE,
            int LUNPRI, int& IERR) {
  IERR = 0;
  LoadStepCall c{ICMETH, k, ICURIN, NVX, IOFPOS, ICUVAR, MAXIPV, RACUPV, current_source,
                 boundary_specs, NSTVAR, memory_code, friction_code, spring_code, initial_friction,
                 initial_spring, fem_print, heading_print,
                 ControlBlock{f1view<const std::int32_t>(control)}, f1view<const float>(reals),
                 step, IPMUVE, LUNPRI, IERR};
  clear_step_parameters(c);
  find_load_group(c);
  if (c.in_load_group()) {
    set_load_group_step(c);
    // Has to follow set_load_group_step, whose active flags it reads and whose fractions it
    // overrides.
    unload_residual_forces(c);
  } else if (!set_variation_step(c)) {
    // IERR is set and the messages are printed by then; the print and dump flags stay 0.
    return;
  }
  set_print_and_dump(c);
  if (step.first_step == -1 && heading_print > 0) print_group_heading(c);
  switch_off_unspecified_current(c);
  unit_flush(INSPAR(19));
}

namespace {

using Mat3 = std::array<double, 9>;  // by columns
using Vec3 = std::array<double, 3>;

double& at(Mat3& m, int i, int j) {
  // Columns lie one after the other: element (2,1) has index 1 and element (1,2) index 3. The
  // 9-word blocks that load and store copy have this order too.
  return m[static_cast<std::size_t>((j - 1) * 3 + i - 1)];
}
double at(const Mat3& m, int i, int j) {
  return m[static_cast<std::size_t>((j - 1) * 3 + i - 1)];
}

Mat3 identity() {
  return {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

Mat3 mul(const Mat3& a, const Mat3& b) {
  Mat3 c{};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      double sum = 0.0;
      for (int l = 1; l <= 3; ++l) sum += at(a, i, l) * at(b, l, j);
      at(c, i, j) = sum;
    }
  return c;
}

Mat3 transposed(const Mat3& a) {
  Mat3 t{};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) at(t, i, j) = at(a, j, i);
  return t;
}

Vec3 apply(const Mat3& a, const Vec3& v) {
  Vec3 y{};
  for (int i = 1; i <= 3; ++i)
    y[static_cast<std::size_t>(i - 1)] =
        at(a, i, 1) * v[0] + at(a, i, 2) * v[1] + at(a, i, 3) * v[2];
  return y;
}

// R(a) = Rx(a1) Ry(a2) Rz(a3).
Mat3 rotation(const Vec3& a) {
  // For small angles r(3,2) is close to a1, r(1,3) to a2 and r(2,1) to a3, so positive angles turn
  // by the right-hand rule.
  const double c1 = std::cos(a[0]), s1 = std::sin(a[0]);
  const double c2 = std::cos(a[1]), s2 = std::sin(a[1]);
  const double c3 = std::cos(a[2]), s3 = std::sin(a[2]);
  Mat3 r{};
  at(r, 1, 1) = c2 * c3;
  at(r, 1, 2) = -c2 * s3;
  at(r, 1, 3) = s2;
  at(r, 2, 1) = s1 * s2 * c3 + c1 * s3;
  at(r, 2, 2) = c1 * c3 - s1 * s2 * s3;
  at(r, 2, 3) = -s1 * c2;
  at(r, 3, 1) = s1 * s3 - c1 * s2 * c3;
  at(r, 3, 2) = c1 * s2 * s3 + s1 * c3;
  at(r, 3, 3) = c1 * c2;
  return r;
}

Mat3 load(std::span<const double> a, int n) {
  // Blocks count from 1; callers must test the index first, since n = 0 would read in front of the
  // array.
  Mat3 m{};
  std::copy_n(a.begin() + (n - 1) * 9, 9, m.begin());
  return m;
}

void store(std::span<double> a, int n, const Mat3& m) {
  std::copy(m.begin(), m.end(), a.begin() + (n - 1) * 9);
}

double safe_asin(double x) {
  // Rounding in the matrix products can push a sine just past 1, where asin gives NaN.
  return std::asin(std::clamp(x, -1.0, 1.0));
}

// TSKEW(n) from the reference matrix and the vessel rotation, as ISKREF
// says; false when neither applies and TSKEW(n) stays.
void renew_skew(int n, std::span<double> TSKEW, std::span<const double> VESCOS,
                f1view<const std::int32_t> iskref, std::span<const double> TSKREF) {
  const int r1 = iskref(1, n);
  const int r3 = iskref(3, n);
  // Word 1 of ISKREF is a plain switch, the reference matrix being block n itself; word 3 is the
  // number of the block in VESCOS.
  if (r1 >= 1 && r3 >= 1)
    store(TSKEW, n, mul(load(TSKREF, n), load(VESCOS, r3)));
  else if (r1 >= 1)
    store(TSKEW, n, load(TSKREF, n));
  else if (r3 >= 1)
    store(TSKEW, n, load(VESCOS, r3));
}

}  // namespace

void SKWVES(int NNOD, int /*NVES*/, std::span<double> TSKEW, std::span<const std::int32_t> IASKEW,
            std::span<const double> VESCOS, std::span<const std::int32_t> ISKREF,
            std::span<const double> TSKREF, std::span<const std::int32_t> INODST) {
  const NodeStatusTable nodes(INODST);
  const f1view<const std::int32_t> iskref(ISKREF, 3);
  const f1view<const std::int32_t> iaskew(IASKEW);
  for (int n = 1; n <= NNOD; ++n)
    if (nodes.status(n) != 3 && iaskew(n) > 0) renew_skew(n, TSKEW, VESCOS, iskref, TSKREF);
  // A second pass, because a node of status 3 copies its master's matrix and the master may have
  // the higher number.
  for (int n = 1; n <= NNOD; ++n) {
    if (nodes.status(n) != 3) continue;
    const int m = nodes.vessel_or_master(n);
    if (m >= 1 && iaskew(m) > 0) store(TSKEW, n, load(TSKEW, m));
  }
}

void PREINC(int /*NNOD*/, int /*NCEQ*/, int nodpre, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> INODST, std::span<const std::int32_t> NODPRE,
            std::span<double> COOBND, std::span<const std::int32_t> IASKEW,
            std::span<const std::int32_t> IROSKW, std::span<const std::int32_t> ISKREF,
            std::span<double> TSKEW, std::span<const double> TROSKW, std::span<double> TSKREF,
            std::span<const double> VESCOS, std::span<const double> COODEF, double f, int nwinch,
            std::span<const std::int32_t> IWINCH, std::span<double> RWINCH,
            std::span<double> COEFF) {
  const NodeStatusTable nodes(INODST);
  const f1view<const std::int32_t> iskref(ISKREF, 3);
  const f1view<const std::int32_t> iaskew(IASKEW);
  const f1view<const std::int32_t> iroskw(IROSKW);
  const f1view<const std::int32_t> madof(MADOF);
  const f1view<const std::int32_t> meqn(MEQN);
  const f1view<const std::int32_t> mpmceq(MPMCEQ);
  const f1view<const std::int32_t> iwinch(IWINCH, 24);
  const f1view<double> bnd(COOBND, 12);
  const f1view<double> rwinch(RWINCH, 66);
  const f1view<const double> x(COODEF, 3);
  const f1view<double> coeff(COEFF);
  // Constraint equation of dof k of node n, 0 when the dof is not prescribed.
  const auto equation = [&](int n, int k) {
    // A negative entry of MEQN points to the constraint table: -3 leads to mpmceq(3), which is the
    // index into COEFF.
    const int e = meqn(madof(n) + k - 1);
    return e < 0 ? mpmceq(-e) : 0;
  };

  for (int i = 1; i <= nodpre; ++i) {
    const int n = NODPRE[static_cast<std::size_t>(i - 1)];
    // Nodes of status 3 follow a master and wait for the second loop, which reads the master's
    // values from COEFF.
    if (nodes.status(n) == 3) continue;
    Vec3 dx{}, c{}, b{};
    for (int k = 1; k <= 3; ++k) {
      const auto q = static_cast<std::size_t>(k - 1);
      // COOBND holds the current position and angles in words 1 to 6 and the final ones in words 7
      // to 12. f is a part of what is left: with 4 to go, f = 0.5 moves 2 and a following f = 1
      // moves the other 2.
      dx[q] = f * (bnd(6 + k, n) - bnd(k, n));
      c[q] = bnd(3 + k, n);
      b[q] = c[q] + f * (bnd(9 + k, n) - c[q]);
    }
    const Mat3 t = iroskw(n) < 1 ? identity() : load(TROSKW, iroskw(n));
    // The step's change of rotation from angles c to angles b, taken into the axes of t. With t
    // the identity it is R(c) times the transpose of R(b).
    const Mat3 d = mul(mul(transposed(t), mul(rotation(c), transposed(rotation(b)))), t);
    Vec3 theta{};
    // d is the transpose of the rotation by theta, so d(3,1) is sin(theta2), d(2,1) is
    // -cos(theta2) sin(theta3) and d(3,2) is -sin(theta1) cos(theta2). The second angle must come
    // first because the other two are divided by its cosine.
    theta[1] = safe_asin(at(d, 3, 1));
    const double c2 = std::cos(theta[1]);
    theta[2] = c2 > 0.0 ? safe_asin(-at(d, 2, 1) / c2) : 0.0;
    theta[0] = c2 > 0.0 ? safe_asin(-at(d, 3, 2) / c2) : 0.0;

    Vec3 u = dx, rho = theta;
    if (nodes.super_node(n) >= 1) {
      if (iskref(2, n) == 1) {
        if (iskref(3, n) < 1) {
          store(TSKREF, n, mul(load(TSKREF, n), d));
        } else {
          const Mat3 v = load(VESCOS, iskref(3, n));
          store(TSKREF, n, mul(mul(v, d), transposed(v)));
        }
      }
      if (iaskew(n) >= 1) {
        // The reference matrix has to be updated before this, and TSKEW before the increments are
        // turned, so that COEFF gets components along the new skew axes.
        renew_skew(n, TSKEW, VESCOS, iskref, TSKREF);
        const Mat3 ts = load(TSKEW, n);
        u = apply(ts, dx);
        rho = apply(ts, theta);
      }
    }
    // COEFF is set where the dof has code 1 and a constraint equation; translations come from u,
    // dofs 4 to 6 from rho.
    for (int k = 1; k <= nodes.dofs(n); ++k) {
      const int e = equation(n, k);
      if (nodes.dof_code(n, k) == 1 && e > 0)
        coeff(e) =
            k <= 3 ? u[static_cast<std::size_t>(k - 1)] : rho[static_cast<std::size_t>(k - 4)];
    }
    // The stored state moves on to the end of this step and is the starting point of the next
    // call.
    for (int k = 1; k <= 3; ++k) {
      bnd(k, n) += dx[static_cast<std::size_t>(k - 1)];
      bnd(3 + k, n) = b[static_cast<std::size_t>(k - 1)];
    }
    // Comes after the update of COOBND, since the winch position is copied from the node's new
    // one.
    for (int w = 1; w <= nwinch; ++w) {
      if (iwinch(7, w) == 2) continue;
      const int wn = iwinch(13, w);
      for (int k = 1; k <= 3; ++k) rwinch(1 + k, w) = bnd(k, wn);
      if (wn == n) {
        Mat3 wm{};
        for (int q = 0; q < 9; ++q) wm[static_cast<std::size_t>(q)] = rwinch(23 + q, w);
        // The winch matrix turns with the node it sits on, using the same rotation increments that
        // went into COEFF.
        wm = mul(wm, transposed(rotation(rho)));
        for (int q = 0; q < 9; ++q) rwinch(23 + q, w) = wm[static_cast<std::size_t>(q)];
        break;
      }
    }
  }

  for (int i = 1; i <= nodpre; ++i) {
    const int m = NODPRE[static_cast<std::size_t>(i - 1)];
    if (nodes.status(m) != 3) continue;
    const int n = nodes.vessel_or_master(m);
    Vec3 delta{}, theta{};
    // The master's increments are read back from COEFF, in its skew axes if it has any. Dofs
    // without a constraint equation count as 0.
    for (int k = 1; k <= nodes.dofs(n); ++k) {
      const int e = equation(n, k);
      if (e <= 0) continue;
      if (k <= 3)
        delta[static_cast<std::size_t>(k - 1)] = coeff(e);
      else
        theta[static_cast<std::size_t>(k - 4)] = coeff(e);
    }
    Vec3 d{};
    for (int k = 1; k <= 3; ++k) d[static_cast<std::size_t>(k - 1)] = x(k, m) - x(k, n);
    // The arm to the master has to be in the same axes as delta and theta before they are
    // combined.
    if (iaskew(n) > 0) {
      const Mat3 ts = load(TSKEW, n);
      d = apply(ts, d);
      store(TSKEW, m, ts);
    }
    Vec3 o{};
    // The finite rotation moves the end of the arm by R d - d. An arm of (10, 0, 0) and a third
    // angle of 0.1 give about (-0.050, 0.998, 0). A master without six dofs adds no such offset.
    if (nodes.dofs(n) == 6) {
      const Vec3 rd = apply(rotation(theta), d);
      for (int q = 0; q < 3; ++q)
        o[static_cast<std::size_t>(q)] =
            rd[static_cast<std::size_t>(q)] - d[static_cast<std::size_t>(q)];
    }
    for (int k = 1; k <= nodes.dofs(m); ++k) {
      const int e = equation(m, k);
      if (e <= 0) continue;
      // The test is on the master's dof code: 0 there means no movement for the dependent dof,
      // even if the rotation gives an offset.
      if (nodes.dof_code(n, k) == 0)
        coeff(e) = 0.0;
      else if (k <= 3)
        coeff(e) = delta[static_cast<std::size_t>(k - 1)] + o[static_cast<std::size_t>(k - 1)];
      else
        coeff(e) = theta[static_cast<std::size_t>(k - 4)];
    }
  }
}

}  // namespace tendra
