/*
 * Keeps the state of headless controls: a list box, a popup menu, a check box and a range control.
 * The list box packs its cell texts into a CellArena and keeps tags and selection beside them.
 * Changes move a revision or go through Touch, Reordered or SelectionChanged, and the setters call
 * the onChange, onAction or onValueChanged handlers. The list box can also find the row an edit
 * was captured on after rows have moved. It carries a selection across a refill by identity or
 * tag, and sorts a column by key numbers, a compare handler or the cell text.
 */
#include "core/platform/Controls.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "core/platform/Text.h"

namespace skein {

namespace {
// These are returned by reference for out-of-range reads, so a returned reference always points at
// a live object.
const std::string kEmpty;
const RowTag kNoTag;
}  // namespace

// ---- ListBox ----

ListBox::ListBox(std::string name, int columnCount, std::string columnWidths, bool multipleSelection)
    : name_(std::move(name)),
      columnCount_(columnCount),
      columnWidths_(std::move(columnWidths)),
      multipleSelection_(multipleSelection),
      headings_(static_cast<size_t>(std::max(columnCount, 0))) {}

// A negative count becomes 0. Headings beyond the count are dropped, and new ones start empty.
void ListBox::SetColumnCount(int count) {
  columnCount_ = std::max(count, 0);
  headings_.resize(static_cast<size_t>(columnCount_));
  Touch();
}

void ListBox::SetColumnWidths(std::string widths) {
  columnWidths_ = std::move(widths);
  Touch();
}

const std::string& ListBox::Heading(int column) const {
  if (column < 0 || column >= static_cast<int>(headings_.size())) return kEmpty;
  return headings_[static_cast<size_t>(column)];
}

// Writing a heading past the column count grows the headings, not the column count.
void ListBox::SetHeading(int column, std::string text) {
  if (column < 0) return;
  if (column >= static_cast<int>(headings_.size())) headings_.resize(static_cast<size_t>(column) + 1);
  headings_[static_cast<size_t>(column)] = std::move(text);
  Touch();
}

// The cells are packed into the arena first; PlaceRow gives them back if the row cannot be stored.
void ListBox::AddRow(std::initializer_list<std::string_view> cells, RowTag tag) {
  PlaceRow(rows_.size(), cells_.Add(cells), std::move(tag));
}

void ListBox::AddRow(std::span<const std::string_view> cells, RowTag tag) {
  PlaceRow(rows_.size(), cells_.Add(cells), std::move(tag));
}

void ListBox::AddRow(const std::vector<std::string>& cells, RowTag tag) {
  PlaceRow(rows_.size(), cells_.Add(cells), std::move(tag));
}

void ListBox::InsertRow(int64_t row, std::initializer_list<std::string_view> cells, RowTag tag) {
  // An index out of range is clamped, so -1 inserts at the top and anything past the end appends.
  PlaceRow(static_cast<size_t>(std::clamp<int64_t>(row, 0, RowCount())), cells_.Add(cells), std::move(tag));
}

void ListBox::InsertRow(int64_t row, const std::vector<std::string>& cells, RowTag tag) {
  PlaceRow(static_cast<size_t>(std::clamp<int64_t>(row, 0, RowCount())), cells_.Add(cells), std::move(tag));
}

// Either insert can throw; the nested handlers undo the rows_ insert and release the packed cells.
// A row added while a kept selection is pending is selected again if its identity or tag was kept.
void ListBox::PlaceRow(size_t at, CellArena::RowText text, RowTag tag) {
  Row row;
  row.text = text;
  row.tag = std::move(tag);
  // Out of memory, the list stays as it was: the rows and their cell tags stay in step.
  try {
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
    try {
      // cellTags_ is either empty, meaning no cell tags anywhere, or holds one entry per row; an
      // empty one stays empty.
      if (!cellTags_.empty()) cellTags_.insert(cellTags_.begin() + static_cast<std::ptrdiff_t>(at), CellTags{});
    } catch (...) {
      rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
      throw;
    }
  } catch (...) {
    cells_.Release(text);
    throw;
  }
  RowsAdded();
  if (!kept_.Empty()) SelectAgainIfKept(at);
}

// The new row is not compared with its neighbours: a compare handler may read cells or a
// reference that the caller fills in after adding the row.
void ListBox::RowsAdded() {
  // A single row is in order by itself. With two or more, the filler's order may no longer match
  // the heading's arrow.
  if (rows_.size() > 1) headingSorted_ = false;
  Reordered();
}

void ListBox::RemoveRow(int64_t row) {
  if (!Valid(row)) return;
  // Read before the erase: it decides whether onChange fires.
  const bool wasSelected = rows_[static_cast<size_t>(row)].selected;
  cells_.Release(rows_[static_cast<size_t>(row)].text);
  rows_.erase(rows_.begin() + row);
  if (!cellTags_.empty()) cellTags_.erase(cellTags_.begin() + row);
  CompactIfWasteful();
  Reordered();
  if (wasSelected) SelectionChanged();
}

// Sorts the indices and drops duplicates, then walks the rows once, moving the kept ones forward.
// For example, removing {3,1,3} from rows 0 to 4 leaves rows 0, 2 and 4 at 0, 1 and 2. Indices
// that match no row are ignored, and if nothing is removed the method returns before any notice.
void ListBox::RemoveRows(std::vector<int64_t> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  bool anySelected = false;
  size_t next = 0;  // the next row to remove, as an index into `rows`
  size_t kept = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    while (next < rows.size() && rows[next] < static_cast<int64_t>(i)) ++next;
    if (next < rows.size() && rows[next] == static_cast<int64_t>(i)) {
      anySelected = anySelected || rows_[i].selected;
      cells_.Release(rows_[i].text);
      continue;
    }
    if (kept != i) {
      rows_[kept] = std::move(rows_[i]);
      if (!cellTags_.empty()) cellTags_[kept] = std::move(cellTags_[i]);
    }
    ++kept;
  }
  if (kept == rows_.size()) return;
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(kept), rows_.end());
  if (!cellTags_.empty()) cellTags_.erase(cellTags_.begin() + static_cast<std::ptrdiff_t>(kept), cellTags_.end());
  CompactIfWasteful();
  Reordered();
  if (anySelected) SelectionChanged();
}

