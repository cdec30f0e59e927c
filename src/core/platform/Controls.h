#pragma once
// Headless controls: the list boxes, pop-up menus, labels, check boxes, sliders and
// scroll bars that the analysis reads and writes. They hold the data; Qt widgets only
// show them, so every analysis step runs and is tested without a display.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/platform/CellArena.h"

namespace skein {

// A row's reference to the record it shows (a MessageClass, a NetworkClass, ...).
using RowTag = std::shared_ptr<void>;

// One entry of a context menu that a list's handler builds: its text and a tag that
// comes back when the user chooses it (a row number, or a reference). An entry with a
// sub-menu only opens it and is never chosen itself.
struct ContextMenuItem {
  std::string text;
  int64_t tag = -1;
  RowTag ref;
  // Non-empty: the item is a submenu of these items and is never chosen itself.
  std::vector<ContextMenuItem> submenu = {};
};

class ListBox {
 public:
  ListBox(std::string name, int columnCount, std::string columnWidths = {}, bool multipleSelection = false);

  const std::string& Name() const { return name_; }

  int ColumnCount() const { return columnCount_; }
  void SetColumnCount(int count);
  // As written: "2*,4*,3*,3*,2*", "*,65", "120".
  const std::string& ColumnWidths() const { return columnWidths_; }
  void SetColumnWidths(std::string widths);
  const std::string& Heading(int column) const;
  void SetHeading(int column, std::string text);
  bool MultipleSelection() const { return multipleSelection_; }

  int64_t RowCount() const { return static_cast<int64_t>(rows_.size()); }
  // Appends at the end; missing cells are empty. The texts are copied: views, or strings
  // made for the call, are enough.
  void AddRow(std::initializer_list<std::string_view> cells, RowTag tag = {});
  void AddRow(std::span<const std::string_view> cells, RowTag tag = {});
  void AddRow(const std::vector<std::string>& cells, RowTag tag = {});
  void InsertRow(int64_t row, std::initializer_list<std::string_view> cells, RowTag tag = {});
  void InsertRow(int64_t row, const std::vector<std::string>& cells, RowTag tag = {});
  void RemoveRow(int64_t row);
  // Removes all these rows in one pass (any order; repeats and rows outside the table are
  // ignored); the others keep their order.
  void RemoveRows(std::vector<int64_t> rows);
  // Also forgets the sorted column: refilled rows are in no sorted order. A list that keeps
  // its selection through a refill selects again each row added after this that shows a
  // record selected before it.
  void DeleteAllRows();
  bool keepsSelectionThroughRefill = false;
  void Reserve(int64_t rows) { rows_.reserve(static_cast<size_t>(rows)); }

  // Empty text / null reference outside the table. The view is valid until the next
  // change of this list box (rows, cells or order): copy it to keep it longer.
  std::string_view Cell(int64_t row, int column) const;
  // Where the cells that a row does not store come from (the columns beyond its stored
  // ones): a wide table whose cells follow from the filler's own data (a member's counts
  // by frequency) stores a row's first cells only and reads the others from here, rather
  // than holding a text per cell. The view returned must stay valid as Cell's does.
  // None: such cells are empty. The filler sets it after DeleteAllRows, which drops it.
  using CellSource = std::function<std::string_view(const ListBox&, int64_t row, int column)>;
  void SetCellSource(CellSource source);
  void SetCell(int64_t row, int column, std::string_view text);
  const RowTag& RowTagAt(int64_t row) const;
  void SetRowTag(int64_t row, RowTag tag);
  const RowTag& CellTag(int64_t row, int column) const;
  void SetCellTag(int64_t row, int column, RowTag tag);
  template <class T>
  std::shared_ptr<T> RowTagAs(int64_t row) const {
    return std::static_pointer_cast<T>(RowTagAt(row));
  }

