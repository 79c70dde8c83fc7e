// The one entry point of hitch_bench; each bench file only registers its benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
