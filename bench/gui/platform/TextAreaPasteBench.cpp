// A paste into a text area of the real "Callsigns And Frequencies To Display" window,
// offscreen, by Ctrl+V: the paste itself (the benchmark's time); then as counters in
// seconds, the events that follow with the area's layout and paint (events) and one key
// typed after it (key). A realistic list of 50,000 callsigns, one a line or all on one
// line as the window's label asks; and the two pastes that held the window for minutes,
// now cut or refused. Each case runs five times, each on a new window: the first of a
// fresh process counts.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <chrono>
#include <memory>

#include "gui/window/WindowCallsFreqsToShow.h"

using namespace skein;

namespace {

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

QString Callsigns(int count, QChar separator) {
  QString text;
  for (int i = 0; i < count; ++i) text += QString("K%1").arg(100000 + i % 900000) + separator;
  return text;
}

void Paste(benchmark::State& state, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  for (auto _ : state) {
    state.PauseTiming();
    const std::unique_ptr<WindowCallsFreqsToShow> dialog(WindowCallsFreqsToShow::Open(nullptr));
    QPlainTextEdit& area = *dialog->TextArea1();
    area.setFocus();
    QApplication::processEvents();
    state.ResumeTiming();
    QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier);
    state.PauseTiming();
    auto start = std::chrono::steady_clock::now();
    QApplication::processEvents();
    area.repaint();
    state.counters["events"] = Since(start);
    start = std::chrono::steady_clock::now();
    QTest::keyClicks(&area, "Z");
    QApplication::processEvents();
    state.counters["key"] = Since(start);
    state.counters["areaUnits"] = static_cast<double>(area.document()->characterCount() - 1);
    state.ResumeTiming();
  }
}

void BM_ListOf50000Lines(benchmark::State& state) { Paste(state, Callsigns(50'000, '\n')); }
void BM_ListOf50000OnOneLine(benchmark::State& state) { Paste(state, Callsigns(50'000, ' ')); }
void BM_ShortLinesOf16MB(benchmark::State& state) { Paste(state, Callsigns(2'000'000, '\n')); }
void BM_OneLineOf1MBWithNoBlank(benchmark::State& state) { Paste(state, QString(1 << 20, 'X')); }

}  // namespace

BENCHMARK(BM_ListOf50000Lines)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ListOf50000OnOneLine)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ShortLinesOf16MB)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_OneLineOf1MBWithNoBlank)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
