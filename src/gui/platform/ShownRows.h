#pragma once
// The rows that a table view had on screen, and where the user's pointing and keys land now.
// An input is stale only where something that it reads of the table changed since the layout
// it was made on was painted (a store, a command that ran while the window was busy, a network
// chosen, another project opened, a wheel turn not yet painted): a point reads the rows and
// the scroll, a search the rows and the current cell, a page on the scroll and the page too.
// A stale input never reaches the toolkit by row number: it is read against the rows on
// screen when the user made it (ShownClock) and acts on the records it was made on, wherever
// they now stand, or, where that cannot be told exactly, on nothing. Any other input is the
// toolkit's own.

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

  // What an input reads of the table as it was on screen.
  enum Read : unsigned {
    kRows = 1,       // the rows: their records, order and texts
    kScroll = 2,     // where they stood in the view
    kPage = 4,       // how many the view showed
    kCurrent = 8,    // the current cell
    kSelection = 16  // the selection
  };
  using Reads = unsigned;
  // The default for an input not known to read less.
  static constexpr Reads kEverything = kRows | kScroll | kPage | kCurrent | kSelection;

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
    uint64_t rowOrder = 0;  // the list's order revision, when painted
    uint64_t selection = 0;  // the list's selection revision, when painted
    // The records selected then, where few enough to find again: a rebuild that keeps them
    // selected keeps the selection shown.
    std::shared_ptr<const std::vector<Row>> selected;
    int scroll = 0;
    int page = 0;  // the viewport's height
    std::optional<Place> current;
    uint64_t order = 0;  // among this view's layouts and the user's own moves of the current cell
    bool operator==(const Layout& other) const {
      return rows == other.rows && revision == other.revision && selection == other.selection &&
             scroll == other.scroll && page == other.page && current == other.current;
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
    // Read against rows that were rebuilt since: those rows.
    std::optional<Layout> shown;
  };
  // A press or a double-click begins a gesture; its later moves and its release are dropped
  // when the press pointed at nothing that stands now, as the toolkit never saw it begin.
  Aim Press(const QMouseEvent& event);
  // A move or the release of a gesture; nothing when its press was dropped.
  Aim InGesture(const QMouseEvent& event) const;
  bool GestureOn() const { return gesture_; }
  // The rest of the gesture is dropped: its press did nothing.
  void DropGesture() { gestureDropped_ = gesture_; }
  void EndGesture() { gesture_ = false; }
  // Any other pointer input (a context menu), read at `inViewport`.
  Aim At(const QInputEvent& event, const QPoint& inViewport) const;

  // The record a range starts from, noted as the user starts one (a press without Shift, a
  // key's move or a search without it), and where it stands now (-1: gone, or none noted).
  void NoteAnchor(int row) { Note(anchor_, row); }
  int AnchorRow() const { return RowOf(anchor_); }
  // A press without Shift starts both the next range and a drag, which runs from the record
  // pressed: a key or a search that moves the range's start leaves it, as the toolkit does.
  void NoteStart(int row) {
    Note(anchor_, row);
    pressed_ = anchor_;
  }
  int PressedRow() const { return RowOf(pressed_); }
  // The rows of a range made against `aim`'s rows, from the record it starts from (the
  // anchor, or for a drag the record pressed) to the one on `endRow`: those that stood
  // between its ends when the user made the input, where they stand now. None: the rows
  // stand as shown, and the toolkit's own range holds. Empty where its start has gone, or
  // neither it nor the rows' order stood as shown then: nothing is to be selected.
  std::optional<ListBox::RowRanges> Range(const Aim& aim, int endRow, bool fromPress) const;

  // The user moved the current cell to `row`, `column`: on screen at once.
  void Chose(int row, int column);
  // The user's key moved the current cell where it cannot be told: until rows painted after
  // it, the keys act on nothing current.
  void Lose();
  // The user's own input changed the selection: on screen at once.
  void UserSelected();
  // Where the cell that was current on screen when `event` was made stands now, as {row,
  // column}; row -1 when its record has gone. None: as it stands.
  std::optional<std::pair<int, int>> CurrentWhenMade(const QInputEvent& event) const;
  // How a key that moves the current cell is read against the rows on screen when it was made.
  struct KeyMove {
    enum class Kind {
      kAsItStands,  // the table stands as shown: the toolkit's own move
      kNumbered,    // the rows keep their numbers: the toolkit's move, ranges read against `aim`
      kAmongShown,  // the rows were reordered: a step among the rows of `aim`
      kNowhere,     // where it goes cannot be told: the key does nothing
    };
    Kind kind = Kind::kAsItStands;
    Aim aim = {};
  };
  // `reads`: what the key's own move reads.
  KeyMove MoveByKey(const QInputEvent& event, Reads reads) const;
  // The row where the record stands now that stood `steps` rows from the current one in the
  // layout on screen when `event` was made; -1 where it was not on screen or has gone.
  int Neighbour(const QInputEvent& event, int steps) const;
  // Whether what `event` reads of the table stands as it was on screen when it was made.
  bool StandsFor(const QInputEvent& event, Reads reads) const;
  // The same for an input made at `made` (one that carries no time of its own).
  bool StandsFor(const InputMade& made, Reads reads) const;

 private:
  std::vector<Row> RowsNow() const;
  Row RowAt(int64_t row) const;
  // Null when the view noted none: it was never painted.
  const Layout* LayoutAt(const QInputEvent& event) const;
  const Layout* LayoutAt(const InputMade& made) const;
  // The user's own move of the current cell when it came after `layout`, else that layout's.
  const Place* CurrentOf(const Layout* layout) const;
  Aim AimIn(const Layout* layout, const QPoint& inViewport) const;
  static std::optional<ListBox::CellEdit> EditOf(const Row& shown);
  int64_t RowNow(const Row& shown) const;
  // Whether what `reads` names stands as in `layout`. The one judge of whether an input is stale.
  bool Unchanged(const Layout& layout, Reads reads) const;
  bool CurrentStands(const Layout& layout) const;
  // An input that adds to or takes from the selection (Ctrl+click, Ctrl+drag, Ctrl+Space) is
  // decided on the selection as it stands where it is the one shown, or the user's own inputs
  // since made it.
  bool SelectionStands(const Layout& layout) const;
  // Where `record` stood among `layout`'s rows; their end where it did not.
  static std::vector<Row>::const_iterator Find(const Layout& layout, const Row& record);
  bool Lost(const Layout* layout) const { return lost_ && (!layout || chosenOrder_ > layout->order); }
  int Scroll() const;
  int Page() const;
  std::shared_ptr<const std::vector<Row>> SelectedNow();
  bool StillSelected(uint64_t revision, const std::shared_ptr<const std::vector<Row>>& records) const;

  QTableView& view_;
  ListBox& list_;
  ShownLayouts<Layout> layouts_;
  std::optional<uint64_t> unaskedRevision_;
  uint64_t order_ = 0;
  std::optional<Place> chosen_;
  bool lost_ = false;  // the user's last move of the current cell went where it cannot be told
  uint64_t chosenOrder_ = 0;
  // The selection as the user's own input left it, when it came after the layout shown.
  std::optional<uint64_t> userSelection_;
  uint64_t userSelectionOrder_ = 0;
  // The records selected at a selection revision, noted once for each.
  std::optional<uint64_t> selectedAt_;
  std::shared_ptr<const std::vector<Row>> selected_;
  bool renote_ = false;  // the next paint is a new layout, even one that shows the same
  bool gesture_ = false;
  bool gestureDropped_ = false;  // its press pointed at nothing that stands now
  // A record noted where the user started something, found again at the list's revision.
  struct Noted {
    std::optional<Row> row;
    mutable std::optional<std::pair<uint64_t, int>> found;
  };
  void Note(Noted& noted, int row) const;
  int RowOf(const Noted& noted) const;
  Noted anchor_;
  Noted pressed_;
  // The rows found again at the list's revision and the view's row count `foundAt_`, the
  // latest last; each by all that its lookup reads (SameLookup).
  static constexpr size_t kFoundKept = 8;
  mutable std::vector<std::pair<Row, int64_t>> found_;
  mutable std::pair<uint64_t, int> foundAt_ = {0, -1};
};

}  // namespace skein
