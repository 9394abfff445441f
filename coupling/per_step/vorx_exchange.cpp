/*
 * Runs one request and reply with the external simulator for a time step. vorx_exchange settles
 * the force factor, collects the driven bodies, queues three records for each through the VORX_
 * codec calls, sends the message and reads the reply back in the same body order. The codec holds
 * the message and the reply between calls, so those calls must stay in wire order. The force
 * factor and the two buffers outlive a step in one shared state; the rest lives in a VorxStep made
 * per call. A stage that fails sets IERR to -1 and ends the exchange, and success leaves IERR
 * untouched.
 */
#include "coupling/per_step/vorx_exchange.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "bodies/hla_error_print.h"
#include "coupling/hla_bridge.h"
#include "coupling/per_step/body_model_arrays.h"
#include "coupling/vorx_codec.h"

namespace tendra {

namespace {

// Radians to degrees as the simulator's side has always taken them.
constexpr float kDegrees = 57.295776F;
// A body with 3 thrusters sends 3 pairs and 5 zero pairs; one with 10 sends 10 and no padding.
constexpr int kMinimumPairs = 8;
// Preset for a reply value: a NaN left in place can be told from a 0 that was really sent.
constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();

// Kept between steps. MASSFACT means something only once factor_set is true, and the two buffers
// are always sized together.
struct VorxExchangeState {
  bool factor_set = false;
  float MASSFACT = 0.0F;
  std::vector<char> SENDBUF, RECVBUF;
};

// One instance, made at first use. Exchanges share it without a lock, so they must run one at a
// time.
VorxExchangeState& vorx_state() {
  static VorxExchangeState s;
  return s;
}

// A body the simulator drives: its number, ordinal K among those bodies,
// thruster count and the word of its body record where its thruster
// references begin.
struct DrivenBody {
  int body = 0;
  int K = 0;
  int nthr = 0;
  long long refs = 0;
};

// Holds the area by reference, so the area must outlive the step. The body list stays empty until
// vorx_driven_bodies fills it.
struct VorxStep {
  const BodyModelArea& a;
  int STEP = 0;
  int unit = 0;
  CouplingChannels channels;
  std::vector<DrivenBody> bodies;

