#pragma once
// The changes log: what the analysis did to the project, line by line, held until
// it is shown. Lines end with "\n". Writers put names from logs, files and the user into
// a line through AppendNeutral, so that only the program's own "\n" ends a line and no
// name turns the words around it; the log is only shown, never read back.

#include <string>
#include <string_view>

namespace skein {

class ChangesLog {
 public:
  // App.AddChangesMadeText: the text, unchanged, then one line end.
  void Add(std::string_view text) {
    text_.append(text);
    text_.push_back('\n');
  }
  // App.AddChangesMadeTextAddEndOfLineIfNeeded: one line end unless the log is empty.
  void AddEndOfLineIfNeeded() {
    if (!text_.empty()) text_.push_back('\n');
  }
  const std::string& Text() const { return text_; }
  bool Empty() const { return text_.empty(); }
  // Hands the log over for showing and empties it.
  std::string Take() {
    std::string t = std::move(text_);
    text_.clear();
    return t;
  }
  // Puts back a log taken with Take() that could not be shown; nothing was added meanwhile.
  void Restore(std::string&& text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace skein
