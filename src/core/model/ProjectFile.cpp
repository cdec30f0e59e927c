#include "core/model/ProjectFile.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/model/InternCache.h"
#include "core/platform/ByteStream.h"
#include "core/platform/Files.h"

namespace skein {

namespace {

// Smallest number of bytes one element of each list can take in the file. A count
// larger than the bytes left divided by this cannot be true, so it is refused before
// anything is allocated for it.
constexpr size_t kMinCallsignBytes = 1;
constexpr size_t kMinMessageBytes = 8 + 1 + 8 + 1 + 1;
constexpr size_t kMinTimedRecordBytes = 8 + 1 + 1 + 4;  // sounding or lone TO
constexpr size_t kTimestampBytes = 8;
constexpr size_t kMinNetworkBytes = 4 + 1 + 4 + 8;  // with its view offsets
constexpr size_t kMemberBytesBeyondName = 8 + 8 + 4 + 4;
constexpr size_t kMinPairBytes = 2;
constexpr size_t kMinHighlightBytes = 1 + 4;

// What one element of each list takes in memory once read, near enough. A file whose counts
// would take more than kMemoryBase plus kMemoryPerFileByte for each of its bytes is refused
// as damaged: a real project takes a few bytes of memory for each byte of its file, while a
// crafted one of empty records would take fifty and freeze the program while it tried.
constexpr uint64_t kSharedRecordOverhead = 16 + sizeof(std::shared_ptr<int>);  // control block, pointer
constexpr uint64_t kMemCallsign = sizeof(std::string);
constexpr uint64_t kMemMessage = sizeof(MessageClass) + kSharedRecordOverhead;
constexpr uint64_t kMemTimestamp = sizeof(Timestamp);
constexpr uint64_t kMemNetwork = sizeof(NetworkClass) + kSharedRecordOverhead;
constexpr uint64_t kMemMember = sizeof(std::string) + sizeof(NetworkDiagramNodeClass) + kSharedRecordOverhead;
constexpr uint64_t kMemPair = sizeof(CallsignPairClass) + kSharedRecordOverhead;
constexpr uint64_t kMemHighlight = sizeof(std::string) + 8 + 32;  // key, colour, hash node
// A distinct text beyond its bytes: its copy in the pool (48) with the pool's slots, number
// and free number (28), and the reader's cache of it (slots, offset and handle: 80).
constexpr uint64_t kMemText = 48 + 28 + 80;
constexpr uint64_t kMemoryBase = uint64_t{32} << 20;
constexpr uint64_t kMemoryPerFileByte = 16;

constexpr int64_t kMinDiagramSide = 100;
constexpr int64_t kMaxDiagramSide = 16384;

// ---- Writing ----

template <typename Timed>
void WriteTimedRecord(ByteWriter& w, const Timed& record, const std::string& callsign) {
  w.WriteDouble(record.frequency);
  w.WriteShortString(record.mode);
  w.WriteShortString(callsign);
  // The count written is the number of stamps that follow, whatever `count` says,
  // so the file can always be read back.
  w.WriteUInt32(static_cast<int64_t>(record.timestamps.size()));
  for (const Timestamp t : record.timestamps) w.WriteDouble(t);
}

void WriteNetwork(ByteWriter& w, const NetworkClass& network) {
  static const NetworkDiagramNodeClass kNoNode;
  w.WriteUInt32(network.number);
  w.WriteShortString(network.name);
  w.WriteUInt32(static_cast<int64_t>(network.members.size()));
  for (size_t j = 0; j < network.members.size(); ++j) {
    // A member without its node would otherwise break the file; it gets a plain node.
    const NetworkDiagramNodeClass* node =
        j < network.nodes.size() && network.nodes[j] ? network.nodes[j].get() : &kNoNode;
    w.WriteShortString(network.members[j]);
    w.WriteDouble(node->x);
    w.WriteDouble(node->y);
    w.WriteInt32(node->anchored);
    w.WriteInt32(node->highlight);
  }
}

size_t EstimateSize(const DataSetClass& p) {
  size_t n = 64 + p.callsignsInDataSet.size() * 8 + p.messages.size() * 40 + p.callsignPairsToMerge.size() * 16;
  for (const auto& s : p.soundings) n += 32 + s->timestamps.size() * 8;
  for (const auto& t : p.loneTos) n += 32 + t->timestamps.size() * 8;
  for (const auto& net : p.networks) n += 48 + net->members.size() * 40;
  return n;
}

// ---- Reading ----

class ProjectReader {
 public:
  ProjectReader(ByteReader reader, const std::string& fileName)
      : r_(std::move(reader)), fileName_(fileName), memoryLeft_(kMemoryBase + kMemoryPerFileByte * r_.Remaining()) {}

