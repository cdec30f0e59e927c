#pragma once
// The to/from message matrix of every network and the neighbour lists of its nodes,
// counted from all messages of the project.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/model/Records.h"

namespace skein {

struct WindowState;
class NetworkWorkspace;

// Networks up to this many members get a dense toFromArray (members x members). Larger ones
// (by-frequency networks of busy channels) would need gigabytes, so they keep toFromArray
// empty and hold their non-zero counts in toFromSparse instead.
constexpr int64_t kDenseMatrixMemberLimit = 1024;

// Messages to member `to` from member `from`; 0 outside the members, for either storage.
int64_t ToFromCount(const NetworkClass& network, int64_t to, int64_t from);

// The count of toFromSparse[index], however wide.
int64_t SparseEntryCount(const NetworkClass& network, size_t index);

// Appends a sparse entry, keeping a count beyond 32 bits in toFromWideCounts.
void AppendSparseEntry(NetworkClass& network, int32_t to, int32_t from, int64_t count);

// The last pass of both network builders: for every network in list order a row with its
// name in PopupMenuNetworks, its matrix recounted and its neighbour lists rebuilt; then the
// changes log's block is closed with an empty line. A large network's lists are left for
// their first read (see core/model/NeighborSource.h); they read as if rebuilt here.
void BuildMatricesAndNeighbors(WindowState& state);
void BuildMatricesAndNeighbors(WindowState& state, NetworkWorkspace& workspace);

// Recounts one network's matrix and neighbour lists from the given messages (for a network
// that changed alone, such as the survivor of a merge).
void RecountNetworkMatrix(NetworkClass& network, const std::vector<std::shared_ptr<MessageClass>>& messages);

}  // namespace skein
