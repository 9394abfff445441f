#include "bodies/forces/lift_lines.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "bodies/forces/body_current.h"
#include "bodies/forces/coupling_elements.h"

namespace tendra {

using namespace coupling_geometry;

namespace {

// One end of the line as LIFTL sees it.
struct LineEnd {
  Vec3 p{}, dv{}, w{}, acc{};
  std::span<float> result;
};

// The line frame: z' along e (from the lower to the upper end), y'
// horizontal across, formed from its Euler angles as the body matrices are.
std::array<float, 9> line_frame(const Vec3& e) {
  const Vec3 ex = {1.0F, 0.0F, 0.0F};
  Vec3 yp = cross(e, ex);
  yp = scale(1.0F / norm(yp), yp);
  const Vec3 xp = cross(yp, e);
  auto asin_c = [](float s) { return std::asin(std::clamp(s, -1.0F, 1.0F)); };
  const float theta = -asin_c(xp[2]);
  const float ct = std::cos(theta);
  const std::array<float, 3> angles = {asin_c(yp[2] / ct), theta, asin_c(xp[1] / ct)};
  std::array<float, 6> sc{};
  std::array<float, 9> T{};
  EULMTS(angles, sc, T);
  return T;
}

void store_result(std::span<float> res, const Vec3& f) {
  res[0] = norm(f);
  store3(res, 1, f);
}

}  // namespace

void LLVINT(float ZA, std::span<const float> A, float ZB, std::span<const float> B, float Z,
            std::span<float> V, float& VM) {
  const float ma = std::hypot(A[0], A[1]);
  const float mb = std::hypot(B[0], B[1]);
  if (std::fabs(ZA - ZB) < 1.0E-10F) {
    V[0] = 0.5F * (A[0] + B[0]);
    V[1] = 0.5F * (A[1] + B[1]);
    VM = std::hypot(V[0], V[1]);
    return;
  }
  const float t = (ZA - Z) / (ZA - ZB);
  const float vx = A[0] + t * (B[0] - A[0]);
  const float vy = A[1] + t * (B[1] - A[1]);
  VM = ma + t * (mb - ma);
  const float mv = std::hypot(vx, vy);
  if (mv < 1.0E-10F) {
    // Opposite end vectors cancel here: keep the nearer end's direction.
    const std::span<const float> near = t <= 0.5F ? A : B;
    const float mn = t <= 0.5F ? ma : mb;
    V[0] = mn > 0.0F ? near[0] * VM / mn : 0.0F;
    V[1] = mn > 0.0F ? near[1] * VM / mn : 0.0F;
    return;
  }
  V[0] = vx * VM / mv;
  V[1] = vy * VM / mv;
}

void LIFTL(std::span<const float> PA, std::span<const float> VA, std::span<const float> WA,
           std::span<const float> AA, std::span<const float> PB, std::span<const float> VB,
           std::span<const float> WB, std::span<const float> AB, int ICUSTA, int N, int& IDAMP,
           std::span<float> RREC, float TIME, float GRAV, float RHOW, float TZ, float L0,
           std::span<float> RESA, std::span<float> RESB, int LUNIT, int& IERR) {
  auto R = [&](int i) -> float& { return RREC[at(i - 1)]; };
  const float D = R(17);
  const float EA = 6.2831855F * 0.125F * D * D * R(18) * R(19);
  const float C = R(21), c = R(22), w = R(23), r = R(24), Cn = R(25), Ct = R(26);
  const float m = w / GRAV;

  LineEnd a{load3(PA), sub(load3(VA), load3(WA)), load3(WA), load3(AA), RESA};
  LineEnd b{load3(PB), sub(load3(VB), load3(WB)), load3(WB), load3(AB), RESB};
  const LineEnd& U = b.p[2] >= a.p[2] ? b : a;
  const LineEnd& L = b.p[2] >= a.p[2] ? a : b;

  // Water surface point S with W and the relative velocity there.
  const bool dry = L.p[2] >= 0.0F;
  const bool submerged = !dry && U.p[2] <= 0.0F;
  Vec3 S = L.p, WS = L.w, DVS = L.dv;
  if (!dry) {
    const float f = submerged ? 1.0F : std::fabs(L.p[2]) / (U.p[2] - L.p[2]);
    S = add(L.p, scale(f, sub(U.p, L.p)));
    if (!submerged) S[2] = 0.0F;
    WS = add(L.w, scale(f, sub(U.w, L.w)));
    DVS = add(L.dv, scale(f, sub(U.dv, L.dv)));
  }

  const Vec3 chord = sub(U.p, L.p);
  const float Lc = norm(chord);
  const Vec3 e = scale(1.0F / Lc, chord);
  const bool slack = Lc < L0;
  const float length = slack ? L0 : Lc;

  const std::array<float, 9> T = line_frame(e);
  const Vec3 WSf = turn_back(T, WS), WLf = turn_back(T, L.w), DVSf = turn_back(T, DVS);
  const Vec3 AUf = turn_back(T, U.acc), ALf = turn_back(T, L.acc);

  // Damping memory: the strain rate since the last new time.
  const float elongation = length - L0;
  if (IDAMP == 0) {
    R(27) = 0.0F;
    R(28) = elongation;
    R(29) = 0.0F;
    IDAMP = 1;
  }
  const float t_old = R(27), e_old = R(28);
  if (TIME > t_old) {
    R(29) = L0 == 0.0F ? 0.0F : -c * (elongation - e_old) / ((TIME - t_old) * L0);
    R(28) = elongation;
    R(27) = TIME;
  }
  const float Dmp = -R(29);
  const float tension = EA / (L0 + C * EA) * (length - L0) + Dmp;
  const float tension_plus = std::max(tension, 0.0F);

  Vec3 upper{}, lower{};
  const float height = U.p[2] - L.p[2];
  if (slack) {
    // Only the weight of the hanging line reaches the upper end.
    float Fa = 0.0F;
    if (submerged) {
      Fa = -w * r * height;
    } else if (dry) {
      Fa = -w * std::min(height, L0);
    } else {
      Fa = -(w * (U.p[2] - S[2]) + w * r * (S[2] - L.p[2]));
    }
    upper = {0.0F, 0.0F, Fa};
  } else {
    float ld = Lc, Ls = 0.0F;
    float Fx = 0.0F, Fy = 0.0F, Mx = 0.0F, My = 0.0F;
    float Fa = -w * std::min(height, L0);
    if (!dry) {
      if (submerged) {
        ld = 0.0F;
        Ls = Lc;
      } else {
        ld = (U.p[2] - S[2]) * Lc / height;
        Ls = Lc - ld;
      }
      float G = 1000.0F * m / L0 < 1.0E-5F ? 0.0F : 0.25F * TZ * std::sqrt(tension_plus / m);
      G = std::min(G, Ls);
      const float zG = Ls > 0.0F ? L.p[2] * G / Ls : L.p[2];
      const Vec3 dry_load = turn_back(T, {0.0F, 0.0F, -w * ld * L0 / Lc});
      Fx = dry_load[0];
      Fy = dry_load[1];
      Fa = dry_load[2];
      Mx = Fx * (Ls + 0.5F * ld);
      My = Fy * (Ls + 0.5F * ld);
      if (N >= 1 && Ls > 0.0F) {
        const float n = static_cast<float>(N);
        const float ds = Ls / n;
        const Vec3 wet = turn_back(T, {0.0F, 0.0F, -w * r * Ls * L0 / (Lc * n)});
        // The diameter shrinks with the stretch.
        const float q = 0.5F * RHOW * D * ds * std::sqrt(L0 / Lc);
        const float Kn = Cn * q, Kt = Ct * q;
        const Vec3 step = sub(S, L.p);
        for (int j = 1; j <= N; ++j) {
          const float h = static_cast<float>(j) - 0.5F;
          const Vec3 centre = sub(S, scale(h / n, step));
          const float sj = Ls - h * ds;
          if (centre[2] < zG) {
            Fa += wet[2];
            continue;
          }
          // The line's own velocity: the relative end motion dies out over
          // the drag zone, the bodies' own motion runs from S to L.
          const float zero[2] = {0.0F, 0.0F};
          float ud[2], uw[2], mag = 0.0F;
          LLVINT(S[2], std::span<const float>(DVSf.data(), 2), zG, zero, centre[2], ud, mag);
          LLVINT(S[2], std::span<const float>(WSf.data(), 2), L.p[2],
                 std::span<const float>(WLf.data(), 2), centre[2], uw, mag);
          const float td =
              std::fabs(S[2] - zG) < 1.0E-10F ? 0.0F : (S[2] - centre[2]) / (S[2] - zG);
          const float tw =
              std::fabs(S[2] - L.p[2]) < 1.0E-10F ? 0.0F : (S[2] - centre[2]) / (S[2] - L.p[2]);
          const Vec3 u = {ud[0] + uw[0], ud[1] + uw[1],
                          DVSf[2] * (1.0F - td) + WSf[2] + tw * (WLf[2] - WSf[2])};
          Vec3 cur{};
          if (ICUSTA > 0 && !body_current(centre[0], centre[1], centre[2], TIME, cur[0], cur[1],
                                          cur[2], 5, LUNIT)) {
            IERR = -1;
            ERRWAR("LIFTL", 1010, LUNIT, IERR);
            return;
          }
          const Vec3 v = sub(turn_back(T, cur), u);
          const float vn = std::hypot(v[0], v[1]);
          const float tx = Kn * v[0] * vn + wet[0], ty = Kn * v[1] * vn + wet[1];
          Fx += tx;
          Fy += ty;
          Mx += tx * sj;
          My += ty * sj;
          Fa += Kt * v[2] * std::fabs(v[2]) + wet[2];
        }
      }
    }
    // Axial: the unstretched length corrected for the stretch by the line's
    // own weight and inertia.
    const float ez = e[2];
    const float aU = AUf[2], aL = ALf[2];
    const float L0c = L0 + ez * ((0.5F * Ls + ld) * w * r * Ls / EA + w * ld * ld / (2.0F * EA)) +
                      ez * m * Lc * Lc * (aU / 6.0F + aL / 3.0F) / EA;
    float Ta = std::max(EA / (L0c + C * EA) * (Lc - L0c) + Dmp, 0.0F);
    const float inertia = 0.5F * ez * (aU + aL) * m * Lc;
    float Fu = std::min(Fa - Ta - inertia, Fa);
    if (Fu > 0.0F) {
      Ta += Fu;
      Fu = 0.0F;
    }
    upper = {Mx / Lc, My / Lc, Fu};
    lower = {Fx - Mx / Lc, Fy - My / Lc, Ta};
  }
  store_result(U.result, turn(T, upper));
  store_result(L.result, turn(T, lower));
}

void FOCPL7(int IBODY, int IPRINT, std::string& IDENT2, int ICPL, std::span<const float> GRAVRHO,
            float TZ, std::span<const float> STATE, std::span<std::int32_t> KREC,
            std::span<float> RREC, int ICUSTA, int LPT, std::span<const std::int32_t> KPNT,
            std::span<const float> RPNT, int NIRBDY, std::span<const std::int32_t> IRBDY,
            std::span<const float> VELB, std::span<const float> ACC, std::span<const float> GAMMA,
            std::span<const float> VELLOC, float TIME, std::span<float> CPLFOR, int EXP1, int EXP2,
            int MODULE, int LUNIT, int& IERR) {
  auto K = [&](int i) -> std::int32_t& { return KREC[at(i - 1)]; };
  auto R = [&](int i) -> float& { return RREC[at(i - 1)]; };
  auto fail = [&](int label) {
    IERR = -1;
    ERRWAR("FOCPL7", label, LUNIT, IERR);
  };
  auto clear_results = [&] { std::fill(RREC.begin() + 8, RREC.begin() + 16, 0.0F); };
  const bool exports = exports_element(MODULE, K(24), EXP1, EXP2);
  if (K(5) != 7) return fail(100);
  if (K(15) == K(16)) return fail(110);
  std::fill(CPLFOR.begin(), CPLFOR.begin() + 10, 0.0F);
  if (K(18) == 1 && K(19) == 0) return;
  if (K(27) == 0 || K(28) == 0) {
    clear_results();
    if (exports && IBODY == std::min(K(15), K(16))) {
      const std::array<double, 9> nodes{};
      const std::array<float, 2> results{};
      if (export_coupling_element(ICPL, nodes, results, LUNIT) != 0) return fail(110);
    }
    return;
  }

  const ElementEnd end1 = element_end(K(15), K(29), RREC.subspan(2, 3), KPNT, RPNT, LPT);
  const ElementEnd end2 = element_end(K(16), K(30), RREC.subspan(5, 3), KPNT, RPNT, LPT);
  const int lo = std::min(end1.body, end2.body), hi = std::max(end1.body, end2.body);
  if (IPRINT >= 1) other_end_identifier(IBODY, end1, end2, KPNT, LPT, IDENT2, IERR);
  const Vec3 P1 = global_point(STATE, GAMMA, end1.body, end1.attachment);
  const Vec3 P2 = global_point(STATE, GAMMA, end2.body, end2.attachment);

  bool pending = false;
  if (IBODY != hi) {
    float L0 =
        R(20) + winch_end_length(KPNT, RPNT, LPT, K(29)) + winch_end_length(KPNT, RPNT, LPT, K(30));
    if (L0 / R(20) < 0.01F) L0 = 0.01F * R(20);
    const float d = norm(sub(P1, P2));
    if (K(18) == 2 && TIME < R(1)) return;
    if ((K(27) == 1 || K(28) == 1) && d - L0 <= 0.0F) {
      if (K(27) == 1) K(27) = 2;
      if (K(28) == 1) K(28) = 2;
    }
    pending = K(27) == 1 || K(28) == 1;
    if (pending) {
      clear_results();
    } else {
      // End kinematics in global axes.
      struct Kinematics {
        Vec3 v{}, w{}, acc{};
      };
      auto kinematics = [&](const ElementEnd& end) {
        Kinematics k;
        const auto G = body_rotation(GAMMA, end.body);
        const long long o = 6LL * (end.body - 1);
        const Vec3 omega = load3(VELB, o + 3);
        k.v = turn(G, add(load3(VELB, o), cross(omega, end.attachment)));
        k.w = turn(G, add(load3(VELLOC, o), cross(load3(VELLOC, o + 3), end.attachment)));
        if (K(21) == 1 && MODULE == 3) {
          k.acc = turn(G, add(add(load3(ACC, o), cross(load3(ACC, o + 3), end.attachment)),
                              cross(omega, cross(omega, end.attachment))));
        }
        return k;
      };
      Kinematics k1 = kinematics(end1), k2 = kinematics(end2);
      if (std::fabs(P1[2] - P2[2]) / R(20) < 0.1F) {
        unit_write(LUNIT, "");
        unit_write(LUNIT, " " + padded("*** ERROR, vertical dist. is too small", 60));
        return fail(300);
      }
      // Word 9 of the upper body's record takes that body's own motion out
      // of the line's velocity.
      auto held = [&](int body) {
        return IRBDY[at(static_cast<long long>(body - 1) * NIRBDY + 8)] >= 1;
      };
      if (P1[2] > P2[2] && held(end1.body)) k1.w = {};
      if (P2[2] > P1[2] && held(end2.body)) k2.w = {};

      const bool a_is_1 = end1.body == lo;
      const Vec3& PA = a_is_1 ? P1 : P2;
      const Vec3& PB = a_is_1 ? P2 : P1;
      const Kinematics& ka = a_is_1 ? k1 : k2;
      const Kinematics& kb = a_is_1 ? k2 : k1;
      std::array<float, 4> resa{}, resb{};
      int status = 0;
      int idamp = K(22);
      LIFTL(PA, ka.v, ka.w, ka.acc, PB, kb.v, kb.w, kb.acc, ICUSTA, K(20), idamp, RREC, TIME,
            GRAVRHO[0], GRAVRHO[1], TZ, L0, resa, resb, LUNIT, status);
      K(22) = idamp;
      if (status < 0) return fail(500);
      const auto& res1 = a_is_1 ? resa : resb;
      const auto& res2 = a_is_1 ? resb : resa;
      std::copy(res1.begin(), res1.end(), RREC.begin() + 8);
      std::copy(res2.begin(), res2.end(), RREC.begin() + 12);
      const bool over = res1[0] > R(2) || res2[0] > R(2);
      if (K(18) == 1 && TIME >= R(1) && over) {
        K(19) = 0;
        clear_results();
        return;
      }
      if (K(18) == 2 && K(19) == 0) {
        if (over) {
          clear_results();
          return;
        }
        K(19) = 1;
      }
    }
  }

  if (IBODY == end1.body) {
    std::copy(RREC.begin() + 8, RREC.begin() + 12, CPLFOR.begin());
    body_axes_result(CPLFOR, body_rotation(GAMMA, IBODY), end1.attachment);
  } else if (IBODY == end2.body) {
    std::copy(RREC.begin() + 12, RREC.begin() + 16, CPLFOR.begin());
    body_axes_result(CPLFOR, body_rotation(GAMMA, IBODY), end2.attachment);
  }

  if (exports && IBODY == lo) {
    std::array<double, 9> nodes{};
    if (!pending) {
      for (std::size_t k = 0; k < 3; ++k) {
        nodes[k] = P1[k];
        nodes[3 + k] = P2[k];
        nodes[6 + k] = 0.5 * (static_cast<double>(P1[k]) + P2[k]);
      }
    }
    const std::array<float, 2> results = {R(9), R(13)};
    if (export_coupling_element(ICPL, nodes, results, LUNIT) != 0)
      return fail(pending ? 300 : 3000);
  }
}

}  // namespace tendra
