/*
 * Runs one evaluation of the line systems on views cut from the caller's pools, so each step finds
 * the results of the one before in place. CABLE_SOLVER has the tables checked, sets the currents,
 * moves the fairlead nodes, solves system by system and then turns element end forces into body
 * loads. Currents come before the fairlead move, so node velocities rest on the coordinates the
 * previous call left. SystemSolution carries one solve with its saved shape through retry and
 * continuation. A failure ends the call with IERR -1 before any body load is summed.
 */
#include "bodies/cable/cable_solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "bodies/cable/cable_loads.h"
#include "bodies/cable/cable_solution.h"
#include "bodies/federation_port.h"
#include "bodies/hla_error_print.h"
#include "environment/current/current_evaluation.h"

namespace tendra::cable {

namespace {

constexpr std::string_view kName = "CABLE_SOLVER";

// Turns a one-based table or pool position into an offset, so 1 gives 0. A position of 0 would
// wrap to a huge value, which is why model_fits demands positions of at least 1.
std::size_t at(long long one_based) { return static_cast<std::size_t>(one_based - 1); }

// Body rotation R (3 x 3 by columns) of the Euler angles at state values 4-6.
std::array<float, 9> body_rotation(std::span<const float> state) {
  std::array<float, 6> sc{};
  std::array<float, 9> R{};
  // Component (i, j), counted from 0, ends up at R[3 * j + i]. LINATT relies on this: summing over
  // j turns body axes into global ones, summing over i does the reverse.
  EULMTS(state.subspan(3, 3), sc, R);
  return R;
}

void write7(int unit, const std::string& text) { unit_write(unit, "       " + text); }

// The arrays of one line system cut from the pools.
struct SystemArrays {
  CableLineSystem sys;
  std::span<std::int32_t> iinc;  // incrementation integers, 3 per load case
  std::span<float> ritc;         // iteration-control reals, 5 per load case
  std::span<float> rinc;         // incrementation reals, 4 per load case
  std::span<float> zcur, ucur, vcur, wcur;
  std::span<double> prev;        // coordinates of the previous solution
};

// Only spans are built here, nothing is copied, so a write through the result changes the pools
// and a second call sees it. The ranges are not tested; model_fits must have accepted the system
// first.
SystemArrays system_arrays(const CableModel& m, int isys) {
  const auto rec = m.sysrec.subspan(22 * at(isys), 22);
  const int nel = rec[3], nspr = rec[4], nnod = rec[5], neq = rec[8], nbw = rec[9];
  // The index table is stored by columns as (row, kind, system). With ldidx 10, row 4 of kind 2 of
  // system 2 is at offset 3 + 10 + 30 = 43.
  const auto pos = [&](int row, int kind) {
    return m.index[at(row) + static_cast<std::size_t>(m.ldidx) * at(kind) +
                   3 * static_cast<std::size_t>(m.ldidx) * at(isys)];
  };
  const auto ints = [&](int row, long long n) { return m.ipool.subspan(at(pos(row, 1)), n); };
  const auto reals = [&](int row, long long n) { return m.rpool.subspan(at(pos(row, 2)), n); };
  const auto dbls = [&](int row, long long n) { return m.dpool.subspan(at(pos(row, 3)), n); };
  const long long n3 = 3LL * nnod;
  SystemArrays a;
  CableLineSystem& s = a.sys;
  s.nel = nel;
  s.nnod = nnod;
  s.neq = neq;
  s.nbw = nbw;
  s.nspr = nspr;
  s.iflag = ints(2, nel);
  s.icrs = ints(3, nel);
  s.ieqn = ints(4, n3);
  s.inod = ints(6, 2LL * nel);
  s.ispr = ints(7, 2LL * nspr);
  a.iinc = ints(8, 6);
  s.sel = reals(1, nel);
  s.qel = reals(4, 3LL * nel);
  a.ritc = reals(5, 10);
  a.rinc = reals(6, 8);
  a.zcur = reals(7, nnod);
  a.ucur = reals(8, nnod);
  a.vcur = reals(9, nnod);
  a.wcur = reals(10, nnod);
  s.coord = dbls(1, n3);
  s.elfor = dbls(2, 6LL * nel);
  a.prev = dbls(4, n3);
  // The number of spring values is not known from the record, so the view runs to the end of the
  // pool.
  s.sprval = m.dpool.subspan(at(pos(5, 3)));
  s.rhs = dbls(6, neq);
  // The product is formed in 64 bits because equations times band width can exceed an int.
  s.band = dbls(7, static_cast<long long>(neq) * nbw);
  s.scaled = dbls(8, neq);
  s.r0 = dbls(9, neq);
  s.ea = m.ea;
  s.sections = {m.crs, m.ldcrs};
  s.sprtyp = m.sprtyp;
  s.botrec = m.botrec.subspan(12 * at(isys), 12);
  // Record words 21 and 22 are copied as they stand now. Views made before CABLE_SOLVER stores the
  // current switch and count keep the old values, so solve_system cuts its own afterwards.
  s.current = {rec[20], rec[21], a.zcur, a.ucur, a.vcur, a.wcur};
  return a;
}

// Reads the first half of the control arrays anew at each solve. This is how the changed
// increments of SystemSolution::retry reach the solver.
CableLoadCase load_case_one(const SystemArrays& a) {
  CableLoadCase lc;
  lc.maxit = a.iinc[0];
  lc.idiag = a.iinc[1];
  lc.icode = a.iinc[2];
  lc.ds = a.rinc[0];
  lc.tolinc = a.rinc[1];
  lc.dsmin = a.rinc[2];
  lc.dsmax = a.rinc[3];
  lc.cofac = a.ritc[0];
  lc.vafac = a.ritc[1];
  lc.redcode = a.ritc[2];
  lc.pred = a.ritc[3];
  lc.astif = a.ritc[4];
  return lc;
}

// Sets IERR to -1 whether or not there is a unit to print on; the unit only decides about the
// text. The printed ISTAT is a fixed 1, so the label tells which array it was: 4001 the flag copy,
// 4002 the coordinate copy.
void report_allocation(int unit, bool release, int label, int& IERR) {
  if (unit > 0) {
    unit_write_empty(unit, 1);
    if (release) {
      write7(unit, "Error in array de-allocation: ISTAT = " + fmt_i(1, 5));
      write7(unit, "                              LAB   = " + fmt_i(label, 5));
    } else {
      write7(unit, "Error in array allocation: ISTAT = " + fmt_i(1, 5));
      write7(unit, "                           LAB   = " + fmt_i(label, 5));
    }
  }
  IERR = -1;
  ERRWAR(kName, label, unit, IERR);
}

// The solution of one line system with its fallbacks and, on a bottom, the
// continuation of the load transfer factor. The two copies hold the last
// good coordinates and flags.
struct SystemSolution {
  int isys = 0;
  int stage = 0;
  int unit = 0;  // the solver's print unit
  SystemArrays arrays;
  CableSettings settings;
  // Holds the load transfer factor f of the next solve, which retry and continuation change
  // between attempts.
  CableTransfer transfer;
  bool bottom = false;
  // Factor at which the continuation is finished; it stays 1.0 without a bottom, which leaves
  // nothing to continue.
  float fmin = 1.0F;
  int kmax = 0;
  std::vector<double> coord_copy;
  std::vector<std::int32_t> flag_copy;

