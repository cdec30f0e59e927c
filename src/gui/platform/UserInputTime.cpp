#include "gui/platform/UserInputTime.h"

#include <QGuiApplication>

#if defined(SKEINMAP_X11_CLIPBOARD) && QT_CONFIG(xcb)
#define SKEINMAP_X_INPUT 1
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QInputEvent>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#endif

namespace skein {

#ifdef SKEINMAP_X_INPUT
namespace {
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

// The time of a click or key as the server sent it, core or XInput 2 (which Qt takes the
// mouse from when the server has it).
std::optional<ServerTime> InputTime(const xcb_generic_event_t& event, uint8_t xinput) {
  switch (event.response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
      return reinterpret_cast<const xcb_key_press_event_t&>(event).time;
    case XCB_GE_GENERIC:
      break;
    default:
      return std::nullopt;
  }
  const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
  // XInput 2's key and button presses and releases, pointer moves, touches begun and ended.
  constexpr uint16_t kTypes[] = {2, 3, 4, 5, 6, 18, 20};
  if (xinput == 0 || generic.extension != xinput || std::ranges::find(kTypes, generic.event_type) == std::end(kTypes))
    return std::nullopt;
  ServerTime time = 0;  // after the event's type and device in every XInput 2 device event
  std::memcpy(&time, reinterpret_cast<const char*>(&event) + 12, sizeof time);
  return time;
}
}  // namespace

// The native filter sees each event as Qt takes it from the server, ahead of the toolkit's
// event that it becomes; the application's filter sees that event as it is handled. Qt reads
// every event waiting before it hands on any, so the times read and not yet handled are
// kept in the order read, however many inputs the user made while the window was busy.
class UserInputTime::XFilters : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit XFilters(xcb_connection_t* connection) {
    static constexpr char kXInput[] = "XInputExtension";
    // Answered by the server, as Qt asked it when it connected.
    const std::unique_ptr<xcb_query_extension_reply_t, FreeReply> xinput(xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof kXInput - 1, kXInput), nullptr));
    if (xinput && xinput->present) xinput_ = xinput->major_opcode;
    QCoreApplication::instance()->installNativeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const std::optional<ServerTime> time = InputTime(*static_cast<const xcb_generic_event_t*>(message), xinput_);
    if (!time) return false;
    // Bounded for inputs that never reach a window of the program's; past that, the oldest
    // input's time is let go.
    if (read_.size() == kKept) {
      read_.pop_front();
      frontHandled_ = false;
    }
    read_.push_back(*time);
    return false;
  }

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      // A turn of the wheel is handled too: the key read after it is the next to handle.
      case QEvent::MouseMove:
      case QEvent::Wheel:
        moved_ = Handled(static_cast<const QInputEvent&>(*event));
        return false;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::TouchBegin:
      case QEvent::TouchEnd:
        latest_ = Handled(static_cast<const QInputEvent&>(*event));
        return false;
      default:
        return false;
    }
  }

  Input Latest() const { return latest_.input; }
  void PutBack(const Input& input) { latest_ = {latest_.stamp, input}; }
  Input Of(const QInputEvent& event) const {
    const bool pointer = event.type() == QEvent::MouseMove || event.type() == QEvent::Wheel;
    const Stamped& handled = pointer ? moved_ : latest_;
    return handled.stamp == event.timestamp() ? handled.input : Input{};
  }
  Input NextToHandle() const {
    const size_t next = frontHandled_ ? 1 : 0;
    if (next >= read_.size()) return latest_.input;
    Input input;
    if (read_[next] != kCurrentTime) input.time = read_[next];
    return input;
  }

 private:
  static constexpr size_t kKept = 4096;
  static constexpr ServerTime kCurrentTime = 0;

  // An input as handled, with the toolkit's stamp of the event it became.
  struct Stamped {
    quint64 stamp = 0;
    Input input;
  };
  Stamped Handled(const QInputEvent& event) {
    const auto time = static_cast<ServerTime>(event.timestamp());
    auto read = std::find(read_.begin(), read_.end(), time);
    Stamped handled{event.timestamp(), {}};
    handled.input.untimed = read == read_.end();
    // Time 0 is X's "current time": another program sent the input and gave it none. It was
    // made when the window takes it, as off X, and tells nothing of the inputs read before it
    // (the toolkit's own events have that time too).
    if (handled.input.untimed || time == kCurrentTime) return handled;
    // Those read before it were handled, or never will be, and so were those of its time (a
    // key's press and release in one millisecond). It stays for the other events that the
    // same input becomes (a shortcut's, a double click's, the release).
    while (std::next(read) != read_.end() && *std::next(read) == time) ++read;
    read_.erase(read_.begin(), read);
    frontHandled_ = true;
    handled.input.time = time;
    return handled;
  }

  uint8_t xinput_ = 0;  // the XInput extension's events, 0 without it
  std::deque<ServerTime> read_;  // the inputs read from the server and not yet handled
  bool frontHandled_ = false;  // but the first, which is the latest handled
  Stamped latest_;  // the latest click or key
  Stamped moved_;   // the latest move of the pointer or turn of the wheel
};
#else
class UserInputTime::XFilters {
 public:
  Input Latest() const { return {}; }
  void PutBack(const Input&) {}
  Input Of(const QInputEvent&) const { return {}; }
  Input NextToHandle() const { return {}; }
};
#endif

UserInputTime::UserInputTime() {
#ifdef SKEINMAP_X_INPUT
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 && x11->connection()) x_ = std::make_unique<XFilters>(x11->connection());
#endif
}

UserInputTime::~UserInputTime() = default;

UserInputTime::Input UserInputTime::Latest() const { return x_ ? x_->Latest() : Input{}; }

UserInputTime::Input UserInputTime::Of(const QInputEvent& event) const { return x_ ? x_->Of(event) : Input{}; }

UserInputTime::Input UserInputTime::NextToHandle() const { return x_ ? x_->NextToHandle() : Input{}; }

void UserInputTime::PutBack(const Input& input) {
  if (x_) x_->PutBack(input);
}

}  // namespace skein
