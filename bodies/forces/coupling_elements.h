// What the coupling elements between bodies share: the layout of their
// records and of the point table, the placing of an end in global axes, the
// body-axes part of an element result CPLFOR (10 reals: scalar, global force,
// body-axes force, moment about the body origin) and the export of an
// element's nodes and results to the co-simulation federation.
//
// Arrays are laid out body after body: STATE 12 reals, GAMMA 9 (body to
// global, by columns), velocities 6. A point record has LPT words: word 1
// the place Z of its first real, word 2 its body, word 3 its identifier in
// namespace 20, words 7 and 10 the flags of the winch end lengths at reals
// Z+7 and Z+10. All counts are one-based; single precision throughout.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Identifier namespaces of the items a coupling element names.
inline constexpr int body_namespace = 1;
inline constexpr int coupling_namespace = 10;
inline constexpr int point_namespace = 20;

namespace coupling_geometry {

using Vec3 = std::array<float, 3>;

inline std::size_t at(long long i) {
  return static_cast<std::size_t>(i);
}

inline Vec3 add(const Vec3& a, const Vec3& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline Vec3 sub(const Vec3& a, const Vec3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline Vec3 scale(float s, const Vec3& a) {
  return {s * a[0], s * a[1], s * a[2]};
}
inline float dot(const Vec3& a, const Vec3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline float norm(const Vec3& a) {
  return std::sqrt(dot(a, a));
}
inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline Vec3 load3(std::span<const float> v, long long first = 0) {
  return {v[at(first)], v[at(first + 1)], v[at(first + 2)]};
}
inline void store3(std::span<float> v, long long first, const Vec3& a) {
  for (long long k = 0; k < 3; ++k) v[at(first + k)] = a[at(k)];
}

// Position (STATE words 1-3) and rotation matrix of body b.
inline Vec3 body_origin(std::span<const float> STATE, int b) {
  return load3(STATE, 12LL * (b - 1));
}
inline std::span<const float> body_rotation(std::span<const float> GAMMA, int b) {
  return GAMMA.subspan(at(9LL * (b - 1)), 9);
}
// G x and G^T x for a 3 x 3 matrix G by columns.
inline Vec3 turn(std::span<const float> G, const Vec3& x) {
  return {G[0] * x[0] + G[3] * x[1] + G[6] * x[2], G[1] * x[0] + G[4] * x[1] + G[7] * x[2],
          G[2] * x[0] + G[5] * x[1] + G[8] * x[2]};
}
inline Vec3 turn_back(std::span<const float> G, const Vec3& x) {
  return {G[0] * x[0] + G[1] * x[1] + G[2] * x[2], G[3] * x[0] + G[4] * x[1] + G[5] * x[2],
          G[6] * x[0] + G[7] * x[1] + G[8] * x[2]};
}
// Global position of the point a (axes of body b).
inline Vec3 global_point(std::span<const float> STATE, std::span<const float> GAMMA, int b,
                         const Vec3& a) {
  return add(body_origin(STATE, b), turn(body_rotation(GAMMA, b), a));
}

}  // namespace coupling_geometry

// One point of the point table.
struct PointRecord {
  std::span<const std::int32_t> words;  // LPT words
  int first_real = 0;                   // Z, one-based place in the point reals
  int body() const { return words[1]; }
  int identifier() const { return words[2]; }
};

// Record of point p (from 1).
PointRecord point_record(std::span<const std::int32_t> KPNT, int LPT, int p);

// Sum of the paid-out lengths of point p: real Z+7 when word 7 >= 1, real
// Z+10 when word 10 >= 1; 0 for p < 1.
float winch_end_length(std::span<const std::int32_t> KPNT, std::span<const float> RPNT, int LPT,
                       int p);

// An end of a type 2 or type 7 element: its body and attachment (body axes)
// from the record's body word and reals, or from the point when the point
// word names one.
struct ElementEnd {
  int body = 0;
  int point = 0;
  coupling_geometry::Vec3 attachment{};
};
ElementEnd element_end(int body_word, int point_word, std::span<const float> attachment_reals,
                       std::span<const std::int32_t> KPNT, std::span<const float> RPNT, int LPT);

// The identifier (8 characters) of the end that is not on IBODY: end 1's
// when its body is not IBODY, else end 2's unless its body is IBODY too (then
// the buffer is left). A point end names its point (namespace 20), a body end
// its body (namespace 1). A failed fetch leaves its status in IERR.
void other_end_identifier(int IBODY, const ElementEnd& end1, const ElementEnd& end2,
                          std::span<const std::int32_t> KPNT, int LPT, std::string& IDENT,
                          int& IERR);

// CPLFOR words 5-7 = G^T words 2-4 and words 8-10 = arm x words 5-7, G the
// rotation of the body being summed.
void body_axes_result(std::span<float> CPLFOR, std::span<const float> G,
                      const coupling_geometry::Vec3& arm);

// The line written when a winch has paid a wire in to zero length: " " and
// the 70-character "*** ERROR, Winch of coupling <ident> has been run to
// far (RLEN=0)", ident the element's identifier (namespace 10).
void write_run_to_zero_length(int element, int LUNIT);

// Text blank-padded (or cut) to `width` characters.
std::string padded(std::string_view text, std::size_t width);

// Whether an element with export flag FLAG is exported in module MODULE.
inline bool exports_element(int MODULE, int FLAG, int EXP1, int EXP2) {
  return MODULE == 3 && ((FLAG == 1 && EXP1 == 1) || EXP2 == 1);
}

// Hands the element's nodes (3 doubles each) and results, the latter times
// the federation's force-unit factor, to the element's slender-system
// object and sends the update. Returns 0, or a nonzero status of the failed
// call (reported on LUNIT).
int export_coupling_element(int element, std::span<const double> nodes,
                            std::span<const float> results, int LUNIT);

}  // namespace tendra