  // Copies into vectors that must already have their full size, as std::copy does not grow them.
  // Without a bottom flag_copy is empty, so the flags have to be skipped.
  void save() {
    std::copy(arrays.sys.coord.begin(), arrays.sys.coord.end(), coord_copy.begin());
    if (bottom) std::copy(arrays.sys.iflag.begin(), arrays.sys.iflag.end(), flag_copy.begin());
  }
  // Brings back coordinates and flags only. The transfer factor and the increment settings keep
  // their changed values, so the next solve differs from the failed one.
  void restore() {
    std::copy(coord_copy.begin(), coord_copy.end(), arrays.sys.coord.begin());
    if (bottom) std::copy(flag_copy.begin(), flag_copy.end(), arrays.sys.iflag.begin());
  }
  // Works directly on the pool arrays, so after a failure the caller has to restore the saved
  // shape before trying again. The iteration count is dropped.
  bool solve() {
    int iters = 0, ierr = 0;
    QAVO_CASANA(0, arrays.sys, transfer, load_case_one(arrays), settings, iters, ierr, unit);
    return ierr == 0;
  }

  // A failed first solution is retried once at full load on the elements;
  // a failed continuation once with 100 fixed increments.
  bool retry() {
    while (true) {
      if (stage == 0) {
        // Setting f to 1.0 also ends the loop, as a second failure finds nothing left to raise.
        // Without a bottom f starts at 1.0 and a failed first solution is final.
        if (transfer.f >= 1.0) return false;
        transfer.f = 1.0;
      } else {
        // Only code 2 has this way out. The code becomes 1 below, so a second failure stops here.
        if (arrays.iinc[2] != 2) return false;
        // These are the values CABPAR gives for code 1 with N = 100: 99 artificial-stiffness
        // increments, all steps 1 / 100, constant factor 1 and LINRED 1. They have to be changed
        // together, and only the first load case is, being the one that is read.
        arrays.iinc[1] = 99;
        arrays.iinc[2] = 1;
        arrays.rinc[0] = arrays.rinc[2] = arrays.rinc[3] = 0.01F;
        arrays.ritc[0] = 1.0F;
        settings.linred = 1;
      }
      restore();
      if (solve()) return true;
    }
  }

