#include "gui/platform/ShownClock.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputEvent>
#include <QPointer>

#include "gui/platform/UserClipboard.h"

#if defined(SKEINMAP_X11_CLIPBOARD) && QT_CONFIG(xcb)
#define SKEINMAP_X_SHOWN 1
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <cstdlib>
#include <deque>
#endif

namespace skein {

#ifdef SKEINMAP_X_SHOWN
// A window of the clock's own, never mapped, whose property it changes after each round of
// painting; the notice of the change comes back in the order of the server's events.
class ShownClock::XClock : public QAbstractNativeEventFilter {
 public:
  XClock(xcb_connection_t* connection, ShownTimes& times) : connection_(connection), times_(times) {
    static constexpr char kName[] = "_SKEINMAP_SHOWN";
    const auto cookie = xcb_intern_atom(connection, 0, sizeof kName - 1, kName);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (atom) atom_ = atom->atom;
    std::free(atom);
    if (atom_ == XCB_ATOM_NONE) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    window_ = xcb_generate_id(connection);
    const uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};  // override-redirect, events
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  bool Works() const { return window_ != XCB_NONE; }

  void Ask(uint64_t round) {
    const auto value = static_cast<uint32_t>(round);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom_, XCB_ATOM_CARDINAL, 32, 1, &value);
    xcb_flush(connection_);
    asked_.push_back(round);
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notice = static_cast<const xcb_property_notify_event_t*>(message);
    if (notice->window != window_ || notice->atom != atom_) return false;
    // One notice a change, in the order asked.
    if (!asked_.empty()) {
      times_.ServerShowed(asked_.front(), notice->time);
      asked_.pop_front();
    }
    return true;  // the clock's own
  }

 private:
  xcb_connection_t* connection_;
  ShownTimes& times_;
  xcb_atom_t atom_ = XCB_ATOM_NONE;
  xcb_window_t window_ = XCB_NONE;
  std::deque<uint64_t> asked_;
};
#else
class ShownClock::XClock {
 public:
  bool Works() const { return false; }
  void Ask(uint64_t) {}
};
#endif

namespace {
// A press or release of a key or a button, or a turn of the wheel.
bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}
}  // namespace

ShownClock& ShownClock::OfApplication() {
  // The application object's child, gone with it.
  static QPointer<ShownClock> held;
  if (!held) held = new ShownClock(QCoreApplication::instance());
  return *held;
}

ShownClock::ShownClock(QObject* application) : QObject(application) {
  clock_.start();
  UserClipboard::OfApplication();  // its input's time sees every input from now on
#ifdef SKEINMAP_X_SHOWN
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) x_ = std::make_unique<XClock>(x11->connection(), times_);
    if (x_ && !x_->Works()) x_.reset();
  }
#endif
  application->installEventFilter(this);
}

ShownClock::~ShownClock() = default;

uint64_t ShownClock::Painted() {
  const int64_t now = clock_.elapsed();
  if (!x_) return times_.Painted(now, false);
  if (toAsk_) return *toAsk_;
  toAsk_ = times_.Painted(now, true);
  // Asked once the round's picture has gone to the server: after the paint's event.
  QMetaObject::invokeMethod(this, &ShownClock::AskServer, Qt::QueuedConnection);
  return *toAsk_;
}

void ShownClock::AskServer() {
  if (!toAsk_) return;
  x_->Ask(*toAsk_);
  toAsk_.reset();
}

InputMade ShownClock::MadeAt(const QInputEvent& event) const {
  // The server's time, where the event is the input that the server made. A context menu
  // carries no time of its own: it comes of the click being handled, or of the key next.
  const UserInputTime& times = UserClipboard::OfApplication().InputTime();
  if (event.type() == QEvent::ContextMenu) {
    const bool key = static_cast<const QContextMenuEvent&>(event).reason() == QContextMenuEvent::Keyboard;
    return Made(key ? times.NextToHandle() : times.Latest());
  }
  return Made(times.Of(event));
}

InputMade ShownClock::MadeWithLatest() const { return Made(UserClipboard::OfApplication().InputTime().Latest()); }

InputMade ShownClock::Made(const UserInputTime::Input& input) const {
  InputMade made;
  made.clockMs = clock_.elapsed();
  if (x_) made.server = input.time;
  return made;
}

bool ShownClock::eventFilter(QObject* watched, QEvent* event) {
  if (IsInput(event->type())) lastInput_ = clock_.elapsed();
  return QObject::eventFilter(watched, event);
}

}  // namespace skein
