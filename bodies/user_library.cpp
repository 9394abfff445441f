/*
 * Keeps a process-wide table of loaded libraries and lets callers load, look up, call, compare and
 * release them through integer slots. The d_module functions do the work on the table with dlopen,
 * dlsym and dlclose; the DMOD functions check and trim the texts first and keep the reason of a
 * failure in the same table. A routine can be called only after its slot was loaded and a lookup
 * in it succeeded. The table has no lock, so calls from several threads need one outside.
 */
#include "bodies/user_library.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "base/install_params.h"
#include "base/units.h"

namespace tendra {

namespace {

// One loaded library. `reserved` keeps the record's first word as the
// handle records of the libraries' own platform have it; it is never read.
struct DmodHandle {
  std::int32_t reserved = 0;
  void* module = nullptr;
  void* routine = nullptr;
  std::string path;  // absolute, for the print file
};

// Slot k (from 1) refers to records[k - 1]. Released records stay empty and
// their numbers are never given again, so a slot kept past its release finds
// no record instead of another library's.
struct HandleTable {
  // Owned through pointers, so a record keeps its address when the vector grows.
  std::vector<std::unique_ptr<DmodHandle>> records;
  std::string open_message;
};

HandleTable& handles() {
  static HandleTable t;
  return t;
}

DmodHandle* record(std::int32_t slot) {
  HandleTable& t = handles();
  // Slot 0, a number never given and the number of a released record all end in a null pointer,
  // the last because its entry is empty. Callers test for this one case.
  if (slot < 1 || static_cast<std::size_t>(slot) > t.records.size()) return nullptr;
  return t.records[static_cast<std::size_t>(slot - 1)].get();
}

std::string loader_text() {
  // dlerror clears its text when read, so a second call for the same failure would give nothing.
  const char* e = ::dlerror();
  return e != nullptr ? std::string(e) : std::string();
}

// Calls `routine` with the N addresses of `args`, each as one argument.
template <std::size_t... I>
void call_routine(void* routine, std::span<void* const, sizeof...(I)> args,
                  std::index_sequence<I...>) {
  using Routine = void (*)(decltype((void)I, static_cast<void*>(nullptr))...);
  // The address comes from dlsym as a data pointer; going through an integer turns it into a
  // function pointer with one void* parameter per element of args.
  const auto fn = reinterpret_cast<Routine>(reinterpret_cast<std::uintptr_t>(routine));
  fn(args[I]...);
}

template <std::size_t N>
void d_module_call(std::int32_t slot, int& status, std::span<void* const, N> args) {
  const DmodHandle* h = record(slot);
  if (h == nullptr) {
    status = -1;
    return;
  }
  // A record has no routine until a lookup succeeds, so a slot that was merely loaded gets here.
  if (h->routine == nullptr) {
    status = -2;
    return;
  }
  call_routine(h->routine, args, std::make_index_sequence<N>());
  status = 0;
}

// TEXT left-adjusted, up to a NUL, without trailing blanks.
std::string_view adjusted(std::string_view text) {
  // When there is no NUL, find gives npos and substr keeps the whole text. "  lib/a.so  " becomes
  // "lib/a.so".
  text = text.substr(0, text.find('\0'));
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

void d_module_load(std::int32_t& SLOT, const char* PATH) {
  SLOT = 0;
  ::dlerror();
  // RTLD_NOW resolves the library's undefined functions at once, so a missing one fails the load
  // here and not a call in the middle of a run.
  void* module = ::dlopen(PATH, RTLD_NOW);
  if (module == nullptr) return;
  HandleTable& t = handles();
  auto h = std::make_unique<DmodHandle>();
  h->module = module;
  char resolved[PATH_MAX];
  // The absolute path is worked out at load time; if realpath fails, the path is kept as given.
  h->path = ::realpath(PATH, resolved) != nullptr ? resolved : PATH;
  t.records.push_back(std::move(h));
  // The new record is the last one, so the size of the table is its number from 1.
  SLOT = static_cast<std::int32_t>(t.records.size());
}

int d_module_lookup(std::int32_t SLOT, const char* NAME) {
  DmodHandle* h = record(SLOT);
  if (h == nullptr) return -1;
  ::dlerror();
  void* routine = ::dlsym(h->module, NAME);
  if (routine == nullptr) return -2;
  // Stored only when found: a failed lookup leaves an earlier routine address of the record in
  // place.
  h->routine = routine;
  return 0;
}

void d_module_open(std::int32_t& SLOT, const char* PATH, const char* NAME, int& STATUS) {
  d_module_load(SLOT, PATH);
  // After a failed lookup the slot still holds the loaded library, and the caller has to release
  // it.
  STATUS = SLOT == 0 ? -1 : d_module_lookup(SLOT, NAME);
}

int d_module_release(std::int32_t* SLOT) {
  if (SLOT == nullptr) return 0;
  DmodHandle* h = record(*SLOT);
  if (h == nullptr) return 0;
  const int result = ::dlclose(h->module);
  // The entry is emptied and not erased, which keeps the numbers of all other slots valid. It
  // happens whatever dlclose returned.
  handles().records[static_cast<std::size_t>(*SLOT - 1)].reset();
  *SLOT = 0;
  return result;
}

// Opening one library twice gives two records but the same dlopen handle, which is why comparing
// the handle and the routine address recognises slots that share a routine.
void d_module_equals(int& RESULT, const std::int32_t* SLOT1, const std::int32_t* SLOT2) {
  RESULT = 0;
  if (SLOT1 == nullptr && SLOT2 == nullptr) {
    unit_write(INSPAR(19), "d_module_equals - NULL 1");
    return;
  }
  if (SLOT1 == nullptr || SLOT2 == nullptr) return;
  if (*SLOT1 == 0 && *SLOT2 == 0) {
    unit_write(INSPAR(19), "d_module_equals - NULL 2");
    return;
  }
  const DmodHandle* a = record(*SLOT1);
  const DmodHandle* b = record(*SLOT2);
  if (a == nullptr || b == nullptr) return;
  RESULT = a->module == b->module && a->routine == b->routine ? 1 : 0;
}

// The fixed length of the span selects the template instance, so the number of arguments is
// settled at compile time in each of these four.
void d_module_call17(std::int32_t SLOT, int& STATUS, std::span<void* const, 17> ARGS) {
  d_module_call(SLOT, STATUS, ARGS);
}
void d_module_call19(std::int32_t SLOT, int& STATUS, std::span<void* const, 19> ARGS) {
  d_module_call(SLOT, STATUS, ARGS);
}
void d_module_call25(std::int32_t SLOT, int& STATUS, std::span<void* const, 25> ARGS) {
  d_module_call(SLOT, STATUS, ARGS);
}
void d_module_call30(std::int32_t SLOT, int& STATUS, std::span<void* const, 30> ARGS) {
  d_module_call(SLOT, STATUS, ARGS);
}

void DMOD_OPEN(std::int32_t& SLOT, int& STATUS, std::string_view PATH, std::string_view NAME) {
  std::string& why = handles().open_message;
  why.clear();
  SLOT = 0;
  // Set beforehand for the refusals below, which return without touching the loader.
  STATUS = -1;
  const std::string_view path = adjusted(PATH);
  if (path.empty()) {
    why = "LIBRARY NAME IS BLANK: GIVE THE PATH OF THE LIBRARY";
    return;
  }
  // Cutting the path could load another library than the one named.
  if (path.size() > 120) {
    why =
        "LIBRARY PATH HAS " + std::to_string(path.size()) + " CHARACTERS, AT MOST 120 ARE ALLOWED";
    return;
  }
  // Without "/" the loader would search its own directories.
  if (path.find('/') == std::string_view::npos) {
    why = "LIBRARY NAME WITHOUT \"/\": GIVE THE PATH OF THE LIBRARY, NOT " + std::string(path);
    return;
  }
  // The name is trimmed before it is cut, so leading blanks do not use up the 60 characters.
  const std::string name(adjusted(NAME).substr(0, 60));
  d_module_open(SLOT, std::string(path).c_str(), name.c_str(), STATUS);
  if (STATUS == 0) return;
  // Read straight after the failed open, while the loader's text still belongs to that call. The
  // fallback lines serve when the loader gave no text.
  const std::string text = loader_text();
  why = !text.empty()  ? text
        : STATUS == -1 ? "NOT LOADED: " + std::string(path)
                       : "NOT FOUND: " + name;
}

// The reference is to the one shared text, which the next DMOD_OPEN clears; use or copy it before
// then.
const std::string& dmod_open_message() {
  return handles().open_message;
}

std::string dmod_library_path(std::int32_t SLOT) {
  const DmodHandle* h = record(SLOT);
  return h != nullptr ? h->path : std::string();
}

void DMOD_RELEASE(std::int32_t& SLOT, int& STATUS) {
  // The result of dlclose is dropped, so the status is 0 also for a slot that holds nothing.
  d_module_release(&SLOT);
  STATUS = 0;
}

// Both addresses passed on are those of the parameters, so they are never null; two empty slots
// still print the second message and compare as different.
bool DMOD_EQUALS(std::int32_t SLOT1, std::int32_t SLOT2) {
  int result = 0;
  d_module_equals(result, &SLOT1, &SLOT2);
  return result == 1;
}

void DMOD_CALL_DPEXFO(std::int32_t SLOT, int& STATUS, std::span<void* const, 19> ARGS) {
  d_module_call19(SLOT, STATUS, ARGS);
}
void DMOD_CALL_GFEXFO(std::int32_t SLOT, int& STATUS, std::span<void* const, 25> ARGS) {
  d_module_call25(SLOT, STATUS, ARGS);
}
void DMOD_CALL_CPEXFO(std::int32_t SLOT, int& STATUS, std::span<void* const, 30> ARGS) {
  d_module_call30(SLOT, STATUS, ARGS);
}
void DMOD_CALL_HCOMP(std::int32_t SLOT, int& STATUS, std::span<void* const, 19> ARGS) {
  d_module_call19(SLOT, STATUS, ARGS);
}
void DMOD_CALL_DPREF(std::int32_t SLOT, int& STATUS, std::span<void* const, 17> ARGS) {
  d_module_call17(SLOT, STATUS, ARGS);
}

}  // namespace tendra
