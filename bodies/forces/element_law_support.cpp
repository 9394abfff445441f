/*
 * Gives the element laws their common tools: a capped warning count, conversion of points and
 * vectors between body and global axes, the contact force and the export of results. A law places
 * its attachment points through the body frame, works in global axes and turns forces and arms
 * back into body axes. The warning counters are one record for the whole process, so they run on
 * until they are reset.
 */
#include "bodies/forces/element_law_support.h"

#include <cstddef>

#include "base/error_stack.h"
#include "bodies/forces/line_characteristics.h"

namespace tendra {

namespace {

ElementLawWarnings& warnings_record() {
  // A local static is built on first use, so callers in other files cannot meet it before it is
  // initialised.
  static ElementLawWarnings w;
  return w;
}

constexpr int kWarningLimit = 100;

}  // namespace

ElementLawWarnings& element_law_warnings() {
  return warnings_record();
}

void element_law_warnings_reset() {
  warnings_record() = ElementLawWarnings{};
}

bool element_law_warning_due(int& COUNTER) {
  if (COUNTER > kWarningLimit) return false;  // no overflow in long runs
  // The 100th call raises the counter to 100 and returns true; the 101st raises it to 101 and
  // returns false. After that the test above stops the counting.
  return ++COUNTER <= kWarningLimit;
}

Vec3 to_global(std::span<const float> G, const Vec3& a) {
  // G is stored by columns, so the first body axis is G[0], G[1], G[2]. At 90 degrees of heading
  // (1, 0, 0) becomes (0, 1, 0), and to_body reverses this because the inverse of a rotation is
  // its transpose.
  return {G[0] * a[0] + G[3] * a[1] + G[6] * a[2], G[1] * a[0] + G[4] * a[1] + G[7] * a[2],
          G[2] * a[0] + G[5] * a[1] + G[8] * a[2]};
}

Vec3 to_body(std::span<const float> G, const Vec3& a) {
  return {G[0] * a[0] + G[1] * a[1] + G[2] * a[2], G[3] * a[0] + G[4] * a[1] + G[5] * a[2],
          G[6] * a[0] + G[7] * a[1] + G[8] * a[2]};
}

Vec3 BodyFrame::origin() const {
  return earth ? Vec3{0.0F, 0.0F, 0.0F} : vec3_at(STATE, 1);
}

Vec3 BodyFrame::omega() const {
  return earth ? Vec3{0.0F, 0.0F, 0.0F} : to_global(GAMMA, vec3_at(VELLOC, 4));
}

Vec3 BodyFrame::place(const Vec3& A) const {
  return earth ? A : to_global(GAMMA, A) + origin();
}

Vec3 BodyFrame::velocity_at(const Vec3& P) const {
  if (earth) return {0.0F, 0.0F, 0.0F};
  // Velocity of the origin plus omega x r, all in global axes. A yaw rate of 0.1 on an arm of (10,
  // 0, 0) adds (0, 1, 0).
  return vec3_at(STATE, 7) + cross3(omega(), P - origin());
}

Vec3 BodyFrame::to_axes(const Vec3& V) const {
  return earth ? V : to_body(GAMMA, V);
}

Vec3 BodyFrame::from_axes(const Vec3& V) const {
  return earth ? V : to_global(GAMMA, V);
}

Vec3 BodyFrame::arm(const Vec3& P) const {
  return to_axes(P - origin());
}

bool element_exported(int MODULE, int FLAG, int EXP1, int EXP2) {
  return MODULE == 3 && ((FLAG == 1 && EXP1 == 1) || EXP2 == 1);
}

void publish_element(HobjTable TABLE, int I, int B, std::span<const Vec3> NODES, int NELEMS,
                     float RESULT, int LUNIT, int& IERR) {
  // A local status is used so that IERR changes only on failure and an earlier error of the caller
  // is kept.
  int ierr = 0;
  const float factor = hla_force_factor(LUNIT, ierr);
  const std::span<double> nodes = hla_node_table(LUNIT, ierr);
  const std::span<double> elems = hla_element_table(LUNIT, ierr);
  const int object = hla_object(TABLE, I, B, LUNIT, ierr);
  if (ierr != 0) {
    IERR = -1;
    return;
  }
  const auto nn = NODES.size();
  const auto ne = static_cast<std::size_t>(NELEMS);
  if (3 * nn <= nodes.size() && ne <= elems.size()) {
    for (std::size_t k = 0; k < nn; ++k) {
      for (std::size_t i = 0; i < 3; ++i) nodes[3 * k + i] = NODES[k][i];
    }
    // The federation exchanges newtons.
    for (std::size_t k = 0; k < ne; ++k) elems[k] = static_cast<double>(RESULT) * factor;
  }
  publish_slender_system(object, static_cast<int>(nn), NELEMS, LUNIT, ierr);
  if (ierr != 0) IERR = -1;
}

bool contact_force(std::string_view NAME, std::span<const float> X, std::span<const float> F,
                   std::span<const float> C, int N, int IOPT, float S, float RATE, float EXPO,
                   float VL, int LUNIT, int& IERR, float& FORCE) {
  LineCharacteristic curve;
  curve.X = X.first(static_cast<std::size_t>(N));
  curve.F = F.first(static_cast<std::size_t>(N));
  curve.C = C.first(static_cast<std::size_t>(N));
  curve.N = N;
  curve.option = IOPT;
  curve.linear = LinearReading::linint;
  int status = 0;
  const float F0 = characteristic_force(curve, S, LUNIT, status);
  // The label tells which of the two readings failed and for which option group. Option 3 reports
  // 114 for the force but 122 for the damping coefficient.
  int label = IOPT == 1 || IOPT == 2 ? 112 : 114;
  float Cd = 0.0F;
  // The coefficient is read only after a good force reading, so the first failure keeps its own
  // label.
  if (status >= 0) {
    Cd = characteristic_coefficient(curve, S, LUNIT, status);
    label = IOPT == 1 || IOPT == 3 ? 122 : 124;
  }
  if (status < 0) {
    IERR = -1;
    ERRWAR(NAME, label, LUNIT, IERR);
    return false;
  }
  FORCE = F0 - characteristic_damping(Cd, RATE, EXPO, VL, ZeroRateRule::zero_force);
  return true;
}

void law_failed(std::string_view NAME, int LABEL, int LUNIT, int& IERR) {
  IERR = -1;
  ERRWAR(NAME, LABEL, LUNIT, IERR);
}

}  // namespace tendra
