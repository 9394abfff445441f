// The proxies against the stand-in library's loopback federation: what the
// federate publishes, registers and sends arrives in the library as given,
// what other federates send arrives in the caller's buffers, and every
// failure leaves the status and the two texts the analysis prints.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "coupling/hla_bridge.h"
#include "coupling/hla_bridge_entries.h"
#include "coupling/tests/jvm/jvm_test_support.h"

namespace tendra::test::hla_bridge_operations_test {
namespace {

using jvm::c_text;
using Lines = std::vector<std::string>;

// Both results start at values no successful lookup in these tests gives (-9, 99), so a call that
// writes nothing is noticed. A failed lookup is reported with its name but doesn't stop the
// caller, which goes on with whatever handle came back.
std::int32_t class_handle(const std::string& name) {
  std::int32_t handle = -9;
  std::int32_t ierr = 99;
  HLAF_GETCLSH(c_text(name), handle, ierr);
  EXPECT_EQ(ierr, 0) << name;
  return handle;
}

// Attributes are looked up within a class, so cls has to come from class_handle first.
std::int32_t attribute_handle(std::int32_t cls, const std::string& name) {
  std::int32_t handle = -9;
  std::int32_t ierr = 99;
  HLAF_GETCLSAH(cls, c_text(name), handle, ierr);
  EXPECT_EQ(ierr, 0) << name;
  return handle;
}

// Short because the expected journal lines are pieced together from many handles, whose numbers
// are known only at run time.
std::string s(int v) { return std::to_string(v); }

// A joined federate with one published force object of its own (attack
// point 3, force 6, iInfo 1, cInfo 5 values) and another federate's ship,
// force and wave objects.
class HlaBridgeFederation : public ::testing::Test {
 protected:
  // A skip or a failed ASSERT here keeps the test body from running, so the tests can rely on a
  // joined federate. The failures inside the two handle helpers are EXPECTs and don't stop it.
  void SetUp() override {
    if (!jvm::jvm_unavailable().empty()) GTEST_SKIP() << jvm::jvm_unavailable();
    ASSERT_EQ(jvm::start_bridge(jvm::kQuenbarJar), 0);
    std::int32_t ierr = 99;
    HLAF_JOIN(c_text("localhost"), 8989, c_text("coupled"), c_text("tendra"), 0.5, ierr);
    ASSERT_EQ(ierr, 0);
    body = class_handle("ZUV.Body");
    force = class_handle("ZUV.ExternalForce");
    wave = class_handle("ZUV.DiffractedWave");
    position = attribute_handle(body, "position");
    velocity = attribute_handle(body, "velocity");
    acceleration = attribute_handle(body, "acceleration");
    attack_point = attribute_handle(force, "attackPoint");
    force_values = attribute_handle(force, "force");
    i_info = attribute_handle(force, "iInfo");
    c_info = attribute_handle(force, "cInfo");
    z1 = attribute_handle(wave, "z1");

    // Parallel lists: index k describes one attribute. For example, force_values has type 3
    // (doubles) and size 6; i_info has type 1 (integers) and size 1; c_info has type 4
    // (characters) and size 5. Type 2, used for the wave, is float.
    const std::array<std::int32_t, 4> handles{attack_point, force_values, i_info, c_info};
    const std::array<std::int32_t, 4> types{3, 3, 1, 4};
    const std::array<std::int32_t, 4> sizes{3, 6, 1, 5};
    // Types belong to the class and go with the publication; sizes belong to a single object and
    // follow its registration, which supplies the thruster handle that HLAF_INITIALIZEOBJA needs.
    HLAF_PUBLISHCA(force, handles, types, 4, ierr);
    ASSERT_EQ(ierr, 0);
    HLAF_REGISTEROBJ(c_text("Thruster1"), force, thruster, ierr);
    ASSERT_EQ(ierr, 0);
    HLAF_INITIALIZEOBJA(thruster, handles, sizes, 4, ierr);
    ASSERT_EQ(ierr, 0);

    // The member was already constructed along with the fixture, before the bridge was started, so
    // it is replaced here by one made after the join.
    hooks = jvm::AmbassadorHooks();
    ASSERT_TRUE(hooks.ready());
    // Discovery comes after Thruster1 is registered. The test of getObjects relies on this order:
    // thruster first, then imported.
    ship = hooks.discover("Ship", body);
    imported = hooks.discover("Imported", force);
    remote_wave = hooks.discover("Wave", wave);
    // Reading the journal also empties it. This discards the entries made by the setup, so each
    // test compares only what it caused itself.
    hooks.journal();
  }

