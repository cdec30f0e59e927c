#pragma once
// X's selection (what a middle click pastes) as the user's selecting of text sets it. The
// toolkit's fields and text areas take it inside their own handling of a key that leaves
// text selected, of a release of the left button, and of a text area's double click. A
// window whose thread was busy takes that input late, maybe after another program selected
// text later; then the selection is made here, and X's selection left to that program: the
// key is handed on as the same move without Shift from where the selection let go, the
// release with nothing selected, and the selection is put back; a double click selects its
// word here. Whether a later selection holds is UserClipboard's rule, asked through
// `givesWay` for the input at hand. Only where X's selection is (under X).

#include <QObject>
#include <functional>

class QKeyEvent;
class QMouseEvent;

namespace skein {

class TextSelecting;

class UserSelection : public QObject {
 public:
  // Watches every field and text area of the application, from now on.
  explicit UserSelection(std::function<bool()> givesWay);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool TakeKey(TextSelecting& control, QObject& receiver, const QKeyEvent& key);
  bool TakeRelease(TextSelecting& control, QObject& receiver, QMouseEvent& release);

  const std::function<bool()> givesWay_;
  bool handing_ = false;  // an event is being handed on from here
};

}  // namespace skein
