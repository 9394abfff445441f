// RCUDYN: the time-varying current profile of a nonlinear time-domain
// analysis, read from the dynamic current-variation file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "dynamic_module/drivers/time_loop_services.h"

namespace tendra {

namespace {

// Degrees to radians as the file has always been read.
constexpr double kCurrentDegrees = 0.017453292;
// Words per level of the interpolation store: x, y and level at T1, then
// at T2.
constexpr std::size_t kCurrentWords = 6;

// The card reader reads the current file for the life of this object and
// returns to the unit it read before.
class CurrentFileInput {
 public:
  explicit CurrentFileInput(int unit) {
    FRDGET(3, previous_);
    FRDSET(3, unit);
  }
  ~CurrentFileInput() { FRDSET(3, previous_); }
  CurrentFileInput(const CurrentFileInput&) = delete;
  CurrentFileInput& operator=(const CurrentFileInput&) = delete;

 private:
  std::int32_t previous_ = 0;
};

// What RCUDYN works on in one call.
struct CurrentCall {
  int IUNIT;
  double T;
  int NCUR;
  std::span<float> DYNCUR;
  int unit;
  int label;
};

void current_report(const CurrentCall& c, int status, int& IERR) {
  IERR = status;
  ERRRTN("RCUDYN", c.label, c.unit, IERR);
  unit_write(c.unit, "");
}

// Lines of a report are indented by 7 blanks.
void current_line(const CurrentCall& c, const Line& l) {
  unit_write(c.unit, l.str());
}

bool current_read_failed(const CurrentCall& c, int& IERR) {
  if (FRDSTA() == 0) return false;
  current_report(c, -1, IERR);
  current_line(c, Line().X(7).A("ERROR DETECTED READING FILE UNIT : ").I(c.IUNIT, 6));
  current_line(c, Line().X(7).A("SIMULATION TIME (T) . . . . . . .: ").G(c.T, 17, 10));
  return true;
}

// Reads the next profile into T2 and words 4 to 6 of every level; T1 is the
// time it must follow.
bool current_read_profile(const CurrentCall& c, double T1, double& T2, int& IERR) {
  NXTCRD();
  int levels = 0;
  double time = 0.0;
  FRDIN1(levels);
  FRDDP1(time);
  if (current_read_failed(c, IERR)) return false;
  if (levels != c.NCUR) {
    current_report(c, -4, IERR);
    current_line(c, Line().X(7).A("MISMATCH BETWEEN INITIAL NUMBERS OF CURRENT LEVELS"));
    current_line(c, Line().X(7).A("AND NUMBER OF CURRENT LEVELS TO BE READ"));
    unit_write(c.unit, "");
    current_line(c, Line().X(7).A("INITIAL NUMERS,    NCUR   =").I(c.NCUR, 7));
    current_line(c, Line().X(7).A("LEVELS TO BE READ, NCURIN =").I(levels, 7));
    current_line(c, Line().X(7).A("AT TIME ").G(time, 17, 10).A(" FILE UNIT").I(c.IUNIT, 6));
    return false;
  }
  if (!(time > T1)) {
    current_report(c, -5, IERR);
    current_line(c, Line().X(7).A("SPECIFIED TIME FOR CURRENT VARIATION DESCRIPTION "));
    current_line(c, Line().X(7).A(" HAS TO BE GIVEN IN INCREASING ORDER"));
    current_line(c, Line().X(7).A("T1 = ").G(T1, 17, 10));
    current_line(c, Line().X(7).A("T2 = ").G(time, 17, 10).A("  ERROR INPUT"));
    return false;
  }
  for (int i = 0; i < c.NCUR; ++i) {
    float direction = 0.0F, speed = 0.0F, level = 0.0F;
    NXTCRD();
    FRDRE3(direction, speed, level);
    if (current_read_failed(c, IERR)) return false;
    const double angle = direction * kCurrentDegrees;
    float* w = &c.DYNCUR[kCurrentWords * static_cast<std::size_t>(i)];
    w[3] = static_cast<float>(speed * std::cos(angle));
    w[4] = static_cast<float>(speed * std::sin(angle));
    w[5] = level;
  }
  T2 = time;
  return true;
}

// Direction, speed and level of level i from the components x, y.
void current_set_level(std::span<float> CURDIR, std::span<float> CURVEL, int NCUR, int i,
                       double x, double y, double level) {
  const auto k = static_cast<std::size_t>(i);
  CURDIR[k] = x == 0.0 && y == 0.0 ? 0.0F : static_cast<float>(std::atan2(y, x));
  CURVEL[k] = static_cast<float>(std::sqrt(x * x + y * y));
  CURVEL[static_cast<std::size_t>(NCUR) + k] = static_cast<float>(level);
}

}  // namespace

void RCUDYN(int IUNIT, double T, int NCUR, std::span<float> CURDIR, std::span<float> CURVEL,
            double& T1, double& T2, std::span<float> DYNCUR, int& ISET, int& NDYCUR, int unit,
            int& IERR) {
  IERR = 0;
  if (ISET != 0 && ISET == NDYCUR + 1 && T > T2) return;
  const std::size_t levels = static_cast<std::size_t>(std::max(NCUR, 0));
  if (CURDIR.size() < levels || CURVEL.size() < 2 * levels ||
      DYNCUR.size() < kCurrentWords * levels) {
    IERR = -1;
    ERRRTN("RCUDYN", ISET == 0 ? 2000 : 3000, unit, IERR);
    return;
  }
  const CurrentFileInput file_input(IUNIT);
  const CurrentCall c{IUNIT, T, NCUR, DYNCUR, unit, ISET == 0 ? 2000 : 3000};
  if (ISET == 0) {
    NXTCRD();
    int count = 0;
    FRDIN1(count);
    if (current_read_failed(c, IERR)) return;
    if (count < 1) {
      current_report(c, -3, IERR);
      current_line(c, Line().X(7).A("DYNAMIC CURRENT VARIATION DESCRIPTION"));
      current_line(c, Line().X(7).A("ERROR INPUT : NDYCUR = ").I(count, 10));
      return;
    }
    NDYCUR = count;
    T1 = 0.0;
    // The static profile is the one at time 0.
    for (std::size_t i = 0; i < levels; ++i) {
      float* w = &DYNCUR[kCurrentWords * i];
      w[0] = static_cast<float>(CURVEL[i] * std::cos(static_cast<double>(CURDIR[i])));
      w[1] = static_cast<float>(CURVEL[i] * std::sin(static_cast<double>(CURDIR[i])));
      w[2] = CURVEL[levels + i];
    }
    ISET = 1;
    if (!current_read_profile(c, T1, T2, IERR)) return;
  }
  while (T > T2 && ISET < NDYCUR) {
    T1 = T2;
    for (std::size_t i = 0; i < levels; ++i) {
      float* w = &DYNCUR[kCurrentWords * i];
      w[0] = w[3], w[1] = w[4], w[2] = w[5];
    }
    ++ISET;
    if (!current_read_profile(c, T1, T2, IERR)) return;
  }
  if (T <= T2) {
    const double f = (T - T1) / (T2 - T1);
    for (int i = 0; i < NCUR; ++i) {
      const float* w = &DYNCUR[kCurrentWords * static_cast<std::size_t>(i)];
      current_set_level(CURDIR, CURVEL, NCUR, i, w[0] + f * (w[3] - w[0]),
                        w[1] + f * (w[4] - w[1]), w[2] + f * (w[5] - w[2]));
    }
    return;
  }
  // Past the last profile: it holds from here on.
  ISET = NDYCUR + 1;
  for (int i = 0; i < NCUR; ++i) {
    const float* w = &DYNCUR[kCurrentWords * static_cast<std::size_t>(i)];
    current_set_level(CURDIR, CURVEL, NCUR, i, w[3], w[4], w[5]);
  }
}

}  // namespace tendra
