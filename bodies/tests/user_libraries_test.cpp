// User routine libraries: loading by path only, calls that hand every
// address through in order, and the opening of all libraries of a body
// system into the item slots that the force models count. Two small C
// libraries built beside the tests serve as the user's libraries; one
// records the addresses its routines get.
#include "bodies/user_libraries.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "base/value_lines.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/user_library.h"

namespace tendra::test::user_libraries_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 71, kTerm = 72;
const std::string kRecording = TENDRA_TEST_RECORDING_LIB;
const std::string kForceOnly = TENDRA_TEST_FORCE_ONLY_LIB;

std::string canonical(const std::string& path) {
  return std::filesystem::canonical(path).string();
}

// The last call the recording library saw: routine, addresses, call count.
struct RecordedCall {
  std::string routine;
  std::vector<void*> args;
  int calls = 0;
};

RecordedCall last_call() {
  void* lib = ::dlopen(kRecording.c_str(), RTLD_NOW);
  EXPECT_NE(lib, nullptr);
  using Query = int (*)(const char**, int*, void**);
  const auto query =
      reinterpret_cast<Query>(reinterpret_cast<std::uintptr_t>(::dlsym(lib, "recorded_call")));
  RecordedCall r;
  const char* routine = "";
  int count = 0;
  std::array<void*, 30> args{};
  r.calls = query(&routine, &count, args.data());
  r.routine = routine;
  r.args.assign(args.begin(), args.begin() + count);
  ::dlclose(lib);
  return r;
}

// N distinct addresses: the elements of one array.
template <std::size_t N>
struct Addresses {
  std::array<double, N> values{};
  std::array<void*, N> args{};
  Addresses() {
    for (std::size_t k = 0; k < N; ++k) args[k] = &values[k];
  }
  std::vector<void*> list() const { return {args.begin(), args.end()}; }
};

TEST(UserLibrary, EachCallHandsItsAddressesThroughInOrder) {
  struct Case {
    const char* routine;
    std::size_t count;
  };
  for (const Case c : {Case{"dpexfo_", 19}, Case{"gfexfo_", 25}, Case{"cpexfo_", 30},
                       Case{"hcomp_", 19}, Case{"dpref_", 17}}) {
    std::int32_t slot = 0;
    int status = 9;
    DMOD_OPEN(slot, status, kRecording, c.routine);
    ASSERT_EQ(status, 0) << c.routine << ": " << dmod_open_message();
    std::vector<void*> sent;
    status = 9;
    const std::string name = c.routine;
    if (name == "dpexfo_" || name == "hcomp_") {
      Addresses<19> a;
      (name == "dpexfo_" ? DMOD_CALL_DPEXFO : DMOD_CALL_HCOMP)(slot, status, a.args);
      sent = a.list();
    } else if (name == "gfexfo_") {
      Addresses<25> a;
      DMOD_CALL_GFEXFO(slot, status, a.args);
      sent = a.list();
    } else if (name == "cpexfo_") {
      Addresses<30> a;
      DMOD_CALL_CPEXFO(slot, status, a.args);
      sent = a.list();
    } else {
      Addresses<17> a;
      DMOD_CALL_DPREF(slot, status, a.args);
      sent = a.list();
    }
    EXPECT_EQ(status, 0) << c.routine;
    const RecordedCall got = last_call();
    EXPECT_EQ(got.routine, c.routine);
    EXPECT_EQ(got.args.size(), c.count);
    EXPECT_EQ(got.args, sent) << c.routine;
    DMOD_RELEASE(slot, status);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(status, 0);
  }
}

