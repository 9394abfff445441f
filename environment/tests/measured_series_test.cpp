// Measured waves and vessel motions: the elevation stored as components and
// synthesised back, the motions made relative to the vessel (a hand-rotated
// case, degrees and radians), the resampling, and the refused groups.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/card_reader.h"
#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "database/time_series.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/prestochastic/measured_series.h"
#include "environment/tests/irregular_sea_fixture.h"
#include "environment/waves/fft.h"
#include "environment/waves/wave_utils.h"

namespace tendra::measured_series_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrintUnit = 79;
constexpr float kDeg = 3.1415927f / 180.0f;

// Group record: name words, IFORM, ICOTIM, then the codes and the rest.
std::vector<std::int32_t> group(const std::string& name, int iform, int icotim,
                                std::vector<std::int32_t> rest) {
  // Rounds up to whole words of four characters, so an 80-character name takes 20 words and an
  // 81-character one takes 21. The count goes first because the codes after the name have no fixed
  // place.
  const int nword = static_cast<int>((name.size() + 3) / 4);
  std::vector<std::int32_t> g(1 + static_cast<std::size_t>(nword));
  g[0] = nword;
  pack_text(name, std::span(g).subspan(1));
  g.push_back(iform);
  g.push_back(icotim);
  g.insert(g.end(), rest.begin(), rest.end());
  return g;
}

// A KOLVETS file: key, directory and one version table per series, every
// structure on whole records (series s, version 1, samples, step dt).
void write_series_file(const std::string& path,
                       const std::vector<std::pair<int, std::vector<float>>>& series,
                       const std::vector<float>& dts) {
  std::vector<std::int32_t> file(128, 0);
  // Record numbers are one-based, so record 6 starts at word 640. The file grows by whole records
  // of 128 words filled with zeros: a 510-word table at record 6 needs 1152 words, and the two
  // words after the table read as zero.
  auto put = [&](int rec, const std::vector<std::int32_t>& w) {
    const std::size_t at = static_cast<std::size_t>(rec - 1) * 128;
    const std::size_t need = at + (w.size() + 127) / 128 * 128;
    if (file.size() < need) file.resize(need, 0);
    std::copy(w.begin(), w.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
  };
  auto records = [](std::size_t n) { return static_cast<int>((n + 127) / 128); };
  std::vector<std::int32_t> key(25, 0);
  key[0] = 2;
  key[1] = pack4("TSF ");
  key[2] = pack4(" 2.1");
  put(1, key);
  std::vector<std::int32_t> dir(512, 0);
  // The key takes record 1 and the 512-word directory records 2 to 5, so the first version table
  // lands at record 6.
  int next = 2 + records(512);
  for (std::size_t q = 0; q < series.size(); ++q) {
    const auto& [s, samples] = series[q];
    dir[static_cast<std::size_t>(s - 1)] = next;
    std::vector<std::int32_t> table(510, 0);
    // The table's own record is kept because next moves on before the table is written. For the
    // first series the table takes records 6 to 9, table[0] points to record 10 with its single
    // zero, record 11 holds the step and the samples start at record 12.
    const int table_rec = next;
    next += records(510);
    table[0] = next;
    table[1] = 1;
    table[2] = 1;
    table[3] = 0;
    table[4] = static_cast<std::int32_t>(samples.size());
    put(next, {0});
    next += 1;
    // The step keeps its float bit pattern inside the integer word; a numeric conversion would
    // turn 0.5 into 0.
    put(next, {std::bit_cast<std::int32_t>(dts[q])});
    next += 1;
    std::vector<std::int32_t> w(samples.size());
    std::memcpy(w.data(), samples.data(), 4 * samples.size());
    put(next, w);
    next += records(w.size());
    put(table_rec, table);
  }
  // The directory can only be written after the loop, which enters the table record of each
  // series; entries without a series stay zero.
  put(2, dir);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(4 * file.size()));
}

