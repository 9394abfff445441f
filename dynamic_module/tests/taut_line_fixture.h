// A taut line of bars in a work array as the nonlinear time-domain driver
// hands it to the equilibrium iteration of a time step (NONDY1): n bars of
// length L along X, 50 below the surface with weight equal to buoyancy,
// tension T and mass m per length; node 1 fixed, the top node's y
// prescribed, its x and z fixed. COOREF holds the stress-free positions and
// DYNDIS the static stretch, as the static analysis leaves them; DISREF
// holds that analysis' reference (zero). The step control record holds the
// words of an undamped run with true Newton iterations.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "dynamic_module/drivers/step_iteration.h"
#include "linalg/equation_numbering.h"

namespace tendra::test {

struct TautLineData {
  int elements = 10;
  double length = 10.0, EA = 1.0e5, tension = 1000.0, mass = 2.0, dt = 0.05;
};

class TautLine {
 public:
  static constexpr double kG = 9.81;
  using V = std::vector<double>;
  using I = std::vector<std::int32_t>;

  explicit TautLine(const TautLineData& d)
      : n(d.elements),
        data(d),
        h(d.length / d.elements),
        h0(h / (1.0 + d.tension / d.EA)),
        wa(words(d.elements)) {
    int ierr = 0;
    DMSOPN(wa.words(), wa.size(), 400, 0, 0, ierr);
    ok = ierr == 0;
    build();
    set_newmark(d.dt);
    ctl[0] = 2, ctl[3] = ctl[4] = 1, ctl[9] = -1, ctl[13] = 1;
    ctl[17] = 1;  // true Newton
  }

  // A copy of the whole model in a work array of its own.
  TautLine(const TautLine& o)
      : n(o.n), data(o.data), h(o.h), h0(o.h0), wa(o.wa.size()), ok(o.ok), top_dof(o.top_dof),
        cst(o.cst), ctl(o.ctl), vvelst(o.vvelst), vvelen(o.vvelen), vaccst(o.vaccst),
        vaccen(o.vaccen), cvpvel(o.cvpvel), cvpacc(o.cvpacc), pvinc(o.pvinc), painc(o.painc),
        pvend(o.pvend), paend(o.paend), pvnext(o.pvnext), panext(o.panext) {
    std::copy(o.wa.words().begin(), o.wa.words().end(), wa.words().begin());
  }

  std::span<double> dbl(int number) { return ArrayViews(wa.words()).dbls(number); }
  std::span<std::int32_t> ints(int number) { return ArrayViews(wa.words()).ints(number); }

  // Transverse displacement of node i (from 1).
  double y(int i) { return dbl(147)[3 * static_cast<std::size_t>(i - 1) + 1]; }

  // The prescribed motion of the top for the step: the displacement
  // increment from the previous step and the end velocity and acceleration.
  void move_top(double dy, double v, double a) {
    dbl(22)[0] = dy;
    cvpvel[top_dof - 1] = v, cvpacc[top_dof - 1] = a;
  }

  struct Result {
    int ierr = 0, iter = 0, neqerr = 0;
    float norm = 0.0F;
  };
  // One step: K and the iteration limit M as the time loop sets them.
  Result step(int istep, double t, int K, int M, float accuracy, int unit) {
    ctl[2] = ctl[10] = ctl[39] = K;
    ctl[25] = M;
    Result r;
    const auto keypar = ints(15), mpar = ints(16);
    const auto rkey = ArrayViews(wa.words()).reals(60);
    NONDY1(wa.words(), ctl, {}, keypar, mpar, rkey, cst, vvelst, vvelen, vaccst, vaccen, cvpvel,
           cvpacc, pvinc, painc, pvend, paend, pvnext, panext, accuracy, t, istep, r.neqerr,
           r.iter, r.norm, 0, 0, 0, unit, r.ierr);
    return r;
  }

  int n;
  TautLineData data;
  double h, h0;
  WorkArray wa;
  bool ok = true;  // every array was defined
  int top_dof = 0;
  // Newmark constants (average acceleration: beta 1/4, gamma 1/2).
  V cst = V(50, 0.0);
  I ctl = I(60, 0);
  V vvelst, vvelen, vaccst, vaccen, cvpvel, cvpacc, pvinc, painc, pvend, paend, pvnext, panext;

 private:
  static int words(int elements) { return 20'000 + 1'000 * elements; }

  template <class T>
  std::span<T> define(int number, std::size_t count, int nwpe) {
    int adr = 0, ierr = 0;
    DEFAL1(wa.words(), number, static_cast<int>(count), nwpe, adr, 0, ierr);
    ok = ok && ierr == 0;
    const ArrayViews v(wa.words());
    if constexpr (std::is_same_v<T, double>) {
      return v.dbls(number);
    } else if constexpr (std::is_same_v<T, float>) {
      return v.reals(number);
    } else {
      return v.ints(number);
    }
  }
  void put_ints(int number, const I& values) {
    auto s = define<std::int32_t>(number, values.size(), 1);
    std::copy(values.begin(), values.begin() + std::min(values.size(), s.size()), s.begin());
  }
  void put_doubles(int number, const V& values) {
    auto s = define<double>(number, values.size(), 2);
    std::copy(values.begin(), values.begin() + std::min(values.size(), s.size()), s.begin());
  }
  void put_zeros(int number, std::size_t count) { put_doubles(number, V(count, 0.0)); }

