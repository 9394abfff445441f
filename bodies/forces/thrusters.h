// Thrusters: a horizontal force at a fixed point of a body, along a
// direction in the body's horizontal plane (radians from the body x axis
// towards y). A fixed-direction thruster (KTHR word 1 below 4) has a signed
// thrust along a constant direction; an azimuthing one turns. Under dynamic
// positioning the thruster follows the commands of the thrust allocation: it
// turns with a dead band and a rate limit, and its thrust follows the
// command with a dead band, a rate limit and limits scaled by a
// direction-dependent factor. Single precision.
//
// KTHR and RTHR are the thruster's own records (word 1 first); COMMANDS are
// the body's thruster commands, thrust at word 2j-1 and direction at word 2j
// for thruster j. The thrust characteristic has K points (KTHR word 6); its
// thrust column runs from Tmin (RTHR word 16 + K) to Tmax (word 15 + 2K).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Force and moment F (6, body axes about the body origin) of the thruster
// and PAIR = (thrust, direction); a failed thruster (KTHR word 3 = 0) gives
// zeros. With IDP = 1 the thruster first follows its command (THRDYN). In
// the dynamic path (IPATH 3) the force is published to the thruster's
// federation object when EXP2 = 1, or EXP1 = 1 and its own export flag
// (KTHR word 9) is 1; G is the body's rotation matrix. IERR = -1 when the
// thruster update or the federation fails (reported as "FOTHR ").
void FOTHR(std::span<const std::int32_t> KTHR, std::span<float> RTHR,
           std::span<const float> COMMANDS, std::span<float> F, std::span<float> PAIR, float DT,
           std::span<const float> G, int IPATH, int IDP, int IBODY, int JTHR, int EXP1, int EXP2,
           int LUNIT, int& IERR);

// Moves thruster JTHR one update of DT towards its command: an azimuthing
// thruster turns (THRROT), then the thrust follows (THRFOR) with the factor
// of the new direction. IERR = -1 when the turn fails (reported as
// "THRDYN" at label 1000).
void THRDYN(std::span<const std::int32_t> KTHR, std::span<float> RTHR, int JTHR,
            std::span<const float> COMMANDS, float DT, int LUNIT, int& IERR);

// Turns the thruster (RTHR word 5) the shorter way towards DIRCMD by at most
// the turning rate (word 11) times DT, not at all within the direction dead
// band (word 10); F is the thrust factor of the new direction from the
// thruster's direction table. IERR = -1 when the table is not increasing
// (reported as "THRROT" at label 1100); the direction is then already set.
void THRROT(std::span<const std::int32_t> KTHR, std::span<float> RTHR, float DIRCMD, float DT,
            float& F, int LUNIT, int& IERR);

// Moves the thrust (RTHR word 6) towards the command C clamped to
// F Tmin .. F Tmax, by at most (F Tmax - F Tmin) DT / tau (tau RTHR word 8;
// at once when tau <= 0), and not at all while |thrust - C| is below the
// dead-band fraction (word 9) of that range.
void THRFOR(std::span<float> RTHR, float C, int K, float DT, float F);

}  // namespace tendra
