#pragma once
// What a drag of text brings a text control while it hovers over it: the dragged text, read
// once for the drag (another program's comes through the display server each time it is
// read), and the word for a drop that the control refuses where the drag stands. The drag's
// source learns each answer as it hovers, and ends a drag whose last answer was a refusal
// with a leave instead of a drop: so the word is told when the drag leaves while the pointer
// is still over the control (let go, or given up, there), and not when it moves away.

#include <QString>
#include <optional>
#include <string>

class QDropEvent;
class QWidget;

namespace skein {

class DragOver {
 public:
  // The dragged text, read anew as the drag enters; empty when the drag brings none.
  const QString& Text(const QDropEvent& event);
  // The drop is taken where the drag stands now.
  void Allow() { refused_.clear(); }
  // The drop is refused where the drag stands now, `why` (none: no word) told if it ends there.
  void Refuse(QDropEvent& event, std::string why);
  // At the drag's leave: the word for the drop refused last, if the drag ended over `control`.
  std::string Leave(const QWidget& control);
  // At the drop, which the control answers itself.
  void Dropped();

 private:
  std::optional<QString> text_;
  std::string refused_;
};

}  // namespace skein
