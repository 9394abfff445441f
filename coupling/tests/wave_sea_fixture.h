// Test helper: the sea of a coupled run in the body model's arrays (a wind
// sea of 3 frequencies in 2 directions and a swell of 2 in 1, or a regular
// condition), the result channel tables laid out group by group, the
// bodies' force transfer functions, and the linear-wave closed forms of the
// elevation and particle velocity that the exported channels must carry.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "base/angles.h"
#include "coupling/per_step/body_model_arrays.h"
#include "coupling/per_step/body_wave_responses.h"
#include "coupling/tests/body_model_fixture.h"
#include "environment/channels/force_products.h"
#include "environment/tests/dispersion_oracle.h"

namespace tendra::test::wave_sea {

using cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// Circular frequency, direction and amplitude at t = 0 of one component,
// with the number of its direction over both systems (wind sea first).
struct Component {
  double w, beta;
  cd a;
  int direction;
};

struct Sea {
  double g = 9.81, depth = 30.0;
  // Wind sea from 0.5 by 0.2, swell from 0.9 by 0.3.
  std::array<float, 6> frequencies = {0.2F, 0.5F, 0.9F, 0.9F, 1.2F, 0.3F};
  std::vector<float> dirs1 = {0.3F, 1.2F}, dirs2 = {2.5F};
  std::vector<std::complex<float>> a1 = {{0.5F, 0.1F}, {0.2F, -0.3F}, {-0.4F, 0.25F},
                                         {0.1F, 0.6F}, {0.3F, 0.0F},  {-0.2F, -0.15F}};
  std::vector<std::complex<float>> a2 = {{0.35F, -0.05F}, {0.05F, 0.4F}};
  bool regular = false;
  // The regular condition: amplitude, period, phase, direction per wave.
  std::vector<std::array<float, 4>> waves = {{1.5F, 9.0F, 0.4F, 0.6F}, {0.75F, 6.0F, -1.0F, 2.2F}};

  int nwstd1() const { return static_cast<int>(a1.size() / dirs1.size()); }
  int nwstd2() const { return static_cast<int>(a2.size() / dirs2.size()); }

  std::vector<Component> components() const {
    std::vector<Component> out;
    if (regular) {
      for (const auto& v : waves)
        out.push_back({2.0 * kPi / v[1], v[3], std::polar<double>(v[0], v[2]), 1});
      return out;
    }
    const auto system = [&](const std::vector<std::complex<float>>& a,
                            const std::vector<float>& dirs, double w0, double dw, int first) {
      const std::size_t nd = dirs.size();
      for (std::size_t k = 0; k < a.size(); ++k)
        out.push_back({w0 + static_cast<double>(k / nd) * dw, dirs[k % nd], cd(a[k]),
                       first + static_cast<int>(k % nd)});
    };
    system(a1, dirs1, frequencies[1], frequencies[0], 1);
    system(a2, dirs2, frequencies[3], frequencies[5], static_cast<int>(dirs1.size()) + 1);
    return out;
  }

