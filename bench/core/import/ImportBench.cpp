// Log import at scale: generated KiwiSDR and tab layout (2) logs of 250,000 to
// 2,000,000 lines (60% messages, 30% soundings, 10% lone TOs, a few hundred
// stations, some repeats within 30 s), the same with messages between any two
// stations, format recognition and the whole per-file step of Add Data on them, and the
// duplicate test as a plain walk beside the index on 20,000 lines.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../tests/core/import/LiteralWalk.h"
#include "core/import/LogImporter.h"
#include "core/shell/Timestamp.h"

using namespace skein;

namespace {

struct Line {
  double f;
  std::string mode;
  Timestamp t;
  std::string to;
  std::string from;
};

// Decoded lines as a receiver would log them: 300 stations in 30 networks of ten, each
// network on three of fifteen frequencies; nine messages in ten stay within the
// sender's network. Time moves on 0 to 2 s per line, and one line in twenty repeats a
// recent one a few seconds later. With `anyPair`, every pair of stations on every
// frequency is equally likely instead: hundreds of thousands of distinct message keys,
// the worst case for the index's memory traffic.
std::vector<Line> GenerateLines(size_t count, uint64_t seed, bool anyPair = false) {
  constexpr size_t kStations = 300;
  constexpr size_t kNetworkSize = 10;
  std::mt19937_64 rng(seed);
  std::vector<std::string> stations;
  for (size_t i = 0; i < kStations; ++i) stations.push_back("STN" + std::to_string(1000 + i * 7));
  const std::vector<double> frequencies = {3150.5, 4471.0, 5710.0, 6903.0, 7850.0, 8064.0, 9106.0, 10287.5,
                                           11105.0, 12140.0, 13907.0, 14109.0, 15895.0, 17487.0, 18120.0};
  std::uniform_int_distribution<size_t> station(0, kStations - 1);
  std::uniform_int_distribution<size_t> anyFrequency(0, frequencies.size() - 1);
  std::uniform_int_distribution<size_t> member(0, kNetworkSize - 1);
  std::uniform_int_distribution<size_t> channel(0, 2);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> step(0, 2);
  std::uniform_int_distribution<int> later(1, 20);
  auto frequencyOf = [&](size_t s) {
    if (anyPair) return frequencies[anyFrequency(rng)];
    const size_t network = s / kNetworkSize;
    return frequencies[(network * 3 + channel(rng)) % frequencies.size()];
  };
  auto partnerOf = [&](size_t s) {
    if (anyPair || percent(rng) < 10) return station(rng);
    return s / kNetworkSize * kNetworkSize + member(rng);
  };
  std::vector<Line> lines;
  lines.reserve(count);
  Timestamp t = StringToTimestamp("2024-03-01 00:00:00");
  while (lines.size() < count) {
    t += step(rng);
    if (lines.size() > 50 && percent(rng) < 5) {
      Line again = lines[lines.size() - 1 - static_cast<size_t>(later(rng))];
      again.t += later(rng);
      lines.push_back(again);
      continue;
    }
    const int kind = percent(rng);
    const size_t sender = station(rng);
    Line line{frequencyOf(sender), "ALE", t, "", ""};
    if (kind < 60) {
      line.from = stations[sender];
      line.to = stations[partnerOf(sender)];
    } else if (kind < 90) {
      line.from = stations[sender];
    } else {
      line.to = stations[sender];
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string FrequencyText(double f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", f);
  return buf;
}

void WriteKiwi(std::ofstream& out, const Line& l) {
  const std::string time = StringFromTimestamp(l.t);
  out << '[' << time << ' ' << FrequencyText(l.f) << ']';
  if (!l.from.empty()) out << " [From: " << l.from << ']';
  if (!l.to.empty()) out << " [To: " << l.to << ']';
  out << '\n';
}

void WriteTab2(std::ofstream& out, const Line& l) {
  const std::string time = StringFromTimestamp(l.t);
  out << "3\t" << FrequencyText(l.f) << ' ' << l.mode << '\t' << time.substr(0, 10) << '\t' << time.substr(11)
      << "\t27";
  if (!l.to.empty()) out << "\tTO " << l.to;
  if (!l.from.empty()) out << "\tTIS " << l.from;
  out << '\n';
}

class LogFiles {
 public:
  ~LogFiles() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  // The generated log, written once per format and size.
  const std::string& Get(bool kiwi, size_t count, bool anyPair) {
    const std::string key = (kiwi ? "kiwi-" : "tab2-") + std::string(anyPair ? "any-" : "") + std::to_string(count);
    auto it = files_.find(key);
    if (it != files_.end()) return it->second;
    if (dir_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "skeinmap-bench-XXXXXX").string();
      if (mkdtemp(pattern.data())) dir_ = pattern;
    }
    const std::string path = (dir_ / (key + ".txt")).string();
    std::ofstream out(path, std::ios::binary);
    for (const Line& l : GenerateLines(count, count, anyPair)) kiwi ? WriteKiwi(out, l) : WriteTab2(out, l);
    return files_.emplace(key, path).first->second;
  }

 private:
  std::filesystem::path dir_;
  std::map<std::string, std::string> files_;
};

LogFiles& Files() {
  static LogFiles files;
  return files;
}

void ImportLog(benchmark::State& state, bool kiwi, bool anyPair = false) {
  const size_t count = static_cast<size_t>(state.range(0));
  const std::string& path = Files().Get(kiwi, count, anyPair);
  size_t records = 0;
  // The first repetition's time, reported beside the aggregates: the first import of a
  // process meets fresh memory, which the later ones find already mapped.
  static std::map<std::string, double> firstMs;
  const std::string name = std::to_string(kiwi) + std::to_string(anyPair) + std::to_string(count);
  for (auto _ : state) {
    state.PauseTiming();
    auto data = MakeNewDataSet();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    LogImporter importer(*data);
    if (kiwi) {
      importer.ImportKiwiSDRDelimiter(path);
    } else {
      importer.ImportTKALETab2Delimiter(path);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    firstMs.try_emplace(name, ms);
    records = data->messages.size() + data->soundings.size() + data->loneTos.size();
    state.PauseTiming();
    data.reset();
    state.ResumeTiming();
  }
  state.counters["records"] = static_cast<double>(records);
  state.counters["firstMs"] = firstMs[name];
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ImportKiwiSDR(benchmark::State& state) { ImportLog(state, true); }
void BM_ImportTab2(benchmark::State& state) { ImportLog(state, false); }
void BM_ImportTab2AnyPair(benchmark::State& state) { ImportLog(state, false, true); }

// The format recognition alone: a tab log has no first-line format, so every line is counted.
void BM_GuessFileFormat(benchmark::State& state) {
  const std::string& path = Files().Get(false, static_cast<size_t>(state.range(0)), false);
  static double firstMs = -1;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(GuessFileFormat(path));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (firstMs < 0) firstMs = ms;
  }
  state.counters["firstMs"] = firstMs;
}

// One file of Add Data as the command reads it: recognition, then reading into an empty project.
void AddLogFiles(benchmark::State& state, bool anyPair) {
  const size_t count = static_cast<size_t>(state.range(0));
  const std::string& path = Files().Get(false, count, anyPair);
  static std::map<bool, double> firstMs;
  size_t records = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto data = MakeNewDataSet();
    ChangesLog log;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    ImportLogFiles(*data, {path}, log);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    firstMs.try_emplace(anyPair, ms);
    records = data->messages.size() + data->soundings.size() + data->loneTos.size();
    state.PauseTiming();
    data.reset();
    state.ResumeTiming();
  }
  state.counters["records"] = static_cast<double>(records);
  state.counters["firstMs"] = firstMs[anyPair];
}
void BM_ImportLogFilesTab2(benchmark::State& state) { AddLogFiles(state, false); }
void BM_ImportLogFilesTab2AnyPair(benchmark::State& state) { AddLogFiles(state, true); }

void BM_AddLiteralWalk(benchmark::State& state) {
  const std::vector<Line> lines = GenerateLines(static_cast<size_t>(state.range(0)), 42);
  for (auto _ : state) {
    auto data = MakeNewDataSet();
    for (const Line& l : lines) test::LiteralAddIfNecessary(*data, l.f, l.mode, l.t, l.to, l.from);
    benchmark::DoNotOptimize(data->messages.size());
  }
}

void BM_AddIndexed(benchmark::State& state) {
  const std::vector<Line> lines = GenerateLines(static_cast<size_t>(state.range(0)), 42);
  for (auto _ : state) {
    auto data = MakeNewDataSet();
    RecordAdder adder(*data);
    for (const Line& l : lines) adder.AddIfNecessary(l.f, l.mode, l.t, l.to, l.from);
    benchmark::DoNotOptimize(data->messages.size());
  }
}

// A later log added first: every time stamp arrives below the ones already stored.
void BM_AddIndexedNewestFirst(benchmark::State& state) {
  std::vector<Line> lines = GenerateLines(static_cast<size_t>(state.range(0)), 42);
  std::reverse(lines.begin(), lines.end());
  for (auto _ : state) {
    auto data = MakeNewDataSet();
    RecordAdder adder(*data);
    for (const Line& l : lines) adder.AddIfNecessary(l.f, l.mode, l.t, l.to, l.from);
    benchmark::DoNotOptimize(data->messages.size());
  }
}

}  // namespace

BENCHMARK(BM_ImportKiwiSDR)->Arg(250000)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ImportTab2)->Arg(250000)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ImportTab2AnyPair)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GuessFileFormat)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ImportLogFilesTab2)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ImportLogFilesTab2AnyPair)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AddLiteralWalk)->Arg(20000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AddIndexed)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AddIndexedNewestFirst)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
