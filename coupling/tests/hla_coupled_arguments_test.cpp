// The coupled set-up's arguments of a dynamic run: the synthetic coupled
// model written into a nested database inside array 331 of a module work
// array, located by INI_COUPLED_QAVO, comes back slice by slice.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "coupling/coupled_model_positions.h"
#include "coupling/hla_coupled_setup.h"
#include "coupling/tests/jvm/coupled_model_database.h"
#include "coupling/tests/jvm/coupled_model_fixture.h"
#include "database/numbered_arrays.h"

namespace tendra::test::hla_coupled_arguments_test {
namespace {

using coupled_model::CoupledModel;
constexpr int kPrint = 73;

// The module's work array: arrays 331 (the nested database) and 332.
class ModuleWorkArray {
 public:
  // Builds the nested database and then asks for the position of array 331, which exists only once
  // the model has been put. The checks are EXPECT because the ASSERT macros return from the
  // function and cannot be used in a constructor.
  explicit ModuleWorkArray(const CoupledModel& m) {
    int ierr = 0;
    DMSOPN(iwa_, static_cast<int>(iwa_.size()), 400, 0, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    coupled_model::put_coupled_model(iwa_, m, 30000);
    DMSADR(iwa_, 331, p_, 3, ierr);
    EXPECT_EQ(ierr, 0);
  }
  // A view of this object's own vector. The slices of CoupledSetupArguments point into the same
  // words, so the module must outlive them.
  std::span<std::int32_t> iwa() { return iwa_; }
  int p() const { return p_; }

 private:
  std::vector<std::int32_t> iwa_ = std::vector<std::int32_t>(40000, 0);
  int p_ = 0;
};

using coupled_model::words_of;

// Copies a slice as raw 32-bit words, so integers, reals and doubles can be compared bit for bit
// in one vector type: three doubles are 24 bytes and give 6 words. An empty slice skips the
// memcpy, as its data pointer may be null.
template <class T>
std::vector<std::int32_t> words_in(std::span<T> s) {
  std::vector<std::int32_t> w(s.size() * sizeof(T) / 4);
  if (!w.empty()) std::memcpy(w.data(), s.data(), w.size() * 4);
  return w;
}

TEST(CoupledSetupArguments, EveryNestedArrayComesBackAtItsPositionWithItsLength) {
  CoupledModel m = coupled_model::dynamic_coupled_model();
  ModuleWorkArray module(m);
  // Positions count from 1, so an odd word lies at an even offset: word 401, for instance, starts
  // 400 words or 1600 bytes in, a multiple of 8. At an even word the double view would begin
  // halfway through an 8-byte unit.
  ASSERT_EQ(module.p() % 2, 1) << "the double view needs array 331 at an odd word";
  CoupledModelPositions pos;
  int ierr = 0;
  // This call fills pos, which coupled_setup_arguments needs to cut the slices, so the order of
  // the two is fixed. Both the returned value and ierr must be 0 before pos is used.
  ASSERT_EQ(prepare_coupled_model(module.iwa(), coupled_model::kNB, 3, 1, 0, pos, kPrint, ierr), 0);
  ASSERT_EQ(ierr, 0);
  const CoupledSetupArguments a =
      coupled_setup_arguments(module.iwa(), pos, coupled_model::kNB, 0.0F, 0.0F, kPrint);
  // The set-up's own flags, as INIHLA sets them.
  m.c(138) = 1;
  // The model is changed only after the module has written its words to the database. The slices
  // can match these two values only if the set-up wrote them into the work array itself.
  CoupledModel::at(m.a657, 15) = 0;

  // Both sides are held as words, so that one table can carry slices of different element types.
  struct Slice {
    const char* name;
    std::vector<std::int32_t> got, want;
  };
  const Slice slices[] = {
      {"ICTRL", words_in(a.ICTRL), m.ctrl},
      {"RCTRL", words_in(a.RCTRL), words_of(m.r12)},
      {"ITEXT", words_in(a.ITEXT), m.text},
      {"IWAVE", words_in(a.IWAVE), m.a650},
      {"IWEXP", words_in(a.IWEXP), m.a657},
      {"RWAVE", words_in(a.RWAVE), words_of(m.a658)},
      {"IKBDY", words_in(a.IKBDY), m.ikbdy},
      {"IRBDY", words_in(a.IRBDY), m.irbdy},
      {"BSTATE", words_in(a.BSTATE), words_of(m.state)},
      {"IEXF", words_in(a.IEXF), m.a47},
      {"REXF", words_in(a.REXF), words_of(m.a48)},
      {"IDPS", words_in(a.IDPS), m.a43},
      {"RDPS", words_in(a.RDPS), words_of(m.a44)},
      {"ICPL", words_in(a.ICPL), m.a53},
      {"RCPL", words_in(a.RCPL), words_of(m.a54)},
      {"IDHF", words_in(a.IDHF), m.a99},
      {"IDHSEG", words_in(a.IDHSEG), m.a51},
      {"RDHSEG", words_in(a.RDHSEG), words_of(m.a52)},
      {"RPOINT", words_in(a.RPOINT), words_of(m.a77)},
      {"ISPF", words_in(a.ISPF), m.a45},
      {"RSPF", words_in(a.RSPF), words_of(m.a46)},
      {"ITHR", words_in(a.ITHR), m.a49},
      {"RTHR", words_in(a.RTHR), words_of(m.a50)},
      {"IPOS", words_in(a.IPOS), m.a41},
      {"RPOS", words_in(a.RPOS), words_of(m.a42)},
      {"BTRANS", words_in(a.BTRANS), words_of(m.a664)},
      {"LSSYS", words_in(a.LSSYS), m.a73},
      {"LSLINES", words_in(a.LSLINES), m.a74},
      {"LSPROP", words_in(a.LSPROP), words_of(m.a75)},
      {"LSLINEREC", words_in(a.LSLINEREC), m.a95},
      {"LSELMREC", words_in(a.LSELMREC), m.a96},
      {"LSCOORD", words_in(a.LSCOORD), words_of(m.a98)},
      {"IDIFF", words_in(a.IDIFF), m.a155},
      {"RDIFF", words_in(a.RDIFF), words_of(m.a156)},
      {"ICTL", words_in(a.ICTL), m.a157},
      {"RCTL", words_in(a.RCTL), words_of(m.a158)},
      {"RCAT", words_in(a.RCAT), words_of(m.a154)},
      {"FOURCOMP", words_in(a.FOURCOMP), words_of(m.a785)},
      {"IWIN", words_in(a.IWIN), m.a90},
      {"RWIN", words_in(a.RWIN), words_of(m.a91)},
      {"LCAMP1", words_in(a.LCAMP1), words_of(m.amp1)},
      {"LCAMP2", words_in(a.LCAMP2), words_of(m.amp2)},
      {"R760", words_in(a.R760), words_of(m.a760)},
      {"R767", words_in(a.R767), words_of(m.a767)},
      {"R715", words_in(a.R715), words_of(m.a715)},
      {"I37", words_in(a.I37), m.a37},
  };
  // EXPECT lets the loop go on after a mismatch, so one run names every slice that differs.
  for (const Slice& s : slices) EXPECT_EQ(s.got, s.want) << s.name;

  // The whole database in its three views and array 332.
  const auto first = static_cast<std::size_t>(module.p() - 1);
  // Compares addresses and not contents: the argument has to be a view into the work array at
  // array 331, not a copy of it.
  EXPECT_EQ(a.IDB.data(), module.iwa().data() + first);
  EXPECT_EQ(a.IDB.size(), 30000U);
  // The three views have different element types, so their addresses are compared as plain void
  // pointers. A double takes two words, which turns the 30000 words into 15000 doubles.
  EXPECT_EQ(static_cast<const void*>(a.RDB.data()), static_cast<const void*>(a.IDB.data()));
  EXPECT_EQ(static_cast<const void*>(a.DDB.data()), static_cast<const void*>(a.IDB.data()));
  EXPECT_EQ(a.DDB.size(), 15000U);
  EXPECT_EQ(a.IA332.size(), 4U);

  // Counts and the values INI_COUPLED_QAVO read.
  EXPECT_EQ(a.NB, coupled_model::kNB);
  EXPECT_EQ(a.NIKBDY, coupled_model::kNIKBDY);
  EXPECT_EQ(a.NIRBDY, coupled_model::kNIRBDY);
  EXPECT_EQ(a.NDHF, coupled_model::kNDHF);
  EXPECT_EQ(a.NWCTL, coupled_model::kW153);
  EXPECT_EQ(a.NLSYS, coupled_model::kNLSYS);
  EXPECT_EQ(a.NW204, m.c(204));
  EXPECT_EQ(a.NW205, m.c(205));
  EXPECT_EQ(a.N1, 0);
  EXPECT_EQ(a.N2, 0);
  EXPECT_EQ(a.LCSCALE, 1.0F);
  EXPECT_EQ(a.LUNIT, kPrint);
}

// A long-crested sea of kind 1 has no Fourier components to hand on.
TEST(CoupledSetupArguments, LongCrestedSeaHandsOnNoFourierComponents) {
  CoupledModel m = coupled_model::dynamic_coupled_model();
  // Here the model is altered before the module is built, so the change reaches the database. In
  // the test above it is altered afterwards and only the expectation changes.
  m.a650[1] = 1;
  m.a650[15] = 4;
  ModuleWorkArray module(m);
  CoupledModelPositions pos;
  int ierr = 0;
  ASSERT_EQ(prepare_coupled_model(module.iwa(), coupled_model::kNB, 3, 1, 0, pos, kPrint, ierr), 0);
  const CoupledSetupArguments a =
      coupled_setup_arguments(module.iwa(), pos, coupled_model::kNB, 0.0F, 0.0F, kPrint);
  EXPECT_TRUE(a.FOURCOMP.empty());
  // Only the Fourier components drop out; the amplitudes are still handed on unchanged.
  EXPECT_EQ(words_in(a.LCAMP1), words_of(m.amp1));
  EXPECT_EQ(a.LCSCALE, 1.0F);
}

}  // namespace
}  // namespace tendra::test::hla_coupled_arguments_test
