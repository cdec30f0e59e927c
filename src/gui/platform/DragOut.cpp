#include "gui/platform/DragOut.h"

#include <QDrag>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "core/platform/FollowedSpan.h"

#if defined(SKEINMAP_X11_CLIPBOARD) && QT_CONFIG(xcb)
#define SKEINMAP_X_DROPS 1
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/platform/AwaitedDrops.h"
#endif

namespace skein {

namespace {

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

// The positions that a cursor reaches: all but the end of the last block.
int Positions(const QTextDocument& document) { return document.characterCount() - 1; }

// The dragged text in its document, followed through every edit until it leaves. The toolkit
// reports an edit as a change of more than it changed at times, so the span is followed on
// a copy of the document's text, which the reports keep (FollowedSpan); the raw text and a
// cursor's selection have a character for each position, a block's end as U+2029.
class DraggedText {
 public:
  explicit DraggedText(const QTextCursor& dragged)
      : document_(dragged.document()),
        text_(dragged.selectedText()),
        span_(std::u16string(View(document_->toRawText())), static_cast<size_t>(dragged.selectionStart()),
              static_cast<size_t>(dragged.selectionEnd())) {
    following_ = QObject::connect(document_, &QTextDocument::contentsChange, document_,
                                  [this](int at, int removed, int added) { Follow(at, removed, added); });
  }
  ~DraggedText() { QObject::disconnect(following_); }
  DraggedText(const DraggedText&) = delete;
  DraggedText& operator=(const DraggedText&) = delete;

  // One edit, which one undo takes back; nothing once the user edited the dragged text.
  void Remove() {
    if (!document_ || !span_.Whole()) return;
    // Reports that missed some change would have left the copy, and what was read on it.
    if (span_.Size() != static_cast<size_t>(Positions(*document_))) return;
    QTextCursor cursor(document_.data());
    cursor.setPosition(static_cast<int>(span_.Start()));
    cursor.setPosition(static_cast<int>(span_.End()), QTextCursor::KeepAnchor);
    if (cursor.selectedText() != text_) return;  // whatever the edits' reports missed
    cursor.removeSelectedText();
  }

 private:
  void Follow(int at, int removed, int added) {
    // The end of the last block, which a report may count, is no position.
    const int last = Positions(*document_);
    QTextCursor now(document_.data());
    now.setPosition(std::min(at, last));
    now.setPosition(std::min(at + added, last), QTextCursor::KeepAnchor);
    const QString text = now.selectedText();
    span_.Edit(static_cast<size_t>(at), static_cast<size_t>(removed), View(text));
  }

  QPointer<QTextDocument> document_;
  const QString text_;
  FollowedSpan span_;
  QMetaObject::Connection following_;
};

#ifdef SKEINMAP_X_DROPS

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

// The words that other programs send a drag of this program's, seen just before Qt takes
// them: each answer while it hovers (XdndStatus), from the window under it, and the final
// word on each drop (XdndFinished); and the moment Qt sends the drop.
class XDropWords : public QObject, public QAbstractNativeEventFilter {
 public:
  static XDropWords* OfApplication() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    static QPointer<XDropWords> held;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!held && x11 && x11->connection()) held = new XDropWords(x11->connection());  // the application's child
    return held;
  }

  void Begin() {
    drops_.Begin();
    dragging_ = true;
  }
  // The drag ended as a drop onto another program's window: `moved`, if any, leaves once that
  // program says it took the text as a move (at once if it has said so already).
  void Await(QDrag& drag, std::shared_ptr<DraggedText> moved) {
    Unwatch();
    const std::optional<AwaitedDrops::Ending> drop = drops_.Dropped();
    if (!drop) return;
    if (drop->moved) {
      if (*drop->moved && moved) moved->Remove();
      return;
    }
    awaited_.push_back({&drag, drop->drop, std::move(moved)});
  }
  void End() {
    Unwatch();
    drops_.Ended();
  }

  // Qt's drag sends its drop (or a leave, where the window's last answer refused it) from its
  // filter of the application's events, as a mouse button is let go. That filter is set as
  // QDrag::exec begins; this one, set after it at the drag's first event from the server
  // (the release is one), sees the release just before: the moment the drop is sent.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) drops_.Sent();
    return false;
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (dragging_ && !watching_) {
      QCoreApplication::instance()->installEventFilter(this);
      watching_ = true;
    }
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto& client = *static_cast<const xcb_client_message_event_t*>(message);
    const xcb_window_t window = client.data.data32[0];
    if (client.type == status_) drops_.Answered(window);
    if (client.type == finished_) Finished(window, (client.data.data32[1] & 1) != 0 && client.data.data32[2] == move_);
    Prune();
    return false;
  }

 private:
  struct Awaited {
    QPointer<QDrag> drag;  // the toolkit lets it go once the drop is done, or given up
    AwaitedDrops::Drop drop;
    std::shared_ptr<DraggedText> moved;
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
    const std::optional<AwaitedDrops::Word> word = drops_.Finished(window, moved);
    if (!word) return;
    const auto awaited = std::ranges::find(awaited_, word->drop, &Awaited::drop);
    if (awaited == awaited_.end()) return;
    // Run once Qt has handled this event, outside of its handling of the server's.
    if (word->moved && awaited->moved) QTimer::singleShot(0, this, [text = awaited->moved] { text->Remove(); });
    awaited_.erase(awaited);
  }

  void Unwatch() {
    if (watching_) QCoreApplication::instance()->removeEventFilter(this);
    dragging_ = watching_ = false;
  }

  // Drops that the toolkit let go, or that another drag gave up, and the text they followed.
  void Prune() {
    for (const Awaited& a : awaited_)
      if (a.drag.isNull()) drops_.Forget(a.drop);
    std::erase_if(awaited_, [this](const Awaited& a) { return !drops_.Waits(a.drop); });
  }

  const xcb_atom_t status_;
  const xcb_atom_t finished_;
  const xcb_atom_t move_;
  AwaitedDrops drops_;
  bool dragging_ = false;
  bool watching_ = false;  // the application's events, ahead of Qt's drag
  std::vector<Awaited> awaited_;
};

#endif
}  // namespace

void DragOut::Run(QDrag& drag, Qt::DropActions actions, Qt::DropAction asked, const QTextCursor& dragged) {
  const auto text = std::make_shared<DraggedText>(dragged);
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
  // Every drop there is awaited, a copy too: its word is the window's first since it was sent.
  if (words && done != Qt::IgnoreAction && !target && running) {
    words->Await(*running, done == Qt::MoveAction ? text : nullptr);
    return;
  }
  if (words) words->End();
#endif
  // A move onto the source itself its own drop has made already.
  if (done == Qt::MoveAction && target != source) text->Remove();
}

}  // namespace skein
