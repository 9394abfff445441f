// The synthetic coupled model of coupled_model_fixture.h as the dynamic
// module holds it: a nested array database inside array 331 of a module
// work array, with array 332 beside it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/units.h"
#include "coupling/tests/jvm/coupled_model_fixture.h"
#include "database/array_views.h"
#include "database/dms_messages.h"
#include "database/numbered_arrays.h"

namespace tendra::test::coupled_model {

// One nested array: its number, words per element and the fixture's words.
struct Nested {
  int n;
  int per_element;
  std::vector<std::int32_t> words;
};

template <class T>
inline std::vector<std::int32_t> words_of(const std::vector<T>& v) {
  std::vector<std::int32_t> w(v.size() * sizeof(T) / 4);
  std::memcpy(w.data(), v.data(), w.size() * 4);
  return w;
}

inline std::vector<Nested> nested_arrays(const CoupledModel& m) {
  return {
      {11, 1, m.ctrl},
      {12, 1, words_of(m.r12)},
      {13, 1, m.text},
      {20, 1, m.ikbdy},
      {21, 1, m.irbdy},
      {22, 1, words_of(m.state)},
      {37, 1, m.a37},
      {41, 1, m.a41},
      {42, 1, words_of(m.a42)},
      {43, 1, m.a43},
      {44, 1, words_of(m.a44)},
      {45, 1, m.a45},
      {46, 1, words_of(m.a46)},
      {47, 1, m.a47},
      {48, 1, words_of(m.a48)},
      {49, 1, m.a49},
      {50, 1, words_of(m.a50)},
      {51, 1, m.a51},
      {52, 1, words_of(m.a52)},
      {53, 1, m.a53},
      {54, 1, words_of(m.a54)},
      {73, 1, m.a73},
      {74, 1, m.a74},
      {75, 1, words_of(m.a75)},
      {77, 1, words_of(m.a77)},
      {90, 1, m.a90},
      {91, 1, words_of(m.a91)},
      {95, 1, m.a95},
      {96, 1, m.a96},
      {97, 1, words_of(m.a97)},
      {98, 2, words_of(m.a98)},
      {99, 1, m.a99},
      {664, 1, words_of(m.a664)},
      {657, 1, m.a657},
      {658, 1, words_of(m.a658)},
      {155, 1, m.a155},
      {156, 1, words_of(m.a156)},
      {154, 1, words_of(m.a154)},
      {157, 1, m.a157},
      {158, 1, words_of(m.a158)},
      {785, 2, words_of(m.a785)},
      {650, 1, m.a650},
      {763, 2, words_of(m.amp1)},
      {764, 2, words_of(m.amp2)},
      {715, 1, words_of(m.a715)},
      {760, 1, words_of(m.a760)},
      {767, 1, words_of(m.a767)},
  };
}

// The model with the control words INI_COUPLED_QAVO reads for the record
// strides.
inline CoupledModel dynamic_coupled_model() {
  CoupledModel m = coupled_model();
  m.c(27) = kNIKBDY;
  m.c(28) = kNIRBDY;
  return m;
}

// Defines arrays 331 (NESTED words, the nested database holding the model)
// and 332 in the open module database IWA.
inline void put_coupled_model(std::span<std::int32_t> IWA, const CoupledModel& m, int NESTED) {
  int ierr = 0, p = 0;
  DEFAL1(IWA, 331, NESTED, 1, p, 1, ierr);
  DEFAL1(IWA, 332, 4, 1, p, 2, ierr);
  DMSADR(IWA, 331, p, 3, ierr);
  EXPECT_EQ(ierr, 0);
  const std::span<std::int32_t> nested =
      IWA.subspan(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(NESTED));
  DMSOPN(nested, NESTED, 800, 0, 6, ierr);
  for (const Nested& a : nested_arrays(m)) {
    int start = 0;
    DEFAL1(nested, a.n, static_cast<int>(a.words.size()) / a.per_element, a.per_element, start, a.n,
           ierr);
    DMSADR(nested, a.n, start, a.n, ierr);
    const auto first = static_cast<std::ptrdiff_t>((start - 1) * a.per_element);
    std::copy(a.words.begin(), a.words.end(), nested.begin() + first);
  }
  EXPECT_EQ(ierr, 0);
}

// The dynamic model of the fixture with its cable line system not exported,
// after CHANGE, in array 331 of the line system's work array IWA, whose
// control array then counts its bodies.
inline void put_unexported_line_system_model(std::span<std::int32_t> IWA,
                                             void (*CHANGE)(CoupledModel&) = nullptr) {
  CoupledModel model = dynamic_coupled_model();
  model.ls(1, 12) = 2;
  if (CHANGE != nullptr) CHANGE(model);
  put_coupled_model(IWA, model, 40000);
  ArrayViews(IWA).ints(15)[70] = kNB;
}

// The print file PRINT on UNIT and the run's units, SI with kilograms.
inline void open_print_in_kilograms(int UNIT, const std::filesystem::path& PRINT, int& IERR) {
  UnitOpen how;
  EXPECT_EQ(unit_open(UNIT, PRINT.string(), how), 0);
  std::vector<std::string> units = {"S     ", "M     ", "KG    ", "N     "};
  SAVUNI(units, 0, UNIT, IERR);
}

}  // namespace tendra::test::coupled_model
