// The record tables at the size users load: deleting 10,000 selected messages of
// 1,000,000, sorting the 1,000,000-row message table by frequency, an in-place edit that
// a sort moved away from its row, and a bulk rename of 10,000 soundings of 100,000 in
// which most fold into each other. Each repetition
// starts from freshly filled tables (the filling is not timed); the first repetition is
// the first run of a fresh process.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "core/editing/ChangeManyCallsigns.h"
#include "core/lists/RecordLists.h"
#include "core/model/FrequencyTexts.h"
#include "core/platform/Text.h"
#include "core/shell/AppState.h"
#include "core/state/WindowState.h"
#include "core/window/ControlHandlers.h"
#include "core/window/ControlOpen.h"

using namespace skein;

namespace {

// Ten thousand of the 1,000,000 messages are chosen for deletion. The same ten thousand are chosen
// from the 100,000 soundings for renaming. It is int64_t because it multiplies row indices in
// SelectSpread.
constexpr size_t kMessages = 1000000;
constexpr size_t kSoundings = 100000;
constexpr int64_t kChosen = 10000;

std::vector<double> Frequencies() {
  std::vector<double> frequencies;
  for (int i = 0; i < 300; ++i) frequencies.push_back(2000.0 + i * 93.5 + (i % 7 == 0 ? 0.04 : 0.0));
  return frequencies;
}

// A window bound as the real one, its message table filled as the analysis run fills it.
std::unique_ptr<WindowState> MessageWindow(AppState& app) {
  // The handlers are bound exactly as in the application, so the contextual menu action and the
  // table sort below go through the same code paths a user would trigger.
  auto window = std::make_unique<WindowState>(app);
  BindControlHandlers(*window);
  window->theDataSet = MakeNewDataSet();
  // The fixed seed makes every repetition fill identical tables, so the five repetitions are
  // comparable samples.
  std::mt19937_64 random(20240506);
  const auto frequencies = Frequencies();
  // USB appears twice, so about two thirds of the messages are USB.
  const char* modes[] = {"USB", "LSB", "USB"};
  auto& messages = window->theDataSet->messages;
  messages.reserve(kMessages);
  ListBox& table = window->ListboxInput;
  // The table and the record vector are both reserved up front, so filling a million rows does not
  // reallocate repeatedly.
  table.Reserve(static_cast<int64_t>(kMessages));
  for (size_t i = 0; i < kMessages; ++i) {
    auto m = std::make_shared<MessageClass>();
    // The to and from callsigns are drawn independently from K0 to K19999.
    m->toCallsign = "K" + std::to_string(random() % 20000);
    m->fromCallsign = "K" + std::to_string(random() % 20000);
    m->frequency = frequencies[random() % frequencies.size()];
    m->mode = modes[random() % 3];
    // Each message gets a distinct timestamp that rises with its index.
    m->timestamp = 3.8e9 + static_cast<double>(i);
    // Each row is tagged with the same shared message it shows, so row 0 and messages[0] are one
    // object. The edit check below relies on this.
    table.AddRow({FrequencyCellText(m->frequency, m->mode), "2024-01-01 00:00:00", m->toCallsign, m->fromCallsign,
                  "Network 1"},
                 m);
    // The message is moved only after AddRow has taken its copy of the pointer.
    messages.push_back(std::move(m));
  }
  return window;
}

// Each sounding's frequency and mode come from 300 frequencies and 2 modes, so 600 pairs in all.
// Once renamed to one callsign, the 10,000 chosen soundings can occupy at most those 600 pairs.
std::unique_ptr<WindowState> SoundingWindow(AppState& app) {
  auto window = std::make_unique<WindowState>(app);
  BindControlHandlers(*window);
  window->theDataSet = MakeNewDataSet();
  std::mt19937_64 random(7);
  const auto frequencies = Frequencies();
  ListBox& table = window->ListboxSoundings;
  for (size_t i = 0; i < kSoundings; ++i) {
    auto s = std::make_shared<SoundingClass>();
    s->fromCallsign = "K" + std::to_string(random() % 20000);
    s->frequency = frequencies[random() % frequencies.size()];
    s->mode = random() % 2 ? "USB" : "LSB";
    // Five timestamps are drawn within 1,000,000 seconds of 3.8e9. The count of 5 matches both the
    // number of stamps and the "5" in the row's third cell.
    for (int k = 0; k < 5; ++k) s->timestamps.push_back(3.8e9 + static_cast<double>(random() % 1000000));
    s->count = 5;
    table.AddRow({FrequencyCellText(s->frequency, s->mode), s->fromCallsign, "5", ""}, s);
    window->theDataSet->soundings.push_back(std::move(s));
  }
  return window;
}

// Every hundredth row.
void SelectSpread(ListBox& table) {
  // The step is RowCount() / kChosen by integer division. That is 100 for the 1,000,000 messages
  // (the last chosen row is 999,900) and 10 for the 100,000 soundings.
  for (int64_t k = 0; k < kChosen; ++k) table.SetSelected(k * (table.RowCount() / kChosen), true);
}

// Only the delete action is timed. Filling, selecting, the count check and destroying the window
// all run with timing paused.
void BM_DeleteSelectedMessages(benchmark::State& state) {
  AppState app;
  for (auto _ : state) {
    state.PauseTiming();
    auto window = MessageWindow(app);
    SelectSpread(window->ListboxInput);
    state.ResumeTiming();
    ListboxInput_ContextualMenuAction(*window, {1, "Delete message", 0}, {});
    state.PauseTiming();
    // The check confirms that exactly kChosen messages left the record vector.
    if (window->theDataSet->messages.size() != kMessages - kChosen) state.SkipWithError("wrong count");
    window.reset();
    state.ResumeTiming();
  }
}
// With one iteration per repetition, each of the five samples is one delete on freshly filled
// tables.
BENCHMARK(BM_DeleteSelectedMessages)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_SortMessagesByFrequency(benchmark::State& state) {
  AppState app;
  for (auto _ : state) {
    state.PauseTiming();
    auto window = MessageWindow(app);
    state.ResumeTiming();
    // Column 0 holds the frequency cell text written by FrequencyCellText.
    window->ListboxInput.SetSortedColumn(0, true);
    window->ListboxInput.Sort();
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SortMessagesByFrequency)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The edit finds its message's new row by one search of the sorted table.
void BM_EditAfterSortMovedTheRow(benchmark::State& state) {
  AppState app;
  for (auto _ : state) {
    state.PauseTiming();
    auto window = MessageWindow(app);
    // The open handlers run untimed, as when the window opens, before the edit is captured.
    RunControlOpenHandlers(*window);
    ListBox& table = window->ListboxInput;
    // The edit is captured on row 0, column 2 (the to callsign) before the sort. Sorting the other
    // way then moves that message's row, so ApplyEdit has to locate it again.
    const auto edit = table.CaptureEdit(0, 2, "NEW");
    table.SetSortedColumn(0, false);
    table.Sort();
    state.ResumeTiming();
    table.ApplyEdit(edit);
    state.PauseTiming();
    // Because the row and the record share one object, messages[0] shows whether the edit reached
    // the record.
    if (window->theDataSet->messages[0]->toCallsign != "NEW") state.SkipWithError("edit lost");
    window.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EditAfterSortMovedTheRow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_BulkRenameSoundings(benchmark::State& state) {
  AppState app;
  for (auto _ : state) {
    state.PauseTiming();
    auto window = SoundingWindow(app);
    SelectSpread(window->ListboxSoundings);
    // The rename request is collected before timing resumes, so only DoRename is measured.
    const RenameRequest request = CollectSelectedRows(window->ListboxSoundings, RenameKind::Soundings);
    state.ResumeTiming();
    DoRename(*window, request, "NEW");
    state.PauseTiming();
    // Records how many rows remain after the rename, which shows how far the renamed soundings
    // folded together.
    state.counters["rows_left"] = static_cast<double>(window->ListboxSoundings.RowCount());
    window.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BulkRenameSoundings)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
