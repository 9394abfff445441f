/*
 * Checks that the sea state selected in the body-system database can drive the analysis described
 * in the dynamic input, and writes the matching wave data into the database of that input. QAVWAV
 * builds a WaveHarmony for one call, and run() takes the checks, the environment constants and
 * then the regular or the irregular branch, according to the analysis type. Two integer work
 * arrays are in play: iwa_ is read through its own array table, iwork_ through the start table
 * ipdms_. A step that fails prints its reason or reports its status, sets the caller's IERR and
 * returns false, which ends the run.
 */
#include "bodies/coupled/coupled_waves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/release_compact.h"
#include "environment/channels/coupled_sea.h"

namespace tendra {

namespace {

constexpr float kWaveTwoPi = 6.2831855F;
constexpr float kWavePi = 3.1415927F;

// Words of array n of the database `mcm` (its own elements' words); empty
// when the array has no storage.
std::span<std::int32_t> wave_array(std::span<std::int32_t> mcm, int n) {
  const long long count = DMSINF(mcm, n, 1), nwpe = DMSINF(mcm, n, 2), at = DMSINF(mcm, n, 3);
  if (count < 1 || at < 1 || nwpe < 1) return {};
  // The start counts elements, not words. For at = 11, nwpe = 2 and count = 5 the first word is 21
  // and the span covers words 21 to 30.
  const long long first = (at - 1) * nwpe + 1;
  if (first + count * nwpe - 1 > static_cast<long long>(mcm.size())) return {};
  return mcm.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(count * nwpe));
}

template <class T>
std::span<T> as_values(std::span<std::int32_t> w) {
  // Reinterprets the words in place, so writes reach the work array. Ten words give ten floats or
  // five single-precision complex values; a word left over at the end is dropped.
  return {reinterpret_cast<T*>(w.data()), w.size() * sizeof(std::int32_t) / sizeof(T)};
}

// The state that the steps of QAVWAV share.
class WaveHarmony {
 public:
  WaveHarmony(std::span<std::int32_t> iwa, std::span<std::int32_t> iwork,
              std::span<std::int32_t> ipdms, int print, int& ierr)
      : iwa_(iwa), iwork_(iwork), ipdms_(ipdms), print_(print), ierr_(ierr) {}

  bool run(int nfirst, int na1, int na2);

 private:
  // Integer k and real k of group g of the dynamic input; a zero reference
  // when the group or the element is not held.
  std::int32_t& group_int(int g, int k) { return group_word(103, 101, g, k); }
  float& group_real(int g, int k) {
    return reinterpret_cast<float&>(group_word(104, 102, g, k));
  }
  // Array `starts` gives the position of the group's first element in array `store`, so a group
  // starting at 40 has its element k = 3 in word 42. Integers and reals have separate pairs of
  // arrays, hence integer k and real k of one group are different words.
  std::int32_t& group_word(int starts, int store, int g, int k) {
    static std::int32_t none = 0;
    // Cleared on every call, so that a value written to an element that is not held never shows up
    // in a later lookup.
    none = 0;
    const std::span<std::int32_t> s = wave_array(iwa_, starts), v = wave_array(iwa_, store);
    if (g < 1 || g > static_cast<int>(s.size())) return none;
    const long long at = s[static_cast<std::size_t>(g - 1)] + k - 1;
    if (at < 1 || at > static_cast<long long>(v.size())) return none;
    return v[static_cast<std::size_t>(at - 1)];
  }
  // Body array n through the start table.
  // All words of body array n; the start of an array of two-word elements
  // (the complex wave components) counts elements.
  std::span<std::int32_t> body(int n) const {
    if (n > static_cast<int>(ipdms_.size())) return {};
    // An element size below 1 counts as 1, which makes the start a plain word position. With
    // two-word elements a start of 6 becomes word 11.
    const long long nwpe = std::max(DMSINF(iwork_, n, 2), 1);
    const long long first = (ipdms_[static_cast<std::size_t>(n - 1)] - 1) * nwpe + 1;
    const long long count = DMSINF(iwork_, n, 1) * nwpe;
    if (first < 1 || count < 1 || first + count - 1 > static_cast<long long>(iwork_.size())) return {};
    return iwork_.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(count));
  }
  std::int32_t body_int(int n, int k) const {
    const std::span<std::int32_t> a = body(n);
    return k >= 1 && k <= static_cast<int>(a.size()) ? a[static_cast<std::size_t>(k - 1)] : 0;
  }
  // Takes the bits of the word as a real; a word outside the array gives 0.0.
  float body_real(int n, int k) const {
    const std::int32_t w = body_int(n, k);
    return reinterpret_cast<const float&>(w);
  }
  void line(std::string_view t) const { unit_write(print_, t); }