TEST(UserLibrary, CallsWithoutALibraryOrRoutineCallNothing) {
  Addresses<19> a;
  const int before = last_call().calls;
  std::int32_t slot = 0;
  int status = 0;
  DMOD_CALL_DPEXFO(slot, status, a.args);
  EXPECT_EQ(status, -1);

  // The recording library holds no routine of this name: loaded, not found.
  DMOD_OPEN(slot, status, kRecording, "dpexfo");
  EXPECT_EQ(status, -2);
  EXPECT_NE(slot, 0);
  EXPECT_NE(dmod_open_message().find("dpexfo"), std::string::npos) << dmod_open_message();
  DMOD_CALL_DPEXFO(slot, status, a.args);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(last_call().calls, before);

  // A released slot is 0, and a stale copy of it finds no library.
  const std::int32_t stale = slot;
  DMOD_RELEASE(slot, status);
  EXPECT_EQ(slot, 0);
  DMOD_CALL_DPEXFO(stale, status, a.args);
  EXPECT_EQ(status, -1);
  std::int32_t none = 0;
  EXPECT_EQ(d_module_release(&none), 0);
  EXPECT_EQ(d_module_release(nullptr), 0);
}

// A directory of this test with two links to the test libraries whose
// paths are 120 and 130 characters long, the first being the second cut to
// 120: cutting the long path would load the other library.
struct LongPaths {
  std::filesystem::path dir;
  std::string p120, p130;
  LongPaths() {
    dir = std::filesystem::temp_directory_path() / ("tendra_ulib_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string base = dir.string() + "/";
    p120 = base + std::string(120 - base.size(), 'x');
    p130 = p120 + "0123456789";
    std::filesystem::create_symlink(kForceOnly, p120);
    std::filesystem::create_symlink(kRecording, p130);
  }
  ~LongPaths() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

TEST(UserLibrary, OnlyPathsOfAtMost120CharactersWithASlashAreLoaded) {
  const LongPaths links;
  ASSERT_EQ(links.p130.size(), 130u);
  struct Case {
    std::string path;
    int status;
    std::string why;  // a part of the kept message
  };
  const Case cases[] = {
      {links.p130, -1, "LIBRARY PATH HAS 130 CHARACTERS, AT MOST 120 ARE ALLOWED"},
      {links.p120, 0, ""},
      {"   " + links.p120 + "   ", 0, ""},  // left-adjusted, trailing blanks dropped
      {std::string(120, ' '), -1, "LIBRARY NAME IS BLANK: GIVE THE PATH OF THE LIBRARY"},
      // The loader would find this one in its own directories.
      {"libc.so.6", -1, "LIBRARY NAME WITHOUT \"/\": GIVE THE PATH OF THE LIBRARY, NOT libc.so.6"},
      {std::string("libc.so.6\0/", 11), -1, "WITHOUT \"/\""},
      {"/nonexistent/libnothing.so", -1, "libnothing.so"},
  };
  for (const Case& c : cases) {
    std::int32_t slot = 77;
    int status = 9;
    DMOD_OPEN(slot, status, c.path, "gfexfo_");
    EXPECT_EQ(status, c.status) << c.path;
    EXPECT_EQ(slot == 0, c.status == -1) << c.path;
    if (c.status == 0) {
      EXPECT_TRUE(dmod_open_message().empty());
      EXPECT_EQ(dmod_library_path(slot), canonical(kForceOnly));
    } else {
      EXPECT_NE(dmod_open_message().find(c.why), std::string::npos) << dmod_open_message();
    }
    DMOD_RELEASE(slot, status);
  }
}

TEST(UserLibrary, EqualSlotsShareModuleAndRoutine) {
  std::int32_t a = 0, b = 0, c = 0, d = 0;
  int status = 0;
  DMOD_OPEN(a, status, kRecording, "gfexfo_");
  DMOD_OPEN(b, status, kRecording, "gfexfo_");
  DMOD_OPEN(c, status, kRecording, "cpexfo_");
  DMOD_OPEN(d, status, kForceOnly, "gfexfo_");
  EXPECT_NE(a, b);
  EXPECT_TRUE(DMOD_EQUALS(a, b));
  EXPECT_FALSE(DMOD_EQUALS(a, c));
  EXPECT_FALSE(DMOD_EQUALS(a, d));
  {
    UnitCapture term(6);
    int result = 5;
    d_module_equals(result, nullptr, nullptr);
    EXPECT_EQ(result, 0);
    const std::int32_t zero = 0;
    d_module_equals(result, &zero, &zero);
    d_module_equals(result, &a, &zero);
    d_module_equals(result, &a, nullptr);
    EXPECT_EQ(result, 0);
    d_module_equals(result, &a, &b);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(term.lines(), (Lines{"d_module_equals - NULL 1", "d_module_equals - NULL 2"}));
  }
  for (std::int32_t* s : {&a, &b, &c, &d}) DMOD_RELEASE(*s, status);
}

// A body system in the layout the opener reads. Body b's record of kNik
// words has its KDYN offset at word 72, its external-force count at word
// 77 and its list from word 11 on (KCTRL word 25 = 10); each list entry is
// the first word of a four-word KXFO record.
struct BodySystem {
  static constexpr int kNik = 100, kNir = 50, kDyn = 20, kCpl = 30, k157 = 20;
  int nbdy;
  std::vector<std::int32_t> ctl = std::vector<std::int32_t>(200, 0);
  std::vector<std::int32_t> ik, ir, kdyn, kxfo, kcpl, a157;
  int ncpl = 0, nxfo = 0;

  explicit BodySystem(int n)
      : nbdy(n),
        ik(static_cast<std::size_t>(n * kNik), 0),
        ir(static_cast<std::size_t>(n * kNir), 0),
        kdyn(static_cast<std::size_t>(n * kDyn), 0) {
    ctl[24] = 10;
    ctl[58] = kCpl;
    ctl[152] = k157;
    for (int b = 1; b <= n; ++b) ikw(b, 72) = (b - 1) * kDyn + 1;
  }
  std::int32_t& ikw(int b, int w) { return ik[static_cast<std::size_t>((b - 1) * kNik + w - 1)]; }
  std::int32_t& irw(int b, int w) { return ir[static_cast<std::size_t>((b - 1) * kNir + w - 1)]; }
  // Word w of body b's KDYN record, numbered from 1 (word 2 the controller
  // kind, words 8-9 the reference type).
  std::int32_t& kdynw(int b, int w) { return kdyn[static_cast<std::size_t>(ikw(b, 72) + w - 2)]; }

  void positioning(int b, int on, int kind, const char* reference) {
    irw(b, 37) = on;
    kdynw(b, 2) = kind;
    kdynw(b, 8) = pack4(std::string(reference).substr(0, 4));
    kdynw(b, 9) = pack4(std::string(reference).substr(4, 4));
  }
  void external_forces(int b, int on, std::vector<int> kinds) {
    irw(b, 41) = on;
    ikw(b, 77) = static_cast<int>(kinds.size());
    for (std::size_t e = 0; e < kinds.size(); ++e) {
      ikw(b, 11 + static_cast<int>(e)) = static_cast<int>(kxfo.size()) + 1;
      kxfo.insert(kxfo.end(), {kinds[e], 0, 0, 0});
    }
    nxfo += static_cast<int>(kinds.size());
  }
  void coupling(int kind) {
    kcpl.resize(kcpl.size() + kCpl, 0);
    kcpl[static_cast<std::size_t>(ncpl * kCpl + 4)] = kind;
    ++ncpl;
  }
  void controller(int kind) {
    a157.resize(a157.size() + k157, 0);
    a157[static_cast<std::size_t>(ctl[153] * k157 + 9)] = kind;
    ++ctl[153];
  }
  int items() const { return 2 * nbdy + nxfo + ncpl + ctl[153]; }

  void allocate() {
    int ierr = 0;
    ALLOCATE_STOR(nbdy, 1, items(), 1, 4, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
  }
  void name(int slot, const std::string& path) {
    stor_items().STOR_ITEM_NAME[static_cast<std::size_t>(slot - 1)] = fixed_width(path, 120);
  }
  int open() {
    int ierr = 0;
    OPEN_USER_LIBS(kdyn, kxfo, kcpl, a157, ctl, kNik, ik, kNir, ir, nbdy, ncpl, kTerm, kPrint,
                   ierr);
    return ierr;
  }
  void close() { CLOSE_USER_LIBS(kdyn, kxfo, kcpl, a157, ctl, kNik, ik, kNir, ir, nbdy, ncpl); }
};

std::int32_t handle(int slot) {
  return stor_items().STOR_ITEM_HANDLE[static_cast<std::size_t>(slot - 1)];
}
std::int32_t init_handle(int slot) {
  return stor_items().STOR_ITEM_HANDLE2[static_cast<std::size_t>(slot - 1)];
}
std::int32_t info(int row, int slot) {
  return stor_items().STOR_ITEM_INFO[static_cast<std::size_t>((slot - 1) * 4 + row - 1)];
}

struct OpenUserLibs : ::testing::Test {
  OpenUserLibs() {
    body_storage_reset();
    paging_setup(100000, kPrint, "");
  }
  ~OpenUserLibs() override {
    body_storage_reset();
    paging_reset();
  }
};

// Three bodies: body 1 positioned by its own force routine (kind 3, type
// "GLOBAL  ") and two external forces of kind 1 while its external-force
// switch is off; body 2 one external force with the switch on and a
// reference routine; body 3 "EXTREF  " without a positioning system. Three
// couplings of kind 4, one of kind 1; one controller of kind 2.
// Slots: 1-3 bodies, 4-5 body 1's forces, 6 body 2's force, 7-10
// couplings, 11 the controller, 12-14 bodies again.
struct ThreeBodies : BodySystem {
  ThreeBodies() : BodySystem(3) {
    positioning(1, 1, 3, "GLOBAL  ");
    external_forces(1, 0, {1, 1});
    positioning(2, 1, 1, "EXTREF  ");
    external_forces(2, 1, {1});
    positioning(3, 0, 3, "EXTREF  ");
    for (const int kind : {4, 4, 1, 4}) coupling(kind);
    controller(2);
  }
  void name_all(const std::string& path) {
    for (int s = 1; s <= items(); ++s) name(s, path);
  }
};

TEST_F(OpenUserLibs, LoadsTheItemsThatAskAndCountsTheSlotsThatShareARoutine) {
  ThreeBodies sys;
  sys.allocate();
  sys.name_all(kRecording);
  sys.name(6, kForceOnly);  // body 2's external force: no hlainit_
  UnitCapture print(kPrint), term(kTerm);
  ASSERT_EQ(sys.open(), 0) << ::testing::PrintToString(print.lines());

  const std::vector<int> loaded = {1, 6, 7, 8, 10, 11, 13};
  for (int s = 1; s <= sys.items(); ++s) {
    const bool want = std::find(loaded.begin(), loaded.end(), s) != loaded.end();
    EXPECT_EQ(handle(s) != 0, want) << "slot " << s;
    EXPECT_EQ(info(1, s), want && s != 6 ? 1 : 0) << "slot " << s;
    EXPECT_EQ(init_handle(s) != 0, want && s != 6) << "slot " << s;
  }
  // The three couplings of kind 4 share one routine; every other routine
  // stands alone.
  const std::vector<std::array<int, 3>> sharing = {{1, 1, 1},  {6, 1, 1},  {7, 1, 3}, {8, 2, 3},
                                                   {10, 3, 3}, {11, 1, 1}, {13, 1, 1}};
  for (const auto& [slot, ordinal, count] : sharing) {
    EXPECT_EQ(info(3, slot), ordinal) << "slot " << slot;
    EXPECT_EQ(info(4, slot), count) << "slot " << slot;
  }

  const Lines lines = print.lines();
  const std::string from = " LOADED FROM " + canonical(kRecording);
  EXPECT_EQ(lines, (Lines{"    USER ROUTINE dpexfo_" + from,
                          "    USER ROUTINE gfexfo_ LOADED FROM " + canonical(kForceOnly),
                          "    USER ROUTINE cpexfo_" + from, "    USER ROUTINE cpexfo_" + from,
                          "    USER ROUTINE cpexfo_" + from, "    USER ROUTINE hcomp_" + from,
                          "    USER ROUTINE dpref_" + from}));
  EXPECT_TRUE(term.lines().empty());

  sys.close();
  for (int s = 1; s <= sys.items(); ++s) EXPECT_EQ(handle(s), 0) << "slot " << s;
  EXPECT_NE(init_handle(1), 0);  // the hlainit_ handles stay
}

// The force models find a body's external force k at slot NBDY + (the
// external forces of the earlier bodies) + k, whatever the earlier bodies'
// switches.
TEST_F(OpenUserLibs, AnExternalForceAfterABodyWithItsSwitchOffKeepsItsSlot) {
  BodySystem sys(2);
  sys.external_forces(1, 0, {1, 1});
  sys.external_forces(2, 1, {2, 1});
  sys.allocate();
  sys.name(2 + 2 + 2, kRecording);
  UnitCapture print(kPrint), term(kTerm);
  ASSERT_EQ(sys.open(), 0);
  for (int s = 1; s <= sys.items(); ++s) EXPECT_EQ(handle(s) != 0, s == 6) << "slot " << s;
  Addresses<25> a;
  int status = 9;
  DMOD_CALL_GFEXFO(handle(2 + 2 + 2), status, a.args);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(last_call().routine, "gfexfo_");
  sys.close();
  EXPECT_EQ(handle(6), 0);
}

TEST_F(OpenUserLibs, ALibraryOrRoutineNotFoundStopsTheLoadingWithItsLines) {
  struct Case {
    const char* what;
    int slot;  // the item that fails
    std::string path;
    std::string error;
    std::string why;  // the start of the line saying why
    bool single_output;
  };
  const std::string not_found =
      fixed_width("*** ERROR *** IN OPENING LIBRARY, LIBRARY NOT FOUND", 60);
  const Case cases[] = {
      {"missing file", 6, "/nonexistent/libnothing.so", not_found,
       "/nonexistent/libnothing.so: ", false},
      {"bare name", 6, "libnothing.so", not_found,
       "LIBRARY NAME WITHOUT \"/\": GIVE THE PATH OF THE LIBRARY, NOT libnothing.so", false},
      {"blank name", 6, "", not_found, "LIBRARY NAME IS BLANK: GIVE THE PATH OF THE LIBRARY", true},
      // Body 1's positioning routine from a library that has none.
      {"no such routine", 1, "  " + kForceOnly,
       fixed_width("*** ERROR *** IN OPENING LIBRARY, ROUTINE NOT FOUND", 60),
       kForceOnly + ": undefined symbol: dpexfo_", false},
  };
  for (const Case& c : cases) {
    body_storage_reset();
    stor_state().single_output = c.single_output;
    ThreeBodies sys;
    sys.allocate();
    sys.name_all(kRecording);
    sys.name(c.slot, c.path);
    UnitCapture print(kPrint), term(kTerm);
    EXPECT_EQ(sys.open(), -1) << c.what;
    Lines lines = print.lines();
    const std::string from = "    USER ROUTINE dpexfo_ LOADED FROM " + canonical(kRecording);
    if (c.slot == 6) {
      // Slot 1 was loaded before and stays; the sharing pass is not made.
      ASSERT_FALSE(lines.empty()) << c.what;
      EXPECT_EQ(lines.front(), from) << c.what;
      lines.erase(lines.begin());
      EXPECT_NE(handle(1), 0) << c.what;
      EXPECT_EQ(info(4, 1), 0) << c.what;
    }
    // The failing slot keeps a library without its routine, which a call
    // refuses; nothing after it is loaded.
    if (c.slot == 1) {
      Addresses<19> a;
      int status = 0;
      DMOD_CALL_DPEXFO(handle(1), status, a.args);
      EXPECT_EQ(status, -2);
    }
    for (int s = c.slot + 1; s <= sys.items(); ++s)
      EXPECT_EQ(handle(s), 0) << c.what << " slot " << s;
    ASSERT_EQ(lines.size(), 3u) << c.what << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "") << c.what;
    EXPECT_EQ(lines[1], c.error) << c.what;
    EXPECT_EQ(lines[2].substr(0, c.why.size()), c.why) << c.what;
    EXPECT_EQ(term.lines(), c.single_output ? Lines{} : lines) << c.what;
    sys.close();
  }
}

}  // namespace
}  // namespace tendra::test::user_libraries_test
