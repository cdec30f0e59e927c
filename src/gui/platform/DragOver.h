#pragma once
// What a drag of text brings a text control while it hovers over it and when it drops: the
// dragged text, read once for the drag (another program's comes through the display server
// each time it is read, and may have changed), and the word for a drop that the control
// refuses where the drag stands. The toolkit's own handling of the drag is handed that text
// in place of the drag's data (Hand), so that the drop takes the text its answer was given
// for. The drag's source learns each answer as it hovers, and ends a drag whose last answer
// was a refusal with a leave instead of a drop: so the word is told when the drag leaves
// while the pointer is still over the control (let go, or given up, there), and not when it
// moves away.

#include <QMimeData>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

class QDropEvent;
class QWidget;

namespace skein {

class DragOver {
 public:
  DragOver();
  DragOver(const DragOver&) = delete;
  DragOver& operator=(const DragOver&) = delete;

  // The dragged text: read as the drag enters, or as a drag that this control has not seen
  // reaches it; empty when the drag brings none. Never read at a drop, which brings nothing
  // unless its drag's text was read.
  const QString& Text(const QDropEvent& event);
  // Runs the toolkit's handling `handle` of `event` on a copy of it that carries the text read
  // for its drag, and gives `event` the copy's answer. Call Text first.
  template <typename Event, typename Handle>
  void Hand(Event& event, Handle handle) {
    Event copy(event.position().toPoint(), event.possibleActions(), &data_, event.buttons(), event.modifiers());
    copy.setDropAction(event.dropAction());
    copy.setAccepted(event.isAccepted());
    handle(copy);
    event.setDropAction(copy.dropAction());
    event.setAccepted(copy.isAccepted());
  }
  // The drop is taken where the drag stands now.
  void Allow() { refused_.clear(); }
  // The drop is refused where the drag stands now, `why` (none: no word) told if it ends there.
  void Refuse(QDropEvent& event, std::string why);
  // At the drag's leave: the word for the drop refused last, if the drag ended over `control`.
  std::string Leave(const QWidget& control);
  // At the drop, which the control answers itself.
  void Dropped();

 private:
  void Forget();

  std::optional<QString> text_;
  uint64_t drag_ = 0;  // the drag that the text was read for
  QMimeData data_;     // the text, as the toolkit's handling takes it
  std::string refused_;
};

}  // namespace skein
