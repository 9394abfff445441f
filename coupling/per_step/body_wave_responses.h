// The body model's wave responses (WTDRES and WTDVIS over the work area,
// coupling/body_model_coupling.h): the component sets, channel tables, body
// states and body points found in the body model's numbered arrays, with
// the sea's evaluators bound to them (coupling/per_step/wave_responses.h
// holds the stages). The bodies' wave-force transfer functions are their
// table records in the body arrays; the visualisation's wave components are
// the run's own sea, built from the arrays at the first call. A force group
// whose table neither the arrays nor the record of handed-over tables hold
// fails the call by name; a sea without components makes WTDVIS fail as
// "NCA".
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

// The bodies' wave-force transfer functions. IKBDY word 105 counts a body's
// table records, word 106 is the offset of its first record in array 171
// (record r at words offset + 24 (r - 1) + 1 ..). A record: 1 the force
// group, 2 the element (0 for a whole-body group, the element of group 5),
// 3 NDIRTF, 4 NFRQTF, 5 the offset of its reals in array 172, 6 the words
// of its table store, 7-15 IMAP (the store position of table k, from 1; 0
// none), 16-24 the drift-damping entry flags. Its reals: TDIR, TFREQ, then
// the store.
inline constexpr int kWaveForceTableCount = 105;   // IKBDY words
inline constexpr int kWaveForceTableOffset = 106;
inline constexpr int kWaveForceRecords = 171;
inline constexpr int kWaveForceReals = 172;
inline constexpr int kWaveForceRecordWords = 24;

// The transfer functions of one force group of a body (element 0), or of
// one element of its group 5: NDIRTF directions TDIR, NFRQTF frequencies
// TFREQ, table k (1..9) from float IMAP(k) of STORE, and the nine
// drift-damping entry flags. The record holds tables a set-up hands over
// beside the body arrays; a table the arrays hold for the same body, group
// and element is taken first.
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
// amplitude arrays. Components a set-up hands over are kept; otherwise
// WTDVIS builds them from the sea in the arrays, every (frequency,
// direction) pair of the wind sea and the swell or every explicit
// component, and SEA keeps what they were built from, so that they are
// built again only when the run's sea is another one.
struct VisualWaveComponents {
  std::vector<float> W, KX, KY, K, DIRT;
  std::vector<std::complex<float>> A, WORK, REFERENCE;
  std::vector<float> SEA;  // empty: handed over

  int count() const;
  void reset() { *this = VisualWaveComponents{}; }
};
VisualWaveComponents& visual_wave_components();

}  // namespace tendra
