// The wrappers against the stand-in library: blank-padded texts arrive
// trimmed, values go out and come in through the caller's arrays, handle
// queries split their results, failures leave the texts the callers print,
// and the object model of the analysis is the one the library declares.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "coupling/hla_object_model.h"
#include "coupling/hla_wrappers.h"
#include "coupling/tests/jvm/jvm_test_support.h"

namespace tendra::test::hla_wrappers_jvm_test {
namespace {

using Lines = std::vector<std::string>;

std::string s(int v) { return std::to_string(v); }

// Cuts trailing blanks only; leading ones stay, so a text that arrives indented still differs from
// the expected one. With "AB  " the last non-blank is at index 1 and the first two characters are
// kept. An empty or all-blank text finds no such character and gives "".
std::string trimmed(const std::string& t) {
  const std::size_t e = t.find_last_not_of(' ');
  return e == std::string::npos ? "" : t.substr(0, e + 1);
}

// The texts the callers' error exit would print.
std::pair<std::string, std::string> texts() {
  // The buffers start full of '#', which trimmed() does not remove. A wrapper that writes its text
  // but leaves the rest of the buffer unblanked therefore fails the comparison.
  std::string error(100, '#');
  std::string detail(1000, '#');
  int ierr = 0;
  GET_HLA_ERROR(error, ierr);
  GET_HLA_DETAILED_ERROR(detail, ierr);
  return {trimmed(error), trimmed(detail)};
}

// The bridge started on the folder of the library's jar, as QUENBAR_PATH
// names it, and joined.
class HlaWrappersJvm : public ::testing::Test {
 protected:
  // The skip and the fatal assertions return from SetUp, and GoogleTest then leaves out the test
  // body, so the tests can rely on a joined federation and usable hooks.
  void SetUp() override {
    TENDRA_REQUIRE_JVM();
    const std::string folder = std::filesystem::path(jvm::kQuenbarJar).parent_path().string();
    // Holds only in a process that has not started the bridge yet, which is why the tests of this
    // fixture cannot share one.
    ASSERT_FALSE(HLA_INITIALIZED());
    int ierr = 99;
    // The folder is padded on both sides to check the trimming here too. The 99 in ierr shows up
    // if the wrapper never sets its result.
    INIT_HLA_AMBASSADOR("  " + folder + "    ", false, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_TRUE(HLA_INITIALIZED());
    // The member was constructed with the fixture, before the bridge was started. The hooks take
    // the Java environment and the ambassador class in their constructor, so they have to be built
    // again now.
    hooks = jvm::AmbassadorHooks();
    ASSERT_TRUE(hooks.ready());
    JOIN_FEDERATION("   localhost   ", 8989, "  coupled ", "tendra          ", 0.5, ierr);
    ASSERT_EQ(ierr, 0);
  }

  // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value; after
  // a failure the test goes on with whatever handle came back. The start value -9 differs from the
  // -1 that a failed lookup gives.
  int class_handle(const std::string& name) {
    int handle = -9, ierr = 99;
    GET_CLASS_HANDLE(name, handle, ierr);
    EXPECT_EQ(ierr, 0) << name;
    return handle;
  }

  // In the first test each lookup also leaves an "attribute" line in the journal, so adding,
  // dropping or moving a call there changes the expected list.
  int attribute(int cls, const std::string& name) {
    int handle = -9, ierr = 99;
    GET_CLASS_ATTR_HANDLE(cls, name, handle, ierr);
    EXPECT_EQ(ierr, 0) << name;
    return handle;
  }

  jvm::AmbassadorHooks hooks;
};

// Runs one federate's calls from publishing to resignation and compares the whole journal once at
// the end. Nothing reads the journal earlier, so it still begins with the join made in SetUp, and
// the order of the calls below is part of what is checked.
TEST_F(HlaWrappersJvm, BlankPaddedTextsReachTheLibraryTrimmed) {
  const int force = class_handle(" ZUV.ExternalForce    ");
  const int point = attribute(force, "attackPoint   ");
  const int info = attribute(force, "   iInfo");
  const int text = attribute(force, "cInfo" + std::string(200, ' '));
  int ierr = 99;
  const std::array<std::int32_t, 3> attrs{point, info, text};
  // Sizes belong to the attributes by position: three values for attackPoint, one for iInfo and
  // four for cInfo. The initialisation below repeats the same pairs.
  PUBLISH_CLASS_ATTRS(force, attrs, std::array<std::int32_t, 3>{3, 1, 4}, 3, ierr);
  EXPECT_EQ(ierr, 0);
  int object = -9;
  REGISTER_OBJECT("  Winch force 1   ", force, object, ierr);
  EXPECT_EQ(ierr, 0);
  INITIALIZE_OBJ_ATTRS(object, attrs, std::array<std::int32_t, 3>{3, 1, 4}, 3, ierr);
  EXPECT_EQ(ierr, 0);
  // The caller's arrays may be longer than the attribute.
  UPDATE_DP_ATTRIBUTE(object, point, std::array<double, 4>{1.5, -2.0, 3.25, 99.0}, ierr);
  EXPECT_EQ(ierr, 0);
  UPDATE_INT_ATTRIBUTE(object, info, std::array<std::int32_t, 1>{100}, ierr);
  EXPECT_EQ(ierr, 0);
  // Four characters for an attribute of size 4. The inner blank must survive, and the journal
  // shows it as code 32 in "65 66 32 67".
  const std::string chars = "AB C";
  UPDATE_CHAR_ATTRIBUTE(object, text, chars, ierr);
  EXPECT_EQ(ierr, 0);
  // The update calls above take no time. Their three journal lines carry the 2.5 given here.
  SEND_TS_OBJ_UPDATES(object, 2.5, ierr);
  EXPECT_EQ(ierr, 0);
  // Only the first N of the lists are subscribed; a send without time.
  SUBSCRIBE_CLASS_ATTRS(force, attrs, std::array<std::int32_t, 3>{3, 1, 4}, 2, ierr);
  EXPECT_EQ(ierr, 0);
  const int wave = class_handle("  ZUV.DiffractedWave");
  const int z1 = attribute(wave, " z1 ");
  const std::array<std::int32_t, 1> wave_attrs{z1};
  PUBLISH_CLASS_ATTRS(wave, wave_attrs, std::array<std::int32_t, 1>{2}, 1, ierr);
  EXPECT_EQ(ierr, 0);
  int patch = -9;
  REGISTER_OBJECT("Wave ", wave, patch, ierr);
  EXPECT_EQ(ierr, 0);
  INITIALIZE_OBJ_ATTRS(patch, wave_attrs, std::array<std::int32_t, 1>{2}, 1, ierr);
  EXPECT_EQ(ierr, 0);
  // The attribute was initialised with size 2, so the third value, 9.0, must not appear in the
  // journal.
  UPDATE_FLOAT_ATTRIBUTE(patch, z1, std::array<float, 3>{0.5F, -0.25F, 9.0F}, ierr);
  EXPECT_EQ(ierr, 0);
  // Sent without a time, which the journal shows as "-" in the place where the other updates have
  // 2.5.
  SEND_OBJ_UPDATES(patch, ierr);
  EXPECT_EQ(ierr, 0);
  SYNC_POINT_ACHIEVED(kRegistrationCompleted, ierr);
  EXPECT_EQ(ierr, 0);
  SYNC_POINT_ACHIEVED(kInitializationCompleted, ierr);
  // This synchronisation point and the one before it are checked through their "sync" lines in the
  // journal.
  SYNC_POINT_ACHIEVED(kDiscoveryCompleted, ierr);
  DIVEST_ATTR_OWNERSHIP(object, point, 1, ierr);
  EXPECT_EQ(ierr, 0);
  int owned = -9;
  // The query itself leaves no journal line: the expected list goes straight from "divest" to
  // "acquire".
  INQUIRE_ATTR_OWNED(object, point, owned, ierr);
  EXPECT_EQ(owned, 0);
  ACQUIRE_ATTR_OWNERSHIP(object, point, 1, ierr);
  EXPECT_EQ(ierr, 0);
  REQ_TIME_ADVANCE(3.0, ierr);
  EXPECT_EQ(ierr, 0);
  RESIGN_FEDERATE(ierr);
  EXPECT_EQ(ierr, 0);

  // The library hands out the handles, so the expected lines are built from the returned values
  // and not from fixed numbers.
  const std::string o = s(object);
  const std::string f = s(force);
  // An update line gives object, attribute, time, type code, count and values. For attackPoint,
  // "2.5 3 3 1.5 -2.0 3.25" is time 2.5, type 3 and three values, the caller's fourth value, 99.0,
  // being left out. The number that ends an "attribute" line is the type code, not the size.
  EXPECT_EQ(hooks.journal(),
            (Lines{"join \"localhost\" 8989 \"coupled\" \"tendra\" 0.5",
                   "class " + f + " \"ZUV.ExternalForce\"",
                   "attribute " + f + " " + s(point) + " \"attackPoint\" 3",
                   "attribute " + f + " " + s(info) + " \"iInfo\" 1",
                   "attribute " + f + " " + s(text) + " \"cInfo\" 4",
                   "publish " + f + " " + s(point) + ":3 " + s(info) + ":1 " + s(text) + ":4",
                   "register " + o + " " + f + " \"Winch force 1\"",
                   "initialize " + o + " " + s(point) + ":3 " + s(info) + ":1 " + s(text) + ":4",
                   "update " + o + " " + s(point) + " 2.5 3 3 1.5 -2.0 3.25",
                   "update " + o + " " + s(info) + " 2.5 1 1 100",
                   "update " + o + " " + s(text) + " 2.5 4 4 65 66 32 67",
                   "subscribe " + f + " " + s(point) + ":3 " + s(info) + ":1",
                   "class " + s(wave) + " \"ZUV.DiffractedWave\"",
                   "attribute " + s(wave) + " " + s(z1) + " \"z1\" 2",
                   "publish " + s(wave) + " " + s(z1) + ":2",
                   "register " + s(patch) + " " + s(wave) + " \"Wave\"",
                   "initialize " + s(patch) + " " + s(z1) + ":2",
                   "update " + s(patch) + " " + s(z1) + " - 2 2 0.5 -0.25",
                   "sync \"Object_Registration_Completed\"",
                   "sync \"Object_Initialization_Completed\"",
                   "sync \"Object_Discovery_Completed\"",
                   "divest " + o + " " + s(point) + " 1",
                   "acquire " + o + " " + s(point) + " 1",
                   "advance 3.0",
                   "resign"}));
}

TEST_F(HlaWrappersJvm, ValuesOfOtherFederatesArriveAndFailuresLeaveTheirTexts) {
  const int body = class_handle("ZUV.Body");
  const int position = attribute(body, "position");
  const int velocity = attribute(body, "velocity");
  // The hook plays the part of another federate's object becoming known; GET_OBJECT can find the
  // ship only after this.
  const int ship = hooks.discover("Ship", body);
  int ierr = 99;
  int found = -9;
  GET_OBJECT("  Ship  ", body, found, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(found, ship);

  // No value yet: -3, the caller's array untouched, "No data available".
  std::vector<double> got(8, 7.0);
  GET_DP_ATTRIBUTE(ship, position, got, ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(got, std::vector<double>(8, 7.0));
  EXPECT_EQ(texts(), std::make_pair(std::string("No data available"), std::string()));
  // The 5.0 must be overwritten: without a value the time comes back as -1.0 with result -1, not
  // the -3 that the value query gives.
  double time = 5.0;
  GET_ATTR_UPDATE_TIME(ship, position, time, ierr);
  EXPECT_EQ(time, -1.0);
  EXPECT_EQ(ierr, -1);

  const std::vector<double> motion{1.0, 2.0, 3.0, 0.1, 0.2, 0.3};
  ASSERT_EQ(hooks.receive_doubles(ship, position, motion, 1.5), 0);
  int flag = -9;
  IS_ATTR_UPDATED(ship, position, flag, ierr);
  EXPECT_EQ(flag, 1);
  int size = -9;
  GET_ATTR_SIZE(ship, position, size, ierr);
  EXPECT_EQ(size, 6);
  // The array still holds its eight 7.0 from the failed query. Six values arrive, so the last two
  // elements must remain 7.0.
  GET_DP_ATTRIBUTE(ship, position, got, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(got, (std::vector<double>{1.0, 2.0, 3.0, 0.1, 0.2, 0.3, 7.0, 7.0}));
  GET_ATTR_UPDATE_TIME(ship, position, time, ierr);
  EXPECT_EQ(time, 1.5);
  EXPECT_EQ(ierr, 0);
  // A value longer than the caller's array is a bridge failure.
  std::vector<double> short_array(5, 0.0);
  // Six values are received for an array of five. The query must fail as a whole: the zeros
  // checked below show that not even the first five are copied.
  ASSERT_EQ(hooks.receive_doubles(ship, velocity, motion, 1.5), 0);
  GET_DP_ATTRIBUTE(ship, velocity, short_array, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(short_array, std::vector<double>(5, 0.0));

  // Integer, single-precision and character values.
  const int force = class_handle("ZUV.ExternalForce");
  const int wave = class_handle("ZUV.DiffractedWave");
  const int remote_force = hooks.discover("Thrust", force);
  const int remote_wave = hooks.discover("Wave", wave);
  ASSERT_EQ(hooks.receive_integers(remote_force, attribute(force, "iInfo"), {42, -1}, 1.0), 0);
  ASSERT_EQ(hooks.receive_characters(remote_force, attribute(force, "cInfo"), "Aft", 1.0), 0);
  ASSERT_EQ(hooks.receive_floats(remote_wave, attribute(wave, "z1"), {0.25F, -1.5F}, 1.0), 0);
  std::vector<std::int32_t> ints(3, 9);
  GET_INT_ATTRIBUTE(remote_force, attribute(force, "iInfo"), ints, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ints, (std::vector<std::int32_t>{42, -1, 9}));
  // The three characters of "Aft" replace the first three dots and the other two stay, so this
  // wrapper does not pad the rest with blanks.
  std::string chars(5, '.');
  GET_CHAR_ATTRIBUTE(remote_force, attribute(force, "cInfo"), chars, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(chars, "Aft..");
  // The values are exact in binary, so comparing them with == is sound.
  std::vector<float> floats(2, 0.0F);
  GET_FLOAT_ATTRIBUTE(remote_wave, attribute(wave, "z1"), floats, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(floats, (std::vector<float>{0.25F, -1.5F}));

  // Handle queries: -1 and the library's negative result; its own texts.
  int handle = 7;
  // The handle goes in as 7 and must come back as -1, so a failed lookup cannot leave an earlier
  // handle in use. The detailed text quotes the name without its blanks.
  GET_CLASS_HANDLE(" ZUV.Ship ", handle, ierr);
  EXPECT_EQ(handle, -1);
  EXPECT_LT(ierr, 0);
  EXPECT_EQ(texts(), std::make_pair(std::string("Unknown object class"),
                                    std::string("Class 'ZUV.Ship' is not in the object model")));
  GET_OBJECT("Barge", body, handle, ierr);
  EXPECT_EQ(handle, -1);
  EXPECT_LT(ierr, 0);
  // This has to stay the last failing call before the error exit below, which prints the texts of
  // the latest failure.
  GET_CLASS_ATTR_HANDLE(body, "speed", handle, ierr);
  EXPECT_EQ(handle, -1);
  EXPECT_LT(ierr, 0);

  // The callers' error exit prints both.
  const int print = 65;
  {
    // Captures what is written to the print unit. The exit indents both texts by five blanks and
    // turns e from 0 into -1.
    UnitCapture out(print);
    int e = 0;
    hla_error_exit("HLAGET", 100, print, 100, HlaReport::kNone, e);
    EXPECT_EQ(e, -1);
    EXPECT_EQ(out.lines(), (Lines{"     Unknown attribute",
                                  "     Class 'ZUV.Body' has no attribute 'speed'"}));
  }
}

// The recording federate joins with its log file and federation trimmed.
TEST(HlaWrappersRecording, TheRecordingFederateJoinsWithItsTextsTrimmed) {
  TENDRA_REQUIRE_JVM();
  // The process id in the name keeps test processes running at the same time from writing to one
  // log.
  const std::filesystem::path log =
      std::filesystem::temp_directory_path() / ("tendra_rec_" + std::to_string(::getpid()) + ".ldat");
  int ierr = 99;
  // Here the class path is the jar itself, where the fixture passes its folder; true selects the
  // recording mode.
  INIT_HLA_AMBASSADOR(jvm::kQuenbarJar, true, ierr);
  ASSERT_EQ(ierr, 0);
  JOIN_FEDERATION_DUMMY("   " + log.string() + "   ", "  vis-tendra   ", true, 0.25, ierr);
  EXPECT_EQ(ierr, 0);
  // The live federation's join is refused in this mode, with the bridge's texts.
  JOIN_FEDERATION("localhost", 1, "f", "g", 0.1, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(texts(), std::make_pair(std::string("JNI ERROR: HLA state error"),
                                    std::string("Call to 'joinFederation' illegal in 'dummyHLA mode'")));
  // Opening the log under the unpadded path also proves that the path was trimmed. No resignation
  // comes first, so the join line must already have been written to the file.
  std::ifstream in(log);
  Lines lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GE(lines.size(), 2U);
  EXPECT_EQ(lines[1], "join \"vis-tendra\" 0.25");
  std::filesystem::remove(log);
}

// The classes and attributes of the analysis against those the library
// declares: names, handle order and type codes. ZUV.OneAxisControllable's
// two lists are subsets of the library's one class, the co-simulation's in
// the library's order.
TEST(HlaWrappersObjectModel, TheAnalysisTablesAreTheLibrarysClasses) {
  TENDRA_REQUIRE_JVM();
  // No join is needed: the object model can be read as soon as the bridge runs.
  ASSERT_EQ(jvm::start_bridge(jvm::kQuenbarJar), 0);
  jvm::AmbassadorHooks hooks;
  ASSERT_TRUE(hooks.ready());
  const std::string dump = hooks.object_model();
  // Class name -> its attributes "name type" in handle order.
  std::map<std::string, Lines> library;
  std::istringstream in(dump);
  std::string current;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string first, second, third;
    words >> first >> second >> third;
    // A class line has its name as the third word. On the other lines the second and third words
    // are the attribute's name and type code, joined below in the form the analysis entries take.
    if (first == "class") {
      current = third;
      // Creates the entry at once, so that a class without attributes is still counted in the size
      // check at the end.
      library[current];
    } else {
      std::string type;
      words >> type;
      library[current].push_back(second + " " + third);
    }
  }
  std::string ours;
  for (const HlaModelClass& c : kHlaClasses) {
    ours += "class " + std::string(c.name) + "\n";
    for (const HlaModelAttribute& a : c.attributes) ours += "  " + std::string(a.name) + " " + s(a.type) + "\n";
  }
  SCOPED_TRACE("library:\n" + dump + "analysis:\n" + ours);
  // Counts the lists already seen under a name, which tells the first list of
  // kOneAxisControllableClass from the second.
  std::map<std::string, int> lists;
  for (const HlaModelClass& c : kHlaClasses) {
    const std::string name(c.name);
    // Must come before library[name], which would insert a missing class and so distort the count
    // compared at the end.
    ASSERT_TRUE(library.count(name)) << name;
    Lines mine;
    for (const HlaModelAttribute& a : c.attributes) mine.push_back(std::string(a.name) + " " + s(a.type));
    const Lines& theirs = library[name];
    if (name == kOneAxisControllableClass) {
      for (const std::string& m : mine) {
        EXPECT_NE(std::find(theirs.begin(), theirs.end(), m), theirs.end()) << m;
      }
      // True only for the first list of this class in kHlaClasses, which must equal the beginning
      // of the library's list. Swapping the two entries in that table would change which one is
      // held to the order.
      if (lists[name]++ == 0) {
        EXPECT_EQ(Lines(theirs.begin(), theirs.begin() + static_cast<long>(mine.size())), mine);
      }
    } else {
      EXPECT_EQ(theirs, mine) << name;
    }
  }
  // A set, because one class name occurs twice in the table. Every name was found in the library
  // above, so equal counts mean that the library declares no further class.
  std::set<std::string> names;
  for (const HlaModelClass& c : kHlaClasses) names.emplace(c.name);
  EXPECT_EQ(library.size(), names.size());
}

}  // namespace
}  // namespace tendra::test::hla_wrappers_jvm_test