  jvm::AmbassadorHooks hooks;
  // Handles are filled in by SetUp; the zeros are just placeholders until then.
  std::int32_t body = 0, force = 0, wave = 0;
  std::int32_t position = 0, velocity = 0, acceleration = 0;
  std::int32_t attack_point = 0, force_values = 0, i_info = 0, c_info = 0, z1 = 0;
  std::int32_t thruster = 0, ship = 0, imported = 0, remote_wave = 0;
};

// Nearly all calls are judged by the single journal comparison at the end, so moving a call here
// means moving its line there. Queries such as HLAF_GETASIZE and HLAF_INQUIREAO leave no line.
TEST_F(HlaBridgeFederation, OwnObjectsGoOutAsPublishedRegisteredAndUpdated) {
  std::int32_t ierr = 99;
  HLAF_SUBSCRIBECA(body, std::array<std::int32_t, 2>{position, velocity},
                   std::array<std::int32_t, 2>{3, 3}, 2, ierr);
  EXPECT_EQ(ierr, 0);
  // A name registered again is another object.
  std::int32_t again = -9;
  HLAF_REGISTEROBJ(c_text("Thruster1"), force, again, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_GT(again, thruster);
  std::int32_t size = -9;
  // The size is the one declared at initialization; no value has been set yet.
  HLAF_GETASIZE(thruster, force_values, size, ierr);
  EXPECT_EQ(size, 6);

  // The update calls only store values. Their journal lines carry 1.25, the time given later to
  // HLAF_SENDTSOBJUPDATES, which sends all four attributes at once.
  HLAF_UPDATEDPA(thruster, attack_point, std::array<double, 3>{1.0, -2.5, 3.0}, ierr);
  EXPECT_EQ(ierr, 0);
  HLAF_UPDATEDPA(thruster, force_values, std::array<double, 6>{1, 2, 3, 4, 5, 6}, ierr);
  EXPECT_EQ(ierr, 0);
  HLAF_UPDATEINTA(thruster, i_info, std::array<std::int32_t, 1>{-7}, ierr);
  EXPECT_EQ(ierr, 0);
  // Five characters, matching the declared size of c_info. The trailing blank counts as data and
  // reaches the library as code 32; the span carries no NUL.
  const std::string name = "Left ";
  HLAF_UPDATECHARA(thruster, c_info, std::span<const char>(name.data(), name.size()), ierr);
  EXPECT_EQ(ierr, 0);
  HLAF_SENDTSOBJUPDATES(thruster, 1.25, ierr);
  EXPECT_EQ(ierr, 0);

  const std::array<std::int32_t, 1> z_handles{z1};
  const std::array<std::int32_t, 1> z_types{2};
  const std::array<std::int32_t, 1> z_sizes{4};
  std::int32_t own_wave = -9;
  // A second class goes through the same steps as in SetUp: publish, register, initialize, then
  // update. The journal shows that each one arrived.
  HLAF_PUBLISHCA(wave, z_handles, z_types, 1, ierr);
  HLAF_REGISTEROBJ(c_text("Wave1"), wave, own_wave, ierr);
  HLAF_INITIALIZEOBJA(own_wave, z_handles, z_sizes, 1, ierr);
  HLAF_UPDATEFLOATA(own_wave, z1, std::array<float, 4>{0.5F, 1.5F, -2.5F, 3.25F}, ierr);
  EXPECT_EQ(ierr, 0);
  // Sending without a time puts "-" where the timed updates have 1.25.
  HLAF_SENDOBJUPDATES(own_wave, ierr);
  EXPECT_EQ(ierr, 0);

  // Ownership goes and comes back.
  std::int32_t owned = -9;
  // The last argument, 1 here and 2 for the acquisition, is passed on unchanged and ends the
  // journal line. HLAF_INQUIREAO then shows the effect: 0 after divesting, 1 after acquiring.
  HLAF_DIVESTAO(thruster, force_values, 1, ierr);
  EXPECT_EQ(ierr, 0);
  HLAF_INQUIREAO(thruster, force_values, owned, ierr);
  EXPECT_EQ(owned, 0);
  HLAF_ACQUIREAO(thruster, force_values, 2, ierr);
  HLAF_INQUIREAO(thruster, force_values, owned, ierr);
  EXPECT_EQ(owned, 1);

  // The three trailing blanks are part of the label: the journal expects them inside the quotes,
  // so the bridge must not trim them.
  HLAF_SYNC(c_text("Object_Registration_Completed   "), ierr);
  EXPECT_EQ(ierr, 0);
  HLAF_REQTIMEADV(2.0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(getLogicalTime(), 2.0);
  EXPECT_EQ(requestAttributeUpdate(ship), 0);
  // Resigning comes before the journal is read, so that "resign" can be checked as its last line.
  HLAF_RESIGN(ierr);
  EXPECT_EQ(ierr, 0);

  const std::string t = s(thruster);
  EXPECT_EQ(hooks.journal(),
            (Lines{"subscribe " + s(body) + " " + s(position) + ":3 " + s(velocity) + ":3",
                   "register " + s(again) + " " + s(force) + " \"Thruster1\"",
                   "update " + t + " " + s(attack_point) + " 1.25 3 3 1.0 -2.5 3.0",
                   "update " + t + " " + s(force_values) + " 1.25 3 6 1.0 2.0 3.0 4.0 5.0 6.0",
                   "update " + t + " " + s(i_info) + " 1.25 1 1 -7",
                   "update " + t + " " + s(c_info) + " 1.25 4 5 76 101 102 116 32",
                   "publish " + s(wave) + " " + s(z1) + ":2",
                   "register " + s(own_wave) + " " + s(wave) + " \"Wave1\"",
                   "initialize " + s(own_wave) + " " + s(z1) + ":4",
                   "update " + s(own_wave) + " " + s(z1) + " - 2 4 0.5 1.5 -2.5 3.25",
                   "divest " + t + " " + s(force_values) + " 1",
                   "acquire " + t + " " + s(force_values) + " 2",
                   "sync \"Object_Registration_Completed   \"", "advance 2.0",
                   "request " + s(ship), "resign"}));
}

// Follows one value from arrival to reading: the updated flag goes from 0 to 1 when the value is
// received and back to 0 when HLAF_GETDPA reads it. Integers, floats and object lists come after.
TEST_F(HlaBridgeFederation, OtherFederatesValuesArriveInTheCallersBuffers) {
  std::int32_t ierr = 99;
  std::int32_t found = -9;
  HLAF_GETOBJ(c_text("Ship"), body, found, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(found, ship);

  std::int32_t flag = -9;
  HLAF_ISAUPDATED(ship, position, flag, ierr);
  EXPECT_EQ(flag, 0);
  const std::vector<double> motion{1.5, 2.5, -3.5, 0.1, 0.2, 0.3};
  ASSERT_EQ(hooks.receive_doubles(ship, position, motion, 0.75), 0);
  HLAF_ISAUPDATED(ship, position, flag, ierr);
  EXPECT_EQ(flag, 1);
  std::vector<double> got(6, 0.0);
  HLAF_GETDPA(ship, position, got, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(got, motion);
  HLAF_ISAUPDATED(ship, position, flag, ierr);
  EXPECT_EQ(flag, 0);  // read
  double time = 0.0;
  // Reading clears the flag but not the time of the update, so 0.75 is still there.
  HLAF_GETAUPDATETIME(ship, position, time, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(time, 0.75);
  std::int32_t size = -9;
  // The test never declares a size for the discovered ship; 6 is the length of the value received.
  HLAF_GETASIZE(ship, position, size, ierr);
  EXPECT_EQ(size, 6);

  ASSERT_EQ(hooks.receive_integers(imported, i_info, {42, -1}, 1.0), 0);
  // One element longer than the value received: the two integers are copied and the last element
  // keeps its 9.
  std::vector<std::int32_t> ints(3, 9);
  HLAF_GETINTA(imported, i_info, ints, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ints, (std::vector<std::int32_t>{42, -1, 9}));

  ASSERT_EQ(hooks.receive_floats(remote_wave, z1, {0.25F, -1.0F}, 1.0), 0);
  std::vector<float> floats(2, 0.0F);
  HLAF_GETFLOATA(remote_wave, z1, floats, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(floats, (std::vector<float>{0.25F, -1.0F}));

  // The objects of a class, in the order they became known.
  EXPECT_EQ(getObjects(force), (std::vector<std::int32_t>{thruster, imported, -1}));
  // Room for one handle while two objects are known: the call returns 1, the number that fitted,
  // and writes no closing -1. getObjects above returns both and ends its list with -1.
  std::array<std::int32_t, 1> first{0};
  EXPECT_EQ(getObjectsBuf(force, first), 1);
  EXPECT_EQ(first[0], thruster);
  EXPECT_EQ(getObjectName(imported), "Imported");
}

TEST_F(HlaBridgeFederation, TheObjectModelDeclaresEveryClassAndAttributeWithItsType) {
  const std::string model = hooks.object_model();
  for (const char* line :
       {"class 1 ZUV.SimManager\n", "class 3 ZUV.Body\n", "class 16 ZUV.ActivePipeRoute\n"})
    EXPECT_NE(model.find(line), std::string::npos) << line;
  // Attributes in handle order with their type codes.
  EXPECT_NE(model.find("  " + s(position) + " position 3\n  " + s(velocity) + " velocity 3\n"),
            std::string::npos);
  // The blank and type code after the name make the match exact; a bare "z1" would also be found
  // in "z10".
  EXPECT_NE(model.find("  " + s(c_info) + " cInfo 4\n"), std::string::npos);
  EXPECT_NE(model.find("  " + s(z1) + " z1 2\n"), std::string::npos);
  EXPECT_NE(model.find(" z10 2\n"), std::string::npos);
  // An attribute the class does not have sets the handle to -1 and gives a negative status.
  // Starting from -9 shows that the -1 was really written.
  std::int32_t handle = -9;
  std::int32_t ierr = 99;
  HLAF_GETCLSAH(body, c_text("iStatus"), handle, ierr);
  EXPECT_EQ(handle, -1);
  EXPECT_LT(ierr, 0);
}

// One row: a call, its status, the two texts read right after it (nullptr:
// not checked; IERR of the detail -2: none stored), what it printed, and
// checks made after the texts were read.
struct Row {
  const char* name;
  // Runs the operation and returns its status. Checks that belong to the operation itself can sit
  // inside it, but a further bridge call here may replace the texts read afterwards.
  std::function<std::int32_t()> call;
  std::int32_t ierr;
  const char* error;
  const char* detail;
  // Must equal the whole standard output of the call and of the two text reads. Text here together
  // with status -2 also makes the loop look for the Java exception on the error stream.
  const char* printed;
  std::int32_t error_ierr = 0;
  std::int32_t detail_ierr = 0;
  // Does nothing by default, so the loop can call it for every row without testing for an empty
  // function.
  std::function<void()> after = [] {};
};

// The rows share one federation and run in order, so state carries over. The short-source row, for
// example, expects attack_point still to be zeros and must come before the row that stores 1, 2,
// 3. The velocity rows need that no earlier row receives a velocity.
TEST_F(HlaBridgeFederation, FailuresLeaveTheirStatusAndTexts) {
  std::int32_t ierr = 99;
  const std::array<double, 5> five{1, 2, 3, 4, 5};
  // Stays all nines throughout: the rows that use it expect their getter to copy nothing.
  std::vector<double> dest(3, 9.0);
  std::vector<char> text(6, 'x');
  const std::vector<Row> rows{
      {"getter without data",
       [&] {
         HLAF_GETINTA(imported, i_info, std::span<std::int32_t>(), ierr);
         return ierr;
       },
       -3, "No data available", "", ""},
      {"double getter without data leaves the destination",
       [&] {
         HLAF_GETDPA(ship, velocity, dest, ierr);
         EXPECT_EQ(dest, (std::vector<double>{9, 9, 9}));
         return ierr;
       },
       -3, "No data available", "", ""},
      {"unknown class: handle -1, the Java side's status and texts",
       [&] {
         std::int32_t handle = 5;
         HLAF_GETCLSH(c_text("ZUV.Nothing"), handle, ierr);
         EXPECT_EQ(handle, -1);
         return ierr;
       },
       -1, "Unknown object class", "Class 'ZUV.Nothing' is not in the object model", ""},
      {"update time of a value never received",
       [&] {
         double time = 5.0;
         HLAF_GETAUPDATETIME(ship, velocity, time, ierr);
         EXPECT_EQ(time, -1.0);
         return ierr;
       },
       -1, nullptr, nullptr, ""},
      {"value longer than the destination: nothing copied",
       [&] {
         // Five values for a destination of three: the first three are not copied either, and the
         // status is -2, not the -3 of missing data.
         EXPECT_EQ(hooks.receive_doubles(ship, acceleration, {1, 2, 3, 4, 5}, 1.0), 0);
         HLAF_GETDPA(ship, acceleration, dest, ierr);
         EXPECT_EQ(dest, (std::vector<double>{9, 9, 9}));
         return ierr;
       },
       -2, "JNI ERROR: getDoubleAttribute - value longer than the destination",
       "Value of 5 elements, destination of 3", ""},
      {"source shorter than the value: nothing taken or marked",
       [&] {
         HLAF_UPDATEDPA(thruster, attack_point, std::array<double, 2>{7, 8}, ierr);
         return ierr;
       },
       -2, "JNI ERROR: updateDoubleAttribute - value longer than the source",
       "Value of 3 elements, source of 2", "", 0, 0,
       [&] {
         // Runs after the texts were read, since these calls could replace them. The stored value
         // is still the initial zeros, and the send leaves the journal empty, so the refused
         // update didn't mark the attribute as changed.
         std::vector<double> stored(3, 9.0);
         HLAF_GETDPA(thruster, attack_point, stored, ierr);
         EXPECT_EQ(stored, (std::vector<double>{0, 0, 0}));
         HLAF_SENDOBJUPDATES(thruster, ierr);
         EXPECT_EQ(hooks.journal(), Lines{});
       }},
      {"a longer source gives the declared number of values",
       [&] {
         HLAF_UPDATEDPA(thruster, attack_point, five, ierr);
         // Kept before the send overwrites ierr, so that the row reports the status of the update.
         const std::int32_t r = ierr;
         HLAF_SENDOBJUPDATES(thruster, ierr);
         EXPECT_EQ(hooks.journal(),
                   Lines{"update " + s(thruster) + " " + s(attack_point) + " - 3 3 1.0 2.0 3.0"});
         return r;
       },
       0, nullptr, nullptr, ""},
      {"a character value fills its length without a NUL",
       [&] {
         EXPECT_EQ(hooks.receive_characters(imported, c_info, "abc", 1.0), 0);
         HLAF_GETCHARA(imported, c_info, text, ierr);
         EXPECT_EQ(std::string(text.begin(), text.end()), "abcxxx");
         return ierr;
       },
       0, nullptr, nullptr, ""},
      {"bytes 0x80 to 0xFF widen as signed and come back",
       [&] {
         // As signed 8-bit values, 0x80 is -128 and 0xFF is -1; in 16 bits they become 65536 - 128
         // = 65408 and 65535. Reading the attribute back must narrow them to the same bytes.
         const std::array<char, 5> bytes{'A', '\x80', '\xFF', 'z', ' '};
         HLAF_UPDATECHARA(thruster, c_info, bytes, ierr);
         const std::int32_t r = ierr;
         HLAF_SENDOBJUPDATES(thruster, ierr);
         EXPECT_EQ(hooks.journal(), Lines{"update " + s(thruster) + " " + s(c_info) +
                                          " - 4 5 65 65408 65535 122 32"});
         std::array<char, 5> back{};
         HLAF_GETCHARA(thruster, c_info, back, ierr);
         EXPECT_EQ(back, bytes);
         return r;
       },
       0, nullptr, nullptr, ""},
      {"publication of no attributes still reaches the library",
       [&] {
         HLAF_PUBLISHCA(body, std::span<const std::int32_t>(), std::span<const std::int32_t>(),
                        0, ierr);
         EXPECT_EQ(hooks.journal(), Lines{"publish " + s(body)});
         return ierr;
       },
       0, nullptr, nullptr, ""},
      {"n beyond the lists is refused",
       [&] {
         HLAF_PUBLISHCA(force, std::array<std::int32_t, 1>{attack_point},
                        std::array<std::int32_t, 1>{3}, 2, ierr);
         return ierr;
       },
       -2, "JNI ERROR: publishClassAttributes - n larger than its lists",
       "n = 2, lists of 1 and 1", ""},
      {"a text ends at its NUL",
       [&] {
         std::int32_t handle = -9;
         // The length is given explicitly because a view made from the literal alone would end at
         // the NUL. The 20 bytes are 8 for the first name, the NUL and 11 for the second.
         HLAF_GETCLSH(std::string_view("ZUV.Body\0ZUV.Nothing", 20), handle, ierr);
         EXPECT_EQ(handle, body);
         return ierr;
       },
       0, nullptr, nullptr, ""},
      {"recording join in HLA mode",
       [&] {
         HLAF_JOINDUM(c_text("/tmp/x.ldat"), c_text("vis"), 1, 0.0, ierr);
         return ierr;
       },
       -2, "JNI ERROR: HLA state error", "Call to 'joinFederationDummy' illegal in 'HLA mode'",
       ""},
      {"log meta data in HLA mode",
       [&] { return getLogFileMeta() ? 0 : -2; }, -2, "JNI ERROR: HLA state error",
       "Call to 'getLogFileMeta' illegal in 'HLA mode'", ""},
      {"an exception in a getter is a printed failure, not missing data",
       [&] {
         // Also an integer getter with an empty destination and no value received, like the first
         // row, but position holds doubles. The library throws, so the status is -2 instead of -3.
         HLAF_GETINTA(ship, position, std::span<std::int32_t>(), ierr);
         return ierr;
       },
       -2, "JNI ERROR: getIntegerAttribute - GetIntArrayRegion", nullptr,
       "JNI ERROR: getIntegerAttribute - GetIntArrayRegion\n", 0, -2},
      {"a null text of the Java side",
       [&] {
         std::int32_t object = -9;
         HLAF_GETOBJ(c_text("Nobody"), body, object, ierr);
         EXPECT_EQ(object, -1);
         // Has to follow the failed lookup, which stores texts of its own. The lookup's status
         // remains -1; the failure shows only when the texts are read, and the line is printed
         // then.
         hooks.set_error_texts(nullptr, nullptr);
         return ierr;
       },
       -1, nullptr, nullptr, "JNI ERROR: getErrorMessageBuf - CallObjectMethod\n", -2, -2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(row.call(), row.ierr);
    std::vector<char> error(120, '#');
    std::vector<char> detail(1000, '#');
    std::int32_t error_ierr = 99;
    std::int32_t detail_ierr = 99;
    // Read directly after the call, before any other bridge call can replace the texts, and while
    // output is still captured, because reading them can print as well.
    HLAF_GETERROR(error, 120, error_ierr);
    HLAF_GETDETAILEDERROR(detail, 1000, detail_ierr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), row.printed);
    const std::string described = testing::internal::GetCapturedStderr();
    // Rows that give no text and expect 0 from both reads skip these status checks. The null-text
    // row has no text either, but its -2 values bring it in.
    if (row.error_ierr != 0 || row.detail_ierr != 0 || row.error != nullptr) {
      EXPECT_EQ(error_ierr, row.error_ierr);
      EXPECT_EQ(detail_ierr, row.detail_ierr);
    }
    if (row.error != nullptr) {
      // The buffer began full of '#', so a match also proves that the text was closed with a NUL.
      EXPECT_STREQ(error.data(), row.error);
    }
    if (row.detail != nullptr) {
      EXPECT_STREQ(detail.data(), row.detail);
    }
    // A buffer the bridge has no text for stays as it was.
    if (detail_ierr == -2) {
      EXPECT_EQ(detail, std::vector<char>(1000, '#'));
    }
    // The virtual machine describes the Java exception on its error stream.
    if (row.printed[0] != '\0' && row.ierr == -2) {
      EXPECT_NE(described.find("IllegalArgumentException"), std::string::npos);
    }
    row.after();
  }
}

// Both halves pass a size of 6 for an array of 8, so the last two '#' show that nothing is written
// beyond the size given.
TEST_F(HlaBridgeFederation, ErrorTextsAreCutToTheirBuffers) {
  std::int32_t ierr = 99;
  std::int32_t handle = -9;
  // The Java side's text: at most SIZE - 1 bytes and a NUL.
  HLAF_GETCLSH(c_text("ZUV.Nothing"), handle, ierr);
  std::array<char, 8> java{};
  java.fill('#');
  HLAF_GETERROR(java, 6, ierr);
  EXPECT_EQ(ierr, 0);
  // Five letters of "Unknown" and the NUL make up the 6 bytes. The explicit length 8 keeps the
  // comparison going past the NUL.
  EXPECT_EQ(std::string(java.data(), 8), std::string("Unkno\0##", 8));
  // The bridge's own text: SIZE bytes without a NUL.
  HLAF_JOINDUM(c_text("/tmp/x.ldat"), c_text("vis"), 1, 0.0, ierr);
  // Filled again so that nothing left from the first text can pass for part of the second.
  java.fill('#');
  HLAF_GETERROR(java, 6, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(std::string(java.data(), 8), "JNI ER##");
}

}  // namespace
}  // namespace tendra::test::hla_bridge_operations_test
