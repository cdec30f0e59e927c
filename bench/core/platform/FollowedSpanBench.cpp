// Dragged text followed through the reports of a text area's edits while its drop waits, in an
// area at its bound of 2,000,000 characters: a key typed far from it, a paragraph-wide report
// of an input method's commit beside it, and other text moved across it with the mouse, which
// the area reports as one change over all it crossed, the dragged text standing at every other
// place of it.

#include <benchmark/benchmark.h>

#include <string>

#include "core/platform/FollowedSpan.h"

using namespace skein;

namespace {

constexpr size_t kArea = 2'000'000;

std::u16string Area() {
  std::u16string text;
  text.reserve(kArea);
  while (text.size() < kArea) text += u"KL";
  return text;
}

// A key typed at the far end, then at the near end, each time: the copy's gap travels the area.
void BM_KeysTypedAtEitherEnd(benchmark::State& state) {
  const std::u16string text = Area();
  for (auto _ : state) {
    state.PauseTiming();
    FollowedSpan span(text, kArea / 2, kArea / 2 + 2);
    state.ResumeTiming();
    for (int k = 0; k < 100; ++k) span.Edit(k % 2 ? 0 : span.Size(), 0, u"X");
    benchmark::DoNotOptimize(span.Start());
  }
}
BENCHMARK(BM_KeysTypedAtEitherEnd)->Unit(benchmark::kMillisecond);

// An input method's commit after the dragged text, reported over its 1,000-character line.
void BM_AParagraphWideReportBesideIt(benchmark::State& state) {
  std::u16string text = Area();
  for (size_t i = 1000; i < kArea; i += 1000) text[i] = u'\u2029';
  const size_t line = kArea / 2 - kArea / 2 % 1000 + 1;
  std::u16string now = text.substr(line, 999) + u"X";
  for (auto _ : state) {
    state.PauseTiming();
    FollowedSpan span(text, line + 10, line + 12);
    state.ResumeTiming();
    span.Edit(line, 999, now);
    benchmark::DoNotOptimize(span.Whole());
  }
}
BENCHMARK(BM_AParagraphWideReportBesideIt)->Unit(benchmark::kMillisecond);

// Other text moved across the dragged text over the whole area, nothing the same at either end.
void BM_AMoveAcrossItOverTheWholeArea(benchmark::State& state) {
  const std::u16string text = Area();
  const std::u16string now = u"L" + text.substr(0, text.size() - 1);
  for (auto _ : state) {
    state.PauseTiming();
    FollowedSpan span(text, kArea / 2, kArea / 2 + 2);
    state.ResumeTiming();
    span.Edit(0, text.size(), now);
    benchmark::DoNotOptimize(span.Start());
  }
}
BENCHMARK(BM_AMoveAcrossItOverTheWholeArea)->Unit(benchmark::kMillisecond);

}  // namespace