class MeasuredSeries : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both resets act on state that lives outside the fixture, so they run before and after each
    // test to keep one test from leaking into the next.
    card_reader_reset();
    time_series_reset();
    ASSERT_TRUE(file_.create(1));
  }
  void TearDown() override {
    card_reader_reset();
    time_series_reset();
  }
  std::string text_file(const std::string& leaf, const std::string& text) {
    const std::string p = dir_.path(leaf);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path reaches a reader.
    std::ofstream(p) << text;
    return p;
  }
  // REWATS onto the file; returns the status.
  int rewats(const std::vector<std::int32_t>& g, std::vector<float> wav, int ntxf, float dtxf,
             float depth) {
    std::vector<float> dwasp(4), wwasp(6);
    // One complex component for each frequency from zero to ntxf/2 inclusive, so 64 samples need
    // 33.
    foucom_.assign(static_cast<std::size_t>(ntxf / 2 + 1), {});
    ipirr_.assign(kIpirrLength, 0);
    const std::int32_t isea[6] = {9, 0, 0, 0, 0, 0};
    const float env[6] = {depth, 0, 0, 0, 9.81f, 3.1415927f};
    // Starts at a value no test expects, so a returned 0 must have been set by the routine.
    int ierr = 99;
    REWATS(g, wav, ntxf, dtxf, 0, isea, ipirr_, dwasp, wwasp, env, 9.81f, file_.key, file_.mpfirr,
           file_.ident, foucom_, kPrintUnit, ierr);
    return ierr;
  }
  int remoti(std::string_view kind, const std::vector<std::int32_t>& g, int ntxf, float dtxf,
             const std::vector<double>& ref) {
    // No test passes -1 as a code, so a match with the expected six codes shows that every word
    // was written.
    modrec_.assign(6, -1);
    int ierr = 99;
    // The counter is that of the wave-frequency motions of vessel 1 whatever the kind. A test that
    // reads low-frequency slots back has to call REMOTI itself with irr_lf_counter.
    REMOTI(kind, g, ntxf, dtxf, 0, irr_wf_counter(1), file_.key, file_.mpfirr, file_.ident, ref,
           modrec_, kPrintUnit, ierr);
    return ierr;
  }

  TempDir dir_{"measured"};
  IrregularSeaFile file_;
  std::vector<std::int32_t> ipirr_, modrec_;
  std::vector<std::complex<float>> foucom_;
};

// Elevation samples of a small irregular signal.
float eta(float t) {
  // The highest frequency, 3.1 rad/s, lies below the 6.28 rad/s that a step of 0.5 s can resolve.
  // The signal does not repeat after 32 s, which is harmless because only the sample instants are
  // compared.
  return 0.8f * std::cos(0.7f * t + 0.2f) + 0.3f * std::sin(1.9f * t) + 0.1f * std::cos(3.1f * t);
}

