// Phase 4: the objects other federates registered that the coupled model
// takes values from, found by name, and their first values read: imported
// external forces and imported bodies.
#include <algorithm>
#include <string>

#include "coupling/hla_coupled_steps.h"
#include "coupling/hla_wrappers.h"

namespace tendra::coupled_hla {

namespace {

enum BodyAttribute { kPosition = 1, kVelocity, kAcceleration, kEstPosition, kEstVelocity };

bool find_object(Setup& s, std::string_view name, HlaClass C, std::int32_t& entry) {
  int object = -1;
  int st = 0;
  GET_OBJECT(name, s.t.cls(C).handle, object, st);
  if (!s.ok(st)) return false;
  entry = object;
  return true;
}

bool read(Setup& s, int object, HlaClass C, int position, std::span<double> values, int& st) {
  st = 0;
  GET_DP_ATTRIBUTE(object, attr(s, C, position), values, st);
  return st == 0;
}

bool discover_imported_forces(Setup& s) {
  int c = 0;
  for (int b = 1; b <= s.a.NB; ++b) {
    for (int j = 1; j <= s.kb(b, 78); ++j) {
      ++c;
      const int q = s.kb(b, s.L3() + 1 + j);
      const int kind = Setup::word(s.a.IEXF, q);
      if (kind != 3 && kind != 4) continue;
      std::string name;
      if (!item_text(s, s.group_imported(), c, "imported force", name)) return false;
      std::int32_t* slot_entry = slot(s, HobjTable::HOBJ_EXTFORCE, j, b, "imported force");
      if (!slot_entry) return false;
      std::int32_t& entry = *slot_entry;
      if (!find_object(s, name, HlaClass::ExternalForce, entry)) return false;
      int st = 0;
      if (!read(s, entry, HlaClass::ExternalForce, 2, s.t.HLA_FORCE_READ, st)) return s.ok(st);
      if (kind != 4) continue;
      if (!read(s, entry, HlaClass::ExternalForce, 1, s.t.HLA_ATTACK_READ, st)) return s.ok(st);
      const int r = s.kb(b, s.L3() + s.NEXT() + 1 + j);
      for (int k = 0; k < 3; ++k) {
        const auto at = static_cast<std::size_t>(r - 1 + k);
        if (r >= 1 && at < s.a.REXF.size())
          s.a.REXF[at] = static_cast<float>(s.t.HLA_ATTACK_READ[static_cast<std::size_t>(k)]);
      }
    }
  }
  return true;
}

// An imported body starts from its estimates when its federate sends both,
// else from its position; a missing acceleration counts as zeros.
bool discover_imported_bodies(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    if (s.kb(b, 151) != 2) continue;
    std::string name;
    if (!body_text(s, b, 736, name)) return false;
    std::int32_t* slot_entry = slot(s, HobjTable::HOBJ_BODY_IMPORTED, b, 1, "imported body");
    if (!slot_entry) return false;
    std::int32_t& entry = *slot_entry;
    if (!find_object(s, name, HlaClass::Body, entry)) return false;
    auto& v = s.t.HLA_BODY_READ;
    int st = 0;
    const bool estimates = read(s, entry, HlaClass::Body, kEstPosition, v[3], st) &&
                           read(s, entry, HlaClass::Body, kEstVelocity, v[4], st);
    if (!read(s, entry, HlaClass::Body, kPosition, v[0], st)) return s.ok(st);
    if (!read(s, entry, HlaClass::Body, kVelocity, v[1], st)) return s.ok(st);
    if (!read(s, entry, HlaClass::Body, kAcceleration, v[2], st)) v[2].fill(0.0);
    const std::array<double, 6>& start = estimates ? v[3] : v[0];
    for (int k = 0; k < 6; ++k) {
      const auto at = static_cast<std::size_t>(6 * (b - 1) + k);
      if (at < s.a.BSTATE.size())
        s.a.BSTATE[at] = static_cast<float>(start[static_cast<std::size_t>(k)]);
    }
  }
  return true;
}

}  // namespace

bool discover_remote_objects(Setup& s) {
  return discover_imported_forces(s) && discover_imported_bodies(s) &&
         call_user_force_routines(s, 3);
}

}  // namespace tendra::coupled_hla