  // Lowers the load transfer factor from its start value to the final one
  // in halving steps, backing off after a failure.
  bool continuation() {
    // From f = 1 to fmin = 0.25 the step is 0.375, so the factors tried are 0.625 and then 0.25.
    // If 0.625 fails, the step becomes 0.1875 and f goes back up to 0.8125. A success leaves the
    // step as it is.
    double s = (transfer.f - fmin) / 2.0;
    transfer.f = std::max(transfer.f - s, static_cast<double>(fmin));
    save();
    // Failed and successful solves both use up kmax. Running out of it counts as a failure even if
    // the last solve converged, because the final factor was not reached.
    for (int k = 1; k <= kmax; ++k) {
      if (!solve()) {
        restore();
        s /= 2.0;
        transfer.f += s;
      } else if (transfer.f < 1.01 * fmin) {
        return true;
      } else {
        // The factor is lowered first, but the shape saved next is the one just solved, which is
        // where a failure at the new factor falls back to.
        transfer.f = std::max(transfer.f - s, static_cast<double>(fmin));
        save();
      }
    }
    return false;
  }
};

// Step 4 for one system: 0 solved, -1 failed (reported).
int solve_system(const CableModel& m, int isys, int ISTAGE, int LUNIT) {
  SystemSolution st;
  st.isys = isys;
  st.stage = ISTAGE;
  st.arrays = system_arrays(m, isys);
  CableLineSystem& sys = st.arrays.sys;
  const auto rec = m.sysrec.subspan(22 * at(isys), 22);
  st.bottom = m.ibot[at(isys)] >= 1;
  // Every bottom switch from 1 upwards becomes 2 for the solver, and CABPAR only asks whether it
  // is at least 1.
  sys.ibot = st.bottom ? 2 : 0;
  int ierr = 0;

  // Without iterations the solution would only assemble and the start shape
  // would pass for the equilibrium.
  if (rec[19] < 1) {
    if (LUNIT > 0) {
      unit_write_empty(LUNIT, 1);
      write7(LUNIT, "Maximum number of iterations below 1 for line system number" +
                        fmt_i(isys, 4) + "   MAXIT =" + fmt_i(rec[19], 6));
    }
    ierr = -1;
    ERRWAR(kName, 4003, LUNIT, ierr);
    return -1;
  }
  try {
    // Both copies get their size before the first save, which writes into them without growing
    // them. The flag copy is needed only where a bottom can change the flags.
    if (st.bottom) st.flag_copy.resize(static_cast<std::size_t>(sys.nel));
  } catch (const std::bad_alloc&) {
    report_allocation(LUNIT, false, 4001, ierr);
    return -1;
  }
  try {
    st.coord_copy.resize(3 * static_cast<std::size_t>(sys.nnod));
  } catch (const std::bad_alloc&) {
    report_allocation(LUNIT, false, 4002, ierr);
    return -1;
  }

  float finit = 1.0F, ffinal = 1.0F, acc = 0.0F;
  // Writes through the spans into the pools, where load_case_one picks the values up. Without a
  // bottom it leaves finit, ffinal and kmax alone, so the starting values set here and in
  // SystemSolution remain.
  CABPAR(ISTAGE, sys.ibot, rec, sys.botrec, m.tol.subspan(2 * at(isys), 2), st.arrays.rinc,
         st.arrays.iinc, st.arrays.ritc, st.settings.tolnor, acc, st.settings.normtype,
         st.settings.normcode, st.settings.linred, finit, ffinal, st.kmax);
  st.settings.acc = acc;

  st.unit = LUNIT;
  st.transfer = {1.0, 0};
  st.fmin = 1.0F;
  if (st.bottom) {
    // A continuation (stage 1) starts at the final factor, since its shape already comes from an
    // earlier solution. The first solution starts at finit and is brought to ffinal in steps.
    st.transfer = {ISTAGE == 1 ? ffinal : finit, 1};
    st.fmin = ffinal;
    const auto b = sys.botrec;
    // Constant of the plane n.x + d = 0 through the point b[0..2] with normal b[3..5]. For the
    // point (0, 0, -100) and the normal (0, 0, 1) d is 100.
    const double d = -(double(b[3]) * b[0] + double(b[4]) * b[1] + double(b[5]) * b[2]);
    BOTFLG(sys.nnod, sys.nel, sys.inod, sys.coord, b[3], b[4], b[5], d, b[7], sys.iflag);
    // Attempts of the first solution may fail and still be recovered, so the solver gets no print
    // unit. A final failure is still written to LUNIT below.
    if (ISTAGE == 0) st.unit = 0;
  }
  // Has to follow BOTFLG, so that the saved flags belong to the saved start shape, and precede the
  // first solve, since retry restores from this copy.
  st.save();
  bool ok = st.solve() || st.retry();
  // Also runs after a retry at f = 1.0, which solved the system but not yet at the final factor.
  if (ok && ISTAGE == 0 && st.fmin < st.transfer.f) ok = st.continuation();
  if (!ok) {
    if (LUNIT > 0) {
      unit_write_empty(LUNIT, 1);
      write7(LUNIT, "FEM routine failed to converge for line system number" + fmt_i(isys, 4));
    }
    ierr = -1;
    // The label is the same as for MAXIT below 1; the text on LUNIT tells the two apart.
    ERRWAR(kName, 4003, LUNIT, ierr);
    return -1;
  }
  // Gives systems with node-relative current a previous shape equal to the first equilibrium, so
  // that the next call measures node velocities from there.
  if (ISTAGE == 0 && rec[12] == 1) {
    std::copy(sys.coord.begin(), sys.coord.end(), st.arrays.prev.begin());
  }
  return 0;
}

// Step 10: the system's nodes and element forces to its federation object.
// Any non-zero status of the exchange, also a positive one, fails the
// system after the federation's two error texts: 0 or -1.
int export_line_system(const CableModel& m, int isys, int LUNIT) {
  const SystemArrays a = system_arrays(m, isys);
  const CableLineSystem& s = a.sys;
  int ierr = 0;
  const float factor = hla_force_factor(LUNIT, ierr);
  const std::span<double> nodes = hla_node_table(LUNIT, ierr);
  const std::span<double> elems = hla_element_table(LUNIT, ierr);
  const int object = hla_object(HobjTable::HOBJ_LINESYS, isys, 1, LUNIT, ierr);
  if (ierr == 0) {
    if (nodes.size() >= 3 * static_cast<std::size_t>(s.nnod) &&
        elems.size() >= static_cast<std::size_t>(s.nel)) {
      // Stride 1 packs the element values, which the scaling loop below depends on.
      CABHLA(s.coord, s.elfor, s.nnod, s.nel, 1, nodes, elems);
      // The federation exchanges newtons.
      for (std::size_t e = 0; e < static_cast<std::size_t>(s.nel); ++e) elems[e] *= factor;
    }
    publish_slender_system(object, s.nnod, s.nel, LUNIT, ierr);
  }
  if (ierr == 0) return 0;
  std::string text;
  // The status of fetching the texts is kept apart and not looked at, as the result is -1 either
  // way.
  int status = 0;
  get_hla_error(text, 120, LUNIT, status);
  PRINT_HLA_ERROR(text, 120, LUNIT);
  get_hla_detailed_error(text, 1000, LUNIT, status);
  PRINT_HLA_ERROR(text, 1000, LUNIT);
  return -1;
}

// Whether the tables and pools hold what the records of the NSYS systems
// and the attachments of the NBDY bodies refer to, as a damaged file could
// make them not; the first misfit is named on LUNIT.
bool model_fits(const CableModel& m, int NSYS, int NBDY, int LUNIT) {
  // Negative counts are taken as 0, because converted to size_t they would make the products below
  // huge.
  const auto n = static_cast<std::size_t>(std::max(NSYS, 0));
  const auto nb = static_cast<std::size_t>(std::max(NBDY, 0));
  const auto refuse = [&](const std::string& what) {
    if (LUNIT > 0) {
      unit_write_empty(LUNIT, 1);
      write7(LUNIT, what);
    }
    return false;
  };
  // These totals come first because the loops below cut records without testing. The limits follow
  // from the highest entries used: 10 index rows, body word 145, 6 state values and 4 values per
  // section type.
  if (m.sysrec.size() < 22 * n || m.ibot.size() < n || m.botrec.size() < 12 * n ||
      m.tol.size() < 2 * n || m.ldidx < 10 || m.index.size() < 3 * static_cast<std::size_t>(m.ldidx) * n ||
      m.force.size() < 6 * nb || m.ldstate < 6 || m.state.size() < static_cast<std::size_t>(m.ldstate) * nb ||
      m.ldbody < 145 || m.body.size() < static_cast<std::size_t>(m.ldbody) * nb ||
      m.channels.size() < 7 * nb || m.ldcrs < 4) {
    return refuse("Line-system tables do not hold" + fmt_i(NSYS, 4) + " systems of" +
                  fmt_i(NBDY, 4) + " bodies");
  }
  // A section type needs both a stiffness and a record, so the shorter table decides: 3
  // stiffnesses and 8 section values at ldcrs 4 give 2 types.
  const auto ntypes = static_cast<long long>(std::min(m.ea.size(), m.crs.size() / static_cast<std::size_t>(m.ldcrs)));
  for (int isys = 1; isys <= NSYS; ++isys) {
    const auto rec = m.sysrec.subspan(22 * at(isys), 22);
    const long long nel = rec[3], nspr = rec[4], nnod = rec[5], neq = rec[8], nbw = rec[9];
    const auto pos = [&](int row, int kind) -> long long {
      return m.index[at(row) + static_cast<std::size_t>(m.ldidx) * at(kind) +
                     3 * static_cast<std::size_t>(m.ldidx) * at(isys)];
    };
    // Tests the last one-based position: start 5 with 3 values ends at 7 and fits a pool of 7. An
    // empty array may start one past the end. The 64-bit counts keep products such as neq * nbw
    // from overflowing.
    const auto fits = [&](int row, int kind, long long count, std::size_t size) {
      const long long p = pos(row, kind);
      return p >= 1 && count >= 0 && p + count - 1 <= static_cast<long long>(size);
    };
    const std::size_t ni = m.ipool.size(), nr = m.rpool.size(), nd = m.dpool.size();
    // Rows, kinds and lengths must match those system_arrays cuts; a row added or lengthened there
    // needs its test here.
    bool ok = nel >= 1 && nnod >= 2 && nspr >= 0 && neq >= 0 && neq <= 3 * nnod && nbw >= 1 &&
              fits(2, 1, nel, ni) && fits(3, 1, nel, ni) && fits(4, 1, 3 * nnod, ni) &&
              fits(6, 1, 2 * nel, ni) && fits(7, 1, 2 * nspr, ni) && fits(8, 1, 6, ni) &&
              fits(1, 2, nel, nr) && fits(4, 2, 3 * nel, nr) && fits(5, 2, 10, nr) &&
              fits(6, 2, 8, nr) && fits(7, 2, nnod, nr) && fits(8, 2, nnod, nr) &&
              fits(9, 2, nnod, nr) && fits(10, 2, nnod, nr) && fits(1, 3, 3 * nnod, nd) &&
              fits(2, 3, 6 * nel, nd) && fits(4, 3, 3 * nnod, nd) && fits(5, 3, 1, nd) &&
              fits(6, 3, neq, nd) && fits(7, 3, neq * nbw, nd) && fits(8, 3, neq, nd) &&
              fits(9, 3, neq, nd);
    // The contents can be read only once the ranges are known to lie inside the pools. Equation
    // number 0 is accepted besides 1 to neq, while nodes and section types start at 1.
    if (ok) {
      const SystemArrays a = system_arrays(m, isys);
      for (const std::int32_t k : a.sys.inod) ok = ok && k >= 1 && k <= nnod;
      for (const std::int32_t e : a.sys.ieqn) ok = ok && e >= 0 && e <= neq;
      for (const std::int32_t t : a.sys.icrs) ok = ok && t >= 1 && t <= ntypes;
    }
    if (!ok) return refuse("Line system number" + fmt_i(isys, 4) + " does not fit its pools");
  }
  for (int ib = 1; ib <= NBDY; ++ib) {
    const auto rec = m.body.subspan(static_cast<std::size_t>(m.ldbody) * at(ib));
    const long long count = rec[143], first = rec[144];
    const auto ch = m.channels.subspan(7 * at(ib), 7);
    for (long long k = 1; k <= count; ++k) {
      const long long iatt = first + k - 1;
      bool ok = iatt >= 1 && 6 * iatt <= static_cast<long long>(m.attint.size()) &&
                10 * iatt <= static_cast<long long>(m.attreal.size());
      if (ok) {
        const auto katt = m.attint.subspan(6 * at(iatt), 6);
        // The system number is tested before it is used to find the record that limits the other
        // entries: element in katt[2], element end 1 or 2 in katt[3], node in katt[4].
        ok = katt[0] >= 1 && katt[0] <= NSYS;
        if (ok) {
          const auto srec = m.sysrec.subspan(22 * at(katt[0]), 22);
          ok = katt[2] >= 1 && katt[2] <= srec[3] && (katt[3] == 1 || katt[3] == 2) &&
               katt[4] >= 1 && katt[4] <= srec[5];
        }
      }
      // Seven channels per attachment, after those of the three counts. Base 101, counts 2, 1 and
      // 0 and the second attachment give 101 + 21 + 7 = 129, so 129 to 135 must exist. Step 5 of
      // CABLE_SOLVER repeats this formula and must stay equal to it.
      const long long channel = ch[0] + 7LL * (ch[1] + ch[2] + ch[3]) + 7 * (k - 1);
      ok = ok && channel >= 1 && channel + 6 <= static_cast<long long>(m.channel_area.size());
      if (!ok) {
        return refuse("Line attachment number" + fmt_i(static_cast<int>(k), 4) + " of body" +
                      fmt_i(ib, 4) + " refers outside the line systems");
      }
    }
  }
  return true;
}

// Every attachment of every body, in body order.
template <class Visit>
void for_each_attachment(const CableModel& m, int NBDY, Visit visit) {
  for (int ib = 1; ib <= NBDY; ++ib) {
    const auto rec = m.body.subspan(static_cast<std::size_t>(m.ldbody) * at(ib));
    const int count = rec[143];
    const int first = rec[144];
    for (int k = 1; k <= count; ++k) visit(ib, k, first + k - 1);
  }
}

}  // namespace

void CABHLA(std::span<const double> COORD, std::span<const double> ELFOR, int NNOD, int NEL,
            int LD, std::span<double> XOUT, std::span<double> EOUT) {
  std::copy_n(COORD.begin(), 3 * static_cast<std::size_t>(std::max(NNOD, 0)), XOUT.begin());
  const auto ld = static_cast<std::size_t>(std::max(LD, 1));
  for (std::size_t e = 0; e < static_cast<std::size_t>(std::max(NEL, 0)); ++e) {
    const double* f = &ELFOR[6 * e];
    // Averages magnitudes, not vectors, since the forces at the two ends of an element largely
    // oppose each other. Ends (3, 4, 0) and (0, 0, -7) give (5 + 7) / 2 = 6.
    EOUT[ld * e] = 0.5 * (std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]) +
                          std::sqrt(f[3] * f[3] + f[4] * f[4] + f[5] * f[5]));
  }
}

