// Test helper: a body work area of three coupled bodies for the exchange
// with the external simulator, the message it sends at step 1 with the
// mass unit "Mg", and replies for it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "coupling/tests/body_model_fixture.h"

namespace tendra::test::vorx_model {

constexpr int kRecordWords = 100;
constexpr int kMaxThrusters = 10;  // control word 74
constexpr int kGroups = 2;
constexpr int kSlots = 2;
constexpr int kThrusterWords = 20;

// Three bodies: 1 and 3 driven by the simulator, 1 with 2 thrusters and
// wind kind 2 (speed 7.25 in slot 2 of its identifier-1 channel), 3 with 10
// thrusters and no wind; body 2 between them is not driven.
class VorxModel {
 public:
  VorxModel() {
    m_.place(11, 250);
    m_.place(20, 3 * kRecordWords);
    m_.place(43, 15);
    m_.place(50, 13 * kThrusterWords);
    m_.place(69, 5);
    m_.place(70, 7);
    m_.place(651, 2 * kGroups * 4);
    m_.place(652, 2);
    m_.place(653, kGroups * 4);
    m_.place(655, 2 * kGroups * 4);
    m_.place(657, 20);
    m_.place(660, 2 * kSlots);
    m_.place(661, 36);
    m_.place(672, 30 * kMaxThrusters);
    unit("Mg");
    ctl(25) = 10;
    ctl(45) = 1;
    ctl(74) = kMaxThrusters;
    ctl(26) = 3;
    ctl(27) = kRecordWords;
    ctl(93) = 1;
    m_.real(70, 1) = 0.5F;
    m_.word(657, 8) = kGroups;
    m_.word(657, 9) = 2;
    m_.word(657, 10) = kSlots;
    // Body 1's group-1 channels: identifier 2 first, then the speed.
    m_.word(653, 1) = 2;
    m_.word(651, 1) = 2;
    m_.word(651, 2) = 1;
    m_.word(652, 1) = 2;
    m_.word(652, 2) = 1;
    m_.real(660, kSlots + 2) = 7.25F;
    m_.real(660, kSlots + 1) = -1.0F;
    m_.real(660, 2) = 3.0F;
    int thruster = 0;
    const auto body = [&](int b, int kind, std::vector<std::pair<float, float>> thrusters,
                          std::array<float, 6> state) {
      record(b, 72) = 5 * (b - 1);
      m_.word(43, 5 * (b - 1) + 1) = kind;
      record(b, 80) = static_cast<int>(thrusters.size());
      for (std::size_t j = 0; j < thrusters.size(); ++j) {
        const int r = 1 + kThrusterWords * thruster++;
        record(b, 10 + 2 + kMaxThrusters + 1 + static_cast<int>(j)) = r;
        m_.real(50, r + 5) = thrusters[j].first;
        m_.real(50, r + 4) = thrusters[j].second;
      }
      for (int k = 0; k < 6; ++k)
        m_.real(661, 12 * (b - 1) + k + 1) = state[static_cast<std::size_t>(k)];
    };
    body(1, 4, {{120.5F, 0.25F}, {-40.0F, 3.0F}}, {10.5F, -3.25F, 0.125F, 0.01F, -0.02F, 1.5F});
    body(2, 3, {{1.0F, 1.0F}}, {5.0F, 5.0F, 5.0F, 1.0F, 1.0F, 1.0F});
    std::vector<std::pair<float, float>> ten;
    for (int j = 1; j <= 10; ++j) ten.emplace_back(10.0F * j, static_cast<float>(0.1 * j));
    body(3, 4, ten, {100.0F, 200.0F, -1.0F, 0.0F, 0.0F, 3.14159F});
  }
  std::int32_t& ctl(int w) { return m_.word(11, w); }
  std::int32_t& record(int b, int w) { return m_.word(20, kRecordWords * (b - 1) + w); }
  std::int32_t& type(int b) { return m_.word(43, 5 * (b - 1) + 1); }
  void unit(std::string_view name) { m_.text(11, 9, name, 2); }
  // Thruster command pair M (force, direction).
  std::pair<float, float> command(int M) {
    return {m_.real(672, 10 * kMaxThrusters + 2 * M - 1), m_.real(672, 10 * kMaxThrusters + 2 * M)};
  }
  void set_command(int M, float f, float d) {
    m_.real(672, 10 * kMaxThrusters + 2 * M - 1) = f;
    m_.real(672, 10 * kMaxThrusters + 2 * M) = d;
  }
  BodyModelArea area() { return m_.area(); }
  // For arrays a test adds.
  BodyModelFixture& fixture() { return m_; }

 private:
  BodyModelFixture m_;
};

// The model's message at step 1 with the unit "Mg" (forces times 1000).
inline const std::string kMessage =
    "$NEWMD,1,1,7.25000,28.64789\r\n"
    "$NENMD,1,1,10.50000,-3.25000,0.12500,0.57296,-1.14592,85.94366\r\n"
    "$NEPMD,1,1,120500.00000,14.32394,-40000.00000,171.88733,0.00000,0.00000,0.00000,"
    "0.00000,0.00000,0.00000,0.00000,0.00000,0.00000,0.00000,0.00000,0.00000\r\n"
    "$NEWMD,2,1,0.00000,0.00000\r\n"
    "$NENMD,2,1,100.00000,200.00000,-1.00000,0.00000,0.00000,179.99985\r\n"
    "$NEPMD,2,1,10000.00000,5.72958,20000.00000,11.45916,30000.00000,17.18873,40000.00000,"
    "22.91831,50000.00000,28.64789,60000.00000,34.37747,70000.00000,40.10704,80000.00000,"
    "45.83662,90000.00000,51.56620,100000.00000,57.29578\r";

// A reply for the model: body 1's two pairs and six ignored ones, body 3's
// ten pairs, with `k1` and `k2` as the echoed ordinals.
inline std::string reply(const std::string& k1 = "1", const std::string& k2 = "2",
                         const std::string& force2 = "-1000.0") {
  std::string r = "$NEPMD," + k1 + ",1,2500.0,90.0," + force2 + ",180.0";
  for (int j = 0; j < 6; ++j) r += ",9,9";
  r += ",$NEPMD," + k2 + ",1";
  for (int j = 1; j <= 10; ++j) r += "," + std::to_string(j) + "000.0,-" + std::to_string(j);
  return r + "*";
}

}  // namespace tendra::test::vorx_model
