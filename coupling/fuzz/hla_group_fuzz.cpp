// Fuzz target: arbitrary bytes as the cards of the group HLA COMMSPEC, read
// by INPHLA after the group's identifier card, for a run of two vessels and
// one floater-model body; then the group again over the lists it left, as a
// second occurrence in the same input. Checks that the status is never
// positive and counts no more illegal values than the cards can hold, that
// every list holds no more entries than the count it was made for, and that
// the second group leaves the lists of the first as they were.
// Every file open goes through unit_open, which inside this target refuses
// a name with a "/" unless it lies in the process's private directory (the
// working directory while an input runs): a vessel-motion file name reaches
// no other file. The run's fatal stop (the card reader's end-of-file limit)
// throws inside this target and ends the input.
// Seeds: the decks of the reader's tests and of MURVAL's data check.
// Built and run by scripts/fuzz.
// Libraries: coupling
// Link options: -Wl,--wrap=_ZN6tendra8stop_runEi -Wl,--wrap=_ZN6tendra9unit_openEiSt17basic_string_viewIcSt11char_traitsIcEERKNS_8UnitOpenE
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/card_reader.h"
#include "base/fuzz/fuzz_support.h"
#include "base/units.h"
#include "coupling/hla_setup.h"
#include "coupling/hla_state.h"

