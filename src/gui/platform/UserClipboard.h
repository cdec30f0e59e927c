#pragma once
// The clipboard for what the user's click or key asks this program to copy, and X's
// selection for the text the user selects (the toolkit's own: ToolkitCopies). A window whose thread was busy takes that input
// late: after the notice of a copy (or a selection) that another program made meanwhile, and
// Qt would put this program's over that later one. The server's times tell which came first
// (UserInputTime, ClipboardNotices), and the later copy stays. An input whose time is not
// known came after the window last waited for events: a copy that the window took notice of
// since then may be the later, and stays too. Off X there are no such times, and every copy
// is made.

#include <QClipboard>
#include <QString>

#include "gui/platform/ClipboardNotices.h"
#include "gui/platform/UserInputTime.h"
#include "gui/platform/ToolkitCopies.h"

class QAction;
class QMenu;
class QPoint;

namespace skein {

class UserClipboard {
 public:
  // Made only by OfApplication, on the window's thread, after the application object.
  UserClipboard();

  // The application's own, for every copy the user asks for. It sees only what comes after
  // it is first asked for, so the window and each control that copies ask as they are made.
  static UserClipboard& OfApplication();

  // Whether another program copied (or, for X's selection, selected text) after the user's
  // latest input.
  bool CopiedSinceInput(QClipboard::Mode mode = QClipboard::Clipboard) const;

  // The text goes to the clipboard, unless another program copied since the user asked;
  // false then.
  bool SetText(const QString& text);

  // When the user made the input being handled, as far as the server tells.
  const UserInputTime& InputTime() const { return input_; }

  // Runs `menu` at `at` and returns the item chosen, if any. A command that the item asks
  // for after that answers the click or key that chose it, not an input that the menu's own
  // event loop took after it (the user typing on while the window was busy).
  QAction* ChooseFromMenu(QMenu& menu, const QPoint& at);

 private:
  ClipboardNotices notices_;
  // Before the input's time, whose filter is then the application's later one: the filter
  // installed last sees each event first, and the toolkit's copies ask for the event's time.
  ToolkitCopies toolkit_;
  UserInputTime input_;
};

}  // namespace skein
