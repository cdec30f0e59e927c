#include "core/platform/PasteBounds.h"

#include "core/platform/Text.h"

namespace skein {

namespace {

// Code points: a surrogate pair counts once.
int64_t CharCount(std::u16string_view text) {
  int64_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool pairEnd =
        i > 0 && text[i] >= 0xDC00 && text[i] <= 0xDFFF && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
    if (!pairEnd) ++count;
  }
  return count;
}

}  // namespace

PasteCut BoundPaste(std::u16string_view text, const PastePlace& place) {
  size_t wholeEnd = 0;  // the last cut that splits no run: the start, or just after a blank
  size_t run = place.runBefore;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == place.room) return {wholeEnd, PasteCut::Limit::AreaFull};
    if (IsPasteBlank(text[i])) {
      run = 0;
      wholeEnd = i + 1;
    } else if (++run > kLongestRun) {
      return {wholeEnd, PasteCut::Limit::LongRun};
    }
  }
  if (run > 0 && run + place.runAfter > kLongestRun) return {wholeEnd, PasteCut::Limit::LongRun};
  return {text.size(), PasteCut::Limit::None};
}

std::string PasteCutMessage(std::u16string_view text, const PasteCut& cut) {
  if (cut.limit == PasteCut::Limit::None) return {};
  const std::string why = cut.limit == PasteCut::Limit::AreaFull
                              ? "a text area holds at most " + IntText(kAreaMostChars) + " characters."
                              : "it would make a run of more than " + IntText(kLongestRun) +
                                    " characters without a blank, longer than any entry.";
  if (cut.kept == 0) return "Nothing was pasted: " + why;
  return "Only the first " + IntText(CharCount(text.substr(0, cut.kept))) + " of the " + IntText(CharCount(text)) +
         " pasted characters were pasted: " + why;
}

}  // namespace skein
