// The compartment library's module data: the working hull geometry (station
// table, guide lines, longitudinal curves, body dimensions and box) and its
// saved twin, the compartment definitions and position tables, the element
// geometry of the tank set-up, the section work polygon with its clip line,
// clip buffer and crossing list, the free-surface plane, the section extents
// and the station results. All arrays are fixed in size except the element
// geometry, which is sized once by allocate_compartment_arrays; the routines
// never allocate. Indices are one-based at every accessor.
//
// Other names by which these routines are known in the system, each beside
// the routine that carries it here:
//   CMPHPT -> SECPNT  (its code 10 "longitudinal curve" is guide line k here,
//                      its code 11 "centre-plane profile" longitudinal curve 1)
//   CMPDIG -> TXTVAL      CMPTXT -> TXTEQU      CMPPL3 -> PLANE3
//   CMPARE -> SECMOM      CMPPAR -> QUAINT      CMPLNX -> SEGXLN
//   CMPTHN -> THINWP      CMPCLP -> CLIPHP      CMPINX -> VOLINT
//   CMPRST -> RSTGEO      CMPEQ  -> RNEAR       CMPINT -> RLINT
//   CMPLIM -> CMPEXT      CMPIST -> STAADD      CMPHSC -> HULSEC
//   CMPCYS -> ELMSEC      CMPSID -> CMPSID
//   CMPVOL carries the central compartment routine's sequence for a tank
//   component (tank_volumes.h).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace tendra::compartment {

inline constexpr int kMaxStations = 48;
inline constexpr int kMaxSectionPoints = 100;
inline constexpr int kMaxGuideLines = 18;
inline constexpr int kMaxGuidePoints = 100;
inline constexpr int kMaxCurves = 3;
inline constexpr int kMaxCurvePoints = 200;
inline constexpr int kWorkPolygonSize = 300;
inline constexpr int kMaxCrossings = 8;
inline constexpr int kDefinitionRows = 10;
inline constexpr int kDefinitionTexts = 6;
// A position text holds a letter and at most three digits.
inline constexpr int kPositionTableSize = 999;

// Body reference dimensions and body box: twelve consecutive words, copied
// as one block.
struct BodyDimensions {
  float BODY_L = 0.0F;
  float BODY_B = 0.0F;
  std::array<float, 5> BODY_VAL{};
  float BOX_X0 = 0.0F;
  float BOX_LX = 0.0F;
  float BOX_B = 0.0F;
  float BOX_Z0 = 0.0F;
  float BOX_H = 0.0F;
};
static_assert(sizeof(BodyDimensions) == 12 * sizeof(float));

// The hull geometry, working copy or saved copy. Array storage is
// column-major as the one-based accessors index it: SEC station fastest,
// then point, then value; GL guide line fastest; LC curve fastest.
struct HullGeometry {
  int NLC = 0;
  int NST = 0;
  int NGL = 0;
  std::array<float, kMaxStations * kMaxSectionPoints * 3> SEC_{};
  std::array<float, kMaxStations> XST_{};
  std::array<int, kMaxStations> NPT_{};
  std::array<float, kMaxCurves * kMaxCurvePoints * 3> LC_{};
  std::array<float, kMaxCurves> ULC_{};
  std::array<int, kMaxCurves> NLP_{};
  std::array<float, kMaxGuideLines * kMaxGuidePoints * 3> GL_{};
  std::array<int, kMaxGuideLines> GLCOD_{};
  std::array<int, kMaxGuideLines> NGP_{};
  BodyDimensions body;

  // SEC(i, j, c): station i, point j, value c (1 u, 2 v, 3 point code).
  float& SEC(int i, int j, int c) { return SEC_[sec_index(i, j, c)]; }
  float SEC(int i, int j, int c) const { return SEC_[sec_index(i, j, c)]; }
  float& XST(int i) { return XST_[static_cast<std::size_t>(i - 1)]; }
  float XST(int i) const { return XST_[static_cast<std::size_t>(i - 1)]; }
  int& NPT(int i) { return NPT_[static_cast<std::size_t>(i - 1)]; }
  int NPT(int i) const { return NPT_[static_cast<std::size_t>(i - 1)]; }
  // LC(k, j, c): curve k, point j, value c (1 x, 2 v, 3 unused).
  float& LC(int k, int j, int c) { return LC_[lc_index(k, j, c)]; }
  float LC(int k, int j, int c) const { return LC_[lc_index(k, j, c)]; }
  float& ULC(int k) { return ULC_[static_cast<std::size_t>(k - 1)]; }
  float ULC(int k) const { return ULC_[static_cast<std::size_t>(k - 1)]; }
  int& NLP(int k) { return NLP_[static_cast<std::size_t>(k - 1)]; }
  int NLP(int k) const { return NLP_[static_cast<std::size_t>(k - 1)]; }
  // GL(k, j, c): guide line k, point j, value c (1 x, 2 u, 3 v).
  float& GL(int k, int j, int c) { return GL_[gl_index(k, j, c)]; }
  float GL(int k, int j, int c) const { return GL_[gl_index(k, j, c)]; }
  int& GLCOD(int k) { return GLCOD_[static_cast<std::size_t>(k - 1)]; }
  int GLCOD(int k) const { return GLCOD_[static_cast<std::size_t>(k - 1)]; }
  int& NGP(int k) { return NGP_[static_cast<std::size_t>(k - 1)]; }
  int NGP(int k) const { return NGP_[static_cast<std::size_t>(k - 1)]; }

