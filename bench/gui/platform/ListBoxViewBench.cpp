// The Qt view of a list box at a million rows: what a command's closing sync costs
// after the list changed, after its selection changed, after a sort moved the record
// of the current cell, which the sync finds again (by its tag, or by its callsign), and
// after a refill that keeps a selection of every row; and a press or a Shift+click made
// before a sort was painted, which finds the records that it was made on.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/Controls.h"
#include "gui/platform/ListBoxView.h"

using namespace skein;

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "listbox_view_bench";
  static char* argv[] = {name, nullptr};
  static bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
  (void)offscreen;
  static QApplication app(argc, argv);
  return app;
}

struct MillionRows {
  MillionRows() {
    App();
    list.Reserve(1000000);
    for (int i = 0; i < 1000000; ++i) {
      list.AddRow({"14100.5 USB", "2024-05-06 07:08:09", "K1ABC", "W2XYZ", "Network 12"});
    }
    view = std::make_unique<ListBoxView>(list);
    view->resize(668, 405);
    view->show();
    view->Sync();
    QApplication::processEvents();
  }
  ListBox list{"ListboxInput", 5, "2*,4*,3*,3*,2*", true};
  std::unique_ptr<ListBoxView> view;
};

MillionRows& Rows() {
  static MillionRows rows;
  return rows;
}

// One cell edited, then the sync and a repaint of the visible rows.
void BM_SyncAfterACellChange(benchmark::State& state) {
  auto& r = Rows();
  int64_t row = 0;
  for (auto _ : state) {
    r.list.SetCell(row, 2, "K1ABC");
    r.view->Sync();
    r.view->viewport()->repaint();
    row = (row + 7919) % 1000000;
  }
}
BENCHMARK(BM_SyncAfterACellChange)->Unit(benchmark::kMillisecond);

// Every row selected in the list, then shown by the view; then cleared again.
void BM_SyncAfterSelectingEveryRow(benchmark::State& state) {
  auto& r = Rows();
  for (auto _ : state) {
    r.list.SetSelectedRanges({{0, 999999}});
    r.view->Sync();
    r.list.SetSelectedRanges({});
    r.view->Sync();
  }
}
BENCHMARK(BM_SyncAfterSelectingEveryRow)->Unit(benchmark::kMillisecond);

// The current cell on the middle row's `column`; each iteration the list is sorted by its
// first column (untimed, the other way each time) and the view synced (timed).
void SortAndSyncEach(benchmark::State& state, ListBox& list, int column) {
  ListBoxView view(list);
  view.resize(400, 300);
  view.show();
  view.Sync();
  view.setCurrentIndex(view.model()->index(500000, column));
  for (auto _ : state) {
    state.PauseTiming();
    list.SortByHeading(0);
    state.ResumeTiming();
    view.Sync();
  }
  if (!view.currentIndex().isValid()) state.SkipWithError("the current cell was lost");
}

// A million rows each with a record; the current cell's record goes from the middle row to
// elsewhere and back, sorted each way between syncs (the sorts are not timed, and so are
// few).
void BM_SyncFindsTheCurrentRecordAfterASort(benchmark::State& state) {
  App();
  ListBox list{"ListboxSorted", 2, "1*,1*", true};
  list.Reserve(1000000);
  for (int64_t i = 0; i < 1000000; ++i) {
    const std::string key = std::to_string(1000000 + (i * 7919) % 1000000);
    list.AddRow({key, "K1ABC"}, std::make_shared<int64_t>(i));
  }
  SortAndSyncEach(state, list, 1);
}
BENCHMARK(BM_SyncFindsTheCurrentRecordAfterASort)->Unit(benchmark::kMillisecond)->Iterations(20);

// A million callsigns in a few hundred networks, each row tagged with its network: the
// current cell's callsign is found again by its text after each sort.
void BM_SyncFindsTheCurrentCallsignAfterASort(benchmark::State& state) {
  App();
  ListBox list{"ListboxCallsignsNetworks", 2};
  list.IdentifyRowsBy(0);
  list.Reserve(1000000);
  std::vector<RowTag> networks;
  for (int n = 0; n < 500; ++n) networks.push_back(std::make_shared<std::string>("Network " + std::to_string(n)));
  for (int64_t i = 0; i < 1000000; ++i) {
    list.AddRow({"K" + std::to_string(1000000 + (i * 7919) % 1000000)}, networks[static_cast<size_t>(i % 500)]);
  }
  SortAndSyncEach(state, list, 0);
}
BENCHMARK(BM_SyncFindsTheCurrentCallsignAfterASort)->Unit(benchmark::kMillisecond)->Iterations(20);

