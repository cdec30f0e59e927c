// Another program that drags text by X's drag protocol (XDND, version 5), in a process of its
// own, as a text editor does; XDragSource starts it for the tests and talks to it in lines:
//
//   xdnd_drag_source DISPLAY copy-or-move|move [uri-list]
//
// In: "text N" and the N bytes of the text that it offers (with uri-list, as a list of files
// and in no other form, as a file manager's drag), then "enter WINDOW", "move X Y",
// "drop" or "leave", each sent as soon as read, or "offer N" and N bytes that it offers from
// then on, as a source whose text changes while it drags. It ends when its input ends, with
// no leave: as a program that quits, or crashes, in the middle of its drag.
// Out: "serving" once it owns the drag's selection; then "status A ACTION" for each answer to
// a position and "finished A ACTION" for the drop's final word, as they come, A being 1 when
// accepted and ACTION one of none, copy, move, other. A fault ends it with a line on its
// standard error and status 1.

#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "gui/platform/XDndPeer.h"

namespace {

using skein::test::AnswerSelectionRequest;
using skein::test::Report;
using skein::test::XOwned;

// The standard input, taken a line or a count of bytes at a time.
class Input {
 public:
  // Reads what has come, waiting for it; false at its end or on a fault.
  bool Fill() {
    char chunk[1 << 16];
    for (;;) {
      const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(n));
      return true;
    }
  }
  // The next whole line, without its end, if it has come.
  bool Next(std::string& line) {
    const size_t end = buffer_.find('\n');
    if (end == std::string::npos) return false;
    line.assign(buffer_, 0, end);
    buffer_.erase(0, end + 1);
    return true;
  }
  bool ReadLine(std::string& line) {
    while (!Next(line))
      if (!Fill()) return false;
    return true;
  }
  bool ReadBytes(size_t count, std::string& bytes) {
    while (buffer_.size() < count)
      if (!Fill()) return false;
    bytes.assign(buffer_, 0, count);
    buffer_.erase(0, count);
    return true;
  }

 private:
  std::string buffer_;
};