void ListBox::DeleteAllRows() {
  const bool anySelected = SelectedCount() > 0;
  ForgetKeptSelection();
  // The selected rows' identities or tags are kept before the rows go, so rows added later that
  // match are selected again.
  if (anySelected && keepsSelectionThroughRefill) KeepSelectionOfRows();
  // The room goes with the rows: a list emptied for a small project must not keep what a
  // large one took.
  rows_ = std::vector<Row>();
  cellTags_ = std::vector<CellTags>();
  cells_.Clear();
  cellSource_ = nullptr;
  // The rows that follow come in the filler's order: the list is sorted by no column.
  sortedColumn_ = -1;
  sortAscending_ = true;
  headingSorted_ = false;
  Reordered();
  if (anySelected) SelectionChanged();
}

std::string_view ListBox::Cell(int64_t row, int column) const {
  if (!Valid(row) || column < 0) return {};
  const CellArena::RowText text = rows_[static_cast<size_t>(row)].text;
  // Columns past the row's stored cells come from the cell source when one is set; stored cells
  // come first.
  if (cellSource_ && static_cast<size_t>(column) >= cells_.CellCount(text)) return cellSource_(*this, row, column);
  return cells_.Cell(text, static_cast<size_t>(column));
}

void ListBox::SetCellSource(CellSource source) {
  cellSource_ = std::move(source);
  Touch();
}

