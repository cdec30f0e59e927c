#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/Controls.h"

using namespace skein;

namespace {

// A list box driven beside a plain copy of what each row must read, compared after every
// step: the rows' texts share storage, so a fault shows as a neighbour's text changing.
class MirroredList {
 public:
  void Add(std::vector<std::string> cells) {
    std::vector<std::string_view> views(cells.begin(), cells.end());
    list.AddRow(std::span<const std::string_view>(views));
    rows_.push_back(std::move(cells));
    Check();
  }
  void Set(int64_t row, int column, const std::string& text) {
    list.SetCell(row, column, text);
    Expect(row, column, text);
  }
  // The new text is a view into the list itself.
  void SetFrom(int64_t row, int column, int64_t fromRow, int fromColumn) {
    const std::string text(list.Cell(fromRow, fromColumn));
    list.SetCell(row, column, list.Cell(fromRow, fromColumn));
    Expect(row, column, text);
  }
  void Remove(std::vector<int64_t> which) {
    list.RemoveRows(which);
    std::sort(which.begin(), which.end());
    for (auto it = which.rbegin(); it != which.rend(); ++it) {
      if (*it >= 0 && *it < static_cast<int64_t>(rows_.size()) && (it == which.rbegin() || *it != *(it - 1)))
        rows_.erase(rows_.begin() + *it);
    }
    Check();
  }
  void SortBy(int column, bool ascending) {
    list.SetSortedColumn(column, ascending);
    list.Sort();
    std::stable_sort(rows_.begin(), rows_.end(), [&](const auto& a, const auto& b) {
      const std::string_view x = Text(a, column), y = Text(b, column);
      return ascending ? x < y : y < x;
    });
    Check();
  }
  void Check() const {
    ASSERT_EQ(list.RowCount(), static_cast<int64_t>(rows_.size()));
    if (rows_.size() > 64 && ++checks_ % 97 != 0) return;  // big cases: every so often, and at the end
    for (size_t r = 0; r < rows_.size(); ++r) {
      for (int c = 0; c <= static_cast<int>(rows_[r].size()) + 1; ++c)
        ASSERT_EQ(list.Cell(static_cast<int64_t>(r), c), Text(rows_[r], c)) << "row " << r << " column " << c;
    }
  }
  void CheckAll() const {
    checks_ = 96;
    Check();
  }

  ListBox list{"L", 3};

 private:
  static std::string_view Text(const std::vector<std::string>& row, int column) {
    return static_cast<size_t>(column) < row.size() ? std::string_view(row[static_cast<size_t>(column)]) : "";
  }
  void Expect(int64_t row, int column, const std::string& text) {
    auto& cells = rows_[static_cast<size_t>(row)];
    if (static_cast<size_t>(column) >= cells.size()) cells.resize(static_cast<size_t>(column) + 1);
    cells[static_cast<size_t>(column)] = text;
    Check();
  }
  std::vector<std::vector<std::string>> rows_;
  mutable int checks_ = 0;
};

void AddNumbered(MirroredList& m, int rows) {
  for (int i = 0; i < rows; ++i) m.Add({"r" + std::to_string(i), std::to_string(i % 7), "tail" + std::to_string(i)});
}

}  // namespace

