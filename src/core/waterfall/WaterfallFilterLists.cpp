/*
 * Converts the filter dialog's two texts to and from the window's callsign and frequency lists.
 * Splitting shares one whitespace tokenizer. On OK, both lists are replaced and the waterfall is
 * asked to redraw. An empty list means the paint's filter for that kind is off.
 */
#include "core/waterfall/WaterfallFilterLists.h"

#include "core/platform/Text.h"
#include "core/state/WaterfallRedraw.h"
#include "core/state/WaterfallTexts.h"

namespace skein {

namespace {

// Only these six ASCII white-space bytes separate pieces; any other byte belongs to a piece.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string_view> Pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    // Runs of blanks give no empty pieces. For example, "  ab\tCd  " yields "ab" and "Cd", and a
    // text of blanks alone yields no pieces.
    if (i > start) pieces.push_back(text.substr(start, i - start));
  }
  return pieces;
}

}  // namespace

std::string JoinCallsignsToShow(const std::vector<std::string>& callsigns) {
  std::string text;
  for (size_t i = 0; i < callsigns.size(); ++i) {
    if (i > 0) text += ' ';
    text += callsigns[i];
  }
  return text;
}

std::string JoinFrequenciesToShow(const std::vector<double>& frequencies) {
  std::string text;
  for (size_t i = 0; i < frequencies.size(); ++i) {
    if (i > 0) text += ' ';
    text += GeneralNumberText(frequencies[i]);
  }
  return text;
}

std::vector<std::string> SplitCallsignsToShow(std::string_view text) {
  std::vector<std::string> callsigns;
  for (std::string_view piece : Pieces(text)) {
    std::string c(piece);
    for (char& ch : c) {
      // Only ASCII a to z are changed, so "ab" and "Cd" become "AB" and "CD".
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    callsigns.push_back(std::move(c));
  }
  return callsigns;
}

std::vector<double> SplitFrequenciesToShow(std::string_view text) {
  std::vector<double> frequencies;
  // The paint compares frequencies with exact equality, so a typed value passes only entries whose
  // frequency is that very number.
  for (std::string_view piece : Pieces(text)) frequencies.push_back(ToNumber(piece));
  return frequencies;
}

void WindowCallsFreqsToShow_OK(WindowState& state, std::string_view callsignsText, std::string_view frequenciesText) {
  state.waterfallCallsignsToShow = SplitCallsignsToShow(callsignsText);
  state.waterfallFrequenciesToShow = SplitFrequenciesToShow(frequenciesText);
  RequestWaterfallRedraw(state);
}

}  // namespace skein
