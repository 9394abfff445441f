// What the static and the dynamic force summation share while they sum one
// body: the system and body records, the body's force block, the reporter's
// name and label, and the filing of a contribution under its force
// component (added to its vector, stored for the body, printed at print
// level 1 and above).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "bodies/forces/component_store.h"
#include "bodies/forces/coupling_dispatch.h"
#include "bodies/forces/force_components.h"
#include "bodies/forces/specified_external_forces.h"
#include "bodies/forces/static_force_sum.h"
#include "bodies/hla_error_print.h"
#include "database/dms_messages.h"

namespace tendra {

struct ForceSumState {
  std::string_view NAME;  // the summation reported under
  StaticSystem& sys;
  StaticBody& b;
  std::span<double> FRCBLK;
  int IBDY;
  int LUNIT;
  int& IERR;
  int level = 0;  // print level of the body
  int label = 0;  // label of the step under way

  static std::size_t word_index(long long k) { return static_cast<std::size_t>(k - 1); }

  // Word k of the body-system control array; 0 outside it.
  int ctl(int k) const {
    return k >= 1 && k <= static_cast<int>(sys.KCTRL.size()) ? sys.KCTRL[word_index(k)] : 0;
  }
  // IRBDY word k of the body; 0 outside it.
  int word(int k) const {
    return k >= 1 && k <= static_cast<int>(b.IRBDY.size()) ? b.IRBDY[word_index(k)] : 0;
  }
  // True on a negative status, reported under NAME at the current label.
  bool failed(int st) {
    if (st >= 0) return false;
    IERR = -1;
    ERRWAR(NAME, label, LUNIT, IERR);
    return true;
  }
  std::span<float> component(int body, int number) {
    const std::size_t o = fcomp_offset(body, number, sys.NFCOMP);
    if (o + 6 > sys.FCOMP.size()) return {};
    return sys.FCOMP.subspan(o, 6);
  }
  void print(std::string_view name, std::span<const float> F, int n = 6) {
    if (level < 1) return;
    int st = 0;
    PRIRAR(name, n, F.first(static_cast<std::size_t>(n)), LUNIT, st);
  }
  void heading(std::string_view text) {
    if (level >= 1) PRINT_HLA_ERROR(text, static_cast<int>(text.size()), LUNIT);
  }
  void to_vector(int vector, std::span<const float> F, int n = 6) {
    for (int k = 0; k < n; ++k)
      FRCBLK[static_cast<std::size_t>(6 * (vector - 1) + k)] +=
          static_cast<double>(F[static_cast<std::size_t>(k)]);
  }
  // A contribution: added to its vector, stored as its component, printed
  // under LABEL_TEXT.
  void contribute(int number, std::span<const float> F, std::string_view label_text, int n = 6) {
    to_vector(force_component_entry(number).vector, F, n);
    const std::span<float> cmp = component(IBDY, number);
    if (!cmp.empty()) std::copy_n(F.begin(), n, cmp.begin());
    print(label_text, F, n);
  }
  void contribute(int number, std::span<const float> F, int n = 6) {
    contribute(number, F, force_component_entry(number).label, n);
  }
  // Coupling element ELEMENT of body BODY through the dispatcher at the
  // iteration ITER and time TIME of path MODULE (2 static, 3 dynamic), its
  // element result in CPLFOR and the element's identifier in IDENT1; false
  // (reported) on a failed element.
  bool coupling(int ITER, float TIME, int BODY, int ELEMENT, int OPTION, int MODULE, int EXP1,
                int EXP2, std::array<float, 12>& CPLFOR, std::string& IDENT1) {
    const std::array<float, 2> gravrho = {sys.GRAV, sys.RHOW};
    IDENT1.assign(8, ' ');
    std::string id2(8, ' ');
    int st = 0;
    FOCPL(sys.IWA, sys.RWA, sys.DWA, sys.IPDMS, ITER, BODY, ELEMENT, sys.STATE, sys.VELLOC, sys.ACC,
          sys.KCPL, sys.RCPL, sys.VELLOC, sys.KJNT, sys.RJNT, sys.KCTRL, sys.KPNT, sys.RPNT,
          sys.NIRBDY, sys.IRBDY, sys.GAMMA, TIME, sys.CPLWRK, CPLFOR, sys.NFCOMP, sys.NBDY,
          sys.FCOMP, IDENT1, id2, OPTION, gravrho, 0.0F, MODULE, EXP1, EXP2, sys.RANGES, LUNIT, st);
    return !failed(st);
  }
  // External force K (from 1) of the body through FOEXT in path MODULE (2
  // static, 3 dynamic) at the sub-step (DT, DTSUB, IT, KSUB, ISTEP) over
  // the component STORE; its force in F, its stored values in O; false
  // (reported) on a failure.
  bool external_force(int K, float DT, float DTSUB, int IT, int KSUB, int ISTEP,
                      const ComponentStore& STORE, int MODULE, int EXP1, int EXP2,
                      std::span<float> F, std::span<float> O) {
    const ItemRecords& e = b.EXT[static_cast<std::size_t>(K - 1)];
    const auto w = [&](int j) {
      return j <= static_cast<int>(e.I.size()) ? e.I[word_index(j)] : 0;
    };
    const f1view<float> rwa(sys.RWA);
    const f1view<double> dwa(sys.DWA);
    int st = 0;
    FOEXT(sys.IWA, rwa, dwa, sys.IPDMS, sys.KCTRL, e.I, e.R, b.EXTSLICE, K, w(1), w(2), w(3), w(7),
          w(8), w(9), w(10), sys.NIKBDY, sys.IKBDY, IBDY, DT, DTSUB, IT, KSUB, ISTEP, STORE.nsto,
          STORE.directory, STORE.ids, STORE.ncodes, STORE.values, MODULE, EXP1, EXP2, b.STATE,
          b.GAMMA, b.VELLOC, sys.RANGES, F, O, LUNIT, st);
    return !failed(st);
  }
};

}  // namespace tendra
