#pragma once
// The clipboard for what the user's click or key asks this program to copy. A window whose
// thread was busy takes that input late: after the notice of a copy that another program
// made meanwhile, and Qt would put this program's copy over that later one. The server's
// times tell which came first (UserInputTime, ClipboardNotices), and the later copy stays.
// Off X there are no such times, and every copy is made.

#include <QString>

#include "gui/platform/ClipboardNotices.h"
#include "gui/platform/UserInputTime.h"

namespace skein {

class UserClipboard {
 public:
  // Made only by OfApplication, on the window's thread, after the application object.
  UserClipboard() = default;

  // The application's own, for every copy the user asks for. It sees only what comes after
  // it is first asked for, so the window and each control that copies ask as they are made.
  static UserClipboard& OfApplication();

  // Whether another program copied after the user's latest input.
  bool CopiedSinceInput() const;

  // The text goes to the clipboard, unless another program copied since the user asked;
  // false then.
  bool SetText(const QString& text);

 private:
  ClipboardNotices notices_;
  UserInputTime input_;
};

}  // namespace skein