TEST_F(MeasuredSeries, ElevationSynthesisedAtTheMeasuringPointReturnsTheInput) {
  const int ntxf = 64;
  const float dtxf = 0.5f;
  std::ostringstream text;
  // The elevation sits in column 3, behind a constant 9.0, so reading the wrong column cannot
  // pass.
  for (int i = 0; i < ntxf; ++i) text << i * dtxf << " 9.0 " << eta(i * dtxf) << "\n";
  const std::string path = text_file("wave.txt", text.str());
  struct Case {
    float x, y, dir;
  };
  // At the origin the phase shift vanishes; the other two points lie about 110 m and 74 m along
  // the wave direction, so a wrong sign or a swapped x and y shows up.
  for (const Case c : {Case{0, 0, 0.3f}, Case{100, 50, 0.3f}, Case{-40, 70, 2.5f}}) {
    UnitCapture out(kPrintUnit);
    ASSERT_EQ(rewats(group(path, 1, 1, {3}), {c.dir, c.x, c.y}, ntxf, dtxf, 50.0f), 0);
    // The first three words describe the wind sea: one direction, 33 frequencies, first grid index
    // 0. The next three give the swell one direction but no frequencies.
    EXPECT_EQ((std::vector<std::int32_t>(ipirr_.begin(), ipirr_.begin() + 8)),
              (std::vector<std::int32_t>{1, 33, 0, 1, 0, 0, 0, 33}));
    const std::vector<float> stored = file_.floats(irr_wind_sea_slot());
    ASSERT_EQ(stored.size(), 66u);
    // Back to the measuring point, then to time.
    const float dw = 6.2831855f / (ntxf * dtxf);
    std::vector<float> w(stored);
    for (int k = 0; k <= ntxf / 2; ++k) {
      const float kw = WAVNUM(3.1415927f, k * dw, 9.81f, 50.0f, kPrintUnit);
      // The stored components refer to the origin. Turning each one by -k times the distance along
      // the wave direction moves it to the measuring point, where the input was recorded.
      const float ph = -kw * (c.x * std::cos(c.dir) + c.y * std::sin(c.dir));
      const std::complex<float> z =
          std::complex<float>(w[2 * k], w[2 * k + 1]) * std::complex<float>(std::cos(ph), std::sin(ph));
      w[2 * k] = z.real();
      w[2 * k + 1] = z.imag();
      // Compares with stored, not w, because w has already been turned. The components handed back
      // in memory must equal those on the file exactly.
      EXPECT_EQ(foucom_[k], std::complex<float>(stored[2 * k], stored[2 * k + 1]));
    }
    const int nn[1] = {ntxf};
    // Transforms in place from 33 complex components to 64 real samples, so the last two of the 66
    // floats are not samples.
    FOUR2(w, nn, 1, 1, -1);
    // The text carries six significant digits, so the input itself is already rounded and only a
    // tolerance can hold.
    for (int i = 0; i < ntxf; ++i) EXPECT_NEAR(w[i], eta(i * dtxf), 2e-5f) << "x " << c.x << " i " << i;
  }
  // Each case overwrites the same slot, so the last direction, 2.5, remains; the second value
  // belongs to the empty swell.
  EXPECT_EQ(file_.floats(irr_directions_slot()), (std::vector<float>{2.5f, 0.0f}));
}

TEST_F(MeasuredSeries, ShortElevationIsResampledWarnedAndZeroedAfterItsEnd) {
  // 0 .. 8 s every 0.4 s onto 32 steps of 0.5 s: a quarter of the span.
  std::ostringstream text;
  for (int i = 0; i <= 20; ++i) text << i * 0.4f << " " << 2.0f * (i * 0.4f) << "\n";
  text << "\n99 99\n";  // after the blank line: ignored
  const std::string path = text_file("short.txt", text.str());
  UnitCapture out(kPrintUnit);
  ASSERT_EQ(rewats(group(path, 1, 1, {2}), {0, 0, 0}, 32, 0.5f, 100.0f), 0);
  const Lines lines = out.lines();
  ASSERT_GE(lines.size(), 7u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[2], "WARNING from REWATS");
  // The samples cover 8 s of the 32 * 0.5 = 16 s asked for.
  EXPECT_EQ(lines[3], "Wave time series only given for 50.000 % of");
  EXPECT_EQ(lines[6], "The rest of wave time series will be set to zero");
  std::vector<float> w = file_.floats(irr_wind_sea_slot());
  const int nn[1] = {32};
  FOUR2(w, nn, 1, 1, -1);
  // NLAST = 8/0.5 + 2 = 18: the line goes on to t = 8.5 and stops.
  for (int i = 0; i < 32; ++i) EXPECT_NEAR(w[i], i < 18 ? 2.0f * (i * 0.5f) : 0.0f, 2e-5f) << i;
}