TEST(ListBox, CellsReadTheirLastTextThroughEditsRemovalsAndSorts) {
  const std::string nul("a\0b\0", 4);
  const std::string wide(300, 'w');       // ends no longer fit one byte
  const std::string wider(70000, 'W');    // nor two
  struct Case {
    const char* name;
    std::function<void(MirroredList&)> steps;
  } cases[] = {
      {"a cell grows among its neighbours",
       [](MirroredList& m) {
         AddNumbered(m, 3);
         m.Set(1, 1, "a much longer text than before");
         m.Set(1, 0, "R");
       }},
      {"a cell shrinks, empties and keeps its length",
       [](MirroredList& m) {
         AddNumbered(m, 3);
         m.Set(0, 2, "t");
         m.Set(0, 0, "");
         m.Set(2, 1, "9");  // same length: written in place
         m.Set(2, 2, "TAIL2");
       }},
      {"rows with fewer cells than columns, and none at all",
       [](MirroredList& m) {
         m.Add({"only"});
         m.Add({});
         m.Add({"", "", ""});
         m.Set(1, 2, "third");  // the empty row gains cells 0 and 1 as empty texts
         m.Set(0, 5, "far");    // past the column count
         m.SortBy(0, true);
       }},
      {"texts with NUL bytes and wide texts",
       [&](MirroredList& m) {
         m.Add({nul, "x", nul});
         m.Add({wide, nul});
         m.Add({"s", wider, "e"});
         m.Set(0, 1, wider);
         m.Set(2, 1, "");
         m.Set(1, 300, "cell 300");  // more cells than one byte counts
         m.SortBy(0, false);
       }},
      {"a cell set from a text of the same list",
       [](MirroredList& m) {
         AddNumbered(m, 4);
         m.SetFrom(0, 2, 0, 0);  // its own row
         m.SetFrom(1, 0, 1, 0);  // itself
         m.SetFrom(2, 5, 3, 2);  // another row, growing this one
         m.SetFrom(3, 1, 3, 2);
       }},
      {"many edits: the garbage is compacted away and every row still reads right",
       [](MirroredList& m) {
         AddNumbered(m, 500);
         for (int round = 0; round < 12; ++round) {
           for (int64_t r = 0; r < 500; ++r) {
             if ((r + round) % 5 == 0)
               m.SetFrom(r, 1, (r * 7 + round) % 500, round % 3);
             else
               m.Set(r, round % 3, std::string(static_cast<size_t>((r + round) % 23), static_cast<char>('a' + round)));
           }
         }
         m.CheckAll();
       }},
      {"removing and sorting after edits",
       [](MirroredList& m) {
         AddNumbered(m, 40);
         for (int64_t r = 0; r < 40; r += 3) m.Set(r, 1, "edited " + std::to_string(r));
         m.Remove({39, 0, 5, 5, 77, -1, 12});
         m.SortBy(1, true);
         for (int64_t r = 0; r < 10; ++r) m.Set(r, 0, "again" + std::to_string(r));
         m.SortBy(0, false);
         m.Remove({0, 1, 2});
         m.Add({"appended", "z"});
         m.SortBy(1, true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MirroredList mirror;
    c.steps(mirror);
    mirror.CheckAll();
    // A copy lives on its own: it reads the same after the original is emptied and refilled.
    const ListBox copy = mirror.list;
    mirror.list.DeleteAllRows();
    for (int i = 0; i < 100; ++i) mirror.list.AddRow({"refilled", std::string(40, 'q')});
    mirror.list = copy;
    mirror.CheckAll();
  }
}

TEST(ListBox, CellTagsFollowTheirRowsThroughSortsRemovalsEditsAndCopies) {
  ListBox list("L", 2);
  std::vector<std::shared_ptr<int>> tags;
  for (int i = 0; i < 6; ++i) {
    list.AddRow({std::to_string(5 - i), "x"});
    tags.push_back(std::make_shared<int>(5 - i));
    if (i % 2 == 0) list.SetCellTag(i, 1, tags.back());  // only some rows have cell tags
  }
  list.SetCell(0, 1, "a longer text");  // the row's texts move; its tags stay
  list.SetSortedColumn(0, true);
  list.Sort();
  list.RemoveRows({0});  // "0": an untagged row
  const ListBox copy = list;
  list.SetCellTag(0, 1, nullptr);
  for (const ListBox* l : {static_cast<const ListBox*>(&list), &copy}) {
    for (int64_t r = 0; r < l->RowCount(); ++r) {
      const int shown = std::stoi(std::string(l->Cell(r, 0)));
      const auto tag = std::static_pointer_cast<int>(l->CellTag(r, 1));
      if (l == &list && r == 0) {
        EXPECT_EQ(tag, nullptr);
      } else if (shown % 2 == 1) {
        ASSERT_NE(tag, nullptr) << shown;
        EXPECT_EQ(*tag, shown);
      } else {
        EXPECT_EQ(tag, nullptr) << shown;
      }
      EXPECT_EQ(l->CellTag(r, 0), nullptr);
      EXPECT_EQ(l->CellTag(r, 7), nullptr);
    }
  }
  EXPECT_EQ(copy.Cell(4, 1), "a longer text");
}

// Each row is named by its first cell; `tagged` holds the tags each name must carry.
TEST(ListBox, CellTagsStayWithTheirRowsThroughInsertsRemovalsAndBothKindsOfSort) {
  ListBox list("L", 3);
  std::map<std::string, std::map<int, RowTag>> tagged;
  auto tag = [&](int64_t row, int column) {
    const std::string name(list.Cell(row, 0));
    tagged[name][column] = std::make_shared<std::string>(name);
    list.SetCellTag(row, column, tagged[name][column]);
  };
  auto check = [&](const std::string& step) {
    SCOPED_TRACE(step);
    for (int64_t r = 0; r < list.RowCount(); ++r) {
      const std::string name(list.Cell(r, 0));
      for (int c = 0; c < 4; ++c) {
        const auto row = tagged.find(name);
        const auto want = row == tagged.end() || !row->second.count(c) ? RowTag{} : row->second.at(c);
        EXPECT_EQ(list.CellTag(r, c), want) << name << " column " << c;
      }
    }
  };
  for (int i = 0; i < 8; ++i) list.AddRow({"n" + std::to_string(i), std::to_string((i * 5) % 8)});
  check("untagged");
  tag(1, 2);
  tag(4, 0);
  tag(4, 1);
  list.AddRow({"added", "3"});
  list.InsertRow(0, {"first", "9"});
  list.InsertRow(5, std::vector<std::string>{"middle", "0"});
  tag(0, 2);
  tag(list.RowCount() - 1, 1);
  check("added and inserted");
  list.RemoveRow(2);          // n1, tagged
  list.RemoveRows({0, 7, 3});  // first (tagged), n6, n3
  check("removed");
  list.sortKeys = [](const ListBox& l, int column, ListBox::ColumnKeys& keys) {
    for (int64_t r = 0; r < l.RowCount(); ++r) keys.numbers.push_back(std::stod(std::string(l.Cell(r, column))));
    return true;
  };
  list.SetSortedColumn(1, false);
  list.Sort();
  EXPECT_EQ(list.Cell(0, 0), "n4");
  check("sorted by keys");
  list.sortKeys = nullptr;
  list.SetSortedColumn(0, true);
  list.Sort();
  EXPECT_EQ(list.Cell(0, 0), "added");
  check("sorted by text");
  tagged.clear();
  list.DeleteAllRows();
  for (int i = 0; i < 3; ++i) list.AddRow({"n" + std::to_string(i), "1"});
  check("refilled");
}

TEST(ListBox, SortsStablyByColumnWithACompareCallback) {
  ListBox list("L", 2);
  list.AddRow({"b", "10"});
  list.AddRow({"a", "9"});
  list.AddRow({"c", "10"});
  list.AddRow({"d", "2"});
  list.compareRows = [](const ListBox& l, int64_t r1, int64_t r2, int column, int& result) {
    if (column != 1) return false;
    const int a = std::stoi(std::string(l.Cell(r1, 1))), b = std::stoi(std::string(l.Cell(r2, 1)));
    result = a < b ? -1 : (a > b ? 1 : 0);
    return true;
  };
  list.SetSortedColumn(1, false);
  list.Sort();
  // Equal counts keep their order: "b" before "c".
  EXPECT_EQ(list.Cell(0, 0), "b");
  EXPECT_EQ(list.Cell(1, 0), "c");
  EXPECT_EQ(list.Cell(2, 0), "a");
  EXPECT_EQ(list.Cell(3, 0), "d");
  list.SetSortedColumn(0, true);
  list.Sort();
  EXPECT_EQ(list.Cell(0, 0), "a");
  list.AddRow({"0", "0"});
  EXPECT_EQ(list.Cell(list.RowCount() - 1, 0), "0");  // appends go at the end
}

// A wide list stores a row's first cells and reads the rest from its cell source, which
// names the row by its tag: the cells follow their rows through sorts and edits, and a
// refill drops the source.
TEST(ListBox, CellsBeyondTheStoredOnesComeFromTheCellSource) {
  ListBox list("Wide", 4);
  for (int key : {30, 10, 20}) list.AddRow({std::to_string(key)}, std::make_shared<int>(key));
  list.SetCellSource([texts = std::make_shared<std::vector<std::string>>(std::vector<std::string>{
                          "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"})](
                         const ListBox& l, int64_t row, int column) -> std::string_view {
    const int key = *l.RowTagAs<int>(row);
    if (key == 20 && column == 3) return {};  // a cell the source leaves empty
    return (*texts)[static_cast<size_t>(key / 10 * 3 + column - 1)];
  });
  auto rows = [&] {
    std::vector<std::vector<std::string>> shown;
    for (int64_t r = 0; r < list.RowCount(); ++r) {
      shown.emplace_back();
      for (int c = 0; c < list.ColumnCount(); ++c) shown.back().emplace_back(list.Cell(r, c));
    }
    return shown;
  };
  using Rows = std::vector<std::vector<std::string>>;
  EXPECT_EQ(rows(), (Rows{{"30", "10", "11", "12"}, {"10", "4", "5", "6"}, {"20", "7", "8", ""}}));

  list.compareRows = [](const ListBox& l, int64_t r1, int64_t r2, int column, int& result) {
    const int a = std::stoi("0" + std::string(l.Cell(r1, column)));
    const int b = std::stoi("0" + std::string(l.Cell(r2, column)));
    result = a < b ? -1 : (a > b ? 1 : 0);
    return true;
  };
  list.SortByHeading(3);
  EXPECT_EQ(rows(), (Rows{{"20", "7", "8", ""}, {"10", "4", "5", "6"}, {"30", "10", "11", "12"}}));

  // An edit beyond the stored cells keeps the source's texts of the cells before it.
  list.SetCell(1, 2, "a longer text");
  list.SetCell(2, 1, "x");
  EXPECT_EQ(rows(), (Rows{{"20", "7", "8", ""}, {"10", "4", "a longer text", "6"}, {"30", "x", "11", "12"}}));

  list.DeleteAllRows();
  list.AddRow({"plain"}, std::make_shared<int>(10));
  EXPECT_EQ(rows(), (Rows{{"plain", "", "", ""}}));
}

// A finished edit is applied after other commands may have run: it goes to the row of
// the record whose cell was edited, wherever that row now stands, or nowhere.
TEST(ListBox, AnEditGoesToItsRecordsRowOrNowhere) {
  ListBox list("Edits", 2);
  list.editableColumns = {false, true};
  std::vector<RowTag> records;
  for (const char* name : {"C", "A", "B"}) {
    records.push_back(std::make_shared<int>(0));
    list.AddRow({name, name}, records.back());
  }
  std::vector<int64_t> actions;
  list.onCellAction = [&](int64_t row, int column) {
    EXPECT_EQ(column, 1);
    actions.push_back(row);
  };
  auto names = [&] {
    std::vector<std::string> texts;
    for (int64_t r = 0; r < list.RowCount(); ++r) texts.emplace_back(list.Cell(r, 1));
    return texts;
  };

  const auto sorted = list.CaptureEdit(0, 1, "c2");  // C's row
  list.SetSortedColumn(0);
  list.Sort();  // A, B, C
  EXPECT_TRUE(list.ApplyEdit(sorted));
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "c2"}));
  EXPECT_EQ(list.RowTagAt(2), records[0]);
  EXPECT_EQ(actions, (std::vector<int64_t>{2}));

  const auto removed = list.CaptureEdit(1, 1, "b2");  // B's row, removed before the edit lands
  const auto unmoved = list.CaptureEdit(0, 1, "a2");
  list.RemoveRow(1);
  EXPECT_FALSE(list.ApplyEdit(removed));
  EXPECT_TRUE(list.ApplyEdit(unmoved));
  EXPECT_EQ(names(), (std::vector<std::string>{"a2", "c2"}));

  // The same records in a refilled list (as after an analysis run) still get the edit.
  const auto refilled = list.CaptureEdit(1, 1, "c3");
  list.DeleteAllRows();
  list.AddRow({"C", "C"}, records[0]);
  list.AddRow({"A", "A"}, records[1]);
  EXPECT_TRUE(list.ApplyEdit(refilled));
  EXPECT_EQ(names(), (std::vector<std::string>{"c3", "A"}));

  // A refusal leaves the cell and runs no cell action; nor does a column that takes no edit.
  actions.clear();
  list.acceptEdit = [](int64_t, int, const std::string& text) { return !text.empty(); };
  EXPECT_FALSE(list.ApplyEdit(list.CaptureEdit(1, 1, "")));
  EXPECT_FALSE(list.ApplyEdit(list.CaptureEdit(1, 0, "x")));
  EXPECT_EQ(names(), (std::vector<std::string>{"c3", "A"}));
  EXPECT_EQ(list.Cell(1, 0), "A");
  EXPECT_TRUE(actions.empty());
}

