/*
 * Writes a project into one byte stream and reads it back in the same section order. The sections
 * are: name, callsigns, messages, soundings, last network number, networks, diagram size,
 * per-network view offsets, merge pairs, lone TOs and highlight colours. Writing goes through
 * ByteWriter, whose buffer is reserved first from a size estimate. Reading goes through
 * ProjectReader, which checks each count against the bytes left and replaces stray diagram sides,
 * anchor, highlight and colour values. It also renumbers clashing networks and turns a premature
 * end of data into ProjectFileError. SaveProject and LoadProject wrap these with the file step and
 * set the dirty flag and the folder path.
 */
#include "model/ProjectFile.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/ByteStream.h"
#include "platform/Files.h"

namespace skein {

namespace {

// Smallest number of bytes one element of each list can take in the file. A count
// larger than the bytes left divided by this cannot be true, so it is refused before
// anything is allocated for it.
constexpr size_t kMinCallsignBytes = 1;
// Two doubles (frequency, timestamp) and three short strings (mode, from, to), each string counted
// at one byte.
constexpr size_t kMinMessageBytes = 8 + 1 + 8 + 1 + 1;
// Frequency, mode, callsign and the 4-byte stamp count, with no stamps.
constexpr size_t kMinTimedRecordBytes = 8 + 1 + 1 + 4;  // sounding or lone TO
constexpr size_t kTimestampBytes = 8;
// Number, name, member count, plus the two 4-byte view offsets written later, after the diagram
// size.
constexpr size_t kMinNetworkBytes = 4 + 1 + 4 + 8;  // with its view offsets
// Node x and y as doubles, then anchored and highlight as 32-bit values.
constexpr size_t kMemberBytesBeyondName = 8 + 8 + 4 + 4;
// Two short strings of one byte each.
constexpr size_t kMinPairBytes = 2;
// A callsign string and a 4-byte colour.
constexpr size_t kMinHighlightBytes = 1 + 4;

// A stored diagram side outside this range is replaced by the default when read.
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
  // One plain node, shared by every member whose node is missing or null.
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

// A rough byte count, used only to reserve the writer's buffer before writing.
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
  ProjectReader(std::string_view bytes, const std::string& fileName) : r_(bytes), fileName_(fileName) {}

  // Running out of bytes anywhere while reading is reported as ProjectFileError for this file
  // name.
  std::shared_ptr<DataSetClass> Read() {
    try {
      return ReadSections();
    } catch (const StreamEndError&) {
      throw ProjectFileError(fileName_);
    }
  }

 private:
  // The steps must follow WriteProjectBytes exactly, since the stream carries no section markers
  // and every field is read by position.
  std::shared_ptr<DataSetClass> ReadSections() {
    auto p = MakeNewDataSet();
    p->name = r_.ReadShortString();
    ReadCallsigns(*p);
    ReadMessages(*p);
    ReadTimedRecords(p->soundings, &SoundingClass::fromCallsign);
    p->lastNetworkNumber = r_.ReadInt32();
    ReadNetworks(*p);
    // The view offsets come after the diagram size, one pair per network already read, so this
    // must run after ReadNetworks.
    p->width = DiagramSide(r_.ReadUInt32(), kDefaultDiagramWidth);
    p->height = DiagramSide(r_.ReadUInt32(), kDefaultDiagramHeight);
    for (const auto& network : p->networks) {
      network->translateX = r_.ReadInt32();
      network->translateY = r_.ReadInt32();
    }
    ReadPairs(*p);
    ReadTimedRecords(p->loneTos, &LoneToClass::toCallsign);
    ReadHighlights(*p);
    // A freshly loaded project starts with no unsaved changes.
    p->dirty = false;
    return p;
  }

  // A count that the bytes left cannot hold means the file is damaged.
  size_t ReadCount(size_t minBytesEach) {
    const auto n = static_cast<size_t>(r_.ReadUInt32());
    // Dividing avoids overflowing a product: with 100 bytes left and 19 bytes per message, any
    // count above 5 is refused.
    if (n > r_.Remaining() / minBytesEach) throw ProjectFileError(fileName_);
    return n;
  }

  void ReadCallsigns(DataSetClass& p) {
    const size_t n = ReadCount(kMinCallsignBytes);
    p.callsignsInDataSet.reserve(n);
    for (size_t i = 0; i < n; ++i) p.callsignsInDataSet.push_back(r_.ReadShortString());
  }

  void ReadMessages(DataSetClass& p) {
    const size_t n = ReadCount(kMinMessageBytes);
    p.messages.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      auto m = std::make_shared<MessageClass>();
      m->frequency = r_.ReadDouble();
      m->mode = r_.ReadShortString();
      m->timestamp = r_.ReadDouble();
      m->fromCallsign = r_.ReadShortString();
      m->toCallsign = r_.ReadShortString();
      p.messages.push_back(std::move(m));
    }
  }

