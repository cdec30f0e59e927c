#pragma once
// Another program that drags text over a window by X's drag protocol (XDND, version 5), as a
// text editor in its own process does: it enters the window, moves over it, drops or leaves,
// hands over its text when asked, and notes each answer. What such a program does with its
// text comes from those answers: a Qt program moves it (removes its own copy) when the last
// answer made while it hovered was a move, and another may follow the drop's final word.
//
// It runs in a process of its own (XDragSourceProgram.cpp), told what to do on its standard
// input and read from its standard output by a thread here, so that the test's window thread
// only ever waits on what has been read.

#include <xcb/xcb.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

#include "gui/platform/XPeerProgram.h"

#ifndef SKEINMAP_XDND_DRAG_SOURCE
#error "SKEINMAP_XDND_DRAG_SOURCE names the drag source's program; see tests/gui/window/CMakeLists.txt"
#endif

namespace skein::test {

class XDragSource {
 public:
  enum class Action { None, Copy, Move, Other };
  struct Answer {
    bool accepted = false;
    Action action = Action::None;
  };

  enum class Form { Text, FileList };

  // Offers `text` to be moved, or copied if the target would rather, as a text editor's drag
  // does (move listed first, as the action asked); or only moved, as a file manager's may. As
  // text, or as a list of files (text/uri-list) and nothing else, as a file manager's drag.
  // Returns once the program owns the drag's selection, or has ended.
  XDragSource(const std::string& display, const std::string& text, bool moveOnly, Form form = Form::Text)
      : program_({SKEINMAP_XDND_DRAG_SOURCE, display, moveOnly ? "move" : "copy-or-move",
                  form == Form::FileList ? "uri-list" : "text"},
                 [this](const std::string& line) { Note(line); },
                 [this] {
                   const std::lock_guard lock(mutex_);
                   ended_ = true;
                   said_.notify_all();
                 }) {
    if (program_.Started() && Tell("text " + std::to_string(text.size()) + "\n") && Tell(text)) {
      std::unique_lock lock(mutex_);
      said_.wait(lock, [this] { return serving_ || ended_; });
    }
  }
  XDragSource(const XDragSource&) = delete;
  XDragSource& operator=(const XDragSource&) = delete;

  // Whether the program owns the drag's selection and still runs.
  bool Serving() const {
    const std::lock_guard lock(mutex_);
    return serving_ && !ended_;
  }

  // Enters `target` (a top-level window that takes drops).
  void Enter(xcb_window_t target) { Tell("enter " + std::to_string(target) + "\n"); }
  // The pointer at (x, y) of the screen, asking for a move.
  void MoveTo(int16_t x, int16_t y) { Tell("move " + std::to_string(x) + " " + std::to_string(y) + "\n"); }
  // Offers `text` from now on, in the middle of the drag.
  void Offer(const std::string& text) { Tell("offer " + std::to_string(text.size()) + "\n" + text); }
  void Drop() { Tell("drop\n"); }
  void Leave() { Tell("leave\n"); }

  // How many answers to positions came, the last of them, and the drop's final word once it came.
  size_t Answers() const {
    const std::lock_guard lock(mutex_);
    return answers_;
  }
  Answer LastAnswer() const {
    const std::lock_guard lock(mutex_);
    return last_;
  }
  bool Finished() const {
    const std::lock_guard lock(mutex_);
    return finished_;
  }
  Answer FinalWord() const {
    const std::lock_guard lock(mutex_);
    return final_;
  }
  // Whether the program would remove its text: told of a move while hovering, or at the end.
  bool WouldRemove() const {
    const std::lock_guard lock(mutex_);
    return (last_.accepted && last_.action == Action::Move) || (final_.accepted && final_.action == Action::Move);
  }

 private:
  bool Tell(const std::string& bytes) { return program_.Tell(bytes); }

  void Note(const std::string& line) {
    std::istringstream words(line);
    std::string kind;
    int accepted = -1;
    std::string action;
    words >> kind >> accepted >> action;
    const std::lock_guard lock(mutex_);
    if (line == "serving") {
      serving_ = true;
      said_.notify_all();
      return;
    }
    const std::optional<Answer> answer = AnswerOf(accepted, action);
    if (answer && kind == "status") {
      last_ = *answer;
      ++answers_;
    } else if (answer && kind == "finished") {
      final_ = *answer;
      finished_ = true;
    } else {
      ADD_FAILURE() << "the drag source's program said \"" << line << "\"";
    }
  }
  static std::optional<Answer> AnswerOf(int accepted, const std::string& action) {
    if (accepted != 0 && accepted != 1) return std::nullopt;
    const bool yes = accepted == 1;
    if (action == "none") return Answer{yes, Action::None};
    if (action == "copy") return Answer{yes, Action::Copy};
    if (action == "move") return Answer{yes, Action::Move};
    if (action == "other") return Answer{yes, Action::Other};
    return std::nullopt;
  }

  mutable std::mutex mutex_;
  std::condition_variable said_;
  bool serving_ = false;
  bool ended_ = false;
  size_t answers_ = 0;
  Answer last_;
  bool finished_ = false;
  Answer final_;
  // Last: its reading thread stops before what it writes to goes.
  XPeerProgram program_;
};

}  // namespace skein::test
