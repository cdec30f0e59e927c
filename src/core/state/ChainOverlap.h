#pragma once
// The parts of an analysis chain that read only the project's records, computed on a
// second thread while the chain builds tables and networks, and handed over where the
// chain needs them: the waterfall entries when the tables are finalised, the network
// view's index when the network menu first shows a network.

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>

#include "core/model/Records.h"
#include "core/platform/BackgroundTask.h"
#include "core/state/WaterfallEntries.h"

namespace skein {

struct WindowState;
struct NetworkViewIndex;

class ChainOverlap {
 public:
  // Starts the network view's index of the records as they stand and, unless the entries
  // of the last rebuild take much room, the waterfall entries; lets go of the state's
  // index of the records before. Call it before any step of the chain. The index is
  // offered through state.networkViewIndexAhead to its first use (the network menu's
  // first selection), for as long as this lives.
  explicit ChainOverlap(WindowState& state);
  // Withdraws the index not taken and waits for whatever still runs, its result and any
  // exception dropped: a chain that failed part way leaves no thread reading records
  // that may go next.
  ~ChainOverlap();
  ChainOverlap(const ChainOverlap&) = delete;
  ChainOverlap& operator=(const ChainOverlap&) = delete;

  // Waits until the work started is done, its results kept for the steps that take them.
  void Wait();

  // What UpdateEntries would do now, with the entries computed meanwhile (the worker's
  // exception, if it threw, is thrown here); computes them here when they were not
  // started or the records are no longer those the work started from.
  void UpdateEntries(WindowState& state, WaterfallEntriesClass& entries);

 private:
  // What identifies the records the work reads.
  struct Records {
    std::shared_ptr<DataSetClass> project;
    uint64_t generation = 0;
    RecordListsMark lists;
    bool operator==(const Records&) const = default;
  };
  static Records RecordsOf(const WindowState& state);
  void StartEntries(std::promise<void> entriesDone);
  bool Unchanged(const WindowState& state) const;
  std::shared_ptr<NetworkViewIndex> TakeIndex();

  WindowState& state_;

  Records records_;
  WaterfallKinds kinds_;
  // Declared after what they read, so that they are waited for first.
  std::optional<BackgroundTask<WaterfallEntriesClass>> entries_;
  std::optional<BackgroundTask<std::shared_ptr<NetworkViewIndex>>> index_;
};

}  // namespace skein
