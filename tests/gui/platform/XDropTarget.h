#pragma once
// Another program's window that takes drops by X's drag protocol (XDND, version 5): it
// answers each position of a drag over it as a move that it will take, and at the drop reads
// the dragged text and then gives its final word, as told: it took the text as a move, took
// a copy, or refused the drop after all (as a program does that finds the text unfit). Or it
// gives its word on a drop only when the test says it (Later), at any time, or never, as a
// slow or stuck program does, and takes further drops meanwhile. It runs in a process of its
// own (XDropTargetProgram.cpp), as such a program does.

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

#include "gui/platform/XPeerProgram.h"

#ifndef SKEINMAP_XDND_DROP_TARGET
#error "SKEINMAP_XDND_DROP_TARGET names the drop target's program; see tests/gui/window/CMakeLists.txt"
#endif

namespace skein::test {

class XDropTarget {
 public:
  enum class Word { Moved, Copied, Refused, Later };

  // A window at (x, y) of the screen, `width` by `height`, above the others. Returns once it
  // is shown, or its program has ended.
  XDropTarget(const std::string& display, int16_t x, int16_t y, uint16_t width, uint16_t height, Word word)
      : word_(word),
        program_({SKEINMAP_XDND_DROP_TARGET, display, std::to_string(x), std::to_string(y), std::to_string(width),
                  std::to_string(height), Name(word)},
                 [this](const std::string& line) { Note(line); },
                 [this] {
                   const std::lock_guard lock(mutex_);
                   ended_ = true;
                   changed_.notify_all();
                 }) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return window_ != XCB_NONE || ended_ || !program_.Started(); });
  }

  bool Serving() const {
    const std::lock_guard lock(mutex_);
    return window_ != XCB_NONE && !ended_;
  }

  xcb_window_t Window() const {
    const std::lock_guard lock(mutex_);
    return window_;
  }
  // How many positions of drags it answered, and how many drops' texts it read.
  int Positions() const {
    const std::lock_guard lock(mutex_);
    return positions_;
  }
  int Drops() const {
    const std::lock_guard lock(mutex_);
    return drops_;
  }
  // The final word on the latest drop, for a target told to give it Later. Returns once the
  // server has sent it on, before anything that the test does next.
  void Say(Word word) {
    std::unique_lock lock(mutex_);
    const int said = said_;
    lock.unlock();
    if (word == Word::Later || !program_.Tell("say " + Name(word) + "\n")) {
      ADD_FAILURE() << "the drop target cannot say " << Name(word);
      return;
    }
    lock.lock();
    if (!changed_.wait_for(lock, std::chrono::seconds(10), [&] { return said_ > said || ended_; }) || ended_)
      ADD_FAILURE() << "the drop target did not say " << Name(word);
  }
  // Whether the final word was sent, and the text read at the latest drop.
  bool Finished() const {
    const std::lock_guard lock(mutex_);
    return finished_;
  }
  std::string Received() const {
    const std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  static std::string Name(Word word) {
    switch (word) {
      case Word::Moved: return "moved";
      case Word::Copied: return "copied";
      case Word::Refused: return "refused";
      case Word::Later: return "later";
    }
    return "";
  }

  void Note(const std::string& line) {
    const std::lock_guard lock(mutex_);
    if (line.starts_with("serving ")) {
      window_ = static_cast<xcb_window_t>(std::strtoul(line.c_str() + 8, nullptr, 10));
    } else if (line == "position") {
      ++positions_;
    } else if (line.starts_with("dropped")) {
      received_ = Unhex(line.substr(std::min(line.size(), size_t{8})));
      if (word_ != Word::Later) finished_ = true;
      ++drops_;
    } else if (line == "said") {
      finished_ = true;
      ++said_;
    } else {
      ADD_FAILURE() << "the drop target's program said \"" << line << "\"";
    }
    changed_.notify_all();
  }

  static std::string Unhex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
      bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
  }

  const Word word_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  xcb_window_t window_ = XCB_NONE;
  bool ended_ = false;
  int positions_ = 0;
  int drops_ = 0;
  int said_ = 0;
  bool finished_ = false;
  std::string received_;
  XPeerProgram program_;  // last: its reading ends before what it notes goes
};

}  // namespace skein::test