  // A failed check: reported with its own status, -1 returned.
  bool check_failed(int status) {
    ierr_ = status;
    ERRRTN("QAVWAV", label_, print_, ierr_);
    ierr_ = -1;
    return false;
  }
  // A failed call: reported with the call's status, -1 returned.
  bool call_failed() {
    // A positive status is turned into -1 before the report, while a negative one is reported as
    // it came.
    if (ierr_ >= 0) ierr_ = -1;
    ERRRTN("QAVWAV", label_, print_, ierr_);
    ierr_ = -1;
    return false;
  }
  // A value that the alignment would divide by, or size a series with.
  bool refuse_value(std::string_view what, double value) {
    line("");
    line(Line().A(what).A(" =").G(value, 14, 6).str());
    return check_failed(-1);
  }
  // Unlike check_failed, leaves the status itself in ierr_, so the caller can tell these failures
  // apart.
  bool returned(int status) {
    ierr_ = status;
    ERRRTN("QAVWAV", label_, print_, ierr_);
    return false;
  }

  bool computation_allowed();
  bool irregular_selection();
  bool environment_constants();
  bool regular_wave();
  bool irregular_waves(int nfirst, int na1, int na2);

  std::span<std::int32_t> iwa_, iwork_, ipdms_;
  int print_;
  // Refers to the caller's IERR, so each status set here is seen there at once.
  int& ierr_;
  // Label of the step in progress, passed to the error stack and to the allocation calls; set it
  // before the calls that it is to mark.
  int label_ = 0;
  // Analysis type, read by computation_allowed(); 2 leads to the regular wave, 3 to the irregular
  // waves.
  int ianal_ = 0;
};

// Has to run first, because the later steps depend on the analysis type read here. A negative
// computation parameter is refused.
bool WaveHarmony::computation_allowed() {
  label_ = 1101;
  const int irunco = group_int(1, 1);
  ianal_ = group_int(1, 2);
  if (irunco >= 0) return true;
  line(Line().A("Illegal computation parameter: IRUNCO = ").I(irunco, 5).str());
  line("Data generation for HUXLAN not allowed for QAVO/TENDRA integrated analysis");
  return check_failed(-1);
}

// Applies to analysis type 3 only; the matching checks for a regular wave are made in
// regular_wave(). A selection that passes is positive, which irregular_waves() relies on when it
// indexes the condition records.
bool WaveHarmony::irregular_selection() {
  if (ianal_ != 3) return true;
  const int nirw = body_int(11, 65), iirw = body_int(11, 91);
  if (nirw <= 0) {
    label_ = 1106;
    line("No irregular wave conditions are defined by QAVO");
    line(Line().A("QAVO   : NIRW   = ").I(nirw, 4).str());
    return check_failed(-6);
  }
  if (iirw <= 0) {
    label_ = 1107;
    line("No irregular wave condition is selected");
    line(Line().A("QAVO   : IIRW   = ").I(iirw, 4).str());
    return check_failed(-7);
  }
  return true;
}

bool WaveHarmony::environment_constants() {
  label_ = 2101;
  int iadr = 0;
  DEFAL1(iwa_, 130, 10, INSPAR(6), iadr, label_, ierr_);
  if (ierr_ != 0) return call_failed();
  // Taken after the allocation, since array 130 must have its storage before it can be written.
  const std::span<float> env = as_values<float>(wave_array(iwa_, 130));
  const std::span<float> a60 = as_values<float>(wave_array(iwa_, 60));
  // Words 4, 3 and 2 of body array 12 go into elements 1, 2 and 3, in reverse order. Elements 8 to
  // 10 are not set here; regular_wave() later puts the wave period into element 9.
  env[0] = body_real(12, 4);
  env[1] = body_real(12, 3);
  env[2] = body_real(12, 2);
  env[3] = 1.88E-6F;
  env[4] = a60.size() >= 6 ? a60[5] : 0.0F;
  env[5] = kWavePi;
  env[6] = 1.0F;
  return true;
}