// Rows without a record have only their position: an edit of one counts only while
// nothing in the list has changed, since a sort or a delete may have put another row there.
TEST(ListBox, AnEditOfARowWithoutARecordIsDroppedOnceTheListChanged) {
  ListBox list("Untagged", 1);
  list.editableColumns = {true};
  for (const char* name : {"B", "A", "C"}) list.AddRow({name});
  const auto kept = list.CaptureEdit(0, 0, "b2");
  EXPECT_TRUE(list.ApplyEdit(kept));
  const auto afterSort = list.CaptureEdit(0, 0, "b3");
  const auto afterRemove = list.CaptureEdit(2, 0, "c2");
  list.SetSortedColumn(0);
  list.Sort();
  EXPECT_FALSE(list.ApplyEdit(afterSort));
  list.RemoveRow(0);
  EXPECT_FALSE(list.ApplyEdit(afterRemove));
  EXPECT_EQ(list.Cell(0, 0), "C");
  EXPECT_EQ(list.Cell(1, 0), "b2");
}

// Rows that share a tag, or get new ones in a refill, are found again by the text that
// identifies them: a callsign's row tagged with its network's name.
TEST(ListBox, RowsIdentifiedByAColumnAreFoundAgainByItsText) {
  ListBox list("Members", 2);
  list.IdentifyRowsBy(0);
  const RowTag network = std::make_shared<int>(1);
  for (const char* callsign : {"BOB1", "WFTC", "AB12"}) list.AddRow({callsign, "Network 1"}, network);
  const auto wftc = list.CaptureEdit(1, 1, {});
  list.SetSortedColumn(0);
  list.Sort();  // AB12, BOB1, WFTC
  EXPECT_EQ(list.RowOfEdit(wftc), 2);
  list.DeleteAllRows();
  for (const char* callsign : {"WFTC", "AB12"}) list.AddRow({callsign, "Network 1X"}, std::make_shared<int>(2));
  EXPECT_EQ(list.RowOfEdit(wftc), 0);
  list.RemoveRow(0);
  EXPECT_EQ(list.RowOfEdit(wftc), -1);
  EXPECT_EQ(list.RowOfEdit(list.CaptureEdit(-1, 0, {})), -1);
}