void ListBox::SetCell(int64_t row, int column, std::string_view text) {
  if (!Valid(row) || column < 0) return;
  // The edited row may now sit out of order under the heading's arrow.
  if (column == sortedColumn_) headingSorted_ = false;
  Row& target = rows_[static_cast<size_t>(row)];
  const CellArena::RowText old = target.text;
  const size_t count = cells_.CellCount(old);
  const auto at = static_cast<size_t>(column);
  if (at < count && cells_.Cell(old, at).size() == text.size()) {
    // Same length (a count of the same digits, a renamed callsign of the same length): in place.
    cells_.OverwriteCell(old, at, text);
  } else {
    // The old run stays readable until the new one is written: `text` may be one of its cells.
    const size_t newCount = std::max(count, at + 1);
    // Up to 16 cells go in a stack array and wider rows use a vector, so common edits need no
    // extra heap buffer.
    std::array<std::string_view, 16> few;
    std::vector<std::string_view> many(newCount > few.size() ? newCount : 0);
    const std::span<std::string_view> cells = many.empty() ? std::span(few).first(newCount) : std::span(many);
    // Cells between the stored ones and this one keep what the source gave them.
    for (size_t c = 0; c < newCount; ++c) cells[c] = Cell(row, static_cast<int>(c));
    cells[at] = text;
    target.text = cells_.Add(cells);
    // The old run is released only after Add, as `text` may view it. The compaction that may
    // follow moves every row's run.
    cells_.Release(old);
    CompactIfWasteful();
  }
  Touch();
}

// Rewrites the arena once its garbage exceeds 4096 bytes and half the live bytes. For example,
// 5000 garbage bytes against 9000 live compacts; 5000 against 11000 does not.
void ListBox::CompactIfWasteful() {
  if (cells_.WantsCompaction()) {
    cells_.Compact(
        rows_, [](const Row& r) -> CellArena::RowText { return r.text; },
        [](Row& r, CellArena::RowText text) { r.text = text; });
  }
}

const RowTag& ListBox::RowTagAt(int64_t row) const { return Valid(row) ? rows_[static_cast<size_t>(row)].tag : kNoTag; }

void ListBox::SetRowTag(int64_t row, RowTag tag) {
  if (!Valid(row)) return;
  rows_[static_cast<size_t>(row)].tag = std::move(tag);
  ++orderRevision_;
}

const RowTag& ListBox::CellTag(int64_t row, int column) const {
  if (!Valid(row) || column < 0 || cellTags_.empty()) return kNoTag;
  const CellTags& tags = cellTags_[static_cast<size_t>(row)];
  return static_cast<size_t>(column) < tags.size() ? tags[static_cast<size_t>(column)] : kNoTag;
}

void ListBox::SetCellTag(int64_t row, int column, RowTag tag) {
  if (!Valid(row) || column < 0) return;
  // The per-row tag vectors are created on the first non-empty tag, one per row. Each vector grows
  // only to the column that is set.
  if (cellTags_.empty()) {
    if (!tag) return;  // reads as no tag already
    cellTags_.resize(rows_.size());
  }
  CellTags& tags = cellTags_[static_cast<size_t>(row)];
  if (static_cast<size_t>(column) >= tags.size()) tags.resize(static_cast<size_t>(column) + 1);
  tags[static_cast<size_t>(column)] = std::move(tag);
}

// Returns the lowest selected row, or -1 when none is selected.
int64_t ListBox::ListIndex() const {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].selected) return static_cast<int64_t>(i);
  }
  return -1;
}

// A hand-made selection replaces any kept one. An index outside the list, such as -1, clears the
// selection, and onChange fires only if some row's state flips.
void ListBox::SetListIndex(int64_t row) {
  ForgetKeptSelection();
  bool changed = false;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const bool want = static_cast<int64_t>(i) == row;
    if (rows_[i].selected != want) {
      rows_[i].selected = want;
      changed = true;
    }
  }
  if (changed) SelectionChanged();
}

bool ListBox::Selected(int64_t row) const { return Valid(row) && rows_[static_cast<size_t>(row)].selected; }

void ListBox::SetSelected(int64_t row, bool selected) {
  ForgetKeptSelection();
  if (!Valid(row) || rows_[static_cast<size_t>(row)].selected == selected) return;
  // In a single-selection list, selecting goes through SetListIndex, which clears every other row.
  if (selected && !multipleSelection_) {
    SetListIndex(row);
    return;
  }
  rows_[static_cast<size_t>(row)].selected = selected;
  SelectionChanged();
}

int64_t ListBox::SelectedCount() const {
  return std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.selected; });
}

// Sorts the ranges and joins overlapping or touching ones, so (5,7), (1,2) and (3,4) become (1,7).
ListBox::RowRanges ListBox::Merged(RowRanges ranges) {
  std::sort(ranges.begin(), ranges.end());
  RowRanges merged;
  for (const auto& r : ranges) {
    if (!merged.empty() && r.first <= merged.back().second + 1) {
      merged.back().second = std::max(merged.back().second, r.second);
    } else {
      merged.push_back(r);
    }
  }
  return merged;
}

