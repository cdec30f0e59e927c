#pragma once
// The headings that a table view's header had on screen, and which heading a click on it
// was aimed at. A rebuild that the window shows after the click may change the table's
// columns (another network's frequencies) or drop its sort; the click sorts by the column
// under that heading, the way its arrow then asked for, or does nothing where the heading
// has gone.

#include <QHeaderView>
#include <QString>
#include <optional>
#include <vector>

#include "core/platform/ShownLayouts.h"

class QMouseEvent;

namespace skein {

class ShownHeadings {
 public:
  explicit ShownHeadings(QHeaderView& header);

  // Before each paint of the header: notes the headings in view when they are not those it
  // showed.
  void Painted();
  // A press on the header: notes the heading it was aimed at, as shown when it was made.
  void Pressed(const QMouseEvent& event);

  // What a click on the heading now at `column` asks for: the column to sort by (-1: none,
  // the heading has gone) and whether ascending.
  struct Sort {
    int column = -1;
    bool ascending = true;
  };
  Sort Clicked(int column, int sortColumn, bool ascending);

 private:
  struct Section {
    int column = -1;
    int left = 0;
    int right = 0;
    QString heading;
    bool operator==(const Section&) const = default;
  };
  struct Layout {
    std::vector<Section> sections;
    int sortColumn = -1;
    bool ascending = true;
    bool operator==(const Layout&) const = default;
  };
  struct Aim {
    QString heading;
    int column = -1;
    bool showedSort = false;
    bool ascending = true;
  };
  Layout HeadingsNow() const;
  QString HeadingOf(int column) const;

  QHeaderView& header_;
  ShownLayouts<Layout> layouts_;
  std::optional<Aim> aim_;
};

}  // namespace skein
