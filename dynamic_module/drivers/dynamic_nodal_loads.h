// The specified nodal loads of a time-domain run. The static analysis left
// its own components in arrays 372 and 373 (the loads of the static
// condition, then one per kill-and-choke line); the run's records IDYNFO
// (array 201, 8 integers a component and a closing row) and RDYNFO (array
// 202, 5 reals a component) hold those first and then the components of
// the dynamic nodal-force group E10, so that the static loads keep acting
// while the E10 loads are switched on and off around them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

// The numbers of nodal-load records of a run.
struct NodalLoadRecords {
  int kill_choke = 0;        // KEYPAR(68)
  int static_condition = 0;  // the static condition's loads
  int ndynamic = 0;          // E10 components
  int file = 0;              // 1 when the E10 loads come from a time-series file
  int nstatic() const { return kill_choke + static_condition; }
  int total() const { return nstatic() + ndynamic; }
};

// The counts from the work array IWA: KEYPAR(68), the static condition's
// loads (word n of array 11, n = word 5 of array 13), and words 0 and 1 of
// group 25 (E10) in the input arrays 101 and 103.
NodalLoadRecords nodal_load_records(std::span<std::int32_t> IWA);

// Fills IDYNFO and RDYNFO, which must hold 8 N + 8 integers and 5 N reals
// for the N records of `n`: the static components copied from arrays 372
// and 373, then the E10 components by ININLO in its dynamic mode, which
// also scales the constant static components by the nodal-force factor of
// group A6 (real word 1 of group 27). IERR 0; -1 when the static tables
// are missing (after a line on `unit`); otherwise the status of ININLO
// after its report.
void prepare_dynamic_nodal_loads(std::span<std::int32_t> IWA, const NodalLoadRecords& n, int unit,
                                 int& IERR);

// Opens the time-series file of the E10 loads (its name in words 21 to 40
// of array 197) on the unit of installation parameter 37 and enters it in
// the closing row of IDYNFO behind the N records: the unit, then no levels
// read yet, so that the first evaluation reads the file from its start.
// `note_unit` receives `indent` and " OPEN STATUS -OK- for FILE " with the
// name. IERR 0, or the status of the failed open after the line
// "*** ERROR OPENING DYNAMIC NODAL FORCE FILE " with the name on `unit`.
void open_nodal_load_file(std::span<std::int32_t> IWA, int N, int note_unit,
                          std::string_view indent, int unit, int& IERR);

// The nodal loads of a linear time step at time T: RTONOD (array 203) =
// -SYLOAD (array 44, the static analysis' specified loads) over all dofs,
// ADDNLO adds the N records at T, and SCRTCH (array 156) receives RTONOD
// by equation, so that the step carries only the change of the nodal loads
// from the static state. IERR 0, or the status of ADDNLO after its report.
void add_linear_nodal_loads(std::span<std::int32_t> IWA, int N, double T, int unit, int& IERR);

}  // namespace tendra
