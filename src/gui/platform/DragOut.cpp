#include "gui/platform/DragOut.h"

#include <QDrag>
#include <QGuiApplication>
#include <QPointer>
#include <utility>

#if defined(SKEINMAP_X11_CLIPBOARD) && QT_CONFIG(xcb)
#define SKEINMAP_X_DROPS 1
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>
#endif

namespace skein {

#ifdef SKEINMAP_X_DROPS
namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

// The words that other programs send a drag of this program's, seen just before Qt takes
// them: each answer while it hovers (XdndStatus), from the window under it, and the final
// word on each drop (XdndFinished).
class XDropWords : public QObject, public QAbstractNativeEventFilter {
 public:
  static XDropWords* OfApplication() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    static QPointer<XDropWords> held;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!held && x11 && x11->connection()) held = new XDropWords(x11->connection());  // the application's child
    return held;
  }

  // A drag begins: the window that answers it last is its target.
  void Begin() {
    running_ = true;
    target_ = XCB_NONE;
    word_.reset();
  }
  // The drag ended as a move onto another program's window: `remove` runs once that program
  // says it took the text as a move (at once if it has said so already), and never otherwise.
  void Await(QDrag& drag, std::function<void()> remove) {
    running_ = false;
    if (word_ && word_->window == target_) {
      if (word_->moved) remove();
    } else if (target_ != XCB_NONE) {
      awaited_.push_back({&drag, target_, std::move(remove)});
    }
    word_.reset();
  }
  void End() {
    running_ = false;
    word_.reset();
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto& client = *static_cast<const xcb_client_message_event_t*>(message);
    const xcb_window_t window = client.data.data32[0];
    if (client.type == status_ && running_) target_ = window;
    if (client.type == finished_) Finished(window, (client.data.data32[1] & 1) != 0 && client.data.data32[2] == move_);
    return false;
  }

 private:
  struct Word {
    xcb_window_t window;
    bool moved;  // the drop was taken, as a move
  };
  struct Awaited {
    QPointer<QDrag> drag;  // the toolkit lets it go once the drop is done, or given up
    xcb_window_t target;
    std::function<void()> remove;
  };

  XDropWords(xcb_connection_t* connection)
      : QObject(QCoreApplication::instance()),
        status_(Atom(connection, "XdndStatus")),
        finished_(Atom(connection, "XdndFinished")),
        move_(Atom(connection, "XdndActionMove")) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  static xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    // Answered by the server, as Qt named the drag's atoms when it connected.
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  void Finished(xcb_window_t window, bool moved) {
    std::erase_if(awaited_, [](const Awaited& a) { return a.drag.isNull(); });
    const auto awaited = std::ranges::find(awaited_, window, &Awaited::target);
    if (awaited != awaited_.end()) {
      // Run once Qt has handled this event, outside of its handling of the server's.
      if (moved) QTimer::singleShot(0, this, std::move(awaited->remove));
      awaited_.erase(awaited);
    } else if (running_) {
      word_ = Word{window, moved};  // a quick drop: it came before the toolkit told the drag's end
    }
  }

  const xcb_atom_t status_;
  const xcb_atom_t finished_;
  const xcb_atom_t move_;
  bool running_ = false;
  xcb_window_t target_ = XCB_NONE;
  std::optional<Word> word_;
  std::vector<Awaited> awaited_;  // in the order the drags ended
};

}  // namespace
#endif

void DragOut::Run(QDrag& drag, Qt::DropActions actions, Qt::DropAction asked, std::function<void()> remove) {
  const QPointer<QDrag> running(&drag);
  const QObject* source = drag.source();
#ifdef SKEINMAP_X_DROPS
  XDropWords* words = XDropWords::OfApplication();
  if (words) words->Begin();
#endif
  const Qt::DropAction done = drag.exec(actions, asked);
  // A widget of this program that took the drop; none for another program's window.
  const QObject* target = running ? running->target() : nullptr;
#ifdef SKEINMAP_X_DROPS
  if (words && done == Qt::MoveAction && !target && running) {
    words->Await(*running, std::move(remove));
    return;
  }
  if (words) words->End();
#endif
  // A move onto the source itself its own drop has made already.
  if (done == Qt::MoveAction && target != source) remove();
}

}  // namespace skein