// Ranges are clipped to the rows. A single-selection list takes only the first row of the first
// range that overlaps the list.
void ListBox::SetSelectedRanges(const RowRanges& ranges) {
  ForgetKeptSelection();
  std::vector<bool> want(rows_.size(), false);
  for (const auto& [first, last] : ranges) {
    const int64_t lo = std::max<int64_t>(first, 0);
    const int64_t hi = std::min<int64_t>(last, RowCount() - 1);
    for (int64_t r = lo; r <= hi; ++r) {
      want[static_cast<size_t>(r)] = true;
      if (!multipleSelection_) break;
    }
    if (!multipleSelection_ && lo <= hi) break;
  }
  bool changed = false;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].selected != want[i]) {
      rows_[i].selected = want[i];
      changed = true;
    }
  }
  if (changed) SelectionChanged();
}

// Each run of adjacent selected rows becomes one range, so rows 1, 2, 3 and 6 give (1,3) and
// (6,6).
ListBox::RowRanges ListBox::SelectedRanges() const {
  RowRanges ranges;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (!rows_[i].selected) continue;
    const auto row = static_cast<int64_t>(i);
    if (!ranges.empty() && ranges.back().second == row - 1) {
      ranges.back().second = row;
    } else {
      ranges.emplace_back(row, row);
    }
  }
  return ranges;
}

void ListBox::SelectionChanged() {
  // The revision moves before onChange runs, so the handler sees the new revision.
  ++selectionRevision_;
  if (onChange) onChange();
}

bool ListBox::ColumnEditable(int column) const {
  return column >= 0 && static_cast<size_t>(column) < editableColumns.size() &&
         editableColumns[static_cast<size_t>(column)];
}

// Records what finds the row again later: its tag, index and list revision, plus the identity
// column's text when the list has one.
ListBox::CellEdit ListBox::CaptureEdit(int64_t row, int column, std::string text) const {
  std::string identity = identityColumn_ >= 0 && Valid(row) ? std::string(Cell(row, identityColumn_)) : std::string();
  return {RowTagAt(row), row, column, revision_, std::move(text), std::move(identity)};
}

// With an identity column, rows match by that text; otherwise by the tag's pointer, not its
// contents.
bool ListBox::SameRecord(int64_t row, const CellEdit& edit) const {
  if (identityColumn_ >= 0) return Cell(row, identityColumn_) == edit.identity;
  return RowTagAt(row).get() == edit.record.get();
}

int64_t ListBox::RowOfEdit(const CellEdit& edit) const {
  const bool identified = identityColumn_ >= 0 && edit.row >= 0;
  // An edit with neither tag nor identity keeps its row index only while the list revision is
  // unchanged; otherwise it yields -1.
  if (!edit.record && !identified) return edit.revision == revision_ && Valid(edit.row) ? edit.row : -1;
  if (Valid(edit.row) && SameRecord(edit.row, edit)) return edit.row;
  // One search per edit, only when the row moved: rows carry no index of their records.
  for (int64_t r = 0; r < RowCount(); ++r) {
    if (SameRecord(r, edit)) return r;
  }
  return -1;
}