  // The arrays of the sea; 650 must be placed, the control array 11 too.
  void install(BodyModelFixture& f) const {
    f.place(12, 10);
    f.real(12, 1) = static_cast<float>(g);
    f.real(12, 4) = static_cast<float>(depth);
    f.word(650, 2) = 2;
    if (regular) {
      const int n = static_cast<int>(waves.size());
      f.word(11, 90) = 1;
      f.place(65, 6);
      f.word(65, 5) = n;
      f.word(65, 6) = 3;
      f.place(66, 2 + 4 * n);
      for (int j = 0; j < n; ++j)
        for (int q = 0; q < 4; ++q)
          f.real(66, 3 + q * n + j) =
              waves[static_cast<std::size_t>(j)][static_cast<std::size_t>(q)];
      f.place(771, 2 * n);
      f.place(787, 2 * n);
      return;
    }
    f.word(11, 91) = 1;
    f.word(650, 6) = nwstd1();
    f.word(650, 7) = nwstd2();
    f.place(60, 14);
    f.word(60, 13) = static_cast<int>(dirs1.size());
    f.word(60, 14) = static_cast<int>(dirs2.size());
    f.place(767, 6);
    for (int k = 0; k < 6; ++k) f.real(767, k + 1) = frequencies[static_cast<std::size_t>(k)];
    const auto reals = [&](int n, const std::vector<float>& v) {
      f.place(n, static_cast<int>(v.size()));
      for (std::size_t k = 0; k < v.size(); ++k) f.real(n, static_cast<int>(k) + 1) = v[k];
    };
    const auto pairs = [&](int n, const std::vector<std::complex<float>>& v) {
      f.place(n, 2 * static_cast<int>(v.size()));
      for (std::size_t k = 0; k < v.size(); ++k) {
        f.real(n, 2 * static_cast<int>(k) + 1) = v[k].real();
        f.real(n, 2 * static_cast<int>(k) + 2) = v[k].imag();
      }
    };
    reals(761, dirs1);
    reals(762, dirs2);
    pairs(763, a1);
    pairs(764, a2);
    for (const int n : {771, 787}) f.place(n, 2 * static_cast<int>(a1.size()));
    for (const int n : {772, 788}) f.place(n, 2 * static_cast<int>(a2.size()));
  }
};

using tendra::test::wave_number;

// The complex elevation of one component at (x, y) and time t.
inline cd elevation_of(const Sea& s, const Component& c, double t, double x, double y) {
  const double k = wave_number(c.w, s.g, s.depth);
  return c.a * std::polar(1.0, c.w * t) *
         std::polar(1.0, -k * (x * std::cos(c.beta) + y * std::sin(c.beta)));
}

// The linear-wave values of an elevation identifier (0 the total, d the
// components of direction d) and of motion quantity q (1..6 the velocity
// and acceleration x, y, z) of direction d (0 all). The motion channels
// are positional: channel m carries quantity m, its identifier names the
// direction.
inline double elevation(const Sea& s, double t, double x, double y, int id) {
  cd e{};
  for (const Component& c : s.components())
    if (id == 0 || id == c.direction) e += elevation_of(s, c, t, x, y);
  return e.real();
}

inline double motion(const Sea& s, double t, double x, double y, double z, int q, int d = 0) {
  cd v{};
  for (const Component& c : s.components()) {
    if (d != 0 && d != c.direction) continue;
    const double k = wave_number(c.w, s.g, s.depth), h = s.depth;
    const double zz = z > 0.001 ? 0.0 : z;
    double f1 = std::exp(k * zz), f2 = f1;
    if (h <= 2.0 * kPi / k) {
      f1 = std::cosh(k * (zz + h)) / std::sinh(k * h);
      f2 = std::sinh(k * (zz + h)) / std::sinh(k * h);
    }
    const cd e = elevation_of(s, c, t, x, y), i(0.0, 1.0);
    const std::array<cd, 3> vel = {c.w * f1 * std::cos(c.beta) * e, c.w * f1 * std::sin(c.beta) * e,
                                   i * c.w * f2 * e};
    v += q <= 3 ? vel[static_cast<std::size_t>(q - 1)]
                : (q == 6 ? -c.w * c.w * f2 * e : i * c.w * vel[static_cast<std::size_t>(q - 4)]);
  }
  return v.real();
}

// Channel tables of nb bodies and the origin, NGRP groups, NSLOT slots;
// array 657 must be placed. The fixture places arrays and gives their words
// (BodyModelFixture or one of its kind).
class ChannelLayout {
 public:
  ChannelLayout(int nb, int ngrp, int nslot) : items_(nb + 1), ngrp_(ngrp), nslot_(nslot) {}
  void add(int item, int group, const std::vector<std::int32_t>& ids, int kind = 2) {
    groups_.push_back(
        {item, group, kind, static_cast<int>(ids_.size()) + 1, static_cast<int>(ids.size())});
    ids_.insert(ids_.end(), ids.begin(), ids.end());
  }
  void mode(int item, int group, int value) { modes_.push_back({item, group, value}); }
  // First channel of the group (from 1).
  int first(int item, int group) const {
    for (const Group& g : groups_)
      if (g.item == item && g.group == group) return g.first;
    return 0;
  }
  std::int32_t id(int channel) const { return ids_[static_cast<std::size_t>(channel - 1)]; }
  int channels() const { return static_cast<int>(ids_.size()); }

  template <class Fixture>
  void install(Fixture& f) const {
    const int entries = ngrp_ * items_;
    f.place(651, 2 * entries);
    f.place(652, std::max(channels(), 1));
    f.place(653, entries);
    f.place(655, 2 * entries);
    f.place(660, std::max(channels(), 1) * nslot_);
    f.word(657, 8) = ngrp_;
    f.word(657, 9) = channels();
    f.word(657, 10) = nslot_;
    for (const Group& g : groups_) {
      const int e = (g.item - 1) * ngrp_ + g.group;
      f.word(653, e) = g.kind;
      f.word(651, 2 * e - 1) = g.count;
      f.word(651, 2 * e) = g.first;
    }
    for (const auto& [item, group, value] : modes_)
      f.word(655, 2 * ((item - 1) * ngrp_ + group) - 1) = value;
    for (int c = 1; c <= channels(); ++c) f.word(652, c) = id(c);
    for (int w = 1; w <= std::max(channels(), 1) * nslot_; ++w) f.real(660, w) = -99.0F;
  }

