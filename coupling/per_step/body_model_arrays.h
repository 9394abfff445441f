// The body model's numbered arrays that the pre-step exchange reads and
// writes, found in its work area (coupling/body_model_coupling.h) through
// the pointer table: array n starts at word IPSDMS(n). The area carries no
// lengths, so every span is cut to the area and every word lookup outside it
// reads 0.
#pragma once

#include <cstdint>
#include <span>

#include "coupling/body_model_coupling.h"

namespace tendra {

// Array numbers of the body model.
inline constexpr int kBodyControl = 11;        // control words
inline constexpr int kBodyRecords = 20;        // IKBDY, 11(27) words per body
inline constexpr int kBodyTypeData = 43;       // KDYN
inline constexpr int kThrusterReals = 50;      // RTHR
inline constexpr int kWindInts = 69;           // 5 words per wind condition
inline constexpr int kWindReals = 70;          // 7 words per wind condition
inline constexpr int kWindGeneration = 650;    // wind generation and wave export
inline constexpr int kChannelDirectory = 651;  // (count, first) per group and item
inline constexpr int kChannelIds = 652;        // identifier of each channel
inline constexpr int kGroupKinds = 653;        // NGRP words per item
inline constexpr int kGroupModes = 655;        // 2 NGRP words per item
inline constexpr int kRunCounts = 657;         // 8 NGRP, 9 channels, 10 slots
inline constexpr int kChannelValues = 660;     // slots of each channel
inline constexpr int kBodyState = 661;         // 12 reals per body
inline constexpr int kThrusterCommands = 672;  // ALLWRK: pairs after 10 11(74) words
inline constexpr int kWindFilters = 716;       // 4 NORDMX**2 reals per body
inline constexpr int kWindStates = 717;        // 2 NORDMX + 2 reals per body

// Word w (from 1) of array n, 0 outside the area.
std::int32_t model_word(const BodyModelArea& a, int n, long long w);
float model_real(const BodyModelArea& a, int n, long long w);

// Words first .. first + count - 1 of array n, cut to the area (empty when
// the array has no place).
std::span<std::int32_t> model_ints(const BodyModelArea& a, int n, long long first, long long count);
std::span<float> model_reals(const BodyModelArea& a, int n, long long first, long long count);

// The result channels of the coupled export (items 1..NBODY + 1).
struct CouplingChannels {
  int NGRP = 0;
  int NSLOT = 0;
  int SLOT = 0;
  std::span<const std::int32_t> kinds;      // NGRP per item
  std::span<const std::int32_t> modes;      // 2 NGRP per item
  std::span<const std::int32_t> directory;  // 2 NGRP per item
  std::span<const std::int32_t> ids;
  std::span<float> values;  // NSLOT per channel

  int kind(int item, int group) const;
  int mode(int item, int group, int word) const;
  // Channel count and first channel of the group; 0 channels when the
  // entry or its channels lie outside the tables.
  int count(int item, int group) const;
  int first(int item, int group) const;

  void reset() { *this = CouplingChannels{}; }
};

// The channel tables of the area at time slot SLOT.
CouplingChannels body_model_channels(const BodyModelArea& a, int SLOT);

// GATHRV at the current slot over the first NIDS identifiers of IDS: MODE 1
// stores VALUES into the group's channels, MODE 2 gathers them. Nothing
// moves when the group's channels do not fit the tables.
void channel_values(const CouplingChannels& C, int MODE, std::span<float> VALUES, int NIDS,
                    std::span<const std::int32_t> IDS, int group, int item, int LUNIT);

}  // namespace tendra
