// Test helper of the element laws: bodies placed, turned and moving, tables
// of several bodies as the force summations hand them over, a rigid motion
// of the whole scene, and the error-stack block of a failing routine.
#pragma once

#include <array>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "base/rotation_tables.h"
#include "bodies/forces/element_law_support.h"

namespace tendra::test {

// A rotation matrix (by columns) of angle TH about the unit axis K.
inline std::array<double, 9> rotation(const std::array<double, 3>& K, double TH) {
  const double n = std::sqrt(K[0] * K[0] + K[1] * K[1] + K[2] * K[2]);
  const double k[3] = {K[0] / n, K[1] / n, K[2] / n};
  const double c = std::cos(TH), s = std::sin(TH);
  std::array<double, 9> R{};
  const double cross[3][3] = {{0, -k[2], k[1]}, {k[2], 0, -k[0]}, {-k[1], k[0], 0}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      R[static_cast<std::size_t>(i + 3 * j)] =
          (i == j ? c : 0.0) + (1 - c) * k[i] * k[j] + s * cross[i][j];
    }
  }
  return R;
}

struct MovingBody {
  std::array<float, 12> state{};  // origin, angles, velocity
  std::array<float, 9> gamma{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<float, 6> velloc{};  // angular velocity (body axes) at 4-6

  // Origin O, roll, pitch, yaw ANG, origin velocity V and angular velocity W
  // (body axes).
  static MovingBody at(const Vec3& O, const Vec3& ANG = {0, 0, 0}, const Vec3& V = {0, 0, 0},
                     const Vec3& W = {0, 0, 0}) {
    MovingBody b;
    for (int i = 0; i < 3; ++i) {
      const auto k = static_cast<std::size_t>(i);
      b.state[k] = O[k];
      b.state[3 + k] = ANG[k];
      b.state[6 + k] = V[k];
      b.velloc[3 + k] = W[k];
    }
    std::array<float, 6> sc{};
    EULMTS(std::span<const float>(b.state).subspan(3, 3), sc, b.gamma);
    return b;
  }
  Vec3 origin() const { return {state[0], state[1], state[2]}; }
  Vec3 place(const Vec3& a) const { return to_global(gamma, a) + origin(); }
  Vec3 omega() const { return to_global(gamma, {velloc[3], velloc[4], velloc[5]}); }
  Vec3 velocity_at(const Vec3& p) const {
    return Vec3{state[6], state[7], state[8]} + cross3(omega(), p - origin());
  }

  // The body DT later under its velocities (rotation by Rodrigues' formula).
  MovingBody advanced(double DT) const {
    MovingBody b = *this;
    const Vec3 w = omega();
    const double wn = std::sqrt(double(w[0]) * w[0] + double(w[1]) * w[1] + double(w[2]) * w[2]);
    const std::array<double, 9> R =
        wn > 0.0 ? rotation({w[0] / wn, w[1] / wn, w[2] / wn}, wn * DT)
                 : std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1};
    b.gamma = multiply(R, gamma);
    for (int i = 0; i < 3; ++i) {
      const auto k = static_cast<std::size_t>(i);
      b.state[k] = static_cast<float>(state[k] + DT * state[6 + k]);
    }
    return b;
  }

  // The same body after the rigid motion x -> R x + T of the whole scene.
  MovingBody moved(const std::array<double, 9>& R, const Vec3& T) const {
    MovingBody b = *this;
    b.gamma = multiply(R, gamma);
    const Vec3 o = apply(R, origin()) + T;
    const Vec3 v = apply(R, {state[6], state[7], state[8]});
    for (int i = 0; i < 3; ++i) {
      const auto k = static_cast<std::size_t>(i);
      b.state[k] = o[k];
      b.state[6 + k] = v[k];
    }
    return b;
  }

  static Vec3 apply(const std::array<double, 9>& R, const Vec3& a) {
    Vec3 y{};
    for (std::size_t i = 0; i < 3; ++i) {
      double s = 0.0;
      for (std::size_t j = 0; j < 3; ++j) s += R[i + 3 * j] * a[j];
      y[i] = static_cast<float>(s);
    }
    return y;
  }

 private:
  static std::array<float, 9> multiply(const std::array<double, 9>& R,
                                       const std::array<float, 9>& G) {
    std::array<float, 9> out{};
    for (std::size_t i = 0; i < 3; ++i) {
      for (std::size_t j = 0; j < 3; ++j) {
        double s = 0.0;
        for (std::size_t k = 0; k < 3; ++k) s += R[i + 3 * k] * G[k + 3 * j];
        out[i + 3 * j] = static_cast<float>(s);
      }
    }
    return out;
  }
};

// STATE, GAMMA and VELLOC tables of bodies 1, 2, ... in that order.
struct BodyTables {
  std::vector<float> state, gamma, velloc;
  explicit BodyTables(const std::vector<MovingBody>& bodies) {
    for (const MovingBody& b : bodies) {
      state.insert(state.end(), b.state.begin(), b.state.end());
      gamma.insert(gamma.end(), b.gamma.begin(), b.gamma.end());
      velloc.insert(velloc.end(), b.velloc.begin(), b.velloc.end());
    }
  }
};

// The error-stack block of a routine that failed at LABEL with IERR -1.
inline std::vector<std::string> error_block(const std::string& name, int label) {
  char line[64];
  std::snprintf(line, sizeof line, " *** AT OR NEAR LABEL %4d, IERR =   -1   ***", label);
  return {"", " *** ERROR RETURN FROM ROUTINE - " + name, line, ""};
}

inline Vec3 v3(std::span<const float> v, int k) { return vec3_at(v, k); }

}  // namespace tendra::test
