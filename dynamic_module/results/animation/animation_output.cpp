/*
 * Writes the animation file of a run, one stored step per call of RESTOANF. The first call creates
 * the file, writes the geometry of every part and the sea surface for all steps; each successful
 * call then adds line scalars, line displacements and the placements of bodies and vessels. The
 * parts are kept between calls in one static state, since the later blocks must follow the node
 * and element order in which the geometry was written. The call for the last step closes the file
 * and frees the parts. animation_reset prepares for another run.
 */
#include "dynamic_module/results/animation/animation_output.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/fortran_format.h"
#include "base/units.h"
#include "dynamic_module/results/animation/vtf_file.h"
#include "fem/kernels/finite_rotations.h"

namespace tendra {

namespace {

// The animation of the run: its parts from the first stored step to the
// last, and the calls made.
struct AnimationState {
  // Part p stands at index p - 1: the lines first, then sea surface, bottom grid, bodies and
  // vessels. The block writers derive part numbers from this order.
  std::vector<AnimationPart> parts;
  // Zero makes RESTOANF create the file; the count also tells it when the last step is reached.
  int calls = 0;
};

// One state serves the whole process, so two animations cannot be written side by side.
AnimationState& animation_state() {
  static AnimationState state;
  return state;
}

void animation_message(int unit, std::string_view routine, std::string_view text) {
  unit_write_empty(unit, 2);
  unit_write(unit, Line().X(5).A("** Error in Routine ").A(routine).A(" **").str());
  unit_write(unit, Line().X(5).A(text).str());
}

// The counts of model files beyond the bodies and vessels of the run are
// cut, with a warning for any mismatch.
void animation_cut_model_files(AnimationInput& in, int unit) {
  struct Kind {
    // A reference, so that the cut below changes the caller's input.
    int& files;
    int internal;
    std::string_view what;
  };
  for (const Kind& k : {Kind{in.Fb, in.Nb, "qavo bodies"}, Kind{in.Fv, in.Nv, "vessels"}}) {
    if (k.files == k.internal) continue;
    unit_write_empty(unit, 2);
    unit_write(unit, Line()
                         .X(5)
                         .A("*** WARNING: Not corresponding number of internal and external ")
                         .A(k.what)
                         .A(" when producing animation results ***")
                         .str());
    unit_write(unit, Line()
                         .X(5)
                         .A("External number:")
                         .I(k.files, 5)
                         .A("  Internal number:")
                         .I(k.internal, 5)
                         .str());
    // Five files for three bodies become three; two files for three bodies stay two, with the
    // warning in both cases.
    k.files = std::min(k.files, k.internal);
  }
}

bool REFTOANF(const AnimationInput& in, int unit) {
  if (in.L < 1) {
    animation_message(unit, "REFTOANF", "No lines data ");
    return false;
  }
  // The 2 stands for the sea surface and the bottom grid.
  const int P = in.L + in.Fv + in.Fb + 2;
  // Number of the last stored step: 5 steps at interval 10 from step 1 end at 41.
  const int m1 = in.m, m2 = (in.s - 1) * in.interval + m1;
  // Results-block numbers (p + (m - 1) P) 100 + k are 32-bit words.
  const std::int64_t largest = (P + (std::int64_t{m2} - 1) * P) * 100 + kVtfKinds;
  if (largest > std::numeric_limits<std::int32_t>::max()) {
    animation_message(unit, "REFTOANF", "Too many increments for VTF block numbers");
    return false;
  }
  std::vector<std::int32_t> classes(P, 0);
  for (int p = 0; p < in.L; ++p) classes[p] = 3;
  classes[in.L] = 2;
  std::string version = "Tendra 3.0-04";
  version.resize(80, ' ');
  vtf_create_file(in.file, in.title, version, P, classes, in.t, in.dt, m1, in.interval, m2, in.s);
  if (in.Fv + in.Fb > 0) {
    vtf_put_transformation_description(P, in.Fv + in.Fb, 0, in.t, in.dt, m1, in.interval, m2, in.s);
  }
  return true;
}

// The identifiers of the parts written so far.
struct AnimationIds {
  // Lines keep the model's own numbers; the grids are numbered on from these maxima. The lines
  // must therefore be written first, or numbers would collide.
  int maxnod = 0, maxel = 0;
};

// Line l as part l: one node a element, the line's last node at the end,
// the segments' cross sections written as first met.
bool animation_line_part(const AnimationInput& in, int l, AnimationIds& ids,
                         std::vector<int>& marks, int unit) {
  // LINFEM holds the first and last element of each line as a pair.
  const int e1 = in.LINFEM[2 * (l - 1)], e2 = in.LINFEM[2 * (l - 1) + 1];
  const int n = e2 - e1 + 1;
  if (n < 1) {
    unit_write_empty(unit, 2);
    unit_write(unit, "     ** Error in Routine PARTOANF **");
    unit_write(unit, Line().X(5).A("Line").I(l, 5).str());
    unit_write(unit, Line().X(5).A("has illegal number of elements:").I(n, 5).str());
    return false;
  }
  AnimationPart part;
  std::vector<float> xyz;
  std::vector<std::int32_t> props, records;
  // The node list and the coordinates grow together, because the part is written with both in the
  // same order.
  auto add_node = [&](int node) {
    part.nodes.push_back(node);
    for (int c = 0; c < 3; ++c) {
      xyz.push_back(static_cast<float>(in.X0[3 * static_cast<std::size_t>(node - 1) + c]));
    }
  };
  // Kept outside the loop, since the second node of the last element closes the line. The elements
  // must follow each other end to start: 3 elements then give 4 nodes, the n + 1 passed below.
  int b = 0;
  for (int e = e1; e <= e2; ++e) {
    const int k = in.IASNC[e - 1];
    // MPMNPC gives the 1-based place of the element's first node in MNPC; the second node follows
    // it.
    const int a = in.MNPC[in.MPMNPC[e - 1] - 1];
    b = in.MNPC[in.MPMNPC[e - 1]];
    // Cross sections need the segment's type code (integer 13) and its
    // areas or diameters (reals 4, 5, 34, 35).
    if (k >= 1 && k <= in.NS && in.NI >= 13 && in.NR >= 35 && marks[k - 1] == -1) {
      int code = in.IASEDA[static_cast<std::size_t>(k - 1) * in.NI + 12];
      if (code == 8) code = 1;
      const auto r = [&](int w) {
        return in.RASEDA[static_cast<std::size_t>(k - 1) * in.NR + w - 1];
      };
      if (code == 0 && r(34) > 0.0f && r(35) > 0.0f) {
        vtf_put_cross_section(r(34), r(35), k);
        marks[k - 1] = k;
      } else if (code == 1 && r(4) > 0.0f) {
        // The areas are turned into diameters of equal circles: 3.14159 gives d1 = 2, and a second
        // area of 0.7853975 gives 1, so the second value written is 2 - 1 = 1.
        const float pi = 3.14159f;
        const float d1 = std::sqrt(4.0f * r(4) / pi);
        vtf_put_cross_section(d1, d1 - std::sqrt(4.0f * r(5) / pi), k);
        marks[k - 1] = k;
      }
    }
    // Elements without a usable cross section carry -1.
    props.push_back(k >= 1 && k <= in.NS ? marks[k - 1] : -1);
    records.insert(records.end(), {e, a, b});
    part.elements.push_back(e);
    add_node(a);
    ids.maxel = std::max(ids.maxel, e);
    ids.maxnod = std::max({ids.maxnod, a, b});
  }
  add_node(b);
  vtf_put_part(l, 1, n + 1, part.nodes, xyz, 1, n, props, records);
  part.type = 1;
  part.property = props.back();
  // Moved only after the part is written, as vtf_put_part still reads its nodes.
  animation_state().parts[l - 1] = std::move(part);
  return true;
}

void animation_grid_part(int p, float z, const AnimationInput& in, AnimationIds& ids) {
  std::vector<std::int32_t> nodes, records;
  std::vector<float> xyz;
  int ierr = 0;
  // Raises the maxima in ids, so the next grid or model file starts above this one.
  vtf_make_grid(ids.maxnod, ids.maxel, z, in.x0, in.x1, in.y0, in.y1, in.nx, in.ny, nodes, xyz,
                records, ierr);
  const int nel = (in.nx - 1) * (in.ny - 1);
  vtf_put_part(p, 1, in.nx * in.ny, nodes, xyz, 5, nel, std::vector<std::int32_t>{-1}, records);
  AnimationPart& part = animation_state().parts[p - 1];
  part.type = 5;
  part.nodes = std::move(nodes);
  // Each record has five words with the element number first, hence the step of 5.
  for (int e = 0; e < nel; ++e) part.elements.push_back(records[5 * static_cast<std::size_t>(e)]);
}

// A body or vessel from its model file as part P; false when the file
// cannot be opened. A file that opens but cannot be read gives an empty
// part.
bool animation_model_part(int p, const std::string& name, AnimationIds& ids, int unit) {
  int status = 0;
  vtf_open_model(name, status);
  if (status != 0) {
    animation_message(unit, "PARTOANF", "Open vtf file error ");
    return false;
  }
  int nnod = 0, type = 5, nel = 0;
  // The counts read here size the buffers for the fetch, so this call has to come first, and the
  // model is closed only after both.
  vtf_read_model(1, ids.maxnod, ids.maxel, nnod, type, nel);
  std::vector<std::int32_t> nodes(nnod), records(5 * static_cast<std::size_t>(nel));
  std::vector<float> xyz(3 * static_cast<std::size_t>(nnod));
  vtf_fetch_model(1, nnod, type, nel, nodes, xyz, records);
  vtf_close_model();
  vtf_put_part(p, 1, nnod, nodes, xyz, 5, nel, std::vector<std::int32_t>{-1}, records);
  AnimationPart& part = animation_state().parts[p - 1];
  part.type = nnod > 0 ? 5 : 0;
  part.nodes = std::move(nodes);
  for (int e = 0; e < nel; ++e) part.elements.push_back(records[5 * static_cast<std::size_t>(e)]);
  return true;
}

bool PARTOANF(const AnimationInput& in, int unit) {
  if (in.NS < 1) {
    unit_write_empty(unit, 2);
    unit_write(unit, "     ** Error in Routine PARTOANF **");
    unit_write(unit, Line().X(5).A("Illegal number of segments:").I(in.NS, 5).str());
    return false;
  }
  // Sized before the part writers run, as they store into it by part number.
  animation_state().parts.assign(in.L + 2 + in.Fb + in.Fv, AnimationPart{});
  std::vector<int> marks(in.NS, -1);
  AnimationIds ids;
  for (int l = 1; l <= in.L; ++l) {
    if (!animation_line_part(in, l, ids, marks, unit)) return false;
  }
  // The sea surface lies at level 0 and the bottom at -depth. Their order fixes part L + 1 as the
  // one that receives the wave elevation.
  animation_grid_part(in.L + 1, 0.0f, in, ids);
  animation_grid_part(in.L + 2, -in.depth, in, ids);
  for (int i = 1; i <= in.Fb + in.Fv; ++i) {
    if (!animation_model_part(in.L + 2 + i, in.files[i - 1], ids, unit)) return false;
  }
  return true;
}

// Writes the elevation of all stored steps at once. E holds one row of n values per step in the
// node order of the sea grid, and only the vertical component of each vector is filled.
void WELTOANF(const AnimationInput& in) {
  const AnimationPart& sea = animation_state().parts[in.L];
  const std::size_t n = sea.nodes.size();
  std::vector<float> v(3 * n, 0.0f);
  for (int i = 0; i < in.s; ++i) {
    for (std::size_t j = 0; j < n; ++j) v[3 * j + 2] = in.E[i * n + j];
    vtf_put_vector(v, static_cast<int>(n), in.L + 1, in.m + i * in.interval, 2);
  }
}

void SCATOANF(const AnimationInput& in) {
  // Pairs of block kind and 1-based word in an element's force record.
  constexpr std::array<std::array<int, 2>, 6> kWords{
      {{8, 1}, {9, 3}, {10, 5}, {11, 2}, {12, 13}, {13, 15}}};
  const auto& parts = animation_state().parts;
  for (const auto& [kind, w] : kWords) {
    for (std::size_t p = 0; p < parts.size(); ++p) {
      if (parts[p].type != 1) continue;
      std::vector<float> v;
      for (const int e : parts[p].elements) {
        // Element 3 with records of 20 words and w = 5 reads index 2 x 20 + 4 = 44.
        v.push_back(static_cast<float>(in.F[static_cast<std::size_t>(e - 1) * in.NRF + w - 1]));
      }
      vtf_put_scalar(v, static_cast<int>(v.size()), static_cast<int>(p) + 1, in.m, kind);
    }
  }
}

void VECTOANF(const AnimationInput& in) {
  const auto& parts = animation_state().parts;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    if (parts[p].type != 1) continue;
    std::vector<float> v;
    for (const int n : parts[p].nodes) {
      for (int c = 0; c < 3; ++c) {
        const std::size_t i = 3 * static_cast<std::size_t>(n - 1) + c;
        // The displacement is the current position less the one the part was written with.
        v.push_back(static_cast<float>(in.X[i] - in.X0[i]));
      }
    }
    vtf_put_vector(v, static_cast<int>(parts[p].nodes.size()), static_cast<int>(p) + 1, in.m, 7);
  }
}

// The placements of the body parts (motion records 1 to Fb) and the vessel
// parts (records Nb + 1 to Nb + Fv): the rotation of the record's angles
// row by row, then its position.
void TRATOANF(const AnimationInput& in) {
  const int T = in.Fb + in.Fv;
  const int pact = static_cast<int>(animation_state().parts.size());
  for (int k = 0; k < T; ++k) {
    // Vessel records start after all Nb bodies, even when fewer bodies have files. With Nb = 3, Fb
    // = 2 and Fv = 1, k = 0, 1, 2 reads records 0, 1, 3.
    const int record = k < in.Fb ? k : in.Nb + (k - in.Fb);
    const auto u = in.UBODY.subspan(18 * static_cast<std::size_t>(record), 18);
    std::array<double, 12> values{};
    ROTM3S(u[3], u[4], u[5], std::span<double>(values).first(9));
    // ROTM3S fills by columns: the file takes the rows.
    std::array<double, 9> rows{};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) rows[3 * i + j] = values[i + 3 * j];
    }
    std::copy(rows.begin(), rows.end(), values.begin());
    values[9] = u[0], values[10] = u[1], values[11] = u[2];
    // The moving parts are the last T: of 10 parts with T = 3 they are parts 8, 9 and 10.
    vtf_put_transformation(values, pact - T + 1 + k, in.m);
  }
}

