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

std::string Why(PasteCut::Limit limit) {
  return limit == PasteCut::Limit::AreaFull ? "a text area holds at most " + IntText(kAreaMostChars) + " characters."
                                            : "it would make a run of more than " + IntText(kLongestRun) +
                                                  " characters without a blank, longer than any entry.";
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
  const std::string why = Why(cut.limit);
  if (cut.kept == 0) return "Nothing was pasted: " + why;
  return "Only the first " + IntText(CharCount(text.substr(0, cut.kept))) + " of the " + IntText(CharCount(text)) +
         " pasted characters were pasted: " + why;
}

DropCut BoundDrop(std::u16string_view text, const PastePlace& here, bool move,
                  const std::optional<PastePlace>& afterRemoval, bool copyAllowed) {
  const PasteCut moved = BoundPaste(text, move && afterRemoval ? *afterRemoval : here);
  if (moved.limit == PasteCut::Limit::None) return {DropCut::Take::AsDragged, moved};
  // Taken as a copy, the dragged text stays: it lands beside the area's text as it is now.
  PasteCut copied = move && afterRemoval ? BoundPaste(text, here) : moved;
  // Only a move can be refused where a copy fits: removing the dragged text joins two runs.
  if (copied.limit == PasteCut::Limit::None) copied.limit = moved.limit;
  // Answering a copy to a source that offered only a move would not be true.
  return {copied.kept > 0 && copyAllowed ? DropCut::Take::Copy : DropCut::Take::Nothing, copied};
}

std::string DropCutMessage(std::u16string_view text, const DropCut& drop, bool move) {
  if (drop.take == DropCut::Take::AsDragged) return {};
  if (drop.take == DropCut::Take::Nothing && drop.cut.kept == text.size())
    return "Nothing was pasted: the dragged text can only be moved, and moving " + Why(drop.cut.limit) +
           " It stayed where it was.";
  if (drop.take == DropCut::Take::Nothing && drop.cut.kept > 0)
    return "Nothing was pasted: the dragged text can only be moved, and only the first " +
           IntText(CharCount(text.substr(0, drop.cut.kept))) + " of its " + IntText(CharCount(text)) +
           " characters would fit: " + Why(drop.cut.limit) + " It stayed where it was.";
  if (drop.take == DropCut::Take::Copy && drop.cut.kept == text.size())
    return "The dragged text was copied, not moved: moving " + Why(drop.cut.limit);
  const std::string cut = PasteCutMessage(text, drop.cut);
  if (!move) return cut;
  if (drop.take == DropCut::Take::Nothing) return cut + " The dragged text stayed where it was.";
  return cut + " They were copied, not moved: all of the dragged text stayed where it was.";
}

}  // namespace skein
