#pragma once
// Another program's window that takes drops by X's drag protocol (XDND, version 5): it
// answers each position of a drag over it as a move that it will take, and at the drop reads
// the dragged text and then gives its final word, as told: it took the text as a move, took
// a copy, or refused the drop after all (as a program does that finds the text unfit). Or it
// gives its word on a drop only when the test says it (Later), or never, as a slow or stuck
// program does, and takes further drops meanwhile. A thread of the test's reads what the
// server sends it while the test's window is busy.

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "gui/platform/XDndPeer.h"

namespace skein::test {

class XDropTarget : public XDndPeer {
 public:
  enum class Word { Moved, Copied, Refused, Later };

  // A window at (x, y) of the screen, `width` by `height`, above the others.
  XDropTarget(const std::string& display, int16_t x, int16_t y, uint16_t width, uint16_t height, Word word)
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
    serving_ = std::thread([this] { Serve(); });
  }
  ~XDropTarget() {
    stop_ = true;
    if (serving_.joinable()) serving_.join();
  }

  bool Serving() const { return serving_.joinable(); }

  xcb_window_t Window() const { return window_; }
  // How many positions of drags it answered, and how many drops' texts it read.
  int Positions() const { return positions_; }
  int Drops() const { return drops_; }
  // The final word on the latest drop, for a target told to give it Later. Returns once the
  // server has sent it on, before anything that the test does next.
  void Say(Word word) {
    const std::lock_guard lock(mutex_);
    SendFinished(word);
    Sync();
    finished_ = true;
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
  enum Name { kAware, kPosition, kStatus, kDrop, kFinished, kSelection, kCopy, kMove, kUtf8, kDropped };
  // Hands each event the server sends on to Handle, until stopped.
  void Serve() {
    while (!stop_) {
      const XOwned<xcb_generic_event_t> event(xcb_poll_for_event(c()));
      if (event) {
        Handle(*event);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }
  void Handle(const xcb_generic_event_t& event) {
    const uint8_t type = event.response_type & 0x7f;
    if (type == XCB_CLIENT_MESSAGE) Take(reinterpret_cast<const xcb_client_message_event_t&>(event));
    if (type == XCB_SELECTION_NOTIFY) Finish(reinterpret_cast<const xcb_selection_notify_event_t&>(event));
  }

  void Take(const xcb_client_message_event_t& message) {
    const std::lock_guard lock(mutex_);
    source_ = message.data.data32[0];
    // Accepted, as a move, with positions sent wherever the pointer goes.
    if (message.type == A(kPosition)) {
      Send(source_, A(kStatus), {window_, 1, 0, 0, A(kMove)});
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
    const std::lock_guard lock(mutex_);
    if (word_ != Word::Later) {
      SendFinished(word_);
      finished_ = true;
    }
    received_ = std::move(text);
    ++drops_;
  }

  void SendFinished(Word word) {
    const bool taken = word != Word::Refused;
    Send(source_, A(kFinished), {window_, taken ? 1u : 0u, taken ? A(word == Word::Moved ? kMove : kCopy) : 0});
  }

  const Word word_;
  xcb_window_t window_ = XCB_NONE;
  xcb_window_t source_ = XCB_NONE;
  mutable std::mutex mutex_;
  bool finished_ = false;
  std::string received_;
  std::atomic<int> positions_ = 0;
  std::atomic<int> drops_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread serving_;
};

}  // namespace skein::test
