// Save and load of a large project: 1,000,000 messages, 20,000 soundings of 10 time
// stamps, 2,000 networks of 10 members.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/model/ProjectFile.h"
#include "core/platform/Files.h"

using namespace skein;

namespace {

// For example, Callsign(42) is "CS42".
std::string Callsign(int i) { return "CS" + std::to_string(i); }

std::shared_ptr<DataSetClass> LargeProject() {
  constexpr int kCallsigns = 20000;
  auto p = MakeNewDataSet();
  p->callsignsInDataSet.reserve(kCallsigns);
  for (int i = 0; i < kCallsigns; ++i) p->callsignsInDataSet.push_back(Callsign(i));

  p->messages.reserve(1000000);
  for (int i = 0; i < 1000000; ++i) {
    auto m = std::make_shared<MessageClass>();
    m->timestamp = 3.8e9 + i;
    // The to callsign cycles through all 20,000. The from callsign is (7i + 1) mod 20000, so i = 3
    // gives to CS3 and from CS22.
    m->toCallsign = Callsign(i % kCallsigns);
    m->fromCallsign = Callsign((i * 7 + 1) % kCallsigns);
    // There are 500 frequencies, from 3000.0 to 8239.5 in steps of 10.5, and the mode alternates
    // with i.
    m->frequency = 3000.0 + (i % 500) * 10.5;
    m->mode = i % 2 ? "USB" : "LSB";
    p->messages.push_back(std::move(m));
  }
  for (int i = 0; i < 20000; ++i) {
    auto s = std::make_shared<SoundingClass>();
    s->frequency = 5000.0 + i % 300;
    s->fromCallsign = Callsign(i);
    s->mode = "USB";
    // Sounding i gets the ten consecutive stamps 3.8e9 + 10i to 3.8e9 + 10i + 9. The count of 10
    // matches them.
    for (int k = 0; k < 10; ++k) s->timestamps.push_back(3.8e9 + i * 10 + k);
    s->count = 10;
    p->soundings.push_back(std::move(s));
  }
  for (int n = 0; n < 2000; ++n) {
    auto network = std::make_shared<NetworkClass>();
    network->number = n;
    network->name = "Network " + std::to_string(n);
    for (int j = 0; j < 10; ++j) {
      // Network n takes CS(10n) to CS(10n + 9), so the 2,000 networks cover all 20,000 callsigns
      // exactly once.
      network->members.push_back(Callsign(n * 10 + j));
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      node->x = 100.0 * j;
      node->y = 50.0 * j;
      // For j ≥ 0, j % 3 is 0 to 2, so highlight takes the values −1, 0 and 1.
      node->highlight = j % 3 - 1;
      network->nodes.push_back(std::move(node));
    }
    network->translateX = -n;
    network->translateY = n;
    p->networks.push_back(std::move(network));
  }
  // This is the highest network number given above.
  p->lastNetworkNumber = 1999;
  p->waterfallEntries = std::make_shared<WaterfallEntriesClass>();
  // Creates the highlight dictionary in place and fills 500 entries with values 0 to 7.
  auto& dict = p->waterfallEntries->highlightDict.emplace();
  for (int i = 0; i < 500; ++i) dict[Callsign(i)] = i % 8;
  return p;
}

const DataSetClass& Project() {
  // The project is built once on the first call, and every later call returns the same object.
  static const auto project = LargeProject();
  return *project;
}

const std::string& ProjectBytes() {
  // The project is serialised once. The bytes feed the read and load benchmarks and give the size
  // used for bytes processed.
  static const std::string bytes = WriteProjectBytes(Project());
  return bytes;
}

std::string TempPath() {
  // Save and load share this fixed file name in the temporary directory, and each removes the file
  // when done.
  return (std::filesystem::temp_directory_path() / "skeinmap-project-bench.prj").string();
}

void BM_WriteProjectBytes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(WriteProjectBytes(Project()));
  // Bytes processed is the iteration count times the size of one serialised project.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ProjectBytes().size()));
}

void BM_SaveProject(benchmark::State& state) {
  // A copy of the shared project is made once, outside the loop, and every save writes from it.
  auto project = std::make_shared<DataSetClass>(Project());
  const std::string path = TempPath();
  for (auto _ : state) SaveProject(*project, path);
  std::filesystem::remove(path);
}

void BM_ReadProjectBytes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadProjectBytes(ProjectBytes(), "Bench.prj"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ProjectBytes().size()));
}

void BM_LoadProject(benchmark::State& state) {
  const std::string path = TempPath();
  // The file is written once, untimed, and each iteration loads that same file.
  WriteFileAtomically(path, ProjectBytes());
  for (auto _ : state) benchmark::DoNotOptimize(LoadProject(path));
  std::filesystem::remove(path);
}

}  // namespace

// These four set no fixed iteration count, so the library chooses it.
BENCHMARK(BM_WriteProjectBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadProjectBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);
