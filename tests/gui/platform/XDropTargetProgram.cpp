// Another program's window that takes drops by X's drag protocol (XDND, version 5), in a
// process of its own; XDropTarget starts it for the tests and talks to it in lines:
//
//   xdnd_drop_target DISPLAY X Y WIDTH HEIGHT moved|copied|refused|later
//
// Its window, at (X, Y) of the screen and WIDTH by HEIGHT, answers each position of a drag as
// a move that it will take. At a drop it reads the text, then gives its final word as told,
// or gives none till the test says (later).
// In: "say moved", "say copied" or "say refused": that word, now, to the latest drag's source.
// Out: "serving WINDOW" once its window is shown; then "position" for each position it
// answered, "dropped HEX" with the text read at each drop, in hex, once it gave the word due,
// and "said" once a word it was told to say has reached the server. It ends when its input
// ends. A fault ends it with a line on its standard error and status 1.

#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "gui/platform/XDndPeer.h"

namespace {

using skein::test::Report;
using skein::test::XOwned;

enum class Word { Moved, Copied, Refused, Later };

std::optional<Word> WordNamed(std::string_view name) {
  if (name == "moved") return Word::Moved;
  if (name == "copied") return Word::Copied;
  if (name == "refused") return Word::Refused;
  if (name == "later") return Word::Later;
  return std::nullopt;
}

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char b : bytes) {
    hex += kDigits[static_cast<unsigned char>(b) >> 4];
    hex += kDigits[static_cast<unsigned char>(b) & 15];
  }
  return hex;
}

class DropTarget : public skein::test::XDndPeer {
 public:
  DropTarget(const std::string& display, int16_t x, int16_t y, uint16_t width, uint16_t height, Word word)
      : XDndPeer(display, {"XdndAware", "XdndPosition", "XdndStatus", "XdndDrop", "XdndFinished", "XdndSelection",
                           "XdndActionCopy", "XdndActionMove", "UTF8_STRING", "SKEINMAP_TEST_DROPPED"}),
        word_(word) {
    if (!Connected()) return;
    window_ = xcb_generate_id(c());
    const uint32_t values[] = {Screen().white_pixel, 1};  // no window manager moves it
    xcb_create_window(c(), XCB_COPY_FROM_PARENT, window_, Screen().root, x, y, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    const uint32_t version = 5;
    xcb_change_property(c(), XCB_PROP_MODE_REPLACE, window_, A(kAware), XCB_ATOM_ATOM, 32, 1, &version);
    xcb_map_window(c(), window_);
    Sync();
  }

  xcb_window_t Window() const { return window_; }
  int Descriptor() const { return xcb_get_file_descriptor(c()); }

  // Handles each event that has come; false when the connection broke or the test is gone.
  bool HandleWaiting() {
    while (const XOwned<xcb_generic_event_t> event{xcb_poll_for_event(c())}) {
      const uint8_t type = event->response_type & 0x7f;
      if (type == XCB_CLIENT_MESSAGE && !Take(reinterpret_cast<const xcb_client_message_event_t&>(*event)))
        return false;
      if (type == XCB_SELECTION_NOTIFY && !Finish(reinterpret_cast<const xcb_selection_notify_event_t&>(*event)))
        return false;
    }
    return Connected();
  }

  // The final word now, on the latest drop or none; once the server has sent it on, before
  // anything that the test does next.
  bool Say(Word word) {
    SendFinished(word);
    Sync();
    return Report("said");
  }

 private:
  enum Name { kAware, kPosition, kStatus, kDrop, kFinished, kSelection, kCopy, kMove, kUtf8, kDropped };

  bool Take(const xcb_client_message_event_t& message) {
    source_ = message.data.data32[0];
    // Accepted, as a move, with positions sent wherever the pointer goes.
    if (message.type == A(kPosition)) {
      Send(source_, A(kStatus), {window_, 1, 0, 0, A(kMove)});
      return Report("position");
    }
    if (message.type == A(kDrop)) {
      xcb_convert_selection(c(), window_, A(kSelection), A(kUtf8), A(kDropped), message.data.data32[2]);
      xcb_flush(c());
    }
    return true;
  }

  // The text has come: the final word.
  bool Finish(const xcb_selection_notify_event_t& notify) {
    std::string text;
    if (notify.property != XCB_ATOM_NONE) {
      const XOwned<xcb_get_property_reply_t> reply(
          xcb_get_property_reply(c(), xcb_get_property(c(), 1, window_, A(kDropped), A(kUtf8), 0, 1 << 20), nullptr));
      if (reply)
        text.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                    static_cast<size_t>(xcb_get_property_value_length(reply.get())));
    }
    if (word_ != Word::Later) SendFinished(word_);
    return Report("dropped " + Hex(text));
  }

  void SendFinished(Word word) {
    const bool taken = word != Word::Refused;
    Send(source_, A(kFinished), {window_, taken ? 1u : 0u, taken ? A(word == Word::Moved ? kMove : kCopy) : 0});
  }

  const Word word_;
  xcb_window_t window_ = XCB_NONE;
  xcb_window_t source_ = XCB_NONE;
};

int Fail(const std::string& why) {
  std::fprintf(stderr, "xdnd_drop_target: %s\n", why.c_str());
  return 1;
}

template <typename T>
bool Number(const char* text, T& number) {
  const std::string_view s(text);
  const auto [past, error] = std::from_chars(s.data(), s.data() + s.size(), number);
  return !s.empty() && error == std::errc{} && past == s.data() + s.size();
}

// Serves drags until the input ends.
int Serve(DropTarget& target) {
  if (!target.Connected()) return Fail("cannot show its window");
  if (!Report("serving " + std::to_string(target.Window()))) return Fail("the test is gone");
  std::string input;
  for (;;) {
    // Events that xcb read in with a reply wait in its queue, unseen by poll.
    if (!target.HandleWaiting()) return Fail("the display or the test is gone");
    for (size_t end = input.find('\n'); end != std::string::npos; end = input.find('\n')) {
      const std::string line = input.substr(0, end);
      input.erase(0, end + 1);
      const std::optional<Word> word = line.starts_with("say ") ? WordNamed(line.substr(4)) : std::nullopt;
      if (!word || *word == Word::Later) return Fail("no such command: " + line);
      if (!target.Say(*word)) return Fail("the test is gone");
    }
    pollfd ready[] = {{STDIN_FILENO, POLLIN, 0}, {target.Descriptor(), POLLIN, 0}};
    if (poll(ready, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return Fail("poll failed");
    }
    if (ready[0].revents == 0) continue;
    char chunk[4096];
    const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    input.append(chunk, static_cast<size_t>(n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A test that has gone is seen as a failed write, not a signal.
  signal(SIGPIPE, SIG_IGN);
  int16_t x = 0;
  int16_t y = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  const std::optional<Word> word = argc == 7 ? WordNamed(argv[6]) : std::nullopt;
  if (!word || !Number(argv[2], x) || !Number(argv[3], y) || !Number(argv[4], width) || !Number(argv[5], height))
    return Fail("usage: xdnd_drop_target DISPLAY X Y WIDTH HEIGHT moved|copied|refused|later");
  DropTarget target(argv[1], x, y, width, height, *word);
  return Serve(target);
}
