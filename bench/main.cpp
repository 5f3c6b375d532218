// The one entry point of everdeck_bench; each bench/*.cpp registers its own
// benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
