// Test helper: the KTHR and RTHR records of thrusters laid out as the body
// system description holds them, one thruster after another with the index
// lists of their first words.
#pragma once

#include <cstdint>
#include <vector>

namespace tendra::test {

struct ThrusterData {
  int type = 4;  // below 4 fixed direction, else azimuthing
  int failure_option = 0;
  int state = 1;
  int export_flag = 0;
  float failure_time = 0.0F;
  float x = 0.0F, y = 0.0F, z = 0.0F;
  float direction = 0.0F;
  float thrust = 0.0F;
  float weight = 1.0F;
  float tau = 0.0F;          // time for the whole thrust range
  float thrust_band = 0.0F;  // dead-band fraction of the range
  float direction_band = 0.0F;
  float turn_rate = 0.0F;
  std::vector<float> thrust_column = {0.0F, 100.0F};  // K points, Tmin .. Tmax
  std::vector<float> directions, factors;             // L points
  std::vector<float> lower, upper;                    // M forbidden sectors
};

struct ThrusterSet {
  std::vector<std::int32_t> KTHR;
  std::vector<float> RTHR;
  std::vector<std::int32_t> IKTHR, IRTHR;  // first words, from 1
};

inline void add_thruster(ThrusterSet& set, const ThrusterData& d) {
  const int K = static_cast<int>(d.thrust_column.size());
  const int L = static_cast<int>(d.directions.size());
  const int M = static_cast<int>(d.lower.size());
  std::vector<std::int32_t> k(10, 0);
  k[0] = d.type;
  k[1] = d.failure_option;
  k[2] = d.state;
  k[5] = K;
  k[6] = L;
  k[7] = M;
  k[8] = d.export_flag;
  std::vector<float> r(static_cast<std::size_t>(15 + 3 * K + 3 * L + 2 * M), 0.0F);
  auto at = [&r](int w) -> float& { return r[static_cast<std::size_t>(w - 1)]; };
  at(1) = d.failure_time;
  at(2) = d.x;
  at(3) = d.y;
  at(4) = d.z;
  at(5) = d.direction;
  at(6) = d.thrust;
  at(7) = d.weight;
  at(8) = d.tau;
  at(9) = d.thrust_band;
  at(10) = d.direction_band;
  at(11) = d.turn_rate;
  for (int i = 0; i < K; ++i) {
    at(16 + i) = static_cast<float>(i + 1);  // first column: a running index
    at(16 + K + i) = d.thrust_column[static_cast<std::size_t>(i)];
  }
  for (int i = 0; i < L; ++i) {
    at(16 + 3 * K + i) = d.directions[static_cast<std::size_t>(i)];
    at(16 + 3 * K + L + i) = d.factors[static_cast<std::size_t>(i)];
  }
  for (int i = 0; i < M; ++i) {
    at(16 + 3 * K + 3 * L + i) = d.lower[static_cast<std::size_t>(i)];
    at(16 + 3 * K + 3 * L + M + i) = d.upper[static_cast<std::size_t>(i)];
  }
  set.IKTHR.push_back(static_cast<std::int32_t>(set.KTHR.size() + 1));
  set.IRTHR.push_back(static_cast<std::int32_t>(set.RTHR.size() + 1));
  set.KTHR.insert(set.KTHR.end(), k.begin(), k.end());
  set.RTHR.insert(set.RTHR.end(), r.begin(), r.end());
}

inline ThrusterSet thruster_set(const std::vector<ThrusterData>& all) {
  ThrusterSet set;
  for (const ThrusterData& d : all) add_thruster(set, d);
  return set;
}

}  // namespace tendra::test
