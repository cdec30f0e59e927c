/*
 * Notes, before each paint, the headings in view together with the round ShownClock gives that
 * paint. A press looks up the layout that was on screen when it was made and keeps the heading
 * under the pointer. The following click takes that aim once and finds the heading's column again.
 * Pressed must come before Clicked, or the click is read as it stands.
 */
#include "gui/platform/ShownHeadings.h"

#include <QMouseEvent>
#include <algorithm>
#include <utility>

#include "gui/platform/ShownClock.h"

namespace skein {

// Makes the application's clock now, so its filter counts inputs before the first press.
ShownHeadings::ShownHeadings(QHeaderView& header) : header_(header) { ShownClock::OfApplication(); }

QString ShownHeadings::HeadingOf(int column) const {
  return header_.model() ? header_.model()->headerData(column, header_.orientation()).toString() : QString();
}

ShownHeadings::Layout ShownHeadings::HeadingsNow() const {
  Layout layout;
  // Only those in view: a network's matrix may have a column for each of thousands of
  // frequencies.
  const int first = std::max(header_.logicalIndexAt(0), 0);
  const int width = header_.viewport()->width();
  for (int column = first; column < header_.count(); ++column) {
    const int left = header_.sectionViewportPosition(column);
    if (left >= width) break;
    layout.sections.push_back({column, left, left + header_.sectionSize(column), HeadingOf(column)});
  }
  if (header_.isSortIndicatorShown()) {
    layout.sortColumn = header_.sortIndicatorSection();
    layout.ascending = header_.sortIndicatorOrder() == Qt::AscendingOrder;
  }
  return layout;
}

void ShownHeadings::Painted() {
  Layout now = HeadingsNow();
  // A layout equal to the newest noted takes no new round.
  if (layouts_.IsNewest(now)) return;
  layouts_.Add(ShownClock::OfApplication().Painted(), false, std::move(now));
}

void ShownHeadings::Pressed(const QMouseEvent& event) {
  aim_.reset();
  const ShownClock& clock = ShownClock::OfApplication();
  const Layout* shown = layouts_.At(clock.Times(), clock.MadeAt(event));
  // No layout found: the aim stays reset, so Clicked reads the click as it stands.
  if (!shown) return;
  const int x = event.position().toPoint().x();
  const auto at = std::find_if(shown->sections.begin(), shown->sections.end(),
                               [x](const Section& s) { return x >= s.left && x < s.right; });
  if (at == shown->sections.end()) return;
  aim_ = Aim{at->heading, at->column, shown->sortColumn == at->column, shown->ascending};
}

ShownHeadings::Sort ShownHeadings::Clicked(int column, int sortColumn, bool ascending) {
  const std::optional<Aim> aim = std::exchange(aim_, std::nullopt);
  // Sorted on this column ascending: descending; any other column: ascending.
  if (!aim) return {column, sortColumn == column ? !ascending : true};
  // The same column where it still has that heading (headings may repeat), else the first
  // that has it.
  int meant = aim->column < header_.count() && HeadingOf(aim->column) == aim->heading ? aim->column : -1;
  for (int c = 0; meant < 0 && c < header_.count(); ++c) {
    if (HeadingOf(c) == aim->heading) meant = c;
  }
  return {meant, aim->showedSort ? !aim->ascending : true};
}

}  // namespace skein
