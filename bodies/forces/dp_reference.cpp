/*
 * Brings a body's positioning reference up to date in RDYN 1-3 and VR. REFDP first writes the
 * filtered point and heading of a followed body, and then the user routine or the federation may
 * replace them, so the later source wins. The filter histories and coefficients live in DPWRK
 * between calls, which is why the caller must keep that array and call in step order.
 */
#include "bodies/forces/dp_reference.h"

#include <array>
#include <cstddef>
#include <string>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/lowpass_filter.h"
#include "base/rotation_tables.h"
#include "bodies/federation_port.h"

namespace tendra {

namespace {

// Array words are counted from 1, so w must be at least 1.
std::size_t at(int w) {
  return static_cast<std::size_t>(w - 1);
}

// Reference filter F (0 x, 1 y, 2 heading) of DPWRK stepped with INPUT;
// returns (newest output, previous output).
std::array<float, 2> reference_filter(std::span<float> DPWRK, int F, float INPUT, float PERIOD,
                                      float DT, int ISTEP) {
  // Per filter there are three inputs from word 27, three outputs from word 36 and five
  // coefficients from word 45; filter 1 thus uses words 30-32, 39-41 and 50-54.
  const std::size_t f = static_cast<std::size_t>(F);
  const std::span<float> x = DPWRK.subspan(at(27) + 3 * f, 3), y = DPWRK.subspan(at(36) + 3 * f, 3);
  const std::span<float> c = DPWRK.subspan(at(45) + 5 * f, 5);
  x[0] = INPUT;
  LPFCOF(DT, PERIOD, ISTEP == 1 ? 0 : 1, x, y, c.subspan(0, 3), c.subspan(3, 2));
  return {y[0], y[2]};
}

// The reference point of the federation: position and velocity (x, y and
// heading of six values each). False after a failed read.
bool federation_reference(int IBDY, std::span<float> RDYN, std::span<float> VR, int LUNIT) {
  int st = 0;
  const int obj = hla_object(HobjTable::HOBJ_REFPOINT, IBDY, 1, LUNIT, st);
  const int pos = hla_attribute(HLA_REFPOINT_POSITION, LUNIT, st);
  const int vel = hla_attribute(HLA_REFPOINT_VELOCITY, LUNIT, st);
  // The three lookups share st, so one test covers them before an identifier is used.
  if (st != 0) return false;
  std::array<double, 6> p{}, v{};
  get_dp_attribute(obj, pos, p, LUNIT, st);
  if (st != 0) return false;
  RDYN[0] = static_cast<float>(p[0]);
  RDYN[1] = static_cast<float>(p[1]);
  RDYN[2] = static_cast<float>(p[5]);
  get_dp_attribute(obj, vel, v, LUNIT, st);
  if (st != 0) return false;
  VR[0] = static_cast<float>(v[0]);
  VR[1] = static_cast<float>(v[1]);
  VR[2] = static_cast<float>(v[5]);
  return true;
}

}  // namespace

void REFDP(const DpUserData& U, std::span<float> DPWRK, int IBDY, int ISTEP, int EXP1,
           std::span<const std::int32_t> KDYN, std::span<float> RDYN, std::span<float> ETA,
           std::span<const float> STATR, std::span<const float> GAMR, float DT, std::span<float> VR,
           int LUNIT, int& IERR) {
  std::string type(8, ' ');
  INT2CH(type, KDYN.subspan(at(8), 2), 2);
  if (type == "GLOBAL  ") return;

  const bool follows = KDYN[at(1)] == 2;
  if (follows && KDYN[at(13)] == 2) {
    // The offset is given in the reference body's axes, so GAMR turns it before the position in
    // STATR is added.
    const std::array<float, 3> local = {RDYN[at(7)], RDYN[at(8)], 0.0F};
    std::array<float, 3> p{};
    MXVEC(GAMR, local, p);
    for (int k = 0; k < 2; ++k) {
      const std::array<float, 2> y = reference_filter(
          DPWRK, k, p[static_cast<std::size_t>(k)] + STATR[static_cast<std::size_t>(k)],
          RDYN[at(10)], DT, ISTEP);
      RDYN[static_cast<std::size_t>(k)] = y[0];
      // Step 1 has no earlier output to difference, so VR keeps its value; later, outputs 10.0
      // then 10.5 with DT 0.5 give 1.0.
      if (ISTEP > 1) VR[static_cast<std::size_t>(k)] = (y[0] - y[1]) / DT;
    }
  }
  if (follows && KDYN[at(14)] == 2) {
    RDYN[2] = reference_filter(DPWRK, 2, STATR[5] + RDYN[at(9)], RDYN[at(10)], DT, ISTEP)[0];
  }

  if (type == "EXTREF  ") {
    // RDYN 1-3 already hold the filtered values here, and the routine gets them by address.
    EXDPR(U, KDYN[at(19)], IBDY, ETA, RDYN.subspan(3, 2), RDYN.subspan(0, 3), VR, LUNIT, IERR);
    if (IERR < 0) IERR = -1;
  } else if (type == "HLAREF  " && EXP1 == 1) {
    if (!federation_reference(IBDY, RDYN, VR, LUNIT)) {
      IERR = -1;
      ERRWAR("REFDP ", 4000, LUNIT, IERR);
    }
  }
}

}  // namespace tendra
