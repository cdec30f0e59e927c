#pragma once
// Tells, inside a slot of QClipboard::dataChanged, whether the change put a copy on the
// clipboard or emptied it, without asking the clipboard's owner for anything.
//
// Under X the owner is often another program, and asking it for its formats waits on that
// program on the window's thread: five seconds (Qt's limit) when it hangs, and one that
// copied and quit at once leaves no one to answer, which reads as an empty clipboard. The X
// server's own notice of the change (XFixes) already names the new owner, or none when the
// clipboard was emptied; Qt handles that notice right after the native event filters have
// seen it, and announces the change while it does. A change that comes without such a
// notice is this program's own. Elsewhere (offscreen, Wayland) the platform holds the
// clipboard's formats here, and they are read as before.
//
// The notice also carries the server's time of the change, which tells whether another
// program copied after the user asked for something (UserInputTime) even when the window
// took the notice first because its thread was busy. The same holds for X's selection, which
// another program takes when the user selects text there.

#include <QClipboard>
#include <memory>

#include "core/platform/ServerTime.h"

namespace skein {

class ClipboardNotices {
 public:
  // Made on the window's thread, after the application object.
  ClipboardNotices();
  ~ClipboardNotices();
  ClipboardNotices(const ClipboardNotices&) = delete;
  ClipboardNotices& operator=(const ClipboardNotices&) = delete;

  // Whether the change being announced now is a copy (false: the clipboard was emptied).
  // Called for every change, so that an X notice never outlives the change it came with.
  bool CopyMade();

  // Whether another program copied to the clipboard (or took X's selection) later than
  // `time`, as far as the notices that the window has taken tell; never off X.
  bool CopiedAfter(ServerTime time, QClipboard::Mode mode = QClipboard::Clipboard) const;
  // Whether the window took the notice of another program's copy since its event loop last
  // waited for events: the copy came while the window was busy. Never off X.
  bool CopiedWhileBusy(QClipboard::Mode mode = QClipboard::Clipboard) const;

 private:
  class XNotices;
  std::unique_ptr<XNotices> x_;  // under X only
};

}  // namespace skein
