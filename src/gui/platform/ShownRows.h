#pragma once
// The rows that a table view had on screen, and where the user's pointing and keys land now.
// Each click, move of a drag, range or key is read against the rows on screen when the user
// made it (ShownClock), whatever rebuilt the table since: a store, a command that ran while
// the window was busy, a network chosen, another project opened. It acts on the record that
// was under the pointer, or current, wherever that record now stands, or on nothing where the
// record has gone. A range holds the records that stood between its ends on screen. Rows that
// stand as they were painted, scrolled or not, are read as they stand: the user's own scroll
// is on screen at once.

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
  // The current cell, by its record.
  struct Place {
    Row row;
    int column = -1;
    bool operator==(const Place& other) const = default;
  };
  struct Layout {
    std::vector<Row> rows;
    uint64_t revision = 0;  // the list's, when painted
    std::optional<Place> current;
    uint64_t order = 0;  // among this view's layouts and the user's own moves of the current cell
    bool operator==(const Layout& other) const {
      return rows == other.rows && revision == other.revision && current == other.current;
    }
  };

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
    // Read against rows that were rebuilt since: those rows, and the one pointed at among them
    // (-1: a point off them, outside the view).
    std::optional<Layout> shown;
    int pointed = -1;
  };
  // A press or a double-click begins a gesture; its later moves and its release are dropped
  // when the press pointed at nothing that stands now, as the toolkit never saw it begin.
  Aim Press(const QMouseEvent& event);
  // A move or the release of a gesture; nothing when its press was dropped.
  Aim InGesture(const QMouseEvent& event) const;
  bool GestureOn() const { return gesture_; }
  void EndGesture() { gesture_ = false; }
  // Any other pointer input (a context menu), read at `inViewport`.
  Aim At(const QInputEvent& event, const QPoint& inViewport) const;

  // The record a range starts from, noted as the toolkit starts the range, and where it
  // stands now (-1: gone, or none noted).
  void NoteAnchor(int row);
  int AnchorRow() const;
  // The rows of a range from `anchorRow` to `endRow`, where the record that `aim` pointed at
  // stands: those that stood between its ends when the user made the input, where they stand
  // now. None: the rows stand as shown, and the toolkit's own range holds. Empty where the
  // range's rows are not known (its start was not on screen then): nothing is to be selected.
  std::optional<std::vector<int>> Range(const Aim& aim, int anchorRow, int endRow) const;

  // The user moved the current cell to `row`, `column`: on screen at once.
  void Chose(int row, int column);
  // Where the cell that was current on screen when `event` was made stands now, as {row,
  // column}; row -1 when its record has gone. None: as it stands.
  std::optional<std::pair<int, int>> CurrentWhenMade(const QInputEvent& event) const;
  // The row of the record that stood `step` rows from the current one in the layout on
  // screen when `event` was made: none when that layout is the table as it stands there or
  // the record was not on screen; -1 when that record, or the current one, has gone.
  std::optional<int> Stepped(const QInputEvent& event, int step) const;

 private:
  std::vector<Row> RowsNow() const;
  Row RowAt(int64_t row) const;
  // Null when the view noted none: it was never painted.
  const Layout* LayoutAt(const QInputEvent& event) const;
  // The user's own move of the current cell when it came after `layout`, else that layout's.
  const Place* CurrentOf(const Layout* layout) const;
  Aim AimIn(const Layout* layout, const QPoint& inViewport) const;
  static std::optional<ListBox::CellEdit> EditOf(const Row& shown);
  int64_t RowNow(const Row& shown) const;
  bool AsItStands(const Layout& layout) const { return layout.revision == list_.Revision(); }

  QTableView& view_;
  ListBox& list_;
  ShownLayouts<Layout> layouts_;
  std::optional<uint64_t> unaskedRevision_;
  uint64_t order_ = 0;
  std::optional<Place> chosen_;
  uint64_t chosenOrder_ = 0;
  bool gesture_ = false;
  bool gestureDropped_ = false;  // its press pointed at nothing that stands now
  std::optional<Row> anchor_;
  mutable std::optional<std::pair<uint64_t, int>> anchorFound_;  // at the list's revision
};

}  // namespace skein