  std::shared_ptr<DataSetClass> Read() {
    try {
      return ReadSections();
    } catch (const StreamEndError&) {
      throw ProjectFileError(fileName_);
    }
  }

 private:
  std::shared_ptr<DataSetClass> ReadSections() {
    auto p = MakeNewDataSet();
    p->name = r_.ReadShortString();
    ReadCallsigns(*p);
    ReadMessages(*p);
    ReadTimedRecords(p->soundings, &SoundingClass::fromCallsign);
    p->lastNetworkNumber = r_.ReadInt32();
    ReadNetworks(*p);
    p->width = DiagramSide(r_.ReadUInt32(), kDefaultDiagramWidth);
    p->height = DiagramSide(r_.ReadUInt32(), kDefaultDiagramHeight);
    for (const auto& network : p->networks) {
      network->translateX = r_.ReadInt32();
      network->translateY = r_.ReadInt32();
    }
    ReadPairs(*p);
    ReadTimedRecords(p->loneTos, &LoneToClass::toCallsign);
    ReadHighlights(*p);
    p->dirty = false;
    return p;
  }

  // A count that the bytes left cannot hold, or whose elements would take more memory
  // than a file of this size can sanely ask for, means the file is damaged.
  size_t ReadCount(size_t minBytesEach, uint64_t memoryEach) {
    const auto n = static_cast<size_t>(r_.ReadUInt32());
    if (n > r_.Remaining() / minBytesEach) throw ProjectFileError(fileName_);
    if (n > memoryLeft_ / memoryEach) throw ProjectFileError(fileName_);
    Charge(n * memoryEach);
    return n;
  }

  void ReadCallsigns(DataSetClass& p) {
    const size_t n = ReadCount(kMinCallsignBytes, kMemCallsign);
    p.callsignsInDataSet.reserve(n);
    for (size_t i = 0; i < n; ++i) p.callsignsInDataSet.push_back(r_.ReadShortString());
  }

  void ReadMessages(DataSetClass& p) {
    const size_t n = ReadCount(kMinMessageBytes, kMemMessage);
    p.messages.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      auto m = std::make_shared<MessageClass>();
      m->frequency = r_.ReadDouble();
      m->mode = Text(r_.ReadShortStringView());
      m->timestamp = r_.ReadDouble();
      m->fromCallsign = Text(r_.ReadShortStringView());
      m->toCallsign = Text(r_.ReadShortStringView());
      p.messages.push_back(std::move(m));
    }
  }

  template <typename Timed>
  void ReadTimedRecords(std::vector<std::shared_ptr<Timed>>& list, InternedText Timed::*callsign) {
    const size_t n = ReadCount(kMinTimedRecordBytes, sizeof(Timed) + kSharedRecordOverhead);
    list.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      auto record = std::make_shared<Timed>();
      record->frequency = r_.ReadDouble();
      record->mode = Text(r_.ReadShortStringView());
      (*record).*callsign = Text(r_.ReadShortStringView());
      const size_t count = ReadCount(kTimestampBytes, kMemTimestamp);
      record->timestamps.reserve(count);
      for (size_t k = 0; k < count; ++k) record->timestamps.push_back(r_.ReadDouble());
      record->count = static_cast<int64_t>(count);
      list.push_back(std::move(record));
    }
  }