 private:
  struct Group {
    int item, group, kind, first, count;
  };
  int items_, ngrp_, nslot_;
  std::vector<Group> groups_;
  std::vector<std::array<int, 3>> modes_;
  std::vector<std::int32_t> ids_;
};

// Transfer functions of a body group over directions 0 to 2 pi by pi / 6 and
// frequencies 0.3 to 1.8: complex table k entry (d, f) = (0.5 k + 0.1 d +
// 0.05 f, 0.2 - 0.03 k d + 0.01 f), real tables positive; all damping
// entries on.
inline WaveForceTable force_table(float scale = 1.0F) {
  WaveForceTable t;
  t.NDIRTF = 13;
  t.NFRQTF = 4;
  for (int d = 0; d < 13; ++d) t.TDIR.push_back(static_cast<float>(d) * 0.5235988F);
  t.TFREQ = {0.3F, 0.8F, 1.3F, 1.8F};
  for (int k = 1; k <= 9; ++k) {
    t.IMAP.push_back(static_cast<int>(t.STORE.size()) + 1);
    for (int f = 0; f < t.NFRQTF; ++f)
      for (int d = 0; d < t.NDIRTF; ++d) {
        t.STORE.push_back(scale * (0.5F * k + 0.1F * d + 0.05F * f));
        t.STORE.push_back(scale * (0.2F - 0.03F * k * d + 0.01F * f));
      }
  }
  t.FLAGS.assign(9, 1);
  return t;
}

// The force channels of a body group (time slot SLOT of the area's
// channels) as the force evaluator gives them when called directly with
// the components at t shifted to (x, y) and turned by the heading psi, for
// the group's identifiers or the CODES given (an element's call), with the
// handed-over table of the body's group or the TABLE given.
inline std::vector<float> direct_forces(const BodyModelArea& area, const Sea& sea, double t,
                                        std::array<float, 3> pose, int body, int group, int kind,
                                        int slot, int element = 0,
                                        std::vector<std::int32_t> codes = {},
                                        const WaveForceTable* table = nullptr) {
  const float x = pose[0], y = pose[1], psi = pose[2];
  std::vector<std::complex<float>> c1, c2;
  std::vector<float> d1 = sea.regular ? std::vector<float>{} : sea.dirs1, d2 = sea.dirs2, wreg;
  std::vector<std::int32_t> control(91, 0), regular(7, 0);
  std::size_t j = 0;
  for (const Component& c : sea.components()) {
    const auto e = std::complex<float>(elevation_of(sea, c, t, x, y));
    if (sea.regular) {
      c1.push_back(e);
      d1.push_back(static_cast<float>(c.beta));
      wreg.push_back(static_cast<float>(c.w));
    } else {
      (j < sea.a1.size() ? c1 : c2).push_back(e);
    }
    ++j;
  }
  for (float& d : d1) d = ANGRED(d - ANGRED(psi));
  for (float& d : d2) d = ANGRED(d - ANGRED(psi));
  control[sea.regular ? 89 : 90] = 1;
  regular[4] = static_cast<int>(c1.size());
  const CouplingChannels ch = body_model_channels(area, slot);
  std::vector<float> values(ch.values.begin(), ch.values.end());
  const ForceGather g{group, body, slot, ch.NSLOT, ch.NGRP, ch.directory, ch.ids, values};
  const WaveForceTable& t0 =
      table != nullptr ? *table : *wave_force_tables().find(body, group, element);
  const ForceTables tf{t0.NDIRTF, t0.NFRQTF, t0.IMAP, t0.TDIR, t0.TFREQ, t0.STORE};
  const std::vector<float> state = {x, y, 0.0F, 0.0F, 0.0F, psi}, vel(6, 0.0F);
  const ForceBody fb{vel, state, t0.FLAGS};
  const int n = ch.count(body, group), first = ch.first(body, group);
  if (codes.empty()) codes.assign(ch.ids.begin() + first - 1, ch.ids.begin() + first - 1 + n);
  const std::span<const std::int32_t> ids = codes;
  int ierr = 0;
  WTDFRC(kind, control, g, static_cast<float>(t), 0, sea.regular ? 0 : sea.nwstd1(),
         sea.regular ? 0 : sea.nwstd2(), regular,
         sea.regular ? 1 : static_cast<int>(sea.dirs1.size()), static_cast<int>(sea.dirs2.size()),
         d1, d2, c1, c2, sea.frequencies, static_cast<int>(ids.size()), ids, tf, fb, wreg, 0, ierr);
  std::vector<float> out;
  if (ierr < 0) return out;
  for (int k = 0; k < n; ++k)
    out.push_back(values[static_cast<std::size_t>((first + k - 1) * ch.NSLOT + slot - 1)]);
  return out;
}

}  // namespace tendra::test::wave_sea
