#pragma once
// Another program that drags text over a window by X's drag protocol (XDND, version 5), as a
// text editor in its own process does: it enters the window, moves over it, drops or leaves,
// hands over its text when asked, and notes each answer. What such a program does with its
// text comes from those answers: a Qt program moves it (removes its own copy) when the last
// answer made while it hovered was a move, and another may follow the drop's final word.

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gui/platform/XServerForTests.h"

namespace skein::test {

class XDragSource {
 public:
  enum class Action { None, Copy, Move, Other };
  struct Answer {
    bool accepted = false;
    Action action = Action::None;
  };

  // Offers `text` to be moved, or copied if the target would rather, as a text editor's drag
  // does (move listed first, as the action asked); or only moved, as a file manager's may.
  XDragSource(const std::string& display, std::string text, bool moveOnly)
      : c_(xcb_connect(display.c_str(), nullptr)), text_(std::move(text)) {
    if (xcb_connection_has_error(c_.get())) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c())).data;
    window_ = xcb_generate_id(c());
    xcb_create_window(c(), XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    for (const char* name : {"XdndEnter", "XdndPosition", "XdndStatus", "XdndLeave", "XdndDrop", "XdndFinished",
                             "XdndSelection", "XdndActionList", "XdndActionCopy", "XdndActionMove", "TARGETS",
                             "UTF8_STRING", "text/plain;charset=utf-8", "text/plain"}) {
      atoms_.push_back(Atom(name));
    }
    const std::vector<xcb_atom_t> offered =
        moveOnly ? std::vector<xcb_atom_t>{A(kMove)} : std::vector<xcb_atom_t>{A(kMove), A(kCopy)};
    xcb_change_property(c(), XCB_PROP_MODE_REPLACE, window_, A(kActionList), XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(offered.size()), offered.data());
    xcb_set_selection_owner(c(), window_, A(kSelection), XCB_CURRENT_TIME);
    Sync();
    serving_ = std::thread([this] { Serve(); });
  }
  ~XDragSource() {
    stop_ = true;
    if (serving_.joinable()) serving_.join();
  }
  XDragSource(const XDragSource&) = delete;
  XDragSource& operator=(const XDragSource&) = delete;

  bool Serving() const { return serving_.joinable(); }

  // Enters `target` (a top-level window that takes drops).
  void Enter(xcb_window_t target) {
    target_ = target;
    Send(kEnter, {window_, 5u << 24, A(kUtf8), A(kPlainUtf8), A(kPlain)});
  }
  // The pointer at (x, y) of the screen, asking for a move.
  void MoveTo(int16_t x, int16_t y) {
    const auto at = static_cast<uint32_t>((static_cast<uint16_t>(x) << 16) | static_cast<uint16_t>(y));
    Send(kPosition, {window_, 0, at, XCB_CURRENT_TIME, A(kMove)});
  }
  void Drop() { Send(kDrop, {window_, 0, XCB_CURRENT_TIME, 0, 0}); }
  void Leave() { Send(kLeave, {window_, 0, 0, 0, 0}); }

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
  enum Name {
    kEnter, kPosition, kStatus, kLeave, kDrop, kFinished, kSelection, kActionList, kCopy, kMove, kTargets,
    kUtf8, kPlainUtf8, kPlain
  };
  xcb_connection_t* c() const { return c_.get(); }
  xcb_atom_t A(Name name) const { return atoms_[name]; }

  xcb_atom_t Atom(const char* name) {
    const XOwned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c(), xcb_intern_atom(c(), 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  void Sync() {
    const XOwned<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
  }

  void Send(Name type, std::initializer_list<uint32_t> data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target_;
    message.type = A(type);
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(c(), 0, target_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(c());
  }

  Action ActionOf(xcb_atom_t atom) const {
    if (atom == XCB_ATOM_NONE) return Action::None;
    if (atom == A(kCopy)) return Action::Copy;
    if (atom == A(kMove)) return Action::Move;
    return Action::Other;
  }

  void Serve() {
    while (!stop_) {
      const XOwned<xcb_generic_event_t> event(xcb_poll_for_event(c()));
      if (!event) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      const uint8_t type = event->response_type & 0x7f;
      if (type == XCB_SELECTION_REQUEST) Reply(*reinterpret_cast<const xcb_selection_request_event_t*>(event.get()));
      if (type == XCB_CLIENT_MESSAGE) Note(*reinterpret_cast<const xcb_client_message_event_t*>(event.get()));
    }
  }

  void Note(const xcb_client_message_event_t& message) {
    const std::lock_guard lock(mutex_);
    const Answer answer{(message.data.data32[1] & 1) != 0,
                        ActionOf(message.data.data32[message.type == A(kStatus) ? 4 : 2])};
    if (message.type == A(kStatus)) {
      last_ = answer;
      ++answers_;
    } else if (message.type == A(kFinished)) {
      final_ = answer;
      finished_ = true;
    }
  }

  // The text whole, in one property: the test's server takes requests of up to 16 MiB.
  void Reply(const xcb_selection_request_event_t& request) {
    xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
    if (request.target == A(kTargets)) {
      const xcb_atom_t targets[] = {A(kTargets), A(kUtf8), A(kPlainUtf8), A(kPlain)};
      xcb_change_property(c(), XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 4, targets);
    } else if (request.target == A(kUtf8) || request.target == A(kPlainUtf8) || request.target == A(kPlain)) {
      xcb_change_property(c(), XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                          static_cast<uint32_t>(text_.size()), text_.data());
    } else {
      property = XCB_ATOM_NONE;
    }
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(c(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(c());
  }

  XOwned<xcb_connection_t> c_;
  const std::string text_;
  xcb_window_t window_ = XCB_NONE;
  xcb_window_t target_ = XCB_NONE;
  std::vector<xcb_atom_t> atoms_;
  mutable std::mutex mutex_;
  size_t answers_ = 0;
  Answer last_;
  bool finished_ = false;
  Answer final_;
  std::atomic<bool> stop_ = false;
  std::thread serving_;
};

}  // namespace skein::test
