// The kavrin program as a whole, run in a process of its own: the bundled
// example gives a usable model database that a second process reads back;
// its print file matches the golden copy; bad inputs give their messages and
// exit codes (1 fatal, no database; 2 database written, marked unusable).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/temp_dir.h"
#include "input_module/tests/job_text.h"
#include "input_module/tests/kavrin_run.h"
#include "input_module/tests/model_database.h"

namespace tendra::test::kavrin_program_test {
namespace {

// Runs the whole program on complete input texts and judges it from outside: by its exit code, its
// print file and the model database it leaves. The inputs are joined from the text pieces below,
// mostly by taking a valid job and changing, adding or dropping one piece, so that a failure has a
// single cause. `KavrinRun` carries out the run and `ModelDatabase` then opens the resulting file
// to look at arrays by number. Word 2 of array 601 ties the two results together: it is 0 after a
// usable run and -1 when the exit code says unusable.
constexpr int kUsable = 0;
constexpr int kFatal = 1;
constexpr int kUnusable = 2;

// Pieces of an input file.
constexpr std::string_view kIdent =
    "KAVRIN IDENTIFICATION TEXT 3.6\nline one\nline two\nline three\n";
// The last two numbers are GRAV and GCONS. GCONS has to be typed because the mass unit is MG: its
// default 0.001 belongs to KG with KN, while 1 MG times 1 m/s2 is 1 KN and gives 1.0.
constexpr std::string_view kUnits = "UNIT NAMES SPECIFICATION\nS M MG KN 9.81 1.0\n";
// Groups 11 and 12 together. The card "1 1 2" is the line, of type 1 from supernode 1 to 2. NONE
// is the vessel identifier: with a name in its place the run needs transfer functions for that
// vessel.
constexpr std::string_view kRiserSA =
    "NEW SINGLE RISER\nSA CATRIS\n"
    "SINGLE RISER SA\n2\n1 1 2\n-300.0 400.0 -10.0 90.0 10.0\n1 NONE 0.0 0.0 0.0 0.0\n";
// Defines line type 1, the type the riser's line refers to. Tests change the leading "1 1" to get
// a number out of range.
constexpr std::string_view kLine = "NEW LINE DATA\n1 1 0 0\n1 0 0 50 600.0\n";
// The first number on the second card is the component number. Tests turn it into 201 or into "/",
// so the start of this text must stay as it is for their replacements to be found.
constexpr std::string_view kCrs1 =
    "NEW COMPONENT CRS1\n1 20.0 0.0 0.0\n0.14 0.0491 0.0324 0.08\n1 1 1 0 0\n"
    "5.0E5\n50.0\n100.0\n0.0 1.0 0.0 1.0 0.0 0.0 2 0.25\n2000.0 0.5\n";
constexpr std::string_view kEnd = "END\n";

// An AR system of two fixed supernodes and one line, in pieces so that
// groups can be put between them.
constexpr std::string_view kArStart = "NEW SINGLE RISER\nAR ARSYS\n";
// Group 16. A group that depends on it comes too early when placed between `kArStart` and this
// piece, and in good order when placed after it.
constexpr std::string_view kArSystem =
    "ARBITRARY SYSTEM AR\n2 1 2 0 0 0 0\n0 0.0 0\n1 1 2\n"
    "1 0 1 1 1 1 1 1 GLOBAL NO\n0.0 0.0 -300.0\n"
    "2 0 1 1 1 1 1 1 GLOBAL NO\n400.0 0.0 -10.0\n";

// The accepted input that the tables below start from. The identification group has to come first,
// and a job without its END card is refused.
std::string valid_job() {
  return job({kIdent, kUnits, kRiserSA, kLine, kCrs1, kEnd});
}

// Names in the database are packed four characters to a word, so a shorter name part has to be
// passed with its trailing blanks.
std::int32_t word(std::string_view four) {
  return pack4(four);
}

// ---- The bundled example ----

TEST(KavrinExample, GivesAUsableDatabaseReadBackByASecondProcess) {
  // The run has finished when the constructor's result is used, so the exit code and the files can
  // be looked at straight away.
  const KavrinRun run(example_input());
  // Stops the test on failure, as the arrays of a failed run mean nothing, and shows the print
  // file, which holds the reason.
  ASSERT_EQ(run.exit_code(), kUsable) << run.print_file();
  ModelDatabase db(run.database_path());
  ASSERT_TRUE(db.ok());

  // Values worked out by hand from the example input. Array numbers: the
  // riser block S = 620 (32 numbers), the line type T = 652 (12), the
  // components I0 = 664 and 688 (24 each), R0 = I0 + 10.
  EXPECT_EQ(db.ints(600), (std::vector<std::int32_t>{200, 0, 0, 200, 50, 50, 10, 400}));
  // Word 2 is the usability mark, 0 here.
  EXPECT_EQ(db.ints(601), (std::vector<std::int32_t>{1, 0, 0, 2, 1, 1, 0, 0}));
  const std::int32_t b = word("    ");
  // Each unit name takes two words, so a short name is followed by a blank word.
  EXPECT_EQ(db.ints(602), (std::vector<std::int32_t>{word("S   "), b, word("M   "), b, word("MG  "),
                                                     b, word("KN  "), b}));
  EXPECT_EQ(db.reals(603), (std::vector<float>{9.81F, 1.0F}));
  EXPECT_EQ(db.ints(604), (std::vector<std::int32_t>{word("CATR"), word("IS  "), word("NONE"), b}));
  // First array numbers of the riser's integer and real data: S and S + 22. Array S + 23 is
  // therefore 643, the seafloor data checked below.
  EXPECT_EQ(db.ints(605), (std::vector<std::int32_t>{620, 642}));
  // Lists of block numbers. Entry k leads to the arrays of line type or component k, and entries
  // not in use must be 0.
  std::vector<std::int32_t> a606(200, 0), a607(200, 0), a608(200, 0), a609(200, 0);
  a606[0] = 654;  // T + 2
  a607[0] = 652;  // T
  a608[0] = 664;
  a608[1] = 688;
  a609[0] = 674;
  a609[1] = 698;
  EXPECT_EQ(db.ints(606), a606);
  EXPECT_EQ(db.ints(607), a607);
  EXPECT_EQ(db.ints(608), a608);
  EXPECT_EQ(db.ints(609), a609);
  // Name lists start blank, so no reader finds a stale name past the count.
  std::vector<std::int32_t> a610(100, b);
  // STORM has five characters and runs over into a second word; FPSO fills one word and its second
  // stays blank.
  a610[0] = word("STOR");
  a610[1] = word("M   ");
  EXPECT_EQ(db.ints(610), a610);
  std::vector<std::int32_t> a613(100, b);
  a613[0] = word("FPSO");
  EXPECT_EQ(db.ints(613), a613);
  std::vector<std::int32_t> a616(20, b);
  a616[0] = word("FPSO");
  EXPECT_EQ(db.ints(616), a616);
  // The environment block N0 = 712 (13 numbers), the vessel block V0 = 725.
  const auto one = [](std::int32_t first) {
    // Builds a list of 50 block numbers with only the first one used, as the example has one
    // environment and one vessel.
    std::vector<std::int32_t> v(50, 0);
    v[0] = first;
    return v;
  };
  EXPECT_EQ(db.ints(611), one(712));
  EXPECT_EQ(db.ints(612), one(717));
  EXPECT_EQ(db.ints(614), one(725));
  EXPECT_EQ(db.ints(615), one(726));
  EXPECT_EQ(db.ints(617), std::vector<std::int32_t>(800, 0));
  EXPECT_EQ(db.ints(618), std::vector<std::int32_t>(400, 0));
  EXPECT_EQ(db.ints(619), std::vector<std::int32_t>(400, 0));

  // Riser block: SB, 2 supernodes and 1 line of type 1 from 1 to 2.
  EXPECT_EQ(db.ints(620), (std::vector<std::int32_t>{2}));
  // Supernodes, then lines. The lists after it follow these counts: one word per line, or one per
  // supernode.
  EXPECT_EQ(db.ints(621), (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(db.ints(622), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(db.ints(623), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(db.ints(624), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(db.ints(625), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(db.ints(626), (std::vector<std::int32_t>{1, 2}));  // TSNFIX, TSNPOS
  EXPECT_EQ(db.ints(638), (std::vector<std::int32_t>{0, 1}));
  // Seafloor springs (IBTANG 1), no 3-D seafloor.
  EXPECT_EQ(db.ints(627), (std::vector<std::int32_t>{1, 0}));
  // Boundary reals in stored order ZL, ZA, XU, ZU, lower and upper angle, XA.
  EXPECT_EQ(db.reals(642), (std::vector<float>{-300.0F, 0.0F, 400.0F, -10.0F, 90.0F, 10.0F, 0.0F}));
  // Seafloor: stiffnesses, frictions, the level of the lower end, no damping.
  EXPECT_EQ(db.reals(643),
            (std::vector<float>{100.0F, 10.0F, 10.0F, 0.5F, 0.5F, -300.0F, 0.0F, 0.0F, 0.0F}));
  EXPECT_EQ(db.reals(648), (std::vector<float>{0.0F, 0.0F, 0.0F, 0.0F}));

  // Line type 1: two segments of components 1 and 2.
  EXPECT_EQ(db.reals(652), (std::vector<float>{250.0F, 320.0F}));
  EXPECT_EQ(db.reals(653), (std::vector<float>{250.0F, 320.0F}));
  EXPECT_EQ(db.ints(654), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(db.ints(655), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(db.ints(656), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(db.ints(657), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(db.ints(658), (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(db.ints(659), (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(db.ints(660), (std::vector<std::int32_t>{50, 60}));
  EXPECT_EQ(db.ints(661), (std::vector<std::int32_t>{3, 3}));
  EXPECT_EQ(db.ints(662), (std::vector<std::int32_t>{5, 5}));
  EXPECT_EQ(db.ints(663), (std::vector<std::int32_t>{0, 0}));

  // Component 1 (CRS1). Stress geometry from the volumes 0.0531 and 0.0324:
  // Do = sqrt(4 x 0.0531 / pi) = 0.260018, Di = 0.203109, area 0.0207,
  // thickness 0.028455, section modulus pi (Do^4 - Di^4) / (32 Do) = 1.0833E-3.
  EXPECT_EQ(db.ints(664), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(db.ints(665), (std::vector<std::int32_t>{1, 1, 1, 0, 0}));
  EXPECT_EQ(db.reals(674), (std::vector<float>{20.0F, 0.0F, 0.0F}));
  const std::vector<float> mass = db.reals(675);
  // The area is the difference of the two volumes, 0.0531 - 0.0324 = 0.0207, and the thickness
  // half the difference of the diameters, (0.260018 - 0.203109) / 2 = 0.028455.
  const float expect_mass[] = {0.180F,     0.0531F,   0.0324F,   0.09F, 0.0207F,
                               1.0833E-3F, 0.260018F, 0.028455F, 0.0F,  0.0F};
  ASSERT_EQ(mass.size(), 10U);
  for (std::size_t k = 0; k < 10; ++k) {
    // The expected values are below 1, so the scale factor stays at 1 and the tolerance is about
    // 1e-4 in absolute terms, which allows for the rounding of the hand-worked numbers.
    EXPECT_NEAR(mass[k], expect_mass[k], 1e-4 * std::max(1.0F, std::fabs(expect_mass[k])) + 1e-7)
        << "R0+1 word " << k + 1;
  }
  EXPECT_EQ(db.reals(676), (std::vector<float>{8.0E5F}));
  EXPECT_EQ(db.reals(677), (std::vector<float>{80.0F}));
  EXPECT_EQ(db.reals(678), (std::vector<float>{120.0F}));
  EXPECT_EQ(db.reals(679), (std::vector<float>{0.0F, 1.0F, 0.0F, 1.0F, 0.0F, 0.0F, 2.0F, 0.26F}));
  EXPECT_EQ(db.reals(680), (std::vector<float>{2500.0F, 0.5F}));
  // Component 2 (CRS1).
  EXPECT_EQ(db.ints(688), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(db.reals(700), (std::vector<float>{5.0E5F}));
  EXPECT_EQ(db.reals(701), (std::vector<float>{50.0F}));
  EXPECT_EQ(db.reals(704), (std::vector<float>{2000.0F, 0.5F}));
  // Nothing beyond the support-vessel block was handed out.
  EXPECT_EQ(DMSINF(db.mcm(), 735, 1), 0);
}

// The environment and the vessel's transfer functions, found as the dynamic
// program finds them: through arrays 611 and 614, the counts in N0 and V0,
// and pair (d, f) of a motion at d + NTOT (f - 1).
TEST(KavrinExample, EnvironmentAndTransferFunctionsReadBackByNumber) {
  const KavrinRun run(example_input());
  ASSERT_EQ(run.exit_code(), kUsable) << run.print_file();
  ModelDatabase db(run.database_path());
  ASSERT_TRUE(db.ok());

  // Block numbers are taken from the lists and not written as constants, so this test goes on
  // working when blocks before the environment change in size.
  const int n0 = db.ints(611).at(0);
  EXPECT_EQ(db.ints(612).at(0), n0 + 5);
  EXPECT_EQ(db.ints(n0), (std::vector<std::int32_t>{1, 1, 1}));
  // The first word is the wind spectrum code: 9, JONSWAP given by height and period.
  EXPECT_EQ(db.ints(n0 + 1), (std::vector<std::int32_t>{9, 0, 0, 0, 0, 0}));
  EXPECT_EQ(db.ints(n0 + 2), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(db.ints(n0 + 3), (std::vector<std::int32_t>{0}));
  // Room for the file name of an external current model, 30 words per state. The state here is a
  // profile, so all of them are 0.
  EXPECT_EQ(db.ints(n0 + 4), std::vector<std::int32_t>(30, 0));
  const std::vector<float> constants = db.reals(n0 + 5);
  const float want_constants[] = {300.0F, 1.3E-3F, 1.025F, 1.188E-6F};
  ASSERT_EQ(constants.size(), 4U);
  for (std::size_t k = 0; k < 4; ++k) {
    // A relative tolerance, because the constants run from 300 down to about 1E-6 and one absolute
    // tolerance would not suit them all.
    EXPECT_NEAR(constants[k], want_constants[k], 1e-6 * want_constants[k]) << "N0+5 word " << k + 1;
  }
  // JONSWAP by Hs 4 and Tp 10: gamma = exp(5.75 - 1.15 x 10 / sqrt(4)) = 1.
  const std::vector<float> wind = db.reals(n0 + 6);
  ASSERT_EQ(wind.size(), 7U);
  EXPECT_EQ(wind[0], 4.0F);
  EXPECT_EQ(wind[1], 10.0F);
  EXPECT_NEAR(wind[2], 1.0F, 1e-6);
  for (std::size_t k = 3; k < 7; ++k) EXPECT_EQ(wind[k], 0.0F) << "word " << k + 1;
  EXPECT_EQ(db.reals(n0 + 7), (std::vector<float>{0.0F, 0.0F}));
  EXPECT_EQ(DMSINF(db.mcm(), n0 + 8, 1), 0) << "no swell";
  EXPECT_EQ(db.reals(n0 + 9), (std::vector<float>{0.0F, 0.0F}));
  EXPECT_EQ(db.reals(n0 + 10), (std::vector<float>{2.0F, 10.0F, 0.0F}));
  // A profile has room for 30 levels of three values. Three levels are given, so the words from
  // index 9 on must be 0.
  std::vector<float> profile(90, 0.0F);
  const float levels[] = {0.0F, 0.0F, 1.0F, -100.0F, 0.0F, 0.5F, -300.0F, 0.0F, 0.1F};
  std::copy(std::begin(levels), std::end(levels), profile.begin());
  EXPECT_EQ(db.reals(n0 + 11), profile);
  EXPECT_EQ(db.reals(n0 + 12), (std::vector<float>{0.0F, 0.0F, 0.0F}));

  const int v0 = db.ints(614).at(0);
  EXPECT_EQ(db.ints(615).at(0), v0 + 1);
  // Four input directions with symmetry about the XV-ZV plane: 0, 45, 90,
  // 180 and the mirrors 270, 315, 360 of 90, 45, 0.
  const int ntot = 7;
  const int nfreq = 4;
  EXPECT_EQ(db.ints(v0), (std::vector<std::int32_t>{ntot, nfreq}));
  EXPECT_EQ(db.reals(v0 + 1), (std::vector<float>{0.0F}));
  const std::vector<float> dirs = db.reals(v0 + 2);
  const float want_dirs[] = {0.0F, 45.0F, 90.0F, 180.0F, 270.0F, 315.0F, 360.0F, 0.0F};
  // Room for twice the four input directions. The mirror of 180 is 180 itself and adds nothing, so
  // seven are used and the eighth word stays 0; 0 does get a mirror, at 360.
  ASSERT_EQ(dirs.size(), 8U);
  for (std::size_t k = 0; k < 8; ++k) EXPECT_NEAR(dirs[k], want_dirs[k], 1e-3) << k;
  EXPECT_EQ(db.reals(v0 + 3), (std::vector<float>{0.2F, 0.4F, 0.6F, 0.8F}));
  // Heave (V0+6): amplitude per input direction and frequency, phases 0, 0,
  // 90 and 180 degrees; a mirror about the XV-ZV plane keeps heave's sign.
  const float amp[4][4] = {{1.0F, 0.8F, 0.4F, 0.1F},
                           {0.9F, 0.7F, 0.3F, 0.05F},
                           {0.8F, 0.6F, 0.2F, 0.0F},
                           {1.0F, 0.8F, 0.4F, 0.1F}};
  // Row of `amp` from which each stored direction takes its values. Direction 5, for example, is
  // 270 and comes from row 2, the input direction 90.
  const int source[ntot] = {0, 1, 2, 3, 2, 1, 0};
  const std::vector<float> heave = db.reals(v0 + 6);
  // Two reals for each of 8 x 4 = 32 pairs, so 64 words, although only 7 x 4 pairs are filled.
  ASSERT_EQ(heave.size(), 2U * 8 * nfreq);
  for (int f = 0; f < nfreq; ++f) {
    for (int d = 0; d < ntot; ++d) {
      const float a = amp[source[d]][f];
      // Turns amplitude and phase into real and imaginary part. Phase 0 gives (a, 0), 90 degrees
      // gives (0, a) and 180 degrees gives (-a, 0).
      const float re = f < 2 ? a : f == 2 ? 0.0F : -a;
      const float im = f == 2 ? a : 0.0F;
      // Steps by the 7 directions in use, not by the 8 there is room for. Direction 3 at frequency
      // 2 is d = 2, f = 1, so pair 2 + 7 = 9, in words 18 and 19 counted from 0.
      const std::size_t pair = static_cast<std::size_t>(d + ntot * f);
      EXPECT_NEAR(heave[2 * pair], re, 1e-6) << "direction " << d + 1 << " frequency " << f + 1;
      EXPECT_NEAR(heave[2 * pair + 1], im, 1e-6) << "direction " << d + 1 << " frequency " << f + 1;
    }
  }
  // The pairs end at word 2 x 7 x 4 = 56; the eight words after them are unused room and must be
  // 0.
  for (std::size_t k = 2 * ntot * nfreq; k < heave.size(); ++k) EXPECT_EQ(heave[k], 0.0F);
  // The motions not given are zero.
  for (const int j : {1, 2, 4, 5, 6}) {
    // Motion j is stored in array V0 + 3 + j. Heave is motion 3, the V0 + 6 checked above, and is
    // therefore left out of this loop.
    EXPECT_EQ(db.reals(v0 + 3 + j), std::vector<float>(64, 0.0F)) << "motion " << j;
  }
}

TEST(KavrinExample, DictionaryNamesTravelAsCodesAndArraysBeginAtRecord576) {
  const KavrinRun run(example_input());
  ASSERT_EQ(run.exit_code(), kUsable);
  ModelDatabase db(run.database_path());
  ASSERT_TRUE(db.ok());
  const std::span<std::int32_t> mcm = db.mcm();
  constexpr int nla = 10503;
  // Control data: 7 NLA words after the name-directory set-up.
  EXPECT_EQ(mcm[1], 73521);
  // File address of array 600, the first array stored: records 1 to 575
  // hold the control data.
  EXPECT_EQ(DMSINF(mcm, 600, 5), 576);
  // Name codes worked by hand, two decimal digits per character (code - 30):
  // "SYSTIF" = S 53, Y 59, S 53, T 54 | I 43, F 40.
  const std::vector<std::int32_t> iarrnm = db.ints(nla);
  ASSERT_EQ(iarrnm.size(), 2U * nla);
  // Each array number has two code words. With numbers counted from 1, those of array n are at 2n
  // - 2 and 2n - 1.
  const auto code = [&](int n) {
    return std::pair{iarrnm[static_cast<std::size_t>(2 * n - 2)],
                     iarrnm[static_cast<std::size_t>(2 * n - 1)]};
  };
  // Four characters fill the eight digits of a word. The two left over for the second word take
  // its leading digits, and zeros fill the rest, hence 43400000.
  EXPECT_EQ(code(43), (std::pair<std::int32_t, std::int32_t>{53595354, 43400000}));
  // "MPAR" = M 47, P 50, A 35, R 52; no second word.
  EXPECT_EQ(code(16), (std::pair<std::int32_t, std::int32_t>{47503552, 0}));
  // "CURSTA" (array 586, the last slot named) = C 37, U 55, R 52, S 53 | T 54, A 35.
  EXPECT_EQ(code(586), (std::pair<std::int32_t, std::int32_t>{37555253, 54350000}));
  // Array 47 has no name, nor has any array 1 to 10 in the table.
  EXPECT_EQ(code(47), (std::pair<std::int32_t, std::int32_t>{0, 0}));
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(code(n), (std::pair<std::int32_t, std::int32_t>{0, 0}));
  // The named arrays have no elements; the management arrays keep theirs.
  EXPECT_EQ(DMSINF(mcm, 43, 1), 0);
  EXPECT_EQ(DMSINF(mcm, nla - 2, 1), 20);
  EXPECT_EQ(DMSINF(mcm, nla - 1, 1), 10 * nla);
  EXPECT_EQ(db.ints(nla - 2)[0], 3);  // NUMRAF: three key entries
}

// Lines of a print file with what changes from run to run masked: dates,
// times and CPU seconds.
std::vector<std::string> masked(const std::vector<std::string>& lines) {
  static const std::regex date_time(R"(\d{4}-\d{2}-\d{2}( \d{2}:\d{2}:\d{2})?)");
  // Matches a line of three blanks, capital letters, a row of dots and then only digits, points or
  // asterisks up to the end. The label is kept, so a changed or missing time line is still
  // noticed.
  static const std::regex cpu(R"(^(  \s[A-Z ]+\.+)\s*[0-9.*]+$)");
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    std::string m = std::regex_replace(l, date_time, "<date>");
    m = std::regex_replace(m, cpu, "$1<seconds>");
    out.push_back(m);
  }
  return out;
}

TEST(KavrinExample, PrintFileMatchesTheGoldenCopy) {
  const KavrinRun run(example_input());
  ASSERT_EQ(run.exit_code(), kUsable);
  const std::vector<std::string> raw = run.print_lines();
  // No group adds to the coupled riser system's time.
  EXPECT_NE(std::find(raw.begin(), raw.end(), "   READ COUPLED RISER SYSTEM .......  0.000"),
            raw.end());
  std::vector<std::string> got = masked(raw);
  const std::string golden_text =
      KavrinRun::read(std::string(TENDRA_GOLDEN_DIR) + "/catenary_riser.prt");
  std::vector<std::string> want;
  std::istringstream in(golden_text);
  for (std::string l; std::getline(in, l);) want.push_back(l);
  want = masked(want);
  // The file names are those of the run: the test's names against the golden
  // copy's.
  for (std::string& l : got) {
    // The blanks after the name are replaced with it, so that padding which depends on the length
    // of the name cannot cause a difference.
    l = std::regex_replace(l, std::regex("job\\.(inp|prt|db)( *)"), "<file>");
  }
  for (std::string& l : want) {
    l = std::regex_replace(l, std::regex("job\\.(inp|prt|db)( *)"), "<file>");
  }
  // Must stop the test when the counts differ, because the loop below uses the same index for both
  // lists.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], want[k]) << "line " << k + 1;
}

// ---- Bad inputs ----

struct BadInput {
  // Becomes the last part of the test's name, so it has to be unique in the table and made of
  // letters, digits and underscores.
  const char* name;
  std::string input;
  int exit_code;
  std::vector<std::string> lines;  // each must appear in the print file
};

// GoogleTest finds this by the type's namespace and prints the short name in place of the raw
// bytes of the struct.
void PrintTo(const BadInput& c, std::ostream* os) {
  *os << c.name;
}

// 201 CRS1 groups numbered by their position (the "/" leaves the proposed
// number): the last one is one too many.
std::string too_many_components() {
  std::string crs = std::string(kCrs1);
  // The altered start includes "CRS1" and the line break, so the replacement hits the component
  // number and not some other "1 20.0".
  crs = replace(crs, "CRS1\n1 20.0", "CRS1\n/ 20.0");
  std::string s = job({kIdent, kUnits, kRiserSA, kLine});
  // One more than the 200 components allowed. The print file must then report a count of 200,
  // which shows that the last one was refused and not counted.
  for (int k = 0; k < 201; ++k) s += crs;
  return s + std::string(kEnd);
}

// Each case spoils one thing in an otherwise good job. A group that is refused mostly lets the run
// go on to the end and leaves a database marked unusable. The fatal cases are those that stop the
// run, such as a wrong first group, a missing END, a component number given twice or a vessel
// without transfer functions.
std::vector<BadInput> bad_inputs() {
  // For cases that change a few characters. Cases that add, drop or move a group put the pieces
  // together themselves.
  const std::string ok = valid_job();
  // The expected lines are complete lines of the print file, with their leading and trailing
  // blanks. Where the summary count is given as well, it shows what was kept: 0 when the only
  // component is refused, 1 when a good one came before the bad one.
  return {
      {"FirstGroupNotIdentification",
       job({kUnits, kIdent, kRiserSA, kLine, kCrs1, kEnd}),
       kFatal,
       {"   FIRST DATA GROUP MUST BE : KAVR  IDEN  TEXT  "}},
      {"SecondUnitNamesGroup",
       job({kIdent, kUnits, kUnits, kRiserSA, kLine, kCrs1, kEnd}),
       kFatal,
       {" *** ERROR RETURN FROM MAIN PROGRAM -KAVRIN-, IERR =  -1 ***"}},
      {"MissingEnd",
       job({kIdent, kUnits, kRiserSA, kLine, kCrs1}),
       kFatal,
       {" *** ERROR RETURN FROM MAIN PROGRAM -KAVRIN-, IERR =  -1 ***"}},
      {"VersionBelowOldest",
       replace(ok, "TEXT 3.6", "TEXT 2.7"),
       kFatal,
       {"       INPUT FILE VERSION .................: 2.7       PLEASE UPDATE YOUR INPUT TO 3.6"
        "         ",
        "   ERROR: Changed input file format may cause problems"}},
      {"VersionNotANumber",
       replace(ok, "TEXT 3.6", "TEXT V3"),
       kUnusable,
       {"     ** ERROR READING DATA GROUP : KAVR  IDEN  TEXT  "}},
      {"TypeGroupBeforeGroup11",
       job({kIdent, kUnits, "SINGLE RISER SA\n2\n", kRiserSA, kLine, kCrs1, kEnd}),
       kUnusable,
       {"    CARD GROUP12 IS TRIED READ BEFORE CARD", "    GROUP 11, (NEW SINGLE RISER)",
        "    CARD GROUP 12 IS THEREFORE SKIPPED."}},
      {"TypeGroupInconsistent",
       replace(ok, "SINGLE RISER SA", "SINGLE RISER SD"),
       kFatal,
       {"    THE CARD GROUP IDENTIFIER IS NOT CONSISTENT TO THE"}},
      {"LocalAxesForSA",
       job({kIdent, kUnits, kRiserSA, "LOCAL LINE AXIS\n0\n", kLine, kCrs1, kEnd}),
       kUnusable,
       {"   THE CARD GROUP 18 (LOCAL LINE AXIS DEFINITION)", "   IS ONLY DEFINED FOR AR-SYSTEMS",
        "   CARD GROUP 18 IS THEREFORE SKIPPED"}},
      {"PipeInPipeForSA",
       job({kIdent, kUnits, kRiserSA, "PIPE IN PIPE\n1 2\n", kLine, kCrs1, kEnd}),
       kUnusable,
       {"   THE CARD GROUP 23 (PIPE-IN-PIPE )", "   IS ONLY DEFINED FOR AR-SYSTEMS",
        "   CARD GROUP 23 IS THEREFORE SKIPPED"}},
      {"WinchForSA",
       job({kIdent, kUnits, kRiserSA, "WINCH SPECIFICATION\n1\n", kLine, kCrs1, kEnd}),
       kUnusable,
       {"   THE CARD GROUP 24 (WINCH SPECIFICATION)", "   IS ONLY DEFINED FOR AR-SYSTEMS",
        "   CARD GROUP 24 IS THEREFORE SKIPPED."}},
      {"TooManyRiserSystems",
       job({kIdent, kUnits, kRiserSA, kRiserSA, kLine, kCrs1, kEnd}),
       kUnusable,
       {"    Too many riser systems given.", "    Only one system is allowed per input file.",
        "     ** ERROR READING DATA GROUP : NEW   SING  RISE  "}},
      {"MisspeltIdentifier",
       replace(ok, "NEW LINE DATA", "NEW LINE DATE"),
       kUnusable,
       {" *** ERROR - THIS CARD IMAGE IS ILLEGAL :", "*** ERROR IN KAVRIN ***,"}},
      {"GravityNotPositive",
       replace(ok, "9.81 1.0", "0.0 1.0"),
       kUnusable,
       {"       GRAV =  0.000     GCONS =  1.000    ",
        "        THE PARAMTERS CAN NOT BE NEGATIVE !",
        "     ** ERROR READING DATA GROUP : UNIT  NAME  SPEC  "}},
      {"UnitNamesMissing",
       job({kIdent, kRiserSA, kLine, kCrs1, kEnd}),
       kUnusable,
       {"     ** MANDATORY DATA GROUP NOT READ : UNIT  NAME  SPEC  "}},
      // A riser system whose type group failed has no vessel data: the
      // vessel check cannot locate them and no database is written.
      {"SupernodesOutOfRange",
       replace(ok, "SINGLE RISER SA\n2\n", "SINGLE RISER SA\n1\n"),
       kFatal,
       {" *** ERROR RETURN FROM MAIN PROGRAM -KAVRIN-, IERR =  -1 ***"}},
      {"ComponentNumberOutOfRange",
       replace(ok, "CRS1\n1 20.0", "CRS1\n201 20.0"),
       kUnusable,
       {"     ** ERROR READING DATA GROUP : NEW   COMP  CRS1  ",
        "       NUMBER OF COMPONENTS. . . . . . :   0"}},
      {"RejectedLineType",
       replace(ok, "NEW LINE DATA\n1 1", "NEW LINE DATA\n201 1"),
       kUnusable,
       {"     ** ERROR READING DATA GROUP : NEW   LINE  DATA  ",
        "       NUMBER OF LINES . . . . . . . . :   0"}},
      // A flex joint without IBOUND is an input error like any other: the
      // run ends with a database marked unusable.
      {"FlexJointWithoutBoundaryCode",
       job({kIdent, kUnits, kRiserSA, kLine, kCrs1, "NEW COMPONENT FLEX\n2\n\n\nIRX\nIRYZ 1\n",
            kEnd}),
       kUnusable,
       {"     ** ERROR READING DATA GROUP : NEW   COMP  FLEX  ",
        "       NUMBER OF COMPONENTS. . . . . . :   1"}},
      {"StressJointOfTooManySegments",
       job({kIdent, kUnits, kRiserSA, kLine, "STRESS JOINT DATA\n2 1.0 2.0 11\n", kCrs1, kEnd}),
       kUnusable,
       {"     NUMBER OF CONICAL SEGMENTS . . . . . . . . :        11   ** ERROR, TOO LARGE NUMBER  "
        " ",
        "     ** ERROR READING DATA GROUP : STRE  JOIN  DATA  "}},
      {"StressJointDefaultDensityUnderOtherUnits",
       job({kIdent, kUnits, kRiserSA, kLine,
            "STRESS JOINT DATA\n2 1.0 2.0 1\n0.6 0.05\n1 0.4 0.05 10.0 2 2.1E8\n", kCrs1, kEnd}),
       kUnusable,
       {"     *** ERROR INPUT *** RHO NOT GIVEN: ITS DEFAULT 7.85 IS IN T/M**3",
        "     ** ERROR READING DATA GROUP : STRE  JOIN  DATA  "}},
      {"NoRiserSystem",
       job({kIdent, kUnits, kLine, kCrs1, kEnd}),
       kFatal,
       {"   *** ERROR RETURN FROM ROUTINE - CHKZCO - ***"}},
      {"IncompleteLastEnvironment",
       job({kIdent, kUnits, kRiserSA, kLine, kCrs1,
            "ENVIRONMENT IDENTIFICATION\nStorm\nSTORM\nWATER AND WAVE\n300.0 1 0 0\n", kEnd}),
       kUnusable,
       {"       *** ERROR  ***    5 DATA GROUPS NOT COMPLETE OR NOT GIVEN ",
        "        FOR ENVIRONMENTAL IDENTIFIER :STORM ", "       *** ERROR ***",
        "        NO OF IRREGULAR WAVES GIVEN :  0 SPECIFIED :  1",
        "     ** ERROR READING DATA GROUP : ENVI  IDEN        "}},
      {"EnvironmentGroupWithoutEnvironment",
       job({kIdent, kUnits, "WATER AND WAVE\n300.0 0 0 0\n", kRiserSA, kLine, kCrs1, kEnd}),
       kFatal,
       {" *** ERROR RETURN FROM MAIN PROGRAM -KAVRIN-, IERR =  -1 ***"}},
      {"GconsLeftOffUnderOtherUnits",
       replace(ok, "S M MG KN 9.81 1.0", "S M MG KN 9.81"),
       kUnusable,
       {"       *** ERROR INPUT *** GCONS NOT GIVEN: ITS DEFAULT 0.001 HOLDS",
        "     ** ERROR READING DATA GROUP : UNIT  NAME  SPEC  "}},
      {"DefaultDensitiesUnderOtherUnits",
       job({kIdent, kUnits, kRiserSA, kLine, kCrs1,
            "ENVIRONMENT IDENTIFICATION\nStorm\nSTORM\nWATER AND WAVE\n300.0 0 0 0\n"
            "ENVIRONMENT CONSTANTS\n1.3E-3\n",
            kEnd}),
       kUnusable,
       {"     *** ERROR INPUT *** WATER DENSITY NOT GIVEN: ITS DEFAULT IS IN KG/M**3",
        "     ** ERROR READING DATA GROUP : ENVI  CONS        "}},
      {"TransferFunctionFileMissing",
       job({kIdent, kUnits, kRiserSA, kLine, kCrs1, "TRANSFER FUNCTION FILE\nno_such.tf\n", kEnd}),
       kUnusable,
       {"       ERROR: FAILED TO OPEN FILE no_such.tf"}},
      {"VesselWithoutTransferFunctions",
       replace(ok, "1 NONE 0.0", "1 VESS1 0.0"),
       kFatal,
       {"       *** ERROR *** ", "       NO TRANSFER FUNCTION IS FOUND FOR",
        "       SUPPORT VESSEL IDENTIFIER :  VESS1 "}},
      {"ComponentNumberGivenTwice",
       job({kIdent, kUnits, kRiserSA, kLine, kCrs1, kCrs1, kEnd}),
       kFatal,
       {"       ERROR IN COMPONENT TYPE NUMBER ",
        "       POSSUBLY SEVERAL COMPONENTS WITH THE SAME", "       COMPONENT TYPE NUMBER?"}},
      {"TooManyComponents",
       too_many_components(),
       kUnusable,
       {"    TOO MANY COMPONENTS GIVEN", "    MAX NUMBER IS : 200",
        "       NUMBER OF COMPONENTS. . . . . . : 200"}},
      {"RejectedComponent",
       job({kIdent, kUnits, kRiserSA, kLine, kCrs1,
            "NEW COMPONENT BODY\n2\n-1.0 0.0\nGLOBAL 1 1 1 0 0 0\n", kEnd}),
       kUnusable,
       {"     ** ERROR READING DATA GROUP : NEW   COMP  BODY  ",
        "       NUMBER OF COMPONENTS. . . . . . :   1"}},
  };
}

// Has no members of its own; the type is there to tie the table of cases to the test below.
class KavrinBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(KavrinBadInput, GivesItsMessageAndExitCode) {
  const BadInput& c = GetParam();
  const KavrinRun run(c.input);
  const std::string prt = run.print_file();
  EXPECT_EQ(run.exit_code(), c.exit_code) << prt;
  for (const std::string& line : c.lines) {
    // The line breaks on both sides make this a comparison of a whole line, so extra text or a
    // missing trailing blank counts as a difference.
    EXPECT_NE(prt.find("\n" + line + "\n"), std::string::npos) << "missing line: [" << line << "]";
  }
  if (c.exit_code == kFatal) {
    EXPECT_EQ(run.database_bytes(), 0U) << "a fatal run writes no database";
  } else {
    // Stops the test before an empty file is opened as a database.
    ASSERT_GT(run.database_bytes(), 0U);
    ModelDatabase db(run.database_path());
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(db.ints(601).at(1), -1) << "the database is marked unusable";
  }
}

// Names the tests after the cases, so a single one can be picked by name and not by its index.
INSTANTIATE_TEST_SUITE_P(Table, KavrinBadInput, testing::ValuesIn(bad_inputs()),
                         [](const testing::TestParamInfo<BadInput>& i) { return i.param.name; });

// ---- Accepted inputs ----

struct AcceptedInput {
  const char* name;
  std::string input;
  std::vector<std::string> lines;   // each must appear in the print file
  std::vector<std::string> absent;  // none of these may appear anywhere
};

// Builds the complete printed line, trailing blanks included, because the test compares whole
// lines. "3.6" becomes eight characters and is followed by 42 more blanks.
std::string version_line(std::string_view version) {
  std::string v(version);
  // Pads, but would also cut a version text longer than eight characters; "3.6.1" has five.
  v.resize(8, ' ');
  return "       INPUT FILE VERSION .................: " + v + std::string(42, ' ');
}

constexpr std::string_view kWarning = "   WARNING: Changed input file format may cause problems";
// Expected together with the note for version 3.4 whenever the input is older than the current
// version, as the cases 3.5 and 2.8 show.
constexpr std::string_view kNote32 =
    "   Please note the following changes in the KAVRIN input file since version 3.2:";
constexpr std::string_view kNote34 =
    "   Please note the following changes in the KAVRIN input file since version 3.4:";

// The version cases mark the limits: 3.6 and 3.6.1 pass without notes, 3.5 down to 2.8 pass with a
// warning, and 2.7 is in the table of bad inputs. The case with unit names only uses KG, because
// under MG the missing GCONS would be refused.
std::vector<AcceptedInput> accepted_inputs() {
  const std::string ok = valid_job();
  return {
      {"CurrentVersion", ok, {version_line("3.6")}, {"Please note", "WARNING"}},
      {"VersionWithPatchNumber",
       replace(ok, "TEXT 3.6", "TEXT 3.6.1"),
       {version_line("3.6.1")},
       {"Please note"}},
      {"VersionBelowCurrent",
       replace(ok, "TEXT 3.6", "TEXT 3.5"),
       {version_line("3.5"), std::string(kWarning), std::string(kNote32), std::string(kNote34)},
       {"since version 2.7"}},
      {"OldestVersion",
       replace(ok, "TEXT 3.6", "TEXT 2.8"),
       {version_line("2.8"), std::string(kWarning), std::string(kNote32), std::string(kNote34)},
       {"since version 2.7"}},
      {"UnitNamesOnly",
       replace(ok, "S M MG KN 9.81 1.0", "S M KG KN"),
       {"       !     G     =  9.810     L/T**2                          !",
        "       !     GCONS = 0.1000E-02 (F/M)/(L/T**2)                  !"},
       {}},
      {"FatigueGroupSkipped",
       job({kIdent, kUnits, "FATIGUE CAPACITY DATA\n1 2 3\n", kRiserSA, kLine, kCrs1, kEnd}),
       {"   *** SORRY, THIS DATA SECTION IS NOT IMPLEMENTED YET",
        "       NUMBER OF COMPONENTS. . . . . . :   1"},
       {"ERROR"}},
  };
}

void PrintTo(const AcceptedInput& c, std::ostream* os) {
  *os << c.name;
}

class KavrinAcceptedInput : public testing::TestWithParam<AcceptedInput> {};

// Checks three things: the exit code, the print file with its wanted and unwanted texts, and the
// mark in the database.
TEST_P(KavrinAcceptedInput, GivesAUsableDatabase) {
  const AcceptedInput& c = GetParam();
  const KavrinRun run(c.input);
  const std::string prt = run.print_file();
  EXPECT_EQ(run.exit_code(), kUsable) << prt;
  for (const std::string& line : c.lines) {
    EXPECT_NE(prt.find("\n" + line + "\n"), std::string::npos) << "missing line: [" << line << "]";
  }
  for (const std::string& text : c.absent) {
    // Searched as part of a line anywhere in the print file, which is wider than the whole-line
    // search above: "ERROR" must not appear in any message.
    EXPECT_EQ(prt.find(text), std::string::npos) << "unexpected: [" << text << "]";
  }
  ModelDatabase db(run.database_path());
  ASSERT_TRUE(db.ok());
  EXPECT_EQ(db.ints(601).at(1), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, KavrinAcceptedInput, testing::ValuesIn(accepted_inputs()),
                         [](const testing::TestParamInfo<AcceptedInput>& i) {
                           return i.param.name;
                         });

TEST(KavrinExample, DefaultGravityAndConsistencyAreStored) {
  // Drops both numbers and changes the mass unit to KG in one step, since the default GCONS is
  // accepted only with that unit.
  const KavrinRun run(replace(valid_job(), "S M MG KN 9.81 1.0", "S M KG KN"));
  ASSERT_EQ(run.exit_code(), kUsable);
  ModelDatabase db(run.database_path());
  ASSERT_TRUE(db.ok());
  // The defaults have to reach the database, not only the print file, because a program that reads
  // the model takes them from here.
  EXPECT_EQ(db.reals(603), (std::vector<float>{9.81F, 0.001F}));
}

// Follows a vessel from a separate file into the database: the riser asks for TFV1, and the job's
// own input holds no transfer functions, so they can come only from the named file.
TEST(KavrinFiles, TransferFunctionsFromTheirOwnFile) {
  const TempDir dir("kavrin_tf");
  const std::string file = dir.path("vessel.tf");
  // The stream is a temporary object, destroyed at the end of this statement. That closes the
  // file, so its contents are complete before the program is started.
  std::ofstream(file) << "' heave of a vessel over one direction\n"
                         "SUPPORT VESSEL IDENTIFICATION\nFile vessel\nTFV1\n"
                         "HFTR REFERENCE POSITION\n0.0\n"
                         "HFTR CONTROL DATA\n1 4 2 1\n"
                         "WAVE DIRECTIONS\n1 0.0\n"
                         "WAVE FREQUENCIES\n1 0.2\n2 0.4\n3 0.6\n4 0.8\n"
                         "HFTR FUNCTION HEAVE\n1 1 1.0\n1 2 0.9\n1 3 0.5 0.1\n1 4 0.1\n"
                         "END\n";
  // Without this the riser would ask for no vessel, and the run would not show that the vessel
  // from the file is found by its name.
  const std::string riser = replace(std::string(kRiserSA), "1 NONE 0.0", "1 TFV1 0.0");
  const KavrinRun run(
      job({kIdent, kUnits, riser, kLine, kCrs1, "TRANSFER FUNCTION FILE\n", file, "\n", kEnd}));
  ASSERT_EQ(run.exit_code(), kUsable) << run.print_file();
  EXPECT_NE(run.print_file().find("FILE NAME . . . . . . .:" + file), std::string::npos);
  ModelDatabase db(run.database_path());
  ASSERT_TRUE(db.ok());
  // Word 6 counts the support vessels.
  EXPECT_EQ(db.ints(601).at(5), 1);
  EXPECT_EQ(db.ints(613).at(0), word("TFV1"));
  const int v0 = db.ints(614).at(0);
  // One direction and four frequencies; no mirrored directions are added here, unlike in the
  // bundled example.
  EXPECT_EQ(db.ints(v0), (std::vector<std::int32_t>{1, 4}));
  // Pairs of real and imaginary part. The third card gives both, 0.5 and 0.1; the others give one
  // value, and their second part is 0. The length is 2 x 1 x 4 = 8 words, with no spare room.
  EXPECT_EQ(db.reals(v0 + 6), (std::vector<float>{1.0F, 0, 0.9F, 0, 0.5F, 0.1F, 0.1F, 0}));
}

// The second argument is left empty, so the job itself is good and the missing file names are the
// one reason to fail.
TEST(KavrinFiles, WithoutFileNamesTheRunFails) {
  const KavrinRun run(valid_job(), "");
  EXPECT_EQ(run.exit_code(), kFatal);
  EXPECT_EQ(run.database_bytes(), 0U);
}

// ---- Order rules of the AR system ----

TEST(KavrinArSystem, MainRiserLinesBeforeGroup16AreRefused) {
  const KavrinRun run(
      job({kIdent, kUnits, kArStart, "MAIN RISER LINE\n1\n", kArSystem, kLine, kCrs1, kEnd}));
  EXPECT_EQ(run.exit_code(), kUnusable);
  const std::string prt = run.print_file();
  // Searched as one block, so the three lines must follow each other directly and in this order.
  EXPECT_NE(prt.find("\n    CARD GROUP 22 IS TRIED READ BEFORE CARD\n GROUP 16, (SINGLE RISER AR)\n"
                     " CARD GROUP 22 IS THEREFORE SKIPPED.\n"),
            std::string::npos)
      << prt;
  EXPECT_NE(prt.find("** ERROR READING DATA GROUP : MAIN  RISE  LINE  "), std::string::npos);
  ModelDatabase db(run.database_path());
  ASSERT_TRUE(db.ok());
  // The AR control array holds no count of main riser lines.
  EXPECT_EQ(db.ints(621).at(11), 0);
  EXPECT_EQ(DMSINF(db.mcm(), 640, 1), 0) << "S+20 not defined";
}

TEST(KavrinArSystem, MainRiserLinesAfterGroup16AreStoredAndCounted) {
  const std::string mrl = "MAIN RISER LINE\n3 1\n1.0 2 100.0 0.1\n";
  const KavrinRun run(job({kIdent, kUnits, kArStart, kArSystem, mrl, kLine, kCrs1, kEnd}));
  EXPECT_EQ(run.exit_code(), kUsable) << run.print_file();
  ModelDatabase db(run.database_path());
  ASSERT_TRUE(db.ok());
  // Preset to 0 in full length, so the comparison also checks that the words after the first three
  // are cleared.
  std::vector<std::int32_t> s20(1010, 0);
  s20[0] = 3;  // main riser line number
  s20[1] = 2;  // pressure given at end 2
  s20[2] = 1;  // line 1
  EXPECT_EQ(db.ints(620 + 20), s20);
  std::vector<float> s30(20, 0.0F);
  s30[0] = 1.0F;
  s30[1] = 100.0F;
  s30[2] = 0.1F;
  // The three reals of the card without the end number 2, which is an integer and is stored in S +
  // 20.
  EXPECT_EQ(db.reals(620 + 30), s30);
  EXPECT_EQ(db.ints(621).at(11), 1);

  // The same main riser line number twice: the second is refused.
  const KavrinRun twice(job({kIdent, kUnits, kArStart, kArSystem, mrl, mrl, kLine, kCrs1, kEnd}));
  EXPECT_EQ(twice.exit_code(), kUnusable);
  EXPECT_NE(twice.print_file().find("** ERROR, MRL GIVEN BEFORE"), std::string::npos);
  ModelDatabase db2(twice.database_path());
  ASSERT_TRUE(db2.ok());
  EXPECT_EQ(db2.ints(621).at(11), 1);
}

// Both groups come after group 16, so their order is good and the repetition is the only cause of
// the refusal.
TEST(KavrinArSystem, LocalAxesGivenTwiceRefuseTheSecond) {
  const KavrinRun run(job({kIdent, kUnits, kArStart, kArSystem, "LOCAL LINE AXIS\n0\n",
                           "LOCAL LINE AXIS\n0\n", kLine, kCrs1, kEnd}));
  EXPECT_EQ(run.exit_code(), kUnusable);
  const std::string prt = run.print_file();
  EXPECT_NE(prt.find("\n   THE CARD GROUP 18 (LOCAL LINE AXIS DEFINITION)\n"
                     "   IS READ BEFORE FOR THE RISER\n"
                     "   THE LAST CARD GROUP 18 IS THEREFORE SKIPPED.\n"),
            std::string::npos)
      << prt;
}

// The same rule as for main riser lines: a group that needs the AR system data and comes too early
// spoils the result but does not stop the run.
TEST(KavrinArSystem, LocalAxesBeforeGroup16FailTheGroup) {
  const KavrinRun run(
      job({kIdent, kUnits, kArStart, "LOCAL LINE AXIS\n0\n", kArSystem, kLine, kCrs1, kEnd}));
  EXPECT_EQ(run.exit_code(), kUnusable);
  EXPECT_NE(run.print_file().find("\n    CARD GROUP 18 IS TRIED READ BEFORE CARD\n"),
            std::string::npos);
}

// The counterpart of the tests above: the AR pieces by themselves are a good job, so the failures
// there are due to the group that was added.
TEST(KavrinArSystem, AnArSystemAloneGivesAUsableDatabase) {
  const KavrinRun run(job({kIdent, kUnits, kArStart, kArSystem, kLine, kCrs1, kEnd}));
  EXPECT_EQ(run.exit_code(), kUsable) << run.print_file();
}

// ---- Seafloor of an SB system ----

TEST(KavrinSbSystem, SlopedSeafloorTakesItsLevelFromTheLowerEnd) {
  // The card "30.0 2.0 -250.0 0.0 0.0" describes the seafloor: direction, slope and a level. The
  // riser card before it puts the lower end at -300.0, a different level on purpose, so the two
  // can be told apart in the stored words.
  const std::string sb =
      "NEW SINGLE RISER\nSB SBSYS\n"
      "SINGLE RISER SB\n2 2\n1 1 2\n-300.0 400.0 -10.0 90.0 10.0 0.0 0.0\n"
      "30.0 2.0 -250.0 0.0 0.0\n1 NONE 0.0 0.0 0.0 0.0\n";
  const KavrinRun run(job({kIdent, kUnits, sb, kLine, kCrs1, kEnd}));
  ASSERT_EQ(run.exit_code(), kUsable) << run.print_file();
  ModelDatabase db(run.database_path());
  ASSERT_TRUE(db.ok());
  const std::vector<float> s23 = db.reals(620 + 23);
  ASSERT_EQ(s23.size(), 9U);
  // Direction and slope in radians (factor 3.1415927/180).
  EXPECT_NEAR(s23[0], 30.0 * 3.1415927 / 180.0, 1e-6);
  EXPECT_NEAR(s23[1], 2.0 * 3.1415927 / 180.0, 1e-6);
  // The typed level is kept in word 3 and does not replace the lower end's -300.0 in word 6.
  EXPECT_EQ(s23[2], -250.0F);
  EXPECT_EQ(s23[5], -300.0F) << "word 6: the lower end's Z";
  EXPECT_EQ(s23[6], 0.0F);
  EXPECT_EQ(s23[7], 0.0F);
  EXPECT_EQ(s23[8], 0.0F);
}

}  // namespace
}  // namespace tendra::test::kavrin_program_test
