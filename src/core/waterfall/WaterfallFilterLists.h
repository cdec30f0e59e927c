#pragma once
// The filter dialog's two lists as the text the user edits: callsigns and frequencies
// (kHz) separated by blanks. Qt-free; the dialog only shows the texts.

#include <string>
#include <string_view>
#include <vector>

#include "core/state/WindowState.h"

namespace skein {

// The lists joined by single blanks; frequencies in the shortest text that reads back.
std::string JoinCallsignsToShow(const std::vector<std::string>& callsigns);
std::string JoinFrequenciesToShow(const std::vector<double>& frequencies);

// Pieces between any white space, empty pieces dropped. Callsigns are upper-cased (ASCII
// letters; other bytes stay as typed); frequencies go through the project's number reader.
std::vector<std::string> SplitCallsignsToShow(std::string_view text);
std::vector<double> SplitFrequenciesToShow(std::string_view text);

// OK: both lists from the two texts, then a redraw of the waterfall.
void WindowCallsFreqsToShow_OK(WindowState& state, std::string_view callsignsText, std::string_view frequenciesText);

}  // namespace skein
