// The body model's wave responses (WTDRES and WTDVIS over the work area,
// coupling/body_model_coupling.h): the component sets, channel tables, body
// states and body points found in the body model's numbered arrays, with
// the sea's evaluators bound to them (coupling/per_step/wave_responses.h
// holds the stages). Two things the arrays do not hold come from records
// that the run's set-up fills: the bodies' wave-force transfer functions and
// the visualisation's wave components. A force group whose table is missing
// fails the call; no components make WTDVIS fail as "NCA".
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <map>
#include <vector>

namespace tendra {

// Array numbers of the wave description in the body model.
inline constexpr int kEnvironmentReals = 12;      // 1 gravity, 4 water depth
inline constexpr int kBodyStates = 661;           // 12 reals per body
inline constexpr int kElementInts = 51;           // 8 per distributed element
inline constexpr int kElementReals = 52;          // 20 per distributed element
inline constexpr int kIrregularConditions = 60;   // 14 per condition
inline constexpr int kRegularConditions = 65;     // 6 per condition
inline constexpr int kRegularValues = 66;         // amplitudes, periods, phases, directions
inline constexpr int kWindSeaDirections = 761;    // 762 the swell's
inline constexpr int kSpectralAmplitudes = 763;   // 764 swell; 765, 766 for the cosine method
inline constexpr int kSpectralFrequencies = 767;  // 1 step, 2 start; 4 swell start, 6 step
inline constexpr int kWorkAmplitudes = 771;       // 772 the swell's
inline constexpr int kReferenceAmplitudes = 787;  // 788 the swell's

// The transfer functions of one force group of a body (element 0), or of
// one element of its group 5: NDIRTF directions TDIR, NFRQTF frequencies
// TFREQ, table k (1..9) from float IMAP(k) of STORE, and the nine
// drift-damping entry flags.
struct WaveForceTable {
  int NDIRTF = 0;
  int NFRQTF = 0;
  std::vector<std::int32_t> IMAP;
  std::vector<float> TDIR, TFREQ, STORE;
  std::vector<std::int32_t> FLAGS;
};

struct WaveForceTables {
  std::map<std::array<int, 3>, WaveForceTable> tables;  // (body, group, element)

  const WaveForceTable* find(int body, int group, int element) const;
  void reset() { tables.clear(); }
};
WaveForceTables& wave_force_tables();

// The visualisation's wave components: per component its circular
// frequency W (ascending), amplitude A at t = 0, wave-number vector KX, KY
// and number K; DIRT 3 blocks of N (the direction, then the x and y factors
// of the horizontal velocities). WORK and REFERENCE are the call's two
// amplitude arrays.
struct VisualWaveComponents {
  std::vector<float> W, KX, KY, K, DIRT;
  std::vector<std::complex<float>> A, WORK, REFERENCE;

  int count() const;
  void reset() { *this = VisualWaveComponents{}; }
};
VisualWaveComponents& visual_wave_components();

}  // namespace tendra
