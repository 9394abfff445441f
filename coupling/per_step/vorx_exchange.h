// The per-step exchange with the external simulator over the VORX link: per
// body that the simulator drives (controller kind 4) three records go out,
// its wind ("$NEWMD"), its position ("$NENMD") and its thrusters ("$NEPMD",
// forces in newtons, eight pairs at least), and the reply's thrust and
// direction per thruster go into the thruster command table. Angles travel
// in degrees (radians times the single-precision 57.295776). The link is
// opened once by INIT_VORX_LINK (coupling/link_registration.h).
#pragma once

#include <functional>
#include <span>

#include "coupling/body_model_coupling.h"

namespace tendra {

// One exchange over the open link: sends SEND whole and puts the reply into
// RECV (FLAG 1: the reply ends at its "*", blanks after it). IERR negative
// when the link failed.
void DO_VORX_LINK(std::span<const char> SEND, std::span<char> RECV, int FLAG, int& IERR);

// The carrier of one exchange, DO_VORX_LINK's arguments.
using VorxLink = std::function<void(std::span<const char>, std::span<char>, int, int&)>;

// VORXCO over LINK. The force factor comes from the mass unit (control words
// 9-10: "MG", "Mg", "mg" 1000, "KG", "Kg", "kG", "kg" 1) at the run's first
// exchange; any other unit prints "UNIT OF MASS NOT VALID FOR VORX
// SIMULATION" and gives IERR -1 without a report. A body of wind kind 0
// reports speed and direction 0. No body driven by the simulator, a link
// failure, a reply that is short, does not convert, has an empty or blank
// field where a value is used, or names another body: IERR -1, reported
// "VORXCO" at 0 (no body: after a line saying so); commands already written
// stay.
void vorx_exchange(const BodyModelArea& area, int STEP, int SLOT, const VorxLink& LINK, int unit,
                   int& IERR);

// The force factor of the run (0 before the first exchange that set it).
float vorx_force_factor();

// Back to the start of a run: no force factor, no buffers; for tests.
void vorx_exchange_reset();

}  // namespace tendra
