// Fuzz target: polygons and lines through the section work polygon's
// kernels. The input builds a work polygon, either star-shaped about a
// centre (simple and counter-clockwise by construction) or from raw
// vertices, closed or not, then runs a sequence of half-plane clips
// (CLIPHP, any mode, crossing-list mode and station), thinnings (THINWP)
// and section measures (SECMOM, any point count). After every step the
// polygon count stays within 0..300 and every station's crossing count
// within 0..8; the first clip of a simple counter-clockwise polygon by a
// line at least 1 long never raises its area. Seeds: a clipped and thinned star polygon and a
// raw square.
// Built and run by scripts/fuzz.
// Libraries: linalg fem/kernels environment bodies
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/halfplane_clip.h"
#include "bodies/compartments/polygon_thinning.h"
#include "bodies/compartments/section_measures.h"

namespace tendra {
namespace {

using namespace tendra::compartment;

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // A coordinate of at most 512 in size, in steps of 1/64.
  float coordinate() {
    const auto v = static_cast<std::int16_t>(byte() | (byte() << 8));
    return static_cast<float>(v) / 64.0F;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

void check_record() {
  CompartmentData& d = cmp();
  if (d.poly.NW < 0 || d.poly.NW > kWorkPolygonSize) std::abort();
  for (int k = 1; k <= kMaxStations; ++k)
    if (d.cross.NCA(k) < 0 || d.cross.NCA(k) > kMaxCrossings) std::abort();
}

// Allowance for rounding in a clip: the crossings are single-precision
// points, each off by a few units in the last place of the largest
// coordinate involved, along every edge of the polygon.
double clip_rounding_allowance(float x1, float y1, float x2, float y2) {
  const WorkPolygon& w = cmp().poly;
  double scale = 1.0 + std::fmax(std::fmax(std::fabs(x1), std::fabs(y1)),
                                 std::fmax(std::fabs(x2), std::fabs(y2)));
  double perimeter = 0.0;
  for (int j = 1; j <= w.NW; ++j) {
    scale = std::fmax(scale, 1.0 + std::fmax(std::fabs(w.XW(j)), std::fabs(w.YW(j))));
    if (j < w.NW) perimeter += std::hypot(w.XW(j + 1) - w.XW(j), w.YW(j + 1) - w.YW(j));
  }
  return 1e-5 * perimeter * scale;
}

double work_polygon_area() {
  double p = 0.0, q = 0.0, r = 0.0;
  SECMOM(cmp().poly.XYW, cmp().poly.NW, p, q, r);
  return p;
}

// Returns true when the polygon is simple and counter-clockwise.
bool build_polygon(ByteReader& in) {
  WorkPolygon& w = cmp().poly;
  const std::uint8_t flags = in.byte();
  const bool star = (flags & 1) != 0;
  const bool open = (flags & 2) != 0;
  int n = 0;
  if (star) {
    n = 3 + in.byte() % 120;
    const float cx = static_cast<float>(static_cast<std::int8_t>(in.byte())) / 4.0F;
    const float cy = static_cast<float>(static_cast<std::int8_t>(in.byte())) / 4.0F;
    for (int k = 1; k <= n; ++k) {
      const float r = static_cast<float>(1 + in.byte()) / 10.0F;
      // One vertex per sector of a turn, jittered by less than half a
      // sector: no gap reaches a half turn, so the centre stays inside.
      const double t = 2.0 * std::numbers::pi * (k - 1 + 0.4 * in.byte() / 255.0) / n;
      w.XW(k) = cx + r * static_cast<float>(std::cos(t));
      w.YW(k) = cy + r * static_cast<float>(std::sin(t));
    }
  } else {
    n = 1 + in.byte() % (kWorkPolygonSize - 1);
    for (int k = 1; k <= n; ++k) {
      w.XW(k) = in.coordinate();
      w.YW(k) = in.coordinate();
    }
  }
  w.NW = n;
  if (!open) {
    w.NW = n + 1;
    w.XW(n + 1) = w.XW(1);
    w.YW(n + 1) = w.YW(1);
  }
  return star && !open;
}

void run_steps(ByteReader& in, bool simple) {
  while (!in.empty()) {
    const std::uint8_t op = in.byte() % 3;
    if (op == 0) {
      const float x1 = in.coordinate(), y1 = in.coordinate();
      const float x2 = in.coordinate(), y2 = in.coordinate();
      const int mode = in.byte() % 6;
      const std::uint8_t list = in.byte();
      const int listm = list & 1;
      const int k = (list >> 1) % 52 - 1;
      // The library's own lines run 10 across the station; a line of two
      // points less than 1 apart is too short for the crossing test's
      // absolute tolerance and is fuzzed for safety only.
      if (std::hypot(x2 - x1, y2 - y1) < 1.0F) simple = false;
      const double before = simple ? work_polygon_area() : 0.0;
      const double allowance = simple ? clip_rounding_allowance(x1, y1, x2, y2) : 0.0;
      int ist = 0;
      CLIPHP(x1, y1, x2, y2, mode, ist, listm, k);
      if (ist < -5 || ist > 0) std::abort();
      if (simple && ist == 0) {
        const double after = work_polygon_area();
        if (after > before + 1e-6 * std::fabs(before) + allowance) std::abort();
      }
      // A clipped polygon may carry slivers and edges shorter than the
      // crossing test resolves; only its first clip is held to the bound.
      if (ist == 0) simple = false;
    } else if (op == 1) {
      const int nt = cmp().poly.NW - 1 - in.byte() % 8;
      const int nw = cmp().poly.NW;
      int iflg1 = 0, iflg2 = 0;
      THINWP(nt, 1, iflg1, iflg2);
      if (iflg2 == 0 && iflg1 == 0 && cmp().poly.NW != nt) std::abort();
      if (cmp().poly.NW > nw) std::abort();
      // Thinning may cut a concave corner and gain area.
      simple = false;
    } else {
      const int n = in.byte() * 2 - 10;
      double p = 0.0, q = 0.0, r = 0.0;
      SECMOM(cmp().poly.XYW, n, p, q, r);
    }
    check_record();
  }
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  std::vector<std::uint8_t> star = {1, 9, 0, 0};
  for (int k = 0; k < 12; ++k) {
    star.push_back(static_cast<std::uint8_t>(40 + 13 * k % 60));
    star.push_back(static_cast<std::uint8_t>(17 * k));
  }
  const std::uint8_t clip[] = {0, 0, 0, 64, 0, 0, 1, 64, 0, 3, 7};
  star.insert(star.end(), std::begin(clip), std::end(clip));
  star.insert(star.end(), {1, 0, 2, 40});
  fuzz::add_seed_bytes(corpus, "star", star.data(), star.size());
  const std::uint8_t square[] = {0,   4, 64, 0, 0, 0,    192, 0, 0, 0, 192, 0, 128, 0, 64, 0,
                                 128, 0, 0,  0, 0, 0xff, 0,   0, 0, 1, 1,   1, 0,   2, 20};
  fuzz::add_seed_bytes(corpus, "square", square, sizeof square);
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tendra::write_seeds(tendra::fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  compartment::compartment_data_reset();
  ByteReader in(data, size);
  const bool simple = build_polygon(in);
  check_record();
  run_steps(in, simple);
  return 0;
}
