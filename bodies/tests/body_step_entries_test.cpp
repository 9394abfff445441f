// The body state and motion routines reached through the entries record
// over a body-system work array: body results stored by identifier, the
// component store paged to its buffer file and back, the file read by a
// second process, and refusals of missing arrays.
#include "bodies/forces/body_step_entries.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "bodies/forces/component_store.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/work_array.h"

namespace tendra::test::body_step_entries_test {
namespace {

constexpr int kPrint = 85;
constexpr int kCodes = 33;
constexpr int kNsto = 4;
constexpr int kNik = 150;

// Two bodies; body 2 has freedom code 2 (identifiers 11-16 for its codes
// 29, 30 and 32). Store items: codes 29 to 33 of each body, code 7 of the
// owner after the bodies.
class BodySystem {
 public:
  BodySystem() {
    force_model_entries_reset();
    int ierr = 0;
    DMSOPN(wa_.words(), wa_.size(), 900, 0, kPrint, ierr);
    std::vector<std::int32_t> dir(2 * kCodes * 3, 0), ids;
    const auto add = [&](int code, int owner, int first) {
      const std::size_t e = 2 * (static_cast<std::size_t>(kCodes) * (owner - 1) + (code - 1));
      dir[e] = 6;
      dir[e + 1] = static_cast<int>(ids.size()) + 1;
      for (int i = 0; i < 6; ++i) ids.push_back(first + i);
    };
    for (int b = 1; b <= 2; ++b) {
      for (const int code : {29, 30, 31, 32, 33}) add(code, b, b == 2 && code != 31 && code != 33 ? 11 : 1);
    }
    add(7, 3, 1);
    items_ = static_cast<int>(ids.size());
    define(11, 300), define(20, 2 * kNik), define(651, static_cast<int>(dir.size()));
    define(652, items_), define(654, kCodes), define(657, 20), define(660, items_ * kNsto);
    define(661, 24), define(666, 12), define(667, 12), define(684, 24);
    define(80, 2), define(653, 2 * kCodes), define(655, 4 * kCodes), define(664, 18);
    define(665, 12), define(714, 18), define(715, 12), define(718, 12);
    // ACCLOC is read as doubles: its real array must start on a double.
    if (next_ % 2 == 0) define(1, 1);
    define(673, 24);
    EXPECT_EQ(ierr, 0);
    ints(11)[25] = 2, ints(11)[26] = kNik;
    ints(20)[kNik + 4] = 2;
    std::copy(dir.begin(), dir.end(), ints(651).begin());
    std::copy(ids.begin(), ids.end(), ints(652).begin());
    ints(657)[1] = 99, ints(657)[4] = 10;
    ints(657)[7] = kCodes, ints(657)[8] = items_, ints(657)[9] = kNsto;
    // Paging flags: 3 both ways, 2 out only, 1 in only.
    for (const auto& [code, flag] : std::vector<std::array<int, 2>>{{29, 3}, {30, 2}, {31, 1}, {32, 3}, {33, 3}, {7, 2}}) {
      ints(654)[static_cast<std::size_t>(code - 1)] = flag;
    }
  }
  ~BodySystem() { force_model_entries_reset(); }

  std::span<std::int32_t> ints(int n) {
    const auto first = static_cast<std::size_t>(ipdms_[static_cast<std::size_t>(n - 1)] - 1);
    return wa_.words().subspan(first, static_cast<std::size_t>(DMSINF(wa_.words(), n, 1)));
  }
  std::span<float> reals(int n) {
    const auto w = ints(n);
    return {reinterpret_cast<float*>(w.data()), w.size()};
  }
  // Store value of item t (from 1) at row s.
  float& stored(int t, int s) { return reals(660)[static_cast<std::size_t>((t - 1) * kNsto + s - 1)]; }
  int items() const { return items_; }

  int call(void (*entry)(std::span<std::int32_t>, f1view<float>, f1view<double>,
                         std::span<const std::int32_t>, const BodyStepValues&, int, int&),
           const BodyStepValues& step) {
    int ierr = 3;
    entry(wa_.words(), real_view(wa_.words()), dble_view(wa_.words()), ipdms_, step, kPrint, ierr);
    return ierr;
  }
  // Array 673 as doubles; empty when it does not start on a double.
  std::span<double> accloc() {
    const auto w = ints(673);
    if ((w.data() - wa_.words().data()) % 2 != 0) return {};
    return {reinterpret_cast<double*>(w.data()), w.size() / 2};
  }
  int results(int body, int row) {
    int ierr = 3;
    QAVMOT(body, row, wa_.words(), real_view(wa_.words()), dble_view(wa_.words()), ipdms_, kPrint,
           ierr);
    return ierr;
  }

