#pragma once
// The changes log: what the analysis did to the project, line by line, held until
// it is shown. Lines end with "\n". Writers put names from logs, files and the user into
// a line through AppendNeutral, so that only the program's own "\n" ends a line and no
// name turns the words around it; the log is only shown, never read back. A busy band's
// log runs to millions of lines: it is held in blocks, which the changes window reads as
// they are.

#include <string>
#include <string_view>
#include <utility>

#include "core/platform/TextBlocks.h"

namespace skein {

class ChangesLog {
 public:
  // App.AddChangesMadeText: the text, unchanged, then one line end.
  void Add(std::string_view text) { text_.AppendLine(text); }
  // App.AddChangesMadeTextAddEndOfLineIfNeeded: one line end unless the log is empty.
  void AddEndOfLineIfNeeded() {
    if (!text_.Empty()) text_.AppendLine({});
  }
  // The whole log as one text (a copy).
  std::string Text() const { return text_.Joined(); }
  bool Empty() const { return text_.Empty(); }
  // Hands the log over for showing and empties it.
  TextBlocks Take() { return std::move(text_); }
  // Puts back a log taken with Take() that could not be shown; nothing was added meanwhile.
  void Restore(TextBlocks&& text) { text_ = std::move(text); }

 private:
  TextBlocks text_;
};

}  // namespace skein