  void ReadNetworks(DataSetClass& p) {
    const size_t n = ReadCount(kMinNetworkBytes, kMemNetwork);
    p.networks.reserve(n);
    for (size_t i = 0; i < n; ++i) p.networks.push_back(ReadNetwork());
    NumberNetworksUniquely(p);
  }

  std::shared_ptr<NetworkClass> ReadNetwork() {
    auto network = std::make_shared<NetworkClass>();
    network->didAutoCenter = true;
    network->number = r_.ReadUInt32();
    network->name = r_.ReadShortString();
    const size_t m = ReadCount(1 + kMemberBytesBeyondName, kMemMember);
    network->members.reserve(m);
    network->nodes.reserve(m);
    for (size_t j = 0; j < m; ++j) {
      network->members.push_back(Text(r_.ReadShortStringView()));
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      node->x = r_.ReadDouble();
      node->y = r_.ReadDouble();
      const int64_t anchored = r_.ReadInt32();
      const int64_t highlight = r_.ReadInt32();
      // Both are used as indexes elsewhere; a stray value is taken as the plain state.
      node->anchored = anchored == 0 || anchored == 1 ? anchored : 0;
      node->highlight = highlight >= -1 && highlight <= 7 ? highlight : 0;
      network->nodes.push_back(std::move(node));
    }
    KeepEachMemberOnce(*network);
    return network;
  }

  // Texts are cut at 255 bytes in the file, so two long callsigns that share their first
  // 255 bytes come back as one; the member keeps its first place and its first node.
  static void KeepEachMemberOnce(NetworkClass& network) {
    // Decided before anything moves: the set looks into the members' own bytes.
    std::vector<bool> repeated(network.members.size());
    {
      std::unordered_set<std::string_view> seen;
      seen.reserve(network.members.size());
      for (size_t j = 0; j < network.members.size(); ++j) repeated[j] = !seen.insert(network.members[j]).second;
    }
    size_t kept = 0;
    for (size_t j = 0; j < network.members.size(); ++j) {
      if (repeated[j]) continue;
      if (kept != j) {
        network.members[kept] = std::move(network.members[j]);
        network.nodes[kept] = std::move(network.nodes[j]);
      }
      ++kept;
    }
    network.members.resize(kept);
    network.nodes.resize(kept);
  }

  // Network numbers must be unique, and lastNetworkNumber must cover them all, or
  // network building would hand out a number that is already taken.
  static void NumberNetworksUniquely(DataSetClass& p) {
    int64_t largest = p.lastNetworkNumber;
    for (const auto& network : p.networks) largest = std::max(largest, network->number);
    std::unordered_set<int64_t> seen;
    seen.reserve(p.networks.size());
    for (const auto& network : p.networks) {
      if (!seen.insert(network->number).second) network->number = ++largest;
    }
    p.lastNetworkNumber = largest;
  }

  static int64_t DiagramSide(int64_t stored, int64_t fallback) {
    return stored < kMinDiagramSide || stored > kMaxDiagramSide ? fallback : stored;
  }

  void ReadPairs(DataSetClass& p) {
    const size_t n = ReadCount(kMinPairBytes, kMemPair);
    p.callsignPairsToMerge.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      auto pair = std::make_shared<CallsignPairClass>();
      pair->callsign1 = r_.ReadShortString();
      pair->callsign2 = r_.ReadShortString();
      p.callsignPairsToMerge.push_back(std::move(pair));
    }
  }

  // The highlights may be missing altogether: a file that ends right before them has none.
  void ReadHighlights(DataSetClass& p) {
    p.waterfallEntries = std::make_shared<WaterfallEntriesClass>();
    auto& dict = p.waterfallEntries->highlightDict.emplace();
    if (r_.AtEnd()) return;
    const size_t n = ReadCount(kMinHighlightBytes, kMemHighlight);
    for (size_t i = 0; i < n; ++i) {
      std::string key = r_.ReadShortString();
      const int64_t colour = r_.ReadUInt32();
      if (key.empty()) continue;
      dict[std::move(key)] = colour <= 7 ? colour : 0;
    }
  }

  ByteReader r_;
  const std::string& fileName_;
  uint64_t memoryLeft_;
  // A text the file names for the first time costs its copy in the pool too.
  InternedText Text(std::string_view text) {
    const size_t known = texts_.Size();
    InternedText handle = texts_.Intern(text);
    if (texts_.Size() != known) Charge(kMemText + text.size());
    return handle;
  }

  void Charge(uint64_t bytes) {
    if (bytes > memoryLeft_) throw ProjectFileError(fileName_);
    memoryLeft_ -= bytes;
  }

  InternCache texts_;  // the records' texts and the members
};

}  // namespace

