// Wave kinematics of the distributed hydrodynamic force elements from the
// value store of the coupled run (the shape of the component store, read by
// identifier): kind 4 of a body holds per strip the identifiers
// 10000 e + 10 i + k (e the element's running number over the body's
// groups, i the strip), kind 5 of a body per kinematics node n the
// identifiers 10 n + k; k 1-3 particle velocity, 4-6 particle acceleration,
// 7 surface elevation.
//
// The identifier list is fixed once the run is set up, so each (kind,
// owner) list is indexed once, identifier to place, and fetches go through
// that index rather than a scan of the list; in a list that repeats no
// identifier the places after the last one fetched are tried first.
#pragma once

#include <cstdint>
#include <span>

#include "bodies/forces/component_store.h"

namespace tendra {

inline constexpr int dhf_strip_kind = 4;
inline constexpr int dhf_node_kind = 5;

// Velocity, acceleration and elevation of strip ISTRIP of element IEL of
// body IBODY at storage step ROW: NKIN 7 fetches all three, NKIN 4 the
// velocity and the elevation (ACC zeroed). Identifiers the store does not
// hold give 0. IERR -1 when the store has no (kind, body) entry (reported
// "DHFKIN" label 100).
void DHFKIN(std::span<float, 3> VEL, std::span<float, 3> ACC, float& ETA, int NKIN,
            const ComponentStore& STORE, int ROW, int IBODY, int IEL, int ISTRIP, int LUNIT,
            int& IERR);

// The same for kinematics node NODE kept under body IBODY (kind 5).
void dhf_node_kinematics(std::span<float, 3> VEL, std::span<float, 3> ACC, float& ETA, int NKIN,
                         const ComponentStore& STORE, int ROW, int IBODY, int NODE, int LUNIT,
                         int& IERR);

// Forgets the identifier indexes; for tests that rebuild a store in place.
void dhf_kinematics_reset();

}  // namespace tendra
