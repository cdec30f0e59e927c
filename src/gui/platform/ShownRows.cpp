#include "gui/platform/ShownRows.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "gui/platform/ShownClock.h"

namespace skein {

namespace {
// As the list finds a record again: by its identity where the list gives rows one, else by
// its tag, else by its place while the list is unchanged.
bool SameRecord(const ShownRows::Row& a, const ShownRows::Row& b) {
  if (!a.identity.empty() || !b.identity.empty()) return a.identity == b.identity;
  if (a.tagged || b.tagged) {
    const auto record = a.record.lock();
    return record && record == b.record.lock();
  }
  return a.row == b.row && a.revision == b.revision;
}

// Whether the list's lookup of `a` and of `b` read the same: the record, its identity, and the
// row and revision it was read at. Where they stood on screen is no part of it.
bool SameLookup(const ShownRows::Row& a, const ShownRows::Row& b) {
  const bool sameRecord = !a.record.owner_before(b.record) && !b.record.owner_before(a.record);
  return sameRecord && a.tagged == b.tagged && a.identity == b.identity && a.row == b.row &&
         a.revision == b.revision;
}
}  // namespace

bool ShownRows::Row::operator==(const Row& other) const {
  const bool sameRecord = !record.owner_before(other.record) && !other.record.owner_before(record);
  return top == other.top && bottom == other.bottom && sameRecord && tagged == other.tagged &&
         identity == other.identity && (tagged || !identity.empty() || revision == other.revision);
}

ShownRows::ShownRows(QTableView& view, ListBox& list) : view_(view), list_(list) { ShownClock::OfApplication(); }

ShownRows::Row ShownRows::RowAt(int64_t row) const {
  ListBox::CellEdit record = list_.CaptureEdit(row, 0, {});
  const int top = view_.rowViewportPosition(static_cast<int>(row));
  return {top, top + view_.rowHeight(static_cast<int>(row)), record.record, record.record != nullptr,
          std::move(record.identity), row, record.revision};
}

std::vector<ShownRows::Row> ShownRows::RowsNow() const {
  std::vector<Row> rows;
  const int first = view_.rowAt(0);
  if (first < 0) return rows;
  const int height = view_.viewport()->height();
  const int count = view_.model()->rowCount();
  for (int row = first; row < count && view_.rowViewportPosition(row) < height; ++row) rows.push_back(RowAt(row));
  return rows;
}

void ShownRows::Painted() {
  Layout layout{RowsNow(), list_.Revision(), list_.OrderRevision(), list_.SelectionRevision(), SelectedNow(),
                Scroll(), Page(), std::nullopt, 0};
  const QModelIndex current = view_.currentIndex();
  if (current.isValid() && current.row() < list_.RowCount()) layout.current = Place{RowAt(current.row()), current.column()};
  // Only the first rows painted after such a store came unasked: the user's own scroll
  // or command comes after.
  const bool unasked = unaskedRevision_ == list_.Revision();
  unaskedRevision_.reset();
  if (!std::exchange(renote_, false) && layouts_.IsNewest(layout)) return;
  layout.order = ++order_;
  layouts_.Add(ShownClock::OfApplication().Painted(), unasked, std::move(layout));
}

int ShownRows::Scroll() const { return view_.verticalScrollBar()->value(); }

int ShownRows::Page() const { return view_.viewport()->height(); }

bool ShownRows::Unchanged(const Layout& layout, Reads reads) const {
  if ((reads & kRows) && layout.revision != list_.Revision()) return false;
  if ((reads & kScroll) && layout.scroll != Scroll()) return false;
  if ((reads & kPage) && layout.page != Page()) return false;
  if ((reads & kCurrent) && !CurrentStands(layout)) return false;
  return !(reads & kSelection) || SelectionStands(layout);
}

// A selection of more records than this is found again only while it stands unchanged.
constexpr int64_t kSelectedKept = 4096;

std::shared_ptr<const std::vector<ShownRows::Row>> ShownRows::SelectedNow() {
  if (selectedAt_ == list_.SelectionRevision()) return selected_;
  selectedAt_ = list_.SelectionRevision();
  selected_.reset();
  std::vector<Row> rows;
  for (const auto& [first, last] : list_.SelectedRanges()) {
    if (static_cast<int64_t>(rows.size()) + (last - first + 1) > kSelectedKept) return selected_;
    for (int64_t row = first; row <= last; ++row) rows.push_back(RowAt(row));
  }
  selected_ = std::make_shared<const std::vector<Row>>(std::move(rows));
  return selected_;
}

bool ShownRows::StillSelected(uint64_t revision, const std::shared_ptr<const std::vector<Row>>& records) const {
  if (revision == list_.SelectionRevision()) return true;
  if (!records || list_.SelectedCount() != static_cast<int64_t>(records->size())) return false;
  std::vector<ListBox::CellEdit> edits;
  edits.reserve(records->size());
  for (const Row& record : *records) {
    std::optional<ListBox::CellEdit> edit = EditOf(record);
    if (!edit) return false;
    edits.push_back(std::move(*edit));
  }
  const std::vector<int64_t> rows = list_.RowsOfEdits(edits);
  return std::ranges::all_of(rows, [&](int64_t row) { return row >= 0 && list_.Selected(row); });
}

// The selection shown, or the one the user's own inputs made since.
bool ShownRows::SelectionStands(const Layout& layout) const {
  if (userSelection_ && userSelectionOrder_ > layout.order) return StillSelected(*userSelection_, nullptr);
  return StillSelected(layout.selection, layout.selected);
}

// Its records are noted only as painted: finding them takes a pass over the rows, too much
// for each move of a drag over a million.
void ShownRows::UserSelected() {
  userSelection_ = list_.SelectionRevision();
  userSelectionOrder_ = ++order_;
}

const ShownRows::Layout* ShownRows::LayoutAt(const QInputEvent& event) const {
  return LayoutAt(ShownClock::OfApplication().MadeAt(event));
}

const ShownRows::Layout* ShownRows::LayoutAt(const InputMade& made) const {
  return layouts_.At(ShownClock::OfApplication().Times(), made);
}

// None where the record has gone: a row found by its identity may be tagged anew, but one
// found by its tag whose record no longer is, is gone.
std::optional<ListBox::CellEdit> ShownRows::EditOf(const Row& shown) {
  ListBox::CellEdit edit;
  edit.record = shown.record.lock();
  if (shown.identity.empty() && shown.tagged && !edit.record) return std::nullopt;
  edit.row = shown.row;
  edit.revision = shown.revision;
  edit.identity = shown.identity;
  return edit;
}

// Found again once for each change of the rows: a key asks for the current record's row
// several times, and a rebuild may have moved it anywhere among a million.
int64_t ShownRows::RowNow(const Row& shown) const {
  const std::pair<uint64_t, int> at(list_.Revision(), view_.model()->rowCount());
  if (foundAt_ != at) {
    found_.clear();
    foundAt_ = at;
  }
  for (const auto& [record, row] : found_) {
    if (SameLookup(record, shown)) return row;
  }
  const std::optional<ListBox::CellEdit> edit = EditOf(shown);
  int64_t row = edit ? list_.RowOfEdit(*edit) : -1;
  if (row >= view_.model()->rowCount()) row = -1;
  if (found_.size() == kFoundKept) found_.erase(found_.begin());
  found_.emplace_back(shown, row);
  return row;
}

// A point reads the rows and where they stood.
ShownRows::Aim ShownRows::AimIn(const Layout* layout, const QPoint& inViewport) const {
  if (!layout || Unchanged(*layout, kRows | kScroll)) return {};
  Aim aim{Aim::Kind::kAsShown, -1, *layout};
  // Off the view nothing was shown: the toolkit scrolls on there.
  if (!view_.viewport()->rect().contains(inViewport)) return aim;
  const int under = view_.rowAt(inViewport.y());
  const auto shown = std::find_if(layout->rows.begin(), layout->rows.end(), [&](const Row& r) {
    return inViewport.y() >= r.top && inViewport.y() < r.bottom;
  });
  if (shown == layout->rows.end()) {
    if (under >= 0) aim.kind = Aim::Kind::kNoRow;
    return aim;
  }
  const int64_t row = RowNow(*shown);
  if (row < 0) {
    aim.kind = Aim::Kind::kGone;
  } else if (row != under) {
    aim.kind = Aim::Kind::kRow;
    aim.row = static_cast<int>(row);
  }
  return aim;
}

ShownRows::Aim ShownRows::Press(const QMouseEvent& event) {
  const Aim aim = AimIn(LayoutAt(event), event.position().toPoint());
  gesture_ = true;
  gestureDropped_ = aim.kind == Aim::Kind::kGone || aim.kind == Aim::Kind::kNoRow;
  return aim;
}

ShownRows::Aim ShownRows::InGesture(const QMouseEvent& event) const {
  if (gesture_ && gestureDropped_) return {Aim::Kind::kGone, -1, std::nullopt};
  return AimIn(LayoutAt(event), event.position().toPoint());
}

ShownRows::Aim ShownRows::At(const QInputEvent& event, const QPoint& inViewport) const {
  return AimIn(LayoutAt(event), inViewport);
}

void ShownRows::Note(Noted& noted, int row) const {
  noted.row.reset();
  noted.found.reset();
  if (row >= 0 && row < list_.RowCount()) noted.row = RowAt(row);
}

// Found again once for each change of the rows: a drag's every move asks.
int ShownRows::RowOf(const Noted& noted) const {
  if (!noted.row) return -1;
  if (!noted.found || noted.found->first != list_.Revision())
    noted.found = {list_.Revision(), static_cast<int>(RowNow(*noted.row))};
  return noted.found->second;
}

std::optional<ListBox::RowRanges> ShownRows::Range(const Aim& aim, int endRow, bool fromPress) const {
  if (!aim.shown) return std::nullopt;
  const Layout& layout = *aim.shown;
  const Noted& begin = fromPress ? pressed_ : anchor_;
  const int64_t start = RowOf(begin);
  if (start < 0 || endRow < 0 || endRow >= list_.RowCount()) return ListBox::RowRanges{};
  const auto from = Find(layout, *begin.row);
  const auto to = Find(layout, RowAt(endRow));
  if (from == layout.rows.end() || to == layout.rows.end()) {
    // A start off the rows shown: known only while every row keeps its number.
    if (layout.rowOrder != list_.OrderRevision()) return ListBox::RowRanges{};
    return ListBox::RowRanges{{std::min<int64_t>(start, endRow), std::max<int64_t>(start, endRow)}};
  }
  ListBox::RowRanges rows = {{start, start}, {endRow, endRow}};
  // Those between its ends found again in one pass over the rows: a screenful of a million.
  std::vector<ListBox::CellEdit> edits;
  for (auto it = std::min(from, to) + 1; it < std::max(from, to); ++it) {
    if (std::optional<ListBox::CellEdit> edit = EditOf(*it)) edits.push_back(std::move(*edit));
  }
  for (const int64_t row : list_.RowsOfEdits(edits)) {
    if (row >= 0 && row < view_.model()->rowCount()) rows.emplace_back(row, row);
  }
  return ListBox::Merged(std::move(rows));
}

std::vector<ShownRows::Row>::const_iterator ShownRows::Find(const Layout& layout, const Row& record) {
  return std::find_if(layout.rows.begin(), layout.rows.end(), [&](const Row& r) { return SameRecord(r, record); });
}

void ShownRows::Chose(int row, int column) {
  chosen_.reset();
  lost_ = false;
  if (row >= 0 && row < list_.RowCount()) chosen_ = Place{RowAt(row), column};
  chosenOrder_ = ++order_;
}

void ShownRows::Lose() {
  chosen_.reset();
  lost_ = true;
  chosenOrder_ = ++order_;
  // Keys made once the table is painted again act on the cell current there.
  renote_ = true;
  view_.viewport()->update();
}

const ShownRows::Place* ShownRows::CurrentOf(const Layout* layout) const {
  // The user's own move is on screen at once: it counts from when the window took it.
  if (chosen_ && (!layout || chosenOrder_ > layout->order)) return &*chosen_;
  return layout && layout->current ? &*layout->current : nullptr;
}

std::optional<std::pair<int, int>> ShownRows::CurrentWhenMade(const QInputEvent& event) const {
  const Layout* layout = LayoutAt(event);
  if (!layout) return std::nullopt;
  if (Lost(layout)) return std::pair<int, int>(-1, -1);
  const Place* place = CurrentOf(layout);
  if (!place) return std::nullopt;
  return std::pair<int, int>(static_cast<int>(RowNow(place->row)), place->column);
}

bool ShownRows::CurrentStands(const Layout& layout) const {
  if (Lost(&layout)) return false;
  const QModelIndex now = view_.currentIndex();
  const Place* place = CurrentOf(&layout);
  if (!place) return !now.isValid();
  return now.isValid() && RowNow(place->row) == now.row() && place->column == now.column();
}

bool ShownRows::StandsFor(const QInputEvent& event, Reads reads) const {
  return StandsFor(ShownClock::OfApplication().MadeAt(event), reads);
}

bool ShownRows::StandsFor(const InputMade& made, Reads reads) const {
  const Layout* layout = LayoutAt(made);
  return !layout || Unchanged(*layout, reads);
}

ShownRows::KeyMove ShownRows::MoveByKey(const QInputEvent& event, Reads reads) const {
  const Layout* layout = LayoutAt(event);
  if (!layout) return {};
  if (Lost(layout)) return {KeyMove::Kind::kNowhere, {}};
  if (Unchanged(*layout, reads)) return {};
  const Place* from = CurrentOf(layout);
  if (!from || RowNow(from->row) < 0) return {KeyMove::Kind::kNowhere, {}};
  const Aim aim{Aim::Kind::kAsShown, -1, *layout};
  if (layout->rowOrder == list_.OrderRevision()) return {KeyMove::Kind::kNumbered, aim};
  return {KeyMove::Kind::kAmongShown, aim};
}

int ShownRows::Neighbour(const QInputEvent& event, int steps) const {
  const Layout* layout = LayoutAt(event);
  const Place* from = CurrentOf(layout);
  if (!layout || !from) return -1;
  if (steps == 0) return static_cast<int>(RowNow(from->row));
  const auto at = Find(*layout, from->row);
  if (at == layout->rows.end()) return -1;
  const auto index = (at - layout->rows.begin()) + steps;
  if (index < 0 || index >= static_cast<std::ptrdiff_t>(layout->rows.size())) return -1;
  return static_cast<int>(RowNow(layout->rows[static_cast<size_t>(index)]));
}

}  // namespace skein
