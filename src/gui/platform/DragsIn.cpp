#include "gui/platform/DragsIn.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

#if defined(SKEINMAP_X11_CLIPBOARD) && QT_CONFIG(xcb)
#define SKEINMAP_X_DRAGS_IN 1
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace skein {

namespace {

class Drags : public QObject, public QAbstractNativeEventFilter {
 public:
  static Drags& OfApplication() {
    static QPointer<Drags> held;
    if (!held) held = new Drags;  // the application's child
    return *held;
  }

  uint64_t Current() const { return count_; }

 protected:
  // Seen before the window hands the entry to the widget under the drag.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::DragEnter && watched->isWindowType()) ++count_;
    return false;
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
#ifdef SKEINMAP_X_DRAGS_IN
    if (enter_ == XCB_ATOM_NONE || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
        static_cast<const xcb_client_message_event_t*>(message)->type == enter_) {
      ++count_;
    }
#else
    (void)eventType;
    (void)message;
#endif
    return false;
  }

 private:
  Drags() : QObject(QCoreApplication::instance()) {
    QCoreApplication::instance()->installEventFilter(this);
#ifdef SKEINMAP_X_DRAGS_IN
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection()) return;
    xcb_connection_t* connection = x11->connection();
    const char name[] = "XdndEnter";
    // Named by the server when Qt connected; asked without creating it.
    if (auto* atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr)) {
      enter_ = atom->atom;
      std::free(atom);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
#endif
  }

  uint64_t count_ = 1;
#ifdef SKEINMAP_X_DRAGS_IN
  xcb_atom_t enter_ = XCB_ATOM_NONE;
#endif
};

// Takes any entry, so that the toolkit holds it as the drag's target until its leave.
class Catcher : public QWidget {
 public:
  Catcher() { setAcceptDrops(true); }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override { event->accept(); }
};

}  // namespace

uint64_t DragsIn::Current() { return Drags::OfApplication().Current(); }

// The toolkit's target is only set and cleared through the events it delivers: it is moved to
// a widget that takes an entry, and let go of with that widget's leave. The gone widget is
// never touched.
void DragsIn::TargetGone() {
  if (!QCoreApplication::instance() || QCoreApplication::closingDown()) return;
  Catcher catcher;
  QMimeData none;
  QDragEnterEvent enter(QPoint(), Qt::CopyAction, &none, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&catcher, &enter);
  QDragLeaveEvent leave;
  QApplication::sendEvent(&catcher, &leave);
}

}  // namespace skein
