#pragma once
// Another program that drags text over a window by X's drag protocol (XDND, version 5), as a
// text editor in its own process does: it enters the window, moves over it, drops or leaves,
// hands over its text when asked, and notes each answer. What such a program does with its
// text comes from those answers: a Qt program moves it (removes its own copy) when the last
// answer made while it hovered was a move, and another may follow the drop's final word.

#include <xcb/xcb.h>

#include <mutex>
#include <string>
#include <vector>

#include "gui/platform/XDndPeer.h"

namespace skein::test {

class XDragSource : public XDndPeer {
 public:
  enum class Action { None, Copy, Move, Other };
  struct Answer {
    bool accepted = false;
    Action action = Action::None;
  };

  // Offers `text` to be moved, or copied if the target would rather, as a text editor's drag
  // does (move listed first, as the action asked); or only moved, as a file manager's may.
  XDragSource(const std::string& display, std::string text, bool moveOnly)
      : XDndPeer(display, {"XdndEnter", "XdndPosition", "XdndStatus", "XdndLeave", "XdndDrop", "XdndFinished",
                           "XdndSelection", "XdndActionList", "XdndActionCopy", "XdndActionMove", "TARGETS",
                           "UTF8_STRING", "text/plain;charset=utf-8", "text/plain"}),
        text_(std::move(text)) {
    if (!Connected()) return;
    window_ = xcb_generate_id(c());
    xcb_create_window(c(), XCB_COPY_FROM_PARENT, window_, Screen().root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::vector<xcb_atom_t> offered =
        moveOnly ? std::vector<xcb_atom_t>{A(kMove)} : std::vector<xcb_atom_t>{A(kMove), A(kCopy)};
    xcb_change_property(c(), XCB_PROP_MODE_REPLACE, window_, A(kActionList), XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(offered.size()), offered.data());
    xcb_set_selection_owner(c(), window_, A(kSelection), XCB_CURRENT_TIME);
    Sync();
    Start();
  }
  ~XDragSource() override { Stop(); }

  // Enters `target` (a top-level window that takes drops).
  void Enter(xcb_window_t target) {
    target_ = target;
    Send(target_, A(kEnter), {window_, 5u << 24, A(kUtf8), A(kPlainUtf8), A(kPlain)});
  }
  // The pointer at (x, y) of the screen, asking for a move.
  void MoveTo(int16_t x, int16_t y) {
    const auto at = static_cast<uint32_t>((static_cast<uint16_t>(x) << 16) | static_cast<uint16_t>(y));
    Send(target_, A(kPosition), {window_, 0, at, XCB_CURRENT_TIME, A(kMove)});
  }
  void Drop() { Send(target_, A(kDrop), {window_, 0, XCB_CURRENT_TIME, 0, 0}); }
  void Leave() { Send(target_, A(kLeave), {window_, 0, 0, 0, 0}); }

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
  Action ActionOf(xcb_atom_t atom) const {
    if (atom == XCB_ATOM_NONE) return Action::None;
    if (atom == A(kCopy)) return Action::Copy;
    if (atom == A(kMove)) return Action::Move;
    return Action::Other;
  }

  void Handle(const xcb_generic_event_t& event) override {
    const uint8_t type = event.response_type & 0x7f;
    if (type == XCB_SELECTION_REQUEST) Reply(reinterpret_cast<const xcb_selection_request_event_t&>(event));
    if (type == XCB_CLIENT_MESSAGE) Note(reinterpret_cast<const xcb_client_message_event_t&>(event));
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
    AnswerSelectionRequest(c(), request, property);
  }

  const std::string text_;
  xcb_window_t window_ = XCB_NONE;
  xcb_window_t target_ = XCB_NONE;
  mutable std::mutex mutex_;
  size_t answers_ = 0;
  Answer last_;
  bool finished_ = false;
  Answer final_;
};

}  // namespace skein::test
