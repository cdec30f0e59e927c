/*
 * Shifts a span's bounds past edits before it and marks it broken once an edit reaches into it.
 */
#include "core/platform/EditedSpan.h"

namespace skein {

void EditedSpan::Edit(size_t at, size_t removed, size_t added) {
  if (!whole_ || at >= end_) return;
  if (at + removed > start_) {
    whole_ = false;
    return;
  }
  // The edit lies wholly before the span, so both ends shift: Edit(4,3,5) on [10,20) gives
  // [12,22).
  start_ = start_ - removed + added;
  end_ = end_ - removed + added;
}

}  // namespace skein
