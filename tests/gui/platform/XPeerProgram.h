#pragma once
// Another program that a test starts in a process of its own, as a program on the display
// runs beside this one, and talks to in lines: what it is told goes to its standard input, and
// a thread here hands on each line that it writes, so that the test's window thread only ever
// waits on what has been read. Its input is a socket, so that a program that has gone fails
// a write rather than raising SIGPIPE in the test; its errors go where the test's do.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace skein::test {

class XPeerProgram {
 public:
  // Runs `args` (the program first); `heard` takes each line it writes, without its end, and
  // `ended` is called once its output has ended. Both run on the thread that reads it.
  XPeerProgram(std::vector<std::string> args, std::function<void(const std::string&)> heard,
               std::function<void()> ended)
      : name_(args.at(0)), heard_(std::move(heard)), ended_(std::move(ended)) {
    if (Spawn(std::move(args))) reading_ = std::thread([this] { Read(); });
  }
  // Its input ends, and with it the program, which is then reaped.
  ~XPeerProgram() {
    commands_.Close();
    if (reading_.joinable()) reading_.join();
    if (pid_ <= 0) return;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) ADD_FAILURE() << name_ << " was ended by signal " << WTERMSIG(status);
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      ADD_FAILURE() << name_ << " failed with status " << WEXITSTATUS(status);
  }
  XPeerProgram(const XPeerProgram&) = delete;
  XPeerProgram& operator=(const XPeerProgram&) = delete;

  bool Started() const { return reading_.joinable(); }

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

  bool Spawn(std::vector<std::string> args) {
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
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      pid_ = 0;
      ADD_FAILURE() << "cannot start " << name_ << ": " << std::strerror(spawned);
    }
    return spawned == 0;
  }

  void Read() {
    std::string lines;
    char chunk[4096];
    for (;;) {
      const ssize_t n = read(reports_.Get(), chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      lines.append(chunk, static_cast<size_t>(n));
      for (size_t end = lines.find('\n'); end != std::string::npos; end = lines.find('\n')) {
        heard_(lines.substr(0, end));
        lines.erase(0, end + 1);
      }
    }
    ended_();
  }

  const std::string name_;
  const std::function<void(const std::string&)> heard_;
  const std::function<void()> ended_;
  pid_t pid_ = 0;
  End commands_;
  End reports_;
  std::thread reading_;
};

}  // namespace skein::test
