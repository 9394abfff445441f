// The line system as the HLA set-ups and the per-step export see it: the
// system counts and numbered arrays of the work array, the building of the
// slender-system export arrays (kept in HLA_STATE) and the sending of the
// slender-system object's initial values.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tendra {

// Counts of arrays 15 and 16 and the numbered arrays of the export. Arrays
// 321, 370, 375, 377, 388 and 313 are empty where the run has none.
struct LineSystem {
  int NSEG = 0, NIDATS = 0, NRDATS = 0, NREDAT = 0, NNODIS = 0, NRES = 0, NTLIN = 0;
  int IBTANG = 0, NVES = 0, NELSTR = 0, NELART = 0, NSBODY = 0, NCONT = 0, NNOD = 0;
  std::span<std::int32_t> a15, a17, a18, a26, a31, a51, a375, a388;
  std::span<float> a27, a321;
  std::span<double> a30, a39, a40, a41, a86, a350, a370, a377, a313;
};

// Locates the arrays and reads the counts. False when one of arrays 15, 16,
// 17, 18, 26, 27, 30, 31, 39, 40, 41, 51, 86 or 350 has no position, which
// the database reports on its print unit.
bool locate_line_system(std::span<std::int32_t> IWA, LineSystem& ls);

// The set-up's own lists, sent once and then released.
struct SlenderSetupLists {
  std::vector<double> diameters;    // 2 x NSEG
  std::vector<double> capacities;   // 3 x NSEG
  std::vector<std::int32_t> lines;  // 2 x NTLIN
  std::vector<char> names;          // 15 x (k + 3)
  std::vector<std::int32_t> types;  // k + 3
};

// Builds the export arrays of HLA_STATE and the set-up's lists from the line
// system and the visualisation response selection of HLA_STATE.
void build_slender_export(const LineSystem& ls, SlenderSetupLists& lists);

// The attribute lengths of the slender-system object, in handle order.
std::vector<std::int32_t> slender_attribute_lengths(const LineSystem& ls);

// Sends the initial values of the slender-system object IOBSLS(1), then its
// updates. IERR 0; the status of the failed bridge call; or, with
// results_failed set, ELERES's status (reported by ELERES).
void send_slender_initial_values(const LineSystem& ls, SlenderSetupLists& lists, int unit,
                                 bool& results_failed, int& IERR);

}  // namespace tendra