void CABPAR(int ISTAGE, int IBOT, std::span<const std::int32_t> SYSREC,
            std::span<const float> BOTREC, std::span<const float> TOL, std::span<float> RINC,
            std::span<std::int32_t> IINC, std::span<float> RITC, float& TOLNOR, float& ACC,
            int& NORMTYPE, int& NORMCODE, int& LINRED, float& FINIT, float& FFINAL, int& KMAX) {
  const std::size_t w = ISTAGE == 0 ? 13 : 16;
  const int code = SYSREC[w];
  const float N = static_cast<float>(SYSREC[w + 1]);
  const float M = static_cast<float>(SYSREC[w + 2]);
  const int maxit = SYSREC[19];
  int idiag = 0;
  float ds = 0, dsmin = 0, dsmax = 0;
  // Fixed increments: N = 10 gives steps of 0.1 and 9 increments with artificial stiffness,
  // leaving the last one without.
  if (code == 1) {
    idiag = SYSREC[w + 1] - 1;
    LINRED = 1;
    ds = dsmin = dsmax = 1.0F / N;
  } else {
    // Variable increments between 1 / N and 1 / M, kept within 0.0001 and 1. N = 100 and M = 2
    // give 0.01 to 0.5 and a start of 0.5 / 5 = 0.1.
    LINRED = 0;
    dsmin = std::max(1.0F / N, 1.0E-4F);
    dsmax = std::min(1.0F / M, 1.0F);
    ds = std::max(dsmin, dsmax / 5.0F);
  }
  for (std::size_t c = 0; c < 2; ++c) {
    IINC[3 * c] = maxit;
    IINC[3 * c + 1] = idiag;
    IINC[3 * c + 2] = code;
    RINC[4 * c] = ds;
    RINC[4 * c + 1] = TOL[0];
    RINC[4 * c + 2] = dsmin;
    RINC[4 * c + 3] = dsmax;
    RITC[5 * c] = idiag > 0 ? 1.0F : 0.0F;
    RITC[5 * c + 1] = 0.0F;
    RITC[5 * c + 2] = 3.0F;
    RITC[5 * c + 3] = 0.0F;
    RITC[5 * c + 4] = -1.0F;  // the mean stiffness diagonal
  }
  TOLNOR = TOL[1];
  ACC = 1.0E-16F;
  NORMTYPE = 3;
  NORMCODE = 1;
  if (IBOT >= 1) {
    FINIT = BOTREC[9];
    FFINAL = BOTREC[10];
    // The step count is stored as a real, so it is rounded rather than cut off.
    KMAX = static_cast<int>(std::lround(BOTREC[11]));
  }
}

