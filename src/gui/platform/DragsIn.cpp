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

// Takes any entry, so that the toolkit holds it as the drag's target until its leave.
class Catcher : public QWidget {
 public:
  Catcher() { setAcceptDrops(true); }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override { event->accept(); }
};

class Drags : public QObject, public QAbstractNativeEventFilter {
 public:
  static Drags& OfApplication() {
    static QPointer<Drags> held;
    if (!held) held = new Drags;  // the application's child
    return *held;
  }

  uint64_t Current() const { return count_; }

 protected:
  // Seen before the window hands a drag's event on, and again as the toolkit hands it to a
  // widget: an entry to each widget in turn up from the one under the drag, till one takes
  // it; a move, drop or leave to the widget that the toolkit holds as the drag's target.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (releasing_) return false;
    switch (event->type()) {
      case QEvent::DragEnter:
        if (watched->isWindowType()) ++count_;
        [[fallthrough]];
      case QEvent::DragMove:
        CountOwn(static_cast<const QDropEvent&>(*event));
        if (watched->isWidgetType()) Hold(watched);
        break;
      case QEvent::Drop:
        CountOwn(static_cast<const QDropEvent&>(*event));
        [[fallthrough]];
      case QEvent::DragLeave:
        // The toolkit lets go of its target once this is handled.
        if (watched->isWidgetType()) Hold(nullptr);
        break;
      default:
        break;
    }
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

  // A drag that this program runs comes with no word from X, and may come to a window without
  // an entry too, where another's drag was left without a leave: its data tells it apart. A
  // new drag's data is a new object, even where an old one was freed.
  void CountOwn(const QDropEvent& event) {
    const QMimeData* data = event.mimeData();
    if (!event.source() || own_ == data) return;
    own_ = data;
    ++count_;
  }

  // `widget` may hold the drag's entry: the last to be offered it, till a move shows which
  // took it. At most one is watched, so this costs a connection only when the drag reaches
  // another widget.
  void Hold(QObject* widget) {
    if (held_ == widget) return;
    QObject::disconnect(gone_);
    held_ = widget;
    if (widget) gone_ = connect(widget, &QObject::destroyed, this, &Drags::Gone, Qt::DirectConnection);
  }

  // Let go of while the widget goes, before anything can deliver through it; the toolkit's
  // pointer is set and cleared only through the events it delivers, and the gone widget is
  // never touched.
  void Gone() {
    held_ = nullptr;
    gone_ = {};
    if (QCoreApplication::closingDown()) return;
    releasing_ = true;
    Catcher catcher;
    QMimeData none;
    QDragEnterEvent enter(QPoint(), Qt::CopyAction, &none, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&catcher, &enter);
    QDragLeaveEvent leave;
    QApplication::sendEvent(&catcher, &leave);
    releasing_ = false;
  }

  uint64_t count_ = 1;
  QPointer<const QMimeData> own_;  // the data of the program's own drag counted last
  QPointer<QObject> held_;
  QMetaObject::Connection gone_;
  bool releasing_ = false;
#ifdef SKEINMAP_X_DRAGS_IN
  xcb_atom_t enter_ = XCB_ATOM_NONE;
#endif
};

}  // namespace

void DragsIn::Watch() { Drags::OfApplication(); }

uint64_t DragsIn::Current() { return Drags::OfApplication().Current(); }

}  // namespace skein
