#pragma once
// What the toolkit's own controls and windows copy, held to UserClipboard's rule: none over
// another program's copy made after the user's input, which a window whose thread was busy
// takes late. Only under X, where another program can copy meanwhile.
//
// A copy or cut key that reaches the toolkit (a text area's, a file dialog's field's) then
// does nothing, and a cut keeps its text.
//
// X's selection (what a middle click pastes) the toolkit's fields and text areas take inside
// their own handling of a key that leaves text selected, of a release of the left button,
// and of a text area's double click. When another program selected text after that input,
// the selection is made here and X's selection left to that program: the key is handed on
// as the same move without Shift from where the selection let go, the release with nothing
// selected, and the selection is put back; a text area's double click selects its word here.

#include <QObject>

class QKeyEvent;
class QMouseEvent;

namespace skein {

class TextSelecting;
class UserClipboard;

class ToolkitCopies : public QObject {
 public:
  // Watches every control and window of the application from now on, `rule` telling. Made
  // before the user's input time (UserInputTime), whose filter then sees each event first.
  explicit ToolkitCopies(const UserClipboard& rule);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool TakeKey(TextSelecting& control, QObject& receiver, const QKeyEvent& key);
  bool TakeRelease(TextSelecting& control, QObject& receiver, QMouseEvent& release);
  bool SelectionGivesWay() const;

  const UserClipboard& rule_;
  bool handing_ = false;  // an event is being handed on from here
};

}  // namespace skein
