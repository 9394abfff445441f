// The animation of a nonlinear run for the coupled-analysis host: one VTF
// file (vtf_file.h) holding the model as parts (each line, the sea surface,
// the seafloor, the coupled bodies and vessels from their own VTF model
// files) and, per stored step, the lines' forces and displacements, the
// sea surface's elevation and the bodies' and vessels' placements.
// RESTOANF is called once per stored step of the animation window.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tendra {

// What the result processing hands the animation at each stored step.
struct AnimationInput {
  std::string_view file, title;
  int m = 1;       // increment number of the step
  float t = 0.0f;  // time (the first call's is the first stored step's)
  float dt = 0.0f;
  int s = 0;                             // stored steps; the s-th call closes the file
  int interval = 1;                      // increments between stored steps
  int L = 0, NS = 0;                     // lines and segments of the model
  std::span<const std::int32_t> LINFEM;  // first and last element of each line
  std::span<const double> UBODY;         // motion records, 18 a body or vessel
  std::span<const std::int32_t> IASNC, IASEDA;
  int NI = 0;
  std::span<const float> RASEDA;
  int NR = 0;
  std::span<const double> X0, X;  // static and current node coordinates
  std::span<const double> F;      // element forces, NRF an element
  int NRF = 0;
  std::span<const std::int32_t> MNPC, MPMNPC;
  int Nv = 0, Nb = 0;                  // forced-motion vessels, coupled bodies
  int Fv = 0, Fb = 0;                  // vessel and body model files (cut to Nv, Nb)
  std::span<const std::string> files;  // body files first
  float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f;
  int nx = 0, ny = 0;
  std::span<const float> E;  // sea-surface elevations, nx by ny by s
  float depth = 0.0f;
};

// One stored step; IERR 0, or -1 after the messages on UNIT (the file is
// then closed).
void RESTOANF(AnimationInput& in, int unit, int& IERR);

// The grid of NX by NY points at height Z over X0..X1, Y0..Y1: node
// identifiers and coordinates, and four-node elements (identifier and
// nodes, five words each), numbered after MAXNOD and MAXEL, which grow by
// the counts.
void vtf_make_grid(int& MAXNOD, int& MAXEL, float Z, float X0, float X1, float Y0, float Y1, int NX,
                   int NY, std::vector<std::int32_t>& IDS, std::vector<float>& XYZ,
                   std::vector<std::int32_t>& RECORDS, int& IERR);

// A part of the file as the per-step writers see it.
struct AnimationPart {
  int type = 0;  // 1 a line, 5 a grid or model, 0 not generated
  int property = 0;
  std::vector<std::int32_t> nodes;     // node identifiers in block order
  std::vector<std::int32_t> elements;  // element identifiers
};

// The parts of the animation being written; for tests.
const std::vector<AnimationPart>& animation_parts();

// Forgets the animation state; for tests.
void animation_reset();

}  // namespace tendra