 private:
  void define(int n, int count) {
    int iadr = 0, ierr = 0;
    DEFAL1(wa_.words(), n, count, 1, iadr, n, ierr);
    ASSERT_EQ(ierr, 0) << n;
    ipdms_[static_cast<std::size_t>(n - 1)] = iadr;
    next_ = iadr + count;
    const auto w = wa_.words().subspan(static_cast<std::size_t>(iadr - 1), static_cast<std::size_t>(count));
    std::fill(w.begin(), w.end(), 0);
  }

  WorkArray wa_{200'000};
  std::vector<std::int32_t> ipdms_ = std::vector<std::int32_t>(900, 0);
  int items_ = 0;
  int next_ = 1;  // word after the last array defined
};

// Item of code index c (29, 30, 31, 32, 33 as 0..4) of body b, value i
// (from 0).
int item(int b, int c, int i) { return 30 * (b - 1) + 6 * c + i + 1; }

TEST(BodyStepEntries, BodyResultsAreStoredByIdentifier) {
  BodySystem sys;
  for (int i = 0; i < 24; ++i) sys.reals(661)[i] = 100.0F + i, sys.reals(684)[i] = 300.0F + i;
  for (int i = 0; i < 12; ++i) sys.reals(666)[i] = 200.0F + i, sys.reals(667)[i] = 400.0F + i;
  for (const int b : {1, 2}) {
    ASSERT_EQ(sys.results(b, 3), 0);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(sys.stored(item(b, 0, i), 3), 100.0F + 12 * (b - 1) + i) << b;
      EXPECT_EQ(sys.stored(item(b, 1, i), 3), 200.0F + 6 * (b - 1) + i) << b;
      EXPECT_EQ(sys.stored(item(b, 2, i), 3), 0.0F) << b;
      EXPECT_EQ(sys.stored(item(b, 3, i), 3), 400.0F + 6 * (b - 1) + i) << b;
      EXPECT_EQ(sys.stored(item(b, 4, i), 3), 300.0F + 12 * (b - 1) + i) << b;
      EXPECT_EQ(sys.stored(item(b, 0, i), 2), 0.0F) << b;
    }
  }
  // Freedom code 2 stores codes 29, 30 and 32 under identifiers 11-16,
  // which body 1's items do not hold; its total state still goes in.
  sys.ints(20)[4] = 2;
  ASSERT_EQ(sys.results(1, 4), 0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(sys.stored(item(1, 0, i), 4), 0.0F);
    EXPECT_EQ(sys.stored(item(1, 4, i), 4), 300.0F + i);
  }
}

// The buffer file of the store: every item of blocks 1 to 3 booked with
// zeros, as the set-up of the run leaves it.
struct BufferFile {
  TempDir dir{"series_buffer"};
  int unit = INSPAR(43);
  std::vector<std::int32_t> key, table;
  explicit BufferFile(int items) {
    unit_close(unit);
    EXPECT_EQ(unit_open(unit, path(), direct_access(kOpenUnknown)), 0);
    const int arrays = 3 * items;
    key = {0, arrays, 0, 0, 0, 0, 0, 0, 0, unit};
    table.assign(2 * static_cast<std::size_t>(arrays), 0);
    UnitCapture print(kPrint);
    int ierr = 0;
    PUTKAR(unit, key, names(), table, 3, ierr);
    const std::vector<float> zeros(kNsto, 0.0F);
    for (int n = 1; n <= arrays; ++n) PUTRAR(key, table, zeros, n, kNsto, 1, kPrint, ierr);
    PUTKAR(unit, key, names(), table, 3, ierr);
    EXPECT_EQ(ierr, 0);
  }
  ~BufferFile() { unit_close(unit); }
  std::string path() const { return dir.path("buffer.ffi"); }
  static std::vector<std::string> names() { return {"DUMMY2"}; }
  static UnitOpen direct_access(int status) {
    UnitOpen how;
    how.status = status;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    return how;
  }
};

TEST(BodyStepEntries, StorePagedOutAndBackByItsFlags) {
  BodySystem sys;
  BufferFile file(sys.items());
  for (int t = 1; t <= sys.items(); ++t) {
    for (int s = 1; s <= kNsto; ++s) sys.stored(t, s) = 100.0F * t + s;
  }
  BodyStepValues step;
  step.key = file.key, step.table = file.table, step.block = 2;
  const int before = file.key[0];
  ASSERT_EQ(sys.call(force_model_entries().buftsf, step), 0);
  // Codes 29, 30, 32, 33 of both bodies and code 7 of the last owner.
  EXPECT_EQ(file.key[0] - before, 9 * 6);

  for (int t = 1; t <= sys.items(); ++t) {
    for (int s = 1; s <= kNsto; ++s) sys.stored(t, s) = -1.0F;
  }
  ASSERT_EQ(sys.call(force_model_entries().tsfbuf, step), 0);
  for (const int b : {1, 2}) {
    for (int i = 0; i < 6; ++i) {
      for (int s = 1; s <= kNsto; ++s) {
        // Flag 3: written and read back; flag 2: written only; flag 1:
        // read only, the booked zeros.
        for (const int c : {0, 3, 4}) {
          const int t = item(b, c, i);
          EXPECT_EQ(sys.stored(t, s), 100.0F * t + s) << t;
        }
        EXPECT_EQ(sys.stored(item(b, 1, i), s), -1.0F);
        EXPECT_EQ(sys.stored(item(b, 2, i), s), 0.0F);
      }
    }
  }
  EXPECT_EQ(sys.stored(61, 1), -1.0F);

  // Another process finds block 2 of item t as array t + NITEM on the file.
  unit_flush(file.unit);
  const int items = sys.items();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int bad = 0;
    unit_close(file.unit);
    const int unit = 31;
    if (unit_open(unit, file.path(), BufferFile::direct_access(kOpenReadOnly)) != 0) _exit(2);
    std::vector<std::int32_t> key(10, 0), table(2 * 3 * static_cast<std::size_t>(items), 0);
    std::vector<std::string> names(1);
    int ierr = 0;
    GETKAR(unit, key, names, table, 1, ierr);
    GETKAR(unit, key, names, table, 3, ierr);
    if (ierr < 0) _exit(3);
    for (const int t : {item(1, 0, 0), item(2, 3, 5), 61}) {
      std::vector<float> v(kNsto, 0.0F);
      GETRAR(unit, table, v, t + items, 1, kPrint, ierr);
      for (int s = 1; s <= kNsto; ++s) bad += ierr != 0 || v[static_cast<std::size_t>(s - 1)] != 100.0F * t + s;
      GETRAR(unit, table, v, t + 2 * items, 1, kPrint, ierr);
      for (const float x : v) bad += x != 0.0F;
    }
    _exit(bad == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(BodyStepEntries, PagingStopsAtArraysNotBookedOnTheFile) {
  BodySystem sys;
  TempDir dir("series_buffer");
  const int unit = INSPAR(43);
  unit_close(unit);
  ASSERT_EQ(unit_open(unit, dir.path("empty.ffi"), BufferFile::direct_access(kOpenUnknown)), 0);
  std::vector<std::int32_t> key{0, 3 * sys.items(), 0, 0, 0, 0, 0, 0, 0, unit};
  std::vector<std::int32_t> table(2 * 3 * static_cast<std::size_t>(sys.items()), 0);
  BodyStepValues step;
  step.key = key, step.table = table, step.block = 1;
  {
    UnitCapture out(kPrint);
    EXPECT_EQ(sys.call(force_model_entries().buftsf, step), -1);
    const std::vector<std::string> lines = out.lines();
    ASSERT_GE(lines.size(), 4U);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"", " *** ERROR RETURN FROM ROUTINE - BUFTSF",
                                        " *** AT OR NEAR LABEL  300, IERR =   -1   ***", ""}));
    EXPECT_EQ(key[0], 0);
  }
  {
    UnitCapture out(kPrint);
    EXPECT_EQ(sys.call(force_model_entries().tsfbuf, step), -1);
    const std::vector<std::string> lines = out.lines();
    ASSERT_GE(lines.size(), 4U);
    EXPECT_EQ(lines[lines.size() - 3], " *** ERROR RETURN FROM ROUTINE - TSFBUF");
  }
  unit_close(unit);
}

TEST(BodyStepEntries, RecordedStateTakesTheStepFromTheCoupledStep) {
  // Body 1 follows its recorded motion (code 29, a quadratic in time over
  // the stored steps); the step's buffer position is IT, its cycle
  // position the sub-step of its storage interval.
  BodySystem sys;
  sys.ints(20)[4] = 4, sys.ints(20)[149] = 1;
  const float dt = 0.5F;
  for (int i = 0; i < 6; ++i) {
    for (int s = 1; s <= kNsto; ++s) {
      const float t = dt * static_cast<float>(s - 1);
      sys.stored(item(1, 0, i), s) = 1.0F + i + 0.2F * t * t;
    }
  }
  BodyStepValues step;
  step.mode = 3, step.dt = dt, step.count = 12, step.position = 2, step.cycle = 2;
  step.interval = 4;
  ASSERT_EQ(sys.call(force_model_entries().upd_state, step), 0);
  const float t = dt + dt / 4;
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(sys.reals(661)[i], 1.0F + i + 0.2F * t * t, 1e-5);
    EXPECT_NEAR(sys.reals(661)[6 + i], 0.4F * t, 1e-4);
  }
  for (int i = 12; i < 24; ++i) EXPECT_EQ(sys.reals(661)[i], 0.0F);
}