void DEALLPD() {
  animation_state().parts.clear();
}

}  // namespace

// Builds a grid of four-node elements with nodes numbered along x first, from the maxima passed
// in. NX and NY must be at least 2, since the spacing divides by NX - 1 and NY - 1.
void vtf_make_grid(int& MAXNOD, int& MAXEL, float Z, float X0, float X1, float Y0, float Y1, int NX,
                   int NY, std::vector<std::int32_t>& IDS, std::vector<float>& XYZ,
                   std::vector<std::int32_t>& RECORDS, int& IERR) {
  const float dx = (X1 - X0) / static_cast<float>(NX - 1);
  const float dy = (Y1 - Y0) / static_cast<float>(NY - 1);
  IDS.clear();
  XYZ.clear();
  RECORDS.clear();
  auto node = [&](int a, int b) { return MAXNOD + (b - 1) * NX + a; };
  for (int b = 1; b <= NY; ++b) {
    for (int a = 1; a <= NX; ++a) {
      IDS.push_back(node(a, b));
      XYZ.insert(XYZ.end(),
                 {X0 + static_cast<float>(a - 1) * dx, Y0 + static_cast<float>(b - 1) * dy, Z});
    }
  }
  int running = 0;
  for (int b = 1; b < NY; ++b) {
    for (int a = 1; a < NX; ++a) {
      // Corners run round the element: with MAXNOD = 100 and NX = 3 the first has nodes 101, 102,
      // 105, 104.
      RECORDS.insert(RECORDS.end(), {MAXEL + ++running, node(a, b), node(a + 1, b),
                                     node(a + 1, b + 1), node(a, b + 1)});
    }
  }
  // Raised only now, because the node lambda reads MAXNOD by reference and would number the
  // records wrongly after an earlier change.
  MAXNOD += NX * NY;
  MAXEL += (NX - 1) * (NY - 1);
  IERR = 0;
}