  // Selection: the first selected row, -1 when none.
  int64_t ListIndex() const;
  // Selects exactly this row (-1: none) and fires onChange when the selection changed.
  void SetListIndex(int64_t row);
  bool Selected(int64_t row) const;
  void SetSelected(int64_t row, bool selected);
  int64_t SelectedCount() const;
  // Selects exactly the rows of these inclusive ranges (a single-selection list: the
  // first row of the first range) and fires onChange once when anything changed.
  using RowRanges = std::vector<std::pair<int64_t, int64_t>>;
  void SetSelectedRanges(const RowRanges& ranges);
  // The selected rows as ascending inclusive ranges.
  RowRanges SelectedRanges() const;
  // `ranges` ascending, those that overlap or touch joined.
  static RowRanges Merged(RowRanges ranges);

  // Sorting reorders the rows physically, stably. The compare callback is the list's
  // CompareRows handler: it sets `result` and returns true, or returns false to leave
  // the pair to ordinal text order of the column.
  using CompareRows = std::function<bool(const ListBox&, int64_t row1, int64_t row2, int column, int& result)>;
  CompareRows compareRows;
  // An optional whole-column form of compareRows, for long lists: fills one key per row
  // and returns true when the column sorts by those keys (the number, then, where both
  // rows have one, the tie text), which must order rows exactly as compareRows does;
  // false leaves the column to compareRows.
  struct ColumnKeys {
    std::vector<double> numbers;
    std::vector<std::string_view> ties;  // none at all, or one per row (into its cell)
    std::vector<uint8_t> hasTie;         // alongside ties
  };
  using SortKeys = std::function<bool(const ListBox&, int column, ColumnKeys& keys)>;
  SortKeys sortKeys;
  int SortedColumn() const { return sortedColumn_; }
  bool SortAscending() const { return sortAscending_; }
  // Chosen by code: the heading shows no sort.
  void SetSortedColumn(int column, bool ascending = true);
  void Sort();
  // A click on a heading: sorts by that column, ascending, or the other way when that
  // heading already shows the sort.
  void SortByHeading(int column);
  // A click on a heading that the user made while the heading showed another sort (before a
  // refill that the window showed later): sorts that way, and shows it.
  void SortByHeading(int column, bool ascending);
  // The column whose heading shows the sort (in SortAscending's direction), -1 for none:
  // the user's last heading sort while its order still holds. A row added or inserted,
  // or a cell of that column written, may stand out of order and ends it.
  int SortIndicatorColumn() const { return headingSorted_ ? sortedColumn_ : -1; }

  // Editable cells: the column set, and the handler run when an edit is finished.
  std::vector<bool> editableColumns;
  bool ColumnEditable(int column) const;
  std::function<void(int64_t row, int column)> onCellAction;
  // Asked before a finished edit is written; false leaves the cell as it was (the
  // handler tells the user why).
  std::function<bool(int64_t row, int column, const std::string& text)> acceptEdit;

  // What a row stands for: its tag, or, in a list whose rows share tags or are refilled
  // with new ones (a callsign's row tagged with its network's name), the text of this
  // column, which no two rows share.
  void IdentifyRowsBy(int column) { identityColumn_ = column; }

  // A finished edit waiting to be applied (a view applies it once its editor has
  // closed), or the record a view's place is on. A sort, delete or refill may come first,
  // so it names the row's record, not only its position.
  struct CellEdit {
    RowTag record;
    int64_t row = -1;
    int column = -1;
    uint64_t revision = 0;
    std::string text;
    std::string identity;  // with IdentifyRowsBy: the row's text in that column
  };
  CellEdit CaptureEdit(int64_t row, int column, std::string text) const;
  // The row that now shows the edit's record; -1 when none does. A row without a record
  // counts only while the list has not changed since the capture.
  int64_t RowOfEdit(const CellEdit& edit) const;
  // RowOfEdit of each, with one pass over the rows for all that moved.
  std::vector<int64_t> RowsOfEdits(std::span<const CellEdit> edits) const;
  // A record folded into another leaves a note of where it went, until the next fold of
  // this list: a view's place on it moves to the row of the record that took it in.
  void NoteFolded(RowTag gone, RowTag survivor);
  void ForgetFolds() { folds_.clear(); }
  // Lets go of the folds noted and of the selection kept for a refill, once a view has put
  // its place back after them: they hold records, which may be another project's.
  void ForgetPlaceNotes();
  // The row of the edit's record, or, when it was folded away, of its survivor; -1 when none.
  int64_t RowOfEditOrSurvivor(const CellEdit& edit) const;
  // Writes the text into that row's cell and runs onCellAction for the row, unless
  // acceptEdit refuses it. True when written; no row, or a refusal, changes nothing.
  bool ApplyEdit(const CellEdit& edit);
  // Fired after the selection changed.
  std::function<void()> onChange;
  std::function<void()> onDoubleClick;
  // A context click: fills the menu and returns true to show it. rowAtPointer is the row
  // under the pointer (-1 below the last row); x and y are within the list.
  std::function<bool(std::vector<ContextMenuItem>& menu, int64_t rowAtPointer, int x, int y)>
      onConstructContextualMenu;
  // The user chose an item of that menu; true when handled.
  std::function<bool(const ContextMenuItem& item)> onContextualMenuAction;

