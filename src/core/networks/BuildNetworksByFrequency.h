#pragma once
// Networks by frequency: one network per frequency and mode heard, holding every station
// heard there.

#include <string>

#include "core/model/Records.h"

namespace skein {

struct WindowState;

// Empties the network menu, makes a network for every frequency key that has none, adds the
// stations of the messages, soundings and lone TOs to their key's networks, and recounts
// every network's matrix and neighbours (refilling the menu).
void BuildNetworksByFrequency(WindowState& state);

// The frequency key a network stands for: its frequencyKey, or, for a network read from a
// project (which does not store the key), the key in a name of the form "Network <key>",
// which is then kept in frequencyKey. Empty when it stands for none.
const std::string& FrequencyKeyOfNetwork(NetworkClass& network);

}  // namespace skein
