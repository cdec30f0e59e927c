#pragma once
// Where a span of text stands while the text around it is edited, as a drag's text is while
// its drop waits for the other program's word. Text put in at either end is not the span's:
// typed right after dragged text it stays when the dragged text goes. An edit that reaches
// into the span changes the span's own text, which then is no longer the text that was
// dragged: it is never removed, wherever it stands.

#include <cstddef>

namespace skein {

class EditedSpan {
 public:
  EditedSpan(size_t start, size_t end) : start_(start), end_(end) {}

  // `removed` characters at `at` gave way to `added` ones.
  void Edit(size_t at, size_t removed, size_t added);

  // Whether no edit reached into the span since it was taken.
  bool Whole() const { return whole_; }
  size_t Start() const { return start_; }
  size_t End() const { return end_; }

 private:
  size_t start_;
  size_t end_;
  bool whole_ = true;
};

}  // namespace skein