  // Grows on every change of rows, cells, headings or columns; views re-read on change.
  uint64_t Revision() const { return revision_; }
  uint64_t SelectionRevision() const { return selectionRevision_; }
  // Grows whenever a row may stand at another place or show another record: rows added,
  // removed, sorted, retagged, refilled. Row numbers read at one value name the same rows
  // while it stays.
  uint64_t OrderRevision() const { return orderRevision_; }

 private:
  // The texts live in cells_ and the cell tags, which few lists use, in cellTags_: a row
  // is where its run is, its selection and its tag, so that sorting and removing move
  // small records (24 bytes).
  struct Row {
    CellArena::RowText text : CellArena::kRowTextBits = 0;
    CellArena::RowText selected : 1 = 0;
    RowTag tag;
  };
  static_assert(sizeof(Row) == sizeof(CellArena::RowText) + sizeof(RowTag));
  using CellTags = std::vector<RowTag>;  // a row's, by column
  void Touch() { ++revision_; }
  void Reordered() {
    ++orderRevision_;
    Touch();
  }
  void RowsAdded();
  void CompactIfWasteful();
  void SelectionChanged();
  std::vector<uint32_t> KeyedOrder(const ColumnKeys& keys) const;
  void Reorder(const std::vector<uint32_t>& order);
  void PlaceRow(size_t at, CellArena::RowText text, RowTag tag);
  bool Valid(int64_t row) const { return row >= 0 && row < RowCount(); }
  bool SameRecord(int64_t row, const CellEdit& edit) const;
  void KeepSelectionOfRows();
  void SelectAgainIfKept(size_t row);
  void ForgetKeptSelection();

  std::string name_;
  int columnCount_;
  std::string columnWidths_;
  bool multipleSelection_;
  std::vector<std::string> headings_;
  std::vector<Row> rows_;
  // Row for row beside rows_ once any row has a cell tag, empty before: moved, inserted
  // and erased together with the rows.
  std::vector<CellTags> cellTags_;
  CellArena cells_;
  CellSource cellSource_;
  int sortedColumn_ = -1;
  bool sortAscending_ = true;
  bool headingSorted_ = false;
  uint64_t revision_ = 0;
  uint64_t selectionRevision_ = 0;
  uint64_t orderRevision_ = 0;
  int identityColumn_ = -1;
  std::vector<std::pair<RowTag, RowTag>> folds_;  // gone, survivor
  // The records selected when the rows were deleted, each selected again once when shown
  // again. The tags are held so that their addresses stay theirs.
  struct KeptSelection {
    std::vector<RowTag> held;
    std::unordered_set<const void*> tags;
    std::unordered_set<std::string> identities;
    bool Empty() const { return tags.empty() && identities.empty(); }
  };
  KeptSelection kept_;
};

class PopupMenu {
 public:
  explicit PopupMenu(std::string name, std::vector<std::string> rows = {});

  const std::string& Name() const { return name_; }
  int64_t RowCount() const { return static_cast<int64_t>(rows_.size()); }
  const std::string& RowText(int64_t row) const;
  void AddRow(std::string text, RowTag tag = {});
  const RowTag& RowTagAt(int64_t row) const;
  // Empties the menu; the selection becomes -1 (firing onChange if a row was selected).
  void DeleteAllRows();

