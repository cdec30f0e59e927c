#pragma once
// Another program's window that takes drops by X's drag protocol (XDND, version 5): it
// answers each position of a drag over it as a move that it will take, and at the drop reads
// the dragged text and then gives its final word, as told: it took the text as a move, took
// a copy, or refused the drop after all (as a program does that finds the text unfit).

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

class XDropTarget {
 public:
  enum class Word { Moved, Copied, Refused };

  // A window at (x, y) of the screen, `width` by `height`, above the others.
  XDropTarget(const std::string& display, int16_t x, int16_t y, uint16_t width, uint16_t height, Word word)
      : c_(xcb_connect(display.c_str(), nullptr)), word_(word) {
    if (xcb_connection_has_error(c_.get())) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c())).data;
    window_ = xcb_generate_id(c());
    const uint32_t values[] = {screen->white_pixel, 1};  // no window manager moves it
    xcb_create_window(c(), XCB_COPY_FROM_PARENT, window_, screen->root, x, y, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    for (const char* name : {"XdndAware", "XdndPosition", "XdndStatus", "XdndDrop", "XdndFinished", "XdndSelection",
                             "XdndActionCopy", "XdndActionMove", "UTF8_STRING", "SKEINMAP_TEST_DROPPED"}) {
      atoms_.push_back(Atom(name));
    }
    const uint32_t version = 5;
    xcb_change_property(c(), XCB_PROP_MODE_REPLACE, window_, A(kAware), XCB_ATOM_ATOM, 32, 1, &version);
    xcb_map_window(c(), window_);
    const XOwned<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
    serving_ = std::thread([this] { Serve(); });
  }
  ~XDropTarget() {
    stop_ = true;
    if (serving_.joinable()) serving_.join();
  }
  XDropTarget(const XDropTarget&) = delete;
  XDropTarget& operator=(const XDropTarget&) = delete;

  bool Serving() const { return serving_.joinable(); }

  // How many positions of a drag it answered.
  int Positions() const { return positions_; }
  // Whether the final word was sent, and the text read at the drop.
  bool Finished() const {
    const std::lock_guard lock(mutex_);
    return finished_;
  }
  std::string Received() const {
    const std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  enum Name { kAware, kPosition, kStatus, kDrop, kFinished, kSelection, kCopy, kMove, kUtf8, kDropped };
  xcb_connection_t* c() const { return c_.get(); }
  xcb_atom_t A(Name name) const { return atoms_[name]; }

  xcb_atom_t Atom(const char* name) {
    const XOwned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c(), xcb_intern_atom(c(), 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  void Send(xcb_window_t to, Name type, std::initializer_list<uint32_t> data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = to;
    message.type = A(type);
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(c(), 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(c());
  }

  void Serve() {
    while (!stop_) {
      const XOwned<xcb_generic_event_t> event(xcb_poll_for_event(c()));
      if (!event) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      const uint8_t type = event->response_type & 0x7f;
      if (type == XCB_CLIENT_MESSAGE) Take(*reinterpret_cast<const xcb_client_message_event_t*>(event.get()));
      if (type == XCB_SELECTION_NOTIFY) Finish(*reinterpret_cast<const xcb_selection_notify_event_t*>(event.get()));
    }
  }

  void Take(const xcb_client_message_event_t& message) {
    source_ = message.data.data32[0];
    // Accepted, as a move, with positions sent wherever the pointer goes.
    if (message.type == A(kPosition)) {
      Send(source_, kStatus, {window_, 1, 0, 0, A(kMove)});
      ++positions_;
    }
    if (message.type == A(kDrop)) {
      xcb_convert_selection(c(), window_, A(kSelection), A(kUtf8), A(kDropped), message.data.data32[2]);
      xcb_flush(c());
    }
  }

  // The text has come: the final word.
  void Finish(const xcb_selection_notify_event_t& notify) {
    std::string text;
    if (notify.property != XCB_ATOM_NONE) {
      const XOwned<xcb_get_property_reply_t> reply(
          xcb_get_property_reply(c(), xcb_get_property(c(), 1, window_, A(kDropped), A(kUtf8), 0, 1 << 20), nullptr));
      if (reply)
        text.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                    static_cast<size_t>(xcb_get_property_value_length(reply.get())));
    }
    const bool taken = word_ != Word::Refused;
    Send(source_, kFinished, {window_, taken ? 1u : 0u, taken ? A(word_ == Word::Moved ? kMove : kCopy) : 0});
    const std::lock_guard lock(mutex_);
    received_ = std::move(text);
    finished_ = true;
  }

  XOwned<xcb_connection_t> c_;
  const Word word_;
  xcb_window_t window_ = XCB_NONE;
  xcb_window_t source_ = XCB_NONE;
  std::vector<xcb_atom_t> atoms_;
  mutable std::mutex mutex_;
  bool finished_ = false;
  std::string received_;
  std::atomic<int> positions_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread serving_;
};

}  // namespace skein::test
