/*
 * Builds each node's neighbour list from row-ordered sparse cells: Transpose gathers, for every
 * column, the rows that point into it, and List merges a node's row with its column into list_.
 * The vectors are reassigned rather than rebuilt, so a NeighborOrder kept between networks keeps
 * their allocations.
 */
#include "core/model/NeighborOrder.h"

namespace skein {

template <class Column>
void NeighborOrder::Transpose(std::span<const uint32_t> rowEnds, std::span<const Column> columns) {
  // A counting sort on the column: the rows arrive in order, so each column's rows ascend.
  size_t width = 0;
  // One past the largest column; with no cells it is 0 and start_ holds a single 0.
  for (const Column l : columns) width = std::max(width, static_cast<size_t>(l) + 1);
  start_.assign(width + 1, 0);
  size_t begin = 0;
  for (size_t k = 0; k < rowEnds.size(); ++k) {
    for (size_t c = begin; c < rowEnds[k]; ++c) {
      // Diagonal cells are skipped, and each column counts into the slot after it so that the
      // prefix sum below turns start_ into run starts.
      if (static_cast<size_t>(columns[c]) != k) ++start_[static_cast<size_t>(columns[c]) + 1];
    }
    begin = rowEnds[k];
  }
  for (size_t l = 1; l <= width; ++l) start_[l] += start_[l - 1];
  incoming_.resize(start_[width]);
  fill_.assign(start_.begin(), start_.end() - 1);
  begin = 0;
  for (size_t k = 0; k < rowEnds.size(); ++k) {
    for (size_t c = begin; c < rowEnds[k]; ++c) {
      const auto l = static_cast<size_t>(columns[c]);
      if (l != k) incoming_[fill_[l]++] = static_cast<int32_t>(k);
    }
    begin = rowEnds[k];
  }
}

template <class Column>
void NeighborOrder::List(int32_t x, std::span<const Column> outgoing, std::span<const int32_t> incoming) {
  list_.clear();
  size_t below = 0;
  while (below < incoming.size() && incoming[below] < x) list_.push_back(incoming[below++]);
  // Outgoing cells not already listed among the incoming ones below x.
  size_t scan = 0;
  for (const Column column : outgoing) {
    const auto l = static_cast<int32_t>(column);
    if (l == x) continue;
    while (scan < below && incoming[scan] < l) ++scan;
    // Both runs ascend, so the scans only move forward: for x = 2, incoming 0,1,3,5 and outgoing
    // 1,2,4,5 list 0,1, then 4,5, then 3.
    if (scan < below && incoming[scan] == l) continue;
    list_.push_back(l);
  }
  // Incoming cells above x that are not outgoing as well.
  size_t out = 0;
  for (size_t k = below; k < incoming.size(); ++k) {
    const int32_t kk = incoming[k];
    while (out < outgoing.size() && static_cast<int32_t>(outgoing[out]) < kk) ++out;
    if (out < outgoing.size() && static_cast<int32_t>(outgoing[out]) == kk) continue;
    list_.push_back(kk);
  }
}

// Run can only use these column types, since the definitions live in this file.
template void NeighborOrder::Transpose<uint16_t>(std::span<const uint32_t>, std::span<const uint16_t>);
template void NeighborOrder::Transpose<int32_t>(std::span<const uint32_t>, std::span<const int32_t>);
template void NeighborOrder::List<uint16_t>(int32_t, std::span<const uint16_t>, std::span<const int32_t>);
template void NeighborOrder::List<int32_t>(int32_t, std::span<const int32_t>, std::span<const int32_t>);

}  // namespace skein