TEST(BodyStepEntries, FirstOrderMotionsAddToTheTotalsOfTheirBody) {
  // Body 1 takes its motions from the store, body 2 has none. Storage
  // step 3, the first sub-step, after the ramp.
  BodySystem sys;
  ASSERT_FALSE(sys.accloc().empty());
  sys.ints(653)[30] = 1;
  sys.ints(655)[2 * 30 + 1] = 1;
  for (int b = 0; b < 2; ++b) {
    sys.reals(661)[12 * b + 2] = 5.0F;
    sys.reals(664)[9 * b] = sys.reals(664)[9 * b + 4] = sys.reals(664)[9 * b + 8] = 1.0F;
    sys.reals(667)[6 * b] = 2.0F;
    sys.accloc()[6 * b + 1] = 0.25;
  }
  for (int i = 0; i < 6; ++i) sys.stored(item(1, 2, i), 3) = 0.1F * (i + 1);
  BodyStepValues step;
  step.mode = 3, step.dt = 1.0F, step.count = 40, step.position = 3, step.cycle = 1;
  step.interval = 2;
  ASSERT_EQ(sys.call(force_model_entries().premo1, step), 0);
  const std::span<float> statot = sys.reals(684);
  EXPECT_FLOAT_EQ(statot[0], 0.1F);
  EXPECT_FLOAT_EQ(statot[2], 5.3F);
  EXPECT_FLOAT_EQ(statot[5], 0.6F);
  EXPECT_FLOAT_EQ(statot[12 + 2], 5.0F);
  EXPECT_FLOAT_EQ(statot[12 + 5], 0.0F);
  EXPECT_FLOAT_EQ(sys.reals(718)[1], 0.25F);
  EXPECT_FLOAT_EQ(sys.reals(718)[7], 0.25F);
  EXPECT_FLOAT_EQ(sys.reals(715)[6], 2.0F);
  EXPECT_NEAR(sys.reals(714)[0], std::cos(0.6F) * std::cos(0.5F), 1e-6);
  EXPECT_EQ(sys.reals(714)[9], 1.0F);
}

TEST(BodyStepEntries, MissingBodyArraysAreRefusedByName) {
  WorkArray wa(20'000);
  int ierr = 0;
  DMSOPN(wa.words(), wa.size(), 900, 0, kPrint, ierr);
  std::vector<std::int32_t> ipdms(900, 0);
  int iadr = 0;
  DEFAL1(wa.words(), 11, 300, 1, iadr, 11, ierr);
  ipdms[10] = iadr;
  wa.words()[static_cast<std::size_t>(iadr - 1 + 25)] = 1;  // one body
  force_model_entries_reset();
  UnitCapture out(kPrint);
  BodyStepValues step;
  ierr = 0;
  BODVEL(wa.words(), real_view(wa.words()), dble_view(wa.words()), ipdms, step, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{
                " *** BODVEL: body arrays 80, 661, 664, 665, 667 do not hold the bodies"}));
}

}  // namespace
}  // namespace tendra::test::body_step_entries_test
