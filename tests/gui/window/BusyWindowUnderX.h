#pragma once
// The user's click or key while the window's thread is held, as a long task would hold it,
// and another program's copy before or after that input, on Qt's X platform.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QObject>
#include <chrono>
#include <functional>
#include <thread>

#include "core/platform/ServerTime.h"
#include "gui/platform/XServerForTests.h"
#include "gui/window/CopyImageUnderX.h"

namespace skein::test {

// When another program copies, while the window's thread is held and the user asks for a
// copy.
enum class OtherCopy { None, BeforeTheInput, AfterTheInput };

// Each case of another program's copy, and whether that copy is the one the clipboard keeps.
// The user may go on typing while the window is held: each of those keys comes after the
// input, and the window reads them all before it handles any.
struct OtherCopyCase {
  const char* copy;
  OtherCopy other;
  bool othersStays;
  int keysTypedAhead = 0;
};
inline constexpr int kTypedAhead = 10;
inline constexpr OtherCopyCase kOtherCopies[] = {
    {"no other program copies", OtherCopy::None, false},
    {"another program copies before the input", OtherCopy::BeforeTheInput, false},
    {"another program copies after the input", OtherCopy::AfterTheInput, true},
    {"another program copies before the input, 10 keys typed after it", OtherCopy::BeforeTheInput, false, kTypedAhead},
    {"another program copies after the input, 10 keys typed after that", OtherCopy::AfterTheInput, true, kTypedAhead},
};

class BusyWindowUnderXTest : public CopyImageUnderXTest {
 protected:
  // Which the window took first, once let go: the other program's notice or the user's
  // input, which a menu's item chosen or `chosen` set by the test tells.
  struct Order {
    bool chosen = false;
    bool noticeFirst = false;
    QObject scope;  // the watches go with it
  };
  void Watch(Order& order, QMenu& menu) {
    QObject::connect(&menu, &QMenu::triggered, &order.scope, [&order] { order.chosen = true; });
    WatchNotices(order);
  }
  void WatchNotices(Order& order) {
    QObject::connect(QGuiApplication::clipboard(), selection_ ? &QClipboard::selectionChanged : &QClipboard::dataChanged,
                     &order.scope, [&order] { order.noticeFirst = order.noticeFirst || !order.chosen; });
  }

  // The user's input, while the window's thread is held, as by a long task: the test runs on
  // that thread and handles no event until it returns. Another program copies before the
  // input or after it, and then the user may type on: keys that go to `typedTo` (a Shift key
  // pressed and let go each, at times of their own). `input` is made at a time after `after`.
  void InputWhileHeld(const OtherCopyCase& c, XClient& copier, xcb_window_t typedTo,
                      const std::function<void(xcb_timestamp_t after)>& input) {
    const auto take = [&] {
      if (selection_) {
        copier.TakeSelection();
      } else {
        copier.TakeClipboard();
      }
      copier.Sync();
    };
    if (c.other == OtherCopy::BeforeTheInput) take();
    input(LaterThan(observer_->Now()));
    xcb_timestamp_t at = LaterThan(observer_->Now());
    if (c.other == OtherCopy::AfterTheInput) {
      take();
      at = LaterThan(observer_->Now());
    }
    for (int i = 0; i < c.keysTypedAhead; ++i, at = LaterThan(at)) PressKey(typedTo, 0xffe1 /* Shift_L */, at);
    // Qt reads the server's events on a thread of its own and hands them on all at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  // The key that gives `keysym`, with the modifiers of `state`, to the window `window`.
  void PressKey(xcb_window_t window, xcb_keysym_t keysym, xcb_timestamp_t at, uint16_t state = 0) {
    observer_->PressKey(window, keysym, at, state);
  }

  // The server's first time after `time`.
  xcb_timestamp_t LaterThan(xcb_timestamp_t time) {
    xcb_timestamp_t now = observer_->Now();
    while (!ServerTimeAfter(now, time)) now = observer_->Now();
    return now;
  }

  // Whether the other program takes X's selection (what a middle click pastes) rather than
  // the clipboard.
  bool selection_ = false;
};

}  // namespace skein::test