void CABLE_CURRENT(int ISTAGE, int NREL, float TIME, float DT, int IUPD, int ICUR,
                   std::span<const double> X, std::span<double> XPREV, int NNOD, int& LCUR,
                   int& NCUR, std::span<float> Z, std::span<float> U, std::span<float> V,
                   std::span<float> W, int LUNIT, int& IERR) {
  IERR = 0;
  const auto n = static_cast<std::size_t>(NNOD);
  // Clears what an earlier call left, so that each return without a current really leaves zeros.
  // The loop copies the spans, but they still refer to the caller's arrays.
  for (auto a : {Z, U, V, W}) std::fill_n(a.begin(), n, 0.0F);
  LCUR = 0;
  NCUR = 0;
  if (ISTAGE == 0 || NREL == 0) {
    if (ICUR < 1) return;
    int nlev = 0;
    CURNLV(NNOD, nlev, IERR);
    if (IERR == 0) {
      // At least two levels are requested, and the arrays can take them because model_fits demands
      // two nodes per system.
      nlev = std::max(nlev, 2);
      CURATL(TIME, 0.0F, 0.0F, nlev, U, V, W, Z, IERR);
    }
    if (IERR != 0) {
      IERR = -1;
      ERRWAR("CABLE_CURRENT", 1000, LUNIT, IERR);
      return;
    }
    LCUR = 1;
    NCUR = nlev;
    return;
  }
  if (ISTAGE != 1) return;
  // With ICUR below 1 the velocities start from zero and still get the node motion taken off, so a
  // line moving through still water sees a flow. Only a negative iret is a failure.
  for (std::size_t k = 0; k < n; ++k) {
    if (ICUR >= 1) {
      int iret = 0;
      CUREVA(static_cast<float>(X[3 * k]), static_cast<float>(X[3 * k + 1]),
             static_cast<float>(X[3 * k + 2]), TIME, U[k], V[k], W[k], iret);
      if (iret < 0) {
        if (LUNIT > 0) {
          std::string m1, m2;
          CURMSG(m1, m2, iret);
          unit_write_empty(LUNIT, 1);
          unit_write(LUNIT, m1);
          unit_write(LUNIT, m2);
        }
        IERR = -1;
        ERRWAR("CABLE_CURRENT", 2000, LUNIT, IERR);
        return;
      }
    }
    // The current relative to the node's own motion.
    U[k] -= static_cast<float>((X[3 * k] - XPREV[3 * k]) / DT);
    // The difference is taken in double before narrowing, as a small move between large
    // coordinates would lose its digits in single precision. A node moving 0.2 in DT 0.1 takes 2
    // off the current. DT must not be 0.
    V[k] -= static_cast<float>((X[3 * k + 1] - XPREV[3 * k + 1]) / DT);
    W[k] -= static_cast<float>((X[3 * k + 2] - XPREV[3 * k + 2]) / DT);
  }
  LCUR = -1;
  NCUR = NNOD;
  // Waits until all nodes are done, so a failure above leaves the old base untouched. With another
  // IUPD, repeated calls keep measuring from the same base.
  if (IUPD == 1) std::copy_n(X.begin(), 3 * n, XPREV.begin());
}