namespace tendra {
namespace {

struct FatalStop {
  int code;
};

constexpr int kPrint = 65;
constexpr int kInput = 61;

const fuzz::PrivateDir& dir() { return fuzz::process_dir("hlagrp"); }

void write_seeds(const std::filesystem::path& corpus) {
  const char* decks[] = {
      "localhost\n8989\nfed\nme\n\nNEXT GROUP\n",
      "localhost\n8989\nfed\nme\n0 2\n1 Ship -1\n2 Barge\nNEXT\n",
      "localhost\n8989\nfed\nme\n0 2\n1 Ship 3\n2 Barge -4 motions.txt\nNEXT\n",
      "localhost\n8989\nfed\nme\n1 3\n3 Ship 7\n0 Barge 1\n-1 Tug 7\nNEXT\n",
      "localhost\n8989\nfed\nme\n0 0 4\n3 4 5 -1 Winch/1 $A\n9 8\nhose/2\n\nNEXT\n",
      "localhost\n8989\nfed\nme\n0 0 0 2\n7 Riser\n-2 Hose\nNEXT\n",
      "localhost\n8989\nfed\nme\n0 0 0 0 4\nVESS 3 A\nFLOA 2 B\nSHIP 1 C\nVESS 0 D\nNEXT\n",
      "localhost\n8989\nfed\nme\n2 -1 0 -1 1\nVESS x Ship\n7 more\nNEXT\n",
      "   file://rec/run.ldat  ignored\n-7\nvis-tendra\nmurval\n1 2 1 1 2\n2 Ship\n\n3 4 5 1\n"
      "\nVESSEL 2 Hull\nFLOA 1 Raft\nEND\n",
      "' host\nfile://hla/catenary.ldat\n0\ncatenary\nmurval\n' counts\n  1 1 1 0 1\n"
      "  1 Vessel1 3\n  1 1 1 2 TopForce\n  VESS 1 Riser/vessel\nEND\n",
  };
  int k = 0;
  for (const std::string_view d : decks) {
    fuzz::add_seed_bytes(corpus, "deck" + std::to_string(++k), d.data(), d.size());
  }
}

// A list made by the group just read holds at most its count's entries; a
// list the group found made keeps the entries it had (`before`, -1 for none).
template <class List>
void check_list(const List& list, int count, long long before) {
  if (!list.has_value()) return;
  if (before >= 0) {
    if (list->size() != static_cast<std::size_t>(before)) std::abort();
    return;
  }
  if (count <= 0 || list->size() > static_cast<std::size_t>(count)) std::abort();
}

template <class List>
long long entries(const List& list) {
  return list.has_value() ? static_cast<long long>(list->size()) : -1;
}

struct ListSizes {
  long long values[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

ListSizes sizes_of(const HLA_STATE& s) {
  return {{entries(s.IMPNAM), entries(s.IMPVES), entries(s.FORNAM), entries(s.IFORCE),
           entries(s.SEGNAM), entries(s.ISEGVA), entries(s.EXPNAM), entries(s.IEXPB)}};
}

void check_state(const ListSizes& before) {
  const HLA_STATE& s = hla_state();
  const long long* b = before.values;
  check_list(s.IMPNAM, s.NIMPB, b[0]);
  check_list(s.IMPVES, s.NIMPB, b[1]);
  check_list(s.FORNAM, s.NEXPF, b[2]);
  check_list(s.IFORCE, s.NEXPF, b[3]);
  check_list(s.SEGNAM, s.NSEGV, b[4]);
  check_list(s.ISEGVA, s.NSEGV, b[5]);
  check_list(s.EXPNAM, s.NEXPB, b[6]);
  check_list(s.IEXPB, s.NEXPB, b[7]);
  for (const std::string* t : {&s.HOSTNM, &s.FEDNAM, &s.FDRNAM}) {
    if (t->size() != static_cast<std::size_t>(kHlaNameLength)) std::abort();
  }
}

// At most five errors on the counts card and two on any other card.
void read_group(long long cards) {
  const ListSizes before = sizes_of(hla_state());
  int ierr = 0;
  INPHLA(2, 1, kPrint, ierr);
  if (ierr > 0 || ierr < -(5 + 2 * cards)) std::abort();
  check_state(before);
}

bool run_input(long long cards) {
  unit_open(kPrint, "/dev/null", UnitOpen{});
  UnitOpen how;
  how.status = kOpenReadOnly;
  if (unit_open(kInput, "deck.inp", how) != 0) return false;
  card_reader_reset();
  FRDSET(3, kInput);
  FRDSET(4, kPrint);
  try {
    NXTCRD();
    read_group(cards);
    // The same group again, over the lists the first one left.
    FRDRST();
    read_group(cards);
  } catch (const FatalStop&) {
  }
  return true;
}

}  // namespace
}  // namespace tendra

extern "C" int __real__ZN6tendra9unit_openEiSt17basic_string_viewIcSt11char_traitsIcEERKNS_8UnitOpenE(
    int unit, std::string_view name, const tendra::UnitOpen& how);

extern "C" int __wrap__ZN6tendra9unit_openEiSt17basic_string_viewIcSt11char_traitsIcEERKNS_8UnitOpenE(
    int unit, std::string_view name, const tendra::UnitOpen& how) {
  if (!tendra::fuzz::confined_name(tendra::dir(), name)) return EACCES;
  return __real__ZN6tendra9unit_openEiSt17basic_string_viewIcSt11char_traitsIcEERKNS_8UnitOpenE(
      unit, name, how);
}

extern "C" [[noreturn]] void __wrap__ZN6tendra8stop_runEi(int code) {
  throw tendra::FatalStop{code};
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tendra::write_seeds(tendra::fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  const bool ok = fuzz::in_private_dir(
      dir(),
      [&] {
        const std::string deck = "HLA COMMUNICATION SPECIFICATION\n" +
                                 std::string(reinterpret_cast<const char*>(data), size);
        fuzz::write_file("deck.inp", deck.data(), deck.size());
        fuzz::write_file("motions.txt", "0.0 1.0\n", 8);
        // "&" continues a card only while switched on, which the group's
        // reader does not: every line is at most one card.
        const auto cards = static_cast<long long>(std::count(deck.begin(), deck.end(), '\n')) + 1;
        return run_input(cards);
      },
      [] {
        units_reset();
        card_reader_reset();
        hla_state_reset();
      });
  if (!ok) std::abort();
  return 0;
}
