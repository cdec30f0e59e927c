// DisplayText runs for every painted cell: a plain cell, one with other characters, one
// with controls to mark, and a damaged megabyte line.

#include <benchmark/benchmark.h>

#include <string>

#include "gui/platform/DisplayText.h"

using namespace skein;

namespace {

void Shown(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(DisplayText(text));
}

void BM_PlainCell(benchmark::State& state) { Shown(state, "14100.5 USB"); }
BENCHMARK(BM_PlainCell);

void BM_AccentedCell(benchmark::State& state) { Shown(state, "K1\xC3\x89" "\xE2\x80\xA6" "ABC"); }
BENCHMARK(BM_AccentedCell);

void BM_CellWithControls(benchmark::State& state) { Shown(state, "K1\xE2\x80\xAE" "ABC\nDEF"); }
BENCHMARK(BM_CellWithControls);

void BM_MegabyteLine(benchmark::State& state) { Shown(state, std::string(1 << 20, 'X')); }
BENCHMARK(BM_MegabyteLine);

}  // namespace
