// A smoke run (CW_BENCH_SMOKE set, as the test suite does it) only checks that a benchmark
// still runs: benchmarks with a fixed long workload shrink it.
#pragma once

#include <cstdlib>

inline bool isBenchSmokeRun() { return std::getenv("CW_BENCH_SMOKE") != nullptr; }