// Must be called once per stored step, with in.m set to that step, as the closing depends on the
// count of calls. The cut of the model files changes the caller's input.
void RESTOANF(AnimationInput& in, int unit, int& IERR) {
  AnimationState& st = animation_state();
  bool ok = true;
  if (st.calls == 0) {
    // The model files are cut to the run's bodies and vessels first, so that
    // the descriptions list no block that is never written.
    animation_cut_model_files(in, unit);
    // PARTOANF needs the file that REFTOANF creates, and WELTOANF the sea part that PARTOANF
    // stores.
    ok = REFTOANF(in, unit) && PARTOANF(in, unit);
    if (ok) WELTOANF(in);
  }
  if (ok) {
    SCATOANF(in);
    VECTOANF(in);
    TRATOANF(in);
    // With s = 5 the fifth call closes the file.
    if (st.calls + 1 == in.s) {
      vtf_close_file();
      DEALLPD();
    }
  }
  ++st.calls;
  IERR = 0;
  if (ok) return;
  animation_message(unit, "RESTOANF", "Error in subroutine called ");
  vtf_close_file();
  IERR = -1;
}

// Empty before the first call and again after the last step, when the parts have been freed.
const std::vector<AnimationPart>& animation_parts() {
  return animation_state().parts;
}

// Sets the call count back to zero, so that the next RESTOANF creates a new file.
void animation_reset() {
  animation_state() = AnimationState{};
  vtf_reset();
}

}  // namespace tendra
