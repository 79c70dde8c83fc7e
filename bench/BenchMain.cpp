#include <benchmark/benchmark.h>

// The one entry point of the benchmark binary; benchmark files only register benchmarks.
BENCHMARK_MAIN();