// Every one of a million rows selected, the list refilled with the same records (as an
// analysis run refills it) and the view synced; with argument 1 the selection is kept on
// them, with 0 it goes, as the cost to compare with.
void BM_RefillKeepsASelectionOfEveryRow(benchmark::State& state) {
  App();
  ListBox list{"ListboxInput", 2, "1*,1*", true};
  list.keepsSelectionThroughRefill = state.range(0) != 0;
  std::vector<RowTag> records;
  for (int64_t i = 0; i < 1000000; ++i) records.push_back(std::make_shared<int64_t>(i));
  auto fill = [&] {
    list.DeleteAllRows();
    list.Reserve(1000000);
    for (const RowTag& record : records) list.AddRow({"K1ABC", "W2XYZ"}, record);
  };
  fill();
  ListBoxView view(list);
  view.resize(400, 300);
  view.show();
  view.Sync();
  for (auto _ : state) {
    state.PauseTiming();
    list.SetSelectedRanges({{0, 999999}});
    view.Sync();
    state.ResumeTiming();
    fill();
    view.Sync();
  }
  if (list.keepsSelectionThroughRefill && list.SelectedCount() != 1000000) state.SkipWithError("the selection was lost");
}
BENCHMARK(BM_RefillKeepsASelectionOfEveryRow)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(0)->Arg(1);

// A million rows each with a record, painted; then sorted the other way (untimed) and the
// press made on the top row before the new rows were painted: the press finds the record
// that the painted top row showed, now at the bottom, and selects it there.
// A million rows, each tagged with a record of its own and sorted by its first column, shown
// and painted: on screen from then on.
struct MillionRecords {
  MillionRecords() {
    list.Reserve(1000000);
    for (int64_t i = 0; i < 1000000; ++i) list.AddRow({std::to_string(1000000 + i), "K1ABC"}, std::make_shared<int64_t>(i));
    view.resize(400, 300);
    view.show();
    view.Sync();
    QApplication::processEvents();
  }
  QApplication& app = App();  // before the view
  ListBox list{"ListboxSorted", 2, "1*,1*", true};
  ListBoxView view{list};
};

void BM_APressMadeBeforeASortWasPaintedFindsItsRecord(benchmark::State& state) {
  MillionRecords records;
  ListBox& list = records.list;
  ListBoxView& view = records.view;
  for (auto _ : state) {
    state.PauseTiming();
    view.scrollToTop();
    view.viewport()->repaint();
    const RowTag shown = list.RowTagAt(view.rowAt(5));
    list.SortByHeading(0);
    view.Sync();
    const QPoint at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    state.ResumeTiming();
    QApplication::sendEvent(view.viewport(), &press);
    state.PauseTiming();
    if (list.RowTagAt(list.ListIndex()) != shown) {
      state.SkipWithError("the press missed the record shown");
      break;
    }
    QMouseEvent release(QEvent::MouseButtonRelease, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &release);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_APressMadeBeforeASortWasPaintedFindsItsRecord)->Unit(benchmark::kMillisecond)->Iterations(20);

// A click on the first row shown, then a Shift+click on the sixth: made before a sort of a
// million rows was painted (Arg 1), the range holds the six records shown, wherever the sort
// took them; made on the rows as they stand (Arg 0, no sort), the toolkit's own range.
void BM_AShiftClickSelectsTheRecordsShownBetweenItsEnds(benchmark::State& state) {
  MillionRecords records;
  ListBox& list = records.list;
  ListBoxView& view = records.view;
  const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
    const QPoint at = view.visualRect(view.model()->index(row, 0)).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
      QApplication::sendEvent(view.viewport(), &event);
    }
  };
  const bool sorted = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    view.scrollToTop();
    view.viewport()->repaint();
    click(0, Qt::NoModifier);
    view.viewport()->repaint();
    if (sorted) {
      list.SortByHeading(0);
      view.Sync();
    }
    state.ResumeTiming();
    click(5, Qt::ShiftModifier);
    state.PauseTiming();
    if (list.SelectedCount() != 6) {
      state.SkipWithError("the range is not the six records shown");
      break;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AShiftClickSelectsTheRecordsShownBetweenItsEnds)->Unit(benchmark::kMillisecond)->Iterations(20)->Arg(0)->Arg(1);

// Tab on the fourth row shown, then Down, made before a sort of a million rows was painted:
// each moves among the rows shown, from the record current there, wherever the sort took it.
void BM_KeysMadeBeforeASortWasPaintedMoveAmongTheRowsShown(benchmark::State& state) {
  MillionRecords records;
  ListBox& list = records.list;
  ListBoxView& view = records.view;
  view.setFocus();
  for (auto _ : state) {
    state.PauseTiming();
    view.scrollToTop();
    view.setCurrentIndex(view.model()->index(3, 0));
    view.viewport()->repaint();
    const RowTag below = list.RowTagAt(4);
    list.SortByHeading(0);
    view.Sync();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    state.ResumeTiming();
    QApplication::sendEvent(&view, &tab);
    QApplication::sendEvent(&view, &down);
    state.PauseTiming();
    if (list.RowTagAt(view.currentIndex().row()) != below || view.currentIndex().column() != 1) {
      state.SkipWithError("the keys did not move among the rows shown");
      break;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeysMadeBeforeASortWasPaintedMoveAmongTheRowsShown)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