  void build() {
    const int nnod = n + 1, ndof = 3 * nnod;
    I madof, mnpc, mpmnpc = {1}, msc(ndof, 1);
    for (int i = 0; i <= nnod; ++i) madof.push_back(3 * i + 1);
    for (int e = 1; e <= n; ++e) mnpc.insert(mnpc.end(), {e, e + 1}), mpmnpc.push_back(2 * e + 1);
    for (int d : {1, 2, 3, ndof - 2, ndof - 1, ndof}) msc[d - 1] = 0;
    top_dof = ndof - 1;
    const I mpmceq = {1, 2}, mceq = {top_dof};
    I mpar(50, 0), meqn(ndof, 0), msky(ndof, 0), work(200, 0);
    mpar[0] = nnod, mpar[1] = n, mpar[2] = ndof, mpar[6] = 1;
    int ierr = 0;
    PRASS(madof, mpmnpc, mnpc, msc, mpmceq, mceq, -1, mpar, work, meqn, msky, ierr);
    ok = ok && ierr == 0 && meqn[top_dof - 1] == -1;
    const int neq = mpar[10];
    I keypar(120, 0);
    keypar[0] = 1, keypar[1] = 25, keypar[2] = 40, keypar[5] = 13, keypar[6] = 3;
    keypar[11] = 20, keypar[14] = 1, keypar[45] = 1, keypar[68] = n, keypar[74] = 1;
    put_ints(15, keypar);
    put_ints(16, mpar);
    put_ints(17, mnpc), put_ints(18, mpmnpc), put_ints(20, madof), put_ints(21, mceq);
    put_doubles(22, {0.0});
    put_ints(23, mpmceq), put_ints(24, meqn), put_ints(25, msky);
    I iaseda(25, 0);
    iaseda[0] = 1, iaseda[1] = 1, iaseda[2] = n, iaseda[3] = 1, iaseda[12] = 1;
    put_ints(26, iaseda);
    auto raseda = define<float>(27, 40, 1);
    std::fill(raseda.begin(), raseda.end(), 0.0f);
    raseda[21] = raseda[22] = static_cast<float>(data.mass * kG);
    put_ints(29, {1, 2});
    V eldat(13 * static_cast<std::size_t>(n), 0.0);
    for (int e = 0; e < n; ++e) {
      eldat[13 * e] = eldat[13 * e + 11] = h0;
      eldat[13 * e + 1] = eldat[13 * e + 5] = eldat[13 * e + 9] = 1.0;
    }
    put_doubles(30, eldat);
    put_ints(31, I(n, 1));
    put_zeros(43, static_cast<std::size_t>(msky[neq - 1]));
    for (int a : {45, 63, 64}) put_zeros(a, neq);
    auto rkey = define<float>(60, 20, 1);
    std::fill(rkey.begin(), rkey.end(), 0.0f);
    rkey[0] = rkey[5] = static_cast<float>(kG), rkey[1] = 1025.0f, rkey[4] = 100.0f;
    rkey[6] = -100.0f;
    V ref, disp, cur;
    for (int i = 0; i < nnod; ++i) {
      ref.insert(ref.end(), {i * h0, 0.0, -50.0});
      disp.insert(disp.end(), {i * (h - h0), 0.0, 0.0});
      cur.insert(cur.end(), {i * h, 0.0, -50.0});
    }
    put_doubles(65, ref), put_doubles(40, cur), put_doubles(138, cur), put_doubles(147, disp);
    put_zeros(81, ndof), put_zeros(361, ndof);
    put_ints(72, I(nnod, 0));
    put_zeros(139, nnod);
    V trans;
    for (int e = 0; e < n; ++e) trans.insert(trans.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    put_doubles(141, trans);
    for (int a : {146, 155, 159, 180, 181, 191, 203, 38}) put_zeros(a, ndof);
    put_zeros(156, 2 * static_cast<std::size_t>(ndof));
    put_zeros(157, 20 * static_cast<std::size_t>(n));
    put_zeros(41, 20 * static_cast<std::size_t>(n));
    put_zeros(182, 4 * static_cast<std::size_t>(n));
    // The element damping matrices the driver keeps: the linearised one and
    // the step's one.
    put_zeros(113, 144 * static_cast<std::size_t>(n));
    put_zeros(163, 144 * static_cast<std::size_t>(n));
    put_doubles(374, {data.EA});
    I inodst(10 * static_cast<std::size_t>(nnod), 0);
    for (int i = 0; i < nnod; ++i) inodst[10 * i] = 4, inodst[10 * i + 3] = 3;
    put_ints(379, inodst);
    put_zeros(384, 3 * static_cast<std::size_t>(nnod));
    for (V* v : {&vvelst, &vvelen, &vaccst, &vaccen, &cvpvel, &cvpacc, &pvinc, &painc, &pvend,
                 &paend, &pvnext, &panext}) {
      v->assign(ndof, 0.0);
    }
  }

  void set_newmark(double dt) {
    const double a = 4.0, gamma = 0.5, tau = dt;
    cst[0] = gamma * a / tau, cst[1] = a / (tau * tau), cst[2] = a / tau, cst[3] = a / 2 - 1;
    cst[4] = gamma * a - 1, cst[5] = (gamma * a / 2 - 1) * tau, cst[25] = dt;
  }
};

}  // namespace tendra::test