// Gives the same rows as RowOfEdit for each edit, but finds all moved records in one pass over the
// rows instead of one pass per edit.
std::vector<int64_t> ListBox::RowsOfEdits(std::span<const CellEdit> edits) const {
  std::vector<int64_t> rows(edits.size(), -1);
  // The edits whose record left its row, by what finds it again.
  std::unordered_map<std::string_view, std::vector<size_t>> byIdentity;
  std::unordered_map<const void*, std::vector<size_t>> byRecord;
  size_t moved = 0;
  for (size_t i = 0; i < edits.size(); ++i) {
    const CellEdit& edit = edits[i];
    const bool identified = identityColumn_ >= 0 && edit.row >= 0;
    if ((!edit.record && !identified) || (Valid(edit.row) && SameRecord(edit.row, edit))) {
      rows[i] = RowOfEdit(edit);
    } else if (identityColumn_ >= 0) {
      byIdentity[edit.identity].push_back(i);
      ++moved;
    } else {
      byRecord[edit.record.get()].push_back(i);
      ++moved;
    }
  }
  // The loop stops once every moved edit has its row.
  for (int64_t r = 0; r < RowCount() && moved > 0; ++r) {
    std::vector<size_t>* found = nullptr;
    if (identityColumn_ >= 0) {
      const auto it = byIdentity.find(Cell(r, identityColumn_));
      if (it != byIdentity.end()) found = &it->second;
    } else {
      const auto it = byRecord.find(RowTagAt(r).get());
      if (it != byRecord.end()) found = &it->second;
    }
    if (!found) continue;
    // The first row that shows it, as RowOfEdit finds.
    for (size_t i : *found) rows[i] = r;
    moved -= found->size();
    // The group is cleared so that a later row with the same identity or tag does not replace the
    // first.
    found->clear();
  }
  return rows;
}

// A null on either side records nothing.
void ListBox::NoteFolded(RowTag gone, RowTag survivor) {
  if (gone && survivor) folds_.emplace_back(std::move(gone), std::move(survivor));
}

// When the record is gone, follows the folds from it to the record that took its place, and
// onward, until one shows in a row. For example, folds (A,B) and (B,C) with only C shown lead an
// edit of A to C's row. There is at most one hop per fold, so a loop of folds ends.
int64_t ListBox::RowOfEditOrSurvivor(const CellEdit& edit) const {
  const int64_t row = RowOfEdit(edit);
  if (row >= 0 || !edit.record) return row;
  // A survivor may itself have been folded later in the same batch.
  const void* record = edit.record.get();
  for (size_t hops = 0; hops <= folds_.size(); ++hops) {
    const auto fold = std::find_if(folds_.begin(), folds_.end(), [&](const auto& f) { return f.first.get() == record; });
    if (fold == folds_.end()) return -1;
    record = fold->second.get();
    const auto at = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.tag.get() == record; });
    if (at != rows_.end()) return at - rows_.begin();
  }
  return -1;
}

// With an identity column, each selected row's identity text is kept. Otherwise its tag is kept,
// once per record, with the tag itself in held beside its pointer.
void ListBox::KeepSelectionOfRows() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (!rows_[i].selected) continue;
    if (identityColumn_ >= 0) {
      kept_.identities.emplace(Cell(static_cast<int64_t>(i), identityColumn_));
    } else if (rows_[i].tag && kept_.tags.insert(rows_[i].tag.get()).second) {
      kept_.held.push_back(rows_[i].tag);
    }
  }
}

void ListBox::SelectAgainIfKept(size_t row) {
  const auto r = static_cast<int64_t>(row);
  // Each kept identity or tag selects one row only, because it is erased as it is matched.
  const bool kept = identityColumn_ >= 0 ? kept_.identities.erase(std::string(Cell(r, identityColumn_))) > 0
                                         : kept_.tags.erase(rows_[row].tag.get()) > 0;
  if (!kept || rows_[row].selected) return;
  // A single-selection list that already has a selected row keeps it.
  if (!multipleSelection_ && ListIndex() >= 0) return;
  rows_[row].selected = 1;
  // Only the revision moves; no onChange is called for a selection restored while rows are added.
  ++selectionRevision_;
}

void ListBox::ForgetPlaceNotes() {
  ForgetFolds();
  ForgetKeptSelection();
}

void ListBox::ForgetKeptSelection() {
  if (kept_.Empty() && kept_.held.empty()) return;
  kept_ = KeptSelection();
}

// Refuses the edit if its column is not editable, its row cannot be found or acceptEdit rejects
// it. Otherwise it sets the cell and calls onCellAction with the row found now, which may differ
// from the captured one.
bool ListBox::ApplyEdit(const CellEdit& edit) {
  if (!ColumnEditable(edit.column)) return false;
  const int64_t row = RowOfEdit(edit);
  if (row < 0) return false;
  if (acceptEdit && !acceptEdit(row, edit.column, edit.text)) return false;
  SetCell(row, edit.column, edit.text);
  if (onCellAction) onCellAction(row, edit.column);
  return true;
}

