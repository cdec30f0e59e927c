#include "gui/platform/ShownRows.h"

#include <QMouseEvent>
#include <algorithm>

#include "gui/platform/ShownClock.h"

namespace skein {

bool ShownRows::Row::operator==(const Row& other) const {
  const bool sameRecord = !record.owner_before(other.record) && !other.record.owner_before(record);
  return top == other.top && bottom == other.bottom && sameRecord && tagged == other.tagged &&
         identity == other.identity && (tagged || !identity.empty() || revision == other.revision);
}

ShownRows::ShownRows(QTableView& view, ListBox& list) : view_(view), list_(list) { ShownClock::OfApplication(); }

ShownRows::Layout ShownRows::RowsNow() const {
  Layout rows;
  const int first = view_.rowAt(0);
  if (first < 0) return rows;
  const int height = view_.viewport()->height();
  const int count = view_.model()->rowCount();
  for (int row = first; row < count; ++row) {
    const int top = view_.rowViewportPosition(row);
    if (top >= height) break;
    ListBox::CellEdit record = list_.CaptureEdit(row, 0, {});
    rows.push_back({top, top + view_.rowHeight(row), record.record, record.record != nullptr,
                    std::move(record.identity), row, record.revision});
  }
  return rows;
}

void ShownRows::Painted() {
  Layout rows = RowsNow();
  // Only the first rows painted after such a store came unasked: the user's own scroll
  // or command comes after.
  const bool unasked = unaskedRevision_ == list_.Revision();
  unaskedRevision_.reset();
  if (layouts_.IsNewest(rows)) return;
  layouts_.Add(ShownClock::OfApplication().Painted(), unasked, std::move(rows));
}

const ShownRows::Layout* ShownRows::LayoutAt(const QInputEvent& event) const {
  const ShownClock& clock = ShownClock::OfApplication();
  return layouts_.At(clock.Times(), clock.MadeAt(event));
}

int64_t ShownRows::RowNow(const Row& shown) const {
  ListBox::CellEdit edit;
  edit.record = shown.record.lock();
  // A row found by its identity may be tagged anew; else its record itself has gone.
  if (shown.identity.empty() && shown.tagged && !edit.record) return -1;
  edit.row = shown.row;
  edit.revision = shown.revision;
  edit.identity = shown.identity;
  const int64_t row = list_.RowOfEdit(edit);
  return row < view_.model()->rowCount() ? row : -1;
}

ShownRows::Aim ShownRows::AimIn(const Layout* layout, const QPoint& inViewport) const {
  const int under = view_.rowAt(inViewport.y());
  if (!layout) return {};
  const auto shown = std::find_if(layout->begin(), layout->end(), [&](const Row& r) {
    return inViewport.y() >= r.top && inViewport.y() < r.bottom;
  });
  if (shown == layout->end()) return under < 0 ? Aim{} : Aim{Aim::Kind::kNoRow, -1};
  const int64_t row = RowNow(*shown);
  if (row < 0) return {Aim::Kind::kGone, -1};
  if (row == under) return {};
  return {Aim::Kind::kRow, static_cast<int>(row)};
}

ShownRows::Aim ShownRows::Press(const QMouseEvent& event) {
  const Layout* layout = LayoutAt(event);
  gesture_ = layout ? *layout : RowsNow();
  const Aim aim = AimIn(&*gesture_, event.position().toPoint());
  gestureDropped_ = aim.kind == Aim::Kind::kGone || aim.kind == Aim::Kind::kNoRow;
  return aim;
}

// A gesture whose press was dropped drops the rest of it: the toolkit never saw it begin.
ShownRows::Aim ShownRows::InGesture(const QPoint& inViewport) const {
  if (gesture_ && gestureDropped_) return {Aim::Kind::kGone, -1};
  return AimIn(gesture_ ? &*gesture_ : nullptr, inViewport);
}

ShownRows::Aim ShownRows::At(const QInputEvent& event, const QPoint& inViewport) const {
  return AimIn(LayoutAt(event), inViewport);
}

// As the list finds a record again: by its identity where the list gives rows one, else by
// its tag, else by its place while the list is unchanged.
bool ShownRows::Shows(const Row& shown, const ListBox::CellEdit& record) {
  if (!shown.identity.empty() || !record.identity.empty()) return shown.identity == record.identity;
  if (shown.tagged || record.record) return record.record && shown.record.lock() == record.record;
  return shown.row == record.row && shown.revision == record.revision;
}

std::optional<int> ShownRows::Stepped(const QInputEvent& event, const ListBox::CellEdit& from, int step) const {
  const Layout* layout = LayoutAt(event);
  if (!layout) return std::nullopt;
  const auto at = std::find_if(layout->begin(), layout->end(), [&](const Row& r) { return Shows(r, from); });
  if (at == layout->end()) return std::nullopt;
  const auto index = (at - layout->begin()) + step;
  if (index < 0 || index >= static_cast<std::ptrdiff_t>(layout->size())) return std::nullopt;
  const int64_t row = RowNow((*layout)[static_cast<size_t>(index)]);
  if (row < 0) return -1;
  if (row == list_.RowOfEdit(from) + step) return std::nullopt;
  return static_cast<int>(row);
}

}  // namespace skein
