#pragma once

#include <benchmark/benchmark.h>

// The rows a benchmark drew and its time per row, beside its time per frame.
inline void reportRows(benchmark::State& bench, int rows) {
  bench.counters["rows"] = rows;
  bench.counters["per_row"] = benchmark::Counter(
      rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
