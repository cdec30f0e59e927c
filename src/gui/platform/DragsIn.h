#pragma once
// The drags that come over this program's windows, as the text controls that take drops
// must know them. Each drag has a number of its own: under X a new drag may reach a widget
// as a move, with no entry, when the drag before it ended without a leave (Qt delivers the
// new drag's first position to the widget that the old one was over), so the number comes
// from X's own word that a drag entered, from the toolkit's entry into a window, and from
// the data of the program's own drag, which X never tells of and which may come in that way
// too.
//
// And the toolkit keeps the widget that took a drag's entry as a plain pointer until a leave
// or a drop reaches it through the widget's window; a widget destroyed before then (a cell's
// editor closed, a dialog closed under the drag, with its fields) leaves the pointer behind,
// and the next drag that no widget takes is delivered through it. So any widget, the
// toolkit's own included, that goes while it may hold a drag's entry lets go of it here.

#include <cstdint>

namespace skein {

class DragsIn {
 public:
  // Drags are counted, and the widgets that take them watched, from now on.
  static void Watch();
  // The number of the drag that comes now; a new drag gets a new one.
  static uint64_t Current();
};

}  // namespace skein