  static std::size_t sec_index(int i, int j, int c) {
    return static_cast<std::size_t>((i - 1) +
                                    kMaxStations * ((j - 1) + kMaxSectionPoints * (c - 1)));
  }
  static std::size_t lc_index(int k, int j, int c) {
    return static_cast<std::size_t>((k - 1) + kMaxCurves * ((j - 1) + kMaxCurvePoints * (c - 1)));
  }
  static std::size_t gl_index(int k, int j, int c) {
    return static_cast<std::size_t>((k - 1) +
                                    kMaxGuideLines * ((j - 1) + kMaxGuidePoints * (c - 1)));
  }
};

// Element geometry of the tank set-up, indexed segment s, element e, body i
// (and coordinate c), sized by allocate_compartment_arrays.
struct ElementGeometry {
  int nseg = 0, nelem = 0, nbody = 0;
  std::vector<int> ELTYP_, NESEG_, IDEF_;  // (e, i)
  std::vector<int> SEGON_;                 // (s, e, i)
  std::vector<float> SEGPOS_;              // (s, e, i)
  std::vector<float> SEGCEN_, SEGHW_;      // (s, e, i, c), c = 2, 3
  std::vector<float> ELSTA_, ELEND_;       // (e, i, c), c = 1..3 (x, y, z)
  // Edge lines of the element last processed for each body: NEDGP(i)
  // points (at most nseg + 2), EDGE1/EDGE2(k, c, i), c = 1..3 (x, y, z).
  std::vector<int> NEDGP_;            // (i)
  std::vector<float> EDGE1_, EDGE2_;  // (k, c, i)
  // Aft and forward x boundary of the element last processed in mode 1 of
  // the extent routine, per body.
  std::vector<float> XAFT_, XFWD_;  // (i)

  int& ELTYP(int e, int i) { return ELTYP_[ei(e, i)]; }
  int& NESEG(int e, int i) { return NESEG_[ei(e, i)]; }
  int& IDEF(int e, int i) { return IDEF_[ei(e, i)]; }
  int& SEGON(int s, int e, int i) { return SEGON_[sei(s, e, i)]; }
  float& SEGPOS(int s, int e, int i) { return SEGPOS_[sei(s, e, i)]; }
  float& SEGCEN(int s, int e, int i, int c) { return SEGCEN_[seic(s, e, i, c)]; }
  float& SEGHW(int s, int e, int i, int c) { return SEGHW_[seic(s, e, i, c)]; }
  float& ELSTA(int e, int i, int c) { return ELSTA_[eic(e, i, c)]; }
  float& ELEND(int e, int i, int c) { return ELEND_[eic(e, i, c)]; }
  int& NEDGP(int i) { return NEDGP_[static_cast<std::size_t>(i - 1)]; }
  float& EDGE1(int k, int c, int i) { return EDGE1_[kci(k, c, i)]; }
  float& EDGE2(int k, int c, int i) { return EDGE2_[kci(k, c, i)]; }
  float& XAFT(int i) { return XAFT_[static_cast<std::size_t>(i - 1)]; }
  float& XFWD(int i) { return XFWD_[static_cast<std::size_t>(i - 1)]; }

 private:
  std::size_t ei(int e, int i) const { return static_cast<std::size_t>((e - 1) + nelem * (i - 1)); }
  std::size_t sei(int s, int e, int i) const {
    return static_cast<std::size_t>((s - 1) + nseg * ((e - 1) + nelem * (i - 1)));
  }
  std::size_t seic(int s, int e, int i, int c) const {
    return sei(s, e, i) + static_cast<std::size_t>(nseg * nelem * nbody * (c - 2));
  }
  std::size_t eic(int e, int i, int c) const {
    return ei(e, i) + static_cast<std::size_t>(nelem * nbody * (c - 1));
  }
  std::size_t kci(int k, int c, int i) const {
    return static_cast<std::size_t>((k - 1) + (nseg + 2) * ((c - 1) + 3 * (i - 1)));
  }
};

// What the extent routine keeps of one (item, body) for its cached calls:
// the x range, the (y, z) or centroid at both ends, the end positions and
// statuses, the status flags 14, 15, 18, 19 and the definition numbers.
struct ExtentRecord {
  float xlo = 0.0F, xhi = 0.0F;
  float y1 = 0.0F, y2 = 0.0F, z1 = 0.0F, z2 = 0.0F;
  float xaft = 0.0F, xfwd = 0.0F;  // mode 1: XAFT, XFWD; mode 2: end positions
  int sta = 0, stf = 0;
  std::array<bool, 4> flags{};  // 14, 15, 18, 19
  std::array<int, 6> ndef{};
};

