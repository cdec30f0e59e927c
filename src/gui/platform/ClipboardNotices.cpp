#include "gui/platform/ClipboardNotices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#if defined(SKEINMAP_X11_CLIPBOARD) && QT_CONFIG(xcb)
#define SKEINMAP_X_NOTICES 1
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#endif

namespace skein {

#ifdef SKEINMAP_X_NOTICES
namespace {
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

size_t Index(QClipboard::Mode mode) { return mode == QClipboard::Selection ? 1 : 0; }
}  // namespace

// Holds the owner named by the clipboard's notice that Qt is handling, from the filter that
// sees each X event just before Qt does; the next event ends it. And when another program
// last took the clipboard, and X's selection.
class ClipboardNotices::XNotices : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit XNotices(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    idBase_ = setup->resource_id_base;
    idMask_ = setup->resource_id_mask;
    // Known already: Qt looked for the extension when it connected.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    // Without it Qt tells of no other program's copy: each change is this program's own.
    if (!xfixes || !xfixes->present) return;
    static constexpr char kClipboard[] = "CLIPBOARD";
    // Answered by the server, as Qt named the atom when it connected.
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kClipboard - 1, kClipboard), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) return;
    clipboard_ = atom->atom;
    noticeType_ = static_cast<uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    QCoreApplication::instance()->installNativeEventFilter(this);
    // The window is free to take each notice as it comes: none taken by then came while it
    // was busy.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { toldWhenFree_ = lastCopy_; });
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    owner_.reset();
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != noticeType_) return false;
    const auto* notice = static_cast<const xcb_xfixes_selection_notify_event_t*>(message);
    const bool clipboard = notice->selection == clipboard_;
    // This program's own copies Qt announces as it makes them, not on their notice.
    if ((!clipboard && notice->selection != XCB_ATOM_PRIMARY) || Ours(notice->owner)) return false;
    const bool copy = notice->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notice->owner != XCB_NONE;
    // Whether announced or not, and whatever became of the copy since.
    std::optional<ServerTime>& last = lastCopy_[clipboard ? 0 : 1];
    if (copy && (!last || ServerTimeAfter(notice->selection_timestamp, *last))) last = notice->selection_timestamp;
    if (!clipboard) return false;
    // Kept only for a notice that Qt announces, or this program's own next change would take
    // it. While Qt counts this program as the holder it announces only a new owner that came
    // later and had quit when Qt looked (Qt holds on then): a copy, as the clipboard answers.
    // A clipboard set to none it announces whoever held it.
    if (copy && QGuiApplication::clipboard()->ownsClipboard()) return false;
    owner_ = notice->owner;
    return false;
  }

  std::optional<xcb_window_t> Take() { return std::exchange(owner_, std::nullopt); }
  bool CopiedAfter(ServerTime time, QClipboard::Mode mode) const {
    const std::optional<ServerTime>& last = lastCopy_[Index(mode)];
    return last && ServerTimeAfter(*last, time);
  }
  bool CopiedWhileBusy(QClipboard::Mode mode) const {
    return lastCopy_[Index(mode)] != toldWhenFree_[Index(mode)];  // only ever later
  }

 private:
  bool Ours(xcb_window_t window) const { return window != XCB_NONE && (window & ~idMask_) == idBase_; }

  uint32_t idBase_ = 0;  // the windows this connection makes
  uint32_t idMask_ = 0;
  xcb_atom_t clipboard_ = XCB_ATOM_NONE;
  uint8_t noticeType_ = 0;
  std::optional<xcb_window_t> owner_;  // XCB_NONE: emptied
  // When another program last took the clipboard, and X's selection; and that as the window
  // knew it when its event loop last waited.
  std::array<std::optional<ServerTime>, 2> lastCopy_;
  std::array<std::optional<ServerTime>, 2> toldWhenFree_;
};
#else
class ClipboardNotices::XNotices {};
#endif

ClipboardNotices::ClipboardNotices() {
#ifdef SKEINMAP_X_NOTICES
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 && x11->connection()) x_ = std::make_unique<XNotices>(x11->connection());
#endif
}

ClipboardNotices::~ClipboardNotices() = default;

bool ClipboardNotices::CopiedAfter(ServerTime time, QClipboard::Mode mode) const {
#ifdef SKEINMAP_X_NOTICES
  if (x_) return x_->CopiedAfter(time, mode);
#endif
  (void)time;
  (void)mode;
  return false;
}

bool ClipboardNotices::CopiedWhileBusy(QClipboard::Mode mode) const {
#ifdef SKEINMAP_X_NOTICES
  if (x_) return x_->CopiedWhileBusy(mode);
#endif
  (void)mode;
  return false;
}

bool ClipboardNotices::CopyMade() {
  QClipboard& clipboard = *QGuiApplication::clipboard();
#ifdef SKEINMAP_X_NOTICES
  if (x_) {
    if (const std::optional<xcb_window_t> owner = x_->Take()) return *owner != XCB_NONE;
    // This program copies only texts and pictures, never an empty copy.
    return clipboard.ownsClipboard();
  }
#endif
  const QMimeData* data = clipboard.mimeData(QClipboard::Clipboard);
  return data && !data->formats().isEmpty();
}

}  // namespace skein
