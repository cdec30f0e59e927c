#pragma once
// A span of a document's text followed through the changes that the toolkit reports, as the
// dragged text is while its drop waits. A report may cover more than the edit changed: a move
// of text within the document comes as one change from where the text was to where it went,
// an input method's commit as a change of its whole paragraph. So each report is first
// narrowed, against a copy of the text as it was, to what differs, and the span follows that
// (EditedSpan). Where what differs still reaches into the span, the report and the span are
// read together: the span's text may yet stand whole in the text they became, what changed
// being the text on either side of it (other text moved across it). Of several such places,
// the one that keeps the most of the text beside it, so the fewest characters changed, then
// the nearest. Only where it stands nowhere was the span's own text edited.
//
// Costs: a report costs its length and the distance from the report before (the copy's gap
// moves there); one that reaches into the span, the span's length too. The copy holds the
// document's text, and nothing once the span's text was edited.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/platform/EditedSpan.h"

namespace skein {

class FollowedSpan {
 public:
  // The span from `start` to `end` of `text`, a character for each position.
  FollowedSpan(std::u16string text, size_t start, size_t end);

  // A report that `removed` characters at `at` gave way to `added`, the text there now.
  void Edit(size_t at, size_t removed, std::u16string_view added);

  // Whether the span's own text was never edited.
  bool Whole() const { return span_.Whole(); }
  size_t Start() const { return span_.Start(); }
  size_t End() const { return span_.End(); }
  // The length of the copy, as the reports left it: the document's, if they told every change.
  size_t Size() const { return text_.size() - (gapEnd_ - gap_); }

 private:
  // The copy with its gap at `at`: the text from there on follows the gap.
  void MoveGap(size_t at);
  // `length` characters of the copy from `at`, at or after the gap.
  std::u16string_view Old(size_t at, size_t length) const;
  // Follows the span through a report, before the copy takes it.
  void Follow(size_t at, size_t removed, std::u16string_view added);

  std::u16string text_;  // and within it a gap, where the latest report was
  size_t gap_;
  size_t gapEnd_;
  EditedSpan span_;
};

}  // namespace skein
