/*
 * Turns the packed control words of the load groups into fixed-size boundary-change records and
 * winch run lengths. INICHG walks the groups and then the parameter variation, handing each change
 * to store_change together with a small reader for its reals, so both sources share one record
 * counter and one layout. RSWINCH takes a single group and copies its run lengths into the winch
 * table. Both find their data through load_group_entry and real_record, and both stop at the first
 * error, leaving in place what was stored until then.
 */
#include "static_module/analysis/boundary_change_set.h"

#include <algorithm>
#include <string>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/one_based.h"
#include "base/units.h"
#include "fem/kernels/line_tools.h"
#include "static_module/analysis/load_group_records.h"

namespace tendra {

namespace {

constexpr int kChangeInts = 11;   // integers per boundary change
constexpr int kChangeReals = 11;  // reals per boundary change of a load group
constexpr int kVariationReals = 5;
constexpr int kWinchRunCode = 16;

// Positions count from 1, and one outside the array gives 0, so an empty control array looks like
// one with no groups instead of being read past its end.
int control_word(std::span<const std::int32_t> c, int k) {
  return k >= 1 && static_cast<std::size_t>(k) <= c.size() ? c[static_cast<std::size_t>(k - 1)]
                                                            : 0;
}

// Word of the first real of group g's record (its required accuracy); the
// reals of the entries follow in the order of the entries.
int real_record(std::span<const std::int32_t> c, int g) {
  // Each group takes two words here: with 3 in word 1, group 2 finds its pointer in word 4 + 2 *
  // (3 + 2) = 14.
  return control_word(c, 4 + 2 * (control_word(c, 1) + g));
}

float real_word(std::span<const float> r, int k) {
  return k >= 1 && static_cast<std::size_t>(k) <= r.size() ? r[static_cast<std::size_t>(k - 1)]
                                                            : 0.0f;
}

// One boundary change into record `rec` of the tables: the 11 integers in
// `in`, the five reals of kind 1 from `real`. False for a missing node or an
// unknown kind.
template <class RealAt>
bool store_change(const std::int32_t* in, RealAt real, int group, int rec,
                  f1view<std::int32_t> ib, f1view<double> rb, std::span<const std::int32_t> KEYPAR,
                  std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASEDA,
                  std::span<const std::int32_t> IASNC, std::span<const std::int32_t> MNPC,
                  std::span<const std::int32_t> MPMNPC, int LUNPRI) {
  const int node = IELFEM(in[0], in[1], in[2], KEYPAR, LINFEM, IASEDA, IASNC, MNPC, MPMNPC, 1,
                          LUNPRI);
  // The node is looked up before anything is written, so a missing first node leaves the record
  // untouched.
  if (node < 1) return false;
  const int kind = in[3];
  ib(1, rec) = group;
  ib(2, rec) = node;
  if (kind == 0 || kind == 1) {
    bool all_zero = true;
    for (int k = 0; k < 7; ++k) {
      ib(4 + k, rec) = in[4 + k];
      if (in[4 + k] != 0) all_zero = false;
    }
    // The type follows from the status words alone: 0 0 0 0 0 0 0 gives 4, 0 1 0 0 0 0 0 gives 1
    // and 1 0 0 0 0 0 0 gives 2. The all-zero test must come first, since such a change also has a
    // zero first word.
    ib(3, rec) = all_zero ? 4 : (in[4] == 0 ? 1 : 2);
    // The other kinds write nothing to RBOUND, so their seven doubles keep what the caller put
    // there.
    if (kind == 1) {
      rb(1, rec) = 0.0;
      for (int k = 1; k <= 5; ++k) rb(1 + k, rec) = real(k);
      rb(7, rec) = 0.0;
    }
    return true;
  }
  if (kind == -1) {
    const int second = IELFEM(in[4], in[5], in[6], KEYPAR, LINFEM, IASEDA, IASNC, MNPC, MPMNPC,
                              1, LUNPRI);
    // Group and first node are already in the record here. A false return can therefore leave a
    // half-filled record, and INICHG gives up instead of going on to the next one.
    if (second < 1) return false;
    ib(3, rec) = 3;
    ib(4, rec) = second;
    for (int k = 5; k <= 10; ++k) ib(k, rec) = 2;
    return true;
  }
  return false;
}

void winch_error(int unit, const std::string& second, int w) {
  unit_write(unit, "*** Winch run specification error ***");
  unit_write(unit, Line().A(second).I(w, 6).str());
}

}  // namespace

// ---------------------------------------------------------------------------
void INICHG(std::span<const std::int32_t> ILGCTL, std::span<const float> RLGCTL,
            std::span<const std::int32_t> IBVAR, std::span<const float> RBVAR, int NBVAR,
            std::span<std::int32_t> IBOUND, std::span<double> RBOUND,
            std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC, int LUNPRI,
            int& IERR) {
  IERR = 0;
  const auto fail = [&]() {
    IERR = -1;
    ERRRTN("INICHG", 7000, LUNPRI, IERR);
  };
  const f1view<std::int32_t> ib(IBOUND, 10);
  const f1view<double> rb(RBOUND, 7);
  // One record number indexes both tables, so the shorter one sets the limit: 50 integers and 28
  // doubles hold min(5, 4) = 4 changes.
  const int capacity = static_cast<int>(std::min(IBOUND.size() / 10, RBOUND.size() / 7));
  const int nlgdef = control_word(ILGCTL, 1);
  const int code = control_word(ILGCTL, 2) + 1;
  const int nlg = control_word(ILGCTL, 3);
  int rec = 0;
  for (int g = 1; g <= nlg; ++g) {
    if (load_group_boundary_flag(ILGCTL, g) == 0) continue;
    const LoadEntry e = load_group_entry(ILGCTL, g, code);
    if (!e.found) continue;
    const int reals = real_record(ILGCTL, g) + e.value_index;
    for (int r = 1; r <= e.count / kChangeInts; ++r) {
      const int w = e.first_value + kChangeInts * (r - 1);
      // rec is raised before the test, so it is the number of the record about to be written. The
      // second test covers all 11 integers because store_change reads them through a bare pointer:
      // with w = 5 the array needs at least 15 words.
      if (++rec > capacity || static_cast<std::size_t>(w - 1 + kChangeInts) > ILGCTL.size()) {
        return fail();
      }
      // Changes lie 11 reals apart although store_change reads at most the first five, so change 2
      // takes its reals from words reals + 12 to reals + 16.
      const int rbase = reals + kChangeReals * (r - 1);
      const auto real = [&](int k) { return static_cast<double>(real_word(RLGCTL, rbase + k)); };
      if (!store_change(&ILGCTL[static_cast<std::size_t>(w - 1)], real, g, rec, ib, rb, KEYPAR,
                        LINFEM, IASEDA, IASNC, MNPC, MPMNPC, LUNPRI)) {
        return fail();
      }
    }
  }
  // A count without its records would read past the variation data.
  if (NBVAR > 0 && (IBVAR.size() < static_cast<std::size_t>(kChangeInts * NBVAR) ||
                    RBVAR.size() < static_cast<std::size_t>(kVariationReals * NBVAR))) {
    unit_write(LUNPRI, Line().A(" *** INICHG: the data of the").I(NBVAR, 4)
                           .A(" boundary changes of the parameter variation are missing").str());
    return fail();
  }
  for (int r = 1; r <= NBVAR; ++r) {
    // rec runs on from the load groups, so the records of the variation follow theirs without a
    // gap.
    if (++rec > capacity) return fail();
    // Indexed without a range test, which relies on the size check above: real 1 of change 2 is
    // element 5 * 1 + 1 - 1 = 5.
    const auto real = [&](int k) {
      return static_cast<double>(RBVAR[static_cast<std::size_t>(kVariationReals * (r - 1) + k - 1)]);
    };
    if (!store_change(&IBVAR[static_cast<std::size_t>(kChangeInts * (r - 1))], real, nlgdef + 1,
                      rec, ib, rb, KEYPAR, LINFEM, IASEDA, IASNC, MNPC, MPMNPC, LUNPRI)) {
      return fail();
    }
  }
}

// ---------------------------------------------------------------------------
void RSWINCH(std::span<const std::int32_t> ILGCTL, std::span<const float> RLGCTL, int IGRP,
             int NWINCH, std::span<double> RWINCH, int LUNPRI, int& IERR) {
  IERR = 0;
  const f1view<double> rw(RWINCH, 66);
  // Done before the early returns, so that a call without a winch run does not keep an old value.
  for (int w = 1; w <= NWINCH; ++w) rw(34, w) = 0.0;
  if (IGRP < 1) return;
  const LoadEntry e = load_group_entry(ILGCTL, IGRP, kWinchRunCode);
  if (!e.found) return;
  const int reals = real_record(ILGCTL, IGRP) + e.value_index;
  for (int i = 1; i <= e.count; ++i) {
    // Integers and reals of the entry run in parallel: the i-th winch number belongs to the i-th
    // run length.
    const int w = control_word(ILGCTL, e.first_value + i - 1);
    const double L = real_word(RLGCTL, reals + i);
    // Winch number 0 names no record either.
    if (w < 1) {
      winch_error(LUNPRI, "    Illegal winch number to be run:  ", w);
      IERR = -1;
      ERRRTN("RSWINCH", 7010, LUNPRI, IERR);
      return;
    }
    if (w > NWINCH) {
      winch_error(LUNPRI, "    Illegal winch number to be run:  ", w);
      unit_write(LUNPRI, Line().A("    Number of winches is:            ").I(NWINCH, 6).str());
      IERR = -2;
      ERRRTN("RSWINCH", 7011, LUNPRI, IERR);
      return;
    }
    // A nonzero run length marks a winch as already set. Word 32 is not reset in this routine, so
    // it must be zero on entry, or the first run of that winch is rejected as a second one.
    if (rw(32, w) != 0.0) {
      winch_error(LUNPRI, "    Multiple winch run of winch no:  ", w);
      IERR = -3;
      ERRRTN("RSWINCH", 7020, LUNPRI, IERR);
      return;
    }
    rw(32, w) = L;
  }
  unit_write(LUNPRI, "");
  unit_write(LUNPRI, "Specified winch run");
  unit_write(LUNPRI, "-------------------");
  unit_write(LUNPRI, "");
  unit_write(LUNPRI, "Winch          Run length");
  unit_write(LUNPRI, " no               (L)");
  // Every winch is listed with its present word 32, including those the entry does not name.
  for (int w = 1; w <= NWINCH; ++w) {
    unit_write(LUNPRI, Line().I(w, 7).F(rw(32, w), 12, 5).str());
  }
}

}  // namespace tendra
