/*
 * Checks that the chains run with ChainOverlap leave exactly what the same steps leave when run
 * one after another; ChainOverlap computes the network view index and entries beside the steps.
 * Each seeded project is built in two windows, taken through a first Add Data and given more
 * records. One window then runs the chain under test and the other its plain-order counterpart,
 * and every list, label, scroll range, menu, network, message, entry and saved byte is compared.
 * Further tests check that the index computed ahead is taken once by its first use, that work on
 * records changed meanwhile is discarded, and that a failing chain leaves no thread or project
 * behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/maintenance/MergeNetworks.h"
#include "core/maintenance/NetworkMenu.h"
#include "core/maintenance/Orphans.h"
#include "core/maintenance/RecomputeChains.h"
#include "core/maintenance/RemoveUnused.h"
#include "core/model/ProjectFile.h"
#include "core/networks/BuildNetworks.h"
#include "core/networks/BuildNetworksByFrequency.h"
#include "core/platform/Random.h"
#include "core/shell/AppServices.h"
#include "core/shell/AppState.h"
#include "core/shell/ScriptedDialogs.h"
#include "core/state/ChainOverlap.h"
#include "core/state/NetworkViewIndex.h"
#include "core/state/WaterfallEntries.h"
#include "core/state/WindowState.h"
#include "core/tables/ClearTables.h"
#include "core/tables/FinalizeTables.h"
#include "core/tables/UpdateTables.h"
#include "core/window/ControlHandlers.h"
#include "core/window/ControlRegistry.h"
#include "core/window/ProjectCommands.h"

namespace skein::test {
namespace {

// A small project made the same way each time from its seed: callsigns and frequencies
// drawn from small pools, so that networks form, join and share frequencies; times with
// ties and some out of order.
struct ProjectCase {
  // Shown in the trace of each failing comparison.
  const char* name;
  // Seeds the random stream of AddRecords, mixed with a salt per batch.
  uint64_t seed;
  // How many records of each kind one batch adds.
  int messages, soundings, loneTos;
  // Pool sizes for callsigns and frequencies; both must be at least 1, since each pick takes a
  // remainder by them.
  int callsigns, frequencies;
};

// The empty case still has pools of one, so pick never divides by zero.
const ProjectCase kCases[] = {
    {"empty", 1, 0, 0, 0, 1, 1},
    {"soundings and lone TOs only", 2, 0, 12, 9, 6, 3},
    {"a few messages", 3, 6, 2, 2, 5, 2},
    {"many messages on few frequencies", 4, 120, 25, 20, 30, 4},
    {"sparse callsigns on many frequencies", 5, 80, 10, 10, 70, 25},
};

void AddRecords(DataSetClass& project, const ProjectCase& c, uint64_t salt) {
  // seed * 1000 + salt gives each batch of a case its own stream, and the same stream on every
  // run, so both windows get identical records.
  std::mt19937_64 random(c.seed * 1000 + salt);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
  auto callsign = [&] { return "C" + std::to_string(pick(c.callsigns)); };
  // Frequencies are 250.5 apart from 5000, so a pool of 4 gives 5000, 5250.5, 5501 and 5751.5.
  auto frequency = [&] { return 5000.0 + 250.5 * pick(c.frequencies); };
  auto mode = [&] { return std::string(pick(3) == 0 ? "LSB" : "USB"); };
  // Mostly rising, with equal and earlier times now and then.
  double time = 3.8e9 + static_cast<double>(salt) * 1e5;
  auto nextTime = [&] {
    const int step = pick(10);
    // One step in ten repeats the time and one goes 900 s back; the rest go 120 to 540 s on.
    time += step == 0 ? 0 : step == 1 ? -900 : 60 * step;
    return time;
  };
  for (int i = 0; i < c.messages; ++i) {
    auto m = std::make_shared<MessageClass>();
    m->fromCallsign = callsign();
    // One message in fifteen is sent to its own sender.
    m->toCallsign = pick(15) == 0 ? m->fromCallsign.str() : callsign();
    m->frequency = frequency();
    m->mode = mode();
    m->timestamp = nextTime();
    project.messages.push_back(m);
  }
  auto times = [&](auto& record) {
    const int n = 1 + pick(3);
    for (int k = 0; k < n; ++k) record.timestamps.push_back(nextTime());
    // count and lastTimestamp follow the times just pushed. lastTimestamp is the last one pushed,
    // which can be earlier than another.
    record.count = static_cast<int64_t>(record.timestamps.size());
    record.lastTimestamp = record.timestamps.back();
  };
  for (int i = 0; i < c.soundings; ++i) {
    auto s = std::make_shared<SoundingClass>();
    s->fromCallsign = callsign();
    s->frequency = frequency();
    s->mode = mode();
    times(*s);
    project.soundings.push_back(s);
  }
  for (int i = 0; i < c.loneTos; ++i) {
    auto l = std::make_shared<LoneToClass>();
    l->toCallsign = callsign();
    l->frequency = frequency();
    l->mode = mode();
    times(*l);
    project.loneTos.push_back(l);
  }
}

// One window's state with its own services and the handlers the window binds: the
// network menu's selection shows the network.
struct Window {
  // state is declared after app, so app exists when state is built from it.
  Window() : state(app) {
    BindControlHandlers(state);
    app.dialogs = dialogs;
    state.theDataSet = MakeNewDataSet();
    // The fixed seed gives both windows the same random sequence, so their layouts can be
    // compared.
    state.rand = std::make_shared<RandomSource>(7);
    state.removeUnusedNodesDict =
        std::make_shared<std::unordered_map<std::string, std::shared_ptr<NetworkDiagramNodeClass>>>();
  }
  AppState app;
  // Kept here as well as in app, so the test can read what was shown.
  std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
  WindowState state;
};

// The chain steps one after the other on this thread, as they ran before any overlap.
void SerialProjectChain(WindowState& state) {
  UpdateTables(state);
  BuildNetworks(state);
  FinalizeTables(state);
  CheckForOrphanCallsigns(state);
  LookForNetworksToCombineAfterFinalizing(state);
  SetNetworkPopupMenu(state);
}

void SerialAddDataChain(WindowState& state) {
  // With the frequency box clear, Add Data runs exactly the project chain.
  if (!state.CheckBoxAddFrequencyNets.Value()) return SerialProjectChain(state);
  UpdateTables(state);
  BuildNetworksByFrequency(state);
  FinalizeTables(state);
  CheckForOrphanCallsigns(state);
  // The by-frequency chain has no step that combines networks.
  SetNetworkPopupMenu(state);
}

void SerialUpdateNetworks(WindowState& state) {
  state.Project().dirty = true;
  // The shown network's name is saved before the lists are cleared, so it can be selected again
  // after the rebuild.
  const std::string shown = state.PopupMenuNetworks.Text();
  ClearAllListboxes(state);
  RemoveUnusedCallsigns(state);
  RemoveUnusedNetworks(state);
  SerialProjectChain(state);
  ShowChangesWindow(state.app);
  ReselectNetworkByName(state, shown);
}

std::string IndexText(const NetworkViewIndex& index) {
  std::ostringstream out;
  std::vector<std::pair<int32_t, std::string>> callsigns;
  for (const auto& [name, id] : index.callsignIds) callsigns.emplace_back(id, name);
  // Sorting by id makes the text independent of the order the callsign map yields.
  std::sort(callsigns.begin(), callsigns.end());
  for (const auto& [id, name] : callsigns) out << "callsign " << id << " " << name << "\n";
  for (const auto& pair : index.pairs) out << "pair " << pair.frequency << " " << pair.mode << "\n";
  // Writes one line per callsign index, listing the pair index and count of each entry.
  auto sums = [&](const char* what, const NetworkViewIndex::PairCounts& rows) {
    for (size_t c = 0; c < rows.size(); ++c) {
      out << what << " " << c << ":";
      for (const auto& entry : rows[c]) out << " " << entry.pair << "x" << entry.count;
      out << "\n";
    }
  };
  sums("sent", index.sentFrom);
  sums("decodes", index.decodes);
  return out.str();
}

std::string EntriesText(const WaterfallEntriesClass& e) {
  std::ostringstream out;
  // 17 digits print every double distinctly, so entries that differ in the last bit show up.
  out.precision(17);
  for (size_t i = 0; i < e.Count(); ++i) {
    out << e.timestamps[i] << " " << e.frequencies[i] << " " << e.ToCallsign(i) << " " << e.FromCallsign(i) << " "
        << e.Mode(i) << "\n";
  }
  out << "bounds " << e.minTimestamp << " " << e.maxTimestamp << " " << e.minFrequency << " " << e.maxFrequency
      << " selected " << e.selectedEntry << " network " << e.networkToShow << " callsign " << e.callsignToShow
      << " revision " << e.revision << " drawn " << e.drawnEntries.size() << " highlights "
      << (e.highlightDict ? static_cast<int64_t>(e.highlightDict->size()) : -1) << "\n";
  return out.str();
}

// The named controls that Picture reads, each fetched by name from the window state.
constexpr const char* kListBoxes[] = {"ListboxInput",
                                      "ListboxSoundings",
                                      "ListboxCallsignPairsToMerge",
                                      "ListboxLoneTo",
                                      "ListboxNetworkInfo",
                                      "ListboxToCallsigns",
                                      "ListboxFrequenciesForNetwork",
                                      "ListboxFromCallsigns",
                                      "ListboxNetworks",
                                      "ListboxCallsigns",
                                      "ListboxCallsignsNetworks",
                                      "ListboxNetworkMatrix",
                                      "ListboxAllFrequencies",
                                      "ListboxAssociatedFreqs",
                                      "ListboxAssociatedCallsigns",
                                      "ListboxAssociatedOtherFreqsForCall",
                                      "ListboxTimeFrequencyStatistics"};
constexpr const char* kLabels[] = {"LabelStatus",          "LabelInputSummary",     "LabelSoundingsSummary",
                                   "LabelLoneToSummary",   "LabelNetworkSummary",   "LabelToSummary",
                                   "LabelFromSummary",     "LabelCallsignsSummary", "Label2",
                                   "WaterfallStatusLabel", "WaterfallStatusLabel2"};
constexpr const char* kRanges[] = {"ScrollBarVertical", "ScrollBarHorizontal", "WaterfallScrollBarHorizontal",
                                   "WaterfallScrollBarVertical"};

// Everything a chain leaves for the user to see or save, as text.
std::string Picture(Window& w, const std::string& projectPath) {
  // Builds a text of each list box's selection and cells, the label texts, the scroll ranges and
  // the network menu. It adds the networks with their members and frequencies, each message's
  // network number, the entries, the dirty flag, and the changes shown and pending. It then saves
  // the project to projectPath and appends the file's size.
  WindowState& state = w.state;
  std::ostringstream out;
  for (const char* name : kListBoxes) {
    const ListBox& box = *FindListBox(state, name);
    out << name << " selected " << box.ListIndex() << "\n";
    for (int64_t row = 0; row < box.RowCount(); ++row) {
      for (int column = 0; column < box.ColumnCount(); ++column) out << box.Cell(row, column) << "|";
      out << "\n";
    }
  }
  for (const char* name : kLabels) out << name << ": " << FindLabel(state, name)->Text() << "\n";
  for (const char* name : kRanges) {
    const RangeControl& bar = *FindRangeControl(state, name);
    out << name << " " << bar.Minimum() << ".." << bar.Maximum() << " at " << bar.Value() << "\n";
  }
  const PopupMenu& menu = state.PopupMenuNetworks;
  out << "menu selected " << menu.ListIndex() << ":";
  for (int64_t row = 0; row < menu.RowCount(); ++row) out << " " << menu.RowText(row);
  out << "\n";
  DataSetClass& project = state.Project();
  for (const auto& network : project.networks) {
    out << network->name << " #" << network->number << ":";
    for (const auto& member : network->members) out << " " << member;
    out << " /";
    for (const auto& frequency : network->frequencyStrings) out << " " << frequency;
    out << "\n";
  }
  for (const auto& message : project.messages) out << message->networkNumber << " ";
  out << "\n";
  if (project.waterfallEntries) out << EntriesText(*project.waterfallEntries);
  out << "dirty " << project.dirty << "\nchanges shown:\n";
  for (const auto& text : w.dialogs->changesShown) out << text << "\n--\n";
  out << "changes pending:\n" << w.app.changes.Text();
  // Saving comes last, so the dirty flag and change texts above are read as the chain left them.
  SaveProject(project, projectPath);
  std::ifstream file(projectPath, std::ios::binary);
  out << "file bytes: " << std::string(std::istreambuf_iterator<char>(file), {}).size() << "\n";
  return out.str();
}

// The whole file as bytes, for comparing the two saved projects.
std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

struct ChainCase {
  const char* name;
  bool byFrequency;
  // run is the chain under test; serial is its steps in plain order on this thread.
  std::function<void(WindowState&)> run, serial;
};

// The two Add Data chains share functions and differ only in the box set before each run.
const ChainCase kChains[] = {
    {"Add Data by connectivity", false, [](WindowState& s) { RunAddDataChain(s); }, SerialAddDataChain},
    {"Add Data by frequency", true, [](WindowState& s) { RunAddDataChain(s); }, SerialAddDataChain},
    {"Open", false, RunProjectChain, SerialProjectChain},
    {"Update Networks", false, DoUpdateNetworks, SerialUpdateNetworks},
};

class ChainOverlapTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const {
    const auto folder = std::filesystem::path(SKEINMAP_BUILD_DIR) / "chain-overlap-test";
    // Both saved files go to one folder per build and are overwritten by each case.
    std::filesystem::create_directories(folder);
    return (folder / name).string();
  }
};

// A project run once through its chain, then given more records (as a second Add Data
// would), through the chain under test: networks that join, entries that were there.
// Entries of the last rebuild that take much room are rebuilt where they always were,
// not beside the chain: both ways are tried.
TEST_F(ChainOverlapTest, EveryChainLeavesWhatItsStepsInPlainOrderLeave) {
  for (const ChainCase& chain : kChains) {
    for (const ProjectCase& c : kCases) {
      for (const bool roomyEntries : {false, true}) {
        SCOPED_TRACE(std::string(chain.name) + ", " + c.name + (roomyEntries ? ", roomy entries before" : ""));
        Window overlapped, serial;
        for (Window* w : {&overlapped, &serial}) {
          // Both windows get the same box setting, records and first chain, so they differ only in
          // the chain run next.
          w->state.CheckBoxAddFrequencyNets.SetValue(chain.byFrequency);
          AddRecords(w->state.Project(), c, 1);
          SerialAddDataChain(w->state);
          // 1 << 20 is 1048576 timestamps of capacity, far more than these projects fill.
          if (roomyEntries) w->state.Project().waterfallEntries->timestamps.reserve(size_t{1} << 20);
          AddRecords(w->state.Project(), c, 2);
          // Marks the project's records as edited after the second batch.
          ++w->state.projectGeneration;
        }
        chain.run(overlapped.state);
        chain.serial(serial.state);

        const std::string a = Picture(overlapped, Path("overlapped.prj"));
        const std::string b = Picture(serial, Path("serial.prj"));
        EXPECT_EQ(a, b);
        // Compares the saved bytes as well, not only their count in the picture.
        EXPECT_EQ(FileBytes(Path("overlapped.prj")), FileBytes(Path("serial.prj")));

        // The index the chain left, made where a network was shown, is current and holds
        // what the records give.
        EXPECT_FALSE(overlapped.state.networkViewIndexAhead);
        // The index exists exactly when the plain-order run produced networks; with none, the rest
        // is skipped.
        ASSERT_EQ(!overlapped.state.networkViewIndex, serial.state.Project().networks.empty());
        if (!overlapped.state.networkViewIndex) continue;
        const NetworkViewIndex* left = overlapped.state.networkViewIndex.get();
        // CurrentNetworkViewIndex gives back the index that was left, not a rebuilt one.
        EXPECT_EQ(&CurrentNetworkViewIndex(overlapped.state), left);
        // Compared with an index built from the plain-order project, so its content is that of the
        // records.
        EXPECT_EQ(IndexText(*left), IndexText(*BuildNetworkViewIndexOf(serial.state.Project())));
      }
    }
  }
}

// The chains' steps as they run them: the first use of the index, the network menu's
// first selection (inside the merge step, after a second finishing of the tables when
// networks merge), takes the index computed ahead, and keeps it.
TEST_F(ChainOverlapTest, TheIndexsFirstUseTakesTheOneComputedAhead) {
  struct Case {
    const char* name;
    bool byFrequency;
    bool merge;
  };
  const Case cases[] = {{"by connectivity", false, false},
                        {"by connectivity, networks merging", false, true},
                        {"by frequency", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    WindowState& state = w.state;
    // The case with many messages, so networks form and the info list fills.
    AddRecords(state.Project(), kCases[3], 1);
    if (c.merge) {
      for (const char* pair : {"X1>X2", "Y1>Y2"}) {
        auto m = std::make_shared<MessageClass>(*state.Project().messages.front());
        // For "X1>X2", the first two characters give the sender, and the two after the '>' give
        // the receiver.
        m->fromCallsign = std::string(pair, 2);
        m->toCallsign = std::string(pair + 3, 2);
        state.Project().messages.push_back(m);
      }
      auto p = std::make_shared<CallsignPairClass>();
      p->callsign1 = "X1";
      // Asking to merge X1 and Y1 joins the two networks the copied messages form.
      p->callsign2 = "Y1";
      state.Project().callsignPairsToMerge.push_back(p);
    }
    // Constructing the overlap starts the work and sets networkViewIndexAhead.
    ChainOverlap overlap(state);
    ASSERT_TRUE(state.networkViewIndexAhead);
    // Sees what the first use takes.
    std::vector<const NetworkViewIndex*> taken;
    // Wraps the ahead function so every call is recorded while its result passes through.
    state.networkViewIndexAhead = [ahead = state.networkViewIndexAhead, &taken] {
      auto index = ahead();
      taken.push_back(index.get());
      return index;
    };
    UpdateTables(state);
    if (c.byFrequency) {
      BuildNetworksByFrequency(state);
    } else {
      BuildNetworks(state);
    }
    // Given the overlap, FinalizeTables can take what was computed beside the steps.
    FinalizeTables(state, &overlap);
    CheckForOrphanCallsigns(state);
    if (!c.byFrequency) LookForNetworksToCombineAfterFinalizing(state);
    SetNetworkPopupMenu(state);

    ASSERT_EQ(taken.size(), 1u);
    ASSERT_NE(taken[0], nullptr);
    // The taken index becomes the window's index, and the ahead function is cleared.
    EXPECT_EQ(state.networkViewIndex.get(), taken[0]);
    EXPECT_FALSE(state.networkViewIndexAhead);
    EXPECT_GT(state.ListboxNetworkInfo.RowCount(), 0);
    // The change log mentions a merge exactly in the merge case.
    EXPECT_EQ(state.app.changes.Text().find("merged") != std::string::npos, c.merge);
  }
}

// Records that changed after the work started: the entries are made again from the records
// as they are, and the index computed meanwhile is never handed over.
TEST_F(ChainOverlapTest, WorkOnRecordsThatChangedMeanwhileIsNotUsed) {
  struct Change {
    const char* name;
    std::function<void(WindowState&)> apply;
    // False for a change that leaves the records as they were.
    bool recordsChanged = true;
  };
  const Change changes[] = {
      {"a message added",
       [](WindowState& s) {
         auto m = std::make_shared<MessageClass>(*s.Project().messages.front());
         m->timestamp += 1;
         m->toCallsign = "NEW";
         s.Project().messages.push_back(m);
       }},
      {"a sounding dropped", [](WindowState& s) { s.Project().soundings.pop_back(); }},
      {"a lone TO added", [](WindowState& s) { s.Project().loneTos.push_back(s.Project().loneTos.front()); }},
      {"another project",
       [](WindowState& s) {
         auto other = MakeNewDataSet();
         AddRecords(*other, kCases[2], 1);
         s.theDataSet = other;
       }},
      {"the records edited (generation)", [](WindowState& s) { ++s.projectGeneration; }},
      {"messages hidden", [](WindowState& s) { s.waterfallHideMessages = true; }, false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    Window w, expected;
    // Both windows get the same records; expected runs the plain steps after the same change.
    for (Window* x : {&w, &expected}) AddRecords(x->state.Project(), kCases[3], 1);
    WindowState& state = w.state;
    // The overlap starts before the change, so its work reads the records as they were.
    ChainOverlap overlap(state);
    UpdateTables(state);
    BuildNetworks(state);
    // No step of a chain changes records; a change while the work reads them would race.
    overlap.Wait();
    change.apply(state);
    change.apply(expected.state);
    FinalizeTables(state, &overlap);
    ASSERT_TRUE(state.networkViewIndexAhead);
    // A null index from the ahead function means the work was discarded; only the messages-hidden
    // change keeps it.
    EXPECT_EQ(state.networkViewIndexAhead() == nullptr, change.recordsChanged);

    WindowState& e = expected.state;
    UpdateTables(e);
    BuildNetworks(e);
    FinalizeTables(e);
    // Entries and waterfall status must match those made from the records as changed.
    EXPECT_EQ(EntriesText(*state.Project().waterfallEntries), EntriesText(*e.Project().waterfallEntries));
    EXPECT_EQ(state.WaterfallStatusLabel.Text(), e.WaterfallStatusLabel.Text());
  }
}

// The threads of this process, as the system counts them.
size_t ThreadCount() {
  // Each entry of /proc/self/task is one thread of the process, on Linux.
  return static_cast<size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator{}));
}

// A step of the chain that fails before the results are taken: the work is waited for
// when the chain unwinds, and no thread is left reading the records.
TEST_F(ChainOverlapTest, AChainThatFailsPartWayLeavesNoThreadRunning) {
  Window w;
  AddRecords(w.state.Project(), kCases[3], 1);
  SerialProjectChain(w.state);  // any shared worker threads exist from here on
  const size_t threads = ThreadCount();
  for (const bool afterEntries : {false, true}) {
    SCOPED_TRACE(afterEntries ? "failing after the entries" : "failing before the entries");
    // A weak pointer lets the test see whether anything still holds the first project.
    std::weak_ptr<DataSetClass> project = w.state.theDataSet;
    // The overlap's destructor runs as the exception leaves the block, with the project already
    // replaced.
    EXPECT_THROW(
        {
          ChainOverlap overlap(w.state);
          UpdateTables(w.state);
          BuildNetworks(w.state);
          if (afterEntries) FinalizeTables(w.state, &overlap);
          // The project goes while the work may still read it.
          w.state.theDataSet = MakeNewDataSet();
          throw std::runtime_error("a step failed");
        },
        std::runtime_error);
    // No more threads than before, and the old project freed, so the work ended and released it.
    EXPECT_EQ(ThreadCount(), threads);
    EXPECT_TRUE(project.expired());
    // Nothing is left to hand over an index of the records the chain started from.
    EXPECT_FALSE(w.state.networkViewIndexAhead);
  }
}

}  // namespace
}  // namespace skein::test
