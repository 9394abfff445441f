// Wave responses of the coupled run for the result export (WTDRES) and the
// visualisation export (WTDVIS), once per output sub-step at time t: the
// component amplitudes advanced to t, then three stages into the channel
// table: wave elevation and particle motion at the fixed points (each body's
// position and the origin, groups 2 and 3), at sample points along the
// bodies' point records (group 4), and the bodies' wave-force responses
// (groups 5, 12, 31, 17, 28) from components shifted to the body and turned
// to its heading. The sea's evaluators are handed in; the stages decide
// where, when and with which components they are evaluated and where the
// results go.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "coupling/per_step/body_model_arrays.h"

namespace tendra {

// One set of wave components: NFREQ frequencies of NDIR amplitudes each
// (direction fastest). Frequency j (from 0) has the circular frequency
// OMEGAS(j) when given, else 6.2831855 / PERIODS(j) when given, else
// OMEGA0 + j DOMEGA. START holds the amplitudes at t = 0; WORK and
// REFERENCE receive them at t; DIRECTIONS (radians) are turned to each
// body's heading and back.
struct WaveComponentSet {
  int NFREQ = 0;
  int NDIR = 0;
  float OMEGA0 = 0.0F;
  float DOMEGA = 0.0F;
  std::span<const float> OMEGAS;
  std::span<const float> PERIODS;
  std::span<const std::complex<float>> START;
  std::span<std::complex<float>> WORK;
  std::span<std::complex<float>> REFERENCE;
  std::span<float> DIRECTIONS;

  float omega(int j) const;
};

// A body's point records: per point 8 integers (word 1 the sample count N,
// word 6 the type T) and 20 reals (words 1-3 end 1, 4-6 end 2, body axes).
struct BodyPointRecords {
  int NPOINT = 0;
  std::span<const std::int32_t> INTS;
  std::span<const float> REALS;
};

// The evaluators of the sea.
struct WaveEvaluators {
  // Elevation values of the EL identifiers and motion values of the VA
  // identifiers at (X, Y, Z), in identifier order. FLAGS: some elevation
  // identifier is 0, some is 1 or more, some motion identifier / 10 is 0,
  // some is 1 or more. IERR negative on failure.
  std::function<void(float X, float Y, float Z, std::span<const std::int32_t> EL,
                     std::span<const std::int32_t> VA, const std::array<bool, 4>& FLAGS,
                     std::span<float> VEL, std::span<float> VVA, int& IERR)>
      point;
  // The force responses of body BODY for GROUP in model kind KIND, stored by
  // the evaluator into COUNT channels of the group from channel FIRST (its
  // position in the channel list); IDS their identifiers, EXTRA a further
  // identifier (0 when none). ELEMENT the element of group 5 (0 else).
  // IERR negative on failure.
  std::function<void(int GROUP, int KIND, int BODY, int ELEMENT, int FIRST, int COUNT,
                     std::span<const std::int32_t> IDS, int EXTRA, int& IERR)>
      force;
  // The phase shift of the working amplitudes to (X, Y) (export only;
  // TFPHAS per set). IERR not 0 on failure.
  std::function<void(float X, float Y, int& IERR)> shift;
};

// What one call works on. The export names an explicit component set
// (EXPLICIT_SET, control word 90) or a spectral one (SPECTRAL_SET, 91,
// with NWSTD1 wind-sea frequencies); the visualisation's components carry
// their wave-number vectors KX, KY.
struct WaveResponseModel {
  CouplingChannels channels;
  int NBODY = 0;
  std::span<const float> STATE;          // 12 per body: position, angles
  std::vector<BodyPointRecords> points;  // per body
  std::vector<int> elements;             // group-5 elements per body
  std::vector<WaveComponentSet> sets;
  int EXPLICIT_SET = 0;
  int SPECTRAL_SET = 0;
  int NWSTD1 = 0;
  std::span<const float> KX, KY;  // per component of sets(0)
  WaveEvaluators evaluators;
};

// The responses at time T into slot channels.SLOT. IERR -1 after a report
// of the routine through ERRWAR: 8000 a missing evaluator, a failing
// evaluation, store or phase shift, or body channels too few for the points
// or elements (the items after it are not processed), 8010 (WTDRES) a
// spectral sea without wind-sea frequencies, 8020 (WTDRES) both an explicit
// and a spectral set named, 8100 (WTDVIS) no components; the last three
// after their lines.
void WTDRES(WaveResponseModel& M, float T, int LUNIT, int& IERR);
void WTDVIS(WaveResponseModel& M, float T, int LUNIT, int& IERR);

// The group-5 calls of one element whose group channels from position POS
// (from 1) carry the identifiers IDS (the group's whole list): the first
// call's identifiers (1st to 3rd), extra (4th) and count, the second call's
// (5th to 7th) and count. Identifiers past the group's end read 0.
struct ElementCalls {
  std::array<std::int32_t, 3> first_ids{};
  std::int32_t extra = 0;
  int first_count = 0;
  std::array<std::int32_t, 3> second_ids{};
  int second_count = 0;
};
ElementCalls element_calls(std::span<const std::int32_t> IDS, int POS);

}  // namespace tendra
