// The vocabulary the two force summations of a body share: the fixed
// force-component numbers 1 to 26 with their print labels, the force vector
// of FRCBLK each one is added into and the paths that fill it, and the place
// of a component in the force-component table FCOMP (NFCOMP vectors of 6
// reals per body, body after body; the last one, NFCOMP, is the total).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tendra {

namespace force_component {
inline constexpr int gravity = 1;               // GRVFOR
inline constexpr int tank = 2;                  // FOTDM
inline constexpr int retardation = 3;           // memory force (dynamic: with hydrodynamic coupling)
inline constexpr int stiffness = 4;             // HSTFOR
inline constexpr int linear_damping = 5;        // LINDMP
inline constexpr int quadratic_damping = 6;     // QUADMP
inline constexpr int wave_first = 7;            // stored wave force, dynamic code 12
inline constexpr int wave_second = 8;           // stored wave force, dynamic code 18
inline constexpr int wind = 9;                  // FOWIFO
inline constexpr int current_first = 10;        // FOCURR
inline constexpr int current_second = 11;       // FOCURR
inline constexpr int slamming = 12;             // FODHF
inline constexpr int element_volume = 13;       // FODHF buoyancy and gravity
inline constexpr int element_wave = 14;         // FODHF
inline constexpr int drift = 15;                // wave drift force
inline constexpr int drift_damping = 16;        // wave-drift damping
inline constexpr int unused = 17;               // stays 0
inline constexpr int coupling = 18;             // FOCPL, into every body it acts on
inline constexpr int specified = 19;            // FOSPEF
inline constexpr int external = 20;             // FOEXT
inline constexpr int positioning = 21;          // positioning elements without thrusters
inline constexpr int thrusters = 22;            // sum of the thruster forces
inline constexpr int small_bodies = 23;         // FOSMLB
inline constexpr int mooring_lines = 24;        // line forces of the mooring-line solution
inline constexpr int momentum = 25;             // KINFOR
inline constexpr int gravity_small_bodies = 26; // static path: gravity plus small-body vertical force
// Components with a fixed meaning; NFCOMP (word 220 of the body-system
// dimension array) lies beyond them and holds the total.
inline constexpr int fixed_count = 26;
}  // namespace force_component

// One fixed component: its print label (empty when it is never printed),
// the FRCBLK vector (1 to 3, 0 for none) and whether the static and the
// dynamic summation fill it. The dynamic path prints component 16 as
// "F-DamN" with the second drift-damping model, 25 as "FORKIN" and includes
// the hydrodynamic coupling ("F-Hcpl") in 3.
struct ForceComponentEntry {
  int number;
  std::string_view label;
  int vector;
  bool static_path;
  bool dynamic_path;
};

inline constexpr std::array<ForceComponentEntry, force_component::fixed_count> force_component_table{{
    {1, "F-Grav", 1, true, true},
    {2, "F-Tdm", 1, true, true},
    {3, "F-Reta", 3, true, true},
    {4, "F-Stif", 1, true, true},
    {5, "F-Dmp1", 3, true, true},
    {6, "F-Dmp2", 3, true, true},
    {7, "F-Wave", 3, false, true},
    {8, "F-Wave", 3, false, true},
    {9, "F-Wind", 3, true, true},
    {10, "F-Cur1", 2, true, true},
    {11, "F-Cur2", 2, true, true},
    {12, "F-Slam", 3, true, true},
    {13, "F-Vol", 1, true, true},
    {14, "F-Wave", 2, true, true},
    {15, "F-Drif", 3, true, true},
    {16, "F-Damp", 3, true, true},
    {17, "", 0, false, false},
    {18, "F-Cpl", 3, true, true},
    {19, "F-Spes", 3, true, true},
    {20, "F-Ext", 3, true, true},
    {21, "F-Posi", 3, true, true},
    {22, "F-Thr.", 3, true, true},
    {23, "F-Smlb", 2, true, true},
    {24, "F-Gnli", 3, true, true},
    {25, "F-Kin.", 2, true, true},
    {26, "", 0, true, false},
}};

inline constexpr std::string_view force_total_label = "F-Tot";
inline constexpr std::string_view hydrodynamic_coupling_label = "F-Hcpl";
inline constexpr std::string_view second_drift_damping_label = "F-DamN";
inline constexpr std::string_view dynamic_momentum_label = "FORKIN";

// Values the small-body component 23 prints: 6 in the static path, 3 in the
// dynamic one.
inline constexpr int small_body_print_count_static = 6;
inline constexpr int small_body_print_count_dynamic = 3;

// The table entry of fixed component `number` (1..26).
constexpr const ForceComponentEntry& force_component_entry(int number) {
  return force_component_table[static_cast<std::size_t>(number - 1)];
}

// Zero-based offset in FCOMP of word 1 of component `number` of body `body`
// (both from 1), NFCOMP components per body.
constexpr std::size_t fcomp_offset(int body, int number, int NFCOMP) {
  return (static_cast<std::size_t>(body - 1) * static_cast<std::size_t>(NFCOMP) +
          static_cast<std::size_t>(number - 1)) * 6U;
}

}  // namespace tendra
