/*
 * Turns load entries given by line, segment and node or element into table rows that name one
 * position in one element vector, then evaluates those rows in time and assembles them. ININLO
 * does the searching and checking once, so ADDNLO only has to compute a magnitude, place it in an
 * element vector, rotate it if it is local and add it to the system vector. The two share ILOAD
 * and RLOAD, including the closing row, where ININLO leaves the count of file-driven components
 * that ADDNLO reads first. ADDNLO therefore needs tables from an ININLO call that ended with IERR
 * 0.
 */
#include "fem/nodal_loads.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/element_expansion.h"
#include "fem/kernels/line_tools.h"
#include "fem/linear_step_loads.h"
#include "linalg/assembly.h"

namespace tendra {

namespace {

// Words of a component (numbered from 1).
constexpr int kSystem = 1, kFunction = 2, kDof1 = 3, kLocalDof = 6, kElement = 7, kPosition = 8;

// Components and words both count from 1: word 7 of component 2 is t[8 + 6]. Component N + 1
// reaches the closing row, so the tables need room for one row more than the components.
inline std::int32_t& word(std::span<std::int32_t> t, int c, int w) {
  return t[kLoadComponentWords * static_cast<std::size_t>(c - 1) + (w - 1)];
}
inline float& value(std::span<float> t, int c, int v) {
  return t[kLoadComponentValues * static_cast<std::size_t>(c - 1) + (v - 1)];
}

// True for an element of a bar segment (3 dofs per node).
bool bar_element(int e, std::span<const std::int32_t> IASNC, std::span<const std::int32_t> IASEDA,
                 int NIDATS) {
  // A connector has a negative segment number; the test on seg must come first, or the table would
  // be indexed below its start. Connectors thus count as 12-dof elements here.
  const int seg = IASNC[e - 1];
  return seg > 0 && IASEDA[static_cast<std::size_t>(seg - 1) * NIDATS] == 1;
}

// The never-ending switch-off time of a static component, 10**IP(13).
float static_switch_off() { return static_cast<float>(std::pow(10.0, INSPAR(13))); }

// The values index the text tables of write_fault, so their order must match the order of the
// strings there.
enum class LoadFault { kNode, kElement, kDof };

void write_fault(LoadFault f, std::string_view prefix, int comp, int line, int seg, int loc,
                 int dof, int unit) {
  static constexpr const char* kFirst[3] = {" NODAL POINT LOAD IN GLOAL SYSTEM HAS BEEN ",
                                            " NODAL POINT LOAD IN LOCAL SYSTEM HAS BEEN ",
                                            " NODAL POINT LOAD HAS BEEN SPECIFIED FOR "};
  static constexpr const char* kSecond[3] = {
      "SPECIFIED FOR AN ILLEGAL NODE", "SPECIFIED FOR AN ILLEGAL ELEMENT",
      "A DEGREE OF FREEDOM THAT DOES NOT ENTER THE EQUATION SYSTEN"};
  static constexpr const char* kLabel[3] = {"Node number within segment:",
                                            "Element no within segment :",
                                            "Node/el. no within segment:"};
  const int k = static_cast<int>(f);
  unit_write(unit, "");
  unit_write(unit, "*** ERROR ***");
  unit_write(unit, "");
  unit_write(unit, Line().A(prefix).A(kFirst[k]).str());
  unit_write(unit, kSecond[k]);
  unit_write(unit, "");
  unit_write(unit, Line().A("Load component number . . :").I(comp, 6).str());
  unit_write(unit, Line().A("Line number . . . . . . . :").I(line, 6).str());
  unit_write(unit, Line().A("Segment number within line:").I(seg, 6).str());
  unit_write(unit, Line().A(kLabel[k]).I(loc, 6).str());
  unit_write(unit, Line().A("Degree of freedom . . . . :").I(dof, 6).str());
}

}  // namespace

void ININLO(int MODE, int NSTAT, int NNEW, int NKC, double SCALSF, int IFILE,
            std::span<const std::int32_t> ISPEC, std::span<const float> RSPEC,
            std::span<const std::int32_t> IKC, std::span<const float> RKC,
            std::span<const std::int32_t> ISTSPEC, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> /*MEQN*/, std::span<const std::int32_t> IASEDA,
            int NIDATS, std::span<const std::int32_t> IASNC, std::span<const std::int32_t> ICTRL,
            std::span<const std::int32_t> LINFEM, std::span<std::int32_t> ILOAD,
            std::span<float> RLOAD, int unit, int& IERR) {
  IERR = 0;
  const int ntotal = NSTAT + NNEW + NKC;
  // Clears the new rows and the closing row but keeps components 1 to NSTAT from an earlier call.
  // The zeros matter later: the constant loads built below never set their switch-on time and rely
  // on it being 0.
  for (int c = NSTAT + 1; c <= ntotal + 1; ++c) {
    for (int w = 1; w <= kLoadComponentWords; ++w) word(ILOAD, c, w) = 0;
    for (int v = 1; v <= kLoadComponentValues; ++v) value(RLOAD, c, v) = 0.0f;
  }
  const std::string_view prefix = MODE == 0 ? "STATIC " : "DYNAMIC";

  if (MODE != 0 && NSTAT > 0 && SCALSF != 1.0) {
    for (int c = 1; c <= NSTAT; ++c) {
      // Only a constant load is scaled, through P1; another time function gets a warning and keeps
      // its values.
      if (word(ILOAD, c, kFunction) == 1) {
        value(RLOAD, c, 3) = static_cast<float>(value(RLOAD, c, 3) * SCALSF);
        continue;
      }
      unit_write(unit, "*** WARNING from routine ININLO ***");
      unit_write(unit, Line().A("    Static load nr    :").I(c, 6).str());
      unit_write(unit, Line().A("    Internal load type:").I(word(ILOAD, c, kFunction), 6).str());
      unit_write(unit, "    Cannot be scaled");
      unit_write(unit, Line().A("    Scaling factor    :").PE(SCALSF, 13, 5).str());
    }
    unit_write(unit, "Additional, static load components after scaling with");
    unit_write(unit, Line().A("SCALSF = ").PE(SCALSF, 13, 5).str());
    unit_write(unit, " Load       FEM             Local     Magnitude of");
    unit_write(unit, " comp.      element         dof       load component");
    unit_write(unit, " -----      -------         -----     --------------");
    for (int c = 1; c <= NSTAT; ++c) {
      unit_write(unit, Line()
                           .I(c, 6)
                           .I(word(ILOAD, c, kElement), 13)
                           .I(word(ILOAD, c, kPosition), 14)
                           .PE(value(RLOAD, c, 3), 19, 5)
                           .X(3)
                           .A(word(ILOAD, c, kSystem) == 0 ? "GLOBAL" : "LOCAL")
                           .str());
    }
  }

  // Lines of a kill-and-choke entry: first and last node of line l.
  const auto first_node = [&](int l) {
    // LINFEM holds the first and last element of a line, and MPMNPC the 1-based start of an
    // element's nodes in MNPC. The second node lies one further on, so last_node below drops the
    // final -1.
    return MNPC[MPMNPC[LINFEM[2 * static_cast<std::size_t>(l - 1)] - 1] - 1];
  };
  const auto last_node = [&](int l) {
    return MNPC[MPMNPC[LINFEM[2 * static_cast<std::size_t>(l - 1) + 1] - 1]];
  };
  for (int k = 1; k <= NKC; ++k) {
    const std::int32_t* e = &IKC[kKillChokeWords * static_cast<std::size_t>(k - 1)];
    // Each pair of consecutive lines must share an end node, in whichever direction the lines run.
    // A break stops the routine before any new component is built.
    for (int p = 1; p < e[0]; ++p) {
      const int a = e[p], b = e[p + 1];
      const bool adjacent = first_node(a) == first_node(b) || first_node(a) == last_node(b) ||
                            last_node(a) == first_node(b) || last_node(a) == last_node(b);
      if (adjacent) continue;
      unit_write(unit, "*** ERROR in kill and choke line specification:");
      unit_write(unit, Line().A("Kill and choke line number:").I(k, 6).str());
      unit_write(unit, "Riser lines are not adjacent");
      unit_write(unit, Line().A("Line number:").I(a, 6).str());
      unit_write(unit, Line().A("Line number:").I(b, 6).str());
      IERR = -2;
      ERRRTN("ININLO", 7100, unit, IERR);
      return;
    }
  }

  // Element numbers for IELFEM: the list entry of element e is e itself.
  const int nel = static_cast<int>(IASNC.size());
  std::vector<std::int32_t> identity(nel);
  for (int e = 0; e < nel; ++e) identity[e] = e + 1;

  int nfile = 0, nfault = 0;
  const float off = static_switch_off();
  for (int i = 1; i <= NNEW + NKC; ++i) {
    const int c = NSTAT + i;
    int line = 0, seg = 0, loc = 0, dof = 0, sys = 0, func = 1;
    double sign = 1.0, magnitude = 0.0;
    const bool kill_choke = i > NNEW;
    const float* r = nullptr;
    if (!kill_choke) {
      const std::int32_t* s =
          MODE == 0 ? &ISTSPEC[kLoadSpecWords * static_cast<std::size_t>(i - 1)]
                    : &ISPEC[kLoadSpecWords * static_cast<std::size_t>(i - 1)];
      line = s[0], seg = s[1], loc = s[2], dof = s[3], sys = s[4];
      // A nonzero IFILE makes all new dynamic entries file-driven, whatever time function they
      // carry. Static entries are always constant.
      func = MODE == 0 ? 1 : (IFILE != 0 ? 0 : s[5]);
      r = &RSPEC[kLoadSpecValues * static_cast<std::size_t>(i - 1)];
      magnitude = r[2];
    }
    if (kill_choke) {
      const int k = i - NNEW;
      const std::int32_t* e = &IKC[kKillChokeWords * static_cast<std::size_t>(k - 1)];
      const int p = e[0], lp = e[p];
      magnitude = RKC[kKillChokeValues * static_cast<std::size_t>(k - 1) + 3];
      sys = 1;
      const int f = LINFEM[2 * static_cast<std::size_t>(lp - 1)];
      const int l = LINFEM[2 * static_cast<std::size_t>(lp - 1) + 1];
      // The load goes on the free end of the last line in the chain. If that line starts at a node
      // of the line before it, its free end is end 2; otherwise it is end 1. A single line has no
      // neighbour to compare with and takes end 2.
      const bool at_end2 = p == 1 || first_node(lp) == first_node(e[p - 1]) ||
                           first_node(lp) == last_node(e[p - 1]);
      // A connector at the free end is passed over for its neighbour inside the line: with
      // elements 11 to 20 and 20 a connector, the load goes on end 2 of element 19.
      const int el = at_end2 ? (IASNC[l - 1] < 0 ? l - 1 : l) : (IASNC[f - 1] < 0 ? f + 1 : f);
      // The force acts along local dof 1, so its sign is reversed at end 1 to give opposite
      // directions at the two ends.
      sign = at_end2 ? 1.0 : -1.0;
      const int d = 1;
      const int n = MNPC[MPMNPC[el - 1] - 1 + (at_end2 ? 1 : 0)];
      word(ILOAD, c, kSystem) = 1;
      word(ILOAD, c, kFunction) = 1;
      for (int j = 0; j < 3; ++j) word(ILOAD, c, kDof1 + j) = MADOF[n - 1] + j;
      word(ILOAD, c, kLocalDof) = d;
      word(ILOAD, c, kElement) = el;
      const bool bar = bar_element(el, IASNC, IASEDA, NIDATS);
      // Second-end values start after 3 entries in a bar and 6 in a beam, so dof 1 at end 2
      // becomes position 4 or 7.
      word(ILOAD, c, kPosition) = at_end2 ? (bar ? d + 3 : d + 6) : d;
      value(RLOAD, c, 2) = off;
      value(RLOAD, c, 3) = static_cast<float>(sign * magnitude);
      continue;
    }
    if (func == 0) ++nfile;

    if (sys == 0) {
      const int node = IELFEM(line, seg, loc, ICTRL, LINFEM, IASEDA, IASNC, MNPC, MPMNPC, 1, unit);
      if (node <= 0) {
        write_fault(LoadFault::kNode, prefix, c, line, seg, loc, dof, unit);
        ++nfault;
        continue;
      }
      // MADOF holds the first dof number of each node, so the difference to the next entry is the
      // node's dof count and bounds the dof accepted here.
      const int ndof = MADOF[node] - MADOF[node - 1];
      if (dof < 1 || dof > ndof) {
        write_fault(LoadFault::kDof, prefix, c, line, seg, loc, dof, unit);
        ++nfault;
        continue;
      }
      const int first = IELFEM(line, seg, 1, ICTRL, LINFEM, IASEDA, IASNC, identity, identity, 0,
                               unit);
      // Node n > 1 of a segment is end 2 of its element n - 1. With first element 10, node 4
      // belongs to element 12, and dof 2 there gets position 8 in a beam. Node 1 has no element
      // before it and uses end 1 of the first.
      const int el = loc <= 1 ? first : first + loc - 2;
      const bool bar = bar_element(el, IASNC, IASEDA, NIDATS);
      word(ILOAD, c, kSystem) = 0;
      word(ILOAD, c, kDof1) = MADOF[node - 1] + dof - 1;
      word(ILOAD, c, kElement) = el;
      word(ILOAD, c, kPosition) = loc <= 1 ? dof : (bar ? dof + 3 : dof + 6);
    } else {
      const int el = IELFEM(line, seg, loc, ICTRL, LINFEM, IASEDA, IASNC, identity, identity, 0,
                            unit);
      if (el <= 0) {
        write_fault(LoadFault::kElement, prefix, c, line, seg, loc, dof, unit);
        ++nfault;
        continue;
      }
      const bool bar = bar_element(el, IASNC, IASEDA, NIDATS);
      // Local dofs 7 to 12 are dofs 1 to 6 of end 2. In a bar, dof 8 becomes d = 2 at end 2 and
      // position 5; dofs 4 to 6 and 10 to 12 are refused there, as a bar has no rotations.
      const int end = dof <= 6 ? 1 : 2;
      const int d = end == 1 ? dof : dof - 6;
      if (dof < 1 || dof > 12 || (bar && d > 3)) {
        write_fault(LoadFault::kDof, prefix, c, line, seg, loc, dof, unit);
        ++nfault;
        continue;
      }
      const int node = MNPC[MPMNPC[el - 1] - 1 + (end - 1)];
      // A local direction generally has parts along three global axes, so the whole triple is
      // recorded: translations for d up to 3, rotations above that.
      const int base = MADOF[node - 1] + (d <= 3 ? 0 : 3);
      word(ILOAD, c, kSystem) = 1;
      for (int j = 0; j < 3; ++j) word(ILOAD, c, kDof1 + j) = base + j;
      word(ILOAD, c, kLocalDof) = d;
      word(ILOAD, c, kElement) = el;
      word(ILOAD, c, kPosition) = bar ? (end == 1 ? d : d + 3) : dof;
    }
    word(ILOAD, c, kFunction) = func;
    if (MODE == 0) {
      value(RLOAD, c, 2) = off;
      value(RLOAD, c, 3) = static_cast<float>(sign * magnitude);
    } else if (func != 0) {
      // The dynamic input has already turned the period into the angular
      // frequency and the phase into radians.
      for (int v = 1; v <= kLoadComponentValues; ++v) value(RLOAD, c, v) = r[v - 1];
    }
  }
  // Faults are counted and the loop goes on, so one run reports them together; the error is raised
  // only here. A file-driven entry is counted before its checks, so the count is of use only when
  // IERR is 0.
  word(ILOAD, ntotal + 1, 1) = nfile;
  if (nfault > 0) {
    IERR = -1;
    ERRRTN("ININLO", 7000, unit, IERR);
  }
}

void ADDNLO(std::span<std::int32_t> ILOAD, std::span<float> RLOAD, int N,
            std::span<const std::int32_t> MEQN, int IWIN, double T, int IFSW,
            std::span<const double> TRANS, std::span<const std::int32_t> ICTRL,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MCEQ, std::span<const double> COEF,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> IASNC, int NIDATS, std::span<double> B, int unit,
            int& IERR) {
  IERR = 0;
  const auto fail = [&]() {
    IERR = -1;
    ERRRTN("ADDNLO", 7000, unit, IERR);
  };
  const int nfile = word(ILOAD, N + 1, 1);
  // The file values are kept in the component table, so a call with IFSW nonzero reuses those of
  // the last refresh, for example in further iterations at the same time.
  if (nfile > 0 && IFSW == 0) {
    DFOFIL(T, nfile, ILOAD, RLOAD, N, unit, IERR);
    if (IERR != 0) return fail();
  }
  const bool rotations = ICTRL[7 - 1] != 3;
  std::array<double, 12> ev;
  std::array<double, 144> em;
  std::array<std::int32_t, 12> eq;
  for (int c = 1; c <= N; ++c) {
    const int func = word(ILOAD, c, kFunction);
    double f = 0.0;
    if (func == 0) {
      f = value(RLOAD, c, 5);
    } else {
      const double on = value(RLOAD, c, 1), off = value(RLOAD, c, 2);
      // The window includes TIMEON and excludes TIMOFF, so a load ending at 50 and one starting at
      // 50 do not overlap. File-driven components skip this test.
      if (IWIN >= 1 && (T < on || T >= off)) continue;
      const double p1 = value(RLOAD, c, 3);
      if (func == 1) f = p1;
      // Time counts from switch-on: P1 = 1000, omega 0.5, TIMEON 10 and phase 0 give 1000
      // sin(1.0), about 841, at T = 12.
      if (func == 2) f = p1 * std::sin(value(RLOAD, c, 4) * (T - on) + value(RLOAD, c, 5));
      // P1 is a rate here: 50 with TIMEON 10 gives 100 at T = 12.
      if (func == 3) f = p1 * (T - on);
    }
    const int el = word(ILOAD, c, kElement);
    const bool bar = bar_element(el, IASNC, IASEDA, NIDATS);
    int nd = bar ? 6 : 12;
    ev.fill(0.0);
    ev[word(ILOAD, c, kPosition) - 1] = f;
    if (word(ILOAD, c, kSystem) == 1) {
      // Nine values per element. A local load is turned with the matrix passed in this call, so
      // its global direction follows TRANS; a global load skips the rotation.
      const std::span<const double> t = TRANS.subspan(9 * static_cast<std::size_t>(el - 1), 9);
      if (bar) {
        TTVEC6(ev, t);
      } else {
        TTVC12(ev, t);
      }
    }
    const int p = MPMNPC[el - 1];
    const int n1 = MNPC[p - 1], n2 = MNPC[p];
    const int d1 = MADOF[n1] - MADOF[n1 - 1], d2 = MADOF[n2] - MADOF[n2 - 1];
    // A bar node shared with a beam can carry 6 dofs. The 6-entry vector is then widened to the
    // nodes' real layout, for example 3 + 6 = 9, so that it matches the dof numbering used in
    // assembly. This must follow the rotation, which works on the plain bar layout.
    if (bar && rotations && d1 + d2 > 6) {
      nd = d1 + d2;
      ELEXPA(2, 0, d1, d2, nd, em, ev, unit, IERR);
      if (IERR != 0) return fail();
    }
    // Adds to B without clearing it, so other loads already there are kept. After a failure B
    // still holds the components added before it.
    ADDEV7(ev, COEF, MPAR, MADOF, MEQN, MPMNPC, MNPC, MPMCEQ, MCEQ, el, nd, unit, B, eq, IERR);
    if (IERR != 0) return fail();
  }
}

}  // namespace tendra
