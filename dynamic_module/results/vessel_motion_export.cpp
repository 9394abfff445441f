/*
 * Writes vessel and body motions to a series file for another program, with a key file naming each
 * column. vmt_open_files must run first: it settles FORM, leaves ISERU open and completes the key
 * file, after which VMTOFILE appends one record a step with the same FORM, NV and NB. The key
 * entries and the record values are produced in separate loops, so their order has to be changed
 * in both together.
 */
#include "dynamic_module/results/vessel_motion_export.h"

#include <array>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/unformatted_records.h"
#include "base/units.h"

namespace tendra {

namespace {

constexpr int kMotionRecord = 18;  // doubles a vessel or body in the motion records
constexpr float kDegrees = 57.29578f;

struct VmtComponent {
  std::string_view suffix, text;
};
// The order is that of the first six values of a motion record; from index 3 on they are
// rotations, which get the Euler line in the key file and are turned into degrees in VMTOFILE.
constexpr std::array<VmtComponent, 6> kVmtComponents{{
    {"x_motion", "Global X translation (L)"},
    {"y_motion", "Global Y translation (L)"},
    {"z_motion", "Global Z translation (L)"},
    {"x_rotation", "Local X rotation (DEG)"},
    {"y_rotation", "Local Y rotation (DEG)"},
    {"z_rotation", "Global Z rotation (DEG)"},
}};

[[noreturn]] void vmt_file_failure(const std::string& name) {
  std::cerr << "Vessel motion export: cannot write the file " << name << '\n';
  stop_run(1);
}

void vmt_open(int unit, const std::string& name, bool formatted) {
  UnitOpen how;
  how.status = kOpenUnknown;
  how.formatted = formatted;
  if (unit_open(unit, name, how) != 0 || unit_empty(unit) != 0) vmt_file_failure(name);
}

// The key-file entries of N vessels of one kind.
void vmt_key_entries(std::vector<std::string>& lines, std::string_view prefix,
                     std::string_view response, int n) {
  std::string type(response);
  type.resize(60, ' ');
  for (int i = 1; i <= n; ++i) {
    for (std::size_t c = 0; c < kVmtComponents.size(); ++c) {
      lines.push_back(std::string(prefix) + std::to_string(i) + "_" +
                      std::string(kVmtComponents[c].suffix));
      if (n > 1) lines.push_back(Line().A("** Vessel number      : ").I(i, 2).str());
      lines.push_back("** Response type      : " + type);
      lines.push_back(Line().A("** Response component : ").A(kVmtComponents[c].text).str());
      if (c >= 3) lines.push_back("** Euler rotation sequence : Global Z -> Local X -> Local Y");
    }
  }
}

// Free-format text of a real that reads back as the same single value.
std::string vmt_real(float v) {
  char buf[32];
  // Nine significant digits are enough to restore a single value; the leading blank separates the
  // values when they are joined on a line.
  std::snprintf(buf, sizeof buf, " %.9G", static_cast<double>(v));
  return buf;
}

}  // namespace

void vmt_open_files(std::string_view PREFIX, int& FORM, int NV, int NB, int IKEYU, int ISERU) {
  const std::string prefix(PREFIX);
  if (FORM != 1) FORM = 0;
  vmt_open(ISERU, prefix + (FORM == 1 ? ".ascii" : ".bin"), FORM == 1);
  const std::string key = "key_" + prefix + ".txt";
  vmt_open(IKEYU, key, true);
  std::vector<std::string> lines;
  // The time plus six components each: NV 2 and NB 1 give 1 + 6 * 3 = 19 series.
  lines.push_back(" ** Total number of timeseries on file : " + std::to_string(1 + 6 * (NV + NB)));
  lines.push_back(" time");
  vmt_key_entries(lines, "fm_vessel_", "Forced vessel motions at vessel origin", NV);
  vmt_key_entries(lines, "cm_vessel_", "Coupled vessel response at vessel origin", NB);
  if (NB >= 1) lines.push_back("END");
  for (const std::string& l : lines) {
    if (unit_write(IKEYU, l) != 0) vmt_file_failure(key);
  }
  if (unit_close(IKEYU) != 0) vmt_file_failure(key);
}

void VMTOFILE(std::span<const double> UBODY, float T, int NB, int NV, int FORM, int ISERU, int unit,
              int& IERR) {
  std::vector<float> rec{T};
  auto add = [&](int k) {
    // Body or vessel k starts 18 doubles after its predecessor, k = 2 at index 18; the first six
    // of the 18 are exported.
    const std::size_t at = static_cast<std::size_t>(k - 1) * kMotionRecord;
    for (int c = 0; c < 3; ++c) rec.push_back(static_cast<float>(UBODY[at + c]));
    for (int c = 3; c < 6; ++c) rec.push_back(static_cast<float>(UBODY[at + c]) * kDegrees);
  };
  // With NB 1 and NV 2 the records are taken in the order 2, 3, 1, which matches the fm_ entries
  // before the cm_ entries in the key file.
  for (int k = NB + 1; k <= NB + NV; ++k) add(k);
  for (int k = 1; k <= NB; ++k) add(k);
  int ios = 0;
  if (FORM == 1) {
    std::string line;
    for (const float v : rec) line += vmt_real(v);
    ios = unit_write(ISERU, line);
  } else {
    ios = unit_write_unformatted(ISERU, rec.data(), 4 * rec.size());
  }
  IERR = 0;
  if (ios == 0) return;
  IERR = -1;
  unit_write_empty(unit, 2);
  unit_write(unit, "     ** Error in Routine VMTOFILE **");
  unit_write(unit, "     Error writing vessel motion data to file");
}

}  // namespace tendra
