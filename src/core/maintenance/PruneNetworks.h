#pragma once
// "Prune Small Networks...": the messages of networks with fewer members than a count
// leave the project, then the networks are recomputed.

#include <cstdint>
#include <string_view>

namespace skein {

struct WindowState;

// The count as typed: the number at the start of the text, cut toward zero ("2.7" is 2,
// "-3.9" is -3). No number, or one beyond a 64-bit integer, gives 0, which prunes nothing.
int64_t PruneCountFromText(std::string_view text);

// Deletes every message whose network (its networkNumber, -1 for none) has fewer than
// n members. Keeps the order of the others; touches nothing else.
void PruneNetworksLessThanMembers(WindowState& state, int64_t n);

// The prune command for a count n: nothing at all below 1; otherwise the project is
// marked changed, joined networks are merged so that each is measured whole, the small
// networks' messages are deleted, the networks recomputed, the changes log shown and the
// network shown before is shown again.
void PruneNetworksLessThan(WindowState& state, int64_t n);
// The same for the count as typed in the prune dialog (PruneCountFromText).
void PruneNetworksLessThan(WindowState& state, std::string_view countText);

}  // namespace skein
