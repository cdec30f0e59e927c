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

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef SKEINMAP_XDND_DRAG_SOURCE
#error "SKEINMAP_XDND_DRAG_SOURCE names the drag source's program; see tests/gui/window/CMakeLists.txt"
#endif

extern char** environ;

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
  XDragSource(const std::string& display, const std::string& text, bool moveOnly, Form form = Form::Text) {
    if (!Spawn(display, moveOnly, form)) return;
    reading_ = std::thread([this] { Read(); });
    if (Tell("text " + std::to_string(text.size()) + "\n") && Tell(text)) {
      std::unique_lock lock(mutex_);
      said_.wait(lock, [this] { return serving_ || ended_; });
    }
  }
  // Its input ends, and with it the program, which is then reaped.
  ~XDragSource() {
    commands_.Close();
    if (reading_.joinable()) reading_.join();
    if (pid_ <= 0) return;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) ADD_FAILURE() << "the drag source's program was ended by signal " << WTERMSIG(status);
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      ADD_FAILURE() << "the drag source's program failed with status " << WEXITSTATUS(status);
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
  // One end of a pipe or socket, closed when it goes.
  class End {
   public:
    End() = default;
    explicit End(int fd) : fd_(fd) {}
    End(const End&) = delete;
    End& operator=(const End&) = delete;
    ~End() { Close(); }
    int Get() const { return fd_; }
    void Reset(int fd) {
      Close();
      fd_ = fd;
    }
    void Close() {
      if (fd_ >= 0) close(fd_);
      fd_ = -1;
    }

   private:
    int fd_ = -1;
  };

  // Its input is a socket, so that a program that has gone fails a write rather than raising
  // SIGPIPE in the test; its errors go where the test's do.
  bool Spawn(const std::string& display, bool moveOnly, Form form) {
    int input[2];
    int output[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) return false;
    commands_.Reset(input[0]);
    const End theirInput(input[1]);
    if (pipe2(output, O_CLOEXEC) != 0) return false;
    reports_.Reset(output[0]);
    const End theirOutput(output[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirInput.Get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, theirOutput.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    std::vector<std::string> args = {SKEINMAP_XDND_DRAG_SOURCE, display, moveOnly ? "move" : "copy-or-move",
                                     form == Form::FileList ? "uri-list" : "text"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      pid_ = 0;
      ADD_FAILURE() << "cannot start " << SKEINMAP_XDND_DRAG_SOURCE << ": " << std::strerror(spawned);
    }
    return spawned == 0;
  }

  // A program that has gone takes nothing more; its exit status tells why.
  bool Tell(const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = send(commands_.Get(), bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  // Notes each line the program writes, until it ends.
  void Read() {
    std::string lines;
    char chunk[4096];
    for (;;) {
      const ssize_t n = read(reports_.Get(), chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      lines.append(chunk, static_cast<size_t>(n));
      for (size_t end = lines.find('\n'); end != std::string::npos; end = lines.find('\n')) {
        Note(lines.substr(0, end));
        lines.erase(0, end + 1);
      }
    }
    const std::lock_guard lock(mutex_);
    ended_ = true;
    said_.notify_all();
  }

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

  pid_t pid_ = 0;
  End commands_;
  End reports_;
  mutable std::mutex mutex_;
  std::condition_variable said_;
  bool serving_ = false;
  bool ended_ = false;
  size_t answers_ = 0;
  Answer last_;
  bool finished_ = false;
  Answer final_;
  std::thread reading_;
};

}  // namespace skein::test
