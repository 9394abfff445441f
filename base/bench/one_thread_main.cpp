// Entry point of the benchmark programs of the analysis modules. Every case runs on one
// thread: OpenBLAS and libgomp read their thread counts when they are loaded,
// before main, so main sets OPENBLAS_NUM_THREADS and OMP_NUM_THREADS to 1 and
// executes itself again when either was different.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kThreadVariables[] = {"OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS"};

// Sets the thread variables to 1; true when the process must start again for
// the libraries already loaded to see them.
bool force_one_thread() {
  bool changed = false;
  for (const char* name : kThreadVariables) {
    const char* value = std::getenv(name);
    if (value == nullptr || std::strcmp(value, "1") != 0) {
      setenv(name, "1", 1);
      changed = true;
    }
  }
  return changed;
}

}  // namespace

int main(int argc, char** argv) {
  if (force_one_thread()) {
    execv("/proc/self/exe", argv);
    std::fprintf(stderr, "cannot restart the benchmark with one thread: %s\n",
                 std::strerror(errno));
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const char* name : kThreadVariables) benchmark::AddCustomContext(name, std::getenv(name));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
