#pragma once
// The rows that a table view had on screen, and where the user's pointing lands now. A
// click or key is read against the rows on screen when the user made it (ShownClock),
// whatever rebuilt the table since: a store, a command that ran while the window was busy,
// a network chosen. It acts on the record that was under the pointer, wherever that record
// now stands, or on nothing where the record has gone. A press, its moves and its release
// are one gesture, read against the layout of its press.

#include <QPoint>
#include <QTableView>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/Controls.h"
#include "core/platform/ShownLayouts.h"

class QInputEvent;
class QMouseEvent;

namespace skein {

class ShownRows {
 public:
  ShownRows(QTableView& view, ListBox& list);

  // After each paint of the view: notes its rows when they are not those it showed last.
  void Painted();
  // The list's rows as they stand at `revision` came from a store that the user did not ask
  // for at that moment: the user sees them only a reaction time after they are painted.
  void CameUnasked(uint64_t revision) { unaskedRevision_ = revision; }

  // Where a pointer event lands among the rows now.
  struct Aim {
    enum class Kind {
      kAsShown,  // the rows under the point are those the user saw: as it stands
      kRow,      // the record pointed at stands on `row` now
      kGone,     // the record pointed at has gone from the table
      kNoRow,    // the user pointed below the rows, where rows stand now
    };
    Kind kind = Kind::kAsShown;
    int row = -1;
  };
  // A press or a double-click begins a gesture, read against the layout on screen when it
  // was made; its moves and release, and the context menu it brings up, keep that layout.
  Aim Press(const QMouseEvent& event);
  Aim InGesture(const QPoint& inViewport) const;
  bool GestureOn() const { return gesture_.has_value(); }
  void EndGesture() { gesture_.reset(); }
  // An input outside a gesture (a context menu of its own), read at `inViewport`.
  Aim At(const QInputEvent& event, const QPoint& inViewport) const;

  // The row of the record that stood `step` rows from `from`'s record in the layout on
  // screen when `event` was made: none when that layout is the table as it stands there or
  // the record was not on screen; -1 when that record has gone.
  std::optional<int> Stepped(const QInputEvent& event, const ListBox::CellEdit& from, int step) const;

 private:
  // A row as painted: where it stood in the viewport, and what identifies its record without
  // holding it (the records go with their project).
  struct Row {
    int top = 0;
    int bottom = 0;
    std::weak_ptr<void> record;
    bool tagged = false;
    std::string identity;
    int64_t row = -1;
    uint64_t revision = 0;
    bool operator==(const Row& other) const;
  };
  using Layout = std::vector<Row>;

  Layout RowsNow() const;
  // Null when the view noted none: it was never painted.
  const Layout* LayoutAt(const QInputEvent& event) const;
  Aim AimIn(const Layout* layout, const QPoint& inViewport) const;
  int64_t RowNow(const Row& shown) const;
  static bool Shows(const Row& shown, const ListBox::CellEdit& record);

  QTableView& view_;
  ListBox& list_;
  ShownLayouts<Layout> layouts_;
  std::optional<uint64_t> unaskedRevision_;
  std::optional<Layout> gesture_;
  bool gestureDropped_ = false;  // its press pointed at nothing that stands now
};

}  // namespace skein
