// Test helper: one element's data for SYSMAT with room for every routine,
// a horizontal bar along global x by default, its formulations bound to
// stubs that count the calls.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "fem/system_matrices.h"

namespace tendra::test {

struct SysmatElement {
  using V = std::vector<double>;
  std::vector<std::int32_t> ifoctl = std::vector<std::int32_t>(60, 0), ident{1, 1, 0, 0, 1},
                            icomp = std::vector<std::int32_t>(30, 0), ipair{1, 1};
  std::vector<float> envf{8.0f, 1000.0f, 0, 0, 0, 8.0f}, hyd = std::vector<float>(30, 0.0f);
  V env = V(8, 0.0), cordat = V(4, 0.0), elrec = V(12, 0.0), coef = V(10, 0.0), cpar = V(38, 0.0);
  V x1{0, 0, 0}, x2{1, 0, 0}, zero = V(6, 0.0), vrel1 = V(3, 0.0), vrel2 = V(3, 0.0),
                              aw1 = V(3, 0.0), aw2 = V(3, 0.0), eye{1, 0, 0, 0, 1, 0, 0, 0, 1};
  V ek = V(144, 0.0), ef = V(12, 0.0), t = V(9, 0.0), xm = V(144, 0.0), fi = V(12, 0.0),
    ce = V(144, 0.0), cs = V(144, 0.0), fd = V(12, 0.0), v3 = V(12, 0.0), v2 = V(12, 0.0),
    emom = V(6, 0.0);
  std::vector<float> conrec = std::vector<float>(21, 0.0f);
  ElementSubmergence own;
  // Whether SYSMAT is handed the element's own last state and its end
  // eccentricities (zero).
  bool bind_own = true, eccentricities = true;
  int calls = 0;
  std::function<void(V&)> stiffness = [](V&) {};
  FormationContext ctx;

  SysmatElement() {
    icomp[12] = kCrs1;
    elrec[0] = 1.0;
    elrec[11] = 1.0;
    ifoctl[kFoCopyTransform - 1] = 1;
    std::copy(eye.begin(), eye.end(), elrec.begin() + 1);
  }
  void set_transform(const V& T) { std::copy(T.begin(), T.end(), elrec.begin() + 1); }
  // SYSMAT on this element, its reports on `unit`; IERR.
  int run(int unit = 0) {
    SysmatInput in;
    in.IFOCTL = ifoctl, in.IDENT = ident, in.ICOMP = icomp, in.ENV = env, in.ENVF = envf;
    in.HYD = hyd, in.CORDAT = cordat, in.ELREC = elrec, in.CONREC = conrec;
    in.X1 = x1, in.X2 = x2, in.V1 = zero, in.V2 = zero, in.A1 = zero, in.A2 = zero;
    in.VREL1 = vrel1, in.VREL2 = vrel2, in.AW1 = aw1, in.AW2 = aw2, in.X1REF = x1, in.X2REF = x2;
    in.R1 = eye, in.R2 = eye;
    if (eccentricities) in.ECC1 = zero, in.ECC2 = zero;
    in.IPAIR = ipair, in.COEF = coef, in.CPAR = cpar;
    in.own = bind_own ? &own : nullptr;
    auto formed = [this](int& ierr) {
      ++calls;
      stiffness(ek);
      ierr = 0;
    };
    in.formulations = {formed, [formed](std::span<const double>, int& e) { formed(e); },
                       formed, formed,
                       formed, formed};
    const ElementOutputs out{ek, ef, t, xm, fi, ce, cs, fd, v3, v2};
    int ierr = 5;
    SYSMAT(in, ctx, out, emom, unit, ierr);
    return ierr;
  }
};

}  // namespace tendra::test
