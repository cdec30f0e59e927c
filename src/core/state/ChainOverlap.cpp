#include "core/state/ChainOverlap.h"

#include <future>
#include <system_error>
#include <utility>

#include "core/state/NetworkViewIndex.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

// Entries computed beside the chain are held together with those of the last rebuild until
// the chain takes them (rebuilt in place, they reuse that room): above this many bytes
// the chain's peak would rise by that much, and they are rebuilt where they were.
constexpr size_t kMostEntryBytesHeldTwice = size_t{4} << 20;

bool HoldsManyEntries(const DataSetClass& project) {
  if (!project.waterfallEntries) return false;
  const WaterfallEntriesClass& e = *project.waterfallEntries;
  const size_t bytes = e.names.capacity() * sizeof(WaterfallEntriesClass::Names) +
                       e.frequencies.capacity() * sizeof(double) + e.timestamps.capacity() * sizeof(Timestamp);
  return bytes > kMostEntryBytesHeldTwice;
}

}  // namespace

// Why the work may run beside the chain: it reads the record lists and, of each record,
// callsigns, frequency, mode, time stamps and count. No step of the chains adds, erases
// or moves a record or writes one of those fields: the tables and networks are built
// from them, merges and orphans touch networks only, unused members and empty networks
// go before the chain starts, and the one record field the chain writes, a message's
// networkNumber (when the tables are finalised), is read by neither computation. The
// shown kinds of entry are read here, and nothing in a chain sets them. All the same,
// a result is used only when the project, its generation and its lists are still the
// ones the work started from, and otherwise computed again where it is needed.
ChainOverlap::ChainOverlap(WindowState& state)
    : state_(state), records_(RecordsOf(state)), kinds_(ShownWaterfallKinds(state)) {
  if (!records_.project) return;
  // The index of the records before the chain is of no use to it, and the new one is built
  // from the start: they need not be held together. Both are caches, made again on demand.
  state.callsignKeyIndex.reset();
  state.networkViewIndex.reset();
  // The index follows the entries on a second worker, so that the entries, needed first,
  // are not slowed down, and the index's scratch memory comes and goes while the chain's
  // own is still low (the chain's peak is at its end).
  std::promise<void> entriesDone;
  std::shared_future<void> afterEntries = entriesDone.get_future().share();
  try {
    if (!HoldsManyEntries(*records_.project)) {
      StartEntries(std::move(entriesDone));
    } else {
      entriesDone.set_value();
    }
    index_.emplace([project = records_.project, afterEntries] {
      afterEntries.wait();
      return BuildNetworkViewIndexOf(*project);
    });
    state.networkViewIndexAhead = [this] { return TakeIndex(); };
  } catch (const std::system_error&) {
    // No thread to be had: whatever did not start is computed where it is needed.
  }
}

void ChainOverlap::StartEntries(std::promise<void> entriesDone) {
  // The callsign list is rebuilt while the work runs: its size is read here, once.
  entries_.emplace([project = records_.project, kinds = kinds_, hint = records_.project->callsignsInDataSet.size(),
                    done = std::move(entriesDone)]() mutable {
    struct Signal {
      std::promise<void>& done;
      ~Signal() { done.set_value(); }
    } signal{done};
    return ComputeWaterfallEntries(*project, kinds, hint);
  });
}

ChainOverlap::~ChainOverlap() { state_.networkViewIndexAhead = nullptr; }

void ChainOverlap::Wait() {
  if (entries_) entries_->Wait();
  if (index_) index_->Wait();
}

ChainOverlap::Records ChainOverlap::RecordsOf(const WindowState& state) {
  Records records;
  records.generation = state.projectGeneration;
  if (!state.theDataSet) return records;
  records.project = state.theDataSet;
  records.lists = MarkOf(*state.theDataSet);
  return records;
}

bool ChainOverlap::Unchanged(const WindowState& state) const { return RecordsOf(state) == records_; }

void ChainOverlap::UpdateEntries(WindowState& state, WaterfallEntriesClass& entries) {
  if (!entries_ || !Unchanged(state) || ShownWaterfallKinds(state) != kinds_) {
    // Not started (see HoldsManyEntries) or of no use: made here, as without the overlap.
    entries_.reset();
    skein::UpdateEntries(state, entries, *state.theDataSet);
    return;
  }
  WaterfallEntriesClass computed = entries_->Take();
  entries_.reset();
  ShowComputedEntries(state, entries, std::move(computed));
}

std::shared_ptr<NetworkViewIndex> ChainOverlap::TakeIndex() {
  if (!index_) return nullptr;
  if (!Unchanged(state_)) {
    // Of no use, its exception with it: the index is built of the records as they are.
    index_.reset();
    return nullptr;
  }
  std::shared_ptr<NetworkViewIndex> index = index_->Take();
  index_.reset();
  return index;
}

}  // namespace skein
