#pragma once
// The records of one project. Plain data, shared by reference: the project holds
// them in its lists, networks hold their nodes, and table rows point at the record
// they show.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/model/InternedText.h"
#include "core/model/NeighborList.h"
#include "core/model/SparseCounts.h"
#include "core/model/TextTable.h"

namespace skein {

// Seconds since 1904-01-01 00:00:00, wall-clock time without zone (see core/shell/Timestamp.h).
using Timestamp = double;
// As written in the log; read as kHz.
using Frequency = double;

// The texts of the three record kinds are interned: a log names few distinct ones.
struct MessageClass {
  Timestamp timestamp = 0;
  InternedText toCallsign;
  InternedText fromCallsign;
  Frequency frequency = 0;
  InternedText mode;
  int64_t networkNumber = 0;
};

struct SoundingClass {
  Frequency frequency = 0;
  InternedText fromCallsign;
  InternedText mode;
  Timestamp lastTimestamp = 0;
  int64_t count = 0;  // always timestamps.size()
  std::vector<Timestamp> timestamps;
};

struct LoneToClass {
  Frequency frequency = 0;
  InternedText toCallsign;
  InternedText mode;
  Timestamp lastTimestamp = 0;
  int64_t count = 0;  // always timestamps.size()
  std::vector<Timestamp> timestamps;
};

struct NetworkDiagramNodeClass {
  double force_x = 0;
  double force_y = 0;
  double x = 0;
  double y = 0;
  NeighborList neighbors;  // member indexes
  int64_t anchored = 0;   // 1: the layout leaves the node where it is
  int64_t highlight = 0;  // -1 hidden, 0 normal, 1..7 a highlight colour
};

struct NetworkClass {
  std::vector<InternedText> members;
  std::string name;
  int64_t number = 0;
  // toFromArray[t][f]: messages to member t from member f.
  std::vector<std::vector<int64_t>> toFromArray;
  // nodes[j] belongs to members[j].
  std::vector<std::shared_ptr<NetworkDiagramNodeClass>> nodes;
  std::vector<std::string> frequencyStrings;
  int64_t translateX = 0;
  int64_t translateY = 0;
  bool didAutoCenter = false;
  // The frequency key a by-frequency network was made for; kept so that later runs
  // find the same network however its frequency list is sorted. Not stored.
  std::string frequencyKey;
  // A network too large for a dense matrix (see kDenseMatrixMemberLimit in
  // networks/NetworkMatrices.h) keeps toFromArray empty and its non-zero counts here,
  // sorted by (to, from). Read counts through ToFromCount, which serves both. Not stored.
  // Member positions fit 32 bits, and so do counts: a count beyond that is kept in
  // toFromWideCounts, its entry holding kToFromWideCount (read an entry's count through
  // SparseEntryCount). See model/SparseCounts.h for how the entries are held.
  using ToFromEntry = skein::ToFromEntry;
  static constexpr uint32_t kToFromWideCount = UINT32_MAX;
  SparseToFromCounts toFromSparse;
  // (entry index, count) of the entries holding kToFromWideCount, by index.
  std::vector<std::pair<size_t, int64_t>> toFromWideCounts;
};

struct CallsignPairClass {
  std::string callsign1;
  std::string callsign2;
};

// The waterfall's prepared entries as parallel lists (see core/state/WaterfallEntries.h).
struct WaterfallEntriesClass {
  // An entry's callsigns and mode as numbers in `texts`: a million entries name only a few
  // thousand distinct texts. The entries keep their own copy of each text, so they show what
  // they held at their last rebuild whatever happens to the records meanwhile.
  struct Names {
    uint32_t to = 0;
    uint32_t from = 0;
    uint32_t mode = 0;
  };
  TextTable texts;
  std::vector<Names> names;
  std::vector<double> frequencies;
  std::vector<Timestamp> timestamps;
  size_t Count() const { return timestamps.size(); }
  std::string_view ToCallsign(size_t i) const { return texts.Text(names[i].to); }
  std::string_view FromCallsign(size_t i) const { return texts.Text(names[i].from); }
  std::string_view Mode(size_t i) const { return texts.Text(names[i].mode); }
  // Callsign to highlight colour 0..7; absent until made. Only this is stored.
  std::optional<std::map<std::string, int64_t>> highlightDict;
  // Bounds of the entries: 9.9e31 / -10 when there are none (see core/state/WaterfallEntries.h).
  Timestamp minTimestamp = 0;
  Timestamp maxTimestamp = 0;
  double maxFrequency = 0;
  double minFrequency = 0;
  // The labels the last drawing placed: entry index and plot position without the view offsets.
  std::vector<int64_t> drawnEntries;
  std::vector<int64_t> drawnX;
  std::vector<int64_t> drawnY;
  int64_t selectedEntry = 0;  // the entry under the mouse; -1 none
  std::string callsignToShow;  // drawing filter; empty: off
  int64_t networkToShow = 0;   // drawing filter by network number; -1: off
  // The largest cell of the hour-by-frequency statistics table, for its colouring.
  int64_t maxCountsForTimeFreqStatPlot = 0;
  // Grows with every rebuild of the entries, so the canvas knows to redraw.
  uint64_t revision = 0;
};

// Hashes a callsign as std::hash<std::string> does, so that maps keyed by std::string can
// be asked with a std::string_view.
struct CallsignKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using DecodeCounts = std::unordered_map<std::string, int64_t, CallsignKeyHash, std::equal_to<>>;

struct DataSetClass {
  std::vector<int64_t> numberSentFromCallsign;
  std::vector<int64_t> numberSentToCallsign;
  std::vector<std::shared_ptr<MessageClass>> messages;
  std::vector<std::shared_ptr<NetworkClass>> networks;
  std::vector<std::shared_ptr<SoundingClass>> soundings;
  std::vector<std::string> callsignsInDataSet;
  int64_t lastNetworkNumber = 0;
  std::string name;
  std::string ourFolderItem;  // the project's file; empty when never saved
  bool dirty = false;
  int64_t width = 0;
  int64_t height = 0;
  std::vector<std::shared_ptr<CallsignPairClass>> callsignPairsToMerge;
  std::vector<std::shared_ptr<LoneToClass>> loneTos;
  std::shared_ptr<WaterfallEntriesClass> waterfallEntries;
  std::optional<DecodeCounts> decodesPerCallsign;
  // Filled only by reading a node positions file: callsign to the line's four texts.
  // Not stored in the project file.
  std::optional<std::unordered_map<std::string, std::vector<std::string>>> initialNodePositionDictionary;
};

// Where a project's three record lists stand and how long they are: a cache made from the
// records is stale once any of this differs (with the project's generation, which moves on
// every edit of a record in place).
struct RecordListsMark {
  const void* messages = nullptr;
  const void* soundings = nullptr;
  const void* loneTos = nullptr;
  size_t messageCount = 0, soundingCount = 0, loneToCount = 0;
  bool operator==(const RecordListsMark&) const = default;
};
RecordListsMark MarkOf(const DataSetClass& project);

constexpr int64_t kDefaultDiagramWidth = 4096;
constexpr int64_t kDefaultDiagramHeight = 3072;

// The core of Window1.MakeNewDataSet: an empty project with its three starting values.
std::shared_ptr<DataSetClass> MakeNewDataSet();

}  // namespace skein