// Many records found again at once are found where one at a time finds each: on its own row,
// on the first row that shows it after a sort or a refill, or nowhere once it has gone.
TEST(ListBox, RowsOfManyEditsAreThoseOfEachEditAlone) {
  for (const bool identified : {false, true}) {
    SCOPED_TRACE(identified ? "rows identified by their callsign" : "rows tagged with their record");
    ListBox list("Records", 1);
    if (identified) list.IdentifyRowsBy(0);
    std::vector<RowTag> records;
    for (const char* callsign : {"D", "B", "A", "C", "E"}) {
      records.push_back(std::make_shared<std::string>(callsign));
      list.AddRow({callsign}, records.back());
    }
    std::vector<ListBox::CellEdit> edits;
    for (int64_t row = 0; row < list.RowCount(); ++row) edits.push_back(list.CaptureEdit(row, 0, {}));
    edits.push_back(edits[1]);  // the same record twice
    edits.push_back(list.CaptureEdit(-1, 0, {}));
    const auto eachAlone = [&] {
      std::vector<int64_t> rows;
      for (const auto& edit : edits) rows.push_back(list.RowOfEdit(edit));
      return rows;
    };
    EXPECT_EQ(list.RowsOfEdits(edits), eachAlone());
    list.SetSortedColumn(0);
    list.Sort();  // A B C D E
    EXPECT_EQ(list.RowsOfEdits(edits), eachAlone());
    EXPECT_EQ(list.RowsOfEdits(edits), (std::vector<int64_t>{3, 1, 0, 2, 4, 1, -1}));
    list.RemoveRow(1);  // B goes
    EXPECT_EQ(list.RowsOfEdits(edits), eachAlone());
    EXPECT_EQ(list.RowsOfEdits(edits)[1], -1);
  }
}