void ListBox::SetSortedColumn(int column, bool ascending) {
  sortedColumn_ = column;
  sortAscending_ = ascending;
  // Only a list sorted by its heading has an arrow to take down; otherwise the column and
  // direction are just stored for the next Sort.
  if (!headingSorted_) return;
  headingSorted_ = false;
  Touch();  // views take the arrow down
}

void ListBox::SortByHeading(int column) {
  // The heading that is already the sort indicator flips its direction; any other column starts
  // ascending.
  SortByHeading(column, SortIndicatorColumn() == column ? !sortAscending_ : true);
}

void ListBox::SortByHeading(int column, bool ascending) {
  SetSortedColumn(column, ascending);
  Sort();
  // A negative column sorts nothing and leaves no heading marked.
  headingSorted_ = column >= 0;
  Touch();
}

// The rows' new order by their keys: each number sits next to its row number, so the
// sort reads memory in order; the tie texts are read only for equal numbers.
std::vector<uint32_t> ListBox::KeyedOrder(const ColumnKeys& keys) const {
  struct Item {
    double number;
    uint32_t row;
  };
  const bool ascending = sortAscending_;
  // Tie texts count only when both vectors hold one entry per row; otherwise the numbers alone
  // decide.
  if (keys.ties.size() == rows_.size() && keys.hasTie.size() == rows_.size()) {
    std::vector<Item> items(rows_.size());
    for (size_t i = 0; i < items.size(); ++i) items[i] = {keys.numbers[i], static_cast<uint32_t>(i)};
    // A row without a tie text equals rows that differ among themselves, so this order
    // need not be strict; only the same stable sort as the row-by-row one gives its order.
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
      int result = a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
      if (result == 0 && keys.hasTie[a.row] && keys.hasTie[b.row]) {
        const int c = CompareText(keys.ties[a.row], keys.ties[b.row]);
        result = c < 0 ? -1 : (c > 0 ? 1 : 0);
      }
      return ascending ? result < 0 : result > 0;
    });
    std::vector<uint32_t> order(items.size());
    for (size_t i = 0; i < items.size(); ++i) order[i] = items[i].row;
    return order;
  }
  // Numbers alone order strictly: equal ones by row number give the stable order
  // without a stable sort's buffer.
  std::vector<Item> items(rows_.size());
  for (size_t i = 0; i < items.size(); ++i) items[i] = {keys.numbers[i], static_cast<uint32_t>(i)};
  std::sort(items.begin(), items.end(), [ascending](const Item& a, const Item& b) {
    if (a.number != b.number) return ascending ? a.number < b.number : b.number < a.number;
    return a.row < b.row;
  });
  std::vector<uint32_t> order(items.size());
  for (size_t i = 0; i < items.size(); ++i) order[i] = items[i].row;
  return order;
}

namespace {

// Item i becomes the item that stood at order[i]: the permutation's cycles are followed in
// place, so no second copy of the items is made.
template <class Item>
void Permute(std::vector<Item>& items, const std::vector<uint32_t>& order) {
  // For example, order {2,0,1} on {x,y,z} holds x: slot 0 takes z, slot 2 takes y and slot 1 takes
  // x, giving {z,x,y}.
  std::vector<bool> placed(items.size(), false);
  for (size_t start = 0; start < items.size(); ++start) {
    if (placed[start]) continue;
    Item held = std::move(items[start]);
    size_t at = start;
    while (true) {
      placed[at] = true;
      const size_t from = order[at];
      if (from == start) break;
      items[at] = std::move(items[from]);
      at = from;
    }
    items[at] = std::move(held);
  }
}

}  // namespace

void ListBox::Reorder(const std::vector<uint32_t>& order) {
  Permute(rows_, order);
  // Any cell tags move with their rows, keeping one entry per row.
  if (!cellTags_.empty()) Permute(cellTags_, order);
}