bool WaveHarmony::regular_wave() {
  label_ = 1106;
  const int nrew = body_int(11, 66), irew = body_int(11, 90);
  if (nrew <= 0) {
    line("No regular wave conditions are defined by QAVO");
    line(Line().A("QAVO   : NREW   = ").I(nrew, 4).str());
    return check_failed(-6);
  }
  const std::span<std::int32_t> irewav = body(65);
  // Each condition takes six words, so condition 3 needs an array of at least 18 words.
  if (irew <= 0 || 6LL * irew > static_cast<long long>(irewav.size())) {
    line("No regular wave condition is selected");
    line(Line().A("QAVO   : IREW   = ").I(irew, 4).str());
    return check_failed(-6);
  }
  const int method = body_int(650, 2);
  if (method != 1) {
    static constexpr std::array<std::string_view, 5> kMethods = {
        "No waves", "FFT", "FFT/cosine", "cosine", "Visulization by cosine"};
    line("Regular wave analysis:");
    line("Selected method for waves has to be FFT only");
    // A method number outside the table prints a blank name instead of indexing past its end.
    line(Line().A("Selected method is: ").A(method >= 0 && method <= 4 ? kMethods[static_cast<std::size_t>(method)] : "").str());
    return check_failed(-6);
  }
  const int iwtyp = group_int(6, 1);
  if (iwtyp == 2) {
    line("*** ERROR***");
    line("Integrated analysis requires Airy linear wave theory, IWTYP = 1");
    line("Stoke 5th order wave theory has been specified      , IWTYP = 2");
    line("Confer data group C2.2");
    return check_failed(-8);
  }
  const std::span<std::int32_t> i133 = wave_array(iwa_, 133);
  const std::span<float> r134 = as_values<float>(wave_array(iwa_, 134));
  // Elements up to 11 of array 133 and up to 4 of array 134 are written below.
  if (i133.size() < 11 || r134.size() < 4) return check_failed(-1);
  i133[3] = irew;
  i133[5] = iwtyp;
  i133[6] = group_int(6, 2);
  i133[7] = group_int(6, 3);

  // Words 5 and 6 of the condition's record give the number of wave components and the position of
  // its first value.
  const long long nwave = irewav[static_cast<std::size_t>(6 * (irew - 1) + 4)];
  const long long s = irewav[static_cast<std::size_t>(6 * (irew - 1) + 5)];
  const std::span<float> rrewav = as_values<float>(body(66));
  // The values lie in four blocks of nwave each: amplitudes, periods, phases, directions. Only the
  // first of each block is read, so the last position needed is s + 3 * nwave: with s = 13 and
  // nwave = 1, values 13 to 16.
  if (nwave < 1 || s < 1 || s + 3 * nwave > static_cast<long long>(rrewav.size()))
    return refuse_value("Regular wave values not held by QAVO: start", static_cast<double>(s));
  const float a = rrewav[static_cast<std::size_t>(s - 1)];
  const float t = rrewav[static_cast<std::size_t>(s - 1 + nwave)];
  const float phase = rrewav[static_cast<std::size_t>(s - 1 + 2 * nwave)];
  const float direction = rrewav[static_cast<std::size_t>(s - 1 + 3 * nwave)];
  const float phase_deg = RADDEG(phase);
  // Rounded to whole degrees, so a phase of 0.4 degrees passes as zero and one of 0.6 does not. A
  // full turn of 360 degrees is refused too.
  if (std::lround(phase_deg) != 0) {
    line("The QAVO regular wave phase has to be zero according to the TENDRA definition         ");
    line("");
    line(Line().A("QAVO spesified phase is : PHASE = ").F(phase_deg, 10, 4).A(" deg").str());
    return check_failed(-11);
  }

  // The frequency moves to the nearest multiple of the series' resolution;
  // an exact half keeps the lower multiple.
  const int n = body_int(650, 16);
  const float dthf = body_real(658, 1);
  if (n <= 0) return refuse_value("Number of pre-generated steps must be positive: N", n);
  if (dthf <= 0.0F) return refuse_value("Pre-generated time step must be positive: DTHF", dthf);
  if (t <= 0.0F) return refuse_value("Regular wave period must be positive: T", t);
  // For n = 1000 steps of 0.1 the series lasts 100 and the resolution is 2 pi / 100. A period of
  // 9.8 gives the ratio 10.2, so k = 10 and the period becomes 10.0; a period of 9.4 gives 10.64,
  // which moves up to 11 and a period of about 9.09.
  const float dw = kWaveTwoPi / (static_cast<float>(n) * dthf);
  const float w = kWaveTwoPi / t;
  const float ratio = w / dw;
  // Written as a negated comparison so that a NaN is refused as well; the conversion to int below
  // is undefined for a value that does not fit.
  if (!(ratio < 2147483648.0F)) return refuse_value("Regular wave frequency beyond the series: k", ratio);
  const int k = static_cast<int>(ratio);
  // The ratio is cut to an integer before any rounding, so a ratio of 0.8 is refused and not
  // raised to 1.
  if (k == 0) return refuse_value("Regular wave frequency below the series resolution: k", 0);
  float wp = static_cast<float>(k) * dw;
  if (w - wp > 0.5F * dw) wp += dw;
  const float tp = kWaveTwoPi / wp;
  const long long m = std::llround(tp / dthf);
  if (m == 0) return refuse_value("No pre-generated step per wave period: m", 0);
  // Integration steps per pre-generated step. With a period of 10.0 and a series step of 0.1, m is
  // 100, and 200 steps per period give r = 2. The lower limit of 1 holds when the integration asks
  // for fewer steps than the series has.
  const long long r = std::max(std::llround(static_cast<float>(i133[1]) / static_cast<float>(m)), 1LL);
  i133[10] = static_cast<std::int32_t>(r);
  r134[0] = tp;
  r134[1] = wp;
  r134[2] = a;
  r134[3] = direction;

  for (int i = 0; i < 3; ++i) line("");
  line(Line().A("REGULAR WAVE ANALYSIS").X(20).A("Data Group C1").str());
  line(std::string(54, '-'));
  line("");
  line("Data may be modified to be in accordance with QAVO pre-generated wave time series");
  line("");
  line(Line().A("No of periods for regular wave ..........: ").I(i133[0], 8).str());
  line(Line().A("No of time steps per period .............: ").I(i133[1], 8).str());
  line("Ratio between time step in pre-sampled time series");
  line(Line().A("and time step used in dynamic integration: ").I(r, 8).str());
  line("");
  line("REGULAR WAVE DATA (from QAVO)");
  line(std::string(29, '-'));
  line("");
  line(Line().A("Period ..........: ").F(tp, 12, 4).str());
  line(Line().A("Amplitude .......: ").F(a, 12, 4).str());
  line(Line().A("Direction (deg)..: ").F(RADDEG(direction), 12, 4).str());
  line("");

  // In this case the records of 20 reals in array 135 take the shifted period as their first
  // value, so that they agree with array 134. The loop also ends at the end of the array.
  if (group_int(5, 4) == 2) {
    const std::span<float> r135 = as_values<float>(wave_array(iwa_, 135));
    const int records = group_int(1, 3);
    for (int e = 0; e < records && 20LL * e < static_cast<long long>(r135.size()); ++e)
      r135[static_cast<std::size_t>(20 * e)] = tp;
  }
  // Array 130 exists by now because environment_constants() allocated it earlier in the run.
  as_values<float>(wave_array(iwa_, 130))[8] = tp;
  return true;
}