std::string WriteProjectBytes(const DataSetClass& project) {
  ByteWriter w;
  w.Reserve(EstimateSize(project));
  w.WriteShortString(project.name);

  w.WriteUInt32(static_cast<int64_t>(project.callsignsInDataSet.size()));
  for (const auto& callsign : project.callsignsInDataSet) w.WriteShortString(callsign);

  w.WriteUInt32(static_cast<int64_t>(project.messages.size()));
  for (const auto& m : project.messages) {
    w.WriteDouble(m->frequency);
    w.WriteShortString(m->mode);
    w.WriteDouble(m->timestamp);
    w.WriteShortString(m->fromCallsign);
    w.WriteShortString(m->toCallsign);
  }

  w.WriteUInt32(static_cast<int64_t>(project.soundings.size()));
  for (const auto& s : project.soundings) WriteTimedRecord(w, *s, s->fromCallsign);

  w.WriteInt32(project.lastNetworkNumber);
  w.WriteUInt32(static_cast<int64_t>(project.networks.size()));
  for (const auto& network : project.networks) WriteNetwork(w, *network);

  w.WriteUInt32(project.width);
  w.WriteUInt32(project.height);
  for (const auto& network : project.networks) {
    w.WriteInt32(network->translateX);
    w.WriteInt32(network->translateY);
  }

  w.WriteUInt32(static_cast<int64_t>(project.callsignPairsToMerge.size()));
  for (const auto& pair : project.callsignPairsToMerge) {
    w.WriteShortString(pair->callsign1);
    w.WriteShortString(pair->callsign2);
  }

  w.WriteUInt32(static_cast<int64_t>(project.loneTos.size()));
  for (const auto& t : project.loneTos) WriteTimedRecord(w, *t, t->toCallsign);

  if (project.waterfallEntries && project.waterfallEntries->highlightDict) {
    const auto& dict = *project.waterfallEntries->highlightDict;
    w.WriteUInt32(static_cast<int64_t>(dict.size()));
    for (const auto& [callsign, colour] : dict) {
      w.WriteShortString(callsign);
      w.WriteUInt32(colour);
    }
  }
  return w.TakeBytes();
}

std::shared_ptr<DataSetClass> ReadProjectBytes(std::string_view bytes, const std::string& fileName) {
  return ProjectReader(ByteReader(bytes), fileName).Read();
}

void SaveProject(DataSetClass& project, const std::string& path) {
  if (path.empty()) throw FileError("The project could not be saved: no file was given.");
  WriteFileAtomically(path, WriteProjectBytes(project));
  project.dirty = false;
}

std::shared_ptr<DataSetClass> LoadProject(const std::string& path) {
  // A folder or a missing file opens as nothing useful; say so plainly.
  if (!FileExists(path)) throw FileError("The file \"" + path + "\" could not be opened.");
  // Read in pieces: the file is never held whole, and its counts are judged before
  // anything is made for them.
  FileInput in(path);
  ByteReader reader([&in](char* out, size_t n) { return in.Read(out, n); }, in.Size());
  auto project = ProjectReader(std::move(reader), FileNameOf(path)).Read();
  project->ourFolderItem = path;
  return project;
}

}  // namespace skein