void LINATT(int MODE, std::span<const float> STATE, std::span<const std::int32_t> KATT,
            std::span<float> RATT, std::span<float> FSUM, std::span<double> X,
            std::span<float> CHANNEL) {
  const std::array<float, 9> R = body_rotation(STATE);
  if (MODE == 1) {
    const std::size_t c = 3 * at(KATT[4]);
    for (std::size_t i = 0; i < 3; ++i) {
      // Summed in double because the node coordinates are double. RATT(8..10) holds the attachment
      // point in body axes and is only read here.
      double p = STATE[i];
      for (std::size_t j = 0; j < 3; ++j) p += static_cast<double>(R[3 * j + i]) * RATT[7 + j];
      X[c + i] = p;
    }
    return;
  }
  // Each element has six values, three per end: end 2 of element 3 starts at 6 * 2 + 3 = 15. In
  // this mode X holds element end forces, not coordinates.
  const std::size_t e = 6 * at(KATT[2]) + (KATT[3] == 2 ? 3 : 0);
  const std::array<float, 3> F = {static_cast<float>(-X[e]), static_cast<float>(-X[e + 1]),
                                  static_cast<float>(-X[e + 2])};
  std::array<float, 3> Fb{};
  for (std::size_t j = 0; j < 3; ++j) {
    // Sums over the rows of R, that is with its transpose, which turns the global force into body
    // axes.
    Fb[j] = R[3 * j] * F[0] + R[3 * j + 1] * F[1] + R[3 * j + 2] * F[2];
  }
  const float T = std::sqrt(F[0] * F[0] + F[1] * F[1] + F[2] * F[2]);
  const std::array<float, 3> r = {RATT[7], RATT[8], RATT[9]};
  // Moment r x Fb about the body origin, both in body axes: r = (2, 0, 0) and Fb = (0, 0, 3) give
  // (0, -6, 0).
  const std::array<float, 3> M = {r[1] * Fb[2] - r[2] * Fb[1], r[2] * Fb[0] - r[0] * Fb[2],
                                  r[0] * Fb[1] - r[1] * Fb[0]};
  RATT[0] = T;
  CHANNEL[0] = T;
  for (std::size_t i = 0; i < 3; ++i) {
    RATT[1 + i] = F[i];
    RATT[4 + i] = Fb[i];
    CHANNEL[1 + i] = Fb[i];
    CHANNEL[4 + i] = M[i];
    // Adds up over the attachments of a body, so FSUM must be zero before the first one; RATT and
    // CHANNEL are overwritten instead.
    FSUM[i] += Fb[i];
    FSUM[3 + i] += M[i];
  }
}