bool WaveHarmony::irregular_waves(int nfirst, int na1, int na2) {
  label_ = 3102;
  const int method = body_int(650, 2);
  // References into the dynamic input, so the changes below are stored there.
  std::int32_t& waves = group_int(9, 2);
  std::int32_t& motion = group_int(9, 3);
  std::int32_t& low = group_int(9, 4);
  // Without waves in the pre-generated series the wave option is switched off. The other two
  // options are cleared only below 3: a 2 becomes 0, a 3 stays.
  if (method == 0) {
    waves = 0;
    if (motion < 3) motion = 0;
    if (low < 3) low = 0;
  } else if ((method == 3 || method == 4) && (waves > 0 || motion > 0 || low > 0)) {
    line("Inconsistent time series sampling QAVO / TENDRA");
    return returned(-4);
  }
  const float prestochastic = group_real(12, 1);
  const std::span<std::int32_t> i133 = wave_array(iwa_, 133);
  if (i133.size() >= 6) i133[5] = 1;
  const int nsteps = group_int(9, 5);
  const int i0 = group_int(9, 6);
  const float dt = group_real(9, 2);
  if (dt == 0.0F) return refuse_value("Simulation time step must not be zero: DT", 0);
  // Integration steps per step of the pre-generated series, used only for the message below: 0.5 /
  // 0.1 gives 5.
  const long long f = std::llround(prestochastic / dt);

  const int n = body_int(650, 16);
  const int last = body_int(657, 2);
  if (last > n) {
    line(Line().A("Number steps in pre-stochastic time series is :").I(n, 8).str());
    line(Line().A("The number has to be increased to minimum     :").I(last, 8).str());
    line("(QAVO)");
    line("");
    line("or");
    line("");
    line(Line().A("Number of specified time steps in the analysis:").I(nsteps, 8).str());
    // With f = 5, n = 1000 and i0 = 1 the longest analysis is 5000 steps.
    line(Line().A("Maximum number of time steps in the analysis  :").I(f * (n - i0 + 1LL), 8).str());
    line("(TENDRA, data group D1)");
    // Reported as -12 but returned as -2, a pair that none of the failure helpers gives.
    ierr_ = -12;
    ERRRTN("QAVWAV", label_, print_, ierr_);
    ierr_ = -2;
    return false;
  }

  // The highest array number in use below the top three gives the first of
  // the eleven arrays of the irregular sea.
  const int top = DMSHDR(iwa_, 1) - 3;
  // The start when no array from nfirst up to top is in use. Otherwise the search from the top
  // finds the highest one in use: if that is 250, the eleven arrays are 251 to 261.
  int f_first = nfirst + 1;
  for (int j = top; j >= nfirst; --j) {
    if (DMSINF(iwa_, j, 1) > 0 || DMSINF(iwa_, j, 3) > 0) {
      f_first = j + 1;
      break;
    }
  }
  if (f_first + 10 > top) {
    line("Not enough available array numbers");
    line(Line().A("First available array no : ").I(f_first + 3, 6).str());
    line(Line().A("Last  available array no : ").I(top, 6).str());
    line("11 arrays are required");
    return returned(-3);
  }
  const std::span<std::int32_t> a1 = wave_array(iwa_, na1), a2 = wave_array(iwa_, na2);
  if (a1.empty() || a2.empty()) return check_failed(-1);
  // These two numbers must stay equal to the ones passed to QAVIRR below.
  a1[0] = f_first + 3;
  a2[0] = f_first + 6;
  group_int(9, 1) = 1;
  group_int(12, 1) = body_int(650, 3);
  group_int(12, 2) = body_int(650, 15);
  group_int(12, 3) = 0;

  label_ = 3103;
  const int iirw = body_int(11, 91);
  const std::span<std::int32_t> iirwav = body(60);
  // Each condition takes 14 words, the last two being its component counts n1 and n2. Condition 2
  // has them in words 27 and 28.
  if (14LL * iirw > static_cast<long long>(iirwav.size()) || n <= 0)
    return refuse_value("Irregular wave condition not held by QAVO: IIRW", iirw);
  const int n1 = iirwav[static_cast<std::size_t>(14 * (iirw - 1) + 12)];
  const int n2 = iirwav[static_cast<std::size_t>(14 * (iirw - 1) + 13)];
  // A count of zero still gets one place, so that no array is sized 0.
  const int nc = std::max(n1, 1) + std::max(n2, 1);
  // Number of frequencies from zero to the highest that a series of n steps can hold: 513 for n =
  // 1024.
  const int nf = n / 2 + 1;
  std::array<std::int32_t, 1> messages = {print_};
  int pos = 0;
  // Each booking runs only if the one before it succeeded, so the first failure is the one
  // reported.
  ARBOOK(iwa_, "IPIRR", pos, 25, "CTRL", "IN", messages, ierr_);
  if (ierr_ == 0) ARBOOK(iwa_, "DWASP", pos, nc, "CTRL", "SP", messages, ierr_);
  if (ierr_ == 0) ARBOOK(iwa_, "WWASP", pos, 6, "CTRL", "SP", messages, ierr_);
  if (ierr_ == 0) DEFAL1(iwa_, 121, nc, INSPAR(6), pos, label_, ierr_);
  if (ierr_ == 0) ARBOOK(iwa_, "FOUCOM", pos, nf * nc, "CTRL", "DP", messages, ierr_);
  if (ierr_ != 0) return call_failed();
  int ipirr = 0, dwasp = 0, wwasp = 0, foucom = 0;
  // Positions are asked for once all the bookings are done, so none is held across a later
  // allocation.
  ARPOIN(iwa_, "IPIRR", ipirr, print_, ierr_);
  ARPOIN(iwa_, "DWASP", dwasp, print_, ierr_);
  ARPOIN(iwa_, "WWASP", wwasp, print_, ierr_);
  ARPOIN(iwa_, "FOUCOM", foucom, print_, ierr_);
  if (ierr_ != 0) return call_failed();
  const auto words_at = [&](long long first, long long n_words) {
    return iwa_.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(n_words));
  };
  // FOUCOM is booked in two-word elements and its position counts those: position 51 starts at
  // word 101. One element holds one single-precision complex value.
  const std::span<std::complex<float>> fou = as_values<std::complex<float>>(
      words_at(2LL * foucom - 1, 2LL * nf * nc));
  // Coefficients that QAVIRR does not set thus read as zero.
  std::fill(fou.begin(), fou.end(), std::complex<float>(0.0F, 0.0F));
  const std::span<std::int32_t> w115 = wave_array(iwa_, 115);
  if (w115.size() < 4) return check_failed(-1);
  // Work space for QAVIRR alone, in the body-system array, released again after the call.
  DEFAL1(iwork_, 784, std::max(n1, 1), INSPAR(6), pos, label_, ierr_);
  if (ierr_ == 0) DEFAL1(iwork_, 783, std::max(n2, 1), INSPAR(6), pos, label_, ierr_);
  if (ierr_ != 0) return call_failed();

  const auto reals = [&](int a) { return std::span<const float>(as_values<float>(body(a))); };
  // Arrays 763 and 764 are complex; body() turns their starts, counted in elements, into word
  // positions.
  QAVIRR(iwa_, iirwav, reals(61), reals(62), reals(63), reals(64), body(650), reals(760),
         reals(761), reals(762), as_values<const std::complex<float>>(body(763)),
         as_values<const std::complex<float>>(body(764)), as_values<float>(wave_array(iwork_, 784)),
         as_values<float>(wave_array(iwork_, 783)), n1, n2, iirw, f_first + 3, f_first + 6, w115,
         words_at(ipirr, 25), as_values<float>(words_at(dwasp, nc)),
         as_values<float>(words_at(wwasp, 6)), as_values<float>(wave_array(iwa_, 121)), fou,
         print_, ierr_);
  if (ierr_ != 0) return call_failed();
  DMSREL(iwork_, 784, label_, ierr_);
  DMSREL(iwork_, 783, label_, ierr_);
  if (ierr_ != 0) return call_failed();
  return true;
}

// The order matters: the analysis type is read first, and the constants come before the branch
// that adds to them. An analysis type other than 2 or 3 gets the constants and no wave data. On
// false, ierr_ holds the status.
bool WaveHarmony::run(int nfirst, int na1, int na2) {
  if (!computation_allowed() || !irregular_selection() || !environment_constants()) return false;
  if (ianal_ == 2 && !regular_wave()) return false;
  if (ianal_ == 3 && !irregular_waves(nfirst, na1, na2)) return false;
  const std::span<std::int32_t> a657 = body(657);
  // Reached only after every step has succeeded; a shorter array is left as it is.
  if (a657.size() >= 15) a657[14] = 0;
  return true;
}

}  // namespace

void QAVWAV(std::span<std::int32_t> IWA, f1view<float> /*RWA*/, f1view<double> /*DWA*/, int NFIRST,
            int NA1, int NA2, std::span<std::int32_t> IWORK, f1view<float> /*RWORK*/,
            std::span<std::int32_t> IPDMS, int LPRINT, int& IERR) {
  IERR = 0;
  WaveHarmony(IWA, IWORK, IPDMS, LPRINT, IERR).run(NFIRST, NA1, NA2);
}

}  // namespace tendra
