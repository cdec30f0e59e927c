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
struct OtherCopyCase {
  const char* copy;
  OtherCopy other;
  bool othersStays;
};
inline constexpr OtherCopyCase kOtherCopies[] = {
    {"no other program copies", OtherCopy::None, false},
    {"another program copies before the input", OtherCopy::BeforeTheInput, false},
    {"another program copies after the input", OtherCopy::AfterTheInput, true},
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
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &order.scope,
                     [&order] { order.noticeFirst = order.noticeFirst || !order.chosen; });
  }

  // The user's input, while the window's thread is held, as by a long task: the test runs on
  // that thread and handles no event until it returns. Another program copies before the
  // input or after it. `input` is made at a time after `after`.
  void InputWhileHeld(OtherCopy other, XClient& copier, const std::function<void(xcb_timestamp_t after)>& input) {
    if (other == OtherCopy::BeforeTheInput) {
      copier.TakeClipboard();
      copier.Sync();
    }
    input(LaterThan(observer_->Now()));
    if (other == OtherCopy::AfterTheInput) {
      LaterThan(observer_->Now());
      copier.TakeClipboard();
      copier.Sync();
    }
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
};

}  // namespace skein::test
