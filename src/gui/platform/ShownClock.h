#pragma once
// The program's one clock of when painted rows went on screen and when the user made each
// input (ShownTimes), and of when the user's input last paused. Under X the server tells
// both: an input carries the server's time at which it was made (UserInputTime), and right
// after each round of painting the clock changes a property of a window of its own, whose
// notice carries the server's time of the change; the server handles the program's requests
// in order, so it had the picture by then. Elsewhere (offscreen, Wayland) a round is on
// screen once painted, and an input is made when the program takes it, in the order of the
// event queue.

#include <QElapsedTimer>
#include <QObject>
#include <memory>
#include <optional>

#include "core/platform/ShownLayouts.h"
#include "gui/platform/UserInputTime.h"

class QInputEvent;

namespace skein {

class ShownClock : public QObject {
 public:
  // The application's own, made on the window's thread after the application object.
  static ShownClock& OfApplication();
  ~ShownClock() override;

  // A view has painted rows other than those it showed before: the round they went on
  // screen with. Every view painted in one round shares it.
  uint64_t Painted();

  // When the input being handled was made.
  InputMade MadeAt(const QInputEvent& event) const;
  // When an input that carries no time of its own was made, as an input method's text, which
  // the keys handled last made: when the latest of them was.
  InputMade MadeWithLatest() const;

  // How long since the user last pressed or let go a key or a button, or turned the wheel,
  // anywhere in the program; `none` when the user has made no input yet.
  int64_t QuietMs(int64_t none) const { return lastInput_ ? clock_.elapsed() - *lastInput_ : none; }

  const ShownTimes& Times() const { return times_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit ShownClock(QObject* application);
  void AskServer();
  InputMade Made(const UserInputTime::Input& input) const;

  class XClock;
  std::unique_ptr<XClock> x_;  // under X only
  ShownTimes times_;
  QElapsedTimer clock_;
  std::optional<uint64_t> toAsk_;  // painted, the server not yet asked
  std::optional<int64_t> lastInput_;  // on the clock
};

}  // namespace skein
