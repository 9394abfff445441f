// What the element laws between bodies and earth share: the extrapolation
// warning counters of the run, the 3-vector arithmetic on body points, and
// the publication of an element's geometry and result to the federation.
// Single precision, as the body code.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>

#include "bodies/federation_port.h"

namespace tendra {

// Extrapolation warnings written so far in the run, per routine; each
// routine writes at most 100 and then extrapolates silently.
struct ElementLawWarnings {
  int FOELM1 = 0;
  int FOCPL1 = 0;
};

ElementLawWarnings& element_law_warnings();

// Every counter back to 0; for tests and a new run.
void element_law_warnings_reset();

// Counts one warning of COUNTER; true while it may still be written.
bool element_law_warning_due(int& COUNTER);

// Index of word WORD (from 1) of a record.
inline std::size_t law_word(int word) {
  return static_cast<std::size_t>(word - 1);
}

// IERR = -1 and the report under NAME at LABEL.
void law_failed(std::string_view NAME, int LABEL, int LUNIT, int& IERR);

inline void zero_reals(std::span<float> V) {
  std::fill(V.begin(), V.end(), 0.0F);
}

using Vec3 = std::array<float, 3>;

inline Vec3 operator+(const Vec3& a, const Vec3& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline Vec3 operator-(const Vec3& a, const Vec3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline Vec3 operator-(const Vec3& a) {
  return {-a[0], -a[1], -a[2]};
}
inline Vec3 operator*(float s, const Vec3& a) {
  return {s * a[0], s * a[1], s * a[2]};
}
inline float dot3(const Vec3& a, const Vec3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline float norm3(const Vec3& a) {
  return std::sqrt(dot3(a, a));
}
inline Vec3 cross3(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The three reals of V from word K (from 1).
inline Vec3 vec3_at(std::span<const float> V, int K) {
  return {V[static_cast<std::size_t>(K - 1)], V[static_cast<std::size_t>(K)],
          V[static_cast<std::size_t>(K + 1)]};
}
inline void put_vec3(std::span<float> V, int K, const Vec3& a) {
  for (int i = 0; i < 3; ++i)
    V[static_cast<std::size_t>(K - 1 + i)] = a[static_cast<std::size_t>(i)];
}

// G a and G^T a with G 3 x 3 by columns (body to global axes).
Vec3 to_global(std::span<const float> G, const Vec3& a);
Vec3 to_body(std::span<const float> G, const Vec3& a);

// A point of a body: STATE (12 reals; origin at 1-3, its velocity at 7-9),
// GAMMA (9) and VELLOC (6; angular velocity in body axes at 4-6) of the
// body, or earth, where the point is given in global axes and stands still.
struct BodyFrame {
  std::span<const float> STATE, GAMMA, VELLOC;
  bool earth = false;

  Vec3 origin() const;
  // Global angular velocity GAMMA VELLOC(4-6); 0 on earth.
  Vec3 omega() const;
  // Global position of the point A given in the body's axes.
  Vec3 place(const Vec3& A) const;
  // Global velocity of the material point at the global position P.
  Vec3 velocity_at(const Vec3& P) const;
  // Global vector turned into body axes (as it is on earth) and back.
  Vec3 to_axes(const Vec3& V) const;
  Vec3 from_axes(const Vec3& V) const;
  // Arm in body axes of the global point P about the body origin.
  Vec3 arm(const Vec3& P) const;
};

// The element is published in the dynamic path (MODULE 3) when its own
// export flag is 1 and EXP1 is 1, or when EXP2 is 1.
bool element_exported(int MODULE, int FLAG, int EXP1, int EXP2);

// Publishes one element as the ZUV.SlenderSystem object of entry (I, B) of
// TABLE: the nodes (global, three reals each) into the node table and
// NELEMS results, each RESULT times the force-unit factor, into the
// element table, then both attributes and the send. IERR -1 when a call
// fails or the coupling library is absent (reported by the call).
void publish_element(HobjTable TABLE, int I, int B, std::span<const Vec3> NODES, int NELEMS,
                     float RESULT, int LUNIT, int& IERR);

// The contact force of a fender or bumper at compression S and separation
// rate RATE (positive when the bodies part): the force of the N-point
// characteristic X, F, C (option IOPT, linear reading) less its damping.
// False, with IERR -1 and the report under NAME at the characteristic's
// label, when the characteristic cannot be read.
bool contact_force(std::string_view NAME, std::span<const float> X, std::span<const float> F,
                   std::span<const float> C, int N, int IOPT, float S, float RATE, float EXPO,
                   float VL, int LUNIT, int& IERR, float& FORCE);

}  // namespace tendra