TEST_F(MeasuredSeries, MotionsRelativeToTheVesselInDegreesAndRadians) {
  // Reference: (10, -5, 0), yaw 90 degrees. The measured body is yawed 90
  // degrees and then rolled 10 degrees about its own x axis, which is the
  // global y axis: relative angles (0, 10, 0) degrees.
  const std::vector<double> ref = {10.0, -5.0, 0.0, 0.0, 0.0, 90.0 * 3.141592653589793 / 180.0};
  for (int irot : {1, 0}) {
    // With irot 1 the file holds 10 and 90 degrees, with irot 0 the same angles as 0.1745 and
    // 1.5708 radians; both passes must give the same stored motions.
    const float u = irot == 1 ? 1.0f : kDeg;
    std::ostringstream text;
    for (int i = 0; i < 5; ++i)
      text << i * 2.0f << " " << 12.0f + i << " -5.5 " << 0.25f * i << " " << 10.0f * u << " 0 "
           << 90.0f * u << "\n";
    const std::string path = text_file("wfmo.txt", text.str());
    UnitCapture out(kPrintUnit);
    ASSERT_EQ(remoti("WFMO", group(path, 1, 1, {2, 3, 4, 5, 6, 7, 1, irot}), 8, 1.0f, ref), 0)
        << irot;
    EXPECT_EQ(modrec_, (std::vector<std::int32_t>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(file_.floats(irr_wf_header_slot(1)), (std::vector<float>{0.0f, 1.0f}));
    // Surge is 12 + t/2 less the reference 10, so t = 1, halfway between two samples, gives 2.5.
    // The offsets stay in global axes: turning them by the 90 degree yaw would exchange surge and
    // sway.
    const std::vector<float> want_surge = {2, 2.5f, 3, 3.5f, 4, 4.5f, 5, 5.5f};
    const auto surge = file_.floats(irr_wf_motion_slot(1, 1));
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(surge[i], want_surge[i], 1e-5f);
    EXPECT_NEAR(file_.floats(irr_wf_motion_slot(1, 2))[3], -0.5f, 1e-6f);
    EXPECT_NEAR(file_.floats(irr_wf_motion_slot(1, 3))[4], 0.5f, 1e-6f);  // heave at t = 4
    // Subtracting the angles one by one would leave 10 degrees of roll and no pitch. Only
    // composing the rotations moves the 10 degrees to pitch, as the next check expects.
    for (float r : file_.floats(irr_wf_motion_slot(1, 4))) EXPECT_NEAR(r, 0.0f, 1e-5f);
    for (float p : file_.floats(irr_wf_motion_slot(1, 5))) EXPECT_NEAR(p, 10.0f * kDeg, 1e-5f);
    for (float y : file_.floats(irr_wf_motion_slot(1, 6))) EXPECT_NEAR(y, 0.0f, 1e-5f);
  }
}

TEST_F(MeasuredSeries, LowFrequencyYawOnlyFromATimeSeriesFile) {
  const std::string path = dir_.path("lf.ts");
  write_series_file(path, {{3, {0.0f, 90.0f, 180.0f}}}, {2.0f});
  UnitCapture out(kPrintUnit);
  const std::vector<double> ref = {0, 0, 0, 0, 0, 0};
  modrec_.assign(6, -1);
  int ierr = 99;
  // Code 301 means series 3, version 1. The zeros leave the other motions without a series, and
  // the final 1 marks the angles as degrees.
  const auto g = group(path, 2, 0, {0, 0, 301, 0, 0, 0, 0, 1});
  REMOTI("LFMO", g, 4, 2.0f, 0, irr_lf_counter(1, 1), file_.key, file_.mpfirr, file_.ident, ref,
         modrec_, kPrintUnit, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(modrec_, (std::vector<std::int32_t>{0, 0, 301, 0, 0, 0}));
  // Samples at t = 2, 4, 6 (the first at DT); 0 is extrapolated.
  EXPECT_EQ(file_.floats(irr_lf_motion_slot(1, 1, 1)), std::vector<float>(4, 0.0f));
  const auto yaw = file_.floats(irr_lf_motion_slot(1, 1, 3));
  // The yaw rises 90 degrees per 2 s step, so going back from 0 at t = 2 gives -90 at t = 0.
  const float want[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(yaw[i], want[i] * kDeg, 1e-5f) << i;
}

TEST_F(MeasuredSeries, BadGroupsAreRefusedWithTheirStatusAndLines) {
  const std::string two = text_file("two.txt", "0 1\n1 2\n");
  const std::string one = text_file("one.txt", "0 1\n");
  const std::string ts = dir_.path("uneq.ts");
  // Both series have the step 0.5, so only their lengths, 3 and 4, can trigger the refusal.
  write_series_file(ts, {{1, {1, 2, 3}}, {2, {1, 2, 3, 4}}}, {0.5f, 0.5f});
  struct Case {
    const char* name;
    std::vector<std::int32_t> g;
    bool wave;
    int ierr;
    // The lines expected just ahead of the closing report block; anything printed earlier is not
    // compared.
    Lines tail;
  };
  const std::vector<Case> cases = {
      {"file kind 3", group(two, 3, 1, {2}), true, -4,
       {"Illegal file format for wave time series file:    3"}},
      {"column 101", group(two, 1, 1, {101}), true, -3,
       {"Specified column number     101 is too large", "Maximum is     100"}},
      {"column 0", group(two, 1, 0, {2}), true, -3,
       {"Specified column number       0 is too small", "Minimum is       1"}},
      {"one sample", group(one, 1, 1, {2, 0, 0, 0, 0, 0, 0, 0}), false, -2,
       {"Illegal number of time steps in WFMO motion file " + one, "Should be between 2 and       16",
        "ILIN >=       1?"}},
      {"unequal series", group(ts, 2, 0, {101, 201, 0, 0, 0, 0, 0, 0}), false, -6,
       {"Error in input from WFMO time series file", "Dof  2(time series    2) has different",
        "length or time step from previous time series", "Old length:       3, time step; 0.50000    ",
        "New length:       4, time step; 0.50000    ", "Please check your time series file!"}},
  };
  for (const Case& c : cases) {
    UnitCapture out(kPrintUnit);
    const int ierr = c.wave ? rewats(c.g, {0, 0, 0}, 8, 1.0f, 100.0f)
                            : remoti("WFMO", c.g, 8, 1.0f, {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(ierr, c.ierr) << c.name;
    Lines lines = out.lines();
    const std::string routine = c.wave ? "REWATS" : "REMOTI";
    // The lines, then the report block: empty line, two lines, empty line.
    ASSERT_GE(lines.size(), c.tail.size() + 4) << c.name;
    EXPECT_EQ(Lines(lines.end() - static_cast<std::ptrdiff_t>(c.tail.size() + 4), lines.end() - 4),
              c.tail)
        << c.name;
    // The block's four lines sit at size-4 to size-1, so the first of its two text lines is at
    // size-3.
    EXPECT_EQ(lines[lines.size() - 3], "   *** ERROR RETURN FROM ROUTINE - " + routine + " - ***")
        << c.name;
  }
  UnitCapture out(kPrintUnit);
  EXPECT_EQ(remoti("SWAY", group(two, 1, 1, {2, 0, 0, 0, 0, 0, 0, 0}), 8, 1.0f, {0, 0, 0, 0, 0, 0}),
            -5);
  EXPECT_EQ(out.lines()[0], "Routine REMOTI called with illegal time series type SWAY");
}

TEST_F(MeasuredSeries, LongFileNameIsDecodedWholeOrRefused) {
  // A name of 80 characters (more than 15 words) opens its own file.
  const std::string deep = dir_.path(std::string(60, 'd'));
  // An output stream does not create missing directories, so the long one must exist before the
  // file is written.
  std::filesystem::create_directories(deep);
  const std::string path = text_file(std::string(60, 'd') + "/w.txt", "0 1\n1 2\n2 3\n");
  ASSERT_GT(path.size(), 60u);
  UnitCapture out(kPrintUnit);
  EXPECT_EQ(remoti("LFMO", group(path, 1, 1, {2, 0, 0, 0, 0, 0, 0, 0}), 4, 1.0f, {0, 0, 0, 0, 0, 0}), 0);
  // 256 characters fill 64 words, and this name is refused with -1, whereas the long name above is
  // accepted.
  EXPECT_EQ(remoti("LFMO", group(std::string(256, 'x'), 1, 1, {2, 0, 0, 0, 0, 0, 0, 0}), 4, 1.0f,
                   {0, 0, 0, 0, 0, 0}),
            -1);
  const Lines lines = out.lines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(Lines(lines.end() - 7, lines.end() - 4),
            (Lines{"WARNING from REMOTI", "Possible file name length mismatch", "found during decoding"}));
}

}  // namespace
}  // namespace tendra::measured_series_test