  int64_t ListIndex() const { return listIndex_; }
  // Selects a row (-1: none; an index outside the rows also gives none). onChange runs
  // exactly once when the selection changes, whoever changes it.
  void SetListIndex(int64_t row);
  // The selected row's text; empty when none.
  const std::string& Text() const;
  // Selects the first row whose text equals `text`; false when there is none.
  bool SelectRowWithValue(const std::string& text);

  std::function<void()> onChange;
  uint64_t Revision() const { return revision_; }

 private:
  std::string name_;
  std::vector<std::string> rows_;
  std::vector<RowTag> tags_;
  int64_t listIndex_ = -1;
  uint64_t revision_ = 0;
};

class Label {
 public:
  explicit Label(std::string name, std::string text = "-") : name_(std::move(name)), text_(std::move(text)) {}
  const std::string& Name() const { return name_; }
  const std::string& Text() const { return text_; }
  void SetText(std::string text) {
    text_ = std::move(text);
    ++revision_;
  }
  uint64_t Revision() const { return revision_; }

 private:
  std::string name_;
  std::string text_;
  uint64_t revision_ = 0;
};

class CheckBox {
 public:
  CheckBox(std::string name, std::string caption, bool value)
      : name_(std::move(name)), caption_(std::move(caption)), value_(value) {}
  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  bool Value() const { return value_; }
  // Fires onAction when the value changes.
  void SetValue(bool value);
  std::function<void()> onAction;

 private:
  std::string name_;
  std::string caption_;
  bool value_;
};

// A slider or a scroll bar: a value kept within minimum..maximum.
class RangeControl {
 public:
  RangeControl(std::string name, int64_t minimum, int64_t maximum, int64_t value, int64_t lineStep,
               int64_t pageStep);
  const std::string& Name() const { return name_; }
  int64_t Minimum() const { return minimum_; }
  int64_t Maximum() const { return maximum_; }
  int64_t Value() const { return value_; }
  int64_t LineStep() const { return lineStep_; }
  int64_t PageStep() const { return pageStep_; }
  // Clamped into the range (unless the control keeps values outside it); onValueChanged
  // fires when the value changes.
  void SetValue(int64_t value);
  // A bar whose value stands for a position the program may set beyond its range (the
  // diagram's view offsets after centring): values and maxima are kept as given; only
  // the view shows them clamped.
  void SetKeepsValuesOutsideRange(bool keeps) { keepsOutside_ = keeps; }
  bool KeepsValuesOutsideRange() const { return keepsOutside_; }
  void SetMinimum(int64_t minimum);
  void SetMaximum(int64_t maximum);
  std::function<void()> onValueChanged;
  uint64_t Revision() const { return revision_; }

 private:
  std::string name_;
  int64_t minimum_, maximum_, value_, lineStep_, pageStep_;
  uint64_t revision_ = 0;
  bool keepsOutside_ = false;
};

using Slider = RangeControl;
using ScrollBar = RangeControl;

// A push button: its caption and the handler run when it is pressed.
class PushButton {
 public:
  PushButton(std::string name, std::string caption) : name_(std::move(name)), caption_(std::move(caption)) {}
  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  void Press() {
    if (onAction) onAction();
  }
  std::function<void()> onAction;

 private:
  std::string name_;
  std::string caption_;
};

// A repeating timer: off (mode 0) or firing every period (mode 2). The view runs
// onAction on each tick; tests call Fire().
class Timer {
 public:
  Timer(std::string name, int64_t periodMs) : name_(std::move(name)), periodMs_(periodMs) {}
  const std::string& Name() const { return name_; }
  static constexpr int64_t kOff = 0;
  static constexpr int64_t kMultiple = 2;
  int64_t Mode() const { return mode_; }
  void SetMode(int64_t mode) { mode_ = mode; }
  bool Running() const { return mode_ != kOff; }
  int64_t PeriodMs() const { return periodMs_; }
  void SetPeriodMs(int64_t periodMs) { periodMs_ = periodMs; }
  void Fire() {
    if (onAction) onAction();
  }
  std::function<void()> onAction;

 private:
  std::string name_;
  int64_t periodMs_;
  int64_t mode_ = kOff;
};

}  // namespace skein
