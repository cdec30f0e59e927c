#pragma once
// A drag of text out of a widget, to be moved or copied, whose text is removed from where it
// was only once a drop took it as a move. The toolkit ends a drag as the mouse is let go: a
// drop on a widget of this program has been answered by then, but under X a drop on another
// program's window has only the last answer that program made while the drag hovered, made
// before it read the text. It may still refuse the drop, or take a copy, and says which
// when it is done with the drop (X's drag protocol, from its version 5): the text is removed
// then, and only if it says that it moved it. A program that gives no such word keeps the
// dragged text where it was, as one that refused would; so does a drop still waiting when
// another drag reaches the same window, whose word can no longer be told from the new
// drop's (AwaitedDrops).
//
// While the drop waits the user may edit the text: only the dragged text leaves, wherever
// it then stands, and not at all once an edit has changed its own text (FollowedSpan).

#include <Qt>

class QDrag;
class QTextCursor;

namespace skein {

class DragOut {
 public:
  // Runs `drag` of the text that `dragged` selects, as QDrag::exec with `actions` and `asked`
  // does. The dragged text leaves its document, as one edit, once it was moved away from
  // the drag's source: at once for a drop on another widget of this program, once another
  // program says that it moved it; never for a drop on the source.
  static void Run(QDrag& drag, Qt::DropActions actions, Qt::DropAction asked, const QTextCursor& dragged);
};

}  // namespace skein
