#include "core/platform/FollowedSpan.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace skein {

namespace {

using Chars = std::char_traits<char16_t>;

// A text read from its end.
struct Backwards {
  std::u16string_view text;
  size_t size() const { return text.size(); }
  char16_t operator[](size_t i) const { return text[text.size() - 1 - i]; }
};

// Hands `each(i, n)`, for each position i of `text` in turn, how many characters n from there
// match the start of `pattern`. Linear in the two lengths: where a match reached tells the
// positions within it how far theirs reach, from the pattern's matches of its own start.
template <class Pattern, class Text, class Each>
void EachMatch(const Pattern& pattern, const Text& text, Each each) {
  const size_t m = pattern.size();
  std::vector<size_t> own(m);  // own[k]: how far the pattern from k matches its start
  size_t from = 0;
  size_t reach = 0;  // pattern[from, reach) matches its start
  for (size_t k = 1; k < m; ++k) {
    size_t n = k < reach ? std::min(own[k - from], reach - k) : 0;
    while (k + n < m && pattern[n] == pattern[k + n]) ++n;
    own[k] = n;
    if (k + n > reach) {
      from = k;
      reach = k + n;
    }
  }
  from = reach = 0;  // text[from, reach) matches the pattern's start
  for (size_t i = 0; i < text.size(); ++i) {
    size_t n = i < reach ? std::min(own[i - from], reach - i) : 0;
    while (n < m && i + n < text.size() && pattern[n] == text[i + n]) ++n;
    each(i, n);
    if (i + n > reach) {
      from = i;
      reach = i + n;
    }
  }
}

// A place where the dragged text stands whole, and how many characters around it changed.
struct Place {
  size_t at;
  size_t changed;
};

// How many characters at either end of a text and of what it became are the same.
size_t Common(std::u16string_view a, std::u16string_view b, bool fromEnd) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && (fromEnd ? a[a.size() - 1 - n] == b[b.size() - 1 - n] : a[n] == b[n])) ++n;
  return n;
}

// Where in `now` the text `left` + `dragged` + `right` became, `dragged` still stands whole:
// of all such places the one where the fewest characters around it changed, each side read
// as one change within what it kept at its two ends; then the nearest to where it stood, then
// the first.
std::optional<Place> PlaceIn(std::u16string_view now, std::u16string_view left, std::u16string_view dragged,
                             std::u16string_view right) {
  std::vector<size_t> places;
  EachMatch(dragged, now, [&](size_t i, size_t n) {
    if (n == dragged.size()) places.push_back(i);
  });
  if (places.empty()) return std::nullopt;
  // What each place keeps beside it: `right`'s start after it, `left`'s end before it.
  std::vector<size_t> afterIt(places.size());
  std::vector<size_t> beforeIt(places.size());
  size_t p = 0;
  EachMatch(right, now, [&](size_t i, size_t n) {
    while (p < places.size() && places[p] + dragged.size() < i) ++p;
    if (p < places.size() && places[p] + dragged.size() == i) afterIt[p] = n;
  });
  p = places.size();
  EachMatch(Backwards{left}, Backwards{now}, [&](size_t i, size_t n) {
    const size_t before = now.size() - i;  // the text before a place that ends there
    while (p > 0 && places[p - 1] > before) --p;
    if (p > 0 && places[p - 1] == before) beforeIt[p - 1] = n;
  });
  // And what each side keeps at its far end, the same for every place.
  const size_t leftStart = Common(left, now, false);
  const size_t rightEnd = Common(right, now, true);
  const auto changed = [&](size_t k) {
    const size_t nowLeft = places[k];
    const size_t nowRight = now.size() - places[k] - dragged.size();
    const size_t keptLeft = std::min(beforeIt[k] + std::min(leftStart, nowLeft), std::min(left.size(), nowLeft));
    const size_t keptRight = std::min(afterIt[k] + std::min(rightEnd, nowRight), std::min(right.size(), nowRight));
    return left.size() + nowLeft - 2 * keptLeft + right.size() + nowRight - 2 * keptRight;
  };
  const auto away = [&](size_t place) { return place > left.size() ? place - left.size() : left.size() - place; };
  size_t best = 0;
  size_t fewest = changed(0);
  for (size_t k = 1; k < places.size(); ++k) {
    const size_t c = changed(k);
    if (c < fewest || (c == fewest && away(places[k]) < away(places[best]))) {
      best = k;
      fewest = c;
    }
  }
  return Place{places[best], fewest};
}

}  // namespace

FollowedSpan::FollowedSpan(std::u16string text, size_t start, size_t end)
    : text_(std::move(text)), gap_(text_.size()), gapEnd_(text_.size()), span_(start, end) {}

void FollowedSpan::Edit(size_t at, size_t removed, std::u16string_view added) {
  if (!span_.Whole()) return;  // nothing left to follow
  at = std::min(at, Size());
  removed = std::min(removed, Size() - at);
  MoveGap(at);
  Follow(at, removed, added);
  if (!span_.Whole()) {
    text_ = {};
    gap_ = gapEnd_ = 0;
    return;
  }
  MoveGap(at);
  gapEnd_ += removed;
  if (gapEnd_ - gap_ < added.size()) {
    const size_t more = added.size() + Size() / 8 + 64;  // room for the next ones too
    text_.insert(gapEnd_, more, u'\0');
    gapEnd_ += more;
  }
  Chars::copy(text_.data() + gap_, added.data(), added.size());
  gap_ += added.size();
}

void FollowedSpan::MoveGap(size_t at) {
  const size_t gap = gapEnd_ - gap_;
  if (at < gap_) Chars::move(text_.data() + at + gap, text_.data() + at, gap_ - at);
  if (at > gap_) Chars::move(text_.data() + gap_, text_.data() + gapEnd_, at - gap_);
  gap_ = at;
  gapEnd_ = at + gap;
}

std::u16string_view FollowedSpan::Old(size_t at, size_t length) const {
  return {text_.data() + gapEnd_ + (at - gap_), length};
}

void FollowedSpan::Follow(size_t at, size_t removed, std::u16string_view added) {
  // Narrowed to what differs.
  std::u16string_view was = Old(at, removed);
  std::u16string_view now = added;
  const size_t same = Common(was, now, false);
  was.remove_prefix(same);
  now.remove_prefix(same);
  const size_t tail = Common(was, now, true);
  was.remove_suffix(tail);
  now.remove_suffix(tail);
  if (was.empty() && now.empty()) return;
  const size_t start = span_.Start();
  const size_t end = span_.End();
  if (at + same + was.size() <= start || at + same >= end) {
    span_.Edit(at + same, was.size(), now.size());
    return;
  }
  // What differs reaches into the span: its own text was edited, or other text moved across
  // it, or text like its own beside it changed and the narrowing took the span's for it. Read
  // the whole report and the span together, for where the span's text stands in what they became.
  const size_t from = std::min(at, start);
  const size_t to = std::max(at + removed, end);
  MoveGap(from);
  const std::u16string_view before = Old(from, to - from);
  std::u16string after(before.substr(0, at - from));
  after += added;
  after += before.substr(at + removed - from);
  const std::optional<Place> place = PlaceIn(after, before.substr(0, start - from),
                                             before.substr(start - from, end - start), before.substr(end - from));
  // Other text moved across the span only where that reads the change with no more changed
  // characters than an edit of the span's own text does: the same text standing elsewhere in
  // a paragraph-wide report is not where the span went.
  if (place && place->changed <= was.size() + now.size()) {
    span_.Edit(from, start - from, place->at);
  } else {
    span_.Edit(from, to - from, after.size());
  }
}

}  // namespace skein
