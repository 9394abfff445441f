#include "static_module/riser_topology.h"

#include <algorithm>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "static_module/node_topology.h"

namespace tendra {

namespace {

constexpr int kSA = 1, kSB = 2;

int at(std::span<const std::int32_t> a, long k) {
  return (k >= 1 && static_cast<std::size_t>(k) <= a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : 0;
}

void set(std::span<std::int32_t> a, long k, int v) {
  if (k >= 1 && static_cast<std::size_t>(k) <= a.size()) a[static_cast<std::size_t>(k - 1)] = v;
}

void put(int unit, const Line& line) { unit_write(unit, line.str()); }

std::string_view status_name(int code) {
  static constexpr std::string_view names[] = {"TSNFIX", "TSNPOS", "TSNFX2", "TSNBRA", "TSNFRE"};
  return code >= 1 && code <= 5 ? names[code - 1] : std::string_view("      ");
}

}  // namespace

void RISYDA(const RiserLines& in, std::span<std::int32_t, 5> COUNT,
            std::span<std::int32_t, 2> RESULT, std::span<std::int32_t> A97,
            std::span<std::int32_t> A98, std::span<std::int32_t> IARSN,
            std::span<std::int32_t> LINARS, std::span<std::int32_t> MARIGO, int unit, int& IERR) {
  IERR = 0;
  const bool standard_chain = in.IATYPS == kSA || in.IATYPS == kSB;
  const int offset = COUNT[0];
  int k = 0;
  int global = COUNT[0];
  int prev_main_end2 = 0;
  int branches = 0;
  int anchor = 0;
  int l = 0, e1 = 0, e2 = 0, st1 = 0, st2 = 0;

  const auto heading = [&](int label) {
    IERR = -1;
    ERRRTN("RISYDA", label, unit, IERR);
    unit_write_empty(unit, 2);
    put(unit, Line().X(7).A("***** GEOMETRY SHECK ERROR MESSAGE FROM ROUTINE RISYDA *****"));
    unit_write(unit, "");
  };
  const auto number_message = [&](int label) {
    heading(label);
    put(unit, Line().X(7).A("ILLEGAL SUPER NODE NUMBER "));
    unit_write(unit, "");
    put(unit, Line().X(7).A("LINE NUMBER                 : ").I(l, 6));
    put(unit, Line().X(7).A("TOTAL NUMBER OF SUPER NODES : ").I(in.NSNOD, 6));
    put(unit, Line().X(7).A("SUPER NODE NUMBER AT 1. END : ").I(e1, 6));
    put(unit, Line().X(7).A("SUPER NODE NUMBER AT 2. END : ").I(e2, 6));
  };
  const auto status_message = [&](int label, std::string_view extra = {}) {
    heading(label);
    put(unit, Line().X(7).A("ILLEGAL SUPER NODE STATUS CODE"));
    unit_write(unit, "");
    put(unit, Line().X(7).A("SUPER NODE NUMBER  : ").I(e1, 6).X(3).A("STATUS CODE : ").A(status_name(st1), 6));
    put(unit, Line().X(7).A("SUPER NODE NUMBER  : ").I(e2, 6).X(3).A("STATUS CODE : ").A(status_name(st2), 6));
    put(unit, Line().X(7).A("LINE NUMBER        : ").I(l, 6));
    if (!extra.empty()) put(unit, Line().X(7).A(extra));
  };
  const auto find = [&](int id) {
    if (in.NSNOD < 1) return 0;
    for (int p = 1; p <= in.NSNOD; ++p)
      if (at(in.SNID, p) == id) return p;
    return 0;
  };

  for (l = 1; l <= in.NLINES; ++l) {
    const int G = COUNT[2] + l;
    set(A98, l, at(in.LINTYP, l));
    e1 = at(in.END1, l);
    e2 = at(in.END2, l);
    for (const int end : {1, 2}) {
      const int id = end == 1 ? e1 : e2;
      const int pos = find(id);
      if (pos == 0) {
        heading(end == 1 ? 7000 : 7010);
        put(unit, Line().X(7).A("SPECIFIED SUPERNODE NOT DEFINED ON KAVRIN FILE"));
        unit_write(unit, "");
        put(unit, Line().X(7).A("SUPERNODE NUMBER : ").I(id, 6).X(3).A("LINE NUMBER : ").I(l, 6));
        return;
      }
      (end == 1 ? st1 : st2) = at(in.SNSTAT, pos);
    }
    if (e1 < 1 || e1 > in.NSNOD || e2 < 1 || e2 > in.NSNOD) return number_message(9200);

    if (!standard_chain) {
      set(LINARS, 2L * G - 1, e1);
      set(LINARS, 2L * G, e2);
      set(IARSN, e1, st1);
      set(IARSN, e2, st2);
      if (in.IATYPS != 5) set(MARIGO, l, 1);
      continue;
    }
    if (st2 != TSNFIX && st2 != TSNFRE) {
      ++k;
      ++global;
      set(MARIGO, l, 1);
      if (l == 1) {
        if (st1 != TSNFIX) return status_message(9340);
        if (e1 != 1) return number_message(9230);
        set(IARSN, global, TSNFIX);
        ++k;
        ++global;
      } else if (offset + e1 != prev_main_end2) {
        return number_message(9240);
      }
      if (l == in.NLINES && st2 != TSNPOS) return status_message(9350);
      if (e2 != k) return number_message(9250);
      set(LINARS, 2L * G - 1, offset + e1);
      set(LINARS, 2L * G, global);
      ++COUNT[1];
      set(IARSN, global, st2);
      prev_main_end2 = global;
    } else {
      ++branches;
      ++k;
      ++global;
      ++COUNT[4];
      if (l == 1 || l == in.NLINES)
        return status_message(9300, "BRANCH SPECIFIED FOR FIRST/LAST LINE");
      if (e2 != k || offset + e1 != prev_main_end2) return number_message(9210);
      set(LINARS, 2L * G - 1, prev_main_end2);
      set(LINARS, 2L * G, global);
      set(IARSN, global, st2);
      if (st2 == TSNFRE) {
        set(MARIGO, l, 2);
      } else {
        set(MARIGO, l, 3);
        if (in.IATYPS == kSA)
          return status_message(9310, "ADDITIONAL ANCHOR LINE SPECIFIED FOR SA-SYSTEM");
        if (l > 3 || branches > 2)
          return status_message(9320, "IMPOSSIBLE LOCATION OF ADDITIONAL ANCHOR LINE ");
        if (anchor != 0)
          return status_message(9330, "MORE THAN ONE ADDITIONAL ANCHOR LINE SPECIFIED");
        anchor = branches;
      }
    }
  }
  RESULT[0] = anchor;
  RESULT[1] = branches;
  set(A97, 1, COUNT[2] + 1);
  set(A97, 2, COUNT[2] + in.NLINES);
  COUNT[2] += in.NLINES;
  if (standard_chain) COUNT[0] = global;
}

void GEARSC(std::span<const std::int32_t> BOUND, int NSNOD, std::span<const std::int32_t> PAIRS,
            int NPAIR, std::span<std::int32_t> ISCODE, std::span<std::int32_t> IARSN, int unit,
            int& IERR) {
  IERR = 0;
  const auto master = [&](int i) { return at(PAIRS, 2L * i - 1); };
  const auto slave = [&](int i) { return at(PAIRS, 2L * i); };
  const auto fail = [&](int status, int label) {
    IERR = status;
    ERRRTN("GEARSC", label, unit, IERR);
    unit_write(unit, "");
  };
  const auto text = [&](std::string_view s) { put(unit, Line().X(5).A(s)); };
  for (int i = 1; i <= NPAIR; ++i) {
    if (master(i) == slave(i)) {
      fail(-1, 100);
      text("No nodes are allowed to be");
      text("their own masters/slaves !");
      return;
    }
    if (master(i) > NSNOD) {
      fail(-2, 100);
      put(unit, Line().X(5).A("Specified master node ").I(master(i), 4).A(" is not a supernode !"));
      return;
    }
    if (slave(i) > NSNOD) {
      fail(-3, 100);
      put(unit, Line().X(5).A("Specified slave node ").I(slave(i), 4).A(" is not a supernode !"));
      return;
    }
  }
  for (int i = 1; i <= NPAIR; ++i) {
    for (int j = 1; j <= NPAIR; ++j) {
      if (master(i) == slave(j)) {
        fail(-4, 200);
        text("No master is allowed to be");
        text("slave of another master !");
        return;
      }
      if (j != i && slave(i) == slave(j) && master(i) != master(j)) {
        fail(-6, 200);
        text("A slave node can have only one master !");
        return;
      }
    }
  }
  const std::size_t n = std::min<std::size_t>({6u * static_cast<std::size_t>(std::max(NSNOD, 0)),
                                               BOUND.size(), ISCODE.size()});
  std::copy_n(BOUND.begin(), n, ISCODE.begin());
  for (int i = 1; i <= NPAIR; ++i) {
    const int s = slave(i);
    if (s < 1) continue;
    if (at(IARSN, s) > 3) set(IARSN, s, TSNFX2);
    for (int w = 1; w <= 6; ++w) set(ISCODE, 6L * (s - 1) + w, 2);
  }
}

void GESNCO(std::span<const std::int32_t> IARSN, int NSNOD, std::span<std::int32_t> ISCODE,
            int& IERR) {
  IERR = 0;
  for (int j = 1; j <= NSNOD; ++j) {
    const int code = at(IARSN, j);
    const int value = code >= 1 && code <= 3 ? 1 : 0;
    for (int w = 1; w <= 6; ++w) set(ISCODE, 6L * (j - 1) + w, value);
  }
}

}  // namespace tendra
