/* A user routine library for the tests: every routine records the
 * addresses it was called with, which the test reads back through
 * recorded_call from the same loaded module. */
#include <string.h>

/* Each routine except hlainit_ gathers its address arguments into a local array and passes it to
   record with its own name and count. record overwrites the shared statics below, and
   recorded_call copies them out. Only the latest call is held, so a test reads it back before
   making the next one. Addresses are kept, not the values behind them. */
static const char* last_routine = "";
/* Thirty is the count of cpexfo_, the longest list here. record does not check n, so a routine
   with more arguments needs a larger array. */
static void* last_args[30];
static int last_count = 0;
static int calls = 0;

/* The name is kept as a pointer, so it must outlive the call. The literals passed here do so while
   the module stays loaded. */
static void record(const char* name, int n, void** a) {
  last_routine = name;
  last_count = n;
  /* Slots from n on keep older addresses: dpref_ after cpexfo_ replaces 17 and leaves 13, which
     last_count hides. */
  memcpy(last_args, a, (size_t)n * sizeof a[0]);
  ++calls;
}

/* The routine last called, its address count and the addresses; the
 * result is the number of calls so far. */
int recorded_call(const char** routine, int* count, void** args) {
  *routine = last_routine;
  *count = last_count;
  /* The caller's array needs room for last_count addresses, at most 30. */
  memcpy(args, last_args, (size_t)last_count * sizeof args[0]);
  return calls;
}

void hlainit_(void) {}

void dpexfo_(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8,
             void* a9, void* a10, void* a11, void* a12, void* a13, void* a14, void* a15, void* a16,
             void* a17, void* a18, void* a19) {
  void* a[] = {a1,  a2,  a3,  a4,  a5,  a6,  a7,  a8,  a9, a10,
               a11, a12, a13, a14, a15, a16, a17, a18, a19};
  record("dpexfo_", 19, a);
}

void gfexfo_(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8,
             void* a9, void* a10, void* a11, void* a12, void* a13, void* a14, void* a15, void* a16,
             void* a17, void* a18, void* a19, void* a20, void* a21, void* a22, void* a23, void* a24,
             void* a25) {
  void* a[] = {a1,  a2,  a3,  a4,  a5,  a6,  a7,  a8,  a9,  a10, a11, a12, a13,
               a14, a15, a16, a17, a18, a19, a20, a21, a22, a23, a24, a25};
  record("gfexfo_", 25, a);
}

void cpexfo_(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8,
             void* a9, void* a10, void* a11, void* a12, void* a13, void* a14, void* a15, void* a16,
             void* a17, void* a18, void* a19, void* a20, void* a21, void* a22, void* a23, void* a24,
             void* a25, void* a26, void* a27, void* a28, void* a29, void* a30) {
  void* a[] = {a1,  a2,  a3,  a4,  a5,  a6,  a7,  a8,  a9,  a10, a11, a12, a13, a14, a15,
               a16, a17, a18, a19, a20, a21, a22, a23, a24, a25, a26, a27, a28, a29, a30};
  record("cpexfo_", 30, a);
}

void hcomp_(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8,
            void* a9, void* a10, void* a11, void* a12, void* a13, void* a14, void* a15, void* a16,
            void* a17, void* a18, void* a19) {
  void* a[] = {a1,  a2,  a3,  a4,  a5,  a6,  a7,  a8,  a9, a10,
               a11, a12, a13, a14, a15, a16, a17, a18, a19};
  record("hcomp_", 19, a);
}

void dpref_(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8,
            void* a9, void* a10, void* a11, void* a12, void* a13, void* a14, void* a15, void* a16,
            void* a17) {
  void* a[] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17};
  record("dpref_", 17, a);
}