// The words of `line` after its first, read as numbers of type T; false unless all are.
template <typename T>
bool Numbers(std::string_view line, std::vector<T>& numbers) {
  numbers.clear();
  size_t at = line.find(' ');
  while (at != std::string_view::npos) {
    const size_t end = line.find(' ', at + 1);
    const std::string_view word = line.substr(at + 1, end == std::string_view::npos ? end : end - at - 1);
    T number{};
    const auto [past, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (word.empty() || error != std::errc{} || past != word.data() + word.size()) return false;
    numbers.push_back(number);
    at = end;
  }
  return true;
}

class DragSource : public skein::test::XDndPeer {
 public:
  // Offers `text` to be moved, or copied if the target would rather (move listed first, as
  // the action asked); or only moved. As text, or as a list of files only.
  DragSource(const std::string& display, std::string text, bool moveOnly, bool files)
      : XDndPeer(display, {"XdndEnter", "XdndPosition", "XdndStatus", "XdndLeave", "XdndDrop", "XdndFinished",
                           "XdndSelection", "XdndActionList", "XdndActionCopy", "XdndActionMove", "TARGETS",
                           "UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "text/uri-list"}),
        text_(std::move(text)) {
    if (!Connected()) return;
    types_ = files ? std::array{A(kUriList), xcb_atom_t{XCB_ATOM_NONE}, xcb_atom_t{XCB_ATOM_NONE}}
                   : std::array{A(kUtf8), A(kPlainUtf8), A(kPlain)};
    window_ = xcb_generate_id(c());
    xcb_create_window(c(), XCB_COPY_FROM_PARENT, window_, Screen().root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::vector<xcb_atom_t> offered =
        moveOnly ? std::vector<xcb_atom_t>{A(kMove)} : std::vector<xcb_atom_t>{A(kMove), A(kCopy)};
    xcb_change_property(c(), XCB_PROP_MODE_REPLACE, window_, A(kActionList), XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(offered.size()), offered.data());
    xcb_set_selection_owner(c(), window_, A(kSelection), XCB_CURRENT_TIME);
  }

  void Offer(std::string text) { text_ = std::move(text); }

  // Whether it owns the drag's selection, which a target reads the text from.
  bool OwnsSelection() {
    if (!Connected()) return false;
    const XOwned<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c(), xcb_get_selection_owner(c(), A(kSelection)), nullptr));
    return reply && reply->owner == window_;
  }
  int Descriptor() const { return xcb_get_file_descriptor(c()); }

  // Does what `line` asks; false when it is none of the commands.
  bool Run(std::string_view line) {
    std::vector<uint32_t> window;
    std::vector<int16_t> at;
    if (line.starts_with("enter ") && Numbers(line, window) && window.size() == 1) {
      target_ = window[0];
      Send(target_, A(kEnter), {window_, 5u << 24, types_[0], types_[1], types_[2]});
    } else if (line.starts_with("move ") && Numbers(line, at) && at.size() == 2) {
      const auto point = static_cast<uint32_t>((static_cast<uint16_t>(at[0]) << 16) | static_cast<uint16_t>(at[1]));
      Send(target_, A(kPosition), {window_, 0, point, XCB_CURRENT_TIME, A(kMove)});
    } else if (line == "drop") {
      Send(target_, A(kDrop), {window_, 0, XCB_CURRENT_TIME, 0, 0});
    } else if (line == "leave") {
      Send(target_, A(kLeave), {window_, 0, 0, 0, 0});
    } else {
      return false;
    }
    return true;
  }

  // Handles each event that has come; false when the connection broke or the test is gone.
  bool HandleWaiting() {
    while (const XOwned<xcb_generic_event_t> event{xcb_poll_for_event(c())}) {
      const uint8_t type = event->response_type & 0x7f;
      if (type == XCB_SELECTION_REQUEST) Reply(reinterpret_cast<const xcb_selection_request_event_t&>(*event));
      if (type == XCB_CLIENT_MESSAGE && !Note(reinterpret_cast<const xcb_client_message_event_t&>(*event)))
        return false;
    }
    return Connected();
  }

 private:
  enum Name {
    kEnter, kPosition, kStatus, kLeave, kDrop, kFinished, kSelection, kActionList, kCopy, kMove, kTargets,
    kUtf8, kPlainUtf8, kPlain, kUriList
  };
  const char* ActionName(xcb_atom_t atom) const {
    if (atom == XCB_ATOM_NONE) return "none";
    if (atom == A(kCopy)) return "copy";
    if (atom == A(kMove)) return "move";
    return "other";
  }

  bool Note(const xcb_client_message_event_t& message) {
    const bool status = message.type == A(kStatus);
    if (!status && message.type != A(kFinished)) return true;
    const bool accepted = (message.data.data32[1] & 1) != 0;
    return Report(std::string(status ? "status " : "finished ") + (accepted ? "1 " : "0 ") +
                  ActionName(message.data.data32[status ? 4 : 2]));
  }

  // The text whole, in one property: the tests' server takes requests of up to 16 MiB.
  void Reply(const xcb_selection_request_event_t& request) {
    xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
    std::vector<xcb_atom_t> targets = {A(kTargets)};
    for (const xcb_atom_t type : types_)
      if (type != XCB_ATOM_NONE) targets.push_back(type);
    if (request.target == A(kTargets)) {
      xcb_change_property(c(), XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                          static_cast<uint32_t>(targets.size()), targets.data());
    } else if (std::ranges::find(targets, request.target) != targets.end()) {
      xcb_change_property(c(), XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                          static_cast<uint32_t>(text_.size()), text_.data());
    } else {
      property = XCB_ATOM_NONE;
    }
    AnswerSelectionRequest(c(), request, property);
  }

  std::string text_;
  std::array<xcb_atom_t, 3> types_{};  // as the enter lists them; none past the last
  xcb_window_t window_ = XCB_NONE;
  xcb_window_t target_ = XCB_NONE;
};

int Fail(const std::string& why) {
  std::fprintf(stderr, "xdnd_drag_source: %s\n", why.c_str());
  return 1;
}

// Reads the text, then serves the drag until the input ends.
int Serve(const std::string& display, bool moveOnly, bool files) {
  Input input;
  std::string line;
  std::vector<size_t> count;
  if (!input.ReadLine(line) || !line.starts_with("text ") || !Numbers(line, count) || count.size() != 1)
    return Fail("no \"text N\" line first");
  std::string text;
  if (!input.ReadBytes(count[0], text)) return Fail("the input ended within the text");
  DragSource source(display, std::move(text), moveOnly, files);
  if (!source.OwnsSelection()) return Fail("cannot own the drag's selection on display " + display);
  if (!Report("serving")) return Fail("the test is gone");
  for (;;) {
    // Events that xcb read in with a reply wait in its queue, unseen by poll.
    if (!source.HandleWaiting()) return Fail("the display or the test is gone");
    while (input.Next(line)) {
      if (line.starts_with("offer ") && Numbers(line, count) && count.size() == 1) {
        if (!input.ReadBytes(count[0], text)) return Fail("the input ended within the text");
        source.Offer(text);
      } else if (!source.Run(line)) {
        return Fail("no such command: " + line);
      }
    }
    pollfd ready[] = {{STDIN_FILENO, POLLIN, 0}, {source.Descriptor(), POLLIN, 0}};
    if (poll(ready, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return Fail("poll failed");
    }
    if (ready[0].revents != 0 && !input.Fill()) return 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A test that has gone is seen as a failed write, not a signal.
  signal(SIGPIPE, SIG_IGN);
  const std::string mode = argc == 3 || argc == 4 ? argv[2] : "";
  const std::string form = argc == 4 ? argv[3] : "text";
  if ((mode != "copy-or-move" && mode != "move") || (form != "text" && form != "uri-list"))
    return Fail("usage: xdnd_drag_source DISPLAY copy-or-move|move [uri-list]");
  return Serve(argv[1], mode == "move", form == "uri-list");
}