void CABLE_SOLVER(int ISTAGE, int MODULE, float TIME, float DT, int ISWA, int ISWB, int ICUR,
                  int ISWC, int NSYS, int NBDY, int IUPD, int ISWD, CableModel& m, int LUNIT,
                  int& IERR) {
  IERR = 0;
  // Must come first, as the steps below cut spans from the tables without testing. On a misfit the
  // body forces are left as they were.
  if (!model_fits(m, NSYS, NBDY, LUNIT)) {
    IERR = -1;
    ERRWAR(kName, 4000, LUNIT, IERR);
    return;
  }
  // 1. No line force yet; the static module has no time.
  std::fill_n(m.force.begin(), 6 * static_cast<std::size_t>(NBDY), 0.0F);
  const float time = MODULE == 2 ? 0.0F : TIME;

  // 2. The current of every system.
  for (int isys = 1; isys <= NSYS; ++isys) {
    SystemArrays a = system_arrays(m, isys);
    const auto rec = m.sysrec.subspan(22 * at(isys), 22);
    int lcur = 0, ncur = 0;
    CABLE_CURRENT(ISTAGE, rec[12], time, DT, IUPD, ICUR, a.sys.coord, a.prev, a.sys.nnod, lcur,
                  ncur, a.zcur, a.ucur, a.vcur, a.wcur, LUNIT, IERR);
    if (IERR != 0) {
      IERR = -1;
      ERRWAR(kName, 1000, LUNIT, IERR);
      return;
    }
    // Stored in the record because solve_system builds its views afresh and takes the current
    // switch and count from there.
    rec[20] = lcur;
    rec[21] = ncur;
  }

  // 3. The fairlead nodes follow the bodies.
  for_each_attachment(m, NBDY, [&](int ib, int, int iatt) {
    const auto katt = m.attint.subspan(6 * at(iatt), 6);
    // FSUM and CHANNEL are empty, as mode 1 returns before it uses them. The node is written
    // straight into the coordinates the solve starts from.
    LINATT(1, m.state.subspan(static_cast<std::size_t>(m.ldstate) * at(ib), 6), katt,
           m.attreal.subspan(10 * at(iatt), 10), {}, system_arrays(m, katt[0]).sys.coord, {});
  });

  // 4. Every system to its equilibrium.
  for (int isys = 1; isys <= NSYS; ++isys) {
    // The failure has already been reported by solve_system. Systems solved earlier in the loop
    // keep their new shapes and may already be published.
    if (solve_system(m, isys, ISTAGE, LUNIT) != 0) {
      IERR = -1;
      return;
    }
    const auto rec = m.sysrec.subspan(22 * at(isys), 22);
    const bool exports = MODULE == 3 && ISWB == 0 && ISWA == 1 &&
                         (ISWD == 1 || (ISWC == 1 && rec[11] == 1));
    if (exports && export_line_system(m, isys, LUNIT) != 0) {
      IERR = -1;
      ERRWAR(kName, 4100, LUNIT, IERR);
      return;
    }
  }

  // 5. The line forces on the bodies.
  for_each_attachment(m, NBDY, [&](int ib, int k, int iatt) {
    const auto katt = m.attint.subspan(6 * at(iatt), 6);
    const auto ch = m.channels.subspan(7 * at(ib), 7);
    const long long first = ch[0] + 7LL * (ch[1] + ch[2] + ch[3]) + 7LL * (k - 1);
    // Reached only when all systems are solved, so the end forces summed here belong to one
    // complete evaluation.
    LINATT(2, m.state.subspan(static_cast<std::size_t>(m.ldstate) * at(ib), 6), katt,
           m.attreal.subspan(10 * at(iatt), 10), m.force.subspan(6 * at(ib), 6),
           system_arrays(m, katt[0]).sys.elfor, m.channel_area.subspan(at(first), 7));
  });
}

}  // namespace tendra::cable