// A list that keeps its selection selects again, once each, the rows of a refill that show
// a record selected before it; a selection the code sets itself drops what was kept.
TEST(ListBox, ARefillKeepsTheSelectionOnItsRecords) {
  struct Case {
    const char* name;
    bool identified;
    bool multiple;
    bool keeps;
    std::vector<int64_t> selected;  // before the refill
    ListBox::RowRanges after;       // rows A, X, C, B, A (a second A)
  };
  const std::vector<Case> cases = {
      {"by tag", false, true, true, {0, 2}, {{0, 0}, {2, 2}}},
      {"by column", true, true, true, {1, 2}, {{2, 3}}},
      {"single selection", false, false, true, {2}, {{2, 2}}},
      {"a list that does not keep it", false, true, false, {0, 2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListBox list("L", 1, {}, c.multiple);
    list.keepsSelectionThroughRefill = c.keeps;
    if (c.identified) list.IdentifyRowsBy(0);
    std::map<std::string, RowTag> records;
    for (const char* name : {"A", "B", "C"}) {
      records[name] = std::make_shared<int>(0);
      list.AddRow({name}, records[name]);
    }
    for (const int64_t row : c.selected) list.SetSelected(row, true);
    int changes = 0;
    list.onChange = [&] { ++changes; };
    const uint64_t revision = list.SelectionRevision();
    list.DeleteAllRows();
    for (const char* name : {"A", "X", "C", "B", "A"}) {
      list.AddRow({name}, c.identified ? std::make_shared<int>(0) : records[name == std::string("X") ? "A" : name]);
    }
    EXPECT_EQ(list.SelectedRanges(), c.after);
    EXPECT_EQ(changes, 1);  // the emptying, as before
    EXPECT_GT(list.SelectionRevision(), revision);
  }

  // Selecting rows drops what a refill kept.
  ListBox list("L", 1, {}, true);
  list.keepsSelectionThroughRefill = true;
  RowTag a = std::make_shared<int>(0);
  list.AddRow({"A"}, a);
  list.SetSelected(0, true);
  list.DeleteAllRows();
  list.SetListIndex(-1);
  list.AddRow({"A"}, a);
  EXPECT_EQ(list.SelectedCount(), 0);

  // So does a view once it has shown the refill, and the records kept go with it.
  list.SetSelected(0, true);
  list.DeleteAllRows();
  const std::weak_ptr<void> kept = a;
  a.reset();
  EXPECT_FALSE(kept.expired());
  list.ForgetPlaceNotes();
  EXPECT_TRUE(kept.expired());
}

// A record folded into another leads to the survivor's row, also through a chain of folds;
// a new batch of folds forgets the old ones.
TEST(ListBox, AFoldedRecordLeadsToItsSurvivor) {
  ListBox list("Soundings", 1);
  std::vector<RowTag> records;
  for (const char* name : {"SNA", "SNB", "SNC", "SND"}) {
    records.push_back(std::make_shared<int>(0));
    list.AddRow({name}, records.back());
  }
  const auto snd = list.CaptureEdit(3, 0, {});
  const auto snc = list.CaptureEdit(2, 0, {});
  list.NoteFolded(records[3], records[2]);
  list.NoteFolded(records[2], records[1]);
  list.RemoveRows({2, 3});
  EXPECT_EQ(list.RowOfEdit(snd), -1);
  EXPECT_EQ(list.RowOfEditOrSurvivor(snd), 1);
  EXPECT_EQ(list.RowOfEditOrSurvivor(snc), 1);
  list.ForgetFolds();
  EXPECT_EQ(list.RowOfEditOrSurvivor(snd), -1);

  // Once a view has put its place back, the notes let go of the records they held.
  const std::weak_ptr<void> gone = records[0];
  list.NoteFolded(records[0], records[1]);
  list.RemoveRow(0);
  records[0].reset();
  EXPECT_FALSE(gone.expired());
  list.ForgetPlaceNotes();
  EXPECT_TRUE(gone.expired());
}

TEST(ListBox, AHeadingShowsTheUsersSortOnlyWhileItsOrderHolds) {
  const auto sorted = [] {
    auto list = std::make_unique<ListBox>("L", 2);
    for (const char* key : {"b", "c", "a"}) list->AddRow({key, "1"});
    list->SortByHeading(0);
    return list;
  };
  struct Case {
    const char* change;
    std::function<void(ListBox&)> apply;
    bool arrowStays;
  } cases[] = {
      {"a row removed", [](ListBox& l) { l.RemoveRow(1); }, true},
      {"another column written", [](ListBox& l) { l.SetCell(0, 1, "99"); }, true},
      {"a row selected", [](ListBox& l) { l.SetListIndex(2); }, true},
      {"sorted again by code", [](ListBox& l) { l.Sort(); }, true},
      {"a row added", [](ListBox& l) { l.AddRow({"0"}); }, false},
      {"a row inserted", [](ListBox& l) { l.InsertRow(0, {"z"}); }, false},
      {"the sorted column written", [](ListBox& l) { l.SetCell(0, 0, "x"); }, false},
      {"a column chosen by code", [](ListBox& l) { l.SetSortedColumn(0, true); }, false},
      {"all rows removed", [](ListBox& l) { l.DeleteAllRows(); }, false},
  };
  for (const auto& c : cases) {
    auto list = sorted();
    ASSERT_EQ(list->SortIndicatorColumn(), 0);
    const uint64_t revision = list->Revision();
    c.apply(*list);
    EXPECT_EQ(list->SortIndicatorColumn(), c.arrowStays ? 0 : -1) << c.change;
    // The view redraws its heading only when the list moved on.
    if (list->SortIndicatorColumn() < 0) {
      EXPECT_NE(list->Revision(), revision) << c.change;
    }
  }

  // A second click reverses the order its heading shows; a click after the arrow went
  // starts ascending again, as does a click on a list that code sorted.
  auto list = sorted();
  list->SortByHeading(0);
  EXPECT_FALSE(list->SortAscending());
  EXPECT_EQ(list->Cell(0, 0), "c");
  list->AddRow({"d"});
  list->SortByHeading(0);
  EXPECT_TRUE(list->SortAscending());
  EXPECT_EQ(list->Cell(0, 0), "a");
  list->SetSortedColumn(0, false);
  list->Sort();
  EXPECT_EQ(list->SortIndicatorColumn(), -1);
  list->SortByHeading(0);
  EXPECT_TRUE(list->SortAscending());
  EXPECT_EQ(list->SortIndicatorColumn(), 0);
  // A click read against the arrow that the heading showed when it was made goes its way.
  list->DeleteAllRows();
  for (const char* key : {"b", "c", "a"}) list->AddRow({key});
  list->SortByHeading(0, false);
  EXPECT_FALSE(list->SortAscending());
  EXPECT_EQ(list->SortIndicatorColumn(), 0);
  EXPECT_EQ(list->Cell(0, 0), "c");
}

TEST(ListBox, OutOfRangeCellsAreEmptyAndSelectionReportsChanges) {
  ListBox list("L", 2);
  int changes = 0;
  list.onChange = [&] { ++changes; };
  list.AddRow({"x"});
  EXPECT_EQ(list.Cell(0, 1), "");
  EXPECT_EQ(list.Cell(5, 0), "");
  list.SetListIndex(0);
  list.SetListIndex(0);
  EXPECT_EQ(changes, 1);
  list.DeleteAllRows();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(list.ListIndex(), -1);
}

TEST(PopupMenu, ChangeFiresOncePerSelectionChange) {
  PopupMenu menu("P");
  std::vector<std::string> seen;
  menu.onChange = [&] { seen.push_back(menu.Text()); };
  menu.AddRow("Network 1");
  menu.AddRow("Network 2");
  EXPECT_EQ(menu.ListIndex(), -1);
  menu.SetListIndex(0);
  menu.SetListIndex(0);
  EXPECT_TRUE(menu.SelectRowWithValue("Network 2"));
  EXPECT_FALSE(menu.SelectRowWithValue("Network 9"));
  menu.SetListIndex(7);  // outside the rows: none
  EXPECT_EQ(seen, (std::vector<std::string>{"Network 1", "Network 2", ""}));
  EXPECT_EQ(PopupMenu("Q", {"1", "2"}).ListIndex(), 0);
}

TEST(RangeControl, KeepsItsValueInRange) {
  Slider slider("SliderL", 1, 350, 50, 1, 20);
  int fired = 0;
  slider.onValueChanged = [&] { ++fired; };
  slider.SetValue(1000);
  EXPECT_EQ(slider.Value(), 350);
  slider.SetValue(-5);
  EXPECT_EQ(slider.Value(), 1);
  slider.SetMaximum(0);
  EXPECT_EQ(slider.Maximum(), 1);
  EXPECT_EQ(fired, 2);
}

TEST(RangeControl, ABarThatKeepsValuesOutsideItsRangeReportsThemAsGiven) {
  ScrollBar bar("ScrollBarHorizontal", 0, 100, 0, 1, 256);
  bar.SetKeepsValuesOutsideRange(true);
  std::vector<int64_t> seen;
  bar.onValueChanged = [&] { seen.push_back(bar.Value()); };
  bar.SetValue(-578);
  bar.SetValue(5000);
  bar.SetMaximum(-186);  // a canvas wider than the area
  bar.SetValue(5000);    // unchanged: no report
  EXPECT_EQ(bar.Maximum(), -186);
  EXPECT_EQ(seen, (std::vector<int64_t>{-578, 5000}));
}

// Row numbers read at one order revision name the same rows while it stays: a text or the
// selection changes nothing of that, every change of which row is where does.
TEST(ListBox, TheOrderRevisionGrowsWithEveryChangeOfWhichRowIsWhere) {
  struct Case {
    const char* name;
    std::function<void(ListBox&)> change;
    bool reorders;
  };
  const std::vector<Case> cases = {
      {"a cell's text", [](ListBox& l) { l.SetCell(1, 0, "x"); }, false},
      {"the selection", [](ListBox& l) { l.SetSelectedRanges({{0, 1}}); }, false},
      {"a row added", [](ListBox& l) { l.AddRow({"d"}); }, true},
      {"a row inserted", [](ListBox& l) { l.InsertRow(0, {"d"}); }, true},
      {"a row removed", [](ListBox& l) { l.RemoveRow(1); }, true},
      {"rows removed", [](ListBox& l) { l.RemoveRows({0, 2}); }, true},
      {"a sort", [](ListBox& l) { l.SortByHeading(0, false); }, true},
      {"a refill", [](ListBox& l) { l.DeleteAllRows(); }, true},
      {"another record on a row", [](ListBox& l) { l.SetRowTag(0, std::make_shared<int>(1)); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListBox list("List", 1, "", true);
    for (const char* text : {"a", "b", "c"}) list.AddRow({text});
    const uint64_t before = list.OrderRevision();
    c.change(list);
    EXPECT_EQ(list.OrderRevision() != before, c.reorders);
  }
}

TEST(ListBox, MergedRangesAreAscendingWithTouchingOnesJoined) {
  EXPECT_EQ(ListBox::Merged({}), ListBox::RowRanges{});
  EXPECT_EQ(ListBox::Merged({{7, 7}, {2, 3}, {4, 4}, {9, 12}, {10, 11}, {0, 0}}),
            (ListBox::RowRanges{{0, 0}, {2, 4}, {7, 7}, {9, 12}}));
}