void ListBox::Sort() {
  // With no sorted column or fewer than two rows, the order stays.
  if (sortedColumn_ < 0 || rows_.size() < 2) return;
  const int column = sortedColumn_;
  std::vector<uint32_t> order;
  ColumnKeys keys;
  // Key numbers are used only when sortKeys fills one per row. Otherwise each pair goes to
  // compareRows, falling back to the cells' text when it declines or is unset.
  if (sortKeys && sortKeys(*this, column, keys) && keys.numbers.size() == rows_.size()) {
    order = KeyedOrder(keys);
  } else {
    order.resize(rows_.size());
    std::iota(order.begin(), order.end(), 0u);
    auto compare = [&](uint32_t a, uint32_t b) {
      int result = 0;
      if (!compareRows || !compareRows(*this, a, b, column, result))
        result = CompareText(Cell(a, column), Cell(b, column));
      return sortAscending_ ? result < 0 : result > 0;
    };
    std::stable_sort(order.begin(), order.end(), compare);
  }
  Reorder(order);
  Reordered();
}

// ---- PopupMenu ----

PopupMenu::PopupMenu(std::string name, std::vector<std::string> rows)
    : name_(std::move(name)), rows_(std::move(rows)), tags_(rows_.size()) {
  // A menu made with rows starts with the first one selected.
  if (!rows_.empty()) listIndex_ = 0;
}

const std::string& PopupMenu::RowText(int64_t row) const {
  return row >= 0 && row < RowCount() ? rows_[static_cast<size_t>(row)] : kEmpty;
}

void PopupMenu::AddRow(std::string text, RowTag tag) {
  rows_.push_back(std::move(text));
  tags_.push_back(std::move(tag));
  ++revision_;
}

const RowTag& PopupMenu::RowTagAt(int64_t row) const {
  return row >= 0 && row < RowCount() ? tags_[static_cast<size_t>(row)] : kNoTag;
}

void PopupMenu::DeleteAllRows() {
  rows_.clear();
  tags_.clear();
  ++revision_;
  // The selection drops to -1, which calls onChange if a row had been selected.
  SetListIndex(-1);
}

void PopupMenu::SetListIndex(int64_t row) {
  // Any index outside the rows means none is selected. Setting the current index again changes
  // nothing and calls no handler.
  if (row < 0 || row >= RowCount()) row = -1;
  if (row == listIndex_) return;
  listIndex_ = row;
  ++revision_;
  if (onChange) onChange();
}

const std::string& PopupMenu::Text() const { return RowText(listIndex_); }

// Selects the first row whose text matches by SameText. When none matches, it returns false and
// the selection stays.
bool PopupMenu::SelectRowWithValue(const std::string& text) {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (SameText(rows_[i], text)) {
      SetListIndex(static_cast<int64_t>(i));
      return true;
    }
  }
  return false;
}

// ---- CheckBox ----

void CheckBox::SetValue(bool value) {
  // Setting the same value calls no handler.
  if (value == value_) return;
  value_ = value;
  if (onAction) onAction();
}

// ---- RangeControl ----

RangeControl::RangeControl(std::string name, int64_t minimum, int64_t maximum, int64_t value, int64_t lineStep,
                           int64_t pageStep)
    : name_(std::move(name)),
      minimum_(minimum),
      maximum_(std::max(minimum, maximum)),
      value_(std::clamp(value, minimum_, maximum_)),
      lineStep_(lineStep),
      pageStep_(pageStep) {}

void RangeControl::SetValue(int64_t value) {
  // Unless the control keeps values outside its range, the value is clamped; with a minimum of 0
  // and a maximum of 100, 150 becomes 100.
  if (!keepsOutside_) value = std::clamp(value, minimum_, maximum_);
  if (value == value_) return;
  value_ = value;
  ++revision_;
  if (onValueChanged) onValueChanged();
}

void RangeControl::SetMinimum(int64_t minimum) {
  minimum_ = minimum;
  // A minimum above the maximum pulls the maximum up with it; SetValue then brings the value into
  // the new range.
  if (maximum_ < minimum_) maximum_ = minimum_;
  ++revision_;
  SetValue(value_);
}

void RangeControl::SetMaximum(int64_t maximum) {
  // The maximum can fall below the minimum only on a control that keeps values outside its range.
  maximum_ = keepsOutside_ ? maximum : std::max(maximum, minimum_);
  ++revision_;
  SetValue(value_);
}

}  // namespace skein