  template <typename Timed>
  void ReadTimedRecords(std::vector<std::shared_ptr<Timed>>& list, std::string Timed::*callsign) {
    const size_t n = ReadCount(kMinTimedRecordBytes);
    list.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      auto record = std::make_shared<Timed>();
      record->frequency = r_.ReadDouble();
      record->mode = r_.ReadShortString();
      (*record).*callsign = r_.ReadShortString();
      // Each stamp is one double, so the stamp count is checked against 8 bytes apiece.
      const size_t count = ReadCount(kTimestampBytes);
      record->timestamps.reserve(count);
      for (size_t k = 0; k < count; ++k) record->timestamps.push_back(r_.ReadDouble());
      // count is taken from the stamps actually read, as the writer stored it.
      record->count = static_cast<int64_t>(count);
      list.push_back(std::move(record));
    }
  }

  void ReadNetworks(DataSetClass& p) {
    const size_t n = ReadCount(kMinNetworkBytes);
    p.networks.reserve(n);
    for (size_t i = 0; i < n; ++i) p.networks.push_back(ReadNetwork());
    NumberNetworksUniquely(p);
  }

  std::shared_ptr<NetworkClass> ReadNetwork() {
    auto network = std::make_shared<NetworkClass>();
    network->didAutoCenter = true;
    network->number = r_.ReadUInt32();
    network->name = r_.ReadShortString();
    // A member is a name of at least one byte plus its 24 node bytes.
    const size_t m = ReadCount(1 + kMemberBytesBeyondName);
    network->members.reserve(m);
    network->nodes.reserve(m);
    for (size_t j = 0; j < m; ++j) {
      network->members.push_back(r_.ReadShortString());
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
    return network;
  }

  // Network numbers must be unique, and lastNetworkNumber must cover them all, or
  // network building would hand out a number that is already taken.
  static void NumberNetworksUniquely(DataSetClass& p) {
    // Example: lastNetworkNumber 3 with networks numbered 2, 5, 5. largest starts at 5, the second
    // 5 becomes 6, and lastNetworkNumber ends at 6.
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
    // A stored side of 50 or 20000 falls back to the default; 100 and 16384 themselves are kept.
    return stored < kMinDiagramSide || stored > kMaxDiagramSide ? fallback : stored;
  }

  void ReadPairs(DataSetClass& p) {
    const size_t n = ReadCount(kMinPairBytes);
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
    // A successful read always leaves an empty or filled highlight dictionary, even when the file
    // holds none.
    p.waterfallEntries = std::make_shared<WaterfallEntriesClass>();
    auto& dict = p.waterfallEntries->highlightDict.emplace();
    if (r_.AtEnd()) return;
    const size_t n = ReadCount(kMinHighlightBytes);
    for (size_t i = 0; i < n; ++i) {
      std::string key = r_.ReadShortString();
      const int64_t colour = r_.ReadUInt32();
      // An empty key is still read in full to keep the stream aligned, then dropped; colours above
      // 7 become 0.
      if (key.empty()) continue;
      dict[std::move(key)] = colour <= 7 ? colour : 0;
    }
  }

  ByteReader r_;
  // Refers to the caller's string, so the reader must not outlive the fileName passed in.
  const std::string& fileName_;
};

}  // namespace

std::string WriteProjectBytes(const DataSetClass& project) {
  ByteWriter w;
  // Reserving the estimate first cuts down on buffer growth for large projects.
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

  // Written as a signed 32-bit value, so -1 round-trips.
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

  // With no dictionary, the section is left out, and the reader takes the end of data there as no
  // highlights.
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
  return ProjectReader(bytes, fileName).Read();
}

void SaveProject(DataSetClass& project, const std::string& path) {
  if (path.empty()) throw FileError("The project could not be saved: no file was given.");
  // dirty is cleared only after the write returns; if it throws, the project stays marked as
  // changed.
  WriteFileAtomically(path, WriteProjectBytes(project));
  project.dirty = false;
}

std::shared_ptr<DataSetClass> LoadProject(const std::string& path) {
  // A folder or a missing file opens as nothing useful; say so plainly.
  if (!FileExists(path)) throw FileError("The file \"" + path + "\" could not be opened.");
  const std::string bytes = ReadWholeFile(path);
  // Read errors carry FileNameOf(path) rather than the path itself.
  auto project = ReadProjectBytes(bytes, FileNameOf(path));
  project->ourFolderItem = path;
  return project;
}

}  // namespace skein