// The two extent caches: mode 1 per (element, body), mode 2 per
// (definition row, body).
struct ExtentCaches {
  int nelem = 0, nbody = 0;
  std::vector<ExtentRecord> mode1, mode2;
  ExtentRecord& element(int e, int i) {
    return mode1[static_cast<std::size_t>((e - 1) + nelem * (i - 1))];
  }
  ExtentRecord& definition(int e, int i) {
    return mode2[static_cast<std::size_t>((e - 1) + kDefinitionRows * (i - 1))];
  }
};

// The section work polygon: NW vertices, closed (vertex NW repeats vertex
// 1). The first coordinates are followed at once by the second ones, the
// layout SECMOM reads.
struct WorkPolygon {
  int NW = 0;
  std::array<float, 2 * kWorkPolygonSize> XYW{};

  float& XW(int j) { return XYW[static_cast<std::size_t>(j - 1)]; }
  float XW(int j) const { return XYW[static_cast<std::size_t>(j - 1)]; }
  float& YW(int j) { return XYW[static_cast<std::size_t>(kWorkPolygonSize + j - 1)]; }
  float YW(int j) const { return XYW[static_cast<std::size_t>(kWorkPolygonSize + j - 1)]; }
};

// The line of the last accepted clip and the clip output buffer.
struct ClipLine {
  double X0 = 0.0, Y0 = 0.0, DX = 0.0, DY = 0.0;
  std::array<float, kWorkPolygonSize> XO{};
  std::array<float, kWorkPolygonSize> YO{};
  float XI = 0.0F, YI = 0.0F;
};

// Crossing list A: per station the points where the liquid line met the
// station's outline.
struct CrossingList {
  std::array<int, kMaxStations> NCA_{};
  std::array<float, kMaxStations * 2 * kMaxCrossings> PA_{};

  int& NCA(int k) { return NCA_[static_cast<std::size_t>(k - 1)]; }
  // PA(k, c, m): station k, coordinate c (1 x, 2 y), crossing m.
  float& PA(int k, int c, int m) {
    return PA_[static_cast<std::size_t>((k - 1) + kMaxStations * ((c - 1) + 2 * (m - 1)))];
  }
};

struct CompartmentData {
  HullGeometry hull;   // working copy
  HullGeometry saved;  // written at set-up, read by RSTGEO
  // CMPDEF(row, text): four characters, blank padded.
  std::array<std::array<std::array<char, 4>, kDefinitionTexts>, kDefinitionRows> CMPDEF_{};
  std::array<float, kPositionTableSize> XPOS_{}, YPOS_{}, ZPOS_{};
  ElementGeometry elements;
  ExtentCaches extents;
  WorkPolygon poly;
  ClipLine clip;
  CrossingList cross;
  std::array<double, 4> FSPLN{};  // A, B, C, D of A x + B y + C z = D
  std::array<float, kMaxStations> SVMIN_{}, SVMAX_{}, SUMIN_{}, SUMAX_{};
  std::array<float, kMaxStations> SAREA_{}, SYC_{}, SZC_{};
  int vertex_limit = 0;  // 25 once the arrays are allocated

  std::string_view CMPDEF(int row, int text) const {
    const auto& t = CMPDEF_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(text - 1)];
    return {t.data(), t.size()};
  }
  // Stores the first four characters of s, blank padded.
  void set_CMPDEF(int row, int text, std::string_view s);
  float& XPOS(int n) { return XPOS_[static_cast<std::size_t>(n - 1)]; }
  float& YPOS(int n) { return YPOS_[static_cast<std::size_t>(n - 1)]; }
  float& ZPOS(int n) { return ZPOS_[static_cast<std::size_t>(n - 1)]; }
  float& SVMIN(int k) { return SVMIN_[static_cast<std::size_t>(k - 1)]; }
  float& SVMAX(int k) { return SVMAX_[static_cast<std::size_t>(k - 1)]; }
  float& SUMIN(int k) { return SUMIN_[static_cast<std::size_t>(k - 1)]; }
  float& SUMAX(int k) { return SUMAX_[static_cast<std::size_t>(k - 1)]; }
  float& SAREA(int k) { return SAREA_[static_cast<std::size_t>(k - 1)]; }
  float& SYC(int k) { return SYC_[static_cast<std::size_t>(k - 1)]; }
  float& SZC(int k) { return SZC_[static_cast<std::size_t>(k - 1)]; }
};

// The library's one record.
CompartmentData& cmp();

// Everything back to the start of a run: zero geometry, blank definitions,
// no element arrays, vertex limit 0; for tests.
void compartment_data_reset();

// Sizes the element geometry for NSEG segments, NELEM elements and NBODY
// bodies (all zero) and sets the vertex limit of section polygons to 25.
void allocate_compartment_arrays(int NSEG, int NELEM, int NBODY);

// Copies the saved hull geometry over the working copy, whole arrays
// regardless of the current counts.
void RSTGEO();

}  // namespace tendra::compartment