  long long ctl(int w) const { return model_word(a, kBodyControl, w); }
  // Records lie end to end, ctl(27) words each, and w counts from 1: with 100 words per record,
  // word 72 of body 3 is word 272.
  long long record(int body, long long w) const {
    return model_word(a, kBodyRecords, (body - 1) * ctl(27) + w);
  }
  bool fail(int& IERR) const {
    IERR = -1;
    ERRWAR("VORXCO", 0, unit, IERR);
    return false;
  }
};

// The force factor from the mass unit, at the run's first exchange.
bool vorx_mass_unit(const VorxStep& s, int& IERR) {
  VorxExchangeState& st = vorx_state();
  if (st.factor_set) return true;
  std::string unit(8, ' ');
  const std::span<std::int32_t> words = model_ints(s.a, kBodyControl, 9, 2);
  INT2CH(unit, words, static_cast<int>(words.size()));
  const std::string_view name = std::string_view(unit).substr(0, 4);
  // The first four characters carry the name and the last four must be blank, so a longer text
  // that merely begins with a known unit is refused.
  const bool blank = unit.substr(4) == "    ";
  if (blank && (name == "MG  " || name == "Mg  " || name == "mg  ")) {
    st.MASSFACT = 1000.0F;
  } else if (blank && (name == "KG  " || name == "Kg  " || name == "kG  " || name == "kg  ")) {
    st.MASSFACT = 1.0F;
  } else {
    // factor_set stays false here, so the next exchange tests the unit again.
    IERR = -1;
    std::string text = "UNIT OF MASS NOT VALID FOR VORX SIMULATION";
    text.resize(60, ' ');
    PRINT_HLA_ERROR(text, 60, s.unit);
    return false;
  }
  st.factor_set = true;
  return true;
}

// The bodies of controller kind 4 in body order.
bool vorx_driven_bodies(VorxStep& s, int& IERR) {
  // The same offset holds for every body. With control words 25, 45 and 74 at 100, 3 and 6 the
  // references begin at record word 100 + 6 + 6 + 1 = 113.
  const long long refs = s.ctl(25) + 2 * s.ctl(45) + s.ctl(74) + 1;
  for (int b = 1; b <= s.ctl(26); ++b) {
    // Record word 72 is an offset into the type data; the controller kind is the word just after
    // it.
    if (model_word(s.a, kBodyTypeData, s.record(b, 72) + 1) != 4) continue;
    const int nthr = std::max(static_cast<int>(s.record(b, 80)), 0);
    // K counts driven bodies only: if bodies 2 and 5 are driven they get K 1 and 2, and the reply
    // is matched on K, not on the body number.
    s.bodies.push_back({b, static_cast<int>(s.bodies.size()) + 1, nthr, refs});
  }
  if (!s.bodies.empty()) return true;
  unit_write(s.unit, "");
  unit_write(s.unit, "     No body of the run is simulated by the external simulator");
  return s.fail(IERR);
}

void vorx_record_start(std::string_view name, const DrivenBody& d, int STEP) {
  VORX_PUT_TEXT(name);
  VORX_PUT_INT(d.K);
  VORX_PUT_INT(STEP);
}

void vorx_body_records(const VorxStep& s, const DrivenBody& d) {
  const int b = d.body;
  float speed = 0.0F, direction = 0.0F;
  if (s.channels.kind(b, 1) >= 1) {
    static constexpr std::int32_t kSpeedId[] = {1};
    std::array<float, 1> v = {0.0F};
    channel_values(s.channels, 2, v, 1, kSpeedId, 1, b, s.unit);
    speed = v[0];
    const long long condition = s.ctl(93);
    // Seven reals per condition, the direction first: condition 3 reads real 15. A condition below
    // 1 gives direction 0.
    direction = condition >= 1 ? model_real(s.a, kWindReals, 7 * (condition - 1) + 1) : 0.0F;
  }
  vorx_record_start("$NEWMD", d, s.STEP);
  VORX_PUT_REAL(speed);
  VORX_PUT_REAL(direction * kDegrees);
  VORX_END_RECORD();

  vorx_record_start("$NENMD", d, s.STEP);
  // Each body has twelve reals of state, so body 2 reads words 13 to 15 as position and 16 to 18
  // as angles.
  const long long state = 12LL * (b - 1);
  for (int k = 1; k <= 3; ++k) VORX_PUT_REAL(model_real(s.a, kBodyState, state + k));
  for (int k = 4; k <= 6; ++k) VORX_PUT_REAL(model_real(s.a, kBodyState, state + k) * kDegrees);
  VORX_END_RECORD();

  const float factor = vorx_state().MASSFACT;
  vorx_record_start("$NEPMD", d, s.STEP);
  for (int j = 0; j < d.nthr; ++j) {
    // The record word holds an offset into the thruster reals. Force is stored after direction
    // there but goes out before it.
    const long long r = s.record(b, d.refs + j);
    VORX_PUT_REAL(model_real(s.a, kThrusterReals, r + 5) * factor);
    VORX_PUT_REAL(model_real(s.a, kThrusterReals, r + 4) * kDegrees);
  }
  for (int j = d.nthr; j < kMinimumPairs; ++j) {
    VORX_PUT_REAL(0.0F);
    VORX_PUT_REAL(0.0F);
  }
  VORX_END_RECORD();
}

// The message into SENDBUF (grown with RECVBUF when short), sent; the reply
// stored for reading.
bool vorx_send(const VorxStep& s, const VorxLink& LINK, int& IERR) {
  VorxExchangeState& st = vorx_state();
  int len = 0;
  VORX_LENGTH(len);
  if (len < 0) return s.fail(IERR);
  // The buffers are replaced only when the message no longer fits: 500 characters give buffers of
  // 520, which still serve a later message of 510.
  if (st.SENDBUF.size() < static_cast<std::size_t>(len)) {
    st.SENDBUF.assign(static_cast<std::size_t>(len) + 20, ' ');
    st.RECVBUF.assign(static_cast<std::size_t>(len) + 20, ' ');
  }
  VORX_COPY_MESSAGE(st.SENDBUF, static_cast<int>(st.SENDBUF.size()));
  int ierr = 0;
  LINK(st.SENDBUF, st.RECVBUF, 1, ierr);
  if (ierr < 0) return s.fail(IERR);
  // The reply may be 20 characters longer than the message, but never longer than the buffer: for
  // that message of 510 this is 520, not 530.
  const int n = std::min(len + 20, static_cast<int>(st.RECVBUF.size()));
  VORX_STORE_REPLY(std::string_view(st.RECVBUF.data(), st.RECVBUF.size()), n, ierr);
  if (ierr < 0) return s.fail(IERR);
  return true;
}

// A reply value that is used: it must read and must not be blank (a blank
// field reads as success and would leave the preset).
bool vorx_used_real(float& value) {
  int ierr = 0;
  value = kUnset;
  VORX_GET_REAL(value, ierr);
  return ierr >= 0 && !std::isnan(value);
}

bool vorx_apply_reply(const VorxStep& s, int& IERR) {
  const float factor = vorx_state().MASSFACT;
  const long long table = 10 * s.ctl(74);
  // The table's length is not recorded; it may reach to the area's end.
  const std::span<float> commands =
      model_reals(s.a, kThrusterCommands, 1, static_cast<long long>(s.a.reals.size()));
  // Words count from 1; a word outside the table is dropped without failing the step.
  const auto command = [&](long long w, float v) {
    if (w >= 1 && w <= static_cast<long long>(commands.size()))
      commands[static_cast<std::size_t>(w - 1)] = v;
  };
  // Runs on across bodies. If the first has 2 thrusters, the second body's first has m = 3 and,
  // with control word 74 at 6, fills words 65 and 66.
  long long m = 0;
  for (const DrivenBody& d : s.bodies) {
    int ierr = 0;
    std::string name(8, ' ');
    VORX_GET_TEXT(name, ierr);
    if (ierr < 0) return s.fail(IERR);
    std::int32_t k = 0, echoed = 0;
    VORX_GET_INT(k, ierr);
    // K alone ties a record to its body; the name and the echoed step are read to move past them.
    if (ierr < 0 || k != d.K) return s.fail(IERR);
    VORX_GET_INT(echoed, ierr);
    if (ierr < 0) return s.fail(IERR);
    for (int j = 0; j < d.nthr; ++j) {
      ++m;
      float force = 0.0F, direction = 0.0F;
      if (!vorx_used_real(force)) return s.fail(IERR);
      // Undoes the factor used when sending: with 1000, a reply of 5000 is stored as 5.
      command(table + 2 * m - 1, force / factor);
      if (!vorx_used_real(direction)) return s.fail(IERR);
      command(table + 2 * m, direction / kDegrees);
    }
    // The padding pairs must be read too, or the next body's name would be taken from them. Blank
    // fields are accepted here because the values are not used.
    for (int j = d.nthr; j < kMinimumPairs; ++j) {
      float ignored = 0.0F;
      VORX_GET_REAL(ignored, ierr);
      if (ierr < 0) return s.fail(IERR);
      VORX_GET_REAL(ignored, ierr);
      if (ierr < 0) return s.fail(IERR);
    }
  }
  return true;
}

}  // namespace

void DO_VORX_LINK(std::span<const char> SEND, std::span<char> RECV, int FLAG, int& IERR) {
  std::int32_t ierr = 0;
  HLAF_DOVORXCOM(SEND, RECV, FLAG, static_cast<std::int32_t>(SEND.size()),
                 static_cast<std::int32_t>(RECV.size()), ierr);
  IERR = ierr;
}

void vorx_exchange(const BodyModelArea& area, int STEP, int SLOT, const VorxLink& LINK, int unit,
                   int& IERR) {
  VorxStep s{area, STEP, unit, body_model_channels(area, SLOT), {}};
  // Both checks come before VORX_BEGIN, so a wrong unit or a run with no driven body sends
  // nothing.
  if (!vorx_mass_unit(s, IERR) || !vorx_driven_bodies(s, IERR)) return;
  int cap = 1024;
  VORX_BEGIN(cap);
  for (const DrivenBody& d : s.bodies) vorx_body_records(s, d);
  if (!vorx_send(s, LINK, IERR)) return;
  vorx_apply_reply(s, IERR);
}

void VORXCO(const BodyModelArea& area, int STEP, int SLOT, int unit, int& IERR) {
  vorx_exchange(area, STEP, SLOT, DO_VORX_LINK, unit, IERR);
}

float vorx_force_factor() {
  return vorx_state().factor_set ? vorx_state().MASSFACT : 0.0F;
}

void vorx_exchange_reset() {
  vorx_state() = VorxExchangeState{};
}

}  // namespace tendra
