/*
 * Reads a current model from a card file into the shared model. CURFIL clears the old arrays,
 * opens the file, turns the keyword card into KIND and hands over to read_kind, which reads the
 * counts, sizes the arrays and calls the card-group reader of that kind. The group readers store
 * by index into arrays that must already be sized. Reading stops at the first nonzero status,
 * warnings included, and a good file has to finish with an END card. A time series borrows the
 * same unit for its data file, after which the model file is opened again.
 */
#include "environment/current/current_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/file_utils.h"
#include "base/units.h"
#include "environment/current/current_model.h"

namespace tendra {

namespace {

// Longest file name the open accepts.
constexpr std::size_t kMaxNameLength = 255;

// Reader status after a card: -10 negative, 10 positive, else 0.
int card_status() {
  const int s = FRDSTA();
  if (s < 0) return -10;
  if (s > 0) return 10;
  return 0;
}

// The next card; false (IERR set) when its items did not decode.
bool next_card_ok(int& IERR) {
  NXTCRD();
  IERR = card_status();
  return IERR == 0;
}

// The first word of a name field: left-adjusted, ending before its first blank.
std::string_view first_word(std::string_view s) {
  // Leading blanks are skipped and the rest of the field is dropped: "  cur.dat  x" gives
  // "cur.dat". An all-blank field gives an empty view, which the callers refuse to open.
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  s.remove_prefix(b);
  const std::size_t e = s.find(' ');
  return e == std::string_view::npos ? s : s.substr(0, e);
}

bool open_read(int unit, std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  int ierr = 0;
  OPNFIL(name, unit, kOpenReadOnly, kAccessSequential, kFormFormatted, 0, 0, 0, 0, ierr);
  return ierr == 0;
}

// Reads n values of the current card item by item.
void read_values(std::span<float> v, int n) {
  for (int i = 0; i < n; ++i) FRDRE1(v[i]);
}

// Reads n points, a depth a card, into XP (x, y zero); false (IERR set) at
// the first card whose items did not decode.
bool read_depths(std::span<float> XP, std::size_t n, int& IERR) {
  for (std::size_t i = 0; i < n; ++i) {
    float z = 0.0f;
    NXTCRD();
    FRDRE1(z);
    IERR = card_status();
    if (IERR != 0) return false;
    XP[i] = 0.0f;
    XP[n + i] = 0.0f;
    // XP is stored by columns, so with n = 3 the depths go to elements 6 to 8.
    XP[2 * n + i] = z;
  }
  return true;
}

}  // namespace

void CURRSH(std::span<float> UP, std::span<float> XP, int npoints, int& IERR) {
  const std::size_t n = static_cast<std::size_t>(npoints);
  for (std::size_t i = 0; i < n; ++i) {
    float z = 0.0f, ux = 0.0f, uy = 0.0f, uz = 0.0f;
    NXTCRD();
    FRDRE4(z, ux, uy, uz);
    IERR = card_status();
    if (IERR != 0) return;
    XP[2 * n + i] = z;
    UP[i] = ux;
    UP[n + i] = uy;
    UP[2 * n + i] = uz;
  }
  // The evaluation expects the highest level first. Only the two end levels are compared, so the
  // levels between must already be in steady order: -50, -20, 0 becomes 0, -20, -50.
  if (n > 1 && XP[2 * n + n - 1] > XP[2 * n]) {
    for (std::size_t i = 0, j = n - 1; i < j; ++i, --j) {
      std::swap(XP[2 * n + i], XP[2 * n + j]);
      // All three velocity components move with their depth, or levels and velocities would no
      // longer match.
      for (std::size_t c = 0; c < 3; ++c) std::swap(UP[c * n + i], UP[c * n + j]);
    }
  }
}

void CURRTS(std::span<float> UT, std::span<float> XP, int npoints, int ntsteps,
            std::span<float> TT, int IUNIT, int& IERR) {
  // One more character than a name may have shows a name that is too long.
  std::string name(kMaxNameLength + 1, ' ');
  NXTCRD();
  // A path may hold the reader's special characters ("/" above all).
  FRDSPC("ALL", "OFF");
  DECC1(name, static_cast<int>(kMaxNameLength + 1));
  // Switched back on before the status is tested, so that no early return leaves the reader
  // without its special characters.
  FRDSPC("ALL", "ON");
  IERR = card_status();
  if (IERR != 0) return;
  const std::string_view word = first_word(name);
  if (word.empty() || word.size() > kMaxNameLength) {
    IERR = -99;
    return;
  }
  unit_close(IUNIT);
  // The data file takes over the unit number the card reader was given in CURFIL, so the next
  // cards come from it without another FRDSET.
  if (!open_read(IUNIT, word)) {
    IERR = -1;
    return;
  }
  const std::size_t n = static_cast<std::size_t>(npoints);
  if (!read_depths(XP, n, IERR)) return;
  for (int it = 1; it <= ntsteps; ++it) {
    for (std::size_t card = 0; card < n; ++card) {
      float t = 0.0f, ux = 0.0f, uy = 0.0f, uz = 0.0f;
      int ip = 0;
      NXTCRD();
      FRDRE1(t);
      FRDIN1(ip);
      FRDRE3(ux, uy, uz);
      IERR = card_status();
      // The point number becomes an array index below, so it is checked before anything is stored.
      if (IERR == 0 && (ip < 1 || ip > npoints)) IERR = -10;
      if (IERR != 0) return;
      // Each card of a step writes the time again, so the last card of the group decides it.
      TT[it - 1] = t;
      // The card's own point number places it, so the cards of a step may come in any order and a
      // repeated number overwrites the earlier card. With 4 points, step 2 and ip = 3, base is 14,
      // and uy and uz go to 18 and 22.
      const std::size_t base = static_cast<std::size_t>(it - 1) * 3 * n + (ip - 1);
      UT[base] = ux;
      UT[base + n] = uy;
      UT[base + 2 * n] = uz;
    }
  }
  unit_close(IUNIT);
}

void CURRHA(std::span<float> XP, int npoints, int nper, float PI, std::span<float> PER,
            std::span<float> UMEAN, std::span<float> THETA, std::span<float> UAMP,
            std::span<float> PHI, int& IERR) {
  const std::size_t n = static_cast<std::size_t>(npoints);
  if (!read_depths(XP, n, IERR)) return;
  NXTCRD();
  read_values(PER, nper);
  IERR = card_status();
  if (IERR != 0) return;
  // Directions and phases are converted once here, so the evaluation can pass them straight to
  // sine and cosine.
  const float rad = PI / 180.0f;
  std::vector<float> row(static_cast<std::size_t>(nper));
  std::span<float> tables[4] = {UMEAN, THETA, UAMP, PHI};
  for (std::size_t i = 0; i < n; ++i) {
    for (int t = 0; t < 4; ++t) {
      // Clears the previous card's numbers, so that none can carry over into this table.
      std::fill(row.begin(), row.end(), 0.0f);
      NXTCRD();
      read_values(row, nper);
      IERR = card_status();
      if (IERR != 0) return;
      // Tables 1 and 3, direction and phase, hold angles; the speeds in 0 and 2 are stored
      // unchanged.
      const float f = (t == 1 || t == 3) ? rad : 1.0f;
      // The point index runs fastest: with n = 3, the second point and second period land at
      // element 4.
      for (int k = 0; k < nper; ++k) tables[t][static_cast<std::size_t>(k) * n + i] = row[k] * f;
    }
  }
}

void CURRSV(int npoints, std::span<float> XP, std::span<float> UP, int& IERR) {
  const std::size_t n = static_cast<std::size_t>(npoints);
  for (std::size_t i = 0; i < n; ++i) {
    float x = 0.0f, y = 0.0f, z = 0.0f, ux = 0.0f, uy = 0.0f, uz = 0.0f;
    NXTCRD();
    FRDRE6(x, y, z, ux, uy, uz);
    IERR = card_status();
    if (IERR != 0) return;
    // File order is kept because current_prepare_columns builds its columns from neighbouring
    // points with equal x and y.
    XP[i] = x;
    XP[n + i] = y;
    XP[2 * n + i] = z;
    UP[i] = ux;
    UP[n + i] = uy;
    UP[2 * n + i] = uz;
  }
}

namespace {

// The order is fixed: a keyword's place, counted from 1, becomes KIND and so selects the case in
// read_kind and in CUREVA. EKMAVEERCURR, the fourth, gives 4.
constexpr std::array<std::string_view, 5> kKeywords = {"STATUNIFCURR", "STATSHEACURR",
                                                       "FLUCCURRSPEC", "EKMAVEERCURR",
                                                       "STATSPATVARY"};

void allocate(std::vector<float>& a, std::size_t n) { a.assign(n, 0.0f); }

// The cards of one kind after the keyword card; IERR as CURFIL.
void read_kind(CurrentModel& m, int IUNIT, std::string_view model_file, int& IERR) {
  switch (m.KIND) {
    case 1: {
      float ux = 0.0f, uy = 0.0f;
      NXTCRD();
      FRDRE2(ux, uy);
      IERR = card_status();
      if (IERR != 0) return;
      // A uniform current has one row in UP and no XP, so code that handles it must not ask for a
      // level depth.
      m.npoints = 1;
      m.UP = {ux, uy, 0.0f};
      return;
    }
    case 2: {
      int np = 0;
      NXTCRD();
      FRDIN1(np);
      m.npoints = np;
      if ((IERR = card_status()) != 0) return;
      if (np < 1) {
        IERR = -13;
        return;
      }
      allocate(m.XP, 3 * static_cast<std::size_t>(np));
      allocate(m.UP, 3 * static_cast<std::size_t>(np));
      // Scratch for the evaluation, which writes npoints elements into it without checking the
      // size.
      m.uv.assign(static_cast<std::size_t>(np), {});
      CURRSH(m.UP, m.XP, np, IERR);
      return;
    }
    case 3: {
      NXTCRD();
      FRDIN1(m.igenmet);
      if ((IERR = card_status()) != 0) return;
      if (m.igenmet < 1 || m.igenmet > 3) {
        IERR = -3;
        return;
      }
      if (m.igenmet == 3) return;
      int a = 0, np = 0;
      if (!next_card_ok(IERR)) return;
      // The first number counts periods for method 1 and time steps for method 2.
      FRDIN2(a, np);
      if ((IERR = card_status()) != 0) return;
      m.npoints = np;
      // A negative count is raised to 0 before the conversion, which would otherwise turn it into
      // a huge size; both methods refuse counts below 1 before they allocate.
      const std::size_t n = static_cast<std::size_t>(std::max(np, 0));
      if (m.igenmet == 1) {
        m.nper = a;
        if (a < 1) {
          IERR = -15;
          return;
        }
        if (np < 1) {
          IERR = -13;
          return;
        }
        const std::size_t nk = n * static_cast<std::size_t>(a);
        allocate(m.XP, 3 * n);
        allocate(m.UP, 3 * n);
        allocate(m.PER, static_cast<std::size_t>(a));
        allocate(m.UMEAN, nk);
        allocate(m.THETA, nk);
        allocate(m.UAMP, nk);
        allocate(m.PHI, nk);
        m.uv.assign(n, {});
        CURRHA(m.XP, np, a, m.PI, m.PER, m.UMEAN, m.THETA, m.UAMP, m.PHI, IERR);
        return;
      }
      m.ntsteps = a;
      if (np < 1) {
        IERR = -13;
        return;
      }
      // An interval of two steps is what the evaluation interpolates in.
      if (a < 2) {
        IERR = -17;
        return;
      }
      allocate(m.XP, 3 * n);
      allocate(m.UP, 3 * n);
      allocate(m.UP2, 3 * n);
      allocate(m.UT, 3 * n * static_cast<std::size_t>(a));
      allocate(m.TT, static_cast<std::size_t>(a));
      m.uv.assign(n, {});
      CURRTS(m.UT, m.XP, np, a, m.TT, IUNIT, IERR);
      // CURRTS closes the data file itself only when it succeeds; this covers its early returns.
      unit_close(IUNIT);
      if (IERR != 0) return;
      // Step 2 ends the first interval, which is where the forward search in curets has to start.
      m.ITCUR = 2;
      // Back to the model file for its END card.
      if (!open_read(IUNIT, model_file)) {
        IERR = -99;
        return;
      }
      // Skips the cards already used: keyword, method, counts and data-file name. The next card is
      // then END, so this number must follow any change in the cards read before.
      for (int k = 0; k < 4; ++k) NXTCRD();
      return;
    }
    case 4: {
      float e[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
      NXTCRD();
      FRDRE5(e[0], e[1], e[2], e[3], e[4]);
      if ((IERR = card_status()) != 0) return;
      NXTCRD();
      FRDIN1(m.IEKMOD);
      if ((IERR = card_status()) != 0) return;
      // The direction is read in degrees and kept in radians for cureek.
      e[1] *= m.PI / 180.0f;
      m.EKM.assign(e, e + 5);
      // The Ekman depth sqrt(2 E3/f) must exist: a viscosity and a latitude
      // that give no positive finite 2 E3/f are wrong data.
      const float f = 0.0001458f * std::sin(e[3]);
      const float q = 2.0f * e[2] / f;
      // The negated comparison also catches a NaN, such as 0 / 0 from a zero viscosity with f = 0;
      // a plain q <= 0 would let it pass.
      if (!(q > 0.0f) || !std::isfinite(q)) IERR = -10;
      return;
    }
    case 5: {
      int np = 0;
      NXTCRD();
      FRDIN1(np);
      if ((IERR = card_status()) != 0) return;
      m.npoints = np;
      if (np < 1) {
        IERR = -13;
        return;
      }
      allocate(m.XP, 3 * static_cast<std::size_t>(np));
      allocate(m.UP, 3 * static_cast<std::size_t>(np));
      CURRSV(np, m.XP, m.UP, IERR);
      if (IERR != 0) return;
      // Derives the column tables that curesv depends on; it fails when a column has a single
      // level.
      if (!current_prepare_columns(m)) IERR = -13;
      return;
    }
    default:
      return;
  }
}

}  // namespace

void CURFIL(int IUNIT, std::string_view FNAME, int& IERR) {
  CurrentModel& m = selvik_model();
  // KIND stays 0 until a keyword is recognised, so after an earlier failure CUREVA answers -1.
  m.KIND = 0;
  m.PI = 3.1415927f;
  IERR = 0;
  CURREL();
  FRDINI();
  FRDSET(3, IUNIT);
  const std::string name(first_word(FNAME));
  if (!open_read(IUNIT, name)) {
    IERR = -99;
    return;
  }
  NXTCRD();
  IdWords words;
  for (auto& w : words) {
    // The keyword is decoded in pieces of four characters, STAT, UNIF and so on, and raised to
    // upper case so that the card may use either.
    w.assign(4, ' ');
    DECC1(w, 4);
    UPCASE(w);
  }
  IERR = card_status();
  if (IERR == 0) {
    m.KIND = IFIND3(kKeywords, words, static_cast<int>(kKeywords.size()));
    if (m.KIND == 0) IERR = -1;
  }
  if (IERR == 0) read_kind(m, IUNIT, name, IERR);
  if (IERR == 0) {
    NXTCRD();
    std::string end(3, ' ');
    DECC1(end, 3);
    UPCASE(end);
    // The model has been filled by this point and stays filled when END is missing; only the
    // status tells.
    if (end != "END") IERR = -89;
  }
  unit_close(IUNIT);
}

}  // namespace tendra
